/*
 * Runs a program as a child process whose standard input is fed through one pipe and whose
 * standard output and error share a second pipe, read without blocking. The constructor builds the
 * environment and argument arrays before fork. The child rewires its descriptors and execs. The
 * parent keeps the input's write end and the output's read end. ler drains whatever is available
 * into saida_, and both esperarTexto and esperar call it while reaping the child with WNOHANG.
 * Once the child is reaped, fim_ and resultado_ are set, and sinal and the destructor check fim_
 * before touching the pid.
 */
#include "app/Processo.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace voral::test {

Processo::Processo(const std::vector<std::string>& args, const std::vector<std::string>& ambiente) {
    // Everything the child needs is built here: after fork only async-signal-safe calls are
    // allowed (the database engine's threads may hold locks of this process).
    std::vector<std::string> env;
    // The current environment is the starting point that the entries of ambiente then edit.
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& v : ambiente) {
        const bool remover = !v.empty() && v[0] == '-';
        // For "NAME=value" the name is what precedes '='; an entry without '=' uses the whole
        // string as the name, since find gives npos and substr then takes everything. So "-HOME"
        // removes HOME and "LANG=C" replaces LANG.
        const std::string nome = remover ? v.substr(1) : v.substr(0, v.find('='));
        // rfind at position 0 is a prefix test, and matching "NAME=" rather than "NAME" keeps PATH
        // from also removing a variable such as PATHEXT.
        std::erase_if(env, [&](const std::string& x) { return x.rfind(nome + "=", 0) == 0; });
        if (!remover) env.push_back(v);
    }
    std::vector<char*> envp, argv;
    // These pointers point into env's strings, which are not touched again before execve, so they
    // stay valid in the child's copy of memory.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // args is const, so a copy supplies the non-const char* that execve takes.
    std::vector<std::string> copia = args;
    for (auto& a : copia) argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // Error output goes to the same pipe, so both streams arrive interleaved in saida_.
        dup2(out[1], 2);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        // The originals are closed after dup2 so only 0, 1 and 2 remain. A stray copy of in[1] in
        // the child would keep the input pipe open, and the child would never see end of input
        // after fecharEntrada.
        close(out[1]);
        // The test runner may ignore or block signals; the child starts as a shell would start it.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        sigset_t vazio;
        sigemptyset(&vazio);
        // The signal mask survives execve, so it is emptied here.
        sigprocmask(SIG_SETMASK, &vazio, nullptr);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; 127 is the shell's code for a command that could not be
        // run, and _exit skips the atexit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // The parent drops the ends the child uses, so reads on the output pipe see end of file once
    // the child exits.
    close(in[0]);
    close(out[1]);
    entrada_ = in[1];
    saidaFd_ = out[0];
    // Non-blocking, so the read loop in ler stops on EAGAIN once the pipe is empty instead of
    // hanging.
    fcntl(saidaFd_, F_SETFL, fcntl(saidaFd_, F_GETFL) | O_NONBLOCK);
}

Processo::~Processo() {
    if (!fim_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaping after SIGKILL keeps the child from lingering as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    if (entrada_ >= 0) close(entrada_);
    if (saidaFd_ >= 0) close(saidaFd_);
}

void Processo::escrever(const std::string& texto) {
    if (entrada_ >= 0 && ::write(entrada_, texto.data(), texto.size()) < 0) {
        // a process that already ended does not read
    }
}

void Processo::fecharEntrada() {
    if (entrada_ >= 0) close(entrada_);
    entrada_ = -1;
}

void Processo::ler(int esperaMs) {
    pollfd p{saidaFd_, POLLIN, 0};
    // Returns at the timeout (0) or on error (-1) without reading; a hang-up counts as ready and
    // then reads 0.
    if (poll(&p, 1, esperaMs) <= 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(saidaFd_, buf, sizeof buf);
        // Zero is end of file; a negative result includes EAGAIN once everything available has
        // been read.
        if (n <= 0) break;
        saida_.append(buf, static_cast<std::size_t>(n));
    }
}

bool Processo::esperarTexto(const std::string& texto, std::chrono::milliseconds limite) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    // The buffer is checked first, so text that already arrived returns true without polling.
    while (saida_.find(texto) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= fim) return false;
        ler(50);
        if (!fim_) {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                fim_ = true;
                resultado_ = {true, WIFSIGNALED(st), WIFSIGNALED(st) ? WTERMSIG(st) : WEXITSTATUS(st)};
                // Collects what the child wrote just before exiting, which may hold the awaited
                // text.
                ler(0);
                return saida_.find(texto) != std::string::npos;
            }
        } else {
            // The child was already reaped earlier and the text is absent, so no more output can
            // come.
            return false;
        }
    }
    return true;
}

void Processo::sinal(int s) {
    // Only before reaping, since a reaped pid may be reused by another process.
    if (!fim_) kill(pid_, s);
}

Processo::Fim Processo::esperar(std::chrono::milliseconds limite) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (!fim_) {
        ler(50);
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            fim_ = true;
            resultado_ = {true, WIFSIGNALED(st), WIFSIGNALED(st) ? WTERMSIG(st) : WEXITSTATUS(st)};
        } else if (std::chrono::steady_clock::now() >= fim) {
            // Time is up: the result records terminou false, porSinal true and codigo SIGKILL.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            fim_ = true;
            resultado_ = {false, true, SIGKILL};
        }
    }
    // Five short reads gather output still in the pipe after the end; each waits at most 10 ms
    // when nothing is there.
    for (int i = 0; i < 5; ++i) ler(10);
    return resultado_;
}

} // namespace voral::test
