// What the budget-law files read beyond the planning data: the rest of the guidelines law's
// annexes (the fiscal targets of items 7 and 8, the margin's items 3, 5 and 8), a monetary
// update of an allocation in February, and a March decree authorised by a law of its own (an
// additional-credit law besides the budget law, registered like the others).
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

    // The monetary update has no decree: the checks of the month's credits do not count it.
    {
        const db::Value ficha = c.tr().queryValue("SELECT FIRST 1 D.FICHA FROM DESDIS D WHERE D.EMPRESA = 1 AND "
                                                  "D.EXTRA = 'N' AND D.DOTAC > 0 ORDER BY D.FICHA");
        const db::Value seq = c.tr().queryValue("SELECT COALESCE(MAX(SEQ), 0) + 1 FROM DESALD");
        if (!ficha.isNull())
            c.executa("INSERT INTO DESALD (SEQ, FICHA, DECRETO, IE, VALOR, DTLAN, NLANC) VALUES (?, ?, NULL, 1, ?, ?, -1)",
                      {seq, ficha, reaisLdo(150000), data(dia(m.ano, 2, 14))});
    }
    // The last decree of the first quarter under the budget law that adds to the budget (not a
    // mere transfer between allocations) goes under a law of its own.
    db::Value decreto;
    {
        db::Cursor d = c.tr().query("SELECT FIRST 1 C.DECRETO FROM CADDECRETO C WHERE C.DTLAN < ? AND C.LEI = ? AND "
                                    "(SELECT SUM(A.VALOR) FROM DESALD A WHERE A.DECRETO = C.DECRETO) <> 0 "
                                    "ORDER BY C.DTLAN DESC, C.DECRETO DESC",
                                    {data(dia(m.ano, 4, 1)), m.leiOrcamento});
        if (d.next()) decreto = d[0];
    }
    if (!decreto.isNull())
        c.executa("UPDATE CADDECRETO SET LEI = ?, DTLEI = ? WHERE DECRETO = ?",
                  {std::to_string(2128 + (m.ano - 2025) * 11), data(dia(m.ano, 2, 20)), decreto});
}

} // namespace voral::testdb::demo
