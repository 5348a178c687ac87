#include "platform/Interrupcao.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace voral::platform {

namespace {

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> gSinal{0};
std::atomic<int> gControladas{0};

#ifndef SIGTERM
#define SIGTERM 15
#endif

#ifdef _WIN32
BOOL WINAPI tratador(DWORD evento) {
    const int sinal = evento == CTRL_C_EVENT ? SIGINT : SIGTERM;
    if (gControladas.load() == 0 || gSinal.load() != 0) return FALSE; // the default: the process ends
    gSinal.store(sinal);
    // A closing console gives the process a few seconds only; returning lets them run.
    return TRUE;
}
#else
void tratador(int sinal) {
    if (gControladas.load() == 0 || gSinal.load() != 0) {
        // No run promised to stop cleanly, or the user insists: the usual end. The signal is
        // blocked while this handler runs, so it is delivered, with the default action, as
        // soon as the handler returns.
        std::signal(sinal, SIG_DFL);
        std::raise(sinal);
        return;
    }
    gSinal.store(sinal);
}
#endif

} // namespace

void instalarTratadorInterrupcao() {
#ifdef _WIN32
    SetConsoleCtrlHandler(tratador, FALSE);
    SetConsoleCtrlHandler(tratador, TRUE);
#else
    struct sigaction sa {};
    sa.sa_handler = tratador;
    sigemptyset(&sa.sa_mask);
    // Interrupted reads and writes of the database engine go on; the run polls the flag.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
#endif
}

bool interrupcaoSolicitada() { return gSinal.load() != 0; }

int sinalInterrupcao() { return gSinal.load(); }

int codigoSaidaInterrupcao() {
    const int s = gSinal.load();
    return s == 0 ? 0 : 128 + s;
}

void limparInterrupcao() { gSinal.store(0); }

void simularInterrupcao(int sinal) { gSinal.store(sinal); }

ParadaControlada::ParadaControlada() { gControladas.fetch_add(1); }

ParadaControlada::~ParadaControlada() { gControladas.fetch_sub(1); }

} // namespace voral::platform
