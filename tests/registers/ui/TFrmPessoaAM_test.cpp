// The person window, its search and its import page, driven through their widgets.
#include "registers/BaseCadastros.h"
#include "registers/ui/Eventos.h"
#include "registers/ui/TFrmPessoaAM.h"

#include <QApplication>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace voral;
using registers::ui::TFrmLocPessoaAM;
using registers::ui::TFrmPessoaAM;

namespace {

// Fixture for the person window tests; its helpers open the window and seed people straight into
// PR_PESSOAAM, so each test starts from a known register without going through the window.
class DbJanelaPessoas : public test::BaseCadastros {
protected:
    // Hands the window the fixture's connection and message port. It resets aguarde to its empty
    // value, shows the window and makes it the active one so focus and key events reach widgets as
    // they would for a user. The caller owns the window, which is deleted when the pointer leaves
    // scope.
    std::unique_ptr<TFrmPessoaAM> abrir() {
        auto w = std::make_unique<TFrmPessoaAM>(*con_, msg_);
        w->aguarde = {};
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Picks an item by its data value, not its visible text; for example "2" for the document type
    // or "4125209" for the municipality. If no item carries the value, the fatal assertion prints
    // it and returns from this helper only, so the calling test goes on.
    static void escolher(QComboBox* c, const QString& valor) {
        const int i = c->findData(valor);
        ASSERT_GE(i, 0) << valor.toStdString();
        c->setCurrentIndex(i);
    }
    // Inserts a person directly with a fixed address, municipality, state and CEP, so only the
    // document type, document and name vary between the seeded rows.
    void pessoa(int tipodoc, const std::string& doc, const std::string& nome) {
        sql("INSERT INTO PR_PESSOAAM (TIPODOC, DOC, NOME, ENDERECO, IBGE, UF, CEP) VALUES (?, ?, ?, 'Rua A', 4125209, 'PR', "
            "'85575000')",
            {tipodoc, doc, nome});
    }
};

} // namespace

// A new user registers a person from the window; what the file cannot carry is refused with
// the typed values kept; closing with an edit open asks first.
TEST_F(DbJanelaPessoas, RegisteringAPersonByHand) {
    // Fresh window in browse mode: two tabs, Insert on, while Ok and the fields stay off until an
    // edit starts.
    auto w = abrir();
    EXPECT_EQ(w->PgPrincipal->tabText(0), QStringLiteral("Cadastro de Pessoas"));
    EXPECT_EQ(w->PgPrincipal->tabText(1), QStringLiteral("Opções de Importação"));
    EXPECT_FALSE(w->BtnOk->isEnabled());
    EXPECT_FALSE(w->EdNome->isEnabled());
    EXPECT_TRUE(w->BtnInserir->isEnabled());

    // Insert switches to edit mode. The grid and Close go off, so the user cannot move to another
    // record or leave while the edit is open.
    w->BtnInserir->click();
    EXPECT_TRUE(w->EdNome->isEnabled());
    EXPECT_TRUE(w->BtnOk->isEnabled());
    EXPECT_TRUE(w->CbFolha->isEnabled());
    EXPECT_FALSE(w->CbEnviado->isEnabled()) << "the remittance controls are never typed";
    EXPECT_FALSE(w->EdDtEnvio->isEnabled());
    EXPECT_FALSE(w->GridPessoas->isEnabled());
    EXPECT_FALSE(w->BtnFechar->isEnabled());

    escolher(w->CbTipoDoc, QStringLiteral("2"));
    w->EdDoc->setFocus();
    // The box drops everything but digits, so "529.982-247x25" becomes "52998224725" as it is
    // typed.
    test::digitar(w->EdDoc, QStringLiteral("529.982-247x25"));
    EXPECT_EQ(w->EdDoc->text(), QStringLiteral("52998224725")) << "only digits can be typed";
    w->EdNome->setText(QStringLiteral("José D'Ávila"));
    w->EdEndereco->setText(QStringLiteral("Rua São José, 12"));
    // The state combo refills the municipality combo: SC leaves one entry and PR three, each shown
    // as "code - name" and selected by its code.
    escolher(w->CbUF, QStringLiteral("SC"));
    EXPECT_EQ(w->CbIBGE->count(), 1) << "the municipalities of the state chosen";
    escolher(w->CbUF, QStringLiteral("PR"));
    EXPECT_EQ(w->CbIBGE->count(), 3);
    EXPECT_EQ(w->CbIBGE->itemText(0), QStringLiteral("4104808 - Cascavel"));
    escolher(w->CbIBGE, QStringLiteral("4125209"));
    // Seven digits, one short, to trigger the CEP check on Ok.
    w->EdCEP->setText(QStringLiteral("8557500"));

    // The refused save shows one message, stays in edit mode, keeps what was typed and writes no
    // row.
    w->BtnOk->click();
    EXPECT_EQ(mostradas(), std::vector<std::string>{"CEP deve ter 8 dígitos."});
    EXPECT_TRUE(w->Pessoas().Editando());
    EXPECT_EQ(w->EdNome->text(), QStringLiteral("José D'Ávila")) << "the typed values stay";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 0);

    // With eight digits the save goes through. The window returns to browse mode, shows the saved
    // record and fills CbFolha with "Não" although the test never set it.
    w->EdCEP->setText(QStringLiteral("85575000"));
    w->BtnOk->click();
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Salvo com sucesso!"});
    EXPECT_FALSE(w->Pessoas().Editando());
    EXPECT_FALSE(w->EdNome->isEnabled());
    EXPECT_EQ(w->GridPessoas->model()->rowCount(), 1);
    EXPECT_EQ(w->EdNome->text(), QStringLiteral("José D'Ávila"));
    EXPECT_EQ(w->CbIBGE->currentData().toString(), QStringLiteral("4125209"));
    EXPECT_EQ(w->CbFolha->currentText(), QStringLiteral("Não"));
    // The columns come back in the SELECT order, so index 1 is DOC, 2 NOME, 3 CEP and 4 IBGE.
    const auto r = linhas("SELECT TIPODOC, DOC, NOME, CEP, IBGE, UF FROM PR_PESSOAAM");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1].asString(), "52998224725");
    EXPECT_EQ(r[0][2].asString(), "José D'Ávila");
    EXPECT_EQ(r[0][3].asString(), "85575000");
    EXPECT_EQ(r[0][4].asInt(), 4125209);

    // An edit left open is not dropped without asking.
    w->BtnAlterar->click();
    w->EdNome->setText(QStringLiteral("José Alterado"));
    // The queued No refuses the discard question: close() returns false and the window and the
    // typed name stay.
    msg_.answers = {shell::Button::No};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(msg_.shown.back().text, registers::kMsgDescartarEdicao);
    EXPECT_EQ(w->EdNome->text(), QStringLiteral("José Alterado"));
    // Yes discards the edit and lets the window close; the database still holds the name saved
    // before the edit.
    msg_.answers = {shell::Button::Yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(linhas("SELECT NOME FROM PR_PESSOAAM")[0][0].asString(), "José D'Ávila");
}

// "&Localizar" with nobody registered says so; otherwise the search window finds the person
// and the register moves to it.
TEST_F(DbJanelaPessoas, LocatingAPerson) {
    {
        // Inner scope: with the table empty, Localizar only shows a message. This window is
        // deleted before the people are seeded.
        auto w = abrir();
        w->BtnLocalizar->click();
        EXPECT_EQ(mostradas(), std::vector<std::string>{"Não existe registro para localizar!"});
    }
    pessoa(2, "52998224725", "Ana Souza");
    // The apostrophe and percent sign in this name check that the search text matches literally,
    // and also regardless of case and accents.
    pessoa(2, "11144477735", "Bruno D'Ávila 100%");
    pessoa(3, "11222333000181", "Comércio Ltda");
    auto w = abrir();
    bool aberta = false;
    // Replaces the modal run of the search dialog: the lambda drives the dialog and returns its
    // result, which the window then acts on.
    w->exibirLocalizar = [&](TFrmLocPessoaAM* d) {
        aberta = true;
        d->show();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("  Localizar Pessoas"));
        EXPECT_EQ(d->GridPessoas->model()->rowCount(), 3);
        // Index 1 searches by name and index 0 by document. "111" finds no name but one document,
        // and "11" finds two documents.
        d->CbLocalizar->setCurrentIndex(1);
        d->EdLocalizar->setText(QStringLiteral("d'avila 100%"));
        EXPECT_EQ(d->GridPessoas->model()->rowCount(), 1);
        d->EdLocalizar->setText(QStringLiteral("111"));
        EXPECT_EQ(d->GridPessoas->model()->rowCount(), 0) << "a name search, not a document one";
        d->CbLocalizar->setCurrentIndex(0);
        EXPECT_EQ(d->GridPessoas->model()->rowCount(), 1);
        d->EdLocalizar->setText(QStringLiteral("11"));
        EXPECT_EQ(d->GridPessoas->model()->rowCount(), 2);
        // After the "11" filter, a double click on row 1 accepts the dialog; the register then
        // moves to that person, Comércio Ltda.
        test::clicarCelula(d->GridPessoas, 1, 2, true); // a double click confirms
        return d->result();
    };
    w->BtnLocalizar->click();
    ASSERT_TRUE(aberta);
    EXPECT_EQ(w->EdNome->text(), QStringLiteral("Comércio Ltda"));
    // The grid's selected row must follow the model's current row after the jump.
    EXPECT_EQ(w->GridPessoas->currentIndex().row(), w->ModeloPessoas()->linhaAtual());
}

// The import page: a source loads its candidates with their marks, a click chooses one,
// "Marcar/Desmarcar Todos" the others, "&Importar" writes them and the register shows them.
TEST_F(DbJanelaPessoas, ImportingSuppliers) {
    // One supplier with a CPF and one person already registered, so the import grid holds both a
    // repeated document and an already imported candidate.
    fornecedor(23, "José da Conceição Filho", 2, "52998224725");
    pessoa(2, "11144477735", "Maria já registrada");
    auto w = abrir();
    // The import page's controls are on even though the register is not in edit mode.
    w->PgPrincipal->setCurrentIndex(1);
    EXPECT_TRUE(w->CkMarcarTodos->isEnabled());
    EXPECT_TRUE(w->EdPesqNome->isEnabled());
    // The source radio button is reached by its object name, as the test has no member for it.
    auto* fornecedores = w->findChild<QRadioButton*>(QStringLiteral("RbDE"));
    ASSERT_NE(fornecedores, nullptr);
    EXPECT_EQ(fornecedores->text(), QStringLiteral("Fornecedores"));
    fornecedores->click();
    auto* m = w->ModeloImportacao();
    ASSERT_EQ(m->rowCount(), 5);
    // Columns are found by field name, so the checks do not depend on column order.
    const int problema = m->colunaDoCampo("PROBLEMA"), importar = m->colunaDoCampo("IMPORTAR"),
              nome = m->colunaDoCampo("NOME");
    int duplicada = -1, maria = -1;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, problema).data().toString() == QStringLiteral("D")) duplicada = r;
        if (m->index(r, nome).data().toString() == QStringLiteral("Maria Contadora")) maria = r;
    }
    ASSERT_GE(duplicada, 0);
    EXPECT_TRUE(m->index(duplicada, 0).data(Qt::BackgroundRole).isValid()) << "a marked row is painted";
    EXPECT_EQ(m->index(maria, m->colunaDoCampo("IMPORTADO")).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // The person already registered cannot be chosen.
    test::clicarCelula(w->GridCad, maria, importar);
    EXPECT_EQ(msg_.shown.back().title, "IMPORTANTE!");
    EXPECT_EQ(m->index(maria, importar).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    msg_.shown.clear();
    // A click chooses the repeated one; "Marcar Todos" the rest, not the repeated document.
    test::clicarCelula(w->GridCad, duplicada, importar);
    EXPECT_EQ(m->index(duplicada, importar).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    w->CkMarcarTodos->click();
    int escolhidas = 0;
    for (int r = 0; r < m->rowCount(); ++r) escolhidas += m->index(r, importar).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    EXPECT_EQ(escolhidas, 3) << "the two companies and the repeated CPF chosen by hand";

    // The search boxes narrow the grid.
    w->EdPesqNome->setText(QStringLiteral("conceicao"));
    EXPECT_EQ(m->rowCount(), 2);
    w->BtnLimpar->click();
    EXPECT_EQ(m->rowCount(), 5);

    // Importing the three chosen rows next to the one existing person leaves four rows. The
    // supplier is written once, the import grid empties and the register grid reloads.
    w->BtnImportar->click();
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Salvo com sucesso!"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 4);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM WHERE NOME = 'José da Conceição Filho'"), 1);
    EXPECT_EQ(m->rowCount(), 0) << "the import grid is closed";
    EXPECT_EQ(w->GridPessoas->model()->rowCount(), 4);
}
