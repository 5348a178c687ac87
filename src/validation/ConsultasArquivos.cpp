#include "validation/ConsultasArquivos.h"

#include "validation/VerificacoesComum.h"
#include "validation/VerificacoesConjunto.h"

#include <stdexcept>

namespace voral::validation {

namespace {

std::string entidadeSql(const std::string& idpessoa) {
    if (idpessoa.empty() || !conjunto::soDigitos(idpessoa))
        throw std::invalid_argument("Código da entidade no TCE inválido: \"" + idpessoa + "\".");
    return idpessoa;
}

} // namespace

std::string ConsultaDetalheEmpenho(const std::string& mes, const std::string& ano, const std::string& idpessoa) {
    const std::string m = "'" + MesSql(mes) + "'";
    return " SELECT B.FICHA, EXTRACT(YEAR FROM A.datae) AS \"ANOEMPENHO\", A.nempg, A.datae,    SUM(A.vadem) AS \"VADEM\", "
           "(SUM(A.VADEM) + SUM(A.SATUA)) AS \"SALDO_EMPENHADO_ANT\",    CASE      WHEN A.tpem = 'OR' AND VC.VINCODIGO IS "
           "NOT NULL THEN 4      WHEN A.tpem = 'GL' AND VC.VINCODIGO IS NOT NULL THEN 5      WHEN A.tpem = 'ES' AND "
           "VC.VINCODIGO IS NOT NULL THEN 6      WHEN A.tpem = 'GL' THEN 2      WHEN A.tpem = 'ES' THEN 3      ELSE 1    "
           "END AS \"TIPOEMPENHO\",    B.poder, B.orgao, B.unidade, B.funcao, B.subfuncao, B.programa, B.projativ,    "
           "A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, A.SUBDESDOBRO AS \"DETALHE\",    CASE      WHEN "
           "D.codtip = 1 THEN 3      WHEN D.CODTIP = 2 THEN 2    END AS \"TIPODOC\",    "
           "REPLACE(REPLACE(REPLACE(D.insmf,'.',''),'-',''),'/','') AS \"CNPJCREDOR\",    A.CODIF, A.VINCODIGO AS "
           "\"FONTE\",    (SELECT MEXER FROM CADCLI) AS \"ANO_APLIC\",    CASE WHEN A.ELEMENTO IN ('71','91') THEN 'S' "
           "ELSE 'N' END AS \"AFETOU_PAT\",    SUBSTRING(A.produ FROM 1 FOR 255) AS \"HISTORICO\",    EXTRACT(MONTH FROM "
           "A.datae) AS \"MESCOMPETENCIA\", EXTRACT(YEAR FROM A.datae) AS \"ANOCOMPETENCIA\",    B.COMPFR_STN  FROM DESPES "
           "A  INNER JOIN desdis B ON B.FICHA = A.ficha  INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA  INNER JOIN "
           "DESFOR D ON D.CODIF = A.CODIF  LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = A.VINGRUPO AND VC.VINCODIGO = "
           "A.VINCODIGO AND VC.FILTROPADRAO LIKE '%COVID19%'  WHERE B.extra = 'N'    AND A.vadem > 0    AND EXTRACT(MONTH "
           "FROM A.DATAE) = " +
           m + "   AND EXTRACT(YEAR FROM A.DATAE) = " + conjunto::anoSql(ano) + "   AND C.codaudesp = " + entidadeSql(idpessoa) +
           " GROUP BY 1,2,3,4,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30 order by 4,3";
}

} // namespace voral::validation
