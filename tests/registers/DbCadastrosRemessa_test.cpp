// A new user of the demo municipality registers a person, an official body, a law with its
// publication in that body and a module officer through the registers, and the next
// remittance of March sends them in the Cadastros files.
#include "generation/LogGeracao.h"
#include "generation/RemessaMensal.h"
#include "generation/Selecao.h"
#include "registers/LeiAto.h"
#include "registers/LeisDiversas.h"
#include "registers/OrgaoOficial.h"
#include "registers/PessoaAM.h"
#include "shell/BaseDados.h"
#include "support/Arquivos.h"
#include "support/Demo.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace voral;

namespace {

db::Date dia(int a, int m, int d) { return db::Date{a, m, d}; }

std::string sete(std::int64_t n) {
    std::string s = std::to_string(n);
    return std::string(7 - std::min<std::size_t>(7, s.size()), '0') + s;
}

bool contem(const std::vector<std::string>& linhas, const std::string& linha) {
    return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

} // namespace

TEST(DbCadastrosRemessa, WhatANewUserRegistersGoesOutInTheNextRemittance) {
    shell::RecordingMessagePort port;
    const shell::ConfigKova cfg = test::demoCopy("reg-novo-usuario");
    shell::TDM dm(port, cfg);
    dm.DataModuleCreate();
    db::Connection& con = dm.Conexao();
    const auto valor = [&](const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con.begin();
        return tr.queryValue(sql, p);
    };
    ASSERT_EQ(valor("SELECT MEXER FROM CADCLI").asString(), "2025");
    const std::int64_t id = registers::idPessoaPadrao(con);
    ASSERT_EQ(id, 1234567);

    // A person: a CPF the demo does not have, in a municipality of the state.
    const std::string cpf = "74185296355";
    ASSERT_EQ(valor("SELECT COUNT(*) FROM PR_PESSOAAM WHERE DOC = ?", {cpf}).asInt(), 0);
    const std::string ibge = valor("SELECT FIRST 1 CODIGO FROM TABMUNICIPIO WHERE UF = 'PR' ORDER BY CODIGO").asString();
    ASSERT_EQ(ibge.size(), 7u);
    {
        registers::CadastroPessoas p(con, port);
        p.Abrir();
        p.Inserir();
        p.Cds().setField("TIPODOC", 2);
        p.Cds().setField("DOC", cpf);
        p.Cds().setField("NOME", "Helena D'Ávila Nova");
        p.Cds().setField("ENDERECO", "Rua Nova, 100");
        p.Cds().setField("UF", "PR");
        p.Cds().setField("CEP", "85.575-123");
        p.Cds().setField("IBGE", ibge);
        ASSERT_TRUE(p.Confirmar()) << port.shown.back().text;
    }

    // An official body of the entity: the entity's own body, created by law 1601/2025.
    const std::int64_t codifOrgao =
        valor("SELECT FIRST 1 D.CODIF FROM DESFOR D WHERE D.CODTIP = 1 AND D.CODIF NOT IN (SELECT O.CODIF FROM "
              "PR_ORGAOOFICIAL O WHERE O.CODIF IS NOT NULL) ORDER BY D.CODIF")
            .asInt();
    const std::string cnpjOrgao = valor("SELECT INSMF FROM DESFOR WHERE CODIF = ?", {codifOrgao}).asString();
    std::int64_t codigoOrgao = 0;
    {
        registers::CadastroOrgaoOficial o(con, port);
        o.Abrir();
        o.Inserir();
        ASSERT_TRUE(o.InformarFornecedor(std::to_string(codifOrgao)));
        o.Cds().setField("DTINI", dia(2025, 3, 1));
        o.Cds().setField("TIPOORGAO", 2);
        o.Cds().setField("LEI", 1601);
        o.Cds().setField("ANOLEI", "2025");
        o.Cds().setField("DTLEI", dia(2025, 2, 20));
        o.Cds().setField("OBS", "Diário oficial próprio");
        ASSERT_TRUE(o.Confirmar()) << port.shown.back().text;
        codigoOrgao = o.Cds().field("CODIGO").asInt();
    }
    EXPECT_EQ(codigoOrgao, 3) << "the demo entity has bodies 1 and 2";

    // A law of the miscellaneous register, published in that body in March.
    {
        registers::CadastroLeisDiversas l(con, port);
        l.Abrir();
        l.Incluir();
        l.Cds().setField("LEI", "777");
        l.Cds().setField("DTLEI", dia(2025, 3, 5));
        l.Cds().setField("DTPUB", dia(2025, 3, 6));
        l.Cds().setField("JUSTIFICA", "Plano municipal de saúde");
        l.Cds().setField("ANOINI", "2025");
        l.Cds().setField("TIPO_ANEXO", 1);
        l.Cds().setField("MODULO", "16");
        ASSERT_TRUE(l.Confirmar()) << port.shown.back().text;
    }
    const std::int64_t codlei = valor("SELECT MAX(CODLEI) FROM CAD_LEISDIVERSAS").asInt();
    std::int64_t codigoLei = 0, codigoLeiOrgao = 0;
    {
        registers::CadastroLeiAto a(con, port, nullptr, "");
        a.Abrir();
        ASSERT_TRUE(a.Atualizar());
        codigoLei = valor("SELECT CODIGO FROM PR_LEIATO WHERE TB = 'CAD_LEISDIVERSAS' AND KOVA_CODIGO = ? AND ANOINICIAL = "
                          "'2025'",
                          {codlei})
                        .asInt();
        codigoLeiOrgao = valor("SELECT CODIGO FROM PR_LEIATO WHERE TB = 'PR_ORGAOOFICIAL' AND KOVA_CODIGO = ? AND "
                               "KOVA_LEIATO = '1601' AND ANOINICIAL = '2025'",
                               {codigoOrgao})
                             .asInt();
        ASSERT_GT(codigoLei, 0);
        ASSERT_GT(codigoLeiOrgao, 0);
        // The imported publication waits for its body: the user types it in the grid.
        ASSERT_TRUE(a.Atos().locate("CODIGO", {db::Value(codigoLei)}));
        a.AtoMudou();
        ASSERT_EQ(a.Publicacoes().recordCount(), 1);
        ASSERT_TRUE(a.EditarPublicacao("COD_ORGAO", std::to_string(codigoOrgao)));
        ASSERT_TRUE(a.Confirmar()) << port.shown.back().text;
    }

    // A module officer of the accounting module, from March 15.
    const std::int64_t codifResp =
        valor("SELECT FIRST 1 CODIF FROM DESFOR WHERE CODTIP = 2 AND INSMF = '111.444.777-35'").asInt();
    std::int64_t codigoResp = 0;
    std::string cpfResp;
    {
        if (codifResp == 0) {
            db::Transaction tr = con.begin();
            tr.execute("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (990777, 'Responsável Novo', 2, "
                       "'111.444.777-35')");
            tr.commit();
        }
        registers::CadastroRespModulo r(con, port);
        r.Abrir();
        r.Inserir(3);
        ASSERT_TRUE(r.InformarResponsavel(std::to_string(codifResp ? codifResp : 990777)));
        r.Cds().setField("TIPORESP", 1);
        r.Cds().setField("DATAINI", dia(2025, 3, 15));
        ASSERT_TRUE(r.Confirmar()) << port.shown.back().text;
        codigoResp = r.Cds().field("CODIGO").asInt();
        cpfResp = "11144477735";
    }

    // The remittance of March.
    validation::TDM_TCE tce(dm);
    generation::LogGeracao log(tce);
    generation::RemessaMensal remessa(dm, log, port);
    generation::Selecao s;
    for (const char* a : {"PessoaAM", "LeiAto", "PublicacaoOrgaoOficial", "OrgaoOficial", "ResponsavelModulo"})
        s.marcar(a, true);
    generation::OpcoesRemessa o;
    o.entidade = "001";
    o.mes = "03";
    o.pastaAutomatica = false;
    o.pasta = test::tempDir() + "reg-novo-usuario-saida/";
    remessa.Executar(o, s);
    const auto ler = [&](const char* arquivo) { return test::separar(test::ler(o.pasta + arquivo + ".txt")); };

    EXPECT_TRUE(contem(ler("PessoaAM"), "02|" + cpf + "|Helena D'Ávila Nova|Rua Nova, 100|85575123|" + ibge.substr(2, 5) +
                                            "|PR|"));
    const auto leiAto = ler("LeiAto");
    EXPECT_TRUE(contem(leiAto, "1234567|" + std::to_string(codigoLei) + "|1234567|1|16|777|2025|2025-03-05||2025|"));
    EXPECT_TRUE(contem(leiAto, "1234567|" + std::to_string(codigoLeiOrgao) + "|1234567|1|17|1601|2025|2025-02-20||2025|"));
    EXPECT_TRUE(contem(ler("PublicacaoOrgaoOficial"),
                       "1234567|" + sete(codigoLei) + "|2025-03-06|" + sete(codigoOrgao) + "|"));
    std::string doc = cnpjOrgao;
    doc.erase(std::remove_if(doc.begin(), doc.end(), [](char c) { return c == '.' || c == '-' || c == '/'; }), doc.end());
    EXPECT_TRUE(contem(ler("OrgaoOficial"), "1234567|" + sete(codigoOrgao) + "|3|" + doc + "|2025-03-01|N|||||2|" +
                                                std::to_string(codigoLeiOrgao) + "|Diário oficial próprio|"));
    EXPECT_TRUE(contem(ler("ResponsavelModulo"),
                       "1234567|" + std::to_string(codigoResp) + "|2|" + cpfResp + "|0|2025-03-15|1|"));
}
