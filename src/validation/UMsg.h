#pragma once
// Entries of the log of errors from the validation rules, and the log of each module saved
// at the end of its run, loaded again for viewing, and exported for spreadsheets.
#include "shell/Ports.h"
#include "validation/BaseDados_TCE.h"

#include <string>
#include <string_view>
#include <vector>

namespace voral::validation {

// A module of the remittance and its saved log.
struct ModuloLog {
    std::string sigla;      // "CON"
    std::string arquivo;    // "ERROLOG_CON.XML"
    std::string item;       // text of its item in the "Log de Erros" menu; "" when it has none
    std::string textoVazio; // message when its last log has no entries
};

// Every module that saves a log, in the order of the menu (Folha and Tributário last, without
// a menu item).
const std::vector<ModuloLog>& ModulosLog();
// The nine items of the "Log de Erros" menu, in order.
std::vector<ModuloLog> ItensPopLog();
// By its three letters, any case; null when unknown.
const ModuloLog* ModuloPorSigla(std::string_view sigla);

inline constexpr const char* kMsgLogNaoEncontrado = "Arquivo de Log não Encontrado!";

// Full path of a module's saved log: the folder of path code "D" and the module's file.
// Throws shell::ConfigError for an unknown module or a configuration without that folder.
std::string CaminhoLogModulo(const shell::ConfigKova& cfg, std::string_view sigla);

// End of a module run that was not stopped: the whole log (even when empty) replaces the
// module's file. A stopped run must not call it, so that the previous file survives.
void SalvarLogModulo(TDM_TCE& dmTce, std::string_view sigla);

// Loads a module's saved log into the log of the data module. False (and the log untouched)
// when the file does not exist; a file that cannot be read throws db::DataPacketError.
bool CarregarLogModulo(TDM_TCE& dmTce, std::string_view sigla);

// What choosing a module's item of the "Log de Erros" menu leads to.
enum class VisualizacaoLog {
    ArquivoAusente, // "Arquivo de Log não Encontrado!" was shown
    Vazio,          // the item's empty-log text was shown; the log is closed
    Relatorio,      // the log is loaded and has entries: print it
};
// Loads the module's log and shows the messages of a missing file or an empty log.
VisualizacaoLog AbrirLogParaVisualizar(TDM_TCE& dmTce, const ModuloLog& modulo, shell::MessagePort& msg);

// The log as CSV for spreadsheets set to Portuguese: UTF-8 with a byte-order mark, ";"
// between fields, CRLF line ends, dates dd/mm/yyyy, every text quoted (line breaks inside a
// description stay inside its cell). Header: Arquivo;Linha;Descrição;Como Resolver;Data;Hora.
std::string LogErrosCsv(const db::Dataset& log);
// Writes it atomically; throws platform::FileError when it cannot.
void ExportarLogCsv(const db::Dataset& log, const std::string& arquivo);

// Entries of the validation rules and of the inconsistency check. Unlike TDmGerar.Log it
// neither looks at a stop flag nor marks a generator's error flags.
class TMSG {
public:
    explicit TMSG(TDM_TCE& dmTce) : dm_(dmTce) {}

    void Log(std::string_view arquivo, std::string_view descricao, int linha, std::string_view resolver);

    TDM_TCE& DM_TCE() { return dm_; }

private:
    TDM_TCE& dm_;
};

} // namespace voral::validation
