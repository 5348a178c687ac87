// Families of the treasury module on a hand-made cash book of March 2025: the daily cash and
// bank movements and the reversed payments among them. Entity 1 (court code 7777777) is
// numbered; entity 2 (8888888) owns an account whose entries must never be taken.
#include "sequences/UDmAtualiza.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace voral;
using namespace voral::sequences;

namespace {

using Linhas = std::vector<std::vector<db::Value>>;
using Textos = std::vector<std::string>;

// Seeds a fresh database per test with a March 2025 cash book and every receipt, payment,
// transfer, instalment, discount and apportionment row its entries point at. It then runs
// TDmAtualiza for treasury families 10 (cash), 11 (bank), 12 and 13 (their reversals) and 15
// (payments) and compares the daily tables. Reversal and payment families read daily rows made
// earlier in the same run, so their runs include 10 and 11. rodar clears recorded messages before
// each run, and ultseq reads the last number recorded for entity 1 per month and key. These
// constants are the TCE accounts expected in BALCO_TCE columns.
const char* const kCaixaTce = "1111101010000000000";
const char* const kBancoTce = "1111119010000000000";
const char* const kBanco2Tce = "1111119020000000000";
// 31 characters (some of two bytes) and then enough to pass the 250 kept as a reason.
const std::string kPrefixo = "Serviços de manutenção D'Oeste ";
// The description of commitment 1, longer than the 250 characters kept, so that truncation can be
// checked.
const std::string kProduto = kPrefixo + std::string(300, 'y');
// The first 250 characters of kProduto, counted as characters rather than bytes; the bank reversal
// of instalment 1/2's payment expects it as MOTIVO.
const std::string kMotivo = kPrefixo + std::string(250 - 31, 'y');

// Null becomes '<null>' so it cannot be mistaken for an empty string, which the cash test expects
// as BALCO_TCE_CONTRA of receipts and payments.
std::string texto(const db::Value& v) { return v.isNull() ? "<null>" : v.asString(); }

struct Base {
    std::unique_ptr<db::Connection> con;
    shell::RecordingMessagePort msg;

    // Each test name gives its own database file. The seed follows dependency order: entities and
    // creditors, accounts, allocations and commitments, transfers, receipts, instalments and
    // payments, apportionment, and last the cash book that references them all.
    explicit Base(const std::string& nome)
        : con(std::make_unique<db::Connection>(
              test::freshAccountingDatabase("familias-tesouraria-" + nome + ".fdb"))) {
        exec("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        // Entity 1's own creditor code is 500 and entity 2's is 501; creditor 100 is the payee of
        // every commitment.
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CODIF) VALUES (1, 'PREFEITURA', '7777777', '1', "
             "500)");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CODIF) VALUES (2, 'CAMARA', '8888888', '2', 501)");
        for (int codif : {100, 500, 501})
            exec("INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (?, 'CREDOR', 1)", {codif});
        // Creditor 100's default account 001/0612/1234 has SEQ_ORDCRO 4; cheque 51 names it, so
        // the cash payment's CONTACREDOR is 4.
        exec("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO, SEQ_ORDCRO) VALUES (100, '001', '0612', "
             "'1234', 'S', 4)");
        exec("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO, SEQ_ORDCRO) VALUES (501, '001', '0001', "
             "'1', 'N', 8)");
        exec("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO, SEQ_ORDCRO) VALUES (501, '748', '0730', "
             "'31415', 'S', 9)");
        // Flags with 'F' the account that record 202, the realisable asset, is on.
        exec("INSERT INTO CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN) VALUES ('1131101010000000000', 'F')");
        // Accounts: the cash, two bank accounts, and the other entity's bank account.
        const char* contas[][6] = {{"CX", "1", "311101001", kCaixaTce, "1", "000"},
                                   {"BB", "2", "311201002", kBancoTce, "1", "000"},
                                   {"BC", "3", "311201003", kBanco2Tce, "1", "101"},
                                   {"CM", "4", "311201004", "1111119030000000000", "2", "000"}};
        // Columns of each account row: CONTA, CONTAD, BALCO_KOVA, BALCO_TCE, EMPRESA, VINCODIGO.
        // Account CM belongs to entity 2, so its entry 22 is never taken for entity 1.
        for (const auto& c : contas) {
            exec("INSERT INTO DESCON (CONTA, EMPRESA, VINCODIGO) VALUES (?, ?, ?)", {c[0], std::stoi(c[4]), c[5]});
            exec("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KOVA, BALCO_TCE) VALUES (?, ?, ?, ?)",
                 {c[0], c[1], c[2], c[3]});
        }
        // Allocations: 10 budget; 11 extra-budget on 3211; 12 extra-budget consignments (2188).
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (10, 1, 'N', NULL, "
             "'6221101010000000000')");
        // Allocation 11 is commitment 5's. Allocation 12, on a 2188 account, is commitment 3's,
        // whose instalment is paid by cheque 21 and shows as the bank row with CONSIGNA 'S'.
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (11, 1, 'S', '321101', "
             "'6321101010000000000')");
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (12, 1, 'S', '218801', "
             "'2188101010000000000')");
        const struct {
            int pkemp, ficha, nempg;
            const char* transf;
        } despes[] = {{1, 10, 1, nullptr}, {3, 12, 3, nullptr}, {4, 10, 4, "8"}, {5, 11, 5, nullptr}, {6, 10, 6, nullptr}};
        // Every commitment is 1000 to creditor 100 on 2 January. Commitment 4 points at transfer
        // 8, paid to entity 2 by cheque DUO8. Commitment 1 carries kProduto, while the others read
        // 'Empenho' and their number.
        for (const auto& d : despes)
            exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, CODIF, PRODU, TRANSFENTIDADE) VALUES (?, "
                 "?, ?, '2025-01-02', 1000, 'OR', 100, ?, ?)",
                 {d.pkemp, d.ficha, d.nempg, d.pkemp == 1 ? kProduto : "Empenho " + std::to_string(d.pkemp),
                  d.transf ? db::Value(std::stoi(d.transf)) : db::Value()});
        // Transfer 8 goes from entity 1 to entity 2 and is paid by entry 18 (DUO8); transfer 9
        // comes back from entity 2 and is received by entry 12 through receipt order 5.
        exec("INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, VALOR, CHEQUE, TIPODOCFINAN) "
             "VALUES (8, 1, 2, 200, 'DUO8', 5)");
        exec("INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, VALOR, CHEQUE, TIPODOCFINAN) "
             "VALUES (9, 2, 1, 300, 'DUO9', 5)");
        // Revenue records: 200 budget, 201 consignments, 202 a realisable asset, 300 and 302 the
        // budget records of retained discounts, 301 the consignment of a retained discount.
        const char* recdis[][3] = {{"200", "N", "6211101010000000000"}, {"201", "S", "2188101010000000000"},
                                   {"202", "S", "1131101010000000000"}, {"300", "N", "6211101010000000000"},
                                   {"301", "S", "2188101010000000000"}, {"302", "N", "6211101010000000000"}};
        // Columns: FICHA, EXTRA, BALCO_TCE. Records 201 and 301 sit on a 2188 account, the
        // deposits that the discount and retention rows treat apart.
        for (const auto& r : recdis)
            exec("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (?, 1, ?, ?)", {std::stoi(r[0]), r[1], r[2]});
        // Three internal transfers, each booked in ORDCAI as a debit and credit pair (entries 1/2,
        // 3/4 and 5/6).
        const char* transf[][5] = {{"1", "CX", "1", "BB", "2"}, {"2", "BB", "2", "CX", "1"}, {"3", "BB", "2", "BC", "3"}};
        for (const auto& t : transf)
            exec("INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM, CONTADORIGEM, CONTADESTINO, CONTADDESTINO, DTLAN, "
                 "CHEQN, TIPODOCFINAN) VALUES (?, ?, ?, ?, ?, '2025-03-02', ?, 5)",
                 {std::stoi(t[0]), t[1], t[2], t[3], t[4], std::string("TRF") + t[0]});
        // Receipt orders and their revenue entries.
        const struct {
            int ordcre;
            const char* valor;
            const char* transf;
            int nlanc, ficha;
            const char* varec;
            const char* pkemp;
            // The instalment a receipt retains from: receipts 4 and 8 retain from instalment 1/1,
            // and receipt 10 reverses the retention of 1/2.
            const char* numsub;
            // Only receipt 7 sets a document type (13). Entry 24 has none of its own, yet its cash
            // row shows TIPODOCFINAN 13 and NUMDOC 7.
            const char* tipodoc;
        } recs[] = {
            {1, "80", nullptr, 1, 200, "80", nullptr, nullptr, nullptr},
            {2, "-15", nullptr, 2, 201, "-15", nullptr, nullptr, nullptr},
            {3, "40", nullptr, 3, 202, "40", nullptr, nullptr, nullptr},
            {4, "7", nullptr, 4, 201, "7", "1", "1", nullptr}, // retention into deposits
            {5, "300", "9", 0, 0, nullptr, nullptr, nullptr, nullptr},
            {6, "11", nullptr, 6, 200, "11", nullptr, nullptr, nullptr},
            {7, "12", nullptr, 7, 200, "12", nullptr, nullptr, "13"},
            {8, "4", nullptr, 8, 300, "4", "1", "1", nullptr},
            {9, "-3", nullptr, 9, 200, "-3", nullptr, nullptr, nullptr},
            {10, "-10", nullptr, 10, 300, "-10", "1", "2", nullptr}, // the reversed discount
        };
        // Each receipt order is dated 1 March; order 5 has no revenue entry (nlanc 0) because it
        // is the receipt of transfer 9.
        for (const auto& r : recs) {
            exec("INSERT INTO ORDCRE (ORDCRE, DTLAN, VALOR, TRANSFENTIDADE) VALUES (?, '2025-03-01', ?, ?)",
                 {r.ordcre, *db::Decimal::parse(r.valor), r.transf ? db::Value(std::stoi(r.transf)) : db::Value()});
            if (r.nlanc)
                exec("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, HISTO, PKEMP, NUMSUB, ORDCRE, TIPODOCFINAN) "
                     "VALUES (?, ?, '2025-03-01', ?, 'Receita', ?, ?, ?, ?)",
                     {r.nlanc, r.ficha, *db::Decimal::parse(r.varec), r.pkemp ? db::Value(std::stoi(r.pkemp)) : db::Value(),
                      r.numsub ? db::Value(std::stoi(r.numsub)) : db::Value(), r.ordcre,
                      r.tipodoc ? db::Value(std::stoi(r.tipodoc)) : db::Value()});
        }
        // Instalments, their retained discounts and the payment orders; 1/2 and 6/2 reverse the
        // payments of 1/1 and 6/1, each by an order of its own.
        exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DTLAN, VALOR, PRODU) VALUES (1, 2, 1, '2025-03-20', -100, "
             "'Estorno do pagamento D''Oeste')");
        // Instalment 6/2 reverses the cash payment 6/1 by -25 and has no PRODU; its cash reversal
        // row expects MOTIVO 'Empenho 6', the text of commitment 6.
        exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DTLAN, VALOR, PRODU) VALUES (6, 2, 1, '2025-03-21', -25, "
             "'Estorno em dinheiro')");
        // The ordinary instalments n/1 of commitments 1, 3, 4, 5 and 6, each of 1 on 1 March.
        for (const auto& s : std::vector<std::vector<db::Value>>{{1, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}})
            exec("INSERT INTO DESSUB (PKEMP, NUMSUB, DTLAN, VALOR) VALUES (?, ?, '2025-03-01', 1)", s);
        // Instalment 1/1 retains 10 on record 300, 5 on the consignment 301 and 3 on 302; the last
        // test relies on these three amounts.
        const char* descontos[][4] = {{"1", "300", "10"}, {"1", "301", "5"}, {"1", "302", "3"}};
        for (const auto& d : descontos)
            exec("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (1, 1, ?, 'S', ?)",
                 {std::stoi(d[1]), *db::Decimal::parse(d[2])});
        // Instalment 1/2 reverses only the discount of record 300.
        exec("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (1, 2, 300, 'S', -10)");
        // Each triple is ORDPG, PKEMP, NUMSUB: orders 1 to 5 pay the n/1 instalments, order 6 the
        // reversal 1/2 and order 7 the reversal 6/2.
        const int subord[][3] = {{1, 1, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 2}, {7, 6, 2}};
        for (const auto& s : subord) {
            exec("INSERT INTO ORDPAG (ORDPG, EMPRESA, CODIF, DTLAN, VALOR) VALUES (?, 1, 100, '2025-03-01', 1)", {s[0]});
            exec("INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB, VALOR) VALUES (?, ?, ?, 1)", {s[0], s[1], s[2]});
        }
        const struct {
            int cheqord, ordpg;
            const char *valor, *cheqn;
            int tipodoc;
            bool bancoCredor;
        } cheques[] = {
            {11, 1, "90", "850001", 5, true},   {12, 1, "10", "DESCONTO", 2, false}, {13, 1, "3", "DESCONTO", 2, false},
            {14, 1, "5", "DESCONTO", 2, false}, {21, 2, "5", "850021", 5, false},    {31, 3, "200", "DUO8", 5, false},
            {41, 4, "60", "850041", 5, false},  {51, 5, "25", "REC1", 10, true},     {61, 6, "-90", "850001", 5, true},
            {62, 6, "-10", "DESCONTO", 2, false}, {71, 7, "-25", "REC1", 10, true},
        };
        // Order 1 pays instalment 1/1: 90 by cheque 11, and each discount on a cheque of its own
        // (12, 13, 14). Cheques 61 and 62 reverse 11 and 12, and 71 reverses the cash payment 51.
        // Only the cheques flagged bancoCredor name creditor 100's account.
        for (const auto& c : cheques)
            exec("INSERT INTO CHEQORD (CHEQORD, ORDPG, DTLAN, VALOR, CHEQN, TIPODOCFINAN, DESFOR_BANCO, DESFOR_AGENCIA, "
                 "DESFOR_CONTA) VALUES (?, ?, '2025-03-01', ?, ?, ?, ?, ?, ?)",
                 {c.cheqord, c.ordpg, *db::Decimal::parse(c.valor), c.cheqn, c.tipodoc,
                  c.bancoCredor ? db::Value("001") : db::Value(), c.bancoCredor ? db::Value("0612") : db::Value(),
                  c.bancoCredor ? db::Value("1234") : db::Value()});
        // The apportionment of the payments of instalment 1/1 (each discount on a cheque of its
        // own, naming its record), of its reversal and of the cash payment 6/1.
        const struct {
            int id, pkemp, numsub;
            const char *data, *valor, *conta, *contad, *cheqn;
            int cheqordr;
            int ficharec;
        } rateio[] = {
            {1, 1, 1, "2025-03-10", "10", "BB", "2", "DESCONTO", 12, 300}, {2, 1, 1, "2025-03-10", "3", "BB", "2", "DESCONTO", 13, 302},
            {3, 1, 1, "2025-03-10", "5", "BB", "2", "DESCONTO", 14, 301},  {4, 1, 2, "2025-03-20", "-10", "BB", "2", "DESCONTO", 62, 300},
            {5, 1, 1, "2025-03-10", "90", "BB", "2", "850001", 11, 0},     {6, 6, 1, "2025-03-14", "25", "CX", "1", "REC1", 51, 0},
        };
        // FICHAREC names the revenue record behind each discount cheque's row. Row 5, the payment
        // itself, names none and is stored with a null record.
        for (const auto& r : rateio)
            exec("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, VALOR, CONTA, CONTAD, CHEQN, "
                 "CHEQORDR, FICHAREC) VALUES (?, 1, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)",
                 {r.id, r.pkemp, r.numsub, *db::Date::parse(r.data), *db::Decimal::parse(r.valor), r.conta, r.contad,
                  r.cheqn, r.cheqordr, r.ficharec ? db::Value(r.ficharec) : db::Value()});
        // The cash book.
        const struct {
            int reg;
            const char *conta, *contad, *quando, *debit, *credi, *nome, *cheqn;
            int tipodoc, cheqord, ordcre, ntransf;
        } livro[] = {
            {1, "CX", "1", "2025-03-02 08:00", "100", "0", "Depósito do caixa", "TRF1", 5, 0, 0, 1},
            {2, "BB", "2", "2025-03-02 08:00", "0", "100", "Depósito do caixa", "TRF1", 5, 0, 0, 1},
            {3, "BB", "2", "2025-03-03 08:00", "50", "0", "Reposição do caixa", "TRF2", 5, 0, 0, 2},
            {4, "CX", "1", "2025-03-03 08:00", "0", "50", "Reposição do caixa", "TRF2", 5, 0, 0, 2},
            {5, "BB", "2", "2025-03-04 08:00", "30", "0", "Entre contas", "TRF3", 5, 0, 0, 3},
            {6, "BC", "3", "2025-03-04 08:00", "0", "30", "Entre contas", "TRF3", 5, 0, 0, 3},
            {7, "BB", "2", "2025-03-01 08:00", "0", "1000", "SALDO DE BALANCO", nullptr, 0, 0, 0, 0},
            {8, "BB", "2", "2025-03-05 08:00", "0", "80", "Arrecadação D'Oeste", nullptr, 13, 0, 1, 0},
            {9, "BB", "2", "2025-03-06 08:00", "0", "-15", "Devolução", nullptr, 13, 0, 2, 0},
            {10, "BB", "2", "2025-03-07 08:00", "0", "40", "Realizável", nullptr, 13, 0, 3, 0},
            {11, "BB", "2", "2025-03-08 08:00", "0", "7", "Retenção", "DESCONTO", 9, 0, 4, 0},
            {12, "BB", "2", "2025-03-09 08:00", "0", "300", "Duodécimo recebido", "DUO9", 5, 0, 5, 0},
            {13, "BB", "2", "2025-03-10 08:00", "90", "0", "Pagamento", "850001", 5, 11, 0, 0},
            {14, "BB", "2", "2025-03-10 08:00", "10", "0", "Desconto ISS", "DESCONTO", 2, 12, 0, 0},
            {15, "BB", "2", "2025-03-10 08:00", "3", "0", "Desconto IRRF", "DESCONTO", 2, 13, 0, 0},
            {16, "BB", "2", "2025-03-10 08:00", "5", "0", "Desconto INSS", "DESCONTO", 2, 14, 0, 0},
            {17, "BB", "2", "2025-03-11 08:00", "5", "0", "Consignação", "850021", 5, 21, 0, 0},
            {18, "BB", "2", "2025-03-12 08:00", "200", "0", "Duodécimo pago", "DUO8", 5, 31, 0, 0},
            {19, "BB", "2", "2025-03-13 08:00", "60", "0", "Restos a pagar", "850041", 5, 41, 0, 0},
            {20, "CX", "1", "2025-03-14 08:00", "25", "0", "Diária em dinheiro", "REC1", 10, 51, 0, 0},
            {21, "BB", "2", "2025-02-28 08:00", "0", "1", "Fevereiro", nullptr, 13, 0, 1, 0},
            {22, "CM", "4", "2025-03-05 08:00", "0", "9", "Outra entidade", nullptr, 13, 0, 1, 0},
            {23, "BB", "2", "2025-03-05 07:00", "0", "11", "Mais cedo", nullptr, 13, 0, 6, 0},
            {24, "CX", "1", "2025-03-15 08:00", "0", "12", "Receita no caixa", nullptr, 0, 0, 7, 0},
            {25, "CX", "1", "2025-03-16 08:00", "0", "4", "Desconto no caixa", nullptr, 0, 0, 8, 0},
            {26, "CX", "1", "2025-03-17 08:00", "0", "-3", "Estorno no caixa", nullptr, 0, 0, 9, 0},
            {27, "BB", "2", "2025-03-20 08:00", "-90", "0", "Estorno do pagamento", "850001", 5, 61, 0, 0},
            {28, "BB", "2", "2025-03-20 09:00", "0", "-10", "Estorno do desconto", "DESCONTO", 9, 0, 10, 0},
            {29, "BB", "2", "2025-03-20 10:00", "-10", "0", "Estorno do desconto", "DESCONTO", 2, 62, 0, 0},
            {30, "CX", "1", "2025-03-21 08:00", "-25", "0", "Estorno da diária", "REC1", 10, 71, 0, 0},
        };
        // Zero in the table means no reference and is stored as null, so entries that are not
        // cheques, receipts or transfers leave those columns empty.
        auto ou = [](int v) { return v ? db::Value(v) : db::Value(); };
        // Besides the ordinary entries, the book holds the opening balance (7), a February entry
        // (21), the other entity's account (22), an entry earlier in the day than entry 8 (23),
        // and negative amounts of reversals.
        for (const auto& l : livro)
            exec("INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, NOME, CHEQN, TIPODOCFINAN, CHEQORD, "
                 "ORDCRE, NTRANSF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {l.reg, l.conta, l.contad, *db::Timestamp::parse(l.quando), *db::Decimal::parse(l.debit),
                  *db::Decimal::parse(l.credi), l.nome, l.cheqn ? db::Value(l.cheqn) : db::Value(), ou(l.tipodoc),
                  ou(l.cheqord), ou(l.ordcre), ou(l.ntransf)});
    }
    // Closes the connection when the test ends; engines built later in a test are destroyed before
    // it.
    ~Base() { con->close(); }

    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    // Reads a single value in a transaction of its own.
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        db::Value v = tr.queryValue(sql, p);
        tr.commit();
        return v;
    }
    // Keeps the raw db::Value rows, so whole-table comparisons check types and scale as well as
    // text. The cursor is scoped so that it closes before the commit.
    Linhas linhas(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        Linhas r;
        {
            db::Cursor c = tr.query(sql, p);
            while (c.next())
                r.push_back(c.row());
        }
        tr.commit();
        return r;
    }
    // Text form of each value through texto, so expected rows can be written as strings with
    // '<null>' for nulls.
    std::vector<Textos> textos(const std::string& sql) {
        std::vector<Textos> r;
        for (const auto& l : linhas(sql)) {
            Textos t;
            for (const auto& v : l)
                t.push_back(texto(v));
            r.push_back(t);
        }
        return r;
    }
    // The last number recorded in PR_SEQGERENCIA for entity 1, year 2025, the given month and key.
    // A null value comes back when no row exists, which the rerun test checks for April's bank.
    db::Value ultseq(const std::string& mes, const std::string& tabela) {
        return valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777 AND ANO = '2025' AND MES = ? AND "
                     "TABELA = ?",
                     {mes, tabela});
    }
    // As in the planning fixture: a fresh 2025 engine per run, lock waits capped at two seconds,
    // messages cleared first, and month '03' passed as index 2.
    TDmAtualiza rodar(const std::string& mes, const std::set<int>& familias) {
        TDmAtualiza eng(*con, msg, "2025");
        eng.EsperaTravaSegundos = 2;
        msg.shown.clear();
        eng._Confirmar(mes + " - Mes ", "001 - PREFEITURA", false, false, std::stoi(mes) - 1, familias);
        return eng;
    }
    // Texts shown by the latest rodar; a clean run shows just kMsgSucesso.
    Textos mensagens() const {
        Textos r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
};

// The four daily families; payments (15) stay out, and the payments test runs them with 10 and 11.
const std::set<int> kTodas{10, 11, 12, 13};
// Ordered as families 10 to 13: index 0 is cash and index 1 is bank, which the rerun and failure
// tests index directly.
const char* const kTabelas[] = {"PR_MOVIMENTODIARIOCAIXA", "PR_MOVIMENTODIARIOBANCO", "PR_MOVIMENTODIARIOBANCOEST",
                                "PR_MOVIMENTODIARIOCAIXAEST"};

} // namespace

TEST(DbFamiliasTesouraria, BankMovementsKindsAmountsAndChronologicalOrder) {
    Base b("banco");
    // Bank family alone in March: seventeen rows for entity 1, numbered in date and time order,
    // with 17 recorded as the month's last number.
    b.rodar("03", {11});
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    const auto r = b.textos("SELECT CODIGO, ORDCAIREG, CONTA, CONTAD, BALCO_TCE, DTLAN, TIPOOPER, DEBIT, CREDI, "
                            "DESCONTO, CONSIGNA, PKEMP, NUMSUB, ANO, ANOAPLIC, MES FROM PR_MOVIMENTODIARIOBANCO WHERE "
                            "IDPESSOA = '7777777' ORDER BY CODIGO");
    // The opening balance (7), February (21), the other entity's account (22), the retention
    // into deposits (11), the discount whose record is a consignment (16) and the negative
    // cheques of reversals (27) are left out. Entry 23 is earlier in the day than entry 8.
    const Textos esperado[] = {
        {"1", "2", "BB", "2", kBancoTce, "02/03/2025", "19", "0.00", "100.00", "N", "N", "0", "0"},
        {"2", "3", "BB", "2", kBancoTce, "03/03/2025", "18", "50.00", "0.00", "N", "N", "0", "0"},
        {"3", "5", "BB", "2", kBancoTce, "04/03/2025", "5", "30.00", "0.00", "N", "N", "0", "0"},
        {"4", "6", "BC", "3", kBanco2Tce, "04/03/2025", "5", "0.00", "30.00", "N", "N", "0", "0"},
        {"5", "23", "BB", "2", kBancoTce, "05/03/2025", "1", "0.00", "11.00", "N", "N", "0", "0"},
        {"6", "8", "BB", "2", kBancoTce, "05/03/2025", "1", "0.00", "80.00", "N", "N", "0", "0"},
        {"7", "9", "BB", "2", kBancoTce, "06/03/2025", "2", "15.00", "0.00", "N", "N", "0", "0"},
        {"8", "10", "BB", "2", kBancoTce, "07/03/2025", "15", "0.00", "40.00", "N", "N", "0", "0"},
        {"9", "12", "BB", "2", kBancoTce, "09/03/2025", "7", "0.00", "300.00", "N", "N", "0", "0"},
        {"10", "13", "BB", "2", kBancoTce, "10/03/2025", "3", "90.00", "0.00", "N", "N", "1", "1"},
        // Each discount cheque with the discount its apportionment row names.
        {"11", "14", "BB", "2", kBancoTce, "10/03/2025", "3", "10.00", "0.00", "S", "N", "1", "1"},
        {"12", "15", "BB", "2", kBancoTce, "10/03/2025", "3", "3.00", "0.00", "S", "N", "1", "1"},
        {"13", "17", "BB", "2", kBancoTce, "11/03/2025", "17", "5.00", "0.00", "S", "S", "3", "1"},
        {"14", "18", "BB", "2", kBancoTce, "12/03/2025", "7", "200.00", "0.00", "N", "N", "0", "0"},
        {"15", "19", "BB", "2", kBancoTce, "13/03/2025", "6", "60.00", "0.00", "N", "N", "5", "1"},
        {"16", "28", "BB", "2", kBancoTce, "20/03/2025", "1", "10.00", "0.00", "N", "N", "0", "0"},
        // A reversed discount: the negative sum is the credit.
        {"17", "29", "BB", "2", kBancoTce, "20/03/2025", "3", "0.00", "-10.00", "S", "N", "1", "2"},
    };
    // Size first, so a missing or extra row fails before the loop indexes past either side.
    ASSERT_EQ(r.size(), std::size(esperado));
    for (std::size_t i = 0; i < r.size(); ++i) {
        Textos e = esperado[i];
        // Expected rows leave out the three trailing columns ANO, ANOAPLIC and MES, which are the
        // same on every row, so the loop appends them.
        e.insert(e.end(), {"2025", "2025", "03"});
        EXPECT_EQ(r[i], e) << i;
    }
    EXPECT_EQ(b.ultseq("03", "MOVIMENTODIARIOCONTABANCARIA").asInt(), 17);
}

TEST(DbFamiliasTesouraria, CashMovementsCarryDocumentCounterpartAndCreditorAccount) {
    Base b("caixa");
    // Cash family alone in March: five rows, with 5 recorded as the last number.
    b.rodar("03", {10});
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    const auto r = b.textos(
        "SELECT CODIGO, ORDCAIREG, BALCO_TCE, VINCODIGO, DTLAN, DTDOC, TIPOOPER, TIPODOCFINAN, NUMDOC, IDPESSOA_CONTRA, "
        "BALCO_TCE_CONTRA, CONTACREDOR, DEBIT, CREDI, DESCONTO, CONSIGNA, PKEMP, NUMSUB, ANO, ANOAPLIC, MES FROM "
        "PR_MOVIMENTODIARIOCAIXA WHERE IDPESSOA = '7777777' ORDER BY CODIGO");
    // Cash to bank (19) and bank to cash (18) with the other entry's account; a payment with
    // the creditor's bank account named on the cheque; receipts with the entry's number as
    // document, or "DESCONTO" for a retained discount; the negative receipt (26) and the
    // reversed payment (30) are left out.
    const Textos esperado[] = {
        {"1", "1", kCaixaTce, "000", "02/03/2025", "02/03/2025", "19", "5", "TRF1", "0", kBancoTce, "0", "100.00", "0.00",
         "N", "N", "0", "0"},
        {"2", "4", kCaixaTce, "000", "03/03/2025", "03/03/2025", "18", "5", "TRF2", "0", kBancoTce, "0", "0.00", "50.00",
         "N", "N", "0", "0"},
        {"3", "20", kCaixaTce, "000", "14/03/2025", "14/03/2025", "3", "10", "REC1", "0", "", "4", "25.00", "0.00", "N",
         "N", "6", "1"},
        {"4", "24", kCaixaTce, "000", "15/03/2025", "15/03/2025", "1", "13", "7", "0", "", "0", "0.00", "12.00", "N", "N",
         "0", "0"},
        {"5", "25", kCaixaTce, "000", "16/03/2025", "16/03/2025", "1", "0", "DESCONTO", "0", "", "0", "0.00", "4.00", "N",
         "N", "0", "0"},
    };
    ASSERT_EQ(r.size(), std::size(esperado));
    for (std::size_t i = 0; i < r.size(); ++i) {
        Textos e = esperado[i];
        e.insert(e.end(), {"2025", "2025", "03"});
        EXPECT_EQ(r[i], e) << i;
    }
    EXPECT_EQ(b.ultseq("03", "MOVIMENTODIARIOCAIXA").asInt(), 5);
}

TEST(DbFamiliasTesouraria, ReversalsPointAtTheDailyRowOfTheReversedInstalment) {
    Base b("estornos");
    // All four daily families run together, since reversal rows point at the daily rows made in
    // the same run.
    b.rodar("03", kTodas);
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    const std::string colunas = "SELECT CODIGO, ORDCAIREG, DTLAN, DEBIT, CREDI, CODORIG, ANOORIG, ORDCAIREG_ORIG, "
                                "CHEQORD, PKEMP, NUMSUB, MOTIVO, ANO, MES FROM ";
    // The reversed payment (27) points at the payment's bank row (10, entry 13); the reversed
    // discount of record 300 (28) at the bank row of that discount's own cheque (11, entry 14),
    // not at the other discount's (12).
    EXPECT_EQ(b.textos(colunas + "PR_MOVIMENTODIARIOBANCOEST WHERE IDPESSOA = '7777777' ORDER BY CODIGO"),
              (std::vector<Textos>{
                  {"1", "27", "20/03/2025", "0.00", "90.00", "10", "2025", "13", "61", "1", "2", kMotivo,
                   "2025", "03"},
                  {"2", "28", "20/03/2025", "10.00", "0.00", "11", "2025", "14", "0", "1", "2",
                   "Estorno do pagamento D'Oeste", "2025", "03"},
              }));
    // The cash reversal of entry 30 points at cash row 3 (entry 20), the payment of instalment 6/1
    // that it reverses.
    EXPECT_EQ(b.textos(colunas + "PR_MOVIMENTODIARIOCAIXAEST WHERE IDPESSOA = '7777777' ORDER BY CODIGO"),
              (std::vector<Textos>{
                  {"1", "30", "21/03/2025", "0.00", "25.00", "3", "2025", "20", "71", "6", "2", "Empenho 6", "2025", "03"},
              }));
    EXPECT_EQ(b.ultseq("03", "ESTORNOMOVIMENTODIARIOCONTABANCARIA").asInt(), 2);
    EXPECT_EQ(b.ultseq("03", "ESTORNOMOVIMENTODIARIOCAIXA").asInt(), 1);
}

// Each table is checked in three stages that change where March's first number comes from; the
// message after each expectation names the stage.
TEST(DbFamiliasTesouraria, FirstNumberComesFromTheLastNumbersOrFromTheTable) {
    struct Caso {
        int familia;
        const char* tabela;
        const char* chave;
        int linhasMarco;
    };
    const Caso casos[] = {
        {10, "PR_MOVIMENTODIARIOCAIXA", "MOVIMENTODIARIOCAIXA", 5},
        {11, "PR_MOVIMENTODIARIOBANCO", "MOVIMENTODIARIOCONTABANCARIA", 17},
        {12, "PR_MOVIMENTODIARIOBANCOEST", "ESTORNOMOVIMENTODIARIOCONTABANCARIA", 2},
        {13, "PR_MOVIMENTODIARIOCAIXAEST", "ESTORNOMOVIMENTODIARIOCAIXA", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        // A separate database per table, so the numbers seeded for one case do not reach another.
        Base b(std::string("inicio-") + c.tabela);
        // The reversal families read the daily rows of the same run.
        const std::set<int> familias{10, 11, c.familia};
        const std::string sel =
            std::string("SELECT CODIGO FROM ") + c.tabela + " WHERE IDPESSOA = '7777777' AND MES = '03' ORDER BY 1";
        // Entity 1's March numbers in this table, in ascending order.
        auto numeros = [&] {
            std::vector<std::int64_t> r;
            for (const auto& l : b.linhas(sel))
                r.push_back(l[0].asInt());
            return r;
        };
        // The expected run of consecutive numbers from de, one for each March row of this table.
        auto seguidos = [&](int de) {
            std::vector<std::int64_t> r;
            for (int i = 0; i < c.linhasMarco; ++i)
                r.push_back(de + i);
            return r;
        };
        // Another entity's row and entity 1's row of 2024 must both be ignored, so the first run
        // starts at 1.
        b.exec(std::string("INSERT INTO ") + c.tabela + " (IDPESSOA, CODIGO, ANO, MES) VALUES ('8888888', 50, 2025, '02')");
        b.exec(std::string("INSERT INTO ") + c.tabela + " (IDPESSOA, CODIGO, ANO, MES) VALUES ('7777777', 60, 2024, '02')");
        b.rodar("03", familias);
        EXPECT_EQ(numeros(), seguidos(1)) << "first run of the year";
        // Entity 1's February 2025 number 20 is the largest earlier number, so March is renumbered
        // from 21.
        b.exec(std::string("INSERT INTO ") + c.tabela + " (IDPESSOA, CODIGO, ANO, MES) VALUES ('7777777', 20, 2025, '02')");
        b.rodar("03", familias);
        EXPECT_EQ(numeros(), seguidos(21)) << "the table's largest number of the earlier months";
        // A recorded February last number of 120 wins over the table's 20, so March starts at 121;
        // for the bank, 17 rows end at 137.
        b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '02', ?, 120)",
               {c.chave});
        b.rodar("03", familias);
        EXPECT_EQ(numeros(), seguidos(121)) << "the last number recorded for February wins";
        EXPECT_EQ(b.ultseq("03", c.chave).asInt(), 120 + c.linhasMarco);
    }
}

TEST(DbFamiliasTesouraria, RerunIsStableLaterMonthsAreRebuiltEmptyMonthsLeftAlone) {
    Base b("reexecucao");
    // Every row of the four daily tables, ordered, to compare whole states between runs.
    auto tudo = [&] {
        std::vector<Linhas> r;
        for (const char* t : kTabelas)
            r.push_back(b.linhas(std::string("SELECT * FROM ") + t + " ORDER BY IDPESSOA, ANO, CODIGO"));
        return r;
    };
    // Running March twice must give identical rows.
    b.rodar("03", kTodas);
    const auto primeira = tudo();
    b.rodar("03", kTodas);
    EXPECT_EQ(tudo(), primeira);

    // A recorded April last number of 33 with no April entries: April's run must leave it as it
    // is, add no rows and record nothing for the bank.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '04', "
           "'MOVIMENTODIARIOCAIXA', 33)");
    b.rodar("04", kTodas);
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    EXPECT_EQ(tudo(), primeira) << "April has no movement";
    EXPECT_EQ(b.ultseq("04", "MOVIMENTODIARIOCAIXA").asInt(), 33);
    EXPECT_TRUE(b.ultseq("04", "MOVIMENTODIARIOCONTABANCARIA").isNull());

    // February again: the bank has one February entry, numbered first; March is numbered again
    // after it, nothing of March is lost, and its reversals point at the new numbers.
    b.rodar("02", kTodas);
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    const auto fev = b.textos("SELECT CODIGO, ORDCAIREG, MES FROM PR_MOVIMENTODIARIOBANCO WHERE MES = '02' ORDER BY "
                              "CODIGO");
    EXPECT_EQ(fev, (std::vector<Textos>{{"1", "21", "02"}}));
    // Picks the bank table from a snapshot, following kTabelas order.
    const auto banco = [](const std::vector<Linhas>& t) { return t[1]; };
    const auto marco = b.linhas("SELECT * FROM PR_MOVIMENTODIARIOBANCO WHERE MES = '03' ORDER BY IDPESSOA, ANO, CODIGO");
    ASSERT_EQ(marco.size(), banco(primeira).size());
    const auto antes = banco(primeira);
    for (std::size_t i = 0; i < marco.size(); ++i) {
        auto esperado = antes[i];
        esperado[1] = db::Value(antes[i][1].asInt() + 1); // CODIGO, one further on
        EXPECT_EQ(marco[i], esperado) << i;
    }
    // February holds entry 21 alone, and March's last bank number moves from 17 to 18.
    EXPECT_EQ(b.ultseq("02", "MOVIMENTODIARIOCONTABANCARIA").asInt(), 1);
    EXPECT_EQ(b.ultseq("03", "MOVIMENTODIARIOCONTABANCARIA").asInt(), 18);
    // The bank reversals now point at rows 11 and 12, the new numbers of the payment and of the
    // discount, one on from 10 and 11.
    EXPECT_EQ(b.textos("SELECT CODIGO, CODORIG FROM PR_MOVIMENTODIARIOBANCOEST ORDER BY CODIGO"),
              (std::vector<Textos>{{"1", "11"}, {"2", "12"}}));
    EXPECT_EQ(b.linhas("SELECT * FROM PR_MOVIMENTODIARIOCAIXA ORDER BY IDPESSOA, ANO, CODIGO"), primeira[0])
        << "no cash entry in February: the cash rows are the same";
}

TEST(DbFamiliasTesouraria, FamilyFailingMidwayKeepsTheMonthAndStopsTheRun) {
    // Stamps March and snapshots all four tables, then changes the amounts of a receipt, the cash
    // payment and both reversals, so that any rewritten row would show.
    Base b("falha");
    b.rodar("03", kTodas);
    std::vector<Linhas> antes;
    for (const char* t : kTabelas)
        antes.push_back(b.linhas(std::string("SELECT * FROM ") + t + " ORDER BY CODIGO"));
    // New entries in March, and the bank's third insertion fails.
    b.exec("UPDATE ORDCAI SET CREDI = 81 WHERE REG = 8");
    b.exec("UPDATE ORDCAI SET DEBIT = 26 WHERE REG = 20");
    b.exec("UPDATE ORDCAI SET DEBIT = -91 WHERE REG = 27");
    b.exec("UPDATE ORDCAI SET DEBIT = -24 WHERE REG = 30");
    b.exec("CREATE EXCEPTION E_TESTE_TESOURARIA 'falha provocada'");
    // Raised on the bank's third row, after two inserts of the rerun, so the bank family fails
    // midway.
    b.exec("CREATE TRIGGER T_TESTE_TESOURARIA FOR PR_MOVIMENTODIARIOBANCO BEFORE INSERT AS BEGIN IF (NEW.CODIGO = 3) "
           "THEN EXCEPTION E_TESTE_TESOURARIA; END");
    TDmAtualiza eng = b.rodar("03", kTodas);
    // The raised text comes first and the generic error second, and nothing else is shown.
    ASSERT_EQ(b.msg.shown.size(), 2u);
    EXPECT_NE(b.msg.shown[0].text.find("falha provocada"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_EQ(b.msg.shown[1].text, kMsgErroAtualizacao);
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    // The cash family ran before the failure and took the new amount; the bank was left as it
    // was; the reversals after it did not run.
    EXPECT_EQ(b.valor("SELECT DEBIT FROM PR_MOVIMENTODIARIOCAIXA WHERE ORDCAIREG = 20").asDecimal().toString(), "26.00");
    // Tables from index 1 on (bank and both reversals) must match the snapshot, and the bank's
    // recorded last number stays 17.
    for (std::size_t i = 1; i < std::size(kTabelas); ++i)
        EXPECT_EQ(b.linhas(std::string("SELECT * FROM ") + kTabelas[i] + " ORDER BY CODIGO"), antes[i]) << kTabelas[i];
    EXPECT_EQ(b.ultseq("03", "MOVIMENTODIARIOCONTABANCARIA").asInt(), 17);
}

TEST(DbFamiliasTesouraria, PaymentsCopyTheDailyNumbersOfTheSameRun) {
    Base b("pagamentos");
    // Without the bank family in the run, payments wait for it.
    b.rodar("03", {15});
    EXPECT_EQ(b.mensagens(),
              (Textos{"Execute a atualização de sequência de Movimento Diário de Conta Bancária para o mês.",
                      kMsgErroAtualizacao}));
    // Cash and bank in the same run give the payment rows the daily numbers they copy into
    // SEQ_CAIXABANCO.
    b.rodar("03", {10, 11, 15});
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    // Instalment 1/1 on 10/03: the payment itself with its bank row (10), then the discounts
    // retained as revenue (300 and 302, by apportionment row) with the bank rows of their own
    // cheques (11 and 12), then the consignment 301 retained into deposits; the cash payment of
    // 14/03 with the cash row 3. The payment comes first although its apportionment row is the
    // last of the instalment's.
    EXPECT_EQ(b.textos("SELECT CODIGO, IDRATEIO, TIPOOPER, SEQ_CAIXABANCO, VALOR, FICHADESCO FROM PR_PAGAMENTOS "
                       "WHERE IDPESSOA = '7777777' ORDER BY CODIGO"),
              (std::vector<Textos>{{"1", "5", "2", "10", "90.00", "0"},
                                   {"2", "1", "2", "11", "10.00", "300"},
                                   {"3", "2", "2", "12", "3.00", "302"},
                                   {"4", "3", "3", "0", "5.00", "301"},
                                   {"5", "6", "1", "3", "25.00", "0"}}));
}

// The product pays each retained discount of an instalment on a discount cheque of its own, and
// the cheque's apportionment row names the discount's revenue record. Read literally, the
// selection of the discount cheques takes every discount of the cheque's instalment that is not
// on a 2188 record: instalment 1/1 (discounts 300: 10.00, 302: 3.00 and the consignment 301:
// 5.00, each on its own cheque 12, 13 and 14) would then put 13.00 on each of its three discount
// cheques, 39.00 where 13.00 left the bank, and give the consignment's cheque a row too. A
// discount cheque carries the discounts its apportionment names (all of them when it names none).
TEST(DbFamiliasTesouraria, EachDiscountChequeCarriesOnlyTheDiscountsItsApportionmentNames) {
    Base b("descontos");
    // Bank family alone. On 10 March the discount cheques of entries 14 and 15 carry 10.00 and
    // 3.00, the amounts of records 300 and 302 that their apportionment rows name. Entry 16, the
    // consignment, gets no discount row.
    b.rodar("03", {11});
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    EXPECT_EQ(b.textos("SELECT ORDCAIREG, DEBIT, CREDI FROM PR_MOVIMENTODIARIOBANCO WHERE DESCONTO = 'S' AND CONSIGNA "
                       "= 'N' AND DTLAN = '2025-03-10' ORDER BY ORDCAIREG"),
              (std::vector<Textos>{{"14", "10.00", "0.00"}, {"15", "3.00", "0.00"}}));
    // What the literal selection gives on the same cheques: the double count.
    const auto literal = b.textos(
        "SELECT A.REG, SUM(X.VALOR) FROM ORDCAI A INNER JOIN CHEQORD Q ON Q.CHEQORD = A.CHEQORD INNER JOIN SUBORD S "
        "ON S.ORDPG = Q.ORDPG INNER JOIN DESCSUB X ON X.PKEMP = S.PKEMP AND X.NUMSUB = S.NUMSUB AND X.COMP = 'S' "
        "INNER JOIN RECDIS N ON N.FICHA = X.FICHA AND COALESCE(N.BALCO_TCE, '') NOT LIKE '2188%' WHERE A.CHEQN LIKE "
        "'%DESCON%' AND A.DTLAN < '2025-03-11' AND A.DTLAN >= '2025-03-10' GROUP BY A.REG ORDER BY A.REG");
    // The literal join sums 10 + 3 on each of entries 14, 15 and 16, giving 13.00 three times,
    // while the cheques took only 13.00 from the bank between them.
    EXPECT_EQ(literal, (std::vector<Textos>{{"14", "13.00"}, {"15", "13.00"}, {"16", "13.00"}}));
    // 13.00 is the non-deposit total of instalment 1/1, the sum that a cheque without a named
    // record must carry.
    EXPECT_EQ(b.valor("SELECT SUM(VALOR) FROM DESCSUB WHERE PKEMP = 1 AND NUMSUB = 1 AND FICHA <> 301")
                  .asDecimal()
                  .toString(),
              "13.00");

    // A discount cheque whose apportionment names no record carries every discount of its
    // instalment that is not a deposit.
    b.exec("UPDATE RATEIO_PAGAMENTO SET FICHAREC = NULL WHERE CHEQORDR = 13");
    // With entry 15's apportionment naming no record, its cheque takes every non-deposit discount
    // of 1/1, 10 + 3 = 13.00, while entry 14 keeps its 10.00.
    b.rodar("03", {11});
    EXPECT_EQ(b.textos("SELECT ORDCAIREG, DEBIT FROM PR_MOVIMENTODIARIOBANCO WHERE DESCONTO = 'S' AND CONSIGNA = 'N' "
                       "AND DTLAN = '2025-03-10' ORDER BY ORDCAIREG"),
              (std::vector<Textos>{{"14", "10.00"}, {"15", "13.00"}}));
}
