// The entity settings, the supplier search and the bidding picker on a real database.
#include "registers/BaseCadastros.h"
#include "registers/Entidade.h"

#include <gtest/gtest.h>

using namespace voral;
using registers::CadastroEntidade;
using registers::LocalizaFornec;
using registers::SelecLicitacao;

namespace {
using DbEntidade = test::BaseCadastros;
using DbLocalizaFornec = test::BaseCadastros;
} // namespace

// The CPF check of the entity window: eleven digits, not all equal, valid check digits.
TEST(CpfEntidade, ElevenDigitsNotAllEqualWithValidCheckDigits) {
    struct Caso {
        const char* cpf;
        bool valido;
    };
    for (const auto& c : std::vector<Caso>{{"111.444.777-35", true},
                                           {"11144477735", true},
                                           {"111.444.777-36", false},
                                           {"11111111111", false},
                                           {"00000000000", false},
                                           {"1114447773", false},
                                           {"111444777350", false}})
        EXPECT_EQ(registers::cpfEntidadeValido(c.cpf), c.valido) << c.cpf;
}

// Each CPF box has its message; the court code must be digits; the row is found by every value
// it had, so a change made elsewhere meanwhile is not overwritten.
TEST_F(DbEntidade, CpfsCourtCodeAndAChangeMadeElsewhere) {
    CadastroEntidade c(*con_, msg_);
    c.Abrir();
    ASSERT_EQ(c.Cds().recordCount(), 2);
    for (const auto& campo : registers::CamposCpfEntidade()) {
        c.Alterar();
        c.Cds().setField(campo.campo, "222.222.222-22");
        std::string foco;
        EXPECT_FALSE(c.Confirmar(&foco));
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_EQ(msg_.shown[0].text, campo.mensagem);
        EXPECT_EQ(msg_.shown[0].title, "Atenção");
        EXPECT_EQ(foco, campo.campo);
        msg_.shown.clear();
        c.Cancelar();
    }
    c.Alterar();
    c.Cds().setField("CODAUDESP", "12A4567");
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Código da Entidade TCE deve conter somente números."});
    c.Cds().setField("CODAUDESP", "1234567");
    c.Cds().setField("CPF_CONT", "529.982.247-25");
    c.Cds().setField("NOME_CONT", "Contador D'Ávila");
    c.Cds().setField("UF_AUTORID", "pr");
    ASSERT_TRUE(c.Confirmar());
    const auto r = linhas("SELECT CPF_CONT, NOME_CONT, UF_AUTORID FROM TABEMPRESA WHERE EMPRESA = 1");
    EXPECT_EQ(r[0][0].asString(), "529.982.247-25");
    EXPECT_EQ(r[0][1].asString(), "Contador D'Ávila");
    EXPECT_EQ(r[0][2].asString(), "PR");

    // Another workstation changes the accountant's name; this one's edit is not written over it.
    c.Alterar();
    c.Cds().setField("FONE", "4633330000");
    sql("UPDATE TABEMPRESA SET NOME_CONT = 'Outro Contador' WHERE EMPRESA = 1");
    EXPECT_FALSE(c.Confirmar());
    EXPECT_EQ(mostradas()[0].rfind("Erro ao Gravar o Registro!", 0), 0u);
    EXPECT_TRUE(c.Editando());
    EXPECT_EQ(c.Cds().field("FONE").asString(), "4633330000");
    EXPECT_EQ(linhas("SELECT NOME_CONT, FONE FROM TABEMPRESA WHERE EMPRESA = 1")[0][0].asString(), "Outro Contador");
    EXPECT_TRUE(linhas("SELECT FONE FROM TABEMPRESA WHERE EMPRESA = 1")[0][0].isNull());
}

// The search's boxes reach the database as bound values: the name by its start (";" for a
// word anywhere), accents and case ignored, "%", "_" and quotes as plain characters.
TEST_F(DbLocalizaFornec, TheBoxesAreBoundAndBlindToAccents) {
    fornecedor(20, "JOSE DA CONCEICAO SILVA", 2, "111.444.777-35");
    fornecedor(21, "Posto 100_% D'Ávila", 1, "77.888.999/0001-81");
    sql("UPDATE DESFOR SET NOM_FANT = 'Posto Central' WHERE CODIF = 21");
    sql("INSERT INTO DESFOR_ATIV (CODATIV, DESCRICAO) VALUES (1, 'Comércio de combustíveis')");
    sql("INSERT INTO DESFOR_ATIVIDADES (CODIF, CODATIV) VALUES (21, 1)");
    sql("INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, EMPRESA, CODIF) VALUES ('C1', '1', '2025', 1, 11)");
    sql("INSERT INTO CADCONV (CONVENIO, CODIF_CONC) VALUES (1, 13)");

    LocalizaFornec l(*con_);
    struct Caso {
        registers::FiltroFornecedor f;
        std::vector<std::int64_t> codigos;
    };
    const auto nome = [](const char* n) {
        registers::FiltroFornecedor f;
        f.nome = n;
        return f;
    };
    registers::FiltroFornecedor doc;
    doc.documento = "11144477735";
    registers::FiltroFornecedor docPontuado;
    docPontuado.documento = "529.982.247-25";
    registers::FiltroFornecedor fantasia;
    fantasia.fantasia = "posto c";
    registers::FiltroFornecedor atividade;
    atividade.atividade = ";COMBUSTIVEIS";
    registers::FiltroFornecedor contrato;
    contrato.vinculo = 1;
    registers::FiltroFornecedor convenio;
    convenio.vinculo = 2;
    registers::FiltroFornecedor codigo;
    codigo.codigo = "12";
    const std::vector<Caso> casos = {
        {nome("jose"), {12, 20}},
        {nome("josé da conceição"), {12, 20}},
        {nome(";silva"), {20}},
        {nome("jose;silva"), {20}},
        {nome("posto 100_%"), {21}},
        {nome("posto 100%"), {}},
        {nome(";d'ávila"), {21}},
        {nome(";d'"), {11, 21}},
        {nome("%"), {}},
        {doc, {13, 20}},
        {docPontuado, {12}},
        {fantasia, {21}},
        {atividade, {21}},
        {contrato, {11}},
        {convenio, {13}},
        {codigo, {12}},
        {registers::FiltroFornecedor{}, {10, 11, 12, 13, 20, 21}},
    };
    for (const auto& caso : casos) {
        l.Pesquisar(caso.f);
        std::vector<std::int64_t> r;
        for (l.QueryFor().first(); !l.QueryFor().eof(); l.QueryFor().next()) r.push_back(l.QueryFor().field("CODIF").asInt());
        std::sort(r.begin(), r.end());
        EXPECT_EQ(r, caso.codigos) << caso.f.nome << caso.f.documento << caso.f.fantasia << caso.f.atividade;
    }
    registers::FiltroFornecedor ruim;
    ruim.codigo = "1 OR 1=1";
    EXPECT_THROW(l.Pesquisar(ruim), registers::Recusado);
    // No typed text ever reaches the statement itself.
    const auto [sql, params] = LocalizaFornec::Consulta(nome("d'ávila"));
    EXPECT_EQ(sql.find("vila"), std::string::npos) << sql;
    EXPECT_EQ(params.size(), 1u);
}

// A document typed in the search is shown punctuated and checked by its length.
TEST(DocumentoDigitado, PunctuatedAndCheckedByLength) {
    struct Caso {
        const char* digitado;
        const char* formatado;
        bool cnpj, valido;
    };
    for (const auto& c : std::vector<Caso>{{"11144477735", "111.444.777-35", false, true},
                                           {"11144477736", "111.444.777-36", false, false},
                                           {"11222333000181", "11.222.333/0001-81", true, true},
                                           {"11.222.333/0001-80", "11.222.333/0001-80", true, false}}) {
        const auto d = registers::documentoDigitado(c.digitado);
        EXPECT_EQ(d.formatado, c.formatado);
        EXPECT_EQ(d.cnpj, c.cnpj);
        EXPECT_EQ(d.valido, c.valido);
    }
}

// The bidding picker: every bidding with its modality's name; the boxes filter as typed.
TEST_F(DbLocalizaFornec, TheBiddingPickerFilters) {
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, DISCR) VALUES (1, '000012/24', 12, '2024', 'PP01', 'Papel')");
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, DISCR) VALUES (2, '000013/25', 3, '2025', 'PE01', 'Toner')");
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, DISCR) VALUES (3, '000120/25', 4, '2025', 'DI01', 'Pneus')");
    SelecLicitacao s(*con_);
    s.Abrir();
    ASSERT_EQ(s.CdsLic().recordCount(), 3);
    ASSERT_TRUE(s.CdsLic().locate("NUMLIC", {1}));
    EXPECT_EQ(s.CdsLic().field("MODALIDADE").asString(), "PREGÃO PRESENCIAL");
    struct Caso {
        registers::FiltroLicitacao f;
        std::vector<std::int64_t> numlic;
    };
    const std::vector<Caso> casos = {
        {{"00001", "", "", ""}, {2, 1}},
        {{"", "2025", "", ""}, {2, 3}},
        {{"", "", "PREGÃO ELETRÔNICO", ""}, {2}},
        {{"", "2025", "", "4"}, {3}},
        {{"0001%", "", "", ""}, {}},
        {{"/", "", "", ""}, {2, 3, 1}},
    };
    for (const auto& caso : casos) {
        s.Filtrar(caso.f);
        std::vector<std::int64_t> r;
        for (s.CdsLic().first(); !s.CdsLic().eof(); s.CdsLic().next()) r.push_back(s.CdsLic().field("NUMLIC").asInt());
        EXPECT_EQ(r, caso.numlic) << caso.f.proclic;
    }
}
