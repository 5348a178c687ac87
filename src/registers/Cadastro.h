#pragma once
// What the register windows share: a dataset over one table whose edited row is written back
// by its key in one transaction, the failure messages of a save, and the comparisons of their
// search boxes (case and accents ignored, every typed character literal).
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "shell/Funcoes.h"
#include "shell/Entidades.h"
#include "shell/Ports.h"
#include "shell/Texto.h"
#include "shell/TrataErros.h"

#include <cstdint>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace voral::registers {

extern const char* const kMsgErroGravar;         // "Erro ao Gravar o Registro!"
extern const char* const kMsgErroExcluir;        // "Erro ao Excluir o Registro!"
extern const char* const kMsgSalvoSucesso;       // "Salvo com sucesso!"
extern const char* const kMsgConfirmaExclusao;   // "Confirma a Exclusão do Registro Selecionado?"
extern const char* const kMsgNaoExcluiEnviado;   // a row already written to a remittance
extern const char* const kMsgDescartarEdicao;    // question before unsaved edits are dropped
extern const char* const kMsgNadaParaLocalizar;  // "Não existe registro para localizar!"

// A row that a save or a deletion expected and did not find: another workstation changed or
// removed it since it was read.
class RegistroAusente : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rule of the register refused the change; the message is the user's.
class Recusado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a dataset's row goes back to its table.
struct Tabela {
    std::string nome;                 // the table written
    std::vector<std::string> chave;   // columns that locate the row
    std::vector<std::string> colunas; // columns written (the key among them when it may change)
    // Locates the row by the key and by every written column's value as read, so that a row
    // another workstation changed meanwhile is not overwritten.
    bool porTodosOsValores = false;
};

// Statements of one table over one dataset's fields, prepared on first use in a transaction.
class Escrita {
public:
    Escrita(const Tabela& tabela, const db::Dataset& ds);
    void inserir(db::Transaction& tr, const std::vector<db::Value>& valores);
    // Throws RegistroAusente when no row has the values as read.
    void atualizar(db::Transaction& tr, const std::vector<db::Value>& valores, const std::vector<db::Value>& lidos);
    void excluir(db::Transaction& tr, const std::vector<db::Value>& lidos);
    // Every pending change of the dataset's log, in the order made.
    void aplicar(db::Transaction& tr, const db::Dataset& ds);

private:
    std::vector<db::Value> de(const std::vector<int>& campos, const std::vector<db::Value>& linha) const;
    std::vector<db::Value> localizar(const std::vector<db::Value>& lidos) const;

    Tabela t_;
    std::vector<int> chave_, colunas_;
    std::string sqlInsert_, sqlUpdate_, sqlDelete_;
};

// The box of a save or deletion that failed: the translation of the error (when `consulta`
// is given) and `mensagem`, which then carries the reason too when there is no translation.
void mostrarFalha(shell::MessagePort& msg, shell::ConsultaParametros* consulta, const std::exception& e,
                  const std::string& mensagem);

// Runs `trabalho` in one transaction and commits it. A failure rolls everything back, shows
// why (mostrarFalha) and answers false; a refusal of a rule (Recusado) shows only its text.
bool emTransacao(db::Connection& con, shell::MessagePort& msg, shell::ConsultaParametros* consulta,
                 const std::function<void(db::Transaction&)>& trabalho, const std::string& mensagemErro = kMsgErroGravar);

// A text as the search boxes compare it: accents removed, upper case.
std::string chaveBusca(std::string_view texto);
// Whether `texto` contains / starts with what was typed, case and accents ignored.
bool contem(std::string_view texto, std::string_view busca);
bool comecaCom(std::string_view texto, std::string_view busca);

// PESQUISA over a column of the accounting database, blind to accents as well: the column is
// compared through the Portuguese collation of its Windows-1252 text. Values are bound.
shell::Filtro pesquisaSemAcento(std::string_view coluna, std::string_view texto);

// A whole number typed or read as text (texto::inteiro, in the width a db::Value holds).
inline std::optional<std::int64_t> inteiroDe(std::string_view t) {
    const auto n = texto::inteiro(t);
    if (!n) return std::nullopt;
    return static_cast<std::int64_t>(*n);
}

// A date field that holds nothing (null, or one of the empty-date texts).
bool dataVazia(const db::Value& v);
// The date typed in a date box ("dd/mm/aaaa"); null for an empty box. Throws
// db::ConversionError ("Data inválida, favor redigitá-la.") for anything else.
db::Value lerData(std::string_view texto);

// The entity whose court code (TABEMPRESA.CODAUDESP) is `idPessoa`; nothing when none is.
std::optional<shell::Entidade> entidadeDoTce(db::Connection& con, std::int64_t idPessoa);
// The court code of this database's own entity; 0 when it has none.
std::int64_t idPessoaPadrao(db::Connection& con);
// The lock of the entity of court code `idPessoa`: the last day of the last month a
// remittance already went out for. Nothing when the entity is not locked.
std::optional<db::Date> travaDoTce(db::Transaction& tr, std::int64_t idPessoa);

// Base of the register engines: a dataset over one table, its row in edit or insert, and the
// save of that row by its key in one transaction.
class CadastroTabela {
public:
    CadastroTabela(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta,
                   Tabela tabela);
    virtual ~CadastroTabela() = default;
    CadastroTabela(const CadastroTabela&) = delete;
    CadastroTabela& operator=(const CadastroTabela&) = delete;

    db::Dataset& Cds() { return cds_; }
    const db::Dataset& Cds() const { return cds_; }
    bool Editando() const;
    bool Inserindo() const { return cds_.state() == db::DatasetState::Insert; }
    bool Vazio() const { return !cds_.active() || cds_.isEmpty(); }
    // The current row's values as read, before the edit in progress.
    const std::vector<db::Value>& Lidos() const { return lidos_; }

    // Drops the edit in progress; the dataset shows what the database holds.
    virtual void Cancelar();

protected:
    void abrir(const std::string& sql, const std::vector<db::Value>& params = {});
    void novaLinha();
    void editarLinha();
    // Writes the row in edit (insert, or update located by the values read) in one
    // transaction, with `antes` and `depois` in the same transaction. On success the row is
    // posted and becomes the value read; on failure the edit stays as the user typed it
    // (fields set by `antes` are restored) and the reason is shown.
    bool gravar(const std::function<void(db::Transaction&)>& antes = {},
                const std::function<void(db::Transaction&)>& depois = {});
    // Deletes the current row (with `antes` in the same transaction); the dataset loses it
    // only when the deletion committed.
    bool excluirAtual(const std::function<void(db::Transaction&)>& antes = {},
                      const std::string& mensagemErro = kMsgErroExcluir);

    db::Connection& con_;
    shell::MessagePort& msg_;
    shell::ConsultaParametros* consulta_;
    Tabela tabela_;
    db::Dataset cds_;
    std::vector<db::Value> lidos_;
};

} // namespace voral::registers
