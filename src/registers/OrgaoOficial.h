#pragma once
// The entity's official publication bodies (PR_ORGAOOFICIAL) and the officers responsible for
// each of the court's modules (PR_RESPONSAVELMODULO), which the Cadastros files report.
#include "registers/Cadastro.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace voral::registers {

extern const char* const kMsgFornecedorInexistente;  // "Fornecedor não existe!"
extern const char* const kMsgResponsavelInexistente; // "Responsável não existe!"
extern const char* const kMsgLicitacaoNaoEncerrada;  // "Licitação Não Encerrada."
extern const char* const kMsgOrgaoDuplicado;         // "Já existe registro de Órgão Oficial para este Fornecedor."
extern const char* const kMsgCodigoExistente;        // the officer code already used

// The items of "Tipo de Órgão" and of "Tipo de Responsável pelo Módulo", with their values.
const std::vector<std::pair<int, std::string>>& TiposOrgao();
const std::vector<std::pair<int, std::string>>& TiposResponsavel();
// The court's modules, in the list's order.
const std::vector<std::pair<int, std::string>>& ModulosTce();

// The name of a supplier of the accounting product (DESFOR); nothing when absent.
std::optional<std::string> nomeFornecedor(db::Connection& con, std::int64_t codif);

// A bidding of the accounting product by its process number.
struct LicitacaoProcesso {
    std::int64_t numlic = 0;
    std::string proclic;
    bool encerrada = false; // COMP = 3
};
std::optional<LicitacaoProcesso> licitacaoPorProcesso(db::Connection& con, const std::string& proclic);

// The engine of TFrmOrgaoOficial.
class CadastroOrgaoOficial : public CadastroTabela {
public:
    CadastroOrgaoOficial(db::Connection& conexao, shell::MessagePort& mensagens,
                         shell::ConsultaParametros* consulta = nullptr);

    // Every body of every entity, with its supplier's name.
    void Abrir();
    // "&Inserir": a new body of this database's entity, its code given when it is saved.
    void Inserir();
    void Alterar();
    // Leaving the supplier box: the supplier's name, or "Fornecedor não existe!" (false; the
    // box is cleared and the window opens the supplier search).
    bool InformarFornecedor(const std::string& codigo);
    // A supplier chosen in the search.
    void EscolherFornecedor(std::int64_t codif, const std::string& nome);
    // Leaving the bidding box: a bidding not yet closed is warned about (false, the focus
    // returns to the box); an unknown number passes.
    bool InformarLicitacao(const std::string& proclic);
    // A bidding chosen in the picker.
    void EscolherLicitacao(std::int64_t numlic, const std::string& proclic);
    // "&Confirmar". Returns the field to focus when a rule refused the save.
    bool Confirmar(std::string* campoRecusado = nullptr);
    // "&Excluir": a body that publications or contracts refer to, or that a remittance
    // already sent (it went out in every month up to the entity's lock), is refused.
    bool Excluir();
};

// The engine of TFrmRespModulo.
class CadastroRespModulo : public CadastroTabela {
public:
    CadastroRespModulo(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr);

    // Every officer of every entity, with the name of the person.
    void Abrir();
    // The module list's current module (0: none) and the two search boxes; the name is found
    // anywhere, case and accents ignored, every character literal.
    void Filtrar(int modulo, const std::string& idPessoa, const std::string& nome);
    // "&Inserir": the next code of the whole table and the module chosen.
    void Inserir(int modulo);
    void Alterar();
    bool InformarResponsavel(const std::string& codigo);
    void EscolherResponsavel(std::int64_t codif, const std::string& nome);
    // The code check: a code the same entity already uses is replaced by the next free code
    // ("Código já existente!...") and the check fails.
    bool VerificarCodigo();
    // "&Confirmar". Returns the field to focus when a rule refused the save.
    bool Confirmar(std::string* campoRecusado = nullptr);
    // "&Excluir": an officer whose start or end already went out in a locked month is refused.
    bool Excluir();

private:
    std::int64_t proximoCodigo();
};

} // namespace voral::registers
