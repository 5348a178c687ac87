#pragma once
// The register of persons outside the court's jurisdiction (PR_PESSOAAM), from which the
// remittance writes "PessoaAM": kept by hand, searched, and imported from the accounting
// product's nine registers of people.
#include "registers/Cadastro.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace voral::registers {

extern const char* const kMsgPessoaDuplicada;    // "Tipo de documento e Nº de documento já existe na base de dados!"
extern const char* const kMsgPessoaExcluida;     // "Registro Excluído com Sucesso"
extern const char* const kMsgSemImportacao;      // "Não existe registro para importação."
extern const char* const kMsgPessoaJaImportada;  // the box of a row already in the register
extern const char* const kMsgAnalisandoDuplicidade;
extern const char* const kMsgMarcandoRegistrosPessoas;
extern const char* const kMsgImportandoRegistros;

// The 27 state abbreviations of the "UF" box.
const std::vector<std::string>& UFs();

struct Municipio {
    int codigo = 0; // the IBGE code, seven digits
    std::string nome;
};

// The engine of TFrmPessoaAM's first page.
class CadastroPessoas : public CadastroTabela {
public:
    CadastroPessoas(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr);

    // Every person, by name.
    void Abrir();
    // The municipalities of a state, by name; for a blank state, those of the entity's state.
    std::vector<Municipio> Municipios(const std::string& uf);
    // The entity's state (CADCLI.EST).
    std::string UfDaEntidade();

    // "&Inserir": a new row (not from the payroll, not sent, registered now).
    void Inserir();
    // "&Alterar": the current row in edit.
    void Alterar();
    // "&Confirmar": every rule shows its own box; any refusal keeps the row in edit. Then the
    // row is written in one transaction; "Salvo com sucesso!" on success.
    bool Confirmar();
    // "&Excluir": a person already written to a remittance is refused; otherwise, after the
    // question, the row is deleted at once.
    bool Excluir();
    // Positions on the person (TIPODOC, DOC); false when absent.
    bool Posicionar(const db::Value& tipodoc, const std::string& doc);

private:
    bool validar();
};

// The search of TFrmLocPessoaAM over its own copy of the register.
class LocalizaPessoa {
public:
    enum class Campo { Documento, Nome, Endereco, Cep };
    explicit LocalizaPessoa(db::Connection& conexao) : con_(conexao) {}
    void Abrir();
    db::Dataset& Cds() { return cds_; }
    // The box's text over the chosen column: document and postal code by their start, name
    // and address anywhere; case and accents ignored, every character literal. An empty text
    // shows every person.
    void Filtrar(Campo campo, const std::string& texto);

private:
    db::Connection& con_;
    db::Dataset cds_;
};

// A source of the import ("Opções de Importação").
struct OrigemPessoa {
    const char* codigo; // DE, AU, PA, SO, FI, TE, SE, ST, FE
    const char* item;   // the radio item
};
const std::vector<OrigemPessoa>& OrigensPessoa();

// The engine of TFrmPessoaAM's import page: the candidates of one source, their problem
// marks, the rows chosen, and the import.
class ImportacaoPessoas {
public:
    ImportacaoPessoas(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr);

    // The query of a source (its code), as run.
    static std::string Consulta(const std::string& origem);

    // "&Carregar Dados": the candidates of the source with their marks. False, with "Não
    // existe registro para importação.", when the source has none.
    bool Carregar(const std::string& origem, const shell::Aguarde& aguarde = {});
    bool Aberto() const { return cds_.active(); }
    db::Dataset& CdsCad() { return cds_; }
    const std::string& Origem() const { return origem_; }
    // (TIPODOC, document) of the rows marked "D".
    const std::set<std::pair<std::int64_t, std::string>>& Duplicados() const { return duplicados_; }

    // A click on the IMPORTAR cell of the current row. Returns whether it changed.
    bool AlternarImportar();
    // "Marcar/Desmarcar Todos".
    void MarcarTodos(bool marcar, const shell::Aguarde& aguarde = {});
    // The "Documento" and "Nome" boxes; both empty remove the filter.
    void Filtrar(const std::string& documento, const std::string& nome);
    // "&Importar": the chosen rows not yet in the register, in one transaction. Returns how
    // many were imported, or -1 when the import failed (nothing was written).
    int Importar(const shell::Aguarde& aguarde = {});
    void Fechar();

private:
    void marcarProblemas(const shell::Aguarde& aguarde);

    db::Connection& con_;
    shell::MessagePort& msg_;
    shell::ConsultaParametros* consulta_;
    db::Dataset cds_;
    std::string origem_;
    std::set<std::pair<std::int64_t, std::string>> duplicados_;
};

} // namespace voral::registers
