// The realised-targets window driven through its widgets over the small plan: programmes, their
// actions and goals with the alterations summed, a realised value typed and written, a text that
// is not a number refused, and a value held elsewhere kept (marked) until it is written.
#include "planejamento/ui/TFrmAcaoApura.h"
#include "planejamento/BasePlanejamento.h"
#include "registers/ui/Eventos.h"
#include "shell/Ports.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace voral;
using planejamento::ui::TFrmAcaoApura;

namespace {

// Each test opens the window over its own seeded database.
class DbJanelaAcaoApura : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = test::basePlanejamento(std::string("janela-apura-") + info->name() + ".fdb");
    }
    // Reads December through another connection, so only committed values count; null becomes
    // "null" to tell an empty value apart from a number.
    std::string realizado(const char* tabela, const char* chave, int codigo) {
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        const auto v = tr.queryValue(std::string("SELECT METAREALIZADA FROM ") + tabela + " WHERE " + chave +
                                         " = ? AND MES = '12'",
                                     {codigo});
        tr.commit();
        return v.isNull() ? "null" : v.asString();
    }
    // Clicks column 1 of the first row with the flag set to true and uses the last visible
    // QLineEdit in the viewport as the editor. It clears the editor, types, presses Enter, then
    // processes pending events so the write runs before the test checks. An ASSERT here ends only
    // this helper, not the test.
    void digitar(QTableWidget* g, const QString& texto) {
        test::clicarCelula(g, 0, 1, true);
        QLineEdit* editor = nullptr;
        for (auto* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        test::tecla(editor, Qt::Key_Delete);
        test::digitar(editor, texto);
        test::tecla(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<db::Connection> con_;
    shell::RecordingMessagePort msg_;
};

} // namespace

// Comma is the decimal mark and dot the thousands mark, yet "12.5" still reads as 12.5. Empty text
// succeeds and clears the value, and the 99 start shows the value is overwritten.
TEST(ValorRealizado, TypedValues) {
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"12,5", 12.5}, {"1.234,56", 1234.56}, {"12.5", 12.5}, {"-3", -3.0}, {"", std::nullopt}};
    for (const auto& [t, esperado] : casos) {
        std::optional<double> v = 99.0;
        ASSERT_TRUE(planejamento::ui::valorDigitado(QString::fromUtf8(t), v)) << t;
        EXPECT_EQ(v, esperado) << t;
    }
    std::optional<double> v;
    EXPECT_FALSE(planejamento::ui::valorDigitado(QStringLiteral("doze"), v));
    // Two decimals with a dot between thousands.
    EXPECT_EQ(planejamento::ui::valorExibido(1234.5), QStringLiteral("1.234,50"));
}

TEST_F(DbJanelaAcaoApura, ProgrammesActionsGoalsAndATypedValue) {
    TFrmAcaoApura w(*con_, msg_);
    w.resize(1366, 700);
    w.show();
    // Two programmes: programme 3 is removed by an alteration in force.
    ASSERT_EQ(w.GrdProg->rowCount(), 2);
    EXPECT_EQ(w.Paginas->tabText(w.Paginas->currentIndex()), QStringLiteral("Ações"));
    // Programme 1: action 10 with the value kept before.
    ASSERT_EQ(w.GrdAcao->rowCount(), 1);
    ASSERT_EQ(w.GrdRealAcao->rowCount(), 1);
    EXPECT_EQ(w.GrdRealAcao->item(0, 0)->text(), QStringLiteral("12"));
    EXPECT_EQ(w.GrdRealAcao->item(0, 1)->text(), QStringLiteral("3,50"));

    test::clicarCelula(w.GrdProg, 1, 1);
    ASSERT_EQ(w.GrdAcao->rowCount(), 1);
    EXPECT_EQ(w.GrdAcao->item(0, 0)->text(), QStringLiteral("11"));
    ASSERT_EQ(w.GrdMeta->rowCount(), 1);
    EXPECT_EQ(w.GrdMeta->item(0, 0)->text(), QStringLiteral("20"));
    // 10,00 is goal 20's two alterations, 4 and 6, summed.
    EXPECT_EQ(w.GrdMeta->item(0, 6)->text(), QStringLiteral("10,00")); // "Ind. Rec. Atual"
    // The December row was added when the window opened; typed, it is written.
    ASSERT_EQ(w.GrdRealAcao->rowCount(), 1);
    EXPECT_EQ(w.GrdRealAcao->item(0, 1)->text(), QString());
    digitar(w.GrdRealAcao, QStringLiteral("1.250,75"));
    EXPECT_TRUE(msg_.shown.empty());
    // Stored as 1250.75, then shown reformatted.
    EXPECT_EQ(realizado("PPA_ACOES_APURA", "CODACAO", 11), "1250.75");
    EXPECT_EQ(w.GrdRealAcao->item(0, 1)->text(), QStringLiteral("1.250,75"));

    w.Paginas->setCurrentIndex(1);
    // Not a number: one message, nothing stored, and the typed text stays in the cell.
    digitar(w.GrdRealMeta, QStringLiteral("doze"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(realizado("PPA_METAS_APURA", "CODMETA", 20), "null");
    EXPECT_EQ(w.GrdRealMeta->item(0, 1)->text(), QStringLiteral("doze"));
    digitar(w.GrdRealMeta, QStringLiteral("7,5"));
    EXPECT_EQ(realizado("PPA_METAS_APURA", "CODMETA", 20), "7.5");
    w.BtnSair->click();
    // Everything is written, so closing shows no further message and hides the window.
    EXPECT_EQ(msg_.shown.size(), 1u);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelaAcaoApura, HeldValueStaysMarkedAndClosingAsks) {
    TFrmAcaoApura w(*con_, msg_);
    w.show();
    db::Connection outra(con_->params());
    db::Transaction tr = outra.begin();
    // Holds action 10's December row in another, uncommitted transaction.
    tr.execute("UPDATE PPA_ACOES_APURA SET METAREALIZADA = 1 WHERE CODACAO = 10");
    digitar(w.GrdRealAcao, QStringLiteral("9"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_NE(msg_.shown[0].text.find("outro usuário"), std::string::npos) << msg_.shown[0].text;
    tr.rollback();
    // The refused write left the committed 3.5 untouched.
    EXPECT_EQ(realizado("PPA_ACOES_APURA", "CODACAO", 10), "3.5");
    // Away to another programme and back: the typed value is still there.
    test::clicarCelula(w.GrdProg, 1, 1);
    test::clicarCelula(w.GrdProg, 0, 1);
    EXPECT_EQ(w.GrdRealAcao->item(0, 1)->text(), QStringLiteral("9"));
    // The recorded "No" answers the closing question, so the window stays open.
    msg_.answers = {shell::Button::No};
    w.BtnSair->click();
    EXPECT_TRUE(w.isVisible());
    // Confirmed again once the other is done: written.
    digitar(w.GrdRealAcao, QStringLiteral("9"));
    EXPECT_EQ(realizado("PPA_ACOES_APURA", "CODACAO", 10), "9");
    // While refused, the cell kept the raw "9"; once written it shows the formatted "9,00".
    EXPECT_EQ(w.GrdRealAcao->item(0, 1)->text(), QStringLiteral("9,00"));
    w.BtnSair->click();
    EXPECT_FALSE(w.isVisible());
}
