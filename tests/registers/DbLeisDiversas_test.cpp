// The miscellaneous acts register and the daily-allowance law file.
#include "db/DataPacket.h"
#include "registers/BaseCadastros.h"
#include "registers/LeisDiversas.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace voral;
using registers::CadastroLeiDiarias;
using registers::CadastroLeisDiversas;
using test::dia;

namespace {

using DbLeisDiversas = test::BaseCadastros;

// Starts a new row with Incluir and fills every field a save needs, so each case can clear just
// one of them; every call begins a fresh insert rather than changing the row already saved.
void preencher(CadastroLeisDiversas& c) {
    c.Incluir();
    c.Cds().setField("LEI", "55");
    c.Cds().setField("DTLEI", dia(2025, 1, 20));
    c.Cds().setField("JUSTIFICA", "Comissão de recebimento de bens do exercício");
    c.Cds().setField("ANOINI", "2025");
    c.Cds().setField("TIPO_ANEXO", 1);
    c.Cds().setField("MODULO", "16");
}

} // namespace

// Number, date and justification are required, the first missing one named; a new act takes
// the next code and the final year "0000".
TEST_F(DbLeisDiversas, RequiredFieldsAndTheNextCode) {
    CadastroLeisDiversas c(*con_, msg_);
    c.Abrir();
    // With no rows yet, Alterar refuses and shows exactly one message, which mostradas returns as
    // a list of texts.
    EXPECT_FALSE(c.Alterar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Não há Registros para Alterar!"});
    struct Caso {
        const char* campo;
        std::string mensagem;
    };
    // Each case clears one required field, then expects that field's message, the "Campo Vazio"
    // title, and the focus name to equal the field that was cleared.
    for (const auto& caso : std::vector<Caso>{{"LEI", "Campo Número da Lei Obrigatório!"},
                                              {"DTLEI", "Campo Data da Lei Obrigatório!"},
                                              {"JUSTIFICA", "Campo Justificativa Obrigatório!"}}) {
        preencher(c);
        c.Cds().setField(caso.campo, db::Value());
        std::string foco;
        EXPECT_FALSE(c.Confirmar(&foco));
        // Requiring exactly one message shows that the save stops at the first failed check.
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_EQ(msg_.shown[0].text, caso.mensagem);
        EXPECT_EQ(msg_.shown[0].title, "Campo Vazio");
        EXPECT_EQ(foco, caso.campo);
        // Clearing the recorded messages keeps the next case's size check limited to its own
        // message.
        msg_.shown.clear();
    }
    preencher(c);
    // The first save receives code 1 and the second receives code 2, as the query below shows.
    ASSERT_TRUE(c.Confirmar());
    preencher(c);
    c.Cds().setField("LEI", "56");
    ASSERT_TRUE(c.Confirmar());
    // ANOLEI comes back as "2025" even though only DTLEI and ANOINI were filled, and ANOFIM comes
    // back as "0000" without ever being set.
    const auto r = linhas("SELECT CODLEI, LEI, ANOFIM, ANOLEI, JUSTIFICA FROM CAD_LEISDIVERSAS ORDER BY CODLEI");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0].asInt(), 1);
    EXPECT_EQ(r[1][0].asInt(), 2);
    EXPECT_EQ(r[1][1].asString(), "56");
    EXPECT_EQ(r[0][2].asString(), "0000");
    EXPECT_EQ(r[0][3].asString(), "2025");
    EXPECT_EQ(r[0][4].asString(), "Comissão de recebimento de bens do exercício");
    // After the save, the cursor stays on the row that was just written, code 2.
    EXPECT_EQ(c.Cds().field("CODLEI").asInt(), 2);
}

// Deleting takes the attached document with it; an act the law-and-act register imported
// stays (the register refers to it).
TEST_F(DbLeisDiversas, DeletionWithItsDocumentUnlessTheRegisterHasIt) {
    sql("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, DTLEI, JUSTIFICA) VALUES (1, '55', ?, 'x')", {dia(2025, 1, 20)});
    sql("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, DTLEI, JUSTIFICA) VALUES (2, '56', ?, 'y')", {dia(2025, 1, 21)});
    // Both documents share type and key and differ only in NUMERO, so the checks below show that
    // NUMERO is what ties a document to CODLEI.
    sql("INSERT INTO DOCUMENTOS_RTF (TIPO, CHAVE, NUMERO, DOCUMENTO) VALUES ('4', '9999/99', '2', 'texto')");
    sql("INSERT INTO DOCUMENTOS_RTF (TIPO, CHAVE, NUMERO, DOCUMENTO) VALUES ('4', '9999/99', '1', 'texto')");
    // This row points act 1 to the law-and-act register, and its control code 7 and sent flag 'S'
    // show up in the refusal text.
    sql("INSERT INTO PR_LEIATO (CODIGO, TB, KOVA_CODIGO, ENVIADO_TCE) VALUES (7, 'CAD_LEISDIVERSAS', 1, 'S')");
    CadastroLeisDiversas c(*con_, msg_);
    c.Abrir();
    ASSERT_TRUE(c.Cds().locate("CODLEI", {1}));
    // The refusal comes before any confirmation question: the only message shown is the
    // explanation.
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Registro não pode ser excluído!\rEsta lei/ato já está no Cadastro de "
                                                    "Leis e Atos (código de controle 7, já enviado ao TCE).\rExclua-a "
                                                    "primeiro no Cadastro de Leis e Atos."});
    ASSERT_TRUE(c.Cds().locate("CODLEI", {2}));
    // The answer to the confirmation is queued before Excluir asks for it.
    msg_.answers = {shell::Button::Yes};
    EXPECT_TRUE(c.Excluir());
    EXPECT_EQ(msg_.shown[0].text, "Deseja realmente Excluir o Registro?");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CAD_LEISDIVERSAS"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DOCUMENTOS_RTF WHERE NUMERO = '2'"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DOCUMENTOS_RTF WHERE NUMERO = '1'"), 1);
}

// The daily-allowance file: created when missing, saved whole, a grant act of document type 1
// refused wherever it is, a law number that is not whole refused, changes dropped only after
// the question.
TEST_F(DbLeisDiversas, TheDailyAllowanceFile) {
    // Each test gets its own file name, and the file is removed first so that Abrir has to create
    // it.
    const std::string arquivo = test::tempDir() + "diarias-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
    std::filesystem::remove(arquivo);
    CadastroLeiDiarias c(arquivo, msg_);
    c.Abrir();
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_EQ(c.Cds().recordCount(), 0);
    c.Incluir();
    // Editar takes text as typed and returns false when it refuses it, for example a two-digit
    // year or day 32 below.
    EXPECT_TRUE(c.Editar("Lei", "12"));
    EXPECT_TRUE(c.Editar("AnoLei", "2024"));
    EXPECT_TRUE(c.Editar("Data", "02/02/2024"));
    EXPECT_TRUE(c.Editar("DataPubLei", "03/02/2024"));
    EXPECT_TRUE(c.Editar("TipoDocumento", "1 - Lei Ordinária"));
    EXPECT_TRUE(c.Editar("TipoLei", "1 - Autorização de Diária"));
    EXPECT_FALSE(c.Editar("AnoLei", "24"));
    EXPECT_FALSE(c.Editar("Data", "32/01/2024"));
    // Calling mostradas here drains the messages from the refused edits, so the check after Salvar
    // counts only its own message.
    mostradas();
    c.Incluir();
    EXPECT_TRUE(c.Editar("Lei", "13"));
    EXPECT_TRUE(c.Editar("TipoDocumento", "1 - Lei Ordinária"));
    EXPECT_TRUE(c.Editar("TipoLei", "2 - Concessão de Diária"));
    // The row that breaks the rule is the second one, so Salvar must check every row, not just the
    // current row.
    c.Cds().first(); // the offending row is not the one in view
    EXPECT_FALSE(c.Salvar());
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "O ato de concessão de Diária não pode existir com o Tipo de Documento igual a 1");
    EXPECT_EQ(msg_.shown[0].title, "Erro de Digitação");
    msg_.shown.clear();
    {
        // Reading the file back shows that a refused save wrote nothing.
        db::Dataset lido;
        db::loadDataPacket(lido, arquivo);
        EXPECT_EQ(lido.recordCount(), 0) << "nothing written";
    }
    c.Cds().last();
    EXPECT_TRUE(c.Editar("TipoDocumento", "3 - Decreto"));
    EXPECT_TRUE(c.Editar("Lei", "13A"));
    EXPECT_FALSE(c.Salvar());
    // The message names the row (2) and the rejected value.
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Número da Lei deve ser um número inteiro (linha 2: \"13A\")."});
    EXPECT_TRUE(c.Editar("Lei", "13"));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Dados Salvos com Sucesso"});
    {
        db::Dataset lido;
        db::loadDataPacket(lido, arquivo);
        ASSERT_EQ(lido.recordCount(), 2);
        lido.first();
        EXPECT_EQ(lido.field("Lei").asString(), "12");
        EXPECT_EQ(lido.field("Data").asDate(), dia(2024, 2, 2));
        EXPECT_EQ(lido.field("TipoLei").asString(), "1 - Autorização de Diária");
    }
    // Dropping changes asks; "No" keeps them.
    c.Incluir();
    msg_.answers = {shell::Button::No};
    EXPECT_FALSE(c.Cancelar());
    EXPECT_EQ(c.Cds().recordCount(), 3);
    msg_.answers = {shell::Button::Yes};
    EXPECT_TRUE(c.Cancelar());
    EXPECT_EQ(c.Cds().recordCount(), 2);
    EXPECT_EQ(msg_.shown.back().title, "Deseja Cancelar?");
    // The Delete key asks, then the row leaves the grid; the file changes when saved.
    msg_.answers = {shell::Button::Yes};
    // ExcluirLinha removes the current row from the grid only; Pendente stays true until Salvar
    // writes the file, which then holds one row.
    EXPECT_TRUE(c.ExcluirLinha());
    EXPECT_TRUE(c.Pendente());
    ASSERT_TRUE(c.Salvar());
    db::Dataset lido;
    db::loadDataPacket(lido, arquivo);
    EXPECT_EQ(lido.recordCount(), 1);
}
