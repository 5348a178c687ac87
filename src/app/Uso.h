#pragma once
// What every sub-command shares: the exit codes, the usage error, the reading of --entidade,
// and the clean stop on Ctrl-C or `kill`.
#include <optional>
#include <stdexcept>
#include <string>

namespace voral::shell {
class TDM;
}

namespace voral::app {

// Exit codes of every command.
inline constexpr int kSaidaOk = 0;    // done
inline constexpr int kSaidaFalha = 1; // ran and found problems, or failed
inline constexpr int kSaidaUso = 2;   // the command line was wrong: nothing was run
// A stop requested by a signal exits with 128 + the signal: 130 (Ctrl-C), 143 (kill).

// A wrong command line: unknown option, missing or invalid value. Exits with kSaidaUso.
class UsoInvalido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of --entidade as "001". Throws UsoInvalido when it is missing or is not an entity
// number ("1-2", "abc", "1234").
std::string entidadeDaOpcao(const std::optional<std::string>& valor);

// A run that unwound because the user asked the program to stop.
class Interrompido : public std::runtime_error {
public:
    Interrompido();
};

// Opens the data module (the first database attachment) and puts the program's handler of
// Ctrl-C and `kill` back: the embedded database engine replaced it while loading.
void abrirBase(shell::TDM& dm);

// Throws Interrompido when a stop was requested.
void verificarInterrupcao();

// When a stop was requested: says so on the error stream, with `oQueFicou` (what the stopped
// run kept, if anything), and gives the exit code (130 or 143); otherwise returns `codigo`.
int saidaFinal(int codigo, const std::string& oQueFicou = "nada desta execução foi gravado.");

} // namespace voral::app
