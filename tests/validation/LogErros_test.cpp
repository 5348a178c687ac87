#include "db/DataPacket.h"
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/RelLogErros.h"
#include "validation/UMsg.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace voral;
using validation::TDM_TCE;

namespace {

// A configuration whose data folder (path code "D") is a fresh folder of this test; no
// database is opened by the log.
shell::ConfigKova configEm(const std::string& nome) {
    const std::string pasta = test::tempDir() + nome + "/";
    fs::remove_all(pasta);
    fs::create_directories(pasta + "ARQ2025");
    shell::ConfigKova cfg;
    cfg.ano = "2025";
    cfg.caminhoBaseDados = pasta;
    cfg.diretorioServidor = pasta;
    cfg.derivar();
    return cfg;
}

struct Entrada {
    std::string arquivo;
    int linha;
    std::string descricao, resolver;
};

void registrar(TDM_TCE& tce, const std::vector<Entrada>& es) {
    for (const auto& e : es)
        tce.AdicionarLog(e.arquivo, e.descricao, e.linha, e.resolver);
}

std::size_t caracteres(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string repetido(const std::string& s, std::size_t vezes) {
    std::string r;
    for (std::size_t i = 0; i < vezes; ++i)
        r += s;
    return r;
}

} // namespace

TEST(LogErros, SavedFileRoundTripsTheSixFieldsOfEveryEntryInOrder) {
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg, configEm("log-ida-volta"));
    TDM_TCE tce(dm);
    tce.ReiniciarLog();
    // Longest texts the fields take, in two-byte characters; markup and quotes that an XML
    // writer must escape; the carriage returns that break lines of the advice.
    const std::string longo = repetido("ção", 5000 / 3) + "çã";
    ASSERT_EQ(caracteres(longo), 5000u);
    const std::vector<Entrada> entradas = {
        {"PessoaAM", 12, "CPF inválido: \"123\" <vazio> & sem dígito",
         "MÓDULO VORAL - CADASTRO DE PESSOAS\rPESSOA Nº 7"},
        {"Empenho", 0, longo, longo},
        {"Empenho", 0, longo, longo}, // duplicates are kept
        {"DiarioContabilidade", 99999, "", "  espaços nas pontas  "},
    };
    registrar(tce, entradas);
    const db::Dataset antes = tce.CdsLogErros();

    const std::string arquivo = test::tempDir() + "log-ida-volta/ERROLOG_TESTE.XML";
    tce.SalvarLog(arquivo);
    EXPECT_NE(platform::readFile(arquivo).find("<DATAPACKET"), std::string::npos);

    TDM_TCE outro(dm);
    outro.CarregarLog(arquivo);
    db::Dataset& lido = outro.CdsLogErros();
    EXPECT_EQ(outro.ArquivoLogCarregado(), arquivo);
    std::vector<std::string> nomes;
    for (const auto& f : lido.fields())
        nomes.push_back(f.name);
    EXPECT_EQ(nomes, (std::vector<std::string>{"ARQUIVO", "LINHA", "DESCRICAO", "RESOLVER", "DATA", "HORA"}));
    ASSERT_EQ(lido.recordCount(), 4);
    db::Dataset a = antes;
    a.first();
    lido.first();
    for (std::size_t i = 0; i < entradas.size(); ++i, a.next(), lido.next()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lido.field("ARQUIVO").asString(), entradas[i].arquivo);
        EXPECT_EQ(lido.field("LINHA").asInt(), entradas[i].linha);
        EXPECT_EQ(lido.field("DESCRICAO").asString(), entradas[i].descricao);
        EXPECT_EQ(lido.field("RESOLVER").asString(), entradas[i].resolver);
        ASSERT_TRUE(lido.field("DATA").asDate().has_value());
        EXPECT_EQ(*lido.field("DATA").asDate(), *a.field("DATA").asDate());
        EXPECT_EQ(*lido.field("DATA").asDate(), db::Date::today());
        EXPECT_EQ(*lido.field("HORA").asTime(), *a.field("HORA").asTime());
    }
}

TEST(LogErros, ResetLeavesAnEmptyLogWithTheSixFieldsAndForgetsTheLoadedFile) {
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg, configEm("log-reinicio"));
    TDM_TCE tce(dm);
    registrar(tce, {{"Orgao", 1, "a", "b"}});
    const std::string arquivo = test::tempDir() + "log-reinicio/x.xml";
    tce.SalvarLog(arquivo);
    tce.CarregarLog(arquivo);
    ASSERT_EQ(tce.CdsLogErros().recordCount(), 1);

    tce.ReiniciarLog();
    EXPECT_TRUE(tce.CdsLogErros().active());
    EXPECT_TRUE(tce.CdsLogErros().isEmpty());
    EXPECT_EQ(tce.CdsLogErros().fieldCount(), 6);
    EXPECT_EQ(tce.ArquivoLogCarregado(), "");
}

TEST(LogErros, AFileThatIsNotALogIsRefusedAndTheLogInMemoryStays) {
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg, configEm("log-invalido"));
    TDM_TCE tce(dm);
    registrar(tce, {{"Orgao", 1, "fica", ""}});
    const std::string outro = test::tempDir() + "log-invalido/outro.xml";
    db::Dataset ds({{"X", db::FieldType::String, 5}});
    db::saveDataPacket(ds, outro);
    EXPECT_THROW(tce.CarregarLog(outro), db::DataPacketError);
    EXPECT_THROW(tce.CarregarLog(test::tempDir() + "log-invalido/nao-existe.xml"), db::DataPacketError);
    ASSERT_EQ(tce.CdsLogErros().recordCount(), 1);
    EXPECT_EQ(tce.CdsLogErros().field("DESCRICAO").asString(), "fica");
}

TEST(LogErros, TmsgLogStampsTheEntryAndLetsTheScreenBreatheBeforeAndAfter) {
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg, configEm("log-tmsg"));
    std::vector<int> vistos; // entries present each time the screen got control
    TDM_TCE* p = nullptr;
    TDM_TCE tce(dm, [&] { vistos.push_back(p->CdsLogErros().active() ? p->CdsLogErros().recordCount() : 0); });
    p = &tce;
    tce.ReiniciarLog();
    validation::TMSG m(tce);
    const db::Date hoje = db::Date::today();
    m.Log("Liquidacao", "Sem documento fiscal.", 4, "Informe o documento.");
    EXPECT_EQ(vistos, (std::vector<int>{0, 1}));
    db::Dataset& log = tce.CdsLogErros();
    ASSERT_EQ(log.recordCount(), 1);
    log.first();
    EXPECT_EQ(log.field("ARQUIVO").asString(), "Liquidacao");
    EXPECT_EQ(log.field("DESCRICAO").asString(), "Sem documento fiscal.");
    EXPECT_EQ(log.field("RESOLVER").asString(), "Informe o documento.");
    EXPECT_EQ(log.field("LINHA").asInt(), 4);
    EXPECT_GE(*log.field("DATA").asDate(), hoje);
    EXPECT_FALSE(log.field("HORA").isNull());
}

TEST(LogErros, MenuItemsAndModuleFilesAreTheNineOfTheMenuPlusFolhaAndTributario) {
    const auto itens = validation::ItensPopLog();
    std::vector<std::string> textos, arquivos;
    for (const auto& m : itens) {
        textos.push_back(m.item);
        arquivos.push_back(m.arquivo);
    }
    EXPECT_EQ(textos,
              (std::vector<std::string>{"Tabelas Cadastrais", "Módulo Planejamento e Orçamento", "Módulo Contábil",
                                        "Módulo Licitações", "Módulo Tesouraria", "Módulo Patrimônio",
                                        "Módulo Obras Públicas", "Módulo Contratos", "Módulo Controle Interno"}));
    EXPECT_EQ(arquivos, (std::vector<std::string>{"ERROLOG_CAD.XML", "ERROLOG_PLA.XML", "ERROLOG_CON.XML",
                                                  "ERROLOG_LIC.XML", "ERROLOG_TES.XML", "ERROLOG_PAT.XML",
                                                  "ERROLOG_OBR.XML", "ERROLOG_CTR.XML", "ERROLOG_INT.XML"}));
    EXPECT_EQ(itens[0].textoVazio, "Não existe(m) erro(s) para a última geração de arquivos\rdas Tabelas Cadastrais.");
    EXPECT_EQ(itens[1].textoVazio,
              "Não existe(m) erro(s) para a última geração de arquivos\rdo Módulo Planejamento e Orçamento.");
    ASSERT_NE(validation::ModuloPorSigla("fol"), nullptr);
    EXPECT_EQ(validation::ModuloPorSigla("FOL")->arquivo, "ERROLOG_FOL.XML");
    EXPECT_EQ(validation::ModuloPorSigla("TRB")->arquivo, "ERROLOG_TRB.XML");
    EXPECT_EQ(validation::ModuloPorSigla("XYZ"), nullptr);
}

TEST(LogErros, ModuleLogsLiveInTheDataFolderAndTheLastRunOwnsTheFile) {
    shell::RecordingMessagePort msg;
    const shell::ConfigKova cfg = configEm("log-modulo");
    shell::TDM dm(msg, cfg);
    TDM_TCE tce(dm);
    const validation::ModuloLog& cad = *validation::ModuloPorSigla("CAD");
    const std::string arquivo = test::tempDir() + "log-modulo/ARQ2025/ERROLOG_CAD.XML";
    EXPECT_EQ(validation::CaminhoLogModulo(cfg, "CAD"), arquivo);

    // Nothing saved yet: the menu says the file is missing.
    EXPECT_EQ(validation::AbrirLogParaVisualizar(tce, cad, msg), validation::VisualizacaoLog::ArquivoAusente);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.shown[0].text, "Arquivo de Log não Encontrado!");
    EXPECT_EQ(msg.shown[0].title, "Atenção");
    EXPECT_EQ(msg.shown[0].type, shell::DialogType::Error);

    // A run without errors still saves its (empty) log; the menu gives the item's text.
    tce.ReiniciarLog();
    validation::SalvarLogModulo(tce, "CAD");
    EXPECT_TRUE(platform::fileExists(arquivo));
    EXPECT_EQ(validation::AbrirLogParaVisualizar(tce, cad, msg), validation::VisualizacaoLog::Vazio);
    ASSERT_EQ(msg.shown.size(), 2u);
    EXPECT_EQ(msg.shown[1].text, cad.textoVazio);
    EXPECT_EQ(msg.shown[1].title, "Aviso");
    EXPECT_EQ(msg.shown[1].type, shell::DialogType::Information);
    EXPECT_FALSE(tce.CdsLogErros().active());

    // A monthly run, then a daily run of the same module: the daily run's log is the one shown.
    tce.ReiniciarLog();
    registrar(tce, {{"PessoaAM", 1, "da geração mensal", ""}});
    validation::SalvarLogModulo(tce, "CAD");
    tce.ReiniciarLog();
    registrar(tce, {{"PessoaAM", 2, "da geração diária", ""}, {"LeiAto", 3, "também diária", ""}});
    validation::SalvarLogModulo(tce, "CAD");
    // A stopped run saves nothing: the log in memory changes, the file does not.
    tce.ReiniciarLog();
    registrar(tce, {{"PessoaAM", 9, "da geração interrompida", ""}});

    EXPECT_EQ(validation::AbrirLogParaVisualizar(tce, cad, msg), validation::VisualizacaoLog::Relatorio);
    EXPECT_EQ(msg.shown.size(), 2u) << "a log with entries shows no box";
    db::Dataset& log = tce.CdsLogErros();
    ASSERT_EQ(log.recordCount(), 2);
    log.first();
    EXPECT_EQ(log.field("DESCRICAO").asString(), "da geração diária");
}

TEST(LogErros, GroupingFollowsTheOrderOfEntry) {
    db::Dataset log(validation::CamposLogErros());
    auto add = [&](const char* arq, int linha, const char* desc, const char* res) {
        log.appendRecord({arq, linha, desc, res, db::Date{2025, 6, 5}, db::Time{10, 0, 0}});
    };
    add("Empenho", 3, "Sem credor.", "Informe o credor.");
    add("Empenho", 3, "Sem dotação.", "Informe a dotação.");
    add("Empenho", 3, "Sem dotação.", "Informe a dotação."); // same description again: one group
    add("Empenho", 3, "Sem dotação.", "Veja a reserva.");    // a second advice under it
    add("Liquidacao", 3, "Sem documento.", "");
    add("Empenho", 4, "Sem credor.", "Informe o credor."); // back to Empenho: a new group
    const auto g = validation::AgruparLog(log);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].arquivo, "Empenho");
    EXPECT_EQ(g[1].arquivo, "Liquidacao");
    EXPECT_EQ(g[2].arquivo, "Empenho");
    ASSERT_EQ(g[0].linhas.size(), 1u);
    EXPECT_EQ(g[0].linhas[0].linha, 3);
    ASSERT_EQ(g[0].linhas[0].descricoes.size(), 2u);
    EXPECT_EQ(g[0].linhas[0].descricoes[0].descricao, "Sem credor.");
    EXPECT_EQ(g[0].linhas[0].descricoes[1].resolver,
              (std::vector<std::string>{"Informe a dotação.", "Veja a reserva."}));
    EXPECT_EQ(g[2].linhas[0].linha, 4);

    const auto rel = validation::MontarRelLogErros({}, log);
    EXPECT_EQ(rel.dataHoraGeracao, "05/06/2025 10:00:00");
    EXPECT_EQ(rel.entradas, 6);
}

TEST(LogErros, CsvOpensInAPortugueseSpreadsheet) {
    db::Dataset log(validation::CamposLogErros());
    log.appendRecord({"Empenho", 3, "Valor \"negativo\"; verifique", "Linha um\rLinha dois", db::Date{2025, 6, 5},
                      db::Time{9, 7, 5}});
    log.appendRecord({"=HYPERLINK(\"x\")", 0, "", "", db::Date{2025, 12, 31}, db::Time{23, 59, 59}});
    const std::string esperado =
        "\xEF\xBB\xBF"
        "Arquivo;Linha;Descrição;Como Resolver;Data;Hora\r\n"
        "\"Empenho\";3;\"Valor \"\"negativo\"\"; verifique\";\"Linha um\nLinha dois\";05/06/2025;09:07:05\r\n"
        "\"'=HYPERLINK(\"\"x\"\")\";0;\"\";\"\";31/12/2025;23:59:59\r\n";
    EXPECT_EQ(validation::LogErrosCsv(log), esperado);
}
