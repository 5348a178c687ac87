// Database errors provoked on a real database reach the user as Portuguese sentences, never as
// the engine's English text.
#include "shell/AppException.h"
#include "shell/BaseDados.h"
#include "support/Demo.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace voral;
using shell::RecordingMessagePort;
using shell::TDM;

namespace {

// The first box the user sees for what the data module's creation threw.
std::string caixaAoAbrir(const shell::ConfigKova& cfg, long* codigo = nullptr) {
    RecordingMessagePort port;
    TDM dm(port, cfg);
    try {
        dm.DataModuleCreate();
    } catch (const std::exception& e) {
        if (codigo) {
            const auto* fb = dynamic_cast<const db::FbError*>(&e);
            *codigo = fb ? fb->gdsCode() : 0;
        }
        const shell::Traducao t = shell::AppException(shell::classificar(e));
        return t.caixas.empty() ? std::string("(nenhuma caixa) ") + e.what() : t.caixas.front().texto;
    }
    ADD_FAILURE() << "the database opened";
    return {};
}

void semIngles(const std::string& caixa) {
    for (const char* ingles : {"is not a valid database", "Firebird::string", "length exceeds", "I/O error",
                               "No such file", "deadlock", "update conflicts", "O seguinte erro ocorreu"})
        EXPECT_EQ(caixa.find(ingles), std::string::npos) << ingles << "\n" << caixa;
}

} // namespace

TEST(DbTraducaoBanco, AFileThatIsNotADatabase) {
    auto cfg = test::demoCopy("nao-banco");
    const std::string pasta = test::tempDir() + "nao-banco/ARQ2031/";
    fs::create_directories(pasta);
    fs::permissions(pasta, fs::perms::all);
    cfg.ano = "2031";
    // A text file and a file of noise as long as a few database pages.
    std::mt19937 gerador(7);
    std::string ruido(64 * 1024, '\0');
    for (char& c : ruido) c = static_cast<char>(gerador());
    for (const std::string& conteudo : {std::string("isto é uma planilha, não um banco\n"), ruido}) {
        std::ofstream(pasta + "KOVA2031.FDB", std::ios::binary) << conteudo;
        fs::permissions(pasta + "KOVA2031.FDB", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                                    ~fs::perms::others_exec);
        const std::string caixa = caixaAoAbrir(cfg);
        EXPECT_NE(caixa.find("KOVA2031.FDB não é um banco de dados válido"), std::string::npos) << caixa;
        EXPECT_NE(caixa.find("Caminho_Base_Dados"), std::string::npos) << caixa;
        semIngles(caixa);
    }
}

TEST(DbTraducaoBanco, AMissingDatabaseFileAndAPathTooLong) {
    auto cfg = test::demoConfig();
    cfg.ano = "2031";
    std::string caixa = caixaAoAbrir(cfg);
    EXPECT_NE(caixa.find("abrir o arquivo do banco de dados"), std::string::npos) << caixa;
    EXPECT_NE(caixa.find("KOVA2031.FDB"), std::string::npos) << caixa;
    EXPECT_NE(caixa.find("O arquivo não existe nessa pasta."), std::string::npos) << caixa;
    semIngles(caixa);

    // A folder key far longer than any path the engine takes.
    cfg = test::demoConfig();
    cfg.caminhoBaseDados = test::tempDir() + std::string(70000, 'x') + "/";
    cfg.derivar();
    caixa = caixaAoAbrir(cfg);
    EXPECT_NE(caixa.find("passa do tamanho que ele aceita"), std::string::npos) << caixa;
    semIngles(caixa);
}

// Two workstations change the same row: the one that waited learns, in Portuguese, that it
// lost and that nothing of its operation was kept.
TEST(DbTraducaoBanco, TwoWorkstationsOnTheSameRow) {
    auto cfg = test::demoCopy("conflito");
    RecordingMessagePort port;
    TDM dm(port, cfg);
    dm.DataModuleCreate();
    auto outra = shell::abrirConexao(cfg, dm.ParametrosConexao());

    const auto traduzir = [](const db::FbError& e) {
        const shell::Traducao t = shell::AppException(shell::classificar(e));
        return t.caixas.empty() ? std::string() : t.caixas.front().texto;
    };
    // The second waits for the first, which commits: an update conflict.
    {
        db::Transaction t1 = dm.Conexao().begin();
        t1.execute("UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1");
        std::string caixa, bruta;
        long codigo = 0;
        std::thread segunda([&] {
            db::Transaction t2 = outra->begin();
            try {
                t2.execute("UPDATE TABEMPRESA SET NOME = 'Outra' WHERE EMPRESA = 1");
                t2.commit();
            } catch (const db::FbError& e) {
                bruta = e.what();
                codigo = e.gdsCode();
                caixa = traduzir(e);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        t1.commit();
        segunda.join();
        ASSERT_FALSE(bruta.empty()) << "the second update went through";
        EXPECT_NE(bruta.find("update conflicts with concurrent update"), std::string::npos) << bruta;
        EXPECT_NE(caixa.find("Outro usuário ou outra estação está alterando os mesmos dados"), std::string::npos)
            << codigo << " " << caixa;
        semIngles(caixa);
    }
    // The second does not wait: a lock conflict.
    {
        db::Transaction t1 = dm.Conexao().begin();
        t1.execute("UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1");
        db::TransactionOptions semEspera;
        semEspera.wait = false;
        db::Transaction t2 = outra->begin(semEspera);
        try {
            t2.execute("UPDATE TABEMPRESA SET NOME = 'Outra' WHERE EMPRESA = 1");
            ADD_FAILURE() << "no conflict";
        } catch (const db::FbError& e) {
            const std::string caixa = traduzir(e);
            EXPECT_NE(caixa.find("Nada desta operação foi gravado"), std::string::npos) << e.what() << "\n" << caixa;
            semIngles(caixa);
        }
    }
}

// On a server, a path written with the other system's separator is not found: the message names
// the path the server tried and says that SO_Servidor decides its form.
TEST(DbTraducaoBanco, WrongServerSystemNamesThePathTried) {
    if (!test::serverMode()) GTEST_SKIP() << "needs the database server (server.DbSuites)";
    auto cfg = test::demoConfig();
    cfg.soServidor = "WINDOWS"; // the test server runs on Linux
    cfg.derivar();
    long codigo = 0;
    const std::string caixa = caixaAoAbrir(cfg, &codigo);
    const std::string tentado = cfg.caminhoBaseDados + "ARQ2025\\KOVA2025.FDB";
    EXPECT_NE(caixa.find("O arquivo não existe nessa pasta."), std::string::npos) << caixa;
    EXPECT_NE(caixa.find("Caminho tentado no servidor: " + tentado), std::string::npos) << caixa;
    EXPECT_NE(caixa.find("SO_Servidor=WINDOWS"), std::string::npos) << caixa;
    EXPECT_NE(caixa.find("LINUX usa \"/\""), std::string::npos) << caixa;
}
