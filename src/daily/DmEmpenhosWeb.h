#pragma once
// The daily remittance ("SIM-AM - MOVIMENTO DIÁRIO"): the files ticked for a period of days,
// written into one folder, with one status row per module and the module's log of errors.
//
// The run uses the monthly engine's record loop, formatter and writer (TDmGerar) over the
// daily descriptions (GeradoresDiarios.h). Each file is written in a working folder inside the
// destination and moved into it when complete, so no half-written file is ever left there. The
// sent marks (LeiAto, FonteReceita, ProjetoAtividade, PlanoDespOrcamentaria) are made in the
// run's transaction and committed only when the whole run ended without a file in error, as in
// the monthly remittance; otherwise the rows go again in the next package.
#include "db/Dataset.h"
#include "db/Value.h"
#include "shell/Caminhos.h"
#include "shell/Entidades.h"
#include "shell/Ports.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace voral::shell {
class TDM;
}
namespace voral::validation {
class TDM_TCE;
}

namespace voral::daily {

// Status of a module run (CdsLista.STATUS).
enum StatusModulo : int { MODULO_GERADO = 1, MODULO_COM_ERROS = 2, MODULO_NAO_GERADO = 3 };
std::string legendaModulo(int status);

inline constexpr const char* kMsgSemArquivo = "Selecione ao menos um arquivo para ser gerado!";
inline constexpr const char* kMsgSucesso = "Arquivos gerados com sucesso.";
inline constexpr const char* kMsgComErro = "Arquivo gerado com erro! \rVerifique o relatório de Log de erros.";
inline constexpr const char* kMsgSemLicitacao =
    "Não existe licitação configurada para o Tipo de Pacote \"REENVIO DE LICITAÇÃO\" neste mês.";

struct OpcoesDiario {
    std::string entidade;             // "001" or "001 - NAME"; empty when none was chosen
    std::optional<db::Date> ini, fim; // empty when not typed
    std::string pasta;                // output folder
    bool reenvio = false;             // "REENVIO DE LICITAÇÃO"
    std::set<std::string> arquivos;   // the ticked files (layout names)
};

enum class SituacaoDiario {
    Sucesso,        // every module ran, no file in error; marks kept
    ComErros,       // every module ran, some file in error; files written, marks undone
    Parada,         // stopped; the files completed before stay, marks undone
    Recusada,       // a check refused the run (entity, dates, folder, re-send list); nothing done
};

struct ArquivoDoDia {
    std::string arquivo; // with ".txt"
    std::string modulo;
    int status = 0;      // the monthly engine's file status (1 generated, 0 with errors, 2 no records)
    int linhas = 0;
};

struct ResultadoDiario {
    SituacaoDiario situacao = SituacaoDiario::Recusada;
    std::string mensagem;
    std::string pasta;
    std::vector<ArquivoDoDia> arquivos;
    bool marcasGravadas = false;
};

class TDmEmpenhosWeb {
public:
    TDmEmpenhosWeb(shell::TDM& dm, validation::TDM_TCE& tce, shell::MessagePort& mensagens);
    ~TDmEmpenhosWeb();
    TDmEmpenhosWeb(const TDmEmpenhosWeb&) = delete;
    TDmEmpenhosWeb& operator=(const TDmEmpenhosWeb&) = delete;

    shell::Aguarde _Aguarde;
    shell::ProcessarMensagens ProcessarMensagens;
    std::function<void(const std::string&)> Memo; // the "SQL" page
    std::function<void()> LimparMemo;
    // Set by the screen (Ctrl-C on the command line) to stop between records.
    bool Parar = false;

    // One row per module run: STATUS, DESCRICAO.
    db::Dataset CdsLista;

    // The run. Checks, then the module runs in order; the messages go through the port.
    // Database and file errors propagate after the run was undone.
    ResultadoDiario _Gerar(const OpcoesDiario& o);

    // The court code of the executive entity (TIPO "1"; the last one listed), empty when none.
    static std::string Executora(const std::vector<shell::Entidade>& entidades);
    // "VORALPARAM.INI" in the data folder and its remembered output folder.
    static std::string ArquivoParametros(const shell::ConfigKova& cfg);
    static std::string PastaLembrada(const shell::ConfigKova& cfg);
    // Throws (Portuguese) when the file cannot be written.
    static void LembrarPasta(const shell::ConfigKova& cfg, const std::string& pasta);

private:
    ResultadoDiario recusar(const std::string& mensagem, shell::DialogType tipo, const std::string& titulo);

    shell::TDM& dm_;
    validation::TDM_TCE& tce_;
    shell::MessagePort& msg_;
};

} // namespace voral::daily
