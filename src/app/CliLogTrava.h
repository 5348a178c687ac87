#pragma once
// Sub-commands of the log of errors and of the sequence lock: `voral log` and `voral trava`.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace voral::app {

// The options of a sub-command as the command line parsed them.
struct ArgumentosComando {
    std::map<std::string, std::string> valores; // "--name" → value
    std::vector<std::string> flags;             // bare flags ("--sim", "--json")
    std::vector<std::string> posicionais;       // words after the sub-command

    bool flag(const std::string& f) const;
    std::optional<std::string> valor(const std::string& k) const;
};

extern const char* const kUsoLog;
extern const char* const kUsoTrava;

// `voral log --modulo CON [--pdf ARQUIVO] [--csv ARQUIVO] [--json]`: the module's last log, as
// a listing, a PDF report or a CSV spreadsheet. Returns the exit code.
int cmdLog(const ArgumentosComando& a);

// `voral trava [--entidade 001] [--mes MM [--sim]]`; a release key, when one is needed, is
// read from the standard input after the ID is shown.
int cmdTrava(const ArgumentosComando& a);

} // namespace voral::app
