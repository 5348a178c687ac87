#pragma once
// The release key of the sequence lock, without any secret in the installation.
//
// Support holds a private key; the installation holds only its public key (an X25519 key,
// 64 hexadecimal digits). To move a lock back, the installation draws the key itself: eight
// random digits that it keeps in memory while it waits, and shows the "ID de Liberação", the
// key and the request (entity, lock months, day) encrypted for the public key. Only the holder
// of the private key can read the ID and say the key; the installation compares what the user
// types with the digits it drew. Nothing the installation holds can produce a key: the public
// key encrypts, it cannot decrypt.
//
// ID layout (before the text form): version (1 byte) | the ephemeral public key (32) | the
// request XOR a pad (9) | check (4). The pad and the check come from a key derived from the
// X25519 shared secret; the check lets the issuer notice an ID copied wrong.
#include "db/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace voral::sequences {

inline constexpr std::size_t kTamanhoChavePublica = 32;
inline constexpr int kDigitosChave = 8;

// What the ID asks for, as the issuer reads it.
struct PedidoLiberacao {
    int empresa = 0;  // EMPRESA, 0..65535
    int mesAtual = 0; // the lock's month now, 0 = no lock
    int mesNovo = 0;  // the month asked for, 0 = remove the lock
    db::Date dia;     // the installation's day when the ID was drawn
};

// A drawn ID and the key that answers it. The key stays in memory; only the ID is shown.
struct DesafioLiberacao {
    std::string id;    // text form: groups of five characters of the base-32 alphabet
    std::string chave; // kDigitosChave digits
};

// The 32 bytes of a public key written as 64 hexadecimal digits (blanks around ignored);
// nullopt when the text is not one.
std::optional<std::string> lerChavePublica(std::string_view texto);
std::string hexadecimal(std::string_view bytes);

// Draws a key and seals it with the request for the public key (32 raw bytes). Throws
// std::invalid_argument when the public key or the request is out of range.
DesafioLiberacao CriarDesafio(std::string_view chavePublica, const PedidoLiberacao& pedido);

// Whether the typed key (blanks and hyphens ignored, leading zeros optional) is the drawn one.
bool ChaveConfere(std::string_view esperada, std::string_view digitada);

// ---- Shared with the issuing tool, which alone holds the private key -------------------------

// The ID's bytes from its text (case, blanks and hyphens ignored; O read as 0, I and L as 1);
// nullopt when it is not an ID of this version.
std::optional<std::string> lerIdLiberacao(std::string_view texto);
std::string textoIdLiberacao(std::string_view bytes);

// The ID's parts.
struct IdLiberacao {
    std::string efemera; // 32 bytes
    std::string selado;  // 9 bytes
    std::string conferencia; // 4 bytes
};
std::optional<IdLiberacao> partesIdLiberacao(std::string_view bytes);

// Opens the sealed request with the X25519 shared secret between the ephemeral key and the
// public key `destinatario`. nullopt when the check fails (an ID copied wrong, or another key
// pair). Returns the request and the key.
struct ConteudoLiberacao {
    PedidoLiberacao pedido;
    std::string chave;
};
std::optional<ConteudoLiberacao> abrirPedidoLiberacao(std::string_view segredoCompartilhado,
                                                      std::string_view destinatario, const IdLiberacao& id);

} // namespace voral::sequences
