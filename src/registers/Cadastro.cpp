/*
 * Turns a dataset's edited row into INSERT, UPDATE and DELETE statements for one table, and runs
 * each save or deletion inside one transaction that either commits or shows why it failed.
 * CadastroTabela holds the dataset and lidos_, the row's values captured when the edit began;
 * gravar and excluirAtual build an Escrita from the table description and those values, and post
 * or delete the row in the dataset only after the commit. The search helpers compare texts after
 * removing accents and converting to upper case, and the entity helpers read court codes and locks
 * from the database.
 */
#include "registers/Cadastro.h"

#include "db/Encoding.h"
#include "db/Errors.h"
#include "db/QueryDataset.h"
#include "shell/Texto.h"

#include <algorithm>

namespace voral::registers {

const char* const kMsgErroExcluir = "Erro ao Excluir o Registro!";
const char* const kMsgSalvoSucesso = "Salvo com sucesso!";
const char* const kMsgConfirmaExclusao = "Confirma a Exclusão do Registro Selecionado?";
const char* const kMsgNaoExcluiEnviado =
    "Registro não pode ser excluído!\rRegistro já foi gravado em arquivo gerado para validação.";
const char* const kMsgDescartarEdicao = "Há alterações não confirmadas neste registro.\rDeseja descartá-las?";
const char* const kMsgNadaParaLocalizar = "Não existe registro para localizar!";

namespace {

// Field positions in the order of `nomes`, each resolved by ds.requireField, so Escrita's
// parameter lists follow the column order of Tabela.
std::vector<int> indices(const db::Dataset& ds, const std::vector<std::string>& nomes) {
    std::vector<int> r;
    for (const auto& n : nomes) r.push_back(ds.requireField(n));
    return r;
}

std::string juntar(const std::vector<std::string>& partes, const std::string& sep) {
    std::string r;
    // For example {"A","B"} with ", " gives "A, B"; an empty list gives an empty string.
    for (std::size_t i = 0; i < partes.size(); ++i) r += (i ? sep : "") + partes[i];
    return r;
}

} // namespace

// ---- Escrita ----

Escrita::Escrita(const Tabela& tabela, const db::Dataset& ds)
    : t_(tabela), chave_(indices(ds, tabela.chave)), colunas_(indices(ds, tabela.colunas)) {
    // Example: nome "T", chave {"ID"}, colunas {"ID","NOME"}, porTodosOsValores true gives "UPDATE
    // T SET ID = ?, NOME = ? WHERE ID = ? AND NOME IS NOT DISTINCT FROM ?"; IS NOT DISTINCT FROM
    // lets a column read as null match a null.
    std::vector<std::string> marcas(t_.colunas.size(), "?"), sets, onde;
    for (const auto& c : t_.colunas) sets.push_back(c + " = ?");
    for (const auto& c : t_.chave) onde.push_back(c + " = ?");
    if (t_.porTodosOsValores)
        for (const auto& c : t_.colunas)
            if (std::find(t_.chave.begin(), t_.chave.end(), c) == t_.chave.end())
                onde.push_back(c + " IS NOT DISTINCT FROM ?");
    sqlInsert_ = "INSERT INTO " + t_.nome + " (" + juntar(t_.colunas, ", ") + ") VALUES (" + juntar(marcas, ", ") + ")";
    sqlUpdate_ = "UPDATE " + t_.nome + " SET " + juntar(sets, ", ") + " WHERE " + juntar(onde, " AND ");
    sqlDelete_ = "DELETE FROM " + t_.nome + " WHERE " + juntar(onde, " AND ");
}

std::vector<db::Value> Escrita::de(const std::vector<int>& campos, const std::vector<db::Value>& linha) const {
    std::vector<db::Value> r;
    for (int i : campos) r.push_back(linha.at(static_cast<std::size_t>(i)));
    return r;
}

// Parameters in the same order as the WHERE clause built in the constructor: key values first,
// then each written column outside the key, in colunas order, all taken from the row as read.
std::vector<db::Value> Escrita::localizar(const std::vector<db::Value>& lidos) const {
    std::vector<db::Value> r = de(chave_, lidos);
    if (t_.porTodosOsValores)
        for (std::size_t i = 0; i < colunas_.size(); ++i)
            if (std::find(t_.chave.begin(), t_.chave.end(), t_.colunas[i]) == t_.chave.end())
                r.push_back(lidos.at(static_cast<std::size_t>(colunas_[i])));
    return r;
}

void Escrita::inserir(db::Transaction& tr, const std::vector<db::Value>& valores) {
    tr.execute(sqlInsert_, de(colunas_, valores));
}

void Escrita::atualizar(db::Transaction& tr, const std::vector<db::Value>& valores, const std::vector<db::Value>& lidos) {
    std::vector<db::Value> p = de(colunas_, valores);
    // SET parameters come first and the WHERE parameters follow, matching the placeholders of
    // sqlUpdate_.
    for (auto& v : localizar(lidos)) p.push_back(std::move(v));
    // No row affected means nothing matched the values as read, so the row was changed or removed
    // since it was read.
    if (tr.execute(sqlUpdate_, p) == 0)
        throw RegistroAusente("O registro não foi gravado: ele foi alterado ou excluído por outro usuário depois de lido. "
                              "Cancele e confira os dados atuais.");
}

void Escrita::excluir(db::Transaction& tr, const std::vector<db::Value>& lidos) {
    if (tr.execute(sqlDelete_, localizar(lidos)) == 0)
        throw RegistroAusente("O registro não foi excluído: ele foi alterado ou excluído por outro usuário depois de lido.");
}

void Escrita::aplicar(db::Transaction& tr, const db::Dataset& ds) {
    for (const auto& m : ds.changes()) {
        switch (m.status) {
        case db::RowStatus::Inserted: inserir(tr, m.values); break;
        // A Modified or Deleted change without original values is located by its current values.
        case db::RowStatus::Modified: atualizar(tr, m.values, m.original.empty() ? m.values : m.original); break;
        case db::RowStatus::Deleted: excluir(tr, m.original.empty() ? m.values : m.original); break;
        case db::RowStatus::Unmodified: break;
        }
    }
}

// ---- Messages and transactions ----

void mostrarFalha(shell::MessagePort& msg, shell::ConsultaParametros* consulta, const std::exception& e,
                  const std::string& mensagem) {
    // A refusal by a rule is a warning showing only its own text, with no error box.
    if (dynamic_cast<const Recusado*>(&e)) {
        msg.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return;
    }
    if (consulta) {
        // The translated error is shown first, then `mensagem` alone; if the translation throws,
        // control falls to the combined box below.
        try {
            shell::mostrar(shell::Tratar_Erro(e.what(), *consulta), msg);
            msg.showMessage(mensagem, shell::DialogType::Error, "Erro");
            return;
        } catch (const std::exception&) {
            // The translation could not read its parameters: the box below still says why.
        }
    }
    msg.showMessage(mensagem + "\r\r" + e.what(), shell::DialogType::Error, "Erro");
}

bool emTransacao(db::Connection& con, shell::MessagePort& msg, shell::ConsultaParametros* consulta,
                 const std::function<void(db::Transaction&)>& trabalho, const std::string& mensagemErro) {
    try {
        db::Transaction tr = con.begin();
        trabalho(tr);
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        // The transaction went out of scope before this point, rolled back.
        mostrarFalha(msg, consulta, e, mensagemErro);
        return false;
    }
}

// ---- Search texts ----

std::string chaveBusca(std::string_view texto) { return db::upperLatin(shell::TIRA_ACENTO(texto)); }

// Both sides go through chaveBusca, so "São" matches a search for "sao".
bool contem(std::string_view texto, std::string_view busca) {
    return chaveBusca(texto).find(chaveBusca(busca)) != std::string::npos;
}

bool comecaCom(std::string_view texto, std::string_view busca) {
    const std::string t = chaveBusca(texto), b = chaveBusca(busca);
    // Compares only the first b.size() characters: "JOAO" starts with "jo"; an empty search always
    // matches, and a search longer than the text never does.
    return t.compare(0, b.size(), b) == 0;
}

shell::Filtro pesquisaSemAcento(std::string_view coluna, std::string_view texto) {
    shell::Filtro f = shell::PESQUISA(coluna, texto);
    const std::string de = "Upper(" + std::string(coluna) + ")";
    const std::string para = "Upper(" + std::string(coluna) + " COLLATE WIN_PTBR)";
    // Each Upper(col) becomes Upper(col COLLATE WIN_PTBR); p moves past the inserted text so the
    // search resumes after it.
    for (std::size_t p = 0; (p = f.sql.find(de, p)) != std::string::npos; p += para.size()) f.sql.replace(p, de.size(), para);
    return f;
}

bool dataVazia(const db::Value& v) { return v.isNull() || shell::DATAVAZIA(v.asString()); }

db::Value lerData(std::string_view texto) {
    // An empty-date text gives a null value rather than an error.
    if (shell::DATAVAZIA(texto)) return {};
    const auto d = db::Date::parse(texto);
    if (!d) throw db::ConversionError("Data inválida, favor redigitá-la.");
    return db::Value(*d);
}

// ---- Entities ----

std::optional<shell::Entidade> entidadeDoTce(db::Connection& con, std::int64_t idPessoa) {
    // The first entity whose code reads as the same number wins; a code that is not a number never
    // matches.
    for (const auto& e : shell::Entidades(con).todas())
        if (const auto n = inteiroDe(e.idPessoa); n && *n == idPessoa) return e;
    return std::nullopt;
}

std::int64_t idPessoaPadrao(db::Connection& con) {
    // The first entity marked as this database's own; if its code is not a number the answer is 0.
    for (const auto& e : shell::Entidades(con).todas())
        if (e.minha) return inteiroDe(e.idPessoa).value_or(0);
    return 0;
}

std::optional<db::Date> travaDoTce(db::Transaction& tr, std::int64_t idPessoa) {
    std::optional<db::Date> r;
    // Every entity row with a lock is read; among those whose code is idPessoa the latest date is
    // kept, so several rows for one entity give the furthest lock.
    db::Cursor c = tr.query("SELECT CODAUDESP, TRAVADIARIO FROM TABEMPRESA WHERE TRAVADIARIO IS NOT NULL");
    while (c.next()) {
        const auto n = inteiroDe(c[0].asString());
        if (!n || *n != idPessoa) continue;
        const auto d = c[1].asDate();
        if (d && (!r || *d > *r)) r = d;
    }
    return r;
}

// ---- CadastroTabela ----

CadastroTabela::CadastroTabela(db::Connection& conexao, shell::MessagePort& mensagens,
                               shell::ConsultaParametros* consulta, Tabela tabela)
    : con_(conexao), msg_(mensagens), consulta_(consulta), tabela_(std::move(tabela)) {}

bool CadastroTabela::Editando() const {
    return cds_.state() == db::DatasetState::Edit || cds_.state() == db::DatasetState::Insert;
}

void CadastroTabela::abrir(const std::string& sql, const std::vector<db::Value>& params) {
    // The sort order of the open dataset is kept across the reopen, since the new dataset replaces
    // it.
    const std::string ordem = cds_.active() ? cds_.indexFields() : std::string();
    db::Dataset novo = db::openDataset(con_, sql, params);
    cds_ = std::move(novo);
    if (!ordem.empty()) cds_.setIndexFields(ordem);
    cds_.first();
    lidos_.clear();
}

void CadastroTabela::novaLinha() {
    // An edit in progress is dropped without asking before the new row starts.
    if (Editando()) cds_.cancel();
    cds_.append();
    lidos_.clear();
}

void CadastroTabela::editarLinha() {
    if (Vazio()) throw Recusado("Não há registro selecionado.");
    // A repeated call keeps lidos_ from the first one, so values already typed are never taken as
    // the values read.
    if (Editando()) return;
    lidos_ = cds_.currentValues();
    cds_.edit();
}

void CadastroTabela::Cancelar() {
    if (Editando()) cds_.cancel();
    lidos_.clear();
}

bool CadastroTabela::gravar(const std::function<void(db::Transaction&)>& antes,
                            const std::function<void(db::Transaction&)>& depois) {
    // With no row in edit or insert nothing is written and no message is shown.
    if (!Editando()) return false;
    // The fields as typed, captured before `antes` can change them, so a failure restores what the
    // user typed.
    const std::vector<db::Value> digitados = cds_.currentValues();
    const bool novo = Inserindo();
    const bool ok = emTransacao(con_, msg_, consulta_, [&](db::Transaction& tr) {
        if (antes) antes(tr);
        // Built per save, so field positions are resolved against the dataset as it is at that
        // moment; the values written include whatever `antes` set.
        Escrita e(tabela_, cds_);
        if (novo)
            e.inserir(tr, cds_.currentValues());
        else
            e.atualizar(tr, cds_.currentValues(), lidos_);
        if (depois) depois(tr);
    });
    if (!ok) {
        for (int i = 0; i < cds_.fieldCount(); ++i) cds_.setValue(i, digitados[static_cast<std::size_t>(i)]);
        return false;
    }
    // The dataset takes the row only after the commit; merging the change log then makes the saved
    // values the values as read.
    cds_.post();
    cds_.mergeChangeLog();
    lidos_.clear();
    return true;
}

bool CadastroTabela::excluirAtual(const std::function<void(db::Transaction&)>& antes, const std::string& mensagemErro) {
    if (Vazio()) return false;
    // The edit is dropped first, so the deletion is located by the values read, not by unsaved
    // typing.
    if (Editando()) cds_.cancel();
    const std::vector<db::Value> linha = cds_.currentValues();
    const bool ok = emTransacao(
        con_, msg_, consulta_,
        [&](db::Transaction& tr) {
            if (antes) antes(tr);
            Escrita(tabela_, cds_).excluir(tr, linha);
        },
        mensagemErro);
    if (!ok) return false;
    // Reached only after the commit, so a failed deletion leaves the row visible.
    cds_.deleteRecord();
    cds_.mergeChangeLog();
    return true;
}

} // namespace voral::registers
