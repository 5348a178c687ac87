#pragma once
// The entities of the municipality (TABEMPRESA) as every window, run and command reads them:
// one look-up, one way to read an entity number typed or picked by the user.
#include "db/Firebird.h"

#include <optional>
#include <string>
#include <vector>

namespace voral::shell {

struct Entidade {
    int empresa = 0;       // EMPRESA, the accounting product's code
    std::string nome;
    std::string idPessoa;  // CODAUDESP, the court's code (trimmed; empty when not filled in)
    std::string tipo;      // TIPO (trimmed)
    std::string cgc;       // CGC as stored
    bool minha = false;    // the entity of this database's CADCLI

    // "001".
    std::string numero() const;
    // "001 - NAME", as the entity boxes show it.
    std::string rotulo() const;
};

// The entity number of a text typed or picked by the user: "1", "001" or "001 - NAME" give
// "001". Anything else ("1-2", "abc", "1234") throws std::invalid_argument with a Portuguese
// message.
std::string numeroEntidade(const std::string& texto);

// The warning of an entity without the court's code.
std::string mensagemSemCodigoTce(const Entidade& e);

class Entidades {
public:
    explicit Entidades(db::Connection& conexao) : con_(conexao) {}

    // Every entity, by EMPRESA.
    std::vector<Entidade> todas() const;
    // The entity of a number (as numeroEntidade reads it); nothing when there is none.
    std::optional<Entidade> porNumero(const std::string& texto) const;
    // As porNumero, but a missing entity throws std::invalid_argument ("Entidade não
    // encontrada: 001.").
    Entidade exigir(const std::string& texto) const;
    // The first entity of the list without the court's code; nothing when all have one.
    static const Entidade* semCodigoTce(const std::vector<Entidade>& lista);

private:
    db::Connection& con_;
};

} // namespace voral::shell
