// The set rules of the Contábil check: commitments, liquidations and payments against the
// ledger, the fiscal documents of each liquidation, the carried-over commitments of the
// opening, and the agreements.
#include "db/QueryDataset.h"
#include "shell/BaseDados.h"
#include "validation/ConsultasArquivos.h"
#include "validation/UMsgRegras.h"
#include "validation/VerificacoesComum.h"
#include "validation/VerificacoesConjunto.h"

namespace voral::validation {

using namespace conjunto;

namespace {

std::string mesNumero(const std::string& mes) { return std::to_string(std::stoi(MesSql(mes))); }

// Liquidations of the entity in the month and year counted by rule 5179: not processed
// carry-overs, from budget lines of the year or from carried-over lines of account 3211.
// `juncao` joins more tables to the liquidation L.
std::string liquidacoesDoMes(const std::string& mes, const std::string& ano, const std::string& juncao = {}) {
    return " FROM VIEWLIQ L INNER JOIN DESPES E ON E.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = E.FICHA "
           "INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA" + juncao + " WHERE T.CODAUDESP = ? AND EXTRACT(MONTH FROM L.DATAE) = " +
           mesNumero(mes) + " AND EXTRACT(YEAR FROM L.DATAE) = " + anoSql(ano) + " AND COALESCE(D.RPROC,'N') = 'N'";
}
const char* kExtra5179 = " AND (D.EXTRA = 'N' OR (D.EXTRA = 'S' AND D.BALCO STARTING WITH '3211'))";

} // namespace

bool VerificacoesConjunto::Convenio_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    const std::string A = "Convenio";
    bool achou = false;
    // Agreements of the month that the sequence update has not numbered yet.
    db::Dataset semSeq = abrir("SELECT C.CONVENIO FROM CADCONV C INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
                               "WHERE T.CODAUDESP = ? AND EXTRACT(MONTH FROM C.DATA) = " +
                                   mesNumero(mes) + " AND EXTRACT(YEAR FROM C.DATA) = " + anoSql(ano) +
                                   " AND C.SEQ_ORDCRO IS NULL AND COALESCE(C.PR_CODSIT,'') = ''",
                               {idpessoa});
    if (!semSeq.isEmpty()) {
        msg_.Log(A, "Atualização de código sequencial para o arquivo não foi realizado. ", 1,
                 "Execute o procedimento de atualização de sequência de códigos para o mês " + mes + "." + CR +
                     "MÓDULO VORAL - ATU. SEQUÊNCIAS - CONVÊNIOS");
        achou = true;
    }
    db::Dataset ds = abrir("SELECT C.CONVENIO, C.TIPOESFERA FROM CADCONV C INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
                           "WHERE T.CODAUDESP = ? AND COALESCE(C.PR_CODSIT,'') = '' ORDER BY C.CONVENIO",
                           {idpessoa});
    aguarde("CRIAR", "Convênios");
    aguarde("TOTAL", "", ds.recordCount());
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        const std::string e = texto(ds, "TIPOESFERA");
        if (e == "E" || e == "M" || e == "X" || e == "F") continue;
        msg_.Log(A, "Tipo de Esfera não informado ou não existe na tabela padrão TipoEsferaGoverno do TCE. ", ds.recNo(),
                 "MÓDULO CONTAS - CADASTRO DE CONVÊNIO (CONVÊNIO Nº " + texto(ds, "CONVENIO") + ")");
        achou = true;
    }
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::Empenho_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    aguarde("CRIAR", "Empenho");
    aguarde("TOTAL", "", 1);
    const db::Decimal modulo = soma("SELECT COALESCE(SUM(E.VADEM), 0) AS TOTAL FROM DESPES E INNER JOIN DESDIS D ON D.FICHA = "
                                    "E.FICHA INNER JOIN DESFOR F ON F.CODIF = E.CODIF INNER JOIN TABEMPRESA T ON T.EMPRESA = "
                                    "D.EMPRESA WHERE T.CODAUDESP = ? AND D.EXTRA = 'N' AND EXTRACT(MONTH FROM E.DATAE) = " +
                                        mesNumero(mes) + " AND EXTRACT(YEAR FROM E.DATAE) = " + anoSql(ano),
                                    {idpessoa});
    const bool a = comparar(modulo, TotalDiario(idpessoa, "6221301", true, mes, " AND C.EVENTO IN ('2.R.001','2.R.002')"),
                            {"Empenho", "REGRA 5174: A soma do valor dos Empenhos com o valor ",
                             " do total de (Créditos - Débitos) da conta 6.2.2.1.3.01 (CRÉDITO EMPENHADO A LIQUIDAR) ",
                             "a conta iniciada com 6.2.2.1.3.01", "os valores Empenhados do Módulo Contas. "});
    aguarde("DESTRUIR");
    return a;
}

bool VerificacoesConjunto::Liquidacao_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    aguarde("CRIAR", "Liquidação");
    aguarde("TOTAL", "", 2);
    const std::string base = "SELECT COALESCE(SUM(L.VADEM), 0) AS TOTAL" + liquidacoesDoMes(mes, ano);
    bool achou = comparar(soma(base + kExtra5179, {idpessoa}),
                          TotalDiario(idpessoa, std::vector<std::string>{"6221303", "6313"}, true, mes,
                                      " AND C.EVENTO IN ('3.R.004','3.R.009','3.R.018','3.R.023','3.R.054')"),
                          {"Empenho", "REGRA 5179: A soma das Liquidações com o valor ",
                           " do total de (Créditos - Débitos) da conta 6.2.2.1.3.03 (CRÉDITO EMPENHADO LIQUIDADO A PAGAR) ",
                           "as contas iniciadas com 6.2.2.1.3.03 ou 6.3.1.3",
                           "a movimentação de Liquidação para o mês de referência dentro do Módulo Contas. ", " é diferente ",
                           " e conta 6.3.1.3 (RP NÃO PROCESSADOS LIQUIDADOS A PAGAR) com o valor "});
    // The ledger side takes only the liquidation event, not the reversals booked on the same
    // account with events of their own: the module side takes the liquidations alone.
    achou |= comparar(soma(base + " AND D.EXTRA = 'S' AND D.BALCO STARTING WITH '3211' AND L.VADEM > 0", {idpessoa}),
                      TotalDiario(idpessoa, "6313", true, mes, " AND C.EVENTO = '3.R.054'"),
                      {"Empenho", "REGRA 5180: A soma da Liquidações de Restos a Pagar com o valor ",
                       " do total de (Créditos - Débitos) da conta 6.3.1.3 (RP NÃO PROCESSADOS LIQUIDADOS A PAGAR) ",
                       "a conta iniciada com 6.3.1.3",
                       "a movimentação de Liquidação de RAP para o mês de referência dentro do Módulo Contas. "});
    achou |= documentosDaLiquidacao(idpessoa, mes, ano, false);
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::EstornoLiquidacao_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    aguarde("CRIAR", "Estorno de Liquidação");
    const bool achou = documentosDaLiquidacao(idpessoa, mes, ano, true);
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::documentosDaLiquidacao(const std::string& idpessoa, const std::string& mes, const std::string& ano,
                                                  bool estorno) {
    // Reversals are the negative amounts, of the liquidation and of its documents alike.
    const std::string sinal = estorno ? " < 0" : " > 0";
    const std::string filtro = kExtra5179 + std::string(" AND L.VADEM") + sinal;
    db::Dataset liq = abrir("SELECT L.PKEMP, L.NUMSUB, E.NEMPG, E.TPEM, L.VADEM AS VALIQ" + liquidacoesDoMes(mes, ano) + filtro,
                            {idpessoa});
    liq.setIndexFields("PKEMP;NUMSUB");
    // A document type that is not a number must not end the query: compared as text.
    const std::string tipoFiscal = " AND COALESCE(TRIM(F.TIPODOC),'') <> '1'";
    const std::string chave = " GROUP BY L.PKEMP, L.NUMSUB, L.LIQSEQ_ORDCRONOL";
    db::Dataset docs = abrir(
        "SELECT L.PKEMP, L.NUMSUB, L.LIQSEQ_ORDCRONOL, CAST('NOTAS DA LIQUIDAÇÃO' AS VARCHAR(40)) AS TABELA, "
        "SUM(N.VALOR) AS VALORNOTA" +
            liquidacoesDoMes(mes, ano, " INNER JOIN NOTA N ON N.PKEMP = L.PKEMP AND N.NUMSUB = L.NUMSUB") + filtro +
            " AND N.VALOR" + sinal + chave +
            " UNION ALL SELECT L.PKEMP, L.NUMSUB, L.LIQSEQ_ORDCRONOL, "
            "CAST('DOCUMENTOS FISCAIS DA LIQUIDAÇÃO' AS VARCHAR(40)), SUM(F.VALORDOC)" +
            liquidacoesDoMes(mes, ano, " INNER JOIN VIEWLIQ_DOCFISCAL F ON F.PKEMP = L.PKEMP AND F.NUMSUB = L.NUMSUB") +
            filtro + " AND F.VALORDOC" + sinal + tipoFiscal + chave +
            " UNION ALL SELECT L.PKEMP, L.NUMSUB, L.LIQSEQ_ORDCRONOL, CAST('LIQUIDAÇÕES' AS VARCHAR(40)), L.VADEM" +
            liquidacoesDoMes(mes, ano) + filtro +
            " AND NOT EXISTS (SELECT 1 FROM NOTA N WHERE N.PKEMP = L.PKEMP AND N.NUMSUB = L.NUMSUB AND N.VALOR" + sinal +
            ") AND NOT EXISTS (SELECT 1 FROM VIEWLIQ_DOCFISCAL F WHERE F.PKEMP = L.PKEMP AND F.NUMSUB = L.NUMSUB "
            "AND F.VALORDOC" + sinal + tipoFiscal + ")",
        {idpessoa, idpessoa, idpessoa});
    aguarde("TOTAL", "", docs.recordCount());
    bool achou = false;
    for (docs.first(); !docs.eof(); docs.next()) {
        aguarde("INC");
        if (!liq.findKey({docs.field("PKEMP"), docs.field("NUMSUB")})) continue;
        const db::Decimal nota = docs.field("VALORNOTA").asDecimal(), valor = liq.field("VALIQ").asDecimal();
        if (nota.rescaled(4) == valor.rescaled(4)) continue;
        const std::string d = estorno ? "REGRA 5182: A soma dos documentos fiscais do Estorno da Liquidação com o valor " +
                                            FormatarValor(db::Value(nota)) + CR + " é diferente do Estorno da liquidação com o valor " +
                                            FormatarValor(db::Value(valor)) + "."
                                      : "REGRA 5181: A soma dos documentos fiscais da Liquidação com o valor " +
                                            FormatarValor(db::Value(nota)) + CR + " é diferente da liquidação com o valor " +
                                            FormatarValor(db::Value(valor)) + ".";
        msg_.Log(estorno ? "Liquidacao" : "Empenho", d, docs.recNo(),
                 " Verifique os documentos fiscais da liquidação do módulo Contas.\rMÓDULO CONTAS - LIQUIDAÇÕES \r (EMPENHO Nº: " +
                     texto(liq, "NEMPG") + " TIPO: '" + texto(liq, "TPEM") + "' " + " LIQUIDAÇÃO Nº: " + texto(liq, "NUMSUB") + ")");
        achou = true;
    }
    return achou;
}

bool VerificacoesConjunto::Pagamento_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    aguarde("CRIAR", "Pagamento");
    aguarde("TOTAL", "", 2);
    // The accounts paid net the reversals (a reversal debits them back), so the payments of the
    // month are summed with their reversals, the negative amounts: a month with a reversal is
    // not a difference.
    const std::string base =
        "SELECT COALESCE(SUM(P.VALOR), 0) AS TOTAL FROM RATEIO_PAGAMENTO P INNER JOIN DESCON B ON B.CONTA = P.CONTA "
        "INNER JOIN DESPES E ON E.PKEMP = P.PKEMP INNER JOIN DESDIS D ON D.FICHA = E.FICHA "
        "INNER JOIN DESSUB S ON S.PKEMP = P.PKEMP AND S.NUMSUB = P.NUMSUB "
        "INNER JOIN VIEWLIQ L ON L.PKEMP = P.PKEMP AND L.NUMSUB = S.NUMLIQ "
        "INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA WHERE T.CODAUDESP = ? "
        "AND EXTRACT(MONTH FROM P.DTLAN) = " +
        mesNumero(mes) + " AND EXTRACT(YEAR FROM P.DTLAN) = " + anoSql(ano);
    const char* passo = "a movimentação de pagamento para o mês de referência dentro do Módulo Contas. ";
    bool achou = comparar(soma(base + " AND D.EXTRA = 'N'", {idpessoa}), TotalDiario(idpessoa, "6221304", true, mes),
                          {"Pagamento", "REGRA 5197: A soma dos Pagamentos com o valor ",
                           " do total de (Créditos - Débitos) da conta 6.2.2.1.3.04 (CRÉDITO EMPENHADO PAGO) ",
                           "a conta iniciada com 6.2.2.1.3.04", passo});
    achou |= comparar(soma(base + " AND D.EXTRA = 'S' AND D.BALCO STARTING WITH '3211'", {idpessoa}),
                      TotalDiario(idpessoa, std::vector<std::string>{"6314", "6322"}, true, mes),
                      {"Pagamento", "REGRA 5198: A soma dos Pagamentos de RAP com o valor ",
                       " do total de (Créditos - Débitos) das contas 6.3.1.4 (RAP NÃO PROCESSADO PAGO) e 6.3.2.2 (RAP "
                       "PROCESSADO PAGO) ",
                       "as contas iniciadas com 6.3.1.4 e 6.3.2.2", passo});
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::MovimentoContabilMensal_INCONS(const std::string& idpessoa, const std::string& mes,
                                                          const std::string& ano) {
    const std::string A = "MovimentoContabilMensal";
    const std::string m = mesNumero(mes);
    db::Dataset modulo =
        abrir("SELECT COALESCE(SUM(CASE WHEN D.RPROC = 'S' THEN E.VADEM END), 0) AS VALOR_PROC, "
              "COALESCE(SUM(CASE WHEN D.RPROC = 'N' THEN E.VADEM END), 0) AS VALOR_NPROC FROM DESPES E "
              "INNER JOIN DESDIS D ON D.FICHA = E.FICHA INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA "
              "WHERE T.CODAUDESP = ? AND D.EXTRA = 'S' AND D.BALCO LIKE '3211%' AND E.VADEM > 0 "
              "AND EXTRACT(MONTH FROM E.DT_INSERIR) = " +
                  m + " AND EXTRACT(YEAR FROM E.DT_INSERIR) = " + anoSql(ano),
              {idpessoa});
    modulo.first();
    db::Dataset diario =
        abrir("SELECT CASE SUBSTRING(C.BALCO FROM 1 FOR 3) WHEN '531' THEN 'NPROC' ELSE 'PROC' END AS TIPO, "
              "CAST(SUM(C.DEBIT) AS NUMERIC(14,2)) - CAST(SUM(C.CREDI) AS NUMERIC(14,2)) AS TOTAL_DIARIO "
              "FROM CONDIA_TCE C INNER JOIN TABEMPRESA T ON T.EMPRESA = C.UG WHERE T.CODAUDESP = ? "
              "AND EXTRACT(MONTH FROM C.DATAE) = " +
                  m + " AND EXTRACT(YEAR FROM C.DATAE) = " + anoSql(exercicio) +
                  " AND C.IE IN (0, 1) AND SUBSTRING(C.BALCO FROM 1 FOR 3) IN ('531', '532') GROUP BY 1 ORDER BY 1",
              {idpessoa});
    aguarde("CRIAR", "Movimento Contábil Mensal.");
    aguarde("TOTAL", "", diario.recordCount());
    bool achou = false;
    for (diario.first(); !diario.eof(); diario.next()) {
        aguarde("INC");
        const bool nproc = texto(diario, "TIPO") == "NPROC";
        const db::Decimal valor = modulo.eof() ? db::Decimal() : modulo.field(nproc ? "VALOR_NPROC" : "VALOR_PROC").asDecimal();
        const db::Decimal total = diario.field("TOTAL_DIARIO").asDecimal();
        if (valor.rescaled(4) == total.rescaled(4)) continue;
        const std::string conta = nproc ? "5.3.1" : "5.3.2";
        msg_.Log(A,
                 std::string(nproc ? "REGRA 5107: A soma dos empenhos de Restos a Pagar Não Processados \r com o valor "
                                   : "REGRA 5108: A soma dos empenhos de Restos a Pagar Processados \r com o valor ") +
                     TextoMoeda(valor) + " é diferente " + CR +
                     (nproc ? " do total de (Débitos - Créditos) das contas 5.3.1 (Inscrição de RAP Não Processado) com o valor "
                            : " do total de (Débitos - Créditos) das contas 5.3.2 (Inscrição de RAP Processado) com o valor ") +
                     TextoMoeda(total) + " contabilizados " + CR + " no módulo Diário para o Saldo de Balanço.",
                 diario.recNo(),
                 " 1 - Verifique os valores informados de Débito e Crédito para as contas iniciadas com " + conta +
                     " \rdo módulo Diário Razão.\r 2 - Verifique os movimentos de empenhos de Restos a Pagar. ");
        achou = true;
    }
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::DetalheEmpenho_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    // The file's own rows in the file's order: record N is line N of "DetalheEmpenho".
    db::Dataset ds = abrir(ConsultaDetalheEmpenho(mes, ano, idpessoa));
    RegrasTMSG regras(msg_);
    aguarde("CRIAR", "Detalhe do Empenho.");
    aguarde("TOTAL", "", ds.recordCount());
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        achou |= regras.DetalheEmpenho_MSG(LinhaDataset(ds));
    }
    aguarde("DESTRUIR");
    return achou;
}

} // namespace voral::validation
