#pragma once
// The planning movement tables of the sequence update (programmes, indicators, actions), as
// the hidden "Mov. PPA" window shows and corrects them.
//
// The tables have no key of their own (a programme may repeat per law and kind of movement):
// a changed row is written where every column still holds what was read, one row at a time,
// so a row changed meanwhile by someone else is an error instead of a silent overwrite.
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <string>
#include <vector>

namespace voral::sequences {

inline constexpr const char* kTituloMovimentosPPA = "  Movimento de Programas/Metas/Ações";
inline constexpr const char* kMsgErroGravarMovimento = "Erro ao Gravar o Registro!";
inline constexpr const char* kMsgSalvoMovimento = "Salvo com sucesso!";

// The items of " Opções de Arquivos" and the table each one loads, in the list's order.
struct OpcaoMovimentoPPA {
    const char* legenda; // "Movimento Programa"
    const char* tabela;  // "PR_MOVIMENTOPROGRAMA"
};
const std::vector<OpcaoMovimentoPPA>& OpcoesMovimentosPPA();

class TMovimentosPPA {
public:
    TMovimentosPPA(db::Connection& conexao, shell::MessagePort& mensagens);

    // The rows of the selected table (empty and closed until loaded).
    db::Dataset CdsMov;
    // Index of the table loaded last.
    int Opcao = 0;
    // Errors of the last apply.
    int Erros = 0;

    // "SELECT * FROM PR_MOVIMENTOPROGRAMA" and the others, by item (0 to 2).
    static std::string SqlDaOpcao(int opcao);
    // Closes CdsMov and opens it with the item's table. Throws std::invalid_argument for an
    // index outside the list.
    void Carregar(int opcao);
    // A value typed into field `campo` of the current row; empty text is null. A value the
    // field cannot hold is refused with a message. Returns whether it was taken.
    bool Editar(const std::string& campo, const std::string& texto);
    // "&Salvar": every pending change in one transaction; with any error everything is rolled
    // back with "Erro ao Gravar o Registro!", otherwise "Salvo com sucesso!". Then Cancelar.
    // Returns whether it saved.
    bool Salvar();
    // "Cancela&r": closes CdsMov; unsaved changes are dropped.
    void Cancelar();

private:
    db::Connection& con_;
    shell::MessagePort& msg_;
};

} // namespace voral::sequences
