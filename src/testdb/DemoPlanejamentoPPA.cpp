// The multi-year plan's movements that the budget part of the demo leaves out, so that every
// file of the plan writes lines in the demo quarter: the March alteration law also excludes a
// goal and the action reported under the health plan, and alters an action without correlation.
// Written after the plan itself, in the same load.
#include "testdb/DemoGerador.h"

namespace voral::testdb::demo {

void gravarPlanejamentoPPA(const Modelo&, Carga& c) {
    // Law 3 is the alteration of March (see the plan in DemoOrcamento.cpp).
    c.executa("INSERT INTO PPA_METAALT (CODALT, CODMETA, CODPROG, CODLEI, SITUACAO, TIPO_LANC, INDICER, INDICEF, ANO1, ANO2, "
              "ANO3, ANO4) SELECT 2, CODMETA, CODPROG, 3, 'EX', 'AL', 0, 0, 0, 0, 0, 0 FROM PPA_METAS WHERE CODMETA = 7");
    c.executa("INSERT INTO PPA_ACAOALT (CODALT, CODACAO, CODPROG, CODLEI, SITUACAO, META1, META2, META3, META4, ANO1, ANO2, "
              "ANO3, ANO4) SELECT FIRST 1 3, CODACAO, CODPROG, 3, 'EX', 0, 0, 0, 0, 0, 0, 0, 0 FROM PPA_ACOES "
              "WHERE CODLEI_DIVERSAS IS NOT NULL AND TIPO_LANC = 'NV' ORDER BY CODACAO");
    // ...and alters an action of the prefecture that the guidelines leave out (an action without
    // correlation), which March numbers after January's.
    c.executa("INSERT INTO PPA_ACAOALT (CODALT, CODACAO, CODPROG, CODLEI, SITUACAO, META1, META2, META3, META4, ANO1, ANO2, "
              "ANO3, ANO4) SELECT FIRST 1 4, A.CODACAO, A.CODPROG, 3, 'AL', 0, 0, 0, 0, 0, 0, 0, 0 FROM PPA_ACOES A "
              "INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG WHERE B.PPA <> B.LDO AND A.CODLEI_DIVERSAS IS NULL "
              "AND A.EMPRESA = 1 ORDER BY A.CODACAO");
}

} // namespace voral::testdb::demo
