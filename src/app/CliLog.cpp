#include "app/Json.h"
#include "app/CliLogTrava.h"

#include "app/ConsoleMessages.h"
#include "app/Uso.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "validation/BaseDados_TCE.h"
#include "validation/RelLogErros.h"
#include "validation/UMsg.h"
#include "validation/ui/RelLogErros.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

namespace voral::app {

const char* const kUsoLog =
    "Uso: voral [--ini ARQUIVO] log --modulo SIGLA [--pdf ARQUIVO] [--csv ARQUIVO] [--json]\n"
    "\n"
    "Mostra o log de erros da última geração de um módulo (ERROLOG_SIGLA.XML da pasta de dados).\n"
    "  --modulo SIGLA   CAD, PLA, CON, LIC, TES, PAT, OBR, CTR, INT, FOL ou TRB\n"
    "  --pdf ARQUIVO    Grava o relatório impresso \"SIM-AM - Log de Erros\" em PDF\n"
    "  --csv ARQUIVO    Grava as entradas em CSV para planilhas (UTF-8, separador \";\")\n"
    "  --json           Lista as entradas em JSON\n"
    "Sem --pdf nem --csv, lista as entradas agrupadas por arquivo e linha.\n";

bool ArgumentosComando::flag(const std::string& f) const {
    for (const auto& x : flags)
        if (x == f) return true;
    return false;
}

std::optional<std::string> ArgumentosComando::valor(const std::string& k) const {
    auto it = valores.find(k);
    if (it == valores.end()) return std::nullopt;
    return it->second;
}

namespace {

using UsoErrado = UsoInvalido;

// The PDF writer needs Qt's fonts, hence an application object; there is no screen to use.
std::unique_ptr<QGuiApplication> aplicacaoSemTela() {
    if (QGuiApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    static int argc = 1;
    static char nome[] = "voral";
    static char* argv[] = {nome, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}


// An empty log still gives the files asked for: whoever asked for the report (to print it, to
// attach it to a process) gets one that says the last generation logged no error, instead of a
// success with no file. The spreadsheet has the header only.
void gravarLogVazio(validation::TDM_TCE& tce, const validation::ModuloLog& m, const std::optional<std::string>& pdf,
                    const std::optional<std::string>& csv) {
    if (csv) {
        validation::ExportarLogCsv(db::Dataset(validation::CamposLogErros()), *csv);
        std::cout << "Planilha gravada: " << *csv << " (0 entradas)\n";
    }
    if (pdf) {
        validation::RelAjuda rel;
        rel.entidade = validation::LerCabecalhoEntidade(tce);
        rel.LblForm = "Log de Erros - " + (m.item.empty() ? m.sigla : m.item) + " (" + m.arquivo + ")";
        rel.LblMemo = ConsoleMessages::plain(m.textoVazio);
        auto app = aplicacaoSemTela();
        validation::ui::gravarRelAjudaPdf(rel, QString::fromStdString(*pdf));
        std::cout << "Relatório gravado: " << *pdf << " (0 entradas)\n";
    }
}


// A text of several lines, each after `recuo`.
std::string recuado(const std::string& texto, const std::string& recuo) {
    std::string r = recuo;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            r += "\n" + recuo;
        } else {
            r += c;
        }
    }
    return r;
}

void listar(const validation::TDM_TCE& tce, const std::string& caminho) {
    const db::Dataset& log = tce.CdsLogErros();
    const auto rel = validation::MontarRelLogErros({}, log);
    std::cout << "Log de erros: " << caminho << "\n"
              << "Entradas: " << rel.entradas << "   Gerado em: " << rel.dataHoraGeracao << "\n";
    for (const auto& ga : rel.grupos) {
        std::cout << "\nArquivo: " << ga.arquivo << "\n";
        for (const auto& gl : ga.linhas) {
            std::cout << "  Linha: " << gl.linha << "\n";
            for (const auto& gd : gl.descricoes) {
                std::cout << recuado(gd.descricao, "    ") << "\n";
                for (const auto& r : gd.resolver)
                    std::cout << recuado("Como resolver: " + r, "      ") << "\n";
            }
        }
    }
}

// The entries of `entradas` as one JSON object; none (an empty log) gives an empty list.
void listarJson(const db::Dataset* entradas, const validation::ModuloLog& m, const std::string& caminho) {
    std::ostringstream out;
    out << "{\"modulo\":" << jsonString(m.sigla) << ",\"arquivo\":" << jsonString(caminho) << ",\"entradas\":[";
    if (entradas) {
        db::Dataset log = *entradas;
        bool primeiro = true;
        for (log.first(); !log.eof(); log.next()) {
            const db::Value data = log.field("DATA"), hora = log.field("HORA");
            out << (primeiro ? "" : ",") << "{\"arquivo\":" << jsonString(log.field("ARQUIVO").asString())
                << ",\"linha\":" << log.field("LINHA").asInt()
                << ",\"descricao\":" << jsonString(log.field("DESCRICAO").asString())
                << ",\"resolver\":" << jsonString(log.field("RESOLVER").asString())
                << ",\"data\":" << jsonString(data.isNull() ? "" : data.asDate()->br())
                << ",\"hora\":" << jsonString(hora.isNull() ? "" : hora.asTime()->str()) << "}";
            primeiro = false;
        }
    }
    out << "]}\n";
    std::cout << out.str();
}

} // namespace

int cmdLog(const ArgumentosComando& a) {
    try {
        if (a.posicionais.size() == 1 && a.posicionais[0] == "ajuda") {
            std::cout << kUsoLog;
            return 0;
        }
        if (!a.posicionais.empty()) throw UsoErrado("Argumento desconhecido: " + a.posicionais[0] + ".");
        const auto sigla = a.valor("--modulo");
        if (!sigla || sigla->empty()) throw UsoErrado("Informe o módulo com --modulo SIGLA.");
        const validation::ModuloLog* m = validation::ModuloPorSigla(*sigla);
        if (!m) throw UsoErrado("Módulo desconhecido: " + *sigla + ".");
        const auto pdf = a.valor("--pdf");
        const auto csv = a.valor("--csv");
        if ((pdf && pdf->empty()) || (csv && csv->empty())) throw UsoErrado("Informe o caminho do arquivo a gravar.");

        ConsoleMessages msg;
        shell::TDM dm(msg);
        if (!dm.Config().arquivoExiste) {
            std::cerr << "Arquivo de configuração não encontrado: " << dm.Config().arquivo
                      << "\nInforme-o com --ini ARQUIVO.\n";
            return 1;
        }
        validation::TDM_TCE tce(dm);
        const std::string caminho = validation::CaminhoLogModulo(dm.Config(), m->sigla);
        switch (validation::AbrirLogParaVisualizar(tce, *m, msg)) {
        case validation::VisualizacaoLog::ArquivoAusente: std::cerr << "  " << caminho << "\n"; return 1;
        case validation::VisualizacaoLog::Vazio:
            // The notice went to the error stream; a program reading the output still gets its result.
            if (a.flag("--json") && !csv && !pdf) listarJson(nullptr, *m, caminho);
            gravarLogVazio(tce, *m, pdf, csv);
            return kSaidaOk;
        case validation::VisualizacaoLog::Relatorio: break;
        }

        if (csv) {
            validation::ExportarLogCsv(tce.CdsLogErros(), *csv);
            std::cout << "Planilha gravada: " << *csv << " (" << tce.CdsLogErros().recordCount() << " entradas)\n";
        }
        if (pdf) {
            const validation::RelLogErros rel = validation::MontarRelLogErros(tce);
            auto app = aplicacaoSemTela();
            validation::ui::gravarRelLogErrosPdf(rel, QString::fromStdString(*pdf));
            std::cout << "Relatório gravado: " << *pdf << " (" << rel.entradas << " entradas)\n";
        }
        if (!csv && !pdf) {
            if (a.flag("--json"))
                listarJson(&tce.CdsLogErros(), *m, caminho);
            else
                listar(tce, caminho);
        }
        return 0;
    } catch (const UsoErrado& e) {
        std::cerr << e.what() << "\n\n" << kUsoLog;
        return kSaidaUso;
    }
}

} // namespace voral::app
