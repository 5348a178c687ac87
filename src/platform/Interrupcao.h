#pragma once
// A request to stop the program from outside: Ctrl-C in a terminal (SIGINT), `kill` (SIGTERM),
// or on Windows the console's Ctrl-C, Ctrl-Break and close events.
//
// The embedded database engine installs handlers of its own for these signals when it is
// loaded, and they swallow the request; so the program's handler is installed again after the
// first database attachment (instalarTratadorInterrupcao may be called any number of times).
//
// The handler only records the request. A run that can stop cleanly polls
// interrupcaoSolicitada() between records while a ParadaControlada is alive, rolls back, and the
// command then exits with codigoSaidaInterrupcao(). Outside such a run (or at a second request)
// the signal takes its usual course and ends the process at once.
namespace voral::platform {

// Installs (or re-installs) the program's handler for SIGINT and SIGTERM.
void instalarTratadorInterrupcao();

// Whether a stop was requested since the program started (or since limparInterrupcao).
bool interrupcaoSolicitada();
// The signal that asked for the stop (SIGINT = 2, SIGTERM = 15); 0 when none did.
int sinalInterrupcao();
// The exit code of a command stopped by the signal: 128 + the signal (130 for SIGINT, 143 for
// SIGTERM); 0 when no stop was requested.
int codigoSaidaInterrupcao();
// Forgets a request. For tests.
void limparInterrupcao();
// Records a request as the handler would. For tests.
void simularInterrupcao(int sinal);

// While an object of this class lives, a request only sets the flag: the running code promises
// to poll it and unwind. Nested objects are allowed.
class ParadaControlada {
public:
    ParadaControlada();
    ~ParadaControlada();
    ParadaControlada(const ParadaControlada&) = delete;
    ParadaControlada& operator=(const ParadaControlada&) = delete;
};

} // namespace voral::platform
