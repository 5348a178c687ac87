/*
 * Tests the sequence-management data module against a freshly built accounting database. Base
 * creates one database per test, holding exercise 2025 and two entities, and offers helpers that
 * read PR_SEQGERENCIA directly. Each test builds a TDmSeqGerencia over Base's connection and its
 * recording message port. It drives the module through Iniciar, AtualizarChaves, Atualizar,
 * EditarUltSeq, Salvar, Cancelar or Corrigir. It then checks the stored month rows and the dialogs
 * captured in msg.shown against the kMsg constants.
 */
#include "sequences/UDmSeqGerencia.h"
#include "sequences/UTrava.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace voral;
using namespace voral::sequences;

namespace {

// Exercise 2025. Entity 1 (court code 1111111) is the main one only by its CNPJ: it is listed
// after entity 2 (2222222), so the first row is never the answer by accident.
struct Base {
    // Every dialog the data module shows lands in msg.shown; tests clear it before a step they
    // inspect, because textos() and shown[0] read the whole list.
    shell::RecordingMessagePort msg;
    // Kept so that a second, independent connection to the same database can be opened later to
    // change a row behind the module's back.
    db::ConnectionParams params;
    std::unique_ptr<db::Connection> con;

    // Each test passes its own name, so every test works on its own database file; CADCLI's CGC
    // equals entity 1's, written in the same punctuated form.
    explicit Base(const std::string& nome) {
        params = test::freshAccountingDatabase(nome + ".fdb");
        con = std::make_unique<db::Connection>(params);
        exec("INSERT INTO CADCLI (EMPRESA, MEXER, EST, CGC, CLNT1) VALUES (1, '2025', 'PR', '76.205.806/0001-88', "
             "'PREFEITURA')");
        // Entity 2 goes in before entity 1, so a lookup that took the first row would wrongly pick
        // 2222222.
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (2, 'CAMARA', '2222222', '2', "
             "'01.612.092/0001-23')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (1, 'PREFEITURA', '1111111', '1', "
             "'76.205.806/0001-88')");
    }

    // Each command commits on its own, so the module's transactions on the same connection see the
    // data.
    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    // Reads one value in a short transaction that is committed at once, so each check sees what
    // was committed before it, including writes from another connection.
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        db::Value v = tr.queryValue(sql, p);
        tr.commit();
        return v;
    }
    // ULTSEQ of a month row; null when the row does not exist.
    db::Value ultseq(const std::string& id, const std::string& tabela, const std::string& mes,
                     const std::string& ano = "2025") {
        // IDPESSOA is compared with the string id even though the inserts store it as a number.
        return valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = ? AND TABELA = ? AND MES = ?",
                     {id, ano, tabela, mes});
    }
    // Months with a non-zero number, month -> number.
    std::map<std::string, long long> preenchidos(const std::string& id, const std::string& tabela) {
        std::map<std::string, long long> r;
        db::Transaction tr = con->begin();
        db::Cursor c = tr.query("SELECT MES, ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = '2025' AND "
                                "TABELA = ? AND ULTSEQ <> 0",
                                {id, tabela});
        while (c.next())
            r[c[0].asString()] = c[1].asInt();
        // The cursor is closed before the transaction commits.
        c.close();
        tr.commit();
        return r;
    }
    // TRAVADIARIO is the entity's lock date; the parsed date is dereferenced, so data must be a
    // valid date text.
    void travar(int empresa, const char* data) {
        exec("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?", {*db::Date::parse(data), empresa});
    }
    // Only the message texts, in the order they were shown, so tests can compare them with a
    // vector of kMsg constants.
    std::vector<std::string> textos() const {
        std::vector<std::string> r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
    // Positions the data module on a key's month row of the main entity.
    static void linha(TDmSeqGerencia& g, const std::string& tabela, const std::string& mes) {
        ASSERT_TRUE(g.CdsTabela.locate("Tabela", {tabela}));
        g.Filtrar();
        ASSERT_TRUE(g.CdsSeq.locate("MES", {mes})) << tabela << " " << mes;
    }
};

using Meses = std::map<std::string, long long>;

} // namespace

TEST(DbSeqGerencia, CreationRefreshesTheMainEntityAndShowsItsFirstKey) {
    Base b("seqger-criacao");
    // Rows of an earlier exercise disappear for every entity.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (2222222, '2024', '12', "
           "'PAGAMENTO', 40)");
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (1111111, '2024', '12', "
           "'PAGAMENTO', 41)");
    TDmSeqGerencia g(*b.con, b.msg);
    // Iniciar on a fresh module reads the entities, picks the main one and refreshes it, with no
    // dialog on success.
    ASSERT_TRUE(g.Iniciar());
    EXPECT_TRUE(b.msg.shown.empty());
    EXPECT_EQ(g.Ano, "2025");
    EXPECT_EQ(g.IdPessoa, "1111111") << "the entity whose CNPJ is CADCLI's, not the first one";
    EXPECT_FALSE(g.PrimeiraAtualizacao);
    EXPECT_EQ(g.CdsEnt.field("NomeEnt").asString(), "PREFEITURA");
    // The CGC is listed without punctuation: "76.205.806/0001-88" becomes "76205806000188".
    EXPECT_EQ(g.CdsEnt.field("CGC").asString(), "76205806000188");
    EXPECT_EQ(g.CdsEnt.field("TipoEnt").asInt(), 1);

    // The 2024 rows were removed for both entities, not just for the main one.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE ANO < '2025'").asInt(), 0);
    // 26 keys times 13 months, "00" to "12", gives 338 rows for the main entity.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE IDPESSOA = 1111111 AND ANO = '2025'").asInt(),
              26 * 13);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE IDPESSOA = 2222222").asInt(), 0)
        << "only the main entity is brought up to date";
    // INGRESSOATUALIZACAODIVIDA is not one of the 26 keys; AtualizarChaves rejects it in the next
    // test.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE TABELA = 'INGRESSOATUALIZACAODIVIDA'").asInt(), 0);

    // The key list in alphabetical order, its first key selected; the month grid shows the
    // thirteen months of that key, in month order.
    ASSERT_EQ(g.CdsTabela.recordCount(), 26);
    EXPECT_EQ(g.TabelaSelecionada(), "ADITIVOCONVENIO");
    g.CdsTabela.last();
    EXPECT_EQ(g.TabelaSelecionada(), "TRANSFERENCIAFINANCEIRA");
    // Back on the first key before the grid is read, so its 13 rows are those of ADITIVOCONVENIO.
    g.CdsTabela.first();
    ASSERT_EQ(g.CdsSeq.recordCount(), 13);
    std::vector<std::string> meses;
    for (g.CdsSeq.first(); !g.CdsSeq.eof(); g.CdsSeq.next()) {
        EXPECT_EQ(g.CdsSeq.field("TABELA").asString(), "ADITIVOCONVENIO");
        EXPECT_EQ(g.CdsSeq.field("IDPESSOA").asInt(), 1111111);
        meses.push_back(g.CdsSeq.field("MES").asString());
    }
    EXPECT_EQ(meses, (std::vector<std::string>{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                                               "12"}));

    // Another entity selected: its rows do not exist yet, the grid is empty.
    ASSERT_TRUE(g.CdsEnt.locate("Empresa", {2}));
    // Switches IdPessoa to the located entity and reloads the grid, which is empty because Iniciar
    // created rows for the main entity only.
    g.EntidadeSelecionada();
    EXPECT_EQ(g.IdPessoa, "2222222");
    EXPECT_EQ(g.CdsSeq.recordCount(), 0);
    // Its refresh creates the selected key only.
    ASSERT_TRUE(g.Atualizar(g.TabelaSelecionada()));
    EXPECT_EQ(g.CdsSeq.recordCount(), 13);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE IDPESSOA = 2222222").asInt(), 13);
}

TEST(DbSeqGerencia, RefreshTakesTheLargestNumberOfEachMonthUpToTheLock) {
    Base b("seqger-fontes");
    // Lock date 31 May: months 06 to 12 are past it, and 05 is still inside.
    b.travar(1, "2025-05-31");
    // Journal: the opening rows fill month 00; month 06 is past the lock.
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('1111111', 3, 2025, '00')");
    // Two rows in month 03 (10 and 12) would give 12, but the typed 500 below wins.
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('1111111', 10, 2025, '03')");
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('1111111', 12, 2025, '03')");
    // Month 06 is past the lock; it stays empty until the lock is lifted further down.
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('1111111', 20, 2025, '06')");
    // Rows of another entity and of another year must not count toward 1111111's 2025 numbers.
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('2222222', 50, 2025, '04')");
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('1111111', 70, 2024, '04')");
    // Reversed deposits: the month is DTLAN's.
    b.exec("INSERT INTO PR_DEPOSRESTITU_EST (IDPESSOA, ANO, CODIGO, DTLAN) VALUES ('1111111', 2025, 7, '2025-04-10')");
    b.exec("INSERT INTO PR_DEPOSRESTITU_EST (IDPESSOA, ANO, CODIGO, DTLAN) VALUES ('1111111', 2025, 6, '2025-04-02')");
    b.exec("INSERT INTO PR_DEPOSRESTITU_EST (IDPESSOA, ANO, CODIGO, DTLAN) VALUES ('1111111', 2025, 9, '2025-07-01')");
    // Payments: lock limit on DTLAN.
    b.exec("INSERT INTO PR_PAGAMENTOS (CODIGO, ANO, IDPESSOA, MES, DTLAN) VALUES (5, 2025, '1111111', '02', "
           "'2025-02-10')");
    b.exec("INSERT INTO PR_PAGAMENTOS (CODIGO, ANO, IDPESSOA, MES, DTLAN) VALUES (8, 2025, '1111111', '09', "
           "'2025-09-10')");
    // Reconciliation: year in EXERC, number in SEQ.
    b.exec("INSERT INTO VORAL_CONCILIACAO (SEQ, IDPESSOA, EXERC, MES) VALUES (4, '1111111', 2025, '01')");
    // EXERC 2024 is another exercise, so SEQ 99 is ignored.
    b.exec("INSERT INTO VORAL_CONCILIACAO (SEQ, IDPESSOA, EXERC, MES) VALUES (99, '1111111', 2024, '01')");
    // Quantitative liquidations: lock limit on MES.
    b.exec("INSERT INTO PR_VIEWLIQ_QUANT (IDPESSOA, SEQ, ANO, MES) VALUES ('1111111', 15, 2025, '05')");
    // A number the user typed is kept although the base holds a larger one.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (1111111, '2025', '03', "
           "'DIARIOCONTABILIDADE', 500)");

    TDmSeqGerencia g(*b.con, b.msg);
    // Set by hand instead of calling Iniciar, so only AtualizarChaves runs; the month rows exist
    // once it returns.
    g.IdPessoa = "1111111";
    g.Ano = "2025";
    ASSERT_TRUE(g.AtualizarChaves(ChavesGerenciadas()));
    EXPECT_TRUE(b.msg.shown.empty());

    // Keys with no source rows here (DEPOSITORESTITUIVELPASSIVO, LIQUIDACAO) must stay all zero.
    const struct {
        const char* tabela;
        Meses esperado;
    } casos[] = {
        {"DIARIOCONTABILIDADE", {{"00", 3}, {"03", 500}}},
        {"ESTORNODEPOSITORESTITUIVELPASSIVO", {{"04", 7}}},
        {"PAGAMENTO", {{"02", 5}}},
        {"CONCILIACAO", {{"01", 4}}},
        {"LIQUIDACAOQUANTITATIVAEMPENHO", {{"05", 15}}},
        {"DEPOSITORESTITUIVELPASSIVO", {}},
        {"LIQUIDACAO", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(b.preenchidos("1111111", c.tabela), c.esperado) << c.tabela;
    // Entity 2's April journal row (50) produced nothing, since only IdPessoa was refreshed.
    EXPECT_TRUE(b.preenchidos("2222222", "DIARIOCONTABILIDADE").empty());

    // Without the lock the later months are filled as well; filled months stay as they are.
    b.exec("UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = 1");
    // Month 00's source now gives 4, yet it stays 3: a filled month is not overwritten.
    b.exec("UPDATE PR_DIARIOCONTABILIDADE SET CODIGO = 4 WHERE CODIGO = 3");
    ASSERT_TRUE(g.AtualizarChaves({"DIARIOCONTABILIDADE", "PAGAMENTO", "ESTORNODEPOSITORESTITUIVELPASSIVO"}));
    // With no lock, month 06 now gets 20, while months 00 and 03 keep 3 and 500.
    EXPECT_EQ(b.preenchidos("1111111", "DIARIOCONTABILIDADE"), (Meses{{"00", 3}, {"03", 500}, {"06", 20}}));
    EXPECT_EQ(b.preenchidos("1111111", "PAGAMENTO"), (Meses{{"02", 5}, {"09", 8}}));
    EXPECT_EQ(b.preenchidos("1111111", "ESTORNODEPOSITORESTITUIVELPASSIVO"), (Meses{{"04", 7}, {"07", 9}}));
    // A key outside the managed list makes AtualizarChaves throw instead of being skipped.
    EXPECT_THROW(g.AtualizarChaves({"INGRESSOATUALIZACAODIVIDA"}), std::invalid_argument);
}

TEST(DbSeqGerencia, FirstRefreshLeavesCompleteKeysAloneLaterRefreshesOnlyTheSelectedKey) {
    Base b("seqger-primeira");
    // Writes all 13 months of PAGAMENTO at 0; the "0" prefix makes m = 7 into "07", while m = 10
    // stays "10".
    for (int m = 0; m <= 12; ++m)
        b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (1111111, '2025', ?, "
               "'PAGAMENTO', 0)",
               {(m < 10 ? "0" : "") + std::to_string(m)});
    // This payment would give month 03 the number 6, but Iniciar skips PAGAMENTO because all its
    // 13 rows already exist.
    b.exec("INSERT INTO PR_PAGAMENTOS (CODIGO, ANO, IDPESSOA, MES, DTLAN) VALUES (6, 2025, '1111111', '03', "
           "'2025-03-10')");
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('1111111', 9, 2025, '03')");
    TDmSeqGerencia g(*b.con, b.msg);
    ASSERT_TRUE(g.Iniciar());
    EXPECT_TRUE(b.preenchidos("1111111", "PAGAMENTO").empty()) << "a key with its 13 rows is skipped at first";
    EXPECT_EQ(b.preenchidos("1111111", "DIARIOCONTABILIDADE"), (Meses{{"03", 9}}));

    // Later refreshes run for the selected key only.
    b.exec("INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES) VALUES ('1111111', 4, 2025, '04')");
    ASSERT_TRUE(g.Atualizar("PAGAMENTO"));
    EXPECT_EQ(b.preenchidos("1111111", "PAGAMENTO"), (Meses{{"03", 6}}));
    // Month 04 of the journal is still empty until its own key is refreshed.
    EXPECT_EQ(b.preenchidos("1111111", "DIARIOCONTABILIDADE"), (Meses{{"03", 9}}));
    ASSERT_TRUE(g.Atualizar("DIARIOCONTABILIDADE"));
    EXPECT_EQ(b.preenchidos("1111111", "DIARIOCONTABILIDADE"), (Meses{{"03", 9}, {"04", 4}}));
}

TEST(DbSeqGerencia, TransferRefreshFallsBackOnTheCashBookNumbersOfItsSide) {
    // The paying side (TIPO 1) counts cheques of commitments with a positive transfer; the
    // receiving side counts receipt orders with a transfer. Months the table filled stay.
    struct Caso {
        const char* tipo;
        Meses esperado;
    };
    // TIPO 1 takes cheque rows 2 and 3 (months 03 and 08); TIPO 2 takes receipt row 9 (month 04);
    // both keep month 02 at 4 from PR_TRANSFERENCIAFINANCEIRA.
    const Caso casos[] = {{"1", {{"02", 4}, {"03", 8}, {"08", 11}}}, {"2", {{"02", 4}, {"04", 21}}}};
    for (const auto& c : casos) {
        // A separate database per case, so the second case sees none of the first case's rows.
        Base b(std::string("seqger-transf") + c.tipo);
        b.exec("UPDATE TABEMPRESA SET TIPO = ? WHERE EMPRESA = 1", {c.tipo});
        b.travar(1, "2025-05-31");
        // The transfer table fills month 02 with 4; cash-book row 1 for February (3) then leaves
        // it as is.
        b.exec("INSERT INTO PR_TRANSFERENCIAFINANCEIRA (IDPESSOA, CODIGO, ANO, MES, DTLAN) VALUES ('1111111', 4, 2025, "
               "'02', '2025-02-03')");
        // Account 1.1 belongs to entity 1 and 2.1 to entity 2, which is how row 7 is excluded.
        b.exec("INSERT INTO DESCON (CONTA, EMPRESA) VALUES ('1.1', 1)");
        b.exec("INSERT INTO DESCON (CONTA, EMPRESA) VALUES ('2.1', 2)");
        b.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')");
        // Transfer 1 is positive (100) and transfer 2 negative (-30).
        b.exec("INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, VALOR) VALUES (1, 1, 2, "
               "100)");
        b.exec("INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, VALOR) VALUES (2, 1, 2, "
               "-30)");
        // Chains cheque 1, then order 1, then commitment 1, then transfer 1 (positive), and cheque
        // 2, then order 2, then commitment 2, then transfer 2 (negative), so row 5 is dropped.
        b.exec("INSERT INTO DESPES (PKEMP, FICHA, TRANSFENTIDADE) VALUES (1, 1, 1)");
        b.exec("INSERT INTO DESPES (PKEMP, FICHA, TRANSFENTIDADE) VALUES (2, 1, 2)");
        b.exec("INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (1, 1, 1)");
        b.exec("INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (2, 2, 1)");
        b.exec("INSERT INTO CHEQORD (CHEQORD, ORDPG) VALUES (1, 1)");
        b.exec("INSERT INTO CHEQORD (CHEQORD, ORDPG) VALUES (2, 2)");
        // Receipt order 1 points to transfer 2, so only the receiving side counts row 9.
        b.exec("INSERT INTO ORDCRE (ORDCRE, TRANSFENTIDADE) VALUES (1, 2)");
        struct Livro {
            int reg;
            const char* conta;
            const char* data;
            const char* debit;
            const char* nome;
            int cheqord, ordcre, seq;
        };
        const Livro livro[] = {
            {1, "1.1", "2025-02-05", "100", "REPASSE", 1, 0, 3},          // month the table already filled
            {2, "1.1", "2025-03-05", "100", "REPASSE", 1, 0, 8},          // paying side
            {3, "1.1", "2025-08-05", "100", "REPASSE", 1, 0, 11},         // past the lock: no limit here
            {4, "1.1", "2025-06-05", "0", "REPASSE", 1, 0, 12},           // no debit
            {5, "1.1", "2025-07-05", "30", "REPASSE", 2, 0, 13},          // negative transfer
            {6, "1.1", "2025-01-05", "100", "SALDO DE BALANCO", 1, 0, 14}, // opening balance
            {7, "2.1", "2025-09-05", "100", "REPASSE", 1, 0, 15},         // another entity's account
            {8, "1.1", "2024-10-05", "100", "REPASSE", 1, 0, 16},         // another year
            {9, "1.1", "2025-04-05", "0", "RECEBIMENTO", 0, 1, 21},       // receiving side
        };
        // A zero cheqord or ordcre becomes a null column, so each cash-book row links to a cheque
        // or a receipt order, never both.
        for (const auto& l : livro)
            b.exec("INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI, NOME, CHEQORD, ORDCRE, SEQ_TRANSF_FINAN) "
                   "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?)",
                   {l.reg, l.conta, *db::Date::parse(l.data), *db::Decimal::parse(l.debit), l.nome,
                    l.cheqord ? db::Value(l.cheqord) : db::Value(), l.ordcre ? db::Value(l.ordcre) : db::Value(),
                    l.seq});
        TDmSeqGerencia g(*b.con, b.msg);
        g.IdPessoa = "1111111";
        g.Ano = "2025";
        ASSERT_TRUE(g.AtualizarChaves({"TRANSFERENCIAFINANCEIRA"}));
        EXPECT_EQ(b.preenchidos("1111111", "TRANSFERENCIAFINANCEIRA"), c.esperado) << "TIPO " << c.tipo;
    }
}

TEST(DbSeqGerencia, EditingHonoursTheLockAndSavingIsAllOrNothing) {
    Base b("seqger-edicao");
    b.travar(1, "2025-05-31");
    TDmSeqGerencia g(*b.con, b.msg);
    ASSERT_TRUE(g.Iniciar());
    // Written straight to the database after Iniciar; Cancelar then reloads the grid, so 00, 04
    // and 06 show 40.
    b.exec("UPDATE PR_SEQGERENCIA SET ULTSEQ = 40 WHERE IDPESSOA = 1111111 AND TABELA = 'PAGAMENTO' AND MES IN "
           "('00', '04', '06')");
    g.Cancelar();

    // A stored number of a locked month is refused with the lock's warning; the opening month
    // counts as locked once any month is.
    for (const char* mes : {"04", "00"}) {
        b.msg.shown.clear();
        Base::linha(g, "PAGAMENTO", mes);
        // The refusal is a Warning with kMsgMesTravadoAviso, and the field keeps its stored 40.
        EXPECT_FALSE(g.EditarUltSeq("41")) << mes;
        EXPECT_EQ(b.textos(), std::vector<std::string>{kMsgMesTravadoAviso}) << mes;
        EXPECT_EQ(b.msg.shown[0].type, shell::DialogType::Warning);
        EXPECT_EQ(g.CdsSeq.field("ULTSEQ").asInt(), 40) << "the field keeps its value";
    }
    b.msg.shown.clear();
    // A month still at 0 may be set even when locked; a later month may be changed.
    Base::linha(g, "PAGAMENTO", "03");
    // Month 03 is locked but still 0, so it may be set; surrounding spaces are accepted and 35 is
    // stored.
    EXPECT_TRUE(g.EditarUltSeq(" 35 "));
    Base::linha(g, "PAGAMENTO", "06");
    EXPECT_TRUE(g.EditarUltSeq("45"));
    // Empty text, letters, a negative, 2147483648 (one past the largest 32-bit int) and a decimal
    // are each rejected with kMsgUltSeqInvalido.
    for (const char* ruim : {"", "abc", "-1", "2147483648", "3.5"}) {
        EXPECT_FALSE(g.EditarUltSeq(ruim)) << ruim;
        EXPECT_EQ(b.textos().back(), kMsgUltSeqInvalido) << ruim;
    }
    EXPECT_EQ(g.CdsSeq.field("ULTSEQ").asInt(), 45);
    // Edits live only in CdsSeq until Salvar writes them.
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "03").asInt(), 0) << "nothing is written before Salvar";

    b.msg.shown.clear();
    // Salvar writes both edits, shows an Information dialog with an empty title and leaves no
    // pending change.
    ASSERT_TRUE(g.Salvar());
    EXPECT_EQ(b.textos(), std::vector<std::string>{kMsgSalvoSucessoSeq});
    EXPECT_EQ(b.msg.shown[0].type, shell::DialogType::Information);
    EXPECT_EQ(b.msg.shown[0].title, "");
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "03").asInt(), 35);
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "06").asInt(), 45);
    EXPECT_EQ(g.CdsSeq.changeCount(), 0);

    // Two edits; one row is changed meanwhile by another workstation: nothing is saved.
    Base::linha(g, "PAGAMENTO", "07");
    ASSERT_TRUE(g.EditarUltSeq("70"));
    Base::linha(g, "PAGAMENTO", "08");
    ASSERT_TRUE(g.EditarUltSeq("80"));
    {
        // Another connection commits month 08 as 77, so the module's cached row no longer matches
        // the database.
        db::Connection outra(b.params);
        outra.executeCommitted("UPDATE PR_SEQGERENCIA SET ULTSEQ = 77 WHERE IDPESSOA = 1111111 AND ANO = '2025' AND "
                               "TABELA = 'PAGAMENTO' AND MES = '08'");
        outra.close();
    }
    b.msg.shown.clear();
    // Saving the 07 and 08 edits fails as one unit: 07 stays 0, 08 keeps 77, an Error dialog
    // titled "Erro" appears and the grid is reloaded.
    EXPECT_FALSE(g.Salvar());
    EXPECT_EQ(b.textos(), std::vector<std::string>{kMsgErroGravarRegistro});
    EXPECT_EQ(b.msg.shown[0].type, shell::DialogType::Error);
    EXPECT_EQ(b.msg.shown[0].title, "Erro");
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "07").asInt(), 0) << "rolled back with the failed row";
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "08").asInt(), 77);
    Base::linha(g, "PAGAMENTO", "08");
    EXPECT_EQ(g.CdsSeq.field("ULTSEQ").asInt(), 77) << "the grid is read again";

    // Cancelar drops what was not saved.
    Base::linha(g, "PAGAMENTO", "09");
    ASSERT_TRUE(g.EditarUltSeq("90"));
    // The unsaved 90 is dropped from the grid and was never written.
    g.Cancelar();
    Base::linha(g, "PAGAMENTO", "09");
    EXPECT_EQ(g.CdsSeq.field("ULTSEQ").asInt(), 0);
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "09").asInt(), 0);

    // The command line's correction follows the same rule, opening month included.
    g.IdPessoa = "1111111";
    EXPECT_FALSE(g.Corrigir("PAGAMENTO", "00", 1));
    EXPECT_EQ(b.textos().back(), kMsgMesTravadoAviso);
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "00").asInt(), 40);
}

TEST(DbSeqGerencia, AnEntityWithoutCourtCodeStopsTheCreation) {
    Base b("seqger-semcodigo");
    // A court code of only spaces counts as missing, while entity 4 has a valid one.
    b.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDO', '  ')");
    b.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (4, 'CONSORCIO', '4444444')");
    TDmSeqGerencia g(*b.con, b.msg);
    // Iniciar stops at FUNDO with one Warning titled "Atenção" naming the entity; the text holds a
    // "\r" before its second sentence.
    EXPECT_FALSE(g.Iniciar());
    ASSERT_EQ(b.msg.shown.size(), 1u);
    EXPECT_EQ(b.msg.shown[0].text, "A entidade FUNDO não possui código do TCE informado em seu cadastro. \r "
                                   "Verifique em Parâmetros, Config. da Entidade!");
    EXPECT_EQ(b.msg.shown[0].title, "Atenção");
    EXPECT_EQ(b.msg.shown[0].type, shell::DialogType::Warning);
    // The two entities listed before the one without a code stay in CdsEnt, and no PR_SEQGERENCIA
    // row was created.
    EXPECT_EQ(g.CdsEnt.recordCount(), 2) << "the entities read before it stay listed";
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA").asInt(), 0) << "nothing was refreshed";
}
