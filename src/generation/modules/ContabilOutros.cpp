// The Contábil files of the funded debt and of the agreements: the debt register and its
// balance carried over, its entries and restatements, settlements and their reversals; the
// federal agreements with their situations, sources and amendments, the commitments charged to
// them, and the balance carried over of the counterparts and anticipated executions; and the
// files the court defines that the accounting product never fills. Each is described like its
// layout table.
//
// Debt movements come from the tables the sequence update fills before a remittance (their
// CODIGO is the court's number); the agreement amendments carry their number in
// CADCONVADITAMENTO.SEQ_ORDCRO.
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "shell/FragmentosSql.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

// ---- Pieces shared by the files of this part ----

// A table the sequence update fills, the month's rows in the order of their numbers.
std::string tabelaDoMes(const std::string& tabela, const ParametrosGeracao& p) {
    // Builds the whole query for one of these tables. The entity, month and year are pasted in
    // without quotes. For PR_BAIXADIVIDA it gives SELECT * FROM PR_BAIXADIVIDA WHERE IDPESSOA =
    // <IDPESSOA> AND MES = <MES1()> AND ANO = <MEXER> ORDER BY CODIGO. The rows therefore come out
    // in the order of the numbers the files write.
    return " SELECT * FROM " + tabela + "  WHERE IDPESSOA = " + p.IDPESSOA + "   AND MES = " + p.MES1() +
           " AND ANO = " + p.MEXER + " ORDER BY CODIGO";
}

// Writes the exercise year p.MEXER and ignores the row. This holds even where the query reads a
// year of its own, such as ANO_CONTR in Divida. Type and size default to Livre and 0;
// SaldoExercicioAnteriorContrapExecAntecipada passes N and 4.
Campo ano(TipoCampo tipo = Livre, int tamanho = 0) {
    return Campo{"", tipo, tamanho, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }};
}

// A field that is always null, used to keep a layout position empty so that the fields after it
// stay in place.
Campo vazioCampo() {
    return Campo{"", Livre, 0, [](const ParametrosGeracao&, const Registro&) { return db::Value(); }};
}

// The month of the date column `coluna`.
std::string doMes(const ParametrosGeracao& p, const std::string& coluna) {
    // Gives two conditions joined by AND with no leading AND. Callers must put their own AND
    // before it, and it can end a WHERE clause. Month and year are compared unquoted.
    return " EXTRACT(MONTH FROM " + coluna + ") = " + p.MES1() + "   AND EXTRACT(YEAR FROM " + coluna + ") = " + p.MEXER;
}

// The law and act register, indexed by the keys a file searches it with.
db::Dataset atosPorLei(TDmGerar& g) {
    // Loads the whole register once per call. The caller decides how long the dataset is kept.
    db::Dataset ds = db::openDataset(g.Transacao(), "SELECT * FROM PR_LEIATO");
    // The index order must match the key tuple Divida's preparar passes to findKey: law number,
    // table name, excluded flag, start year. Reordering either side breaks the lookup.
    ds.setIndexFields("KOVA_LEIATO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    return ds;
}

// The debt movements of the entity in the month of the kinds `tipos` (texts between quotes).
std::string movimentosDaDivida(const ParametrosGeracao& p, const std::string& tipos, const std::string& mais = "") {
    // Finds one row only, as an existence probe: movement, then installment, then debt, then
    // company, filtered by entity, kinds and the month of DTLAN. The text in `mais` lands between
    // the joins and WHERE, so it may hold only joins. `tipos` must already be quoted. A caller may
    // append conditions after the result, because the WHERE clause ends with the month test.
    return "SELECT FIRST 1 1 FROM DIVIDA_PARCELA_MOV Y INNER JOIN DIVIDA_PARCELA Z ON Z.PKDIVPARC = Y.PKDIVPARC "
           "INNER JOIN DIVIDA D ON D.PKDIV = Z.PKDIV INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA " +
           mais + " WHERE T.CODAUDESP = " + p.IDPESSOA + " AND Y.TIPO_LAN IN (" + tipos + ") AND " + doMes(p, "Y.DTLAN");
}

// The numbering a debt file is written from: the month has rows for it when any of the
// movement queries `fontes` finds one.
Numeracao numeracao(std::string familia, std::function<std::vector<std::string>(const ParametrosGeracao&)> fontes) {
    // The sources are moved into the lambda, and the query is built each time the numbering asks
    // for it, with the parameters of that run.
    return Numeracao{std::move(familia), [fontes = std::move(fontes)](const ParametrosGeracao& p) {
                         // The false seed means no row comes back unless some EXISTS holds; with
                         // no sources the query is always empty. Two sources A and B give SELECT 1
                         // FROM RDB$DATABASE WHERE 1 = 0 OR EXISTS (A) OR EXISTS (B). That is one
                         // row at most, because RDB$DATABASE has a single row.
                         std::string sql = "SELECT 1 FROM RDB$DATABASE WHERE 1 = 0";
                         for (const auto& f : fontes(p)) sql += " OR EXISTS (" + f + ")";
                         return Consulta(sql);
                     }};
}

// ---- 1. Divida ----

Gerador Divida() {
    Gerador g;
    g.arquivo = "Divida";
    g.titulo = "Dívida";
    g.consulta = [](const ParametrosGeracao& p) {
        // The law's number is the text before its "/"; the contract is compared as text in
        // full (a code longer than the shorter type would stop the file).
        return " SELECT A.ANODIV AS \"ANO_CONTR\",    A.NDIV AS \"idDivida\",    A.origem AS TIPO_ORIGEM, A.natureza AS "
               "TIPO_NATUR, A.grupo AS TIPO_GRUPO, A.tipo AS TIPO_DIVIDA,    CAST(SUBSTRING(CASE WHEN POSITION('/' IN "
               "A.lei) > 0 THEN SUBSTRING(A.lei FROM 1 FOR POSITION('/' IN A.lei) - 1) ELSE A.lei END FROM 1 FOR 7) AS "
               "VARCHAR(7)) AS NRLEI,    A.LEI_DATA AS \"dtLei\", A.OFICIO_STN AS STN, A.OFICIO_STN_DT AS DATA_STN,    "
               "COALESCE(A.NATO_OUTROS, A.CONTRATO) AS \"nrContrato\", COALESCE(A.DTATO_OUTROS,C.DTASSI) AS DTASSI,    "
               "A.DESCRICAO AS dsDivida, A.QTD_PARC AS \"nrQuantidadeParcelasContrato\",    0 AS "
               "\"nrQuantidadeParcelasPagas\", A.SALDO_INICIAL AS VALOR, A.SALDO_ATUAL  FROM DIVIDA A  LEFT JOIN "
               "TABEMPRESA B ON B.EMPRESA = A.EMPRESA  LEFT JOIN contratos C ON CAST(C.codigo AS VARCHAR(20)) = "
               "CAST(A.CONTRATO AS VARCHAR(20))  WHERE B.CODAUDESP = " +
               p.IDPESSOA + " ORDER BY A.ANODIV, A.NDIV";
    };
    // The order of this list is the order of the fields in each line. LEI is not a column of the
    // query: preparar writes it from NRLEI. nrQuantidadeParcelasPagas is the constant 0 the query
    // selects.
    g.campos = {
        entidade(),
        coluna("idDivida", N, 9),
        ano(),
        comoLido("TIPO_ORIGEM"),
        comoLido("TIPO_NATUR"),
        coluna("TIPO_GRUPO", S, 2),
        coluna("TIPO_DIVIDA", S, 2),
        coluna("LEI", S, 7),
        coluna("STN", S, 30),
        // The Treasury's letter date, kept as text by the product: its empty mask is no date.
        Campo{"DATA_STN", DTRACO, 10,
              [](const ParametrosGeracao&, const Registro& r) {
                  // The date comes back as text, so it is tested as text rather than parsed.
                  const db::Value& v = r["DATA_STN"];
                  const std::string t = v.isNull() ? std::string() : aparar(v.asString());
                  // A null value, one empty after aparar, or one equal to "/  /" after aparar
                  // becomes null. Any other value goes out as read, untouched by aparar.
                  return t.empty() || t == "/  /" ? db::Value() : v;
              }},
        coluna("DSDIVIDA", S, 250),
        coluna("DTASSI", DTRACO, 10),
        coluna("nrContrato", S, 30),
        coluna("VALOR", V, 16),
        coluna("nrQuantidadeParcelasContrato", N, 4),
        coluna("nrQuantidadeParcelasPagas", N, 4),
    };
    // The law of the debt: a debt whose law is not in the register gets an empty field (never
    // another law's code) and a finding, since the court cannot take the debt without it.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        // The name passed to c.dados repeats the index fields, and atosPorLei is the loader that
        // builds this dataset.
        db::Dataset& atos = c.dados("PR_LEIATO por KOVA_LEIATO;TB;EXCLUIDO_SIMAM;ANOINICIAL", atosPorLei);
        const db::Value& nr = r["NRLEI"];
        const std::string lei = nr.isNull() ? std::string() : aparar(nr.asString());
        // An empty law skips the lookup. The key asks for a register entry of table
        // CADDIVIDA_FUNDADA, not excluded ("N"), starting in the exercise year. Law 123 of another
        // year, or one flagged excluded, is not a match.
        if (!lei.empty() && atos.findKey({db::Value(lei), "CADDIVIDA_FUNDADA", "N", c.p.MEXER})) {
            // On a match the register's CODIGO, not the law number, fills the LEI field, and no
            // finding is raised.
            r.definir("LEI", atos.field("CODIGO"));
            return;
        }
        // LEI is set to null before the finding so the LEI field writes empty instead of a value
        // left from an earlier step.
        r.definir("LEI", db::Value());
        const std::string divida = "(DÍVIDA CÓDIGO " + texto(r, "idDivida") + ")";
        // The two findings differ: an empty law points to the debt register, and a law missing
        // from the year's register points to the law import, quoting the law number.
        if (lei.empty())
            c.erro("Lei da Dívida não informada; o código da lei foi gravado em branco.", r.linha,
                   "MÓDULO CONTAS - CADASTRO DE DÍVIDA FUNDADA " + divida);
        else
            c.erro("A lei da Dívida (Lei Nº " + lei + ") não está no cadastro de Leis e Atos de " + c.p.MEXER +
                       "; o código da lei foi gravado em branco.",
                   r.linha,
                   "MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar a lei da dívida "
                   "fundada " + divida + ".");
    };
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        // One prepared statement with the contract code as its only parameter. Divida_MSG uses it
        // through the callback below.
        db::Statement& contrato = c.comando("SELECT FIRST 1 1 FROM CONTRATOS A WHERE A.codigo = ?");
        return c.aplicar(
            [&](RegrasTMSG& t, const LinhaRegra& l) {
                // The callback answers whether any contract has the given code: cur.next() is true
                // as soon as the query returns a row.
                return t.Divida_MSG(l, [&](const std::string& codigo) {
                    db::Cursor cur = contrato.open({db::Value(codigo)});
                    return cur.next();
                });
            },
            r);
    };
    return g;
}

// ---- 2. SaldoAnteriorDivida ----

Gerador SaldoAnteriorDivida() {
    Gerador g;
    g.arquivo = "SaldoAnteriorDivida";
    g.titulo = "Saldo Anterior Dívida";
    g.consulta = [](const ParametrosGeracao& p) {
        // VALOR is the constant zero cast to NUMERIC(18,2). The account comes from BALCO_PER, and
        // ISF comes from CONPLA_TCE, joined on that account.
        return " SELECT A.NDIV AS \"idDivida\", A.BALCO_PER AS BALCO_TCE, C.IDENTIFICADOR_SUP_FINAN AS \"ISF\",    CAST(0 "
               "AS NUMERIC(18,2)) AS \"VALOR\"  FROM DIVIDA A  LEFT JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA  LEFT JOIN "
               "CONPLA_TCE C ON C.BALCO = A.BALCO_PER  WHERE A.PKDIV = -1 AND B.CODAUDESP = " +
               p.IDPESSOA;
    };
    // juntar joins the groups in order, so the fields from niveisDaConta fall between the year and
    // ISF.
    g.campos = juntar({
        {entidade(), coluna("idDivida", N, 9), ano()},
        niveisDaConta("BALCO_TCE"),
        {coluna("ISF", N, 1), coluna("VALOR", V, 16)},
    });
    return g;
}

// ---- 3 to 6. Debt settlements, entries and restatements, and their reversals ----

Gerador BaixaDivida2019() {
    Gerador g;
    g.arquivo = "BaixaDivida";
    g.titulo = "Baixa Dívida";
    // The rows are read as the sequence update left them, so CODIGO and the order of lines depend
    // on that update having run for this month.
    g.consulta = [](const ParametrosGeracao& p) { return tabelaDoMes("PR_BAIXADIVIDA", p); };
    g.campos = juntar({
        {entidade(), coluna("CODIGO", N, 9), ano(), coluna("CODDIVIDA", N, 9), coluna("ANODIVIDA", N, 4),
         coluna("DTLAN", DTRACO, 10), coluna("TIPOOPER", S, 2), coluna("VALOR", V, 16), coluna("SEQ_CAIXABANCO", S, 9),
         coluna("ANO_CAIXABANCO", S, 4), coluna("QTDEPARCS", S, 4)},
        niveisDaConta("BALCO"),
        {coluna("ANOBALCO", S, 4)},
    });
    // Settlement kinds count only when a RATEIO_PAGAMENTO row matches the movement's PKEMP and
    // NUMSUB. A settlement of kind 4 without one does not make this numbering see the month.
    g.numeracao = numeracao("Baixa de Dívida Fundada", [](const ParametrosGeracao& p) { return std::vector<std::string>{movimentosDaDivida(p, "'4','7','10','3','6','9'",
                                           "INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP = Y.PKEMP AND R.NUMSUB = Y.NUMSUB")}; });
    return g;
}

// A reversal's origin, when it was not found, leaves an empty field: the line goes out all the
// same (the reversal is real) and the log names it.
bool origemAusente(ContextoArquivo& c, const Registro& r, const std::string& coluna, const std::string& semOrigem) {
    // A null origin column is the only case noted. Both paths return false, so the rule never sets
    // the lines apart; its only effect is the note, which quotes the reversal's CODIGO.
    if (!r[coluna].isNull()) return false;
    c.nota(semOrigem + ": o movimento estornado não foi numerado neste exercício; o código de origem foi gravado em "
           "branco.",
           r.linha, "MÓDULO CONTAS - DÍVIDA FUNDADA (ESTORNO Nº " + texto(r, "CODIGO") + ")");
    return false;
}

Gerador EstornoBaixaDivida2019() {
    Gerador g;
    g.arquivo = "EstornoBaixaDivida";
    g.titulo = "Estorno Baixa Dívida";
    g.consulta = [](const ParametrosGeracao& p) { return tabelaDoMes("PR_ESTORNOBAIXADIVIDA", p); };
    g.campos = {entidade(),
                coluna("CODIGO", N, 9),
                ano(),
                coluna("CODBAIXA", N, 9),
                coluna("ANOBAIXA", N, 4),
                coluna("DTLAN", DTRACO, 10),
                coluna("VALOR", V, 16),
                coluna("MOTIVO", S, 250)};
    // CODBAIXA null means the reversed settlement had no number this exercise; origemAusente only
    // notes it.
    g.regras = [](ContextoArquivo& c, const Registro& r) { return origemAusente(c, r, "CODBAIXA", "Estorno sem a baixa estornada"); };
    // Reversal kinds 17, 18 and 19 count here only when their original movement is a settlement
    // kind with an apportionment row, the same test BaixaDivida2019 uses. The inner joins drop
    // reversals whose original is not found.
    g.numeracao = numeracao("Baixa de Dívida Fundada (Estorno)", [](const ParametrosGeracao& p) { return std::vector<std::string>{movimentosDaDivida(p, "'17','18','19'",
                                           "INNER JOIN DIVIDA_PARCELA_MOV O ON O.PKDIVMOV = Y.PKDIVMOV_ORIG "
                                           "INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP = O.PKEMP AND R.NUMSUB = O.NUMSUB "
                                           "AND O.TIPO_LAN IN ('4','7','10','3','6','9')")}; });
    return g;
}

Gerador IngressoAtualizacaoDivida() {
    Gerador g;
    g.arquivo = "IngressoAtualizacaoDivida";
    g.titulo = "Ingresso Atualização Dívida";
    // Entries and restatements of the month come from the table the sequence update fills, in
    // CODIGO order.
    g.consulta = [](const ParametrosGeracao& p) { return tabelaDoMes("PR_INGRESSOATUALIZACAODIVIDA", p); };
    g.campos = juntar({
        {entidade(), coluna("CODIGO", N, 9), ano(), coluna("CODDIVFUND", N, 9), coluna("ANODIVFUND", N, 4),
         coluna("DTLAN", DTRACO, 10), coluna("TIPOOPER", S, 2), coluna("VALOR", V, 16), coluna("SEQ_BANCOCAIXA", S, 9),
         coluna("ANO_BANCOCAIXA", S, 9), coluna("PARCREC", S, 4)},
        niveisDaConta("BALCO"),
        {coluna("ANO_BALCO", S, 4)},
    });
    // Kinds 4, 7 and 10 also appear in the settlement list. Here no apportionment row is required,
    // so such a movement counts for both numberings when it has one.
    g.numeracao = numeracao("Ingresso e Atualização da Dívida", [](const ParametrosGeracao& p) { return std::vector<std::string>{movimentosDaDivida(p, "'1','2','4','5','7','8','10','11','12'")}; });
    return g;
}

Gerador EstornoIngressoAtualizacaoDivida() {
    Gerador g;
    g.arquivo = "EstornoIngressoAtualizacaoDivida";
    g.titulo = "Estorno Ingresso Atualização Dívida";
    g.consulta = [](const ParametrosGeracao& p) { return tabelaDoMes("PR_INGRESSODIVIDA_ESTORNO", p); };
    g.campos = {entidade(),
                coluna("CODIGO", N, 9),
                ano(),
                coluna("CODINGRESSO", N, 9),
                coluna("ANOINGRESSO", N, 4),
                coluna("DTLAN", DTRACO, 10),
                coluna("VALOR", V, 16),
                coluna("MOTIVO", S, 250)};
    // CODINGRESSO null gives only a note; the reversal line is still written.
    g.regras = [](ContextoArquivo& c, const Registro& r) { return origemAusente(c, r, "CODINGRESSO", "Estorno sem o ingresso estornado"); };
    // This is the complement of the settlement reversal's numbering. The original is LEFT JOINed,
    // and a reversal counts unless its original is a settlement kind with an apportionment row. A
    // reversal whose original is missing has O null, so NOT EXISTS holds and it counts here. The
    // appended AND extends the WHERE clause that ends with the month test.
    g.numeracao = numeracao("Estorno de Ingresso e de Atualização da Dívida", [](const ParametrosGeracao& p) { return std::vector<std::string>{movimentosDaDivida(p, "'17','18','19'",
                                           "LEFT JOIN DIVIDA_PARCELA_MOV O ON O.PKDIVMOV = Y.PKDIVMOV_ORIG") +
                            " AND NOT EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = O.PKEMP AND R.NUMSUB = "
                            "O.NUMSUB AND O.TIPO_LAN IN ('4','7','10','3','6','9'))"}; });
    return g;
}

// ---- 7 to 10, 15 to 17. Agreements ----

// The federal agreements the court registers through these files: types 4, 5 and 6, without a
// code of the transfer system.
const char* const kConvenioFederal = "   AND COALESCE(A.PR_CODSIT,'') = ''    AND CAST(A.TIPO AS INTEGER) IN (4,5,6)    AND "
                                     "A.TIPOESFERA = 'F' ";

Gerador Convenio() {
    Gerador g;
    g.arquivo = "Convenio";
    g.titulo = "Convênio";
    // DISTINCT removes duplicate rows from the join. CNPJ goes through shell::sql::semPontuacao,
    // and the amounts fall back to 0 when null. Lines follow SEQ_ORDCRO.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT A.convenio, A.numtermo, A.ano, A.data, A.dtvenc, EXTRACT(YEAR FROM A.dtpub) AS \"ANOPUB\", "
               "A.dtpub, A.numedicaopub,    A.TIPOESFERA, A.especif, " +
               shell::sql::semPontuacao("B.cgc") +
               " AS \"CNPJ_IDPESSOA\",    CAST(COALESCE(A.valor,0) AS NUMERIC(18,2)) AS \"VALOR\",    "
               "CAST(COALESCE(A.valorcontrapartida,0) AS NUMERIC(18,2)) AS \"VALORCONTRAPARTIDA\",    "
               "CAST(COALESCE(A.metafisica,0) AS NUMERIC(18,2)) AS \"METAFISICA\", A.SEQ_ORDCRO  FROM cadconv A  INNER JOIN "
               "tabempresa B ON B.empresa = A.empresa  WHERE B.codaudesp = " +
               p.IDPESSOA + kConvenioFederal + "   AND " + doMes(p, "A.DATA") + " ORDER BY A.SEQ_ORDCRO ";
    };
    // DATA fills two fields in a row. ANOPUB is the year taken from DTPUB. The constant "8" fills
    // its fixed position between the counterpart and METAFISICA.
    g.campos = {entidade(),
                coluna("CONVENIO", S, 9),
                coluna("ANO", N, 4),
                comoLido("TIPOESFERA"),
                coluna("NUMTERMO", S, 9),
                coluna("DATA", DTRACO, 10),
                coluna("DATA", DTRACO, 10),
                coluna("DTVENC", DTRACO, 10),
                coluna("NUMEDICAOPUB", S, 9),
                coluna("ANOPUB", N, 4),
                coluna("DTPUB", DTRACO, 10),
                coluna("CNPJ_IDPESSOA", S, 15),
                coluna("VALOR", V, 16),
                coluna("VALORCONTRAPARTIDA", V, 16),
                constante(Livre, 0, "8"),
                coluna("METAFISICA", V, 16),
                coluna("ESPECIF", S, 255)};
    // This file's checks come only from Convenio_MSG, applied line by line.
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.Convenio_MSG(l); };
    return g;
}

Gerador SituacaoConvenio() {
    Gerador g;
    g.arquivo = "SituacaoConvenio";
    g.titulo = "Situação Convênio";
    g.consulta = [](const ParametrosGeracao& p) {
        // The entity's agreements only, as every other file of the agreements.
        return " SELECT A.CONVENIO, B.ANO, A.SEQ, A.DTOPER, A.TIPO, A.MOTIVO  FROM   CADCONVSITUACAO A  INNER JOIN CADCONV "
               "B ON B.CONVENIO = A.CONVENIO  INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA  WHERE  C.CODAUDESP = " +
               p.IDPESSOA + "   AND   EXTRACT(MONTH FROM A.DTOPER) = " + p.MES1() +
               "   AND   EXTRACT(YEAR FROM A.DTOPER) = " + p.MEXER + " ORDER BY A.CONVENIO, B.ANO, A.SEQ ";
    };
    // The entity field is built inline as type N, size 7, from p.IDPESSOA, not through entidade().
    // ANO is the agreement's year from CADCONV, not the year of the operation.
    g.campos = {Campo{"", N, 7, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.IDPESSOA); }},
                coluna("CONVENIO", S, 9),
                coluna("ANO", S, 4),
                coluna("SEQ", S, 4),
                coluna("DTOPER", DTRACO, 10),
                coluna("TIPO", S, 2),
                coluna("MOTIVO", S, 250)};
    return g;
}

// The source of an agreement and its place in the court's classification.
const char* const kFonteDoConvenio = "  LEFT JOIN VINCODIGO VI ON VI.VINGRUPO = A.VINGRUPO AND VI.VINCODIGO = A.VINCODIGO  "
                                     "LEFT JOIN pr_associafontes AF ON AF.codigo = VI.vincodigo_tce2 ";

Gerador ConvenioXFonte() {
    Gerador g;
    g.arquivo = "ConvenioXFonte";
    g.titulo = "Convênio X Fonte";
    g.consulta = [](const ParametrosGeracao& p) {
        // The opening package lists the agreements of the earlier years; the others those of
        // the month.
        const std::string periodo = p._CkAbertura()
                                        ? " AND EXTRACT(YEAR FROM A.DATA) < " + p.MEXER
                                        : "AND EXTRACT(MONTH FROM A.DATA) = " + p.MES1() +
                                              " AND EXTRACT(YEAR FROM A.DATA) = '" + p.MEXER + "' ";
        // The federal conditions are written inline, with the same effect as kConvenioFederal.
        // periodo is appended right after them, and its leading AND joins it to them. With
        // exercise year Y, the opening package takes an agreement dated in Y-1 and leaves out one
        // dated in Y.
        return " SELECT DISTINCT A.CONVENIO, A.VINGRUPO, A.VINCODIGO, AF.ORIGEM, AF.DETALHAMENTO, A.ano,    A.VINCODIGO "
               "AS \"FONTE\"  FROM cadconv A  INNER JOIN tabempresa B ON B.empresa = A.empresa " +
               std::string(kFonteDoConvenio) + " WHERE B.codaudesp = " + p.IDPESSOA +
               "   AND A.TIPOESFERA = 'F'    AND CAST(A.TIPO AS INTEGER) IN (4,5,6)    AND COALESCE(A.PR_CODSIT,'') = '' " +
               periodo + " ORDER BY A.CONVENIO ";
    };
    // FONTE is A.VINCODIGO, cut to five characters by the field.
    g.campos = {entidade(), coluna("CONVENIO", S, 9), coluna("ANO", N, 4), coluna("FONTE", S, 5)};
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.ConvenioXFonte_MSG(l); };
    return g;
}

Gerador FonteXConvenioSIT() {
    Gerador g;
    g.arquivo = "FonteXConvenioSIT";
    g.titulo = "Fonte X Convênio SIT";
    g.consulta = [](const ParametrosGeracao& p) {
        // This takes the agreements with a code of the transfer system, the reverse of
        // ConvenioXFonte. It tests only the sphere, not the type. AF is a LEFT JOIN, but
        // AF.DETALHAMENTO <> '02' is not true when AF is null, so agreements with no associated
        // source are dropped.
        return " SELECT DISTINCT A.PR_CODSIT AS \"SEQ\", A.ano, A.VINCODIGO AS \"FONTE\"  FROM cadconv A  INNER JOIN "
               "tabempresa B ON B.empresa = A.empresa  INNER JOIN VINCODIGO VI ON VI.VINGRUPO = A.VINGRUPO AND "
               "VI.VINCODIGO = A.VINCODIGO  LEFT JOIN pr_associafontes AF ON AF.codigo = VI.vincodigo_tce2  WHERE "
               "B.codaudesp = " +
               p.IDPESSOA +
               "   AND A.TIPOESFERA = 'F'    AND AF.DETALHAMENTO <> '02'    AND COALESCE(A.PR_CODSIT,'') <> ''    AND " +
               doMes(p, "A.DATA") + " ORDER BY A.PR_CODSIT ";
    };
    // SEQ carries PR_CODSIT, and FONTE comes before it.
    g.campos = {entidade(), coluna("FONTE", S, 5), coluna("SEQ", S, 9)};
    return g;
}

Gerador AditivoConvenio() {
    Gerador g;
    g.arquivo = "AditivoConvenio";
    g.titulo = "Aditivo Convênio";
    g.consulta = [](const ParametrosGeracao& p) {
        // TIPO depends on the closing date and the value. A closing date with a zero value gives
        // '1'; a value with no closing date gives '2'; both give '3'; neither gives '99'.
        // VALORTOTAL adds the amendment value to the agreement's value, so 500 and 10000 give
        // 10500. VALORCONTRAPARTIDA adds the same amendment value to the agreement's counterpart.
        // TERMO is the first five characters, or 1 when null.
        return " SELECT A.seq_ordcro AS \"SEQ\", B.ano AS \"ANO_CONV\", A.CONVENIO,    COALESCE(SUBSTRING(A.TERMO FROM 1 FOR "
               "5), 1) AS \"TERMO\", A.DATAENCERRAMENTO, A.DTLAN,    SUBSTRING(A.DESCRICAO FROM 1 FOR 255) AS "
               "\"DESCRICAO\",    CASE      WHEN A.dataencerramento IS NOT NULL AND COALESCE(A.valor,0) = 0 THEN '1'      "
               "WHEN A.dataencerramento IS NULL AND COALESCE(A.valor,0) <> 0 THEN '2'      WHEN A.dataencerramento IS NOT "
               "NULL AND COALESCE(A.valor,0) <> 0 THEN '3'      ELSE '99'    END AS \"TIPO\",    "
               "CAST(COALESCE(A.valor,0) + COALESCE(B.valor,0) AS NUMERIC(18,2)) AS \"VALORTOTAL\",    "
               "CAST(COALESCE(A.valor,0) + COALESCE(B.valorcontrapartida,0) AS NUMERIC(18,2)) AS \"VALORCONTRAPARTIDA\"  "
               "FROM cadconvaditamento A  INNER JOIN cadconv B ON B.convenio = A.convenio  INNER JOIN TABEMPRESA C ON "
               "C.empresa = B.empresa  WHERE COALESCE(B.PR_CODSIT,'') = ''    AND CAST(B.TIPO AS INTEGER) IN (4,5,6)    "
               "AND C.codaudesp = " +
               p.IDPESSOA + "   AND " + doMes(p, "A.dtlan") + " ORDER BY A.seq_ordcro, A.CONVENIO, A.SEQ ";
    };
    // The year field is the exercise year, while ANO_CONV is the agreement's year. The four empty
    // fields hold positions of the layout that this product leaves blank.
    g.campos = {entidade(),
                coluna("SEQ", N, 9),
                ano(),
                coluna("CONVENIO", S, 9),
                coluna("ANO_CONV", N, 4),
                coluna("TIPO", N, 2),
                coluna("TERMO", N, 9),
                coluna("DTLAN", DTRACO, 10),
                coluna("DATAENCERRAMENTO", DTRACO, 10),
                vazioCampo(),
                vazioCampo(),
                vazioCampo(),
                vazioCampo(),
                coluna("VALORTOTAL", V, 16),
                coluna("VALORCONTRAPARTIDA", V, 16),
                coluna("DESCRICAO", S, 250)};
    // The lambda gives exigirNumero the label of the amendment, as CONVÊNIO Nº <agreement>,
    // ADITIVO DE <DTLAN>.
    g.regras = exigirNumero("SEQ", "Aditivo de Convênio", [](const Registro& r) {
        return "CONVÊNIO Nº " + texto(r, "CONVENIO") + ", ADITIVO DE " + texto(r, "DTLAN");
    });
    return g;
}

// The commitments of the month charged to an agreement, with or without a code of the
// transfer system.
std::string empenhosDoConvenio(const ParametrosGeracao& p, const std::string& colunas, const std::string& condicao) {
    // `colunas` follows A.nempg in the SELECT list. `condicao` opens the WHERE clause, and the
    // entity and month tests are added after it with AND. The inner join on VINCODIGO drops
    // commitments whose agreement has no matching source. Lines follow the commitment date, then
    // the number.
    return " SELECT EXTRACT(YEAR FROM A.datae) AS ANOEMPENHO, A.nempg, " + colunas +
           "  FROM despes A  INNER JOIN cadconv B ON B.convenio = A.convenio  INNER JOIN DESDIS C ON C.ficha = A.ficha  "
           "INNER JOIN tabempresa D ON D.empresa = C.empresa  INNER JOIN VINCODIGO VI ON VI.VINGRUPO = B.VINGRUPO AND "
           "VI.VINCODIGO = B.VINCODIGO  LEFT JOIN pr_associafontes AF ON AF.codigo = VI.vincodigo_tce2  WHERE " +
           condicao + "   AND D.codaudesp = " + p.IDPESSOA + "   AND " + doMes(p, "A.datae") + " ORDER BY A.datae, A.nempg";
}

Gerador EmpenhoXConvenio() {
    Gerador g;
    g.arquivo = "EmpenhoXConvenio";
    g.titulo = "Empenho X Convênio";
    g.consulta = [](const ParametrosGeracao& p) {
        // Source detail '02' and no code of the transfer system. EmpenhoXConvenioSIT takes the
        // other side of both tests.
        return empenhosDoConvenio(p, "B.CONVENIO,    B.ano AS \"ANO_CONV\"",
                                  "AF.DETALHAMENTO = '02'   AND COALESCE(B.PR_CODSIT,'') = ''");
    };
    // The entity is written twice, once before the commitment and once before the agreement it is
    // charged to.
    g.campos = {entidade(),           coluna("NEMPG", N, 15), coluna("ANOEMPENHO", N, 4),
                entidade(),           coluna("CONVENIO", S, 9), coluna("ANO_CONV", N, 4)};
    return g;
}

Gerador EmpenhoXConvenioSIT() {
    Gerador g;
    g.arquivo = "EmpenhoXConvenioSIT";
    g.titulo = "Empenho X Convênio SIT";
    g.consulta = [](const ParametrosGeracao& p) {
        // SEQ_CONV carries PR_CODSIT in place of the agreement number.
        return empenhosDoConvenio(p, "B.PR_CODSIT AS \"SEQ_CONV\",    B.ano AS \"ANO_CONV\"",
                                  "AF.DETALHAMENTO <> '02'   AND COALESCE(B.PR_CODSIT,'') <> ''");
    };
    g.campos = {entidade(), coluna("NEMPG", N, 15), coluna("ANOEMPENHO", N, 4), entidade(), coluna("SEQ_CONV", S, 9)};
    return g;
}

// ---- 20. SaldoExercicioAnteriorContrapExecAntecipada ----

Gerador SaldoExercicioAnteriorContrapExecAntecipada() {
    Gerador g;
    g.arquivo = "SaldoExercicioAnteriorContrapExecAntecipada";
    g.titulo = "Saldo Exercício Anterior ContrapExecAntecipada";
    // Only the opening package produces this file.
    g.gerarSe = [](const ParametrosGeracao& p) { return p._CkAbertura(); };
    g.consulta = [](const ParametrosGeracao& p) {
        // Sums the movements dated the first day of the year held in CADCLI.MEXER, not p.MEXER,
        // grouped by origin source, destination source and execution kind. Two movements of 100
        // and 50 with the same three keys give one line of 150.
        return " SELECT A.vincodigo AS \"FONTEORIG\", B.vincodigo AS \"FONTEDEST\",    A.tipoexecantec, CAST(SUM(A.valor) "
               "AS NUMERIC(16,2)) AS \"VALOR\"  FROM cadconvmov A  INNER JOIN cadconv B ON B.convenio = A.convenio  INNER "
               "JOIN tabempresa C ON C.empresa = B.empresa  WHERE A.dtlan = '01.01.'||(SELECT MEXER FROM CADCLI)    AND "
               "C.codaudesp = " +
               p.IDPESSOA + " GROUP BY 1,2,3 ";
    };
    // The year field is sized N 4 here. The constant "1" fills its fixed position before the
    // sources.
    g.campos = {entidade(),
                ano(N, 4),
                coluna("TIPOEXECANTEC", S, 2),
                constante(Livre, 0, "1"),
                coluna("FONTEORIG", S, 5),
                coluna("FONTEDEST", S, 5),
                coluna("VALOR", V, 16)};
    return g;
}

// ---- 21. Files the accounting product never fills ----

Gerador vazio(const char* arquivo, const char* titulo) {
    // Only the name, the title and the vazio flag are set; the file has no query and no fields.
    Gerador g;
    g.arquivo = arquivo;
    g.titulo = titulo;
    g.vazio = true;
    return g;
}

} // namespace

std::vector<Gerador> geradoresContabilOutros() {
    // Generators are added in the order of the numbers in the section headings.
    std::vector<Gerador> g;
    g.push_back(Divida());
    g.push_back(SaldoAnteriorDivida());
    g.push_back(BaixaDivida2019());
    g.push_back(EstornoBaixaDivida2019());
    g.push_back(IngressoAtualizacaoDivida());
    g.push_back(EstornoIngressoAtualizacaoDivida());
    g.push_back(Convenio());
    g.push_back(SituacaoConvenio());
    g.push_back(ConvenioXFonte());
    g.push_back(FonteXConvenioSIT());
    g.push_back(AditivoConvenio());
    g.push_back(EmpenhoXConvenio());
    g.push_back(EmpenhoXConvenioSIT());
    g.push_back(SaldoExercicioAnteriorContrapExecAntecipada());
    // Nineteen files, each a pair of file name and title, turned into empty generators below.
    const std::pair<const char*, const char*> vazios[] = {
        {"EstornoMovimentoRealizavel", "Estorno Movimento Realizável"},
        {"ReversaoEstornoEmpenho", "Reversão Estorno Empenho"},
        {"CancelamentoAditivoConvenio", "Cancelamento Aditivo Convênio"},
        {"ContrapartidaExecAntConvenio", "Contrapartida Exec. Ant. Convênio"},
        {"EstornoContrapartidaExecAntConvenio", "Estorno Contrapartida Exec. Ant. Convênio"},
        {"ContrapartidaExecAntConvenioSIT", "Contrapartida Exc. Ant. Convênio SIT"},
        {"RegularizacaoTransferenciaSIT", "Regularização Transferência SIT"},
        {"EstornoContrapartidaExecAntConvenioSIT", "Estorno Contrapartida Exec. Ant. Convênio SIT"},
        {"DespesaNaoEmpenhada", "Despesa Não Empenhada"},
        {"EstornoDespesaNaoEmpenhada", "Estorno Despesa Não Empenhada"},
        {"ApropriacaoDespesaNaoEmpenhada", "Apropriação Despesa Não Empenhada"},
        {"PagamentoDespesaNaoEmpenhada", "Pagamento Despesa Não Empenhada"},
        {"EstornoPagamentoDespesaNaoEmpenhada", "Estorno Pagamento Despesa Não Empenhada"},
        {"ExecucaoAntecipadaOperacaoCredito", "Execução Antecipada Operação Crédito"},
        {"EstornoExecucaoAntecipadaOperacaoCredito", "Estorno Execução Antecipada Operação Crédito"},
        {"RegistroPermutativoStatusDivida", "Registro Permutativo Status Dívida"},
        {"EstornoRegistroPermutativoStatusDivida", "Estorno Registro Permutativo Status Dívida"},
        {"ReversaoFonteRestituivel", "Reversão Fonte Restituível"},
        {"EstornoReversaoFonteRestituivel", "Estorno Reversão Fonte Restituível"},
    };
    // The pair is unpacked into the file name and title that vazio takes.
    for (const auto& [arquivo, titulo] : vazios) g.push_back(vazio(arquivo, titulo));
    return g;
}

} // namespace voral::generation::modulos
