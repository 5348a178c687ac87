// The set rules of the Licitação, Patrimônio, Obras and Tesouraria checks.
#include "db/QueryDataset.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "validation/UMsgRegras.h"
#include "validation/VerificacoesComum.h"
#include "validation/VerificacoesConjunto.h"

#include <map>

namespace voral::validation {

using namespace conjunto;

namespace {

std::string doMes(const std::string& coluna, const std::string& mes, const std::string& ano) {
    return " AND EXTRACT(MONTH FROM " + coluna + ") = " + std::to_string(std::stoi(MesSql(mes))) + " AND EXTRACT(YEAR FROM " +
           coluna + ") = " + anoSql(ano);
}

} // namespace

// ---- Licitação -----------------------------------------------------------------------------

bool VerificacoesConjunto::VencedorLicitacao_INCON(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    db::Dataset ds = abrir("SELECT A.NUMLIC, A.PROCLIC, A.LICIT, D.ITEM, COALESCE(D.LOTELIC, '1') AS LOTELIC FROM CADLIC A "
                           "INNER JOIN PROLIC B ON B.NUMLIC = A.NUMLIC INNER JOIN DESFOR C ON C.CODIF = B.CODIF "
                           "INNER JOIN CADPRO L ON L.NUMLIC = A.NUMLIC AND L.CODIF = B.CODIF AND L.SUBEM >= 1 "
                           "INNER JOIN CADEST P ON P.CADPRO = L.CADPRO "
                           "INNER JOIN CADPROLIC D ON D.NUMLIC = A.NUMLIC AND D.ITEM = L.ITEMORCPED "
                           "INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA WHERE E.CODAUDESP = ?" +
                               doMes("A.DATAE", mes, ano) + " ORDER BY 2, 3, 4",
                           {idpessoa});
    aguarde("CRIAR", "Vencedor de Licitação.");
    aguarde("TOTAL", "", ds.recordCount());
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        // The winners' file writes the lot as an integer: letters and blanks, and anything else
        // an integer cannot hold ("1-A", "1/2", an empty text), are refused here.
        const std::string lote = texto(ds, "LOTELIC");
        if (!shell::IsCarac(lote) && inteiro(db::Value(lote)).has_value()) continue;
        msg_.Log("VencedorLicitacao", "CAMPO \"NÚMERO DO LOTE\" NÃO PODE SER DIFERENTE DE NÚMERO", ds.recNo(),
                 "MÓDULO COMPRAS - CADASTRO DE LICITAÇÕES \r(LICITAÇÃO Nº " + texto(ds, "PROCLIC") + CR + " MODALIDADE " +
                     texto(ds, "LICIT") + ")");
        achou = true;
    }
    aguarde("DESTRUIR");
    return achou;
}

// ---- Patrimônio ----------------------------------------------------------------------------

bool VerificacoesConjunto::SaldoAnteriorBem_INCONS(const std::string& idpessoa, const std::string& mes) {
    const std::string m = std::to_string(std::stoi(MesSql(mes))), ano = anoSql(exercicio);
    // Movements of earlier years of the assets whose current sector belongs to the entity.
    db::Dataset bens = abrir("SELECT P.CODIGO_CPL_PAT AS BALCO, SUM(M.VALOR_MOV) AS TOTAL FROM PT_CADPAT P "
                             "INNER JOIN PT_MOVBEM M ON M.CODIGO_PAT_MOV = P.CODIGO_PAT "
                             "INNER JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_PAT "
                             "INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                             "INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA_DES WHERE T.CODAUDESP = ? "
                             "AND EXTRACT(YEAR FROM M.DATA_MOV) < " +
                                 ano + " GROUP BY P.CODIGO_CPL_PAT",
                             {idpessoa});
    std::map<std::string, db::Decimal> porConta;
    for (bens.first(); !bens.eof(); bens.next()) porConta[aparar(texto(bens, "BALCO"))] = bens.field("TOTAL").asDecimal();
    const auto diario = [&](bool cMenosD, const std::string& contas) {
        const std::string valor = cMenosD ? "CAST(SUM(C.CREDI) AS NUMERIC(14,2)) - CAST(SUM(C.DEBIT) AS NUMERIC(14,2))"
                                          : "CAST(SUM(C.DEBIT) AS NUMERIC(14,2)) - CAST(SUM(C.CREDI) AS NUMERIC(14,2))";
        return abrir("SELECT C.BALCO, " + valor +
                         " AS TOTAL FROM CONDIA_TCE C INNER JOIN TABEMPRESA T ON T.EMPRESA = C.UG WHERE T.CODAUDESP = ? "
                         "AND EXTRACT(MONTH FROM C.DATAE) = " +
                         m + " AND EXTRACT(YEAR FROM C.DATAE) = " + ano +
                         " AND C.IE IN (0, 1) AND SUBSTRING(C.BALCO FROM 1 FOR 4) IN (" + contas +
                         ") GROUP BY C.BALCO ORDER BY C.BALCO",
                     {idpessoa});
    };
    db::Dataset d5075 = diario(false, "'1231', '1232', '1241', '1242', '1243'");
    db::Dataset d5076 = diario(true, "'1238', '1239', '1248', '1249'");
    aguarde("CRIAR", "Saldo Anterior dos Bens.");
    aguarde("TOTAL", "", d5075.recordCount() + d5076.recordCount());
    bool achou = false;
    const auto comparar = [&](db::Dataset& ds, const std::string& regra, const std::string& contasConselho) {
        for (ds.first(); !ds.eof(); ds.next()) {
            aguarde("INC");
            const std::string conta = aparar(texto(ds, "BALCO"));
            const auto it = porConta.find(conta);
            const db::Decimal modulo = it == porConta.end() ? db::Decimal() : it->second;
            const db::Decimal total = ds.field("TOTAL").asDecimal();
            if (modulo.rescaled(4) == total.rescaled(4)) continue;
            msg_.Log("SaldoAnteriorBem",
                     "REGRA " + regra + ": A soma da conta contábil " + conta + " com o valor " + TextoMoeda(modulo) +
                         " é diferente " + CR + " do total de (Débitos - Créditos) da conta " + conta + " com o valor " +
                         TextoMoeda(total) + " contabilizados " + CR + " no módulo Diário para o Saldo de Balanço.",
                     ds.recNo(),
                     " 1 - Verifique os valores informados de Débito e Crédito para as contas " + contasConselho +
                         " \r     do módulo Diário Razão.\r 2 - Verifique os movimentos dos bens relacionados a conta contábil " +
                         conta + " no módulo Patrimônio. " + CR +
                         " É possível que os movimentos de exercício anterior do patrimônio do KOVA não estejam iguais " + CR +
                         " aos movimentos lançados no SIM AM 2012.");
            achou = true;
        }
    };
    comparar(d5075, "5075", "1231, 1232, 1241, 1242 e 1243");
    comparar(d5076, "5076", "1238, 1239 , 1248 e 1249");
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::Bem_MSGDETALHE() {
    db::Dataset ds = abrir("SELECT DISTINCT A.codigo_tip, A.descricao_tip FROM PT_CADTIP A INNER JOIN PT_CADPAT C ON "
                           "C.CODIGO_TIP_PAT = A.CODIGO_TIP WHERE COALESCE(A.codigo_tce_tip,'') = '' ");
    aguarde("CRIAR", "Bem Patrimonial.");
    aguarde("TOTAL", "", ds.recordCount());
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        msg_.Log("Bem", "Tipo de Detalhamento do Bem não preenchido no cadastro de Tipo de Bem. \rEsse tipo está vinculado ao menos a um Bem.",
                 ds.recNo(),
                 "MÓDULO VORAL - RELACIONAMENTO DE TIPO DE BEM. \r(TIPO CÓDIGO: " + texto(ds, "codigo_tip") + CR +
                     "(TIPO NOME: " + texto(ds, "descricao_tip") + ")");
        achou = true;
    }
    aguarde("DESTRUIR");
    return achou;
}

// ---- Obras ---------------------------------------------------------------------------------

bool VerificacoesConjunto::ResponsabilidadeTecnica_MSG(const std::string& idpessoa, const std::string& mes,
                                                       const std::string& ano) {
    db::Dataset obras = abrir("SELECT A.SEQUENCIAL, A.NUMERO FROM CADOBRA A INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
                              "WHERE T.CODAUDESP = ?" +
                                  doMes("A.DATA", mes, ano) +
                                  " AND SUBSTRING(A.categoria FROM 1 FOR 2) = '2' ORDER BY A.SEQUENCIAL",
                              {idpessoa});
    aguarde("CRIAR", "Responsabilidade Técnica (Intervenções)");
    aguarde("TOTAL", "", obras.recordCount());
    // The work read from each row is a parameter of the inspectors' query, prepared once.
    db::Transaction tr = msg_.DM_TCE().DM().Conexao().begin();
    db::Statement fiscais =
        tr.prepare("SELECT REPLACE(REPLACE(REPLACE(F.CPF,'.',''),'-',''),'/','') AS CPFRESP, "
                   "REPLACE(REPLACE(REPLACE(F.CREA,'.',''),'-',''),'/','') AS CREA FROM CADOBRAFISCAL B "
                   "INNER JOIN CADFISCAL F ON F.CODIGO = B.NUMFISCAL WHERE B.NUMOBRA = ? ORDER BY B.NUMFISCAL");
    bool achou = false;
    for (obras.first(); !obras.eof(); obras.next()) {
        aguarde("INC");
        const std::string adv = "MÓDULO CONTAS - CADASTRO DE OBRAS - FISCAIS \r (OBRA Nº " + texto(obras, "NUMERO") + ")";
        db::Cursor c = fiscais.open({obras.field("SEQUENCIAL")});
        if (!c.next()) {
            msg_.Log("ResponsabilidadeTecnica",
                     "REGRA 5388: Para as obras do Tipo de Intervenção = 1 (Construção)\r é obrigatório informar o fiscal da obra.",
                     obras.recNo(), adv);
            achou = true;
            continue;
        }
        if (aparar(c.get("CPFRESP").asString()).empty()) {
            msg_.Log("ResponsabilidadeTecnica", "CPF do Responsável não informado no cadastro de fiscais de Obra.", obras.recNo(),
                     adv);
            achou = true;
        }
        if (aparar(c.get("CREA").asString()).empty()) {
            msg_.Log("ResponsabilidadeTecnica", "CREA do Responsável não informado no cadastro de fiscais de Obra.", obras.recNo(),
                     adv);
            achou = true;
        }
        c.close();
    }
    tr.commit();
    aguarde("DESTRUIR");
    return achou;
}

// ---- Tesouraria ----------------------------------------------------------------------------

bool VerificacoesConjunto::ContaBancaria_MSG() {
    bool achou = false;
    db::Dataset contas = abrir("SELECT DISTINCT A.BANCO, A.agencia, REPLACE(REPLACE(A.CONTA,'.',''),'-','') AS \"CONTA\", "
                               "A.CONTAC, A.RECUR FROM DESCON A");
    for (contas.first(); !contas.eof(); contas.next()) {
        const std::string conta = texto(contas, "CONTA");
        for (char c : conta) {
            if (c >= '0' && c <= '9') continue;
            msg_.Log("ContaBancaria", "Código Reduzido da Conta Bancária possui valor diferente de número.", contas.recNo(),
                     "MÓDULO CONTAS - CADASTRO DE CONTA CORRENTE \r (BANCO Nº: " + texto(contas, "BANCO") +
                         " AGÊNCIA Nº: " + texto(contas, "AGENCIA") + " CONTA RED. Nº: " + conta +
                         "  DESCRIÇÃO: " + texto(contas, "RECUR") + ")");
            achou = true;
        }
    }
    // The client's state fills a branch without one. It is read apart: a client table with
    // more than one row is a finding, not a failed query, and then no state is assumed.
    db::Dataset cliente = abrir("SELECT EST FROM CADCLI");
    db::Value estado;
    if (cliente.recordCount() > 1) {
        msg_.Log("ContaBancaria",
                 "A tabela de clientes (CADCLI) possui mais de um registro: a UF do cliente não pôde ser usada para as agências "
                 "sem UF.",
                 0, "MÓDULO KOVA8 PRINCIPAL - CADASTRO DO CLIENTE: mantenha um único registro.");
        achou = true;
    } else if (cliente.recordCount() == 1) {
        cliente.first();
        estado = cliente.field("EST");
    }
    db::Dataset ag = abrir("SELECT DISTINCT A.agencia, A.nomeagencia, A.codcidade AS \"IBGE\",  COALESCE(A.UF, CAST(? AS "
                           "VARCHAR(2))) AS \"UF\" FROM agencia A",
                           {estado});
    for (ag.first(); !ag.eof(); ag.next()) {
        const std::string adv = "MÓDULO CONTAS - CADASTRO DE CONTA CORRENTE - CADASTRO DE AGÊNCIA \r (AGÊNCIA Nº: " +
                                texto(ag, "AGENCIA") + "  DESCRIÇÃO: " + texto(ag, "NOMEAGENCIA") + ")";
        if (aparar(texto(ag, "IBGE")).empty()) {
            msg_.Log("ContaBancaria", "Código do IBGE não informado no cadastro de Agência.", ag.recNo(), adv);
            achou = true;
        }
        if (aparar(texto(ag, "UF")).empty()) {
            msg_.Log("ContaBancaria", "UF não informado no cadastro de Agência.", ag.recNo(), adv);
            achou = true;
        }
    }
    return achou;
}

} // namespace voral::validation
