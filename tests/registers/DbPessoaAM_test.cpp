// The person register on a real database: the rules of a save, the deletion of a person
// already sent, the search window's filter and the import from the nine sources.
#include "registers/PessoaAM.h"
#include "registers/BaseCadastros.h"

#include <gtest/gtest.h>

#include <map>

using namespace voral;
using registers::CadastroPessoas;
using registers::ImportacaoPessoas;
using registers::LocalizaPessoa;
using test::ts;

namespace {

class DbPessoaAM : public test::BaseCadastros {
protected:
    void pessoa(int tipodoc, const std::string& doc, const std::string& nome, const db::Value& enviado = "N",
                const db::Value& dtenvio = db::Value(), const std::string& endereco = "Rua A, 1",
                const std::string& cep = "85575000") {
        sql("INSERT INTO PR_PESSOAAM (TIPODOC, DOC, NOME, ENDERECO, IBGE, UF, CEP, ENVIADO, DTENVIO) VALUES "
            "(?, ?, ?, ?, 4125209, 'PR', ?, ?, ?)",
            {tipodoc, doc, nome, endereco, cep, enviado, dtenvio});
    }

    // A new person with every field of a valid one, then `muda` applied.
    static void preencher(CadastroPessoas& c) {
        auto& ds = c.Cds();
        ds.setField("TIPODOC", 2);
        ds.setField("DOC", "12345678909");
        ds.setField("NOME", "Ana D'Ávila");
        ds.setField("ENDERECO", "Rua São José, 12");
        ds.setField("UF", "PR");
        ds.setField("CEP", "85575-000");
        ds.setField("IBGE", 4125209);
    }
};

} // namespace

// Every empty field has its own box, in the register's order, and nothing is written.
TEST_F(DbPessoaAM, EveryEmptyFieldIsNamedAndNothingIsSaved) {
    CadastroPessoas c(*con_, msg_);
    c.Abrir();
    c.Inserir();
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas(), (std::vector<std::string>{"Tipo de documento não pode ser vazio", "Documento não pode ser vazio",
                                                     "Endereço não pode ser vazio", "Nome não pode ser vazio",
                                                     "UF não pode ser vazio", "CEP não pode ser vazio",
                                                     "IBGE não pode ser vazio"}));
    EXPECT_TRUE(c.Inserindo()) << "the row stays in edit";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 0);
}

// A person the file could not carry is refused with what is wrong; the typed values stay.
TEST_F(DbPessoaAM, WhatTheFileCannotCarryIsRefused) {
    pessoa(2, "52998224725", "José da Conceição");
    struct Caso {
        const char* campo;
        db::Value valor;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {"DOC", "12345678900", "CPF inválido! Confira o número e os dígitos verificadores."},
        {"DOC", "1234567890", "CPF inválido! Confira o número e os dígitos verificadores."},
        {"DOC", "123.456.789-09", "Documento deve conter somente números."},
        {"TIPODOC", 5, "Tipo de documento deve ser 2 (CPF), 3 (CNPJ) ou 4 (outro documento)."},
        {"UF", "XX", "UF inválida: XX."},
        {"CEP", "8557500", "CEP deve ter 8 dígitos."},
        {"IBGE", 4205407, "O código IBGE 4205407 não é de um município de PR."},
        {"DOC", "52998224725", registers::kMsgPessoaDuplicada},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        CadastroPessoas c(*con_, msg_);
        c.Abrir();
        c.Inserir();
        preencher(c);
        c.Cds().setField(caso.campo, caso.valor);
        EXPECT_FALSE(c.Confirmar());
        EXPECT_EQ(mostradas(), std::vector<std::string>{caso.mensagem});
        EXPECT_TRUE(c.Inserindo());
        EXPECT_EQ(c.Cds().field(caso.campo).asString(), caso.valor.asString()) << "the typed value stays";
    }
    // A company's document is checked as a CNPJ.
    CadastroPessoas c(*con_, msg_);
    c.Abrir();
    c.Inserir();
    preencher(c);
    c.Cds().setField("TIPODOC", 3);
    c.Cds().setField("DOC", "11222333000182");
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"CNPJ inválido! Confira o número e os dígitos verificadores."});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 1);
}

TEST_F(DbPessoaAM, APersonIsSavedAsTheRemittanceReadsIt) {
    CadastroPessoas c(*con_, msg_);
    c.Abrir();
    c.Inserir();
    preencher(c);
    ASSERT_TRUE(c.Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Salvo com sucesso!"});
    EXPECT_FALSE(c.Editando());
    const auto r = linhas("SELECT TIPODOC, DOC, NOME, ENDERECO, IBGE, UF, CEP, FOLHA_INCORP, ENVIADO, EXCLUIDO_SIMAM, DTCAD "
                          "FROM PR_PESSOAAM");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asInt(), 2);
    EXPECT_EQ(r[0][1].asString(), "12345678909");
    EXPECT_EQ(r[0][2].asString(), "Ana D'Ávila");
    EXPECT_EQ(r[0][3].asString(), "Rua São José, 12");
    EXPECT_EQ(r[0][4].asInt(), 4125209);
    EXPECT_EQ(r[0][5].asString(), "PR");
    EXPECT_EQ(r[0][6].asString(), "85575000") << "the postal code is kept as its digits";
    EXPECT_EQ(r[0][7].asString(), "N");
    EXPECT_EQ(r[0][8].asString(), "N");
    EXPECT_EQ(r[0][9].asString(), "N");
    EXPECT_FALSE(r[0][10].isNull());

    // A person of another kind of document keeps its letters.
    c.Inserir();
    preencher(c);
    c.Cds().setField("TIPODOC", 4);
    c.Cds().setField("DOC", "OAB PR 12.345");
    ASSERT_TRUE(c.Confirmar());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM WHERE TIPODOC = 4 AND DOC = 'OAB PR 12.345'"), 1);
}

// Changing a person's document to another person's is refused before the database does.
TEST_F(DbPessoaAM, AlteringToAnotherPersonsDocumentIsRefused) {
    pessoa(2, "52998224725", "José");
    pessoa(2, "11144477735", "Maria");
    CadastroPessoas c(*con_, msg_);
    c.Abrir();
    ASSERT_TRUE(c.Posicionar(2, "11144477735"));
    c.Alterar();
    c.Cds().setField("DOC", "52998224725");
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{registers::kMsgPessoaDuplicada});
    // Its own document, unchanged, is no conflict.
    c.Cds().setField("DOC", "11144477735");
    c.Cds().setField("NOME", "Maria Souza");
    EXPECT_TRUE(c.Confirmar());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM WHERE NOME = 'Maria Souza' AND DOC = '11144477735'"), 1);
}

// A save that fails says why, keeps what was typed and leaves the database untouched.
TEST_F(DbPessoaAM, AFailedSaveKeepsTheEditAndChangesNothing) {
    pessoa(2, "52998224725", "José");
    CadastroPessoas c(*con_, msg_);
    c.Abrir();
    c.Alterar();
    c.Cds().setField("NOME", "José Alterado");
    sql("DELETE FROM PR_PESSOAAM"); // another workstation
    EXPECT_FALSE(c.Confirmar());
    const auto m = mostradas();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind("Erro ao Gravar o Registro!", 0), 0u) << m[0];
    EXPECT_NE(m[0].find("excluído por outro usuário"), std::string::npos) << m[0];
    EXPECT_TRUE(c.Editando());
    EXPECT_EQ(c.Cds().field("NOME").asString(), "José Alterado");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 0);
}

// A person already written to a remittance stays; the others go after the question.
TEST_F(DbPessoaAM, APersonAlreadySentCannotBeDeleted) {
    pessoa(2, "52998224725", "A enviado", "S");
    pessoa(2, "11144477735", "B data de envio", "N", ts(2025, 1, 31));
    pessoa(2, "12345678909", "C não enviado");
    CadastroPessoas c(*con_, msg_);
    c.Abrir();
    for (const char* doc : {"52998224725", "11144477735"}) {
        ASSERT_TRUE(c.Posicionar(2, doc));
        EXPECT_FALSE(c.Excluir());
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_EQ(msg_.shown[0].text,
                  "Registro não pode ser excluído!\rRegistro já foi gravado em arquivo gerado para validação.");
        EXPECT_EQ(msg_.shown[0].title, "Atenção");
        msg_.shown.clear();
    }
    ASSERT_TRUE(c.Posicionar(2, "12345678909"));
    msg_.answers = {shell::Button::No};
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 3);
    msg_.shown.clear();

    // Marked by a remittance of another workstation after it was read: still refused.
    sql("UPDATE PR_PESSOAAM SET ENVIADO = 'S' WHERE DOC = '12345678909'");
    msg_.answers = {shell::Button::Yes};
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 3);
    EXPECT_EQ(c.Cds().recordCount(), 3);
    msg_.shown.clear();

    sql("UPDATE PR_PESSOAAM SET ENVIADO = 'N' WHERE DOC = '12345678909'");
    msg_.answers = {shell::Button::Yes};
    EXPECT_TRUE(c.Excluir());
    EXPECT_EQ(msg_.shown.front().text, "Confirma a Exclusão do Registro Selecionado?");
    EXPECT_EQ(msg_.shown.front().title, "Estornar");
    EXPECT_EQ(msg_.shown.back().text, "Registro Excluído com Sucesso");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 2);
    EXPECT_EQ(c.Cds().recordCount(), 2);
}

// The search box matches literally: quotes, "%" and apostrophes are plain characters, and
// accents and case are ignored.
TEST_F(DbPessoaAM, TheSearchMatchesLiterallyAndIgnoresAccents) {
    pessoa(3, "11222333000181", "Conceição & Filhos 100% Ltda", "N", db::Value(), "Avenida São Paulo, 10", "80010000");
    pessoa(2, "52998224725", "Joana D'Ávila", "N", db::Value(), "Rua \"Sete\" de Setembro", "85575000");
    pessoa(2, "12345678909", "Conceicao 100 Ltda", "N", db::Value(), "Rua Sao Paulo, 5", "85575111");
    LocalizaPessoa l(*con_);
    l.Abrir();
    using C = LocalizaPessoa::Campo;
    struct Caso {
        C campo;
        std::string texto;
        std::vector<std::string> nomes;
    };
    const std::vector<Caso> casos = {
        {C::Nome, "conceicao", {"Conceicao 100 Ltda", "Conceição & Filhos 100% Ltda"}},
        {C::Nome, "100%", {"Conceição & Filhos 100% Ltda"}},
        {C::Nome, "%", {"Conceição & Filhos 100% Ltda"}},
        {C::Nome, "d'avila", {"Joana D'Ávila"}},
        {C::Nome, "D'", {"Joana D'Ávila"}},
        {C::Nome, "_", {}},
        {C::Endereco, "\"sete\"", {"Joana D'Ávila"}},
        {C::Endereco, "são paulo", {"Conceicao 100 Ltda", "Conceição & Filhos 100% Ltda"}},
        {C::Documento, "5299", {"Joana D'Ávila"}},
        {C::Documento, "9982", {}},
        {C::Cep, "85575", {"Conceicao 100 Ltda", "Joana D'Ávila"}},
        {C::Nome, "", {"Conceicao 100 Ltda", "Conceição & Filhos 100% Ltda", "Joana D'Ávila"}},
    };
    for (const auto& caso : casos) {
        l.Filtrar(caso.campo, caso.texto);
        std::vector<std::string> nomes;
        for (l.Cds().first(); !l.Cds().eof(); l.Cds().next()) nomes.push_back(l.Cds().field("NOME").asString());
        EXPECT_EQ(nomes, caso.nomes) << caso.texto;
    }
}

namespace {

struct Candidato {
    std::string doc, nome, problema, importado;
    std::int64_t tipo;
    bool operator==(const Candidato&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Candidato& c) {
    return os << "{" << c.doc << ", " << c.nome << ", '" << c.problema << "', '" << c.importado << "', " << c.tipo << "}";
}

std::vector<Candidato> candidatos(ImportacaoPessoas& imp) {
    std::vector<Candidato> r;
    auto& ds = imp.CdsCad();
    for (ds.first(); !ds.eof(); ds.next())
        r.push_back({ds.field("CNPJCREDOR").asString(), ds.field("NOME").asString(), ds.field("PROBLEMA").asString(),
                     ds.field("IMPORTADO").asString(), ds.field("TIPODOC").asInt()});
    return r;
}

bool irPara(ImportacaoPessoas& imp, const std::string& nome) {
    auto& ds = imp.CdsCad();
    for (ds.first(); !ds.eof(); ds.next())
        if (ds.field("NOME").asString() == nome) return true;
    return false;
}

} // namespace

// Suppliers: entities, partners and the eleven-nines document stay out; a repeated document,
// an invalid one and a blank address are marked; "Marcar Todos" leaves the duplicates and the
// people already registered; the import writes the chosen ones in one go.
TEST_F(DbPessoaAM, SuppliersAreOfferedMarkedChosenAndImported) {
    fornecedor(20, "Sem Documento Real", 2, "999.999.999-99");
    fornecedor(21, "Entidade Fornecedora", 1, "77.888.999/0001-81");
    sql("UPDATE TABEMPRESA SET CODIF = 21 WHERE EMPRESA = 2");
    fornecedor(22, "Sócio do Diário", 2, "258.369.147-37");
    sql("INSERT INTO DESFOR_SOCIOS (CODIF, CODIF_SOCIO) VALUES (10, 22)");
    fornecedor(23, "José da Conceição Filho", 2, "52998224725");
    fornecedor(24, "CPF Errado", 2, "123.456.789-00");
    fornecedor(25, "Sem Endereço Ltda", 1, "12.312.312/0001-10", db::Value(), db::Value());
    fornecedor(26, "Tipo Três", 3, "33344455508");
    pessoa(2, "11144477735", "Maria já registrada");

    ImportacaoPessoas imp(*con_, msg_);
    ASSERT_TRUE(imp.Carregar("DE"));
    EXPECT_EQ(candidatos(imp), (std::vector<Candidato>{
                                   {"11144477735", "Maria Contadora", "", "S", 2},
                                   {"11222333000181", "Diário Oficial dos Municípios Ltda", "", "N", 3},
                                   {"12312312000110", "Sem Endereço Ltda", "B", "N", 3},
                                   {"12345678900", "CPF Errado", "I", "N", 2},
                                   {"44555666000181", "Jornal d'Oeste 100% Regional Ltda", "", "N", 3},
                                   {"52998224725", "José da Conceição", "", "N", 2},
                                   {"52998224725", "José da Conceição Filho", "D", "N", 2},
                               }));
    EXPECT_EQ(imp.Duplicados(), (std::set<std::pair<std::int64_t, std::string>>{{2, "52998224725"}}));

    // The search boxes: the start of the document, the name anywhere (accents ignored).
    imp.Filtrar("", "conceicao");
    EXPECT_EQ(imp.CdsCad().recordCount(), 2);
    imp.Filtrar("1122", "");
    EXPECT_EQ(imp.CdsCad().recordCount(), 1);
    imp.Filtrar("", "");

    imp.MarcarTodos(true);
    std::map<std::string, std::string> escolha;
    imp.CdsCad().first();
    for (auto& ds = imp.CdsCad(); !ds.eof(); ds.next()) escolha[ds.field("NOME").asString()] = ds.field("IMPORTAR").asString();
    EXPECT_EQ(escolha, (std::map<std::string, std::string>{{"Maria Contadora", "N"},
                                                           {"Diário Oficial dos Municípios Ltda", "S"},
                                                           {"Sem Endereço Ltda", "S"},
                                                           {"CPF Errado", "S"},
                                                           {"Jornal d'Oeste 100% Regional Ltda", "S"},
                                                           {"José da Conceição", "N"},
                                                           {"José da Conceição Filho", "N"}}));

    // One of the two rows of a repeated document may be chosen by hand, never both.
    ASSERT_TRUE(irPara(imp, "José da Conceição"));
    EXPECT_TRUE(imp.AlternarImportar());
    ASSERT_TRUE(irPara(imp, "José da Conceição Filho"));
    EXPECT_FALSE(imp.AlternarImportar());
    EXPECT_EQ(mostradas(),
              std::vector<std::string>{"Já existe outro registro marcado para importação com este Tipo e Nº de documento."});
    // A person already in the register is changed there, not imported.
    ASSERT_TRUE(irPara(imp, "Maria Contadora"));
    EXPECT_FALSE(imp.AlternarImportar());
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, registers::kMsgPessoaJaImportada);
    EXPECT_EQ(msg_.shown[0].title, "IMPORTANTE!");
    msg_.shown.clear();

    EXPECT_EQ(imp.Importar(), 5);
    EXPECT_FALSE(imp.Aberto());
    const auto r = linhas("SELECT DOC, TIPODOC, NOME, ENDERECO, CEP, UF, IBGE, FOLHA_INCORP FROM PR_PESSOAAM ORDER BY DOC");
    ASSERT_EQ(r.size(), 6u);
    std::vector<std::string> docs;
    for (const auto& l : r) docs.push_back(l[0].asString());
    EXPECT_EQ(docs, (std::vector<std::string>{"11144477735", "11222333000181", "12312312000110", "12345678900",
                                              "44555666000181", "52998224725"}));
    EXPECT_EQ(r[1][1].asInt(), 3);
    EXPECT_EQ(r[1][3].asString(), "Rua das Flores, 10");
    EXPECT_EQ(r[1][4].asString(), "85575000") << "the postal code without its hyphen";
    EXPECT_EQ(r[1][5].asString(), "PR");
    EXPECT_EQ(r[1][6].asInt(), 4125209);
    EXPECT_EQ(r[1][7].asString(), "N");
    EXPECT_TRUE(r[2][3].isNull()) << "a blank address is imported blank";
    EXPECT_EQ(r[5][2].asString(), "José da Conceição");

    // Loaded again, the imported people show as such and nothing is offered twice.
    ASSERT_TRUE(imp.Carregar("DE"));
    int importados = 0;
    for (const auto& c : candidatos(imp)) importados += c.importado == "S";
    EXPECT_EQ(importados, 7);
}

// Each source reads its own register; those without an address take the entity's.
TEST_F(DbPessoaAM, EachSourceReadsItsRegister) {
    sql("INSERT INTO TABAUTORIZADOR (CODIGO, NOME, CPF, PORT) VALUES (1, 'Secretário de Finanças', '741.852.963-55', '15')");
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, ANO) VALUES (1, '000001/25', '2025')");
    sql("INSERT INTO PARECERLIC (NUMLIC, SESSAO, CODPARECER, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) VALUES "
        "(1, 1, 1, 'Dra. Advogada', 'OAB12345', 'O')");
    sql("INSERT INTO PARECERLIC (NUMLIC, SESSAO, CODPARECER, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) VALUES "
        "(1, 1, 2, 'Outro Nome Da Advogada', 'OAB12345', 'O')");
    sql("INSERT INTO CADFISCAL (CODIGO, NOME, CPF, CREA) VALUES (1, 'Fiscal de Obras', '333.444.555-08', 'PR-1')");
    sql("UPDATE TABEMPRESA SET CPF_TESOU = '100.200.300-88', NOME_TESOU = 'Tesoureiro' WHERE EMPRESA = 1");
    sql("INSERT INTO SENHA (LOGIN_NUMERO, LOGIN, NOME, CPF) VALUES (1, 'u1', 'Usuária', '987.654.321-00')");
    sql("INSERT INTO SENHA (LOGIN_NUMERO, LOGIN, NOME, CPF) VALUES (2, 'u2', 'Sem CPF', '')");
    sql("INSERT INTO PT_CADPATS (CODIGO_SET, DESCRICAO_SET, RESPONSA_SET, CPF_SET) VALUES (1, 'Almoxarifado', "
        "'Responsável do Setor', '258.369.147-37')");
    sql("INSERT INTO DESPES_SERVPUB (PKEMP, SEQ, DOC, NOME, VALOR) VALUES (1, 1, '123.456.789-09', 'Servidora da Folha', 10)");
    sql("INSERT INTO DESFOR_SOCIOS (CODIF, CODIF_SOCIO) VALUES (10, 12)");

    struct Caso {
        const char* origem;
        std::string doc, nome;
        std::int64_t tipo;
        std::string endereco, problema;
    };
    const std::vector<Caso> casos = {
        {"AU", "74185296355", "Secretário de Finanças", 2, "Praça Central, 1", ""},
        {"PA", "OAB12345", "Dra. Advogada", 4, "Praça Central, 1", ""},
        {"SO", "52998224725", "José da Conceição", 2, "Rua das Flores, 10", ""},
        {"FI", "33344455508", "Fiscal de Obras", 2, "Praça Central, 1", ""},
        {"TE", "10020030088", "Tesoureiro", 2, "Praça Central, 1", ""},
        {"SE", "98765432100", "Usuária", 2, "Praça Central, 1", ""},
        {"ST", "25836914737", "Responsável do Setor", 2, "Praça Central, 1", ""},
        {"FE", "12345678909", "Servidora da Folha", 2, "", "B"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem);
        ImportacaoPessoas imp(*con_, msg_);
        ASSERT_TRUE(imp.Carregar(c.origem));
        auto& ds = imp.CdsCad();
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.field("ORIGEM").asString(), c.origem);
        EXPECT_EQ(ds.field("CNPJCREDOR").asString(), c.doc);
        EXPECT_EQ(ds.field("NOME").asString(), c.nome);
        EXPECT_EQ(ds.field("TIPODOC").asInt(), c.tipo);
        EXPECT_EQ(ds.field("ENDER").asString(), c.endereco);
        EXPECT_EQ(ds.field("PROBLEMA").asString(), c.problema);
        if (!c.endereco.empty() && std::string(c.origem) != "SO") {
            EXPECT_EQ(ds.field("CEP").asString(), "85575000");
            EXPECT_EQ(ds.field("UF").asString(), "PR");
            EXPECT_EQ(ds.field("IBGE").asInt(), 4125209);
        }
    }
    // The payroll beneficiary has no address but may still be chosen and imported, as such.
    ImportacaoPessoas imp(*con_, msg_);
    ASSERT_TRUE(imp.Carregar("FE"));
    imp.MarcarTodos(true);
    EXPECT_EQ(imp.CdsCad().field("IMPORTAR").asString(), "S");
    EXPECT_EQ(imp.Importar(), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM WHERE DOC = '12345678909' AND FOLHA_INCORP = 'S'"), 1);

    // A source with nobody says so.
    sql("DELETE FROM CADFISCAL");
    mostradas();
    EXPECT_FALSE(imp.Carregar("FI"));
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Não existe registro para importação."});
}

// An import that fails writes nobody: the rows chosen stay chosen.
TEST_F(DbPessoaAM, AFailedImportWritesNobody) {
    ImportacaoPessoas imp(*con_, msg_);
    ASSERT_TRUE(imp.Carregar("DE"));
    imp.MarcarTodos(true);
    // Another workstation registers one of them meanwhile.
    pessoa(3, "44555666000181", "Jornal");
    EXPECT_EQ(imp.Importar(), -1);
    const auto m = mostradas();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().rfind("Erro ao Gravar o Registro!", 0), 0u) << m.back();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PESSOAAM"), 1);
    EXPECT_TRUE(imp.Aberto());
    int escolhidos = 0;
    imp.CdsCad().first();
    for (auto& ds = imp.CdsCad(); !ds.eof(); ds.next()) escolhidos += ds.field("IMPORTAR").asString() == "S";
    EXPECT_EQ(escolhidos, 4);
}
