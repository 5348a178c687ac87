#pragma once
// The real program run as a user runs it: its standard input written to, its output read
// while it runs, signals sent to it, its end awaited.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace voral::test {

class Processo {
public:
    // Starts `args[0]` with the arguments; `ambiente` adds or replaces variables ("NAME=value")
    // and "-NAME" removes one. Standard output and error arrive together.
    explicit Processo(const std::vector<std::string>& args, const std::vector<std::string>& ambiente = {});
    ~Processo(); // ends a process still running
    Processo(const Processo&) = delete;
    Processo& operator=(const Processo&) = delete;

    void escrever(const std::string& texto);
    void fecharEntrada();
    // Reads the output until it holds `texto` (true) or the time is up (false).
    bool esperarTexto(const std::string& texto, std::chrono::milliseconds limite);
    void sinal(int s);

    struct Fim {
        bool terminou = false; // false: still running when the time was up (then killed)
        bool porSinal = false; // ended by a signal it did not handle
        int codigo = -1;       // exit code, or the signal
    };
    // Waits for the end, reading the output meanwhile.
    Fim esperar(std::chrono::milliseconds limite);
    const std::string& saida() const { return saida_; }

private:
    void ler(int esperaMs);

    pid_t pid_ = -1;
    int entrada_ = -1, saidaFd_ = -1;
    std::string saida_;
    bool fim_ = false;
    Fim resultado_;
};

} // namespace voral::test
