// The relation window and the combination list, driven through their widgets.
#include "registers/UDmFontePadraoAtualizar.h"
#include "registers/ui/ImpressaoAjuda.h"
#include "registers/ui/PainelDadosDetalhados.h"
#include "registers/ui/TFrmPR_FontesAssociadas.h"
#include "registers/ui/TFrmRelacionarFonte.h"
#include "support/TestDb.h"
#include "registers/ui/Eventos.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace voral;
using registers::ui::TFrmPR_FontesAssociadas;
using registers::ui::TFrmRelacionarFonte;

namespace {

// Fixture that gives each test its own database file, named after the test, so tests share no
// rows. It runs the update scripts, then seeds four VINCODIGO rows whose TCE columns and flag mix
// set, empty and NULL values.
class DbJanelaFontes : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = std::make_unique<db::Connection>(
            test::freshAccountingDatabase(std::string("janela-fontes-") + info->name() + ".fdb"));
        dm_ = std::make_unique<registers::TDmFontePadraoAtualizar>(*con_, msg_);
        // A fatal assertion in SetUp ends the test before any row is seeded if the scripts fail.
        ASSERT_TRUE(dm_->ExecutarScripts());
        db::Transaction tr = con_->begin();
        db::Statement st = tr.prepare("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2, "
                                      "ENVIADO_TCE) VALUES (?, ?, ?, ?, ?)");
        st.execute({"001", "000", "RECURSOS LIVRES", "1", "S"});
        st.execute({"001", "040", "PREVIDÊNCIA PRÓPRIA", "3", "N"});
        // NULL in both columns, so a later save can be told apart from the seed.
        st.execute({"001", "103", "FUNDEB 30%", nullptr, nullptr});
        st.execute({"002", "303", "SAÚDE 15%", "", "N"});
        tr.commit();
        // Messages from the scripts and the seeding are dropped, so each test sees only its own.
        msg_.shown.clear();
    }

    // Reads the row back through a new transaction, so it sees only committed data. Index 0 is
    // VINCODIGO_TCE2, 1 VINCODIGO_TCE, 2 TIPOREENVIO and 3 ENVIADO_TCE.
    std::vector<db::Value> linhaDoBanco(const char* grupo, const char* codigo) {
        db::Transaction tr = con_->begin();
        return tr.queryRow("SELECT VINCODIGO_TCE2, VINCODIGO_TCE, TIPOREENVIO, ENVIADO_TCE FROM VINCODIGO "
                           "WHERE VINGRUPO = ? AND VINCODIGO = ?",
                           {db::Value(grupo), db::Value(codigo)});
    }

    // The window, shown, with the grid on the given vínculo.
    std::unique_ptr<TFrmRelacionarFonte> abrir() {
        // The window gets dm_ as a raw pointer; the fixture keeps ownership.
        auto w = std::make_unique<TFrmRelacionarFonte>(*con_, msg_, dm_.get());
        w->aguarde = {};
        w->show();
        return w;
    }

    // Finds a row by the text in column 2, group and code joined as in "001 103", or returns -1.
    // celula then builds an invalid index, whose data reads as an empty string.
    static int linhaDe(TFrmRelacionarFonte& w, const QString& codigo) {
        auto* m = w.GrdVinculos->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 2).data().toString() == codigo) return r;
        return -1;
    }
    // Column index looked up by field name through the window's model.
    static int coluna(TFrmRelacionarFonte& w, const char* campo) { return w.Modelo()->colunaDoCampo(campo); }
    static QString celula(TFrmRelacionarFonte& w, const QString& codigo, const char* campo) {
        return w.GrdVinculos->model()->index(linhaDe(w, codigo), coluna(w, campo)).data().toString();
    }

    // Types a value into a cell of the grid and presses Enter.
    static void digitarNaCelula(TFrmRelacionarFonte& w, const QString& codigo, const char* campo,
                                const QString& texto) {
        const int r = linhaDe(w, codigo);
        ASSERT_GE(r, 0) << codigo.toStdString();
        // A double click opens the cell editor.
        test::clicarCelula(w.GrdVinculos, r, coluna(w, campo), true);
        QLineEdit* editor = nullptr; // closed editors linger until deleted later: take the open one
        for (auto* e : w.GrdVinculos->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "a double click opens the cell's editor";
        // Selecting first makes the typed text replace the cell's current value.
        editor->selectAll();
        test::digitar(editor, texto);
        test::tecla(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits the typed value from the event loop
    }

    // Declared before dm_, so the connection is destroyed after the object that holds a reference
    // to it.
    std::unique_ptr<db::Connection> con_;
    std::unique_ptr<registers::TDmFontePadraoAtualizar> dm_;
    // Records each message shown and answers questions from the queued answers.
    shell::RecordingMessagePort msg_;
};

} // namespace

TEST_F(DbJanelaFontes, RelatingThroughTheListTogglingAndSavingReachTheDatabase) {
    auto w = abrir();
    // Captions are checked exactly as the window spells them.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("RELAÇÃO DE VÍNCULOS DE APLICAÇÃO COM AS FONTES DO TCE"));
    EXPECT_EQ(w->CkMarcarTodos->text(), QStringLiteral("Marcar/Desmarcar Todos (Enviato TCE)"));
    EXPECT_EQ(w->BtnSalvar->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(w->BtnVoltar->text(), QStringLiteral("&Voltar"));
    ASSERT_EQ(w->GrdVinculos->model()->rowCount(), 4);

    // F2 on "001 103" opens the list; there the user looks for source 3 and confirms a row.
    bool listaAberta = false;
    // Every modal the window opens comes here; a dialog other than the combination list fails the
    // test and returns 0.
    w->exibirModal = [&](QDialog* d) {
        auto* lista = qobject_cast<TFrmPR_FontesAssociadas*>(d);
        EXPECT_NE(lista, nullptr);
        if (!lista) return 0;
        listaAberta = true;
        lista->show();
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("   TABELA ASSOCIATIVA DE FONTES PADRONIZADAS"));
        // "3" and Return pad the box to "003". The grid then holds only source 003 in column 1,
        // and the row with code 120 in column 0 is looked up.
        test::digitar(lista->EdFonte, "3");
        test::tecla(lista->EdFonte, Qt::Key_Return);
        EXPECT_EQ(lista->EdFonte->text(), QStringLiteral("003")) << "leaving the box fills it with zeros";
        auto* m = lista->GrdFontes->model();
        EXPECT_GT(m->rowCount(), 0);
        int linha120 = -1;
        for (int r = 0; r < m->rowCount(); ++r) {
            EXPECT_EQ(m->index(r, 1).data().toString(), QStringLiteral("003"));
            if (m->index(r, 0).data().toInt() == 120) linha120 = r;
        }
        EXPECT_GE(linha120, 0);
        // Selecting the row fills the detail panel; its origin label starts with "13 - ".
        test::clicarCelula(lista->GrdFontes, linha120, 2);
        EXPECT_TRUE(lista->PnlDetalhe->LblOrigem->text().startsWith(QStringLiteral("13 - ")));
        lista->BtnConfirmar->click();
        return lista->result();
    };
    // F2 on the selected row opens the list; the confirmed code goes into VINCODIGO_TCE2 and the
    // detail panel names the source.
    test::clicarCelula(w->GrdVinculos, linhaDe(*w, "001 103"), 3);
    test::tecla(w->GrdVinculos, Qt::Key_F2);
    ASSERT_TRUE(listaAberta);
    EXPECT_EQ(celula(*w, "001 103", "VINCODIGO_TCE2"), QStringLiteral("120"));
    EXPECT_EQ(w->PnlDetalhe->LblFonte->text(), QStringLiteral("003 - Apoio Financeiro aos Municípios – AFM"));

    // A click on the flag toggles it; the other columns do not.
    test::clicarCelula(w->GrdVinculos, linhaDe(*w, "001 103"), coluna(*w, "ENVIADO_TCE"));
    EXPECT_EQ(celula(*w, "001 103", "ENVIADO_TCE"), QStringLiteral("S"));
    test::clicarCelula(w->GrdVinculos, linhaDe(*w, "001 000"), coluna(*w, "ENVIADO_TCE"));
    EXPECT_EQ(celula(*w, "001 000", "ENVIADO_TCE"), QStringLiteral("N"));
    test::clicarCelula(w->GrdVinculos, linhaDe(*w, "001 000"), coluna(*w, "DESCRICAO"));
    EXPECT_EQ(celula(*w, "001 000", "ENVIADO_TCE"), QStringLiteral("N"));

    // A breakdown typed for a source that forbids it is refused; for source 000 it is taken.
    digitarNaCelula(*w, "001 040", "VINCODIGO_TCE", "0401");
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_EQ(msg_.shown.back().text, "Fonte padrão do TCE não premite desdobramento!");
    EXPECT_EQ(celula(*w, "001 040", "VINCODIGO_TCE"), QString());
    digitarNaCelula(*w, "001 000", "VINCODIGO_TCE", "0001");
    EXPECT_EQ(celula(*w, "001 000", "VINCODIGO_TCE"), QStringLiteral("0001"));
    EXPECT_EQ(linhaDoBanco("001", "103")[0].isNull(), true) << "nothing is written before saving";

    // Saving writes every pending change at once: code 120 and flag "S" for 103, breakdown "0001"
    // and flag "N" for 000, and nothing for 040.
    w->BtnSalvar->click();
    EXPECT_EQ(msg_.shown.back().text, "Alteração Salva Com Sucesso!");
    auto r103 = linhaDoBanco("001", "103");
    EXPECT_EQ(r103[0].asString(), "120");
    EXPECT_EQ(r103[3].asString(), "S");
    auto r000 = linhaDoBanco("001", "000");
    EXPECT_EQ(r000[1].asString(), "0001");
    EXPECT_EQ(r000[3].asString(), "N");
    EXPECT_TRUE(linhaDoBanco("001", "040")[1].isNull());
}

TEST_F(DbJanelaFontes, AFailedSaveKeepsTheEditsAndGoingBackDropsThem) {
    // This trigger raises an exception on every update of VINCODIGO, so any save fails.
    con_->executeCommitted("CREATE EXCEPTION E_RECUSA_JANELA 'bloqueado'");
    con_->executeCommitted("CREATE TRIGGER TR_RECUSA_JANELA FOR VINCODIGO BEFORE UPDATE AS "
                           "BEGIN EXCEPTION E_RECUSA_JANELA; END");
    auto w = abrir();
    test::clicarCelula(w->GrdVinculos, linhaDe(*w, "002 303"), coluna(*w, "ENVIADO_TCE"));
    digitarNaCelula(*w, "002 303", "TIPOREENVIO", "2014");

    // The failed save shows an error, leaves the database flag at "N" and keeps both edits in the
    // grid for a retry.
    w->BtnSalvar->click();
    EXPECT_EQ(msg_.shown.back().text, "Erro ao Gravar o Registro!");
    EXPECT_EQ(msg_.shown.back().title, "Erro");
    EXPECT_EQ(linhaDoBanco("002", "303")[3].asString(), "N");
    EXPECT_EQ(celula(*w, "002 303", "ENVIADO_TCE"), QStringLiteral("S")) << "the edit is still there to retry";
    EXPECT_EQ(celula(*w, "002 303", "TIPOREENVIO"), QStringLiteral("2014"));

    // "Voltar" asks before the edits are dropped; No keeps them and the window.
    msg_.shown.clear();
    // With no answer queued, the question leaves the window open and the edits in place.
    w->BtnVoltar->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_TRUE(msg_.shown[0].question);
    EXPECT_EQ(msg_.shown[0].text, registers::ui::kMsgDescartarVinculos);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(celula(*w, "002 303", "TIPOREENVIO"), QStringLiteral("2014"));
    // Escape asks the same.
    test::tecla(w.get(), Qt::Key_Escape);
    EXPECT_EQ(msg_.shown.size(), 2u);
    EXPECT_TRUE(w->isVisible());

    // Yes drops the pending edits and rejects the dialog; the database is still unchanged.
    msg_.answers = {shell::Button::Yes};
    w->BtnVoltar->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(w->Relacao().Pendentes(), 0);
    EXPECT_EQ(linhaDoBanco("002", "303")[3].asString(), "N");
}

TEST_F(DbJanelaFontes, FilterBoxesAndMarkAll) {
    auto w = abrir();
    // The box turns typed text into upper case, and the filter leaves only 002 303.
    test::digitar(w->EdDescricao, QStringLiteral("saú"));
    EXPECT_EQ(w->EdDescricao->text(), QStringLiteral("SAÚ")) << "the description box writes upper case";
    ASSERT_EQ(w->GrdVinculos->model()->rowCount(), 1);
    EXPECT_EQ(w->GrdVinculos->model()->index(0, 2).data().toString(), QStringLiteral("002 303"));
    // Accents do not matter: typed without them, the descriptions with them are found.
    for (const QString& sem : {QStringLiteral("saude"), QStringLiteral("previdencia propria")}) {
        w->EdDescricao->clear();
        test::digitar(w->EdDescricao, sem);
        EXPECT_EQ(w->GrdVinculos->model()->rowCount(), 1) << sem.toStdString();
    }
    w->EdDescricao->clear();
    // The group filter "001" leaves three rows.
    test::digitar(w->EdGrupo, QStringLiteral("001"));
    ASSERT_EQ(w->GrdVinculos->model()->rowCount(), 3);

    // Mark-all first asks for confirmation. No puts the box back and records no pending change.
    msg_.answers = {shell::Button::No};
    w->CkMarcarTodos->click();
    EXPECT_FALSE(w->CkMarcarTodos->isChecked()) << "refused: the box goes back";
    EXPECT_EQ(msg_.shown.back().title, "IMPORTANTE");
    EXPECT_EQ(w->Relacao().Pendentes(), 0);

    // Yes sets the flag to "S" on the three filtered rows only; after the filter is cleared, 002
    // 303 still reads "N".
    msg_.answers = {shell::Button::Yes};
    w->CkMarcarTodos->click();
    EXPECT_TRUE(w->CkMarcarTodos->isChecked());
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(w->GrdVinculos->model()->index(r, coluna(*w, "ENVIADO_TCE")).data().toString(), QStringLiteral("S"));
    w->EdGrupo->clear();
    EXPECT_EQ(celula(*w, "002 303", "ENVIADO_TCE"), QStringLiteral("N")) << "rows outside the filter keep their flag";
}

TEST_F(DbJanelaFontes, CombinationListBoxesArrowsOrderAndDoubleClick) {
    // The combination list opened alone, showing all 217 rows the scripts load.
    TFrmPR_FontesAssociadas lista(*con_, msg_, dm_.get());
    lista.show();
    QApplication::setActiveWindow(&lista);
    EXPECT_EQ(lista.BtnConfirmar->text(), QStringLiteral("&Confirmar"));
    EXPECT_EQ(lista.BtnCancelar->text(), QStringLiteral("Cancela&r"));
    EXPECT_EQ(lista.BtnAtualizar->text(), QStringLiteral("Atualizar Fontes SIM AM"));
    EXPECT_EQ(lista.GrdFontes->model()->rowCount(), 217);

    // Letters are dropped. Down pads the box to two digits and moves focus to the next box, Up
    // moves it back, and the grid keeps only origin "09" in column 3.
    test::digitar(lista.EdOrigem, QStringLiteral("x9"));
    EXPECT_EQ(lista.EdOrigem->text(), QStringLiteral("9")) << "code boxes take digits only";
    test::tecla(lista.EdOrigem, Qt::Key_Down);
    EXPECT_EQ(lista.EdOrigem->text(), QStringLiteral("09"));
    EXPECT_TRUE(lista.EdAplicacao->hasFocus());
    test::tecla(lista.EdAplicacao, Qt::Key_Up);
    EXPECT_TRUE(lista.EdOrigem->hasFocus());
    auto* m = lista.GrdFontes->model();
    ASSERT_GT(m->rowCount(), 0);
    for (int r = 0; r < m->rowCount(); ++r) EXPECT_EQ(m->index(r, 3).data().toString(), QStringLiteral("09"));

    // A click on a column title orders by it and goes to the first row.
    lista.GrdFontes->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    emit lista.GrdFontes->horizontalHeader()->sectionClicked(0);
    const int primeiro = m->index(0, 0).data().toInt();
    for (int r = 1; r < m->rowCount(); ++r) EXPECT_GT(primeiro, m->index(r, 0).data().toInt());
    EXPECT_EQ(lista.Fontes().CodigoAtual(), primeiro);

    // A double click on row 1 accepts the list, and the chosen code is the one in column 0 of that
    // row.
    test::clicarCelula(lista.GrdFontes, 1, 2, true);
    EXPECT_EQ(lista.result(), QDialog::Accepted);
    EXPECT_EQ(lista.CodigoEscolhido(), m->index(1, 0).data().toInt());
}

TEST(JanelaFontesAjuda, HelpReportPdfCarriesItsTitleAndLines) {
    // The directory and the PDF are removed when dir leaves scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("ajuda.pdf");
    registers::ui::gravarAjudaPdf(registers::AjudaRelacionarFonte(), pdf);

    QProcess p;
    // pdftotext, which must be on the PATH, writes the text to standard output ("-"), keeping the
    // layout; the test waits up to 30 seconds.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    // Joined into one line: the report wraps long sentences.
    // NFKC undoes the typographic ligatures ("ﬁ") that the text extraction reports.
    QString texto = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
    // Each passage must appear in the extracted text; a failure prints the whole text to show what
    // was found.
    for (const char* trecho : {"Relacionamento de Fonte Padrão TCE com Código de Aplicação",
                               "Esse formulário tem a finalidade de relacionar os Vínculos do KOVA com as Fontes de "
                               "Recursos do TCE.",
                               "< Regra: 5042 >",
                               "O campo Ano Vínculo KOVA tem a finalidade de registrar o ano da inclusão do Código de "
                               "Aplicação no KOVA.",
                               "\"Abertura do Exercício\"",
                               "O campo é necessário pois não se pode verificar o ano do vínculo pelo campo de data de "
                               "inserção.",
                               "IMPORTANTE: Os desdobros de fontes da entidade estão sendo informados no campo Vínculo "
                               "Código do KOVA."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n--- PDF ---\n" << texto.toStdString();
}

TEST_F(DbJanelaFontes, HelpButtonHandsTheReportToThePreview) {
    auto w = abrir();
    std::string titulo;
    // The hook receives the report in place of the preview, so the test checks only its title.
    w->mostrarAjuda = [&](const registers::RelatorioAjuda& r) { titulo = r.titulo; };
    w->BtnAjuda->click();
    EXPECT_EQ(titulo, "Relacionamento de Fonte Padrão TCE com Código de Aplicação");
}
