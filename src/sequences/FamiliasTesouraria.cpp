// Families of the treasury module: the daily movements of the cash and bank accounts and the
// reversed payments among them. Their numbers are the "cash or bank sequence" that payments,
// realisable movements, deposits, transfers and debt copy, so they run first in a month.
//
// Rows follow the cash-book entry's date and time, then its register, then the kind of
// operation and the instalment, so that a month run again gets the same numbers.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "shell/Texto.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::doMes;
using detail::mesValido;

db::Value soData(const db::Value& v) {
    const auto ts = v.asTimestamp();
    return ts ? db::Value(ts->date) : db::Value();
}

// The cash-book entries of the entity's accounts (origem) in the month, on cash or on bank
// details, without the opening balances (filtro, which binds the entity once). The account is
// joined through an expression so that the server can only go from the entity's accounts to
// their entries of the month (by account and date) and never walk the whole cash book to find
// the accounts, whatever the statistics of the keys say.
const char* const kOrigem = " FROM ORDCAI A "
                            "INNER JOIN DESCON B ON A.CONTA = B.CONTA || '' "
                            "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
                            "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD ";

// The cash families also leave out, before reading any entry, the accounts without a cash
// detail (few accounts have one), so that they never read the bank accounts' entries.
std::string filtro(bool caixa, int m, int ano) {
    return std::string(" WHERE C.CODAUDESP = ? AND ") +
           (caixa ? "DD.BALCO_KOVA LIKE '3111%' AND EXISTS (SELECT 1 FROM DESCON_DETALHE D3 WHERE D3.CONTA = B.CONTA "
                    "AND D3.BALCO_KOVA LIKE '3111%')"
                  : "COALESCE(DD.BALCO_KOVA, '') NOT LIKE '3111%'") +
           " AND UPPER(COALESCE(A.NOME, '')) <> 'SALDO DE BALANCO' AND " + doMes("A.DTLAN", ano, m);
}

// Amounts as the entry has them; with a negative credit moved to the debit (receipts); with a
// negative debit moved to the credit (payments).
const char* const kBruto = "A.DEBIT AS DEBIT, A.CREDI AS CREDI";
const char* const kRecebimento = "CASE WHEN A.CREDI < 0 THEN A.DEBIT - A.CREDI ELSE A.DEBIT END AS DEBIT, "
                                 "CASE WHEN A.CREDI < 0 THEN 0 ELSE A.CREDI END AS CREDI";
const char* const kPagamento = "CASE WHEN A.DEBIT < 0 THEN 0 ELSE A.DEBIT END AS DEBIT, "
                               "CASE WHEN A.DEBIT < 0 THEN A.CREDI - A.DEBIT ELSE A.CREDI END AS CREDI";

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
// The instalment's retained discounts whose revenue record is not a deposit (which of them a
// discount cheque carries is decided by Descontos below).
const char* const kDescontosParcela = "INNER JOIN DESCSUB X ON X.PKEMP = S.PKEMP AND X.NUMSUB = S.NUMSUB AND X.COMP = "
                                      "'S' "
                                      "INNER JOIN RECDIS N ON N.FICHA = X.FICHA AND COALESCE(N.BALCO_TCE, '') NOT LIKE "
                                      "'2188%' ";

// Conditions of the branches.
const char* const kNaoDescontoCheque = " AND COALESCE(A.CHEQN, 'X') NOT LIKE '%DESCON%' ";
const char* const kDescontoCheque = " AND COALESCE(A.CHEQN, 'X') LIKE '%DESCON%' ";
const char* const kSemDeposito = " AND NOT (COALESCE(P.BALCO_TCE, '') LIKE '2188%' AND O.PKEMP IS NOT NULL) ";
const char* const kPagamentoComum =
    " AND Q.VALOR > 0 AND E.TRANSFENTIDADE IS NULL AND COALESCE(F.BALCO_TCE, '') NOT LIKE '2188%' ";
const char* const kPagamentoConsignacao =
    " AND Q.VALOR > 0 AND E.TRANSFENTIDADE IS NULL AND F.EXTRA = 'S' AND F.BALCO_TCE LIKE '2188%' ";

// The retained discounts of the month's discount cheques, one row per cheque entry and group:
// their sum as a debit when positive, as a credit when negative.
//
// A discount cheque carries the discounts of its instalment that its apportionment rows name
// (RATEIO_PAGAMENTO.FICHAREC), or all of them when its rows name none. The product pays each
// discount of an instalment on a cheque of its own: taking every discount of the instalment on
// every one of its discount cheques would count each discount once per cheque.
//
// `selecao` gives the group columns, then VALOR, CHEQUE (the entry's cheque) and FICHA (the
// discount's record); `nomeados` the (cheque, record) pairs the apportionment rows name.
std::vector<std::vector<db::Value>> descontos(db::Transaction& tr, const std::string& selecao,
                                              const std::string& nomeados, const std::vector<db::Value>& p) {
    std::map<std::int64_t, std::set<std::int64_t>> porCheque;
    {
        db::Cursor c = tr.query(nomeados, p);
        while (c.next())
            porCheque[c[0].asInt()].insert(c[1].asInt());
    }
    struct Menor {
        bool operator()(const std::vector<db::Value>& a, const std::vector<db::Value>& b) const {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](const db::Value& x, const db::Value& y) {
                                                    return db::Value::compare(x, y) < 0;
                                                });
        }
    };
    std::map<std::vector<db::Value>, std::optional<db::Decimal>, Menor> grupos;
    db::Cursor c = tr.query(selecao, p);
    const std::size_t n = c.columns().size() - 3; // VALOR, CHEQUE, FICHA
    while (c.next()) {
        const auto& r = c.row();
        const auto it = porCheque.find(r[n + 1].isNull() ? -1 : r[n + 1].asInt());
        if (it != porCheque.end() && !r[n + 2].isNull() && !it->second.count(r[n + 2].asInt())) continue;
        auto& soma = grupos[std::vector<db::Value>(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n))];
        if (!r[n].isNull()) soma = soma ? *soma + r[n].asDecimal() : r[n].asDecimal();
    }
    std::vector<std::vector<db::Value>> linhas;
    for (auto& [chave, soma] : grupos) {
        std::vector<db::Value> l = chave;
        const db::Decimal s = soma ? *soma : db::Decimal(0, 2);
        const db::Decimal zero(0, s.scale());
        l.push_back(s >= zero ? s : zero);
        l.push_back(s < zero ? s : zero);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// 11. Daily bank movements.
long banco(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int anoInt = anoValido(e.Exercicio());
    const std::string de = std::string(kOrigem);
    const std::string onde = filtro(false, m, anoInt);
    const std::string zero = "0 AS PKEMP, 0 AS NUMSUB";
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_MOVIMENTODIARIOBANCO", mes, anoInt, e.IdPessoa);
    // The kinds of operation of the table, each a branch over the month's entries; the branches
    // over the same entries are read together (one pass over the entries for the transfers, one
    // for the receipts, one for the cheques), each entry with the kinds it has. The outer joins
    // keep the server going from the entries to what they point at.
    const std::string colunas = "SELECT DISTINCT A.CONTA, DD.CONTAD AS IDCONTAFONTE, DD.BALCO_TCE AS CONTACONTABIL, "
                                "A.DTLAN, ";
    const std::string tipoCheque =
        "CAST(CASE WHEN E.TRANSFENTIDADE IS NOT NULL THEN '7' WHEN F.BALCO_TCE LIKE '2188%' THEN '17' ELSE " +
        tipoPagamento() + " END AS VARCHAR(2))";
    f.selecao =
        // Internal transfers from cash (19), to cash (18), and between two bank details (5).
        colunas + "K.TIPO AS TIPO_OPER, A.REG AS ORDCAIREG, " + zero +
        ", CAST('N' AS VARCHAR(1)) AS CONSIGNA, CAST('N' AS VARCHAR(1)) AS DESCONTO, " + kBruto + de + kTransferencia +
        "LEFT JOIN (SELECT CAST('19' AS VARCHAR(2)) AS TIPO FROM RDB$DATABASE UNION ALL SELECT '18' FROM RDB$DATABASE "
        "UNION ALL SELECT '5' FROM RDB$DATABASE) K ON (K.TIPO = '19' AND DO.BALCO_KOVA LIKE '3111%') OR (K.TIPO = '18' "
        "AND DE.BALCO_KOVA LIKE '3111%') OR (K.TIPO = '5' AND COALESCE(DO.BALCO_KOVA, '') NOT LIKE '3111%' AND "
        "COALESCE(DE.BALCO_KOVA, '') NOT LIKE '3111%')" +
        onde + "AND A.NTRANSF IS NOT NULL AND K.TIPO IS NOT NULL UNION ALL " +
        // Receipts: of a transfer between entities (7), the others by their revenue record,
        // without the retentions into deposits.
        colunas + "CAST(CASE WHEN R.TRANSFENTIDADE IS NOT NULL THEN '7' ELSE " + tipoRecebimento() +
        " END AS VARCHAR(2)), A.REG, " + zero + ", CAST('N' AS VARCHAR(1)), CAST('N' AS VARCHAR(1)), " + kRecebimento +
        de +
        "LEFT JOIN ORDCRE R ON R.ORDCRE = A.ORDCRE "
        "LEFT JOIN RECEIT O ON O.ORDCRE = A.ORDCRE AND R.TRANSFENTIDADE IS NULL "
        "LEFT JOIN RECDIS P ON P.FICHA = O.FICHA "
        "LEFT JOIN CONPLA_TCE K ON K.BALCO = P.BALCO_TCE" +
        onde + "AND A.ORDCRE IS NOT NULL AND (R.TRANSFENTIDADE IS NOT NULL OR (P.FICHA IS NOT NULL" + kSemDeposito +
        ")) UNION ALL " +
        // Payments by cheque: of a transfer between entities (7), of consignments (17), the others
        // by their allocation; the discount cheques are below.
        colunas + tipoCheque + ", A.REG, CASE WHEN E.TRANSFENTIDADE IS NOT NULL THEN 0 ELSE S.PKEMP END, "
        "CASE WHEN E.TRANSFENTIDADE IS NOT NULL THEN 0 ELSE S.NUMSUB END, "
        "CAST(CASE WHEN E.TRANSFENTIDADE IS NULL AND F.BALCO_TCE LIKE '2188%' THEN 'S' ELSE 'N' END AS VARCHAR(1)), "
        "CAST(CASE WHEN E.TRANSFENTIDADE IS NULL AND F.BALCO_TCE LIKE '2188%' THEN 'S' ELSE 'N' END AS VARCHAR(1)), " +
        kPagamento + de +
        "INNER JOIN CHEQORD Q ON Q.CHEQORD = A.CHEQORD "
        "INNER JOIN SUBORD S ON S.ORDPG = Q.ORDPG "
        "INNER JOIN DESPES E ON E.PKEMP = S.PKEMP "
        "LEFT JOIN DESDIS F ON F.FICHA = E.FICHA "
        "LEFT JOIN CONPLA_TCE K ON K.BALCO = F.BALCO_TCE" +
        onde + "AND A.CHEQORD IS NOT NULL AND (E.TRANSFENTIDADE IS NOT NULL OR (F.FICHA IS NOT NULL" +
        kNaoDescontoCheque + "AND Q.VALOR > 0 AND E.TRANSFENTIDADE IS NULL AND (COALESCE(F.BALCO_TCE, '') NOT LIKE "
        "'2188%' OR (F.EXTRA = 'S' AND F.BALCO_TCE LIKE '2188%'))))";
    f.pSelecao = std::vector<db::Value>(3, db::Value(e.IdPessoa));
    // The retained discounts, each discount cheque with the discounts it carries.
    const std::string selDescontos = "SELECT A.CONTA, DD.CONTAD AS IDCONTAFONTE, DD.BALCO_TCE AS CONTACONTABIL, "
                                     "A.DTLAN, " +
                                     std::string(kTipoDesconto) +
                                     " AS TIPO_OPER, A.REG AS ORDCAIREG, S.PKEMP, S.NUMSUB, CAST('N' AS VARCHAR(1)) AS "
                                     "CONSIGNA, CAST('S' AS VARCHAR(1)) AS DESCONTO, X.VALOR, A.CHEQORD AS CHEQUE, "
                                     "X.FICHA" +
                                     de + kCheque + kDescontosParcela + onde + "AND A.CHEQORD IS NOT NULL" +
                                     kDescontoCheque;
    const std::string nomeados = "SELECT DISTINCT RP.CHEQORDR, RP.FICHAREC" + de +
                                 "INNER JOIN RATEIO_PAGAMENTO RP ON RP.CHEQORDR = A.CHEQORD" + onde +
                                 "AND A.CHEQORD IS NOT NULL" + kDescontoCheque + "AND RP.FICHAREC IS NOT NULL";
    f.observacao = "-- Salva na tabela PR_MOVIMENTODIARIOBANCO\n-- Descontos retidos:\n" + selDescontos;
    f.linhas = [&](db::Transaction& t) {
        Selecao s = Selecao::ler(t, f.selecao, f.pSelecao);
        for (auto& l : descontos(t, selDescontos, nomeados, {e.IdPessoa}))
            s.linhas.push_back(std::move(l));
        ordenar(s, {"DTLAN", "ORDCAIREG", "TIPO_OPER", "PKEMP", "NUMSUB"});
        return s;
    };
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                fixo("ANO", anoInt),
                copia("CONTA"),
                copia("CONTAD", "IDCONTAFONTE"),
                copia("BALCO_TCE", "CONTACONTABIL"),
                fixo("ANOAPLIC", anoInt),
                {"DTLAN", [](const Linha& l, int) { return soData(l["DTLAN"]); }},
                copia("TIPOOPER", "TIPO_OPER"),
                copia("DEBIT"),
                copia("CREDI"),
                fixo("MES", mes),
                copia("DESCONTO"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("CONSIGNA"),
                copia("ORDCAIREG")};
    return e.numerarTabela(tr, f);
}

// 10. Daily cash movements.
long caixa(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int anoInt = anoValido(e.Exercicio());
    const std::string de = std::string(kOrigem);
    const std::string onde = filtro(true, m, anoInt);
    auto texto = [](const std::string& expr, int tamanho) {
        return "CAST(" + expr + " AS VARCHAR(" + std::to_string(tamanho) + "))";
    };
    // Columns up to the kind of operation, then from the register to the creditor's account.
    auto colunas = [&](const std::string& contra, const std::string& empresaContra, const std::string& docum,
                       const std::string& tipoDoc, const std::string& tipo, const std::string& pkemp,
                       const std::string& desconto, const std::string& contaCredor) {
        return "DD.BALCO_TCE AS BALCO, " + texto(contra, 21) + " AS CONTRAPARTIDA, " + texto(empresaContra, 7) +
               " AS EMPRESA_CONTRA, B.VINCODIGO AS FONTE, A.DTLAN, " + texto(docum, 30) + " AS DOCUM, CAST(" +
               tipoDoc + " AS SMALLINT) AS TIPODOCFINAN, " + tipo + " AS TIPO_OPER, A.REG AS ORDCAIREG, " + pkemp +
               ", CAST('N' AS VARCHAR(1)) AS CONSIGNA, CAST('" + desconto + "' AS VARCHAR(1)) AS DESCONTO, " +
               texto(contaCredor, 9) + " AS SEQ_CONTAFORNEC, ";
    };
    auto ramo = [&](const std::string& contra, const std::string& empresaContra, const std::string& docum,
                    const std::string& tipoDoc, const std::string& tipo, const std::string& pkemp,
                    const std::string& desconto, const std::string& contaCredor, const char* valores) {
        return "SELECT DISTINCT " + colunas(contra, empresaContra, docum, tipoDoc, tipo, pkemp, desconto, contaCredor) +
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
    // receiving entity's entry (the first entry ordered by an expression, so that the server
    // finds the transfer's entries by their keys instead of walking the cash book in order).
    const std::string contaPagadora =
        "(SELECT FIRST 1 D2.BALCO_TCE FROM DESPES E2 INNER JOIN SUBORD S2 ON S2.PKEMP = E2.PKEMP INNER JOIN CHEQORD Q2 "
        "ON Q2.ORDPG = S2.ORDPG INNER JOIN ORDCAI A2 ON A2.CHEQORD = Q2.CHEQORD INNER JOIN DESCON_DETALHE D2 ON "
        "D2.CONTA = A2.CONTA AND D2.CONTAD = A2.CONTAD WHERE E2.TRANSFENTIDADE = TR.TRANSFENTIDADE ORDER BY A2.REG + 0)";
    const std::string contaRecebedora =
        "(SELECT FIRST 1 D2.BALCO_TCE FROM ORDCRE R2 INNER JOIN ORDCAI A2 ON A2.ORDCRE = R2.ORDCRE INNER JOIN "
        "DESCON_DETALHE D2 ON D2.CONTA = A2.CONTA AND D2.CONTAD = A2.CONTAD WHERE R2.TRANSFENTIDADE = "
        "TR.TRANSFENTIDADE ORDER BY A2.REG + 0)";
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_MOVIMENTODIARIOCAIXA", mes, anoInt, e.IdPessoa);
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
        kCheque + onde + "AND A.CHEQORD IS NOT NULL" + kNaoDescontoCheque + kPagamentoConsignacao;
    f.pSelecao = std::vector<db::Value>(7, db::Value(e.IdPessoa));
    // The retained discounts, each discount cheque with the discounts it carries.
    const std::string selDescontos = "SELECT " +
                                     colunas("''", "'0'", "COALESCE(A.CHEQN, Q.CHEQN)", "2", kTipoDesconto, parcela,
                                             "S", contaCheque) +
                                     "X.VALOR, A.CHEQORD AS CHEQUE, X.FICHA" + de + kCheque + kDescontosParcela +
                                     onde + "AND A.CHEQORD IS NOT NULL" + kDescontoCheque;
    const std::string nomeados = "SELECT DISTINCT RP.CHEQORDR, RP.FICHAREC" + de +
                                 "INNER JOIN RATEIO_PAGAMENTO RP ON RP.CHEQORDR = A.CHEQORD" + onde +
                                 "AND A.CHEQORD IS NOT NULL" + kDescontoCheque + "AND RP.FICHAREC IS NOT NULL";
    f.observacao = "-- Salva na tabela PR_MOVIMENTODIARIOCAIXA\n-- Descontos retidos:\n" + selDescontos;
    f.linhas = [&](db::Transaction& t) {
        Selecao s = Selecao::ler(t, f.selecao, f.pSelecao);
        for (auto& l : descontos(t, selDescontos, nomeados, {e.IdPessoa}))
            s.linhas.push_back(std::move(l));
        ordenar(s, {"DTLAN", "ORDCAIREG", "TIPO_OPER", "PKEMP", "NUMSUB"});
        return s;
    };
    const auto dia = [](const Linha& l, int) { return soData(l["DTLAN"]); };
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                fixo("ANO", anoInt),
                copia("BALCO_TCE", "BALCO"),
                fixo("ANOAPLIC", anoInt),
                copia("VINCODIGO", "FONTE"),
                {"DTLAN", dia},
                copia("TIPOOPER", "TIPO_OPER"),
                copia("TIPODOCFINAN"),
                copia("NUMDOC", "DOCUM"),
                {"DTDOC", dia},
                copia("IDPESSOA_CONTRA", "EMPRESA_CONTRA"),
                copia("DEBIT"),
                copia("CREDI"),
                copia("BALCO_TCE_CONTRA", "CONTRAPARTIDA"),
                copia("CONTACREDOR", "SEQ_CONTAFORNEC"),
                fixo("MES", mes),
                copia("DESCONTO"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("CONSIGNA"),
                copia("ORDCAIREG")};
    return e.numerarTabela(tr, f);
}

// The entity's daily rows of an instalment, of any month: reached through the instalment's
// payment orders, their cheques and the cheques' cash-book entries (the entries whose daily
// rows carry the instalment), so that no lookup walks the daily table; only an instalment this
// path does not reach is looked for in the daily table itself. Each instalment is read once
// per family.
class DiarioDaParcela {
public:
    struct Item {
        db::Value codigo, ano, ordcaireg;
        bool desconto;
    };

    DiarioDaParcela(db::Transaction& tr, const std::string& tabela, std::string idPessoa)
        : idPessoa_(std::move(idPessoa)),
          // Outer joins keep the server on this path, from the instalment to the daily rows.
          consulta_(tr.prepare("SELECT X.CODIGO, X.ANO, X.ORDCAIREG, X.DESCONTO, X.IDPESSOA FROM SUBORD S2 "
                               "LEFT JOIN CHEQORD Q2 ON Q2.ORDPG = S2.ORDPG "
                               "LEFT JOIN ORDCAI O2 ON O2.CHEQORD = Q2.CHEQORD "
                               "LEFT JOIN " +
                               tabela +
                               " X ON X.ORDCAIREG = O2.REG AND X.PKEMP = S2.PKEMP AND X.NUMSUB = S2.NUMSUB "
                               "WHERE S2.PKEMP = ? AND S2.NUMSUB = ?")),
          direta_(tr.prepare("SELECT X.CODIGO, X.ANO, X.ORDCAIREG, X.DESCONTO, X.IDPESSOA FROM " + tabela +
                             " X WHERE X.IDPESSOA = ? AND X.PKEMP = ? AND X.NUMSUB = ?")) {}

    // By year and CODIGO.
    const std::vector<Item>& de(const db::Value& pkemp, const db::Value& numsub) {
        static const std::vector<Item> nenhum;
        if (pkemp.isNull() || numsub.isNull()) return nenhum;
        const std::pair<std::int64_t, std::int64_t> chave{pkemp.asInt(), numsub.asInt()};
        auto [it, novo] = lidas_.try_emplace(chave);
        if (novo) {
            std::set<std::pair<std::int64_t, std::int64_t>> vistos;
            auto ler = [&](db::Cursor c) {
                while (c.next())
                    if (!c[0].isNull() && texto::aparar(c[4].asString()) == idPessoa_ &&
                        vistos.insert({c[1].asInt(), c[0].asInt()}).second)
                        it->second.push_back({c[0], c[1], c[2], c[3].asString() == "S"});
            };
            ler(consulta_.open({pkemp, numsub}));
            if (it->second.empty()) ler(direta_.open({idPessoa_, pkemp, numsub}));
            std::sort(it->second.begin(), it->second.end(), [](const Item& a, const Item& b) {
                if (const int x = db::Value::compare(a.ano, b.ano)) return x < 0;
                return db::Value::compare(a.codigo, b.codigo) < 0;
            });
        }
        return it->second;
    }

private:
    std::string idPessoa_;
    db::Statement consulta_, direta_;
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<Item>> lidas_;
};

// 12 and 13. Reversed payments (and, in the bank, reversed discounts), each pointing at the
// daily row of the instalment it reverses.
long estornoMovimentoDiario(TDmAtualiza& e, db::Transaction& tr, bool caixa) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int anoInt = anoValido(e.Exercicio());
    const std::string diario = caixa ? "PR_MOVIMENTODIARIOCAIXA" : "PR_MOVIMENTODIARIOBANCO";
    const std::string de = std::string(kOrigem);
    const std::string onde = filtro(caixa, m, anoInt);
    const std::string tabela = e.FamiliaAtual()->tabela;
    FamiliaTabela f;
    porMesDaEntidade(f, tabela, mes, anoInt, e.IdPessoa);
    // Reversed payments: a cheque of negative value whose instalment reverses one that has a
    // daily row (in the bank, a row that is not a discount's).
    f.selecao = "SELECT A.DTLAN, A.REG AS ORDCAIREG, A.CHEQORD, CAST(SUBSTRING(E.PRODU FROM 1 FOR 250) AS "
                "VARCHAR(250)) AS MOTIVO, H.PKEMP, H.NUMSUB, H.NUMSUBA, " +
                std::string(kPagamento) + de +
                "INNER JOIN CHEQORD D ON D.CHEQORD = A.CHEQORD "
                "INNER JOIN SUBORD G ON G.ORDPG = D.ORDPG "
                "INNER JOIN DESPES E ON E.PKEMP = G.PKEMP "
                "INNER JOIN DESDIS F ON F.FICHA = E.FICHA "
                "INNER JOIN DESSUB H ON H.PKEMP = G.PKEMP AND H.NUMSUB = G.NUMSUB" +
                onde +
                "AND A.CHEQORD IS NOT NULL AND D.VALOR < 0 AND E.TRANSFENTIDADE IS NULL AND COALESCE(F.BALCO_TCE, "
                "'') NOT LIKE '2188%'" +
                kNaoDescontoCheque;
    f.pSelecao = {e.IdPessoa};
    // Reversed discounts: a negative receipt of a discount of an instalment that annuls another,
    // pointing at the annulled instalment's discount row of the same record (a row whose
    // cheque's apportionment names another record is another discount's).
    const std::string selDescontos =
        "SELECT A.DTLAN, A.REG AS ORDCAIREG, CAST(SUBSTRING(H.PRODU FROM 1 FOR 250) AS VARCHAR(250)) AS MOTIVO, "
        "O.PKEMP, O.NUMSUB, H.NUMSUBA, O.FICHA, " +
        std::string(kRecebimento) + de +
        "INNER JOIN ORDCRE R ON R.ORDCRE = A.ORDCRE "
        "INNER JOIN RECEIT O ON O.ORDCRE = R.ORDCRE "
        "INNER JOIN RECDIS P ON P.FICHA = O.FICHA "
        "INNER JOIN DESCSUB X ON X.PKEMP = O.PKEMP AND X.NUMSUB = O.NUMSUB AND X.FICHA = O.FICHA "
        "INNER JOIN DESSUB H ON H.PKEMP = O.PKEMP AND H.NUMSUB = O.NUMSUB AND H.NUMSUBA IS NOT NULL" +
        onde + "AND A.ORDCRE IS NOT NULL AND R.VALOR < 0 AND R.TRANSFENTIDADE IS NULL" + kSemDeposito;
    if (!caixa) f.observacao = "-- Salva na tabela " + tabela + "\n-- Descontos estornados:\n" + selDescontos;
    f.linhas = [&](db::Transaction& t) {
        DiarioDaParcela diarios(t, diario, e.IdPessoa);
        Selecao r;
        r.colunas = Colunas(std::vector<std::string>{"DTLAN", "ORDCAIREG", "ORDCAIREG_ORIG", "CODORIG", "ANOORIG",
                                                     "CHEQORD", "MOTIVO", "PKEMP", "NUMSUB", "DEBIT", "CREDI"});
        auto linha = [&](const Linha& l, const DiarioDaParcela::Item* mb, const db::Value& cheque) {
            r.linhas.push_back({l["DTLAN"], l["ORDCAIREG"], mb ? mb->ordcaireg : db::Value(),
                                mb ? mb->codigo : db::Value(), mb ? mb->ano : db::Value(), cheque, l["MOTIVO"],
                                l["PKEMP"], l["NUMSUB"], l["DEBIT"], l["CREDI"]});
        };
        const Selecao pagos = Selecao::ler(t, f.selecao, f.pSelecao);
        for (std::size_t i = 0; i < pagos.size(); ++i) {
            const Linha l = pagos[i];
            for (const auto& mb : diarios.de(l["PKEMP"], l["NUMSUBA"]))
                if (caixa || !mb.desconto) linha(l, &mb, l["CHEQORD"]);
        }
        if (!caixa) {
            db::Statement nomeados = t.prepare("SELECT RP.FICHAREC FROM ORDCAI O INNER JOIN RATEIO_PAGAMENTO RP ON "
                                               "RP.CHEQORDR = O.CHEQORD WHERE O.REG = ? AND RP.FICHAREC IS NOT NULL");
            const Selecao descontos = Selecao::ler(t, selDescontos, {e.IdPessoa});
            for (std::size_t i = 0; i < descontos.size(); ++i) {
                const Linha l = descontos[i];
                bool algum = false;
                for (const auto& mb : diarios.de(l["PKEMP"], l["NUMSUBA"])) {
                    if (!mb.desconto) continue;
                    bool outro = false;
                    db::Cursor c = nomeados.open({mb.ordcaireg});
                    while (c.next() && !outro)
                        outro = db::Value::compare(c[0], l["FICHA"]) != 0;
                    c.close();
                    if (outro) continue;
                    linha(l, &mb, 0);
                    algum = true;
                }
                if (!algum) linha(l, nullptr, 0);
            }
        }
        ordenar(r, {"DTLAN", "ORDCAIREG", "PKEMP", "NUMSUB", "CODORIG"});
        return r;
    };
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                fixo("ANO", anoInt),
                copia("CODORIG"),
                copia("ANOORIG"),
                {"DTLAN", [](const Linha& l, int) { return soData(l["DTLAN"]); }},
                copia("DEBIT"),
                copia("CREDI"),
                fixo("MES", mes),
                copia("MOTIVO"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("CHEQORD"),
                copia("ORDCAIREG"),
                copia("ORDCAIREG_ORIG")};
    return e.numerarTabela(tr, f);
}
long bancoEstorno(TDmAtualiza& e, db::Transaction& tr) { return estornoMovimentoDiario(e, tr, false); }
long caixaEstorno(TDmAtualiza& e, db::Transaction& tr) { return estornoMovimentoDiario(e, tr, true); }

} // namespace

const std::vector<Familia>& FamiliasTesouraria() {
    using M = ModuloFamilia;
    static const std::vector<Familia> k = {
        {10, "MOVIMENTODIARIOCAIXA", "Movimento Diário Caixa", "ATUALIZA_MOVIMENTODIARIOCAIXA",
         "Movimento Diário de Caixa.", M::Tesouraria, "PR_MOVIMENTODIARIOCAIXA", caixa},
        {11, "MOVIMENTODIARIOCONTABANCARIA", "Movimento Diário Conta Bancária", "ATUALIZA_MOVIMENTODIARIOCONTABANCARIA",
         "Movimento Diário de Conta Bancária.", M::Tesouraria, "PR_MOVIMENTODIARIOBANCO", banco},
        {12, "ESTORNOMOVIMENTODIARIOCONTABANCARIA", "Movimento Diário Conta Bancária (Estorno)",
         "ATUALIZA_MOVIMENTODIARIOCONTABANCARIAEST", "Estorno de Movimento Diário de Conta Bancária.", M::Tesouraria,
         "PR_MOVIMENTODIARIOBANCOEST", bancoEstorno},
        {13, "ESTORNOMOVIMENTODIARIOCAIXA", "Movimento Diário Caixa (Estorno)", "ATUALIZA_MOVIMENTODIARIOCAIXAEST",
         "Estorno de Movimento Diário de Caixa.", M::Tesouraria, "PR_MOVIMENTODIARIOCAIXAEST", caixaEstorno},
    };
    return k;
}

} // namespace voral::sequences
