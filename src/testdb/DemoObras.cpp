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

    // The work's type as the layout reads it: the type code, "|", one character and the class
    // code ("05|101"; the class is the two characters two places after the "|").
    c.executa("UPDATE CADOBRA SET TIPO = SUBSTRING(TIPO FROM 1 FOR 4) || SUBSTRING(TIPO FROM 6) WHERE TIPO LIKE '__|_|__'");

    // A stoppage at the end of March of the first work registered in March (before its first
    // measurement, whose follow-ups move one number on), so that the follow-up files of the
    // quarter have lines; and the write-off in March of an old piece of furniture.
    for (const auto& o : m.obras) {
        if (anoDe(o.data) != m.ano || mesDe(o.data) != 3) continue;
        c.executa("UPDATE CADOBRAMEDICAO SET SEQMEDOBRA = SEQMEDOBRA + 1 WHERE NUMOBRA = ?", {o.sequencial});
        c.executa("INSERT INTO CADOBRAMEDICAO (MEDICAO, NUMOBRA, DTMED, SEQMEDOBRA, TIPOMED, NUMFISCAL1, OBS, PERCMED, "
                  "TIPOPARALISACAO) SELECT COALESCE(MAX(MEDICAO), 0) + 1, ?, ?, 1, 'P', 1, "
                  "'Início suspenso aguardando a licença ambiental.', 0, '02' FROM CADOBRAMEDICAO",
                  {o.sequencial, data(dia(m.ano, 3, 31))});
        break;
    }
    c.executa("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, CODIGO_BAI_MOV, VALOR_MOV) SELECT "
              "COALESCE(MAX(CODIGO_MOV), 0) + 1, 10, ?, 'B', 1, 350 FROM PT_MOVBEM",
              {data(dia(m.ano, 3, 20))});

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
