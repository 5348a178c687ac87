// The bank reconciliation family on a hand-made cash book of 2025: the items still pending at a
// month's end, numbered by date. Entity 1 (court code 7777777) is numbered; entity 2 (8888888)
// owns a bank account whose items must never be taken, and the cash account is no bank's.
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

using Textos = std::vector<std::string>;

std::string texto(const db::Value& v) { return v.isNull() ? "<null>" : v.asString(); }

struct Base {
    std::unique_ptr<db::Connection> con;
    shell::RecordingMessagePort msg;

    explicit Base(const std::string& nome)
        : con(std::make_unique<db::Connection>(test::freshAccountingDatabase("familias-conciliacao-" + nome + ".fdb"))) {
        exec("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '7777777', '1')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA', '8888888', '2')");
        // The bank accounts (one with the product's punctuation), the cash, the other entity's.
        const char* contas[][6] = {{"BB", "001", "0612-3", "111201", "1", "2"},
                                   {"12.345-6", "104", "0730", "111202", "1", "3"},
                                   {"CX", "", "", "311101", "1", "1"},
                                   {"CM", "001", "0001", "111203", "2", "4"}};
        for (const auto& c : contas) {
            exec("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, EMPRESA) VALUES (?, ?, ?, ?, ?)",
                 {c[0], c[1], c[2], c[3], std::stoi(c[4])});
            exec("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KOVA, BALCO_TCE) VALUES (?, ?, ?, '1111119010000000000')",
                 {c[0], c[5], std::string(c[3]) + "001"});
        }
    }
    ~Base() { con->close(); }

    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    // One entry of the cash book; `concilia` empty: not yet seen on the bank's statement.
    void lancamento(int reg, const char* conta, const char* quando, const char* debit, const char* credi,
                    const char* nome, const char* concilia = "", const char* cheqn = nullptr, int tipodoc = 0,
                    int ordcre = 0, int cheqord = 0) {
        auto ou = [](int v) { return v ? db::Value(v) : db::Value(); };
        exec("INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DTCONCILIA, DEBIT, CREDI, NOME, CHEQN, TIPODOCFINAN, ORDCRE, "
             "CHEQORD) VALUES (?, ?, (SELECT FIRST 1 CONTAD FROM DESCON_DETALHE WHERE CONTA = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {reg, conta, conta, *db::Timestamp::parse(quando), *concilia ? db::Value(*db::Date::parse(concilia)) : db::Value(),
              *db::Decimal::parse(debit), *db::Decimal::parse(credi), nome, cheqn ? db::Value(cheqn) : db::Value(),
              ou(tipodoc), ou(ordcre), ou(cheqord)});
    }
    // The entry's row in the daily bank movement, as the bank family leaves it.
    void movimentoBanco(int codigo, const char* mes, int reg) {
        exec("INSERT INTO PR_MOVIMENTODIARIOBANCO (IDPESSOA, CODIGO, ANO, MES, ORDCAIREG) VALUES ('7777777', ?, 2025, ?, ?)",
             {codigo, mes, reg});
    }
    std::vector<Textos> itens(const std::string& mes = "") {
        db::Transaction tr = con->begin();
        std::vector<Textos> r;
        {
            db::Cursor c = tr.query(
                "SELECT SEQ, MES, EXERC, IDPESSOA, BANCO, AGENCIA, CONTA, TIPO, DATAOPERACAO, VALOR, DESCRICAO, "
                "SEQ_CONTABANC, TIPODOCFINAN, CHEQN, BIM, COD_ORDCAI, COD_ORDCAIBANCO FROM VORAL_CONCILIACAO WHERE "
                "(CAST(? AS VARCHAR(2)) = '' OR MES = CAST(? AS VARCHAR(2))) ORDER BY IDPESSOA, EXERC, SEQ",
                {mes, mes});
            while (c.next()) {
                Textos t;
                for (const auto& v : c.row()) t.push_back(texto(v));
                r.push_back(t);
            }
        }
        tr.commit();
        return r;
    }
    std::vector<std::string> numeros() {
        std::vector<std::string> r;
        for (const auto& l : itens()) r.push_back(l[1] + "/" + l[0]);
        return r;
    }
    db::Value ultseq(const std::string& mes) {
        db::Transaction tr = con->begin();
        db::Value v = tr.queryValue("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777 AND ANO = '2025' AND MES = "
                                    "? AND TABELA = 'CONCILIACAO'",
                                    {mes});
        tr.commit();
        return v;
    }
    TDmAtualiza rodar(const std::string& mes) {
        TDmAtualiza eng(*con, msg, "2025");
        eng.EsperaTravaSegundos = 2;
        msg.shown.clear();
        eng._Confirmar(mes + " - Mes ", "001 - PREFEITURA", false, false, std::stoi(mes) - 1, std::set<int>{32});
        return eng;
    }
    Textos mensagens() const {
        Textos r;
        for (const auto& s : msg.shown) r.push_back(s.text);
        return r;
    }
};

// January and March of the fixture's cash book, with the bank movement numbered where it has
// entries of payments and receipts.
void livro(Base& b) {
    // Pending since December of the year before: only January takes it.
    b.lancamento(1, "BB", "2024-12-20 10:00", "0", "500", "Depósito de dezembro");
    // Seen on the statement within January: no item.
    b.lancamento(2, "BB", "2025-01-10 10:00", "100", "0", "Tarifa", "2025-01-15");
    // Seen only in February: pending at January's end.
    b.lancamento(3, "BB", "2025-01-20 10:00", "40", "0", "Cheque ao fornecedor", "2025-02-03", "850001", 5, 0, 31);
    b.lancamento(4, "12.345-6", "2025-01-05 10:00", "0", "70", "Receita não creditada");
    // The cash and the other entity's account never give items.
    b.lancamento(5, "CX", "2025-01-07 10:00", "0", "30", "Caixa");
    b.lancamento(6, "CM", "2025-01-08 10:00", "0", "9", "Outra entidade");
    // February's pending receipt belongs to February, not to March.
    b.lancamento(7, "BB", "2025-02-10 10:00", "0", "5", "Fevereiro");
    // March: a receipt and, earlier in the month, a payment; both pending.
    b.lancamento(8, "BB", "2025-03-04 10:00", "0", "80", "Arrecadação", "", nullptr, 13, 1, 0);
    b.lancamento(9, "BB", "2025-03-02 10:00", "25.5", "0", "Pagamento", "", "850009", 5, 0, 41);
    b.movimentoBanco(2, "01", 3);
    b.movimentoBanco(10, "03", 9);
    b.movimentoBanco(11, "03", 8);
}

const Textos kJaneiro[] = {
    {"1", "01", "2025", "7777777", "001", "0612", "BB", "1", "20/12/2024", "500.00", "Depósito de dezembro", "0",
     "<null>", "<null>", "<null>", "<null>", "<null>"},
    {"2", "01", "2025", "7777777", "104", "0730", "123456", "1", "05/01/2025", "70.00", "Receita não creditada", "0",
     "<null>", "<null>", "<null>", "<null>", "<null>"},
    {"3", "01", "2025", "7777777", "001", "0612", "BB", "2", "20/01/2025", "40.00", "Cheque ao fornecedor", "2", "5",
     "850001", "<null>", "<null>", "<null>"},
};

} // namespace

TEST(DbFamiliasConciliacao, JanuaryTakesThePendingItemsOfEarlierYearsInDateOrder) {
    Base b("janeiro");
    livro(b);
    b.rodar("01");
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    EXPECT_EQ(b.itens(), std::vector<Textos>(std::begin(kJaneiro), std::end(kJaneiro)));
    EXPECT_EQ(b.ultseq("01").asInt(), 3);
}

TEST(DbFamiliasConciliacao, OtherMonthsTakeOnlyTheirOwnItemsAfterTheEarlierNumbers) {
    Base b("marco");
    livro(b);
    b.rodar("01");
    b.rodar("03");
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    // The February receipt still pending in March is not March's; the payment of the 2nd comes
    // before the receipt of the 4th.
    EXPECT_EQ(b.itens("03"), (std::vector<Textos>{
                                 {"4", "03", "2025", "7777777", "001", "0612", "BB", "2", "02/03/2025", "25.50", "Pagamento",
                                  "10", "5", "850009", "<null>", "<null>", "<null>"},
                                 {"5", "03", "2025", "7777777", "001", "0612", "BB", "1", "04/03/2025", "80.00",
                                  "Arrecadação", "11", "13", "<null>", "<null>", "<null>", "<null>"},
                             }));
    EXPECT_EQ(b.ultseq("03").asInt(), 5);
}

TEST(DbFamiliasConciliacao, RerunIsStableAndAnEarlierMonthRenumbersTheLaterOnes) {
    Base b("reexecucao");
    livro(b);
    for (const char* mes : {"01", "02", "03"}) b.rodar(mes);
    const auto antes = b.itens();
    b.rodar("03");
    EXPECT_EQ(b.itens(), antes);
    b.rodar("01");
    EXPECT_EQ(b.itens(), antes) << "January again gives the same numbers and March is rebuilt after it";

    // A January entry found later: January gets one more item, February and March follow it
    // densely.
    b.lancamento(10, "BB", "2025-01-02 09:00", "0", "12", "Esquecido");
    b.rodar("01");
    EXPECT_EQ(b.mensagens(), Textos{kMsgSucesso});
    EXPECT_EQ(b.numeros(), (std::vector<std::string>{"01/1", "01/2", "01/3", "01/4", "02/5", "03/6", "03/7"}));
    const auto marco = b.itens("03");
    ASSERT_EQ(marco.size(), 2u);
    EXPECT_EQ(marco[0][10], "Pagamento");
    EXPECT_EQ(marco[1][10], "Arrecadação");
    EXPECT_EQ(b.ultseq("03").asInt(), 7);
}

// The items point at the bank movement's numbers: a month whose bank movement was never numbered
// would store number 0 for every item. The run is refused and nothing is written.
TEST(DbFamiliasConciliacao, AMonthWithoutItsBankNumberingIsRefusedAndKeptAsItWas) {
    Base b("sembanco");
    livro(b);
    b.rodar("01");
    b.rodar("03");
    const auto antes = b.itens();
    b.exec("DELETE FROM PR_MOVIMENTODIARIOBANCO WHERE MES = '03'");
    b.exec("UPDATE ORDCAI SET CREDI = 81 WHERE REG = 8");
    TDmAtualiza eng = b.rodar("03");
    ASSERT_FALSE(b.mensagens().empty());
    EXPECT_NE(b.mensagens()[0].find("Movimento Diário Conta Bancária"), std::string::npos) << b.mensagens()[0];
    EXPECT_NE(b.mensagens()[0].find("03"), std::string::npos) << b.mensagens()[0];
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    EXPECT_EQ(b.itens(), antes);
}

TEST(DbFamiliasConciliacao, FailureMidwayLeavesTheMonthAsItWas) {
    Base b("falha");
    livro(b);
    b.rodar("01");
    const auto antes = b.itens();
    b.exec("UPDATE ORDCAI SET CREDI = 71 WHERE REG = 4");
    b.exec("CREATE EXCEPTION E_TESTE_CONCILIACAO 'falha provocada'");
    b.exec("CREATE TRIGGER T_TESTE_CONCILIACAO FOR VORAL_CONCILIACAO BEFORE INSERT AS BEGIN IF (NEW.SEQ = 3) THEN "
           "EXCEPTION E_TESTE_CONCILIACAO; END");
    TDmAtualiza eng = b.rodar("01");
    ASSERT_EQ(b.msg.shown.size(), 2u);
    EXPECT_NE(b.msg.shown[0].text.find("falha provocada"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_EQ(b.msg.shown[1].text, kMsgErroAtualizacao);
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    EXPECT_EQ(b.itens(), antes);
    EXPECT_EQ(b.ultseq("01").asInt(), 3);
}
