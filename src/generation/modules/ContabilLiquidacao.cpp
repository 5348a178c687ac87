// The Contábil files of the monthly remittance from the biddings behind the commitments to the
// payments: commitment x bidding, commitment reversals, liquidations with their fiscal
// documents, items and reversals, payments and their reversals. Each is described like its
// layout table.
//
// Liquidation items, reversed documents and payments come from the tables the sequence update
// fills before a remittance; the others read the accounting database with the sequence
// numbers the update keeps there (VIEWLIQ.LIQSEQ_ORDCRONOL, DESPES.ESTORNOSEQ_ORDCRONOL).
//
// An amount or quantity that is empty fails only its file: the engine logs the field of that
// record and writes the line with the field empty.
#include "generation/DmGeraArquivos.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "shell/FragmentosSql.h"

#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

const std::string kModulo = "Contábil";

// Budget allocations, plus the extra-budget ones of the unpaid-commitments group 3211.
const std::string kOrcamentaria = "   AND (C.EXTRA = 'N' OR (C.extra = 'S' AND C.balco LIKE '3211%'))";

// The commitment of the month on the row A.
std::string mesDoEmpenho(const ParametrosGeracao& p) {
    // A fragment for an already open WHERE clause; it starts with AND and restricts A.DATAE to
    // month MES1 of exercise MEXER.
    return "   AND EXTRACT(MONTH FROM A.DATAE) = " + p.MES1() + "   AND EXTRACT(YEAR FROM A.DATAE) = " + p.MEXER;
}

Campo exercicio(TipoCampo tipo, int tamanho) {
    // This version takes its kind and size from the caller and writes MEXER as the value;
    // LiquidacaoQuantitativaEmpenho uses it with N and 4.
    return Campo{"", tipo, tamanho, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }};
}

// A field left empty (no formatter).
Campo campoVazio() {
    // Null value with kind Livre and width 0; it fills the two blank positions of the quantity
    // reversal.
    return Campo{"", Livre, 0, [](const ParametrosGeracao&, const Registro&) { return db::Value(); }};
}

// The month's first and last day as bound values (a range an index can serve).
std::vector<db::Value> periodo(const ParametrosGeracao& p) {
    // The same half-open range as the journal's numbering: the first of the month up to the first
    // of the next, with December ending at 1 January of ano + 1.
    return {db::Date{p.ano(), p.mes(), 1}, p.mes() == 12 ? db::Date{p.ano() + 1, 1, 1} : db::Date{p.ano(), p.mes() + 1, 1}};
}

std::string identificacao(const Registro& r) {
    // Label for a record in messages: "EMPENHO Nº" plus the number when the record has NEMPG,
    // otherwise the line, as in "LINHA 7".
    return r.tem("NEMPG") ? "EMPENHO Nº " + texto(r, "NEMPG") : "LINHA " + std::to_string(r.linha);
}

// ---- 12. EmpenhoXLicitacao ----

Gerador EmpenhoXLicitacao() {
    Gerador g;
    g.arquivo = "EmpenhoXLicitacao";
    g.titulo = "Empenho X Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        // DISTINCT collapses repeated commitment/bidding pairs into one line. The inner joins
        // through cadlicitacao and cadlic keep only commitments that have a bidding. The bidding's
        // entity comes from cadlic, and the modality from the shared SQL fragment on A.LICIT.
        return " SELECT DISTINCT A.nempg, EXTRACT(YEAR FROM A.datae) AS \"ANOEMPENHO\", E.numpro, E.ano AS \"ANO\",    "
               "C.codaudesp AS \"IDPESSOA\", F.codaudesp AS \"IDPESSOA_LIC\",    " +
               shell::sql::modalidadeLicitacao("A.LICIT") +
               " AS \"MODALI\"  FROM DESPES A  INNER JOIN desdis B ON B.FICHA = A.ficha  INNER JOIN TABEMPRESA C ON "
               "C.EMPRESA = B.EMPRESA  INNER JOIN cadlicitacao D ON D.nlicitacao = A.numlic  INNER JOIN cadlic E ON "
               "E.numlic = D.numlic  INNER JOIN tabempresa F ON F.empresa = E.empresa  WHERE B.EXTRA = 'N'    AND "
               "A.vadem > 0 " +
               mesDoEmpenho(p) + "   AND C.codaudesp = " + p.IDPESSOA;
    };
    g.campos = {
        entidade(),
        coluna("NEMPG", N, 9),
        coluna("ANOEMPENHO", N, 4),
        coluna("IDPESSOA", N, 7),
        coluna("IDPESSOA_LIC", N, 7),
        coluna("NUMPRO", S, 9),
        coluna("ANO", N, 4),
        coluna("MODALI", S, 2),
    };
    return g;
}

// ---- 13. EstornoEmpenho ----

Gerador EstornoEmpenho() {
    Gerador g;
    g.arquivo = "EstornoEmpenho";
    // The rules are built by exigirNumero on SEQ, with the label "Empenhos (Estorno)" and records
    // identified through identificacao.
    g.regras = exigirNumero("SEQ", "Empenhos (Estorno)", identificacao);
    g.titulo = "Estorno Empenho";
    g.consulta = [](const ParametrosGeracao& p) {
        // TIPO_ESTORNO is 5 for allocations in the 3211 group where rproc or nprocliquid is 'S'.
        // It is 6 for that group where either is 'N' or null. It is 99 otherwise, which covers
        // every budget allocation. The first WHEN wins, so a row with rproc 'S' and nprocliquid
        // 'N' gets 5. PRODU holds the description only for budget rows. VADEM is negated,
        // SALDO_ANT sums SATUA, and rows are ordered by SEQ.
        const std::string restos = "(B.EXTRA = 'S' AND B.BALCO LIKE '3211%')";
        return " SELECT A.ESTORNOSEQ_ORDCRONOL AS \"SEQ\", B.EXTRA, A.datae, EXTRACT(YEAR FROM A.datae) AS \"ANOESTORNO\", "
               "   D.nempg, EXTRACT(YEAR FROM D.datae) AS \"ANOEMPENHO\",    CASE      WHEN (B.rproc = 'S' OR "
               "A.nprocliquid = 'S') AND " +
               restos +
               " THEN 5      WHEN (COALESCE(B.rproc,'N') = 'N' OR COALESCE(A.nprocliquid,'N') = 'N') AND " + restos +
               " THEN 6      ELSE 99    END AS \"TIPO_ESTORNO\",    CASE WHEN B.EXTRA = 'N' THEN SUBSTRING(A.PRODU FROM 1 "
               "FOR 250) ELSE '' END AS \"PRODU\",    CAST((SUM(A.vadem) * -1) AS NUMERIC(18,2)) AS \"VADEM\", "
               "SUM(A.satua) AS \"SALDO_ANT\"  FROM DESPES A  INNER JOIN desdis B ON B.FICHA = A.ficha  INNER JOIN "
               "TABEMPRESA C ON C.EMPRESA = B.EMPRESA  INNER JOIN despes D ON D.pkemp = A.pkempa  WHERE A.vadem < 0    "
               "AND (B.extra = 'N' OR (B.EXTRA = 'S' AND B.BALCO LIKE '3211%')) " +
               mesDoEmpenho(p) + "   AND C.codaudesp = " + p.IDPESSOA + " GROUP BY 1,2,3,4,5,6,7,8 ORDER BY 1 ";
    };
    g.campos = {
        entidade(),
        coluna("SEQ", N, 9),
        coluna("ANOESTORNO", N, 4),
        coluna("NEMPG", N, 9),
        coluna("ANOEMPENHO", N, 4),
        entidade(),
        coluna("TIPO_ESTORNO", S, 2),
        coluna("DATAE", DTRACO, 10),
        coluna("VADEM", V, 16),
        coluna("PRODU", S, 250),
        // The commitment's balance after the reversal; an unpaid commitment carried over
        // keeps none.
        Campo{"SALDO_ANT", V, 16,
              [](const ParametrosGeracao&, const Registro& r) -> db::Value {
                  // Non-budget rows (trimmed EXTRA other than "N") get zero with two decimals.
                  if (aparar(texto(r, "EXTRA")) != "N") return db::Decimal(0, 2);
                  const db::Value& saldo = r["SALDO_ANT"];
                  const db::Value& estorno = r["VADEM"];
                  // A missing balance or amount yields null rather than a guessed number.
                  if (saldo.isNull() || estorno.isNull()) return db::Value(); // reported by the field
                  // VADEM is already positive here, so SATUA 500.00 with a reversal of 120.00
                  // gives 380.00.
                  return saldo.asDecimal() - estorno.asDecimal();
              }},
    };
    return g;
}

// ---- 14. Liquidacao ----

Gerador Liquidacao() {
    Gerador g;
    g.arquivo = "Liquidacao";
    // Rules from exigirNumero on SEQ, labelled "Liquidação".
    g.regras = exigirNumero("SEQ", "Liquidação", identificacao);
    g.titulo = "Contábil";
    g.consulta = [](const ParametrosGeracao& p) {
        // MES1 sits inside IN (...), so the period is the single month of the run within MEXER.
        const std::string periodo = " (EXTRACT(YEAR FROM A.datae) = " + p.MEXER + " AND EXTRACT(MONTH FROM A.datae) IN (" +
                                    p.MES1() + ")) ";
        // The opening package sends only the liquidations of processed unpaid commitments.
        const std::string abertura = p._CkAbertura() ? " AND (C.RPROC = 'S' OR B.nprocliquid = 'S') " : "";
        // LIQUIDANTE is the CPF of the liquidating login taken from SENHA, with punctuation
        // removed. Only positive liquidations of budget or 3211 allocations are read, ordered by
        // SEQ.
        return " SELECT A.LIQSEQ_ORDCRONOL AS \"SEQ\", EXTRACT(YEAR FROM A.datae) AS \"ANO\",    C.PODER, C.ORGAO, "
               "C.UNIDADE, B.FICHA, A.datae, B.nempg, EXTRACT(YEAR FROM B.datae) AS \"ANOEMPENHO\", A.LOGIN AS \"NOME\",  "
               "  REPLACE(REPLACE(REPLACE((SELECT CPF FROM SENHA WHERE LOGIN_NUMERO = "
               "A.LOGIN_NUMERO),'.',''),'-',''),'/','') AS \"LIQUIDANTE\",    CAST(A.vadem AS NUMERIC(18,2)) AS \"VALIQ\"  "
               "FROM VIEWLIQ A  INNER JOIN DESPES B ON B.pkemp = A.pkemp  INNER JOIN DESDIS C ON C.FICHA = B.FICHA  INNER "
               "JOIN TABEMPRESA D ON D.empresa = C.empresa  WHERE " +
               periodo + "   AND D.codaudesp = " + p.IDPESSOA + kOrcamentaria + "   AND A.vadem > 0 " + abertura +
               " order by 1 ";
    };
    g.campos = {
        entidade(),
        coluna("SEQ", N, 9),
        coluna("ANO", N, 4),
        entidade(),
        coluna("NEMPG", N, 9),
        coluna("ANOEMPENHO", N, 4),
        entidade(),
        coluna("DATAE", DTRACO, 10),
        coluna("LIQUIDANTE", S, 15),
        coluna("VALIQ", V, 16),
    };
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) { return t.Liquidacao_MSG(r); };
    return g;
}

// ---- 15. DocumentoFiscalLiquidacao ----

// What every branch of the fiscal documents asks of the liquidation D of the month.
std::string liquidacaoDoMes(const ParametrosGeracao& p) {
    // The same allocation condition as kOrcamentaria, with the entity under alias e. The month is
    // taken from the liquidation D's date, not the commitment's.
    return "   AND (C.EXTRA = 'N' OR (C.extra = 'S' AND C.balco LIKE '3211%'))   AND e.codaudesp = " + p.IDPESSOA +
           "   AND EXTRACT(MONTH FROM D.datae) = " + p.MES1() + "   AND EXTRACT(YEAR FROM D.datae) = " + p.MEXER;
}

Gerador DocumentoFiscalLiquidacao() {
    Gerador g;
    g.arquivo = "DocumentoFiscalLiquidacao";
    g.titulo = "Documento Fiscal Liquidação";
    // The third branch's CASE takes the first WHEN that matches, in order. A commitment of type
    // 'AD' gets 16 even if its document text mentions RECIBO. Element 14 gets 23, and a category
    // starting 3.1 gets 09. Only then is the liquidation's doc text searched, with '25' as the
    // default.
    g.consulta = [](const ParametrosGeracao& p) {
        // The columns every branch shares; the names of the tables are texts of varying size,
        // so they are cast to keep them free of padding.
        auto comum = [](const std::string& tabela) {
            // Each branch begins with TABELA, the liquidation's SEQ and year, and whether the
            // commitment is tied to a payroll control. Its own document columns follow, so all
            // three branches have the same column list for UNION ALL.
            return " SELECT CAST('" + tabela +
                   "' AS VARCHAR(40)) AS \"TABELA\", D.LIQSEQ_ORDCRONOL AS \"SEQ\", EXTRACT(YEAR FROM D.datae) AS "
                   "\"ANO_LIQ\",    CASE WHEN B.folha_ctrl_id IS NOT NULL THEN 'S' ELSE 'N' END AS \"EMPENHO_FOLHA\", ";
        };
        const std::string juncao = "  INNER JOIN despes B ON B.pkemp = D.pkemp  INNER JOIN desdis C ON C.ficha = B.ficha  "
                                   "INNER JOIN tabempresa e ON e.empresa = C.empresa ";
        const std::string filtro = liquidacaoDoMes(p);
        // Three branches. First, the liquidation's invoices from nota, with a positive value.
        // Second, its other fiscal documents with TIPODOC other than 1. Third, for liquidations
        // having neither, the liquidation itself as a document numbered by its commitment, with
        // TIPOSERIE '99'. An empty or null series becomes NINF in the first two, and the third
        // always uses NINF.
        return comum("NOTAS DA LIQUIDAÇÃO") +
               "   '01' AS \"TIPODOCUMENTO\", CAST(a.nota AS VARCHAR(20)) AS \"NUMDOC\", B.NEMPG, D.NUMSUB,    "
               "a.tiposerie AS \"TIPOSERIE\", CASE WHEN COALESCE(a.serie,'') = '' THEN 'NINF' ELSE a.serie END AS "
               "\"SERIE\",    CAST(a.DTLAN AS DATE) AS \"DTLAN\", a.valor AS \"VALORNOTA\"  FROM nota a  INNER JOIN "
               "viewliq D ON D.pkemp = a.pkemp AND D.numsub = a.numsub " +
               juncao + " WHERE a.valor > 0 " + filtro + "  UNION ALL " + comum("DOCUMENTOS FISCAIS DA LIQUIDAÇÃO") +
               "   a.tipodoc AS \"TIPODOCUMENTO\", CAST(a.numdoc AS VARCHAR(15)) AS \"NUMDOC\", B.NEMPG, D.NUMSUB,    "
               "a.tiposerie AS \"TIPOSERIE\", CASE WHEN COALESCE(a.serie,'') = '' THEN 'NINF' ELSE a.serie END AS "
               "\"SERIE\",    a.datadoc AS \"DTLAN\", a.valordoc AS \"VALORNOTA\"  FROM viewliq_docfiscal a  INNER JOIN "
               "viewliq D ON D.pkemp = a.pkemp AND D.numsub = a.numsub " +
               juncao + " WHERE a.valordoc > 0    AND a.TIPODOC <> 1 " + filtro + "  UNION ALL " + comum("LIQUIDAÇÕES") +
               "   CASE      WHEN B.tpem = 'AD' THEN '16'      WHEN B.elemento = '14' THEN '23'      WHEN B.catec LIKE "
               "'3.1%' THEN '09'      WHEN UPPER(D.doc) LIKE '%RECIBO%' THEN '25'      WHEN UPPER(D.doc) LIKE "
               "'%DIÁRIA%' THEN '23'      WHEN UPPER(D.doc) LIKE '%CONTRATO%' THEN '14'      WHEN UPPER(D.doc) LIKE "
               "'%FOLHA DE PAGAM%' THEN '9'      WHEN UPPER(D.doc) LIKE '%BILHETE PASS%' THEN '8'      ELSE '25'    END "
               "AS \"TIPODOCUMENTO\",    CAST(B.NEMPG AS VARCHAR(20)) AS \"NUMDOC\", B.NEMPG, D.NUMSUB, '99' AS "
               "\"TIPOSERIE\", 'NINF' AS \"SERIE\",    D.datae AS \"DTLAN\", D.vadem AS \"VALORNOTA\"  FROM viewliq D " +
               juncao +
               " WHERE D.vadem > 0    AND NOT EXISTS (SELECT 1 FROM nota N WHERE N.pkemp = D.pkemp AND N.numsub = "
               "D.numsub)    AND NOT EXISTS (SELECT 1 FROM viewliq_docfiscal F WHERE F.pkemp = D.pkemp AND F.numsub = "
               "D.numsub AND F.TIPODOC <> 1) " +
               filtro;
    };
    g.campos = {
        entidade(),
        coluna("SEQ", N, 9),
        coluna("ANO_LIQ", N, 4),
        entidade(),
        coluna("TIPODOCUMENTO", S, 2),
        coluna("NUMDOC", S, 50),
        coluna("TIPOSERIE", S, 2),
        coluna("SERIE", S, 50),
        coluna("DTLAN", DTRACO, 10),
        coluna("VALORNOTA", V, 16),
    };
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) {
        return t.DocumentoFiscalLiquidacao_MSG(r);
    };
    return g;
}

// ---- 16. LiquidacaoQuantitativaEmpenho ----

Gerador LiquidacaoQuantitativaEmpenho() {
    Gerador g;
    g.arquivo = "LiquidacaoQuantitativaEmpenho";
    // Numbering check on liquidations of the month that have items. The entity is inserted before
    // the two dates because it is the first placeholder.
    g.numeracao = Numeracao{"Liquidação Quantitativa de Empenho", [](const ParametrosGeracao& p) {
                                auto prm = periodo(p);
                                prm.insert(prm.begin(), db::Value(p.IDPESSOA));
                                return Consulta("SELECT FIRST 1 1 FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                                                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON "
                                                "D.EMPRESA = C.EMPRESA INNER JOIN VIEWLIQ_ITEM E ON E.PKEMP = A.PKEMP AND "
                                                "E.NUMLIQ = A.NUMSUB WHERE D.CODAUDESP = ? AND A.VADEM > 0 AND "
                                                "A.DATAE >= ? AND A.DATAE < ?",
                                                std::move(prm));
                            }};
    g.titulo = "Liquidação Quantitativa Empenho";
    g.consulta = [](const ParametrosGeracao& p) {
        // Reads the item table filled before the remittance. SEQLIQ and VALOR come from the
        // liquidation, and A.* adds the item's own columns.
        return " SELECT C.NEMPG, B.liqseq_ordcronol AS \"SEQLIQ\", B.VADEM AS \"VALOR\", A.* FROM pr_viewliq_quant A  "
               "INNER JOIN viewliq B ON B.pkemp = A.pkemp AND B.NUMSUB = A.NUMSUB  INNER JOIN DESPES C ON C.PKEMP = "
               "B.PKEMP  WHERE A.idpessoa = " +
               p.IDPESSOA + "   AND A.mes = " + p.MES1() + "   AND A.ANO = " + p.MEXER;
    };
    // ANO is written twice, once beside SEQ and once beside SEQLIQ, both from the same column.
    g.campos = {
        entidade(),
        coluna("SEQ", Livre, 0),
        coluna("ANO", N, 4),
        coluna("SEQLIQ", N, 9),
        coluna("ANO", N, 4),
        entidade(),
        coluna("CATEG_DESP", S, 3),
        coluna("OBJETO_DESP", S, 9),
        coluna("IDPESSOA_LIC", Livre, 0),
        coluna("NUMPRO_LIC", Livre, 0),
        coluna("ANO_LIC", Livre, 0),
        coluna("MODALI_LIC", Livre, 0),
        coluna("LOTE_LIC", Livre, 0),
        coluna("ITEM_LIC", Livre, 0),
        coluna("TIPODOC_VENCEDOR", Livre, 0),
        coluna("DOC_VENCEDOR", Livre, 0),
        coluna("UNIDMED", Livre, 0),
        coluna("QTDE", Q, 14),
        // The liquidation's amount (the query's first column of that name).
        coluna("VALOR", V, 16),
        constante(V, 16, "0"),
        coluna("HISTO_ITEM", S, 1000),
        coluna("SEQ_ENTRADA", Livre, 0),
        exercicio(N, 4),
        constante(Q, 14, "0"),
    };
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) {
        return t.LiquidacaoQuantitativaEmpenho_MSG(r);
    };
    return g;
}

// ---- 17. EstornoLiquidacao ----

Gerador EstornoLiquidacao() {
    Gerador g;
    g.arquivo = "EstornoLiquidacao";
    // Rules from exigirNumero on SEQ, labelled "Liquidação (Anulação)".
    g.regras = exigirNumero("SEQ", "Liquidação (Anulação)", identificacao);
    g.titulo = "Estorno Liquidação";
    g.consulta = [](const ParametrosGeracao& p) {
        // E is the liquidation being reversed, reached through numsuba, and gives SEQ_ORIG and
        // ANO_ORIG. The negative amount is negated, so -80.00 goes out as 80.00. Only budget or
        // 3211 allocations of the month are read, ordered by SEQ.
        return " SELECT A.LIQSEQ_ORDCRONOL AS \"SEQ\", E.liqseq_ordcronol AS \"SEQ_ORIG\",    EXTRACT(YEAR FROM A.datae) AS "
               "\"ANO\", EXTRACT(YEAR FROM E.datae) AS \"ANO_ORIG\",    A.datae, B.nempg, E.NUMSUB, EXTRACT(YEAR FROM "
               "B.datae) AS \"ANOEMPENHO\",    CAST(((A.vadem) * -1) AS NUMERIC(18,2)) AS \"VALIQ\"  FROM VIEWLIQ A  "
               "INNER JOIN DESPES B ON B.pkemp = A.pkemp  INNER JOIN DESDIS C ON C.FICHA = B.FICHA  INNER JOIN "
               "TABEMPRESA D ON D.empresa = C.empresa  INNER JOIN VIEWLIQ E ON E.pkemp = A.pkemp AND E.numsub = "
               "A.numsuba  WHERE D.codaudesp = " +
               p.IDPESSOA + "   AND (EXTRACT(MONTH FROM A.datae) = " + p.MES1() + " AND EXTRACT(YEAR FROM A.datae) = " +
               p.MEXER + ")" + kOrcamentaria + "   AND A.vadem < 0 " + " order by 1 ";
    };
    g.campos = {
        entidade(),
        coluna("SEQ", N, 9),
        coluna("ANO", N, 4),
        coluna("SEQ_ORIG", N, 9),
        coluna("ANO_ORIG", N, 4),
        entidade(),
        coluna("DATAE", DTRACO, 10),
        coluna("VALIQ", V, 16),
    };
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) { return t.EstornoLiquidacao_MSG(r); };
    return g;
}

// ---- 18. EstornoDocumentoFiscalLiquidacao ----

Gerador EstornoDocumentoFiscalLiquidacao() {
    Gerador g;
    g.arquivo = "EstornoDocumentoFiscalLiquidacao";
    g.titulo = "Estorno Documento Fiscal Liquidação";
    g.consulta = [](const ParametrosGeracao& p) {
        // Maps the stored table name to the labels used by DocumentoFiscalLiquidacao's branches.
        // Any name other than NOTA and VIEWLIQ_DOCFISCAL becomes LIQUIDAÇÕES.
        return " SELECT CASE      WHEN A.TABELA = 'NOTA' THEN CAST('NOTAS DA LIQUIDAÇÃO' AS VARCHAR(40))      WHEN "
               "A.TABELA = 'VIEWLIQ_DOCFISCAL' THEN CAST('DOCUMENTOS FISCAIS DA LIQUIDAÇÃO' AS VARCHAR(40))      ELSE "
               "CAST('LIQUIDAÇÕES' AS VARCHAR(40))    END AS \"TABELA\",    CASE WHEN B.folha_ctrl_id IS NOT NULL THEN "
               "'S' ELSE 'N' END AS \"EMPENHO_FOLHA\",    B.NEMPG, A.IDPESSOA, A.CODIGO, A.ANO, A.MES, A.LIQSEQ, "
               "A.ANOLIQSEQ, A.IDPESSOAORIGEM, A.TIPODOC,    A.NRDOCUMENTO AS \"NUMDOC\", A.TIPOSERIE, A.DESCR_TIPOSERIE AS "
               "\"SERIE\", A.VLESTORNO AS \"VALORNOTA\", A.PKEMP, A.NUMSUB  FROM PR_ESTORNODOCUMENTOFISCALLIQUID A  INNER "
               "JOIN DESPES B ON B.PKEMP = A.PKEMP  WHERE A.IDPESSOA = " +
               p.IDPESSOA + "   AND A.MES = " + p.MES1() + "   AND A.ANO = " + p.MEXER;
    };
    g.campos = {
        coluna("IDPESSOA", S, 7),
        coluna("CODIGO", N, 9),
        coluna("ANO", N, 4),
        coluna("LIQSEQ", N, 9),
        coluna("ANOLIQSEQ", N, 4),
        coluna("IDPESSOA", S, 7),
        coluna("TIPODOC", S, 2),
        coluna("NUMDOC", S, 50),
        coluna("TIPOSERIE", S, 2),
        coluna("SERIE", S, 50),
        coluna("VALORNOTA", V, 16),
    };
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) {
        return t.EstornoDocumentoFiscalLiquidacao_MSG(r);
    };
    return g;
}

// ---- 19. EstornoLiquidacaoQuantitativaEmpenho ----

Gerador EstornoLiquidacaoQuantitativaEmpenho() {
    Gerador g;
    g.arquivo = "EstornoLiquidacaoQuantitativaEmpenho";
    g.titulo = "Estorno Liquidação Quantitativa Empenho";
    g.consulta = [](const ParametrosGeracao& p) {
        // Reads only the filled reversal table for the entity, month and year.
        return " SELECT A.* FROM pr_viewliq_quantest A  WHERE A.idpessoa = " + p.IDPESSOA + "   AND A.mes = " + p.MES1() +
               "   AND A.ANO = " + p.MEXER;
    };
    g.campos = {
        entidade(),
        coluna("SEQ", N, 9),
        coluna("ANO", N, 4),
        coluna("SEQORIG", N, 9),
        coluna("ANOORIG", N, 4),
        // Digits only: the quantity's decimal point goes out with the "N" kind. The reversal
        // stores the quantity with the sign of a reversal; the file carries it positive, like
        // the reversed amounts, since a digits-only field has no place for a sign.
        Campo{"QTDE", N, 14,
              [](const ParametrosGeracao&, const Registro& r) -> db::Value {
                  // Null and text values pass through unchanged. A numeric quantity is replaced by
                  // its absolute value, so -3.500 goes out as 3.500.
                  const db::Value& q = r["QTDE"];
                  if (q.isNull() || q.isText()) return q;
                  return q.asDecimal().abs();
              }},
        coluna("VLITEM", V, 16),
        coluna("VLDESCO", V, 16),
        campoVazio(),
        campoVazio(),
        constante(Q, 14, "0"),
        coluna("MOTIVO", S, 100),
    };
    return g;
}

// ---- 20. Pagamento ----

// The cash or bank movement of a payment by cash (1) or bank (2); other operations have none.
Campo caixaBanco(std::string coluna, int tamanho) {
    // Captures coluna and tamanho by value, since the returned field outlives this call.
    return Campo{coluna, Livre, 0, [coluna, tamanho](const ParametrosGeracao&, const Registro& r) {
                     const std::string tipo = aparar(texto(r, "TIPOOPER"));
                     // After trimming, only TIPOOPER 1 or 2 gets the formatted column. Any other
                     // type, for example "3", writes empty text.
                     if (tipo != "1" && tipo != "2") return db::Value(std::string());
                     // Formats the column as kind N of the given width through shell::Ret.
                     return db::Value(shell::Ret(N, r[coluna], tamanho));
                 }};
}

Gerador Pagamento() {
    Gerador g;
    g.arquivo = "Pagamento";
    // Numbering check on positive payment shares of the entity in the month; the entity is
    // inserted before the two dates because it is the first placeholder.
    g.numeracao = Numeracao{"Pagamentos", [](const ParametrosGeracao& p) {
                                auto prm = periodo(p);
                                prm.insert(prm.begin(), db::Value(p.IDPESSOA));
                                return Consulta("SELECT FIRST 1 1 FROM RATEIO_PAGAMENTO A INNER JOIN DESPES D ON D.PKEMP = "
                                                "A.PKEMP INNER JOIN DESDIS E ON E.FICHA = D.FICHA INNER JOIN TABEMPRESA F ON "
                                                "F.EMPRESA = E.EMPRESA WHERE F.CODAUDESP = ? AND A.VALOR > 0 AND "
                                                "A.DTLAN >= ? AND A.DTLAN < ?",
                                                std::move(prm));
                            }};
    g.titulo = "Pagamento";
    g.consulta = [](const ParametrosGeracao& p) {
        // In the order of the payments' numbers.
        return " SELECT * FROM PR_PAGAMENTOS  WHERE IDPESSOA = " + p.IDPESSOA + "   AND MES = " + p.MES1() +
               " AND ANO = " + p.MEXER + " ORDER BY CODIGO";
    };
    // TIPOOPER is written as read and is also read by caixaBanco for the two cash or bank
    // positions.
    g.campos = {
        coluna("IDPESSOA", S, 7),
        coluna("CODIGO", N, 9),
        coluna("ANO", N, 4),
        coluna("TIPOOPER", Livre, 0),
        coluna("SEQLIQ", N, 9),
        coluna("ANOLIQ", N, 4),
        coluna("IDPESSOALIQ", S, 7),
        coluna("DTLAN", DTRACO, 10),
        coluna("VALOR", V, 16),
        caixaBanco("SEQ_CAIXABANCO", 10),
        caixaBanco("ANO_CAIXABANCO", 4),
        coluna("TIPODOCRESP", Livre, 0),
        coluna("DOCRESP", S, 15),
    };
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) { return t.Pagamento_MSG(r); };
    return g;
}

// ---- 21. EstornoPagamento ----

Gerador EstornoPagamento() {
    Gerador g;
    g.arquivo = "EstornoPagamento";
    g.titulo = "Estorno Pagamento";
    g.consulta = [](const ParametrosGeracao& p) {
        // Here IDPESSOA is compared as quoted text, and the year comes from DTLAN rather than an
        // ANO column. DISTINCT removes rows repeated in the reversal table.
        return " SELECT DISTINCT A.codigo, A.codpag, A.idrateio_pag,    A.ANO, A.tipooper, A.dtlan, A.valor  FROM "
               "pr_pagamentos_est A  WHERE A.IDPESSOA = '" +
               p.IDPESSOA + "' " + "   AND A.MES = " + p.MES1() + "   AND EXTRACT(YEAR FROM A.DTLAN) = " + p.MEXER;
    };
    // ANO is written twice, after CODIGO and after CODPAG, both from the same column.
    g.campos = {
        entidade(),
        coluna("CODIGO", N, 9),
        coluna("ANO", N, 4),
        coluna("TIPOOPER", Livre, 0),
        coluna("CODPAG", N, 9),
        coluna("ANO", N, 4),
        coluna("DTLAN", DTRACO, 10),
        coluna("VALOR", V, 16),
    };
    return g;
}

} // namespace

// The list follows the section numbers 12 to 21 in order.
std::vector<Gerador> geradoresContabilLiquidacao() {
    std::vector<Gerador> g;
    g.push_back(EmpenhoXLicitacao());
    g.push_back(EstornoEmpenho());
    g.push_back(Liquidacao());
    g.push_back(DocumentoFiscalLiquidacao());
    g.push_back(LiquidacaoQuantitativaEmpenho());
    g.push_back(EstornoLiquidacao());
    g.push_back(EstornoDocumentoFiscalLiquidacao());
    g.push_back(EstornoLiquidacaoQuantitativaEmpenho());
    g.push_back(Pagamento());
    g.push_back(EstornoPagamento());
    return g;
}

} // namespace voral::generation::modulos
