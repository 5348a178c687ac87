/*
 * Exercises the monthly numbering engine TDmAtualiza and the correction screen TDmSeqGerencia
 * against named copies of the demo database, checking the sequence numbers they write for
 * liquidations, their reversals, journal lines, deposits and transfers. Each test builds a Base,
 * which opens its copy through shell::TDM and adds the hand-made entities 9 and 8. It then runs
 * the engine the way the window does through rodar and reads the results back with valor, linhas,
 * seq and ultseq. Every read runs in its own committed transaction, so assertions see only what
 * the engine committed. The cases pin dense numbering, date order, continuation from the previous
 * month's PR_SEQGERENCIA row, refusals, rollback on failure and behaviour under concurrent runs.
 */
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "sequences/UTrava.h"
#include "shell/BaseDados.h"
#include "shell/TravaExecucao.h"
#include "support/Demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <thread>

using namespace voral;
using namespace voral::sequences;

namespace {

// A hand-made entity 9 (court code 7777777) beside the demo's, with its own allocations,
// commitments, liquidations and journal lines, so the expected numbers can be worked out by
// hand. Exercise 2025.
constexpr const char* kId = "7777777";

// One demo copy per test, named so that tests do not share data; DataModuleCreate runs before the
// inserts, which go through dm.Conexao().
struct Base {
    // Records each message the engine shows; rodar clears it before every run and textos reads it,
    // so assertions see only the latest run's messages.
    shell::RecordingMessagePort msg;
    shell::TDM dm;

    // Entity 9 carries the court code kId and is the subject of most tests; entity 8 has an empty
    // code so the refusal for entities without one can be checked.
    explicit Base(const std::string& nome) : dm(msg, test::demoCopy(nome)) {
        dm.DataModuleCreate();
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (9, 'ENTIDADE DE TESTE', '7777777', '2')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (8, 'SEM CODIGO', '', '2')");
    }

    // Each statement is committed at once, so the engine's own transactions see it.
    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { dm.Conexao().executeCommitted(sql, p); }
    // Reads one value in a fresh transaction committed straight after, so each read sees what has
    // been committed by then.
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = dm.Conexao().begin();
        db::Value v = tr.queryValue(sql, p);
        tr.commit();
        return v;
    }
    // Collects every row of the query into memory; the cursor is closed before the commit.
    std::vector<std::vector<db::Value>> linhas(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = dm.Conexao().begin();
        std::vector<std::vector<db::Value>> r;
        db::Cursor c = tr.query(sql, p);
        while (c.next())
            r.push_back(c.row());
        c.close();
        tr.commit();
        return r;
    }

    // Allocations: 9001 budget; 9002 extra-budget on 3211 not processed remainder; 9003
    // extra-budget elsewhere (never selected); 9004 extra-budget 3211 processed remainder
    // (reversals only).
    void liquidacoes() {
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (9001, 9, 'N', '3311', 'N')");
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (9002, 9, 'S', '32110001', 'N')");
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (9003, 9, 'S', '21880001', 'N')");
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (9004, 9, 'S', '32110002', 'S')");
        // Commitments as {PKEMP, FICHA, NEMPG}: 90001 and 90002 sit on the budget allocation with
        // commitment numbers 20 and 10, so on a shared date 90002 comes first; 90003 is on the
        // allocation never selected, 90004 on the not-processed remainder and 90005 on the
        // processed remainder.
        const int despes[][3] = {{90001, 9001, 20}, {90002, 9001, 10}, {90003, 9003, 5}, {90004, 9002, 30},
                                 {90005, 9004, 40}};
        for (const auto& d : despes)
            exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (?, ?, ?, '2025-01-01', 1000)",
                 {d[0], d[1], d[2]});
        struct L {
            int pkemp, numsub;
            const char* data;
            const char* valor;
        };
        // Rows as {PKEMP, NUMSUB, date, value}; positive values are liquidations and negative ones
        // reversals. January holds 90001/2 (03/01), 90002/1 and 90001/1 (10/01), plus 90003/1 and
        // 90005/1, which the liquidation family skips; its reversals are 90005/2 (15/01) and
        // 90001/3 (20/01). February holds 90004/1 and 90002/2, both on 01/02.
        const L ls[] = {
            {90001, 1, "2025-01-10", "100"}, {90002, 1, "2025-01-10", "50"},  {90003, 1, "2025-01-05", "10"},
            {90001, 2, "2025-01-03", "20"},  {90005, 1, "2025-01-04", "30"},  {90001, 3, "2025-01-20", "-5"},
            {90005, 2, "2025-01-15", "-10"}, {90004, 1, "2025-02-01", "70"},  {90002, 2, "2025-02-01", "5"},
        };
        for (const auto& l : ls)
            exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (?, ?, ?, ?)",
                 {l.pkemp, l.numsub, *db::Date::parse(l.data), *db::Decimal::parse(l.valor)});
    }
    // The number stored on one liquidation or reversal row, or null when no run numbered it.
    db::Value seq(int pkemp, int numsub) {
        return valor("SELECT LIQSEQ_ORDCRONOL FROM VIEWLIQ WHERE PKEMP = ? AND NUMSUB = ?", {pkemp, numsub});
    }
    // Last number kept for a month and table under the given court code in exercise 2025; null
    // when no run wrote a row for it.
    db::Value ultseq(const std::string& mes, const std::string& tabela, const std::string& id = kId) {
        return valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = '2025' AND MES = ? AND TABELA = ?",
                     {id, mes, tabela});
    }

    // Runs the engine as the window does, with the given families chosen.
    TDmAtualiza rodar(const std::string& mes, std::set<int> familias, const std::string& entidade = "009 - TESTE",
                      bool encerramento = false, bool abertura = false) {
        // A fresh engine per run, so nothing carries over between runs except through the
        // database; EsperaTravaSegundos stays at two here and is raised to 30 in the two-thread
        // test.
        TDmAtualiza eng(dm.Conexao(), msg, "2025");
        eng.EsperaTravaSegundos = 2;
        msg.shown.clear();
        // The month text has the form the window passes and the index is zero-based: "03" gives
        // "03 - Mes " and index 2. familias are the family numbers chosen.
        eng._Confirmar(mes + " - Mes ", entidade, encerramento, abertura, std::stoi(mes) - 1, familias);
        return eng;
    }
    // Texts of the messages shown since the last rodar, in the order shown.
    std::vector<std::string> textos() const {
        std::vector<std::string> r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
};

using Textos = std::vector<std::string>;

} // namespace

TEST(DbAtualizaLiquidacao, FirstRunNumbersByDateCommitmentAndNumberThenContinues) {
    Base b("seq-liq-primeira");
    b.liquidacoes();
    // Family 4 numbers liquidations and family 5 their reversals, as the LIQUIDACAO and
    // ESTORNOLIQUIDACAO rows checked below show.
    b.rodar("01", {4, 5});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // 03/01 (90001,2); 10/01 commitment 10 (90002,1) before commitment 20 (90001,1).
    EXPECT_EQ(b.seq(90001, 2).asInt(), 1);
    EXPECT_EQ(b.seq(90002, 1).asInt(), 2);
    EXPECT_EQ(b.seq(90001, 1).asInt(), 3);
    // 90003 hangs on allocation 9003, extra-budget outside 3211, so it is never selected even
    // though it falls in January.
    EXPECT_TRUE(b.seq(90003, 1).isNull()) << "allocation outside the budget";
    EXPECT_TRUE(b.seq(90005, 1).isNull()) << "processed remainder: not a liquidation of this family";
    // Reversals count apart: 15/01 then 20/01, and the processed remainder counts here.
    EXPECT_EQ(b.seq(90005, 2).asInt(), 1);
    EXPECT_EQ(b.seq(90001, 3).asInt(), 2);
    EXPECT_TRUE(b.seq(90004, 1).isNull()) << "February not run yet";
    // LIQUIDACAO ends at 3, the last of January's three liquidations, and ESTORNOLIQUIDACAO at 2,
    // one per reversal.
    EXPECT_EQ(b.ultseq("01", "LIQUIDACAO").asInt(), 3);
    EXPECT_EQ(b.ultseq("01", "ESTORNOLIQUIDACAO").asInt(), 2);

    // February continues from January's last number; same date: commitment 10 before 30.
    b.rodar("02", {4});
    EXPECT_EQ(b.seq(90002, 2).asInt(), 4);
    EXPECT_EQ(b.seq(90004, 1).asInt(), 5);
    // February keeps its own last number, 5, apart from January's 3.
    EXPECT_EQ(b.ultseq("02", "LIQUIDACAO").asInt(), 5);

    // January again: same starting point, same numbers; February's numbers and row untouched.
    b.rodar("01", {4});
    EXPECT_EQ(b.seq(90001, 2).asInt(), 1);
    EXPECT_EQ(b.seq(90001, 1).asInt(), 3);
    EXPECT_EQ(b.seq(90004, 1).asInt(), 5);
    EXPECT_EQ(b.ultseq("01", "LIQUIDACAO").asInt(), 3);
    EXPECT_EQ(b.ultseq("02", "LIQUIDACAO").asInt(), 5);
}

TEST(DbAtualizaLiquidacao, StartingPointComesFromCorrectedNumberOrFromTheData) {
    {
        Base b("seq-liq-corrigido");
        b.liquidacoes();
        b.rodar("01", {4});
        // January's stored 3 becomes 120, so February starts at 121: 90002/2 gets 121 and 90004/1
        // gets 122.
        b.exec("UPDATE PR_SEQGERENCIA SET ULTSEQ = 120 WHERE IDPESSOA = '7777777' AND MES = '01' AND TABELA = "
               "'LIQUIDACAO'");
        b.rodar("02", {4});
        EXPECT_EQ(b.seq(90002, 2).asInt(), 121);
        EXPECT_EQ(b.seq(90004, 1).asInt(), 122);
        EXPECT_EQ(b.seq(90001, 1).asInt(), 3) << "January keeps its numbers";
    }
    {
        // No PR_SEQGERENCIA row: the largest number of the earlier months + 1.
        Base b("seq-liq-dados");
        b.liquidacoes();
        // No run has happened, so there is no PR_SEQGERENCIA row. 90001/1 gets 7, and the second
        // update fills January's other family rows with 6 so none is left unnumbered, which would
        // abort the run. The largest in-family number, 7, gives February 8 and 9; the 99 on 90003
        // would give 100 if it counted.
        b.exec("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 7 WHERE PKEMP = 90001 AND NUMSUB = 1");
        b.exec("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 6 WHERE PKEMP IN (90001, 90002) AND NUMSUB IN (1, 2) AND "
               "DATAE < '2025-02-01' AND LIQSEQ_ORDCRONOL IS NULL");
        b.exec("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 99 WHERE PKEMP = 90003"); // outside the family
        b.rodar("02", {4});
        EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
        EXPECT_EQ(b.seq(90002, 2).asInt(), 8);
        EXPECT_EQ(b.seq(90004, 1).asInt(), 9);
        // A row of 0 for the earlier month counts as none.
        b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '01', "
               "'LIQUIDACAO', 0)");
        // With January's row at 0 the engine falls back to the data again, and February's first
        // number is still 8.
        b.rodar("02", {4});
        EXPECT_EQ(b.seq(90002, 2).asInt(), 8);
    }
}

TEST(DbAtualizaLiquidacao, EmptyMonthLeavesTheLastNumbersAlone) {
    Base b("seq-liq-vazio");
    b.liquidacoes();
    // A March row of 9 left by an earlier run; March has no liquidations or reversals in this
    // data, so the run must leave the row as it is.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '03', "
           "'LIQUIDACAO', 9)");
    b.rodar("01", {4, 5});
    b.rodar("02", {4, 5});
    b.rodar("03", {4, 5});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.ultseq("03", "LIQUIDACAO").asInt(), 9) << "an empty month keeps the row of an earlier run";
    // February and March have no reversals, so no ESTORNOLIQUIDACAO row is created for either.
    EXPECT_TRUE(b.ultseq("02", "ESTORNOLIQUIDACAO").isNull());
    EXPECT_TRUE(b.ultseq("03", "ESTORNOLIQUIDACAO").isNull());
}

TEST(DbAtualizaLiquidacao, UnnumberedEarlierMonthAbortsTheRunAndWritesNothing) {
    Base b("seq-liq-precheck");
    b.liquidacoes();
    // February is run with January never numbered: family 4 finds January liquidations with null
    // numbers, reports month 1 and stops. Family 9 is chosen too, to show that nothing after the
    // abort runs.
    TDmAtualiza eng = b.rodar("02", {4, 9});
    EXPECT_EQ(b.textos(), (Textos{std::string("Liquidação com código sequencial nulo para o mês 1") + "\r\r" + kMsgErroAtualizacao}));
    // One error is counted, and UltimaExecucaoOk reports the run as failed.
    EXPECT_EQ(eng.Erros, 1);
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    EXPECT_TRUE(b.seq(90004, 1).isNull());
    // No row at all for the entity, not even January's.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777").asInt(), 0);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = '7777777'").asInt(), 0)
        << "the families after an abort do not run";
}

TEST(DbAtualizaLiquidacao, RunRefusalsWriteNothing) {
    Base b("seq-liq-recusas");
    b.liquidacoes();
    struct Caso {
        const char* entidade;
        std::set<int> familias;
        bool travar;
        Textos esperado;
    };
    // Three refusals, each before anything is written: entity 8 has no court code, no family is
    // chosen, and January falls inside a lock ending 31/01.
    const Caso casos[] = {
        {"008 - SEM CODIGO", {4}, false, {kMsgSemCodigoTce}},
        {"009 - TESTE", {}, false, {kMsgSelecioneOpcao}},
        {"009 - TESTE", {4}, true, {kMsgMesTravadoAviso}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entidade);
        // The lock is set only in the last case, so the first two are refused for their own
        // reason; it stays set after that case.
        if (c.travar) b.exec("UPDATE TABEMPRESA SET TRAVADIARIO = '2025-01-31' WHERE EMPRESA = 9");
        b.rodar("01", c.familias, c.entidade);
        EXPECT_EQ(b.textos(), c.esperado);
        // After every case January's first liquidation is still unnumbered and no last-number row
        // exists.
        EXPECT_TRUE(b.seq(90001, 2).isNull());
        EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777").asInt(), 0);
    }
}

TEST(DbAtualizaLiquidacao, FailureMidwayRollsTheWholeFamilyBack) {
    Base b("seq-liq-rollback");
    b.liquidacoes();
    // The trigger fails the update that writes number 3, which is 90001/1's number in January;
    // numbers 1 and 2 are already written in the same transaction by then.
    b.exec("CREATE EXCEPTION E_TESTE_SEQ 'falha provocada'");
    b.exec("CREATE TRIGGER T_TESTE_SEQ FOR VIEWLIQ BEFORE UPDATE AS BEGIN IF (NEW.LIQSEQ_ORDCRONOL = 3) THEN "
           "EXCEPTION E_TESTE_SEQ; END");
    TDmAtualiza eng = b.rodar("01", {4, 5});
    // Two messages: the database error text first, then the general failure message.
    ASSERT_EQ(b.msg.shown.size(), 2u);
    EXPECT_NE(b.msg.shown[0].text.find("falha provocada"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_EQ(b.msg.shown[1].text, kMsgErroAtualizacao) << "an exception is never reported as success";
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    EXPECT_TRUE(b.seq(90001, 2).isNull()) << "rows numbered before the failure are rolled back";
    EXPECT_TRUE(b.seq(90002, 1).isNull());
    EXPECT_TRUE(b.ultseq("01", "LIQUIDACAO").isNull());
    // Family 5 comes after 4 and does not run once 4 has failed.
    EXPECT_TRUE(b.seq(90005, 2).isNull()) << "the next family does not run";
}

TEST(DbAtualizaConcorrencia, SecondWorkstationFailsCleanlyWhileTheEntityIsBeingNumbered) {
    Base b("seq-corrida");
    b.liquidacoes();
    // Another workstation in the middle of a family holds the entity's lock.
    db::Connection outra(b.dm.ParametrosConexao());
    // A second connection with the same parameters acts as another workstation. The cursor reads
    // every row WITH LOCK, so entity 9's TABEMPRESA row stays locked until tr ends; leaving the
    // block closes only the cursor.
    db::Transaction tr = outra.begin();
    {
        db::Cursor c = tr.query("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = '7777777' WITH LOCK");
        while (c.next()) {
        }
    }
    // The engine waits its two seconds for the lock, then refuses with the other-workstation
    // message and the failure message, numbering nothing.
    b.rodar("01", {4});
    EXPECT_EQ(b.textos(), (Textos{kMsgOutraEstacao, kMsgErroAtualizacao}));
    EXPECT_TRUE(b.seq(90001, 2).isNull());
    // Once the other transaction ends, the same run succeeds and numbers January as usual.
    tr.rollback();
    b.rodar("01", {4});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seq(90001, 1).asInt(), 3);
}

TEST(DbAtualizaConcorrencia, TwoSimultaneousRunsNeverRepeatNumbers) {
    Base b("seq-corrida-dupla");
    b.liquidacoes();
    const db::ConnectionParams p = b.dm.ParametrosConexao();
    // Atomic because both threads write to it, and more than one run may succeed.
    std::atomic<int> sucessos{0};
    // Each thread has its own connection, message port and engine and runs family 9 for January
    // with a 30-second lock wait.
    auto trabalho = [&] {
        db::Connection con(p);
        shell::RecordingMessagePort m;
        TDmAtualiza eng(con, m, "2025");
        eng.EsperaTravaSegundos = 30;
        eng._Confirmar("01 - Janeiro", "009 - TESTE", false, false, 0, {9});
        if (eng.UltimaExecucaoOk()) {
            ++sucessos;
        } else {
            // The loser is refused whole: by the entity's run lock when both start together, by
            // the numbering lock when the first has already finished.
            ASSERT_FALSE(m.shown.empty());
            EXPECT_TRUE(m.shown.front().text == kMsgOutraEstacao ||
                        m.shown.front().text == shell::kMsgOutraEstacaoExecutando)
                << m.shown.front().text;
        }
        con.close();
    };
    // Forty journal lines of kind 2 and event E1 on account 1111101999, dated by day 1 + i % 28 (2
    // to 28 January, then 1 to 13 January), so family 9 has 40 January lines to number; the
    // account row below makes the account known to CONPLA_TCE.
    for (int i = 1; i <= 40; ++i)
        b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI) VALUES (?, 9, "
               "'1111101999', ?, 2, 'E1', 1, 0)",
               {9800000 + i, db::Timestamp{{2025, 1, 1 + i % 28}, {}}});
    b.exec("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, D_C, IDENTIFICADOR_SUP_FINAN) VALUES ('1111101999', 'D', 'F') "
           "MATCHING (BALCO)");
    std::thread t1(trabalho), t2(trabalho);
    t1.join();
    t2.join();
    // Whatever the interleaving, codes 1 to 40 each appear exactly once and January's last number
    // is 40.
    EXPECT_GE(sucessos.load(), 1);
    const auto r = b.linhas("SELECT CODIGO FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = '7777777' ORDER BY CODIGO");
    ASSERT_EQ(r.size(), 40u);
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i][0].asInt(), static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(b.ultseq("01", "DIARIOCONTABILIDADE").asInt(), 40);
}

namespace {

// Chart-of-accounts rows as {BALCO, D_C, IDENTIFICADOR_SUP_FINAN}; UPDATE OR INSERT matching BALCO
// lets the helper run whether or not the account already exists.
void contas(Base& b) {
    const char* cs[][3] = {{"1111101999", "D", "F"}, {"212110101999", "C", "P"}, {"5111199999", "D", "P"},
                           {"7211199999", "D", "P"}, {"3111199999", "D", "P"}};
    for (const auto& c : cs)
        b.exec("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, D_C, IDENTIFICADOR_SUP_FINAN) VALUES (?, ?, ?) MATCHING "
               "(BALCO)",
               {c[0], c[1], c[2]});
}

// Inserts one CONDIA_TCE line for entity 9 (UG 9); quando is a timestamp text, the amounts are
// decimal texts, and a null codre leaves CODRE null.
void linha(Base& b, int seq, const char* quando, int ie, const char* balco, const char* evento, const char* debit,
           const char* credi, const char* discri = "", const char* codre = nullptr) {
    b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI, DISCRI, CODRE) VALUES "
           "(?, 9, ?, ?, ?, ?, ?, ?, ?, ?)",
           {seq, balco, *db::Timestamp::parse(quando), ie, evento, *db::Decimal::parse(debit),
            *db::Decimal::parse(credi), discri, codre ? db::Value(codre) : db::Value()});
}

} // namespace

TEST(DbAtualizaDiario, MonthlyJournalSelectionValuesAndClosingGroups) {
    Base b("seq-diario-mensal");
    contas(b);
    // Of March's lines only 9900001, 9900002 and 9900008 (05/03 10:00) and 9900003 (02/03) reach
    // the journal; the rest are kept out by kind, account or month as marked.
    linha(b, 9900001, "2025-03-05 10:00:00", 2, "1111101999", "E1", "100", "0", "Pagto D'Oeste -  ref/1");
    linha(b, 9900002, "2025-03-05 10:00:00", 2, "212110101999", "E1", "0", "100", "", "2100");
    linha(b, 9900003, "2025-03-02", 3, "1111101999", "E2", "50.5", "0");
    linha(b, 9900004, "2025-03-10", 2, "5111199999", "E1", "8", "0");   // opening-type: not in the month
    linha(b, 9900005, "2025-03-01", 1, "1111101999", "E0", "9", "0");   // opening line
    linha(b, 9900006, "2025-03-20", 31, "1111101999", "E9", "3", "0");  // closing line
    linha(b, 9900007, "2025-02-28", 2, "1111101999", "E1", "4", "0");   // another month
    linha(b, 9900008, "2025-03-05 10:00:00", 2, "212110101999", "E3", "0", "7");
    // A stale group on 9900001, to show the run draws groups again.
    b.exec("UPDATE CONDIA_TCE SET SEQ_SAGRES = 5 WHERE SEQUENCIA = 9900001");
    // February's last journal number 41 makes March start at 42.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '02', "
           "'DIARIOCONTABILIDADE', 41)");

    b.rodar("03", {9});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto r = b.linhas(
        "SELECT CODIGO, MES, DTLAN, TIPOMOV, ISF, BALCO, ANOAPLIC, TIPONATUR, DEBIT, CREDI, EVENTOTCE, EVENTOKOVA, "
        "LANC_FECHADO, HISTO, TIPOVARIA, SEQCONDIA_TCE FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = '7777777' "
        "ORDER BY CODIGO");
    ASSERT_EQ(r.size(), 4u);
    // By date: 02/03 (line 3), then the three lines of 05/03 in the database's order.
    const int esperado[][2] = {{42, 9900003}, {43, 9900001}, {44, 9900002}, {45, 9900008}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i][0].asInt(), esperado[i][0]);
        EXPECT_EQ(r[i][15].asInt(), esperado[i][1]);
        EXPECT_EQ(r[i][1].asString(), "03");
        // Every March row carries movement type 2, year 2025 and court event "9999".
        EXPECT_EQ(r[i][3].asInt(), 2);
        EXPECT_EQ(r[i][6].asInt(), 2025);
        EXPECT_EQ(r[i][10].asString(), "9999");
    }
    EXPECT_EQ(r[0][2].asDate()->iso(), "2025-03-02");
    // 9900001's account is marked F and 9900002's P, giving ISF 1 and 2; TIPONATUR copies each
    // account's D_C.
    EXPECT_EQ(r[1][4].asInt(), 1) << "financial";
    EXPECT_EQ(r[2][4].asInt(), 2) << "permanent";
    EXPECT_EQ(r[1][7].asString(), "D");
    EXPECT_EQ(r[2][7].asString(), "C");
    EXPECT_EQ(r[0][8].asDecimal().toString(), "50.50");
    EXPECT_EQ(r[0][9].asDecimal().toString(), "0.00");
    // The history is upper-cased and loses the apostrophe, hyphen and slash: "Pagto D'Oeste -
    // ref/1" becomes "PAGTO DOESTE  REF1".
    EXPECT_EQ(r[1][13].asString(), "PAGTO DOESTE  REF1");
    // 9900001 has no revenue code and gets 99; 9900002's code "2100" starts with 21 on a 212110101
    // account, giving 3.
    EXPECT_EQ(r[1][14].asInt(), 99);
    EXPECT_EQ(r[2][14].asInt(), 3) << "212110101 with revenue code 21";
    EXPECT_EQ(r[1][11].asString(), "E1");

    // Closing groups: by event, date and kind; the two E1 lines of 05/03 share one.
    std::map<int, std::int64_t> g;
    // Groups read back per line, with -1 standing for null.
    for (const auto& l : b.linhas("SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE WHERE UG = 9"))
        g[static_cast<int>(l[0].asInt())] = l[1].isNull() ? -1 : l[1].asInt();
    // Worked: E1 on 05/03 kind 2 (9900001, 9900002) is group g, E1 on 10/03 (9900004) g+1, E2
    // (9900003) g+2 and E3 (9900008) g+3; 9900004 gets a group although it is not in the journal.
    EXPECT_EQ(g[9900001], g[9900002]);
    EXPECT_EQ(g[9900004], g[9900001] + 1);
    EXPECT_EQ(g[9900003], g[9900001] + 2);
    EXPECT_EQ(g[9900008], g[9900001] + 3);
    EXPECT_EQ(g[9900005], -1) << "opening lines get no group";
    EXPECT_EQ(g[9900007], -1) << "another month";
    // LANC_FECHADO copies each line's newly drawn group.
    EXPECT_EQ(r[1][12].asInt(), g[9900001]);
    EXPECT_EQ(r[0][12].asInt(), g[9900003]);
    // March's codes run from 42 to 45, so its last number is 45.
    EXPECT_EQ(b.ultseq("03", "DIARIOCONTABILIDADE").asInt(), 45);
}

TEST(DbAtualizaDiario, OpeningMonthlyAndClosingPackagesChain) {
    Base b("seq-diario-pacotes");
    contas(b);
    // Kinds 1 and 0 are opening lines, 9900012 is an ordinary January line, 9900013 a closing line
    // of kind 31, and 9900014 is kind 34 on a 511 account, which the closing package leaves out.
    linha(b, 9900010, "2025-01-02", 1, "1111101999", "A1", "10", "0");
    linha(b, 9900011, "2025-01-02", 0, "212110101999", "A1", "0", "10");
    linha(b, 9900012, "2025-01-15", 2, "1111101999", "M1", "5", "0");
    linha(b, 9900013, "2025-12-31", 31, "1111101999", "F1", "1", "0");
    linha(b, 9900014, "2025-12-31", 34, "5111199999", "F1", "1", "0"); // excluded after 2013
    b.exec("UPDATE CONDIA_TCE SET SEQ_SAGRES = 70 WHERE SEQUENCIA = 9900011");

    // The opening package first (abertura), then January's monthly run, then the closing package
    // (encerramento) run for December.
    b.rodar("01", {9}, "009 - TESTE", false, true);
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    b.rodar("01", {9});
    b.rodar("12", {9}, "009 - TESTE", true, false);
    const auto r = b.linhas("SELECT CODIGO, MES, LANC_FECHADO, SEQCONDIA_TCE FROM PR_DIARIOCONTABILIDADE WHERE "
                            "IDPESSOA = '7777777' ORDER BY CODIGO");
    ASSERT_EQ(r.size(), 4u);
    // Opening rows are filed under month "00" with codes 1 and 2; the closing row is filed under
    // "13".
    EXPECT_EQ(r[0][1].asString(), "00");
    EXPECT_EQ(r[0][2].asInt(), 1);
    EXPECT_EQ(r[1][1].asString(), "00");
    EXPECT_EQ(r[2][0].asInt(), 3) << "January follows the opening lines";
    EXPECT_EQ(r[2][1].asString(), "01");
    EXPECT_EQ(r[2][3].asInt(), 9900012);
    EXPECT_EQ(r[3][0].asInt(), 4);
    EXPECT_EQ(r[3][1].asString(), "13");
    EXPECT_EQ(r[3][3].asInt(), 9900013);
    // Largest group of the entity's lines below kind 31, plus one.
    const std::int64_t maior =
        b.valor("SELECT MAX(SEQ_SAGRES) FROM CONDIA_TCE WHERE UG = 9 AND IE < 31").asInt();
    // Worked: the closing row's LANC_FECHADO is one above the largest group among the entity's
    // lines below kind 31.
    EXPECT_EQ(r[3][2].asInt(), maior + 1);
    // January's row holds 3, covering opening codes 1 and 2 and January's 3; December's holds the
    // closing code 4.
    EXPECT_EQ(b.ultseq("01", "DIARIOCONTABILIDADE").asInt(), 3);
    EXPECT_EQ(b.ultseq("12", "DIARIOCONTABILIDADE").asInt(), 4);

    // The opening package again, with one more opening line: it empties the year and numbers
    // again every month numbered after it, the closing package included, each one further on.
    linha(b, 9900015, "2025-01-02", 1, "1111101999", "A1", "4", "0");
    // Three opening rows now take codes 1 to 3, so January moves to 4 and the closing row to 5.
    b.rodar("01", {9}, "009 - TESTE", false, true);
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto d = b.linhas("SELECT CODIGO, MES, SEQCONDIA_TCE FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = '7777777' "
                            "ORDER BY CODIGO");
    ASSERT_EQ(d.size(), 5u);
    const char* const meses[] = {"00", "00", "00", "01", "13"};
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i][0].asInt(), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(d[i][1].asString(), meses[i]);
    }
    EXPECT_EQ(d[3][2].asInt(), 9900012);
    EXPECT_EQ(d[4][2].asInt(), 9900013);
    EXPECT_EQ(b.ultseq("01", "DIARIOCONTABILIDADE").asInt(), 4);
    EXPECT_EQ(b.ultseq("12", "DIARIOCONTABILIDADE").asInt(), 5);

    // The closing package alone again: it starts after January, not after its own last number
    // kept under December.
    b.rodar("12", {9}, "009 - TESTE", true, false);
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // Worked: January's 4 plus one gives 5, even though December's own row already held 5.
    EXPECT_EQ(b.valor("SELECT CODIGO FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = '7777777' AND MES = '13'").asInt(), 5);
    EXPECT_EQ(b.ultseq("12", "DIARIOCONTABILIDADE").asInt(), 5);
    // A December number corrected by hand (the court's count) still moves the closing package.
    b.exec("UPDATE PR_SEQGERENCIA SET ULTSEQ = 40 WHERE IDPESSOA = 7777777 AND MES = '12' AND TABELA = "
           "'DIARIOCONTABILIDADE'");
    // With December's row set by hand to 40, the closing row becomes 41.
    b.rodar("12", {9}, "009 - TESTE", true, false);
    EXPECT_EQ(b.valor("SELECT CODIGO FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = '7777777' AND MES = '13'").asInt(), 41);
}

TEST(DbAtualizaDiario, FailedInsertLeavesTheMonthAsItWas) {
    Base b("seq-diario-rollback");
    contas(b);
    linha(b, 9900021, "2025-03-05", 2, "1111101999", "E1", "1", "0");
    linha(b, 9900022, "2025-03-06", 2, "1111101999", "E2", "2", "0");
    linha(b, 9900023, "2025-03-07", 2, "1111101999", "E3", "3", "0");
    b.rodar("03", {9});
    const auto antes = b.linhas("SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE WHERE UG = 9 ORDER BY 1");
    b.exec("CREATE EXCEPTION E_TESTE_DIARIO 'falha no diario'");
    // The trigger fails the insert of code 2, so the rerun fails after deleting March's rows and
    // inserting code 1 again.
    b.exec("CREATE TRIGGER T_TESTE_DIARIO FOR PR_DIARIOCONTABILIDADE BEFORE INSERT AS BEGIN IF (NEW.CODIGO = 2) "
           "THEN EXCEPTION E_TESTE_DIARIO; END");
    // A changed debit on 9900021 that would show in the journal if anything of the failed run
    // survived.
    b.exec("UPDATE CONDIA_TCE SET DEBIT = 9 WHERE SEQUENCIA = 9900021");
    b.rodar("03", {9});
    EXPECT_EQ(b.textos().back(), kMsgErroAtualizacao);
    const auto r = b.linhas("SELECT CODIGO, DEBIT FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = '7777777' ORDER BY 1");
    // Still three rows, the first with 9900021's old debit 1.00.
    ASSERT_EQ(r.size(), 3u) << "the deletion was rolled back with the rest";
    EXPECT_EQ(r[0][1].asDecimal().toString(), "1.00");
    EXPECT_EQ(b.linhas("SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE WHERE UG = 9 ORDER BY 1"), antes)
        << "closing groups rolled back too";
}

// Against the demo: every month's numbers are dense, continue the earlier month's and follow
// the dates.
TEST(DbAtualizaDemo, NumbersAreDenseAndChronologicalAcrossMonths) {
    // The demo's entity 1, identified by its court code, runs the first quarter with families 4, 5
    // and 9.
    Base b("seq-demo-densidade");
    const std::string id = b.valor("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1").asString();
    for (const char* mes : {"01", "02", "03"}) {
        b.rodar(mes, {4, 5, 9}, "001 - DEMO");
        EXPECT_EQ(b.textos(), Textos{kMsgSucesso}) << mes;
    }
    const auto d = b.linhas("SELECT CODIGO, MES, DTLAN FROM PR_DIARIOCONTABILIDADE WHERE IDPESSOA = ? ORDER BY CODIGO",
                            {id});
    ASSERT_GT(d.size(), 10u);
    // Codes run from 1 without gaps; neither month nor date goes back between consecutive codes.
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i][0].asInt(), static_cast<std::int64_t>(i + 1));
        if (i > 0) {
            EXPECT_LE(d[i - 1][1].asString(), d[i][1].asString());
            EXPECT_LE(*d[i - 1][2].asDate(), *d[i][2].asDate());
        }
    }
    // Liquidations (VADEM > 0) and reversals (VADEM < 0) are checked apart, each reached through
    // commitment and allocation to the entity, each dense from 1 over the quarter and in date
    // order.
    for (const char* sinal : {">", "<"}) {
        const auto l = b.linhas(std::string("SELECT A.LIQSEQ_ORDCRONOL, A.DATAE FROM VIEWLIQ A INNER JOIN DESPES B ON "
                                            "B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN "
                                            "TABEMPRESA D ON D.EMPRESA = C.EMPRESA WHERE D.CODAUDESP = ? AND "
                                            "A.LIQSEQ_ORDCRONOL IS NOT NULL AND A.VADEM ") +
                                    sinal + " 0 ORDER BY 1",
                                {id});
        ASSERT_FALSE(l.empty()) << sinal;
        for (std::size_t i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i][0].asInt(), static_cast<std::int64_t>(i + 1)) << sinal;
            if (i > 0) {
                EXPECT_LE(*l[i - 1][1].asDate(), *l[i][1].asDate());
            }
        }
    }
}

// Against the demo, the families of deposits, their reversals and the transfers between
// entities: each table's numbers are dense over the quarter, follow the dates, point at the daily
// cash or bank row of their cash-book entry, and a reversal points at a deposit numbered before.
TEST(DbAtualizaDemo, DepositsReversalsAndTransfersAreDenseFollowTheDatesAndPointAtTheirRows) {
    Base b("seq-demo-depositos");
    const std::string id = b.valor("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1").asString();
    for (const char* mes : {"01", "02", "03"}) {
        // Families 10, 11, 18, 19 and 20 run month by month over the quarter.
        b.rodar(mes, {10, 11, 18, 19, 20}, "001 - DEMO");
        ASSERT_EQ(b.textos(), Textos{kMsgSucesso}) << mes;
    }
    struct Caso {
        const char* tabela;
        // The daily row's number a row copies ("" when the table has none); null where the row
        // moves no money (a retention only registers the deposit).
        const char* diario;
    };
    for (const Caso& c :
         {Caso{"PR_DEPOSRESTITU", "CASE WHEN TIPO_DEPOSRESTITU IN ('4','5') THEN SEQ_BANCOCAIXA END"},
          Caso{"PR_DEPOSRESTITU_EST", ""}, Caso{"PR_TRANSFERENCIAFINANCEIRA", "SEQ_CAIXABANCO"}}) {
        // An empty diario selects the constant 0 so every query has three columns; the daily-row
        // checks below are then skipped for that table.
        const std::string diario = *c.diario ? std::string(c.diario) : std::string("0");
        std::size_t comDiario = 0;
        const auto l = b.linhas(std::string("SELECT CODIGO, DTLAN, ") + diario + " FROM " + c.tabela +
                                    " WHERE IDPESSOA = ? AND ANO = 2025 ORDER BY CODIGO",
                                {id});
        ASSERT_FALSE(l.empty()) << c.tabela;
        for (std::size_t i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i][0].asInt(), static_cast<std::int64_t>(i + 1)) << c.tabela;
            if (i > 0) {
                EXPECT_LE(*l[i - 1][1].asDate(), *l[i][1].asDate()) << c.tabela << " " << i;
            }
            // Only rows with a daily number count; the CASE gives null for deposit types other
            // than 4 and 5.
            if (*c.diario && !l[i][2].isNull()) {
                EXPECT_GT(l[i][2].asInt(), 0) << c.tabela << " " << l[i][0].asInt() << " has no daily row";
                ++comDiario;
            }
        }
        if (*c.diario) {
            EXPECT_GT(comDiario, 0u) << c.tabela << ": no row moved money in the quarter";
        }
    }
    // Every daily number copied exists among the month's daily rows of the same date.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_TRANSFERENCIAFINANCEIRA T WHERE T.IDPESSOA = ? AND NOT EXISTS (SELECT 1 "
                      "FROM PR_MOVIMENTODIARIOBANCO B WHERE B.IDPESSOA = T.IDPESSOA AND B.ANO = T.ANO AND B.CODIGO = T.SEQ_CAIXABANCO AND "
                      "CAST(B.DTLAN AS DATE) = T.DTLAN) AND NOT EXISTS (SELECT 1 FROM PR_MOVIMENTODIARIOCAIXA X WHERE "
                      "X.IDPESSOA = T.IDPESSOA AND X.ANO = T.ANO AND X.CODIGO = T.SEQ_CAIXABANCO AND CAST(X.DTLAN AS DATE) = T.DTLAN)",
                      {id})
                  .asInt(),
              0);
    // Each reversal's CODDEP must name a deposit of the same entity and year dated no later than
    // the reversal.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_DEPOSRESTITU_EST E WHERE E.IDPESSOA = ? AND NOT EXISTS (SELECT 1 FROM "
                      "PR_DEPOSRESTITU D WHERE D.IDPESSOA = E.IDPESSOA AND D.ANO = E.ANO AND D.CODIGO = E.CODDEP AND "
                      "D.DTLAN <= E.DTLAN)",
                      {id})
                  .asInt(),
              0)
        << "a reversal points at a deposit numbered on or before its date";
}

// Against the demo, every family built: numbering February again after January to March
// numbers March again after it. With the data unchanged, every row of every month is kept with
// the same values (the closing groups, redrawn, are the lines' new ones), and the last numbers
// stay right for every month.
TEST(DbAtualizaDemo, NumberingAnEarlierMonthAgainKeepsTheLaterMonths) {
    Base b("seq-demo-meses-seguintes");
    std::set<int> todas;
    // Every family that reports itself available is chosen, so all of them number each month.
    for (const auto& f : Familias())
        if (f.disponivel()) todas.insert(f.numero);
    // The families that numbered rows of March: only those have a later month to number again.
    std::set<int> comMarco;
    for (const char* mes : {"01", "02", "03"}) {
        TDmAtualiza e = b.rodar(mes, todas, "001 - DEMO");
        ASSERT_EQ(b.textos(), Textos{kMsgSucesso}) << mes;
        // Resultados has one entry per family and month numbered; families with rows in March go
        // into comMarco.
        if (std::string(mes) == "03")
            for (const auto& r : e.Resultados)
                if (r.linhas > 0) comMarco.insert(r.numero);
    }
    // Tables compared whole before and after the February rerun.
    const std::vector<std::string> tabelas = {
        "PR_VIEWLIQ_QUANT",          "PR_VIEWLIQ_QUANTEST",        "PR_ESTORNODOCUMENTOFISCALLIQUID",
        "PR_MOVIMENTODIARIOCAIXA",   "PR_MOVIMENTODIARIOBANCO",    "PR_MOVIMENTODIARIOBANCOEST",
        "PR_MOVIMENTODIARIOCAIXAEST", "PR_PAGAMENTOS",             "PR_PAGAMENTOS_EST"};
    auto estado = [&] {
        std::vector<std::vector<std::vector<db::Value>>> r;
        for (const auto& t : tabelas)
            r.push_back(b.linhas("SELECT * FROM " + t + " ORDER BY 1, 2, 3"));
        // The journal is compared without LANC_FECHADO because groups are drawn again on each run;
        // the last query compares every last-number row.
        r.push_back(b.linhas("SELECT IDPESSOA, CODIGO, ANO, MES, DTLAN, BALCO, DEBIT, CREDI, SEQCONDIA_TCE, HISTO FROM "
                             "PR_DIARIOCONTABILIDADE ORDER BY IDPESSOA, ANO, CODIGO"));
        r.push_back(b.linhas("SELECT PKEMP, NUMSUB, LIQSEQ_ORDCRONOL FROM VIEWLIQ ORDER BY 1, 2"));
        r.push_back(b.linhas("SELECT PKEMP, ESTORNOSEQ_ORDCRONOL FROM DESPES ORDER BY 1"));
        r.push_back(b.linhas("SELECT CODIGO, SEQ FROM TABAUTORIZADOR ORDER BY 1"));
        r.push_back(b.linhas("SELECT IDPESSOA, ANO, MES, TABELA, ULTSEQ FROM PR_SEQGERENCIA ORDER BY 1, 2, 3, 4"));
        return r;
    };
    const auto antes = estado();
    const std::string id = b.valor("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1").asString();
    // Each table must hold March rows of entity 1, or the comparison would not cover the later
    // month.
    for (const auto& t : tabelas)
        EXPECT_GT(b.valor("SELECT COUNT(*) FROM " + t + " WHERE MES = '03' AND IDPESSOA = ?", {id}).asInt(), 0) << t;

    // Rerunning February makes the engine number March again for the families that had rows there.
    TDmAtualiza eng = b.rodar("02", todas, "001 - DEMO");
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto depois = estado();
    for (std::size_t i = 0; i < antes.size(); ++i)
        EXPECT_EQ(depois[i], antes[i]) << (i < tabelas.size() ? tabelas[i] : "consulta " + std::to_string(i));
    // Each family numbered February, then March when it had numbered rows of March.
    std::map<int, std::vector<std::string>> meses;
    for (const auto& r : eng.Resultados)
        meses[r.numero].push_back(r.mes);
    // More than half the families must have had March rows, so the check covers most of them.
    EXPECT_GT(comMarco.size(), todas.size() / 2);
    for (int f : todas) {
        const std::vector<std::string> esperado =
            comMarco.count(f) ? std::vector<std::string>{"02", "03"} : std::vector<std::string>{"02"};
        EXPECT_EQ(meses[f], esperado) << f;
    }
    // The journal's March lines carry their lines' closing groups.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_DIARIOCONTABILIDADE D INNER JOIN CONDIA_TCE C ON C.SEQUENCIA = "
                      "D.SEQCONDIA_TCE WHERE D.MES = '03' AND D.LANC_FECHADO IS DISTINCT FROM C.SEQ_SAGRES")
                  .asInt(),
              0);
}

#include "sequences/UDmSeqGerencia.h"

TEST(DbSeqGerencia, CorrectionKeepsThirteenMonthsAndHonoursTheLock) {
    Base b("seq-gerencia");
    // Entity 9's journal is locked through 31 May, which covers April.
    b.exec("UPDATE TABEMPRESA SET TRAVADIARIO = '2025-05-31' WHERE EMPRESA = 9");
    TDmSeqGerencia g(b.dm.Conexao(), b.msg);
    g.IdPessoa = kId;
    g.Ano = "2025";
    // Months still at 0 may be set even when locked; a stored number of a locked month may not.
    EXPECT_TRUE(g.Corrigir("LIQUIDACAO", "04", 120));
    EXPECT_EQ(b.textos().back(), kMsgSalvoSucessoSeq);
    // April now holds 120, so the lock refuses the change to 7 and the stored number stays.
    EXPECT_FALSE(g.Corrigir("LIQUIDACAO", "04", 7));
    EXPECT_EQ(b.textos().back(), kMsgMesTravadoAviso);
    EXPECT_EQ(b.ultseq("04", "LIQUIDACAO").asInt(), 120);
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '06', "
           "'PAGAMENTO', 30)");
    // June lies after the lock, so its stored 30 can be changed.
    EXPECT_TRUE(g.Corrigir("PAGAMENTO", "06", 31));
    EXPECT_EQ(b.ultseq("06", "PAGAMENTO").asInt(), 31);
    // An unmanaged table name and month "13" raise an exception instead of showing a message.
    EXPECT_THROW(g.Corrigir("INGRESSOATUALIZACAODIVIDA", "01", 1), std::invalid_argument) << "not managed";
    EXPECT_THROW(g.Corrigir("LIQUIDACAO", "13", 1), std::invalid_argument);
    // Listar gives thirteen LIQUIDACAO rows for the entity and year although only April's is
    // stored.
    const auto linhas = g.Listar();
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](const auto& l) { return l.tabela == "LIQUIDACAO"; }), 13);
    // The corrected number is where the next month starts.
    b.liquidacoes();
    // The lock is lifted and January's liquidations are given a number so February's check for
    // unnumbered January rows passes; the corrected 300 then sets the start.
    b.exec("UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = 9");
    b.exec("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 1 WHERE DATAE < '2025-02-01'");
    EXPECT_TRUE(g.Corrigir("LIQUIDACAO", "01", 300));
    b.rodar("02", {4});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seq(90002, 2).asInt(), 301) << "February continues from the corrected January number";
}

// The server numbers each family in one pass. These cases pin what that pass must keep from the
// line-by-line form: its order, its group breaks, the month's edges and the lines it leaves alone.

TEST(DbAtualizaLiquidacao, TiesOnDateCommitmentNumberAndLiquidationAreSettledByTheCommitmentKey) {
    Base b("seq-liq-empates");
    b.liquidacoes();
    // Two commitments with the same number, each with liquidation 1 on the month's last day.
    b.exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (90021, 9001, 60, '2025-01-01', 1000)");
    b.exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (90020, 9001, 60, '2025-01-01', 1000)");
    b.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (90021, 1, '2025-01-31', 70)");
    b.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (90020, 1, '2025-01-31', 80)");
    // Run twice to show that renumbering the same month gives the same numbers.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        b.rodar("01", {4});
        EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
        // 03/01, 10/01 (commitments 10 and 20), then 31/01 by commitment key.
        EXPECT_EQ(b.seq(90001, 2).asInt(), 1);
        EXPECT_EQ(b.seq(90001, 1).asInt(), 3);
        // Worked: after 1 to 3 from the base data, 90020 gets 4 and 90021 5, the smaller
        // commitment key first.
        EXPECT_EQ(b.seq(90020, 1).asInt(), 4);
        EXPECT_EQ(b.seq(90021, 1).asInt(), 5);
        EXPECT_TRUE(b.seq(90004, 1).isNull()) << "1 February is not January";
        EXPECT_EQ(b.ultseq("01", "LIQUIDACAO").asInt(), 5);
    }
}

TEST(DbAtualizaDiario, ClosingGroupsBreakOnEveryByteOfTheEventAndLeaveOtherLinesAlone) {
    Base b("seq-diario-grupos");
    contas(b);
    // Exercise 2031 holds only these lines. Entity 8 stands for another entity.
    struct L {
        int seq, ug;
        const char *balco, *quando;
        int ie;
        const char* evento;
        std::optional<int> grupo;
    };
    // Lines of exercise 2031; grupo is the preset SEQ_SAGRES, empty meaning null.
    const L ls[] = {
        {9910001, 9, "1111101999", "2031-03-05 10:00:00", 2, "E1", {}},
        {9910002, 9, "1111101999", "2031-03-05 10:00:00", 2, "E1 ", {}}, // differs only by a trailing space
        {9910003, 9, "1111101999", "2031-03-05 10:00:00", 2, "E1", {}},
        {9910004, 8, "5111199999", "2031-03-07 00:00:00", 2, "E0", {}},      // another entity's '511' line
        {9910005, 8, "1111101999", "2031-03-07 00:00:00", 2, "E0", 77},      // another entity's own line
        {9910006, 9, "1111101999", "2031-03-20 00:00:00", 31, "E5", 88},     // closing line: loses its group
        {9910007, 9, "1111101999", "2031-04-02 00:00:00", 2, "E1", 5000000}, // April: kept, and counted
        {9910008, 9, "1111101999", "2031-03-02 00:00:00", 2, "E9", 9000000}, // March: redrawn, not counted
    };
    for (const auto& l : ls)
        b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI, SEQ_SAGRES) VALUES "
               "(?, ?, ?, ?, ?, ?, 1, 0, ?)",
               {l.seq, l.ug, l.balco, *db::Timestamp::parse(l.quando), l.ie, l.evento,
                l.grupo ? db::Value(*l.grupo) : db::Value()});
    // Built by hand because rodar fixes exercise 2025; index 2 is March.
    TDmAtualiza eng(b.dm.Conexao(), b.msg, "2031");
    b.msg.shown.clear();
    eng._Confirmar("03 - Mes ", "009 - TESTE", false, false, 2, {9});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});

    std::map<int, db::Value> g;
    for (const auto& l : b.linhas("SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA BETWEEN 9910001 AND "
                                  "9910008"))
        g[static_cast<int>(l[0].asInt())] = l[1];
    // The generator first catches up with the largest group outside the month (5000000); then
    // by event, date and kind: E0, the three lines of E1 (equal to the collation, not to the
    // byte: each its own group, in key order), E9.
    EXPECT_EQ(g[9910004].asInt(), 5000001);
    // Worked: the three E1 lines sort equal on event, so key order puts "E1 " between the two "E1"
    // lines and each byte change starts a new group, giving 5000002, 5000003 and 5000004.
    EXPECT_EQ(g[9910001].asInt(), 5000002);
    EXPECT_EQ(g[9910002].asInt(), 5000003);
    EXPECT_EQ(g[9910003].asInt(), 5000004);
    EXPECT_EQ(g[9910008].asInt(), 5000005);
    // Entity 8's own line keeps 77 and the closing line loses 88; April's line keeps 5000000,
    // while 9000000 on 9910008 is not counted because that line lies in the month.
    EXPECT_EQ(g[9910005].asInt(), 77);
    EXPECT_TRUE(g[9910006].isNull());
    EXPECT_EQ(g[9910007].asInt(), 5000000);
    // GEN_ID with step 0 reads the generator without moving it; it ends at the last group drawn.
    EXPECT_EQ(b.valor("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE").asInt(), 5000005);
}

TEST(DbAtualizaDiario, ManyLinesAreNumberedByDateThenKeyAcrossTheInsertionBatches) {
    Base b("seq-diario-lotes");
    contas(b);
    b.exec("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, D_C, IDENTIFICADOR_SUP_FINAN) VALUES ('2221199999', 'C', 'P') "
           "MATCHING (BALCO)");
    // A funded-debt entry on 2221199999 marks that account as funded debt, which gives its line
    // ISF 3.
    b.exec("INSERT INTO CADDIVIDA_FUNDADA (CODIGO, DESCRICAO, BALCO) VALUES (9901, 'EMPRESTIMO', '2221199999')");
    struct Esperada {
        int seq;
        db::Timestamp quando;
        std::string histo;
    };
    std::vector<Esperada> esperadas;
    // 250 lines, several on each day, inserted out of date order; seven descriptions repeat.
    for (int i = 0; i < 250; ++i) {
        // (i * 7) % 28 is only ever 0, 7, 14 or 21, so the lines fall on 1, 8, 15 and 22 March at
        // 08:00, about 62 per day, and consecutive inserts alternate between days.
        const db::Timestamp quando{{2025, 3, 1 + (i * 7) % 28}, {8, 0, 0, 0}};
        const bool semHistorico = i == 13;
        b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI, DISCRI) VALUES "
               "(?, 9, '1111101999', ?, 2, ?, 1, 0, ?)",
               {9920000 + i, quando, "E" + std::to_string(i % 3),
                semHistorico ? db::Value() : db::Value("lanc-" + std::to_string(i % 7) + " ref/x")});
        // Worked: "lanc-3 ref/x" is expected as "LANC3 REFX".
        esperadas.push_back({9920000 + i, quando, semHistorico ? "" : "LANC" + std::to_string(i % 7) + " REFX"});
    }
    // The month's edges, and the opening-type test on a line whose own test is unknown.
    const auto ts = [](const char* t) { return *db::Timestamp::parse(t); };
    // Edges: 23:59:59 on 31/03 is in, while 00:00 on 01/04 and 23:59:59 on 28/02 are out. 9921004,
    // on 7211199999 with null event and debit, is kept with ISF 9; 9921005 on the same account is
    // left out; 9921006 on the funded debt account is kept with ISF 3.
    b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI, DISCRI) VALUES "
           "(9921001, 9, '1111101999', ?, 2, 'E1', 1, 0, 'fim')",
           {ts("2025-03-31 23:59:59")});
    b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI) VALUES "
           "(9921002, 9, '1111101999', ?, 2, 'E1', 1, 0)",
           {ts("2025-04-01 00:00:00")});
    b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI) VALUES "
           "(9921003, 9, '1111101999', ?, 2, 'E1', 1, 0)",
           {ts("2025-02-28 23:59:59")});
    b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI) VALUES "
           "(9921004, 9, '7211199999', ?, 2, NULL, NULL, 5)",
           {ts("2025-03-10 00:00:00")});
    b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI) VALUES "
           "(9921005, 9, '7211199999', ?, 2, 'E1', 3, 0)",
           {ts("2025-03-10 00:00:00")});
    b.exec("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI) VALUES "
           "(9921006, 9, '2221199999', ?, 2, 'E1', 0, 4)",
           {ts("2025-03-11 00:00:00")});
    esperadas.push_back({9921001, ts("2025-03-31 23:59:59"), "FIM"});
    esperadas.push_back({9921004, ts("2025-03-10 00:00:00"), ""});
    esperadas.push_back({9921006, ts("2025-03-11 00:00:00"), ""});
    // Expected order is by timestamp, then by SEQUENCIA within a timestamp; with about 62 lines
    // per timestamp the engine must keep that order across its insertion batches.
    std::sort(esperadas.begin(), esperadas.end(), [](const Esperada& x, const Esperada& y) {
        return x.quando != y.quando ? x.quando < y.quando : x.seq < y.seq;
    });

    b.rodar("03", {9});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto r = b.linhas("SELECT D.CODIGO, D.SEQCONDIA_TCE, D.HISTO, D.MES, D.DTLAN, D.ISF, D.LANC_FECHADO, "
                            "C.SEQ_SAGRES FROM PR_DIARIOCONTABILIDADE D JOIN CONDIA_TCE C ON C.SEQUENCIA = "
                            "D.SEQCONDIA_TCE WHERE D.IDPESSOA = '7777777' ORDER BY D.CODIGO");
    // 253 rows: the 250 lines plus the three edge lines that are kept.
    ASSERT_EQ(r.size(), esperadas.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i][0].asInt(), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(r[i][1].asInt(), esperadas[i].seq);
        EXPECT_EQ(r[i][2].asString(), esperadas[i].histo);
        EXPECT_FALSE(r[i][2].isNull()) << "a line without description gets an empty history";
        EXPECT_EQ(r[i][3].asString(), "03");
        EXPECT_EQ(*r[i][4].asDate(), esperadas[i].quando.date);
        // Funded debt 3; an account of groups 3 to 8 is 9; a financial account is 1.
        EXPECT_EQ(r[i][5].asInt(), esperadas[i].seq == 9921006 ? 3 : esperadas[i].seq == 9921004 ? 9 : 1);
        EXPECT_FALSE(r[i][6].isNull());
        EXPECT_EQ(r[i][6], r[i][7]) << "the line's own closing group";
    }
    // March's last number equals the row count, 253.
    EXPECT_EQ(b.ultseq("03", "DIARIOCONTABILIDADE").asInt(), static_cast<std::int64_t>(esperadas.size()));
}
