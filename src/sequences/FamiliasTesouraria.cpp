// Families of the treasury module: the daily movements of the cash and bank accounts and the
// reversed payments among them. Their numbers are the "cash or bank sequence" that payments,
// realisable movements, deposits, transfers and debt copy, so they run first in a month.
//
// Rows follow the cash-book entry's date and time, then its register, then the kind of
// operation and the instalment, so that a month run again gets the same numbers.
#include "sequences/Comum.h"
#include "sequences/UDmAtualiza.h"

#include <string>
#include <vector>

namespace voral::sequences {

namespace {

using detail::mesValido;

std::string legenda(int numero) {
    for (const auto& f : CatalogoFamilias())
        if (f.numero == numero) return f.progresso;
    return "";
}

db::Value soData(const db::Value& v) {
    const auto ts = v.asTimestamp();
    return ts ? db::Value(ts->date) : db::Value();
}

// The cash-book entries of the entity's accounts (origem) in the month, on cash or on bank
// details, without the opening balances (filtro, which binds the entity once).
const char* const kOrigem = " FROM ORDCAI A "
                            "INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                            "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
                            "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD ";

std::string filtro(bool caixa, const std::string& m, const std::string& ano) {
    return std::string(" WHERE C.CODAUDESP = ? AND ") +
           (caixa ? "DD.BALCO_KOVA LIKE '3111%'" : "COALESCE(DD.BALCO_KOVA, '') NOT LIKE '3111%'") +
           " AND UPPER(COALESCE(A.NOME, '')) <> 'SALDO DE BALANCO' AND EXTRACT(MONTH FROM A.DTLAN) = " + m +
           " AND EXTRACT(YEAR FROM A.DTLAN) = " + ano + " ";
}

// Amounts as the entry has them; with a negative credit moved to the debit (receipts); with a
// negative debit moved to the credit (payments).
const char* const kBruto = "A.DEBIT AS DEBIT, A.CREDI AS CREDI";
const char* const kRecebimento = "CASE WHEN A.CREDI < 0 THEN A.DEBIT - A.CREDI ELSE A.DEBIT END AS DEBIT, "
                                 "CASE WHEN A.CREDI < 0 THEN 0 ELSE A.CREDI END AS CREDI";
const char* const kPagamento = "CASE WHEN A.DEBIT < 0 THEN 0 ELSE A.DEBIT END AS DEBIT, "
                               "CASE WHEN A.DEBIT < 0 THEN A.CREDI - A.DEBIT ELSE A.CREDI END AS CREDI";
// Retained discounts: their sum as a debit when positive, as a credit when negative.
const std::string kDescontos = "CASE WHEN SUM(Y.VALOR) >= 0 THEN SUM(Y.VALOR) ELSE 0 END AS DEBIT, "
                               "CASE WHEN SUM(Y.VALOR) < 0 THEN SUM(Y.VALOR) ELSE 0 END AS CREDI";

// A court account of the financial realisable assets: class 1 but not 111 or 114, financial.
std::string realizavel(const std::string& conta, const std::string& plano) {
    return conta + " LIKE '1%' AND " + conta + " NOT LIKE '111%' AND " + conta + " NOT LIKE '114%' AND " + plano +
           ".IDENTIFICADOR_SUP_FINAN = 'F'";
}

// Kinds of operation; TRIM keeps the one-digit kinds from coming out blank-padded to two.
std::string tipoRecebimento() {
    return "CAST(TRIM(CASE WHEN " + realizavel("P.BALCO_TCE", "K") +
           " THEN '15' WHEN P.EXTRA = 'N' THEN '1' ELSE '2' END) AS VARCHAR(2))";
}
std::string tipoPagamento() {
    return "CAST(TRIM(CASE WHEN " + realizavel("F.BALCO_TCE", "K") +
           " THEN '16' WHEN F.EXTRA = 'N' THEN '3' WHEN F.EXTRA = 'S' AND F.BALCO LIKE '3211%' THEN '6' ELSE '4' END) "
           "AS VARCHAR(2))";
}
const char* const kTipoDesconto = "CAST(CASE WHEN N.BALCO_TCE LIKE '2188%' THEN '4' WHEN F.EXTRA = 'N' THEN '3' "
                                  "WHEN F.EXTRA = 'S' AND F.BALCO LIKE '3211%' THEN '6' ELSE '4' END AS VARCHAR(2))";

// Joins of the branches.
const char* const kTransferencia = "INNER JOIN TRANSFERENCIA T ON T.NTRANSF = A.NTRANSF "
                                   "LEFT JOIN DESCON_DETALHE DO ON DO.CONTA = T.CONTAORIGEM AND DO.CONTAD = "
                                   "T.CONTADORIGEM "
                                   "LEFT JOIN DESCON_DETALHE DE ON DE.CONTA = T.CONTADESTINO AND DE.CONTAD = "
                                   "T.CONTADDESTINO ";
const char* const kRecebimentoOrdem = "INNER JOIN ORDCRE R ON R.ORDCRE = A.ORDCRE ";
const char* const kReceitas = "LEFT JOIN ORDCRE R ON R.ORDCRE = A.ORDCRE "
                              "INNER JOIN RECEIT O ON O.ORDCRE = A.ORDCRE "
                              "INNER JOIN RECDIS P ON P.FICHA = O.FICHA "
                              "LEFT JOIN CONPLA_TCE K ON K.BALCO = P.BALCO_TCE ";
const char* const kCheque = "INNER JOIN CHEQORD Q ON Q.CHEQORD = A.CHEQORD "
                            "INNER JOIN SUBORD S ON S.ORDPG = Q.ORDPG "
                            "INNER JOIN DESPES E ON E.PKEMP = S.PKEMP "
                            "INNER JOIN DESDIS F ON F.FICHA = E.FICHA "
                            "LEFT JOIN CONPLA_TCE K ON K.BALCO = F.BALCO_TCE ";
// The instalment's retained discounts whose revenue record is not a deposit. A discount cheque
// carries only the discount its apportionment row names, when it names one: an instalment
// whose discounts went out on separate cheques would otherwise count each of them once per
// cheque.
const char* const kDescontosParcela =
    "INNER JOIN DESCSUB X ON X.PKEMP = S.PKEMP AND X.NUMSUB = S.NUMSUB AND X.COMP = 'S' "
    "AND (NOT EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO RP WHERE RP.CHEQORDR = A.CHEQORD AND RP.FICHAREC IS NOT NULL) "
    "OR EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO RP WHERE RP.CHEQORDR = A.CHEQORD AND RP.FICHAREC = X.FICHA)) "
    "INNER JOIN RECDIS N ON N.FICHA = X.FICHA AND COALESCE(N.BALCO_TCE, '') NOT LIKE '2188%' ";

// Conditions of the branches.
const char* const kNaoDescontoCheque = " AND COALESCE(A.CHEQN, 'X') NOT LIKE '%DESCON%' ";
const char* const kDescontoCheque = " AND COALESCE(A.CHEQN, 'X') LIKE '%DESCON%' ";
const char* const kSemDeposito = " AND NOT (COALESCE(P.BALCO_TCE, '') LIKE '2188%' AND O.PKEMP IS NOT NULL) ";
const char* const kPagamentoComum =
    " AND Q.VALOR > 0 AND E.TRANSFENTIDADE IS NULL AND COALESCE(F.BALCO_TCE, '') NOT LIKE '2188%' ";
const char* const kPagamentoConsignacao =
    " AND Q.VALOR > 0 AND E.TRANSFENTIDADE IS NULL AND F.EXTRA = 'S' AND F.BALCO_TCE LIKE '2188%' ";

} // namespace

// 11. Daily bank movements.
void TDmAtualiza::ATUALIZA_MOVIMENTODIARIOCONTABANCARIA() {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    const std::string de = std::string(kOrigem);
    const std::string onde = filtro(false, m, ano());
    auto ramo = [&](const std::string& tipo, const std::string& pkemp, const std::string& consigna,
                    const std::string& desconto, const char* valores) {
        return "SELECT DISTINCT A.CONTA, DD.CONTAD AS IDCONTAFONTE, DD.BALCO_TCE AS CONTACONTABIL, A.DTLAN, " + tipo +
               " AS TIPO_OPER, A.REG AS ORDCAIREG, " + pkemp + ", CAST('" + consigna +
               "' AS VARCHAR(1)) AS CONSIGNA, CAST('" + desconto + "' AS VARCHAR(1)) AS DESCONTO, " + valores + de;
    };
    const std::string zero = "0 AS PKEMP, 0 AS NUMSUB";
    const std::string parcela = "S.PKEMP, S.NUMSUB";
    FamiliaTabela f;
    f.procedimento = "ATUALIZA_MOVIMENTODIARIOCONTABANCARIA";
    f.progresso = legenda(11);
    f.chave = "MOVIMENTODIARIOCONTABANCARIA";
    f.tabela = "PR_MOVIMENTODIARIOBANCO";
    f.apagar = " DELETE FROM PR_MOVIMENTODIARIOBANCO WHERE MES >= ?  AND ANO = ? AND IDPESSOA = ?";
    f.pApagar = {mes, anoInt, IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(A.CODIGO), 0) + 1 FROM PR_MOVIMENTODIARIOBANCO A WHERE A.MES < ? AND A.ANO = ? "
                "AND A.IDPESSOA = ?";
    f.pProximo = {mes, anoInt, IdPessoa};
    f.selecao =
        // Internal transfers from cash, to cash, and between two bank details.
        ramo("CAST('19' AS VARCHAR(2))", zero, "N", "N", kBruto) + kTransferencia + onde +
        "AND A.NTRANSF IS NOT NULL AND DO.BALCO_KOVA LIKE '3111%' UNION ALL " +
        ramo("CAST('18' AS VARCHAR(2))", zero, "N", "N", kBruto) + kTransferencia + onde +
        "AND A.NTRANSF IS NOT NULL AND DE.BALCO_KOVA LIKE '3111%' UNION ALL " +
        ramo("CAST('5' AS VARCHAR(2))", zero, "N", "N", kBruto) + kTransferencia + onde +
        "AND A.NTRANSF IS NOT NULL AND COALESCE(DO.BALCO_KOVA, '') NOT LIKE '3111%' AND COALESCE(DE.BALCO_KOVA, '') "
        "NOT LIKE '3111%' UNION ALL " +
        // Transfers between entities, received and paid.
        ramo("CAST('7' AS VARCHAR(2))", zero, "N", "N", kRecebimento) + kRecebimentoOrdem + onde +
        "AND A.ORDCRE IS NOT NULL AND R.TRANSFENTIDADE IS NOT NULL UNION ALL " +
        ramo("CAST('7' AS VARCHAR(2))", zero, "N", "N", kPagamento) +
        "INNER JOIN CHEQORD Q ON Q.CHEQORD = A.CHEQORD INNER JOIN SUBORD S ON S.ORDPG = Q.ORDPG "
        "INNER JOIN DESPES E ON E.PKEMP = S.PKEMP" +
        onde + "AND A.CHEQORD IS NOT NULL AND E.TRANSFENTIDADE IS NOT NULL UNION ALL " +
        // Other receipts.
        ramo(tipoRecebimento(), zero, "N", "N", kRecebimento) + kReceitas + onde +
        "AND A.ORDCRE IS NOT NULL AND R.TRANSFENTIDADE IS NULL" + kSemDeposito + "UNION ALL " +
        // Payments by cheque; of consignments; and the retained discounts.
        ramo(tipoPagamento(), parcela, "N", "N", kPagamento) + kCheque + onde + "AND A.CHEQORD IS NOT NULL" +
        kNaoDescontoCheque + kPagamentoComum + "UNION ALL " +
        ramo("CAST('17' AS VARCHAR(2))", parcela, "S", "S", kPagamento) + kCheque + onde +
        "AND A.CHEQORD IS NOT NULL" + kNaoDescontoCheque + kPagamentoConsignacao + "UNION ALL " +
        "SELECT Y.CONTA, Y.IDCONTAFONTE, Y.CONTACONTABIL, Y.DTLAN, Y.TIPO_OPER, Y.ORDCAIREG, Y.PKEMP, Y.NUMSUB, "
        "Y.CONSIGNA, Y.DESCONTO, " +
        kDescontos + " FROM (SELECT A.CONTA, DD.CONTAD AS IDCONTAFONTE, DD.BALCO_TCE AS CONTACONTABIL, A.DTLAN, " +
        kTipoDesconto +
        " AS TIPO_OPER, A.REG AS ORDCAIREG, S.PKEMP, S.NUMSUB, CAST('N' AS VARCHAR(1)) AS CONSIGNA, "
        "CAST('S' AS VARCHAR(1)) AS DESCONTO, X.VALOR" +
        de + kCheque + kDescontosParcela + onde + "AND A.CHEQORD IS NOT NULL" + kDescontoCheque +
        ") Y GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 "
        "ORDER BY 4, 6, 5, 7, 8";
    f.pSelecao = std::vector<db::Value>(9, db::Value(IdPessoa));
    f.inserir = "INSERT INTO PR_MOVIMENTODIARIOBANCO (IDPESSOA, CODIGO, ANO, CONTA, CONTAD, BALCO_TCE, ANOAPLIC, "
                "DTLAN, TIPOOPER, DEBIT, CREDI, MES, DESCONTO, PKEMP, NUMSUB, CONSIGNA, ORDCAIREG) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this, mes, anoInt](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        return {IdPessoa, n, anoInt, r[0], r[1], r[2], anoInt, soData(r[3]), r[4], r[10], r[11], mes, r[9], r[6],
                r[7],     r[8], r[5]};
    };
    familiaTabela(f);
}

// 10. Daily cash movements.
void TDmAtualiza::ATUALIZA_MOVIMENTODIARIOCAIXA() {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    const std::string de = std::string(kOrigem);
    const std::string onde = filtro(true, m, ano());
    auto texto = [](const std::string& expr, int tamanho) {
        return "CAST(" + expr + " AS VARCHAR(" + std::to_string(tamanho) + "))";
    };
    // Columns up to the kind of operation, then from the register to the creditor's account.
    auto ramo = [&](const std::string& contra, const std::string& empresaContra, const std::string& docum,
                    const std::string& tipoDoc, const std::string& tipo, const std::string& pkemp,
                    const std::string& desconto, const std::string& contaCredor, const char* valores) {
        return "SELECT DISTINCT DD.BALCO_TCE AS BALCO, " + texto(contra, 21) + " AS CONTRAPARTIDA, " +
               texto(empresaContra, 7) + " AS EMPRESA_CONTRA, B.VINCODIGO AS FONTE, A.DTLAN, " + texto(docum, 30) +
               " AS DOCUM, CAST(" + tipoDoc + " AS SMALLINT) AS TIPODOCFINAN, " + tipo +
               " AS TIPO_OPER, A.REG AS ORDCAIREG, " + pkemp + ", CAST('N' AS VARCHAR(1)) AS CONSIGNA, CAST('" +
               desconto + "' AS VARCHAR(1)) AS DESCONTO, " + texto(contaCredor, 9) + " AS SEQ_CONTAFORNEC, " +
               valores + de;
    };
    const std::string zero = "0 AS PKEMP, 0 AS NUMSUB";
    const std::string parcela = "S.PKEMP, S.NUMSUB";
    // The court account of the transfer's entry on the other account.
    const std::string outraPonta = "(SELECT FIRST 1 D2.BALCO_TCE FROM ORDCAI A2 INNER JOIN DESCON_DETALHE D2 ON "
                                   "D2.CONTA = A2.CONTA AND D2.CONTAD = A2.CONTAD WHERE A2.NTRANSF = A.NTRANSF AND "
                                   "A2.CONTA <> A.CONTA ORDER BY A2.REG)";
    const std::string codTce = "(SELECT FIRST 1 TE.CODAUDESP FROM TABEMPRESA TE WHERE TE.EMPRESA = ";
    // The destination entity's default bank account as a creditor.
    const std::string contaPadrao = "COALESCE((SELECT FIRST 1 FB.SEQ_ORDCRO FROM DESFOR_BANCO FB INNER JOIN TABEMPRESA "
                                    "TB ON TB.CODIF = FB.CODIF WHERE TB.EMPRESA = TR.ENTIDADEDESTINO AND FB.PADRAO = "
                                    "'S' ORDER BY FB.BANCO, FB.AGENCIA, FB.CONTA), 0)";
    // The creditor's bank account named on the cheque.
    const std::string contaCheque = "COALESCE((SELECT FIRST 1 FB.SEQ_ORDCRO FROM DESFOR_BANCO FB WHERE FB.CODIF = "
                                    "E.CODIF AND FB.BANCO = Q.DESFOR_BANCO AND FB.AGENCIA = Q.DESFOR_AGENCIA AND "
                                    "FB.CONTA = Q.DESFOR_CONTA), 0)";
    // The account of the paying entity's entry of a transfer between entities, and of the
    // receiving entity's entry.
    const std::string contaPagadora =
        "(SELECT FIRST 1 D2.BALCO_TCE FROM DESPES E2 INNER JOIN SUBORD S2 ON S2.PKEMP = E2.PKEMP INNER JOIN CHEQORD Q2 "
        "ON Q2.ORDPG = S2.ORDPG INNER JOIN ORDCAI A2 ON A2.CHEQORD = Q2.CHEQORD INNER JOIN DESCON_DETALHE D2 ON "
        "D2.CONTA = A2.CONTA AND D2.CONTAD = A2.CONTAD WHERE E2.TRANSFENTIDADE = TR.TRANSFENTIDADE ORDER BY A2.REG)";
    const std::string contaRecebedora =
        "(SELECT FIRST 1 D2.BALCO_TCE FROM ORDCRE R2 INNER JOIN ORDCAI A2 ON A2.ORDCRE = R2.ORDCRE INNER JOIN "
        "DESCON_DETALHE D2 ON D2.CONTA = A2.CONTA AND D2.CONTAD = A2.CONTAD WHERE R2.TRANSFENTIDADE = "
        "TR.TRANSFENTIDADE ORDER BY A2.REG)";
    FamiliaTabela f;
    f.procedimento = "ATUALIZA_MOVIMENTODIARIOCAIXA";
    f.progresso = legenda(10);
    f.chave = "MOVIMENTODIARIOCAIXA";
    f.tabela = "PR_MOVIMENTODIARIOCAIXA";
    f.apagar = " DELETE FROM PR_MOVIMENTODIARIOCAIXA  WHERE MES >= ?    AND ANO = ? AND IDPESSOA = ?";
    f.pApagar = {mes, anoInt, IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(A.CODIGO), 0) + 1 FROM PR_MOVIMENTODIARIOCAIXA A WHERE A.MES < ? AND A.ANO = ? "
                "AND A.IDPESSOA = ?";
    f.pProximo = {mes, anoInt, IdPessoa};
    const std::string docTransf = "COALESCE(A.CHEQN, T.CHEQN)";
    const std::string tipoTransf = "COALESCE(A.TIPODOCFINAN, T.TIPODOCFINAN, 0)";
    f.selecao =
        // Internal transfers to and from the bank.
        ramo(outraPonta, "'0'", docTransf, tipoTransf, "CAST('19' AS VARCHAR(2))", zero, "N", "'0'", kBruto) +
        kTransferencia + onde + "AND A.NTRANSF IS NOT NULL AND COALESCE(DE.BALCO_KOVA, '') NOT LIKE '3111%' UNION ALL " +
        ramo(outraPonta, "'0'", docTransf, tipoTransf, "CAST('18' AS VARCHAR(2))", zero, "N", "'0'", kBruto) +
        kTransferencia + onde + "AND A.NTRANSF IS NOT NULL AND COALESCE(DO.BALCO_KOVA, '') NOT LIKE '3111%' UNION ALL " +
        // Transfers between entities, received and paid.
        ramo(contaPagadora, codTce + "TR.ENTIDADEORIGEM)", "COALESCE(A.CHEQN, TR.CHEQUE)",
             "COALESCE(A.TIPODOCFINAN, TR.TIPODOCFINAN, 0)", "CAST('7' AS VARCHAR(2))", zero, "N", contaPadrao,
             kRecebimento) +
        kRecebimentoOrdem + "INNER JOIN TRANSFENTIDADE TR ON TR.TRANSFENTIDADE = R.TRANSFENTIDADE" + onde +
        "AND A.ORDCRE IS NOT NULL UNION ALL " +
        ramo(contaRecebedora, codTce + "TR.ENTIDADEDESTINO)", "COALESCE(A.CHEQN, Q.CHEQN)",
             "COALESCE(A.TIPODOCFINAN, TR.TIPODOCFINAN, 0)", "CAST('7' AS VARCHAR(2))", zero, "N", contaPadrao,
             kPagamento) +
        "INNER JOIN CHEQORD Q ON Q.CHEQORD = A.CHEQORD INNER JOIN SUBORD S ON S.ORDPG = Q.ORDPG "
        "INNER JOIN DESPES E ON E.PKEMP = S.PKEMP INNER JOIN TRANSFENTIDADE TR ON TR.TRANSFENTIDADE = "
        "E.TRANSFENTIDADE" +
        onde + "AND A.CHEQORD IS NOT NULL UNION ALL " +
        // Other receipts.
        ramo("''", "'0'",
             "CASE WHEN O.PKEMP IS NOT NULL THEN 'DESCONTO' ELSE COALESCE(A.CHEQN, CAST(O.NLANC AS VARCHAR(30))) END",
             "COALESCE(A.TIPODOCFINAN, O.TIPODOCFINAN, 0)", tipoRecebimento(), zero, "N", "'0'", kRecebimento) +
        kReceitas + onde + "AND A.ORDCRE IS NOT NULL AND R.TRANSFENTIDADE IS NULL AND O.VAREC > 0" + kSemDeposito +
        "UNION ALL " +
        // Payments by cheque, of consignments included.
        ramo("''", "'0'", "COALESCE(A.CHEQN, Q.CHEQN)", "COALESCE(A.TIPODOCFINAN, Q.TIPODOCFINAN, 0)",
             tipoPagamento(), parcela, "N", contaCheque, kPagamento) +
        kCheque + onde + "AND A.CHEQORD IS NOT NULL" + kNaoDescontoCheque + kPagamentoComum + "UNION ALL " +
        ramo("''", "'0'", "COALESCE(A.CHEQN, Q.CHEQN)", "COALESCE(A.TIPODOCFINAN, Q.TIPODOCFINAN, 0)",
             "CAST('17' AS VARCHAR(2))", parcela, "N", contaCheque, kPagamento) +
        kCheque + onde + "AND A.CHEQORD IS NOT NULL" + kNaoDescontoCheque + kPagamentoConsignacao + "UNION ALL " +
        // Retained discounts.
        "SELECT Y.BALCO, Y.CONTRAPARTIDA, Y.EMPRESA_CONTRA, Y.FONTE, Y.DTLAN, Y.DOCUM, Y.TIPODOCFINAN, Y.TIPO_OPER, "
        "Y.ORDCAIREG, Y.PKEMP, Y.NUMSUB, Y.CONSIGNA, Y.DESCONTO, Y.SEQ_CONTAFORNEC, " +
        kDescontos + " FROM (SELECT DD.BALCO_TCE AS BALCO, CAST('' AS VARCHAR(21)) AS CONTRAPARTIDA, "
        "CAST('0' AS VARCHAR(7)) AS EMPRESA_CONTRA, B.VINCODIGO AS FONTE, A.DTLAN, " +
        texto("COALESCE(A.CHEQN, Q.CHEQN)", 30) + " AS DOCUM, CAST(2 AS SMALLINT) AS TIPODOCFINAN, " + kTipoDesconto +
        " AS TIPO_OPER, A.REG AS ORDCAIREG, S.PKEMP, S.NUMSUB, CAST('N' AS VARCHAR(1)) AS CONSIGNA, "
        "CAST('S' AS VARCHAR(1)) AS DESCONTO, " +
        texto(contaCheque, 9) + " AS SEQ_CONTAFORNEC, X.VALOR" + de + kCheque + kDescontosParcela + onde +
        "AND A.CHEQORD IS NOT NULL" + kDescontoCheque +
        ") Y GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 "
        "ORDER BY 5, 9, 8, 10, 11";
    f.pSelecao = std::vector<db::Value>(8, db::Value(IdPessoa));
    f.inserir = "INSERT INTO PR_MOVIMENTODIARIOCAIXA (IDPESSOA, CODIGO, ANO, BALCO_TCE, ANOAPLIC, VINCODIGO, DTLAN, "
                "TIPOOPER, TIPODOCFINAN, NUMDOC, DTDOC, IDPESSOA_CONTRA, DEBIT, CREDI, BALCO_TCE_CONTRA, CONTACREDOR, "
                "MES, DESCONTO, PKEMP, NUMSUB, CONSIGNA, ORDCAIREG) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this, mes, anoInt](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        const db::Value dia = soData(r[4]);
        return {IdPessoa, n,     anoInt, r[0], anoInt, r[3], dia,  r[7],  r[6],  r[5], dia,
                r[2],     r[14], r[15],  r[1], r[13],  mes,  r[12], r[9], r[10], r[11], r[8]};
    };
    familiaTabela(f);
}

// 12 and 13. Reversed payments (and, in the bank, reversed discounts), each pointing at the
// daily row of the instalment it reverses.
void TDmAtualiza::estornoMovimentoDiario(bool caixa) {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    const std::string tabela = caixa ? "PR_MOVIMENTODIARIOCAIXAEST" : "PR_MOVIMENTODIARIOBANCOEST";
    const std::string diario = caixa ? "PR_MOVIMENTODIARIOCAIXA" : "PR_MOVIMENTODIARIOBANCO";
    const std::string de = std::string(kOrigem);
    const std::string onde = filtro(caixa, m, ano());
    FamiliaTabela f;
    f.procedimento = caixa ? "ATUALIZA_MOVIMENTODIARIOCAIXAEST" : "ATUALIZA_MOVIMENTODIARIOCONTABANCARIAEST";
    f.progresso = legenda(caixa ? 13 : 12);
    f.chave = caixa ? "ESTORNOMOVIMENTODIARIOCAIXA" : "ESTORNOMOVIMENTODIARIOCONTABANCARIA";
    f.tabela = tabela;
    f.apagar = "DELETE FROM " + tabela + " WHERE MES >= ?  AND ANO = ? AND IDPESSOA = ?";
    f.pApagar = {mes, anoInt, IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(A.CODIGO), 0) + 1 FROM " + tabela +
                " A WHERE A.MES < ? AND A.ANO = ? AND A.IDPESSOA = ?";
    f.pProximo = {mes, anoInt, IdPessoa};
    f.selecao =
        // Reversed payments: a cheque of negative value whose instalment reverses one that has a
        // daily row.
        "SELECT A.DTLAN, A.REG AS ORDCAIREG, MB.ORDCAIREG AS ORDCAIREG_ORIG, MB.CODIGO AS CODORIG, MB.ANO AS "
        "ANOORIG, A.CHEQORD, CAST(SUBSTRING(E.PRODU FROM 1 FOR 250) AS VARCHAR(250)) AS MOTIVO, H.PKEMP, H.NUMSUB, " +
        std::string(kPagamento) + de +
        "INNER JOIN CHEQORD D ON D.CHEQORD = A.CHEQORD "
        "INNER JOIN SUBORD G ON G.ORDPG = D.ORDPG "
        "INNER JOIN DESPES E ON E.PKEMP = G.PKEMP "
        "INNER JOIN DESDIS F ON F.FICHA = E.FICHA "
        "INNER JOIN DESSUB H ON H.PKEMP = G.PKEMP AND H.NUMSUB = G.NUMSUB "
        "INNER JOIN " +
        diario + " MB ON MB.IDPESSOA = C.CODAUDESP AND MB.PKEMP = H.PKEMP AND MB.NUMSUB = H.NUMSUBA" +
        (caixa ? "" : " AND MB.DESCONTO = 'N'") + onde +
        "AND A.CHEQORD IS NOT NULL AND D.VALOR < 0 AND E.TRANSFENTIDADE IS NULL AND COALESCE(F.BALCO_TCE, '') NOT "
        "LIKE '2188%'" +
        kNaoDescontoCheque;
    if (!caixa)
        f.selecao +=
            // Reversed discounts: a negative receipt of a discount of an instalment that annuls
            // another, pointing at the annulled instalment's discount row of the same record.
            "UNION ALL "
            "SELECT A.DTLAN, A.REG, MB.ORDCAIREG, MB.CODIGO, MB.ANO, 0, CAST(SUBSTRING(H.PRODU FROM 1 FOR 250) AS "
            "VARCHAR(250)), O.PKEMP, O.NUMSUB, " +
            std::string(kRecebimento) + de +
            "INNER JOIN ORDCRE R ON R.ORDCRE = A.ORDCRE "
            "INNER JOIN RECEIT O ON O.ORDCRE = R.ORDCRE "
            "INNER JOIN RECDIS P ON P.FICHA = O.FICHA "
            "INNER JOIN DESCSUB X ON X.PKEMP = O.PKEMP AND X.NUMSUB = O.NUMSUB AND X.FICHA = O.FICHA "
            "INNER JOIN DESSUB H ON H.PKEMP = O.PKEMP AND H.NUMSUB = O.NUMSUB AND H.NUMSUBA IS NOT NULL "
            "LEFT JOIN PR_MOVIMENTODIARIOBANCO MB ON MB.IDPESSOA = C.CODAUDESP AND MB.PKEMP = H.PKEMP AND MB.NUMSUB "
            "= H.NUMSUBA AND MB.DESCONTO = 'S' AND NOT EXISTS (SELECT 1 FROM ORDCAI A2 INNER JOIN RATEIO_PAGAMENTO R2 "
            "ON R2.CHEQORDR = A2.CHEQORD WHERE A2.REG = MB.ORDCAIREG AND R2.FICHAREC IS NOT NULL AND R2.FICHAREC <> "
            "O.FICHA)" +
            onde + "AND A.ORDCRE IS NOT NULL AND R.VALOR < 0 AND R.TRANSFENTIDADE IS NULL" + kSemDeposito;
    f.selecao += " ORDER BY 1, 2, 8, 9, 4";
    f.pSelecao = std::vector<db::Value>(caixa ? 1 : 2, db::Value(IdPessoa));
    f.inserir = "INSERT INTO " + tabela +
                " (IDPESSOA, CODIGO, ANO, CODORIG, ANOORIG, DTLAN, DEBIT, CREDI, MES, MOTIVO, PKEMP, NUMSUB, CHEQORD, "
                "ORDCAIREG, ORDCAIREG_ORIG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this, mes, anoInt](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        return {IdPessoa, n, anoInt, r[3], r[4], soData(r[0]), r[9], r[10], mes, r[6], r[7], r[8], r[5], r[1], r[2]};
    };
    familiaTabela(f);
}

void TDmAtualiza::ATUALIZA_MOVIMENTODIARIOCONTABANCARIAEST() { estornoMovimentoDiario(false); }
void TDmAtualiza::ATUALIZA_MOVIMENTODIARIOCAIXAEST() { estornoMovimentoDiario(true); }

} // namespace voral::sequences
