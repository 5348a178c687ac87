// The financial document windows driven through their widgets over a small accounting
// database: the month filter, the type typed or chosen with F2, refused types, a save that fails
// keeping what was typed, closing with such edits, and the revenue window's two tabs.
#include "registers/ui/Eventos.h"
#include "shell/BaseDados.h"
#include "shell/Ports.h"
#include "shell/ui/BaseJanela.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "tesouraria/BaseTesouraria.h"
#include "tesouraria/ui/RegistrarTesouraria.h"
#include "tesouraria/ui/TFrmDocumentoFinanceiro.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace voral;
using namespace voral::tesouraria::ui;

namespace {

class DbJanelasDocumentoFinanceiro : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = test::baseTesouraria(std::string("janela-tesouraria-") + info->name() + ".fdb");
    }
    std::string ler(const std::string& sql) { return test::lerOutraTesouraria(*con_, sql); }
    static int linhaCom(QTableWidget* g, int coluna, const QString& texto) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, coluna) && g->item(r, coluna)->text() == texto) return r;
        return -1;
    }
    // Double-clicks the cell, types the text into its editor and presses Enter.
    static void digitar(QTableWidget* g, int r, int c, const QString& texto) {
        ASSERT_GE(r, 0);
        test::clicarCelula(g, r, c, true);
        QLineEdit* editor = nullptr;
        for (auto* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "a double click opens the cell's editor";
        editor->selectAll();
        test::tecla(editor, Qt::Key_Delete);
        test::digitar(editor, texto);
        test::tecla(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static bool corDeErro(QTableWidgetItem* it, QColor esperada) { return it->background().color() == esperada; }

    std::unique_ptr<db::Connection> con_;
    shell::RecordingMessagePort msg_;
};

} // namespace

TEST_F(DbJanelasDocumentoFinanceiro, TransfersAreFilteredByMonthAndTheirTypeTyped) {
    TFrmTransferencia w(*con_, msg_);
    w.resize(1366, 700);
    w.show();
    AbaDocumentos& a = w.Aba(0);
    ASSERT_EQ(a.Grade->rowCount(), 3);
    EXPECT_EQ(a.Grade->horizontalHeaderItem(0)->text(), QStringLiteral("Tipo Doc. (F2)"));
    EXPECT_EQ(a.Grade->horizontalHeaderItem(1)->text(), QStringLiteral("Nº Doc."));
    EXPECT_EQ(a.Grade->horizontalHeaderItem(7)->text(), QStringLiteral("Valor"));
    // The empty type and the stored 4 are painted as errors; an accepted type is not.
    const QColor vermelho(Qt::red);
    EXPECT_FALSE(corDeErro(a.Grade->item(linhaCom(a.Grade, 2, "1"), 0), vermelho));
    EXPECT_TRUE(corDeErro(a.Grade->item(linhaCom(a.Grade, 2, "2"), 0), vermelho));
    EXPECT_TRUE(corDeErro(a.Grade->item(linhaCom(a.Grade, 2, "3"), 0), vermelho));

    a.CbMes->setCurrentIndex(a.CbMes->findText(QStringLiteral("03 - Março ")));
    ASSERT_EQ(a.Grade->rowCount(), 2);
    EXPECT_EQ(linhaCom(a.Grade, 2, "1"), -1);
    a.CbMes->setCurrentIndex(0); // "TODOS"
    EXPECT_EQ(a.Grade->rowCount(), 3);

    const int r2 = linhaCom(a.Grade, 2, "2");
    test::clicarCelula(a.Grade, r2, 3);
    EXPECT_EQ(a.Memo->toPlainText(), QStringLiteral("Resgate de aplicação"));
    digitar(a.Grade, r2, 0, QStringLiteral("15"));
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM TRANSFERENCIA WHERE NTRANSF = 2"), "15");
    EXPECT_FALSE(corDeErro(a.Grade->item(r2, 0), vermelho));
    digitar(a.Grade, r2, 1, QStringLiteral("DOC 9"));
    EXPECT_EQ(ler("SELECT CHEQN FROM TRANSFERENCIA WHERE NTRANSF = 2"), "DOC 9");
    EXPECT_TRUE(msg_.shown.empty());

    // 12 exists in the table but is not accepted: the cell goes back to what is stored.
    digitar(a.Grade, r2, 0, QStringLiteral("12"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "O tipo de documento financeiro não existe na tabela de tipos do KOVA");
    EXPECT_EQ(a.Grade->item(r2, 0)->text(), QStringLiteral("15"));
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM TRANSFERENCIA WHERE NTRANSF = 2"), "15");

    // A title click orders by that column: by value, the negative amount first.
    test::clicarCelula(a.Grade, 0, 0);
    QHeaderView* h = a.Grade->horizontalHeader();
    test::clicar(h->viewport(), QPoint(h->sectionViewportPosition(7) + 5, h->height() / 2));
    EXPECT_EQ(a.Grade->item(0, 2)->text(), QStringLiteral("3"));
    EXPECT_EQ(a.Grade->item(2, 2)->text(), QStringLiteral("1"));
    test::clicar(w.BtnFechar, w.BtnFechar->rect().center());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelasDocumentoFinanceiro, F2ShowsTheTypesAndADoubleClickSetsTheCurrentRow) {
    TFrmChequeOP w(*con_, msg_);
    w.resize(1366, 700);
    w.show();
    AbaDocumentos& a = w.Aba(0);
    ASSERT_EQ(a.Grade->rowCount(), 2);
    const int r = linhaCom(a.Grade, 2, "12");
    test::clicarCelula(a.Grade, r, 2);
    EXPECT_FALSE(w.PainelTipo->isVisible());
    test::tecla(a.Grade, Qt::Key_F2);
    ASSERT_TRUE(w.PainelTipo->isVisible());
    ASSERT_EQ(w.GridTipo->rowCount(), 5);
    EXPECT_EQ(w.GridTipo->horizontalHeaderItem(2)->text(), QStringLiteral("Opção Padrão"));
    test::clicarCelula(w.GridTipo, linhaCom(w.GridTipo, 0, "2"), 1, true);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM CHEQORD WHERE CHEQORD = 3"), "2");
    EXPECT_EQ(a.Grade->item(r, 0)->text(), QStringLiteral("2"));
    // The picker lists 4, but it is still refused.
    test::clicarCelula(w.GridTipo, linhaCom(w.GridTipo, 0, "4"), 1, true);
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM CHEQORD WHERE CHEQORD = 3"), "2");
    test::clicar(w.BtnFecharTipo, w.BtnFecharTipo->rect().center());
    EXPECT_FALSE(w.PainelTipo->isVisible());
}

TEST_F(DbJanelasDocumentoFinanceiro, FailedSaveKeepsTheEditsAndClosingAsks) {
    TFrmTransferencia w(*con_, msg_);
    w.resize(1366, 700);
    w.show();
    AbaDocumentos& a = w.Aba(0);
    const int r1 = linhaCom(a.Grade, 2, "1");
    {
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        tr.execute("UPDATE TRANSFERENCIA SET NOME = 'em uso' WHERE NTRANSF = 1");
        digitar(a.Grade, r1, 1, QStringLiteral("CHQ 55"));
        tr.rollback();
    }
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_NE(msg_.shown[0].text.find("o registro está sendo alterado por outro usuário"), std::string::npos);
    EXPECT_EQ(ler("SELECT CHEQN FROM TRANSFERENCIA WHERE NTRANSF = 1"), "123");
    EXPECT_EQ(a.Grade->item(r1, 1)->text(), QStringLiteral("CHQ 55"));

    // The edit survives a change of filter.
    a.CbMes->setCurrentIndex(a.CbMes->findText(QStringLiteral("03 - Março ")));
    a.CbMes->setCurrentIndex(0);
    EXPECT_EQ(a.Grade->item(linhaCom(a.Grade, 2, "1"), 1)->text(), QStringLiteral("CHQ 55"));

    // Closing asks; "No" keeps the window and the edit.
    msg_.answers = {shell::Button::No};
    test::clicar(w.BtnFechar, w.BtnFechar->rect().center());
    ASSERT_EQ(msg_.shown.size(), 2u);
    EXPECT_TRUE(msg_.shown[1].question);
    EXPECT_TRUE(w.isVisible());

    // Confirmed again once the row is free, it is written.
    digitar(a.Grade, linhaCom(a.Grade, 2, "1"), 1, QStringLiteral("CHQ 55"));
    EXPECT_EQ(ler("SELECT CHEQN FROM TRANSFERENCIA WHERE NTRANSF = 1"), "CHQ 55");
    const auto antes = msg_.shown.size();
    test::clicar(w.BtnFechar, w.BtnFechar->rect().center());
    EXPECT_EQ(msg_.shown.size(), antes); // nothing pending: no question
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelasDocumentoFinanceiro, RevenueWindowHasItsTwoTabs) {
    TFrmReceitas w(*con_, msg_);
    w.resize(1366, 700);
    w.show();
    ASSERT_NE(w.Pasta, nullptr);
    EXPECT_EQ(w.Pasta->currentIndex(), 0);
    EXPECT_EQ(w.Pasta->tabText(0), QStringLiteral("Receitas de Descontos de OP"));
    AbaDocumentos& desc = w.Aba(0);
    AbaDocumentos& man = w.Aba(1);
    ASSERT_EQ(desc.Grade->rowCount(), 1);
    EXPECT_EQ(desc.Grade->horizontalHeaderItem(3)->text(), QStringLiteral("Empenho"));
    EXPECT_EQ(desc.Grade->item(0, 3)->text(), QStringLiteral("77"));
    ASSERT_EQ(man.Grade->rowCount(), 2);
    EXPECT_EQ(man.Grade->horizontalHeaderItem(1)->text(), QStringLiteral("Nº Documento"));
    // The discount tab's document is read only.
    EXPECT_FALSE(desc.Grade->item(0, desc.Grade->columnCount() - 1)->flags() & Qt::ItemIsEditable);
    digitar(desc.Grade, 0, 0, QStringLiteral("9"));
    EXPECT_EQ(ler("SELECT TIPODOCFINAN || '|' || CHEQUE FROM RECEIT WHERE NLANC = 1"), "9|OP10");

    w.Pasta->setCurrentIndex(1);
    const int r = linhaCom(man.Grade, 2, "5");
    digitar(man.Grade, r, 1, QStringLiteral("GUIA 3"));
    EXPECT_EQ(ler("SELECT COALESCE(TIPODOCFINAN, 0) || '|' || CHEQUE FROM RECEIT WHERE NLANC = 5"), "0|GUIA 3");
    EXPECT_TRUE(msg_.shown.empty());
}

// The main window's three buttons open their windows modally.
TEST(DbJanelasDocumentoFinanceiroPrincipal, TheMainWindowButtonsOpenTheirWindows) {
    const auto cfg = test::criarBaseJanela("principal-tesouraria", {});
    shell::RecordingMessagePort port;
    shell::TDM dm(port, cfg);
    dm.DataModuleCreate();
    shell::ui::TFrmPrincipalVORAL janela(&dm, port);
    janela.Terminar = [] {};
    registrarDocumentosFinanceiros(janela, dm, port);
    janela.show();
    const std::pair<const char*, const char*> casos[] = {
        {"SbTransf", "TFrmTransferencia"}, {"SbOP", "TFrmChequeOP"}, {"SbRec", "TFrmReceitas"}};
    for (const auto& [botao, classe] : casos) {
        QToolButton* b = janela.botao(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        EXPECT_TRUE(b->isEnabled()) << botao;
        QString aberta;
        QTimer::singleShot(0, [&aberta] {
            auto* d = qobject_cast<JanelaDocumentos*>(QApplication::activeModalWidget());
            if (!d) return;
            aberta = d->objectName();
            d->BtnFechar->click();
        });
        janela.clicar(QString::fromLatin1(botao));
        EXPECT_EQ(aberta, QString::fromLatin1(classe)) << botao;
    }
    EXPECT_TRUE(port.shown.empty());
}
