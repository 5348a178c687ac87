// Demo data of the public works, assets, internal control and revenue files that the other
// parts of the demo leave out: the court's asset grouping table of the TABDEF folder, the detail
// code of the last asset type, and the deliberate faults of April.
#include "db/DataPacket.h"
#include "db/Dataset.h"
#include "testdb/DemoGerador.h"
#include "testdb/DemoObras.h"

#include <cstdint>
#include <filesystem>

namespace voral::testdb {

namespace demo {

void gravarObras(Modelo& m, Carga& c) {
    if (!m.completo) return; // the previous exercise needs none of it
    // "Bens a classificar" gets its court detail code: a type without one fails the asset file
    // of every month, whatever was acquired.
    c.executa("UPDATE PT_CADTIP SET CODIGO_TCE_TIP = 15 WHERE CODIGO_TIP = 6 AND CODIGO_TCE_TIP IS NULL");

    // April's faults: a construction work registered without any inspector (the technical
    // responsibility check refuses it), and an asset on an account the court's category table
    // does not have (its category would go out empty).
    const int sequencial = static_cast<int>(m.obras.size()) + 2;
    c.executa("INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DATA, DATAINI, ANO, DESCRICAO, QUANT, UNIDADE, VALOR, "
              "PRAZO, CATEGORIA, TIPO, REG_EXEC, COD_TCE) VALUES (?, ?, 1, ?, ?, ?, 'Drenagem pluvial da Rua Sete', 420, "
              "'02 - Metro quadrado', 380000, 120, '2 - Infraestrutura', '05|101', '01 - Execução direta', '4125209')",
              {sequencial, std::to_string(sequencial) + "/" + std::to_string(m.ano), data(dia(m.ano, 4, 8)),
               data(dia(m.ano, 4, 15)), m.ano});
    c.executa("INSERT INTO PT_CADPAT (CODIGO_PAT, SEQ_TCE, DISCR_PAT, DATAE_PAT, CODIGO_GRU_PAT, CHAPA_PAT, CODIGO_CPL_PAT, "
              "ORIG_PAT, EMPRESA_PAT, CODIGO_TIP_PAT, CODIGO_SET_PAT) SELECT COALESCE(MAX(CODIGO_PAT), 0) + 1, "
              "CAST(COALESCE(MAX(CODIGO_PAT), 0) + 1 AS VARCHAR(10)), 'Terreno urbano da Rua Sete', ?, 4, '999001', "
              "'1232199990000000000', 'C', 1, 5, 2 FROM PT_CADPAT",
              {data(dia(m.ano, 4, 10))});
}

} // namespace demo

void gravarAgrupamentoBens(const std::string& pastaTabdef) {
    // The combinations (nature, category, detail, use) the court accepts for the demo's assets:
    // movable goods on 1231 (nature 1) in use (1), each category with the detail codes of the
    // demo's asset types (10 vehicles, 11 furniture, 12 data processing, 13 machines, 15 to be
    // classified).
    db::Dataset ds({{"idTipoNaturezaBem", db::FieldType::Int32},
                    {"idTipoCategoriaBem", db::FieldType::Int32},
                    {"idTipoDetalhamentoBem", db::FieldType::Int32},
                    {"idTipoUtilizacaoBem", db::FieldType::Int32}});
    struct Linha {
        int natureza, categoria, detalhe, utilizacao;
    };
    const Linha linhas[] = {{1, 6, 10, 1},  {1, 2, 12, 1},  {1, 19, 11, 1}, {1, 19, 13, 1},
                            {1, 19, 15, 1}, {1, 20, 10, 1}, {1, 2, 11, 1},  {2, 1, 14, 3}};
    for (const auto& l : linhas)
        ds.appendRecord({std::int64_t{l.natureza}, std::int64_t{l.categoria}, std::int64_t{l.detalhe},
                         std::int64_t{l.utilizacao}});
    ds.mergeChangeLog();
    db::saveDataPacket(ds, std::filesystem::path(pastaTabdef) / "PR_TipoAgrupamentoBem.XML");
}

} // namespace voral::testdb
