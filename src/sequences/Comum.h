#pragma once
// Small pieces shared by the files of the sequence update engine: checks of the run parameters
// that reach the SQL text, and the description of a family that rebuilds one PR_ table.
#include "db/Firebird.h"
#include "db/Value.h"
#include "shell/Texto.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace voral::sequences {

namespace detail {

using texto::aparar;
using texto::soDigitos;

// The month texts reach the SQL as text only after this check; everything else is bound.
inline std::string mesValido(const std::string& mes) {
    if (mes.size() != 2 || !soDigitos(mes)) throw std::invalid_argument("Mês inválido: \"" + mes + "\".");
    return mes;
}

} // namespace detail

// A family that rebuilds the entity's rows of one PR_ table from the month of the run on:
// pre-check, deletion, first number, selection and one INSERT per selected row, all inside the
// family's transaction (TDmAtualiza::familiaTabela runs it).
struct FamiliaTabela {
    std::string procedimento; // ATUALIZA_..., the name logged with the selection
    std::string progresso;    // caption of the progress display
    std::string chave;        // PR_SEQGERENCIA.TABELA
    std::string tabela;       // the table rebuilt; "" when the selection is not logged
    // Warning of a refusing pre-check ("" lets the family run) and whether it ends the run.
    std::function<std::string(db::Transaction&)> preCheck;
    bool abortaRun = false;
    std::string apagar;                  // deletion of the rows about to be rebuilt
    std::vector<db::Value> pApagar;
    std::string proximo;                 // first number when PR_SEQGERENCIA has none (already + 1)
    std::vector<db::Value> pProximo;
    std::string selecao;                 // the month's rows, in numbering order
    std::vector<db::Value> pSelecao;
    std::string inserir;                // prepared once, executed per row
    // Values of the INSERT for one selected row and its number.
    std::function<std::vector<db::Value>(const std::vector<db::Value>& linha, int numero)> valores;
};

} // namespace voral::sequences
