#include "validation/UMsg.h"

#include "platform/Platform.h"
#include "shell/Caminhos.h"
#include "shell/Texto.h"

#include <cctype>

namespace voral::validation {

namespace {

std::string vazio(const char* modulo) {
    return std::string("Não existe(m) erro(s) para a última geração de arquivos\r") + modulo + ".";
}

using texto::maiusculas;

// One cell: always quoted, inner quotes doubled, the line breaks of message texts (a carriage
// return, with or without a line feed) as the line feed a spreadsheet keeps inside a cell.
// A text that a spreadsheet would take for a formula gets a leading apostrophe.
std::string celula(std::string_view texto) {
    std::string r = "\"";
    if (!texto.empty() && (texto[0] == '=' || texto[0] == '+' || texto[0] == '-' || texto[0] == '@')) r += '\'';
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '"') {
            r += "\"\"";
        } else if (c == '\r') {
            r += '\n';
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            r += c;
        }
    }
    return r + "\"";
}

} // namespace

const std::vector<ModuloLog>& ModulosLog() {
    static const std::vector<ModuloLog> m = {
        {"CAD", "ERROLOG_CAD.XML", "Tabelas Cadastrais", vazio("das Tabelas Cadastrais")},
        {"PLA", "ERROLOG_PLA.XML", "Módulo Planejamento e Orçamento", vazio("do Módulo Planejamento e Orçamento")},
        {"CON", "ERROLOG_CON.XML", "Módulo Contábil", vazio("do Módulo Contábil")},
        {"LIC", "ERROLOG_LIC.XML", "Módulo Licitações", vazio("do Módulo Licitações")},
        {"TES", "ERROLOG_TES.XML", "Módulo Tesouraria", vazio("do Módulo Tesouraria")},
        {"PAT", "ERROLOG_PAT.XML", "Módulo Patrimônio", vazio("do Módulo Patrimônio")},
        {"OBR", "ERROLOG_OBR.XML", "Módulo Obras Públicas", vazio("do Módulo Obras Públicas")},
        {"CTR", "ERROLOG_CTR.XML", "Módulo Contratos", vazio("do Módulo Contratos")},
        {"INT", "ERROLOG_INT.XML", "Módulo Controle Interno", vazio("do Módulo Controle Interno")},
        // Saved but without a menu item; the command line still reads them.
        {"FOL", "ERROLOG_FOL.XML", "", vazio("do Módulo Folha")},
        {"TRB", "ERROLOG_TRB.XML", "", vazio("do Módulo Tributário")},
    };
    return m;
}

std::vector<ModuloLog> ItensPopLog() {
    std::vector<ModuloLog> r;
    for (const auto& m : ModulosLog())
        if (!m.item.empty()) r.push_back(m);
    return r;
}

const ModuloLog* ModuloPorSigla(std::string_view sigla) {
    const std::string s = maiusculas(sigla);
    for (const auto& m : ModulosLog())
        if (m.sigla == s) return &m;
    return nullptr;
}

std::string CaminhoLogModulo(const shell::ConfigKova& cfg, std::string_view sigla) {
    const ModuloLog* m = ModuloPorSigla(sigla);
    if (!m) throw shell::ConfigError("Módulo desconhecido para o log de erros: " + std::string(sigla) + ".");
    return shell::CaminhoDB(cfg, "D") + m->arquivo;
}

void SalvarLogModulo(TDM_TCE& dmTce, std::string_view sigla) {
    const std::string caminho = CaminhoLogModulo(dmTce.DM().Config(), sigla);
    platform::makeDirs(platform::parentDir(caminho));
    dmTce.SalvarLog(caminho);
}

bool CarregarLogModulo(TDM_TCE& dmTce, std::string_view sigla) {
    const std::string caminho = CaminhoLogModulo(dmTce.DM().Config(), sigla);
    if (!platform::fileExists(caminho)) return false;
    dmTce.CarregarLog(caminho);
    return true;
}

VisualizacaoLog AbrirLogParaVisualizar(TDM_TCE& dmTce, const ModuloLog& modulo, shell::MessagePort& msg) {
    if (!CarregarLogModulo(dmTce, modulo.sigla)) {
        msg.showMessage(kMsgLogNaoEncontrado, shell::DialogType::Error, "Atenção");
        return VisualizacaoLog::ArquivoAusente;
    }
    if (dmTce.CdsLogErros().isEmpty()) {
        msg.showMessage(modulo.textoVazio, shell::DialogType::Information, "Aviso");
        dmTce.FecharLog();
        return VisualizacaoLog::Vazio;
    }
    return VisualizacaoLog::Relatorio;
}

std::string LogErrosCsv(const db::Dataset& log) {
    std::string r = "\xEF\xBB\xBF";
    r += "Arquivo;Linha;Descrição;Como Resolver;Data;Hora\r\n";
    db::Dataset copia = log; // the caller's cursor stays where it was
    for (copia.first(); !copia.eof(); copia.next()) {
        const db::Value data = copia.field("DATA");
        const db::Value hora = copia.field("HORA");
        r += celula(copia.field("ARQUIVO").asString()) + ";";
        r += (copia.field("LINHA").isNull() ? std::string() : std::to_string(copia.field("LINHA").asInt())) + ";";
        r += celula(copia.field("DESCRICAO").asString()) + ";";
        r += celula(copia.field("RESOLVER").asString()) + ";";
        r += (data.isNull() ? std::string() : data.asDate()->br()) + ";";
        r += (hora.isNull() ? std::string() : hora.asTime()->str()) + "\r\n";
    }
    return r;
}

void ExportarLogCsv(const db::Dataset& log, const std::string& arquivo) {
    platform::writeFileAtomic(arquivo, LogErrosCsv(log));
}

void TMSG::Log(std::string_view arquivo, std::string_view descricao, int linha, std::string_view resolver) {
    dm_._ProcessarMensagens();
    dm_.AdicionarLog(arquivo, descricao, linha, resolver);
    dm_._ProcessarMensagens();
}

} // namespace voral::validation
