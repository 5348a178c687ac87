// The set rules over the plan's movements (programmes, indicators, actions) and the plan's
// goals, run by the Planejamento check for a municipality.
#include "db/QueryDataset.h"
#include "shell/BaseDados.h"
#include "validation/UMsgRegras.h"
#include "validation/VerificacoesComum.h"
#include "validation/VerificacoesConjunto.h"

#include <set>

namespace voral::validation {

using namespace conjunto;

namespace {

bool emTabela(const std::string& v, const std::vector<std::string>& tabela) {
    return std::find(tabela.begin(), tabela.end(), v) != tabela.end();
}

bool inteiroEm(const db::Value& v, std::initializer_list<long long> conjunto) {
    const auto n = inteiro(v);
    return n && std::find(conjunto.begin(), conjunto.end(), *n) != conjunto.end();
}

// The movements of the entity in the month and year, as the court-numbered tables hold them.
std::string doMes(const std::string& alias, const std::string& mes, const std::string& ano) {
    return " AND EXTRACT(MONTH FROM " + alias + ".DTMOV) = " + std::to_string(std::stoi(MesSql(mes))) +
           " AND EXTRACT(YEAR FROM " + alias + ".DTMOV) = " + anoSql(ano);
}

// The plan's movements of the month as the sequence update selects them: the items registered
// with the plan ("NV", January only; actions also in their send month), those included by an
// alteration law that takes effect in the month ("IN") and the alterations of such a law. The
// query answers one row when there is any. `item` is the plan's table of the item, `alteracao`
// its table of alterations; `entidade` restricts both to the entity's items (actions carry
// their entity, programmes and goals belong to the whole plan) and then takes the court code
// as a parameter, once per branch.
std::string movimentosDoPlano(const char* item, const char* alteracao, bool entidade, const std::string& mes,
                              const std::string& ano) {
    const std::string m = MesSql(mes);
    const std::string lei = " AND EXTRACT(MONTH FROM L.DTINIALT) = " + std::to_string(std::stoi(m)) +
                            " AND EXTRACT(YEAR FROM L.DTINIALT) = " + anoSql(ano);
    const std::string daEntidade = entidade ? " INNER JOIN TABEMPRESA E ON E.EMPRESA = I.EMPRESA" : "";
    const std::string codigo = entidade ? " AND E.CODAUDESP = ?" : "";
    std::string registrados = m == "01" ? "1 = 1" : "1 = 0";
    if (entidade) registrados = "(" + registrados + " OR I.ENVIOTCE = '" + m + "')";
    return std::string("SELECT FIRST 1 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM ") + item + " I" + daEntidade +
           " WHERE COALESCE(I.TIPO_LANC, 'NV') <> 'IN' AND " + registrados + codigo + ") OR EXISTS (SELECT 1 FROM " + item +
           " I" + daEntidade + " INNER JOIN PPA_CADASTRO L ON L.CODLEI = I.CODLEI WHERE I.TIPO_LANC = 'IN'" + codigo + lei +
           ") OR EXISTS (SELECT 1 FROM " + alteracao + " X" +
           (entidade ? std::string(" INNER JOIN ") + item + " I ON I.CODACAO = X.CODACAO" + daEntidade : std::string()) +
           " INNER JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI WHERE 1 = 1" + codigo + lei + ")";
}

} // namespace

bool VerificacoesConjunto::MovimentoIndicador_INCONS(const std::string& idpessoa, const std::string& mes,
                                                     const std::string& ano) {
    const std::string A = "MovimentoIndicador";
    db::Dataset ds = abrir("SELECT M.CODMETA AS INDICADOR, M.TIPOINDICADOR AS TIPOINDIC, M.TIPONATUREZA AS NATURINDIC, "
                           "M.NOTA AS JUSTIFICA, M.MEDIDA, M.PUBLICOALVO AS TCE_PUBLICO, P.PROGRAMA, M.CODLEI, "
                           "M.TIPOMOV AS IDTIPOMOVIMENTO FROM PR_MOVIMENTOINDICADOR M "
                           "INNER JOIN PPA_METAS G ON G.CODMETA = M.CODMETA INNER JOIN PPA_PROGRAMA P ON P.CODPROG = G.CODPROG "
                           "WHERE M.IDPESSOA = ?" +
                               doMes("M", mes, ano) + " ORDER BY M.SEQ_ORDCRO, M.CODMETA",
                           {idpessoa});
    aguarde("CRIAR", "Movimento de Indicador.");
    aguarde("TOTAL", "", ds.recordCount());
    if (semSequencia(ds, A, "MOVIMENTO INDICADOR", "PR_MOVIMENTOINDICADOR", idpessoa, mes,
                     movimentosDoPlano("PPA_METAS", "PPA_METAALT", false, mes, ano), {})) {
        aguarde("DESTRUIR");
        return true;
    }
    static const std::set<std::string> combinacoes = {"1E", "2E", "3E", "4E", "5S", "6S", "7H", "8H", "9H", "10H", "11H", "999O"};
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        const int n = ds.recNo();
        const std::string lei = texto(ds, "CODLEI"), programa = texto(ds, "PROGRAMA"), indicador = texto(ds, "INDICADOR");
        if (!combinacoes.count(aparar(texto(ds, "TIPOINDIC")) + aparar(texto(ds, "NATURINDIC")))) {
            msg_.Log(A,
                     "ERRO 16: A combinação entre Tipo de Indicador e Natureza do Indicador não existe na tabela padrão do "
                     "TCE. \rTabela padrão TCE TipoXNaturezaIndicador",
                     n,
                     "MÓDULO PPA - CADASTRO DE PROGRAMAS DO PPA/LDO - (CÓDIGO LEI Nº " + lei + ", PROGRAMA Nº " + programa +
                         ", META (INDICADOR) Nº " + indicador + ")");
            achou = true;
        }
        const std::string advPublico =
            "MÓDULO PPA - CADASTRO DE PROGRAMAS E METAS DO PPA \r(PROGRAMA Nº " + programa + ", INDICADOR Nº " + indicador + ")";
        const db::Value publico = ds.field("TCE_PUBLICO");
        if (publico.asString().empty()) {
            msg_.Log(A, "ERRO 17: O tipo do público alvo não foi informado no cadastro.", n, advPublico);
            achou = true;
        } else if (const auto p = inteiro(publico); !p || *p < 1 || *p > 10) {
            // A value that is not a number does not exist in the table either.
            msg_.Log(A, "ERRO 17: O tipo do público alvo não existe na tabela padrão do TCE.\rTabela padrão TCE TipoPublicoAlvo",
                     n, advPublico);
            achou = true;
        }
        if (texto(ds, "IDTIPOMOVIMENTO") == "1" && aparar(texto(ds, "JUSTIFICA")).empty()) {
            msg_.Log(A, "ERRO 19: Não foi informado a justificativa na lei ligada ao indicador e programa. ", n,
                     "MÓDULO PPA - CADASTRO DE LEI DO PPA/LDO (CÓDIGO LEI Nº " + lei + ", PROGRAMA Nº " + programa + ")");
            achou = true;
        }
        if (!emTabela(texto(ds, "MEDIDA"), MEDIDA_TCE)) {
            msg_.Log(A, "ERRO 1457: Tipo de unidade de medida não informado ou não existe na tabela padrão do TCE. ", n,
                     "MÓDULO PPA - CADASTRO DE UNIDADE DE MEDIDA (CÓDIGO LEI Nº " + lei + ", PROGRAMA Nº " + programa +
                         ", META (INDICADOR) Nº " + indicador + ")");
            achou = true;
        }
    }
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::MovimentoPrograma_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    const std::string A = "MovimentoPrograma";
    db::Dataset ds = abrir("SELECT M.PROGRAMA, M.CODLEI, M.FINALISTICO, M.TIPOMOV AS IDTIPOMOVIMENTO, M.NOTA AS JUSTIFICA "
                           "FROM PR_MOVIMENTOPROGRAMA M WHERE M.IDPESSOA = ?" +
                               doMes("M", mes, ano) + " ORDER BY M.SEQ_ORDCRO, M.PROGRAMA",
                           {idpessoa});
    aguarde("CRIAR", "Movimento de Programa.");
    aguarde("TOTAL", "", ds.recordCount());
    if (semSequencia(ds, A, "MOVIMENTO PROGRAMA", "PR_MOVIMENTOPROGRAMA", idpessoa, mes,
                     movimentosDoPlano("PPA_PROGRAMA", "PPA_PROGALT", false, mes, ano), {})) {
        aguarde("DESTRUIR");
        return true;
    }
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        const std::string ident = " (CÓDIGO LEI Nº " + texto(ds, "CODLEI") + ", PROGRAMA Nº " + texto(ds, "PROGRAMA") + ")";
        if (texto(ds, "IDTIPOMOVIMENTO") == "1" && aparar(texto(ds, "JUSTIFICA")).empty()) {
            msg_.Log(A, "ERRO 5: Não foi informado a justificativa na lei do programa. ", ds.recNo(),
                     "CADASTRO DE LEI DO PPA/LDO" + ident);
            achou = true;
        }
        const std::string fin = texto(ds, "FINALISTICO");
        if (fin != "S" && fin != "N") {
            msg_.Log(A, "ERRO 10: Valor inválido para o programa finalístico.", ds.recNo(), "CADASTRO DE PROGRAMA DO PPA/LDO" + ident);
            achou = true;
        }
    }
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::MovimentoAcao_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    const std::string A = "MovimentoAcao";
    db::Dataset ds = abrir("SELECT P.PROGRAMA, G.PROJATIV, T.UNIDADE, M.CODACAO, M.CODLEI, M.NATUREZA AS NATUREZAACAO, "
                           "M.TIPOEXECUCAO AS TIPOEXEC, M.TIPOACAO, M.CODPRODUTO, M.MEDIDA, M.NOTA AS JUSTIFICA, "
                           "M.TIPOMOV AS IDTIPOMOVIMENTO FROM PR_MOVIMENTOACAO M INNER JOIN PPA_ACOES G ON G.CODACAO = M.CODACAO "
                           "INNER JOIN PPA_PROGRAMA P ON P.CODPROG = G.CODPROG INNER JOIN TABPROJATIV T ON T.PROJATIV = "
                           "G.PROJATIV WHERE M.IDPESSOA = ?" +
                               doMes("M", mes, ano) + " ORDER BY M.SEQ_ORDCRO, M.CODACAO",
                           {idpessoa});
    aguarde("CRIAR", "Movimento de Ação.");
    aguarde("TOTAL", "", ds.recordCount());
    if (semSequencia(ds, A, "MOVIMENTO AÇÃO", "PR_MOVIMENTOACAO", idpessoa, mes,
                     movimentosDoPlano("PPA_ACOES", "PPA_ACAOALT", true, mes, ano), {idpessoa, idpessoa, idpessoa})) {
        aguarde("DESTRUIR");
        return true;
    }
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        const int n = ds.recNo();
        const std::string programa = texto(ds, "PROGRAMA"), acao = texto(ds, "CODACAO");
        const auto log = [&](const std::string& arquivo, const std::string& d, const std::string& r) {
            msg_.Log(arquivo, d, n, r);
            achou = true;
        };
        const std::string suporte = "MÓDULO PPA - INFORMAR IMEDIATAMENTE O SUPORTE DA QUENTARA.\r(PROGRAMA Nº " + programa +
                                    ", AÇÃO Nº " + acao + ")";
        if (!emTabela(texto(ds, "MEDIDA"), MEDIDA_TCE))
            log(A, "Tipo de unidade de medida não informado ou não existe na tabela padrão do TCE. ",
                "MÓDULO PPA - CADASTRO DE UNIDADE DE MEDIDA (SIGLA " + texto(ds, "UNIDADE") + ")");
        if (texto(ds, "CODPRODUTO").empty())
            log(A, "ERRO 36: O código da Natureza da Ação não existe na tabela padrão do TCE. ",
                "MÓDULO PPA - CADASTRO DE PROJETO E ATIVIDADE.\r(PROGRAMA Nº " + programa + ", AÇÃO Nº " + acao +
                    ", PROJETO ATIVIDADE Nº " + texto(ds, "PROJATIV") + ")");
        // Codes that are not numbers are outside the court's tables: findings, not failures.
        if (!texto(ds, "NATUREZAACAO").empty() && !inteiroEm(ds.field("NATUREZAACAO"), {1, 2, 3, 99}))
            log(A, "ERRO 36: O código da Natureza da Ação não existe na tabela padrão do TCE.\rTabela padrão TCE NaturezaAcao",
                suporte);
        if (!inteiroEm(ds.field("TIPOEXEC"), {1, 2, 99}))
            log(A,
                "ERRO 37: O código do Tipo de Execução da Ação não existe na tabela padrão do TCE.\rTabela padrão TCE "
                "TipoExecucaoAcao",
                suporte);
        if (!inteiroEm(ds.field("TIPOACAO"), {1, 2, 3, 4, 5, 6, 7, 99}))
            log(A, "ERRO 38: O código do Tipo da Ação não existe na tabela padrão do TCE.\rTabela padrão TCE TipoAcao", suporte);
        if (texto(ds, "IDTIPOMOVIMENTO") == "1" && aparar(texto(ds, "JUSTIFICA")).empty())
            log("MovimentoPrograma", "ERRO 41: Não foi informado a justificativa na lei do programa. ",
                "CADASTRO DE LEI DO PPA/LDO (CÓDIGO LEI Nº " + texto(ds, "CODLEI") + ", PROGRAMA Nº " + programa +
                    ", AÇÃO Nº " + acao + ")");
    }
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::MovimentoAcaoAno_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    const std::string titulo = "Aguarde: Verificando Inconsistências";
    aguardeTitulo("CRIAR", "Movimento das Ações Anuais.", 0, titulo);
    aguardeTitulo("TOTAL", "", 1, titulo);
    const std::string m = std::to_string(std::stoi(MesSql(mes)));
    const db::Decimal diario =
        soma("SELECT COALESCE(CAST(SUM(COALESCE(C.DEBIT,0)) AS NUMERIC(14,2)) - CAST(SUM(COALESCE(C.CREDI,0)) AS "
             "NUMERIC(14,2)),0) AS TOTAL FROM CONDIA_TCE C INNER JOIN TABEMPRESA T ON T.EMPRESA = C.UG WHERE "
             "T.CODAUDESP = ? AND C.IE = 2 AND C.BALCO LIKE '511%' AND EXTRACT(MONTH FROM C.DATAE) = " +
                 m + " AND EXTRACT(YEAR FROM C.DATAE) = " + anoSql(exercicio),
             {idpessoa});
    // The plan's yearly amounts of the actions moved in the month, by the plan's first year.
    db::Dataset plano = abrir("SELECT L.ANOINI, SUM(G.ANO1) AS ANO1, SUM(G.ANO2) AS ANO2, SUM(G.ANO3) AS ANO3, "
                              "SUM(G.ANO4) AS ANO4 FROM PR_MOVIMENTOACAO M INNER JOIN PPA_ACOES G ON G.CODACAO = M.CODACAO "
                              "INNER JOIN PPA_CADASTRO L ON L.CODLEI = G.CODLEI AND L.MODULO = 'PPA' WHERE M.IDPESSOA = ?" +
                                  doMes("M", mes, ano) + " GROUP BY L.ANOINI",
                              {idpessoa});
    db::Decimal total;
    plano.first();
    if (!plano.eof()) {
        const auto inicio = inteiro(plano.field("ANOINI"));
        const auto exerc = inteiro(db::Value(anoSql(ano)));
        if (inicio && exerc && *exerc >= *inicio && *exerc <= *inicio + 3) {
            const char* colunas[] = {"ANO1", "ANO2", "ANO3", "ANO4"};
            total = plano.field(colunas[*exerc - *inicio]).asDecimal();
        }
    }
    aguardeTitulo("INC", "", 0, titulo);
    bool achou = false;
    if (total.rescaled(4) != diario.rescaled(4)) {
        msg_.Log("MovimentoAcaoAno",
                 "REGRA 5031: A soma de todas as ações do PPA de " + FormatarValor(db::Value(total)) +
                     " é diferente do total de (Débitos - Créditos) " + FormatarValor(db::Value(diario)) +
                     " contabilizados no módulo Diário para a conta 5.1.1 - PPA-APROVADO.",
                 1,
                 "1 - Verifique os valores informados para as ações do PPA e os valores informados de Débito e Crédito para as "
                 "contas 5.1.1 do módulo Diário Razão.\r2 - Execute a atualização de sequência para a opção Movimento Acão "
                 "no Módulo VORAL. \rMÓDULO PPA - CADASTRO DE AÇÕES/PROGRAMAS DO PPA E MÓDULO DIÁRIO RAZÃO.");
        achou = true;
    }
    aguardeTitulo("DESTRUIR", "", 0, titulo);
    return achou;
}

bool VerificacoesConjunto::MedidaEsperadaObjetivoMilenio_MSG5025() {
    aguarde("CRIAR", "Medida Esperada do Objetivo do Milênio.");
    aguarde("TOTAL", "", 1);
    db::Dataset ds = abrir("SELECT DISTINCT A.objet_milenio AS \"COD\" FROM PPA_METAS A");
    std::set<std::string> usados;
    for (ds.first(); !ds.eof(); ds.next()) usados.insert(aparar(ds.field("COD").asString()));
    bool achou = false;
    for (int n = 1; n <= 8; ++n) {
        if (usados.count(std::to_string(n))) continue;
        msg_.Log("MedidaEsperadaObjetivoMilenio",
                 "REGRA 5025: Objetivo do milênio Nº " + std::to_string(n) + " não foi cadastrado na Meta/Indicador do PPA", 0,
                 "Informe o objetivo do milênio para o indicador do PPA.\rMÓDULO PPA - CADASTRO DE METAS/PROGRAMAS DO PPA");
        achou = true;
    }
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::ProgramaXIndicador_MSG_FECHAMENTO(const std::string& idpessoa, const std::string& mes,
                                                             const std::string& ano) {
    db::Dataset ds = abrir("SELECT M.PROGRAMA FROM PR_MOVIMENTOPROGRAMA M WHERE M.FINALISTICO = 'S' AND M.IDPESSOA = ?" +
                               doMes("M", mes, ano) + " ORDER BY M.SEQ_ORDCRO, M.PROGRAMA",
                           {idpessoa});
    aguarde("CRIAR", "Programa X Indicador.");
    aguarde("TOTAL", "", ds.recordCount());
    // The programme read from each row is a parameter of the goals query, prepared once.
    db::Transaction tr = msg_.DM_TCE().DM().Conexao().begin();
    db::Statement metas =
        tr.prepare("SELECT A.CODMETA FROM PPA_METAS A INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG WHERE B.PROGRAMA = ?");
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        db::Cursor c = metas.open({ds.field("PROGRAMA")});
        const bool temMeta = c.next();
        c.close();
        if (temMeta) continue;
        msg_.Log("ProgramaXIndicador", "REGRA 5015: Programa da Lei do Plano Plurianual - PPA é Finalístico e não possui Meta informada. ",
                 ds.recNo(),
                 "Informe a meta para o programa.\rMÓDULO PPA - CADASTRO DE METAS/PROGRAMAS DO PPA (PROGRAMA Nº " +
                     texto(ds, "PROGRAMA") + ")");
        achou = true;
    }
    tr.commit();
    aguarde("DESTRUIR");
    return achou;
}

} // namespace voral::validation
