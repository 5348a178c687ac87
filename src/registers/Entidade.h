#pragma once
// The entity's own settings and authorities in the accounting product (TABEMPRESA), the
// supplier search and the bidding picker that the register windows open.
#include "registers/Cadastro.h"

#include <string>
#include <utility>
#include <vector>

namespace voral::registers {

// The CPF boxes of the entity window, with the message of an invalid number.
struct CampoCpf {
    const char* campo;
    const char* mensagem;
};
const std::vector<CampoCpf>& CamposCpfEntidade();

// The CPF check of the entity window: eleven digits, not all equal, valid check digits.
bool cpfEntidadeValido(const std::string& texto);

// The engine of TFrmEntidade.
class CadastroEntidade : public CadastroTabela {
public:
    CadastroEntidade(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr);

    void Abrir();
    // "Alterar".
    void Alterar();
    // Leaving a CPF box: a blank passes; an invalid number shows its message ("Atenção").
    bool VerificarCpf(const std::string& campo);
    // "&Confirmar": every CPF box and the court code are checked, then the row is written,
    // found by every value it had when read (a change made meanwhile elsewhere is not
    // overwritten). Returns the field to focus when a rule refused it.
    bool Confirmar(std::string* campoRecusado = nullptr);
};

// The supplier search (TFrmLocalizaFornec).
struct FiltroFornecedor {
    std::string nome;      // PESQUISA terms (";" starts a "contains" term)
    std::string documento; // digits of a CPF or CNPJ
    std::string codigo;    // CODIF
    std::string fantasia;  // PESQUISA terms over the trade name
    std::string atividade; // PESQUISA terms over the activity's description
    int vinculo = 0;       // 0 all, 1 only with a contract, 2 only with an agreement
};

// A CPF or CNPJ typed in the search: its punctuated form and whether its digits are valid.
struct DocumentoDigitado {
    std::string digitos;
    std::string formatado;
    bool cnpj = false;
    bool valido = false;
};
DocumentoDigitado documentoDigitado(const std::string& texto);

class LocalizaFornec {
public:
    explicit LocalizaFornec(db::Connection& conexao) : con_(conexao) {}
    // The query of a search and its bound values.
    static std::pair<std::string, std::vector<db::Value>> Consulta(const FiltroFornecedor& f);
    // Runs the search into QueryFor (by name). A code that is not a number is refused.
    void Pesquisar(const FiltroFornecedor& f);
    db::Dataset& QueryFor() { return cds_; }

private:
    db::Connection& con_;
    db::Dataset cds_;
};

// The bidding picker (TFrmSelecLicitacao).
struct FiltroLicitacao {
    std::string proclic;    // start of the process number
    std::string ano;
    std::string modalidade; // the name, as the list shows it
    std::string numpro;
};

// The modality names of the bidding lists, by MODLIC, in the table's order.
const std::vector<std::pair<std::string, std::string>>& ModalidadesLicitacao();

class SelecLicitacao {
public:
    explicit SelecLicitacao(db::Connection& conexao) : con_(conexao) {}
    // Every bidding: PROCLIC, NUMLIC, NUMPRO, ANOLIC, DISCR, MODALIDADE, ENVIOTCE.
    void Abrir();
    db::Dataset& CdsLic() { return cds_; }
    // Every filled box must match; texts compared as typed.
    void Filtrar(const FiltroLicitacao& f);
    // "Limpar": the list read again, without filter.
    void Limpar();

private:
    db::Connection& con_;
    db::Dataset cds_;
};

} // namespace voral::registers
