#pragma once
// The embedded database engine in its shared mode.
//
// Loaded in-process, the engine opens a database file exclusively unless its configuration says
// otherwise (ServerMode = SuperClassic), and a second program on the same files (the command
// line while the windows are open) fails with "Database already opened with engine instance,
// incompatible with current". Processes in the shared mode coordinate through the engine's lock
// files, so both work.
//
// On Windows the configuration sits beside the client library the installation ships, and it
// carries that setting. Elsewhere the system's configuration belongs to the server package, so
// the program gives the engine a root folder of its own: links to the installation's files,
// and a copy of its firebird.conf with the shared mode. Nothing is done when the FIREBIRD
// variable is already set (whoever set it chose the configuration).
#include <optional>
#include <string>

namespace voral::platform {

// Must be called after the client library is loaded (`simbolo` is any of its symbols, used to
// find where it is installed) and before the engine reads its configuration (its first
// attachment). Returns the root folder it prepared, or nullopt when it left things as they were.
std::optional<std::string> prepararMotorCompartilhado(const void* simbolo);

// The text of a firebird.conf for the shared mode: `original` without its own ServerMode lines,
// followed by the setting.
std::string configuracaoCompartilhada(const std::string& original);

} // namespace voral::platform
