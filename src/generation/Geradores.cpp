#include "generation/Gerador.h"
#include "generation/modules/Modulos.h"

namespace voral::generation {

const std::map<std::string, Gerador>& geradores() {
    static const std::map<std::string, Gerador> todos = [] {
        std::map<std::string, Gerador> m;
        auto incluir = [&](std::vector<Gerador> lista) {
            for (auto& g : lista) {
                std::string nome = g.arquivo;
                m.emplace(std::move(nome), std::move(g));
            }
        };
        incluir(modulos::geradoresCadastros());
        incluir(modulos::geradoresContabil());
        incluir(modulos::geradoresContabilLiquidacao());
        return m;
    }();
    return todos;
}

} // namespace voral::generation
