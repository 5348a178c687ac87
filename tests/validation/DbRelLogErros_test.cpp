// The printed log of errors as the user gets it: the real program writes the PDF and the text
// is read back with pdftotext.
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "support/Demo.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/RelLogErros.h"
#include "validation/UMsg.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>

using namespace voral;

namespace {

struct Saida {
    int code;
    std::string out;
};

Saida executar(const std::string& cmd) {
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}

Saida programa(const std::string& ini, const std::string& args) {
    return executar(std::string(VORAL_BINARY) + " --ini " + ini + " " + args);
}

// Text of a PDF in reading order.
std::string textoPdf(const std::string& pdf) {
    Saida s = executar("pdftotext -enc UTF-8 " + pdf + " -");
    EXPECT_EQ(s.code, 0) << s.out;
    return s.out;
}

int ocorrencias(const std::string& texto, const std::string& trecho) {
    int n = 0;
    for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + trecho.size()))
        ++n;
    return n;
}

struct Instalacao {
    shell::ConfigKova cfg;
    std::string ini;
};

Instalacao instalacao(const std::string& nome) {
    Instalacao i{test::demoCopy(nome), ""};
    i.ini = i.cfg.arquivo;
    return i;
}

void salvarLog(const shell::ConfigKova& cfg, const std::string& sigla,
               const std::vector<std::tuple<std::string, int, std::string, std::string>>& entradas) {
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg, cfg);
    validation::TDM_TCE tce(dm);
    tce.ReiniciarLog();
    for (const auto& [arq, linha, desc, res] : entradas)
        tce.AdicionarLog(arq, desc, linha, res);
    validation::SalvarLogModulo(tce, sigla);
}

} // namespace

TEST(DbRelLogErros, PdfGroupsByFileLineAndDescriptionInEntryOrder) {
    const Instalacao inst = instalacao("rel-grupos");
    salvarLog(inst.cfg, "CON",
              {{"Empenho", 3, "Credor sem CPF/CNPJ.", "MÓDULO CONTÁBIL - CADASTRO DE CREDORES"},
               {"Empenho", 3, "Dotação sem fonte de recurso.", "Relacione a fonte no módulo de planejamento."},
               {"Liquidacao", 8, "Documento fiscal sem número.", "Informe o número do documento."},
               {"Empenho", 5, "Empenho sem licitação.", "Informe a modalidade."}});
    const std::string pdf = test::tempDir() + "rel-grupos/log.pdf";
    Saida r = programa(inst.ini, "log --modulo CON --pdf " + pdf);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string t = textoPdf(pdf);

    // Page header and footer.
    for (const char* esperado :
         {"PREFEITURA MUN. SÃO JORGE D'OESTE", "Praça da Conceição, 100", "CNPJ: 76.205.806/0001-88", "Página: 1",
          "SIM-AM - Log de Erros", "DATA/HORA DA GERAÇÃO:", "Data:", "Hora:"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    const std::string hoje = db::Date::today().br();
    EXPECT_TRUE(std::regex_search(t, std::regex("DATA/HORA DA GERAÇÃO: " + hoje + " \\d\\d:\\d\\d:\\d\\d"))) << t;

    // Two descriptions of Empenho line 3 under one "Arquivo:" and one "Linha:"; Empenho again
    // after Liquidacao is a second group.
    EXPECT_EQ(ocorrencias(t, "Arquivo: Empenho"), 2) << t;
    EXPECT_EQ(ocorrencias(t, "Arquivo: Liquidacao"), 1) << t;
    EXPECT_EQ(ocorrencias(t, "Linha: 3"), 1) << t;
    EXPECT_EQ(ocorrencias(t, "Descrição do Erro:"), 3) << t;
    EXPECT_EQ(ocorrencias(t, "Como Resolver:"), 3) << t;
    std::vector<std::size_t> pos;
    for (const char* s :
         {"Arquivo: Empenho", "Linha: 3", "Credor sem CPF/CNPJ.", "MÓDULO CONTÁBIL - CADASTRO DE CREDORES",
          "Dotação sem fonte de recurso.", "Arquivo: Liquidacao", "Linha: 8", "Documento fiscal sem número.",
          "Linha: 5", "Empenho sem licitação."}) {
        pos.push_back(t.find(s, pos.empty() ? 0 : pos.back()));
        EXPECT_NE(pos.back(), std::string::npos) << s << " out of order\n" << t;
        if (pos.back() == std::string::npos) return;
    }
}

TEST(DbRelLogErros, LongLogsRunOverPagesWithoutLosingText) {
    const Instalacao inst = instalacao("rel-longo");
    std::vector<std::tuple<std::string, int, std::string, std::string>> entradas;
    std::string longa;
    for (int i = 0; i < 700; ++i)
        longa += "palavra" + std::to_string(i) + " ";
    longa += "FIMDOTEXTOLONGO";
    entradas.emplace_back("PessoaAM", 1, longa, "Revise o cadastro.");
    for (int i = 2; i <= 120; ++i)
        entradas.emplace_back("PessoaAM", i, "Erro número " + std::to_string(i) + ".",
                              "Conselho " + std::to_string(i) + ".");
    salvarLog(inst.cfg, "CAD", entradas);
    const std::string pdf = test::tempDir() + "rel-longo/log.pdf";
    Saida r = programa(inst.ini, "log --modulo CAD --pdf " + pdf);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string t = textoPdf(pdf);
    EXPECT_NE(t.find("Página: 2"), std::string::npos);
    EXPECT_NE(t.find("Página: 3"), std::string::npos);
    EXPECT_NE(t.find("FIMDOTEXTOLONGO"), std::string::npos);
    for (int i : {2, 60, 120}) {
        EXPECT_NE(t.find("Erro número " + std::to_string(i) + "."), std::string::npos) << i;
        EXPECT_NE(t.find("Conselho " + std::to_string(i) + "."), std::string::npos) << i;
    }
    EXPECT_EQ(ocorrencias(t, "SIM-AM - Log de Erros"), ocorrencias(t, "Página: "));
}

TEST(DbRelLogErros, CommandLineAnswersForMissingAndEmptyLogsAndExportsCsv) {
    const Instalacao inst = instalacao("rel-cli");
    Saida ausente = programa(inst.ini, "log --modulo OBR --pdf " + test::tempDir() + "rel-cli/x.pdf");
    EXPECT_EQ(ausente.code, 1);
    EXPECT_NE(ausente.out.find("Arquivo de Log não Encontrado!"), std::string::npos) << ausente.out;
    EXPECT_FALSE(platform::fileExists(test::tempDir() + "rel-cli/x.pdf"));

    salvarLog(inst.cfg, "LIC", {});
    Saida vazio = programa(inst.ini, "log --modulo lic");
    EXPECT_EQ(vazio.code, 0) << vazio.out;
    EXPECT_NE(vazio.out.find("Não existe(m) erro(s) para a última geração de arquivos\ndo Módulo Licitações."),
              std::string::npos)
        << vazio.out;
    // A program reading the JSON output gets an empty list; the notice stays on the error stream.
    Saida vazioJson = executar("(" + std::string(VORAL_BINARY) + " --ini " + inst.ini + " log --modulo LIC --json 2>/dev/null)");
    EXPECT_EQ(vazioJson.code, 0);
    EXPECT_EQ(vazioJson.out, "{\"modulo\":\"LIC\",\"arquivo\":\"" + validation::CaminhoLogModulo(inst.cfg, "LIC") +
                                 "\",\"entradas\":[]}\n");

    salvarLog(inst.cfg, "TES", {{"SaldoBancario", 2, "Conta; sem \"banco\"", "Cadastre\ro banco"}});
    const std::string csv = test::tempDir() + "rel-cli/log.csv";
    Saida c = programa(inst.ini, "log --modulo TES --csv " + csv);
    ASSERT_EQ(c.code, 0) << c.out;
    const std::string conteudo = platform::readFile(csv);
    const std::string hoje = db::Date::today().br();
    EXPECT_EQ(conteudo.rfind("\xEF\xBB\xBF"
                             "Arquivo;Linha;Descrição;Como Resolver;Data;Hora\r\n"
                             "\"SaldoBancario\";2;\"Conta; sem \"\"banco\"\"\";\"Cadastre\no banco\";" +
                                 hoje + ";",
                             0),
              0u)
        << conteudo;

    Saida lista = programa(inst.ini, "log --modulo TES --json");
    EXPECT_EQ(lista.code, 0);
    EXPECT_NE(lista.out.find("\"descricao\":\"Conta; sem \\\"banco\\\"\""), std::string::npos) << lista.out;

    Saida desconhecido = programa(inst.ini, "log --modulo ABC");
    EXPECT_EQ(desconhecido.code, 2) << "a usage error";
    EXPECT_NE(desconhecido.out.find("Módulo desconhecido: ABC"), std::string::npos) << desconhecido.out;
}

TEST(DbRelLogErros, HeaderCarriesTheEntityLogo) {
    const Instalacao inst = instalacao("rel-logo");
    // A plain-text bitmap (PBM): the logo column holds whatever image bytes the product stored.
    const std::string pbm = "P1\n4 4\n1 0 0 1\n0 1 1 0\n0 1 1 0\n1 0 0 1\n";
    {
        shell::RecordingMessagePort msg;
        shell::TDM dm(msg, inst.cfg);
        dm.Conexao().executeCommitted("INSERT INTO LOGO (EMPRESA, LOGO) VALUES (1, ?)", {pbm});
        validation::TDM_TCE tce(dm);
        const auto cab = validation::LerCabecalhoEntidade(tce);
        EXPECT_EQ(cab.logo, pbm);
        EXPECT_EQ(cab.nome, "PREFEITURA MUN. SÃO JORGE D'OESTE");
        EXPECT_EQ(cab.cnpj, "76.205.806/0001-88");
    }
    salvarLog(inst.cfg, "CON", {{"Empenho", 1, "Erro.", "Conselho."}});
    const std::string pdf = test::tempDir() + "rel-logo/log.pdf";
    Saida r = programa(inst.ini, "log --modulo CON --pdf " + pdf);
    ASSERT_EQ(r.code, 0) << r.out;
    Saida imagens = executar("pdfimages -list " + pdf);
    EXPECT_EQ(imagens.code, 0);
    EXPECT_NE(imagens.out.find("image       4     4"), std::string::npos) << imagens.out;
}
