// The bidding adjustment windows driven through their widgets over a small accounting
// database: opinions edited and saved together (a failed save keeps what was typed), item
// allocations typed or chosen with F2, the opening-package marks, the allocation search.
#include "biddings/BaseAjustes.h"
#include "biddings/ui/Comum.h"
#include "biddings/ui/TFrmCorrigirParecerLicitacao.h"
#include "biddings/ui/TFrmLicitacaoItemFicha.h"
#include "biddings/ui/TFrmLicitacaoSitua.h"
#include "biddings/ui/TFrmLocalizaDespesa.h"
#include "registers/ui/Eventos.h"
#include "shell/Ports.h"

#include <QComboBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace voral;
using namespace voral::biddings::ui;

namespace {

// Each test builds its own database file named after the test, and its message port records every
// message shown and answers questions from `answers`.
class DbJanelasAjusteLicitacao : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = test::baseAjustesLicitacao(std::string("janela-ajustes-lic-") + info->name() + ".fdb");
    }
    // A NULL result reads as an empty string, so these checks cannot tell NULL from an empty text.
    std::string valor(const std::string& sql, const std::vector<db::Value>& p) {
        const db::Value v = test::lerOutra(*con_, sql, p);
        return v.isNull() ? "" : v.asString();
    }
    // Finds the first row whose cell in `coluna` holds `texto`, skipping rows without an item, and
    // returns -1 when none matches. Tests look rows up by text so they do not depend on the grid's
    // order.
    static int linhaCom(QTableWidget* g, int coluna, const QString& texto) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, coluna) && g->item(r, coluna)->text() == texto) return r;
        return -1;
    }
    // Double-clicks the cell, types the text into its editor and presses Enter.
    static void digitar(QTableWidget* g, int r, int c, const QString& texto) {
        // A failed ASSERT here returns only from this helper, so the calling test goes on and
        // later checks on the row fail on their own.
        ASSERT_GE(r, 0);
        test::clicarCelula(g, r, c, true);
        QLineEdit* editor = nullptr;
        // Takes the last visible line editor under the viewport, which skips hidden editors left
        // over from earlier edits.
        for (auto* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "a double click opens the cell's editor";
        // The old text is selected and deleted first so the typed value replaces it rather than
        // being added to it.
        editor->selectAll();
        test::tecla(editor, Qt::Key_Delete);
        test::digitar(editor, texto);
        test::tecla(editor, Qt::Key_Return);
        // Lets pending events run so the commit and any database write finish before the caller
        // checks them.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<db::Connection> con_;
    shell::RecordingMessagePort msg_;
};

} // namespace

TEST_F(DbJanelasAjusteLicitacao, OpinionsAreEditedPaintedAndSavedTogether) {
    TFrmCorrigirParecerLicitacao w(*con_, msg_, 2025);
    w.resize(1366, 700);
    w.show();
    // Two opinions in the first period of 2025; row 0 is a valid type C, and row 1 is type O with
    // a problem in both the document and type cells.
    ASSERT_EQ(w.Grade->rowCount(), 2);
    EXPECT_EQ(w.LbContagem->text(), QStringLiteral("2 Registros Encontrados..."));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Acerto de Informações - SIM-AM"));
    // Type C with 11 characters is fine; type O is a problem.
    const QColor problema(255, 85, 85);
    EXPECT_NE(w.Grade->item(0, 1)->background().color(), problema);
    EXPECT_EQ(w.Grade->item(1, 1)->background().color(), problema);
    EXPECT_EQ(w.Grade->item(1, 2)->background().color(), problema);

    // A click on a cell shows the help for its column and the object of the row's bidding.
    test::clicarCelula(w.Grade, 1, 1);
    EXPECT_EQ(w.LbAjuda->text(), QStringLiteral("Preencher com o Número do Documento do Responsável"));
    EXPECT_EQ(w.LbObjeto->text(), QStringLiteral("Aquisição de gêneros alimentícios"));
    digitar(w.Grade, 1, 1, QStringLiteral("98765432100"));
    // The type's cell opens its list at once; C is chosen.
    test::clicarCelula(w.Grade, 1, 2);
    EXPECT_EQ(w.LbAjuda->text(), QStringLiteral("Selecione o Tipo de Documento do Resposável"));
    // Takes the visible combo box under the viewport, which is the type cell's open editor.
    QComboBox* tipo = nullptr;
    for (auto* cb : w.Grade->viewport()->findChildren<QComboBox*>())
        if (cb->isVisible()) tipo = cb;
    ASSERT_NE(tipo, nullptr);
    tipo->setCurrentText(QStringLiteral("C"));
    // Focus goes back to the grid and another cell is clicked so the combo's value is committed
    // before Alterado is read.
    w.Grade->setFocus(); // leaving the editor commits it
    test::clicarCelula(w.Grade, 0, 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Alterado());
    EXPECT_NE(w.Grade->item(1, 1)->background().color(), problema);
    // Nothing written before "&Salvar".
    EXPECT_EQ(valor("SELECT PARECERRESPDOC FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 2", {}), "OAB/PR 12.345");

    // A single click writes every edited row and shows one message; after that Alterado is false
    // again.
    w.BtnSalvar->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "Alteração Salva Com Sucesso!");
    EXPECT_EQ(valor("SELECT PARECERRESPDOC FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 2", {}), "98765432100");
    EXPECT_EQ(valor("SELECT PARECERRESPTPDOC FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 2", {}), "C");
    EXPECT_FALSE(w.Alterado());

    // Another period: July and August.
    w.CbBimestre->setCurrentIndex(3);
    ASSERT_EQ(w.Grade->rowCount(), 1);
    EXPECT_EQ(w.Grade->item(0, 6)->text(), QStringLiteral("000084/25"));
}

// A save that fails (an opinion in use elsewhere) says why, writes nothing and keeps what was
// typed; leaving the period or the window with edits asks first.
TEST_F(DbJanelasAjusteLicitacao, FailedOpinionSaveKeepsTheEditsAndLeavingAsks) {
    TFrmCorrigirParecerLicitacao w(*con_, msg_, 2025);
    w.show();
    // Edits two rows; changing row 1's code to 3 is expected to create an opinion with CODPARECER
    // 3 once the save succeeds.
    digitar(w.Grade, 0, 1, QStringLiteral("11122233344"));
    digitar(w.Grade, 1, 0, QStringLiteral("3"));
    // A second connection with an uncommitted update on opinion 2 holds that row, so the save
    // fails.
    db::Connection outra(con_->params());
    db::Transaction trava = outra.begin();
    trava.execute("UPDATE PARECERLIC SET PARECER = 'D' WHERE NUMLIC = 81 AND CODPARECER = 2");
    w.BtnSalvar->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    // rfind with position 0 tests that the message starts with the prefix; the database's reason
    // follows it.
    EXPECT_EQ(msg_.shown[0].text.rfind("Não foi possível salvar os pareceres: ", 0), 0u) << msg_.shown[0].text;
    trava.rollback();
    // Opinion 1 was not held, yet it is not written either: the save writes all rows or none.
    EXPECT_EQ(valor("SELECT PARECERRESPDOC FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 1", {}), "12345678901");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 3", {}), "0");
    EXPECT_EQ(w.Grade->item(0, 1)->text(), QStringLiteral("11122233344"));
    EXPECT_EQ(w.Grade->item(1, 0)->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.Alterado());

    // Another period with edits: asked; "No" keeps the period and the edits.
    msg_.answers = {shell::Button::No};
    w.CbBimestre->setCurrentIndex(1);
    ASSERT_EQ(msg_.shown.size(), 2u);
    EXPECT_TRUE(msg_.shown[1].question);
    EXPECT_EQ(w.CbBimestre->currentIndex(), 0);
    EXPECT_EQ(w.Grade->item(0, 1)->text(), QStringLiteral("11122233344"));
    // "&Voltar" asks too; "No" keeps the window open.
    msg_.answers = {shell::Button::No};
    w.BtnVoltar->click();
    EXPECT_TRUE(w.isVisible());

    // Saved once the other workstation is done.
    w.BtnSalvar->click();
    EXPECT_EQ(msg_.shown.back().text, "Alteração Salva Com Sucesso!");
    EXPECT_EQ(valor("SELECT PARECERRESPDOC FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 1", {}), "11122233344");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 3", {}), "1");
    // With no edits left, "&Voltar" closes without asking, since no answer is queued.
    w.BtnVoltar->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelasAjusteLicitacao, ItemAllocationTypedOrChosenWithF2) {
    TFrmLicitacaoItemFicha w(*con_, msg_);
    w.resize(1366, 700);
    w.show();
    ASSERT_EQ(w.Grade->rowCount(), 3);
    EXPECT_EQ(w.Grade->horizontalHeaderItem(0)->text(), QStringLiteral("Ficha (F2)"));
    const int arroz = linhaCom(w.Grade, 9, QStringLiteral("Arroz tipo 1, pacote de 5 kg"));
    // An allocation is written as soon as the cell is confirmed; there is no save step.
    digitar(w.Grade, arroz, 0, QStringLiteral("11"));
    EXPECT_EQ(valor("SELECT FICHA FROM CADPROLIC WHERE NUMLIC = 81 AND ITEM = 1", {}), "11");
    EXPECT_TRUE(msg_.shown.empty());

    // An allocation that does not exist is refused, and the cell goes back to the last value
    // written.
    digitar(w.Grade, arroz, 0, QStringLiteral("99"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "Número de Ficha não Existe");
    EXPECT_EQ(w.Grade->item(arroz, 0)->text(), QStringLiteral("11"));
    EXPECT_EQ(valor("SELECT FICHA FROM CADPROLIC WHERE NUMLIC = 81 AND ITEM = 1", {}), "11");

    // F2: the allocation search; the Câmara's allocation is confirmed by a double click.
    const int feijao = linhaCom(w.Grade, 9, QStringLiteral("Feijão carioca, pacote de 1 kg"));
    // Makes the bean item's row current so that F2 acts on it.
    test::clicarCelula(w.Grade, feijao, 2);
    bool abriu = false;
    // F2 opens the search as a modal dialog and blocks inside its event loop. A zero-delay timer
    // runs this lambda inside that loop, and it rejects the dialog when allocation 14 is missing
    // so the test cannot hang.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmLocalizaDespesa*>(QApplication::activeModalWidget());
        if (!d) return;
        abriu = true;
        const int r = linhaCom(d->GridDespesa, 1, QStringLiteral("14"));
        if (r < 0) return d->reject();
        test::clicarCelula(d->GridDespesa, r, 1, true);
    });
    test::tecla(w.Grade, Qt::Key_F2);
    // Fails if no search dialog was active when the timer fired.
    EXPECT_TRUE(abriu);
    EXPECT_EQ(valor("SELECT FICHA FROM CADPROLIC WHERE NUMLIC = 81 AND ITEM = 2", {}), "14");
    EXPECT_EQ(w.Grade->item(feijao, 0)->text(), QStringLiteral("14"));

    // The modality box compares with the modality's name.
    w.Pesquisa->CbModalidade->setCurrentText(QStringLiteral("OBRA CONCORRENCIA"));
    w.Pesquisa->BtnPesquisar->click();
    ASSERT_EQ(w.Grade->rowCount(), 1);
    EXPECT_EQ(w.Grade->item(0, 2)->text(), QStringLiteral("000083/25"));
    EXPECT_EQ(w.LbObjeto->text(), QStringLiteral("Pavimentação da Rua São Cristóvão"));
}

TEST_F(DbJanelasAjusteLicitacao, FailedAllocationWriteStaysMarkedAndClosingAsks) {
    TFrmLicitacaoItemFicha w(*con_, msg_);
    w.show();
    const int arroz = linhaCom(w.Grade, 9, QStringLiteral("Arroz tipo 1, pacote de 5 kg"));
    {
        db::Connection outra(con_->params());
        db::Transaction trava = outra.begin();
        trava.execute("UPDATE CADPROLIC SET LOTELIC = '9' WHERE NUMLIC = 81 AND ITEM = 1");
        digitar(w.Grade, arroz, 0, QStringLiteral("11"));
        trava.rollback();
    }
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text.rfind("Não foi possível gravar a ficha do item: ", 0), 0u) << msg_.shown[0].text;
    EXPECT_EQ(w.Grade->item(arroz, 0)->text(), QStringLiteral("11"));
    // The cell keeps the typed 11 and is reported as pending, while the database keeps 10.
    EXPECT_TRUE(pendente(w.Grade->item(arroz, 0)));
    EXPECT_EQ(valor("SELECT FICHA FROM CADPROLIC WHERE NUMLIC = 81 AND ITEM = 1", {}), "10");
    // A search keeps the typed allocation marked.
    w.Pesquisa->BtnPesquisar->click();
    EXPECT_EQ(w.Grade->item(arroz, 0)->text(), QStringLiteral("11"));
    // Closing asks; "No" keeps the window.
    msg_.answers = {shell::Button::No};
    w.BtnFechar->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(msg_.shown.back().question);
    // Confirmed again: written.
    digitar(w.Grade, arroz, 0, QStringLiteral("11"));
    EXPECT_EQ(valor("SELECT FICHA FROM CADPROLIC WHERE NUMLIC = 81 AND ITEM = 1", {}), "11");
    EXPECT_FALSE(pendente(w.Grade->item(arroz, 0)));
    w.BtnFechar->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelasAjusteLicitacao, OpeningMarkToggledByAClick) {
    TFrmLicitacaoSitua w(*con_, msg_, 2025);
    w.show();
    ASSERT_EQ(w.Grade->rowCount(), 1); // only the bidding of 2024
    EXPECT_EQ(w.Grade->horizontalHeaderItem(0)->text(), QStringLiteral("Enviar 2025"));
    EXPECT_EQ(w.Grade->item(0, 2)->text(), QStringLiteral("85"));
    // A click on column 0 toggles the mark: the first click writes "00" and checks the box.
    test::clicarCelula(w.Grade, 0, 0);
    EXPECT_EQ(valor("SELECT ENVIOTCE FROM CADLIC WHERE NUMLIC = 85", {}), "00");
    EXPECT_EQ(w.Grade->item(0, 0)->checkState(), Qt::Checked);
    test::clicarCelula(w.Grade, 0, 3); // another column changes nothing
    EXPECT_EQ(valor("SELECT ENVIOTCE FROM CADLIC WHERE NUMLIC = 85", {}), "00");
    // The second click empties ENVIOTCE; valor gives "" for both NULL and an empty text.
    test::clicarCelula(w.Grade, 0, 0);
    EXPECT_EQ(valor("SELECT ENVIOTCE FROM CADLIC WHERE NUMLIC = 85", {}), "");
    EXPECT_EQ(w.Grade->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.LbObjeto->text(), QStringLiteral("Merenda escolar de 2024"));
}

TEST_F(DbJanelasAjusteLicitacao, AllocationSearchByTypedMasksAndOrderByTitle) {
    TFrmLocalizaDespesa w(*con_, msg_);
    w.show();
    ASSERT_EQ(w.GridDespesa->rowCount(), 3);
    EXPECT_EQ(w.GridDespesa->item(1, 9)->text(), QStringLiteral("2.500.000,50"));
    // Puts the cursor at the start of the category field so "3390" fills it from its first
    // position.
    w.EdCategoria->setFocus();
    w.EdCategoria->setCursorPosition(0);
    test::digitar(w.EdCategoria, QStringLiteral("3390"));
    w.BtnPesquisar->click();
    ASSERT_EQ(w.GridDespesa->rowCount(), 2);
    // A click on "Dotação" orders by the amount.
    test::clicar(w.GridDespesa->horizontalHeader()->viewport(),
                 QPoint(w.GridDespesa->horizontalHeader()->sectionViewportPosition(9) + 5, 5));
    // After the header click, allocation 14 comes first.
    EXPECT_EQ(w.GridDespesa->item(0, 1)->text(), QStringLiteral("14"));
    // Selecting row 1 and pressing OK makes allocation 10 the chosen one.
    w.GridDespesa->selectRow(1);
    w.BtnOk->click();
    EXPECT_EQ(w.Escolhida(), std::optional<int>(10));
}
