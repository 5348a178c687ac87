#include "shell/AppException.h"

#include "db/Errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace voral::shell;
using voral::db::ClientLibraryError;
using voral::db::ConversionError;
using voral::db::FbError;

namespace {

bool contem(const std::string& s, const std::string& p) { return s.find(p) != std::string::npos; }

const std::string kEstrutura = "ERRO DE ESTRUTURA";
const std::string kAtualize = "Atualize a estrutura dos arquivos!!!";

} // namespace

TEST(AppException, DatasetMessagesInRuleOrder) {
    struct Caso {
        std::string msg;
        std::string texto;
        DialogType icone = DialogType::Information;
    };
    const Caso casos[] = {
        {"Key violation", "Não foi possível inserir este Registro. Violação de Chave!!", DialogType::Warning},
        {"Key violation.\nDuplicate key in index PK_PESSOA",
         "Violação de chave primária! Código já existe! Verifique! \rKey violation.\nDuplicate key in index PK_PESSOA"},
        {"Master has detail records. Cannot delete or modify.",
         "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente "
         "novamente..."},
        {"'31/02/2023' is not a valid date", "Data inválida, favor redigitá-la."},
        {"Field 'NOME' must have a value", "O Campo 'NOME' deve ser preenchido!!"},
        {"Record locked by another user. Table: PESSOA",
         "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde."},
        {"Record/Key deleted", "Este registro foi excluído por outro usuário!!"},
        {"Field value required. Table: PESSOA, Field: NOME", "O Campo NOME deve ser preenchido!!"},
        {"Cannot perform this operation on a closed dataset", "Um Arquivo utilizado por esta janela não está Aberto!!"},
        {"There is no default printer currently selected",
         "ATENÇÃO! Não existe impressora instala ou definida como padrão."},
        {"Table does not exist. File: PESSOA.DB", "O Arquivo não existe. -> PESSOA.DB"},
        {"CdsPessoa: Dataset not in edit or insert mode", "O Arquivo não está em modo edição ou inserção!!"},
        {"Cannot focus a disabled or invisible window", "Não é possível focar uma janela invisível ou inexistente!!"},
        {"Cannot perform this operation on an empty dataset", "Operação inválida em uma tabela vazia!!"},
        {"Circular datalinks are not allowed", "Ocorreu um Circular Datalink!!"},
        {"'1,2,3' is not a valid floating point value for field 'VALOR'", "Número inválido favor redigitá-lo!"},
        {"Invalid input value.  Use escape key to abandon changes",
         "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"},
        {"150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100",
         "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar entre  <0>  "
         "e  <100%>"},
        {"-5 is not a valid value for field 'PercPerda'. The allowed range is 0 to 50",
         "O Valor Informado de: <-5%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar entre  <0>  e  "
         "<50%>"},
        {"1000 is not a valid value for field 'QTDE'. The allowed range is 1 to 999",
         "O Valor Informado de: <1000%> é Inválido!!  O Valor do Campo  <QTDE>  deve estar entre  <1>  e  <999%>"},
        // Without the range part nothing breaks; the bounds stay empty.
        {"7 is not a valid value for field 'QTDE'",
         "O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <QTDE>  deve estar entre  <>  e  <%>"},
        {"Operation not applicable", "Operation not applicable"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.msg);
        const Traducao t = AppException({TipoErro::Dataset, c.msg});
        ASSERT_EQ(t.caixas.size(), 1u);
        EXPECT_EQ(t.caixas[0].texto, c.texto);
        EXPECT_EQ(t.caixas[0].titulo, "Atenção");
        EXPECT_EQ(t.caixas[0].icone, c.icone);
        EXPECT_FALSE(t.reconectar);
        EXPECT_FALSE(t.terminar);
    }
}

TEST(AppException, DatasetStructureErrorsNameFieldAndTable) {
    Traducao t = AppException({TipoErro::Dataset, "CdsPessoa: Field 'NOMEX' not found"});
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].titulo, kEstrutura);
    EXPECT_TRUE(contem(t.caixas[0].texto, "NOMEX")) << t.caixas[0].texto;
    EXPECT_TRUE(contem(t.caixas[0].texto, "CdsPessoa")) << t.caixas[0].texto;
    EXPECT_FALSE(contem(t.caixas[0].texto, "'")) << "the name without its quotes";
    EXPECT_TRUE(contem(t.caixas[0].texto, kAtualize));
    EXPECT_TRUE(contem(t.caixas[0].texto, "TABDEF"));

    t = AppException({TipoErro::Dataset, "CdsPessoa: Field 'VALOR' is not of the expected type"});
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].titulo, kEstrutura);
    EXPECT_TRUE(contem(t.caixas[0].texto, "VALOR"));
    EXPECT_FALSE(contem(t.caixas[0].texto, kAtualize)) << "a changed type asks for the structure correction";

    // "Field" rules come before "must have a value".
    t = AppException({TipoErro::Dataset, "Field 'X' not found"});
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].titulo, kEstrutura);
}

TEST(AppException, ConnectionLossAsksForReconnection) {
    const std::string msg = "Unable to complete network request to host \"srv01\".";
    for (TipoErro tipo : {TipoErro::Dataset, TipoErro::Outro}) {
        const Traducao t = AppException({tipo, msg});
        ASSERT_EQ(t.caixas.size(), 1u);
        EXPECT_EQ(t.caixas[0].texto, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + msg);
        EXPECT_TRUE(t.reconectar);
    }
}

TEST(AppException, OtherExceptionsAndConversions) {
    Traducao t = AppException({TipoErro::Conversao, "'12a' is not a valid integer value"});
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].texto,
              "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte "
              "Erro Ocorreu:'12a' is not a valid integer value");

    // Dataset texts belong to dataset errors only.
    t = AppException({TipoErro::Outro, "Key violation"});
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].texto, "O seguinte erro ocorreu...\rErro:Key violation");

    // The name on the line after the marker, with or without Firebird's leading "-".
    struct Caso { std::string msg; std::string nome; };
    const Caso casos[] = {
        {"Table unknown\nPESSOA\nAt line 1, column 15", "PESSOA"},
        {"Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-PR_PESSOA\n-At line 1, column 15", "PR_PESSOA"},
        {"Column unknown\n-NOMEX", "NOMEX"},
        {"Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-P.NOMEX\n-At line 1, column 8", "P.NOMEX"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.msg);
        t = AppException({TipoErro::Outro, c.msg});
        ASSERT_EQ(t.caixas.size(), 1u);
        EXPECT_EQ(t.caixas[0].titulo, kEstrutura);
        EXPECT_TRUE(contem(t.caixas[0].texto, " " + c.nome + " ")) << t.caixas[0].texto;
        EXPECT_FALSE(contem(t.caixas[0].texto, "At line")) << t.caixas[0].texto;
        EXPECT_TRUE(contem(t.caixas[0].texto, kAtualize));
    }
}

TEST(AppException, InvalidAccessOnlyUnderADebugger) {
    EXPECT_TRUE(AppException({TipoErro::AcessoInvalido, "Access violation at address 0"}).caixas.empty());
    EXPECT_EQ(AppException({TipoErro::AcessoInvalido, "Access violation at address 0"}, true).caixas.size(), 1u);
}

TEST(TrataErroIB, TableOfCodes) {
    const std::string msg = "Firebird says";
    struct Caso { long codigo; std::string texto; };
    const Caso casos[] = {
        {335544321, "Expressão numérica inválida ou string truncada. Contate Suporte"},
        {335544324, "Endereço inválido para o Banco de dados. Conexão não está Ativa" + msg},
        {335544363, "Operação inválida. Transação inválida ou Nula. Reinicie o Computador "},
        {335544402, "Internal ERROR. " + msg},
        {335544415, "Internal ERROR. " + msg},
        {335544451, "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por "
                    "outro Usuário"},
        {335544466, "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos"},
        {335544517, "Exceção encontrata no banco de dados. " + msg},
        {335544665, "Chave Primária já existente. Regitro não pode ser duplicado"},
        {335544721, "O servidor de rede selecionado no SetupServer não foi encontrado " + msg},
        {335544741, "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade "
                    "selecionada ou tente mais tarde."},
        {335544756, "Erro deletando Usuário do Servidor Interbase"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const Traducao t = TrataErroIB(c.codigo, msg);
        ASSERT_EQ(t.caixas.size(), 1u);
        EXPECT_EQ(t.caixas[0].texto, c.texto);
        EXPECT_EQ(t.caixas[0].titulo, "Atenção");
        EXPECT_EQ(t.caixas[0].icone, DialogType::Information);
        EXPECT_TRUE(t.tratado);
    }
    // The long texts stand alone.
    for (long codigo : {335544375L, 335544404L}) {
        const Traducao t = TrataErroIB(codigo, msg);
        ASSERT_EQ(t.caixas.size(), 1u);
        EXPECT_FALSE(contem(t.caixas[0].texto, msg));
    }
    for (long codigo : {0L, 335544569L, 335544345L}) {
        const Traducao t = TrataErroIB(codigo, msg);
        EXPECT_TRUE(t.caixas.empty()) << codigo;
        EXPECT_FALSE(t.tratado);
    }
}

// Errors as the Firebird client raises them, through the classification.
TEST(AppException, FirebirdErrorsThroughClassification) {
    const FbError pk(335544665, -803, "violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"T\"");
    Traducao t = AppException(classificar(pk));
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].texto, "Chave Primária já existente. Regitro não pode ser duplicado");

    const FbError fk(335544466, -530, "violation of FOREIGN KEY constraint \"FK_Y\" on table \"T\"");
    t = AppException(classificar(fk));
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_TRUE(contem(t.caixas[0].texto, "Este registro não pode ser excluído porque"));

    // Codes outside the table must not silence the error.
    const FbError coluna(335544569, -206,
                         "Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-NOMEX\n-At line 1, column 8");
    t = AppException(classificar(coluna));
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].titulo, kEstrutura);
    EXPECT_TRUE(contem(t.caixas[0].texto, " NOMEX "));

    // Two workstations on the same row: a sentence the user understands, not the engine's text.
    const std::string lockMsg = "lock conflict on no wait transaction\n-deadlock";
    t = AppException(classificar(FbError(335544345, -901, lockMsg)));
    ASSERT_EQ(t.caixas.size(), 1u);
    EXPECT_EQ(t.caixas[0].texto, "Outro usuário ou outra estação está alterando os mesmos dados neste momento (conflito "
                                 "de atualização no banco de dados).\rNada desta operação foi gravado: aguarde o "
                                 "término da outra operação e tente novamente.");
}

TEST(AppException, Classification) {
    const FbError fb(335544345, -901, "lock conflict on no wait transaction");
    ErroApp e = classificar(fb);
    EXPECT_EQ(e.tipo, TipoErro::ClienteBanco);
    EXPECT_EQ(e.codigo, 335544345);
    EXPECT_EQ(e.mensagem, "lock conflict on no wait transaction");

    EXPECT_EQ(classificar(ConversionError("'abc' não é um número")).tipo, TipoErro::Conversao);
    EXPECT_EQ(classificar(std::invalid_argument("stoi")).tipo, TipoErro::Conversao);
    EXPECT_EQ(classificar(std::out_of_range("stol")).tipo, TipoErro::Conversao);
    EXPECT_EQ(classificar(ClientLibraryError("fbclient.dll")).tipo, TipoErro::Outro);
    e = classificar(std::runtime_error("qualquer"));
    EXPECT_EQ(e.tipo, TipoErro::Outro);
    EXPECT_EQ(e.mensagem, "qualquer");
}
