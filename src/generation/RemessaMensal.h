#pragma once
// One monthly remittance from start to end, as the generator window and the command line run
// it: parameters, checks, the module runs, the zip, the decision to keep or undo what the run
// wrote to the database, and the publication of its files.
//
// A run holds the entity's run lock (one remittance or numbering per entity at a time), writes
// every file into a working folder of its own inside the destination, and publishes the files
// and the zip into the destination only after its marks, the sequence lock and its ledger
// entry are committed together. A stopped or failed run leaves nothing behind; a run stopped
// between the commit and the publication is published by the next run of the entity
// (`Recuperar`).
//
// Where each package goes, below the month's folder (or the folder the user chose):
//   monthly       the folder itself, VORAL_<entity>_<month>.zip
//   opening       Abertura/, VORAL_<entity>_<month>_Abertura.zip
//   closing       Encerramento/, VORAL_<entity>_<month>_Encerramento.zip
//   re-send       Reenvio/, VORAL_<entity>_<month>_Reenvio.zip
#include "generation/DmGeraArquivos.h"
#include "generation/LivroRemessas.h"
#include "generation/Selecao.h"
#include "shell/Ports.h"

#include <functional>
#include <optional>
#include <stdexcept>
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
    Sucesso,         // every file without error; zip published; database changes kept
    ComErros,        // some file with errors; no zip; database changes undone; files published to be read
    Parada,          // stopped by the user; nothing kept, nothing published
    SemSelecao,      // no file selected; nothing done at all
    SemCodigoTce,    // the entity has no court code; nothing generated
    SemLicitacao,    // re-send package without a bidding for the month; nothing generated
};

struct ResultadoRemessa {
    SituacaoRemessa situacao = SituacaoRemessa::ComErros;
    std::string pasta;                // where the files are (the destination)
    std::string zip;                  // path of the archive on success
    std::vector<std::string> noZip;   // names stored in it
    std::string mensagem;             // the message shown at the end
    int idRemessa = 0;                // its number in the ledger, on success
    int marcasReenviadas = 0;         // rows sent again from a replaced, undelivered remittance
};

// Thrown by the PontoDeParada hook to leave everything as a killed process would.
class ParadaAbrupta : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
    // The sub-folder of a package ("" for the monthly one) and its archive's name.
    static std::string subpastaDoPacote(Pacote p);
    static std::string nomeZip(const std::string& entidade, const std::string& mes, Pacote p);
    // The folder where a run with these options publishes its files (without creating it).
    std::string destino(const OpcoesRemessa& o);

    // The default selection of a package for an entity.
    Selecao SelecaoDoPacote(const std::string& entidade, Pacote pacote);

    // Runs the remittance; exceptions undo the database changes and propagate.
    // Throws shell::OutraEstacaoExecutando when another run of the entity is going on.
    ResultadoRemessa Executar(const OpcoesRemessa& opcoes, const Selecao& selecao);
    // The same run into `pastaTemporaria`, keeping nothing in the database and publishing
    // nothing (its files stay in that folder, for comparisons).
    ResultadoRemessa Simular(const OpcoesRemessa& opcoes, const Selecao& selecao, const std::string& pastaTemporaria);

    // Publishes remittances of the entity committed but not published (a run stopped between
    // its commit and the publication) and removes the working folders left in `destino` by
    // runs that were stopped. Returns how many remittances it published.
    int Recuperar(int empresa, const std::string& destino);

    // Called before the module runs (reopening the look-ups of the court-side data module).
    std::function<void(TDmGerar&)> AntesDaExecucao;
    // Moves the entity's sequence lock after a remittance that succeeded (in the run's
    // transaction).
    std::function<void(TDmGerar&)> TRAVA_DIARIO_ENTIDADE;
    // Called at "antes-da-gravacao" (all written, nothing committed) and
    // "antes-da-publicacao" (committed, nothing published); for tests of a process killed there.
    std::function<void(const std::string& etapa)> PontoDeParada;

private:
    ResultadoRemessa executar(const OpcoesRemessa& o, const Selecao& selecao, const std::string* simulacao);
    void parada(const std::string& etapa);

    shell::TDM& dm_;
    shell::MessagePort& msg_;
    TDmGerar gerar_;
};

} // namespace voral::generation
