#include "support/Demo.h"
#include "support/Programa.h"
#include "support/TestDb.h"
#include "db/Firebird.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using voral::test::Saida;
using voral::test::executar;

} // namespace

TEST(DbCliVerificar, FindsTheDemosFaultsGroupedByModuleAndFileAndFailsTheExitCode) {
    voral::test::demoCopy("cli-verificar");
    const std::string pasta = voral::test::tempDir() + "cli-verificar/";
    const std::string csv = pasta + "achados.csv";
    // The demo's three faults fall in April: the unit without an expense authoriser (a register
    // check), the creditor with a wrong CPF (a commitment's rule) and the decree whose law is not
    // in the register of laws and acts (a planning check).
    const Saida r = executar("--ini " + pasta + "KOVA.INI verificar --entidade 1 --mes 04 --modulos con,cad,pla --csv " + csv);
    EXPECT_EQ(r.code, 1) << r.out;
    const auto pla = r.out.find("== Módulo Planejamento (PLA)");
    const auto cad = r.out.find("== Módulo Cadastro (CAD)");
    const auto con = r.out.find("== Módulo Contábil (CON)");
    ASSERT_NE(pla, std::string::npos) << r.out;
    ASSERT_NE(cad, std::string::npos) << r.out;
    ASSERT_NE(con, std::string::npos) << r.out;
    EXPECT_LT(pla, cad) << "the modules run in their fixed order, whatever order they were asked in";
    EXPECT_LT(cad, con);
    const auto secretario = r.out.find("Arquivo: CadastroSecretario", cad);
    ASSERT_NE(secretario, std::string::npos);
    EXPECT_LT(secretario, con);
    EXPECT_NE(r.out.find("REGRA 5117: O Poder: 02 Órgão: 07 Unidade: 02 não possui Autorizador de Despesa informado."),
              std::string::npos);
    EXPECT_NE(r.out.find("O CPF do Credor do Empenho é Inválido.", con), std::string::npos);
    EXPECT_NE(r.out.find("Atualização de código sequencial para o arquivo não foi realizado.", con), std::string::npos)
        << "April's agreement without its number";
    const auto lei = r.out.find("Arquivo: LeiCreditoAdicional", pla);
    ASSERT_NE(lei, std::string::npos) << r.out;
    EXPECT_LT(lei, cad);
    EXPECT_NE(r.out.find("A Lei Nº 2135 do Decreto Nº", lei), std::string::npos);
    EXPECT_EQ(r.out.find("Módulo Licitação"), std::string::npos) << "only the modules asked for run";
    std::ifstream f(csv, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_NE(s.str().find("Arquivo;Linha;Descrição;Como Resolver;Data;Hora"), std::string::npos);
    EXPECT_NE(s.str().find("CadastroSecretario"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(pasta + "ARQ2025/ERROLOG_CAD.XML") ||
                std::filesystem::exists(pasta + "ARQ2025/ERROLOG_CON.XML"));
}

TEST(DbCliVerificar, BadOptionsAreRefusedWithAPortugueseMessage) {
    const std::string ini = voral::test::demoFolder() + "KOVA.INI";
    struct Caso {
        std::string args, mensagem;
    };
    for (const Caso& c : std::vector<Caso>{{"verificar --mes 03", "Informe a entidade com --entidade"},
                                           {"verificar --entidade 001 --mes 13", "Mês inválido"},
                                           {"verificar --entidade 0a1 --mes 03", "Entidade inválida"},
                                           {"verificar --entidade 001 --mes 03 --modulos XYZ", "Módulo desconhecido"},
                                           {"verificar --entidade 999 --mes 03",
                                            "Entidade não possui Código do Órgão do TCE cadastrado no sistema"}}) {
        const Saida r = executar("--ini " + ini + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mensagem), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(DbCliVerificar, RunsWhileAnotherProgramHoldsTheSameDatabaseOpen) {
    // The windows keep the year's database open all day; the command line beside them must not
    // be locked out of the same files by the embedded engine.
    voral::test::demoCopy("cli-compartilhado");
    const std::string pasta = voral::test::tempDir() + "cli-compartilhado/";
    voral::db::Connection aberta(voral::test::paramsFor("cli-compartilhado/ARQ2025/KOVA2025.FDB"));
    {
        voral::db::Transaction tr = aberta.begin();
        voral::db::Cursor c = tr.query("SELECT COUNT(*) FROM TABEMPRESA");
        ASSERT_TRUE(c.next());
        EXPECT_GT(c[0].asInt(), 0);
    }
    const Saida r = executar("--ini " + pasta + "KOVA.INI verificar --entidade 1 --mes 04 --modulos cad");
    EXPECT_EQ(r.out.find("already opened"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("== Módulo Cadastro (CAD)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("REGRA 5117"), std::string::npos) << r.out;

    // And this process still works on the files the other one just used.
    voral::db::Transaction tr = aberta.begin();
    voral::db::Cursor c = tr.query("SELECT COUNT(*) FROM TABEMPRESA");
    EXPECT_TRUE(c.next());
}
