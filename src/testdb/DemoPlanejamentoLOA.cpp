// The rest of the guidelines law's annexes the budget-law files write: the fiscal targets of
// the nominal result and of the debt (items 7 and 8), and the items of the margin for the
// expansion of continuing expenses that the planning data does not fill (3, 5 and 8).
#include "testdb/DemoGerador.h"

#include "db/Decimal.h"

#include <cstdint>
#include <string>

namespace voral::testdb::demo {

namespace {
db::Value reaisLdo(std::int64_t centavos) { return db::Decimal(centavos, 2); }
} // namespace

void gravarPlanejamentoLOA(Modelo& m, Carga& c) {
    const std::string sAno = std::to_string(m.ano);
    struct Meta {
        const char *cod, *nome;
        std::int64_t valor;
        int pib; // thousandths of a per cent
    };
    for (const Meta& x : {Meta{"007", "Dívida Pública Consolidada", 1850000000, 620},
                          Meta{"008", "Dívida Consolidada Líquida", 930000000, 310}})
        c.executa("INSERT INTO LDO_META (ANO, COD, DESCRICAO, VCRRA, VCSTA, VPIBA, VCRRB, VCSTB, VPIBB, VCRRC, VCSTC, VPIBC) "
                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                  {sAno, x.cod, x.nome, reaisLdo(x.valor), reaisLdo(x.valor * 96 / 100), db::Decimal(x.pib, 3),
                   reaisLdo(x.valor * 98 / 100), reaisLdo(x.valor * 91 / 100), db::Decimal(x.pib - 20, 3),
                   reaisLdo(x.valor * 95 / 100), reaisLdo(x.valor * 85 / 100), db::Decimal(x.pib - 40, 3)});
    struct Margem {
        const char *cod, *nome;
        std::int64_t valor;
    };
    for (const Margem& x : {Margem{"003", "Transferências constitucionais", 25000000},
                            Margem{"005", "Redução permanente de despesa", 12000000},
                            Margem{"008", "Margem líquida de expansão de DOCC", 47000000}})
        c.executa("INSERT INTO LDO_MARGEM (ANO, COD, DESCRICAO, VANO1, VANO2, VANO3) VALUES (?,?,?,?,?,?)",
                  {sAno, x.cod, x.nome, reaisLdo(x.valor), reaisLdo(x.valor * 105 / 100), reaisLdo(x.valor * 110 / 100)});
}

} // namespace voral::testdb::demo
