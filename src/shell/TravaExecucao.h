#pragma once
// One remittance or one numbering per entity at a time, across workstations: a run holds a
// row lock on the entity's row of PR_REMESSA_EXECUCAO for as long as it lasts. A second run
// is refused at once, before it touches any file or row of the first.
#include "db/Firebird.h"

#include <stdexcept>
#include <string>

namespace voral::shell {

inline constexpr const char* kMsgOutraEstacaoExecutando =
    "Outra estação está gerando a remessa ou atualizando as sequências desta entidade. Aguarde o término e execute "
    "novamente.";

class OutraEstacaoExecutando : public std::runtime_error {
public:
    OutraEstacaoExecutando() : std::runtime_error(kMsgOutraEstacaoExecutando) {}
};

// Whether a database error means that another transaction holds the row.
bool eConflitoDeTrava(long gdsCode);

// Creates a table of this system when the database does not have it yet (the accounting
// product's databases come without them). `ddl` is one or more statements separated by ";".
void garantirTabela(db::Connection& con, const std::string& tabela, const std::string& ddl);

class TravaExecucao {
public:
    // Takes the lock of the entity `empresa`; throws OutraEstacaoExecutando when another run
    // holds it.
    TravaExecucao(db::Connection& con, int empresa, const std::string& estacao);
    ~TravaExecucao();
    TravaExecucao(const TravaExecucao&) = delete;
    TravaExecucao& operator=(const TravaExecucao&) = delete;

private:
    db::Transaction tr_;
};

} // namespace voral::shell
