/*
 * Builds, on its first call, one map from layout file name to generator out of every module's
 * list, and returns that same map on every later call. The function-local static is initialized
 * exactly once, even with concurrent first callers.
 */
#include "generation/Gerador.h"
#include "generation/modules/Modulos.h"

namespace voral::generation {

const std::map<std::string, Gerador>& geradores() {
    static const std::map<std::string, Gerador> todos = [] {
        std::map<std::string, Gerador> m;
        for (auto* lista : {&modulos::geradoresCadastros, &modulos::geradoresContabil,
                            &modulos::geradoresContabilLiquidacao, &modulos::geradoresContabilOutros,
                            &modulos::geradoresContabilOutrosMovimentos, &modulos::geradoresPlanejamentoPPA,
                            &modulos::geradoresPlanejamentoLOA, &modulos::geradoresTesouraria,
                            &modulos::geradoresLicitacoes, &modulos::geradoresContratos,
                            &modulos::geradoresObras, &modulos::geradoresPatrimonioControleTributario})
            for (auto& g : lista()) {
                std::string nome = g.arquivo;
                // emplace keeps the first generator when two lists give the same file name; the
                // later one is dropped.
                m.emplace(std::move(nome), std::move(g));
            }
        return m;
    }();
    return todos;
}

} // namespace voral::generation
