#pragma once
// The writing side of a run: the record loop hands each file's lines over in blocks, and a
// thread of its own writes them to disk, takes their SHA-256 and deflates them into the
// remittance's archive while the next rows are fetched and formatted. Memory stays flat: a
// few blocks wait at most.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace voral::generation {

class ZipEmFluxo;

struct ArquivoEscrito {
    std::string nome;          // with its extension
    std::string caminho;
    int linhas = 0;
    std::uintmax_t bytes = 0;
    std::string sha256;
};

class EscritaArquivos {
public:
    // Files go into `pasta` (ending with a separator); with `caminhoZip`, each one also goes
    // into that archive as it is written. Throws std::runtime_error (Portuguese) when the
    // archive cannot be created.
    explicit EscritaArquivos(std::string pasta, std::string caminhoZip = {});
    ~EscritaArquivos();
    EscritaArquivos(const EscritaArquivos&) = delete;
    EscritaArquivos& operator=(const EscritaArquivos&) = delete;

    // Starts a file (replacing one of the same name). Errors of the writing thread, such as a
    // full disk, surface here or in the calls below as std::runtime_error.
    void abrir(const std::string& nome);
    // One record line in Windows-1252, without its line end (CR LF is added).
    void linha(std::string_view bytes);
    // One record line in UTF-8, converted to Windows-1252 on the way; answers how many
    // characters the code page could not hold (written as "?").
    std::size_t linhaUtf8(std::string_view utf8);
    // Waits until the file is complete on disk.
    ArquivoEscrito fechar();
    bool aberto() const { return aberto_; }
    // Closes the archive (its entries are the files closed so far) and returns their names.
    std::vector<std::string> concluirZip();
    const std::string& pasta() const { return pasta_; }
    const std::string& caminhoZip() const { return caminhoZip_; }

private:
    void enviar(std::function<void()> tarefa);
    void esvaziarBloco();
    void esperarTudo();
    void trabalhar();
    void relancar();

    std::string pasta_, caminhoZip_;
    // Main thread.
    std::string bloco_;
    bool aberto_ = false;
    int linhas_ = 0;
    std::string nomeAtual_;
    // Writing thread.
    struct Estado;
    std::unique_ptr<Estado> estado_;
    std::unique_ptr<ZipEmFluxo> zip_;
    // Queue between the two.
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> fila_;
    bool parar_ = false, ocupado_ = false;
    std::exception_ptr erro_;
    std::thread thread_;
};

} // namespace voral::generation
