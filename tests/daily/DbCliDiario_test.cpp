// `voral diario`, run as a user would: usage errors exit 2 before anything is opened, a week of
// March of the demo writes its files and exits 0, --json for machines.
#include "support/Demo.h"
#include "support/Programa.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using voral::test::Saida;
using voral::test::executar;

// Each bad argument set must exit with code 2 and print the expected text, and the output folder
// must never be created.
TEST(DbCliDiario, UsageErrorsExitTwoAndRunNothing) {
    const std::string ini = "--ini " + voral::test::demoFolder() + "KOVA.INI diario ";
    const std::string pasta = voral::test::tempDir() + "cli-diario-uso/";
    struct Caso {
        std::string args, esperado;
    };
    // Each case is an argument string and a piece of text the output must contain, for example the
    // date 2025-02-30, which does not exist.
    const Caso casos[] = {
        {"--de 2025-03-10 --ate 2025-03-14", "--entidade"},
        {"--entidade 001 --ate 2025-03-14", "Informe o período"},
        {"--entidade 001 --de 2025-02-30 --ate 2025-03-14", "Data inválida em --de"},
        {"--entidade 001 --de 2025-03-14 --ate 2025-03-10", "é posterior"},
        {"--entidade 001 --de 2025-03-10 --ate 2025-03-14 --arquivos Empenho,Balancete", "Arquivo desconhecido"},
        {"--entidade 001 --de 2025-03-10 --ate 2025-03-14 --pacote abertura", "Pacote desconhecido"},
        {"--entidade 009 --de 2025-03-10 --ate 2025-03-14", "Entidade não encontrada"},
        {"--entidade 001 --de 2025-03-10 --ate 2025-03-14 extra", "Argumento desconhecido"},
    };
    for (const auto& c : casos) {
        // Every case uses the same folder, so the single check after the loop covers all of them.
        const Saida r = executar(ini + c.args + " --pasta " + pasta);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.esperado), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_FALSE(fs::exists(pasta));
}

TEST(DbCliDiario, AWeekOfMarchOfTheDemo) {
    // A private copy of the demo, so the marks this run writes do not reach other tests.
    const auto cfg = voral::test::demoCopy("cli-diario-semana");
    const std::string pasta = voral::test::tempDir() + "cli-diario-semana-saida/";
    // Clears output left by an earlier run so the file checks see only this one.
    fs::remove_all(pasta);
    const std::string base = "--ini " + cfg.arquivo + " diario --entidade 001 --de 2025-03-10 --ate 2025-03-14 --pasta " + pasta;
    const Saida r = executar(base);
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* a : {"Empenho", "DetalheEmpenho", "NumeroLicitacao", "Licitacao", "LeiAto", "FonteReceita",
                          "ProjetoAtividade", "PlanoDespOrcamentaria"})
        EXPECT_GT(fs::file_size(pasta + a + ".txt"), 0u) << a;
    // The consolidation file is not produced for a week in March.
    EXPECT_FALSE(fs::exists(pasta + "ConsolidacaoLOA.txt"));
    for (const char* m : {"Tabelas Cadastrais", "Módulo Planejamento", "Módulo Contábil", "Módulo Licitação"})
        EXPECT_NE(r.out.find(std::string(m) + " "), std::string::npos) << m << "\n" << r.out;
    EXPECT_EQ(r.out.find("Erros Encontrados"), std::string::npos) << r.out;

    // Again, for two files, with --json: the registers were sent by the first run.
    const Saida j = executar(base + " --arquivos leiato,Empenho --json");
    ASSERT_EQ(j.code, 0) << j.out;
    EXPECT_NE(j.out.find("\"situacao\":\"sucesso\""), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("{\"arquivo\":\"LeiAto.txt\",\"modulo\":\"Tabelas Cadastrais\",\"status\":2,\"linhas\":0}"),
              std::string::npos)
        << j.out;
    EXPECT_NE(j.out.find("{\"modulo\":\"Módulo Planejamento\",\"status\":3,\"situacao\":\"Não Gerado\"}"), std::string::npos)
        << j.out;
    // LeiAto.txt is rewritten, now empty.
    EXPECT_EQ(fs::file_size(pasta + "LeiAto.txt"), 0u);
}

} // namespace
