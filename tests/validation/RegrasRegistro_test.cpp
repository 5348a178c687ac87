#include "db/DataPacket.h"
#include "shell/BaseDados.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UMsgRegras.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace voral;
using validation::LinhaFuncao;
using validation::RegrasTMSG;

namespace {

using Linha = std::map<std::string, db::Value>;

// A record from a map; columns absent from the map are absent from the record.
LinhaFuncao linha(const Linha& m, int numero = 7) {
    return LinhaFuncao(
        [m](std::string_view nome, db::Value& v) {
            auto it = m.find(std::string(nome));
            if (it == m.end()) return false;
            v = it->second;
            return true;
        },
        numero);
}

struct Fixture {
    shell::RecordingMessagePort msg;
    shell::TDM dm{msg, shell::ConfigKova{}};
    validation::TDM_TCE tce{dm};
    validation::TMSG tmsg{tce};
    RegrasTMSG regras{tmsg};

    Fixture() { tce.ReiniciarLog(); }

    std::vector<std::string> descricoes() {
        std::vector<std::string> r;
        db::Dataset& l = tce.CdsLogErros();
        for (l.first(); !l.eof(); l.next()) r.push_back(l.field("DESCRICAO").asString());
        return r;
    }
    std::string campo(int n, const char* c) {
        tce.CdsLogErros().moveTo(n);
        return tce.CdsLogErros().field(c).asString();
    }
};

struct Caso {
    const char* nome;
    std::function<bool(RegrasTMSG&, const validation::LinhaRegra&)> regra;
    Linha linha;
    std::vector<std::string> esperado;
};

const Linha kPessoaBoa = {{"DOC", "52998224725"}, {"TIPODOC", "2"}, {"NOME", "ANA"}, {"ENDERECO", "RUA A"},
                          {"CEP", "80000000"},    {"UF", "PR"},      {"IBGE", "4106902"}};

Linha com(Linha base, const Linha& mudancas) {
    for (const auto& [k, v] : mudancas) base[k] = v;
    return base;
}

} // namespace

TEST(RegrasRegistro, TableOfCasesPerRuleFamily) {
    const auto pessoa = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.PessoaAM_MSG(l); };
    const auto credito = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.LeiCreditoAdicional_MSG(l); };
    const auto ato = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.AtoAlteracaoOrcamentaria_MSG(l); };
    const auto liqQ = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.LiquidacaoQuantitativaEmpenho_MSG(l); };
    const auto conv = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.ConvenioXFonte_MSG(l); };
    const auto contrato = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.Contrato_MSG(l); };
    const auto mapa = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.MapaEditalLicitacao_MSG(l); };
    const auto regul = [](RegrasTMSG& r, const validation::LinhaRegra& l) {
        return r.RegularizacaoMovimentoDiarioContaBancaria_MSG(l, "2");
    };
    const Linha regulBoa = {{"TIPO_OPER", "7"}, {"TIPODOCFINAN", "13"}, {"CHEQN", "55"}, {"LANC", "1"},
                            {"CONTA", "9"},     {"NOME", "X"},          {"DTLAN", "01/03/2025"}};
    const Linha convBoa = {{"CONVENIO", "4"}, {"VINGRUPO", "1"}, {"VINCODIGO", "2"}, {"ORIGEM", "03"}, {"ANO", "2025"},
                           {"DETALHAMENTO", "02"}};

    const std::vector<Caso> casos = {
        {"pessoa válida", pessoa, kPessoaBoa, {}},
        {"documento vazio para tudo", pessoa, com(kPessoaBoa, {{"DOC", ""}}), {"CPF/CNPJ não informado."}},
        {"documento em branco segue adiante", pessoa, com(kPessoaBoa, {{"DOC", "   "}, {"ENDERECO", ""}}),
         {"CPF/CNPJ não informado.", "CPF Inválido.", "Endereço não informado."}},
        {"CPF com dígito errado", pessoa, com(kPessoaBoa, {{"DOC", "52998224724"}}), {"CPF Inválido."}},
        {"CNPJ válido", pessoa, com(kPessoaBoa, {{"DOC", "11222333000181"}, {"TIPODOC", "3"}}), {}},
        {"CNPJ curto", pessoa, com(kPessoaBoa, {{"DOC", "1122233300018"}, {"TIPODOC", "3"}}), {"CNPJ Inválido."}},
        {"IBGE curto", pessoa, com(kPessoaBoa, {{"IBGE", "410690"}}), {"IBGE não informado corretamente."}},
        {"crédito válido", credito, {{"DECRETO", "12"}, {"TIPORECURSO", "1"}, {"TIPOCREDITO", "3"}}, {}},
        {"crédito 3 com recurso 2", credito, {{"DECRETO", "12"}, {"TIPORECURSO", "2"}, {"TIPOCREDITO", "3"}},
         {"ERRO 1468: O Tipo de Crédito Adicional é 3,4 ou 5, portanto, o Tipo do Recurso do Crédito Adicional não pode ser "
          "<> 1\rTabela padrão TCE TipoRecursoCreditoAdicional"}},
        {"recurso não numérico é achado, não falha", ato, {{"DECRETO", "12"}, {"TIPORECURSO", "x"}, {"TIPOCREDITO", "7"}},
         {"ERRO 249: Tipo do Recurso de Crédito Adicional não existe.\rTabela padrão TCE TipoRecursoCreditoAdicional",
          "ERRO 248: Tipo de Crédito Adicional não existe na tabela padrão do TCE\rTabela padrão TCE "
          "TipoRecursoCreditoAdicional"}},
        {"par categoria/objeto e medida válidos", liqQ,
         {{"NEMPG", "1"}, {"NUMSUB", "1"}, {"CATEG_DESP", "1"}, {"OBJETO_DESP", "24"}, {"UNIDMED", "1"}}, {}},
        {"medida '01' é textual e falha", liqQ,
         {{"NEMPG", "1"}, {"NUMSUB", "1"}, {"CATEG_DESP", "2"}, {"OBJETO_DESP", "1"}, {"UNIDMED", "01"}},
         {"Relacionamento de Categoria da Despesa do TCE e Objeto da Despesa TCE não existe na tabela padrão "
          "TipoCategoriaXObjetoDespesa do TCE.",
          "Tipo de unidade de medida não informado ou não existe na tabela padrão do TCE."}},
        {"convênio válido", conv, convBoa, {}},
        {"convênio de 2012 nunca loga o 603", conv, com(convBoa, {{"ANO", "2012"}, {"DETALHAMENTO", "05"}}), {}},
        {"convênio de 2013 com detalhamento 05", conv, com(convBoa, {{"ANO", "2013"}, {"DETALHAMENTO", "05"}}),
         {"Erro 603: Detalhamento da Fonte de Recurso vinculado ao Código de Aplicação do Convênio é diferente de 02."}},
        {"contrato com barra", contrato, {{"CODIGO", "3"}, {"CONTRATONUM", "12/2025"}},
         {"O Número Detalhado do Contrato possui caracter inválido."}},
        {"contrato vazio", contrato, {{"CODIGO", "3"}, {"CONTRATONUM", " "}},
         {"O Número Detalhado do Contrato não pode ser vazio."}},
        {"medida 999 passa", mapa, {{"PROCLIC", "1"}, {"LICIT", "PP"}, {"MEDIDA", "999"}}, {}},
        {"regularização válida", regul, regulBoa, {}},
        {"repasse com documento 2 em autarquia", regul, com(regulBoa, {{"TIPODOCFINAN", "2"}}),
         {"Tipo de Documento Financeiro deve ser 13 - Crédito/Depósito Recebido."}},
        {"documento financeiro 4 não existe", regul, com(regulBoa, {{"TIPO_OPER", "1"}, {"TIPODOCFINAN", "4"}}),
         {"Tipo de Documento Financeiro inexistente na tabela padrão do TCE."}},
    };
    for (const auto& c : casos) {
        Fixture f;
        const auto l = linha(c.linha);
        const bool achou = c.regra(f.regras, l);
        EXPECT_EQ(f.descricoes(), c.esperado) << c.nome;
        EXPECT_EQ(achou, !c.esperado.empty()) << c.nome;
    }
}

TEST(RegrasRegistro, AdviceTextsCarryTheRowsIdentity) {
    Fixture f;
    f.regras.PessoaAM_MSG(linha(com(kPessoaBoa, {{"CEP", ""}}), 4));
    EXPECT_EQ(f.campo(1, "ARQUIVO"), "PessoaAM");
    EXPECT_EQ(f.campo(1, "LINHA"), "4");
    EXPECT_EQ(f.campo(1, "RESOLVER"), "MÓDULO VORAL - CADASTRO PESSOAAM\r (NOME: ANA\r CPF/CNPJ Nº: 52998224725)");

    Fixture g;
    g.regras.PrevisaoInicialDespesa_MSG(linha({{"FONTE", ""}, {"Orgao", "2"}, {"Unidade", "7"}, {"CATEGORIA", "3"},
                                               {"GRUPO", "3"}, {"MODALIDADE", "90"}, {"ELEMENTO", "30"}, {"DESDOBRO", "0"},
                                               {"DETALHE", "0"}, {"Funcao", "4"}, {"Subfuncao", "122"}, {"Programa", "1"},
                                               {"Projativ", "2001"}}),
                                        "1");
    EXPECT_EQ(g.campo(1, "RESOLVER"), "MÓDULO CONTAS - CADASTRO DE FICHAS DE DESPESA \r (CÓDIGO ÓRGÃO/UNIDADE: 02007 "
                                      "CATEGORIA TCE Nº 3.3.90.30.00.00 e Funcional Nº 0412200012001)");
}

TEST(RegrasRegistro, LeiAtoYearOfThePlanAndDatesInTheFuture) {
    const db::Date hoje{2025, 3, 31};
    const Linha base = {{"ESCOPO", "1"}, {"COD", "5"}, {"LEI", "100"}, {"DTLEI", db::Date{2017, 12, 1}}, {"ANO_APLIC", "2018"}};
    {
        Fixture f;
        EXPECT_FALSE(f.regras.LeiAto_MSG(linha(base), "1", "2021", hoje));
    }
    {
        Fixture f;
        EXPECT_TRUE(f.regras.LeiAto_MSG(linha(com(base, {{"ANO_APLIC", "2019"}})), "1", "2021", hoje));
        EXPECT_EQ(f.descricoes(), std::vector<std::string>{"ERRO 692: Ano inicial de aplicação diferente do primeiro ano do "
                                                           "plano para o respectivo quadriênio "});
    }
    {
        Fixture f; // a later date, and a plan law in an entity that is not a municipality
        f.regras.LeiAto_MSG(linha(com(base, {{"DTLEI", db::Date{2025, 4, 1}}})), "2", "2021", hoje);
        EXPECT_EQ(f.descricoes(),
                  (std::vector<std::string>{"ERRO 691: A data da lei é maior que a data atual.",
                                            "ERRO 1487: O escopo da lei é 1,2,4 ou 5, portanto, aplica-se somente a prefeitura "}));
        EXPECT_EQ(f.campo(1, "RESOLVER"), " MÓDULO PPA - CADASTRO DE LEI DO PPA E LDO  (CÓDIGO Nº 5 LEI Nº 100)");
    }
}

TEST(RegrasRegistro, AMissingColumnIsAFindingNotACrash) {
    Fixture f;
    Linha semCpf = {{"EMPRESA", "1"}, {"DTINI", "01/01/2025"}};
    EXPECT_TRUE(f.regras.ResponsavelModulo_MSG(linha(semCpf)));
    const auto d = f.descricoes();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], "CPF do Contador não informado.");
    EXPECT_NE(d[1].find("CPF"), std::string::npos);
    EXPECT_NE(d[1].find("coluna"), std::string::npos);
}

TEST(RegrasRegistro, AuthoriserFoundGivesItsCpfAndMissingLogsUnderTheCallersFile) {
    db::Dataset aut({{"PODER", db::FieldType::String, 2}, {"ORGAO", db::FieldType::String, 3},
                     {"UNIDADE", db::FieldType::String, 2}, {"CPF", db::FieldType::String, 14}});
    aut.appendRecord({"02", "07", "01", "52998224725"});
    validation::AutorizadoresDespesa autorizadores(std::move(aut));
    Fixture f;
    validation::ResultadoAutorizador res;
    const Linha achado = {{"PODER", "02"}, {"ORGAO", "07"}, {"UNIDADE", "01"}, {"NEMPG", "9"}, {"FICHA", "3"}};
    EXPECT_FALSE(f.regras.AutorizadorDespesa_MSG(linha(achado), "DetalheEmpenho", autorizadores, res));
    EXPECT_EQ(res.flag, "F");
    EXPECT_EQ(res.cpf, "52998224725");
    EXPECT_TRUE(f.regras.AutorizadorDespesa_MSG(linha(com(achado, {{"UNIDADE", "02"}})), "DetalheEmpenho", autorizadores, res));
    EXPECT_EQ(res.flag, "T");
    EXPECT_EQ(res.cpf, "");
    EXPECT_EQ(f.campo(1, "ARQUIVO"), "DetalheEmpenho");
    EXPECT_EQ(f.campo(1, "DESCRICAO"),
              "NÃO EXISTE AUTORIZADOR PARA O PODER, ÓRGÃO E UNIDADE INFORMADOS \rNA FICHA DO EMPENHOINFORME O AUTORIZADOR "
              "PARA O PODER: 02, ÓRGÃO: 07 e UNIDADE: 02\r DENTRO DO CADASTRO DE AUTORIZADOR DE DESPESA POR UNIDADE");
    EXPECT_EQ(f.campo(1, "RESOLVER"), "MÓDULO CONTAS - FICHA DO EMPENHO\r (EMPENHO Nº 9 E FICHA Nº 3)");
}

TEST(RegrasRegistro, AmountsInAdviceUseThePortugueseFormat) {
    EXPECT_EQ(validation::FormatarValor(db::Value(db::Decimal(123456789, 2))), "1.234.567,89");
    EXPECT_EQ(validation::FormatarValor(db::Value(db::Decimal(-50, 2))), "-0,50");
    EXPECT_EQ(validation::FormatarValor(db::Value(std::int64_t{1000})), "1.000,00");
}

TEST(RegrasRegistro, TreasurerEndOfTermChecksEachDate) {
    const auto baixa = [](RegrasTMSG& r, const validation::LinhaRegra& l) { return r.BaixaResponsavelContaBancaria_MSG(l); };
    const Linha completa = {{"EMPRESA", "001"}, {"DTFIM", db::Date{2025, 12, 31}}, {"DTINI", db::Date{2021, 1, 1}},
                            {"CPF", "52998224725"}};
    const std::vector<Caso> casos = {
        {"mandato completo", baixa, completa, {}},
        {"sem datas nem CPF", baixa, com(completa, {{"DTFIM", db::Value()}, {"DTINI", ""}, {"CPF", " "}}),
         {"Data final do mandato do Tesoureiro não informada.", "Data de início de mandato do Tesoureiro não informada.",
          "CPF do Tesoureiro não informado."}},
    };
    for (const auto& c : casos) {
        Fixture f;
        EXPECT_EQ(c.regra(f.regras, linha(c.linha)), !c.esperado.empty()) << c.nome;
        EXPECT_EQ(f.descricoes(), c.esperado) << c.nome;
        if (!c.esperado.empty()) {
            EXPECT_EQ(f.campo(1, "ARQUIVO"), "BaixaResponsavelContaBancaria");
            EXPECT_EQ(f.campo(1, "RESOLVER"), "MÓDULO VORAL - CADASTRO DE ENTIDADES \r (ENTIDADE Nº 001)");
        }
    }
}

namespace {

// The court's grouping table with one combination (1, 2, 3, 4), loaded from a data packet.
void carregarAgrupamento(validation::TDM_TCE& tce) {
    db::Dataset t({{"idTipoNaturezaBem", db::FieldType::Int32},
                   {"idTipoCategoriaBem", db::FieldType::Int32},
                   {"idTipoDetalhamentoBem", db::FieldType::Int32},
                   {"idTipoUtilizacaoBem", db::FieldType::Int32},
                   {"dsDetalhamento", db::FieldType::String, 100}});
    t.appendRecord({1, 2, 3, 4, "Mobiliário em geral"});
    const std::string arquivo = test::tempDir() + "PR_TipoAgrupamentoBem.XML";
    db::saveDataPacket(t, arquivo);
    tce.CarregarAgrupamentoBem(arquivo);
}

} // namespace

TEST(RegrasRegistro, AssetGroupingMustBeACombinationOfTheCourtsTable) {
    const Linha bem = {{"TIPO_NATUR", "1"}, {"TIPO_DETALHE", "3"}, {"TIPO_UTIL", "4"}, {"CONTA_PCASP", "1231101"},
                       {"CHAPA_PAT", "000123"}};
    const std::string combinacao =
        "A combinação entre (idTipoNaturezaBem, idTipoCategoriaBem, idTipoDetalhamentoBem e idTipoUtilizacaoBem) \rdeclarada na "
        "linha 7 da tabela (Bem) não pode ser diferente das possibilidades existentes \rna tabela (TipoAgrupamentoBem).";
    struct C {
        const char* nome;
        Linha linha;
        std::string categoria;
        bool achado;
    };
    const std::vector<C> casos = {
        {"combinação da tabela", bem, "2", false},
        {"utilização fora da tabela", com(bem, {{"TIPO_UTIL", "5"}}), "2", true},
        // Codes that are not numbers are in no row of the table: findings, not failures.
        {"detalhamento vazio", com(bem, {{"TIPO_DETALHE", ""}}), "2", true},
        {"categoria não numérica", bem, "x", true},
    };
    for (const auto& c : casos) {
        Fixture f;
        carregarAgrupamento(f.tce);
        EXPECT_EQ(f.regras.Bem_MSG(linha(c.linha), c.categoria), c.achado) << c.nome;
        const auto d = f.descricoes();
        ASSERT_EQ(d.size(), c.achado ? 1u : 0u) << c.nome;
        if (c.achado) {
            EXPECT_TRUE(d[0].starts_with(combinacao)) << c.nome;
        }
    }
    Fixture f;
    carregarAgrupamento(f.tce);
    f.regras.Bem_MSG(linha(com(bem, {{"TIPO_UTIL", "5"}})), "2");
    EXPECT_EQ(f.campo(1, "ARQUIVO"), "Bem");
    EXPECT_EQ(f.campo(1, "DESCRICAO"), combinacao +
                                           "\rConta Contábil Nº 1231101\rTipo da Natureza Nº 1\rTipo da Categoria Nº 2\rTipo do "
                                           "Detalhamento Nº 3\rTipo de Utilização Nº 5");
    EXPECT_EQ(f.campo(1, "RESOLVER"),
              "\r(CHAPA Nº 000123)\rAS POSSÍVEIS SOLUÇÕES SÃO: \r 1 - VERIFIQUE NO VORAL, TIPO DE BEM SE O CÓDIGO DO TIPO DO TCE "
              "INFORMADO ESTÁ CORRETO.\r\r 2 - VERIFIQUE SE É NECESSÁRIO CRIAR MAIS OPÇÕES DE TIPO DE BEM NO KOVA PARA \r     "
              "VINCULAR O TIPO DE DETALHAMENTO DO TCE E INFORMAR O NOVO TIPO NO CADASTRO DO BEM.\r\r 3 - VERIFIQUE NO MÓDULO "
              "PATRIMÔNIO, CADASTRO DE BENS SE O NÚMERO DA CONTA CONTÁBIL INFORMADO ESTÁ CORRETO.");

    // Without the table (no TABDEF folder configured) the asset is not judged against nothing.
    Fixture semTabela;
    EXPECT_TRUE(semTabela.regras.Bem_MSG(linha(bem), "2"));
    ASSERT_EQ(semTabela.descricoes().size(), 1u);
    EXPECT_TRUE(semTabela.descricoes()[0].starts_with(
        "A tabela padrão TipoAgrupamentoBem do TCE (PR_TipoAgrupamentoBem.XML) não pôde ser consultada: "));
}
