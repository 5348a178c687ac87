#pragma once
// The number and type of the financial document behind each bank movement, completed by hand
// where the accounting database lacks them: transfers between the entity's accounts, payment-order
// cheques and revenue entries. The lists differ only by table and columns, so each is described
// as data; every change of a row is written at once, bound, in a transaction of its own that
// never waits on a row another workstation holds.
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <optional>
#include <string>
#include <vector>

namespace voral::tesouraria {

extern const char* const kMsgTipoInexistente; // "O tipo de documento financeiro não existe ..."

// The document types the court accepts, whatever TIPO_DOC_FINANCEIRO holds (not 4, not 12).
const std::vector<int>& tiposAceitos();
bool tipoAceito(const std::optional<int>& tipo);

struct TipoDocFinanceiro {
    int codigo = 0;
    std::string descr;
    std::string regpadrao;
};
// The whole table, ordered by code (the picker lists even the codes a row does not accept).
std::vector<TipoDocFinanceiro> lerTiposDocumento(db::Connection& con);

enum class Lista { Transferencia, ChequeOP, ReceitaDesconto, ReceitaManual };

enum class Formato { Texto, Inteiro, Data, Valor };

struct ColunaLista {
    std::string titulo;
    Formato formato = Formato::Texto;
};

struct DescricaoLista {
    Lista lista;
    std::string titulo;           // the band above the grid
    std::string tabela;           // where the changes go
    std::string colunaNumero;     // the document number's column; empty when not edited
    std::string tituloNumero;     // its grid title
    std::vector<std::string> chaves; // columns that find the row
    std::vector<ColunaLista> colunas; // shown after the type (and the number)
};
const DescricaoLista& descricao(Lista l);

struct LinhaDocumento {
    std::vector<db::Value> chave;
    std::optional<int> tipo;
    std::string numero;
    std::string mes;              // "01".."12" from DTLAN; empty without a date
    std::string memo;             // the name or history shown below the grid
    std::vector<std::string> textos; // the other columns, formatted as shown
};

// "1.234,56" / "-1.234,56".
std::string formatarValor(const db::Decimal& d);

class DocumentosFinanceiros {
public:
    DocumentosFinanceiros(db::Connection& conexao, shell::MessagePort& mensagens, Lista lista);

    const DescricaoLista& Descricao() const { return *desc_; }
    std::vector<LinhaDocumento> Listar();

    enum class Resultado { Gravada, Recusada, Falhou };
    // Writes the type (text typed: empty clears it) and, where the list edits it, the number.
    // A type outside the accepted ones shows kMsgTipoInexistente and is refused; a number longer
    // than the column is refused; a write that fails (the row in use elsewhere, changed or gone
    // since it was read) says why. Nothing is written and the row is untouched unless Gravada.
    Resultado Gravar(LinhaDocumento& linha, const std::string& tipoDigitado, const std::string& numeroDigitado);

private:
    db::Connection& con_;
    shell::MessagePort& msg_;
    const DescricaoLista* desc_;
};

} // namespace voral::tesouraria
