/*
 * Moves file writing onto a worker thread: the caller's thread gathers CR LF-terminated lines into
 * a block of about 256 KiB, and each full block, together with the open and close steps, goes as a
 * task into a queue that the worker runs in order. Only tasks touch Estado (the FILE*, byte count,
 * SHA-256 state) and the archive entry, while one mutex and one condition variable guard the
 * queue, the busy flag and the first captured exception. A task's exception is rethrown on the
 * caller's thread at the next enviar or esperarTudo, and later tasks are skipped. Calls go abrir,
 * then linha or linhaUtf8, then fechar, and concluirZip last.
 */
#include "generation/EscritaArquivos.h"

#include "db/Encoding.h"
#include "generation/Zip.h"
#include "shell/Sha256.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace voral::generation {

namespace {
// 1 << 18 is 262144 bytes; a block is handed over once it reaches this size, so it can exceed it
// by up to one line.
constexpr std::size_t kBloco = 1 << 18;
// enviar blocks the caller while eight tasks wait, so memory holds at most about eight blocks plus
// the one being filled.
constexpr std::size_t kFilaMaxima = 8;
} // namespace

struct EscritaArquivos::Estado {
    std::FILE* f = nullptr;
    std::string caminho;
    std::uintmax_t bytes = 0;
    shell::Sha256 sha;
    // Closes a file that no fechar task got to close.
    ~Estado() {
        if (f) std::fclose(f);
    }
};

EscritaArquivos::EscritaArquivos(std::string pasta, std::string caminhoZip)
    : pasta_(std::move(pasta)), caminhoZip_(std::move(caminhoZip)), estado_(std::make_unique<Estado>()) {
    if (!caminhoZip_.empty()) zip_ = std::make_unique<ZipEmFluxo>(caminhoZip_);
    bloco_.reserve(kBloco + 4096);
    // Started in the body, after zip_ and bloco_ are set, since queued tasks read zip_.
    thread_ = std::thread([this] { trabalhar(); });
}

// Queued tasks are discarded, not run; only a task already running finishes before the join.
EscritaArquivos::~EscritaArquivos() {
    {
        std::lock_guard<std::mutex> l(m_);
        parar_ = true;
        fila_.clear();
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void EscritaArquivos::trabalhar() {
    for (;;) {
        std::function<void()> t;
        {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [&] { return parar_ || !fila_.empty(); });
            // Returns only when the queue is empty, so a stop request alone does not drop work
            // that is still queued.
            if (fila_.empty()) return;
            t = std::move(fila_.front());
            fila_.pop_front();
            // Set under the same lock as the pop, so esperarTudo never sees an empty queue and an
            // idle worker while a task is still running.
            ocupado_ = true;
        }
        // Wakes an enviar that is waiting for room in the queue.
        cv_.notify_all();
        try {
            bool falhou;
            {
                std::lock_guard<std::mutex> l(m_);
                falhou = erro_ != nullptr;
            }
            // After a failure the rest of the work is dropped; the main thread reports it.
            if (!falhou) t();
        } catch (...) {
            std::lock_guard<std::mutex> l(m_);
            // Only the first exception is kept; later tasks are skipped, so they raise none.
            if (!erro_) erro_ = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> l(m_);
            ocupado_ = false;
        }
        cv_.notify_all();
    }
}

void EscritaArquivos::relancar() {
    std::exception_ptr e;
    {
        std::lock_guard<std::mutex> l(m_);
        e = erro_;
    }
    if (e) std::rethrow_exception(e);
}

void EscritaArquivos::enviar(std::function<void()> tarefa) {
    {
        std::unique_lock<std::mutex> l(m_);
        // Also stops waiting once an error exists, so a failed worker cannot leave the caller
        // blocked; the task is then dropped and relancar throws.
        cv_.wait(l, [&] { return fila_.size() < kFilaMaxima || erro_; });
        if (!erro_) fila_.push_back(std::move(tarefa));
    }
    cv_.notify_all();
    relancar();
}

void EscritaArquivos::esperarTudo() {
    {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return (fila_.empty() && !ocupado_) || erro_; });
    }
    relancar();
}

void EscritaArquivos::esvaziarBloco() {
    if (bloco_.empty()) return;
    // The shared_ptr lets the copyable std::function carry the block without copying its bytes;
    // bloco_ is reset and reserved again because a moved-from string's state is unspecified.
    auto dados = std::make_shared<std::string>(std::move(bloco_));
    bloco_ = std::string();
    bloco_.reserve(kBloco + 4096);
    enviar([this, dados] {
        Estado& e = *estado_;
        // The same bytes, in the same order, go to the file, the hash and the archive entry.
        if (std::fwrite(dados->data(), 1, dados->size(), e.f) != dados->size())
            throw std::runtime_error("Falha ao gravar o arquivo " + e.caminho + " (disco cheio?)");
        e.bytes += dados->size();
        e.sha.atualizar(*dados);
        if (zip_) zip_->escrever(*dados);
    });
}

void EscritaArquivos::abrir(const std::string& nome) {
    // Opening while a file is open closes that one first, waiting for it on disk.
    if (aberto_) fechar();
    relancar();
    nomeAtual_ = nome;
    linhas_ = 0;
    aberto_ = true;
    const std::string caminho = pasta_ + nome;
    enviar([this, caminho, nome] {
        Estado& e = *estado_;
        std::error_code ec;
        // Any error of the removal is ignored; a failing fopen is what reports the problem.
        std::filesystem::remove(caminho, ec);
        e.f = std::fopen(caminho.c_str(), "wb");
        if (!e.f) throw std::runtime_error("Não foi possível criar o arquivo " + caminho);
        std::setvbuf(e.f, nullptr, _IOFBF, 1 << 16);
        e.caminho = caminho;
        e.bytes = 0;
        if (zip_) zip_->iniciarEntrada(nome);
    });
}

void EscritaArquivos::linha(std::string_view bytes) {
    bloco_.append(bytes);
    bloco_ += "\r\n";
    ++linhas_;
    if (bloco_.size() >= kBloco) esvaziarBloco();
}

std::size_t EscritaArquivos::linhaUtf8(std::string_view utf8) {
    std::size_t perdidos = 0;
    db::utf8ToCp1252Em(bloco_, utf8, &perdidos);
    bloco_ += "\r\n";
    ++linhas_;
    if (bloco_.size() >= kBloco) esvaziarBloco();
    return perdidos;
}

ArquivoEscrito EscritaArquivos::fechar() {
    if (!aberto_) throw std::logic_error("Nenhum arquivo aberto");
    // Cleared before anything can throw, so a failed close leaves no file counted as open.
    aberto_ = false;
    esvaziarBloco();
    // Filled by the worker and read only after esperarTudo has returned.
    auto resultado = std::make_shared<ArquivoEscrito>();
    enviar([this, resultado] {
        Estado& e = *estado_;
        const bool ok = std::fflush(e.f) == 0;
        const bool fechou = std::fclose(e.f) == 0;
        e.f = nullptr;
        if (!ok || !fechou) throw std::runtime_error("Falha ao gravar o arquivo " + e.caminho + " (disco cheio?)");
        if (zip_) zip_->concluirEntrada();
        resultado->caminho = e.caminho;
        resultado->bytes = e.bytes;
        resultado->sha256 = e.sha.hex();
    });
    esperarTudo();
    resultado->nome = nomeAtual_;
    resultado->linhas = linhas_;
    return *resultado;
}

std::vector<std::string> EscritaArquivos::concluirZip() {
    if (aberto_) fechar();
    esperarTudo();
    if (!zip_) return {};
    zip_->concluir();
    return zip_->nomes();
}

} // namespace voral::generation
