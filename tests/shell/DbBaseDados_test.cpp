#include "shell/AppException.h"
#include "shell/BaseDados.h"
#include "shell/ConsultaBanco.h"
#include "support/Demo.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace voral;
using shell::RecordingMessagePort;
using shell::TDM;

TEST(DbBaseDados, OpensTheThreeConnectionsAndReadsTheEntity) {
    RecordingMessagePort port;
    TDM dm(port, test::demoConfig());
    dm.DataModuleCreate();
    ASSERT_TRUE(dm.ConexaoAberta());
    EXPECT_EQ(dm.CadCli().Exercicio(), "2025");
    EXPECT_EQ(dm.CadCli().Estado(), "PR");
    EXPECT_EQ(dm.CadCli().Cidade_IBGE(), "4125209");
    EXPECT_TRUE(dm.CadCli().PCASP());
    EXPECT_FALSE(dm.CadCli().SEMXML());
    EXPECT_EQ(dm.CdsCliente().field("CLNT1").asString(), "PREFEITURA MUN. SÃO JORGE D'OESTE");

    db::Transaction ant = dm.ConexaoAnt().begin();
    EXPECT_EQ(ant.queryValue("SELECT MEXER FROM CADCLI").asString(), "2024");
    ant.commit();
    db::Transaction ev = dm.ConexaoPCASP().begin();
    EXPECT_NO_THROW(ev.queryValue("SELECT COUNT(*) FROM EVENTO"));
    ev.commit();
    EXPECT_TRUE(port.shown.empty());
    EXPECT_TRUE(std::string(dm.VarLocalServidor).ends_with("VORAL2014/"));
}

TEST(DbBaseDados, StructureNumberDecidesTheDatabaseFilter) {
    auto cfg = test::demoCopy("estrutura");
    RecordingMessagePort port;
    struct Case {
        int nroscript, db;
        bool nova;
        std::string where, andA;
    };
    // 15343 is still the old structure; only newer scripts carry the DB column filter.
    const Case cases[] = {{15343, 3, false, "", ""}, {15344, 3, true, "  WHERE DB = 3 ", "  AND A.DB = 3 "},
                          {15344, -1, true, "", ""}};
    for (const auto& c : cases) {
        TDM dm(port, cfg);
        dm.DataModuleCreate();
        dm.Conexao().executeCommitted("UPDATE VERSAO SET NROSCRIPT = ?", {c.nroscript});
        dm.Conexao().executeCommitted("UPDATE CADCLI SET DB = ?", {c.db});
        shell::TCadCli cli(&dm.Conexao(), c.db);
        EXPECT_EQ(cli.GetEstruturaDB(), c.nova) << c.nroscript;
        EXPECT_EQ(cli.FiltraDB("", "WHERE"), c.where) << c.nroscript;
        EXPECT_EQ(cli.FiltraDB("A", "AND"), c.andA) << c.nroscript;
        EXPECT_EQ(cli.Exercicio(), "2025") << "the parameters read through the filter";
    }
}

TEST(DbBaseDados, OlderCadcliGetsItsNewerColumnsOnce) {
    auto cfg = test::demoCopy("cadcli-antigo");
    RecordingMessagePort port;
    {
        TDM dm(port, cfg);
        dm.DataModuleCreate();
        dm.Conexao().executeCommitted("ALTER TABLE CADCLI DROP CIDADE_IBGE");
    }
    TDM dm(port, cfg);
    dm.DataModuleCreate();
    EXPECT_TRUE(dm.CadCli().ColunasReparadas());
    EXPECT_EQ(dm.CadCli().Exercicio(), "2025");
    EXPECT_EQ(dm.CadCli().Cidade_IBGE(), "");
    db::Transaction tr = dm.Conexao().begin();
    EXPECT_NO_THROW(tr.queryValue("SELECT CIDADE_IBGE FROM CADCLI"));
}

TEST(DbBaseDados, BadInstallationsGiveTheirMessages) {
    // A missing client library: the box the users know, naming the library that was
    // configured, and the program is asked to end.
    {
        auto cfg = test::demoConfig();
        cfg.dll = "/opt/cliente/libcliente-inexistente.so";
        RecordingMessagePort port;
        TDM dm(port, cfg);
        EXPECT_THROW(dm.DataModuleCreate(), shell::EncerrarAplicacao);
        ASSERT_EQ(port.shown.size(), 1u);
        EXPECT_EQ(port.shown[0].title, "Erro na Base de Dados");
        const std::string& t = port.shown[0].text;
        EXPECT_EQ(t.rfind(shell::kMsgDllAusente, 0), 0u) << t;
        EXPECT_NE(t.find("(chave DLL da seção KOVA de " + cfg.arquivo + "): /opt/cliente/libcliente-inexistente.so"),
                  std::string::npos)
            << t;
    }
    // A missing events database.
    {
        auto cfg = test::demoCopy("sem-pcasp");
        std::filesystem::remove(test::tempDir() + "sem-pcasp/TABDEF/TCE_PCASP.FDB");
        RecordingMessagePort port;
        TDM dm(port, cfg);
        dm.DataModuleCreate();
        EXPECT_THROW(dm.ConexaoPCASP(), shell::EncerrarAplicacao);
        ASSERT_EQ(port.shown.size(), 1u);
        EXPECT_EQ(port.shown[0].text, "Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");
    }
    // A year whose database does not exist: a database error, translated for the user.
    {
        auto cfg = test::demoConfig();
        cfg.ano = "2031";
        RecordingMessagePort port;
        TDM dm(port, cfg);
        try {
            dm.DataModuleCreate();
            FAIL() << "opened a database that does not exist";
        } catch (const db::FbError& e) {
            auto t = shell::AppException(shell::classificar(e));
            ASSERT_FALSE(t.caixas.empty());
        }
    }
    // A year that is not a number.
    {
        auto cfg = test::demoConfig();
        cfg.ano = "20x5";
        RecordingMessagePort port;
        TDM dm(port, cfg);
        try {
            dm.DataModuleCreate();
            FAIL() << "accepted a non-numeric year";
        } catch (const shell::ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find("20x5"), std::string::npos) << e.what();
        }
    }
}

TEST(DbBaseDados, ServerThatDoesNotAnswerIsANetworkError) {
    auto cfg = test::demoConfig();
    cfg.servidor = "127.0.0.1/3099"; // nothing listens there
    cfg.derivar();
    RecordingMessagePort port;
    TDM dm(port, cfg);
    try {
        dm.DataModuleCreate();
        FAIL() << "connected to a port where nothing listens";
    } catch (const db::FbError& e) {
        auto t = shell::AppException(shell::classificar(e));
        ASSERT_FALSE(t.caixas.empty());
        EXPECT_NE(t.caixas[0].texto.find("O servidor de rede selecionado no SetupServer não foi encontrado"), std::string::npos)
            << e.gdsCode() << " " << e.what() << " => " << t.caixas[0].texto;
    }
}

// The register windows' error translation fed with errors the database really raises.
TEST(DbTratarErro, RealDatabaseErrorsGetTheirBoxes) {
    auto cfg = test::demoCopy("tratar-erro");
    RecordingMessagePort port;
    TDM dm(port, cfg);
    dm.DataModuleCreate();
    shell::ConsultaParametrosBanco consulta(cfg, [&](const std::string& a, const std::string& t) {
        return dm.CadCli().FiltraDB(a, t);
    });
    auto erro = [&](const std::string& sql) -> std::string {
        try {
            dm.Conexao().executeCommitted(sql);
        } catch (const db::FbError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no error for " << sql;
        return {};
    };
    dm.Conexao().executeCommitted("CREATE TABLE T_PAI (ID INTEGER NOT NULL CONSTRAINT PK_T_PAI PRIMARY KEY)");
    dm.Conexao().executeCommitted(
        "CREATE TABLE T_FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER CONSTRAINT FK_T_FILHO_PAI REFERENCES T_PAI(ID))");
    dm.Conexao().executeCommitted("INSERT INTO T_PAI VALUES (1)");
    dm.Conexao().executeCommitted("INSERT INTO T_FILHO VALUES (1, 1)");

    struct Case {
        std::string sql, expected;
    };
    const Case cases[] = {
        {"INSERT INTO T_PAI VALUES (1)", "Violação de Chave Primária! Registro já Existe..."},
        {"DELETE FROM T_PAI WHERE ID = 1", "FK_T_FILHO_PAI\""},
        {"UPDATE T_PAI SET COLUNA_NAO_EXISTE = 1", "Campo não encontrado na Tabela do Banco de Dados..."},
    };
    for (const auto& c : cases) {
        const std::string msg = erro(c.sql);
        auto t = shell::Tratar_Erro(msg, consulta);
        ASSERT_FALSE(t.caixas.empty()) << msg;
        bool found = false;
        for (const auto& cx : t.caixas) found = found || cx.texto.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.sql << " → " << t.caixas[0].texto;
    }

    // A lock conflict between two workstations.
    db::Connection outra(dm.ParametrosConexao());
    db::Transaction t1 = dm.Conexao().begin();
    t1.execute("UPDATE T_PAI SET ID = 1 WHERE ID = 1");
    db::TransactionOptions nowait;
    nowait.wait = false;
    db::Transaction t2 = outra.begin(nowait);
    std::string msg;
    try {
        t2.execute("UPDATE T_PAI SET ID = 1 WHERE ID = 1");
    } catch (const db::FbError& e) {
        msg = e.what();
    }
    ASSERT_FALSE(msg.empty());
    auto t = shell::Tratar_Erro(msg, consulta);
    EXPECT_TRUE(t.terminar) << "a deadlock ends the program, as the users expect";

    // The lock of CADCLI read through its own connection.
    dm.Conexao().executeCommitted("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'Ana Conceição', BLOQMSG = 'Fechamento'");
    auto b = shell::Tratar_Erro("Operação não permitida, banco de dados bloqueado!", consulta);
    ASSERT_FALSE(b.caixas.empty());
    EXPECT_NE(b.caixas[0].texto.find("Ana Conceição"), std::string::npos) << b.caixas[0].texto;
}
