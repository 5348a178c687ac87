#pragma once
// Queries of remittance files that a check reads too. A check that judges a file's records
// must select exactly the file's rows in the file's order, so that what it reports as line N
// is line N of the file; file and check therefore share one text.
#include <string>

namespace voral::validation {

// The commitments of "DetalheEmpenho": budget commitments (extra-budgetary lines have no
// detail) with a positive amount, of the month and year, of the entity, one row per
// commitment, ordered by date and number. `mes` is the month with or without its quotes
// ("'03'" or "03"), `ano` four digits, `idpessoa` the entity's court code (digits); anything
// else throws std::invalid_argument.
std::string ConsultaDetalheEmpenho(const std::string& mes, const std::string& ano, const std::string& idpessoa);

} // namespace voral::validation
