#pragma once
// Pieces shared by the family files of the sequence update engine: the refusal of a pre-check,
// checks of the run parameters that reach the SQL text, SQL fragments the selections repeat,
// rows read by column name, and the skeleton of the families that rebuild a PR_ table.
#include "db/Firebird.h"
#include "db/Value.h"
#include "sequences/UDmAtualiza.h"
#include "shell/Texto.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace voral::sequences {

// A pre-check refused: its warning, and whether the whole run ends after it (otherwise the
// run goes on with the next family). The engine rolls the family back and shows the warning.
class Recusa : public std::runtime_error {
public:
    Recusa(const std::string& aviso, bool abortar) : std::runtime_error(aviso), abortar_(abortar) {}
    bool abortar() const { return abortar_; }

private:
    bool abortar_;
};

namespace detail {

// The month and year texts reach the SQL as text only after these checks; everything else is
// bound.
inline std::string mesValido(const std::string& mes) {
    if (mes.size() != 2 || !texto::soDigitos(mes)) throw std::invalid_argument("Mês inválido: \"" + mes + "\".");
    return mes;
}
inline int anoValido(const std::string& ano) {
    if (ano.size() != 4 || !texto::soDigitos(ano)) throw std::invalid_argument("Exercício inválido: \"" + ano + "\".");
    return std::stoi(ano);
}

// First day of month `mes` of `ano`; month 13 is January of the next year.
inline db::Date primeiroDia(int ano, int mes) { return mes > 12 ? db::Date{ano + 1, 1, 1} : db::Date{ano, mes, 1}; }
inline db::Value inicioDoDia(const db::Date& d) { return db::Timestamp{d, {}}; }

// A date as an SQL literal ('2025-03-01'), which the server reads in the column's own type.
inline std::string literal(const db::Date& d) { return "'" + d.iso() + "'"; }

// The month of the run on a date column: the EXTRACT conditions, and beside them the same
// month as a range of dates, which an index on the column (or on a key that ends with it) can
// serve instead of a scan of the whole year.
inline std::string doMes(const std::string& coluna, int ano, int mes) {
    return " EXTRACT(MONTH FROM " + coluna + ") = " + std::to_string(mes) + " AND EXTRACT(YEAR FROM " + coluna +
           ") = " + std::to_string(ano) + " AND " + coluna + " >= " + literal(primeiroDia(ano, mes)) + " AND " +
           coluna + " < " + literal(primeiroDia(ano, mes + 1)) + " ";
}
// The year's months before `mes`, the same way.
inline std::string mesesAnteriores(const std::string& coluna, int ano, int mes) {
    return " EXTRACT(YEAR FROM " + coluna + ") = " + std::to_string(ano) + " AND EXTRACT(MONTH FROM " + coluna +
           ") < " + std::to_string(mes) + " AND " + coluna + " >= " + literal(primeiroDia(ano, 1)) + " AND " + coluna +
           " < " + literal(primeiroDia(ano, mes)) + " ";
}

// Budget expense: the allocation is in the budget, or is an extra-budget allocation on 3211.
inline std::string despesa(const std::string& c) {
    return " (" + c + ".EXTRA = 'N' OR (" + c + ".EXTRA = 'S' AND " + c + ".BALCO LIKE '3211%')) ";
}
// A document with its ".", "-" and "/" removed.
inline std::string digitosSql(const std::string& expr) {
    return "REPLACE(REPLACE(REPLACE(" + expr + ", '.', ''), '-', ''), '/', '')";
}
// The month of a date as two digits.
inline std::string mes2(const std::string& data) {
    return "LPAD(CAST(EXTRACT(MONTH FROM " + data + ") AS VARCHAR(2)), 2, '0')";
}

} // namespace detail

// The columns of a selection by name (upper case, as the server names them).
class Colunas {
public:
    Colunas() = default;
    explicit Colunas(const std::vector<db::Column>& cs);
    explicit Colunas(const std::vector<std::string>& nomes);
    std::size_t indice(std::string_view nome) const; // throws std::out_of_range naming the column
    std::size_t size() const { return nomes_.size(); }
    const std::string& nome(std::size_t i) const { return nomes_[i]; }

private:
    std::vector<std::string> nomes_;
    std::unordered_map<std::string, std::size_t> indice_;
};

// One selected row, read by column name.
class Linha {
public:
    Linha(const std::vector<db::Value>& valores, const Colunas& colunas) : v_(&valores), c_(&colunas) {}
    const db::Value& operator[](std::string_view coluna) const { return (*v_)[c_->indice(coluna)]; }

private:
    const std::vector<db::Value>* v_;
    const Colunas* c_;
};

// A selection read whole.
struct Selecao {
    Colunas colunas;
    std::vector<std::vector<db::Value>> linhas;

    static Selecao ler(db::Transaction& tr, const std::string& sql, const std::vector<db::Value>& p = {});
    std::size_t size() const { return linhas.size(); }
    Linha operator[](std::size_t i) const { return Linha(linhas[i], colunas); }
};

// Sorts the rows by the columns of `ordem`, then by every column, so that the order of rows
// the family computed never depends on the server's.
void ordenar(Selecao& s, const std::vector<std::string>& ordem);

// One column of the rows a family inserts: its name in the table and how its value comes from
// the selected row and the row's number.
struct Coluna {
    std::string destino;
    std::function<db::Value(const Linha&, int numero)> valor;
};
// The selected column of the same name.
inline Coluna copia(const std::string& nome) {
    return {nome, [nome](const Linha& l, int) { return l[nome]; }};
}
// The selected column `origem`, written as `destino`.
inline Coluna copia(const std::string& destino, const std::string& origem) {
    return {destino, [origem](const Linha& l, int) { return l[origem]; }};
}
inline Coluna fixo(const std::string& destino, db::Value v) {
    return {destino, [v = std::move(v)](const Linha&, int) { return v; }};
}
inline Coluna numero(const std::string& destino) {
    return {destino, [](const Linha&, int n) { return db::Value(n); }};
}

// A family that rebuilds the entity's rows of one PR_ table from the month of the run on:
// deletion, first number, selection and one INSERT per selected row. Its key, procedure and
// table come from its registry entry; TDmAtualiza::numerarTabela runs it inside the family's
// transaction.
struct FamiliaTabela {
    std::string apagar;            // deletion of the rows about to be rebuilt
    std::vector<db::Value> pApagar;
    std::string proximo;           // first number when PR_SEQGERENCIA has none (already + 1)
    std::vector<db::Value> pProximo;
    std::string selecao;           // the month's rows, in numbering order
    std::vector<db::Value> pSelecao;
    bool registrar = true;         // log the selection to the SQL memo
    std::string observacao;        // the remark logged above it; "" for "-- Salva na tabela <table>"
    // When set, the rows are these instead of the selection's (computed by the family after
    // reading the selection itself); they are numbered in their order.
    std::function<Selecao(db::Transaction&)> linhas;
    std::vector<Coluna> gravar;    // the columns of the INSERT
};

// The usual rebuild of a family whose table keeps ANO and IDPESSOA and numbers CODIGO: the month
// and the later ones are deleted, and numbers go on from the earlier months of the year. The month
// is the column MES, or what `mesDaLinha` says for a table that keeps only the date.
inline void porMesDaEntidade(FamiliaTabela& f, const std::string& tabela, const db::Value& mes, const db::Value& ano,
                             const std::string& idPessoa, const std::string& mesDaLinha = "MES") {
    f.apagar = "DELETE FROM " + tabela + " WHERE " + mesDaLinha + " >= ? AND ANO = ? AND IDPESSOA = ?";
    f.pApagar = {mes, ano, idPessoa};
    f.proximo = "SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM " + tabela + " WHERE " + mesDaLinha +
                " < ? AND ANO = ? AND IDPESSOA = ?";
    f.pProximo = {mes, ano, idPessoa};
}

} // namespace voral::sequences
