// Families of the planning module: the movements of the plan's programmes (28), indicators (8)
// and actions with their yearly goals (7), stamped with the month of the run instead of a
// counter, and the numbers of the actions without correlation (14), written in place.
//
// A stamping family deletes the rows stamped with the month or a later one and rebuilds the
// month; the engine then rebuilds the later months it had stamped, in the same transaction (the
// registry entries say where it finds them), so that running January again never loses March.
// The numbers of the actions without correlation go on from the earlier months', and the later
// months numbered before are numbered again after the month, so they keep following on.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/SelecoesPlanejamento.h"
#include "sequences/UDmAtualiza.h"
#include "shell/Texto.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::mesValido;
namespace pl = planejamento;

// Texts go to the tables trimmed (literals of different lengths come out of a UNION padded).
db::Value texto(const db::Value& v) {
    if (v.isNull() || !v.isText()) return v;
    return db::Value(texto::apararDireita(v.asString()));
}

// The stored notes and descriptions of the actions have no apostrophes.
db::Value semApostrofo(const db::Value& v) {
    if (v.isNull()) return v;
    std::string s = texto::apararDireita(v.asString());
    s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
    return db::Value(s);
}

// The target public as the court codes it: a whole number, or nothing.
db::Value inteiroOuNulo(const db::Value& v) {
    if (v.isNull()) return v;
    const auto n = texto::inteiro(texto::aparar(v.asString()));
    return n ? db::Value(static_cast<std::int64_t>(*n)) : db::Value();
}

// One insertion per selected row, in the order given; returns the rows written.
long inserir(TDmAtualiza& e, db::Statement& ins, const Selecao& s,
             const std::function<std::vector<db::Value>(const Linha&)>& valores) {
    e.progresso("ZERAR");
    e.progresso("TOTAL", "", static_cast<long>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        ins.execute(valores(s[i]));
        e.progresso("INC");
    }
    return static_cast<long>(s.size());
}

// ---- 28. Programmes ----

long programasDoMes(TDmAtualiza& e, db::Transaction& tr, db::Statement& ins, int mes, int ano) {
    Selecao s = Selecao::ler(tr, pl::selecaoProgramas(mes, ano));
    ordenar(s, {"TIPO", "PROGRAMA", "CODLEI", "DTMOV"});
    return inserir(e, ins, s, [&](const Linha& l) {
        return std::vector<db::Value>{e.IdPessoa,         texto(l["PROGRAMA"]), l["CODLEI"],        mes,
                                      texto(l["TIPOMOV"]), l["DTMOV"],           texto(l["DESCRICAO"]),
                                      texto(l["FINALISTICO"]), texto(l["OBJETIVO"]), 0,         texto(l["NOTA"]),
                                      texto(l["TB"])};
    });
}

long movimentoPrograma(TDmAtualiza& e, db::Transaction& tr) {
    const int m = std::stoi(mesValido(e.MesRef));
    const int ano = anoValido(e.Exercicio());
    tr.execute("DELETE FROM PR_MOVIMENTOPROGRAMA WHERE SEQ_ORDCRO >= " + std::to_string(m) + " AND IDPESSOA = ?",
               {e.IdPessoa});
    db::Statement ins = tr.prepare("INSERT INTO PR_MOVIMENTOPROGRAMA (IDPESSOA, PROGRAMA, CODLEI, SEQ_ORDCRO, TIPOMOV, "
                                   "DTMOV, DESCRICAO, FINALISTICO, OBJETIVO, CODLEI_MOV, NOTA, TABELA) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return programasDoMes(e, tr, ins, m, ano);
}

// ---- 8. Indicators ----

long indicadoresDoMes(TDmAtualiza& e, db::Transaction& tr, db::Statement& ins, int mes, int ano) {
    Selecao s = Selecao::ler(tr, pl::selecaoIndicadores(mes, ano));
    ordenar(s, {"TIPO", "INDICADOR", "CODLEI", "DTMOVIMENTO"});
    // A goal whose programme has no target public gets none: never the previous goal's.
    return inserir(e, ins, s, [&](const Linha& l) {
        return std::vector<db::Value>{e.IdPessoa,
                                      l["INDICADOR"],
                                      l["CODLEI"],
                                      mes,
                                      texto(l["IDTIPOMOVIMENTO"]),
                                      l["DTMOVIMENTO"],
                                      texto(l["TIPOINDIC"]),
                                      texto(l["NATURINDIC"]),
                                      texto(l["DESCRICAO"]),
                                      inteiroOuNulo(l["TCE_PUBLICO"]),
                                      l["DTBASE"],
                                      texto(l["MEDIDA"]),
                                      l["INDICER"],
                                      0,
                                      texto(l["JUSTIFICA"]),
                                      db::Value("PPA_CADASTRO")};
    });
}

long movimentoIndicador(TDmAtualiza& e, db::Transaction& tr) {
    const int m = std::stoi(mesValido(e.MesRef));
    const int ano = anoValido(e.Exercicio());
    tr.execute("DELETE FROM PR_MOVIMENTOINDICADOR WHERE SEQ_ORDCRO >= " + std::to_string(m) + " AND IDPESSOA = ?",
               {e.IdPessoa});
    db::Statement ins = tr.prepare("INSERT INTO PR_MOVIMENTOINDICADOR (IDPESSOA, CODMETA, CODLEI, SEQ_ORDCRO, TIPOMOV, "
                                   "DTMOV, TIPOINDICADOR, TIPONATUREZA, DESCRICAO, PUBLICOALVO, DTBASE, MEDIDA, "
                                   "MEDIDAESPERADA, CODLEI_MOV, NOTA, TABELA) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return indicadoresDoMes(e, tr, ins, m, ano);
}

// ---- 7. Actions and their yearly goals ----

long acoesDoMes(TDmAtualiza& e, db::Transaction& tr, db::Statement& ins, int mes, int ano) {
    const std::string selecao = pl::selecaoAcoes(mes, ano);
    e.SQL_MEMO(selecao, "ATUALIZA_ACAO_ORDCRON", "-- Salva na tabela PR_MOVIMENTOACAO");
    Selecao s = Selecao::ler(tr, selecao);
    ordenar(s, {"TIPO", "CODACAO", "CODLEI", "DTMOV"});
    return inserir(e, ins, s, [&](const Linha& l) {
        return std::vector<db::Value>{texto(l["IDPESSOA"]),
                                      l["CODACAO"],
                                      l["CODLEI"],
                                      mes,
                                      texto(l["TIPOMOV"]),
                                      l["DTMOV"],
                                      texto(l["FUNCAO"]),
                                      texto(l["SUBFUNCAO"]),
                                      l["ANO_APLIC"],
                                      texto(l["NATUREZAACAO"]),
                                      db::Value("99"),
                                      texto(l["TIPOACAO"]),
                                      db::Value("N"),
                                      semApostrofo(l["DESCR_ACAO"]),
                                      texto(l["CODPRODUTO"]),
                                      texto(l["MEDIDA"]),
                                      l["INICIO"],
                                      l["FIM"],
                                      0,
                                      semApostrofo(l["JUSTIFICA"]),
                                      texto(l["TB"]),
                                      texto(l["ENVIOTCE"])};
    });
}

// Four rows per action movement of the month (those stamped with it and dated in it), one per
// year of the plan: the goal and the amount the action plans for that year.
long acoesAnoDoMes(TDmAtualiza& e, db::Transaction& tr, db::Statement& ins, int mes, int ano) {
    std::string selecao;
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        if (k) selecao += " UNION ALL ";
        selecao += " SELECT M.IDPESSOA, M.CODACAO, M.CODLEI, CAST(CASE WHEN M.TABELA = 'CAD_LEISDIVERSAS' THEN "
                   "CAST(E.ANOINI AS INTEGER) ELSE D.ANOINI END + " +
                   std::to_string(k) + " AS INTEGER) AS ANO, M.DTMOV, M.TIPOMOV, CAST(COALESCE(A.META" + n +
                   ", 0) AS NUMERIC(15,2)) AS META, CAST(COALESCE(A.ANO" + n +
                   ", 0) AS NUMERIC(15,2)) AS RECURSO, M.NOTA, M.TABELA, M.ENVIOTCE "
                   " FROM PR_MOVIMENTOACAO M LEFT JOIN PPA_ACOES A ON A.CODACAO = M.CODACAO "
                   " LEFT JOIN PPA_CADASTRO D ON D.CODLEI = M.CODLEI AND M.TABELA = 'PPA_CADASTRO' "
                   " LEFT JOIN CAD_LEISDIVERSAS E ON E.CODLEI = M.CODLEI AND M.TABELA = 'CAD_LEISDIVERSAS' "
                   " WHERE M.SEQ_ORDCRO = " +
                   std::to_string(mes) + " AND " + detail::doMes("M.DTMOV", ano, mes);
    }
    Selecao s = Selecao::ler(tr, selecao);
    ordenar(s, {"IDPESSOA", "CODACAO", "CODLEI", "ANO"});
    return inserir(e, ins, s, [&](const Linha& l) {
        return std::vector<db::Value>{texto(l["IDPESSOA"]), l["CODACAO"], l["CODLEI"], l["ANO"], 1,
                                      l["DTMOV"],           texto(l["TIPOMOV"]), l["META"], l["RECURSO"], 0,
                                      semApostrofo(l["NOTA"]), texto(l["TABELA"]), texto(l["ENVIOTCE"])};
    });
}

long movimentoAcao(TDmAtualiza& e, db::Transaction& tr) {
    const int m = std::stoi(mesValido(e.MesRef));
    const int ano = anoValido(e.Exercicio());
    // The rows carry the action's own entity: the month is rebuilt for every entity.
    tr.execute("DELETE FROM PR_MOVIMENTOACAO WHERE SEQ_ORDCRO >= " + std::to_string(m));
    db::Statement ins =
        tr.prepare("INSERT INTO PR_MOVIMENTOACAO (IDPESSOA, CODACAO, CODLEI, SEQ_ORDCRO, TIPOMOV, DTMOV, FUNCAO, "
                   "SUBFUNCAO, ANOFUNCAO, NATUREZA, TIPOEXECUCAO, TIPOACAO, ACAOCONTINUA, DESCRICAO, CODPRODUTO, MEDIDA, "
                   "DTINICIO, DTFIM, CODLEI_MOV, NOTA, TABELA, ENVIOTCE) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const long n = acoesDoMes(e, tr, ins, m, ano);

    // Then the yearly goals of the movements, from the month's on.
    tr.execute("DELETE FROM PR_MOVIMENTOACAOANO WHERE EXTRACT(MONTH FROM DTMOV) >= " + std::to_string(m) +
               " AND DTMOV >= " + detail::literal(detail::primeiroDia(ano, m)));
    db::Statement insAno =
        tr.prepare("INSERT INTO PR_MOVIMENTOACAOANO (IDPESSOA, CODACAO, CODLEI, ANO, SEQ_ORDCRO, DTMOV, TIPOMOV, "
                   "METAFISICA, RECURSO, CODLEI_MOV, NOTA, TABELA, ENVIOTCE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    acoesAnoDoMes(e, tr, insAno, m, ano);
    return n;
}

// ---- 14. Actions without correlation ----

struct Ncorr {
    std::string entidade = "?";
    // The rows of month `mes`, in numbering order: DT, CODACAO, CODLEI, TIPO, CODALT.
    std::string selecao(int mes) const {
        std::string s;
        if (mes == 1)
            s = " SELECT DISTINCT D.DTENVIO AS DT, A.CODACAO, A.CODLEI, CAST('NV' AS VARCHAR(2)) AS TIPO, "
                "CAST(NULL AS INTEGER) AS CODALT" +
                pl::ncorrPrimeiroRegistro(entidade) + " UNION ";
        // Named here too: outside January this branch comes first and names the columns.
        return s + " SELECT DISTINCT D.DTINIALT AS DT, A.CODACAO, A.CODLEI, CAST('IN' AS VARCHAR(2)) AS TIPO, "
                   "CAST(NULL AS INTEGER) AS CODALT" +
               pl::ncorrIncluidas(entidade) + " AND" + pl::mesDaAlteracao(mes) +
               " UNION SELECT DISTINCT D.DTINIALT, A.CODACAO, A.CODLEI, 'AL', A.CODALT" + pl::ncorrAlteracoes(entidade) +
               " AND" + pl::mesDaAlteracao(mes);
    }
    // How many parameters (the entity) the selection of the month binds.
    std::vector<db::Value> params(const std::string& id, int mes) const {
        return std::vector<db::Value>(mes == 1 ? 3 : 2, db::Value(id));
    }
};

// The largest number of the months before `mes`: included actions and alterations of earlier
// months, and the first registrations, which are January's.
int anteriores(db::Transaction& tr, const Ncorr& q, const std::string& id, int mes) {
    if (mes <= 1) return 0;
    const std::string antes = " AND EXTRACT(MONTH FROM D.DTINIALT) < " + std::to_string(mes);
    const db::Value v = tr.queryValue(
        "SELECT MAX(N) FROM (SELECT MAX(A.SEQ_ORDCRO_NCORR) AS N" + pl::ncorrPrimeiroRegistro(q.entidade) +
            " UNION ALL SELECT MAX(A.SEQ_ORDCRO_NCORR)" + pl::ncorrIncluidas(q.entidade) +
            antes + " UNION ALL SELECT MAX(A.SEQ_ORDCRO_NCORR)" + pl::ncorrAlteracoes(q.entidade) + antes + ") X",
        {id, id, id});
    return static_cast<int>(v.asInt());
}

long numerarNcorr(TDmAtualiza& e, db::Transaction& tr, const Ncorr& q, int mes) {
    Selecao s = Selecao::ler(tr, q.selecao(mes), q.params(e.IdPessoa, mes));
    ordenar(s, {"DT", "CODACAO", "CODLEI"});
    int n = anteriores(tr, q, e.IdPessoa, mes) + 1;
    db::Statement acao = tr.prepare("UPDATE PPA_ACOES Z SET Z.SEQ_ORDCRO_NCORR = ? WHERE Z.CODACAO = ?");
    db::Statement alteracao = tr.prepare("UPDATE PPA_ACAOALT Z SET Z.SEQ_ORDCRO_NCORR = ? WHERE Z.CODALT = ?");
    e.progresso("ZERAR");
    e.progresso("TOTAL", "", static_cast<long>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i, ++n) {
        const Linha l = s[i];
        if (texto::aparar(l["TIPO"].asString()) == "AL")
            alteracao.execute({n, l["CODALT"]});
        else
            acao.execute({n, l["CODACAO"]});
        e.progresso("INC");
    }
    return static_cast<long>(s.size());
}

long acaoNaoCorrelacionada(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    anoValido(e.Exercicio());
    const Ncorr q;
    const std::string& id = e.IdPessoa;
    if (e.CbMes_Index >= 0 && m > 1) {
        // Rows of earlier months still without their number: January's first registrations and
        // the inclusions and alterations of laws that started before the month.
        const std::string antes = " AND EXTRACT(MONTH FROM D.DTINIALT) < " + std::to_string(m);
        const auto linha = tr.queryRow(
            "SELECT MIN(M) FROM (SELECT 1 AS M" + pl::ncorrPrimeiroRegistro(q.entidade) +
                " AND COALESCE(A.SEQ_ORDCRO_NCORR, 0) = 0 UNION ALL SELECT EXTRACT(MONTH FROM D.DTINIALT)" +
                pl::ncorrIncluidas(q.entidade) + antes +
                " AND COALESCE(A.SEQ_ORDCRO_NCORR, 0) = 0 UNION ALL SELECT EXTRACT(MONTH FROM D.DTINIALT)" +
                pl::ncorrAlteracoes(q.entidade) + antes + " AND COALESCE(A.SEQ_ORDCRO_NCORR, 0) = 0) X",
            {id, id, id});
        if (!linha.empty() && !linha[0].isNull())
            throw Recusa("Ações com código sequencial nulo para o mês " + std::to_string(linha[0].asInt()), true);
    }
    return numerarNcorr(e, tr, q, m);
}

// Where the engine finds the later months a family had numbered, to number them again after
// the month in the same transaction: the stamps of the movement tables (whose year is their
// date's), and the months of the alteration laws whose actions carry a number. The action
// movements and their stamps are every entity's, so they count for any entity that runs them.
constexpr const char* kMesCarimbado = "LPAD(CAST(SEQ_ORDCRO AS VARCHAR(2)), 2, '0')";
constexpr const char* kProgramasCarimbados =
    "(SELECT IDPESSOA, SEQ_ORDCRO, EXTRACT(YEAR FROM DTMOV) AS ANO FROM PR_MOVIMENTOPROGRAMA) M";
constexpr const char* kIndicadoresCarimbados =
    "(SELECT IDPESSOA, SEQ_ORDCRO, EXTRACT(YEAR FROM DTMOV) AS ANO FROM PR_MOVIMENTOINDICADOR) M";
constexpr const char* kAcoesCarimbadas = "(SELECT E.CODAUDESP AS IDPESSOA, M.SEQ_ORDCRO, EXTRACT(YEAR FROM M.DTMOV) AS ANO "
                                         "FROM PR_MOVIMENTOACAO M CROSS JOIN TABEMPRESA E) M";
constexpr const char* kNcorrNumeradas =
    "(SELECT C.CODAUDESP AS IDPESSOA, EXTRACT(YEAR FROM D.DTINIALT) AS ANO, EXTRACT(MONTH FROM D.DTINIALT) AS MES "
    "FROM PPA_ACOES A INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI "
    "WHERE A.TIPO_LANC = 'IN' AND A.SEQ_ORDCRO_NCORR IS NOT NULL UNION ALL SELECT C.CODAUDESP, EXTRACT(YEAR FROM "
    "D.DTINIALT), EXTRACT(MONTH FROM D.DTINIALT) FROM PPA_ACAOALT X INNER JOIN PPA_ACOES A ON A.CODACAO = X.CODACAO "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA INNER JOIN PPA_CADASTRO D ON D.CODLEI = X.CODLEI WHERE "
    "X.SEQ_ORDCRO_NCORR IS NOT NULL) M";
constexpr const char* kMesNumerado = "LPAD(CAST(MES AS VARCHAR(2)), 2, '0')";

} // namespace

const std::vector<Familia>& FamiliasPlanejamento() {
    using M = ModuloFamilia;
    static const std::vector<Familia> k = {
        {7, "", "Movimento Ação", "ATUALIZA_ACAO_ORDCRON", "Movimento Ação.", M::Planejamento, kAcoesCarimbadas,
         movimentoAcao, false, kMesCarimbado},
        {8, "", "Movimento Indicador", "ATUALIZA_META_ORDCRON", "Movimento Indicador.", M::Planejamento,
         kIndicadoresCarimbados, movimentoIndicador, false, kMesCarimbado},
        {14, "", "Ação Não Correlacionada", "ATUALIZA_ACAO_ORDCRON_NCORR", "Ação Não Correlacionada.", M::Planejamento,
         kNcorrNumeradas, acaoNaoCorrelacionada, false, kMesNumerado},
        {28, "", "Movimento Programa", "ATUALIZA_MOVIMENTO_PROGRAMA", "Movimento Programa.", M::Planejamento,
         kProgramasCarimbados, movimentoPrograma, false, kMesCarimbado},
    };
    return k;
}

} // namespace voral::sequences
