// The command line as a user meets it: wrong command lines, no screen, a listing that must not
// write, an empty log asked for as a PDF.
#include "app/Processo.h"
#include "shell/BaseDados.h"
#include "support/Demo.h"
#include "support/Programa.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UMsg.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace voral;

namespace {

using voral::test::Saida;
using voral::test::executar;

// Every path under a folder, with the size of each file.
std::set<std::string> arvore(const std::string& pasta) {
    std::set<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        r.insert(e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/"));
    return r;
}

} // namespace

// Usage errors exit 2 in every command, before anything runs; an entity number is read the
// same way everywhere ("1-2" once ran for entity 001).
TEST(DbCliUso, WrongCommandLinesExitTwoAndRunNothing) {
    const std::string ini = "--ini " + test::demoFolder() + "KOVA.INI ";
    struct Caso {
        std::string args, esperado;
    };
    std::vector<Caso> casos = {
        {"--ini", "--ini precisa"},
        {"comando-inexistente", "Comando desconhecido"},
        {"--opcao-inexistente", "Opção desconhecida"},
        {"base-demo", "--pasta"},
        {ini + "gerar --mes 03", "--entidade"},
        {ini + "gerar --entidade 001", "--mes"},
        {ini + "gerar --entidade 001 --mes 13", "Mês inválido"},
        {ini + "gerar --entidade 001 --mes 03 --pacote semestral", "Pacote desconhecido"},
        {ini + "gerar --entidade 001 --mes 03 --arquivos NaoExiste", "Arquivo desconhecido"},
        {ini + "gerar --entidade 777 --mes 03", "Entidade não encontrada"},
        {ini + "sequencias --entidade 001 --mes 13", "--mes"},
        {ini + "verificar --entidade 001", "--mes"},
        {ini + "log", "--modulo"},
        {ini + "log --modulo XYZ", "Módulo desconhecido"},
        {ini + "trava --entidade 001 --mes 13", "--mes"},
        {ini + "trava --entidade 777", "Entidade não encontrada"},
        {ini + "trava chave --desafio 42", "voral-chave"},
        {ini + "trava --entidade 001 --mes 01 --chave 123", "não existe mais"},
    };
    for (const char* entidade : {"1-2", "abc", "1234"})
        for (const char* comando : {"gerar --mes 03", "sequencias --mes 03", "sequencias gerenciar", "verificar --mes 03",
                                    "trava", "trava --mes 05"})
            casos.push_back({ini + comando + " --entidade " + entidade, "Entidade inválida: \"" + std::string(entidade)});
    for (const auto& c : casos) {
        const Saida r = executar(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.esperado), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("Pasta:"), std::string::npos) << "a remittance ran: " << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("Atualização de Códigos"), std::string::npos) << "a numbering ran: " << c.args;
    }
    // The convention is documented where users look.
    const Saida ajuda = executar("--help");
    EXPECT_EQ(ajuda.code, 0);
    EXPECT_NE(ajuda.out.find("2    uso incorreto"), std::string::npos) << ajuda.out;
}

// Without a screen the bare program (and --ini without its value) never aborts trying to open
// a window: it says why in Portuguese and fails.
TEST(DbCliUso, NoScreenIsAPlainFailure) {
    struct Caso {
        std::vector<std::string> ambiente;
        std::vector<std::string> args;
        int codigo;
        std::string esperado;
    };
    const std::vector<std::string> semTela = {"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"};
    std::vector<std::string> telaMorta = {"DISPLAY=:97", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"};
    const Caso casos[] = {
        {semTela, {VORAL_BINARY}, 1, "Não há tela disponível"},
        {semTela, {VORAL_BINARY, "--ini", test::demoFolder() + "KOVA.INI"}, 1, "Não há tela disponível"},
        {telaMorta, {VORAL_BINARY}, 1, "Não há tela disponível"},
        {semTela, {VORAL_BINARY, "--ini"}, 2, "--ini precisa"},
    };
    for (const auto& c : casos) {
        test::Processo p(c.args, c.ambiente);
        p.fecharEntrada();
        const auto fim = p.esperar(std::chrono::seconds(60));
        ASSERT_TRUE(fim.terminou) << c.args.size();
        EXPECT_FALSE(fim.porSinal) << "ended by signal " << fim.codigo << "\n" << p.saida();
        EXPECT_EQ(fim.codigo, c.codigo) << p.saida();
        EXPECT_NE(p.saida().find(c.esperado), std::string::npos) << p.saida();
    }
}

// Listing the configuration writes nothing: not the working folder, not the TABDEF folder.
TEST(DbCliUso, ConfigurationListingCreatesNoFolder) {
    test::demoCopy("cli-lista");
    const std::string pasta = test::tempDir() + "cli-lista/";
    fs::remove_all(pasta + "VORAL2014");
    fs::remove_all(pasta + "TABDEF");
    const auto antes = arvore(pasta);
    const Saida r = executar("--ini " + pasta + "KOVA.INI configuracao");
    EXPECT_EQ(r.code, 1) << "the events database is missing: " << r.out;
    EXPECT_NE(r.out.find("Conexao: " + pasta + "ARQ2025/KOVA2025.FDB (aberta)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ConexaoPCASP"), std::string::npos) << r.out;
    EXPECT_EQ(arvore(pasta), antes) << r.out;
    EXPECT_FALSE(fs::exists(pasta + "VORAL2014"));
    EXPECT_FALSE(fs::exists(pasta + "TABDEF"));
}

// An empty log asked for as a PDF gives a PDF that says so; before, the command succeeded and
// wrote nothing.
TEST(DbCliUso, EmptyLogStillGivesTheReportAskedFor) {
    auto cfg = test::demoCopy("cli-log-vazio");
    const std::string pasta = test::tempDir() + "cli-log-vazio/";
    {
        shell::RecordingMessagePort port;
        shell::TDM dm(port, cfg);
        validation::TDM_TCE tce(dm);
        tce.ReiniciarLog();
        validation::SalvarLogModulo(tce, "CON");
    }
    const std::string pdf = pasta + "vazio.pdf", csv = pasta + "vazio.csv";
    const Saida r = executar("--ini " + pasta + "KOVA.INI log --modulo CON --pdf " + pdf + " --csv " + csv);
    EXPECT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(fs::exists(pdf)) << r.out;
    std::ifstream in(pdf, std::ios::binary);
    std::string inicio(5, '\0');
    in.read(inicio.data(), 5);
    EXPECT_EQ(inicio, "%PDF-");
    // The page says the log is empty (read back with the system's PDF reader when present).
    if (fs::exists("/usr/bin/pdftotext")) {
        const Saida texto = [&] {
            FILE* p = popen(("/usr/bin/pdftotext " + pdf + " - 2>&1").c_str(), "r");
            std::string out;
            std::array<char, 4096> buf{};
            while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
            return Saida{pclose(p), out};
        }();
        EXPECT_NE(texto.out.find("Não existe(m) erro(s) para a última geração de arquivos"), std::string::npos)
            << texto.out;
        EXPECT_NE(texto.out.find("Módulo Contábil"), std::string::npos) << texto.out;
    }
    std::ifstream c(csv);
    std::string cabecalho, outra;
    ASSERT_TRUE(std::getline(c, cabecalho)) << "the spreadsheet has its header";
    EXPECT_NE(cabecalho.find("Arquivo;Linha;Descrição;Como Resolver;Data;Hora"), std::string::npos) << cabecalho;
    EXPECT_FALSE(std::getline(c, outra)) << "and no entry";
}
