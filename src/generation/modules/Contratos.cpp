// The Contratos files of the monthly remittance: the contracts and price-registration records
// signed in the month with their parties, values, budget resources and links to agreements and
// biddings, the amendments registered in the month by kind, and the publications of both. Each
// is described like its layout table.
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "shell/FragmentosSql.h"

#include <string>
#include <vector>

namespace voral::generation::modulos {

namespace {

using shell::sql::antesDaBarra;
using shell::sql::modalidadeLicitacao;
using shell::sql::semPontuacao;
using shell::sql::tipoDocumento;

// ---- Pieces of the queries ----

// The columns every line of a contract carries: the kind of act (2 for a price-registration
// record), its origin, its numbers and the entity's own CNPJ.
std::string doContrato(const std::string& contrato, const std::string& entidade) {
    // Builds the select-list piece shared by the contract files from two aliases, the contract
    // table and the entity table. For doContrato("A", "D"), a row with ATAREGPRECO 'S' gets
    // TIPOATO '2', and any other value, null included, gets '1'. CODIGO is selected although no
    // contract layout writes it, because semSequenciaConvenio reads it for its message.
    return "CASE WHEN " + contrato + ".ATAREGPRECO = 'S' THEN '2' ELSE '1' END AS TIPOATO, '1' AS TIPOORIG, " + contrato +
           ".CONTRATONUM, " + contrato + ".ANO, " + contrato + ".CODIGO, " + semPontuacao("TRIM(" + entidade + ".CGC)") +
           " AS CNPJ";
}

// Contracts of the entity signed in the month.
std::string contratosDoMes(const ParametrosGeracao& p) {
    // Starts with WHERE, so it must be the last piece of a query that names the contract table A
    // and the entity table D. The month comes from the signing date but the year comes from the
    // contract's own ANO column. A contract signed in the month whose ANO is another year is
    // therefore left out.
    return " WHERE D.CODAUDESP = " + p.IDPESSOA + "   AND EXTRACT(MONTH FROM A.DTASSI) = " + p.MES1() +
           "   AND A.ANO = " + p.MEXER;
}

// The kind of an amendment: the first two characters of its history (a text comparison, so
// "1 " is the kind '1').
const char* const kTipo = "SUBSTRING(A.TIPOHIST FROM 1 FOR 2)";

// The amendments of the entity's contracts registered in the month, with the contractor. A
// contract without its contractor still has its amendments reported (the rule then notes the
// missing document).
std::string aditivosDoMes(const ParametrosGeracao& p, const std::string& colunas, const std::string& condicao = {}) {
    // Returns a whole query over amendment A, contract B, entity D and contractor E. colunas
    // follows SELECT directly, so callers can open it with DISTINCT. condicao is pasted after the
    // DTLAN tests and must begin with AND. Both the month and the year come from the registration
    // date DTLAN, not from the contract.
    return " SELECT " + colunas + ",    " + doContrato("B", "D") + ",    " + antesDaBarra("A.TERMO") +
           " AS TERMO, EXTRACT(YEAR FROM A.DTLAN) AS ANO_ADIT, A.DTLAN, '1' AS TIPOPARTE,    " +
           tipoDocumento("E.CODTIP") + " AS TIPODOC_RESP, " + semPontuacao("E.INSMF") +
           " AS DOC_RESP  FROM CONTRATOSADITAMENTO A  INNER JOIN CONTRATOS B ON B.CODIGO = A.CONTRATO  INNER JOIN "
           "TABEMPRESA D ON D.EMPRESA = B.EMPRESA  LEFT JOIN DESFOR E ON E.CODIF = B.CODIF  WHERE D.CODAUDESP = " +
           p.IDPESSOA + "   AND EXTRACT(MONTH FROM A.DTLAN) = " + p.MES1() + "   AND EXTRACT(YEAR FROM A.DTLAN) = " +
           p.MEXER + condicao;
}

// Every name here must be an alias that doContrato produces, and entidade() opens each contract
// line.
std::vector<Campo> camposContrato() {
    return {entidade(),        coluna("TIPOATO", N, 1), coluna("TIPOORIG", N, 1), coluna("CONTRATONUM", S, 9),
            coluna("ANO", N, 4), coluna("CNPJ", S, 15)};
}

// The fields that open every line of an amendment.
std::vector<Campo> camposAditivo() {
    // TERMO and ANO_ADIT are produced only by aditivosDoMes, so every file that opens with these
    // fields must take its rows from that query.
    return {entidade(), coluna("TERMO", S, 9), coluna("ANO_ADIT", N, 4)};
}

// The contractor's part of an amendment's line.
std::vector<Campo> parteContratada() {
    // TIPOPARTE is the fixed '1' of aditivosDoMes. The two document columns come from the LEFT
    // JOIN on DESFOR and are null when the contract has no contractor.
    return {coluna("TIPOPARTE", S, 2), coluna("TIPODOC_RESP", S, 2), coluna("DOC_RESP", S, 15)};
}

// One per-line rule, AditivoContrato_MSG, serves the general, value, term and other-kind amendment
// files alike.
RegraRegistro regraAditivo() {
    return [](RegrasTMSG& t, const LinhaRegra& l) { return t.AditivoContrato_MSG(l); };
}

// An agreement linked without the court's sequence number would go out as zeros.
bool semSequenciaConvenio(ContextoArquivo& c, const Registro& r) {
    // inteiro yields nothing for text it cannot read as a number, so a blank SEQ_CONV reaches the
    // error just as 0 or a negative value does. SEQ_CONV 15 returns false with nothing reported;
    // true follows the reported error.
    const auto seq = inteiro(texto(r, "SEQ_CONV"));
    if (seq && *seq > 0) return false;
    // The message names the agreement and the contract through CONVENIO and CODIGO, which is why
    // the agreement query selects B.CONVENIO and doContrato selects CODIGO.
    c.erro("Convênio sem o código sequencial do SIM-AM: a vinculação não pode ser enviada.", r.linha,
           "MÓDULO CONTAS - CADASTRO DE CONVÊNIOS: informe o código sequencial do convênio no SIM-AM (CONVÊNIO Nº " +
               aparar(texto(r, "CONVENIO")) + ", CONTRATO Nº " + aparar(texto(r, "CODIGO")) + ").");
    return true;
}

// ---- 1. Contrato ----

Gerador Contrato() {
    Gerador g;
    g.arquivo = "Contrato";
    g.titulo = "Contrato";
    // TIPOMULTA is 1 when a rescission fine is filled, else 2 when a default fine is filled, else
    // 3, so a contract with both fines gets 1. COALESCE and TRIM make null and blanks count as
    // empty. A guarantee code outside the five listed gets TIPOGARANT 99 and DESCR_GARANT 'OUTRAS
    // GARANTIAS'; a listed one gets an empty description. FORNECIMENTO is 'S' only for a trimmed
    // TIPOCO of '3' or '03', and CESSAO is always 'N'.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT " + doContrato("A", "D") + ",    A.DTASSI, A.OBJETO, A.VIGENI AS INICIO, A.VIGENF AS FIM, "
               "A.REGEXE, A.SUBCON, 'N' AS CESSAO,    CASE WHEN TRIM(A.TIPOCO) IN ('3', '03') THEN 'S' ELSE 'N' END AS "
               "FORNECIMENTO, A.TIPOFORPAG,    CASE WHEN TRIM(COALESCE(A.MULTA_RESCISORIA, '')) <> '' THEN 1 WHEN "
               "TRIM(COALESCE(A.MULTA_INADIMPLENCIA, '')) <> '' THEN 2 ELSE 3 END AS TIPOMULTA,    CASE A.GARANT WHEN "
               "'CA' THEN 1 WHEN 'TI' THEN 2 WHEN 'SE' THEN 3 WHEN 'FI' THEN 4 WHEN 'SG' THEN 5 ELSE 99 END AS "
               "TIPOGARANT,    CASE WHEN A.GARANT IN ('CA', 'TI', 'SE', 'FI', 'SG') THEN '' ELSE 'OUTRAS GARANTIAS' END "
               "AS DESCR_GARANT,    CAST(A.VALCON AS NUMERIC(18,2)) AS VALCON  FROM CONTRATOS A  INNER JOIN TABEMPRESA D "
               "ON D.EMPRESA = A.EMPRESA " +
               contratosDoMes(p);
    };
    // The fields are written in this order after the contract's own. constante adds a field
    // holding empty text between TIPOMULTA and TIPOGARANT, and no column of the query feeds it.
    g.campos = juntar({camposContrato(),
                       {coluna("DTASSI", DTRACO, 10), coluna("OBJETO", S, 1500), coluna("INICIO", DTRACO, 10),
                        coluna("FIM", DTRACO, 10), coluna("REGEXE", S, 2), coluna("SUBCON", S, 1), coluna("CESSAO", S, 1),
                        coluna("FORNECIMENTO", S, 1), coluna("TIPOFORPAG", S, 2), coluna("TIPOMULTA", S, 2),
                        constante(S, 1500, ""), coluna("TIPOGARANT", S, 2), coluna("DESCR_GARANT", S, 250),
                        coluna("VALCON", V, 16)}});
    // Contracts up to 2012 went out under the rules of their time.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        // A year that is not a number does not skip the checks. ANO 2012 returns false without
        // calling Contrato_MSG, while 2013 or a blank ANO goes on to c.aplicar.
        const auto ano = inteiro(texto(r, "ANO"));
        if (ano && *ano <= 2012) return false;
        return c.aplicar([](RegrasTMSG& t, const LinhaRegra& l) { return t.Contrato_MSG(l); }, r);
    };
    return g;
}

// ---- 2 and 18. Contracts of agreements ----

std::string contratosConvenio(const ParametrosGeracao& p, bool sit) {
    // The agreement of the contract's own entity whose number is the contract's code.
    return " SELECT DISTINCT " + doContrato("A", "C") + ", B.CONVENIO, " +
           (sit ? std::string("B.PR_CODSIT AS SEQ") : std::string("B.SEQ_ORDCRO AS SEQ_CONV, B.ANO AS ANO_CONV")) +
           "  FROM CONTRATOS A  INNER JOIN CADCONV B ON B.NUMERO = A.CODIGO AND B.EMPRESA = A.EMPRESA  INNER JOIN "
           "TABEMPRESA C ON C.EMPRESA = A.EMPRESA  WHERE C.CODAUDESP = " +
           p.IDPESSOA + "   AND " + (sit ? "COALESCE(B.PR_CODSIT, '') <> ''" : "COALESCE(B.PR_CODSIT, '') = ''") +
           "   AND EXTRACT(MONTH FROM A.DTASSI) = " + p.MES1() + "   AND A.ANO = " + p.MEXER;
}

Gerador ContratoXConvenio() {
    Gerador g;
    g.arquivo = "ContratoXConvenio";
    g.titulo = "Contrato X Convênio";
    // Links whose agreement has no PR_CODSIT come here and are checked for SEQ_CONV; those that
    // have one go to ContratoXConvenioSIT. The COALESCE makes the two conditions complementary,
    // null included, so each link lands in exactly one of the two files.
    g.consulta = [](const ParametrosGeracao& p) { return contratosConvenio(p, false); };
    // SEQ_CONV and ANO_CONV are the columns that contratosConvenio(p, false) selects; the SIT
    // variant selects SEQ instead.
    g.campos = juntar({camposContrato(), {coluna("SEQ_CONV", N, 9), coluna("ANO_CONV", N, 4)}});
    g.regras = semSequenciaConvenio;
    return g;
}

Gerador ContratoXConvenioSIT() {
    Gerador g;
    g.arquivo = "ContratoXConvenioSIT";
    g.titulo = "Contrato X Convênio SIT";
    // The SIT variant writes PR_CODSIT as SEQ and sets no rules, so an agreement with that code
    // goes out without the sequence check.
    g.consulta = [](const ParametrosGeracao& p) { return contratosConvenio(p, true); };
    g.campos = juntar({camposContrato(), {coluna("SEQ", S, 9)}});
    return g;
}

// ---- 3. ParteContrato ----

// One branch of the parties: the contract's columns, the kind of party and its document.
std::string parte(const ParametrosGeracao& p, const std::string& tipoParte, const std::string& tipoDoc,
                  const std::string& doc, const std::string& juncoes, bool contratadaOpcional = false) {
    const std::string m = p.MES1(), y = p.MEXER;
    // A contract is reported when it was signed in the month or when any of its amendments was
    // registered in the month. The LEFT JOIN on CONTRATOSADITAMENTO yields a row per amendment,
    // and DISTINCT folds them back into one. juncoes is pasted after the contractor join, so it
    // may refer to E; contratadaOpcional makes that join a LEFT one. tipoDoc is cast to VARCHAR(2)
    // so that a literal and the tipoDocumento expression give one column type across the UNION.
    return " SELECT DISTINCT " + doContrato("A", "D") + ", '" + tipoParte + "' AS TIPOPARTE, CAST(" + tipoDoc +
           " AS VARCHAR(2)) AS TIPODOC_RESP, " + doc + " AS DOC_RESP  FROM CONTRATOS A  INNER JOIN TABEMPRESA D ON "
           "D.EMPRESA = A.EMPRESA  " +
           (contratadaOpcional ? "LEFT" : "INNER") + " JOIN DESFOR E ON E.CODIF = A.CODIF  " + juncoes +
           "  LEFT JOIN CONTRATOSADITAMENTO CA ON CA.CONTRATO = A.CODIGO  WHERE D.CODAUDESP = " + p.IDPESSOA +
           " AND ((EXTRACT(MONTH FROM A.DTASSI) = " + m + " AND A.ANO = " + y + ")  OR (EXTRACT(MONTH FROM CA.DTLAN) = " +
           m + " AND EXTRACT(YEAR FROM CA.DTLAN) = " + y + ")) ";
}

Gerador ParteContrato() {
    Gerador g;
    g.arquivo = "ParteContrato";
    g.titulo = "Parte Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string contador = semPontuacao("D.CPF_CONT");
        // There is one branch per kind of party. Kinds 5 and 3 both carry D.CPF_CONT as document
        // type '2'. Kind 1 is the contractor, kind 2 is each partner of the contractor from
        // DESFOR_SOCIOS, and kind 4 is each CPF in CPFCONTRATOS. Only branch 4 joins the
        // contractor with LEFT, so a contract without a contractor yields only kind 4 lines. UNION
        // drops lines repeated across branches.
        return parte(p, "5", "'2'", contador, "") + " UNION " + parte(p, "3", "'2'", contador, "") + " UNION " +
               parte(p, "1", tipoDocumento("E.CODTIP"), semPontuacao("E.INSMF"), "") + " UNION " +
               parte(p, "2", tipoDocumento("F.CODTIP"), semPontuacao("F.INSMF"),
                     "INNER JOIN DESFOR_SOCIOS B ON B.CODIF = E.CODIF  INNER JOIN DESFOR F ON F.CODIF = B.CODIF_SOCIO") +
               " UNION " +
               parte(p, "4", "'2'", semPontuacao("B.CPF"), "INNER JOIN CPFCONTRATOS B ON B.CONTRATO = A.CODIGO", true);
    };
    g.campos = juntar({camposContrato(),
                       {coluna("TIPOPARTE", S, 2), coluna("TIPODOC_RESP", S, 2), coluna("DOC_RESP", S, 15)}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.ParteContrato_MSG(l); };
    return g;
}

// ---- 4. ValorContratado ----

Gerador ValorContratado() {
    Gerador g;
    g.arquivo = "ValorContratado";
    g.titulo = "Valor Contratado";
    // The contractor is joined with LEFT, so a contract of the month without one still gets its
    // line, with TIPODOC and CONTRATADO null.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT " + doContrato("A", "D") + ", '1' AS TIPOPARTE, " + tipoDocumento("E.CODTIP") +
               " AS TIPODOC, " + semPontuacao("E.INSMF") +
               " AS CONTRATADO,    CAST(A.VALCON AS NUMERIC(18,2)) AS VALCON  FROM CONTRATOS A  INNER JOIN TABEMPRESA D "
               "ON D.EMPRESA = A.EMPRESA  LEFT JOIN DESFOR E ON E.CODIF = A.CODIF " +
               contratosDoMes(p);
    };
    g.campos = juntar({camposContrato(),
                       {coluna("TIPOPARTE", S, 2), coluna("TIPODOC", S, 2), coluna("CONTRATADO", S, 15),
                        coluna("VALCON", V, 16)}});
    return g;
}

// ---- 5. RecursoOrcamentarioContrato ----

Gerador RecursoOrcamentarioContrato() {
    Gerador g;
    g.arquivo = "RecursoOrcamentarioContrato";
    g.titulo = "Recurso Orçamentário Contrato";
    // The classification is cut by fixed positions. A CATEC of 1.2.34.56.78.90 gives CATEGORIA 1,
    // GRUPO 2, MODALIDADE 34, ELEMENTO 56, DESDOBRO 78 and DETALHE 90. A CFPRO of 12.345.6789.0123
    // gives FUNCAO 12, SUBFUNCAO 345, PROGRAMA 6789 and PROJATIV 0123. Here the year comes from
    // DTASSI, not from ANO. GROUP BY 1 to 19 covers every column except VALOR, so a column added
    // before VALOR needs its position added there.
    g.consulta = [](const ParametrosGeracao& p) {
        // The classification is cut from the allocation's codes as the contract keeps them.
        return " SELECT CASE WHEN B.ATAREGPRECO = 'S' THEN '2' ELSE '1' END AS TIPOATO, '1' AS TIPOORIG, B.CONTRATONUM, "
               "B.ANO,    " +
               semPontuacao("TRIM(D.CGC)") +
               " AS CNPJ, C.COMPFR_STN, C.VINCODIGO AS FONTE,    SUBSTRING(A.CATEC FROM 1 FOR 1) AS CATEGORIA, "
               "SUBSTRING(A.CATEC FROM 3 FOR 1) AS GRUPO,    SUBSTRING(A.CATEC FROM 5 FOR 2) AS MODALIDADE, "
               "SUBSTRING(A.CATEC FROM 8 FOR 2) AS ELEMENTO,    SUBSTRING(A.CATEC FROM 11 FOR 2) AS DESDOBRO, "
               "SUBSTRING(A.CATEC FROM 14 FOR 2) AS DETALHE,    SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORGAO, "
               "SUBSTRING(A.CODLO FROM 5 FOR 2) AS UNIDADE,    SUBSTRING(A.CFPRO FROM 1 FOR 2) AS FUNCAO, "
               "SUBSTRING(A.CFPRO FROM 4 FOR 3) AS SUBFUNCAO,    SUBSTRING(A.CFPRO FROM 8 FOR 4) AS PROGRAMA, "
               "SUBSTRING(A.CFPRO FROM 13 FOR 4) AS PROJATIV,    CAST(SUM(A.VALOR) AS NUMERIC(18,2)) AS VALOR  FROM "
               "CONTRATOS_DOTACAO A  INNER JOIN CONTRATOS B ON B.CODIGO = A.CONTRATO  INNER JOIN TABEMPRESA D ON "
               "D.EMPRESA = B.EMPRESA  INNER JOIN DESDIS C ON C.FICHA = A.FICHA  WHERE D.CODAUDESP = " +
               p.IDPESSOA + "   AND EXTRACT(MONTH FROM B.DTASSI) = " + p.MES1() + "   AND EXTRACT(YEAR FROM B.DTASSI) = " +
               p.MEXER + " GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19";
    };
    // Both year fields carry the exercise year as it is.
    const Campo ano{"", Livre, 0, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }};
    // constante writes "1" between COMPFR_STN and FONTE, and no column of the query feeds it. The
    // two ano fields sit before ORGAO and before VALOR.
    g.campos = juntar({camposContrato(),
                       {coluna("COMPFR_STN", N, 4), constante(Livre, 0, "1"), coluna("FONTE", S, 5),
                        coluna("CATEGORIA", N, 1), coluna("GRUPO", N, 1), coluna("MODALIDADE", N, 2),
                        coluna("ELEMENTO", N, 2), coluna("DESDOBRO", N, 2), coluna("DETALHE", N, 2), ano,
                        coluna("ORGAO", N, 2), coluna("UNIDADE", N, 3), coluna("FUNCAO", N, 2), coluna("SUBFUNCAO", N, 3),
                        coluna("PROGRAMA", N, 4), coluna("PROJATIV", N, 4), ano, coluna("VALOR", V, 16)}});
    return g;
}

// ---- 6. ContratoXLicitacao ----

Gerador ContratoXLicitacao() {
    Gerador g;
    g.arquivo = "ContratoXLicitacao";
    g.titulo = "Contrato X Licitação";
    // All joins are INNER, so a contract whose NUMLIC matches nothing in CADLICITACAO is left out.
    // EMPRESA_LIC is the CODAUDESP of the bidding's own entity E, which may differ from the
    // contract's entity D that the month filter uses.
    g.consulta = [](const ParametrosGeracao& p) {
        // The bidding is identified by its own entity, number, year and modality.
        return " SELECT DISTINCT " + doContrato("A", "D") +
               ",    E.CODAUDESP AS EMPRESA_LIC, B.NUMPRO, B.ANO AS ANO_LIC, " + modalidadeLicitacao("B.LICIT") +
               " AS MODALI  FROM CONTRATOS A  INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA  INNER JOIN CADLICITACAO C "
               "ON C.NLICITACAO = A.NUMLIC  INNER JOIN CADLIC B ON B.NUMLIC = C.NUMLIC  INNER JOIN TABEMPRESA E ON "
               "E.EMPRESA = B.EMPRESA " +
               contratosDoMes(p);
    };
    g.campos = juntar({camposContrato(),
                       {coluna("EMPRESA_LIC", N, 7), coluna("NUMPRO", S, 9), coluna("ANO_LIC", N, 4),
                        coluna("MODALI", S, 2)}});
    return g;
}

// ---- 7. NumeroAditivoContrato ----

Gerador NumeroAditivoContrato() {
    Gerador g;
    g.arquivo = "NumeroAditivoContrato";
    g.titulo = "Número Aditivo Contrato";
    // DISTINCT arrives through colunas and covers the whole select list. One line therefore goes
    // out per distinct combination of contract, term, date and contractor. A.CONTRATO itself is
    // not written.
    g.consulta = [](const ParametrosGeracao& p) { return aditivosDoMes(p, "DISTINCT A.CONTRATO"); };
    g.campos = juntar({camposAditivo(),
                       {coluna("TIPOATO", N, 1), coluna("TIPOORIG", N, 1), coluna("CONTRATONUM", S, 9),
                        coluna("ANO", N, 4), coluna("CNPJ", S, 15)}});
    return g;
}

// ---- 8. AditivoContrato ----

Gerador AditivoContrato() {
    Gerador g;
    g.arquivo = "AditivoContrato";
    g.titulo = "Aditivo Contrato";
    // Worked cases: a kind of '7 ' with none of the listed words gives TIPOADITIVO '2' and TIPO
    // '7'. Kind '6' whose history holds PRORROGA gives TIPOADITIVO '1' and TIPO '5', because the
    // word tests come before the kind. Kind 98 is excluded from the first branch, and its two
    // UNION ALL branches write it as '1'/'5' and as '4'/'2'.
    g.consulta = [](const ParametrosGeracao& p) {
        // Copied into a std::string so that k + " AS ..." concatenates, since two C strings cannot
        // be added.
        const std::string k = kTipo;
        const std::string tipo = k + " AS TIPOPOER";
        // An amendment of value and term together (kind 98) is reported once as each.
        return aditivosDoMes(p, "CASE WHEN " + k + " IN ('1','2','3','11') THEN '4' WHEN " + k +
                                    " IN ('5','6') THEN '1' WHEN " + k + " = '7' THEN '2' WHEN " + k +
                                    " = '8' THEN '3' WHEN " + k + " IN ('9','10') THEN '5' ELSE '99' END AS TIPOADITIVO,   "
                                    " CASE WHEN UPPER(A.TIPOHIST) LIKE '%PRORROGA%' OR UPPER(A.TIPOHIST) LIKE "
                                    "'%ACRÉSCIMO%' THEN '5' WHEN UPPER(A.TIPOHIST) LIKE '%DIMINUI%' THEN '6' WHEN "
                                    "UPPER(A.TIPOHIST) LIKE '%EQUIL%' THEN '1' WHEN UPPER(A.TIPOHIST) LIKE '%OUTROS%' THEN "
                                    "'99' WHEN UPPER(A.TIPOHIST) LIKE '%RESCIS%' THEN '10' WHEN " +
                                    k + " IN ('1','2','3','4','5','6','7','8','9','10','11','99') THEN TRIM(" + k +
                                    ") ELSE '99' END AS TIPO, " + tipo,
                             "   AND " + k + " <> '98' ") +
               " UNION ALL " + aditivosDoMes(p, "'1' AS TIPOADITIVO, '5' AS TIPO, " + tipo, "   AND " + k + " = '98' ") +
               " UNION ALL " + aditivosDoMes(p, "'4' AS TIPOADITIVO, '2' AS TIPO, " + tipo, "   AND " + k + " = '98' ");
    };
    // DTLAN closes the line after the contractor's fields. Of the amendment layouts that take the
    // contractor's fields, only this one carries the registration date.
    g.campos = juntar({camposAditivo(),
                       {coluna("TIPOADITIVO", S, 2), coluna("TIPO", S, 2), coluna("TIPOATO", N, 1), coluna("TIPOORIG", N, 1),
                        coluna("CONTRATONUM", S, 9), coluna("ANO", N, 4), coluna("CNPJ", S, 15)},
                       parteContratada(),
                       {coluna("DTLAN", DTRACO, 10)}});
    g.regra = regraAditivo();
    return g;
}

// ---- 9, 10 and 15. Amendments of value, of term and of other kinds ----

std::vector<Campo> camposDoTipo(const char* operacao) {
    // operacao is the alias of the operation column, and each typed file passes the one its query
    // selects.
    return juntar({camposAditivo(),
                   {coluna("TIPOADITIVO", S, 2), coluna(operacao, S, 2), coluna("TIPOATO", N, 1), coluna("TIPOORIG", N, 1),
                    coluna("CONTRATONUM", S, 9), coluna("ANO", N, 4), coluna("CNPJ", S, 15)},
                   parteContratada()});
}

Gerador AditivoValorContrato() {
    Gerador g;
    g.arquivo = "AditivoValorContrato";
    g.titulo = "Aditivo Valor Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string k = kTipo;
        // Only kinds 1, 2, 3, 11 and 98 are taken, and 98 goes out as operation '2', matching the
        // '4'/'2' line that AditivoContrato writes for it. VALOR_ATUAL is the contract's VALCON
        // plus this amendment's VALOR, with nulls read as 0. VALCON 1000.00 and VALOR 250.00 give
        // 1250.00; a null VALOR gives VALOR 0.00 and VALOR_ATUAL 1000.00.
        return aditivosDoMes(p, "'4' AS TIPOADITIVO, CASE WHEN " + k + " = '98' THEN '2' ELSE TRIM(" + k +
                                    ") END AS TIPOOPER,    CAST(COALESCE(A.VALOR, 0) AS NUMERIC(18,2)) AS VALOR,    "
                                    "CAST(COALESCE(B.VALCON, 0) + COALESCE(A.VALOR, 0) AS NUMERIC(18,2)) AS VALOR_ATUAL",
                             "   AND " + k + " IN ('1','2','3','11','98') ");
    };
    g.campos = juntar({camposDoTipo("TIPOOPER"), {coluna("VALOR", V, 16), coluna("VALOR_ATUAL", V, 16)}});
    g.regra = regraAditivo();
    return g;
}

Gerador AditivoPrazoContrato() {
    Gerador g;
    g.arquivo = "AditivoPrazoContrato";
    g.titulo = "Aditivo Prazo Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string k = kTipo;
        // Only kinds 5, 6 and 98 are taken, and 98 goes out as operation '5', matching the '1'/'5'
        // line that AditivoContrato writes for it.
        return aditivosDoMes(p, "'1' AS TIPOADITIVO, CASE WHEN " + k + " = '98' THEN '5' ELSE TRIM(" + k +
                                    ") END AS TIPOOPER,    A.DATAENCERRAMENTO, SUBSTRING(A.DESCRICAO FROM 1 FOR 250) AS DESCR",
                             "   AND " + k + " IN ('5','6','98') ");
    };
    g.campos = juntar({camposDoTipo("TIPOOPER"), {coluna("DATAENCERRAMENTO", DTRACO, 10), coluna("DESCR", S, 250)}});
    g.regra = regraAditivo();
    return g;
}

Gerador OutroAditivoContrato() {
    Gerador g;
    g.arquivo = "OutroAditivoContrato";
    g.titulo = "Outro Aditivo Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string k = kTipo;
        // Only kind 99 is taken, trimmed. Kinds 4 and 7 to 10 reach none of the three typed files.
        return aditivosDoMes(p, "'99' AS TIPOADITIVO, TRIM(" + k +
                                    ") AS TIPOOER, SUBSTRING(A.DESCRICAO FROM 1 FOR 250) AS DESCR",
                             "   AND " + k + " = '99' ");
    };
    g.campos = juntar({camposDoTipo("TIPOOER"), {coluna("DESCR", S, 250)}});
    g.regra = regraAditivo();
    return g;
}

// ---- 11 to 14. Amendments the system never fills ----

Gerador arquivoVazio(const char* arquivo, const char* titulo) {
    // Sets only the name, the title and vazio; it gives no query, fields or rules.
    Gerador g;
    g.arquivo = arquivo;
    g.titulo = titulo;
    g.vazio = true;
    return g;
}

// ---- 16 and 17. Publications ----

Gerador PublicacaoContrato() {
    Gerador g;
    g.arquivo = "PublicacaoContrato";
    g.titulo = "Publicação Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        // The publication columns come from the contract row itself, so a contract of the month
        // gets a line even when TCE_CODORGAOOFICIAL and DTPUBL are empty.
        return " SELECT DISTINCT " + doContrato("A", "D") +
               ", A.TCE_CODORGAOOFICIAL AS CDORGAOOFICIAL, A.DTPUBL  FROM CONTRATOS A  INNER JOIN TABEMPRESA D ON "
               "D.EMPRESA = A.EMPRESA " +
               contratosDoMes(p);
    };
    g.campos = juntar({camposContrato(), {coluna("CDORGAOOFICIAL", S, 7), coluna("DTPUBL", DTRACO, 10)}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.PublicacaoContrato_MSG(l); };
    return g;
}

Gerador PublicacaoAditivoContrato() {
    Gerador g;
    g.arquivo = "PublicacaoAditivoContrato";
    g.titulo = "Publicação Aditivo Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        // DISTINCT travels in colunas, as in NumeroAditivoContrato, and reads the amendment's own
        // publication columns.
        return aditivosDoMes(p, "DISTINCT A.TCE_CODORGAOOFICIAL AS CDORGAOOFICIAL, A.DTPUBLICACAO");
    };
    g.campos = juntar({camposAditivo(),
                       {coluna("TIPOATO", N, 1), coluna("TIPOORIG", N, 1), coluna("CONTRATONUM", S, 9),
                        coluna("ANO", N, 4), coluna("CNPJ", S, 15), coluna("CDORGAOOFICIAL", S, 7),
                        coluna("DTPUBLICACAO", DTRACO, 10)}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.PublicacaoAditivoContrato_MSG(l); };
    return g;
}

} // namespace

std::vector<Gerador> geradoresContratos() {
    // There is one generator per file, in this order. The four empty amendment files come from
    // arquivoVazio, and ContratoXConvenioSIT is last.
    std::vector<Gerador> g;
    g.push_back(Contrato());
    g.push_back(ContratoXConvenio());
    g.push_back(ParteContrato());
    g.push_back(ValorContratado());
    g.push_back(RecursoOrcamentarioContrato());
    g.push_back(ContratoXLicitacao());
    g.push_back(NumeroAditivoContrato());
    g.push_back(AditivoContrato());
    g.push_back(AditivoValorContrato());
    g.push_back(AditivoPrazoContrato());
    g.push_back(arquivoVazio("AditivoCessaoContrato", "Aditivo Cessão Contrato"));
    g.push_back(arquivoVazio("AditivoSubContratacao", "Aditivo Sub Contratação"));
    g.push_back(arquivoVazio("AditivoRescisaoContrato", "Aditivo Rescisão Contrato"));
    g.push_back(arquivoVazio("AditivoRedimensionamentoContrato", "Aditivo Redimensionamento Contrato"));
    g.push_back(OutroAditivoContrato());
    g.push_back(PublicacaoContrato());
    g.push_back(PublicacaoAditivoContrato());
    g.push_back(ContratoXConvenioSIT());
    return g;
}

} // namespace voral::generation::modulos
