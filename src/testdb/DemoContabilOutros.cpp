#include "testdb/DemoContabilOutros.h"

#include "db/DataPacket.h"
#include "db/Dataset.h"
#include "registers/LeiAto.h"
#include "registers/LeisDiversas.h"
#include "testdb/DemoGerador.h"

#include <filesystem>

namespace voral::testdb {

void gravarLeiDiarias(const std::string& pasta, int ano) {
    // The municipal law that sets the allowances, passed the year before; the register reads it
    // as a law (document type 1).
    db::Dataset leis = registers::CadastroLeiDiarias::Estrutura();
    const db::Timestamp publicacao{db::Date{ano - 1, 11, 28}, {}};
    leis.appendRecord({std::to_string(kLeiDiariasDemo), std::to_string(ano - 1), publicacao, db::Value(), db::Value(),
                       db::Timestamp{db::Date{ano - 1, 11, 25}, {}}, "Lei Ordinária", "1 - Lei"});
    leis.mergeChangeLog();
    db::saveDataPacket(leis, std::filesystem::path(pasta) / registers::kArquivoLeiDiarias);
}

namespace demo {

void gravarContabilOutros(Carga& c) {
    // The contract of the funded debt (DemoEscrita's debt 1/2021, contract "452/2021"): the debt
    // file names it and the court checks that it is registered.
    c.tabela("CONTRATOS", "CODIGO, CONTRATONUM, ANO, EMPRESA, DTASSI, OBJETO, VIGENI, VIGENF, VALCON")(
        {"452/2021", "04522021", 2021, 1, data(dia(2021, 4, 20)),
         "Financiamento para aquisição de máquinas rodoviárias", data(dia(2021, 4, 20)), data(dia(2026, 4, 20)),
         reais(1850000LL * 60)});
}

} // namespace demo

} // namespace voral::testdb
