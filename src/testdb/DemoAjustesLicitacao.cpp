// What the bidding adjustment windows need besides the year's purchases: biddings of the
// previous year still under way, which the opening-package marks list. Each is a copy of one of
// the year's biddings (its items and opinion too) moved a year back; none is marked, so no
// remittance of the demo quarter changes.
#include "testdb/DemoGerador.h"

#include <algorithm>
#include <string>

namespace voral::testdb::demo {

void gravarAjustesLicitacao(Modelo& m, Carga& c) {
    int ultimo = 0;
    for (const auto& l : m.licitacoes) ultimo = std::max(ultimo, l.numlic);
    const std::string anterior = std::to_string(m.ano - 1);
    int feitas = 0;
    for (const auto& l : m.licitacoes) {
        if (feitas == 3) break;
        if (l.comp != "3" && l.comp != "1") continue;
        const int n = ultimo + 10 + feitas;
        const int numpro = 800 + feitas;
        ++feitas;
        c.executa("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, LICIT, DATAE, DTENV, DTREAL, DTHOM, COMP, DISCR, "
                  "DISCR7, DISCR9, VALOR, PROCESSO, REGISTROPRECO, EXECUCAO_OBRA, OBRA, CHAMADAPUB, PRAZOEX, EMPRESA) "
                  "SELECT ?, ?, ?, ?, MODLIC, LICIT, DATEADD(-1 YEAR TO DATAE), DATEADD(-1 YEAR TO DTENV), "
                  "DATEADD(-1 YEAR TO DTREAL), DATEADD(-1 YEAR TO DTHOM), COMP, DISCR, DISCR7, DISCR9, VALOR, ?, "
                  "REGISTROPRECO, EXECUCAO_OBRA, OBRA, CHAMADAPUB, PRAZOEX, EMPRESA FROM CADLIC WHERE NUMLIC = ?",
                  {n, "000" + std::to_string(numpro) + "/" + anterior.substr(2), numpro, anterior,
                   std::to_string(numpro) + "/" + anterior, l.numlic});
        c.executa("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, FICHA, ELEMENTO, DESDOBRO) SELECT ?, ITEM, LOTELIC, "
                  "CADPRO, FICHA, ELEMENTO, DESDOBRO FROM CADPROLIC WHERE NUMLIC = ?",
                  {n, l.numlic});
        c.executa("INSERT INTO PARECERLIC (NUMLIC, SESSAO, CODPARECER, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, "
                  "PARECERRESPTPDOC) SELECT ?, SESSAO, CODPARECER, PARECER, DATEADD(-1 YEAR TO PARECERDT), PARECERRESP, "
                  "PARECERRESPDOC, PARECERRESPTPDOC FROM PARECERLIC WHERE NUMLIC = ?",
                  {n, l.numlic});
    }
}

} // namespace voral::testdb::demo
