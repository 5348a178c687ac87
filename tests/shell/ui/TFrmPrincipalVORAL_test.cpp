#include "shell/ui/TFrmPrincipalVORAL.h"

#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/ConsultaBanco.h"
#include "shell/ui/BaseJanela.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace voral;
using shell::Button;
using shell::RecordingMessagePort;
using shell::ui::TFrmPrincipalVORAL;

namespace {

const char* const kAvisoMetas =
    "A partir de 2015, a avalidação de metas e ações deve ser informado no módulo PPA.\r\r"
    "Formulário: Módulo PPA >> Menu LDO >> Evolução dos Indicadores e Ações (Acumulado). \r\r"
    "OBS: Configurar este formulário como Tipo de Execução da LDO = \"ANUAL\". ";

// The main window without data, as after a failed start-up; its end of the application is
// only counted.
struct Janela {
    RecordingMessagePort port;
    TFrmPrincipalVORAL w{nullptr, port};
    int terminou = 0;
    Janela() { w.Terminar = [this] { ++terminou; }; }

    QWidget* parte(const char* nome) { return w.findChild<QWidget*>(nome); }
    bool pcenterVisivel() {
        QWidget* p = parte("PCenter");
        return p->isVisibleTo(&w);
    }
};

// A working window that counts its creations.
TFrmPrincipalVORAL::FabricaJanela fabricaMdi(int& criadas, std::vector<QPointer<QWidget>>& janelas) {
    return [&criadas, &janelas](QWidget*) -> QWidget* {
        auto* j = new QWidget;
        j->setObjectName(QStringLiteral("Filho%1").arg(++criadas));
        janelas.emplace_back(j);
        return j;
    };
}

} // namespace

TEST(TFrmPrincipalVORAL, SidePanelsKeepACentredAreaOf1024Pixels) {
    struct Caso {
        int largura, lado;
    };
    // (width - 1024) / 2 rounded; a window narrower than the area has no side panels.
    const Caso casos[] = {{1200, 88}, {1366, 171}, {1025, 1}, {1024, 0}, {1920, 448}, {900, 0}};
    Janela j;
    j.w.show();
    for (const auto& c : casos) {
        j.w.resize(c.largura, 700);
        QApplication::processEvents();
        ASSERT_EQ(j.w.width(), c.largura);
        EXPECT_EQ(j.parte("PLeft")->width(), c.lado) << c.largura;
        EXPECT_EQ(j.parte("PRight")->width(), c.lado) << c.largura;
    }
}

TEST(TFrmPrincipalVORAL, OpeningAWorkingWindowReplacesTheOpenOne) {
    Janela j;
    int criadas = 0;
    std::vector<QPointer<QWidget>> janelas;
    j.w.registrarJanela("SmEntidades", fabricaMdi(criadas, janelas));
    j.w.registrarJanela("BtnEnvioTCE", fabricaMdi(criadas, janelas));
    j.w.show();
    EXPECT_TRUE(j.pcenterVisivel());

    for (const char* b : {"SmEntidades", "SmEntidades", "BtnEnvioTCE", "SmEntidades"}) {
        j.w.botao(b)->click();
        QApplication::processEvents();
        const auto filhos = j.w.mdiArea()->subWindowList();
        ASSERT_EQ(filhos.size(), 1) << b;
        EXPECT_EQ(filhos.front()->widget(), janelas.back().data());
        EXPECT_TRUE(filhos.front()->isMaximized());
        EXPECT_FALSE(j.pcenterVisivel());
    }
    EXPECT_EQ(criadas, 4);
    for (std::size_t i = 0; i + 1 < janelas.size(); ++i) EXPECT_TRUE(janelas[i].isNull()) << "window " << i << " was freed";
    EXPECT_TRUE(j.port.shown.empty());
}

TEST(TFrmPrincipalVORAL, ExitButtonClosesTheWorkingWindowFirstThenAsks) {
    Janela j;
    int criadas = 0;
    std::vector<QPointer<QWidget>> janelas;
    j.w.registrarJanela("SmEntidades", fabricaMdi(criadas, janelas));
    j.w.show();
    j.w.botao("SmEntidades")->click();
    QApplication::processEvents();
    ASSERT_EQ(j.w.mdiArea()->subWindowList().size(), 1);

    QToolButton* sair = j.w.findChild<QToolButton*>("SbSair");
    ASSERT_NE(sair, nullptr);
    sair->click();
    QApplication::processEvents();
    EXPECT_TRUE(j.w.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(janelas.front().isNull());
    EXPECT_TRUE(j.pcenterVisivel());
    EXPECT_TRUE(j.port.shown.empty()) << "closing the child asks nothing";
    EXPECT_EQ(j.terminou, 0);

    // No working window: the question. No (the default, also when the box is dismissed)
    // keeps the program; Yes ends it.
    sair->click(); // no scripted answer: the default button
    j.port.answers = {Button::No, Button::Yes};
    sair->click();
    EXPECT_EQ(j.terminou, 0);
    sair->click();
    EXPECT_EQ(j.terminou, 1);
    ASSERT_EQ(j.port.shown.size(), 3u);
    for (const auto& s : j.port.shown) {
        EXPECT_TRUE(s.question);
        EXPECT_EQ(s.text, "Deseja sair do Sistema?");
        EXPECT_EQ(s.title, "Atenção");
    }
}

TEST(TFrmPrincipalVORAL, ButtonsOfWindowsNotYetBuiltAreDisabledAndSaySo) {
    Janela j;
    const std::string aviso = TFrmPrincipalVORAL::kIndisponivel;
    struct Caso {
        const char* botao;
        const char* dica; // as the table gives it
    };
    const Caso casos[] = {
        {"SmGeraTXT", "Gerar os arquivos de remessa \"Abertura de Exercício\" e \"Movimento Mensal\""},
        {"SmLogErros", "Relatório de erros."},
        {"SbSeq", "Gerencie o último número sequencial de um determinado arquivo armazenado no SIM-AM.\rCaso o último "
                  "número de sequência da base seja diferente do SIM-AM, informe o número do site para o mês "
                  "correspondente."},
        {"SmEntidades", ""},
        {"SbRec", "Manutenção de Receitas.\rPreencher Nº de Documento e Tipo de Documento Financeiro por Grid."},
    };
    for (const auto& c : casos) {
        QToolButton* b = j.w.botao(c.botao);
        ASSERT_NE(b, nullptr) << c.botao;
        EXPECT_FALSE(b->isEnabled()) << c.botao;
        const std::string dica = j.w.dica(c.botao).toStdString();
        EXPECT_TRUE(dica.ends_with(aviso)) << c.botao << ": " << dica;
        EXPECT_TRUE(dica.starts_with(c.dica)) << c.botao;
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    // A disabled button does nothing when clicked.
    j.w.botao("SmGeraTXT")->click();
    EXPECT_TRUE(j.port.shown.empty());

    // Registering the window makes the button work and gives back its own hint.
    int abertas = 0;
    j.w.registrarJanela("SmGeraTXT", [&abertas](QWidget* pai) -> QWidget* {
        ++abertas;
        auto* d = new QDialog(pai);
        QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
        return d;
    });
    EXPECT_TRUE(j.w.botao("SmGeraTXT")->isEnabled());
    EXPECT_EQ(j.w.dica("SmGeraTXT").toStdString(), casos[0].dica);
    j.w.botao("SmGeraTXT")->click();
    EXPECT_EQ(abertas, 1);

    // The two windows that exist answer.
    EXPECT_TRUE(j.w.botao("sbNotas")->isEnabled());
    EXPECT_TRUE(j.w.botao("SbAcaoApura")->isEnabled());
}

TEST(TFrmPrincipalVORAL, GroupsButtonsAndCaptionsOfTheBar) {
    Janela j;
    struct Caso {
        const char* grupo;
        const char* botao;
        const char* caption;
        bool oculto;
    };
    const Caso casos[] = {
        {"GrGerar", "SmGeraTXT", "Gerador Mensal", false},   {"GrGerar", "SbIncons", "Inconsistências", false},
        {"GrConfig", "sbNotas", "Bloco de Notas", false},      {"GrCad", "SbOrgaoOficial", "Órgão Oficial", false},
        {"GrPlan", "SbIndExercicioAnterior", "Ind. Exerc. Ant.", true},
        {"GrPlan", "SbAcaoApura", "Meta Física Realiz.", false}, {"GrPat", "SbAlteraPat", "Alter. Patrimônio", false},
        {"GrLic", "SbLicitacaoSitua", "Situa. Licitação", true}, {"GrCont", "SbTransf", "&Transferência", false},
    };
    for (const auto& c : casos) {
        QToolButton* b = j.w.botao(c.botao);
        ASSERT_NE(b, nullptr) << c.botao;
        EXPECT_EQ(b->text().toStdString(), c.caption);
        EXPECT_EQ(b->isHidden(), c.oculto) << c.botao;
        QWidget* grupo = j.w.findChild<QWidget*>(c.grupo);
        ASSERT_NE(grupo, nullptr) << c.grupo;
        EXPECT_TRUE(grupo->isAncestorOf(b)) << c.botao << " in " << c.grupo;
    }

    j.w.FormShow();
    EXPECT_TRUE(j.w.grupoAberto("GrGerar"));
    for (const char* g : {"GrConfig", "GrCad", "GrPlan", "GrPat", "GrLic", "GrCont"}) EXPECT_FALSE(j.w.grupoAberto(g)) << g;
    EXPECT_EQ(j.w.botao("SbAtualizaViewliq")->text(), QStringLiteral("  Atualizar Seq.  \n  Arquivos     "));
    EXPECT_EQ(j.w.botao("SbRelacFonte")->text(), QStringLiteral("Relacionar             \n  Fontes               "));

    // Exclusive bar: opening a group closes the open one.
    j.w.findChild<QAbstractButton*>("GrCadCabecalho")->click();
    EXPECT_TRUE(j.w.grupoAberto("GrCad"));
    EXPECT_FALSE(j.w.grupoAberto("GrGerar"));
    EXPECT_TRUE(j.w.botao("SbIndExercicioAnterior")->isHidden()) << "nothing makes a hidden button visible";
    EXPECT_FALSE(j.w.botao("SbIncons")->isHidden()) << "the check before sending is within reach";
}

TEST(TFrmPrincipalVORAL, CaptionNamesTheInstalledProgramWhenItsFileIsBesideIt) {
    namespace fs = std::filesystem;
    const std::string pasta = test::tempDir() + "exe-legenda/";
    fs::create_directories(pasta);
    platform::setExecutableDirForTesting(pasta);
    {
        Janela j;
        EXPECT_EQ(j.w.windowTitle().toStdString(), TFrmPrincipalVORAL::kCaptionPadrao);
    }
    const std::string arquivo = pasta + "voral2019.exe";
    std::ofstream(arquivo) << "x";
    const QDateTime quando(QDate(2019, 3, 15), QTime(10, 20, 30));
    const auto sys = std::chrono::system_clock::time_point(std::chrono::milliseconds(quando.toMSecsSinceEpoch()));
    fs::last_write_time(arquivo, std::chrono::file_clock::from_sys(sys));
    {
        Janela j;
        EXPECT_EQ(j.w.windowTitle().toStdString(), "KOVA 8.0 - MÓDULO VORAL - Atualizado dia 15/03/2019 10:20:30   Versão : " +
                                                       shell::GetBuildInfo());
    }
    platform::setExecutableDirForTesting(std::nullopt);
}

TEST(TFrmPrincipalVORAL, PlanningAdviceFrom2015OnInsteadOfTheWindow) {
    struct Caso {
        int ano;
        bool aviso;
    };
    for (const Caso c : {Caso{2015, true}, Caso{2023, true}, Caso{2014, false}}) {
        test::OpcoesBaseJanela o;
        o.ano = c.ano;
        const auto cfg = test::criarBaseJanela("metas" + std::to_string(c.ano), o);
        RecordingMessagePort port;
        shell::TDM dm(port, cfg);
        dm.DataModuleCreate();
        TFrmPrincipalVORAL w(&dm, port);
        w.Terminar = [] {};
        w.FormShow();
        ASSERT_EQ(w.MEXER(), std::to_string(c.ano));
        port.shown.clear();

        int abertas = 0;
        w.registrarJanela("SbAcaoApura", [&abertas](QWidget* pai) -> QWidget* {
            ++abertas;
            auto* d = new QDialog(pai);
            QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
            return d;
        });
        w.botao("SbAcaoApura")->click();
        if (c.aviso) {
            ASSERT_EQ(port.shown.size(), 1u) << c.ano;
            EXPECT_EQ(port.shown[0].text, kAvisoMetas);
            EXPECT_EQ(port.shown[0].type, shell::DialogType::Information);
            EXPECT_EQ(abertas, 0) << c.ano;
        } else {
            EXPECT_TRUE(port.shown.empty()) << c.ano;
            EXPECT_EQ(abertas, 1) << c.ano;
        }
    }
}

TEST(TFrmPrincipalVORAL, FirstShowReadsTheEntityAndChecksTheSources) {
    struct Caso {
        const char* nome;
        int ano;
        std::set<std::string> fontes;
        bool vinculo;
        bool avisoVinculo;
        bool atualiza;
    };
    auto sem = [](const std::string& f) {
        auto s = test::kFontesMarcadoras;
        s.erase(f);
        return s;
    };
    const Caso casos[] = {
        {"completa", 2023, test::kFontesMarcadoras, true, false, false},
        {"sem1057", 2023, sem("1057"), true, false, true},
        {"sem1036em2020", 2020, sem("1036"), true, false, false},
        {"semvinculo", 2023, test::kFontesMarcadoras, false, true, false},
    };
    for (const auto& c : casos) {
        test::OpcoesBaseJanela o;
        o.ano = c.ano;
        o.fontes = c.fontes;
        o.vinculoTce = c.vinculo;
        const auto cfg = test::criarBaseJanela(std::string("mostra-") + c.nome, o);
        RecordingMessagePort port;
        shell::TDM dm(port, cfg);
        dm.DataModuleCreate();
        TFrmPrincipalVORAL w(&dm, port);
        int atualizacoes = 0;
        w.atualizarFontes = [&atualizacoes] { ++atualizacoes; };
        w.FormShow();

        EXPECT_EQ(w.findChild<QLabel*>("Exerc")->text().toStdString(), "EXERC:" + std::to_string(c.ano)) << c.nome;
        EXPECT_EQ(w.findChild<QLabel*>("CLI")->text(), QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
        EXPECT_EQ(w.findChild<QLabel*>("vrs")->text().toStdString(), "VRS: " + shell::GetBuildInfo());

        std::vector<std::string> esperadas;
        if (c.avisoVinculo) esperadas.push_back("Código de Aplicação X Fonte TCE");
        if (c.atualiza) esperadas.push_back("Aviso");
        std::vector<std::string> titulos;
        for (const auto& s : port.shown) titulos.push_back(s.title);
        EXPECT_EQ(titulos, esperadas) << c.nome;
        if (c.avisoVinculo) {
            EXPECT_EQ(port.shown.front().text, "Existe(m) código(s) de aplicação não relacionado com a fonte do TCE");
        }
        if (c.atualiza) {
            EXPECT_EQ(port.shown.back().text,
                      "Fontes do SIM AM desatualizadas!\rO sistema irá executar a atualização das Fontes do SIM AM.");
        }
        EXPECT_EQ(atualizacoes, c.atualiza ? 1 : 0) << c.nome;
    }
}

TEST(TFrmPrincipalVORAL, StatusBarTextStandsStillAndFitsALaptopScreen) {
    Janela j;
    QWidget* texto = j.parte("StsTexto");
    ASSERT_NE(texto, nullptr);
    // Nothing wakes the program up to move it while it sits idle.
    for (QTimer* t : texto->findChildren<QTimer*>()) EXPECT_FALSE(t->isActive());
    j.w.resize(1366, 740);
    j.w.show();
    QCoreApplication::processEvents();
    const QString tudo = texto->toolTip();
    EXPECT_FALSE(tudo.isEmpty()) << "the whole text is in the hint";
    EXPECT_GE(texto->width(), texto->fontMetrics().horizontalAdvance(tudo))
        << "at 1366 pixels the text is not cut";
    // The entity's name beside it is not cut either.
    auto* cli = j.w.findChild<QLabel*>("CLI");
    ASSERT_NE(cli, nullptr);
    cli->setText(QStringLiteral("Prefeitura Municipal de São Jorge D'Oeste"));
    QCoreApplication::processEvents();
    EXPECT_GE(cli->width(), cli->sizeHint().width());
}
