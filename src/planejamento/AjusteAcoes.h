#pragma once
// The plan's actions as the action adjustments show them, and the three columns of PPA_ACOES
// the planning files and the action family send that the product does not keep: the month in
// which the first registration is sent again (ENVIOTCE), the movement type (TIPOMOVTCE, 1 when
// empty) and the miscellaneous law the action is also reported under (CODLEI_DIVERSAS).
// Every save is one bound UPDATE in one transaction that never waits on a row another
// workstation holds; a save that fails says why and changes nothing.
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <optional>
#include <string>
#include <vector>

namespace voral::planejamento {

struct AcaoAjuste {
    int codacao = 0;
    std::optional<int> codlei;
    std::string programa;
    std::string funcao;
    std::string subfuncao;
    std::optional<int> natureza;
    std::string nome;
    // The written columns.
    std::string enviotce;
    std::optional<int> tipomovtce;
    std::optional<int> codleiDiversas;
};

struct LeiDiversa {
    int codlei = 0;
    std::string lei;
    std::optional<db::Date> dtlei;
    std::string justifica;
    std::string modulo;
    std::string descrAnexo;
};

struct TipoMovimento {
    int cod;
    const char* descr;
};
// "Inclusão do Primeiro Registro..." (1) to "Cancelamento por força de nova Lei/Ato" (4).
const std::vector<TipoMovimento>& tiposMovimento();

// The four filter boxes: the name contains the text, the others start with it; blank boxes ask
// for nothing; case and accents are not told apart.
struct FiltroAcoes {
    std::string programa;
    std::string nome;
    std::string funcao;
    std::string subfuncao;
};
bool atende(const FiltroAcoes& f, const AcaoAjuste& a);

extern const char* const kMsgEnvioInvalido;  // month out of 01..12
extern const char* const kMsgTipoMovInvalido; // not one of the four types
extern const char* const kMsgLeiInexistente;  // CODLEI_DIVERSAS not in CAD_LEISDIVERSAS

// The month as stored: empty stays empty, 1 to 12 with two digits; nullopt for anything else.
std::optional<std::string> mesReenvio(const std::string& digitado);

class AjusteAcoes {
public:
    AjusteAcoes(db::Connection& conexao, shell::MessagePort& mensagens);

    // Every action of the plan with its programme and name, by CODACAO.
    std::vector<AcaoAjuste> Listar();
    // The miscellaneous laws of scopes 4 and 5, by CODLEI.
    std::vector<LeiDiversa> Leis();
    // Writes the three columns of the action. A refused value or a failed write shows why in
    // Portuguese and writes nothing; true when written. `a.enviotce` comes back normalised.
    bool Gravar(AcaoAjuste& a);

private:
    db::Connection& con_;
    shell::MessagePort& msg_;
};

} // namespace voral::planejamento
