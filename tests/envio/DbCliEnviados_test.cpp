// `voral enviados` run as a script would run it, over a private copy of the demo: the listing,
// the changes in one transaction, an unknown key that refuses the whole change, and the usage
// errors that run nothing.
#include "shell/BaseDados.h"
#include "shell/Ports.h"
#include "support/Demo.h"
#include "support/Programa.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using voral::test::Saida;
using voral::test::executar;

class DbCliEnviados : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string nome = std::string("cli-enviados-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        cfg_ = voral::test::demoCopy(nome);
        ini_ = "--ini " + voral::test::tempDir() + nome + "/KOVA.INI ";
        dm_ = std::make_unique<voral::shell::TDM>(port_, cfg_);
        dm_->DataModuleCreate();
    }
    std::string flag(const std::string& consulta, const std::vector<voral::db::Value>& p = {}) {
        auto tr = dm_->Conexao().begin();
        const auto v = tr.queryValue(consulta, p);
        tr.commit();
        return v.isNull() ? "(nulo)" : v.asString();
    }

    voral::shell::ConfigKova cfg_;
    std::string ini_;
    voral::shell::RecordingMessagePort port_;
    std::unique_ptr<voral::shell::TDM> dm_;
};

} // namespace

TEST_F(DbCliEnviados, ListsChangesInOneTransactionAndAnUnknownKeyChangesNothing) {
    // The demo: project 2001 sent, 1001 and 2002 not.
    const Saida lista = executar(ini_ + "enviados --tabela projativ --json");
    ASSERT_EQ(lista.code, 0) << lista.out;
    EXPECT_NE(lista.out.find("{\"chave\":\"2001\",\"enviado_tce\":\"S\",\"enviado\":true,"), std::string::npos) << lista.out;
    EXPECT_NE(lista.out.find("{\"chave\":\"1001\",\"enviado_tce\":\"N\",\"enviado\":false,"), std::string::npos) << lista.out;

    const Saida texto = executar(ini_ + "enviados --tabela projativ");
    ASSERT_EQ(texto.code, 0) << texto.out;
    EXPECT_NE(texto.out.find("Projeto Atividade: 26 registro(s)"), std::string::npos) << texto.out;

    // A key that does not exist refuses everything, the known keys included.
    const Saida recusada = executar(ini_ + "enviados --tabela projativ --marcar 1001 --desmarcar 2001,9999");
    EXPECT_EQ(recusada.code, 1) << recusada.out;
    EXPECT_NE(recusada.out.find("Chave(s) desconhecida(s) em projativ: 9999."), std::string::npos) << recusada.out;
    EXPECT_NE(recusada.out.find("Nada foi alterado."), std::string::npos) << recusada.out;
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '1001'"), "N");
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '2001'"), "S");

    const Saida feita = executar(ini_ + "enviados --tabela projativ --marcar 1001,2002 --desmarcar 2001 --json");
    EXPECT_EQ(feita.code, 0) << feita.out;
    EXPECT_NE(feita.out.find("\"marcados\":2,\"desmarcados\":1,\"gravados\":3"), std::string::npos) << feita.out;
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '1001'"), "S");
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '2002'"), "S");
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '2001'"), "N");

    // The creditor accounts are named by supplier, bank, agency and account.
    const Saida credor = executar(ini_ + "enviados --tabela contacredor --marcar 3:748:0730-0:96701-7");
    EXPECT_EQ(credor.code, 0) << credor.out;
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM DESFOR_BANCO WHERE CODIF = 3 AND CONTA = '96701-7'"), "S");
}

// The entity's bank accounts: --entidade shows and changes only its own.
TEST_F(DbCliEnviados, TheEntityNarrowsTheBankAccounts) {
    const Saida camara = executar(ini_ + "enviados --tabela contabancaria --entidade 2 --json");
    ASSERT_EQ(camara.code, 0) << camara.out;
    EXPECT_NE(camara.out.find("\"chave\":\"31.415-9\""), std::string::npos) << camara.out;
    EXPECT_EQ(camara.out.find("\"chave\":\"12.345-6\""), std::string::npos) << "an account of entity 001";
    EXPECT_EQ(camara.out.find("\"chave\":\"00.002-9\""), std::string::npos) << "the cash account is not a bank account";

    const Saida outra = executar(ini_ + "enviados --tabela contabancaria --entidade 2 --marcar 23.456-7");
    EXPECT_EQ(outra.code, 1) << outra.out;
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM DESCON WHERE CONTA = '23.456-7'"), "N");
    const Saida propria = executar(ini_ + "enviados --tabela contabancaria --entidade 1 --marcar 23.456-7");
    EXPECT_EQ(propria.code, 0) << propria.out;
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM DESCON WHERE CONTA = '23.456-7'"), "S");
}

TEST_F(DbCliEnviados, UsageErrorsRunNothing) {
    struct Caso {
        std::string args, esperado;
    };
    const Caso casos[] = {
        {"enviados", "Informe a tabela com --tabela"},
        {"enviados --tabela xyz", "Tabela desconhecida: xyz"},
        {"enviados --tabela plano --entidade 1", "não use --entidade"},
        {"enviados --tabela contabancaria --entidade abc", "abc"},
        {"enviados --tabela projativ --marcar 1001 --desmarcar 1001", "está em --marcar e em --desmarcar"},
        {"enviados --tabela projativ --marcar ,", "Informe as chaves"},
        {"enviados --tabela projativ --mes 03", "Opção desconhecida para enviados: --mes"},
        {"enviados listar --tabela projativ", "Argumento desconhecido: listar"},
    };
    for (const auto& c : casos) {
        const Saida r = executar(ini_ + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.esperado), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_EQ(flag("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '1001'"), "N");
    const Saida ajuda = executar(ini_ + "enviados ajuda");
    EXPECT_EQ(ajuda.code, 0);
    EXPECT_NE(ajuda.out.find("contacredor    Conta Corrente (Fornecedores) (DESFOR_BANCO): CODIF:BANCO:AGENCIA:CONTA"),
              std::string::npos)
        << ajuda.out;
}
