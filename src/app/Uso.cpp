#include "app/Uso.h"

#include "platform/Interrupcao.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"

#include <iostream>

namespace voral::app {

std::string entidadeDaOpcao(const std::optional<std::string>& valor) {
    if (!valor || valor->empty()) throw UsoInvalido("Informe a entidade com --entidade N (como 001).");
    try {
        return shell::numeroEntidade(*valor);
    } catch (const std::invalid_argument& e) {
        throw UsoInvalido(e.what());
    }
}

Interrompido::Interrompido() : std::runtime_error("Execução interrompida a pedido do usuário.") {}

void abrirBase(shell::TDM& dm) {
    platform::instalarTratadorInterrupcao();
    dm.DataModuleCreate();
    platform::instalarTratadorInterrupcao();
}

void verificarInterrupcao() {
    if (platform::interrupcaoSolicitada()) throw Interrompido();
}

int saidaFinal(int codigo, const std::string& oQueFicou) {
    if (!platform::interrupcaoSolicitada()) return codigo;
    // The command says what its run kept; the general sentence is only for the others.
    static bool avisado = false;
    if (avisado) return platform::codigoSaidaInterrupcao();
    avisado = true;
    std::cerr << "Interrompido (" << (platform::sinalInterrupcao() == 2 ? "Ctrl-C" : "sinal de término")
              << "): " << oQueFicou << "\n";
    return platform::codigoSaidaInterrupcao();
}

} // namespace voral::app
