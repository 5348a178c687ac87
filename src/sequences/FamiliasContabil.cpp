// Families of the accounting module: quantitative liquidations and their reversals, commitment
// reversals, liquidations and their reversals, reversed fiscal documents, payments and payment
// reversals. The journal is in FamiliasDiario.cpp.
//
// Every selection orders its rows completely (dates first, then the keys of the rows), so that
// a month run again gets the same numbers and the numbers follow the dates.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "shell/Texto.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::despesa;
using detail::digitosSql;
using detail::doMes;
using detail::mes2;
using detail::mesesAnteriores;
using detail::mesValido;
using detail::primeiroDia;

// The run's month and year, checked, in the forms the selections use.
struct Periodo {
    // Two-digit month text (the zero-padded form shown). Liquidations compare it as text with
    // "01", which orders months correctly only in this padded form. The DELETE and next-number
    // queries bind it against MES.
    std::string mes; // "03"
    // The same month as a number, parsed from mes so the two never disagree; doMes and
    // mesesAnteriores take it with ano.
    int m;           // 3
    int ano;         // 2025
    // Every family builds one Periodo at entry, so all its queries read one MesRef and one
    // Exercicio.
    explicit Periodo(const TDmAtualiza& e)
        : mes(mesValido(e.MesRef)), m(std::stoi(mes)), ano(anoValido(e.Exercicio())) {}
};

// 1. Items of the month's positive liquidations, one row per liquidation and item attributes.
long quantitativa(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    FamiliaTabela f;
    f.registrar = false;
    // Clears the month and every later month of the year for this entity, so a month run again
    // also drops the months numbered after it. For example, MES >= '03' removes March through
    // December.
    f.apagar = "DELETE FROM PR_VIEWLIQ_QUANT WHERE MES >= ?  AND IDPESSOA = ? AND ANO = ?";
    f.pApagar = {p.mes, e.IdPessoa, p.ano};
    // Continues after the highest SEQ of the earlier months of the same year and entity; COALESCE
    // starts at 1 when there is none. If January and February end at 40, March starts at 41. The
    // MES < ? here is the exact complement of the DELETE's MES >= ?.
    f.proximo = "SELECT COALESCE(MAX(A.SEQ),0) + 1 AS PROX FROM PR_VIEWLIQ_QUANT A  WHERE A.MES < ? AND A.IDPESSOA = ? "
                "AND A.ANO = ?";
    f.pProximo = {p.mes, e.IdPessoa, p.ano};
    // One row per liquidation and item attributes, with QTDE and VALOR summed over the grouped
    // items. MODALI tests the tender text in the order written, so the first matching word wins
    // and an unmatched text gives NULL. CODTIP 1 gives document type 3, 2 gives 2, and any other
    // gives NULL. The ORDER BY positions are date, commitment, liquidation, key, then category,
    // object, lot, item, unit, process, tender year, tender entity, winner type, winner document
    // and modality.
    f.selecao =
        "SELECT A.PKEMP, A.NUMSUB, B.NEMPG, A.DATAE, " + mes2("A.DATAE") +
        " AS MESLIQ, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQ, H.CODAUDESP AS EMPRESA_LICIT, G.NUMPRO, G.ANO AS ANO_LICIT, "
        "E.CATEG_DESP_TCE, SUBSTRING(E.OBJ_DESP_TCE FROM 1 FOR 5) AS OBJ_DESP_TCE, E.ITEMLIC, E.LOTELIC, " +
        digitosSql("K.INSMF") +
        " AS DOC_VENCEDOR, CASE K.CODTIP WHEN 1 THEN 3 WHEN 2 THEN 2 END AS TIPODOC_VENCEDOR, "
        "CASE WHEN G.LICIT LIKE '%CONVITE%' THEN 1 WHEN G.LICIT LIKE '%TOMADA%' THEN 2 "
        "WHEN G.LICIT LIKE '%CONCORR%' THEN 3 WHEN G.LICIT LIKE '%CONCURSO%' THEN 4 "
        "WHEN G.LICIT LIKE '%LEILÃO%' THEN 5 WHEN G.LICIT LIKE '%PREGÃO%' THEN 6 "
        "WHEN G.LICIT LIKE '%DISPEN%' THEN 7 WHEN G.LICIT LIKE '%INEXIGIB%' THEN 8 END AS MODALI, "
        "COALESCE(I.TCEMT_COD, '0') AS MEDIDA, SUBSTRING(A.PRODU FROM 1 FOR 1000) AS PRODU, "
        "CAST(COALESCE(SUM(E.QTD), 0) AS NUMERIC(10,3)) AS QTDE, "
        "CAST(COALESCE(SUM(E.VLUNIT), 0) AS NUMERIC(18,2)) AS VALOR "
        "FROM VIEWLIQ A "
        "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
        "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
        "INNER JOIN VIEWLIQ_ITEM E ON E.PKEMP = A.PKEMP AND E.NUMLIQ = A.NUMSUB "
        "LEFT JOIN CADLICITACAO F ON F.NLICITACAO = B.NUMLIC "
        "LEFT JOIN CADLIC G ON G.NUMLIC = F.NUMLIC "
        "LEFT JOIN TABEMPRESA H ON H.EMPRESA = G.EMPRESA "
        "LEFT JOIN CADUNIMEDIDA I ON I.SIGLA = E.UND "
        "LEFT JOIN PROLIC J ON J.NUMLIC = G.NUMLIC AND J.CODIF = B.CODIF "
        "LEFT JOIN DESFOR K ON K.CODIF = J.CODIF "
        "WHERE " +
        doMes("A.DATAE", p.ano, p.m) + " AND D.CODAUDESP = ? AND" + despesa("C") +
        "AND A.VADEM > 0 "
        "GROUP BY A.PKEMP, A.NUMSUB, B.NEMPG, A.DATAE, H.CODAUDESP, G.NUMPRO, G.ANO, E.CATEG_DESP_TCE, "
        "E.OBJ_DESP_TCE, E.ITEMLIC, E.LOTELIC, K.INSMF, K.CODTIP, G.LICIT, I.TCEMT_COD, A.PRODU "
        "ORDER BY 4, 3, 2, 1, 10, 11, 13, 12, 17, 8, 9, 7, 15, 14, 16";
    // The single bound value fills D.CODAUDESP = ?; the month condition is built into the text by
    // doMes.
    f.pSelecao = {e.IdPessoa};
    // copia(target, source) writes a selected column into a target column, using the same name
    // when only one is given. fixo writes one value on every row, and numero marks SEQ as the
    // column that receives the sequence. The entry columns always get an empty text or a zero
    // quantity.
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("SEQ"),
                copia("ANO", "ANOLIQ"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("MES", "MESLIQ"),
                copia("CATEG_DESP", "CATEG_DESP_TCE"),
                copia("OBJETO_DESP", "OBJ_DESP_TCE"),
                copia("IDPESSOA_LIC", "EMPRESA_LICIT"),
                copia("NUMPRO_LIC", "NUMPRO"),
                copia("ANO_LIC", "ANO_LICIT"),
                copia("MODALI_LIC", "MODALI"),
                copia("LOTE_LIC", "LOTELIC"),
                copia("ITEM_LIC", "ITEMLIC"),
                copia("TIPODOC_VENCEDOR"),
                copia("DOC_VENCEDOR"),
                copia("UNIDMED", "MEDIDA"),
                copia("QTDE"),
                copia("VLITEM", "VALOR"),
                fixo("VLDESCO", db::Decimal(0, 2)),
                copia("HISTO_ITEM", "PRODU"),
                fixo("SEQ_ENTRADA", ""),
                fixo("ANO_ENTRADA", ""),
                fixo("QTDE_ENTRADA", db::Decimal(0, 3))};
    return e.numerarTabela(tr, f);
}

// 2. Items of the month's reversals, once for each quantitative row of the liquidation reversed.
long quantitativaEstorno(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    FamiliaTabela f;
    f.registrar = false;
    // Same month-and-later clearing, and same continuation of SEQ from earlier months, as the
    // quantitative family but on the reversal table.
    f.apagar = "DELETE FROM PR_VIEWLIQ_QUANTEST WHERE MES >= ? AND IDPESSOA = ? AND ANO = ?";
    f.pApagar = {p.mes, e.IdPessoa, p.ano};
    f.proximo = "SELECT COALESCE(MAX(A.SEQ),0) + 1 AS PROX FROM PR_VIEWLIQ_QUANTEST A  WHERE A.MES < ? AND "
                "A.IDPESSOA = ? AND A.ANO = ?";
    f.pProximo = {p.mes, e.IdPessoa, p.ano};
    // The items of the reversals; the quantitative rows of the reversed liquidation are joined
    // below (PR_VIEWLIQ_QUANT has no key on the liquidation, so they are read once).
    f.selecao = "SELECT B.NEMPG, A.PKEMP, A.NUMSUB, E.ITEM, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQ, " +
                mes2("A.DATAE") +
                " AS MES, SUBSTRING(A.PRODU FROM 1 FOR 1000) AS PRODU, "
                "CAST(COALESCE(SUM(E.QTD), 0) AS NUMERIC(10,3)) AS QTDE, "
                "CAST(COALESCE(SUM(E.VLUNIT), 0) AS NUMERIC(18,2)) AS VALOR, A.DATAE, J.NUMSUB AS NUMSUB_ORIG "
                "FROM VIEWLIQ A "
                "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                "INNER JOIN VIEWLIQ_ITEM E ON E.PKEMP = A.PKEMP AND E.NUMLIQ = A.NUMSUB "
                "INNER JOIN VIEWLIQ J ON J.PKEMP = A.PKEMP AND J.NUMSUB = A.NUMSUBA "
                "WHERE " +
                doMes("A.DATAE", p.ano, p.m) + " AND D.CODAUDESP = ? AND" + despesa("C") +
                "AND A.VADEM < 0 "
                "GROUP BY B.NEMPG, A.PKEMP, A.NUMSUB, E.ITEM, A.DATAE, A.PRODU, J.NUMSUB";
    f.pSelecao = {e.IdPessoa};
    // Rows come from this function instead of from the selection alone. It captures the local f by
    // reference, so it is valid only during the numerarTabela call below.
    f.linhas = [&](db::Transaction& t) {
        const Selecao itens = Selecao::ler(t, f.selecao, f.pSelecao);
        Selecao r;
        // The output columns are the selection's own, followed by SEQORIG and ANOORIG in that
        // order, matching the two values appended to each row below.
        std::vector<std::string> nomes;
        for (std::size_t i = 0; i < itens.colunas.size(); ++i)
            nomes.push_back(itens.colunas.nome(i));
        nomes.insert(nomes.end(), {"SEQORIG", "ANOORIG"});
        r.colunas = Colunas(nomes);
        // With no reversal items, the empty result still carries its columns, and the full read of
        // PR_VIEWLIQ_QUANT is skipped.
        if (itens.size() == 0) return r;
        // The quantitative rows of every liquidation, of any entity and year, by liquidation.
        std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::pair<db::Value, db::Value>>> quant;
        {
            // Reads the whole quantitative table, of every entity and year, grouped by the
            // liquidation's PKEMP and NUMSUB. Rows lacking either key could never match a
            // reversal, so they are left out.
            db::Cursor c = t.query("SELECT PKEMP, NUMSUB, SEQ, ANO FROM PR_VIEWLIQ_QUANT WHERE PKEMP IS NOT NULL AND "
                                   "NUMSUB IS NOT NULL");
            while (c.next())
                quant[{c[0].asInt(), c[1].asInt()}].emplace_back(c[2], c[3]);
        }
        for (std::size_t i = 0; i < itens.size(); ++i) {
            const Linha l = itens[i];
            // NUMSUB_ORIG is the NUMSUB of the liquidation that A.NUMSUBA points at, so the lookup
            // finds that liquidation's quantitative rows.
            const auto it = quant.find({l["PKEMP"].asInt(), l["NUMSUB_ORIG"].asInt()});
            if (it == quant.end()) continue; // a reversal of a liquidation without quantities
            // Each reversal item is copied once per quantitative row of the reversed liquidation.
            // A reversal with 2 items of a liquidation that has 3 quantitative rows yields 6 rows,
            // and each gets its own SEQ.
            for (const auto& [seq, ano] : it->second) {
                auto v = itens.linhas[i];
                v.push_back(seq);
                v.push_back(ano);
                r.linhas.push_back(std::move(v));
            }
        }
        // By the reversal's date, commitment number, liquidation number and key, item, and the
        // reversed row.
        ordenar(r, {"DATAE", "NEMPG", "NUMSUB", "PKEMP", "ITEM", "ANOORIG", "SEQORIG"});
        return r;
    };
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("SEQ"),
                copia("ANO", "ANOLIQ"),
                copia("SEQORIG"),
                copia("ANOORIG"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("ITEM"),
                copia("MES"),
                copia("QTDE"),
                copia("VLITEM", "VALOR"),
                fixo("VLDESCO", db::Decimal(0, 2)),
                copia("MOTIVO", "PRODU")};
    return e.numerarTabela(tr, f);
}

// 3. Annulments of commitments, numbered in place in DESPES.ESTORNOSEQ_ORDCRONOL.
long estornoEmpenho(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    // The family's key selects which stored counter RETORNA_SEQ reads and SEQ_GERENCIA writes.
    const std::string chave = e.FamiliaAtual()->chave;
    // Shared FROM and WHERE text for the annulled commitments (negative VADEM, TPEM AN or DA) of
    // the entity's expense. It ends in " AND " so that each query appends its own date condition.
    const std::string base = " FROM DESPES A INNER JOIN DESDIS C ON C.FICHA = A.FICHA INNER JOIN TABEMPRESA D ON "
                             "D.EMPRESA = C.EMPRESA WHERE A.VADEM < 0 AND A.TPEM IN ('AN','DA') AND D.CODAUDESP = ? "
                             "AND" +
                             despesa("C") + " AND ";
    // After January, and when CbMes_Index is not negative, refuses to run while an earlier month
    // still has an annulment without a number. The message names the lowest such month (ORDER BY
    // 1).
    if (e.CbMes_Index >= 0 && p.mes > "01") {
        const auto linha = tr.queryRow("SELECT DISTINCT EXTRACT(MONTH FROM A.DATAE) AS \"MES\"" + base +
                                           mesesAnteriores("A.DATAE", p.ano, p.m) +
                                           " AND COALESCE(A.ESTORNOSEQ_ORDCRONOL, 0) = 0 ORDER BY 1",
                                       {e.IdPessoa});
        if (!linha.empty())
            throw Recusa("Anulação de Empenho com código sequencial nulo para o mês " + linha[0].asString(), true);
    }
    // When RETORNA_SEQ yields 0, numbering continues from the highest number of the earlier
    // months. A maximum of 57 gives 58.
    int n = e.RETORNA_SEQ(tr, e.IdPessoa, e.Exercicio(), p.mes, chave);
    if (n == 0)
        n = static_cast<int>(tr.queryValue("SELECT MAX(CAST(COALESCE(A.EstornoSeq_OrdCronol,0) AS INTEGER))" + base +
                                               mesesAnteriores("A.DATAE", p.ano, p.m),
                                           {e.IdPessoa})
                                 .asInt()) +
            1;
    // The keys are gathered, and the cursor closed by its scope, before any UPDATE writes to
    // DESPES.
    std::vector<db::Value> chaves;
    {
        db::Cursor c = tr.query("SELECT A.PKEMP" + base + doMes("A.DATAE", p.ano, p.m) +
                                    " ORDER BY A.DATAE, A.NEMPG, A.PKEMP",
                                {e.IdPessoa});
        while (c.next())
            chaves.push_back(c[0]);
    }
    e.progresso("TOTAL", "", static_cast<long>(chaves.size()));
    db::Statement upd = tr.prepare("UPDATE DESPES Z SET Z.ESTORNOSEQ_ORDCRONOL = ? WHERE Z.PKEMP = ?");
    // Numbers are written in place, consecutively from n, in the date, commitment and key order
    // read above. Running the month again overwrites the same rows with the same numbers.
    for (const auto& pkemp : chaves) {
        upd.execute({n, pkemp});
        e.progresso("INC");
        ++n;
    }
    // n now stands one past the last number written. Starting at 58 with 3 rows writes 58, 59 and
    // 60, leaving n at 61, so 60 is stored. Nothing is stored when the month had no rows.
    if (!chaves.empty()) e.SEQ_GERENCIA(tr, e.IdPessoa, e.Exercicio(), n - 1, p.mes, chave);
    return static_cast<long>(chaves.size());
}

// 4 and 5. Positive liquidations and their reversals share VIEWLIQ.LIQSEQ_ORDCRONOL, each with
// its own counter. The server numbers the month in one statement, walking the selection in its
// order, so that no row travels between the program and the database.
long liquidacao(TDmAtualiza& e, db::Transaction& tr, bool anulacao) {
    const Periodo p(e);
    const std::string chave = e.FamiliaAtual()->chave;
    // Reversals drop the C.RPROC = 'N' condition, so an extra-budget 3211 expense enters the
    // reversal family whatever its RPROC.
    const std::string despesaLiq = anulacao ? "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%')) "
                                            : "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%' AND "
                                              "C.RPROC = 'N')) ";
    // The sign of VADEM alone separates the two families that share LIQSEQ_ORDCRONOL. Since the
    // fallback maximum below also filters by it, each family continues only its own numbers.
    const std::string valor = anulacao ? "   AND A.vadem < 0 " : "   AND A.vadem > 0 ";
    const std::string base = " FROM VIEWLIQ A  INNER JOIN DESPES B ON B.pkemp = A.pkemp  INNER JOIN desdis C ON "
                             "C.ficha = B.ficha  INNER JOIN tabempresa D ON D.empresa = C.empresa  WHERE ";
    // Condition for the earlier months, used by both the gap check and the fallback maximum so
    // that the two look at the same rows.
    const std::string anteriores = mesesAnteriores("A.datae", p.ano, p.m) + "  AND D.codaudesp = ? " + despesaLiq + valor;
    // Unlike the commitment reversals, this gap check runs for every month after January, with no
    // CbMes_Index condition.
    if (p.mes > "01") {
        const auto linha = tr.queryRow("SELECT DISTINCT EXTRACT(MONTH FROM A.datae) AS \"MES\"" + base + anteriores +
                                           "   AND COALESCE(A.LIQSEQ_ORDCRONOL, 0) = 0 ORDER BY 1",
                                       {e.IdPessoa});
        if (!linha.empty())
            throw Recusa(std::string(anulacao ? "Liquidação de anulação com código sequencial nulo para o mês "
                                              : "Liquidação com código sequencial nulo para o mês ") +
                             linha[0].asString(),
                         true);
    }
    // Same start rule as the commitment reversals: a stored counter of 0 falls back to the earlier
    // months' maximum plus 1.
    int n = e.RETORNA_SEQ(tr, e.IdPessoa, e.Exercicio(), p.mes, chave);
    if (n == 0)
        n = static_cast<int>(
                tr.queryValue("SELECT MAX(CAST(COALESCE(A.liqseq_ordcronol,0) AS INTEGER))" + base + anteriores,
                              {e.IdPessoa})
                    .asInt()) +
            1;
    // By date, commitment number and liquidation number; the commitment's key settles rows
    // equal in all three, so that a month renumbered gets the same numbers.
    db::Statement numerar = tr.prepare("EXECUTE BLOCK (N0 INTEGER = ?, PESSOA TYPE OF COLUMN TABEMPRESA.CODAUDESP = ?) "
                                       "RETURNS (QTDE INTEGER) AS "
                                       "DECLARE VARIABLE PKEMP TYPE OF COLUMN VIEWLIQ.PKEMP; "
                                       "DECLARE VARIABLE NUMSUB TYPE OF COLUMN VIEWLIQ.NUMSUB; "
                                       "BEGIN "
                                       "  QTDE = 0; "
                                       "  FOR SELECT A.pkemp, A.numsub " +
                                       base + doMes("A.datae", p.ano, p.m) + "   AND D.codaudesp = :PESSOA " +
                                       despesaLiq + valor +
                                       " ORDER BY A.datae, B.nempg, A.numsub, A.pkemp "
                                       "  INTO :PKEMP, :NUMSUB DO "
                                       "  BEGIN "
                                       "    UPDATE viewliq Z SET Z.LIQSEQ_ORDCRONOL = :N0 + :QTDE "
                                       "      WHERE Z.pkemp = :PKEMP   AND Z.numsub = :NUMSUB; "
                                       "    QTDE = QTDE + 1; "
                                       "  END "
                                       "  SUSPEND; "
                                       "END");
    // Stays 0 if the block returns no row.
    long qtde = 0;
    {
        db::Cursor c = numerar.open({n, e.IdPessoa});
        if (c.next()) qtde = static_cast<long>(c[0].asInt());
    }
    // The server did the numbering, so progress is reported afterwards: the total, then one INC
    // per numbered row.
    e.progresso("TOTAL", "", qtde);
    for (long i = 0; i < qtde; ++i)
        e.progresso("INC");
    // The last number written: 100 + 4 - 1 = 103 in the example above.
    if (qtde > 0) e.SEQ_GERENCIA(tr, e.IdPessoa, e.Exercicio(), n + static_cast<int>(qtde) - 1, p.mes, chave);
    return qtde;
}
// Family 4 numbers positive liquidations.
long liquidacaoPositiva(TDmAtualiza& e, db::Transaction& tr) { return liquidacao(e, tr, false); }
// Family 5 numbers the reversals.
long liquidacaoAnulacao(TDmAtualiza& e, db::Transaction& tr) { return liquidacao(e, tr, true); }

// 6. Invoices and fiscal documents of the month's liquidation reversals.
long documentoFiscalEstorno(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    // F, the reversed liquidation reached through NUMSUBA, is an outer join. A reversal without
    // its original still appears, with SEQ_ORIG 0 through COALESCE and ANO_ORIG NULL.
    const std::string juncoes = "LEFT JOIN VIEWLIQ F ON F.PKEMP = D.PKEMP AND F.NUMSUB = D.NUMSUBA "
                                "INNER JOIN DESPES B ON B.PKEMP = D.PKEMP "
                                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                                "INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA ";
    // Appended to both branches, each carrying one ? for the entity, hence the entity twice in
    // pSelecao.
    const std::string filtro = " AND E.CODAUDESP = ? AND" + despesa("C") + "AND " + doMes("D.DATAE", p.ano, p.m);
    // A blank or NULL series is written as 'NINF'.
    const std::string comuns = "D.PKEMP, D.NUMSUB, B.NEMPG, D.DATAE, COALESCE(F.LIQSEQ_ORDCRONOL, 0) AS SEQ_ORIG, "
                               "EXTRACT(YEAR FROM F.DATAE) AS ANO_ORIG, EXTRACT(YEAR FROM D.DATAE) AS ANO_LIQ, "
                               "A.TIPOSERIE, CASE WHEN COALESCE(TRIM(A.SERIE), '') = '' THEN CAST('NINF' AS "
                               "VARCHAR(10)) ELSE A.SERIE END AS SERIE, ";
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_ESTORNODOCUMENTOFISCALLIQUID", p.mes, p.ano, e.IdPessoa);
    // Each branch walks the month's liquidations and reaches their documents by key.
    f.selecao = "SELECT CAST('NOTA' AS VARCHAR(20)) AS TABELA, CAST('01' AS VARCHAR(2)) AS TIPODOCUMENTO, "
                "CAST(A.NOTA AS VARCHAR(20)) AS NUMDOC, CAST(A.DTLAN AS DATE) AS DATA, " +
                comuns + "A.VALOR * -1 AS VALORNOTA, 1 AS RAMO, A.SEQ FROM VIEWLIQ D " +
                "INNER JOIN NOTA A ON A.PKEMP = D.PKEMP AND A.NUMSUB = D.NUMSUB " + juncoes +
                "WHERE A.VALOR < 0" + filtro +
                "UNION ALL "
                "SELECT CAST('VIEWLIQ_DOCFISCAL' AS VARCHAR(20)), A.TIPODOC, CAST(A.NUMDOC AS VARCHAR(20)), "
                "A.DATADOC, " +
                comuns + "A.VALORDOC * -1, 2, A.SEQ FROM VIEWLIQ D " +
                "INNER JOIN VIEWLIQ_DOCFISCAL A ON A.PKEMP = D.PKEMP AND A.NUMSUB = D.NUMSUB " + juncoes +
                "WHERE A.VALORDOC < 0 AND A.TIPODOC <> 1" + filtro + "ORDER BY 8, 7, 6, 5, 15, 16";
    f.pSelecao = {e.IdPessoa, e.IdPessoa};
    // MES is fixed to the run's month, and both entity columns take the entity of the run.
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                copia("ANO", "ANO_LIQ"),
                fixo("MES", p.mes),
                copia("LIQSEQ", "SEQ_ORIG"),
                copia("ANOLIQSEQ", "ANO_ORIG"),
                fixo("IDPESSOAORIGEM", e.IdPessoa),
                copia("TIPODOC", "TIPODOCUMENTO"),
                copia("NRDOCUMENTO", "NUMDOC"),
                copia("TIPOSERIE"),
                copia("DESCR_TIPOSERIE", "SERIE"),
                copia("VLESTORNO", "VALORNOTA"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("TABELA")};
    return e.numerarTabela(tr, f);
}

// The daily cash and bank rows that the month's payments point at: the rows of each payment's
// instalment, reached through the instalment's payment orders, their cheques and the cheques'
// cash-book entries (the entries whose daily rows carry the instalment), each with its entry's
// cheque. Read in one pass per month, never looked up row by row; only an instalment that this
// path does not reach is looked for in the daily table itself.
class DiarioDosPagamentos {
public:
    // The values form part of the lookup key; Desconto rows are retained discounts, Pagamento rows
    // everything else kept.
    enum Classe { Pagamento = 1, Desconto = 2 };

    // Runs its single query at construction. The object holds a reference to the transaction, so
    // it must not be used after that transaction ends.
    DiarioDosPagamentos(db::Transaction& tr, const std::string& idPessoa, int ano, int mes)
        : tr_(tr), idPessoa_(idPessoa), ano_(ano) {
        // Outer joins keep the server on this path: from the month's apportionment rows to the
        // daily rows, never the other way round.
        const std::string diario = " X.ORDCAIREG = O2.REG AND X.PKEMP = A.PKEMP AND X.NUMSUB = A.NUMSUB AND "
                                   "X.TIPOOPER IN ('3','6') ";
        std::string diarioCaixa = diario;
        // Turns the bank join condition into the cash one by replacing each "X." with "Y.",
        // searching again two characters past each replacement. The four prefixes (ORDCAIREG,
        // PKEMP, NUMSUB, TIPOOPER) become Y. and the rest is unchanged.
        for (std::size_t p = diarioCaixa.find("X."); p != std::string::npos; p = diarioCaixa.find("X.", p + 2))
            diarioCaixa.replace(p, 2, "Y.");
        db::Cursor c = tr.query(
            "SELECT A.ID, O2.CHEQORD, X.CODIGO, X.IDPESSOA, X.ANO, X.DESCONTO, X.CONSIGNA, Y.CODIGO, Y.IDPESSOA, "
            "Y.ANO, Y.DESCONTO, Y.CONSIGNA FROM RATEIO_PAGAMENTO A "
            "LEFT JOIN SUBORD S2 ON S2.PKEMP = A.PKEMP AND S2.NUMSUB = A.NUMSUB "
            "LEFT JOIN CHEQORD Q2 ON Q2.ORDPG = S2.ORDPG "
            "LEFT JOIN ORDCAI O2 ON O2.CHEQORD = Q2.CHEQORD "
            "LEFT JOIN PR_MOVIMENTODIARIOBANCO X ON" +
            diario + "LEFT JOIN PR_MOVIMENTODIARIOCAIXA Y ON" + diarioCaixa + "WHERE A.VALOR > 0 AND " +
            doMes("A.DTLAN", ano, mes));
        // Columns 2 to 6 are the bank row and 7 to 11 the cash row (CODIGO, IDPESSOA, ANO,
        // DESCONTO, CONSIGNA). k = 2 + t * 5 picks bank for t = 0 and cash for t = 1.
        while (c.next())
            for (int t = 0; t < 2; ++t) {
                const std::size_t k = 2 + static_cast<std::size_t>(t) * 5;
                // The joins do not filter by entity or year, so that is done here. A missing daily
                // row, another entity (compared after trimming) or another year is skipped.
                if (c[k].isNull() || texto::aparar(c[k + 1].asString()) != idPessoa || c[k + 2].isNull() ||
                    c[k + 2].asInt() != ano)
                    continue;
                const bool desconto = c[k + 3].asString() == "S";
                // Consignment rows are dropped only when they are discounts; a non-discount row
                // counts as a payment whatever its CONSIGNA.
                if (desconto && c[k + 4].asString() == "S") continue; // a consignment's discount row
                // Keyed by apportionment ID, cash flag and class. Each entry lists the daily
                // CODIGO with the cheque of the cash-book entry that led to it, and one ID can
                // collect several through several orders or cheques.
                linhas_[{c[0].asInt(), t == 1, desconto ? Desconto : Pagamento}].push_back({c[k].asInt(), c[1]});
            }
    }

    // The CODIGO of the instalment's row of this kind for the apportionment row `id`: the row of
    // the payment's own cheque first, else the first row; 0 when there is none.
    std::int64_t codigo(const db::Value& id, bool caixa, Classe classe, const db::Value& pkemp, const db::Value& numsub,
                        const db::Value& cheque) {
        // An apportionment row with no collected daily row falls back to the per-instalment query.
        const auto it = linhas_.find({id.asInt(), caixa, classe});
        if (it == linhas_.end()) return porParcela(caixa, classe, pkemp, numsub, cheque);
        std::int64_t doCheque = 0, primeiro = 0;
        // Keeps the lowest CODIGO overall and the lowest CODIGO whose cheque equals the payment's.
        // With rows (12, cheque 5) and (9, cheque 7), cheque 5 gives 12, and a NULL cheque gives
        // 9.
        for (const auto& l : it->second) {
            if (!primeiro || l.codigo < primeiro) primeiro = l.codigo;
            if (!cheque.isNull() && !l.cheque.isNull() && db::Value::compare(l.cheque, cheque) == 0 &&
                (!doCheque || l.codigo < doCheque))
                doCheque = l.codigo;
        }
        return doCheque ? doCheque : primeiro;
    }

private:
    // The same choice among the entity's rows of the instalment in the daily table.
    std::int64_t porParcela(bool caixa, Classe classe, const db::Value& pkemp, const db::Value& numsub,
                            const db::Value& cheque) {
        // Without both instalment keys there is nothing to search, and 0 is returned.
        if (pkemp.isNull() || numsub.isNull()) return 0;
        // Prepared lazily and cached per cash flag and class, so each of the four statements is
        // prepared at most once per object.
        auto& st = consultas_[{caixa, classe}];
        if (!st.isValid())
            st = tr_.prepare(std::string("SELECT FIRST 1 X.CODIGO FROM ") +
                             (caixa ? "PR_MOVIMENTODIARIOCAIXA" : "PR_MOVIMENTODIARIOBANCO") +
                             " X WHERE X.IDPESSOA = ? AND X.ANO = ? AND X.PKEMP = ? AND X.NUMSUB = ? AND " +
                             (classe == Pagamento ? "COALESCE(X.DESCONTO, 'N') <> 'S'"
                                                  : "X.DESCONTO = 'S' AND COALESCE(X.CONSIGNA, 'N') <> 'S'") +
                             " AND X.TIPOOPER IN ('3','6') ORDER BY IIF(EXISTS(SELECT 1 FROM ORDCAI O WHERE O.REG = "
                             "X.ORDCAIREG AND O.CHEQORD = ?), 0, 1), X.CODIGO");
        db::Cursor c = st.open({idPessoa_, ano_, pkemp, numsub, cheque});
        return c.next() ? c[0].asInt() : 0;
    }

    struct Item {
        std::int64_t codigo;
        db::Value cheque;
    };
    db::Transaction& tr_;
    std::string idPessoa_;
    int ano_;
    // Filled only by the constructor; read by codigo.
    std::map<std::tuple<std::int64_t, bool, int>, std::vector<Item>> linhas_;
    // Holds the lazily prepared statements of porParcela.
    std::map<std::pair<bool, int>, db::Statement> consultas_;
};

// 15. Payments, their retained discounts and the discounts retained into deposits.
long pagamentos(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    // SEQ_CAIXABANCO is taken from the month's daily bank and cash rows, so payments are refused
    // until the entity has daily bank rows for this month.
    if (tr.queryRow("SELECT FIRST 1 1 FROM PR_MOVIMENTODIARIOBANCO WHERE IDPESSOA = ? AND MES = ? AND ANO = ?",
                    {e.IdPessoa, p.mes, p.ano})
            .empty())
        throw Recusa("Execute a atualização de sequência de Movimento Diário de Conta Bancária para o mês.", false);
    // SEQ_LIQ copies LIQSEQ_ORDCRONOL, so any positive liquidation of the month left unnumbered
    // stops the run. The conditions are the same as in the positive liquidation family.
    if (!tr.queryRow("SELECT FIRST 1 1 FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C "
                     "ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA WHERE " +
                         doMes("A.DATAE", p.ano, p.m) +
                         " AND D.CODAUDESP = ? AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%' AND "
                         "C.RPROC = 'N')) AND A.VADEM > 0 AND COALESCE(A.LIQSEQ_ORDCRONOL, 0) = 0",
                     {e.IdPessoa})
             .empty())
        throw Recusa("Execute a atualização de sequência de Liquidação para o mês.", false);

    // The digits of CPF_CONT from the entity's lowest EMPRESA, written as DOCRESP on every row.
    const db::Value cpf =
        tr.queryValue("SELECT FIRST 1 " + digitosSql("T.CPF_CONT") + " FROM TABEMPRESA T WHERE T.CODAUDESP = ? ORDER "
                                                                     "BY T.EMPRESA",
                      {e.IdPessoa});
    // Built once, before numbering, so the month's daily rows are read in one pass. It is held by
    // shared_ptr so the SEQ_CAIXABANCO column's function keeps it alive wherever that column is
    // copied.
    const auto diario = std::make_shared<DiarioDosPagamentos>(tr, e.IdPessoa, p.ano, p.m);
    // The apportionment rows of the month in one pass, each in its branch: 1 payments (cheques
    // other than discounts), 2 discounts retained as revenue, 3 discounts retained into deposits
    // (their revenue record on 2188). Rows of the same date, commitment and instalment follow
    // that order, then the apportionment row.
    const std::string ramo = "CASE WHEN COALESCE(A.CHEQN, 'X') NOT LIKE '%DESCON%' THEN 1 WHEN N.BALCO_TCE LIKE "
                             "'2188%' THEN 3 ELSE 2 END";
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_PAGAMENTOS", p.mes, p.ano, e.IdPessoa);
    // ORDER BY 5, 1, 9, 13, 7 is date, commitment, instalment, branch, then apportionment ID.
    // CHEQORDR is stored with 0 for NULL, while CHEQUE keeps the NULL so that codigo attempts no
    // cheque match. SEQ_LIQ is 0 when no liquidation is joined.
    f.selecao = "SELECT D.NEMPG, EXTRACT(YEAR FROM A.DTLAN) AS ANO_PAG, COALESCE(J.LIQSEQ_ORDCRONOL, 0) AS SEQ_LIQ, "
                "EXTRACT(YEAR FROM J.DATAE) AS ANO_LIQ, A.DTLAN, CAST('2' AS VARCHAR(2)) AS TIPODOC, A.ID, A.PKEMP, "
                "A.NUMSUB, COALESCE(A.CHEQORDR, 0) AS CHEQORDR, A.CHEQORDR AS CHEQUE, "
                "CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN 1 ELSE 0 END AS CAIXA, " +
                ramo + " AS RAMO, CASE WHEN " + ramo +
                " = 1 THEN 0 ELSE A.FICHAREC END AS FICHADESCO, CAST(CASE WHEN " + ramo +
                " = 3 THEN '3' WHEN DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END AS VARCHAR(2)) AS TIPO_OPER, "
                "A.VALOR "
                "FROM RATEIO_PAGAMENTO A "
                "INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
                "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
                "INNER JOIN DESDIS E ON E.FICHA = D.FICHA "
                "INNER JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA "
                "LEFT JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUB = A.NUMSUB "
                "LEFT JOIN VIEWLIQ J ON J.PKEMP = I.PKEMP AND J.NUMSUB = I.NUMLIQ "
                "LEFT JOIN RECDIS N ON N.FICHA = A.FICHAREC "
                "WHERE A.VALOR > 0 AND F.CODAUDESP = ? AND" +
                despesa("E") + "AND " + doMes("A.DTLAN", p.ano, p.m) + "ORDER BY 5, 1, 9, 13, 7";
    f.pSelecao = {e.IdPessoa};
    // The cash or bank sequence: the daily row of the payment's instalment (of a payment, or of a
    // retained discount); the discounts into deposits have none.
    const Coluna seqCaixaBanco{"SEQ_CAIXABANCO", [diario](const Linha& l, int) {
                                   // Branch 3 has no daily row and gets 0. Otherwise the cash flag
                                   // and branch pick the daily table and class; the second
                                   // argument is not used.
                                   const std::int64_t r = l["RAMO"].asInt();
                                   if (r == 3) return db::Value(0);
                                   return db::Value(diario->codigo(
                                       l["ID"], l["CAIXA"].asInt() == 1,
                                       r == 1 ? DiarioDosPagamentos::Pagamento : DiarioDosPagamentos::Desconto,
                                       l["PKEMP"], l["NUMSUB"], l["CHEQUE"]));
                               }};
    // ANO_CAIXABANCO is the run's year, the only year the daily rows are matched in.
    f.gravar = {numero("CODIGO"),
                copia("ANO", "ANO_PAG"),
                copia("TIPOOPER", "TIPO_OPER"),
                fixo("IDPESSOA", e.IdPessoa),
                copia("SEQLIQ", "SEQ_LIQ"),
                copia("ANOLIQ", "ANO_LIQ"),
                fixo("IDPESSOALIQ", e.IdPessoa),
                copia("DTLAN"),
                copia("VALOR"),
                seqCaixaBanco,
                fixo("ANO_CAIXABANCO", p.ano),
                copia("TIPODOCRESP", "TIPODOC"),
                fixo("DOCRESP", cpf),
                fixo("MES", p.mes),
                copia("IDRATEIO", "ID"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("CHEQORDR"),
                copia("FICHADESCO")};
    return e.numerarTabela(tr, f);
}

// 16. Reversals of payments and of their discounts, each pointing at the payment it reverses.
long pagamentosEstorno(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    // The entity's own payments of the month: another entity's run says nothing about this one.
    if (tr.queryRow("SELECT FIRST 1 1 FROM PR_PAGAMENTOS WHERE MES = ? AND ANO = ? AND IDPESSOA = ?",
                    {p.mes, p.ano, e.IdPessoa})
            .empty())
        throw Recusa("Execute a atualização de sequência de Pagamentos para o mês.", false);
    // Negative rows of the month, with the entity taken from the apportionment row's own EMPRESA.
    // It is appended to both branches, one ? each.
    const std::string filtro = " AND A.VALOR < 0 AND T.CODAUDESP = ? AND " + doMes("A.DTLAN", p.ano, p.m);
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_PAGAMENTOS_EST", p.mes, p.ano, e.IdPessoa);
    // The reversed payment of each row is looked up in the entity's payments below: by the
    // reversed instalment and the discount's record (0 for the payment itself), or by the
    // apportionment row of the annulled commitment's payment.
    f.selecao =
        "SELECT Z.* FROM ("
        // Reversed payments and reversed discounts of ordinary commitments.
        "SELECT A.ID, A.PKEMP, A.NUMSUB, A.DTLAN, C.NUMSUBA, E.ID AS IDRATEIO_PAG, "
        "EXTRACT(YEAR FROM E.DTLAN) AS ANO_ORIG, "
        "CASE WHEN A.CHEQN = 'DESCONTO' THEN J.FICHA ELSE 0 END AS FICHA_PAG, "
        "CAST(CASE WHEN N.BALCO_TCE LIKE '2188%' THEN '3' WHEN DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END AS "
        "VARCHAR(2)) AS TIPO_OPER, "
        "CASE WHEN A.CHEQN = 'DESCONTO' THEN J.VALOR * -1 ELSE A.VALOR * -1 END AS VALOR, "
        "EXTRACT(YEAR FROM A.DTLAN) AS ANO, 1 AS RAMO "
        "FROM RATEIO_PAGAMENTO A "
        "INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
        "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS G ON G.FICHA = B.FICHA "
        "LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
        "INNER JOIN DESSUB C ON C.PKEMP = A.PKEMP AND C.NUMSUB = A.NUMSUB "
        // The reversed instalment's first payment row: a reversal is numbered once, however
        // many rows the payment was apportioned over. (Ordered by an expression, so that the
        // server takes the instalment's rows by their key and sorts them, instead of walking
        // the whole table in the order of its key.)
        "INNER JOIN RATEIO_PAGAMENTO E ON E.ID = (SELECT FIRST 1 R.ID FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = A.PKEMP "
        "AND R.NUMSUB = C.NUMSUBA AND COALESCE(R.CHEQN, 'X') NOT LIKE '%DESCONTO%' ORDER BY R.ID + 0) "
        "LEFT JOIN DESCSUB J ON J.PKEMP = A.PKEMP AND J.NUMSUB = A.NUMSUB AND J.COMP = 'S' AND J.FICHA = A.FICHAREC "
        "LEFT JOIN RECDIS N ON N.FICHA = J.FICHA "
        "WHERE COALESCE(B.TPEM, '') <> 'DA' AND" +
        despesa("G") + filtro +
        "UNION ALL "
        // Payments of annulled commitments.
        "SELECT A.ID, A.PKEMP, A.NUMSUB, A.DTLAN, B.PKEMPA, D.ID, EXTRACT(YEAR FROM D.DTLAN), 0, "
        "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END AS VARCHAR(2)), A.VALOR * -1, "
        "EXTRACT(YEAR FROM A.DTLAN), 2 "
        "FROM RATEIO_PAGAMENTO A "
        "INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
        "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP AND B.TPEM = 'DA' "
        "INNER JOIN DESDIS G ON G.FICHA = B.FICHA AND G.EXTRA = 'N' "
        "LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
        "INNER JOIN RATEIO_PAGAMENTO D ON D.ID = (SELECT FIRST 1 R.ID FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = "
        "B.PKEMPA AND R.VALOR > 0 ORDER BY R.ID + 0) "
        "WHERE 1 = 1" +
        filtro + ") Z ORDER BY Z.DTLAN, Z.ID";
    f.pSelecao = {e.IdPessoa, e.IdPessoa};
    // Captures the local f by reference, so it is valid only during numerarTabela.
    f.linhas = [&](db::Transaction& t) {
        // The entity's payments: the first by instalment and record, and every one by
        // apportionment row.
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, db::Value> porParcela;
        std::map<std::int64_t, std::vector<db::Value>> porRateio;
        {
            db::Cursor c = t.query("SELECT CODIGO, PKEMP, NUMSUB, FICHADESCO, IDRATEIO FROM PR_PAGAMENTOS WHERE "
                                   "IDPESSOA = ? ORDER BY CODIGO",
                                   {e.IdPessoa});
            while (c.next()) {
                if (!c[1].isNull() && !c[2].isNull() && !c[3].isNull())
                    porParcela.try_emplace({c[1].asInt(), c[2].asInt(), c[3].asInt()}, c[0]);
                // Every payment number of an apportionment row, in ascending order.
                if (!c[4].isNull()) porRateio[c[4].asInt()].push_back(c[0]);
            }
        }
        Selecao s = Selecao::ler(t, f.selecao, f.pSelecao);
        Selecao r;
        std::vector<std::string> nomes;
        for (std::size_t i = 0; i < s.colunas.size(); ++i)
            nomes.push_back(s.colunas.nome(i));
        nomes.push_back("SEQ_PAG");
        r.colunas = Colunas(nomes);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const Linha l = s[i];
            auto com = [&](const db::Value& codigo) {
                auto v = s.linhas[i];
                v.push_back(codigo);
                r.linhas.push_back(std::move(v));
            };
            // Branch 1 always yields one row; SEQ_PAG stays default-constructed when the keys are
            // NULL or no payment matches.
            if (l["RAMO"].asInt() == 1) {
                db::Value codigo;
                if (!l["NUMSUBA"].isNull() && !l["FICHA_PAG"].isNull()) {
                    const auto it =
                        porParcela.find({l["PKEMP"].asInt(), l["NUMSUBA"].asInt(), l["FICHA_PAG"].asInt()});
                    if (it != porParcela.end()) codigo = it->second;
                }
                com(codigo);
            } else if (const auto it = porRateio.find(l["IDRATEIO_PAG"].asInt()); it != porRateio.end()) {
                // Only a reversal whose commitment's payment was numbered.
                for (const auto& codigo : it->second)
                    com(codigo);
            }
        }
        return r;
    };
    // CODPAG carries the matched payment number; NUMSUBA holds PKEMPA for branch 2 rows.
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                copia("ANO"),
                numero("CODIGO"),
                copia("CODPAG", "SEQ_PAG"),
                copia("TIPOOPER", "TIPO_OPER"),
                copia("DTLAN"),
                copia("VALOR"),
                fixo("MES", p.mes),
                copia("IDRATEIO", "ID"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("NUMSUBA"),
                copia("IDRATEIO_PAG")};
    return e.numerarTabela(tr, f);
}

} // namespace

// Each entry's seventh field names the table filled. It is empty for 3, 4 and 5, which write their
// numbers into DESPES and VIEWLIQ columns instead. The static vector is built on first call and
// shared by reference afterwards.
const std::vector<Familia>& FamiliasContabil() {
    using M = ModuloFamilia;
    static const std::vector<Familia> k = {
        {1, "LIQUIDACAOQUANTITATIVAEMPENHO", "Liquidação Quantitativa de Empenho", "ATUALIZA_VIEWLIQQUANT",
         "Liquidação Quantitativa de Empenho", M::Contabil, "PR_VIEWLIQ_QUANT", quantitativa},
        {2, "ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO", "Liquidação Quantitativa de Empenho (Estorno)",
         "ATUALIZA_VIEWLIQQUANTEST", "Estorno de Liquidação Quantitativa de Empenho", M::Contabil, "PR_VIEWLIQ_QUANTEST",
         quantitativaEstorno},
        {3, "ESTORNOEMPENHO", "Empenhos (Estorno)", "ATUALIZA_ESTORNOEMPENHO_ORDCRON", "Estorno de Empenho.",
         M::Contabil, "", estornoEmpenho},
        {4, "LIQUIDACAO", "Liquidação", "ATUALIZA_VIEWLIQ_ORDCRON", "Liquidação.", M::Contabil, "", liquidacaoPositiva},
        {5, "ESTORNOLIQUIDACAO", "Liquidação (Estorno)", "ATUALIZA_VIEWLIQ_ORDCRON_AN", "Anulação de Liquidação.",
         M::Contabil, "", liquidacaoAnulacao},
        {6, "ESTORNODOCUMENTOFISCALLIQUIDACAO", "Documento Fiscal de Liquidação (Estorno)", "ATUALIZA_DOCUMENTOFISCAL_EST",
         "Estorno de Documento Fiscal de Liquidação.", M::Contabil, "PR_ESTORNODOCUMENTOFISCALLIQUID",
         documentoFiscalEstorno},
        {15, "PAGAMENTO", "Pagamentos", "ATUALIZA_PAGAMENTOS_ORDCRON_2013", "Pagamentos", M::Contabil, "PR_PAGAMENTOS",
         pagamentos},
        {16, "ESTORNOPAGAMENTO", "Pagamentos (Estorno)", "ATUALIZA_PAGAMENTOS_ORDCRON_AN2013", "Estorno de Pagamentos",
         M::Contabil, "PR_PAGAMENTOS_EST", pagamentosEstorno},
    };
    return k;
}

} // namespace voral::sequences
