#pragma once
// One monthly remittance from start to end, as the generator window and the command line run
// it: parameters, checks, the module runs, the zip, and the decision to keep or undo what the
// run wrote to the database.
#include "generation/DmGeraArquivos.h"
#include "generation/Selecao.h"
#include "shell/Ports.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace voral::shell {
class TDM;
}

namespace voral::generation {

struct OpcoesRemessa {
    std::string entidade;      // entity number, e.g. "001" (digits)
    std::string mes;           // "01".."12"
    Pacote pacote = Pacote::Mensal;
    std::string pasta;         // output folder; empty with pastaAutomatica
    bool pastaAutomatica = true;
};

enum class SituacaoRemessa {
    Sucesso,         // every file without error; zip written; database changes kept
    ComErros,        // some file with errors (or stopped); no zip; database changes undone
    SemCodigoTce,    // the entity has no court code; nothing generated
    SemLicitacao,    // re-send package without a bidding for the month; nothing generated
};

struct ResultadoRemessa {
    SituacaoRemessa situacao = SituacaoRemessa::ComErros;
    std::string pasta;
    std::string zip;                  // path of the archive on success
    std::vector<std::string> noZip;   // names stored in it
    std::string mensagem;             // the message shown at the end
};

class RemessaMensal {
public:
    RemessaMensal(shell::TDM& dm, PortaLogErros& log, shell::MessagePort& mensagens);

    TDmGerar& Gerar() { return gerar_; }

    // CODAUDESP of the entity number, empty when blank or absent.
    std::string IDPESSOA_RETORNAR(const std::string& codemp);
    // TIPO of the entity.
    std::string TipoEntidade(const std::string& codemp);
    // The automatic output folder: working folder, entity, year and the month's two digits.
    // Creates it.
    std::string GETPASTA(const std::string& entidade, const std::string& mes);

    // The default selection of a package for an entity.
    Selecao SelecaoDoPacote(const std::string& entidade, Pacote pacote);

    // Runs the remittance; exceptions undo the database changes and propagate.
    ResultadoRemessa Executar(const OpcoesRemessa& opcoes, const Selecao& selecao);

    // Called before the module runs (reopening the look-ups of the court-side data module).
    std::function<void(TDmGerar&)> AntesDaExecucao;
    // Moves the entity's sequence lock after a remittance that succeeded.
    std::function<void(TDmGerar&)> TRAVA_DIARIO_ENTIDADE;

private:
    shell::TDM& dm_;
    shell::MessagePort& msg_;
    TDmGerar gerar_;
};

} // namespace voral::generation
