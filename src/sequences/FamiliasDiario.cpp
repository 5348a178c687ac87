// The journal family (9): the month's journal lines numbered into PR_DIARIOCONTABILIDADE, with
// the closing groups of the month recomputed first, and the opening and closing packages.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "shell/Funcoes.h"
#include "shell/Texto.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::inicioDoDia;
using detail::mesValido;
using detail::primeiroDia;
using texto::aparar;
using texto::soDigitos;

// The entity's journal lines, in the closing groups' steps; `p` is how the entity's court code is
// written (a parameter marker or a block variable).
std::string condEntidadeLancto(const std::string& p) {
    return " AND EXISTS (SELECT 'X' FROM TABEMPRESA Z WHERE Z.EMPRESA = A.UG "
           "             AND (Z.CODAUDESP = " +
           p + " OR (Z.CODAUDESP <> " + p + " AND A.BALCO STARTING WITH '511' OR A.BALCO STARTING WITH '61111'))) ";
}

// The values of a journal line that the layout computes from the line (A: CONDIA_TCE) and its
// account (C: CONPLA_TCE). A funded-debt account is one that CADDIVIDA_FUNDADA holds.
constexpr const char* kTipoVariacaoDiario =
    "CASE WHEN A.BALCO STARTING WITH '1' AND COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'P' AND "
    "SUBSTRING(A.CDCATEC FROM 8 FOR 2) IN ('51','52','61','63','64','65','66') AND "
    "SUBSTRING(A.CDCATEC FROM 5 FOR 2) NOT IN ('70','71','72','73','74') THEN '1' "
    "WHEN A.BALCO STARTING WITH '212110101' AND A.CDCATEC STARTING WITH '4.6' AND "
    "SUBSTRING(A.CDCATEC FROM 5 FOR 2) NOT IN ('70','71','73','74') AND SUBSTRING(A.CDCATEC FROM 8 FOR 2) <> '93' "
    "THEN '2' "
    "WHEN A.BALCO STARTING WITH '212110101' AND (A.CODRE STARTING WITH '21' OR A.CODRE STARTING WITH '81') THEN '3' "
    "ELSE '99' END";
constexpr const char* kTipoFinanceiroDiario =
    "CASE WHEN EXISTS (SELECT 'X' FROM CADDIVIDA_FUNDADA D WHERE D.BALCO = A.BALCO AND "
    "(D.BALCO STARTING WITH '22' OR D.BALCO STARTING WITH '212')) THEN 3 "
    "WHEN A.BALCO STARTING WITH '23' OR SUBSTRING(A.BALCO FROM 1 FOR 1) BETWEEN '3' AND '8' THEN 9 "
    "WHEN COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'F' THEN 1 "
    "WHEN COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'P' THEN 2 ELSE 9 END";
constexpr const char* kTipoMovDiario =
    "CASE WHEN A.IE IN (0,1) OR (A.IE = 2 AND (A.BALCO STARTING WITH '511' OR A.BALCO STARTING WITH '61111' OR "
    "A.BALCO STARTING WITH '72111' OR A.BALCO STARTING WITH '82111')) THEN 1 WHEN A.IE BETWEEN 2 AND 29 THEN 2 "
    "WHEN A.IE > 30 THEN 3 END";
constexpr const char* kTipoNaturDiario =
    "CASE WHEN COALESCE(A.DEBIT,0) <> 0 THEN 'D' WHEN COALESCE(A.CREDI,0) <> 0 THEN 'C' ELSE C.D_C END";

// Journal lines per execution of the insertion. Each line travels as its key and its history
// (computed here); the server takes every other value from the line and its account.
constexpr std::size_t kLinhasPorInsercaoDiario = 32;

// INSERT ... SELECT of up to kLinhasPorInsercaoDiario journal lines, given as (key, history)
// pairs and numbered CODIGO + 0, + 1, ... in the order given; a pair with a null key inserts
// nothing. Parameters: IDPESSOA, CODIGO, ANO, MES, ANOAPLIC, LANC_FECHADO (only when
// `fechadoDaLinha` is false; otherwise the line's own closing group), then the pairs.
std::string insercaoDiario(bool fechadoDaLinha) {
    std::string s = "INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES, DTLAN, TIPOMOV, ISF, BALCO, "
                    "ANOAPLIC, TIPONATUR, DEBIT, CREDI, EVENTOTCE, EVENTOKOVA, LANC_FECHADO, HISTO, TIPOVARIA, "
                    "SEQCONDIA_TCE) SELECT CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.IDPESSOA), "
                    "CAST(? AS INTEGER) + P.K, CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.ANO), "
                    "CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.MES), CAST(A.DATAE AS DATE), ";
    s += std::string(kTipoMovDiario) + ", " + kTipoFinanceiroDiario +
         ", A.BALCO, CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.ANOAPLIC), " + kTipoNaturDiario +
         ", CAST(A.DEBIT AS NUMERIC(14,2)), CAST(A.CREDI AS NUMERIC(14,2)), '9999', A.EVENTO, ";
    s += fechadoDaLinha ? "A.SEQ_SAGRES" : "CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.LANC_FECHADO)";
    s += std::string(", P.H, ") + kTipoVariacaoDiario + ", A.SEQUENCIA FROM (";
    for (std::size_t k = 0; k < kLinhasPorInsercaoDiario; ++k)
        s += std::string(k ? " UNION ALL " : "") + "SELECT CAST(? AS TYPE OF COLUMN CONDIA_TCE.SEQUENCIA) AS S, " +
             std::to_string(k) +
             " AS K, CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.HISTO) AS H FROM RDB$DATABASE";
    return s + ") P INNER JOIN CONDIA_TCE A ON A.SEQUENCIA = P.S INNER JOIN CONPLA_TCE C ON C.BALCO = A.BALCO";
}

} // namespace

void TDmAtualiza::ATUALIZA_LANCTO_FECHADO(db::Transaction& tr, const std::string& pessoa, const std::string& mes,
                                          const std::string& ano_) {
    const int mesN = std::stoi(mesValido(mes));
    const int anoN = anoValido(ano_);
    // The entity's lines of the month (plus the other entities' lines on '511' and any line on
    // '61111'): the lines whose groups are rebuilt.
    auto linhasDoMes = [&](const std::string& ano, const std::string& inicio, const std::string& fim,
                           const std::string& p) {
        return " extract(MONTH FROM A.datae) = " + std::to_string(mesN) + " AND EXTRACT(YEAR FROM a.datae) = " + ano +
               " AND A.datae >= " + inicio + " AND A.datae < " + fim + condEntidadeLancto(p);
    };
    const db::Value inicio = inicioDoDia(primeiroDia(anoN, mesN)), fim = inicioDoDia(primeiroDia(anoN, mesN + 1));
    progresso("CRIAR", "DiarioContabilidade.", 0,
            "Aguarde: Refazendo Sequência de Fechamento de Débito X Crédito. Atualização Demorada!");
    progresso("ZERAR");
    // The month's groups are cleared and redrawn by one pass below; the largest group in use is
    // therefore the largest outside the month's lines. The generator never moves back: other
    // entities may have drawn groups meanwhile.
    const std::int64_t maior = tr.queryValue("SELECT COALESCE(MAX(A.SEQ_SAGRES),0) AS \"COD\" FROM CONDIA_TCE A "
                                             "WHERE (" +
                                                 linhasDoMes("?", "?", "?", "?") + ") IS NOT TRUE",
                                             {ano_, inicio, fim, pessoa, pessoa})
                                   .asInt();
    progresso("DESTRUIR");
    progresso("CRIAR", "DiarioContabilidade.", 0, "Aguarde: Atualizando sequência de Fechamento de Débito X Crédito.");
    progresso("ZERAR");
    const std::int64_t atual = tr.queryValue("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE").asInt();
    if (atual < maior)
        tr.queryValue("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, " + std::to_string(maior - atual) + ") FROM RDB$DATABASE");

    // One pass of the server over the month's lines: lines of kinds 2 to 29 by event, date and
    // kind, drawing a new group whenever one of the three changes (the events compared byte for
    // byte, as octets, whatever the column's collation says about case or trailing spaces); the
    // other lines lose their group.
    db::Statement numerar = tr.prepare(
        "EXECUTE BLOCK (ANO INTEGER = ?, INICIO TYPE OF COLUMN CONDIA_TCE.DATAE = ?, "
        "FIM TYPE OF COLUMN CONDIA_TCE.DATAE = ?, PESSOA TYPE OF COLUMN TABEMPRESA.CODAUDESP = ?) "
        "RETURNS (QTDE INTEGER) AS "
        "DECLARE VARIABLE SEQUENCIA TYPE OF COLUMN CONDIA_TCE.SEQUENCIA; "
        "DECLARE VARIABLE EVENTO VARCHAR(8191) CHARACTER SET OCTETS; "
        "DECLARE VARIABLE DATAE TYPE OF COLUMN CONDIA_TCE.DATAE; "
        "DECLARE VARIABLE TIPO INTEGER; "
        "DECLARE VARIABLE NUMERAR INTEGER; "
        "DECLARE VARIABLE GRUPO_ATUAL TYPE OF COLUMN CONDIA_TCE.SEQ_SAGRES; "
        "DECLARE VARIABLE EVENTO_ANT VARCHAR(8191) CHARACTER SET OCTETS; "
        "DECLARE VARIABLE DATAE_ANT TYPE OF COLUMN CONDIA_TCE.DATAE; "
        "DECLARE VARIABLE TIPO_ANT INTEGER; "
        "DECLARE VARIABLE GRUPO INTEGER; "
        "BEGIN "
        "  QTDE = 0; "
        "  FOR SELECT A.SEQUENCIA, A.evento, A.datae, CASE WHEN A.IE IN (0,1) THEN 1 WHEN A.IE BETWEEN 2 AND 29 "
        "THEN 2 ELSE 3 END AS TIPO, CASE WHEN A.IE BETWEEN 2 AND 29 THEN 1 ELSE 0 END AS NUMERAR, A.SEQ_SAGRES "
        "FROM TABEMPRESA Z INNER JOIN CONDIA_TCE A ON A.UG = Z.EMPRESA WHERE extract(MONTH FROM A.datae) = " +
        std::to_string(mesN) +
        " AND EXTRACT(YEAR FROM a.datae) = :ANO AND A.datae >= :INICIO AND A.datae < :FIM AND (Z.CODAUDESP = :PESSOA "
        "OR (Z.CODAUDESP <> :PESSOA AND A.BALCO STARTING WITH '511' OR A.BALCO STARTING WITH '61111')) "
        " ORDER BY 5 DESC, 2, 3, 4, 1 "
        "  INTO :SEQUENCIA, :EVENTO, :DATAE, :TIPO, :NUMERAR, :GRUPO_ATUAL DO "
        "  BEGIN "
        "    IF (NUMERAR = 1) THEN "
        "    BEGIN "
        "      IF (QTDE = 0 OR TIPO IS DISTINCT FROM TIPO_ANT OR DATAE IS DISTINCT FROM DATAE_ANT "
        "          OR EVENTO IS DISTINCT FROM EVENTO_ANT) THEN "
        "        GRUPO = CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1) AS INTEGER); "
        "      IF (GRUPO_ATUAL IS DISTINCT FROM GRUPO) THEN "
        "        UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = :GRUPO WHERE A.SEQUENCIA = :SEQUENCIA; "
        "      TIPO_ANT = TIPO; DATAE_ANT = DATAE; EVENTO_ANT = EVENTO; "
        "      QTDE = QTDE + 1; "
        "    END "
        "    ELSE IF (GRUPO_ATUAL IS NOT NULL) THEN "
        "      UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = NULL WHERE A.SEQUENCIA = :SEQUENCIA; "
        "  END "
        "  SUSPEND; "
        "END");
    long qtde = 0;
    {
        db::Cursor c = numerar.open({anoN, inicio, fim, pessoa});
        if (c.next()) qtde = static_cast<long>(c[0].asInt());
    }
    progresso("TOTAL", "", qtde);
    for (long i = 0; i < qtde; ++i)
        progresso("INC");
    progresso("DESTRUIR");
}


namespace {

// 9. The journal. The package decides the month written (M: "00" opening, "13" closing, else
// the run's month), the lines taken and their closing group.
long diario(TDmAtualiza& e, db::Transaction& tr) {
    const std::string chave = e.FamiliaAtual()->chave;
    std::string M;
    std::string condicao;
    if (e.CkAbertura) {
        e.MesRef = "01";
        M = "00";
        condicao = " AND ((A.IE IN ('0','1'))  OR (A.IE = 2 AND ((A.BALCO LIKE '72111%' AND (A.DEBIT <> 0 OR "
                   "(A.CREDI <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 3)))                   OR (A.BALCO LIKE "
                   "'82111%' AND (A.CREDI <> 0 OR (A.DEBIT <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 4)))))) ";
    } else if (e.CkEncerramento) {
        e.MesRef = "12";
        M = "13";
        condicao = " AND A.IE IN ('31','32','33','34') AND NOT ((SELECT Mexer FROM CADCLI) > 2013 AND A.IE = 34 AND "
                   "(A.BALCO LIKE '511%' OR A.BALCO LIKE '61111%')) ";
    } else {
        M = mesValido(e.MesRef);
        // Not an opening-type line (the line itself, tested in place).
        condicao = " AND A.IE NOT IN ('0','1','31','32','33','34') AND (A.IE = 2 AND (A.BALCO STARTING WITH '511' "
                   "OR A.BALCO STARTING WITH '61111' OR (A.BALCO STARTING WITH '72111' AND (A.DEBIT <> 0 OR "
                   "(A.CREDI <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 3))) OR (A.BALCO STARTING WITH '82111' AND "
                   "(A.CREDI <> 0 OR (A.DEBIT <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 4))))) IS NOT TRUE ";
    }
    const std::string ano = e.Exercicio();
    const std::string mesRef = mesValido(e.MesRef);
    const int mesN = std::stoi(mesRef);
    const int anoInt = anoValido(ano);
    const bool fechadoDaLinha = !e.CkAbertura && !e.CkEncerramento;
    if (fechadoDaLinha) e.ATUALIZA_LANCTO_FECHADO(tr, e.IdPessoa, mesRef, ano);
    e.progresso("CRIAR", "Diário Contabilidade.", 0, kTituloAguarde);
    // The closing package records its last number under December, over December's own. When
    // the closing lines are about to be deleted and December's row holds their last number, that
    // number is the closing's, not December's: it goes back to 0 (not known), so that neither the
    // closing package numbered again nor a month after it starts after the deleted numbers.
    const db::Value fechamento = tr.queryValue("SELECT MAX(CODIGO) FROM PR_DIARIOCONTABILIDADE WHERE MES = '13' AND "
                                               "ANO = ? AND IDPESSOA = ?",
                                               {ano, e.IdPessoa});
    if (!fechamento.isNull())
        tr.execute("UPDATE PR_SEQGERENCIA SET ULTSEQ = 0 WHERE IDPESSOA = ? AND ANO = ? AND MES = '12' AND TABELA = ? "
                   "AND ULTSEQ = ?",
                   {e.IdPessoa, ano, chave, fechamento});
    tr.execute("DELETE FROM PR_DIARIOCONTABILIDADE WHERE CAST(MES AS INTEGER) >= ? AND ANO = ? AND IDPESSOA = ?",
               {std::stoi(M), ano, e.IdPessoa});
    int n = 1;
    const auto ultimoDaTabela = [&] {
        return static_cast<int>(tr.queryValue("SELECT MAX(CODIGO) AS \"PROX\" FROM PR_DIARIOCONTABILIDADE  "
                                              "WHERE MES < ? AND ANO = ? AND IDPESSOA = ?",
                                              {M, ano, e.IdPessoa})
                                    .asInt());
    };
    if (!e.CkAbertura) {
        n = e.RETORNA_SEQ(tr, e.IdPessoa, ano, M, chave);
        if (e.CkEncerramento) {
            // Without a last number of its own, December ends where its lines do.
            const db::Value dezembro = tr.queryValue("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = ? "
                                                     "AND MES = '12' AND TABELA = ?",
                                                     {e.IdPessoa, ano, chave});
            if (dezembro.isNull() || dezembro.asInt() <= 0) n = std::max(n, ultimoDaTabela() + 1);
        }
        if (n == 0) n = ultimoDaTabela() + 1;
    }
    db::Value fechado;
    if (e.CkAbertura)
        fechado = 1;
    else if (e.CkEncerramento)
        fechado = tr.queryValue("SELECT (MAX(A.SEQ_SAGRES) + 1) AS SEQ_SAGRES FROM CONDIA_TCE A INNER JOIN "
                                "TABEMPRESA B ON B.EMPRESA = A.UG WHERE A.IE < 31 AND B.CODAUDESP = ?",
                                {e.IdPessoa});
    // The lines' year is the product's own exercise ("(SELECT Mexer FROM cadcli)"); when it
    // reads as a year, the month is also asked for as a range of DATAE for the index.
    std::string faixa;
    std::vector<db::Value> pSelecao{e.IdPessoa};
    const std::string mexer = aparar(tr.queryValue("SELECT Mexer FROM cadcli").asString());
    if (mexer.size() == 4 && soDigitos(mexer)) {
        faixa = " AND A.DATAE >= ? AND A.DATAE < ? ";
        pSelecao.push_back(inicioDoDia(primeiroDia(std::stoi(mexer), mesN)));
        pSelecao.push_back(inicioDoDia(primeiroDia(std::stoi(mexer), mesN + 1)));
    }
    // The month's journal lines: their keys, dates and descriptions. They are numbered by date
    // and key (lines of one date in the order of their keys).
    const std::string selecao =
        "SELECT A.SEQUENCIA, A.DATAE, A.DISCRI FROM condia_tce A INNER JOIN tabempresa B ON B.EMPRESA = A.UG "
        "INNER JOIN conpla_tce C ON C.BALCO = A.BALCO WHERE B.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DATAE) = " +
        std::to_string(mesN) + " AND EXTRACT(YEAR FROM A.DATAE) = (SELECT Mexer FROM cadcli) " + faixa + condicao;
    const std::string insercao = insercaoDiario(fechadoDaLinha);
    e.SQL_MEMO(selecao + " ORDER BY A.DATAE, A.SEQUENCIA", "ATUALIZA_DIARIOCONTABILIDADE",
               "-- Salva na tabela PR_DIARIOCONTABILIDADE");
    struct Lancamento {
        db::Value sequencia;
        db::Timestamp data;
        std::size_t historico; // index into `historicos`
    };
    std::vector<Lancamento> linhas;
    std::vector<std::string> historicos;
    {
        // Each distinct description is cleaned once.
        std::unordered_map<std::string, std::size_t> porDescricao;
        db::Cursor c = tr.query(selecao, pSelecao);
        while (c.next()) {
            const std::string& discri = c[2].isNull() ? std::string() : c[2].text();
            auto [it, novo] = porDescricao.try_emplace(discri, historicos.size());
            if (novo) historicos.push_back(c[2].isNull() ? std::string() : shell::TIRACARACTER(discri));
            linhas.push_back({c[0], *c[1].asTimestamp(), it->second});
        }
    }
    std::sort(linhas.begin(), linhas.end(), [](const Lancamento& a, const Lancamento& b) {
        if (a.data != b.data) return a.data < b.data;
        return db::Value::compare(a.sequencia, b.sequencia) < 0;
    });
    e.progresso("TOTAL", "", static_cast<long>(linhas.size()));
    db::Statement inserir = tr.prepare(insercao);
    std::vector<db::Value> p;
    const std::size_t fixos = fechadoDaLinha ? 5 : 6;
    p.reserve(fixos + 2 * kLinhasPorInsercaoDiario);
    for (std::size_t feitas = 0; feitas < linhas.size(); feitas += kLinhasPorInsercaoDiario) {
        const std::size_t k = std::min(kLinhasPorInsercaoDiario, linhas.size() - feitas);
        p.clear();
        p.insert(p.end(), {db::Value(e.IdPessoa), n + static_cast<int>(feitas), anoInt, M, anoInt});
        if (!fechadoDaLinha) p.push_back(fechado);
        for (std::size_t i = 0; i < kLinhasPorInsercaoDiario; ++i) {
            if (i < k) {
                p.push_back(linhas[feitas + i].sequencia);
                p.push_back(historicos[linhas[feitas + i].historico]);
            } else {
                p.emplace_back();
                p.emplace_back();
            }
        }
        inserir.execute(p);
        for (std::size_t i = 0; i < k; ++i)
            e.progresso("INC");
    }
    n += static_cast<int>(linhas.size());
    if (!linhas.empty()) e.SEQ_GERENCIA(tr, e.IdPessoa, ano, n - 1, mesRef, chave);
    return static_cast<long>(linhas.size());
}

} // namespace

const std::vector<Familia>& FamiliasDiario() {
    static const std::vector<Familia> k = {
        {9, "DIARIOCONTABILIDADE", "Diário Contabilidade", "ATUALIZA_DIARIOCONTABILIDADE", "Diário Contabilidade.",
         ModuloFamilia::Contabil, "PR_DIARIOCONTABILIDADE", diario, true},
    };
    return k;
}

} // namespace voral::sequences
