// The monthly remittance window on a copy of the demo installation, driven through its widgets.
#include "generation/Gerador.h"
#include "generation/ui/UGeraArquivos.h"

#include "generation/Catalogo.h"
#include "platform/Platform.h"
#include "registers/ui/Eventos.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/ui/DatasetModel.h"
#include "shell/ui/TFrmAguarde.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "shell/ui/TfrmAppException.h"
#include "support/Arquivos.h"
#include "support/Demo.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using namespace voral;
using generation::ui::TFrmGeraArquivos;
using shell::Button;
namespace fs = std::filesystem;

namespace {

// Window background of a box that is not a search hit; the search tests expect every box to have
// either this colour or kAchado.
const QColor kNormal(236, 233, 216);
// Window background of a box whose caption matches the search text.
const QColor kAchado(209, 202, 163);

// Records the messages and, for each, whether the window was still busy when it was shown.
struct PortaJanela : shell::RecordingMessagePort {
    // Called with each message's text after it is recorded, while the dialog would be up. A test
    // can use it to look at the window's state at that moment, such as whether the selection panel
    // is still disabled.
    std::function<void(const std::string&)> aoMostrar;
    void showMessage(const std::string& text, shell::DialogType type, const std::string& title) override {
        RecordingMessagePort::showMessage(text, type, title);
        if (aoMostrar) aoMostrar(text);
    }
    // Compares the whole text, so a message with extra lines does not match.
    bool mostrou(const std::string& texto) const {
        for (const auto& s : shown)
            if (s.text == texto) return true;
        return false;
    }
};

// Object names are Ck, a three-character box code and the file name, so mid(5) keeps the file
// name: Ck001PessoaAM gives PessoaAM.
std::set<std::string> marcados(const TFrmGeraArquivos& w) {
    std::set<std::string> r;
    for (QCheckBox* c : w.caixasArquivos())
        if (c->isChecked()) r.insert(c->objectName().mid(5).toStdString());
    return r;
}

// Lists entry names in archive order. An archive that cannot be opened gives an empty list, so a
// caller that must tell a missing archive from an empty one checks the file first.
std::vector<std::string> entradasZip(const std::string& arquivo) {
    std::vector<std::string> r;
    int erro = 0;
    zip_t* z = zip_open(arquivo.c_str(), ZIP_RDONLY, &erro);
    if (!z) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) r.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_close(z);
    return r;
}

// A private copy of the demo; its KOVA.INI is also the configuration file the window's
// settings go to.
class DbUGeraArquivos : public ::testing::Test {
protected:
    // Each test gets its own demo copy named gera- plus the test name. The configuration override
    // points settings at that copy. The validation module's year is taken from the installation's
    // exercise before any window reads it.
    void SetUp() override {
        nome_ = std::string("gera-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        cfg_ = test::demoCopy(nome_);
        shell::setConfigFileOverride(cfg_.arquivo);
        dm_ = std::make_unique<shell::TDM>(msg_, cfg_);
        dm_->DataModuleCreate();
        dmTce_ = std::make_unique<validation::TDM_TCE>(*dm_);
        dmTce_->MEXER = dm_->CadCli().Exercicio();
    }
    // The window goes first, then the main window that may parent it. The overrides are cleared so
    // the next test reads its own configuration file and the real executable folder.
    void TearDown() override {
        w_.reset();
        principal_.reset();
        shell::setConfigFileOverride("");
        platform::setExecutableDirForTesting(std::nullopt);
    }

    // Replacing w_ destroys any window the test opened before. show() is not modal, so the test
    // drives the widgets directly afterwards.
    TFrmGeraArquivos& abrir(QWidget* pai = nullptr) {
        w_ = std::make_unique<TFrmGeraArquivos>(*dm_, *dmTce_, msg_, pai);
        w_->show();
        return *w_;
    }
    // The automatic folder of entity 001 for a month: working folder, entity, year and month.
    std::string pastaAutomatica(const std::string& mes) const {
        // With exercise 2025 and month 03 the path ends in 001/202503/.
        return dm_->VarLocalServidor + "001/" + dm_->CadCli().Exercicio() + mes + "/";
    }
    void escolherEntidade(TFrmGeraArquivos& w, const QString& numero) {
        // Entities are listed as number - name, so the number matches the start of the item. A
        // failed ASSERT here leaves only this helper, and the test goes on with the entity it had.
        const int i = w.cbent->findText(numero, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << numero.toStdString();
        w.cbent->setCurrentIndex(i);
    }

    std::string nome_;
    PortaJanela msg_;
    shell::ConfigKova cfg_;
    std::unique_ptr<shell::TDM> dm_;
    std::unique_ptr<validation::TDM_TCE> dmTce_;
    std::unique_ptr<shell::ui::TFrmPrincipalVORAL> principal_; // outlives the window it parents
    std::unique_ptr<TFrmGeraArquivos> w_;
};

} // namespace

TEST_F(DbUGeraArquivos, SelectionBoxesAreBuiltFromTheCatalogue) {
    TFrmGeraArquivos& w = abrir();

    // One box per file box of the catalogue plus the two that select no file.
    int comCaixa = 0, ocultas = 0;
    for (const auto& m : generation::catalogo())
        for (const auto& a : m.arquivos) {
            // A file whose catalogue entry has no box must have no widget at all.
            QCheckBox* c = w.caixa(a.arquivo);
            if (!a.temCaixa()) {
                EXPECT_EQ(c, nullptr) << a.arquivo;
                continue;
            }
            ++comCaixa;
            ASSERT_NE(c, nullptr) << a.arquivo;
            EXPECT_EQ(c->text().toStdString(), a.arquivo + " || " + a.descricao);
            EXPECT_EQ(c->objectName().toStdString(), "Ck" + a.caixa + a.arquivo);
            EXPECT_EQ(c->property("grupo").toInt(), m.grupo) << a.arquivo;
            EXPECT_EQ(c->isHidden(), a.caixaOculta) << a.arquivo;
            // Each box sits on its module's sub-page.
            EXPECT_TRUE(w.PcSelecao->widget(m.pagina)->isAncestorOf(c)) << a.arquivo;
            if (a.caixaOculta) ++ocultas;
        }
    // The two extra boxes select no file but are still listed among the file boxes.
    EXPECT_EQ(w.caixasArquivos().size(), comCaixa + 2);
    EXPECT_EQ(ocultas, 17); // fifteen of Patrimônio and two of Contábil

    // Boxes as the users know them.
    auto* pessoa = w.findChild<QCheckBox*>("Ck001PessoaAM");
    ASSERT_NE(pessoa, nullptr);
    EXPECT_EQ(pessoa->text(), QStringLiteral("PessoaAM || Cadastro das Pessoas Não Jurisdicionadas Do TCE"));
    auto* resultado = w.findChild<QCheckBox*>("Ck058ResultadoFinanceiroPorFonte");
    ASSERT_NE(resultado, nullptr);
    // Page 3 is Módulo Contábil, where this box sits.
    EXPECT_TRUE(w.PcSelecao->widget(3)->isAncestorOf(resultado));
    EXPECT_FALSE(resultado->isHidden());
    ASSERT_NE(w.caixa("EstornoTransferenciaFinanceira"), nullptr);
    EXPECT_TRUE(w.caixa("SaldoAnteriorBem")->isHidden());
    EXPECT_TRUE(w.caixa("RegistroPermutativoStatusDivida")->isHidden());
    EXPECT_FALSE(w.caixa("Bem")->isHidden());

    // Module boxes are keyed by catalogue group, 10 to 19, each with its legend.
    const std::vector<std::pair<int, const char*>> modulos = {
        {10, "TABELAS CADASTRAIS"},  {11, "MÓDULO PLANJ./ORÇAMENTO"}, {12, "MÓDULO PATRIMÔNIO"},
        {13, "MÓDULO CONTRATOS"},     {14, "MÓDULO OBRAS PÚBLICAS"},   {15, "MÓDULO TESOURARIA"},
        {16, "MÓDULO CONT. INTERNO"}, {17, "MÓDULO LICITAÇÕES"},       {18, "MÓDULO TRIBUTÁRIO"},
        {19, "MÓDULO CONTÁBIL"}};
    for (const auto& [grupo, legenda] : modulos) {
        ASSERT_NE(w.caixaModulo(grupo), nullptr) << grupo;
        EXPECT_EQ(w.caixaModulo(grupo)->text(), QString::fromUtf8(legenda));
    }
    const QStringList paginas = {QStringLiteral("Tabelas Cadastrais/Orçamento"), QStringLiteral("Patrimônio/Obras/Contratos"),
                                 QStringLiteral("Tesouraria/Controle Interno/Tributário/Licitações"),
                                 QStringLiteral("Módulo Contábil")};
    ASSERT_EQ(w.PcSelecao->count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.PcSelecao->tabText(i), paginas[i]);
}

TEST_F(DbUGeraArquivos, BoxesAndTheRunSelectionMoveTogetherHiddenBoxesIncluded) {
    TFrmGeraArquivos& w = abrir();
    // RzBitBtn2 goes to the selection page and RzBitBtn4 back to the generator page.
    w.RzBitBtn2->click();
    EXPECT_EQ(w.PageControl->currentWidget(), w.TsSelecao);

    // "Marcar/Desmarcar Todos" off: every box, hidden ones too, and the selection follow.
    if (!w.CkTodos->isChecked()) w.CkTodos->click(); // on
    ASSERT_TRUE(w.CkTodos->isChecked());
    // Turning CkTodos on first makes this click a real change from all to none, whatever state the
    // window opened in.
    w.CkTodos->click(); // off
    EXPECT_TRUE(marcados(w).empty());
    EXPECT_TRUE(w.Selecao().arquivosMarcados().empty());

    // The Patrimônio module box selects its hidden boxes as well.
    w.caixaModulo(12)->click();
    EXPECT_TRUE(w.caixa("SaldoAnteriorBem")->isChecked());
    EXPECT_TRUE(w.Selecao().marcado("SaldoAnteriorBem"));
    EXPECT_TRUE(w.Selecao().marcado("Bem"));
    // Contrato belongs to another module, so the Patrimônio box leaves it alone.
    EXPECT_FALSE(w.Selecao().marcado("Contrato"));

    // A single click reaches the selection the run uses.
    w.caixa("Contrato")->click();
    EXPECT_TRUE(w.Selecao().marcado("Contrato"));
    w.caixa("Bem")->click();
    EXPECT_FALSE(w.Selecao().marcado("Bem"));
    // After mixed clicks every box and the run's selection still agree, hidden boxes included.
    for (QCheckBox* c : w.caixasArquivos()) {
        const std::string arquivo = c->objectName().mid(5).toStdString();
        EXPECT_EQ(c->isChecked(), w.Selecao().marcado(arquivo)) << arquivo;
    }

    w.RzBitBtn4->click();
    EXPECT_EQ(w.PageControl->currentWidget(), w.TsGerador);
    // BtnLimpar empties the selection the run would use, not only the boxes.
    w.BtnLimpar->click();
    EXPECT_TRUE(w.Selecao().arquivosMarcados().empty());
}

TEST_F(DbUGeraArquivos, MonthlyPackageLeavesTheFilesNotForTypeTwoOutForATypeTwoEntity) {
    TFrmGeraArquivos& w = abrir();
    // Entity 001 is of type 1: on opening every box is selected, hidden ones included.
    EXPECT_EQ(static_cast<int>(marcados(w).size()), w.caixasArquivos().size());

    // The Câmara (002, type 2), monthly package chosen again after another package.
    escolherEntidade(w, "002");
    // Choosing the opening package asks whether to keep only its files. Yes applies it, so the
    // monthly click below has another package to replace.
    msg_.answers = {Button::Yes};
    w.CkAbertura->click();
    w.CkMensal->click();
    EXPECT_TRUE(w.CkMensal->isChecked());
    // The monthly package leaves month and send type editable; the opening and closing packages
    // lock them.
    EXPECT_TRUE(w.CbMes->isEnabled());
    EXPECT_TRUE(w.CbTipo->isEnabled());

    const std::set<std::string> sel = marcados(w);
    std::set<std::string> fora;
    for (const auto& m : generation::catalogo())
        for (const auto& a : m.arquivos)
            if (a.temCaixa() && a.naoTipo2) fora.insert(a.arquivo);
    // Files flagged naoTipo2 stay unchecked, both in the boxes and in the selection, for entity
    // 002.
    for (const char* a : {"CadastroSecretario", "BaixaSecretario", "Programa", "AcaoAno", "AvaliacaoAcaoAno", "Convenio",
                          "EmpenhoXConvenioSIT", "LicitacaoXAcao"}) {
        EXPECT_TRUE(fora.count(a)) << a;
        EXPECT_FALSE(sel.count(a)) << a;
        EXPECT_FALSE(w.Selecao().marcado(a)) << a;
    }
    // Boxes without the flag are checked, hidden ones as well.
    for (const char* a : {"PessoaAM", "PrevisaoInicialDespesa", "RevisaoPrevisaoInicialDespesa", "Empenho", "SaldoAnteriorBem",
                          "RegistroPermutativoStatusDivida", "ResultadoFinanceiroPorFonte", "SituacaoLicitacao"})
        EXPECT_TRUE(sel.count(a)) << a;
    // Checked boxes plus flagged ones make up every box, so nothing else was left out.
    EXPECT_EQ(sel.size() + fora.size(), static_cast<std::size_t>(w.caixasArquivos().size()));
}

TEST_F(DbUGeraArquivos, OpeningAndClosingPackagesSelectOnlyTheirFilesAndLockTheMonth) {
    struct Caso {
        const char* pacote;
        // A pointer to the radio button member lets one loop drive both packages.
        QRadioButton* TFrmGeraArquivos::*botao;
        std::set<std::string> arquivos;
        QString mes;
        std::string pastaMes;
    };
    const Caso casos[] = {
        {"Abertura de Exercício",
         &TFrmGeraArquivos::CkAbertura,
         {"PlanoContabil", "MovimentoContabilMensal", "SaldoExercicioAnteriorContaDeposito", "SaldoExercicioAnteriorRealizavel",
          "DiarioContabilidade", "InscricaoRAP", "SaldoAnteriorDivida", "SaldoExercicioAnteriorContrapExecAntecipada",
          "ContaBancariaBACEN", "ContaBancariaBACENXFonteReceita", "SaldoAnteriorContaBancaria", "SaldoAnteriorCaixa"},
         QStringLiteral("01 - Janeiro "),
         "01"},
        {"Encerramento de Exercício",
         &TFrmGeraArquivos::CkEncerramento,
         {"MovimentoContabilMensal", "DiarioContabilidade"},
         QStringLiteral("12 - Dezembro"),
         "12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pacote);
        TFrmGeraArquivos& w = abrir();
        // March is set so the month the package forces is a visible change.
        w.CbMes->setCurrentIndex(2); // March
        w.caixa("PessoaAM")->click(); // a hand-made selection first
        w.caixa("SaldoAnteriorCaixa")->click();
        // The Contábil module box adds to the hand-made selection; the package must replace all of
        // it, not add to it.
        w.caixaModulo(19)->click();

        // "No" keeps the monthly package.
        msg_.shown.clear();
        // The answer to the package question. No must leave the monthly package and its editable
        // month as they were.
        msg_.answers = {Button::No};
        (w.*c.botao)->click();
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_TRUE(msg_.shown[0].question);
        EXPECT_EQ(msg_.shown[0].text, std::string("Deseja marcar somente os arquivos da remessa \"") + c.pacote + "\"?");
        EXPECT_EQ(msg_.shown[0].title, "Aviso");
        EXPECT_TRUE(w.CkMensal->isChecked());
        EXPECT_TRUE(w.CbMes->isEnabled());

        // Yes applies the package: only its files stay checked, and the month and type are forced
        // and locked.
        msg_.answers = {Button::Yes};
        (w.*c.botao)->click();
        EXPECT_TRUE((w.*c.botao)->isChecked());
        EXPECT_EQ(marcados(w), c.arquivos);
        const auto lista = w.Selecao().arquivosMarcados();
        const std::set<std::string> sel(lista.begin(), lista.end());
        EXPECT_EQ(sel, c.arquivos);
        // Month texts keep the window's own spacing, so January ends in a space.
        EXPECT_EQ(w.CbMes->currentText(), c.mes);
        EXPECT_EQ(w.CbTipo->currentText(), QStringLiteral("ENVIO NORMAL"));
        EXPECT_FALSE(w.CbMes->isEnabled());
        EXPECT_FALSE(w.CbTipo->isEnabled());
        // The folder follows the month the package imposed.
        EXPECT_EQ(w.EdPasta->text().toStdString(), pastaAutomatica(c.pastaMes));
        EXPECT_TRUE(fs::is_directory(pastaAutomatica(c.pastaMes)));
        // Each case starts from a freshly opened window.
        w_.reset();
    }
}

TEST_F(DbUGeraArquivos, ReSendPackageSelectsTheBiddingFilesAndFreesThePackageButtons) {
    TFrmGeraArquivos& w = abrir();
    // Index 1 is the re-send type; it shows the bidding panel and enables its button.
    w.CbTipo->setCurrentIndex(1);
    EXPECT_FALSE(w.PnLicitacao->isHidden());
    EXPECT_TRUE(w.btnLicitacao->isEnabled());
    // "&Licitações" opens the window that assigns biddings to a month, modally.
    QString aberta;
    // Fires inside the modal window's event loop. It records which window opened and closes it, so
    // click() returns.
    QTimer::singleShot(0, [&aberta] {
        if (QWidget* j = QApplication::activeModalWidget()) {
            aberta = j->objectName();
            j->close();
        }
    });
    w.btnLicitacao->click();
    EXPECT_EQ(aberta, QStringLiteral("TFrmLicitacaoEnvioMes"));
    // Re-send frees the package radio buttons: none is checked and none is enabled.
    for (QRadioButton* r : {w.CkMensal, w.CkAbertura, w.CkEncerramento}) {
        EXPECT_FALSE(r->isChecked());
        EXPECT_FALSE(r->isEnabled());
    }
    std::set<std::string> licitacoes;
    for (const auto& m : generation::catalogo())
        if (m.metodo == "GERA_LICITACOES")
            for (const auto& a : m.arquivos)
                if (a.temCaixa()) licitacoes.insert(a.arquivo);
    // The bidding module has 18 boxed files, and exactly these are checked.
    EXPECT_EQ(licitacoes.size(), 18u);
    EXPECT_EQ(marcados(w), licitacoes);

    // Back to the normal send: the panel is hidden, and the monthly package and every box are
    // checked again.
    w.CbTipo->setCurrentIndex(0);
    EXPECT_TRUE(w.PnLicitacao->isHidden());
    EXPECT_TRUE(w.CkMensal->isChecked());
    EXPECT_TRUE(w.CkAbertura->isEnabled());
    EXPECT_EQ(static_cast<int>(marcados(w).size()), w.caixasArquivos().size());
}

TEST_F(DbUGeraArquivos, SearchHighlightsAndCountsCaptionsIgnoringAccentsAndCase) {
    TFrmGeraArquivos& w = abrir();
    w.RzBitBtn2->click();
    // The hit count label stays hidden until something is searched.
    EXPECT_TRUE(w.LblPesquisa->isHidden());

    struct Caso {
        QString texto;
        std::set<std::string> achados;
    };
    // Upper case with accents and plain lower case find the same three boxes. A text with no match
    // still shows the label, with 0.
    const Caso casos[] = {
        {QStringLiteral("caixa"), {"SaldoAnteriorCaixa", "MovimentoDiarioCaixa", "EstornoMovimentoDiarioCaixa"}},
        {QStringLiteral("ÓRGÃO OFICIAL"), {"PublicacaoOrgaoOficial", "OrgaoOficial", "BaixaOrgaoOficial"}},
        {QStringLiteral("orgao oficial"), {"PublicacaoOrgaoOficial", "OrgaoOficial", "BaixaOrgaoOficial"}},
        {QStringLiteral("zzz nada"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        w.EdPesquisa->clear();
        // Only the first case goes key by key. setText for the others checks that a whole text set
        // at once gives the same highlighting.
        if (c.texto == QStringLiteral("caixa")) test::digitar(w.EdPesquisa, c.texto); // typed as a user does
        else w.EdPesquisa->setText(c.texto);
        std::set<std::string> destacados;
        for (QCheckBox* ck : w.caixasArquivos()) {
            const QColor cor = ck->palette().color(QPalette::Window);
            if (cor == kAchado) destacados.insert(ck->objectName().mid(5).toStdString());
            else EXPECT_EQ(cor, kNormal) << ck->objectName().toStdString();
        }
        EXPECT_EQ(destacados, c.achados);
        EXPECT_FALSE(w.LblPesquisa->isHidden());
        // %1 becomes the hit count, as in 3 Ocorrências.
        EXPECT_EQ(w.LblPesquisa->text(), QStringLiteral("%1 Ocorrências").arg(c.achados.size()));
    }

    // Clearing the search hides the label, resets its text to 0 and returns every box to the
    // normal colour.
    w.EdPesquisa->clear();
    EXPECT_TRUE(w.LblPesquisa->isHidden());
    EXPECT_EQ(w.LblPesquisa->text(), QStringLiteral("0"));
    for (QCheckBox* ck : w.caixasArquivos()) EXPECT_EQ(ck->palette().color(QPalette::Window), kNormal);
}

TEST_F(DbUGeraArquivos, OpensWithCaptionsMonthsAndTheAutomaticFolder) {
    TFrmGeraArquivos& w = abrir();
    // The texts keep their uneven spacing, such as the double space in 08 -  Agosto, because they
    // are compared exactly.
    const QStringList meses = {"01 - Janeiro ", "02 - Fevereiro", "03 - Março ",   "04 - Abril",
                               "05 - Maio ",    "06 - Junho",     "07 - Julho ",   "08 -  Agosto",
                               "09 - Setembro ", "10 - Outubro ",  "11 - Novembro ", "12 - Dezembro"};
    ASSERT_EQ(w.CbMes->count(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(w.CbMes->itemText(i), meses[i]);
    EXPECT_EQ(w.CbMes->currentIndex(), 0);
    EXPECT_EQ(w.BtnOk->text(), QStringLiteral("&Gerar Arquivos"));
    EXPECT_EQ(w.BtnCancel->text(), QStringLiteral("Cancela&r"));
    EXPECT_EQ(w.CkPastas->text(), QStringLiteral("Pastas Automáticas?"));
    for (const char* legenda : {"Gerado com Sucesso", "Arquivo com Erro(s)", "Preenchendo Arquivo", "Arquivo sem Registros",
                                "Não Gerado"}) {
        bool achou = false;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(legenda)) achou = true;
        EXPECT_TRUE(achou) << legenda;
    }

    // Entities "000 - name" in the query's order; the first chosen.
    ASSERT_EQ(w.cbent->count(), 2);
    EXPECT_EQ(w.cbent->itemText(0), QStringLiteral("001 - Prefeitura Municipal de São Jorge D'Oeste"));
    EXPECT_EQ(w.cbent->itemText(1), QStringLiteral("002 - Câmara Municipal de São Jorge D'Oeste"));
    EXPECT_EQ(w.cbent->currentIndex(), 0);

    // Tabs hidden without the diagnostic file.
    EXPECT_FALSE(w.ModoDepuracao());
    EXPECT_TRUE(w.PageControl->tabBar()->isHidden());
    EXPECT_EQ(w.PageControl->currentWidget(), w.TsGerador);

    // The automatic folder follows the entity and the month, and exists.
    EXPECT_EQ(w.EdPasta->text().toStdString(), pastaAutomatica("01"));
    EXPECT_TRUE(fs::is_directory(pastaAutomatica("01")));
    // Index 9 is October, so the folder ends in 10/. Choosing entity 002 keeps the month and swaps
    // 001 for 002.
    w.CbMes->setCurrentIndex(9);
    EXPECT_EQ(w.EdPasta->text().toStdString(), pastaAutomatica("10"));
    escolherEntidade(w, "002");
    EXPECT_EQ(w.EdPasta->text().toStdString(), dm_->VarLocalServidor + "002/" + dm_->CadCli().Exercicio() + "10/");
}

TEST_F(DbUGeraArquivos, DiagnosticFileBesideTheExecutableShowsThePageTabs) {
    const std::string dir = test::tempDir() + nome_ + "-exe/";
    fs::create_directories(dir);
    // Only the file's presence matters; it is written empty.
    std::ofstream(dir + "tce_debug.config") << "";
    // The executable's folder is overridden here and reset in TearDown.
    platform::setExecutableDirForTesting(dir);
    TFrmGeraArquivos& w = abrir();
    EXPECT_TRUE(w.ModoDepuracao());
    EXPECT_FALSE(w.PageControl->tabBar()->isHidden());
    EXPECT_EQ(w.PageControl->currentWidget(), w.TsGerador);
    // The third tab is the SQL page.
    EXPECT_EQ(w.PageControl->tabText(2), QStringLiteral("SQL"));
}

TEST_F(DbUGeraArquivos, AutomaticFolderSettingRoundTripsThroughTheConfigurationFile) {
    const std::string minha = test::tempDir() + nome_ + "-minha-pasta/";
    {
        TFrmGeraArquivos& w = abrir();
        EXPECT_TRUE(w.CkPastas->isChecked()); // default "S"
        // Automatic folders are turned off and a folder of the user's own is set. Cancel while
        // idle then closes the window and saves both settings to the configuration file.
        w.CkPastas->click();
        w.EdPasta->setText(QString::fromStdString(minha));
        w.BtnCancel->click(); // idle: closes the window
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(shell::lerParametro(shell::kSecaoVoral, "PASTAAUTOMATICA"), "N");
    EXPECT_EQ(shell::lerParametro(shell::kSecaoVoral, "PASTACAMINHO"), minha);
    {
        TFrmGeraArquivos& w = abrir();
        EXPECT_FALSE(w.CkPastas->isChecked());
        EXPECT_EQ(w.EdPasta->text().toStdString(), minha);
        // A month change leaves a folder of the user's own alone.
        w.CbMes->setCurrentIndex(4);
        EXPECT_EQ(w.EdPasta->text().toStdString(), minha);
        // Turning automatic folders back on recomputes the folder from the current month, May.
        w.CkPastas->click();
        EXPECT_EQ(w.EdPasta->text().toStdString(), pastaAutomatica("05"));
        // reject saves the setting too, now S.
        w.reject();
    }
    EXPECT_EQ(shell::lerParametro(shell::kSecaoVoral, "PASTAAUTOMATICA"), "S");
    // A fresh window opens on January, so the automatic folder is that of month 01.
    TFrmGeraArquivos& w = abrir();
    EXPECT_TRUE(w.CkPastas->isChecked());
    EXPECT_EQ(w.EdPasta->text().toStdString(), pastaAutomatica("01"));
}

TEST_F(DbUGeraArquivos, RunFromTheWindowFillsTheGridAndZipsOnlyItsOwnFiles) {
    TFrmGeraArquivos& w = abrir();
    w.CbMes->setCurrentIndex(2); // "03 - Março "
    const std::string pasta = w.EdPasta->text().toStdString();
    ASSERT_EQ(pasta, pastaAutomatica("03"));
    std::ofstream(pasta + "Anterior.txt") << "1|\r\n"; // the user's own file: never archived
    // One file that always generates (an empty stub), so the demo's data cannot fail the run.
    w.BtnLimpar->click();
    ASSERT_NE(w.caixa("InexistenciaDocumentoPessoa"), nullptr);
    w.caixa("InexistenciaDocumentoPessoa")->click();
    // The TRB module log is removed, so its reappearance shows the run reached that module.
    const std::string logTrb = validation::CaminhoLogModulo(cfg_, "TRB");
    fs::remove(logTrb);

    bool ocupadoNoFim = false;
    // Records whether the selection panel was still disabled when the success message came up;
    // rfind at position 0 is a starts-with test.
    msg_.aoMostrar = [&](const std::string& t) {
        if (t.rfind("Arquivos gerados com sucesso.", 0) == 0) ocupadoNoFim = !w.PnSelecao->isEnabled();
    };
    // March of an entity without a lock: January and February were never generated.
    msg_.answers = {Button::Yes};
    w.BtnOk->click();
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_TRUE(msg_.shown.front().question);
    // Lock 0 means no earlier month is closed, so the question covers January and February too.
    EXPECT_EQ(msg_.shown.front().text,
              generation::ui::textoConfirmacaoMes("001 - Prefeitura Municipal de São Jorge D'Oeste", 3, 0, "Remessa Mensal"));

    ASSERT_TRUE(w.UltimoResultado().has_value());
    EXPECT_EQ(w.UltimoResultado()->situacao, generation::SituacaoRemessa::Sucesso);
    // The success text names the archive as VORAL_ plus entity and month, and the folder the run
    // used.
    EXPECT_TRUE(msg_.mostrou("Arquivos gerados com sucesso.\rArquivo para envio: VORAL_001_03.zip\rPasta: " + pasta));
    EXPECT_TRUE(ocupadoNoFim) << "the panel stays disabled until the run is over";
    EXPECT_TRUE(w.PnSelecao->isEnabled());
    EXPECT_FALSE(w.Executando());
    EXPECT_TRUE(fs::exists(logTrb)) << "every module run saves its log";

    const std::string zip = pasta + "VORAL_001_03.zip";
    ASSERT_TRUE(fs::exists(zip));
    EXPECT_EQ(entradasZip(zip), (std::vector<std::string>{"InexistenciaDocumentoPessoa.txt"}));
    EXPECT_TRUE(fs::exists(pasta + "InexistenciaDocumentoPessoa.txt"));
    // Folders starting with .voral- are the run's working folders; none may remain after the run.
    for (const auto& e : fs::directory_iterator(pasta))
        EXPECT_NE(e.path().filename().string().rfind(".voral-", 0), 0u) << "working folder left behind";

    // One row per file that has a generator meant for this package; all but the chosen one
    // "Não Gerado", each with its image (the opening-only files do nothing in a monthly run).
    std::size_t esperadas = 0;
    for (const auto& m : generation::catalogo())
        for (const auto& a : m.arquivos) {
            // Files without production, with no generator, or whose gerarSe rejects this run's
            // parameters get no row.
            if (a.semProducao) continue;
            const auto g = generation::geradores().find(a.arquivo);
            if (g == generation::geradores().end()) continue;
            if (g->second.gerarSe && !g->second.gerarSe(w.DmGerar().Parametros())) continue;
            ++esperadas;
        }
    auto* modelo = w.GridArquivos->model();
    ASSERT_EQ(static_cast<std::size_t>(modelo->rowCount()), esperadas);
    EXPECT_EQ(w.DmGerar().CdsArquivos.recordCount(), modelo->rowCount());
    for (int r = 0; r < modelo->rowCount(); ++r) {
        const bool escolhido = modelo->index(r, 1).data(Qt::DisplayRole).toString() == QStringLiteral("InexistenciaDocumentoPessoa.txt");
        // The chosen stub writes no records and has status 2, and every other row has 4. Column 0
        // carries the status in UserRole and shows an image, never text.
        EXPECT_EQ(modelo->index(r, 0).data(Qt::UserRole).toInt(),
                  escolhido ? generation::STATUS_SEM_REGISTROS : generation::STATUS_NAO_GERADO);
        EXPECT_FALSE(modelo->index(r, 0).data(Qt::DecorationRole).isNull());
        EXPECT_TRUE(modelo->index(r, 0).data(Qt::DisplayRole).toString().isEmpty());
    }
    EXPECT_EQ(modelo->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tipo de Arquivo"));
    // Column 5 exists in the model but is hidden from the user.
    EXPECT_TRUE(w.GridArquivos->isColumnHidden(5));

    // No wait window is left behind.
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<shell::ui::TFrmAguarde*>(t), nullptr);
}

TEST_F(DbUGeraArquivos, NothingSelectedIsAMessageAndNothingElse) {
    TFrmGeraArquivos& w = abrir();
    w.CbMes->setCurrentIndex(2);
    const std::string pasta = w.EdPasta->text().toStdString();
    // BtnLimpar leaves nothing selected.
    w.BtnLimpar->click();
    const std::string logCad = validation::CaminhoLogModulo(cfg_, "CAD");
    // The CAD log is filled beforehand, so any write to it would show.
    std::ofstream(logCad) << "antes";
    // The lock date is read beforehand, to prove a run with nothing selected leaves it alone.
    const std::string trava = dm_->Conexao().begin().queryValue("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").asString();
    w.BtnOk->click();
    ASSERT_TRUE(w.UltimoResultado().has_value());
    EXPECT_EQ(w.UltimoResultado()->situacao, generation::SituacaoRemessa::SemSelecao);
    EXPECT_TRUE(msg_.mostrou("Nenhum arquivo selecionado. Marque em \"Selecionar Arquivos\" os arquivos a gerar."));
    EXPECT_FALSE(msg_.mostrou("Arquivos gerados com sucesso."));
    EXPECT_FALSE(fs::exists(pasta + "VORAL_001_03.zip"));
    EXPECT_EQ(test::ler(logCad), "antes") << "no module log is touched";
    EXPECT_EQ(dm_->Conexao().begin().queryValue("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").asString(), trava);
}

TEST_F(DbUGeraArquivos, TitleClickSortsTheResultList) {
    TFrmGeraArquivos& w = abrir();
    // The result list as a run leaves it, in the order the files were reached.
    auto& ds = w.DmGerar().CdsArquivos;
    const std::vector<std::pair<int, std::string>> linhas = {{1, "Orgao.txt"}, {4, "Acao.txt"}, {0, "Empenho.txt"}, {2, "Bem.txt"}};
    // Rows are appended straight to the dataset, out of order; recarregar makes the grid's model
    // read them again.
    for (const auto& [status, arquivo] : linhas) ds.appendRecord({status, arquivo, "Teste", 0, db::Value(), "0 Kb"});
    w.ModeloArquivos()->recarregar();

    // Reads one column top to bottom. Column 0 has no text, so its status is read from UserRole.
    auto coluna = [&](int c) {
        std::vector<std::string> r;
        for (int i = 0; i < w.GridArquivos->model()->rowCount(); ++i)
            r.push_back(w.GridArquivos->model()->index(i, c).data(c == 0 ? Qt::UserRole : Qt::DisplayRole).toString().toStdString());
        return r;
    };
    // A real mouse click in the middle of the file name header sorts by name, ascending.
    const QRect titulo = QRect(w.GridArquivos->horizontalHeader()->sectionViewportPosition(1), 0,
                               w.GridArquivos->horizontalHeader()->sectionSize(1), w.GridArquivos->horizontalHeader()->height());
    test::clicar(w.GridArquivos->horizontalHeader()->viewport(), titulo.center());
    EXPECT_EQ(coluna(1), (std::vector<std::string>{"Acao.txt", "Bem.txt", "Empenho.txt", "Orgao.txt"}));
    // The status column sorts by number: 0, 1, 2, 4.
    w.GridArquivosTitleClick(0);
    EXPECT_EQ(coluna(0), (std::vector<std::string>{"0", "1", "2", "4"}));
}

TEST_F(DbUGeraArquivos, CancelDuringARunStopsItWithoutAZip) {
    TFrmGeraArquivos& w = abrir();
    const std::string pasta = w.EdPasta->text().toStdString();
    const std::string logTrb = validation::CaminhoLogModulo(cfg_, "TRB");
    fs::remove(logTrb);

    // The click lands in the run's message processing once the modules have started.
    bool clicou = false;
    // Re-posts itself while the run is still preparing, so the click lands only once the modules
    // are running.
    std::function<void()> tentar = [&] {
        if (!w.Executando()) return;
        if (!w.DmGerar().EmExecucao()) {
            QTimer::singleShot(0, tentar);
            return;
        }
        clicou = true;
        EXPECT_TRUE(w.BtnCancel->isEnabled());
        w.BtnCancel->click();
    };
    // Posted before BtnOk is clicked, so it fires from inside the run's event processing.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(w.Executando());
        tentar();
    });
    w.BtnOk->click();

    ASSERT_TRUE(clicou);
    // The run says it was cancelled, and nothing else.
    EXPECT_TRUE(msg_.mostrou("Progresso Cancelado"));
    EXPECT_FALSE(msg_.mostrou("Arquivo(s) gerado(s) com erro(s)! \rVerifique o relatório de Log de erros."));
    EXPECT_EQ(msg_.shown.size(), 1u);
    ASSERT_TRUE(w.UltimoResultado().has_value());
    EXPECT_EQ(w.UltimoResultado()->situacao, generation::SituacaoRemessa::Parada);
    for (const auto& e : fs::directory_iterator(pasta))
        EXPECT_NE(e.path().filename().string().rfind(".voral-", 0), 0u) << "working folder left behind";
    // The window opened on January, so this would be the run's archive.
    EXPECT_FALSE(fs::exists(pasta + "VORAL_001_01.zip"));
    EXPECT_FALSE(fs::exists(logTrb)) << "the modules after the stop do not run";
    // No row is left showing the filling status.
    for (int r = 0; r < w.GridArquivos->model()->rowCount(); ++r)
        EXPECT_NE(w.GridArquivos->model()->index(r, 0).data(Qt::UserRole).toInt(), generation::STATUS_PREENCHENDO);
    // The window is idle again: the same button now closes it.
    EXPECT_FALSE(w.Executando());
    EXPECT_TRUE(w.PnSelecao->isEnabled());
    EXPECT_TRUE(w.isVisible());
    w.BtnCancel->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbUGeraArquivos, AnErrorDuringARunIsShownAndThenTheWindowAndTheMainBarComeBack) {
    // Installs the application exception handler over msg_, so an error escaping the run reaches
    // the recorded messages.
    shell::ui::TfrmAppException tratador(msg_);
    tratador.instalar();
    principal_ = std::make_unique<shell::ui::TFrmPrincipalVORAL>(nullptr, msg_);
    // GbPrinc is the main window's button bar, which the run must disable and then give back.
    QWidget* barra = principal_->findChild<QWidget*>("GbPrinc");
    ASSERT_NE(barra, nullptr);

    TFrmGeraArquivos& w = abrir(principal_.get());
    // A folder that cannot be created: a file stands where the folder should be.
    const std::string arquivo = test::tempDir() + nome_ + "-arquivo";
    std::ofstream(arquivo) << "x";
    // Turns automatic folders off so the typed path is used.
    w.CkPastas->click();
    // The path runs through a regular file, so its sub folder cannot be created.
    w.EdPasta->setText(QString::fromStdString(arquivo + "/sub/"));

    bool erroComJanelaOcupada = false, erroComBarraDesligada = false;
    int mensagens = 0;
    // Samples, at each message, whether the window and the main bar were still disabled.
    msg_.aoMostrar = [&](const std::string&) {
        ++mensagens;
        erroComJanelaOcupada = !w.PnSelecao->isEnabled();
        erroComBarraDesligada = !barra->isEnabled();
    };
    w.BtnOk->click();

    EXPECT_GE(mensagens, 1);
    bool falouDaPasta = false;
    for (const auto& s : msg_.shown) falouDaPasta |= s.text.find("sub") != std::string::npos;
    EXPECT_TRUE(falouDaPasta);
    EXPECT_TRUE(erroComJanelaOcupada);
    EXPECT_TRUE(erroComBarraDesligada);
    // The run never reached a result, so none is recorded.
    EXPECT_FALSE(w.UltimoResultado().has_value());
    EXPECT_TRUE(w.PnSelecao->isEnabled());
    EXPECT_TRUE(w.TsSelecao->isEnabled());
    EXPECT_TRUE(barra->isEnabled());
    EXPECT_FALSE(w.Executando());
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<shell::ui::TFrmAguarde*>(t), nullptr);
    // The window works again: a good folder runs.
    w.CkPastas->click();
    w.BtnLimpar->click();
    w.caixa("InexistenciaDocumentoPessoa")->click();
    w.BtnOk->click();
    ASSERT_TRUE(w.UltimoResultado().has_value());
    EXPECT_EQ(w.UltimoResultado()->situacao, generation::SituacaoRemessa::Sucesso);
}

TEST_F(DbUGeraArquivos, MainWindowButtonOpensTheGenerator) {
    shell::ui::TFrmPrincipalVORAL principal(nullptr, msg_);
    // Registers the generator's button, SmGeraTXT, on the main window.
    generation::ui::registrarGeraArquivos(principal, *dm_, *dmTce_, msg_);
    QToolButton* b = principal.botao("SmGeraTXT");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEnabled());

    QString entidade;
    QWidget* pai = nullptr;
    // Runs inside the modal window's event loop. It reads the entity and the parent, then rejects
    // the window so clicar returns.
    QTimer::singleShot(0, [&] {
        auto* j = qobject_cast<TFrmGeraArquivos*>(QApplication::activeModalWidget());
        if (!j) return;
        entidade = j->cbent->currentText();
        pai = j->parentWidget();
        j->reject();
    });
    principal.clicar(QStringLiteral("SmGeraTXT"));
    EXPECT_EQ(entidade, QStringLiteral("001 - Prefeitura Municipal de São Jorge D'Oeste"));
    EXPECT_EQ(pai, &principal);
}

TEST_F(DbUGeraArquivos, EntityWithoutCourtCodeStopsTheListAndNothingRuns) {
    // Entity 1 loses its court code, so opening stops the entity list and names the entity in a
    // warning.
    dm_->Conexao().executeCommitted("UPDATE TABEMPRESA SET CODAUDESP = '' WHERE EMPRESA = 1");
    TFrmGeraArquivos& w = abrir();
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_EQ(msg_.shown[0].text, "A entidade Prefeitura Municipal de São Jorge D'Oeste não possui código do TCE informado em "
                                  "seu cadastro. \r Verifique em Parâmetros, Config. da Entidade!");
    EXPECT_EQ(msg_.shown[0].title, "Atenção");
    EXPECT_EQ(w.cbent->count(), 0);
    EXPECT_TRUE(w.EdPasta->text().isEmpty());

    // With no entity, OK gives its own message and runs nothing.
    msg_.shown.clear();
    w.BtnOk->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "Entidade não possui Código do Órgão do TCE cadastrado no sistema");
    EXPECT_FALSE(w.UltimoResultado().has_value());
    EXPECT_TRUE(w.PnSelecao->isEnabled());
}

TEST(UGeraArquivosTextos, TheMonthQuestionNamesEntityMonthPackageAndTheMonthsTheLockWillClose) {
    using generation::ui::textoConfirmacaoMes;
    const std::string ent = "001 - Prefeitura";
    const std::string inicio = "Confirma a geração de \"Remessa Mensal\" do mês ";
    struct Caso {
        int mes, trava;
        std::string esperado;
    };
    // Month 5 with lock 2 leaves months 3 and 4 open, named as a range, and month 4 with lock 2
    // leaves one, named alone. A lock at or past the month means re-generating a closed month.
    // Lock 0 means no lock, so January up to the month before are named together with this one.
    // Month names appear without the trailing space the combo texts have.
    const Caso casos[] = {
        {5, 2, inicio + "05 - Maio para a entidade 001 - Prefeitura?\r\rAs sequências estão travadas até Fevereiro; os "
                        "meses de Março a Abril ainda não foram gerados. Ao concluir sem erros, a trava de sequências "
                        "fechará também esses meses."},
        {4, 2, inicio + "04 - Abril para a entidade 001 - Prefeitura?\r\rAs sequências estão travadas até Fevereiro; "
                        "Março ainda não foi gerado. Ao concluir sem erros, a trava de sequências fechará também esse "
                        "mês."},
        {2, 5, inicio + "02 - Fevereiro para a entidade 001 - Prefeitura?\r\rAs sequências desta entidade estão "
                        "travadas até Maio: este mês já foi fechado ou enviado ao TCE e será gerado de novo."},
        {5, 5, inicio + "05 - Maio para a entidade 001 - Prefeitura?\r\rAs sequências desta entidade estão travadas "
                        "até Maio: este mês já foi fechado ou enviado ao TCE e será gerado de novo."},
        {3, 0, inicio + "03 - Março para a entidade 001 - Prefeitura?\r\rNenhum mês anterior foi gerado (a entidade "
                        "não tem trava). Ao concluir sem erros, a trava de sequências fechará os meses de Janeiro a "
                        "Fevereiro junto com Março."},
        {12, 10, inicio + "12 - Dezembro para a entidade 001 - Prefeitura?\r\rAs sequências estão travadas até "
                          "Outubro; Novembro ainda não foi gerado. Ao concluir sem erros, a trava de sequências fechará "
                          "também esse mês."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoConfirmacaoMes(ent, c.mes, c.trava, "Remessa Mensal"), c.esperado) << c.mes << "/" << c.trava;
}

TEST_F(DbUGeraArquivos, AMonthNotAfterTheLockIsGeneratedOnlyWhenConfirmed) {
    // Lock at 28 February of the exercise year.
    dm_->Conexao().executeCommitted("UPDATE TABEMPRESA SET TRAVADIARIO = '" + dm_->CadCli().Exercicio() +
                                    "-02-28' WHERE EMPRESA = 1");
    TFrmGeraArquivos& w = abrir();
    w.BtnLimpar->click();
    w.caixa("InexistenciaDocumentoPessoa")->click();

    // May with March and April never generated: the default answer generates nothing.
    w.CbMes->setCurrentIndex(4);
    const std::string pastaMaio = w.EdPasta->text().toStdString();
    // No answer is queued, so the question gets its default answer.
    msg_.shown.clear();
    w.BtnOk->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_TRUE(msg_.shown[0].question);
    EXPECT_NE(msg_.shown[0].text.find("05 - Maio"), std::string::npos);
    EXPECT_NE(msg_.shown[0].text.find("Março a Abril"), std::string::npos);
    EXPECT_FALSE(w.UltimoResultado().has_value());
    EXPECT_FALSE(fs::exists(pastaMaio + "VORAL_001_05.zip"));
    // EXTRACT(MONTH) reads the lock's month, still 2.
    EXPECT_EQ(dm_->Conexao().begin().queryValue("SELECT EXTRACT(MONTH FROM TRAVADIARIO) FROM TABEMPRESA WHERE EMPRESA = 1").asInt(), 2)
        << "the lock did not move";
    EXPECT_TRUE(w.PnSelecao->isEnabled());

    // March, the month after the lock, runs at once.
    w.CbMes->setCurrentIndex(2);
    msg_.shown.clear();
    w.BtnOk->click();
    ASSERT_FALSE(msg_.shown.empty());
    // March follows the lock directly, so no question comes first.
    EXPECT_FALSE(msg_.shown[0].question) << msg_.shown[0].text;
    ASSERT_TRUE(w.UltimoResultado().has_value());
    EXPECT_EQ(w.UltimoResultado()->situacao, generation::SituacaoRemessa::Sucesso);
}

TEST_F(DbUGeraArquivos, ClosingTheWindowDuringARunAsksAndStopsIt) {
    TFrmGeraArquivos& w = abrir();
    bool fechou = false;
    // Waits until the modules are running, then queues Yes for the stop question and closes the
    // window as the title bar would.
    std::function<void()> tentar = [&] {
        if (!w.Executando()) return;
        if (!w.DmGerar().EmExecucao()) {
            QTimer::singleShot(0, tentar);
            return;
        }
        msg_.answers = {Button::Yes};
        fechou = true;
        w.close(); // the title bar's close button
        EXPECT_TRUE(w.isVisible()) << "the window waits for the run to wind down";
    };
    QTimer::singleShot(0, tentar);
    w.BtnOk->click();
    ASSERT_TRUE(fechou);
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_TRUE(msg_.shown[0].question);
    EXPECT_EQ(msg_.shown[0].text, generation::ui::kMsgInterromperGeracao);
    ASSERT_TRUE(w.UltimoResultado().has_value());
    EXPECT_EQ(w.UltimoResultado()->situacao, generation::SituacaoRemessa::Parada);
    EXPECT_FALSE(w.Executando());
    EXPECT_FALSE(w.isVisible()) << "a stopped run closes the window the user closed";
}

TEST_F(DbUGeraArquivos, EscapeAsksBeforeTheResultsAreLost) {
    TFrmGeraArquivos& w = abrir();
    auto escape = [&] {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &k);
    };
    // Nothing to lose: Escape closes as always.
    escape();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(msg_.shown.empty());

    // A second window runs the stub so the grid has rows to lose.
    TFrmGeraArquivos& w2 = abrir();
    w2.BtnLimpar->click();
    w2.caixa("InexistenciaDocumentoPessoa")->click();
    w2.BtnOk->click();
    ASSERT_GT(w2.GridArquivos->model()->rowCount(), 0);
    msg_.shown.clear();
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w2, &k); // default answer: No
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, generation::ui::kMsgDescartarResultados);
    EXPECT_TRUE(w2.isVisible());
    msg_.answers = {Button::Yes};
    // The same key, now answered Yes, closes the window.
    QApplication::sendEvent(&w2, &k);
    EXPECT_FALSE(w2.isVisible());
}

TEST_F(DbUGeraArquivos, FitsALaptopScreenWithTheEntityNameWholeAndTheGridStretching) {
    TFrmGeraArquivos& w = abrir();
    // The larger of the layout's hint and any set minimum; both sizes must fit within 1366 by 700.
    const QSize minimo = w.minimumSizeHint().expandedTo(w.minimumSize());
    EXPECT_LE(minimo.width(), 1366);
    EXPECT_LE(minimo.height(), 700);
    w.resize(1000, 650);
    // Lets the layout apply the new size before widths are read.
    QCoreApplication::processEvents();
    const int gradeAntes = w.GridArquivos->width();
    const int colunaAntes = w.GridArquivos->columnWidth(1);
    w.resize(1366, 700);
    QCoreApplication::processEvents();
    EXPECT_GT(w.GridArquivos->width(), gradeAntes);
    EXPECT_GT(w.GridArquivos->columnWidth(1), colunaAntes) << "the file name column takes the room";
    const QString nome = w.cbent->currentText();
    ASSERT_TRUE(nome.endsWith(QStringLiteral("D'Oeste")));
    // The combo must be wider than the full entity name drawn in its own font.
    EXPECT_GT(w.cbent->width(), w.cbent->fontMetrics().horizontalAdvance(nome)) << "the name is not cut";
}

TEST_F(DbUGeraArquivos, MarkAllShowsWhetherEveryBoxIsChecked) {
    TFrmGeraArquivos& w = abrir();
    w.RzBitBtn2->click();
    w.BtnLimpar->click();
    EXPECT_FALSE(w.CkTodos->isChecked());
    w.CkTodos->click();
    EXPECT_TRUE(w.CkTodos->isChecked());
    QCheckBox* orgao = w.caixa("Orgao");
    ASSERT_NE(orgao, nullptr);
    orgao->click(); // one box off: not all any more
    EXPECT_FALSE(w.CkTodos->isChecked());
    orgao->click(); // on again: all of them
    EXPECT_TRUE(w.CkTodos->isChecked());
    // Every box checked one by one, as a user would: the box says so too.
    w.BtnLimpar->click();
    // Only visible boxes are clicked, as a user can reach no others; CkTodos still ends checked.
    for (QCheckBox* c : w.caixasArquivos())
        if (!c->isHidden() && !c->isChecked()) c->click();
    EXPECT_TRUE(w.CkTodos->isChecked());
}

TEST_F(DbUGeraArquivos, SearchBringsTheFirstHitIntoViewInBold) {
    TFrmGeraArquivos& w = abrir();
    w.RzBitBtn2->click();
    // Page 0 is set first; after typing, the current page must be the one holding the first hit.
    w.PcSelecao->setCurrentIndex(0);
    test::digitar(w.EdPesquisa, QStringLiteral("caixa"));
    QCheckBox* hit = w.caixa("SaldoAnteriorCaixa");
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(w.PcSelecao->currentWidget()->isAncestorOf(hit)) << "the page with the hits is shown";
    EXPECT_TRUE(hit->font().bold());
    // A box that is not a hit keeps the normal weight.
    EXPECT_FALSE(w.caixa("Orgao")->font().bold());
    w.EdPesquisa->clear();
    // Clearing the search removes the bold.
    EXPECT_FALSE(hit->font().bold());
}

TEST_F(DbUGeraArquivos, DoubleClickOpensTheGeneratedFileInTheChosenEditor) {
    TFrmGeraArquivos& w = abrir();
    w.BtnLimpar->click();
    w.caixa("InexistenciaDocumentoPessoa")->click();
    w.BtnOk->click();
    ASSERT_TRUE(w.UltimoResultado().has_value());
    int linha = -1;
    auto* modelo = w.GridArquivos->model();
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->index(r, 1).data().toString() == QStringLiteral("InexistenciaDocumentoPessoa.txt")) linha = r;
    ASSERT_GE(linha, 0);

    // The BLOCO_NOTAS setting names the program used to open a generated file.
    shell::gravarParametro(shell::kSecaoVoral, "BLOCO_NOTAS", "/usr/bin/meu-editor");
    QString programa, arquivo;
    bool abre = true;
    // Replaces starting the program: records what would be opened and returns whether the start
    // worked.
    w.abrirArquivo = [&](const QString& p, const QString& a) {
        programa = p;
        arquivo = a;
        return abre;
    };
    msg_.shown.clear();
    w.GridArquivosDblClick(linha);
    EXPECT_EQ(programa, QStringLiteral("/usr/bin/meu-editor"));
    // The file path is the run's folder plus the file name shown in the grid.
    EXPECT_EQ(arquivo.toStdString(), w.UltimoResultado()->pasta + "InexistenciaDocumentoPessoa.txt");
    EXPECT_TRUE(msg_.shown.empty());

    // A program that does not start is said, not ignored.
    abre = false;
    w.GridArquivosDblClick(linha);
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_NE(msg_.shown[0].text.find("/usr/bin/meu-editor"), std::string::npos);
}
