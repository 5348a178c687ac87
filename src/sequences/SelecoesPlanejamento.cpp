/*
 * Builds the SQL text of the planning selections, each a UNION of branches that fetch first
 * registrations (NV), inclusions (IN) and alterations (AL) of programmes, indicators and actions
 * for one month, plus the FROM and WHERE fragments of the actions without correlation. The helpers
 * in the anonymous namespace supply the repeated conditions and columns. Each first-registration
 * branch filters on a constant comparison, so it returns rows only when the month is January, or
 * for actions also in their resend month. The first branch of each union fixes the column names
 * and types, and every later branch must keep that column order.
 */
#include "sequences/SelecoesPlanejamento.h"

#include <string>

namespace voral::sequences::planejamento {

namespace {

// The first registration goes out in January.
std::string primeiroRegistro(int mes) { return " '01' = '" + std::string(mes < 10 ? "0" : "") + std::to_string(mes) + "' "; }

// An alteration law that starts in the month of the exercise.
std::string alteracaoDoMes(const std::string& lei, int mes, int ano) {
    // Year and month are compared separately on the law's start date; mes 3 and ano 2024 give "
    // EXTRACT(YEAR FROM D.DTINIALT) = 2024 AND EXTRACT(MONTH FROM D.DTINIALT) = 3 ". The month
    // stays an unpadded number because EXTRACT returns a number.
    return " EXTRACT(YEAR FROM " + lei + ".DTINIALT) = " + std::to_string(ano) + " AND EXTRACT(MONTH FROM " + lei +
           ".DTINIALT) = " + std::to_string(mes) + " ";
}

// The first 250 characters of a law's justification (a blob for the laws of CAD_LEISDIVERSAS).
std::string nota(const std::string& lei) { return "CAST(SUBSTRING(" + lei + ".JUSTIFICA FROM 1 FOR 250) AS VARCHAR(250))"; }

// A CASE with no ELSE, so a CLASSIF other than 1 or 2 yields NULL.
const char* const kFinalistico = "CAST(CASE A.CLASSIF WHEN 1 THEN 'S' WHEN 2 THEN 'N' END AS VARCHAR(1))";

} // namespace

// Unlike alteracaoDoMes, it is tied to alias D and leaves the year free, so mes 3 matches a law
// starting in March of any year.
std::string mesDaAlteracao(int mes) { return " EXTRACT(MONTH FROM D.DTINIALT) = " + std::to_string(mes) + " "; }

// Five branches joined by UNION ALL: NV rows under a CAD_LEISDIVERSAS law, the guidelines law and
// the plan law (the last only when the plan starts in ano), then IN and AL rows of the month.
// DISTINCT removes repeats within a branch, but the same programme can still come from several
// branches. The first three branches date their rows 1 January and yield rows only when mes is 1,
// because primeiroRegistro compares '01' with the padded month.
std::string selecaoProgramas(int mes, int ano) {
    // Used by the first four branches; the AL branch reads PPA_PROGALT first and so writes
    // A.PROGRAMA and P.NOME itself.
    const std::string colunas = "A.PROGRAMA, P.NOME AS DESCRICAO, ";
    // TABPROGRAMA is left joined, so a programme with no name row still comes through with a null
    // DESCRICAO.
    const std::string programa = " FROM PPA_PROGRAMA A LEFT JOIN TABPROGRAMA P ON P.PROGRAMA = A.PROGRAMA ";
    // Only this branch casts its literals and names its columns; the UNION ALL takes names and
    // types from here. In the AL branch, TIPOMOV is '4' when the alteration's SITUACAO is 'EX' and
    // '2' otherwise, and COALESCE takes the altered classification and objective when set, else
    // the programme's.
    return
        // Programmes with an action under a law of CAD_LEISDIVERSAS.
        " SELECT DISTINCT CAST('CAD_LEISDIVERSAS' AS VARCHAR(20)) AS TB, CAST('NV' AS VARCHAR(2)) AS TIPO, " + colunas +
        "E.CODLEI, CAST('1' AS VARCHAR(1)) AS TIPOMOV, " + kPrimeiroDeJaneiro + " AS DTMOV, " + kFinalistico +
        " AS FINALISTICO, CAST(SUBSTRING(A.OBJETIVO FROM 1 FOR 250) AS VARCHAR(250)) AS OBJETIVO, " + nota("E") +
        " AS NOTA" + programa +
        " INNER JOIN PPA_ACOES B ON B.CODPROG = A.CODPROG INNER JOIN CAD_LEISDIVERSAS E ON E.CODLEI = B.CODLEI_DIVERSAS "
        " WHERE" + primeiroRegistro(mes) +
        // Programmes of the guidelines law.
        " UNION ALL SELECT DISTINCT 'PPA_CADASTRO', 'NV', " + colunas + "COALESCE(A.CODLEI_LDO, 0), '1', " +
        kPrimeiroDeJaneiro + ", " + kFinalistico + ", SUBSTRING(A.OBJETIVO FROM 1 FOR 250), " + nota("D") + programa +
        " INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI_LDO AND D.MODULO = 'LDO' WHERE" + primeiroRegistro(mes) +
        // Programmes of the plan law, in the plan's first year.
        " UNION ALL SELECT DISTINCT 'PPA_CADASTRO', 'NV', " + colunas + "COALESCE(A.CODLEI, 0), '1', " +
        kPrimeiroDeJaneiro + ", " + kFinalistico + ", SUBSTRING(A.OBJETIVO FROM 1 FOR 250), " + nota("D") + programa +
        " INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI AND D.MODULO = 'PPA' WHERE" + primeiroRegistro(mes) +
        " AND D.ANOINI = " + std::to_string(ano) +
        // Programmes included by an alteration law of the month, dated by the law.
        " UNION ALL SELECT DISTINCT 'PPA_CADASTRO', 'IN', " + colunas + "A.CODLEI, '1', D.DTINIALT, " + kFinalistico +
        ", SUBSTRING(A.OBJETIVO FROM 1 FOR 250), " + nota("D") + programa +
        " INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE A.TIPO_LANC = 'IN' AND" + alteracaoDoMes("D", mes, ano) +
        // Alterations of programmes by a law of the month: the altered data, over the programme's.
        " UNION ALL SELECT DISTINCT 'PPA_CADASTRO', 'AL', A.PROGRAMA, P.NOME, X.CODLEI, "
        "CASE WHEN X.SITUACAO = 'EX' THEN '4' ELSE '2' END, D.DTINIALT, "
        "CASE COALESCE(X.CLASSIF, A.CLASSIF) WHEN 1 THEN 'S' WHEN 2 THEN 'N' END, "
        "SUBSTRING(COALESCE(X.OBJETIVO, A.OBJETIVO) FROM 1 FOR 250), " +
        nota("D") +
        " FROM PPA_PROGALT X INNER JOIN PPA_PROGRAMA A ON A.CODPROG = X.CODPROG "
        " LEFT JOIN TABPROGRAMA P ON P.PROGRAMA = A.PROGRAMA INNER JOIN PPA_CADASTRO D ON D.CODLEI = X.CODLEI WHERE" +
        alteracaoDoMes("D", mes, ano);
}

// Three branches joined by UNION ALL: NV goals (only in January), goals included by a law of the
// month, and alterations of goals by a law of the month. DTBASE is the law's send date for NV and
// IN rows and its start date for AL rows.
std::string selecaoIndicadores(int mes, int ano) {
    // Left joins, so a goal with no programme or unit of measure is still listed, with MEDIDA
    // falling back to '0'.
    const std::string meta = " LEFT JOIN PPA_PROGRAMA P ON P.CODPROG = M.CODPROG "
                             " LEFT JOIN PPA_CADUNIMEDIDA U ON U.CODIGO = M.CODCADUNIMEDIDA ";
    // A fragment ending in a comma, spliced before INDICER in each branch; a missing TIPOINDIC
    // becomes '0'.
    const std::string descricao = "CAST(SUBSTRING(M.DESCRICAO FROM 1 FOR 250) AS VARCHAR(250)) AS DESCRICAO, "
                                  "CAST(COALESCE(M.TIPOINDIC, '0') AS VARCHAR(3)) AS TIPOINDIC, M.NATURINDIC, ";
    // Closes every branch's column list, so aliases D, P and U must exist in each branch. The AL
    // branch joins P through the alteration's programme when it has one, else the goal's.
    const std::string resto = "D.ANOINI, P.PUBLICO, P.TCE_PUBLICO, CAST(COALESCE(U.TCE_COD, '0') AS VARCHAR(4)) AS MEDIDA, " +
                              nota("D") + " AS JUSTIFICA ";
    // The NV branch casts its literals so that the union's column types are fixed by it.
    return " SELECT CAST('NV' AS VARCHAR(2)) AS TIPO, M.CODMETA AS INDICADOR, M.CODLEI, "
           "CAST('1' AS VARCHAR(1)) AS IDTIPOMOVIMENTO, " +
           std::string(kPrimeiroDeJaneiro) + " AS DTMOVIMENTO, D.DTENVIO AS DTBASE, " + descricao +
           "CAST(M.INDICER AS NUMERIC(18,2)) AS INDICER, " + resto +
           " FROM PPA_METAS M INNER JOIN PPA_CADASTRO D ON D.CODLEI = M.CODLEI " + meta +
           " WHERE M.TIPO_LANC = 'NV' AND" + primeiroRegistro(mes) +
           " UNION ALL SELECT 'IN', M.CODMETA, M.CODLEI, '1', D.DTINIALT, D.DTENVIO, " + descricao +
           "CAST(M.INDICER AS NUMERIC(18,2)), " + resto + " FROM PPA_METAS M INNER JOIN PPA_CADASTRO D ON D.CODLEI = M.CODLEI " +
           meta + " WHERE M.TIPO_LANC = 'IN' AND" + alteracaoDoMes("D", mes, ano) +
           // Alterations: description, kind, nature and unit are the altered goal's.
           " UNION ALL SELECT 'AL', X.CODMETA, X.CODLEI, CASE WHEN X.SITUACAO = 'EX' THEN '4' ELSE '2' END, D.DTINIALT, "
           "D.DTINIALT, " +
           descricao + "CAST(X.INDICER AS NUMERIC(18,2)), " + resto +
           " FROM PPA_METAALT X INNER JOIN PPA_METAS M ON M.CODMETA = X.CODMETA "
           " INNER JOIN PPA_CADASTRO D ON D.CODLEI = X.CODLEI "
           " LEFT JOIN PPA_PROGRAMA P ON P.CODPROG = COALESCE(X.CODPROG, M.CODPROG) "
           " LEFT JOIN PPA_CADUNIMEDIDA U ON U.CODIGO = M.CODCADUNIMEDIDA WHERE" +
           alteracaoDoMes("D", mes, ano);
}

// Five branches joined by UNION, which also drops duplicate rows across branches. The three NV
// branches differ only in the law: the action's CAD_LEISDIVERSAS law, the programme's guidelines
// law, or the action's own law. They are followed by inclusions and alterations by a law of the
// month. Every branch goes through colunas, so the column order is the same in each.
std::string selecaoAcoes(int mes, int ano) {
    // Pads the month for the text comparisons: 3 gives "03" and 11 gives "11".
    const std::string m2 = std::string(mes < 10 ? "0" : "") + std::to_string(mes);
    // The action A (or the altered action) with its programme B, entity C, project or activity
    // F, F's unit of measure G and the action's own law L; D is the law of the movement.
    const auto juncoes = [](const std::string& acao) {
        // TABEMPRESA is inner joined, so an action whose EMPRESA has no row there is dropped. The
        // other joins are left joins, and a missing project, unit or law leaves nulls for the
        // COALESCE defaults in colunas.
        return " INNER JOIN TABEMPRESA C ON C.EMPRESA = " + acao + ".EMPRESA LEFT JOIN TABPROGRAMA T ON T.PROGRAMA = "
               "B.PROGRAMA LEFT JOIN TABPROJATIV F ON F.PROJATIV = " + acao + ".PROJATIV "
               "LEFT JOIN PPA_CADUNIMEDIDA G ON G.SIGLA = F.UNIDADE LEFT JOIN CAD_LEISDIVERSAS L ON L.CODLEI = " + acao +
               ".CODLEI_DIVERSAS ";
    };
    // Each argument is an SQL fragment pasted in place, and acao is the alias of the action being
    // read. The callers pass literal aliases and expressions only.
    const auto colunas = [&](const std::string& acao, const std::string& tb, const std::string& tipo,
                             const std::string& codlei, const std::string& dtmov, const std::string& tipomov,
                             const std::string& tipoacao, const std::string& inicio, const std::string& fim) {
        // A null nature becomes '99', and a missing product or unit code becomes '0'.
        return " SELECT DISTINCT CAST('" + tb + "' AS VARCHAR(20)) AS TB, CAST('" + tipo + "' AS VARCHAR(2)) AS TIPO, "
               "C.CODAUDESP AS IDPESSOA, B.PROGRAMA, " + acao + ".PROJATIV, " + acao + ".UNIDADE, " + acao +
               ".CODACAO, " + codlei + " AS CODLEI, " + dtmov + " AS DTMOV, D.ANOINI AS ANO_APLIC, " + tipomov +
               " AS TIPOMOV, " + tipoacao + " AS TIPOACAO, " + acao + ".FUNCAO, " + acao + ".SUBFUNCAO, " + acao +
               ".ENVIOTCE, " + nota("D") + " AS JUSTIFICA, CAST(COALESCE(CAST(" + acao +
               ".NATUREZA AS VARCHAR(2)), '99') AS VARCHAR(2)) AS NATUREZAACAO, "
               "CAST(SUBSTRING(B.JUSTIF FROM 1 FOR 250) AS VARCHAR(250)) AS DESCR_ACAO, "
               "CAST(COALESCE(F.PRODUTO_TCE, '0') AS VARCHAR(3)) AS CODPRODUTO, "
               "CAST(COALESCE(G.TCE_COD, '0') AS VARCHAR(4)) AS MEDIDA, " + inicio + " AS INICIO, " + fim + " AS FIM ";
    };
    // When the action's own law L has MODULO '5', the action type is the first character of
    // PROJATIV, otherwise the project or activity type. The first NV branch passes F.TIPO directly
    // instead.
    const std::string tipoAcao = "CAST(CASE WHEN L.MODULO = '5' THEN SUBSTRING(A.PROJATIV FROM 1 FOR 1) ELSE F.TIPO END "
                                 "AS VARCHAR(2))";
    // A null TIPOMOVTCE counts as 1.
    const std::string tipoMov = "CAST(COALESCE(A.TIPOMOVTCE, 1) AS VARCHAR(1))";
    // NV rows span the whole plan: ANOINI 2022 and ANOFIM 2025 give 2022-01-01 to 2025-12-31.
    const std::string inicioNv = "CAST(D.ANOINI || '-01-01' AS DATE)", fimNv = "CAST(D.ANOFIM || '-12-31' AS DATE)";
    // IN and AL rows run from the law's start date to 31 December of that same year.
    const std::string fimAlt = "CAST(EXTRACT(YEAR FROM D.DTINIALT) || '-12-31' AS DATE)";
    // The first registration goes out in January and again in the action's resend month.
    const std::string nv = " WHERE ('01' = '" + m2 + "' OR A.ENVIOTCE = '" + m2 + "') ";
    // The FROM shared by the four branches that read PPA_ACOES. The AL branch starts from
    // PPA_ACAOALT but reuses juncoes("A"), and takes B from the alteration's programme when it has
    // one.
    const std::string acao = " FROM PPA_ACOES A INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG " + juncoes("A");
    // In this branch, E supplies CODLEI while D, joined on the action's own law, supplies
    // ANO_APLIC and the note, so an action needs both laws to appear.
    return colunas("A", "CAD_LEISDIVERSAS", "NV", "E.CODLEI", kPrimeiroDeJaneiro, tipoMov, "CAST(F.TIPO AS VARCHAR(2))",
                   inicioNv, fimNv) +
           acao + " INNER JOIN CAD_LEISDIVERSAS E ON E.CODLEI = A.CODLEI_DIVERSAS INNER JOIN PPA_CADASTRO D ON D.CODLEI = "
                  "A.CODLEI " + nv +
           " UNION " +
           colunas("A", "PPA_CADASTRO", "NV", "B.CODLEI_LDO", kPrimeiroDeJaneiro, tipoMov, tipoAcao, inicioNv, fimNv) + acao +
           " INNER JOIN PPA_CADASTRO D ON D.CODLEI = B.CODLEI_LDO " + nv + " UNION " +
           colunas("A", "PPA_CADASTRO", "NV", "A.CODLEI", kPrimeiroDeJaneiro, tipoMov, tipoAcao, inicioNv, fimNv) + acao +
           " INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI " + nv + " UNION " +
           colunas("A", "PPA_CADASTRO", "IN", "A.CODLEI", "D.DTINIALT", tipoMov, tipoAcao, "D.DTINIALT", fimAlt) + acao +
           " INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE A.TIPO_LANC = 'IN' AND" +
           alteracaoDoMes("D", mes, ano) + " UNION " +
           colunas("A", "PPA_CADASTRO", "AL", "X.CODLEI", "D.DTINIALT",
                   "CAST(CASE WHEN X.SITUACAO = 'EX' THEN '4' ELSE '2' END AS VARCHAR(1))", tipoAcao, "D.DTINIALT", fimAlt) +
           " FROM PPA_ACAOALT X INNER JOIN PPA_ACOES A ON A.CODACAO = X.CODACAO "
           " INNER JOIN PPA_PROGRAMA B ON B.CODPROG = COALESCE(X.CODPROG, A.CODPROG) " +
           juncoes("A") + " INNER JOIN PPA_CADASTRO D ON D.CODLEI = X.CODLEI WHERE" + alteracaoDoMes("D", mes, ano);
}

// Returns only FROM and WHERE, with entidade pasted into the text as given. D is left joined, but
// its MODULO test in WHERE still drops actions with no law row. COALESCE keeps actions with a null
// TIPO_LANC as first registrations.
std::string ncorrPrimeiroRegistro(const std::string& entidade) {
    return " FROM PPA_ACOES A INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG INNER JOIN TABEMPRESA C ON C.EMPRESA = "
           "A.EMPRESA LEFT JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE C.CODAUDESP = " +
           entidade +
           " AND B.PPA <> B.LDO AND A.CODLEI_DIVERSAS IS NULL AND D.MODULO IN ('PPA','LDO') AND COALESCE(A.TIPO_LANC, '') <> 'IN' ";
}

// Has no month or year condition of its own, and D's left join leaves its columns null when the
// law row is missing.
std::string ncorrIncluidas(const std::string& entidade) {
    return " FROM PPA_ACOES A INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG INNER JOIN TABEMPRESA C ON C.EMPRESA = "
           "A.EMPRESA LEFT JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE C.CODAUDESP = " +
           entidade + " AND B.PPA <> B.LDO AND A.CODLEI_DIVERSAS IS NULL AND A.TIPO_LANC = 'IN' ";
}

// Here the entity and the own-law test read the action H, while the programme test reads B, which
// is the alteration's programme when set. D is not filtered by module.
std::string ncorrAlteracoes(const std::string& entidade) {
    return " FROM PPA_ACAOALT A INNER JOIN PPA_ACOES H ON H.CODACAO = A.CODACAO INNER JOIN PPA_PROGRAMA B ON B.CODPROG = "
           "COALESCE(A.CODPROG, H.CODPROG) INNER JOIN TABEMPRESA C ON C.EMPRESA = H.EMPRESA LEFT JOIN PPA_CADASTRO D ON "
           "D.CODLEI = A.CODLEI WHERE C.CODAUDESP = " +
           entidade + " AND B.PPA <> B.LDO AND H.CODLEI_DIVERSAS IS NULL ";
}

} // namespace voral::sequences::planejamento
