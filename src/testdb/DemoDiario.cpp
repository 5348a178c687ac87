// What the daily package of a week of March needs beyond the monthly data: the purchases of
// the month carry the product's execution type of a purchase (8), so that the daily bidding
// file classifies their object instead of reporting it missing.
#include "testdb/DemoGerador.h"

namespace voral::testdb::demo {

void gravarDiario(Modelo& m, Carga& c) {
    c.executa("UPDATE CADLIC SET EXECUCAO_OBRA = 8 WHERE COALESCE(OBRA, 'N') <> 'S' AND COALESCE(EXECUCAO_OBRA, 0) = 0 "
              "AND DATAE BETWEEN ? AND ? AND EMPRESA = 1",
              {db::Date{m.ano, 3, 1}, db::Date{m.ano, 3, 31}});
}

} // namespace voral::testdb::demo
