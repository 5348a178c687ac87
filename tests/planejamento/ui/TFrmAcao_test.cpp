// The action adjustments driven through their widgets over the small plan: a typed month is
// written, F2 and a double click choose the movement type, a double click on a law sets it, a
// row held elsewhere keeps what was typed (marked) and closing asks, the boxes filter blind to
// accents, and cancelling switches the filter off until a box changes.
#include "planejamento/ui/TFrmAcao.h"
#include "planejamento/BasePlanejamento.h"
#include "registers/ui/Eventos.h"
#include "shell/Ports.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace voral;
using planejamento::ui::TFrmAcao;

namespace {

class DbJanelaAcao : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = test::basePlanejamento(std::string("janela-acao-") + info->name() + ".fdb");
    }
    std::string colunas(int codacao) {
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        const auto r = tr.queryRow("SELECT ENVIOTCE, TIPOMOVTCE, CODLEI_DIVERSAS FROM PPA_ACOES WHERE CODACAO = ?", {codacao});
        tr.commit();
        return r[0].asString() + "|" + r[1].asString() + "|" + r[2].asString();
    }
    int linhaDe(TFrmAcao& w, int codacao) {
        for (int r = 0; r < w.DBG->rowCount(); ++r)
            if (w.DBG->item(r, 3)->text() == QString::number(codacao)) return r;
        return -1;
    }
    // Types into the action's cell and presses Enter.
    void digitar(TFrmAcao& w, int codacao, int coluna, const QString& texto) {
        const int r = linhaDe(w, codacao);
        ASSERT_GE(r, 0);
        test::clicarCelula(w.DBG, r, coluna, true);
        QLineEdit* editor = nullptr;
        for (auto* e : w.DBG->viewport()->findChildren<QLineEdit*>())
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

TEST_F(DbJanelaAcao, MonthTypeAndLawAreWrittenFromTheGrids) {
    TFrmAcao w(*con_, msg_);
    w.resize(1366, 700);
    w.show();
    ASSERT_EQ(w.DBG->rowCount(), 4);
    EXPECT_EQ(w.DBG->horizontalHeaderItem(1)->text(), QStringLiteral("Tipo Mov. (F2)"));
    ASSERT_EQ(w.GrdLei->rowCount(), 2); // scopes 4 and 5 only

    digitar(w, 10, 0, QStringLiteral("5"));
    EXPECT_EQ(colunas(10), "05||");
    EXPECT_EQ(w.DBG->item(linhaDe(w, 10), 0)->text(), QStringLiteral("05"));

    // F2 shows the movement types; a double click sets the current action's.
    test::clicarCelula(w.DBG, linhaDe(w, 10), 4);
    EXPECT_FALSE(w.PnlTipoMov->isVisible());
    test::tecla(w.DBG, Qt::Key_F2);
    ASSERT_TRUE(w.PnlTipoMov->isVisible());
    ASSERT_EQ(w.GrdTipoMov->rowCount(), 4);
    EXPECT_EQ(w.GrdTipoMov->item(3, 1)->text(), QStringLiteral("Cancelamento por força de nova Lei/Ato"));
    test::clicarCelula(w.GrdTipoMov, 2, 1, true);
    EXPECT_EQ(colunas(10), "05|3|");
    w.BtnFecharTipoMov->click();
    EXPECT_FALSE(w.PnlTipoMov->isVisible());

    // A double click on a law sets the current action's miscellaneous law.
    test::clicarCelula(w.GrdLei, 1, 4, true);
    EXPECT_EQ(colunas(10), "05|3|51");
    EXPECT_EQ(w.DBG->item(linhaDe(w, 10), 2)->text(), QStringLiteral("51"));

    // Refused: the message, nothing written, the typed value kept.
    digitar(w, 10, 0, QStringLiteral("13"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, planejamento::kMsgEnvioInvalido);
    EXPECT_EQ(colunas(10), "05|3|51");
    EXPECT_EQ(w.DBG->item(linhaDe(w, 10), 0)->text(), QStringLiteral("13"));
    // Typed right: written and unmarked; closing then asks nothing.
    digitar(w, 10, 0, QStringLiteral("6"));
    EXPECT_EQ(colunas(10), "06|3|51");
    w.BtnSair->click();
    EXPECT_EQ(msg_.shown.size(), 1u);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelaAcao, HeldRowKeepsTheTypedValueAndClosingAsks) {
    TFrmAcao w(*con_, msg_);
    w.show();
    db::Connection outra(con_->params());
    db::Transaction tr = outra.begin();
    tr.execute("UPDATE PPA_ACOES SET NATUREZA = 3 WHERE CODACAO = 11");
    digitar(w, 11, 0, QStringLiteral("8"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_NE(msg_.shown[0].text.find("outro usuário"), std::string::npos) << msg_.shown[0].text;
    tr.rollback();
    EXPECT_EQ(colunas(11), "03|2|");
    EXPECT_EQ(w.DBG->item(linhaDe(w, 11), 0)->text(), QStringLiteral("8"));
    // A filter keeps the typed value.
    w.EdPrograma->setText(QStringLiteral("0002"));
    ASSERT_EQ(w.DBG->rowCount(), 2);
    EXPECT_EQ(w.DBG->item(linhaDe(w, 11), 0)->text(), QStringLiteral("8"));
    // Closing asks; "No" keeps the window and the value.
    msg_.answers = {shell::Button::No};
    w.BtnSair->click();
    ASSERT_EQ(msg_.shown.size(), 2u);
    EXPECT_TRUE(msg_.shown[1].question);
    EXPECT_TRUE(w.isVisible());
    // Cancelling asks too; "No" keeps it.
    msg_.answers = {shell::Button::No};
    w.BtnCancel->click();
    EXPECT_EQ(w.DBG->item(linhaDe(w, 11), 0)->text(), QStringLiteral("8"));
    // Typed again once the other is done: written.
    digitar(w, 11, 0, QStringLiteral("8"));
    EXPECT_EQ(colunas(11), "08|2|");
    w.BtnSair->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelaAcao, BoxesFilterAndCancelSwitchesTheFilterOff) {
    TFrmAcao w(*con_, msg_);
    w.show();
    test::digitar(w.EdNome, QStringLiteral("atencao"));
    EXPECT_EQ(w.EdNome->text(), QStringLiteral("ATENCAO"));
    ASSERT_EQ(w.DBG->rowCount(), 1);
    EXPECT_EQ(w.DBG->item(0, 3)->text(), QStringLiteral("13"));
    w.EdNome->clear();
    w.EdFuncao->setText(QStringLiteral("1"));
    EXPECT_EQ(w.DBG->rowCount(), 3); // 12, 12 and 10
    w.EdSubFuncao->setText(QStringLiteral("36"));
    EXPECT_EQ(w.DBG->rowCount(), 2);
    // Cancel: every action again, the boxes keep their text; the next change filters again.
    w.BtnCancel->click();
    EXPECT_EQ(w.DBG->rowCount(), 4);
    EXPECT_EQ(w.EdSubFuncao->text(), QStringLiteral("36"));
    w.EdPrograma->setText(QStringLiteral("0002"));
    EXPECT_EQ(w.DBG->rowCount(), 2);
    // A click on a title orders by it.
    w.EdPrograma->clear();
    w.EdFuncao->clear();
    w.EdSubFuncao->clear();
    ASSERT_EQ(w.DBG->rowCount(), 4);
    test::clicar(w.DBG->horizontalHeader()->viewport(),
                 QPoint(w.DBG->horizontalHeader()->sectionViewportPosition(8) + 5, 5));
    EXPECT_EQ(w.DBG->item(0, 8)->text(), QStringLiteral("Atenção Básica à Saúde"));
    EXPECT_EQ(w.DBG->item(3, 8)->text(), QStringLiteral("Transporte Escolar"));
}
