// The law-and-act register on a real database: the import from every source register and
// the daily-allowance file, its codes across updates and years, the publications, and the
// corrections that stay pending until confirmed.
#include "db/DataPacket.h"
#include "registers/BaseCadastros.h"
#include "registers/LeiAto.h"
#include "registers/LeisDiversas.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace voral;
using registers::CadastroLeiAto;
using test::dia;
using test::ts;

namespace {

struct Ato {
    std::int64_t codigo;
    std::string tb;
    std::int64_t kovaCodigo;
    std::string lei;
    std::int64_t tipo, escopo;
    std::string anoLei, anoInicial;
    bool operator==(const Ato&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Ato& a) {
    return os << "{" << a.codigo << ", " << a.tb << ", " << a.kovaCodigo << ", \"" << a.lei << "\", " << a.tipo << ", "
              << a.escopo << ", \"" << a.anoLei << "\", \"" << a.anoInicial << "\"}";
}

class DbLeiAto : public test::BaseCadastros {
protected:
    void SetUp() override {
        BaseCadastros::SetUp();
        arquivo_ = test::tempDir() + "leidiarias-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
        std::filesystem::remove(arquivo_);
        // One act of each source register.
        sql("INSERT INTO TABAUTORIZADOR (CODIGO, NOME, PORT, DTPORT) VALUES (1, 'Secretário', '15', ?)", {dia(2024, 1, 2)});
        sql("INSERT INTO TABAUTORIZADOR (CODIGO, NOME, PORT, DTPORT) VALUES (2, 'Outro', 'P-9', ?)", {dia(2024, 1, 3)});
        sql("INSERT INTO PARAMORC (LEI, DTLEI, DTPUBLICACAO) VALUES ('1234', ?, ?)", {dia(2024, 12, 10), dia(2024, 12, 12)});
        sql("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI, DTPUBL) VALUES (1, '100', ?, 'PPA', "
            "'NV', 2022, ?)",
            {dia(2021, 12, 1), dia(2021, 12, 5)});
        sql("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI, DTINIALT) VALUES (2, '200', ?, 'LDO', "
            "'AL', 2022, ?)",
            {dia(2025, 2, 20), dia(2025, 3, 1)});
        sql("INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DECRETOTIPO, LEI, DTLEI, DATAPUB) VALUES (7, '45', 'D', '300', ?, ?)",
            {dia(2025, 1, 10), dia(2025, 1, 12)});
        sql("INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DECRETOTIPO, LEI, DTLEI) VALUES (8, '46', 'P', '1234', ?)",
            {dia(2025, 2, 1)});
        sql("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, DTLEI, ANOINI, TIPO_ANEXO, MODULO, DTPUB) VALUES (1, '55', ?, '2025', "
            "9, '16', ?)",
            {dia(2025, 1, 20), dia(2025, 1, 21)});
        sql("INSERT INTO COMISSAO (CODCOMISS, NOME, TIPO, PORTARIA, DATA, DTPUBLIC_ATODESIG) VALUES (3, 'Pregão', 'G', '77', "
            "?, ?)",
            {dia(2025, 1, 5), dia(2025, 1, 6)});
        sql("INSERT INTO DIVIDA (PKDIV, LEI, LEI_DATA) VALUES (1, '123/2019', ?)", {dia(2019, 5, 10)});
        sql("INSERT INTO DESPES (PKEMP, ELEMENTO) VALUES (1, '14')");
        sql("INSERT INTO DESPES (PKEMP, ELEMENTO) VALUES (2, '30')");
        sql("INSERT INTO VIEWLIQ (PKEMP, NUMSUB) VALUES (1, 1)");
        sql("INSERT INTO VIEWLIQ (PKEMP, NUMSUB) VALUES (2, 1)");
        sql("INSERT INTO VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB, SEQ, NUMDOC, DATADOC) VALUES (1, 1, 1, '88', ?)", {dia(2025, 2, 3)});
        sql("INSERT INTO VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB, SEQ, NUMDOC, DATADOC) VALUES (2, 1, 1, '99', ?)", {dia(2025, 2, 3)});
        sql("INSERT INTO PR_ORGAOOFICIAL (IDPESSOA, CODIGO, CODIF, DTINI, TIPOORGAO, LEI, DTLEI, ANOLEI) VALUES (1234567, 1, "
            "10, ?, 3, 1502, ?, '2019')",
            {ts(2019, 2, 1), ts(2019, 1, 15)});
        sql("INSERT INTO CADOBRAMEDICAO (MEDICAO, SEQMEDOBRA, DTMED) VALUES (9, 3, ?)", {dia(2025, 2, 10)});
        sql("INSERT INTO CADOBRAMEDICAO (MEDICAO, SEQMEDOBRA, DTMED) VALUES (10, 1, ?)", {dia(2024, 11, 10)});
        // The daily-allowance law file.
        db::Dataset diarias = registers::CadastroLeiDiarias::Estrutura();
        diarias.appendRecord({"12", "2024", ts(2024, 2, 3), "5", "2024", ts(2024, 2, 2), "1 - Autorização de Diária",
                              "1 - Lei Ordinária"});
        db::saveDataPacket(diarias, arquivo_);
    }

    std::vector<Ato> atos() {
        std::vector<Ato> r;
        for (const auto& l : linhas("SELECT CODIGO, TB, KOVA_CODIGO, KOVA_LEIATO, TIPO_COD, ESCOPO_COD, ANOLEI, ANOINICIAL "
                                    "FROM PR_LEIATO ORDER BY CODIGO"))
            r.push_back({l[0].asInt(), l[1].asString(), l[2].asInt(), l[3].asString(), l[4].asInt(), l[5].asInt(),
                         l[6].asString(), l[7].asString()});
        return r;
    }

    // Publications: act code -> dates.
    std::map<std::int64_t, std::vector<std::string>> publicacoes() {
        std::map<std::int64_t, std::vector<std::string>> r;
        for (const auto& l : linhas("SELECT COD_LEIATO, DT_PUBL FROM PR_PUBLICACAO_ORGAO_OFICIAL ORDER BY COD_LEIATO, DT_PUBL"))
            r[l[0].asInt()].push_back(l[1].asString());
        return r;
    }

    std::unique_ptr<CadastroLeiAto> abrir() {
        auto c = std::make_unique<CadastroLeiAto>(*con_, msg_, nullptr, arquivo_);
        c->Abrir();
        msg_.shown.clear();
        return c;
    }

    static bool irPara(CadastroLeiAto& c, std::int64_t codigo) { return c.Atos().locate("CODIGO", {db::Value(codigo)}); }

    std::string arquivo_;
};

// The first act of every source register, in the order of the import.
const std::vector<Ato> kAtos = {
    {1, "TABAUTORIZADOR", 15, "15", 6, 62, "2024", "2025"},
    {2, "PARAMORC", 1234, "1234", 1, 3, "2024", "2025"},
    {3, "PPA_CADASTRO", 1, "100", 1, 1, "2021", "2022"},
    {4, "PPA_CADASTRO", 2, "200", 1, 2, "2025", "2025"},
    {5, "CADDECRETO", 7, "300", 1, 21, "2025", "2025"},
    {6, "CADDECRETO", 7, "45", 3, 21, "2025", "2025"},
    {7, "CADDECRETO", 8, "46", 6, 21, "2025", "2025"},
    {8, "CAD_LEISDIVERSAS", 1, "55", 5, 16, "2025", "2025"},
    {9, "COMISSAO", 3, "77", 6, 14, "2025", "2025"},
    {10, "CADDIVIDA_FUNDADA", 123, "123", 1, 64, "2019", "2025"},
    {11, "VIEWLIQ_DOCFISCAL", 88, "88", 304, 19, "2025", "2025"},
    {12, "PR_ORGAOOFICIAL", 1, "1502", 1, 17, "2019", "2025"},
    {13, "CADOBRAMEDICAO", 9, "3", 109, 39, "2025", "2025"},
    {14, "VORAL_DIARIAS", 12, "12", 1, 19, "2024", "2025"},
};

} // namespace

// An empty register opened imports every act, numbered 1, 2, 3... in the sources' order,
// without publications.
TEST_F(DbLeiAto, AnEmptyRegisterImportsEveryActInOrder) {
    CadastroLeiAto cad(*con_, msg_, nullptr, arquivo_);
    cad.Abrir();
    // What could not be imported is said at once.
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_NE(msg_.shown[0].text.find("\"P-9\" não é um número inteiro"), std::string::npos) << msg_.shown[0].text;
    msg_.shown.clear();
    auto* c = &cad;
    EXPECT_EQ(atos(), kAtos);
    EXPECT_TRUE(publicacoes().empty());
    EXPECT_EQ(c->Atos().recordCount(), 14);
    // The texts of the register names and types.
    const auto l = linhas("SELECT TIPO, ESCOPO, KOVA_CAD, DTLEI, EXCLUIDO_SIMAM, ENVIADO_TCE FROM PR_LEIATO WHERE CODIGO = 8");
    EXPECT_EQ(l[0][0].asString(), "Resolução");
    EXPECT_EQ(l[0][1].asString(), "Comissão de Recebimento de Bens");
    EXPECT_EQ(l[0][2].asString(), "Documentos Diversos");
    EXPECT_EQ(l[0][3].asDate(), dia(2025, 1, 20));
    EXPECT_EQ(l[0][4].asString(), "N");
    EXPECT_EQ(l[0][5].asString(), "N");
    EXPECT_EQ(linhas("SELECT TIPO, ESCOPO FROM PR_LEIATO WHERE CODIGO = 14")[0][0].asString(), "Lei Ordinária");
    EXPECT_EQ(linhas("SELECT ESCOPO FROM PR_LEIATO WHERE CODIGO = 9")[0][0].asString(), "Designação de Pregoeiro");
}

// Updating twice changes no code; a text changed at the source is brought over; an act of the
// sources in a new exercise is a new act; the ordinance that is not a number is reported.
TEST_F(DbLeiAto, UpdatesKeepCodesAndANewYearGivesNewActs) {
    auto c = abrir();
    msg_.shown.clear();
    ASSERT_TRUE(c->Atualizar());
    EXPECT_EQ(atos(), kAtos);
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_NE(msg_.shown[0].text.find("Portaria do autorizador de despesa: \"P-9\" não é um número inteiro."),
              std::string::npos)
        << msg_.shown[0].text;
    msg_.shown.clear();

    sql("UPDATE CAD_LEISDIVERSAS SET TIPO_ANEXO = 1");
    sql("UPDATE PR_LEIATO SET EXCLUIDO_SIMAM = 'S', ENVIADO_TCE = 'S' WHERE CODIGO = 2");
    sql("UPDATE PR_LEIATO SET EXCLUIDO_SIMAM = NULL WHERE CODIGO = 3");
    ASSERT_TRUE(c->Atualizar());
    auto esperado = kAtos;
    esperado[7].tipo = 1;
    EXPECT_EQ(atos(), esperado);
    EXPECT_EQ(linhas("SELECT TIPO FROM PR_LEIATO WHERE CODIGO = 8")[0][0].asString(), "Lei");
    const auto marcas = linhas("SELECT CODIGO, EXCLUIDO_SIMAM, ENVIADO_TCE FROM PR_LEIATO WHERE CODIGO IN (2, 3) ORDER BY 1");
    EXPECT_EQ(marcas[0][1].asString(), "S") << "an exclusion is kept";
    EXPECT_EQ(marcas[0][2].asString(), "S") << "the sent mark is kept";
    EXPECT_EQ(marcas[1][1].asString(), "N") << "a blank exclusion becomes N";

    // The next exercise: acts applied to the year get new codes after the last one; the plan
    // act of 2022 and the miscellaneous act of 2025 are the same acts.
    sql("UPDATE CADCLI SET MEXER = '2026'");
    ASSERT_TRUE(c->Atualizar());
    const auto todos = atos();
    ASSERT_EQ(todos.size(), 14u + 10u);
    std::vector<std::string> novos;
    for (const auto& a : todos)
        if (a.codigo > 14) novos.push_back(a.tb + "/" + a.lei + "/" + a.anoInicial);
    EXPECT_EQ(novos, (std::vector<std::string>{"TABAUTORIZADOR/15/2026", "PARAMORC/1234/2026", "CADDECRETO/300/2026",
                                               "CADDECRETO/45/2026", "CADDECRETO/46/2026", "COMISSAO/77/2026",
                                               "CADDIVIDA_FUNDADA/123/2026", "VIEWLIQ_DOCFISCAL/88/2026",
                                               "PR_ORGAOOFICIAL/1502/2026", "VORAL_DIARIAS/12/2026"}))
        << "a works measurement belongs to the year it was made in: none in 2026";
}

// Publications come with the acts that have a publication date, once per act.
TEST_F(DbLeiAto, PublicationsAreImportedOncePerAct) {
    auto c = abrir();
    ASSERT_TRUE(c->Atualizar());
    const std::map<std::int64_t, std::vector<std::string>> esperado = {
        {2, {"12/12/2024"}}, {3, {"05/12/2021"}}, {5, {"12/01/2025"}}, {6, {"12/01/2025"}},  {8, {"21/01/2025"}},
        {9, {"06/01/2025"}}, {11, {"03/02/2025"}}, {12, {"15/01/2019"}}, {13, {"10/02/2025"}}, {14, {"03/02/2024"}},
    };
    EXPECT_EQ(publicacoes(), esperado);
    // Again, with a date changed at the source: the act's first publication takes it.
    sql("UPDATE PARAMORC SET DTPUBLICACAO = ?", {dia(2024, 12, 20)});
    ASSERT_TRUE(c->Atualizar());
    auto depois = esperado;
    depois[2] = {"20/12/2024"};
    EXPECT_EQ(publicacoes(), depois);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL WHERE COD_ORGAO IS NULL"), 10)
        << "imported publications wait for their body";
}

// A plan act whose plan law was deleted leaves the register with its publications, unless
// the court already has it.
TEST_F(DbLeiAto, PlanActsWhoseLawWasDeletedLeaveUnlessSent) {
    auto c = abrir();
    ASSERT_TRUE(c->Atualizar());
    sql("UPDATE PR_LEIATO SET ENVIADO_TCE = 'S' WHERE CODIGO = 4");
    sql("DELETE FROM PPA_CADASTRO");
    ASSERT_TRUE(c->Atualizar());
    EXPECT_EQ(c->UltimaImportacao().removidos, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE CODIGO = 3"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL WHERE COD_LEIATO = 3"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE CODIGO = 4"), 1);
    // Codes are never given twice: the next act comes after the highest one still there.
    sql("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, DTLEI, ANOINI, TIPO_ANEXO, MODULO) VALUES (2, '56', ?, '2025', 1, '3')",
        {dia(2025, 3, 1)});
    ASSERT_TRUE(c->Atualizar());
    EXPECT_EQ(linhas("SELECT MAX(CODIGO) FROM PR_LEIATO WHERE TB = 'CAD_LEISDIVERSAS'")[0][0].asInt(), 15);
}

// Changing an act's control code asks first, and its publications follow it.
TEST_F(DbLeiAto, ChangingAControlCodeAsksAndThePublicationsFollow) {
    auto c = abrir();
    ASSERT_TRUE(c->Atualizar());
    msg_.shown.clear();
    ASSERT_TRUE(irPara(*c, 2));
    msg_.answers = {shell::Button::No};
    EXPECT_FALSE(c->EditarAto("CODIGO", "50"));
    EXPECT_EQ(c->Pendentes(), 0);
    EXPECT_EQ(msg_.shown.back().text, "Deseja realmente alterar o Código de Controle da Lei");
    EXPECT_EQ(msg_.shown.back().title, "IMPORTANTE");
    // A code of another act is refused without a question.
    msg_.shown.clear();
    EXPECT_FALSE(c->EditarAto("CODIGO", "3"));
    EXPECT_EQ(mostradas(), std::vector<std::string>{"O Código de Controle 3 já pertence a outra lei ou ato."});

    msg_.answers = {shell::Button::Yes};
    EXPECT_TRUE(c->EditarAto("CODIGO", "50"));
    ASSERT_EQ(c->Publicacoes().recordCount(), 1) << "the act's publication is still shown with it";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE CODIGO = 50"), 0) << "nothing is written before confirming";
    ASSERT_TRUE(c->Confirmar()) << ::testing::PrintToString(mostradas());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE CODIGO = 50 AND TB = 'PARAMORC'"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL WHERE COD_LEIATO = 50"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE CODIGO = 2"), 0);
}

// Corrections, flags and "Marcar Todos" stay pending: "Cancela&r" drops them, "&Confirmar"
// writes them together; typed values the field cannot take are refused.
TEST_F(DbLeiAto, CorrectionsStayPendingUntilConfirmed) {
    auto c = abrir();
    ASSERT_TRUE(irPara(*c, 8));
    c->AlternarFlag("EXCLUIDO_SIMAM");
    EXPECT_TRUE(c->EditarAto("KOVA_LEIATO", "55-A"));
    EXPECT_FALSE(c->EditarAto("ANOLEI", "20255"));
    EXPECT_FALSE(c->EditarAto("TIPO_COD", "dez"));
    EXPECT_FALSE(c->EditarAto("DTLEI", "31/02/2025"));
    EXPECT_EQ(mostradas(), (std::vector<std::string>{"O campo ANOLEI aceita no máximo 4 caracteres.",
                                                     "O campo TIPO_COD aceita somente números inteiros.",
                                                     "Data inválida, favor redigitá-la."}));
    msg_.answers = {shell::Button::Yes};
    ASSERT_TRUE(c->MarcarTodosEnviado(true));
    EXPECT_EQ(c->Pendentes(), 14);
    c->Cancelar();
    EXPECT_EQ(c->Pendentes(), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE ENVIADO_TCE = 'S'"), 0);

    // Filtered to the ordinances, "Marcar Todos" reaches only them.
    registers::FiltroAtos f;
    f.tipo = "6";
    c->Filtrar(f);
    EXPECT_EQ(c->Atos().recordCount(), 3);
    msg_.answers = {shell::Button::Yes};
    ASSERT_TRUE(c->MarcarTodosEnviado(true));
    ASSERT_TRUE(irPara(*c, 7));
    c->AlternarFlag("EXCLUIDO_SIMAM");
    ASSERT_TRUE(c->Confirmar());
    std::vector<std::int64_t> enviados;
    for (const auto& l : linhas("SELECT CODIGO FROM PR_LEIATO WHERE ENVIADO_TCE = 'S' ORDER BY 1")) enviados.push_back(l[0].asInt());
    EXPECT_EQ(enviados, (std::vector<std::int64_t>{1, 7, 9}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE EXCLUIDO_SIMAM = 'S' AND CODIGO = 7"), 1);
    EXPECT_EQ(c->Atos().recordCount(), 3) << "the filter stays after confirming";
}

// The filter combos list what the register holds; the boxes match as typed.
TEST_F(DbLeiAto, TheFilterCombosAndBoxes) {
    auto c = abrir();
    const auto tipos = c->Tipos();
    ASSERT_GE(tipos.size(), 3u);
    EXPECT_EQ(tipos[0].texto, "Todos");
    EXPECT_EQ(tipos[1].texto, "001 - Lei");
    EXPECT_EQ(tipos[1].valor, "1");
    EXPECT_EQ(c->Escopos()[1].texto, "01 - PPA");
    const auto cads = c->Cadastros();
    EXPECT_EQ(cads[1].texto, "Suplementação");
    EXPECT_EQ(cads[1].valor, "CADDECRETO");
    EXPECT_EQ(cads[2].texto, "Cadastro de Divida Fundada");

    struct Caso {
        registers::FiltroAtos f;
        std::vector<std::int64_t> codigos;
    };
    const std::vector<Caso> casos = {
        {{"", "21", "", "", ""}, {5, 6, 7}},
        {{"", "", "CADDECRETO", "7", ""}, {5, 6}},
        {{"", "", "", "", "1234"}, {2}},
        {{"", "", "", "", "12%"}, {}},
        {{"", "", "", "1'2", ""}, {}},
        {{"1", "17", "", "", ""}, {12}},
        {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const auto& caso : casos) {
        c->Filtrar(caso.f);
        std::vector<std::int64_t> r;
        for (c->Atos().first(); !c->Atos().eof(); c->Atos().next()) r.push_back(c->Atos().field("CODIGO").asInt());
        EXPECT_EQ(r, caso.codigos);
    }
}

// A publication names its body and its date before it is written; the body's entity goes
// with it.
TEST_F(DbLeiAto, APublicationNeedsItsBodyAndDate) {
    auto c = abrir();
    ASSERT_TRUE(irPara(*c, 8));
    c->AtoMudou();
    ASSERT_TRUE(c->InserirPublicacao());
    EXPECT_FALSE(c->Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{registers::kMsgInformeOrgao});
    EXPECT_FALSE(c->EditarPublicacao("COD_ORGAO", "99"));
    EXPECT_EQ(mostradas(), std::vector<std::string>{registers::kMsgOrgaoInexistente});
    EXPECT_TRUE(c->EditarPublicacao("COD_ORGAO", "1"));
    EXPECT_EQ(c->Publicacoes().field("NOME").asString(), "Diário Oficial dos Municípios Ltda");
    EXPECT_FALSE(c->Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{registers::kMsgInformeDataPublicacao});
    EXPECT_TRUE(c->EditarPublicacao("DT_PUBL", "21/01/2025"));
    ASSERT_TRUE(c->Confirmar());
    const auto r = linhas("SELECT IDPESSOA, COD_LEIATO, DT_PUBL, COD_ORGAO, CODIGO FROM PR_PUBLICACAO_ORGAO_OFICIAL");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asInt(), 1234567);
    EXPECT_EQ(r[0][1].asInt(), 8);
    EXPECT_EQ(r[0][2].asDate(), dia(2025, 1, 21));
    EXPECT_EQ(r[0][3].asInt(), 1);
    EXPECT_GT(r[0][4].asInt(), 0);
    // Deleted from the grid, it leaves at the next confirmation.
    ASSERT_TRUE(irPara(*c, 8));
    c->AtoMudou();
    ASSERT_EQ(c->Publicacoes().recordCount(), 1);
    EXPECT_TRUE(c->ExcluirPublicacao());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL"), 1);
    ASSERT_TRUE(c->Confirmar());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL"), 0);
}

// A confirmation that fails writes none of what was pending, and keeps it pending.
TEST_F(DbLeiAto, AFailedConfirmationWritesNothing) {
    auto c = abrir();
    ASSERT_TRUE(irPara(*c, 9));
    c->AtoMudou();
    ASSERT_TRUE(c->InserirPublicacao());
    ASSERT_TRUE(c->EditarPublicacao("COD_ORGAO", "1"));
    ASSERT_TRUE(c->EditarPublicacao("DT_PUBL", "06/01/2025"));
    ASSERT_TRUE(irPara(*c, 10));
    c->AlternarFlag("ENVIADO_TCE");
    sql("DELETE FROM PR_LEIATO WHERE CODIGO = 10"); // another workstation
    EXPECT_FALSE(c->Confirmar());
    const auto m = mostradas();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind("Erro ao Gravar o Registro!", 0), 0u);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL"), 0);
    EXPECT_EQ(c->Pendentes(), 2);
}

// Deleting an act takes its publications with it; an act the court has is kept.
TEST_F(DbLeiAto, DeletingAnActTakesItsPublicationsButNeverASentOne) {
    auto c = abrir();
    ASSERT_TRUE(c->Atualizar());
    sql("INSERT INTO PR_PUBLICACAO_ORGAO_OFICIAL (CODIGO, IDPESSOA, COD_LEIATO, DT_PUBL, COD_ORGAO) VALUES (0, 1234567, 2, ?, "
        "1)",
        {dia(2024, 12, 13)});
    sql("UPDATE PR_LEIATO SET ENVIADO_TCE = 'S' WHERE CODIGO = 3");
    c->Cancelar();
    msg_.shown.clear();

    ASSERT_TRUE(irPara(*c, 3));
    EXPECT_FALSE(c->Excluir());
    EXPECT_EQ(mostradas(), std::vector<std::string>{registers::kMsgNaoExcluiEnviado});

    ASSERT_TRUE(irPara(*c, 2));
    msg_.answers = {shell::Button::Yes};
    EXPECT_TRUE(c->Excluir());
    EXPECT_EQ(msg_.shown.front().text, "Confirma a Exclusão do Registro Selecionado e suas publicações?");
    EXPECT_EQ(msg_.shown.front().title, "Excluir");
    EXPECT_EQ(msg_.shown.back().text, "Registro Excluído com Sucesso");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO WHERE CODIGO = 2"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL WHERE COD_LEIATO = 2"), 0);
    EXPECT_EQ(c->Atos().recordCount(), 13);
}
