#include "platform/Estacao.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace voral::platform {

std::string nomeEstacao() {
#ifdef _WIN32
    char nome[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD n = sizeof nome;
    if (GetComputerNameA(nome, &n)) return std::string(nome, n);
#else
    char nome[256] = {};
    if (gethostname(nome, sizeof nome - 1) == 0 && nome[0]) return nome;
#endif
    return "desconhecida";
}

long idProcesso() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

} // namespace voral::platform
