#include "shell/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace voral::shell {

struct Sha256::Impl {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Impl() { EVP_MD_CTX_free(ctx); }
    void iniciar() {
        if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 indisponível");
    }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) { impl_->iniciar(); }
Sha256::~Sha256() = default;

void Sha256::atualizar(std::string_view dados) {
    if (!dados.empty()) EVP_DigestUpdate(impl_->ctx, dados.data(), dados.size());
}

std::string Sha256::hex() {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(impl_->ctx, md, &n);
    static const char* const d = "0123456789abcdef";
    std::string r;
    r.reserve(n * 2);
    for (unsigned int i = 0; i < n; ++i) {
        r += d[md[i] >> 4];
        r += d[md[i] & 0xF];
    }
    impl_->iniciar();
    return r;
}

std::string sha256Arquivo(const std::string& caminho) {
    std::FILE* f = std::fopen(caminho.c_str(), "rb");
    if (!f) throw std::runtime_error("Não foi possível ler o arquivo " + caminho);
    Sha256 h;
    std::vector<char> b(1 << 16);
    std::size_t n;
    while ((n = std::fread(b.data(), 1, b.size(), f)) > 0) h.atualizar(std::string_view(b.data(), n));
    const bool erro = std::ferror(f) != 0;
    std::fclose(f);
    if (erro) throw std::runtime_error("Falha ao ler o arquivo " + caminho);
    return h.hex();
}

} // namespace voral::shell
