#pragma once
// The sent marks (ENVIADO_TCE) of the six registers that the remittance sends once: each
// register read into an in-memory dataset, its marks toggled row by row or over the rows
// shown, the filters of its two boxes, and the save of every pending change in one
// transaction. Nothing here draws: the window and `voral enviados` sit on it.
//
// A save writes each changed row by the values it had when read, bound; a row that someone
// else changed or removed meanwhile refuses the whole save (rolled back, nothing written), and
// the changes stay pending in the dataset for another try or a cancel.
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace voral::envio {

extern const char* const kMsgSalvo;          // "Alteração Salva Com Sucesso!"
extern const char* const kMsgMarcarTodos;    // the question before marking every row shown
extern const char* const kMsgMarcando;       // "Marcando/Desmarcando Registros."
extern const char* const kMsgDescartar;      // question before pending changes are dropped

// How a filter box compares its text with its field. Every comparison ignores case and
// accents, and every typed character is literal except where said.
enum class Comparacao {
    Contem,    // the text anywhere in the field
    Prefixo,   // the field starts with the text
    Igual,     // the field is the text (blanks around both ignored)
    Numero,    // the field is the number typed; a text that is not a whole number shows no row
    Categoria, // prefix where each blank of the box is any one character; a box without a
               // digit (the empty mask ". .  .  .") adds no condition
};

struct CaixaFiltro {
    std::string nome = {};   // EdDesc, EdConta, ...
    std::string rotulo = {}; // "Descrição"
    std::string campo = {};  // field compared
    Comparacao comparacao = Comparacao::Contem;
    bool maiusculas = false; // the box keeps its text in upper case
    std::string mascara = {}; // input mask of the box ("" for none)
    int maximo = 0;          // characters the box takes (0: no limit)
};

struct ColunaGrade {
    std::string campo = {};
    std::string titulo = {};
    int largura = 0;       // pixels; 0 lets the grid decide
    bool visivel = true;   // loaded but not shown when false
};

// One register of the window: a tab, and a table for `voral enviados --tabela`.
struct Registro {
    std::string nome;         // command-line name: plano, receita, projativ, ...
    std::string aba;          // caption of its tab
    std::string filtro;       // name of its filter procedure (PLANO_FILTRO, ...)
    std::string tabela;       // table written
    std::string sql;          // query that loads it
    std::vector<std::string> chave;      // columns that name a row (unique in the table)
    std::vector<std::string> escritas;   // columns a save writes
    // Columns that find the row being written, by their values as read; empty: every column
    // read (the query reads only the table's own columns then).
    std::vector<std::string> localizar;
    std::vector<ColunaGrade> colunas;    // the grid, "Enviado?" first
    CaixaFiltro caixas[2];               // the name box first, then the code box
    bool ordenavel = false;              // a click on a column title orders the rows
    std::string campoEntidade;           // field holding the entity (EMPRESA); "" when none
    std::string campoDescricao;          // field that describes a row in listings
};

// The six registers, in the order of the tabs.
const std::vector<Registro>& registros();
// By command-line name (any case); nullptr when none is.
const Registro* registroPorNome(std::string_view nome);

// A save that wrote nothing: the whole transaction was rolled back. The text says which row
// and why; `causa` is the database's error when there was one.
class GravacaoRecusada : public std::runtime_error {
public:
    GravacaoRecusada(const std::string& texto, std::exception_ptr causa = {})
        : std::runtime_error(texto), causa_(std::move(causa)) {}
    const std::exception_ptr& causa() const { return causa_; }

private:
    std::exception_ptr causa_;
};

// A value a cell cannot take ("Seq. TCE" typed with letters).
class ValorInvalido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The flag as a person reads it: "S" is sent, anything else (null included) is not.
bool enviado(const db::Value& v);

// Whether `valor` passes the box's comparison with `texto` (a blank box always passes).
bool passa(Comparacao c, std::string_view valor, std::string_view texto);

class TabelaEnvio {
public:
    TabelaEnvio(db::Connection& conexao, const Registro& registro);
    TabelaEnvio(const TabelaEnvio&) = delete;
    TabelaEnvio& operator=(const TabelaEnvio&) = delete;

    const Registro& registro() const { return reg_; }
    db::Dataset& Cds() { return cds_; }
    const db::Dataset& Cds() const { return cds_; }
    bool Aberto() const { return cds_.active(); }

    // Reads the rows anew: pending changes are dropped; the filter stays.
    void Abrir();
    // Drops the pending changes and reads the rows anew ("Cancela&r").
    void Cancelar() { Abrir(); }
    // Whether changes wait for a save.
    bool Pendente() const;

    // Toggles the current row's flag: 'S' becomes 'N', anything else 'S'.
    void Alternar();
    // Sets the flag of every row shown (the filtered ones only) to 'S' or 'N'; `aguarde`
    // follows the rows. Returns how many rows were shown.
    int MarcarTodos(bool marcar, const shell::Aguarde& aguarde = {});
    // "Seq. TCE" typed on the creditor-account register: empty clears it; a text that is not
    // a whole number throws ValorInvalido and changes nothing.
    void DefinirSeq(const std::string& texto);

    // The two boxes' texts, in the order of registro().caixas; kept across reloads.
    void Filtrar(const std::string& caixa1, const std::string& caixa2);
    // Only the rows of this entity (EMPRESA); nothing for all. Ignored by registers without one.
    void FiltrarEntidade(std::optional<int> empresa);

    // Writes every pending change in one transaction and commits it. On failure nothing is
    // written, the changes stay pending and GravacaoRecusada says which row and why.
    // Returns how many rows were written; `aguarde` follows the changes.
    int Gravar(const shell::Aguarde& aguarde = {});

    // The key of the current row as `voral enviados` prints it (columns joined by ":").
    std::string ChaveAtual() const;
    // "Receita 1112.01.0", "Banco 001, Agência 0612-3, ..." for messages.
    std::string DescreverLinha(const std::vector<db::Value>& valores) const;
    // Moves to the row of this key (as ChaveAtual gives it) among the rows shown.
    bool IrParaChave(const std::string& chave);

private:
    void aplicarFiltro();
    std::string chaveDe(const std::vector<db::Value>& valores) const;

    db::Connection& con_;
    const Registro& reg_;
    db::Dataset cds_;
    std::string textos_[2];
    std::optional<int> empresa_;
};

} // namespace voral::envio
