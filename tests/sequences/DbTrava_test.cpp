/*
 * Tests the per-entity lock on sequence generation, which is stored in TABEMPRESA.TRAVADIARIO.
 * They cover the check that refuses locked months, the window that moves the lock, the release-key
 * round for moving it back, the generation step that pushes it forward and the command-line
 * program. Each test copies the demo database through Base, sets a lock with travar, drives
 * TRAVA_ENTIDADE, TTrava or TRAVA_DIARIO_ENTIDADE, and reads the stored date back with trava.
 * RecordingMessagePort collects every message and supplies the scripted button answers. TTrava
 * needs FormShow and a located row before BtnOkClick, and its release dialog is a callback that
 * receives the request ID and returns the typed key or nothing; the last two tests run the built
 * programs through the shell instead.
 */
#include "Emissao.h"
#include "app/Processo.h"
#include "sequences/UTrava.h"
#include "shell/IniFile.h"
#include "shell/BaseDados.h"
#include "shell/ui/BaseJanela.h"
#include "support/Demo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

using namespace voral;
using namespace voral::sequences;

namespace {

// The demo has two entities: 1 (CODAUDESP 1234567) and 2 (1234568), exercise 2025, no locks.
struct Base {
    // Declared before dm because members are constructed in declaration order and dm is built from
    // it; every message and scripted answer of a test passes through it.
    shell::RecordingMessagePort msg;
    shell::TDM dm;
    // DataModuleCreate runs before any test touches dm; each test passes its own name, so each
    // works on its own demo copy.
    explicit Base(const std::string& nome) : dm(msg, test::demoCopy(nome)) { dm.DataModuleCreate(); }

    // Writes a null Value when d is empty, which clears the lock; the statement commits at once so
    // the code under test sees it.
    void travar(int empresa, std::optional<db::Date> d) {
        dm.Conexao().executeCommitted("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?",
                                      {d ? db::Value(*d) : db::Value(), empresa});
    }
    // Reads in a fresh transaction and commits, so the result is what is stored now; it is a null
    // Value when the entity has no lock.
    db::Value trava(int empresa) {
        db::Transaction tr = dm.Conexao().begin();
        db::Value v = tr.queryValue("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?", {empresa});
        tr.commit();
        return v;
    }
    // Texts of every message shown so far, in order, for comparing whole sequences.
    std::vector<std::string> textos() const {
        std::vector<std::string> r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
};

// Locks are stored as the last day of their month, as are the 31 August, 28 February and 31 May
// dates saved below.
const db::Date kJunho{2025, 6, 30};

} // namespace

// Checks TRAVA_ENTIDADE against a June 2025 lock on entity 1 across months, entities and odd
// codes, then the label _PREENCHE_TRAVA gives per entity number.
TEST(DbTrava, CheckRefusesMonthsAtOrBeforeTheLock) {
    Base b("trava-verifica");
    b.travar(1, kJunho);
    struct Caso {
        const char* idpessoa;
        const char* mes;
        const char* ano;
        bool travado;
        const char* mensagem;
    };
    // For entity 1, months 01 to 06 are refused and 07 runs; the 9875 rows expect the internal
    // message through May 2013 and none for June 2013 or any 2014 month; unknown codes are never
    // locked.
    const Caso casos[] = {
        {"1234567", "06", "2025", true, kMsgMesTravadoAviso},
        {"1234567", "01", "2025", true, kMsgMesTravadoAviso},
        {"1234567", "07", "2025", false, nullptr},
        {"1234567", "12", "2024", false, nullptr}, // months only: the year of the lock is not compared
        {"1234568", "01", "2025", false, nullptr}, // no lock: every month runs
        {"1234568", "12", "2025", false, nullptr},
        {"9875", "01", "2013", true, kMsgMesTravadoInterno},
        {"9875", "05", "2013", true, kMsgMesTravadoInterno},
        {"9875", "06", "2013", false, nullptr},
        {"9875", "05", "2014", false, nullptr},
        {"' OR 1=1 --", "01", "2025", false, nullptr}, // the code is a bound value, never SQL
        {"12345678901234567890", "01", "2025", false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.idpessoa) + " " + c.mes + "/" + c.ano);
        // Cleared for each case so its message count stands on its own.
        b.msg.shown.clear();
        EXPECT_EQ(TRAVA_ENTIDADE(b.dm.Conexao(), b.msg, c.idpessoa, c.mes, c.ano), c.travado);
        // A refused month must show exactly one warning with the case's text; an allowed month
        // shows nothing at all.
        if (c.mensagem) {
            ASSERT_EQ(b.msg.shown.size(), 1u);
            EXPECT_EQ(b.msg.shown[0].text, c.mensagem);
            EXPECT_EQ(b.msg.shown[0].type, shell::DialogType::Warning);
        } else {
            EXPECT_TRUE(b.msg.shown.empty());
        }
    }
    // Entity numbers are given as three-digit strings; entity 2 and the unknown 777 both report
    // that no lock is used.
    EXPECT_EQ(_PREENCHE_TRAVA(b.dm.Conexao(), "001"), "Travado até: 06 - Junho");
    EXPECT_EQ(_PREENCHE_TRAVA(b.dm.Conexao(), "002"), "Trava não Utilizada.");
    EXPECT_EQ(_PREENCHE_TRAVA(b.dm.Conexao(), "777"), "Trava não Utilizada.");
}

TEST(DbTrava, WindowMovesTheLockForwardOnlyAfterConfirmation) {
    Base b("trava-avanca");
    b.travar(1, kJunho);
    // FormShow loads the entity list; a row must be located before BtnOkClick, which acts on the
    // current row.
    TTrava t(b.dm, b.msg);
    t.FormShow();
    ASSERT_TRUE(t.Cds().locate("EMPRESA", {1}));
    // CdsAfterScroll gives the current lock's month as two digits, 00 when there is none.
    EXPECT_EQ(t.CdsAfterScroll(), "06");

    int dialogos = 0;
    // Moving forward never asks for a release key, so this callback must never run; dialogos
    // counts any call.
    const DialogoLiberacao nuncaChamado = [&](const std::string&) -> std::optional<std::string> {
        ++dialogos;
        return std::nullopt;
    };
    // The scripted No answers the confirmation question, so nothing is saved and the lock stays at
    // June.
    b.msg.answers = {shell::Button::No};
    EXPECT_EQ(t.BtnOkClick("08", nuncaChamado), ResultadoTrava::NaoConfirmado);
    EXPECT_EQ(b.trava(1), db::Value(kJunho));

    b.msg.answers = {shell::Button::Yes};
    EXPECT_EQ(t.BtnOkClick("08", nuncaChamado), ResultadoTrava::Salvo);
    // Month 08 is saved as its last day, 2025-08-31.
    EXPECT_EQ(b.trava(1), db::Value(db::Date{2025, 8, 31}));
    EXPECT_EQ(t.CdsAfterScroll(), "08");
    EXPECT_EQ(dialogos, 0);
    const std::string pergunta =
        "Deseja realmente travar a geração de sequências até a data 31/08/2025 para a Empresa 1 ";
    // The question appears once for the refused attempt and once for the accepted one, then the
    // success note.
    EXPECT_EQ(b.textos(), (std::vector<std::string>{pergunta, pergunta, "Salvo com Sucesso"}));
    EXPECT_EQ(b.msg.shown[0].title, "Aviso");
    EXPECT_TRUE(b.msg.shown[0].question);

    // An entity without a lock: a month asks; "00 - SEM TRAVA" saves nothing and asks nothing.
    ASSERT_TRUE(t.Cds().locate("EMPRESA", {2}));
    EXPECT_EQ(t.CdsAfterScroll(), "00");
    b.msg.shown.clear();
    // Choosing 00 for an entity that has no lock changes nothing, so no question is asked.
    EXPECT_EQ(t.BtnOkClick("00", nuncaChamado), ResultadoTrava::NaoConfirmado);
    EXPECT_TRUE(b.msg.shown.empty());
    b.msg.answers = {shell::Button::Yes};
    EXPECT_EQ(t.BtnOkClick("02", nuncaChamado), ResultadoTrava::Salvo);
    // 2025 is not a leap year, so the February lock is the 28th.
    EXPECT_EQ(b.trava(2), db::Value(db::Date{2025, 2, 28}));
    EXPECT_EQ(dialogos, 0);
}

TEST(DbTrava, MovingBackOrRemovingNeedsTheReleaseKey) {
    Base b("trava-recua");
    b.travar(1, kJunho);
    // A fresh key pair plays support: the window gets its public key, and responder decodes IDs
    // with its private key.
    const chave::ParDeChaves suporte = chave::GerarPar();
    TTrava t(b.dm, b.msg);
    t.liberacao.chavePublica = suporte.publica;
    // A fixed today makes the day carried in each request ID known; it is checked at the end.
    t.hoje = [] { return db::Date{2025, 6, 30}; };
    t.FormShow();
    ASSERT_TRUE(t.Cds().locate("EMPRESA", {1}));

    // The dialog: support reads the ID with its private key; the user types what is given.
    std::vector<ConteudoLiberacao> pedidos;
    std::vector<std::string> ids;
    // Wraps a rule for choosing the typed key into a dialog callback. It records the ID, decodes
    // it into pedidos with support's private key, and passes the correct key to the rule, whose
    // result is what the user types.
    auto responder = [&](std::function<std::optional<std::string>(const std::string& chaveCerta)> resposta) {
        return [&pedidos, &ids, &suporte, resposta](const std::string& id) {
            ids.push_back(id);
            pedidos.push_back(chave::Liberar(suporte.privadaPem, id));
            return resposta(pedidos.back().chave);
        };
    };
    const auto cancelar = [](const std::string&) { return std::optional<std::string>(); };
    const auto errar = [](const std::string& c) {
        // Always returns a key that differs from the correct one: 00000001 when the correct key is
        // 00000000, otherwise 00000000.
        return std::optional<std::string>(c == "00000000" ? "00000001" : "00000000");
    };
    const auto acertar = [](const std::string& c) { return std::optional<std::string>(c); };

    // Cancelled: nothing saved, nothing shown.
    EXPECT_EQ(t.BtnOkClick("05", responder(cancelar)), ResultadoTrava::NaoConfirmado);
    EXPECT_TRUE(b.msg.shown.empty());
    // The same month also counts as moving back; a wrong key is refused.
    EXPECT_EQ(t.BtnOkClick("06", responder(errar)), ResultadoTrava::ChaveInvalida);
    EXPECT_EQ(b.textos(), (std::vector<std::string>{"Chave Inválida!!!"}));
    EXPECT_EQ(b.trava(1), db::Value(kJunho));
    // The key of another request does not answer this one.
    const std::string chaveJunho = pedidos.back().chave;
    const std::string chaveMaio = pedidos.front().chave;
    ASSERT_NE(chaveJunho, chaveMaio);
    // A third request, May again, is answered with June's key: refused, and the lock is unchanged.
    EXPECT_EQ(t.BtnOkClick("05", responder([&](const std::string&) { return std::optional<std::string>(chaveJunho); })),
              ResultadoTrava::ChaveInvalida);
    EXPECT_EQ(b.trava(1), db::Value(kJunho));
    // While the window is open the same request keeps its ID: after a typo, the key support gave
    // for it still answers, and support is not called again.
    EXPECT_EQ(ids[2], ids[0]);
    EXPECT_NE(ids[1], ids[0]);
    // A fourth request, May, is answered with the key support gave for the first one and saves 31
    // May.
    EXPECT_EQ(t.BtnOkClick("05", responder([&](const std::string&) { return std::optional<std::string>(chaveMaio); })),
              ResultadoTrava::Salvo);
    EXPECT_EQ(b.trava(1), db::Value(db::Date{2025, 5, 31}));
    // The key support reads from the ID removes the lock.
    EXPECT_EQ(t.BtnOkClick("00", responder(acertar)), ResultadoTrava::Salvo);
    EXPECT_TRUE(b.trava(1).isNull());
    EXPECT_EQ(b.textos().back(), "Salvo com Sucesso");

    // Each ID told support what was asked: entity, the lock then, the month asked, the day.
    ASSERT_EQ(pedidos.size(), 5u);
    // Traced per request: the months asked are 5, 6, 5, 5, 0, and the lock stood at 6 until the
    // May save, hence 5 for the last one.
    const int pedidosMes[] = {5, 6, 5, 5, 0};
    const int travaEntao[] = {6, 6, 6, 6, 5};
    for (std::size_t i = 0; i < pedidos.size(); ++i) {
        EXPECT_EQ(pedidos[i].pedido.empresa, 1);
        EXPECT_EQ(pedidos[i].pedido.mesAtual, travaEntao[i]);
        EXPECT_EQ(pedidos[i].pedido.mesNovo, pedidosMes[i]);
        EXPECT_EQ(pedidos[i].pedido.dia, (db::Date{2025, 6, 30}));
    }
}

TEST(DbTrava, WithoutSupportsPublicKeyNothingMovesBack) {
    Base b("trava-sem-chave");
    b.travar(1, kJunho);
    TTrava t(b.dm, b.msg);
    t.liberacao = ConfigLiberacao::ler(); // the demo's settings have no public key
    ASSERT_TRUE(t.liberacao.chavePublica.empty());
    t.FormShow();
    ASSERT_TRUE(t.Cds().locate("EMPRESA", {1}));
    int dialogos = 0;
    // The callback would return a key, but without a public key it must never be reached; the
    // result is SemLiberacao and the one message names the missing setting.
    EXPECT_EQ(t.BtnOkClick("05", [&](const std::string&) -> std::optional<std::string> {
                  ++dialogos;
                  return "12345678";
              }),
              ResultadoTrava::SemLiberacao);
    EXPECT_EQ(dialogos, 0);
    ASSERT_EQ(b.msg.shown.size(), 1u);
    EXPECT_NE(b.msg.shown[0].text.find("TRAVA_CHAVE_PUBLICA"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_EQ(b.trava(1), db::Value(kJunho));
    // Moving forward still works.
    b.msg.answers = {shell::Button::Yes};
    // An empty dialog callback is enough when moving forward, since it is never called.
    EXPECT_EQ(t.BtnOkClick("08", {}), ResultadoTrava::Salvo);
    EXPECT_EQ(b.trava(1), db::Value(db::Date{2025, 8, 31}));
}

TEST(DbTrava, TheDecisionUsesTheLockAsTheDatabaseHasItNow) {
    Base b("trava-concorrente");
    b.travar(1, kJunho);
    TTrava t(b.dm, b.msg);
    t.liberacao.chavePublica = chave::GerarPar().publica;
    t.FormShow(); // the list says June
    ASSERT_TRUE(t.Cds().locate("EMPRESA", {1}));
    // FormShow listed June; the decision below must use this September value, written after the
    // list was read.
    b.travar(1, db::Date{2025, 9, 30}); // another workstation moves it to September
    int dialogos = 0;
    b.msg.answers = {shell::Button::Yes};
    // Asking for 08 against the stored September is a move back, so the dialog is called once;
    // returning nothing cancels it.
    const ResultadoTrava r = t.BtnOkClick("08", [&](const std::string&) -> std::optional<std::string> {
        ++dialogos;
        return std::nullopt;
    });
    EXPECT_EQ(r, ResultadoTrava::NaoConfirmado);
    EXPECT_EQ(dialogos, 1) << "August is before September: the key is needed";
    EXPECT_EQ(b.trava(1), db::Value(db::Date{2025, 9, 30}));
}

TEST(DbTrava, NoEntityToSave) {
    test::OpcoesBaseJanela o;
    o.ano = 2025;
    shell::RecordingMessagePort msg;
    // This base has no TABEMPRESA rows, so no row is current; BtnOkClick must warn and save
    // nothing.
    shell::TDM dm(msg, test::criarBaseJanela("trava-vazia", o)); // CADCLI only, no entity
    dm.DataModuleCreate();
    TTrava t(dm, msg);
    t.FormShow();
    EXPECT_EQ(t.BtnOkClick("03", {}), ResultadoTrava::SemEntidade);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.shown[0].text, "Selecione uma entidade da lista para alterar a trava.");
    EXPECT_EQ(msg.shown[0].title, "Aviso");
}

TEST(DbTrava, GenerationMovesTheLockForwardButNeverBack) {
    Base b("trava-geracao");
    b.travar(1, kJunho);
    // Both CADCLI columns get a January date, so the first call can be seen to clear them.
    b.dm.Conexao().executeCommitted("UPDATE CADCLI SET TRAVA = ?, TRAVADIARIO = ?",
                                    {db::Date{2025, 1, 31}, db::Date{2025, 1, 31}});

    // May: the June lock stays, no message; the database-wide lock is cleared all the same.
    EXPECT_EQ(TRAVA_DIARIO_ENTIDADE(b.dm.Conexao(), b.msg, "1234567", "05 - MAIO", 4, "2025"), 0);
    EXPECT_EQ(b.trava(1), db::Value(kJunho));
    EXPECT_TRUE(b.msg.shown.empty());
    {
        db::Transaction tr = b.dm.Conexao().begin();
        const auto row = tr.queryRow("SELECT TRAVA, TRAVADIARIO FROM CADCLI");
        EXPECT_TRUE(row.at(0).isNull());
        EXPECT_TRUE(row.at(1).isNull());
        tr.commit();
    }

    // July: moved to 31 July with the warning.
    EXPECT_EQ(TRAVA_DIARIO_ENTIDADE(b.dm.Conexao(), b.msg, "1234567", "07 - JULHO", 6, "2025"), 1);
    EXPECT_EQ(b.trava(1), db::Value(db::Date{2025, 7, 31}));
    EXPECT_EQ(b.textos(),
              (std::vector<std::string>{
                  "Trava de segurança contra alterações no DIÁRIO RAZÃO foi alterada até \"31/07/2025\"!"}));

    // An entity without a lock gets one, silently; a month outside the list does nothing.
    b.msg.shown.clear();
    // 1234568 is entity 2, which had no lock, so it gets one without a message.
    EXPECT_EQ(TRAVA_DIARIO_ENTIDADE(b.dm.Conexao(), b.msg, "1234568", "03 - MARÇO", 2, "2025"), 1);
    EXPECT_EQ(b.trava(2), db::Value(db::Date{2025, 3, 31}));
    EXPECT_TRUE(b.msg.shown.empty());
    EXPECT_EQ(TRAVA_DIARIO_ENTIDADE(b.dm.Conexao(), b.msg, "1234568", "13 - ENCERRAMENTO", 12, "2025"), 0);
    EXPECT_EQ(b.trava(2), db::Value(db::Date{2025, 3, 31}));

    // Inside the caller's transaction nothing is committed until the caller commits.
    {
        db::Transaction tr = b.dm.Conexao().begin();
        // Given the caller's Transaction, the update runs inside it; the rollback must undo it,
        // leaving March.
        EXPECT_EQ(TRAVA_DIARIO_ENTIDADE(tr, b.msg, "1234568", "11 - NOVEMBRO", 10, "2025"), 1);
        tr.rollback();
    }
    EXPECT_EQ(b.trava(2), db::Value(db::Date{2025, 3, 31}));
}

namespace {

// Exit code and combined output of one shell command.
struct Saida {
    int code;
    std::string out;
};

// Runs cmd through the shell with stderr merged into stdout, reads until fread returns 0, and
// turns pclose's status into the exit code with WEXITSTATUS.
Saida executar(const std::string& cmd) {
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}

} // namespace

// The whole round: support makes its key pair with voral-chave, the installation gets the
// public key, the command shows the ID and waits, support reads the ID with voral-chave and
// the key typed in the same run moves the lock back.
TEST(DbTrava, CommandLineFollowsTheSameRules) {
    // The program opens the database itself; this process keeps no connection to it.
    const shell::ConfigKova cfg = test::demoCopy("trava-cli");
    // Support's private key file; par must create it readable and writable by its owner only.
    const std::string privada = test::tempDir() + "trava-cli-suporte.pem";
    const Saida par = executar(std::string(VORAL_CHAVE_BINARY) + " par --privada " + privada);
    ASSERT_EQ(par.code, 0) << par.out;
    const auto p = par.out.find("TRAVA_CHAVE_PUBLICA=");
    ASSERT_NE(p, std::string::npos) << par.out;
    // 20 is the length of TRAVA_CHAVE_PUBLICA=, and the 64 characters after it are taken as the
    // public key.
    const std::string publica = par.out.substr(p + 20, 64);
    EXPECT_EQ(std::filesystem::status(privada).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "only support reads its private key";
    // A second par run against the same file must fail rather than overwrite it.
    EXPECT_NE(executar(std::string(VORAL_CHAVE_BINARY) + " par --privada " + privada).code, 0)
        << "an existing private key is never replaced";

    const std::string programa = std::string(VORAL_BINARY) + " --ini " + cfg.arquivo + " trava ";
    // stdin comes from /dev/null, so any prompt for a key or an answer reads end of input.
    const auto trava = [&](const std::string& args) { return executar(programa + args + " </dev/null"); };
    // Returns the raw value after "trava_diario": (15 characters) up to the next comma, for
    // example null or "30/06/2025"; if the key is absent, the whole output is returned so the
    // failing comparison shows it.
    const auto travaAtual = [&] {
        Saida s = trava("--entidade 001 --json");
        EXPECT_EQ(s.code, 0) << s.out;
        const auto q = s.out.find("\"trava_diario\":");
        return q == std::string::npos ? s.out : s.out.substr(q + 15, s.out.find(',', q) - q - 15);
    };

    // Without --sim the question is printed, nothing answers it, and the command exits 1 with no
    // lock saved.
    Saida semSim = trava("--entidade 001 --mes 06");
    EXPECT_EQ(semSim.code, 1) << semSim.out;
    EXPECT_NE(semSim.out.find("Deseja realmente travar a geração de sequências até a data 30/06/2025 para a Empresa 1"),
              std::string::npos)
        << semSim.out;
    EXPECT_EQ(travaAtual(), "null");

    Saida comSim = trava("--entidade 001 --mes 06 --sim");
    EXPECT_EQ(comSim.code, 0) << comSim.out;
    EXPECT_NE(comSim.out.find("Travado até: 06 - Junho"), std::string::npos) << comSim.out;
    EXPECT_EQ(travaAtual(), "\"30/06/2025\"");

    // No public key yet: moving back is refused with the reason.
    Saida semPublica = trava("--entidade 001 --mes 05 --sim");
    EXPECT_EQ(semPublica.code, 1) << semPublica.out;
    EXPECT_NE(semPublica.out.find("TRAVA_CHAVE_PUBLICA"), std::string::npos) << semPublica.out;

    {
        // The public key is written under VORAL2013 in the copy's ini, which the following runs
        // are given with --ini.
        shell::IniFile ini(cfg.arquivo);
        ini.writeString("VORAL2013", "TRAVA_CHAVE_PUBLICA", publica);
        ini.save();
    }
    // Back to May. With nothing typed, nothing changes.
    Saida semChave = trava("--entidade 001 --mes 05 --sim");
    EXPECT_EQ(semChave.code, 1) << semChave.out;
    EXPECT_NE(semChave.out.find("ID de Liberação da Trava de Sequências: "), std::string::npos) << semChave.out;
    EXPECT_NE(semChave.out.find("Nada foi alterado"), std::string::npos) << semChave.out;

    // The ID as the command shows it, read by support's tool.
    const auto rodada = [&](bool chaveCerta) {
        test::Processo proc({VORAL_BINARY, "--ini", cfg.arquivo, "trava", "--entidade", "001", "--mes", "05", "--sim"});
        EXPECT_TRUE(proc.esperarTexto("Chave de Liberação: ", std::chrono::seconds(60))) << proc.saida();
        const std::string marca = "ID de Liberação da Trava de Sequências: ";
        const auto i = proc.saida().find(marca) + marca.size();
        const std::string id = proc.saida().substr(i, proc.saida().find('\n', i) - i);
        const Saida lida = executar(std::string(VORAL_CHAVE_BINARY) + " liberar --privada " + privada + " " + id);
        EXPECT_EQ(lida.code, 0) << lida.out;
        for (const char* linha : {"Entidade:      001", "Trava atual:   06 - Junho", "Pedido:        05 - Maio"})
            EXPECT_NE(lida.out.find(linha), std::string::npos) << linha << "\n" << lida.out;
        const std::string rotulo = "Chave de Liberação: ";
        const auto k = lida.out.find(rotulo);
        std::string chave = k == std::string::npos ? "" : lida.out.substr(k + rotulo.size(), 8);
        if (!chaveCerta) chave = chave == "00000000" ? "00000001" : "00000000";
        proc.escrever(chave + "\n");
        const auto fim = proc.esperar(std::chrono::seconds(60));
        return Saida{fim.codigo, proc.saida()};
    };
    // A wrong key exits 1 and leaves June; the right key in a new run saves 31 May.
    const Saida errada = rodada(false);
    EXPECT_EQ(errada.code, 1);
    EXPECT_NE(errada.out.find("Chave Inválida!!!"), std::string::npos) << errada.out;
    EXPECT_EQ(travaAtual(), "\"30/06/2025\"");

    const Saida certa = rodada(true);
    EXPECT_EQ(certa.code, 0) << certa.out;
    EXPECT_EQ(travaAtual(), "\"31/05/2025\"");
}

// An installation configured for the old keys is told what changed; the old secret makes no
// key any more.
TEST(DbTrava, OldReleaseSettingsGetAClearMessage) {
    const shell::ConfigKova cfg = test::demoCopy("trava-antiga");
    {
        shell::IniFile ini(cfg.arquivo);
        // Only these two settings are present; no TRAVA_CHAVE_PUBLICA is written.
        ini.writeString("VORAL2013", "TRAVA_SEGREDO", "segredo-antigo");
        ini.writeString("VORAL2013", "TRAVA_SENHA_MESTRA", "pbkdf2-sha256$200000$00$00");
        ini.save();
    }
    const std::string programa = std::string(VORAL_BINARY) + " --ini " + cfg.arquivo + " trava ";
    // Moving forward needs no key and must still succeed with these settings.
    ASSERT_EQ(executar(programa + "--entidade 001 --mes 06 --sim").code, 0);
    // Moving back must exit 1, name both the new setting and the old ones as no longer used, and
    // never print a request ID.
    const Saida recuo = executar(programa + "--entidade 001 --mes 05 --sim </dev/null");
    EXPECT_EQ(recuo.code, 1) << recuo.out;
    for (const char* trecho : {"TRAVA_CHAVE_PUBLICA", "TRAVA_SEGREDO, TRAVA_SENHA_MESTRA", "não é mais usada"})
        EXPECT_NE(recuo.out.find(trecho), std::string::npos) << trecho << "\n" << recuo.out;
    EXPECT_EQ(recuo.out.find("ID de Liberação"), std::string::npos) << recuo.out;
}
