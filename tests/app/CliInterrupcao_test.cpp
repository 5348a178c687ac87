// Ctrl-C and `kill` stop a long run of the real program cleanly: what was in progress is rolled
// back, nothing half-done stays, and the exit code says which signal stopped it. The embedded
// database engine catches these signals itself; before, a run went on to its end.
#include "app/Processo.h"
#include "db/Firebird.h"
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace voral;
using namespace std::chrono_literals;

namespace {

// A scale-10 demo installation, built once with the program itself, January numbered.
const std::string& baseEscala10() {
    static const std::string pasta = [] {
        const std::string p = test::tempDir() + "interrupcao-base/";
        test::Processo demo({VORAL_BINARY, "base-demo", "--pasta", p, "--escala", "10"});
        const auto fim = demo.esperar(15min);
        EXPECT_EQ(fim.codigo, 0) << demo.saida();
        test::Processo janeiro({VORAL_BINARY, "--ini", p + "KOVA.INI", "sequencias", "--entidade", "001", "--mes", "01"});
        EXPECT_EQ(janeiro.esperar(10min).codigo, 0) << janeiro.saida();
        return p;
    }();
    return pasta;
}

// A private copy with its configuration pointing at it.
std::string copia(const std::string& nome) {
    const std::string destino = test::tempDir() + nome + "/";
    fs::remove_all(destino);
    fs::copy(baseEscala10(), destino, fs::copy_options::recursive);
    std::string ini = platform::readFile(destino + "KOVA.INI");
    for (std::size_t p; (p = ini.find(baseEscala10())) != std::string::npos;)
        ini.replace(p, baseEscala10().size(), destino);
    platform::writeFileAtomic(destino + "KOVA.INI", ini);
    return destino;
}

// What a run may change in the database, read through a connection that is closed again at
// once (the embedded engine lets one process at a time open the file).
using Estado = std::map<std::string, std::string>;
Estado estado(const std::string& pasta, const std::string& mes) {
    const auto cfg = shell::ConfigKova::ler(pasta + "KOVA.INI");
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg, cfg);
    dm.DataModuleCreate();
    Estado e;
    db::Transaction tr = dm.Conexao().begin();
    {
        db::Cursor c = tr.query("SELECT TABELA, ULTSEQ FROM PR_SEQGERENCIA WHERE MES = ?", {mes});
        while (c.next()) e["PR_SEQGERENCIA " + c[0].asString()] = c[1].asString();
    }
    std::vector<std::string> comMes, comEnvio;
    {
        db::Cursor c = tr.query("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$FIELD_NAME IN ('MES', 'ENVIADO_TCE') AND RDB$SYSTEM_FLAG = 0");
        while (c.next()) (c[1].asString() == "MES" ? comMes : comEnvio).push_back(c[0].asString());
    }
    for (const auto& t : comMes)
        if (t.rfind("PR_", 0) == 0 && t != "PR_SEQGERENCIA")
            e["linhas " + t] = tr.queryValue("SELECT COUNT(*) FROM " + t + " WHERE MES = ?", {mes}).asString();
    for (const auto& t : comEnvio)
        e["enviados " + t] = tr.queryValue("SELECT COUNT(*) FROM " + t + " WHERE ENVIADO_TCE = 'S'").asString();
    e["trava"] = tr.queryValue("SELECT LIST(COALESCE(CAST(TRAVADIARIO AS VARCHAR(20)), '-')) FROM TABEMPRESA").asString();
    tr.commit();
    return e;
}

// Every file and folder of the installation, apart from the database files' contents.
std::set<std::string> arquivos(const std::string& pasta) {
    std::set<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(pasta)) r.insert(fs::relative(e.path(), pasta).string());
    return r;
}

struct Caso {
    std::string nome;
    std::vector<std::string> comando;
    std::string marca; // output that shows the run is well under way
    std::chrono::milliseconds atraso; // from the mark to the signal
    int sinal;
    int codigo;
};

} // namespace

TEST(CliInterrupcao, NumberingAndGenerationStopCleanly) {
    const Caso casos[] = {
        // The journal is the month's largest family and the bank and payment ones come after it.
        {"seq-int", {"sequencias", "--entidade", "001", "--mes", "02"}, "Numerando: Diário Contabilidade", 0ms, SIGINT, 130},
        {"seq-term", {"sequencias", "--entidade", "001", "--mes", "02"}, "Numerando: Diário Contabilidade", 0ms, SIGTERM, 143},
        {"gerar-term", {"gerar", "--entidade", "001", "--mes", "01"}, ": ", 200ms, SIGTERM, 143},
        {"gerar-int", {"gerar", "--entidade", "001", "--mes", "01"}, ": ", 200ms, SIGINT, 130},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string mes = c.comando[4];
        // What a whole run leaves, for comparison.
        const std::string inteira = copia(c.nome + "-inteira");
        {
            std::vector<std::string> args = {VORAL_BINARY, "--ini", inteira + "KOVA.INI"};
            args.insert(args.end(), c.comando.begin(), c.comando.end());
            test::Processo p(args);
            ASSERT_EQ(p.esperar(10min).codigo, 0) << p.saida();
        }
        const Estado depois = estado(inteira, mes);

        const std::string pasta = copia(c.nome);
        const Estado antes = estado(pasta, mes);
        ASSERT_NE(antes, depois) << "the run changes nothing: the case shows nothing";
        const auto arquivosAntes = arquivos(pasta);

        std::vector<std::string> args = {VORAL_BINARY, "--ini", pasta + "KOVA.INI"};
        args.insert(args.end(), c.comando.begin(), c.comando.end());
        test::Processo p(args);
        ASSERT_TRUE(p.esperarTexto(c.marca, 5min)) << p.saida();
        std::this_thread::sleep_for(c.atraso);
        p.sinal(c.sinal);
        const auto fim = p.esperar(5min);
        ASSERT_TRUE(fim.terminou) << "still running long after the signal\n" << p.saida();
        EXPECT_FALSE(fim.porSinal) << "killed instead of stopping cleanly\n" << p.saida();
        EXPECT_EQ(fim.codigo, c.codigo) << p.saida();
        EXPECT_NE(p.saida().find("Interrompido"), std::string::npos) << p.saida();
        EXPECT_EQ(p.saida().find("Gerado com Sucesso"), std::string::npos) << p.saida();

        // Each family, each count of sent marks and the lock are as before or as after a whole
        // run: nothing half-kept. The stop came early enough for something to be undone.
        const Estado agora = estado(pasta, mes);
        bool algoDesfeito = false;
        for (const auto& [chave, valor] : agora) {
            const auto a = antes.count(chave) ? antes.at(chave) : std::string("(ausente)");
            const auto d = depois.count(chave) ? depois.at(chave) : std::string("(ausente)");
            // A ledger table the program creates on first use may stay behind, empty.
            const bool tabelaNovaVazia = a == "(ausente)" && valor == "0";
            EXPECT_TRUE(valor == a || valor == d || tabelaNovaVazia) << chave << ": " << valor << " (antes " << a << ", inteira " << d << ")";
            algoDesfeito = algoDesfeito || (valor == a && a != d);
        }
        for (const auto& [chave, valor] : depois)
            if (!agora.count(chave) && antes.count(chave) == 0) algoDesfeito = true;
        EXPECT_TRUE(algoDesfeito) << "the run had ended before the signal";
        if (c.comando[0] == "gerar") {
            // A stopped remittance keeps no mark and no lock at all, and publishes no archive.
            for (const auto& [chave, valor] : agora)
                if (chave.rfind("enviados ", 0) == 0 || chave == "trava") {
                    EXPECT_EQ(valor, antes.at(chave)) << chave;
                }
            for (const auto& e : fs::recursive_directory_iterator(pasta)) {
                EXPECT_NE(e.path().extension(), ".zip") << e.path();
            }
        } else {
            // Nothing besides the run's own output appeared in the installation.
            EXPECT_EQ(arquivos(pasta), arquivosAntes);
        }

        // The database is left usable: the same run, again, completes.
        test::Processo denovo(args);
        EXPECT_EQ(denovo.esperar(10min).codigo, 0) << denovo.saida();
    }
}
