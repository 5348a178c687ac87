#include "app/Gui.h"

#include "platform/Platform.h"
#include "biddings/ui/RegistrarLicitacoes.h"
#include "biddings/ui/TFrmLicitacaoEnvioMes.h"
#include "tesouraria/ui/RegistrarTesouraria.h"
#include "planejamento/ui/RegistrarPlanejamento.h"
#include "envio/ui/TFrmEnvio.h"
#include "daily/ui/TFrmEmpenhosWeb.h"
#include "generation/ui/UGeraArquivos.h"
#include "registers/UDmFontePadraoAtualizar.h"
#include "registers/ui/RegistrarCadastros.h"
#include "registers/ui/TFrmRelacionarFonte.h"
#include "sequences/ui/TFrmAtualizaViewliq.h"
#include "sequences/ui/TFrmSeqGerencia.h"
#include "sequences/ui/TFrmTrava.h"
#include "shell/ConsultaBanco.h"
#include "validation/BaseDados_TCE.h"
#include "validation/ui/PopLog.h"
#include "validation/ui/UInconsistencia.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/ui/EstiloVoral.h"
#include "shell/ui/Traducoes.h"
#include "shell/ui/QtMessagePort.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "shell/ui/TfrmAppException.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace voral::app {
namespace {

// The --ini option, the only one the windows take. Empty when absent.
std::string opcaoIni(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--ini" && i + 1 < argc) return argv[i + 1];
        if (a.rfind("--ini=", 0) == 0) return a.substr(6);
    }
    return {};
}

const char* const kSemTela =
    "Não há tela disponível para abrir a janela principal do VORAL (nenhum DISPLAY ou WAYLAND_DISPLAY, ou a "
    "tela indicada não responde).\n"
    "Abra o programa numa sessão gráfica, ou use um dos comandos de linha (voral --help).\n";

// Qt ends the process when the window system cannot be reached; the user gets a Portuguese
// sentence and an ordinary failure instead of an abort.
void aoMensagemQt(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtFatalMsg) {
        std::fputs(kSemTela, stderr);
        std::fprintf(stderr, "(%s)\n", texto.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

} // namespace

int runGui(int argc, char** argv) {
    if (!platform::graphicalDisplayAvailable()) {
        std::fputs(kSemTela, stderr);
        return 1;
    }
    qInstallMessageHandler(aoMensagemQt);
    shell::ui::VoralApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORAL 2019"));
    QApplication::setOrganizationName(QStringLiteral("VORAL"));
    shell::ui::aplicarAparencia(app);
    shell::ui::carregarTraducoes(app);

    shell::ui::QtMessagePort mensagens;
    shell::ui::TfrmAppException tratador(mensagens);
    tratador.instalar();

    if (const std::string ini = opcaoIni(argc, argv); !ini.empty()) {
        if (!platform::fileExists(ini)) {
            mensagens.showMessage("Arquivo de configuração não encontrado: " + ini, shell::DialogType::Error, "Erro");
            return 1;
        }
        shell::setConfigFileOverride(platform::absolutePath(ini));
    }

    // The data module first; when it cannot connect, the error is shown and the window still
    // opens without data.
    std::unique_ptr<shell::TDM> dm;
    tratador.reconectar = [&dm] {
        if (dm) dm->Reconectar();
    };
    bool encerrar = false;
    tratador.terminar = [&encerrar] {
        encerrar = true;
        QCoreApplication::exit(1);
    };
    try {
        dm = std::make_unique<shell::TDM>(mensagens);
        dm->DataModuleCreate();
    } catch (const shell::EncerrarAplicacao&) {
        return 1;
    } catch (const std::exception& e) {
        tratador.AppException(e);
    }
    if (encerrar) return 1;

    shell::ui::TFrmPrincipalVORAL janela(dm.get(), mensagens);
    // The updater of the court's standard sources, run by the first show when they are outdated.
    std::unique_ptr<registers::TDmFontePadraoAtualizar> DmFontePadraoAtualizar;
    // The court-side data module: the log of errors and the look-ups the generators share.
    std::unique_ptr<validation::TDM_TCE> DM_TCE;
    std::unique_ptr<shell::ConsultaParametrosBanco> consulta;
    if (dm) {
        DmFontePadraoAtualizar = std::make_unique<registers::TDmFontePadraoAtualizar>(*dm);
        janela.atualizarFontes = [&DmFontePadraoAtualizar] { DmFontePadraoAtualizar->ExecutarScripts(); };
        DM_TCE = std::make_unique<validation::TDM_TCE>(*dm, [] { QApplication::processEvents(); });
        if (dm->ConexaoAberta()) DM_TCE->MEXER = dm->CadCli().Exercicio();
        consulta = std::make_unique<shell::ConsultaParametrosBanco>(
            dm->Config(), [&dm](const std::string& a, const std::string& t) { return dm->CadCli().FiltraDB(a, t); });
        generation::ui::registrarGeraArquivos(janela, *dm, *DM_TCE, mensagens);
        daily::ui::registrarEmpenhosWeb(janela, *dm, *DM_TCE, mensagens);
        validation::ui::registrarPopLog(janela, *DM_TCE, mensagens);
        validation::ui::registrarInconsistencia(janela, *DM_TCE, mensagens);
        sequences::ui::registrarTrava(janela, *dm, mensagens);
        sequences::ui::registrarAtualizaViewliq(janela, *dm, mensagens);
        sequences::ui::registrarSeqGerencia(janela, *dm, mensagens);
        registers::ui::registrarCadastros(janela, *dm, mensagens, consulta.get());
        biddings::ui::registrarEnvioLicitacao(janela, *dm, mensagens);
        envio::ui::registrarEnvio(janela, *dm, mensagens, consulta.get());
        biddings::ui::registrarAjustesLicitacao(janela, *dm, mensagens);
        tesouraria::ui::registrarDocumentosFinanceiros(janela, *dm, mensagens);
        planejamento::ui::registrarAjustesPlanejamento(janela, *dm, mensagens);
        janela.registrarJanela("SbRelacFonte", [&](QWidget* pai) -> QWidget* {
            return new registers::ui::TFrmRelacionarFonte(dm->Conexao(), mensagens, DmFontePadraoAtualizar.get(),
                                                         consulta.get(), pai);
        });
    }
    // Without a window manager "maximised" means nothing: cover the work area first.
    if (QScreen* tela = QGuiApplication::primaryScreen()) janela.setGeometry(tela->availableGeometry());
    janela.showMaximized();
    const int rc = QApplication::exec();
    return encerrar ? 1 : rc;
}

} // namespace voral::app
