#pragma once
// The issuing side of the release key, for support only: this code and the private key never
// ship with the program. It makes the key pair and reads an "ID de Liberação" with the
// private key, giving back the request it carries and the key that answers it.
#include "sequences/ChaveLiberacao.h"

#include <string>
#include <string_view>

namespace voral::chave {

struct ParDeChaves {
    std::string privadaPem; // PKCS#8 PEM of the X25519 private key
    std::string publica;    // the 32 raw bytes of the public key
};
ParDeChaves GerarPar();

// The public key of a private key in PEM. Throws std::invalid_argument (Portuguese) when the
// text is not an X25519 private key.
std::string PublicaDe(std::string_view privadaPem);

// Reads the ID with the private key. Throws std::invalid_argument (Portuguese) when the ID is
// malformed, was copied wrong or was made for another key pair.
sequences::ConteudoLiberacao Liberar(std::string_view privadaPem, std::string_view id);

} // namespace voral::chave
