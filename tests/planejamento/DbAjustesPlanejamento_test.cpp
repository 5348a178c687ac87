// The planning adjustments over a small plan: the actions' three columns read and written (a
// refused value or a row held elsewhere changes nothing and leaves the edits), what is written
// reaching the action family's selection and the realised-target file, the December rows added
// once, and the programmes, actions and goals left out by alterations in force.
#include "generation/Catalogo.h"
#include "generation/Parametros.h"
#include "generation/modules/Modulos.h"
#include "planejamento/AjusteAcoes.h"
#include "planejamento/ApuracaoMetas.h"
#include "planejamento/BasePlanejamento.h"
#include "sequences/SelecoesPlanejamento.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace voral;
using namespace voral::planejamento;

namespace {

// Each test gets its own database, named after the test, so rows written by one test never reach
// another.
class DbAjustesPlanejamento : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = test::basePlanejamento(std::string("ajustes-plan-") + info->name() + ".fdb");
    }
    // The written columns of an action as another workstation reads them.
    std::string colunas(int codacao) {
        // A second connection sees only committed work, so this read proves that Gravar committed
        // and did not just change its own transaction.
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        const auto r = tr.queryRow("SELECT ENVIOTCE, TIPOMOVTCE, CODLEI_DIVERSAS FROM PPA_ACOES WHERE CODACAO = ?", {codacao});
        tr.commit();
        // Null columns come out as empty text, so an action with nothing set reads "||".
        return r[0].asString() + "|" + r[1].asString() + "|" + r[2].asString();
    }
    // Returns a copy taken from a new Listar result. Edits to the copy reach the database only
    // through Gravar; an unknown code throws so the test fails loudly.
    AcaoAjuste acao(AjusteAcoes& e, int codacao) {
        for (auto& a : e.Listar())
            if (a.codacao == codacao) return a;
        throw std::runtime_error("ação ausente");
    }
    std::unique_ptr<db::Connection> con_;
    // Records every message box shown; tests inspect shown and preset answers.
    shell::RecordingMessagePort msg_;
};

} // namespace

TEST(AjustesPlanejamento, FilterBoxesIgnoreCaseAccentsAndBlanks) {
    AcaoAjuste a;
    a.programa = "0002";
    a.funcao = "12";
    a.subfuncao = "361";
    a.nome = "Construção de Escolas";
    // Fields are programa, nome, funcao and subfuncao. For example, funcao "1" and subfuncao "36"
    // match "12" and "361" by their start, while subfuncao "61" fails even though "361" contains
    // it.
    const std::pair<FiltroAcoes, bool> casos[] = {
        {{"", "", "", ""}, true},
        {{"  ", " ", "", ""}, true},           // blank after trimming asks for nothing
        {{"", "CONSTRUCAO", "", ""}, true},    // accents and case ignored
        {{"", "escolas", "", ""}, true},       // anywhere in the name
        {{"", "ESCOLAR", "", ""}, false},
        {{"00", "", "", ""}, true},            // the others by their start
        {{"02", "", "", ""}, false},
        {{"", "", "1", "36"}, true},
        {{"", "", "12", "61"}, false},
        {{"0002", "construção", "12", "361"}, true},
        {{"0002", "construção", "10", ""}, false},
    };
    for (const auto& [f, esperado] : casos)
        EXPECT_EQ(atende(f, a), esperado) << f.programa << "|" << f.nome << "|" << f.funcao << "|" << f.subfuncao;
}

TEST(AjustesPlanejamento, ResendMonth) {
    // Blank input gives an empty month and not a refusal. A single digit is padded ("5" to "05")
    // and blanks are trimmed. Zero, 13, non-digits and three digits give no value.
    const std::pair<const char*, const char*> casos[] = {{"", ""}, {"  ", ""}, {"5", "05"}, {"05", "05"}, {" 12", "12"},
                                                         {"0", nullptr}, {"13", nullptr}, {"ab", nullptr}, {"123", nullptr}};
    for (const auto& [digitado, esperado] : casos) {
        const auto m = mesReenvio(digitado);
        if (esperado) {
            ASSERT_TRUE(m) << digitado;
            EXPECT_EQ(*m, esperado) << digitado;
        } else {
            EXPECT_FALSE(m) << digitado;
        }
    }
}

TEST_F(DbAjustesPlanejamento, ListsActionsAndTheLawsOfScopesFourAndFive) {
    AjusteAcoes e(*con_, msg_);
    const auto acoes = e.Listar();
    ASSERT_EQ(acoes.size(), 4u);
    // The second listed action is expected to be 11, the only one seeded with ENVIOTCE and
    // TIPOMOVTCE.
    const AcaoAjuste& a = acoes[1];
    EXPECT_EQ(a.codacao, 11);
    EXPECT_EQ(a.programa, "0002");
    EXPECT_EQ(a.nome, "Construção de Escolas");
    EXPECT_EQ(a.enviotce, "03");
    EXPECT_EQ(a.tipomovtce, 2);
    EXPECT_EQ(a.natureza, 2);
    EXPECT_EQ(a.codlei, 1);
    const auto leis = e.Leis();
    // Only the scope 4 and 5 laws (50 and 51) are listed; law 52 is left out.
    ASSERT_EQ(leis.size(), 2u);
    EXPECT_EQ(leis[0].codlei, 50);
    EXPECT_EQ(leis[1].modulo, "5");
    EXPECT_EQ(leis[1].descrAnexo, "Fundo da Criança e do Adolescente");
}

TEST_F(DbAjustesPlanejamento, SavedColumnsReachTheActionFamily) {
    AjusteAcoes e(*con_, msg_);
    // The May selection of the action family, as the sequences run it.
    auto maio = [&](const std::string& tb) {
        db::Transaction tr = con_->begin();
        db::Cursor c = tr.query("SELECT TIPOMOV, CODLEI FROM (" + sequences::planejamento::selecaoAcoes(5, 2014) +
                                ") WHERE CODACAO = 10 AND TIPO = 'NV' AND TB = ?",
                                {tb});
        std::string r;
        while (c.next()) r += c[0].asString() + "/" + c[1].asString() + ";";
        c.close();
        tr.commit();
        return r;
    };
    // Before any edit, action 10 sends nothing in May.
    EXPECT_EQ(maio("PPA_CADASTRO"), "");
    AcaoAjuste a = acao(e, 10);
    a.enviotce = "5";
    a.tipomovtce = 3;
    a.codleiDiversas = 50;
    // On failure the first recorded message is printed to explain why.
    ASSERT_TRUE(e.Gravar(a)) << (msg_.shown.empty() ? "" : msg_.shown[0].text);
    // Gravar also normalises the caller's object, padding "5" to "05".
    EXPECT_EQ(a.enviotce, "05");
    EXPECT_EQ(colunas(10), "05|3|50");
    // May now sends the action's first registration again, with the chosen type, under the plan's
    // law and under the miscellaneous law.
    EXPECT_EQ(maio("PPA_CADASTRO"), "3/1;");
    EXPECT_EQ(maio("CAD_LEISDIVERSAS"), "3/50;");

    // Emptied again: type 1 and no miscellaneous law.
    a.enviotce = "";
    a.tipomovtce.reset();
    a.codleiDiversas.reset();
    ASSERT_TRUE(e.Gravar(a));
    // All three columns are null again, so May sends nothing.
    EXPECT_EQ(colunas(10), "||");
    EXPECT_EQ(maio("PPA_CADASTRO"), "");
    EXPECT_TRUE(msg_.shown.empty());
}

TEST_F(DbAjustesPlanejamento, RefusedValuesWriteNothing) {
    AjusteAcoes e(*con_, msg_);
    struct Caso {
        const char* envio;
        std::optional<int> tipo;
        std::optional<int> lei;
        const char* mensagem;
    };
    // The first four cases fail on the month or on the type. The last has a valid month and type
    // and fails only because law 999 is not in CAD_LEISDIVERSAS.
    const Caso casos[] = {{"13", 1, std::nullopt, kMsgEnvioInvalido},
                          {"x", std::nullopt, std::nullopt, kMsgEnvioInvalido},
                          {"04", 5, std::nullopt, kMsgTipoMovInvalido},
                          {"04", 0, std::nullopt, kMsgTipoMovInvalido},
                          {"04", 1, 999, kMsgLeiInexistente}};
    for (const auto& c : casos) {
        // Cleared on each pass, so exactly one message per case is counted.
        msg_.shown.clear();
        // A fresh copy each pass, so one case's edits never carry into the next.
        AcaoAjuste a = acao(e, 11);
        a.enviotce = c.envio;
        a.tipomovtce = c.tipo;
        a.codleiDiversas = c.lei;
        EXPECT_FALSE(e.Gravar(a)) << c.envio;
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_EQ(msg_.shown[0].text, c.mensagem);
        EXPECT_EQ(a.enviotce, c.envio) << "the edit stays as typed";
        // Action 11 keeps its seeded "03|2|" after every refusal.
        EXPECT_EQ(colunas(11), "03|2|");
    }
}

TEST_F(DbAjustesPlanejamento, ActionHeldElsewhereFailsAtOnceAndKeepsTheEdit) {
    AjusteAcoes e(*con_, msg_);
    AcaoAjuste a = acao(e, 11);
    db::Connection outra(con_->params());
    // This transaction changes action 11 without committing, so it holds the row. If Gravar waited
    // on the lock, this test would block, because the rollback comes only afterwards.
    db::Transaction tr = outra.begin();
    tr.execute("UPDATE PPA_ACOES SET NATUREZA = 3 WHERE CODACAO = 11");
    a.enviotce = "07";
    a.codleiDiversas = 51;
    EXPECT_FALSE(e.Gravar(a));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text,
              "Não foi possível gravar a ação: o registro está sendo alterado por outro usuário. Tente novamente em "
              "instantes.");
    EXPECT_EQ(a.enviotce, "07");
    EXPECT_EQ(a.codleiDiversas, 51);
    // The rollback releases the row, and the other transaction's NATUREZA change is gone.
    tr.rollback();
    EXPECT_EQ(colunas(11), "03|2|");
    // Once the other is done the same edit is written.
    EXPECT_TRUE(e.Gravar(a));
    EXPECT_EQ(colunas(11), "07|2|51");
}

// ---- Realised targets ----

TEST_F(DbAjustesPlanejamento, DecemberRowsAreAddedOnce) {
    ApuracaoMetas e(*con_, msg_);
    // Each count runs in its own transaction on the test's connection.
    auto contar = [&](const char* sql) {
        db::Transaction tr = con_->begin();
        const auto n = tr.queryValue(sql).asInt();
        tr.commit();
        return n;
    };
    ASSERT_TRUE(e.GarantirDezembro());
    // Called twice to show it adds rows only once. Four actions and three goals get one December
    // row each, and PPA_ACOES_APURA still holding 4 rows shows action 10's existing row was not
    // duplicated.
    ASSERT_TRUE(e.GarantirDezembro());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PPA_ACOES_APURA WHERE MES = '12'"), 4);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PPA_METAS_APURA WHERE MES = '12'"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PPA_ACOES_APURA"), 4);
    // The value kept before stays.
    const auto r = e.Realizados(Apurado::Acao, 10);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].mes, "12");
    EXPECT_DOUBLE_EQ(r[0].valor.value_or(-1), 3.5);
    // Goal 20's added December row has no value.
    EXPECT_FALSE(e.Realizados(Apurado::Meta, 20).at(0).valor);
}

TEST_F(DbAjustesPlanejamento, AlterationsInForceHideAndSumTheTargets) {
    ApuracaoMetas e(*con_, msg_);
    const auto progs = e.Programas();
    ASSERT_EQ(progs.size(), 2u); // 3 removed by a law in force; 2's removal starts in 2099
    EXPECT_EQ(progs[0].codprog, 1);
    EXPECT_EQ(progs[1].nome, "Educação Básica");
    EXPECT_EQ(progs[1].justificativa, "Crianças fora da escola");
    const auto acoes = e.Acoes(2);
    ASSERT_EQ(acoes.size(), 1u); // 12 removed
    EXPECT_EQ(acoes[0].codacao, 11);
    // Built from the shared PODER, ORGAO and UNIDADE seeds.
    EXPECT_EQ(acoes[0].codlo, "020201");
    const auto metas = e.Metas(2);
    ASSERT_EQ(metas.size(), 1u); // 21 removed
    // No initial value and alterations summing to 10: current 10.
    EXPECT_DOUBLE_EQ(metas[0].indicer.inicial, 0);
    EXPECT_DOUBLE_EQ(metas[0].indicer.alteracao, 10);
    EXPECT_DOUBLE_EQ(metas[0].indicer.atual, 10);
    // The first year's 5 comes from ANO1; the second year was never seeded.
    EXPECT_DOUBLE_EQ(metas[0].ano[0].atual, 5);
    EXPECT_DOUBLE_EQ(metas[0].ano[1].atual, 0);
}

TEST_F(DbAjustesPlanejamento, RealisedValueReachesTheEvaluationFiles) {
    ApuracaoMetas e(*con_, msg_);
    // The December rows must exist before Gravar writes month "12".
    ASSERT_TRUE(e.GarantirDezembro());
    ASSERT_TRUE(e.Gravar(Apurado::Acao, 11, "12", 42.5));
    ASSERT_TRUE(e.Gravar(Apurado::Meta, 20, "12", 7.25));
    // December 2014 for the audit code seeded for entity 1, monthly package.
    const auto p = generation::ParametrosGeracao::criar("001", "12", "2014", "1234567", "1", generation::Pacote::Mensal);
    // Finds the planning generator with that file name, runs its query and returns METAREALIZADA
    // from the row whose key equals codigo. It returns -1 if no row matches and throws if no
    // generator has the name.
    auto ler = [&](const char* arquivo, const char* chave, int codigo) {
        for (const auto& g : generation::modulos::geradoresPlanejamentoPPA()) {
            if (g.arquivo != arquivo) continue;
            const auto q = g.consulta(p);
            db::Transaction tr = con_->begin();
            db::Cursor c = tr.query(q.sql, q.params);
            double v = -1;
            while (c.next())
                if (c.get(chave).asInt() == codigo) v = c.get("METAREALIZADA").asDouble();
            c.close();
            tr.commit();
            return v;
        }
        throw std::runtime_error(arquivo);
    };
    EXPECT_DOUBLE_EQ(ler("AvaliacaoAcaoAno", "CODACAO", 11), 42.5);
    EXPECT_DOUBLE_EQ(ler("AvaliacaoIndicadorAno", "CODMETA", 20), 7.25);

    // A row held elsewhere: refused at once, nothing changed.
    db::Connection outra(con_->params());
    db::Transaction tr = outra.begin();
    // Holds goal 20's realised row, uncommitted, so the next write must be refused at once.
    tr.execute("UPDATE PPA_METAS_APURA SET METAREALIZADA = 1 WHERE CODMETA = 20");
    EXPECT_FALSE(e.Gravar(Apurado::Meta, 20, "12", 9.0));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_NE(msg_.shown[0].text.find("outro usuário"), std::string::npos);
    tr.rollback();
    // After the rollback, the last committed value, 7.25, is still there.
    EXPECT_DOUBLE_EQ(e.Realizados(Apurado::Meta, 20).at(0).valor.value_or(-1), 7.25);
}
