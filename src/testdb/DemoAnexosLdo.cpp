#include "testdb/DemoAnexosLdo.h"

#include "db/DataPacket.h"
#include "db/Dataset.h"
#include "db/Decimal.h"

#include <cstdint>
#include <filesystem>

namespace voral::testdb {
namespace {

db::FieldDef texto(const char* nome, int tamanho) { return {nome, db::FieldType::String, tamanho}; }
db::FieldDef dinheiro(const char* nome) { return {nome, db::FieldType::Fixed, 15, 2}; }
db::Value reais(std::int64_t centavos) { return db::Decimal(centavos, 2); }

} // namespace

void gravarAnexosLdo(const std::string& pasta, int ano) {
    const std::filesystem::path dir(pasta);
    const std::string sAno = std::to_string(ano);

    // Annual fiscal targets: current values, constant values and share of the GDP of the three years.
    db::Dataset metas({texto("ANO", 4), texto("COD", 3), texto("DESCRICAO", 100), dinheiro("VCRRA"), dinheiro("VCSTA"),
                       {"VPIBA", db::FieldType::Fixed, 15, 3}, dinheiro("VCRRB"), dinheiro("VCSTB"),
                       {"VPIBB", db::FieldType::Fixed, 15, 3}, dinheiro("VCRRC"), dinheiro("VCSTC"),
                       {"VPIBC", db::FieldType::Fixed, 15, 3}});
    const char* descricoes[] = {"Receita Total", "Receitas Primárias", "Despesa Total", "Despesas Primárias",
                                "Resultado Primário", "Dívida Consolidada"};
    for (int i = 0; i < 6; ++i) {
        const std::int64_t v = 4200000000LL / (i + 1);
        metas.appendRecord({sAno, "00" + std::to_string(i + 1), descricoes[i], reais(v), reais(v * 96 / 100),
                            db::Decimal(1200 - i * 100, 3), reais(v * 104 / 100), reais(v), db::Decimal(1150 - i * 100, 3),
                            reais(v * 108 / 100), reais(v * 103 / 100), db::Decimal(1100 - i * 100, 3)});
    }
    metas.mergeChangeLog();
    db::saveDataPacket(metas, dir / "LDOMETAS.XML");

    // Revenue waivers by type of tax (1 IPTU, 2 ITBI, 3 ISS, 4 betterment levy, 5 fees, 7 COSIP).
    db::Dataset renuncia({texto("ANO", 4), texto("COD", 2), texto("SETOR", 100), dinheiro("VANO1"), dinheiro("VANO2"),
                          dinheiro("VANO3"), texto("COMPE", 200)});
    struct Renuncia {
        const char *cod, *setor, *compensacao;
        std::int64_t valor;
    };
    const Renuncia renuncias[] = {
        {"1", "Isenção de IPTU para aposentados de baixa renda", "Crescimento da arrecadação do ISS", 4500000},
        {"2", "Redução do ITBI na primeira aquisição de habitação popular", "Atualização da planta genérica de valores", 850000},
        {"3", "Redução de alíquota do ISS para microempreendedores", "Ampliação da fiscalização do ISS", 1200000},
        {"4", "Isenção da contribuição de melhoria em loteamentos sociais", "Não haverá perda: obras custeadas por convênio", 300000},
        {"5", "Isenção de taxas de licença para entidades assistenciais", "Revisão dos valores das taxas", 150000},
        {"7", "Isenção da COSIP para consumidores de baixa renda", "Crescimento vegetativo da base de contribuintes", 400000},
    };
    for (const auto& r : renuncias)
        renuncia.appendRecord({sAno, r.cod, r.setor, reais(r.valor), reais(r.valor * 105 / 100), reais(r.valor * 110 / 100),
                               r.compensacao});
    renuncia.mergeChangeLog();
    db::saveDataPacket(renuncia, dir / "LDORENUNCIA.XML");

    // Margin for the expansion of continuing mandatory expenses.
    db::Dataset margem({texto("ANO", 4), texto("COD", 3), texto("DESCRICAO", 100), dinheiro("VANO1"), dinheiro("VANO2"),
                        dinheiro("VANO3")});
    margem.appendRecord({sAno, "001", "Aumento permanente da receita", reais(150000000), reais(160000000), reais(170000000)});
    margem.appendRecord({sAno, "002", "Saldo final do aumento permanente de receita", reais(90000000), reais(95000000),
                         reais(99000000)});
    margem.mergeChangeLog();
    db::saveDataPacket(margem, dir / "LDOMARGEM.XML");
}

} // namespace voral::testdb
