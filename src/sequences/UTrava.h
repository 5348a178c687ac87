#pragma once
// The sequence lock of each entity: TABEMPRESA.TRAVADIARIO, the last day of the last month
// whose sequence numbers may no longer change. The check that the sequence update and the
// sequence management run, the lock label, the lock window's rules, the release that moving a
// lock back needs (its key comes from support: ChaveLiberacao.h), and the advance made by a
// monthly remittance.
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "db/Value.h"
#include "sequences/ChaveLiberacao.h"
#include "shell/BaseDados.h"
#include "shell/Ports.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voral::sequences {

inline constexpr const char* kMsgMesTravado = "Mês já fechado ou enviado ao TCE!!!";
// What the refusal shows: the text above and where the lock is changed.
inline constexpr const char* kMsgMesTravadoAviso =
    "Mês já fechado ou enviado ao TCE!!!\rA trava de sequências da entidade é alterada em \"Configurações\" > "
    "\"Trava Atu. Seq.\".";
inline constexpr const char* kMsgMesTravadoInterno =
    "Mês já fechado ou enviado ao TCE!!! Travado internamente no módulo VORAL para evitar conflito de código "
    "sequêncial";
inline constexpr const char* kMsgTravaNaoUtilizada = "Trava não Utilizada.";
inline constexpr const char* kMsgSelecioneEntidade = "Selecione uma entidade da lista para alterar a trava.";
inline constexpr const char* kMsgChaveInvalida = "Chave Inválida!!!";
inline constexpr const char* kMsgErroGravarTrava = "Erro ao tentar gravar";
inline constexpr const char* kMsgSalvoComSucesso = "Salvo com Sucesso";

// TRAVA_ENTIDADE: whether month `mes` ("01".."12") of the entity whose CODAUDESP is
// `idpessoa` is locked in exercise `ano`; when it is, the reason is shown as a warning. Only
// months are compared (a lock dated in another year counts by its month). An entity with
// several TABEMPRESA rows is locked when any of them is.
bool TRAVA_ENTIDADE(db::Connection& con, shell::MessagePort& msg, std::string_view idpessoa, std::string_view mes,
                    std::string_view ano);

// The month (1 to 12) up to which the entity whose CODAUDESP is `idpessoa` is locked; 0 without
// a lock. With several TABEMPRESA rows, the latest lock of them.
int MesTravado(db::Connection& con, std::string_view idpessoa);

// Text of the lock label for a TRAVADIARIO value: "Travado até: 06 - Junho" or
// "Trava não Utilizada.".
std::string TextoTrava(const db::Value& travaDiario);
// _PREENCHE_TRAVA / PREENCHE_TRAVA: the label of entity `cod` (its EMPRESA, as the first
// characters of an entity list item, "001"). An unknown entity has no lock.
std::string _PREENCHE_TRAVA(db::Connection& con, std::string_view cod);

// Items of the list "Mês da Trava": "00 - SEM TRAVA"/"00", "01 - JANEIRO"/"01", ...
struct ItemMes {
    std::string texto;
    std::string valor;
};
const std::vector<ItemMes>& ItensMesTrava();

// The new lock of month `valor` ("01".."12") in `exercicio`: its last day. nullopt for "00".
// Throws std::invalid_argument (Portuguese) for anything else.
std::optional<db::Date> DataTrava(std::string_view valor, std::string_view exercicio);

// --- Release key ---------------------------------------------------------------------------
// Moving a lock back needs a key that only support can give: see ChaveLiberacao.h. The
// installation holds support's public key (TRAVA_CHAVE_PUBLICA in section VORAL2013 of the
// configuration file, 64 hexadecimal digits), which can check a key but not make one.
struct ConfigLiberacao {
    std::string chavePublica; // 32 raw bytes; empty: no release is possible
    std::string erro;         // why no release is possible, in Portuguese; empty when one is
    static ConfigLiberacao ler();
};

// The keys of earlier versions: a shared secret and a master word kept in the settings, with
// which anyone holding the settings could make keys. They are no longer read.
inline constexpr const char* kChavesAntigas[] = {"TRAVA_SEGREDO", "TRAVA_SENHA_MESTRA"};
inline constexpr const char* kVariavelAntiga = "VORAL_TRAVA_SEGREDO";

// --- Lock window --------------------------------------------------------------------------
// The release dialog: shows the "ID de Liberação" and returns the typed key, or nullopt when
// cancelled.
using DialogoLiberacao = std::function<std::optional<std::string>(const std::string& id)>;

enum class ResultadoTrava {
    SemEntidade,   // no entity selected
    NaoConfirmado, // question answered No, dialog cancelled, or nothing to save
    ChaveInvalida, // "Chave Inválida!!!"
    SemLiberacao,  // a key was needed but the installation has no public key to draw one
    Salvo,         // "Salvo com Sucesso"
    ErroGravar,    // "Erro ao tentar gravar", rolled back
};

// The engine of TFrmTrava: the entity list "select empresa, nome, Trava, TravaDiario,
// Extract(month from TravaDiario) as MesTrava from Tabempresa" and its save rules.
class TTrava {
public:
    TTrava(shell::TDM& dm, shell::MessagePort& msg);

    // Reopens the CADCLI row and the list.
    void FormShow();
    db::Dataset& Cds() { return cds_; }
    // The month list's value for the current entity: its lock month, "00" without a lock.
    std::string CdsAfterScroll() const;
    // "&Salvar" with the month list on `valor`.
    ResultadoTrava BtnOkClick(std::string_view valor, const DialogoLiberacao& liberar);

    // Number of rows refused by the last save.
    int Erros = 0;
    // The last ID drawn (empty before any).
    std::string Desafio;

    // Settings of the release key (read from the configuration by the constructor).
    ConfigLiberacao liberacao;
    // Source of today's date, replaceable by the tests.
    std::function<db::Date()> hoje = [] { return db::Date::today(); };

private:
    bool confirmar(const db::Date& nova);
    bool liberar(const DialogoLiberacao& dialogo, const PedidoLiberacao& pedido);

    shell::TDM& dm_;
    shell::MessagePort& msg_;
    db::Dataset cds_;
    bool chaveRecusada_ = false;
    bool semLiberacao_ = false;
    // The IDs drawn for each request while the window is open, until one is answered.
    std::vector<std::pair<PedidoLiberacao, DesafioLiberacao>> desafios_;
};

// TRAVA_DIARIO_ENTIDADE: after a monthly remittance of month `mes` (the month list's text; its
// first two characters) with list index `mesIndice` (0 to 11; anything else does nothing),
// every TABEMPRESA row of CODAUDESP `codaudesp` without a lock, or locked at or before that
// month, becomes locked at the month's last day in `exercicio`; a later lock is left alone.
// Each lock moved forward is announced; then the database-wide lock of CADCLI is cleared.
// Runs in the caller's transaction (not committed here). Returns the number of rows changed.
int TRAVA_DIARIO_ENTIDADE(db::Transaction& tr, shell::MessagePort& msg, std::string_view codaudesp,
                          std::string_view mes, int mesIndice, std::string_view exercicio);
// The same in a transaction of its own, committed.
int TRAVA_DIARIO_ENTIDADE(db::Connection& con, shell::MessagePort& msg, std::string_view codaudesp,
                          std::string_view mes, int mesIndice, std::string_view exercicio);

} // namespace voral::sequences
