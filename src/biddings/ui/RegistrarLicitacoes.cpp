/*
 * Registers three window factories on the main window, keyed by button name. The opinion and
 * situation windows read the database exercise each time one is opened and build nothing when it
 * cannot be read as a number. The item record window needs no year.
 */
#include "biddings/ui/RegistrarLicitacoes.h"

#include "biddings/ui/TFrmCorrigirParecerLicitacao.h"
#include "biddings/ui/TFrmLicitacaoItemFicha.h"
#include "biddings/ui/TFrmLicitacaoSitua.h"
#include "shell/BaseDados.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <optional>

namespace voral::biddings::ui {

namespace {

// The exercise as it is when the window opens.
std::optional<int> exercicio(shell::TDM& dm, shell::MessagePort& msg) {
    try {
        // std::stoi reads leading digits, so "2024" gives 2024; text it cannot read throws, and
        // that exception lands in the catch below.
        return std::stoi(dm.CadCli().Exercicio());
    } catch (const std::exception&) {
        msg.showMessage("O exercício da base de dados não foi encontrado.", shell::DialogType::Warning, "Aviso");
        return std::nullopt;
    }
}

} // namespace

void registrarAjustesLicitacao(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg) {
    // The lambdas keep `dm` and `msg` by reference, so both must outlive every later call of the
    // registered factory.
    janela.registrarJanela(QStringLiteral("sbAjustes"), [&dm, &msg](QWidget* pai) -> QWidget* {
        const auto ano = exercicio(dm, msg);
        return ano ? new TFrmCorrigirParecerLicitacao(dm.Conexao(), msg, *ano, pai) : nullptr;
    });
    janela.registrarJanela(QStringLiteral("SbLicitacaoSitua"), [&dm, &msg](QWidget* pai) -> QWidget* {
        const auto ano = exercicio(dm, msg);
        return ano ? new TFrmLicitacaoSitua(dm.Conexao(), msg, *ano, pai) : nullptr;
    });
    janela.registrarJanela(QStringLiteral("SbLicitacaoFicha"), [&dm, &msg](QWidget* pai) -> QWidget* {
        return new TFrmLicitacaoItemFicha(dm.Conexao(), msg, pai);
    });
}

} // namespace voral::biddings::ui
