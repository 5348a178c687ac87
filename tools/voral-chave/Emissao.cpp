#include "Emissao.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace voral::chave {

namespace {

struct LiberaPkey {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct LiberaCtx {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct LiberaBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, LiberaPkey>;

Pkey lerPrivada(std::string_view pem) {
    std::unique_ptr<BIO, LiberaBio> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Pkey k(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!k || EVP_PKEY_get_base_id(k.get()) != EVP_PKEY_X25519)
        throw std::invalid_argument("O arquivo não contém uma chave privada de liberação (X25519 em PEM).");
    return k;
}

std::string publicaDe(EVP_PKEY* k) {
    std::array<unsigned char, sequences::kTamanhoChavePublica> pub{};
    std::size_t n = pub.size();
    if (EVP_PKEY_get_raw_public_key(k, pub.data(), &n) != 1 || n != pub.size())
        throw std::runtime_error("Falha ao ler a chave pública.");
    return std::string(reinterpret_cast<const char*>(pub.data()), n);
}

} // namespace

ParDeChaves GerarPar() {
    Pkey k(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
    std::unique_ptr<BIO, LiberaBio> bio(BIO_new(BIO_s_mem()));
    if (!k || !bio || PEM_write_bio_PrivateKey(bio.get(), k.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("Falha ao criar o par de chaves.");
    char* dados = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &dados);
    ParDeChaves par;
    par.privadaPem.assign(dados, static_cast<std::size_t>(n));
    par.publica = publicaDe(k.get());
    return par;
}

std::string PublicaDe(std::string_view privadaPem) { return publicaDe(lerPrivada(privadaPem).get()); }

sequences::ConteudoLiberacao Liberar(std::string_view privadaPem, std::string_view id) {
    const Pkey privada = lerPrivada(privadaPem);
    const auto bytes = sequences::lerIdLiberacao(id);
    const auto partes = bytes ? sequences::partesIdLiberacao(*bytes) : std::nullopt;
    if (!partes) throw std::invalid_argument("ID de liberação malformado: confira se foi copiado inteiro.");

    Pkey efemera(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(partes->efemera.data()),
                                             partes->efemera.size()));
    std::unique_ptr<EVP_PKEY_CTX, LiberaCtx> ctx(EVP_PKEY_CTX_new(privada.get(), nullptr));
    std::array<unsigned char, 64> segredo{};
    std::size_t n = segredo.size();
    if (!efemera || !ctx || EVP_PKEY_derive_init(ctx.get()) != 1 ||
        EVP_PKEY_derive_set_peer(ctx.get(), efemera.get()) != 1 || EVP_PKEY_derive(ctx.get(), segredo.data(), &n) != 1)
        throw std::invalid_argument("ID de liberação inválido: confira se foi copiado inteiro.");
    const std::string compartilhado(reinterpret_cast<const char*>(segredo.data()), n);
    OPENSSL_cleanse(segredo.data(), segredo.size());
    auto c = sequences::abrirPedidoLiberacao(compartilhado, publicaDe(privada.get()), *partes);
    if (!c)
        throw std::invalid_argument("O ID de liberação não confere: foi copiado com erro ou foi gerado por uma "
                                    "instalação com outra chave pública.");
    return *c;
}

} // namespace voral::chave
