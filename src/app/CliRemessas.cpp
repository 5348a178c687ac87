// `voral remessas`: the ledger of the remittances made, the confirmation that the court
// received one, the comparison of a month's files with its last remittance, and the
// publication of a remittance a stop left committed but unpublished.
#include "app/CliRemessas.h"

#include "app/ConsoleMessages.h"
#include "app/Json.h"
#include "app/Uso.h"
#include "generation/ComparaRemessa.h"
#include "generation/LivroRemessas.h"
#include "generation/LogGeracao.h"
#include "generation/RemessaMensal.h"
#include "generation/Zip.h"
#include "platform/Estacao.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/Ports.h"
#include "shell/TravaExecucao.h"
#include "shell/Sha256.h"
#include "shell/Texto.h"
#include "validation/BaseDados_TCE.h"

#include <chrono>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <set>

namespace voral::app {
namespace {

namespace fs = std::filesystem;

const char* const kAjuda =
    "Uso:\n"
    "  voral remessas --entidade 001 [--mes 03] [--json]\n"
    "      Lista as remessas geradas (as mais recentes primeiro), com seus arquivos, linhas e SHA-256.\n"
    "  voral remessas confirmar --entidade 001 --mes 03 [--pacote mensal|abertura|encerramento|reenvio]\n"
    "      Registra que o TCE recebeu a última remessa do mês: a próxima geração do mês será uma remessa nova.\n"
    "      Antes disso, gerar o mês de novo reenvia também o que a remessa anterior marcou como enviado.\n"
    "  voral remessas diff --entidade 001 --mes 03 [--pacote ...] [--pasta DIR] [--simular] [--json]\n"
    "      Compara os arquivos da pasta do mês (ou, com --simular, uma geração de teste que não grava nada)\n"
    "      com os da última remessa do mês. Sai com 1 quando há diferenças.\n"
    "  voral remessas recuperar --entidade 001 [--pasta DIR]\n"
    "      Publica a remessa que uma interrupção deixou gravada na base mas não publicada na pasta.\n";

generation::Pacote pacoteDe(const std::optional<std::string>& nome) {
    const std::string n = nome.value_or("mensal");
    if (n == "mensal") return generation::Pacote::Mensal;
    if (n == "abertura") return generation::Pacote::Abertura;
    if (n == "encerramento") return generation::Pacote::Encerramento;
    if (n == "reenvio") return generation::Pacote::Reenvio;
    throw UsoInvalido("Pacote desconhecido: " + n + ". Use mensal, abertura, encerramento ou reenvio.");
}

std::string mesDe(const std::optional<std::string>& mes) {
    if (!mes) throw UsoInvalido("Informe o mês com --mes MM.");
    std::string m = texto::aparar(*mes);
    if (m.size() == 1) m = "0" + m;
    if (m.size() != 2 || !texto::soDigitos(m) || m < "01" || m > "12")
        throw UsoInvalido("Mês inválido: \"" + *mes + "\". Informe de 01 a 12.");
    return m;
}

std::string quando(const db::Value& v) {
    if (v.isNull()) return "";
    const auto ts = v.asTimestamp();
    if (!ts) return v.asString();
    return ts->date.br() + " " + ts->time.str().substr(0, 8);
}

struct Base {
    ConsoleMessages msg;
    shell::TDM dm{msg};
    Base() { abrirBase(dm); }
};

int listar(const ArgumentosComando& a, Base& b, const shell::Entidade& ent) {
    std::optional<std::string> mes;
    if (a.valor("--mes")) mes = mesDe(a.valor("--mes"));
    generation::LivroRemessas livro(b.dm.Conexao());
    const auto lista = livro.listar(ent.empresa, mes);
    if (a.flag("--json")) {
        std::cout << "{\"entidade\":\"" << ent.numero() << "\",\"remessas\":[";
        for (std::size_t i = 0; i < lista.size(); ++i) {
            const auto& r = lista[i];
            std::cout << (i ? "," : "") << "{\"numero\":" << r.id << ",\"ano\":" << r.ano << ",\"mes\":\"" << r.mes
                      << "\",\"pacote\":\"" << generation::nomePacote(r.pacote) << "\",\"situacao\":\"" << r.situacao
                      << "\",\"inicio\":\"" << quando(r.inicio) << "\",\"fim\":\"" << quando(r.fim) << "\",\"estacao\":\""
                      << jsonEscape(r.estacao) << "\",\"usuario\":\"" << jsonEscape(r.usuario) << "\",\"pasta\":\""
                      << jsonEscape(r.pasta) << "\",\"zip\":\"" << jsonEscape(r.zip) << "\",\"zip_sha256\":\"" << r.zipSha256
                      << "\",\"entregue_em\":\"" << quando(r.entregueEm) << "\",\"arquivos\":[";
            for (std::size_t j = 0; j < r.arquivos.size(); ++j) {
                const auto& f = r.arquivos[j];
                std::cout << (j ? "," : "") << "{\"arquivo\":\"" << jsonEscape(f.arquivo) << "\",\"linhas\":" << f.linhas
                          << ",\"bytes\":" << f.bytes << ",\"sha256\":\"" << f.sha256 << "\"}";
            }
            std::cout << "]}";
        }
        std::cout << "]}\n";
        return 0;
    }
    if (lista.empty()) {
        std::cout << "Nenhuma remessa gerada para a entidade " << ent.rotulo() << (mes ? " no mês " + *mes : "") << ".\n";
        return 0;
    }
    std::cout << "Remessas da entidade " << ent.rotulo() << "\n\n";
    std::cout << std::left << std::setw(6) << "Nº" << std::setw(9) << "Mês" << std::setw(14) << "Pacote" << std::setw(13)
              << "Situação" << std::setw(21) << "Gerada em" << std::setw(10) << "Arquivos" << std::setw(10) << "Linhas"
              << "Estação / usuário\n";
    for (const auto& r : lista) {
        long linhas = 0;
        for (const auto& f : r.arquivos) linhas += f.linhas;
        std::cout << std::left << std::setw(5) << r.id << " " << std::setw(8) << (r.mes + "/" + std::to_string(r.ano))
                  << " " << std::setw(13) << generation::nomePacote(r.pacote) << " " << std::setw(12) << r.situacao << " "
                  << std::setw(20) << quando(r.fim) << " " << std::setw(9) << r.arquivos.size() << " " << std::setw(9)
                  << linhas << " " << r.estacao << " / " << r.usuario << "\n";
        std::cout << "      " << r.pasta << r.zip << "  sha256 " << r.zipSha256 << "\n";
        if (r.situacao == "GRAVADA")
            std::cout << "      Gravada na base, mas ainda não publicada na pasta: use `voral remessas recuperar`.\n";
    }
    return 0;
}

int confirmar(const ArgumentosComando& a, Base& b, const shell::Entidade& ent) {
    const std::string mes = mesDe(a.valor("--mes"));
    const auto pacote = pacoteDe(a.valor("--pacote"));
    generation::LivroRemessas livro(b.dm.Conexao());
    const int ano = std::stoi(b.dm.CadCli().Exercicio());
    const int id = livro.confirmarEntrega(ent.empresa, ano, mes, static_cast<char>(pacote));
    std::cout << "Remessa nº " << id << " (" << mes << "/" << ano << ", " << generation::nomePacote(static_cast<char>(pacote))
              << ") confirmada como entregue ao TCE.\n";
    return 0;
}

int diff(const ArgumentosComando& a, Base& b, const shell::Entidade& ent) {
    const std::string mes = mesDe(a.valor("--mes"));
    const auto pacote = pacoteDe(a.valor("--pacote"));
    generation::LivroRemessas livro(b.dm.Conexao());
    const int ano = std::stoi(b.dm.CadCli().Exercicio());
    const auto ultima = livro.ultima(ent.empresa, ano, mes, static_cast<char>(pacote));
    if (!ultima) throw std::invalid_argument("Não há remessa gerada de " + mes + "/" + std::to_string(ano) + " para comparar.");
    const std::string zip = ultima->pasta + ultima->zip;
    if (!fs::exists(zip)) throw std::runtime_error("O arquivo da última remessa não está mais na pasta: " + zip);
    const bool integro = shell::sha256Arquivo(zip) == ultima->zipSha256;
    const auto antes = generation::lerZip(zip);

    validation::TDM_TCE tce(b.dm);
    generation::LogGeracao log(tce);
    generation::RemessaMensal remessa(b.dm, log, b.msg);
    generation::OpcoesRemessa o;
    o.entidade = ent.numero();
    o.mes = mes;
    o.pacote = pacote;
    if (auto p = a.valor("--pasta")) {
        o.pasta = *p;
        o.pastaAutomatica = false;
    }
    std::map<std::string, std::string> depois;
    std::string origem;
    if (a.flag("--simular")) {
        const std::string tmp = (fs::temp_directory_path() / ("voral-diff-" + std::to_string(platform::idProcesso()))).string() + "/";
        fs::remove_all(tmp);
        // Nothing of a dry run reaches the screen: only the comparison.
        shell::RecordingMessagePort quieto;
        generation::RemessaMensal simulada(b.dm, log, quieto);
        const auto r = simulada.Simular(o, simulada.SelecaoDoPacote(ent.numero(), pacote), tmp);
        depois = generation::arquivosDaRemessa(tmp);
        fs::remove_all(tmp);
        origem = "uma geração de teste agora";
        if (r.situacao != generation::SituacaoRemessa::Sucesso)
            origem += " (com erros: veja `voral log` dos módulos)";
    } else {
        const std::string pasta = remessa.destino(o);
        depois = generation::arquivosDaRemessa(pasta);
        origem = "a pasta " + pasta;
    }
    const auto difs = generation::compararArquivos(antes, depois);
    bool diferente = false;
    for (const auto& d : difs) diferente |= d.tipo != generation::DiferencaArquivo::Tipo::Igual;
    if (a.flag("--json")) {
        std::cout << "{\"remessa\":" << ultima->id << ",\"zip\":\"" << jsonEscape(zip) << "\",\"zip_integro\":"
                  << (integro ? "true" : "false") << ",\"comparado_com\":\"" << jsonEscape(origem) << "\",\"arquivos\":[";
        for (std::size_t i = 0; i < difs.size(); ++i) {
            const auto& d = difs[i];
            std::cout << (i ? "," : "") << "{\"arquivo\":\"" << jsonEscape(d.arquivo) << "\",\"tipo\":\""
                      << generation::nomeTipo(d.tipo) << "\",\"linhas_antes\":" << d.linhasAntes
                      << ",\"linhas_depois\":" << d.linhasDepois << ",\"primeiras\":[";
            for (std::size_t j = 0; j < d.primeiras.size(); ++j)
                std::cout << (j ? "," : "") << "\"" << jsonEscape(d.primeiras[j]) << "\"";
            std::cout << "]}";
        }
        std::cout << "]}\n";
        return diferente ? 1 : 0;
    }
    std::cout << "Remessa nº " << ultima->id << " (" << ultima->situacao << ", " << zip << ") comparada com " << origem
              << ":\n";
    if (!integro) std::cout << "ATENÇÃO: o arquivo compactado foi alterado depois da geração (SHA-256 diferente).\n";
    for (const auto& d : difs) {
        if (d.tipo == generation::DiferencaArquivo::Tipo::Igual) continue;
        std::cout << "  " << std::left << std::setw(45) << d.arquivo << generation::nomeTipo(d.tipo) << " (linhas "
                  << d.linhasAntes << " → " << d.linhasDepois << ")\n";
        for (const auto& l : d.primeiras) std::cout << "      " << l << "\n";
    }
    if (!diferente) std::cout << "  Nenhuma diferença.\n";
    return diferente ? kSaidaFalha : kSaidaOk;
}

int recuperar(const ArgumentosComando& a, Base& b, const shell::Entidade& ent) {
    validation::TDM_TCE tce(b.dm);
    generation::LogGeracao log(tce);
    generation::RemessaMensal remessa(b.dm, log, b.msg);
    generation::LivroRemessas livro(b.dm.Conexao());
    int publicadas = 0;
    {
        shell::TravaExecucao trava(b.dm.Conexao(), ent.empresa, platform::nomeEstacao());
        std::set<std::string> pastas;
        if (auto p = a.valor("--pasta")) pastas.insert(*p);
        for (const auto& r : livro.gravadas(ent.empresa)) pastas.insert(r.pasta);
        if (pastas.empty()) pastas.insert("");
        for (const auto& p : pastas) publicadas += remessa.Recuperar(ent.empresa, p);
    }
    std::cout << (publicadas ? std::to_string(publicadas) + " remessa(s) publicada(s).\n"
                             : "Nenhuma remessa pendente de publicação.\n");
    return 0;
}

} // namespace

const char* const kUsoRemessas =
    "  remessas --entidade 001 [--mes 03] [--json]\n"
    "                           Livro das remessas geradas; `remessas confirmar`, `remessas diff`,\n"
    "                           `remessas recuperar` (voral remessas ajuda)\n";

int cmdRemessas(const ArgumentosComando& a) {
    const std::string acao = a.posicionais.empty() ? "" : a.posicionais[0];
    if (acao == "ajuda") {
        std::cout << kAjuda;
        return 0;
    }
    if (!acao.empty() && acao != "confirmar" && acao != "diff" && acao != "recuperar")
        throw UsoInvalido("Ação desconhecida: " + acao + ". Use confirmar, diff ou recuperar (voral remessas ajuda).");
    const std::string numero = entidadeDaOpcao(a.valor("--entidade"));
    Base b;
    shell::Entidade ent;
    try {
        ent = shell::Entidades(b.dm.Conexao()).exigir(numero);
    } catch (const std::invalid_argument& e) {
        throw UsoInvalido(e.what());
    }
    if (acao == "confirmar") return confirmar(a, b, ent);
    if (acao == "diff") return diff(a, b, ent);
    if (acao == "recuperar") return recuperar(a, b, ent);
    return listar(a, b, ent);
}

} // namespace voral::app
