#pragma once
// A generator described like its layout table: the file, its progress title, its query, its
// fields (source, kind, width) and, where the layout asks for them, its look-ups, its record
// rules and its sent marks. The engine's record loop does the rest (Motor.cpp).
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "db/Value.h"
#include "generation/Parametros.h"
#include "shell/Ret.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voral::validation {
class RegrasTMSG;
class LinhaRegra;
} // namespace voral::validation

namespace voral::generation {

using shell::TipoCampo;
class TDmGerar;
class ContextoArquivo;

// The current record as the hooks and computed fields see it: the query's columns plus values
// that look-ups put beside it (which win over a column of the same name).
class Registro {
public:
    // Positions of the columns asked for by name, kept by the record loop for the whole query.
    using Posicoes = std::vector<std::pair<std::string, int>>;
    // Values set by look-ups; the record loop keeps one for the whole query and reuses its
    // room from row to row.
    struct Definidos {
        std::vector<std::pair<std::string, db::Value>> itens;
        std::size_t n = 0;
    };
    explicit Registro(const db::Cursor& c, Posicoes* posicoes = nullptr, Definidos* definidos = nullptr)
        : cursor_(&c), posicoes_(posicoes), extras_(definidos ? definidos : &proprios_) {
        extras_->n = 0;
    }
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;
    // Case-insensitive; throws db::FbError for a name the record does not have.
    const db::Value& operator[](std::string_view nome) const;
    bool tem(std::string_view nome) const;
    void definir(const std::string& nome, db::Value v);
    bool temDefinidos() const { return extras_->n > 0; }
    const db::Value* definido(std::string_view nome) const;
    const db::Cursor& cursor() const { return *cursor_; }
    std::string texto(std::string_view nome) const { return (*this)[nome].asString(); }
    int linha = 0; // line of the file the record becomes (the engine's SEQ)

private:
    const db::Value& coluna(std::string_view nome) const;

    const db::Cursor* cursor_;
    Posicoes* posicoes_;
    Definidos proprios_;
    Definidos* extras_;
};

struct Campo {
    std::string coluna;                      // column of the query, or name set by a look-up
    TipoCampo tipo = TipoCampo::Livre;
    int tamanho = 0;
    // A value computed from the run and the record instead of a column (constants, run
    // parameters).
    std::function<db::Value(const ParametrosGeracao&, const Registro&)> valor = {};
    // A part of the column's text: `fatiaTamanho` characters from position `fatiaInicio`
    // (1-based); empty when the text is shorter (the levels of a code).
    int fatiaInicio = 0;
    int fatiaTamanho = 0;
};

// A query and the values bound to its "?" (anything that came from data or from a person).
struct Consulta {
    std::string sql;
    std::vector<db::Value> params;
    Consulta() = default;
    Consulta(std::string s, std::vector<db::Value> p = {}) : sql(std::move(s)), params(std::move(p)) {}
    Consulta(const char* s) : sql(s) {}
};

// A source row marked as sent when its line is written: `UPDATE tabela SET coluna = 'S' WHERE
// chave = <campo of the record>`, in the run's transaction, so it lands only with a good
// remittance. The remittance's ledger keeps every mark it made.
struct MarcaEnviado {
    std::string tabela;
    std::string chave;
    std::string campo;
    std::string coluna = "ENVIADO_TCE";
};

// The sequence numbering a file is written from. When the file comes out without a line while
// the month has source rows (`fonte` returns a row), the family did not run for the month: the
// file fails with a finding that says so, instead of going out empty.
struct Numeracao {
    std::string familia; // caption of the family in the sequence update window
    std::function<Consulta(const ParametrosGeracao&)> fonte;
};

// A record rule of the validation module: true when it logged a finding.
using RegraRegistro = std::function<bool(validation::RegrasTMSG&, const validation::LinhaRegra&)>;

struct Gerador {
    std::string arquivo;  // the layout file's name; the file is this name with ".txt"
    std::string titulo;   // progress title
    // When it answers false the file does not exist for this run (no file, no result row).
    std::function<bool(const ParametrosGeracao&)> gerarSe = {};
    std::function<Consulta(const ParametrosGeracao&)> consulta = {};
    std::vector<Campo> campos = {};
    // Look-ups and derived values, before the fields are formatted.
    std::function<void(ContextoArquivo&, Registro&)> preparar = {};
    // The shared record rule of the file, judged on every record.
    RegraRegistro regra = {};
    // The file's own checks of a record: true when they logged a finding that fails the file.
    std::function<bool(ContextoArquivo&, const Registro&)> regras = {};
    std::optional<MarcaEnviado> marca = {};
    std::optional<Numeracao> numeracao = {};
    // A file that the layout defines but the system never fills: empty, status 2.
    bool vazio = false;
    // Lines that end with their last value, without the closing "|".
    bool semBarraFinal = false;
    // A file of its own shape (several queries, several passes), built from the context's
    // pieces (ContextoArquivo::laco, ::escreverLinha).
    std::function<void(ContextoArquivo&)> corpo = {};
};

// What a generator's hooks work with while its file is being written. Built when the file
// opens; the statements it prepares live until the file closes.
class ContextoArquivo {
public:
    ContextoArquivo(TDmGerar& motor, const Gerador& gerador);
    ~ContextoArquivo();
    ContextoArquivo(const ContextoArquivo&) = delete;
    ContextoArquivo& operator=(const ContextoArquivo&) = delete;

    const ParametrosGeracao& p;
    const Gerador& gerador() const { return g_; }
    const std::string& arquivo() const { return g_.arquivo; }
    db::Transaction& tr();
    // The line the next record becomes.
    int linha() const;

    // A finding that fails the file.
    void erro(const std::string& descricao, int linha, const std::string& resolver);
    // A finding noted in the log that does not fail the file.
    void nota(const std::string& descricao, int linha, const std::string& resolver);
    bool comErro() const { return erro_; }
    void marcarErro() { erro_ = true; }
    // A finding that fails the file even when it has no line (its status shows the error, not
    // "no records").
    void erroDoArquivo(const std::string& descricao, const std::string& resolver);
    bool erroSemLinhas() const { return erroSemLinhas_; }

    // A statement prepared once for this file.
    db::Statement& comando(const std::string& sql);
    // A look-up dataset read once per run and shared by the files that name it.
    db::Dataset& dados(const std::string& nome, const std::function<db::Dataset(TDmGerar&)>& abrir);
    // The object `criar` makes, made once per run and kept for it (TDmGerar::Objeto).
    template <class T>
    T& objeto(std::shared_ptr<T> (*criar)(TDmGerar&));
    // Runs a shared record rule on the record; true when it logged a finding.
    bool aplicar(const RegraRegistro& regra, const Registro& r);
    validation::RegrasTMSG& regras();

    // The standard record loop over `consulta` with the description's fields and hooks;
    // returns the number of lines written.
    int laco(const Consulta& consulta);
    // Writes one line of already formatted fields.
    void escreverLinha(const std::vector<std::string>& campos);
    // Marks a source row as sent (see MarcaEnviado).
    void marcar(const MarcaEnviado& m, const db::Value& chave);
    int registros() const { return registros_; }
    // For a file of its own shape whose lines do not each stand for a row read (fixed lines
    // filled from a query): the rows the query gave, which decide whether the file is empty.
    void registrosLidos(int n) { registros_ = n; }

    TDmGerar& motor() { return motor_; }

private:
    friend class TDmGerar;
    TDmGerar& motor_;
    const Gerador& g_;
    bool erro_ = false;
    bool erroSemLinhas_ = false;
    int registros_ = 0;
    std::map<std::string, db::Statement> comandos_;
};

// Every generator written so far, by file name.
const std::map<std::string, Gerador>& geradores();

} // namespace voral::generation

#include "generation/DmGeraArquivos.h"

namespace voral::generation {

template <class T>
T& ContextoArquivo::objeto(std::shared_ptr<T> (*criar)(TDmGerar&)) {
    return motor_.Objeto<T>(criar);
}

} // namespace voral::generation
