#pragma once
// The accounting product's register of miscellaneous acts (CAD_LEISDIVERSAS), which has no
// window of its own elsewhere, and the daily-allowance laws kept in a local file; both feed
// the law-and-act import.
#include "registers/Cadastro.h"

#include <string>
#include <utility>
#include <vector>

namespace voral::registers {

// The items of "Tipo de Documento" (TIPO_ANEXO) and "Tipos de Escopo" (MODULO), with the
// codes they store; the blank item first.
const std::vector<std::pair<std::string, std::string>>& TiposDocumentoDiversas();
const std::vector<std::pair<std::string, std::string>>& EscoposDiversas();

// The engine of TFrmLeisDiversas.
class CadastroLeisDiversas : public CadastroTabela {
public:
    CadastroLeisDiversas(db::Connection& conexao, shell::MessagePort& mensagens,
                         shell::ConsultaParametros* consulta = nullptr);

    void Abrir();
    // "&Incluir".
    void Incluir();
    // "&Alterar"; "Não há Registros para Alterar!" without a row.
    bool Alterar();
    // "&Confirmar": number, date and justification required (the first missing one is named
    // and the save stops); a new act takes the next CODLEI; written in one transaction.
    // Returns the field to focus when a rule refused it (empty on success or failure of the
    // save itself) through `campoRecusado`.
    bool Confirmar(std::string* campoRecusado = nullptr);
    // "&Excluir": with its attached document, in one transaction, after the question. An act
    // that the law-and-act register already imported is refused: the register refers to it.
    bool Excluir();
};

// The engine of TFrmLeiDiarias: the daily-allowance law file.
class CadastroLeiDiarias {
public:
    CadastroLeiDiarias(std::string arquivo, shell::MessagePort& mensagens);

    // The file's fields.
    static db::Dataset Estrutura();
    const std::string& Arquivo() const { return arquivo_; }

    // Creates the file empty when it does not exist, then reads it.
    void Abrir();
    db::Dataset& Cds() { return cds_; }
    // Rows changed since the file was read or saved.
    bool Pendente() const { return pendente_ || cds_.state() != db::DatasetState::Browse; }

    // A new row at the end.
    void Incluir();
    // A value typed in a cell of the current row. Returns whether it was taken.
    bool Editar(const std::string& campo, const std::string& valor);
    // The Delete key: after "Deseja realmente excluir esse registro", the row leaves the grid
    // (the file changes on the next save).
    bool ExcluirLinha();
    // "&Salvar": every row is checked (a grant act cannot be of document type 1, a law number
    // must be a whole number); then the file is replaced as a whole.
    bool Salvar();
    // "Cancela&r": with changes, after "Deseja realmente cancelar a digitação sem salvar",
    // reads the file again. Returns whether the changes were dropped (true when none).
    bool Cancelar();

private:
    std::string arquivo_;
    shell::MessagePort& msg_;
    db::Dataset cds_;
    bool pendente_ = false;
};

} // namespace voral::registers
