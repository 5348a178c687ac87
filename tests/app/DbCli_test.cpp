#include "support/Demo.h"
#include "support/Programa.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using voral::test::Saida;
using voral::test::executar;

std::string writeIni(const std::string& name, const std::string& text) {
    const std::string path = voral::test::tempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST(DbCli, ConfigurationOfTheDemoOpensEveryConnection) {
    const std::string ini = voral::test::demoFolder() + "KOVA.INI";
    Saida r = executar("--ini " + ini + " configuracao");
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* expected : {"ARQ2025", "ARQ2024", "TABDEF", "(aberta)", "Exercicio: 2025", "CIDADE_IBGE: 4125209"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
    EXPECT_EQ(r.out.find("tevu"), std::string::npos) << "the database password is never printed";

    Saida j = executar("--ini " + ini + " configuracao --json");
    EXPECT_EQ(j.code, 0) << j.out;
    EXPECT_NE(j.out.find("\"ok\":true}"), std::string::npos) << j.out;
}

TEST(DbCli, BadConfigurationsFailWithAPortugueseMessage) {
    struct Case {
        std::string args, expected;
    };
    const std::string semAno = writeIni("sem-ano.ini", "[KOVA]\r\nAno=20x5\r\nCaminho_Base_Dados=/tmp/nada/\r\n");
    const std::string semBase = writeIni("sem-base.ini", "[KOVA]\nAno=2031\nCaminho_Base_Dados=" + voral::test::tempDir() + "\n");
    const Case cases[] = {
        {"--ini /nao/existe/KOVA.INI configuracao", "Arquivo de configuração não encontrado"},
        {"--ini " + semAno + " configuracao", "20x5"},
        {"--ini " + semBase + " configuracao", "não abre"},
        {"comando-inexistente", "Comando desconhecido"},
        {"base-demo", "--pasta"},
    };
    for (const auto& c : cases) {
        Saida r = executar(c.args);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("terminate called"), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(DbCli, DemoRefusesToOverwriteWithoutBeingAsked) {
    const std::string pasta = voral::test::tempDir() + "demo-cli";
    EXPECT_EQ(executar("base-demo --pasta " + pasta).code, 0);
    Saida again = executar("base-demo --pasta " + pasta);
    EXPECT_NE(again.code, 0);
    EXPECT_NE(again.out.find("--substituir"), std::string::npos) << again.out;
    EXPECT_EQ(executar("base-demo --pasta " + pasta + " --substituir").code, 0);
    EXPECT_NE(executar("--version").out.find("voral 0."), std::string::npos);
}

namespace {

// Sum of the amounts of a journal file, by its debit/credit field (20th and 21st fields).
std::pair<long long, long long> debitosCreditos(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::string linha;
    long long d = 0, c = 0;
    while (std::getline(in, linha)) {
        std::vector<std::string> f;
        std::size_t ini = 0;
        for (std::size_t p; (p = linha.find('|', ini)) != std::string::npos; ini = p + 1) f.push_back(linha.substr(ini, p - ini));
        if (f.size() < 21) continue;
        const std::string& v = f[20]; // "0000000119977.92"
        const std::size_t ponto = v.find('.');
        const long long centavos = std::stoll(v.substr(0, ponto)) * 100 + std::stoll(v.substr(ponto + 1));
        (f[19] == "D" ? d : c) += centavos;
    }
    return {d, c};
}

} // namespace

// The README's main job: number the first quarter, then the March remittance comes out clean,
// zipped, with the accounting month in it and a journal whose debits equal its credits.
TEST(DbCli, NumberedMarchRemittanceIsCleanAndItsJournalBalances) {
    voral::test::demoCopy("cli-remessa");
    const std::string pasta = voral::test::tempDir() + "cli-remessa/";
    const std::string ini = "--ini " + pasta + "KOVA.INI ";
    for (const char* mes : {"01", "02", "03"}) {
        const Saida s = executar(ini + "sequencias --entidade 001 --mes " + mes);
        ASSERT_EQ(s.code, 0) << s.out;
        EXPECT_NE(s.out.find("Atualização de Códigos Realizada com Sucesso"), std::string::npos) << s.out;
    }
    const Saida g = executar(ini + "gerar --entidade 001 --mes 03");
    ASSERT_EQ(g.code, 0) << g.out;
    const std::string saida = pasta + "VORAL2014/001/202503/";
    EXPECT_TRUE(std::filesystem::exists(saida + "VORAL_001_03.zip")) << g.out;
    for (const char* arquivo : {"PessoaAM.txt", "PlanoContabil.txt", "DiarioContabilidade.txt", "Empenho.txt",
                                "Liquidacao.txt", "Pagamento.txt"})
        EXPECT_GT(std::filesystem::file_size(saida + arquivo), 0u) << arquivo;
    const auto [debitos, creditos] = debitosCreditos(saida + "DiarioContabilidade.txt");
    EXPECT_GT(debitos, 0);
    EXPECT_EQ(debitos, creditos);
}

// The ledger from the command line: every published remittance listed with its files, a
// second generation of the month replacing the first, a comparison of the month's folder with
// the last remittance, and the confirmation of its delivery.
TEST(DbCli, RemittanceLedgerListsComparesAndConfirms) {
    voral::test::demoCopy("cli-livro");
    const std::string pasta = voral::test::tempDir() + "cli-livro/";
    const std::string ini = "--ini " + pasta + "KOVA.INI ";
    const std::string saida = pasta + "VORAL2014/001/202503/";
    for (int i = 0; i < 2; ++i) {
        const Saida g = executar(ini + "gerar --entidade 001 --mes 03 --arquivos LeiAto");
        ASSERT_EQ(g.code, 0) << g.out;
    }
    Saida l = executar(ini + "remessas --entidade 001 --mes 03 --json");
    ASSERT_EQ(l.code, 0) << l.out;
    const auto primeiro = l.out.find("\"situacao\":\"PUBLICADA\"");
    const auto segundo = l.out.find("\"situacao\":\"SUBSTITUIDA\"");
    ASSERT_NE(primeiro, std::string::npos) << l.out;
    ASSERT_NE(segundo, std::string::npos) << l.out;
    EXPECT_LT(primeiro, segundo) << "newest first";
    EXPECT_NE(l.out.find("\"arquivo\":\"LeiAto.txt\""), std::string::npos) << l.out;
    EXPECT_NE(l.out.find("\"zip\":\"VORAL_001_03.zip\""), std::string::npos) << l.out;

    // The folder as published: no difference. A line changed by hand: the first difference shown.
    Saida d = executar(ini + "remessas diff --entidade 001 --mes 03");
    EXPECT_EQ(d.code, 0) << d.out;
    EXPECT_NE(d.out.find("Nenhuma diferença."), std::string::npos) << d.out;
    {
        std::ofstream(saida + "LeiAto.txt", std::ios::app | std::ios::binary) << "9999999|1|\r\n";
    }
    d = executar(ini + "remessas diff --entidade 001 --mes 03");
    EXPECT_EQ(d.code, 1) << d.out;
    EXPECT_NE(d.out.find("LeiAto.txt"), std::string::npos) << d.out;
    EXPECT_NE(d.out.find("alterado"), std::string::npos) << d.out;
    EXPECT_NE(d.out.find("+ 9999999|1|"), std::string::npos) << d.out;

    // Confirmed as delivered: listed so, and what it sent is not sent again.
    Saida c = executar(ini + "remessas confirmar --entidade 001 --mes 03");
    EXPECT_EQ(c.code, 0) << c.out;
    l = executar(ini + "remessas --entidade 001 --mes 03 --json");
    EXPECT_NE(l.out.find("\"situacao\":\"ENTREGUE\""), std::string::npos) << l.out;
    const Saida g = executar(ini + "gerar --entidade 001 --mes 03 --arquivos LeiAto");
    ASSERT_EQ(g.code, 0) << g.out;
    EXPECT_EQ(std::filesystem::file_size(saida + "LeiAto.txt"), 0u);

    // An entity number that is not one is refused before anything runs.
    const Saida e = executar(ini + "remessas --entidade 1-2");
    EXPECT_NE(e.code, 0);
    EXPECT_NE(e.out.find("Entidade inválida"), std::string::npos) << e.out;
}
