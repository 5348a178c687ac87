#pragma once
// The application-wide exception handler: turns any exception that ended an operation into
// the Portuguese box the user sees.
#include "shell/TrataErros.h"

#include <exception>
#include <string>

namespace voral::shell {

enum class TipoErro {
    ClienteBanco,   // error reported by the database client library (carries its code)
    Dataset,        // error of the in-memory dataset and field layer
    Conversao,      // text that is not a valid number or date
    AcessoInvalido, // invalid memory access
    Outro,
};

struct ErroApp {
    TipoErro tipo = TipoErro::Outro;
    std::string mensagem;
    long codigo = 0; // database client error code; only for ClienteBanco
};

// Which kind of error an exception is.
ErroApp classificar(const std::exception& e);

// The first rule that matches decides. `depuradorAtivo`: an invalid access is only shown
// to someone who can debug it.
Traducao AppException(const ErroApp& e, bool depuradorAtivo = false);

// The reason, in Portuguese, of a database file the engine could not open, from its I/O error
// text ('I/O error during "open" operation for file ... -No such file or directory').
std::string motivoFalhaAbertura(const std::string& msg);

// Database client error by its code. Unknown codes give no box (tratado = false).
Traducao TrataErroIB(long codigo, const std::string& msg);

} // namespace voral::shell
