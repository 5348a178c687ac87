// Families of the public works, internal control and revenue modules: the works of the month
// (numbered in place in CADOBRA), the fuel the vehicles took, and the daily revenue collection
// with its reversals.
//
// Every selection carries the entity: the works by their entity, the fuel by the entity that
// owns the vehicle's asset, the revenue by the entity of its record.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::doMes;
using detail::mesesAnteriores;
using detail::mesValido;

// The works of the run's entity.
const char* const kObrasDaEntidade = " FROM CADOBRA A INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
                                     "WHERE T.CODAUDESP = ? AND ";

// 22. Interventions: the entity's works registered in the month, by start date (then by key, so
// that works begun the same day always get the same numbers), continuing the year's numbers.
long intervencao(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int ano = anoValido(e.Exercicio());
    const std::string chave = e.FamiliaAtual()->chave;
    if (e.CbMes_Index >= 0 && mes > "01") {
        const auto linha = tr.queryRow(std::string("SELECT DISTINCT EXTRACT(MONTH FROM A.DATA) AS \"MES\"") +
                                           kObrasDaEntidade + mesesAnteriores("A.DATA", ano, m) +
                                           " AND COALESCE(A.SEQ_ORDCRO, 0) = 0 ORDER BY 1",
                                       {e.IdPessoa});
        if (!linha.empty())
            throw Recusa("Intervenção com código sequencial nulo para o mês " + linha[0].asString(), true);
    }
    int n = e.RETORNA_SEQ(tr, e.IdPessoa, e.Exercicio(), mes, chave);
    if (n == 0)
        n = static_cast<int>(tr.queryValue(std::string("SELECT COALESCE(MAX(A.SEQ_ORDCRO), 0)") + kObrasDaEntidade +
                                               mesesAnteriores("A.DATA", ano, m),
                                           {e.IdPessoa})
                                 .asInt()) +
            1;
    const std::string selecao = std::string("SELECT A.SEQUENCIAL") + kObrasDaEntidade + doMes("A.DATA", ano, m) +
                                "ORDER BY A.DATAINI, A.SEQUENCIAL";
    e.SQL_MEMO(selecao, e.FamiliaAtual()->procedimento, "-- Salva em CADOBRA.SEQ_ORDCRO");
    const Selecao s = Selecao::ler(tr, selecao, {e.IdPessoa});
    e.progresso("ZERAR");
    e.progresso("TOTAL", "", static_cast<long>(s.size()));
    db::Statement upd = tr.prepare(" UPDATE CADOBRA Z SET Z.SEQ_ORDCRO = ? WHERE Z.SEQUENCIAL = ?");
    for (std::size_t i = 0; i < s.size(); ++i, ++n) {
        upd.execute({n, s[i]["SEQUENCIAL"]});
        e.progresso("INC");
    }
    if (s.size() > 0) e.SEQ_GERENCIA(tr, e.IdPessoa, e.Exercicio(), n - 1, mes, chave);
    return static_cast<long>(s.size());
}

// 29. Fuel consumption: the fuel issued in the month by stock requisitions (not transfers
// between stocks) to the vehicles whose asset belongs to the entity, one row per asset and
// fuel, by asset and fuel.
long consumoCombustivel(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int ano = anoValido(e.Exercicio());
    FamiliaTabela f;
    // The earlier months of the year only: another year's rows of the table never move the
    // numbers of this one.
    porMesDaEntidade(f, "PR_CONSUMOCOMBUSTIVEL", mes, ano, e.IdPessoa);
    f.selecao = "SELECT E.CODIGO_PAT, CAST('1' AS VARCHAR(3)) AS CATEGORIA, CAST(CASE D.TIPOCOMB WHEN 'G' THEN '1' "
                "WHEN 'A' THEN '2' WHEN 'D' THEN '3' END AS VARCHAR(9)) AS COMBUSTIVEL, "
                "CAST(SUM(COALESCE(A.QUAN2, 0)) AS NUMERIC(10,3)) AS QTD "
                "FROM ICADREQ A "
                "INNER JOIN VEICULO B ON B.PLACA = A.PLACA "
                "INNER JOIN PT_CADPAT E ON E.CODIGO_PAT = B.CODIGO_BEM_PAR "
                "INNER JOIN TABEMPRESA T ON T.EMPRESA = E.EMPRESA_PAT "
                "INNER JOIN REQUI C ON C.REQUI = A.REQUI "
                "INNER JOIN CADEST D ON D.CADPRO = A.CADPRO "
                "WHERE T.CODAUDESP = ? AND C.SAID = 'S' AND (C.COMP <> 'T' OR C.COMP IS NULL) AND D.TIPOPRO = 'C' "
                "AND D.TIPOCOMB IN ('A','D','G') AND " +
                doMes("C.DTPAG", ano, m) + "GROUP BY 1, 2, 3 ORDER BY 1, 3";
    f.pSelecao = {e.IdPessoa};
    f.gravar = {fixo("IDPESSOA", e.IdPessoa), numero("CODIGO"),    copia("CDBEM", "CODIGO_PAT"),
                copia("CATEGDESP", "CATEGORIA"), copia("OBJETODESP", "COMBUSTIVEL"), fixo("MES", mes),
                fixo("ANO", ano),                copia("QTDE", "QTD")};
    return e.numerarTabela(tr, f);
}

// The revenue code the court knows for a record's code: its own when its origin is a synthetic
// code of the table, else the origin (as the realised revenue files write it).
const char* const kCodigoReceita = "CASE WHEN Z.CODRE IS NOT NULL THEN B.CODRE ELSE C.CODRE_ORIGEM END";

// The payer's document and its type; the entity's own when the payer has none.
const char* const kPagador =
    "CAST(CASE WHEN COALESCE(P.INSMF, '') <> '' THEN CASE WHEN P.CODTIP = 2 THEN '2' ELSE '3' END ELSE '3' END AS "
    "VARCHAR(2)) AS TIPODOC, "
    "CAST(REPLACE(REPLACE(REPLACE(CASE WHEN COALESCE(P.INSMF, '') <> '' THEN P.INSMF ELSE (SELECT FIRST 1 K.CGC FROM "
    "CADCLI K) END, '.', ''), '-', ''), '/', '') AS VARCHAR(15)) AS DOC, ";

// Revenue of the entity's budget records in the month.
std::string receitasDoMes(int ano, int m) {
    return " INNER JOIN TABEMPRESA T ON T.EMPRESA = B.EMPRESA "
           "LEFT JOIN DESFOR P ON P.CODIF = A.CODIF "
           "WHERE T.CODAUDESP = ? AND B.EXTRA = 'N' AND " +
           doMes("A.DTLAN", ano, m);
}

// 30. Daily revenue collection: the month's collections of budget revenue and the deductions of
// revenue (entered as negative amounts on a "95" record), in the order of their dates.
long diarioArrecadacao(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int ano = anoValido(e.Exercicio());
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_DIARIOARRECADACAO", mes, ano, e.IdPessoa);
    const std::string origem = " CAST(CASE WHEN B.CODRE STARTING WITH '1913' OR B.CODRE STARTING WITH '1931' OR "
                               "B.CODRE STARTING WITH '1932' THEN 1 ELSE 0 END + 1 AS SMALLINT) AS TIPOORIG, ";
    f.selecao =
        // Collections.
        "SELECT A.NLANC, A.DTLAN, CAST(" + std::string(kCodigoReceita) + " AS VARCHAR(25)) AS CODRECEITA, " + origem +
        kPagador +
        "A.VAREC AS VALOR FROM RECEIT A "
        "INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
        "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
        "LEFT JOIN RECTAB Z ON Z.CODRE = C.CODRE_ORIGEM AND Z.TIPO = 'S'" +
        receitasDoMes(ano, m) +
        "AND A.VAREC > 0 AND B.CODRE NOT STARTING WITH '95' UNION ALL "
        // Deductions, under the deducted record's code with 9 in front.
        "SELECT A.NLANC, A.DTLAN, CAST('9' || SUBSTRING(B.CODRE FROM 2) AS VARCHAR(25)), " +
        origem + kPagador +
        "-A.VAREC FROM RECEIT A "
        "INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
        "INNER JOIN RECDIS B ON B.FICHA = A.FICHADEDUZ" +
        receitasDoMes(ano, m) + "AND A.VAREC < 0 AND R.CODRE STARTING WITH '95' ORDER BY 2, 1";
    f.pSelecao = {e.IdPessoa, e.IdPessoa};
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                fixo("ANO", ano),
                fixo("MES", mes),
                copia("CODRECEITA"),
                copia("TIPOORIG"),
                fixo("TIPOARREC", 1),
                copia("TIPODOC"),
                copia("DOC"),
                copia("DTLAN"),
                copia("VALOR"),
                copia("RECEIT", "NLANC")};
    return e.numerarTabela(tr, f);
}

// 31. Reversed revenue collection: the month's reversals of collections (negative entries of
// budget records) and of deductions (positive entries of "95" records), each with the number of
// the collection it reverses. A reversal of a discount retained from a payment finds the
// collection through the instalment it annuls; any other through the entry it annuls. The
// collections of the year are read once, by their entry.
long estornoDiarioArrecadacao(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int ano = anoValido(e.Exercicio());
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_ESTORNODIARIOARRECADACAO", mes, ano, e.IdPessoa);
    const std::string colunas = "SELECT A.NLANC, COALESCE(A.NLANC_ANULA, 0) AS NLANC_ANULA, "
                                "CAST(SUBSTRING(A.HISTO FROM 1 FOR 250) AS VARCHAR(250)) AS HISTO, A.DTLAN, A.PKEMP, "
                                "A.FICHA, ";
    const std::string doMesDaEntidade = " INNER JOIN TABEMPRESA T ON T.EMPRESA = B.EMPRESA WHERE T.CODAUDESP = ? AND "
                                        "B.EXTRA = 'N' AND " +
                                        doMes("A.DTLAN", ano, m);
    f.selecao =
        // Reversed collections; with a commitment, the instalment the reversing one annuls when
        // both carry a discount on the record.
        colunas + "CASE WHEN X.PKEMP IS NOT NULL AND X2.PKEMP IS NOT NULL THEN S.NUMSUBA END AS NUMSUB_ANULADA, "
                  "-A.VAREC AS VALOR, 1 AS RAMO FROM RECEIT A "
                  "INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                  "LEFT JOIN DESCSUB X ON X.PKEMP = A.PKEMP AND X.NUMSUB = A.NUMSUB AND X.FICHA = A.FICHA "
                  "LEFT JOIN DESSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB "
                  "LEFT JOIN DESCSUB X2 ON X2.PKEMP = S.PKEMP AND X2.NUMSUB = S.NUMSUBA AND X2.FICHA = A.FICHA" +
        doMesDaEntidade + "AND A.VAREC < 0 AND B.CODRE NOT STARTING WITH '95' UNION ALL " +
        // Reversed deductions.
        colunas + "CAST(NULL AS INTEGER), A.VAREC, 2 FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA" +
        doMesDaEntidade + "AND A.VAREC > 0 AND B.CODRE STARTING WITH '95' AND A.NLANC_ANULA IS NOT NULL";
    f.pSelecao = {e.IdPessoa, e.IdPessoa};
    const std::string coletas = "SELECT D.CODIGO, D.RECEIT, R.PKEMP, R.NUMSUB, R.FICHA FROM PR_DIARIOARRECADACAO D "
                                "LEFT JOIN RECEIT R ON R.NLANC = D.RECEIT WHERE D.IDPESSOA = ? AND D.ANO = ?";
    f.observacao = "-- Salva na tabela PR_ESTORNODIARIOARRECADACAO\n-- Arrecadações do exercício:\n" + coletas;
    f.linhas = [&](db::Transaction& t) {
        // The collections of the year: by entry, and by the commitment instalment and record of
        // their entry (the lowest number when several share one).
        std::map<std::int64_t, std::int64_t> porLancamento;
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::int64_t> porParcela;
        const auto menor = [](auto& mapa, const auto& chave, std::int64_t codigo) {
            const auto [it, novo] = mapa.emplace(chave, codigo);
            if (!novo && codigo < it->second) it->second = codigo;
        };
        {
            db::Cursor c = t.query(coletas, {e.IdPessoa, ano});
            while (c.next()) {
                const std::int64_t codigo = c[0].asInt();
                if (!c[1].isNull()) menor(porLancamento, c[1].asInt(), codigo);
                if (!c[2].isNull() && !c[3].isNull() && !c[4].isNull())
                    menor(porParcela, std::make_tuple(c[2].asInt(), c[3].asInt(), c[4].asInt()), codigo);
            }
        }
        const Selecao lidas = Selecao::ler(t, f.selecao, f.pSelecao);
        Selecao s;
        s.colunas = Colunas(std::vector<std::string>{"NLANC", "NLANC_ANULA", "HISTO", "DTLAN", "VALOR", "CODORIG"});
        for (std::size_t i = 0; i < lidas.size(); ++i) {
            const Linha l = lidas[i];
            std::int64_t codorig = 0;
            bool achou = false;
            if (l["RAMO"].asInt() == 1 && !l["PKEMP"].isNull()) {
                if (!l["NUMSUB_ANULADA"].isNull()) {
                    const auto it = porParcela.find(
                        std::make_tuple(l["PKEMP"].asInt(), l["NUMSUB_ANULADA"].asInt(), l["FICHA"].asInt()));
                    if (it != porParcela.end()) codorig = it->second, achou = true;
                }
            } else {
                const auto it = porLancamento.find(l["NLANC_ANULA"].asInt());
                if (it != porLancamento.end()) codorig = it->second, achou = true;
            }
            // A reversed deduction goes only with the collection it reverses.
            if (l["RAMO"].asInt() == 2 && !achou) continue;
            s.linhas.push_back({l["NLANC"], l["NLANC_ANULA"], l["HISTO"], l["DTLAN"], l["VALOR"], db::Value(codorig)});
        }
        ordenar(s, {"DTLAN", "NLANC"});
        return s;
    };
    f.gravar = {fixo("IDPESSOA", e.IdPessoa), numero("CODIGO"), fixo("ANO", ano),     copia("CODORIG"),
                copia("DTLAN"),               copia("VALOR"),   copia("MOTIVO", "HISTO"), fixo("MES", mes),
                copia("RECEIT", "NLANC"),     copia("RECEIT_ORIG", "NLANC_ANULA")};
    return e.numerarTabela(tr, f);
}

} // namespace

const std::vector<Familia>& FamiliasObrasTributario() {
    using M = ModuloFamilia;
    static const std::vector<Familia> k = {
        {22, "INTERVENCAO", "Intervenção", "ATUALIZA_INTERVENCAO", "Intervenção.", M::Obras, "", intervencao},
        {29, "CONSUMOCOMBUSTIVEL", "Consumo de Combustível", "ATUALIZA_CONSUMOCOMBUSTIVEL", "Consumo de Combustível.",
         M::ControleInterno, "PR_CONSUMOCOMBUSTIVEL", consumoCombustivel},
        {30, "DIARIOARRECADACAO", "Diário de Arrecadação", "ATUALIZA_DIARIOARRECADACAO", "Diário Arrecadacao.",
         M::Tributario, "PR_DIARIOARRECADACAO", diarioArrecadacao},
        {31, "ESTORNODIARIOARRECADACAO", "Diário de Arrecadação (Estorno)", "ATUALIZA_ESTORNODIARIOARRECADACAO",
         "Estorno de Receita do Diário de Arrecadação ", M::Tributario, "PR_ESTORNODIARIOARRECADACAO",
         estornoDiarioArrecadacao},
    };
    return k;
}

} // namespace voral::sequences
