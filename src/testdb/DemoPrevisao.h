#pragma once
// Revenue forecast updates of the demo exercise: the budget registers (RECALP) and the
// journal (the additional forecast) both take them from here, so that they agree.
#include "testdb/DemoGerador.h"

#include <cstdint>
#include <vector>

namespace voral::testdb::demo {

struct AlteracaoPrevisao {
    int nlanc;
    int ficha; // FichaReceita::ficha
    Dia data;
    std::int64_t valor;
    int tipoTce;
};

// Revenues collected above their forecast get it raised once, in June to October.
std::vector<AlteracaoPrevisao> alteracoesDaPrevisao(const Modelo& m);

} // namespace voral::testdb::demo
