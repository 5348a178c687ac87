// The sent-data control window driven through its widgets over a fresh accounting database:
// the six tabs, the flag clicked in the grid, the filters, mark-all and its question, the
// save and its failure, the questions before pending changes are dropped, the court number
// typed on the creditor tab, and the main window's button.
#include "envio/ui/TFrmEnvio.h"
#include "registers/ui/Eventos.h"
#include "shell/BaseDados.h"
#include "shell/Ports.h"
#include "shell/ui/BaseJanela.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace voral;
using envio::ui::TFrmEnvio;

namespace {

class DbJanelaEnvio : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own database file named after the test, so marks saved by one test
        // never reach another.
        params_ = test::freshAccountingDatabase(std::string("janela-envio-") + info->name() + ".fdb");
        con_ = std::make_unique<db::Connection>(params_);
        // A second connection reads only what the window has committed, never what it holds
        // pending in its own transaction on con_.
        outra_ = std::make_unique<db::Connection>(params_);
        sql("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        // The three plan rows carry NULL, 'S' and 'N', so the first tab opens with row 0
        // unchecked, row 1 checked and row 2 unchecked; a NULL flag reads as not sent.
        sql("INSERT INTO CONPLA_TCE (BALCO, TITCO, ENVIADO_TCE) VALUES ('1.1.1', 'CAIXA', NULL)");
        sql("INSERT INTO CONPLA_TCE (BALCO, TITCO, ENVIADO_TCE) VALUES ('1.1.2', 'BANCOS', 'S')");
        sql("INSERT INTO CONPLA_TCE (BALCO, TITCO, ENVIADO_TCE) VALUES ('2.1.1', 'PESSOAL A PAGAR', 'N')");
        sql("INSERT INTO TABPROJATIV (PROJATIV, NOME, ENVIADO_TCE) VALUES ('1001', 'Construção de Escola', 'S')");
        // Two of the four codes begin with 3.3.90, which is what the masked filter typed later
        // must leave on screen.
        for (const char* c : {"3.3.90.30.00.00", "3.3.90.39.00.00", "3.1.90.11.00.00", "4.4.90.52.00.00"})
            sql("INSERT INTO TABCATEC_SUB (CATECSUB, NOME, VALIDO, ENVIADO_TCE) VALUES (?, 'Categoria', 'S', 'S')", {c});
        sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (990100, 'Ótica Central', 1, '11.222.333/0001-81')");
        // SEQ_ORDCRO starts at 7, the value the creditor test expects to survive a refused entry.
        sql("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, UF, CODCIDADE, SEQ_ORDCRO, ENVIADO_TCE) VALUES "
            "(990100, '001', '0612-3', '55.555-5', 'PR', '4125209', 7, 'S')");
    }
    // Every statement is committed at once, so a window opened afterward reads it.
    void sql(const std::string& s, const std::vector<db::Value>& p = {}) { con_->executeCommitted(s, p); }
    // Each read runs in a fresh transaction on the other connection, so it sees the latest commit;
    // NULL comes back as "(nulo)" so it can be compared as a string.
    std::string naBase(const std::string& consulta) {
        db::Transaction tr = outra_->begin();
        const db::Value v = tr.queryValue(consulta);
        tr.commit();
        return v.isNull() ? "(nulo)" : v.asString();
    }
    // The window is shown and events are processed before it is returned, so the grids are filled
    // and laid out when the test starts clicking.
    std::unique_ptr<TFrmEnvio> abrir() {
        auto w = std::make_unique<TFrmEnvio>(*con_, msg_);
        w->aguarde = {};
        w->resize(1366, 700);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // The flag lives in column 0 of each tab's model as a check state, not as the stored 'S' or
    // 'N'.
    static Qt::CheckState marca(TFrmEnvio& w, int aba, int linha) {
        return w.aba(aba).modelo->data(w.aba(aba).modelo->index(linha, 0), Qt::CheckStateRole).value<Qt::CheckState>();
    }
    // The tab bar is clicked instead of setting the index, so the window's handling of a user's
    // tab change, including its question about pending marks, runs as it would for a user.
    static void mostrarAba(TFrmEnvio& w, int i) {
        QTabBar* barra = w.PcPrincipal->tabBar();
        test::clicar(barra, barra->tabRect(i).center());
        QApplication::processEvents();
    }
    // Searches every message shown so far, not only the last one.
    bool mostrou(const std::string& trecho) const {
        for (const auto& s : msg_.shown)
            if (s.text.find(trecho) != std::string::npos) return true;
        return false;
    }

    db::ConnectionParams params_;
    std::unique_ptr<db::Connection> con_, outra_;
    // Records every message shown and answers questions from the queue set in answers.
    shell::RecordingMessagePort msg_;
};

} // namespace

TEST_F(DbJanelaEnvio, SixTabsAClickedFlagAndTheSave) {
    auto w = abrir();
    ASSERT_EQ(w->PcPrincipal->count(), 6);
    const char* abas[] = {"Plano Contábil", "Plano de Receitas", "Projeto Atividade", "Plano de Despesa",
                          "Conta Corrente (Fornecedores)", "Conta Corrente"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->PcPrincipal->tabText(i).toStdString(), abas[i]);
    EXPECT_EQ(w->PcPrincipal->currentIndex(), 0);
    auto& a = w->aba(0);
    // The three rows seeded in SetUp, in code order.
    ASSERT_EQ(a.modelo->rowCount(), 3);
    EXPECT_EQ(a.modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Enviado?"));
    EXPECT_TRUE(a.CkMarcarTodos->isChecked());
    EXPECT_EQ(a.BtnConfirmar->text(), QStringLiteral("&Confirmar"));
    EXPECT_EQ(a.BtnCancelar->text(), QStringLiteral("Cancela&r"));
    // Banded rows; the flag as a check mark.
    EXPECT_EQ(a.modelo->data(a.modelo->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(218, 218, 197));
    EXPECT_EQ(a.modelo->data(a.modelo->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(249, 249, 247));
    EXPECT_EQ(marca(*w, 0, 0), Qt::Unchecked);
    EXPECT_EQ(marca(*w, 0, 1), Qt::Checked);

    // A click on another column changes nothing; on the flag it toggles.
    test::clicarCelula(a.Grade, 0, 1);
    // Column 1 was clicked, so row 0 keeps its unchecked state.
    EXPECT_EQ(marca(*w, 0, 0), Qt::Unchecked);
    test::clicarCelula(a.Grade, 0, 0);
    EXPECT_EQ(marca(*w, 0, 0), Qt::Checked);
    test::clicarCelula(a.Grade, 1, 0);
    EXPECT_EQ(marca(*w, 0, 1), Qt::Unchecked);
    // Two toggles, on row 0 and row 1, are pending; the label counts them.
    EXPECT_TRUE(a.LblSituacao->text().contains(QStringLiteral("2 alteração(ões) não confirmada(s)")))
        << a.LblSituacao->text().toStdString();
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '1.1.1'"), "(nulo)") << "nothing written yet";

    a.BtnConfirmar->click();
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_EQ(msg_.shown.back().text, "Alteração Salva Com Sucesso!");
    EXPECT_EQ(msg_.shown.back().title, "Aviso");
    // After the save, 1.1.1 goes from NULL to 'S' and 1.1.2 from 'S' to 'N', while 2.1.1, never
    // touched, stays 'N'.
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '1.1.1'"), "S");
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '1.1.2'"), "N");
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '2.1.1'"), "N");

    // Nothing to save still says so.
    msg_.shown.clear();
    // With no change pending, the same success message is still shown.
    a.BtnConfirmar->click();
    EXPECT_TRUE(mostrou("Alteração Salva Com Sucesso!"));

    // The window fits the smallest screen it is used on.
    EXPECT_LE(w->minimumSizeHint().width(), 1366);
    EXPECT_LE(w->minimumSizeHint().height(), 768);
}

TEST_F(DbJanelaEnvio, FilterAndMarkAllWithItsQuestion) {
    auto w = abrir();
    auto& a = w->aba(0);
    // The code box narrows to a prefix; a quote in the name box breaks nothing.
    a.caixas[0]->setFocus();
    // A quote typed into the name filter matches nothing and raises no error, so the grid is
    // simply empty.
    test::digitar(a.caixas[0], QStringLiteral("'"));
    EXPECT_EQ(a.modelo->rowCount(), 0);
    a.caixas[0]->clear();
    // The code filter "1.1" keeps 1.1.1 and 1.1.2 and hides 2.1.1.
    test::digitar(a.caixas[1], QStringLiteral("1.1"));
    ASSERT_EQ(a.modelo->rowCount(), 2);

    // Answered No: the box keeps its new state, no row changes.
    msg_.answers = {shell::Button::No};
    // The box was checked, so this click unchecks it; the No answer only stops the rows from
    // following.
    test::clicar(a.CkMarcarTodos, a.CkMarcarTodos->rect().center());
    EXPECT_FALSE(a.CkMarcarTodos->isChecked());
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_EQ(msg_.shown.back().title, "IMPORTANTE");
    EXPECT_TRUE(msg_.shown.back().question);
    EXPECT_EQ(marca(*w, 0, 0), Qt::Unchecked);
    EXPECT_EQ(marca(*w, 0, 1), Qt::Checked);

    // A second click, answered Yes, applies the box's state to the rows shown only.
    msg_.answers = {shell::Button::Yes};
    // Answered Yes, both visible rows take the box's new checked state.
    test::clicar(a.CkMarcarTodos, a.CkMarcarTodos->rect().center());
    EXPECT_TRUE(a.CkMarcarTodos->isChecked());
    EXPECT_EQ(marca(*w, 0, 0), Qt::Checked);
    EXPECT_EQ(marca(*w, 0, 1), Qt::Checked);
    msg_.answers = {shell::Button::Yes};
    test::clicar(a.CkMarcarTodos, a.CkMarcarTodos->rect().center());
    EXPECT_EQ(marca(*w, 0, 0), Qt::Unchecked);
    EXPECT_EQ(marca(*w, 0, 1), Qt::Unchecked);
    a.BtnConfirmar->click();
    // The two visible rows are now 'N', and 2.1.1, hidden by the filter, was already 'N', which
    // makes three.
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE = 'N'"), "3") << "two shown set to N, one was";
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '2.1.1'"), "N");

    // The expense category's masked box: blanks are any one character.
    mostrarAba(*w, 3);
    auto& d = w->aba(3);
    ASSERT_EQ(d.modelo->rowCount(), 4);
    d.caixas[1]->setFocus();
    d.caixas[1]->setCursorPosition(0);
    test::digitar(d.caixas[1], QStringLiteral("3390"));
    EXPECT_EQ(d.modelo->rowCount(), 2) << d.caixas[1]->displayText().toStdString();
    // An empty view: mark-all asks nothing.
    test::digitar(d.caixas[0], QStringLiteral("NADA"));
    EXPECT_EQ(d.modelo->rowCount(), 0);
    msg_.shown.clear();
    // With no rows shown, the mark-all click asks no question.
    test::clicar(d.CkMarcarTodos, d.CkMarcarTodos->rect().center());
    EXPECT_TRUE(msg_.shown.empty());
}

// Pending marks are dropped only after a Yes: when another tab is shown and when the window
// closes.
TEST_F(DbJanelaEnvio, PendingChangesAreNotDroppedWithoutAsking) {
    auto w = abrir();
    auto& a = w->aba(0);
    test::clicarCelula(a.Grade, 0, 0);
    ASSERT_EQ(marca(*w, 0, 0), Qt::Checked);

    // The question is asked over the tab whose changes it is about.
    struct Espiao : shell::RecordingMessagePort {
        std::function<void()> aoPerguntar;
        shell::Button ask(const std::string& q, shell::DialogType t, const std::vector<shell::Button>& b,
                          shell::Button d, const std::string& titulo) override {
            if (aoPerguntar) aoPerguntar();
            return RecordingMessagePort::ask(q, t, b, d, titulo);
        }
    };
    Espiao espiao;
    int abaNaPergunta = -1;
    {
        // A second window on the same connection, scoped so that it is destroyed before the main
        // one is checked.
        TFrmEnvio outra(*con_, espiao);
        outra.show();
        QApplication::processEvents();
        test::clicarCelula(outra.aba(0).Grade, 0, 0);
        espiao.answers = {shell::Button::No};
        espiao.aoPerguntar = [&] { abaNaPergunta = outra.PcPrincipal->currentIndex(); };
        mostrarAba(outra, 2);
        // The question is asked while tab 0 is still current, before the switch to tab 2 happens.
        EXPECT_EQ(abaNaPergunta, 0);
        espiao.answers = {shell::Button::Yes};
        // A Yes lets the close drop the pending mark, so the window can be destroyed without
        // blocking.
        outra.close();
    }

    msg_.answers = {shell::Button::No};
    mostrarAba(*w, 2);
    // Answered No, the switch is undone and the pending mark is kept.
    EXPECT_EQ(w->PcPrincipal->currentIndex(), 0) << "the tab stays";
    EXPECT_EQ(marca(*w, 0, 0), Qt::Checked) << "and its change";
    EXPECT_TRUE(msg_.shown.back().question);

    msg_.answers = {shell::Button::No};
    // With a No, close returns false and the window stays visible.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(marca(*w, 0, 0), Qt::Checked);

    msg_.answers = {shell::Button::Yes};
    mostrarAba(*w, 2);
    // Answered Yes, the switch goes through; tab 2 shows the single seeded project.
    EXPECT_EQ(w->PcPrincipal->currentIndex(), 2);
    EXPECT_EQ(w->aba(2).modelo->rowCount(), 1);
    mostrarAba(*w, 0);
    // Coming back to tab 0 reloads it from the database, so the dropped mark is gone and the
    // stored value is still NULL.
    EXPECT_EQ(marca(*w, 0, 0), Qt::Unchecked) << "read anew";
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '1.1.1'"), "(nulo)");

    // "Cancela&r" drops the tab's changes.
    test::clicarCelula(a.Grade, 2, 0);
    // Cancelar reverts row 2's pending toggle without saving it.
    a.BtnCancelar->click();
    EXPECT_EQ(marca(*w, 0, 2), Qt::Unchecked);
    msg_.shown.clear();
    // With nothing pending, the close asks nothing and succeeds.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(msg_.shown.empty()) << "nothing pending, nothing asked";
}

TEST_F(DbJanelaEnvio, AFailedSaveSaysWhyAndKeepsTheMarks) {
    auto w = abrir();
    auto& a = w->aba(0);
    test::clicarCelula(a.Grade, 0, 0);
    test::clicarCelula(a.Grade, 2, 0);
    // The other connection commits a change to row 2.1.1 after the window has read it, so the save
    // of that row's mark must fail.
    outra_->executeCommitted("UPDATE CONPLA_TCE SET TITCO = 'PESSOAL E ENCARGOS A PAGAR' WHERE BALCO = '2.1.1'");
    msg_.shown.clear();
    a.BtnConfirmar->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].title, "Erro");
    // The message names the tab and the row's key, and says the marks are still pending.
    EXPECT_NE(msg_.shown[0].text.find("\"Plano Contábil\" (Balco 2.1.1)"), std::string::npos) << msg_.shown[0].text;
    EXPECT_NE(msg_.shown[0].text.find("continuam pendentes"), std::string::npos) << msg_.shown[0].text;
    EXPECT_FALSE(mostrou("Alteração Salva Com Sucesso!"));
    // Row 1.1.1 was not touched by the other connection, yet it is not written either: none of the
    // save is committed.
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '1.1.1'"), "(nulo)");
    // Both marks stay in the grid, so they can be saved again.
    EXPECT_EQ(marca(*w, 0, 0), Qt::Checked);
    EXPECT_EQ(marca(*w, 0, 2), Qt::Checked);
}

// The creditor tab: the court number is typed over; a text that is not a number is refused.
TEST_F(DbJanelaEnvio, CourtNumberTypedOnTheCreditorTab) {
    auto w = abrir();
    mostrarAba(*w, 4);
    auto& c = w->aba(4);
    ASSERT_EQ(c.modelo->rowCount(), 1);
    // The editable court-number column is white; the read-only columns keep the banding.
    EXPECT_EQ(c.modelo->data(c.modelo->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(c.modelo->data(c.modelo->index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(218, 218, 197));
    // A double click opens the cell's editor; the visible QLineEdit in the viewport is taken to be
    // it, its text is replaced whole, and Return commits it.
    auto digitarSeq = [&](const QString& texto) {
        test::clicarCelula(c.Grade, 0, 1, true);
        QLineEdit* editor = nullptr;
        for (auto* e : c.Grade->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "a double click opens the editor of \"Seq. TCE\"";
        editor->selectAll();
        editor->insert(texto);
        test::tecla(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    // "4a" is refused with a message and the cell keeps 7.
    digitarSeq(QStringLiteral("4a"));
    EXPECT_TRUE(mostrou("\"Seq. TCE\" deve ser um número inteiro positivo"));
    EXPECT_EQ(c.modelo->data(c.modelo->index(0, 1)).toString(), QStringLiteral("7"));
    digitarSeq(QStringLiteral("42"));
    EXPECT_EQ(c.modelo->data(c.modelo->index(0, 1)).toString(), QStringLiteral("42"));
    // Other columns cannot be typed into.
    EXPECT_FALSE(c.modelo->flags(c.modelo->index(0, 8)) & Qt::ItemIsEditable);
    c.BtnConfirmar->click();
    // The saved number reaches DESFOR_BANCO while the supplier's name in DESFOR stays as it was.
    EXPECT_EQ(naBase("SELECT SEQ_ORDCRO FROM DESFOR_BANCO WHERE CODIF = 990100"), "42");
    EXPECT_EQ(naBase("SELECT NOME FROM DESFOR WHERE CODIF = 990100"), "Ótica Central");
}

// The two bank-account tabs order their rows by a clicked title; the others keep their query's
// order.
TEST_F(DbJanelaEnvio, BankTabsOrderByAClickedTitle) {
    // "Abel Souza" sorts before "Ótica Central", so by the default order by name this account
    // comes first.
    sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (990200, 'Abel Souza', 2, '529.982.247-25')");
    sql("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, UF, CODCIDADE, ENVIADO_TCE) VALUES "
        "(990200, '104', '0001', '123-4', 'PR', '4125209', NULL)");
    auto w = abrir();
    // The first tab's header cannot be clicked, so its rows keep the query's order.
    EXPECT_FALSE(w->aba(0).Grade->horizontalHeader()->sectionsClickable());
    mostrarAba(*w, 4);
    auto& c = w->aba(4);
    ASSERT_EQ(c.modelo->rowCount(), 2);
    // Column 5 holds the supplier code, which identifies each row here.
    auto codif = [&](int linha) { return c.modelo->data(c.modelo->index(linha, 5)).toString(); };
    EXPECT_EQ(codif(0), QStringLiteral("990200")) << "by the supplier's name first";
    QHeaderView* h = c.Grade->horizontalHeader();
    // The click lands at the centre of header section 5, in viewport coordinates.
    test::clicar(h->viewport(), QPoint(h->sectionViewportPosition(5) + h->sectionSize(5) / 2, h->height() / 2));
    EXPECT_EQ(codif(0), QStringLiteral("990100"));
    test::clicar(h->viewport(), QPoint(h->sectionViewportPosition(5) + h->sectionSize(5) / 2, h->height() / 2));
    EXPECT_EQ(codif(0), QStringLiteral("990200")) << "a second click orders the other way";
    // The flag of the row clicked is the row's own after the order changed.
    test::clicarCelula(c.Grade, 0, 0);
    c.BtnConfirmar->click();
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM DESFOR_BANCO WHERE CODIF = 990200"), "S");
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM DESFOR_BANCO WHERE CODIF = 990100"), "S");
}

TEST_F(DbJanelaEnvio, TheMainWindowButtonOpensItAsTheWorkingWindow) {
    const auto cfg = test::criarBaseJanela("principal-envio", {});
    shell::RecordingMessagePort port;
    shell::TDM dm(port, cfg);
    dm.DataModuleCreate();
    shell::ui::TFrmPrincipalVORAL janela(&dm, port);
    janela.Terminar = [] {};
    // Adds the control's button to the main window, wired to this data module and message port.
    envio::ui::registrarEnvio(janela, dm, port, nullptr);
    QToolButton* b = janela.botao(QStringLiteral("BtnEnvioTCE"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(janela.dica(QStringLiteral("BtnEnvioTCE")), QStringLiteral("Controle dos registros que já foram enviados ao TCE."));
    janela.show();
    // The click opens the window as an MDI child, maximized as the only working window.
    janela.clicar(QStringLiteral("BtnEnvioTCE"));
    const auto filhos = janela.mdiArea()->subWindowList();
    ASSERT_EQ(filhos.size(), 1);
    auto* w = qobject_cast<TFrmEnvio*>(filhos[0]->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(filhos[0]->isMaximized());
    // "Fechar" on the first tab closes the MDI child, not just the tab.
    w->aba(0).BtnFechar->click();
    QApplication::processEvents();
    EXPECT_TRUE(janela.mdiArea()->subWindowList().isEmpty()) << "\"Fechar\" closes the working window";
}
