/*
 * Exercises the sequence manager window through its public widgets against a seeded test database,
 * with shown dialogs recorded instead of displayed. Base builds the database and reads stored
 * sequence numbers directly. The free helpers read visible headers and cells, find a row by its
 * text, move the current row, and type into a cell the way a user does. The tests cover the
 * window's opening state, edits that reach the base only through Salvar, refusal of locked months,
 * failed creation when an entity lacks its court code, and registration with the main window.
 */
#include "sequences/UTrava.h"
#include "sequences/ui/TFrmSeqGerencia.h"
#include "shell/BaseDados.h"
#include "shell/ui/BaseJanela.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace voral;
using sequences::ui::TFrmSeqGerencia;

namespace {

// Exercise 2025; entity 2 (2222222) listed first, entity 1 (1111111) the main one by its
// CNPJ, locked at May. Payments of the main entity in March (number 6) and in June (9).
struct Base {
    // Each dialog the code under test raises lands in shown, and the tests assert on its text,
    // type and title.
    shell::RecordingMessagePort msg;
    // Declared after msg, which dm receives at construction, so msg is built before dm and
    // destroyed after it.
    std::unique_ptr<shell::TDM> dm;

    explicit Base(const std::string& nome) {
        test::OpcoesBaseJanela o;
        o.ano = 2025;
        dm = std::make_unique<shell::TDM>(msg, test::criarBaseJanela(nome, o));
        // Runs before the seed statements below, which all go through dm's connection.
        dm->DataModuleCreate();
        // Sets the CNPJ that matches entity 1's row, so the window opens on 1111111 even though
        // entity 2 is inserted first.
        exec("UPDATE CADCLI SET CGC = '76.205.806/0001-88'");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (2, 'Câmara', '2222222', '2', "
             "'01.612.092/0001-23')");
        // With TRAVADIARIO at the end of May, March stays locked while June and later stay
        // editable; the label then reads "05 - Maio".
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, TRAVADIARIO) VALUES (1, 'Prefeitura', "
             "'1111111', '1', '76.205.806/0001-88', '2025-05-31')");
        // IDPESSOA holds the court code, not the EMPRESA number. MES is two-digit text, the same
        // form the grid's "Mês Ref." column shows.
        exec("INSERT INTO PR_PAGAMENTOS (CODIGO, ANO, IDPESSOA, MES, DTLAN) VALUES (6, 2025, '1111111', '03', "
             "'2025-03-10')");
        exec("INSERT INTO PR_PAGAMENTOS (CODIGO, ANO, IDPESSOA, MES, DTLAN) VALUES (9, 2025, '1111111', '06', "
             "'2025-06-10')");
    }
    // Each seed statement is committed on its own, so the window's later reads see it.
    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { dm->Conexao().executeCommitted(sql, p); }
    // Reads the stored value straight from PR_SEQGERENCIA in its own transaction, bypassing the
    // window. This tells a saved number from one only typed into the grid. When no row exists the
    // result is a null value, as checked for 2222222.
    db::Value ultseq(const std::string& id, const std::string& tabela, const std::string& mes) {
        db::Transaction tr = dm->Conexao().begin();
        db::Value v = tr.queryValue("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = '2025' AND "
                                    "TABELA = ? AND MES = ?",
                                    {id, tabela, mes});
        tr.commit();
        return v;
    }
};

// Skips hidden columns, so the Grid's hidden columns 2 to 4 never enter a comparison.
QStringList titulos(QTableView* g) {
    QStringList r;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c)) r << g->model()->headerData(c, Qt::Horizontal).toString();
    return r;
}

// Returns display text, so numbers compare as strings such as "6".
QString celula(QTableView* g, int linha, int coluna) { return g->model()->index(linha, coluna).data().toString(); }

// The grid row whose column `coluna` shows `texto`; -1 when none.
int linhaCom(QTableView* g, int coluna, const QString& texto) {
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (celula(g, r, coluna) == texto) return r;
    return -1;
}

// Selects column 0 of the row; changing the current row is what makes the window reload the lock
// label or the month rows.
void clicarLinha(QTableView* g, int linha) { g->setCurrentIndex(g->model()->index(linha, 0)); }

// Types a number into a cell of "Último Seq." as a user does: opens the editor, types, Enter.
void digitarUltSeq(QTableView* g, int linha, const QString& texto) {
    // Column 0 is "Último Seq.", the only editable column.
    const QModelIndex i = g->model()->index(linha, 0);
    g->setCurrentIndex(i);
    g->edit(i);
    QLineEdit* editor = nullptr;
    // Takes the last visible QLineEdit under the viewport as the open editor.
    for (auto* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    // On failure the ASSERT returns from this helper only, and the calling test goes on.
    ASSERT_NE(editor, nullptr);
    // Selecting first makes insert replace the old number instead of appending to it.
    editor->selectAll();
    editor->insert(texto);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // Flushes deferred deletions so the closed editor is gone before the next call searches the
    // viewport.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Lets queued reactions, such as a warning for a refused value, run before the test asserts.
    QApplication::processEvents();
}

} // namespace

TEST(TFrmSeqGerencia, OpensOnTheMainEntityWithItsLockAndMonths) {
    Base b("ui-seqger-abre");
    TFrmSeqGerencia w(b.dm->Conexao(), b.msg);
    w.show();
    ASSERT_TRUE(w.Criada());
    EXPECT_TRUE(b.msg.shown.empty());
    EXPECT_EQ(w.windowTitle(), "GERENCIAR NÚMERO SEQUENCIAL ARMAZENADO NO SIM-AM");
    EXPECT_EQ(w.LblTitulo->text(), "GERENCIADOR DE SEQUÊNCIAS DO SIM AM.");
    EXPECT_EQ(titulos(w.GridEnt), (QStringList{"Empresa", "Ent. TCE", "Nome da Entidade"}));
    EXPECT_EQ(titulos(w.GridTabela), (QStringList{"Tabela", "Arquivo"}));
    EXPECT_EQ(titulos(w.Grid), (QStringList{"Último Seq.", "Mês Ref."}));
    EXPECT_EQ(w.BtnAtualizar->text(), "&Atualizar Dados");
    EXPECT_EQ(w.BtnAtualizar->toolTip(), "Atualizar os dados de Leis");
    EXPECT_EQ(w.BtnOk->text(), "&Salvar");
    EXPECT_EQ(w.BtnCancel->text(), "Cancela&r");
    EXPECT_EQ(w.BtnSair->text(), "Fechar");
    EXPECT_FALSE(w.BtnPesquisar->isVisible());

    // Both entities listed; the main one is current; its lock is shown.
    ASSERT_EQ(w.GridEnt->model()->rowCount(), 2);
    // The main entity is found through the current index, because entity 2 is listed first.
    EXPECT_EQ(celula(w.GridEnt, w.GridEnt->currentIndex().row(), 1), "1111111");
    EXPECT_EQ(celula(w.GridEnt, w.GridEnt->currentIndex().row(), 2), "Prefeitura");
    EXPECT_EQ(w.LblTravaDiario->text(), "Travado até: 05 - Maio");

    // The 26 keys, the first one current, its thirteen months in order.
    ASSERT_EQ(w.GridTabela->model()->rowCount(), 26);
    EXPECT_EQ(w.GridTabela->currentIndex().row(), 0);
    EXPECT_EQ(celula(w.GridTabela, 0, 0), "ADITIVOCONVENIO");
    // Thirteen rows, months "00" through "12".
    ASSERT_EQ(w.Grid->model()->rowCount(), 13);
    EXPECT_EQ(celula(w.Grid, 0, 1), "00");
    EXPECT_EQ(celula(w.Grid, 12, 1), "12");

    // The payments: March filled from the base, June past the lock left at 0.
    const int pagamento = linhaCom(w.GridTabela, 0, "PAGAMENTO");
    ASSERT_GE(pagamento, 0);
    // Beside the court's key, the family's caption as the update window shows it.
    EXPECT_EQ(celula(w.GridTabela, pagamento, 1), "Pagamentos");
    EXPECT_EQ(celula(w.GridTabela, linhaCom(w.GridTabela, 0, "DIARIOCONTABILIDADE"), 1), "Diário Contabilidade");
    clicarLinha(w.GridTabela, pagamento);
    ASSERT_EQ(w.Grid->model()->rowCount(), 13);
    EXPECT_EQ(celula(w.Grid, linhaCom(w.Grid, 1, "03"), 0), "6");
    EXPECT_EQ(celula(w.Grid, linhaCom(w.Grid, 1, "06"), 0), "0");
    // Columns 2 to 4 exist in the model but stay hidden.
    for (int c = 2; c < 5; ++c)
        EXPECT_TRUE(w.Grid->isColumnHidden(c)) << c;

    // Only "Último Seq." is typed into.
    const auto* m = w.Grid->model();
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);

    // The other entity: its lock, and no rows until it is refreshed.
    clicarLinha(w.GridEnt, linhaCom(w.GridEnt, 1, "2222222"));
    EXPECT_EQ(w.LblTravaDiario->text(), "Trava não Utilizada.");
    // Entity 2 has no stored rows, since only the main entity was refreshed on opening.
    EXPECT_EQ(w.Grid->model()->rowCount(), 0);
    EXPECT_TRUE(w.LblAtualizado->text().isEmpty());
    w.BtnAtualizar->click();
    EXPECT_EQ(w.Grid->model()->rowCount(), 13);
    EXPECT_TRUE(b.msg.shown.empty());
    // The refresh says it ran, and for which key.
    EXPECT_TRUE(w.LblAtualizado->text().startsWith(QStringLiteral("Dados de PAGAMENTO atualizados às ")))
        << w.LblAtualizado->text().toStdString();
}

TEST(TFrmSeqGerencia, ACorrectionIsSavedAndALockedMonthIsRefused) {
    Base b("ui-seqger-corrige");
    TFrmSeqGerencia w(b.dm->Conexao(), b.msg);
    w.show();
    clicarLinha(w.GridTabela, linhaCom(w.GridTabela, 0, "PAGAMENTO"));

    // March holds 6 and May is locked: the stored number cannot change.
    digitarUltSeq(w.Grid, linhaCom(w.Grid, 1, "03"), "60");
    ASSERT_EQ(b.msg.shown.size(), 1u);
    EXPECT_EQ(b.msg.shown[0].text, sequences::kMsgMesTravadoAviso);
    EXPECT_EQ(b.msg.shown[0].type, shell::DialogType::Warning);
    EXPECT_EQ(celula(w.Grid, linhaCom(w.Grid, 1, "03"), 0), "6");

    // June is after the lock; a text that is not a number is refused.
    digitarUltSeq(w.Grid, linhaCom(w.Grid, 1, "06"), "abc");
    ASSERT_EQ(b.msg.shown.size(), 2u);
    EXPECT_EQ(b.msg.shown[1].text, sequences::kMsgUltSeqInvalido);
    digitarUltSeq(w.Grid, linhaCom(w.Grid, 1, "06"), "45");
    EXPECT_EQ(b.msg.shown.size(), 2u);
    EXPECT_EQ(celula(w.Grid, linhaCom(w.Grid, 1, "06"), 0), "45");
    // Zero rather than null: the row already exists from the refresh done at creation.
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "06").asInt(), 0) << "written only by Salvar";

    w.BtnOk->click();
    ASSERT_EQ(b.msg.shown.size(), 3u);
    EXPECT_EQ(b.msg.shown[2].text, "Salvo com sucesso!");
    EXPECT_EQ(b.msg.shown[2].type, shell::DialogType::Information);
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "06").asInt(), 45);
    EXPECT_EQ(celula(w.Grid, linhaCom(w.Grid, 1, "06"), 0), "45");

    // Cancela&r drops an edit that was not saved.
    digitarUltSeq(w.Grid, linhaCom(w.Grid, 1, "07"), "70");
    EXPECT_EQ(celula(w.Grid, linhaCom(w.Grid, 1, "07"), 0), "70");
    // Cancel reloads from the base, where July is still 0.
    w.BtnCancel->click();
    EXPECT_EQ(celula(w.Grid, linhaCom(w.Grid, 1, "07"), 0), "0");
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "07").asInt(), 0);

    // A click on a column title orders the grid by it.
    w.Grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(celula(w.Grid, 12, 0), "45");
}

TEST(TFrmSeqGerencia, AnEntityWithoutCourtCodeStopsTheCreation) {
    Base b("ui-seqger-semcodigo");
    // Entity 3 has a null CODAUDESP, which is enough to fail creation even with the other entities
    // valid.
    b.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'Fundo', NULL)");
    TFrmSeqGerencia w(b.dm->Conexao(), b.msg);
    EXPECT_FALSE(w.Criada());
    ASSERT_EQ(b.msg.shown.size(), 1u);
    EXPECT_EQ(b.msg.shown[0].title, "Atenção");
    EXPECT_EQ(b.msg.shown[0].text, "A entidade Fundo não possui código do TCE informado em seu cadastro. \r Verifique "
                                   "em Parâmetros, Config. da Entidade!");
    // Creation stopped before any month rows were loaded.
    EXPECT_EQ(w.Grid->model()->rowCount(), 0);
}

TEST(TFrmSeqGerencia, TheMainWindowCreatesItOnceAtItsFirstShowAndItsButtonOpensIt) {
    Base b("ui-seqger-principal");
    shell::ui::TFrmPrincipalVORAL janela(b.dm.get(), b.msg);
    // Replaced with an empty callable for the test.
    janela.Terminar = [] {};
    sequences::ui::registrarSeqGerencia(janela, *b.dm, b.msg);
    EXPECT_TRUE(janela.botao("SbSeq")->isEnabled());
    // The first show creates the manager once, which refreshes only the main entity and stores
    // March's 6.
    janela.FormShow();
    EXPECT_TRUE(b.msg.shown.empty());
    EXPECT_EQ(b.ultseq("1111111", "PAGAMENTO", "03").asInt(), 6) << "the creation refreshed the main entity";
    EXPECT_TRUE(b.ultseq("2222222", "PAGAMENTO", "03").isNull());
    EXPECT_TRUE(janela.findChildren<TFrmSeqGerencia*>().isEmpty()) << "freed at once";
    EXPECT_EQ(janela.MEXER(), "2025");

    QString aberta;
    // Queued so the lambda runs inside the modal dialog's event loop started by the click. It
    // records the title, then closes the dialog through BtnSair so click() returns.
    QMetaObject::invokeMethod(
        &janela,
        [&aberta] {
            if (auto* d = qobject_cast<TFrmSeqGerencia*>(QApplication::activeModalWidget())) {
                aberta = d->windowTitle();
                d->BtnSair->click();
            }
        },
        Qt::QueuedConnection);
    janela.botao("SbSeq")->click();
    EXPECT_EQ(aberta, "GERENCIAR NÚMERO SEQUENCIAL ARMAZENADO NO SIM-AM");
    // The dialog opened by the button is freed once closed, leaving no child behind.
    EXPECT_TRUE(janela.findChildren<TFrmSeqGerencia*>().isEmpty());
}
