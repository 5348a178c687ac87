/*
 * Exercises the file generation engine TDmGerar against a scratch table in a private copy of the
 * demo database. Each DbMotor test creates T_MOTOR, builds a TDmGerar over the data module with a
 * recording error log, and starts a run in its own folder before anything else, because Executar
 * writes into the run that IniciarExecucao opened. A test then marks files with DefinirSelecao and
 * hands Executar a Gerador with its query, fields, rules or body. It then checks the written text,
 * the file's status row in CdsArquivos, the log entries, the write-back marks and the archive. The
 * plain tests cover line and level counting, the catalogue's packages and the streaming zip
 * writer.
 */
#include "generation/DmGeraArquivos.h"
#include "generation/Gerador.h"
#include "generation/Selecao.h"
#include "generation/Zip.h"
#include "shell/Sha256.h"
#include "shell/BaseDados.h"
#include "support/Arquivos.h"
#include "support/Demo.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace voral;
using namespace voral::generation;
namespace fs = std::filesystem;

namespace {

// Stands in for the error log. Each registered finding keeps its file, description and record
// line, and the fourth argument is dropped. limpar counts its calls and empties the findings, and
// each saved text is kept in salvos. Tests read entradas to see which record lines the engine
// reported.
struct LogGravado : PortaLogErros {
    struct Entrada {
        std::string arquivo, descricao;
        int linha;
    };
    std::vector<Entrada> entradas;
    std::vector<std::string> salvos;
    int limpezas = 0;
    void registrar(const std::string& a, const std::string& d, int l, const std::string&) override { entradas.push_back({a, d, l}); }
    void limpar() override {
        ++limpezas;
        entradas.clear();
    }
    void salvar(const std::string& c) override { salvos.push_back(c); }
};

// Reads in binary so CRLF endings and Windows-1252 bytes are compared exactly as written; a file
// that cannot be opened gives an empty string.
std::string ler(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scratch table of the demo copy with rows shaped for each case.
class DbMotor : public ::testing::Test {
protected:
    // The order matters. The copy is named after the test so no two tests share a database, and
    // the data module must be created before its connection is used. The table is committed so the
    // generator's own transaction sees it, and the run is started last, over the finished folder.
    void SetUp() override {
        cfg_ = test::demoCopy("motor-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        dm_ = std::make_unique<shell::TDM>(port_, cfg_);
        dm_->DataModuleCreate();
        dm_->Conexao().executeCommitted(
            "CREATE TABLE T_MOTOR (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), VALOR NUMERIC(15,2), DIA DATE, "
            "ENVIADO CHAR(1) DEFAULT 'N')");
        g_ = std::make_unique<TDmGerar>(*dm_, log_);
        pasta_ = test::tempDir() + "saida-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::create_directories(pasta_);
        iniciar();
    }
    // Entity 001, month 03, year 2025 and the monthly package; the year is what the computed last
    // field prints. Output files and teste.zip go to the test's folder. Tests that run several
    // passes call this again before each pass.
    void iniciar() { g_->IniciarExecucao(ParametrosGeracao::criar("001", "03", "2025", "1234567", "1", Pacote::Mensal), pasta_, pasta_ + "teste.zip"); }
    // Rows go through the run's own transaction, so the generator's query sees them and a
    // rolled-back run takes them away too. Every row gets 2025-03-07, which the D field prints as
    // 07/03/2025.
    void inserir(int id, const db::Value& nome, const db::Value& valor) {
        g_->Transacao().execute("INSERT INTO T_MOTOR (ID, NOME, VALOR, DIA) VALUES (?, ?, ?, ?)",
                                {id, nome, valor, db::Date{2025, 3, 7}});
    }
    // A generator over T_MOTOR written like a layout table.
    Gerador gerador(const std::string& arquivo = "PessoaAM") {
        // With these widths a record with ID 2, name Com valor and amount 1.00 comes out as
        // 0002|Com valor|0000001.00|07/03/2025|2025|, five fields and five pipes.
        Gerador g;
        g.arquivo = arquivo;
        g.titulo = "Teste";
        g.consulta = [](const ParametrosGeracao&) { return Consulta("SELECT ID, NOME, VALOR, DIA FROM T_MOTOR ORDER BY ID"); };
        g.campos = {{"ID", TipoCampo::N, 4}, {"NOME", TipoCampo::S, 10}, {"VALOR", TipoCampo::V, 10}, {"DIA", TipoCampo::D, 0},
                    {"", TipoCampo::S, 4, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }}};
        return g;
    }
    int statusDe(const std::string& arquivo) {
        // The latest row of the file: a file may be reached more than once in these tests.
        auto& r = g_->CdsArquivos;
        // Stays -99 when no row names the file, a value apart from every status these tests
        // expect, so a missing row fails the comparison.
        int status = -99;
        for (r.first(); !r.eof(); r.next())
            if (r.field("ARQUIVO").asString() == arquivo) status = static_cast<int>(r.field("STATUS").asInt());
        return status;
    }
    shell::RecordingMessagePort port_;
    shell::ConfigKova cfg_;
    std::unique_ptr<shell::TDM> dm_;
    LogGravado log_;
    // Declared after dm_ and log_ so it is destroyed before the data module and the log it was
    // built over.
    std::unique_ptr<TDmGerar> g_;
    std::string pasta_;
};

} // namespace

TEST_F(DbMotor, WritesOneWindows1252LinePerRecordWithEveryFieldClosedByAPipe) {
    // 123450 at scale 2 is 1234.50; in a V field of width 10 it becomes 0001234.50, and -5.00
    // becomes -000005.00 with the sign in the first column.
    inserir(1, "Conceição D'Oeste", db::Decimal(123450, 2));
    inserir(2, "Ana", db::Decimal(-500, 2));
    g_->DefinirSelecao({"PessoaAM"});
    g_->Executar(gerador(), "Cadastros");
    // "S" cuts to ten characters ("Conceição "), then trims.
    const std::string esperado = std::string("0001|Concei\xE7\xE3o|0001234.50|07/03/2025|2025|\r\n") +
                                 "0002|Ana|-000005.00|07/03/2025|2025|\r\n";
    EXPECT_EQ(ler(pasta_ + "PessoaAM.txt"), esperado);
    EXPECT_EQ(statusDe("PessoaAM.txt"), STATUS_GERADO);
    g_->CdsArquivos.first();
    EXPECT_EQ(g_->CdsArquivos.field("LINHAS").asInt(), 2);
    EXPECT_EQ(g_->CdsArquivos.field("TIPO").asString(), "Cadastros");
    // Two short lines are far below half a kilobyte, so the size rounds to 0 Kb.
    EXPECT_EQ(g_->CdsArquivos.field("TAMANHO").asString(), "0 Kb");
    EXPECT_TRUE(log_.entradas.empty());
}

TEST_F(DbMotor, StatusFollowsSelectionRecordsErrorsAndStop) {
    // Not selected: a status-4 row, no file, the path still listed.
    g_->DefinirSelecao({});
    g_->Executar(gerador(), "Cadastros");
    EXPECT_EQ(statusDe("PessoaAM.txt"), STATUS_NAO_GERADO);
    EXPECT_FALSE(fs::exists(pasta_ + "PessoaAM.txt"));
    ASSERT_EQ(g_->ListaArquivos.size(), 1u);
    EXPECT_EQ(g_->ListaArquivos[0], pasta_ + "PessoaAM.txt");

    // Selected, no rows: an empty file with status 2.
    g_->DefinirSelecao({"PessoaAM", "LeiAto", "OrgaoOficial"});
    g_->Executar(gerador(), "Cadastros");
    EXPECT_EQ(statusDe("PessoaAM.txt"), STATUS_SEM_REGISTROS);
    EXPECT_TRUE(fs::exists(pasta_ + "PessoaAM.txt"));
    // An empty file is not an error: the run's error flag stays clear.
    EXPECT_FALSE(g_->ExisteErro());

    // A rule that fails every record: status 0 and the run has an error.
    inserir(1, "X", 1);
    Gerador comErro = gerador("LeiAto");
    comErro.regras = [](ContextoArquivo& c, const Registro& r) {
        c.erro("Registro inválido", r.linha, "Corrija");
        return true;
    };
    g_->Executar(comErro, "Cadastros");
    EXPECT_EQ(statusDe("LeiAto.txt"), STATUS_COM_ERRO);
    EXPECT_TRUE(g_->ExisteErro());
    EXPECT_EQ(g_->Erro(), 1);
    ASSERT_EQ(log_.entradas.size(), 1u);
    EXPECT_EQ(log_.entradas[0].linha, 1);

    // A stop requested while the records are read: status -1, counted as an error, and Log adds nothing.
    inserir(2, "Y", 2);
    Gerador parado = gerador("OrgaoOficial");
    parado.regras = [](ContextoArquivo& c, const Registro& r) {
        if (r.linha == 1) {
            // Record 1 sets the stop and returns false. Record 2 must never reach the rule, so the
            // finding below would appear in the log only if the engine read on after the stop.
            c.motor().PararProgresso = true;
            return false;
        }
        c.erro("não deve aparecer depois da parada", r.linha, "");
        return false;
    };
    g_->Executar(parado, "Cadastros");
    EXPECT_EQ(statusDe("OrgaoOficial.txt"), STATUS_PARADO);
    // Erro() counts over the whole run: one from LeiAto and one from the stopped OrgaoOficial.
    EXPECT_EQ(g_->Erro(), 2);
}

TEST_F(DbMotor, AnErrorWithoutRecordsIsStatus2AndABadValueFailsOnlyItsFile) {
    g_->DefinirSelecao({"PessoaAM", "LeiAto"});
    Gerador vazio = gerador();
    // The query still finds no rows here and the body only raises the error flag; a file without
    // records keeps status 2 even so.
    vazio.corpo = [](ContextoArquivo& c) { c.marcarErro(); };
    g_->Executar(vazio, "Cadastros");
    EXPECT_EQ(statusDe("PessoaAM.txt"), STATUS_SEM_REGISTROS);

    // A null amount given to "V": the finding is logged for that record and the run goes on.
    inserir(1, "Sem valor", db::Value());
    // Record 1 has a null amount and record 2 has 1.00, which the V field writes as 0000001.00.
    inserir(2, "Com valor", db::Decimal(100, 2));
    g_->Executar(gerador("LeiAto"), "Cadastros");
    EXPECT_EQ(statusDe("LeiAto.txt"), STATUS_COM_ERRO);
    ASSERT_EQ(log_.entradas.size(), 1u);
    EXPECT_EQ(log_.entradas[0].linha, 1);
    EXPECT_NE(log_.entradas[0].descricao.find("VALOR"), std::string::npos) << log_.entradas[0].descricao;
    const std::string texto = ler(pasta_ + "LeiAto.txt");
    EXPECT_NE(texto.find("0002|Com valor|0000001.00|"), std::string::npos) << texto;
}

TEST_F(DbMotor, CharactersOutsideTheCodePageAreNotedWithoutFailingTheFile) {
    // Texts from the database already arrive in the code page; a computed text may not.
    inserir(1, "Ana", 1);
    g_->DefinirSelecao({"PessoaAM"});
    Gerador g = gerador();
    g.campos = {{"ID", TipoCampo::N, 4},
                {"", TipoCampo::S, 20, [](const ParametrosGeracao&, const Registro&) { return db::Value("Łukasz Wałęsa"); }}};
    g_->Executar(g, "Cadastros");
    EXPECT_EQ(ler(pasta_ + "PessoaAM.txt"), "0001|?ukasz Wa??sa|\r\n");
    EXPECT_EQ(statusDe("PessoaAM.txt"), STATUS_GERADO);
    ASSERT_EQ(log_.entradas.size(), 1u);
    EXPECT_EQ(log_.entradas[0].linha, 1);
    EXPECT_NE(log_.entradas[0].descricao.find("3 caractere"), std::string::npos) << log_.entradas[0].descricao;
}

TEST_F(DbMotor, WriteBacksLandOnlyWhenTheRunIsConfirmed) {
    // The first pass rolls back and the second confirms, each over a freshly started run.
    for (bool confirmar : {false, true}) {
        iniciar();
        // Empties the table so each pass starts from the same single row, whatever the previous
        // pass left.
        g_->Transacao().execute("DELETE FROM T_MOTOR");
        inserir(1, "A", 1);
        g_->DefinirSelecao({"PessoaAM"});
        Gerador marca = gerador();
        // Marks T_MOTOR rows by ID in the ENVIADO column; the one written record gives one mark,
        // whose value is its ID, 1.
        marca.marca = MarcaEnviado{"T_MOTOR", "ID", "ID", "ENVIADO"};
        g_->Executar(marca, "Cadastros");
        ASSERT_EQ(g_->Marcas().size(), 1u);
        EXPECT_EQ(g_->Marcas().begin()->valor, "1");
        g_->ConcluirExecucao(confirmar);
        db::Transaction tr = dm_->Conexao().begin();
        const auto v = tr.queryValue("SELECT ENVIADO FROM T_MOTOR WHERE ID = 1");
        // Confirmed, the mark sets ENVIADO to S. Rolled back, the query finds no row at all, since
        // the insert shared the rolled-back transaction; a surviving unmarked row would read N
        // from the column default.
        if (confirmar) {
            EXPECT_EQ(v.asString(), "S");
        } else {
            EXPECT_TRUE(v.isNull()) << "the rolled-back run left its rows behind";
        }
    }
}

TEST_F(DbMotor, SizeRoundsHalvesToEvenAndFilesWithoutBoxFollowTheirNeighbour) {
    // 1536 bytes → 2 Kb; 2560 bytes → 2 Kb (halves to the even neighbour).
    for (auto [bytes, esperado] : {std::pair{1536, "2 Kb"}, std::pair{2560, "2 Kb"}, std::pair{1535, "1 Kb"}}) {
        iniciar();
        g_->DefinirSelecao({"BaixaOrgaoOficial"});
        Gerador g;
        // Only BaixaOrgaoOficial is selected. InexistenciaOrgaoOficial has no box of its own and
        // is generated because that neighbour's box is marked.
        g.arquivo = "InexistenciaOrgaoOficial";
        // The file is one line of n-3 x's plus the closing pipe and CRLF, so exactly n bytes. For
        // example, 1535/1024 is just under 1.5 and rounds to 1 Kb.
        g.corpo = [n = bytes](ContextoArquivo& c) { c.escreverLinha({std::string(static_cast<std::size_t>(n - 3), 'x')}); };
        g_->Executar(g, "Cadastros");
        EXPECT_EQ(statusDe("InexistenciaOrgaoOficial.txt"), STATUS_GERADO) << "generated with BaixaOrgaoOficial's box";
        g_->CdsArquivos.first();
        EXPECT_EQ(g_->CdsArquivos.field("TAMANHO").asString(), esperado) << bytes;
    }
}

// A "|" or a line break inside a text would add fields or split the record: whatever the data
// holds, every line keeps its field count, and the log names the record to correct.
TEST_F(DbMotor, SeparatorsAndLineBreaksInTextsNeverBreakALine) {
    struct Caso {
        std::string nome, escrito;
    };
    const std::vector<Caso> casos = {
        {"Rua A | 12", "Rua A   12"},   // a separator
        {"Linha1\nLinha2", "Linha1 Lin"}, // a lone line feed (cut to 10 characters)
        {"Ana\rMaria", "Ana Maria"},     // a lone carriage return
        {"Ana\r\nMaria", "AnaMaria"},    // a pair goes away, as the layout has it
        {"Sem nada", "Sem nada"},
    };
    // IDs run 1 to 5 in the order of casos, so line i of the file holds case i.
    int id = 0;
    for (const auto& c : casos) inserir(++id, c.nome, db::Decimal(100, 2));
    g_->DefinirSelecao({"PessoaAM"});
    g_->Executar(gerador(), "Cadastros");
    const auto linhas = test::separar(ler(pasta_ + "PessoaAM.txt"));
    ASSERT_EQ(linhas.size(), casos.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        // Five fields give five closing pipes; the name starts at column 5, just after 0001|.
        EXPECT_EQ(std::count(linhas[i].begin(), linhas[i].end(), '|'), 5) << linhas[i];
        EXPECT_EQ(linhas[i].substr(5, linhas[i].find('|', 5) - 5), casos[i].escrito) << i;
    }
    EXPECT_EQ(statusDe("PessoaAM.txt"), STATUS_GERADO) << "the line is sound: a note, not a failed file";
    std::vector<int> notadas;
    for (const auto& e : log_.entradas) {
        EXPECT_NE(e.descricao.find("Campo 2 (NOME)"), std::string::npos) << e.descricao;
        notadas.push_back(e.linha);
    }
    // Only records 1 to 3 are noted. The CRLF pair of record 4 is removed without a note, and
    // record 5 holds nothing to change.
    EXPECT_EQ(notadas, (std::vector<int>{1, 2, 3}));
}

// A negative number in a digits-only field would come out as "000000000-1000": the field is
// refused for that record instead.
TEST_F(DbMotor, ASignInADigitsOnlyFieldIsAFindingNotACorruptField) {
    // ID -1000 goes to the four-digit N field. That field is refused and logged as Campo 1 (ID),
    // and the rest of the line is still written.
    inserir(-1000, "Negativo", db::Decimal(100, 2));
    inserir(7, "Positivo", db::Decimal(100, 2));
    g_->DefinirSelecao({"PessoaAM"});
    g_->Executar(gerador(), "Cadastros");
    const std::string texto = ler(pasta_ + "PessoaAM.txt");
    EXPECT_EQ(texto.find("-1000"), std::string::npos) << texto;
    EXPECT_NE(texto.find("|Negativo|"), std::string::npos) << texto;
    EXPECT_NE(texto.find("0007|Positivo|"), std::string::npos) << texto;
    EXPECT_EQ(statusDe("PessoaAM.txt"), STATUS_COM_ERRO);
    ASSERT_EQ(log_.entradas.size(), 1u);
    EXPECT_EQ(log_.entradas[0].linha, 1);
    EXPECT_NE(log_.entradas[0].descricao.find("Campo 1 (ID)"), std::string::npos) << log_.entradas[0].descricao;
}

// Each file goes into the run's archive as it is written: the archive holds exactly the files
// written, byte for byte, and their SHA-256 is the file's.
TEST_F(DbMotor, TheArchiveHoldsExactlyTheFilesWrittenByteForByte) {
    // 3000 rows make files big enough for deflate to shrink them; record i has amount i + 0.01,
    // from i*100+1 at scale 2.
    for (int i = 1; i <= 3000; ++i) inserir(i, "Nome " + std::to_string(i), db::Decimal(i * 100 + 1, 2));
    g_->DefinirSelecao({"PessoaAM", "LeiAto"});
    g_->Executar(gerador(), "Cadastros");
    g_->Executar(gerador("LeiAto"), "Cadastros");
    g_->Executar(gerador("OrgaoOficial"), "Cadastros"); // not selected: not archived
    // Returns the archived names in the order the files were written.
    const auto nomes = g_->ConcluirZip();
    EXPECT_EQ(nomes, (std::vector<std::string>{"PessoaAM.txt", "LeiAto.txt"}));
    const auto zip = lerZip(pasta_ + "teste.zip");
    ASSERT_EQ(zip.size(), 2u);
    for (const auto& e : g_->Escritos()) {
        EXPECT_EQ(zip.at(e.nome), ler(pasta_ + e.nome)) << e.nome;
        EXPECT_EQ(e.linhas, 3000);
        EXPECT_EQ(e.sha256, shell::sha256Arquivo(pasta_ + e.nome));
        EXPECT_EQ(e.bytes, fs::file_size(pasta_ + e.nome));
    }
    int erro = 0;
    // ZIP_CHECKCONS asks libzip to verify the archive's structure on opening.
    zip_t* z = zip_open((pasta_ + "teste.zip").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    ASSERT_NE(z, nullptr) << "a consistent archive";
    zip_stat_t st;
    zip_stat_init(&st);
    ASSERT_EQ(zip_stat(z, "PessoaAM.txt", 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_LT(st.comp_size, st.size);
    zip_close(z);
}

TEST(Motor, LineCountAndLevels) {
    const std::string base = test::tempDir() + "quantaslin-";
    struct Caso {
        std::string conteudo;
        int linhas;
    };
    // An empty file and a lone CRLF give 0, and one or two records give 1 and 2. A blank line
    // after a record still counts, giving 2.
    for (const Caso& c : {Caso{"", 0}, Caso{"\r\n", 0}, Caso{"a|\r\n", 1}, Caso{"a|\r\nb|\r\n", 2}, Caso{"a|\r\n\r\n", 2}}) {
        // The name joins the content size and the expected count (sizes 0, 2, 4, 8 and 6), so each
        // case writes its own file.
        const std::string f = base + std::to_string(c.conteudo.size()) + std::to_string(c.linhas);
        std::ofstream(f, std::ios::binary) << c.conteudo;
        EXPECT_EQ(TDmGerar::quantaslin(f), c.linhas) << c.conteudo.size();
    }
    EXPECT_EQ(TDmGerar::quantaslin(base + "nao-existe"), 0);
    // The mask has nine dot-separated digit groups before its first semicolon, and QUANTOS_NIVEIS
    // returns 9.
    EXPECT_EQ(TDmGerar::QUANTOS_NIVEIS("!9.9.9.9.9.99.99.99.99;0;_"), 9);
}

TEST(Catalogo, PackagesSelectWhatTheTablesMark) {
    std::size_t arquivos = 0, tipo2 = 0;
    std::set<std::string> caixas;
    for (const auto& m : catalogo())
        for (const auto& a : m.arquivos) {
            ++arquivos;
            tipo2 += a.naoTipo2;
            if (a.temCaixa()) caixas.insert(a.caixa + a.arquivo);
        }
    // Eleven modules, from GERA_CADASTROS to GERA_TRIBUTARIO.
    EXPECT_EQ(catalogo().size(), 11u);
    EXPECT_EQ(catalogo().front().metodo, "GERA_CADASTROS");
    EXPECT_EQ(catalogo().back().metodo, "GERA_TRIBUTARIO");
    EXPECT_EQ(tipo2, 43u) << "the tables mark 43 files, not the 47 the text announces";

    Selecao s;
    // Package for a type-2 entity: each boxed file is marked exactly when it is not flagged
    // naoTipo2.
    s.PacoteMensal("2");
    for (const auto& m : catalogo())
        for (const auto& a : m.arquivos) {
            if (a.temCaixa()) {
                EXPECT_EQ(s.marcado(a.arquivo), !a.naoTipo2) << a.arquivo;
            }
        }
    // Type 1 marks everything, flagged and hidden files included.
    s.PacoteMensal("1");
    EXPECT_TRUE(s.marcado("CadastroSecretario"));
    EXPECT_TRUE(s.marcado("RegistroPermutativoStatusDivida")) << "hidden boxes are selected with the others";

    s.PacoteAbertura();
    EXPECT_EQ(s.arquivosMarcados().size(), 12u);
    EXPECT_TRUE(s.marcado("PlanoContabil"));
    s.PacoteEncerramento();
    EXPECT_EQ(s.arquivosMarcados(), (std::vector<std::string>{"DiarioContabilidade", "MovimentoContabilMensal"}));
    // Clears everything, then marks group 10 alone, the Cadastros module.
    s.MarcarGeral(false);
    s.MarcarParcial(10, true);
    EXPECT_EQ(s.arquivosMarcados().size(), 11u) << "Cadastros has eleven boxes";
}

TEST(Zip, AnEmptyArchiveIsStillAnArchiveAndAnUnfinishedOneIsRemoved) {
    const std::string pasta = test::tempDir() + "zip/";
    fs::create_directories(pasta);
    {
        // Finishing with no entries still writes a valid, empty archive.
        ZipEmFluxo z(pasta + "vazio.zip");
        z.concluir();
    }
    EXPECT_TRUE(lerZip(pasta + "vazio.zip").empty());
    {
        // Destroyed with an entry open and without concluir, the partial file is deleted.
        ZipEmFluxo z(pasta + "pela-metade.zip");
        z.iniciarEntrada("Empenho.txt");
        z.escrever("1|\r\n");
    }
    EXPECT_FALSE(fs::exists(pasta + "pela-metade.zip"));
    EXPECT_THROW(lerZip(pasta + "nao-existe.zip"), std::runtime_error);
}
