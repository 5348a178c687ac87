// Official bodies and module officers on a real database: the rules of a save, the codes
// they are given, the officer search and the deletions a remittance or a register forbids.
#include "registers/BaseCadastros.h"
#include "registers/OrgaoOficial.h"

#include <gtest/gtest.h>

using namespace voral;
using registers::CadastroOrgaoOficial;
using registers::CadastroRespModulo;
using test::dia;
using test::ts;

namespace {

class DbOrgaoOficial : public test::BaseCadastros {
protected:
    void orgao(int id, int codigo, int codif, const db::Value& dtbaixa = db::Value(), int tipo = 3) {
        sql("INSERT INTO PR_ORGAOOFICIAL (IDPESSOA, CODIGO, CODIF, DTINI, TIPOORGAO, LEI, DTLEI, ANOLEI, DTBAIXA) VALUES "
            "(?, ?, ?, ?, ?, 1502, ?, '2019', ?)",
            {id, codigo, codif, ts(2019, 2, 1), tipo, ts(2019, 1, 15), dtbaixa});
    }
    static bool irPara(CadastroOrgaoOficial& c, int id, int codigo) {
        return c.Cds().locate("IDPESSOA;CODIGO", {id, codigo});
    }
    // A new body of the given supplier and type, law filled when `comLei`.
    static void preencher(CadastroOrgaoOficial& c, int codif, int tipo, bool comLei = true) {
        c.Inserir();
        c.Cds().setField("CODIF", codif);
        c.Cds().setField("DTINI", ts(2025, 1, 2));
        c.Cds().setField("TIPOORGAO", tipo);
        if (comLei) {
            c.Cds().setField("LEI", 1600);
            c.Cds().setField("ANOLEI", "2024");
            c.Cds().setField("DTLEI", ts(2024, 12, 1));
        }
    }
};

using DbRespModulo = DbOrgaoOficial;

} // namespace

// The law is required unless the body is an unofficial vehicle (type 4); the three messages
// are checked in their order.
TEST_F(DbOrgaoOficial, ALawIsRequiredUnlessTheBodyIsUnofficial) {
    CadastroOrgaoOficial c(*con_, msg_);
    c.Abrir();
    const std::string inicio = "Tipo de Órgão é diferente de \"4 - Veículo de Publicação Não Oficial\", portanto, \r";
    struct Caso {
        const char* limpa;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {"LEI", inicio + " é necessário digitar o Número da Lei"},
        {"ANOLEI", inicio + " é necessário digitar o Ano da Lei"},
        {"DTLEI", inicio + " é necessário digitar a Data da Lei"},
    };
    for (int tipo : {1, 2, 3}) {
        for (const auto& caso : casos) {
            preencher(c, 10, tipo);
            c.Cds().setField(caso.limpa, db::Value());
            EXPECT_FALSE(c.Confirmar());
            EXPECT_EQ(mostradas(), std::vector<std::string>{caso.mensagem}) << tipo << " " << caso.limpa;
        }
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_ORGAOOFICIAL"), 0);
    preencher(c, 10, 4, false);
    EXPECT_TRUE(c.Confirmar());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_ORGAOOFICIAL WHERE TIPOORGAO = 4 AND LEI IS NULL"), 1);
}

// What the OrgaoOficial file needs of every body is asked for before saving.
TEST_F(DbOrgaoOficial, EntitySupplierStartAndTypeAreRequired) {
    CadastroOrgaoOficial c(*con_, msg_);
    c.Abrir();
    struct Caso {
        const char* campo;
        db::Value valor;
        std::string mensagem, foco;
    };
    const std::vector<Caso> casos = {
        {"IDPESSOA", db::Value(), "Número da Entidade TCE não pode ser vazio.", "IDPESSOA"},
        {"IDPESSOA", 7654321,
         "Entidade TCE 7654321 não encontrada no cadastro de entidades.\rInforme o Código da Entidade TCE de uma das "
         "entidades (Configurações >> Entidades).",
         "IDPESSOA"},
        {"CODIF", db::Value(), "Fornecedor não pode ser vazio.", "CODIF"},
        {"DTINI", db::Value(), "Data de Início não pode ser vazia.", "DTINI"},
        {"TIPOORGAO", db::Value(), "Selecione o Tipo de Órgão.", "TIPOORGAO"},
        {"ANOLEI", "24", "Ano da Lei deve ter 4 dígitos.", "ANOLEI"},
        {"DTBAIXA", ts(2024, 12, 31), "Data da Baixa anterior à Data de Início.", "DTBAIXA"},
    };
    for (const auto& caso : casos) {
        preencher(c, 10, 1);
        c.Cds().setField(caso.campo, caso.valor);
        std::string foco;
        EXPECT_FALSE(c.Confirmar(&foco));
        EXPECT_EQ(mostradas(), std::vector<std::string>{caso.mensagem});
        EXPECT_EQ(foco, caso.foco);
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_ORGAOOFICIAL"), 0);
}

// A new body takes the next code of its entity; a supplier has one active body per entity, and
// a new one once the first has ended.
TEST_F(DbOrgaoOficial, CodesPerEntityAndOneActiveBodyPerSupplier) {
    orgao(1234567, 1, 10);
    orgao(1234568, 7, 11);
    CadastroOrgaoOficial c(*con_, msg_);
    c.Abrir();
    preencher(c, 10, 1);
    EXPECT_EQ(c.Cds().field("IDPESSOA").asInt(), 1234567) << "the database's own entity by default";
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Já existe registro de Órgão Oficial para este Fornecedor."});
    // The same supplier may serve the other entity.
    c.Cds().setField("IDPESSOA", 1234568);
    ASSERT_TRUE(c.Confirmar());
    EXPECT_EQ(c.Cds().field("CODIGO").asInt(), 8);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_ORGAOOFICIAL WHERE IDPESSOA = 1234568 AND CODIGO = 8 AND CODIF = 10"), 1);

    preencher(c, 11, 2);
    ASSERT_TRUE(c.Confirmar());
    EXPECT_EQ(c.Cds().field("CODIGO").asInt(), 2);

    // Ending the first body of supplier 10 lets a new one in.
    ASSERT_TRUE(irPara(c, 1234567, 1));
    c.Alterar();
    c.Cds().setField("DTBAIXA", ts(2025, 3, 31));
    c.Cds().setField("MOTIVOBAIXA", "Contrato encerrado");
    ASSERT_TRUE(c.Confirmar());
    preencher(c, 10, 1);
    ASSERT_TRUE(c.Confirmar());
    EXPECT_EQ(c.Cds().field("CODIGO").asInt(), 3);
    // Reopening the ended body would make two active ones again.
    ASSERT_TRUE(irPara(c, 1234567, 1));
    c.Alterar();
    c.Cds().setField("DTBAIXA", db::Value());
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas().back(), "Já existe registro de Órgão Oficial para este Fornecedor.");
}

// The supplier and bidding boxes: an unknown supplier, a bidding not closed, an unknown one.
TEST_F(DbOrgaoOficial, SupplierAndBiddingBoxes) {
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, ANO, COMP) VALUES (5, '000005/25', '2025', '1')");
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, ANO, COMP) VALUES (6, '000006/25', '2025', '3')");
    CadastroOrgaoOficial c(*con_, msg_);
    c.Abrir();
    c.Inserir();
    EXPECT_FALSE(c.InformarFornecedor("999"));
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Fornecedor não existe!"});
    EXPECT_TRUE(c.Cds().field("CODIF").isNull());
    EXPECT_FALSE(c.InformarFornecedor("1' OR '1'='1"));
    mostradas();
    EXPECT_TRUE(c.InformarFornecedor("11"));
    EXPECT_EQ(c.Cds().field("NOME").asString(), "Jornal d'Oeste 100% Regional Ltda");

    EXPECT_FALSE(c.InformarLicitacao("000005/25"));
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Licitação Não Encerrada."});
    EXPECT_EQ(c.Cds().field("NUMLIC").asInt(), 5) << "warned about, not refused";
    EXPECT_TRUE(c.InformarLicitacao("000006/25"));
    EXPECT_EQ(c.Cds().field("NUMLIC").asInt(), 6);
    EXPECT_TRUE(c.InformarLicitacao("999999/99"));
    EXPECT_TRUE(c.Cds().field("NUMLIC").isNull());
    EXPECT_EQ(c.Cds().field("PROCLIC").asString(), "999999/99");
    EXPECT_TRUE(c.InformarLicitacao("/"));
    EXPECT_TRUE(c.Cds().field("PROCLIC").isNull());
}

// A body that publications or contracts refer to, or that a locked remittance already sent,
// stays; the deletion of any other is written at once.
TEST_F(DbOrgaoOficial, DeletionsAReferenceOrARemittanceForbids) {
    orgao(1234567, 1, 10);
    orgao(1234567, 2, 11);
    orgao(1234567, 3, 12);
    sql("INSERT INTO PR_LEIATO (CODIGO, TB, KOVA_CODIGO) VALUES (1, 'PARAMORC', 1)");
    sql("INSERT INTO PR_PUBLICACAO_ORGAO_OFICIAL (CODIGO, IDPESSOA, COD_LEIATO, DT_PUBL, COD_ORGAO) VALUES (1, 1234567, 1, ?, "
        "1)",
        {dia(2025, 1, 3)});
    sql("INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, EMPRESA, TCE_CODORGAOOFICIAL) VALUES ('C1', '10', '2025', 1, '2')");
    CadastroOrgaoOficial c(*con_, msg_);
    c.Abrir();
    struct Caso {
        int codigo;
        std::string mensagem;
    };
    for (const Caso& caso : std::vector<Caso>{
             {1, "Registro não pode ser excluído!\rExistem publicações de leis e atos neste Órgão Oficial (Cadastro de Leis "
                 "e Atos)."},
             {2, "Registro não pode ser excluído!\rO contrato 10/2025 refere-se a este Órgão Oficial."}}) {
        ASSERT_TRUE(irPara(c, 1234567, caso.codigo));
        msg_.answers = {shell::Button::Yes};
        EXPECT_FALSE(c.Excluir());
        const auto m = mostradas();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0], "Confirma a Exclusão do Registro Selecionado?");
        EXPECT_EQ(m[1], caso.mensagem);
    }
    // With March locked, the body that began in 2019 went out already.
    sql("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = 1", {dia(2025, 3, 31)});
    ASSERT_TRUE(irPara(c, 1234567, 3));
    msg_.answers = {shell::Button::Yes};
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(mostradas().back(), "Registro não pode ser excluído!\rO Órgão Oficial já foi enviado ao TCE (remessas travadas "
                                  "até 31/03/2025).\rInforme a Data da Baixa em vez de excluí-lo.");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_ORGAOOFICIAL"), 3);

    sql("UPDATE TABEMPRESA SET TRAVADIARIO = NULL");
    msg_.answers = {shell::Button::No};
    EXPECT_FALSE(c.Excluir());
    msg_.answers = {shell::Button::Yes};
    mostradas();
    EXPECT_TRUE(c.Excluir());
    EXPECT_EQ(mostradas().back(), "Registro Excluído com Sucesso!");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_ORGAOOFICIAL"), 2);
    EXPECT_EQ(c.Cds().recordCount(), 2);
}

// A failed save keeps what was typed (the list is not read again) and writes nothing.
TEST_F(DbOrgaoOficial, AFailedSaveKeepsTheTypedBody) {
    orgao(1234567, 1, 10);
    CadastroOrgaoOficial c(*con_, msg_);
    c.Abrir();
    c.Alterar();
    c.Cds().setField("OBS", "Observação digitada");
    sql("DELETE FROM PR_ORGAOOFICIAL"); // another workstation
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas()[0].rfind("Erro ao Gravar o Registro!", 0), 0u);
    EXPECT_TRUE(c.Editando());
    EXPECT_EQ(c.Cds().field("OBS").asString(), "Observação digitada");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_ORGAOOFICIAL"), 0);
}

// Officers: the rules in their order, each stopping the save.
TEST_F(DbRespModulo, TheRulesOfASaveInTheirOrder) {
    CadastroRespModulo c(*con_, msg_);
    c.Abrir();
    struct Caso {
        const char* campo;
        db::Value valor;
        std::string mensagem, titulo;
    };
    const std::vector<Caso> casos = {
        {"CODIGO", db::Value(), "Campo Código não pode ser vazio", "Aviso"},
        {"IDPESSOA", db::Value(), "Número da Entidade TCE não pode ser vazio.", "Aviso"},
        {"CODIF", db::Value(), "Campo do Responsável não pode ser vazio", ""},
        {"TIPORESP", db::Value(), "Selecione o Tipo de Responsável pelo Módulo", "Aviso"},
        {"DATAINI", db::Value(), "Data de Início não pode ser vazia.", "Aviso"},
        {"DTBAIXA", dia(2024, 1, 1), "Data da Baixa anterior à Data de Início.", "Aviso"},
    };
    for (const auto& caso : casos) {
        c.Inserir(4);
        c.Cds().setField("CODIF", 13);
        c.Cds().setField("TIPORESP", 1);
        c.Cds().setField("DATAINI", dia(2025, 3, 2));
        c.Cds().setField(caso.campo, caso.valor);
        EXPECT_FALSE(c.Confirmar());
        ASSERT_EQ(msg_.shown.size(), 1u) << caso.mensagem;
        EXPECT_EQ(msg_.shown[0].text, caso.mensagem);
        EXPECT_EQ(msg_.shown[0].title, caso.titulo);
        msg_.shown.clear();
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_RESPONSAVELMODULO"), 0);
}

// A new officer gets the next code of the whole table and the module chosen; a code the same
// entity uses is replaced by the next free one and the save must be confirmed again.
TEST_F(DbRespModulo, CodesAndTheCodeCheck) {
    sql("INSERT INTO PR_RESPONSAVELMODULO (IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, CODIF) VALUES (1234568, 40, 3, 1, "
        "?, 12)",
        {dia(2025, 1, 2)});
    sql("INSERT INTO PR_RESPONSAVELMODULO (IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, CODIF) VALUES (1234567, 5, 3, 1, "
        "?, 12)",
        {dia(2025, 1, 2)});
    CadastroRespModulo c(*con_, msg_);
    c.Abrir();
    c.Inserir(4);
    EXPECT_EQ(c.Cds().field("CODIGO").asInt(), 41);
    EXPECT_EQ(c.Cds().field("TIPOMODULO").asInt(), 4);
    EXPECT_TRUE(c.InformarResponsavel("13"));
    EXPECT_EQ(c.Cds().field("NOME").asString(), "Maria Contadora");
    EXPECT_FALSE(c.InformarResponsavel("77"));
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Responsável não existe!"});
    c.EscolherResponsavel(13, "Maria Contadora");
    c.Cds().setField("TIPORESP", 3);
    c.Cds().setField("DATAINI", dia(2025, 3, 2));
    // Code 40 is another entity's: free for this one. Code 5 is this entity's.
    c.Cds().setField("CODIGO", 5);
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Código já existente!\rO sistema vai atualizar o código para um valor "
                                                    "disponível."});
    EXPECT_EQ(c.Cds().field("CODIGO").asInt(), 41);
    c.Cds().setField("CODIGO", 40);
    ASSERT_TRUE(c.Confirmar());
    const auto r = linhas("SELECT TIPOMODULO, TIPORESP, DATAINI, CODIF FROM PR_RESPONSAVELMODULO WHERE IDPESSOA = 1234567 AND "
                          "CODIGO = 40");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asInt(), 4) << "the module chosen in the list, whatever the officer's type";
    EXPECT_EQ(r[0][1].asInt(), 3);
    EXPECT_EQ(r[0][2].asDate(), dia(2025, 3, 2));
    EXPECT_EQ(r[0][3].asInt(), 13);
}

// The list follows the module chosen and the two boxes; the name is found anywhere in it,
// accents and case ignored, "%" and quotes as plain characters.
TEST_F(DbRespModulo, TheSearchFollowsTheModuleAndTheBoxes) {
    fornecedor(14, "Ana 100% D'Ávila", 2, "12345678909");
    const std::vector<std::tuple<int, int, int, int>> linhasResp = {
        {1234567, 1, 3, 12}, {1234567, 2, 3, 13}, {1234568, 3, 3, 14}, {1234567, 4, 4, 14}};
    for (const auto& [id, codigo, modulo, codif] : linhasResp)
        sql("INSERT INTO PR_RESPONSAVELMODULO (IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, CODIF) VALUES (?, ?, ?, 1, ?, "
            "?)",
            {id, codigo, modulo, dia(2025, 1, 2), codif});
    CadastroRespModulo c(*con_, msg_);
    c.Abrir();
    struct Caso {
        int modulo;
        std::string id, nome;
        std::vector<std::int64_t> codigos;
    };
    const std::vector<Caso> casos = {
        {3, "", "", {1, 2, 3}},       {4, "", "", {4}},          {3, "1234567", "", {1, 2}},
        {3, "", "conceicao", {1}},    {3, "", "AVILA", {3}},     {3, "", "100%", {3}},
        {3, "", "d'á", {3}},          {3, "", "%", {3}},         {3, "1234567", "avila", {}},
        {0, "", "", {1, 2, 3, 4}},    {3, "12'", "", {}},
    };
    for (const auto& caso : casos) {
        c.Filtrar(caso.modulo, caso.id, caso.nome);
        std::vector<std::int64_t> r;
        for (c.Cds().first(); !c.Cds().eof(); c.Cds().next()) r.push_back(c.Cds().field("CODIGO").asInt());
        EXPECT_EQ(r, caso.codigos) << caso.modulo << " '" << caso.id << "' '" << caso.nome << "'";
    }
}

// An officer whose start already went out in a locked month stays; the others go.
TEST_F(DbRespModulo, AnOfficerAlreadySentCannotBeDeleted) {
    sql("INSERT INTO PR_RESPONSAVELMODULO (IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, CODIF) VALUES (1234567, 1, 3, 1, "
        "?, 12)",
        {dia(2025, 2, 10)});
    sql("INSERT INTO PR_RESPONSAVELMODULO (IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, CODIF) VALUES (1234567, 2, 3, 1, "
        "?, 13)",
        {dia(2025, 4, 1)});
    sql("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = 1", {dia(2025, 3, 31)});
    CadastroRespModulo c(*con_, msg_);
    c.Abrir();
    ASSERT_TRUE(c.Cds().locate("CODIGO", {1}));
    msg_.answers = {shell::Button::Yes};
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(mostradas().back(), "Registro não pode ser excluído!\rO responsável já foi enviado ao TCE (remessas travadas até "
                                  "31/03/2025).\rInforme a Data da Baixa e o Motivo em vez de excluí-lo.");
    ASSERT_TRUE(c.Cds().locate("CODIGO", {2}));
    msg_.answers = {shell::Button::Yes};
    EXPECT_TRUE(c.Excluir());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_RESPONSAVELMODULO"), 1);
}
