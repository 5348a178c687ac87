/*
 * Seals a freshly drawn eight-digit key together with a release request for an X25519 public key,
 * and turns the sealed bytes to and from a grouped base-32 text. CriarDesafio makes an ephemeral
 * key pair, derives a shared secret with the recipient key and hashes it into a key k. The 9-byte
 * serialized request is XORed with a pad taken from k, and a 4-byte HMAC check over version,
 * ephemeral key and sealed bytes is appended. abrirPedidoLiberacao recomputes k from the same
 * secret, compares the check and only then removes the pad. ChaveConfere compares the drawn digits
 * with what the user types.
 */
#include "sequences/ChaveLiberacao.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace voral::sequences {

namespace {

constexpr unsigned char kVersao = 1;
constexpr std::size_t kTamanhoSelado = 9;
constexpr std::size_t kTamanhoConferencia = 4;
// 46 bytes. At 5 bits per character the text form has 74 characters: 368 bits give 73 full
// characters plus 3 bits padded into one more.
constexpr std::size_t kTamanhoId = 1 + kTamanhoChavePublica + kTamanhoSelado + kTamanhoConferencia;
// Base 32 without the letters that look like digits (I, L, O, U).
constexpr std::string_view kAlfabeto = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Keys are reduced below this limit, so comZeros always has eight or fewer digits to pad.
constexpr std::uint32_t kLimiteChave = 100000000; // 10^kDigitosChave

// Deleters let unique_ptr free the OpenSSL key and context on every exit path, including each
// throw in CriarDesafio.
struct LiberaPkey {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct LiberaCtx {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, LiberaPkey>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, LiberaCtx>;

std::string bytes(const unsigned char* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
const unsigned char* u(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string sha256(std::string_view dados) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int n = 0;
    if (EVP_Digest(dados.data(), dados.size(), md.data(), &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("Falha ao calcular o resumo da chave de liberação.");
    return bytes(md.data(), n);
}

std::string hmac(std::string_view chave, std::string_view dados) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), chave.data(), static_cast<int>(chave.size()), u(dados), dados.size(), md.data(), &n))
        throw std::runtime_error("Falha ao calcular a conferência da chave de liberação.");
    return bytes(md.data(), n);
}

// The key both sides derive from the shared secret.
std::string chaveDerivada(std::string_view compartilhado, std::string_view efemera, std::string_view destinatario) {
    return sha256(std::string("VORAL-TRAVA-1") + std::string(compartilhado) + std::string(efemera) +
                  std::string(destinatario));
}

// The pad is the first nine bytes of SHA-256 over k followed by a 0x01 byte, exactly the length of
// the serialized request; xorCom indexes b up to a.size(), so the two lengths must stay equal.
std::string bloco(std::string_view k) { return sha256(std::string(k) + '\x01').substr(0, kTamanhoSelado); }

// Truncated to four bytes and computed identically on both sides, so a changed byte in the
// version, ephemeral key or sealed part makes the comparison in abrirPedidoLiberacao fail.
std::string conferencia(std::string_view k, std::string_view efemera, std::string_view selado) {
    return hmac(k, std::string(1, static_cast<char>(kVersao)) + std::string(efemera) + std::string(selado))
        .substr(0, kTamanhoConferencia);
}

// Days since 2000-01-01, e.g. 2000-01-02 gives 1; a date before 2000 gives a negative count, which
// serializar refuses.
int diasDesde2000(const db::Date& d) {
    using namespace std::chrono;
    const sys_days dia = year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)},
                                        day{static_cast<unsigned>(d.day)}};
    return static_cast<int>((dia - sys_days{year{2000} / January / 1}).count());
}

db::Date dataDe(int dias) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{year{2000} / January / 1} + days{dias}};
    return db::Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Nine big-endian bytes: key (4), days (2), entity (2), then both months as high and low nibbles
// of one byte, which is why each month must be 0..12. For example mesAtual 3 and mesNovo 2 pack to
// 0x32.
std::string serializar(std::uint32_t chave, const PedidoLiberacao& p) {
    const int dias = diasDesde2000(p.dia);
    if (p.empresa < 0 || p.empresa > 0xFFFF || p.mesAtual < 0 || p.mesAtual > 12 || p.mesNovo < 0 || p.mesNovo > 12 ||
        dias < 0 || dias > 0xFFFF)
        throw std::invalid_argument("Pedido de liberação fora dos limites.");
    std::string r;
    for (int s = 24; s >= 0; s -= 8) r += static_cast<char>((chave >> s) & 0xFF);
    r += static_cast<char>((dias >> 8) & 0xFF);
    r += static_cast<char>(dias & 0xFF);
    r += static_cast<char>((p.empresa >> 8) & 0xFF);
    r += static_cast<char>(p.empresa & 0xFF);
    r += static_cast<char>((p.mesAtual << 4) | p.mesNovo);
    return r;
}

std::string xorCom(std::string a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<char>(a[i] ^ b[i]);
    return a;
}

// Left-pads to kDigitosChave digits, e.g. 12345 becomes "00012345".
std::string comZeros(std::uint32_t n) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(kDigitosChave) - s.size(), '0') + s;
}

// Spaces, hyphens, tabs and line breaks are dropped, so an ID pasted with its group hyphens or
// wrapped over lines still reads.
std::string semSeparadores(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '-' && c != '\t' && c != '\r' && c != '\n') r += c;
    return r;
}

} // namespace

std::optional<std::string> lerChavePublica(std::string_view texto) {
    const std::string t = semSeparadores(texto);
    // Exactly 64 hex digits after separators are removed; either letter case is accepted below.
    if (t.size() != 2 * kTamanhoChavePublica) return std::nullopt;
    std::string r;
    for (std::size_t i = 0; i < t.size(); i += 2) {
        auto v = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int a = v(t[i]), b = v(t[i + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        r += static_cast<char>(a * 16 + b);
    }
    return r;
}

std::string hexadecimal(std::string_view b) {
    static const char* d = "0123456789abcdef";
    std::string r;
    for (unsigned char c : b) {
        r += d[c >> 4];
        r += d[c & 15];
    }
    return r;
}

DesafioLiberacao CriarDesafio(std::string_view chavePublica, const PedidoLiberacao& pedido) {
    if (chavePublica.size() != kTamanhoChavePublica)
        throw std::invalid_argument("Chave pública de liberação inválida.");
    Pkey destino(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u(chavePublica), chavePublica.size()));
    Pkey efemera(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
    if (!destino || !efemera) throw std::runtime_error("Falha ao preparar a chave de liberação.");

    std::array<unsigned char, kTamanhoChavePublica> pub{};
    std::size_t n = pub.size();
    if (EVP_PKEY_get_raw_public_key(efemera.get(), pub.data(), &n) != 1 || n != pub.size())
        throw std::runtime_error("Falha ao preparar a chave de liberação.");
    PkeyCtx ctx(EVP_PKEY_CTX_new(efemera.get(), nullptr));
    std::array<unsigned char, 64> segredo{};
    std::size_t ns = segredo.size();
    // A failed derivation is reported with the same invalid_argument as a wrong-sized public key.
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), destino.get()) != 1 ||
        EVP_PKEY_derive(ctx.get(), segredo.data(), &ns) != 1)
        throw std::invalid_argument("Chave pública de liberação inválida.");

    // Eight uniform digits: values from the top of the 32-bit range that would favour the low
    // digits are drawn again.
    std::uint32_t chave = 0;
    // 0xFFFFFFFF / 10^8 is 42, so the limit is 4200000000; drawing again at or above it leaves 42
    // equally likely copies of each eight-digit value before the modulo.
    constexpr std::uint32_t limite = (0xFFFFFFFFu / kLimiteChave) * kLimiteChave;
    do {
        std::array<unsigned char, 4> r{};
        if (RAND_bytes(r.data(), static_cast<int>(r.size())) != 1)
            throw std::runtime_error("Falha ao sortear a chave de liberação.");
        chave = (std::uint32_t{r[0]} << 24) | (std::uint32_t{r[1]} << 16) | (std::uint32_t{r[2]} << 8) | r[3];
    } while (chave >= limite);
    chave %= kLimiteChave;

    const std::string efemeraTxt = bytes(pub.data(), pub.size());
    const std::string k = chaveDerivada(bytes(segredo.data(), ns), efemeraTxt, chavePublica);
    // The raw shared secret is wiped once k is derived; nothing below needs it.
    OPENSSL_cleanse(segredo.data(), segredo.size());
    const std::string selado = xorCom(serializar(chave, pedido), bloco(k));
    const std::string id = std::string(1, static_cast<char>(kVersao)) + efemeraTxt + selado + conferencia(k, efemeraTxt, selado);
    return {textoIdLiberacao(id), comZeros(chave)};
}

bool ChaveConfere(std::string_view esperada, std::string_view digitada) {
    const std::string d = semSeparadores(digitada);
    // Up to 16 typed digits are tolerated, since leading zeros are stripped before comparing.
    if (d.empty() || d.size() > 2 * static_cast<std::size_t>(kDigitosChave) || esperada.empty()) return false;
    for (char c : d)
        if (c < '0' || c > '9') return false;
    // Leading zeros are removed but at least one digit is kept: "00012345" becomes "12345", and
    // "00000000" becomes "0" because npos is clamped to the last index.
    const std::string semZeros = d.substr(std::min(d.find_first_not_of('0'), d.size() - 1));
    const std::string certa = std::string(esperada).substr(std::min(esperada.find_first_not_of('0'), esperada.size() - 1));
    // CRYPTO_memcmp takes the same time whichever digit differs; the size test comes first because
    // it reads only certa.size() bytes.
    return semZeros.size() == certa.size() && CRYPTO_memcmp(semZeros.data(), certa.data(), certa.size()) == 0;
}

std::string textoIdLiberacao(std::string_view b) {
    std::string r;
    std::uint32_t acumulado = 0;
    int bits = 0, escritos = 0;
    auto por = [&](unsigned v) {
        // A hyphen goes before every fifth character after the first, giving groups of five.
        if (escritos && escritos % 5 == 0) r += '-';
        r += kAlfabeto[v & 31];
        ++escritos;
    };
    for (unsigned char c : b) {
        // Only the low bits still pending are read, so the older bits shifted out of the 32-bit
        // accumulator do not matter.
        acumulado = (acumulado << 8) | c;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            por((acumulado >> bits) & 31);
        }
    }
    // Leftover bits are shifted to the top of a final character; for a 46-byte ID that is 3 bits
    // padded with two zeros.
    if (bits > 0) por((acumulado << (5 - bits)) & 31);
    return r;
}

std::optional<std::string> lerIdLiberacao(std::string_view texto) {
    std::string r;
    std::uint32_t acumulado = 0;
    int bits = 0;
    for (char c0 : semSeparadores(texto)) {
        char c = static_cast<char>(c0 >= 'a' && c0 <= 'z' ? c0 - 'a' + 'A' : c0);
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        const auto v = kAlfabeto.find(c);
        if (v == std::string_view::npos) return std::nullopt;
        // Each character adds 5 bits and a byte is emitted whenever 8 are pending; from 74
        // characters this gives 46 bytes and drops the 2 padding bits.
        acumulado = (acumulado << 5) | static_cast<std::uint32_t>(v);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            r += static_cast<char>((acumulado >> bits) & 0xFF);
        }
    }
    // Both the byte count and the version byte must match, so a truncated or extended text is
    // refused here rather than in partesIdLiberacao.
    if (r.size() != kTamanhoId || static_cast<unsigned char>(r[0]) != kVersao) return std::nullopt;
    return r;
}

std::optional<IdLiberacao> partesIdLiberacao(std::string_view b) {
    if (b.size() != kTamanhoId || static_cast<unsigned char>(b[0]) != kVersao) return std::nullopt;
    IdLiberacao id;
    id.efemera = std::string(b.substr(1, kTamanhoChavePublica));
    id.selado = std::string(b.substr(1 + kTamanhoChavePublica, kTamanhoSelado));
    // The rest is the four-byte check, since the total size was verified above.
    id.conferencia = std::string(b.substr(1 + kTamanhoChavePublica + kTamanhoSelado));
    return id;
}

std::optional<ConteudoLiberacao> abrirPedidoLiberacao(std::string_view segredoCompartilhado,
                                                      std::string_view destinatario, const IdLiberacao& id) {
    const std::string k = chaveDerivada(segredoCompartilhado, id.efemera, destinatario);
    const std::string conf = conferencia(k, id.efemera, id.selado);
    // The check is compared before unsealing, so a wrong ID or another key pair yields nullopt
    // instead of a request made of garbage.
    if (conf.size() != id.conferencia.size() || CRYPTO_memcmp(conf.data(), id.conferencia.data(), conf.size()) != 0)
        return std::nullopt;
    const std::string p = xorCom(id.selado, bloco(k));
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    const std::uint32_t chave = (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
    ConteudoLiberacao c;
    // The modulo keeps the eight-digit form even if the four key bytes exceed the limit.
    c.chave = comZeros(chave % kLimiteChave);
    c.pedido.dia = dataDe(static_cast<int>((b(4) << 8) | b(5)));
    c.pedido.empresa = static_cast<int>((b(6) << 8) | b(7));
    c.pedido.mesAtual = static_cast<int>(b(8) >> 4);
    c.pedido.mesNovo = static_cast<int>(b(8) & 15);
    return c;
}

} // namespace voral::sequences
