// Runs the real command-line program as a user would, for the tests of the commands.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace voral::test {

struct Saida {
    int code;
    std::string out;
};

// Both streams captured, no input (a question read from the terminal gets end-of-file); a
// process ended by a signal gives 128 + its number, as a shell reports it.
inline Saida executar(const std::string& args) {
    const std::string cmd = std::string(VORAL_BINARY) + " " + args + " 2>&1 </dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out};
}

} // namespace voral::test
