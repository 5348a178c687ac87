// `voral gerar`: the monthly remittance from the command line, the same run as the window.
#include "app/Json.h"
#include "app/CliGerar.h"

#include "app/ConsoleMessages.h"
#include "app/Uso.h"
#include "generation/LogGeracao.h"
#include "generation/RemessaMensal.h"
#include "shell/Entidades.h"
#include "sequences/UTrava.h"
#include "shell/BaseDados.h"
#include "platform/Interrupcao.h"
#include "validation/BaseDados_TCE.h"

#include <cctype>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace voral::app {
namespace {

generation::Pacote pacoteDe(const std::string& nome) {
    if (nome == "mensal") return generation::Pacote::Mensal;
    if (nome == "abertura") return generation::Pacote::Abertura;
    if (nome == "encerramento") return generation::Pacote::Encerramento;
    if (nome == "reenvio") return generation::Pacote::Reenvio;
    throw UsoInvalido("Pacote desconhecido: " + nome + ". Use mensal, abertura, encerramento ou reenvio.");
}

std::vector<std::string> separar(const std::string& lista) {
    std::vector<std::string> r;
    std::stringstream ss(lista);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) r.push_back(item);
    return r;
}


bool terminal() {
#ifdef _WIN32
    return false;
#else
    return isatty(fileno(stderr));
#endif
}

} // namespace

const char* const kUsoGerar =
    "  gerar --entidade 001 --mes 03 [--pacote mensal|abertura|encerramento|reenvio]\n"
    "        [--pasta DIR] [--arquivos A,B,...] [--json]\n"
    "                           Gera a remessa mensal (arquivos TXT, log de erros e o ZIP)\n";

int cmdGerar(const ArgumentosComando& a) {
    const bool emJson = a.flag("--json");
    if (!a.posicionais.empty()) throw UsoInvalido("Argumento desconhecido: " + a.posicionais[0] + ".");
    // The whole command line is checked before anything is opened.
    const std::string entidade = entidadeDaOpcao(a.valor("--entidade"));
    auto mes = a.valor("--mes");
    if (!mes) throw UsoInvalido("Informe o mês com --mes MM: voral gerar --entidade 001 --mes 03");
    std::string m = *mes;
    if (m.size() == 1) m = "0" + m;
    if (m.size() != 2 || !std::isdigit(static_cast<unsigned char>(m[0])) ||
        !std::isdigit(static_cast<unsigned char>(m[1])) || m < "01" || m > "12")
        throw UsoInvalido("Mês inválido: \"" + *mes + "\". Informe um mês de 01 a 12.");
    const generation::Pacote pacote = pacoteDe(a.valor("--pacote").value_or("mensal"));
    std::vector<std::string> arquivos;
    if (auto lista = a.valor("--arquivos")) {
        for (const auto& nome : separar(*lista)) {
            const auto* arq = generation::arquivoPorNome(nome);
            if (!arq) throw UsoInvalido("Arquivo desconhecido no catálogo: " + nome);
            if (!arq->temCaixa())
                throw UsoInvalido("O arquivo " + nome + " não tem caixa de seleção; ele acompanha outro arquivo.");
            arquivos.push_back(arq->arquivo);
        }
        if (arquivos.empty()) throw UsoInvalido("Informe ao menos um arquivo em --arquivos.");
    }

    ConsoleMessages msg(a.flag("--sim"));
    shell::TDM dm(msg);
    abrirBase(dm);
    try {
        shell::Entidades(dm.Conexao()).exigir(entidade);
    } catch (const std::invalid_argument& e) {
        throw UsoInvalido(e.what());
    }
    validation::TDM_TCE dmTce(dm);
    dmTce.MEXER = dm.CadCli().Exercicio();
    generation::LogGeracao log(dmTce);
    generation::RemessaMensal remessa(dm, log, msg);
    generation::TDmGerar& g = remessa.Gerar();

    const bool tty = terminal() && !emJson;
    g.Aguarde = [&](const std::string& op, const std::string& modulo, long, const std::string& titulo) {
        if (op == "CRIAR" && !titulo.empty() && !modulo.empty() && !emJson)
            std::cerr << "  " << modulo << ": " << titulo << (tty ? "..." : "") << "\n";
    };
    remessa.AntesDaExecucao = [&](generation::TDmGerar&) {
        dmTce.AbrirLeiAto();
        dmTce.CdsLeiAto().setIndexFields("KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    };
    remessa.TRAVA_DIARIO_ENTIDADE = [&](generation::TDmGerar& gg) {
        sequences::TRAVA_DIARIO_ENTIDADE(gg.Transacao(), msg, gg.Parametros().IDPESSOA, gg.Parametros()._CbMes,
                                         gg.Parametros()._CbMes_Index, gg.Parametros().MEXER);
    };

    // Ctrl-C or `kill` reaches the run through the port it already polls between records and
    // between files: the engine stops, rolls the run back, and the command exits 130 or 143.
    g.ProcessarMensagens = [&g] {
        if (platform::interrupcaoSolicitada()) g.PararProgresso = true;
    };

    generation::OpcoesRemessa o;
    o.entidade = entidade;
    o.mes = m;
    o.pacote = pacote;
    if (auto p = a.valor("--pasta")) {
        o.pasta = *p;
        o.pastaAutomatica = false;
    }
    generation::Selecao sel = remessa.SelecaoDoPacote(o.entidade, o.pacote);
    if (!arquivos.empty()) {
        sel.MarcarGeral(false);
        for (const auto& nome : arquivos) sel.marcar(nome, true);
    }

    generation::ResultadoRemessa r;
    {
        platform::ParadaControlada parada;
        r = remessa.Executar(o, sel);
    }
    if (platform::interrupcaoSolicitada())
        return saidaFinal(kSaidaFalha, "a remessa foi desfeita: nenhuma marca de envio, trava ou arquivo compactado "
                                       "foi gravado.");
    db::Dataset& res = g.CdsArquivos;
    const auto semGerador = generation::TDmGerar::ArquivosSemGerador();

    if (emJson) {
        std::cout << "{\"situacao\":\""
                  << (r.situacao == generation::SituacaoRemessa::Sucesso     ? "sucesso"
                      : r.situacao == generation::SituacaoRemessa::ComErros  ? "com_erros"
                      : r.situacao == generation::SituacaoRemessa::Parada    ? "parada"
                      : r.situacao == generation::SituacaoRemessa::SemSelecao ? "sem_selecao"
                      : r.situacao == generation::SituacaoRemessa::SemCodigoTce ? "sem_codigo_tce"
                                                                              : "sem_licitacao")
                  << "\",\"pasta\":\"" << jsonEscape(r.pasta) << "\",\"zip\":\"" << jsonEscape(r.zip) << "\",\"arquivos\":[";
        bool primeiro = true;
        for (res.first(); !res.eof(); res.next()) {
            std::cout << (primeiro ? "" : ",") << "{\"arquivo\":\"" << jsonEscape(res.field("ARQUIVO").asString())
                      << "\",\"modulo\":\"" << jsonEscape(res.field("TIPO").asString()) << "\",\"status\":"
                      << res.field("STATUS").asInt() << ",\"linhas\":" << res.field("LINHAS").asInt()
                      << ",\"tamanho\":\"" << jsonEscape(res.field("TAMANHO").asString()) << "\"}";
            primeiro = false;
        }
        std::cout << "],\"sem_gerador\":" << semGerador.size() << ",\"mensagem\":\"" << jsonEscape(r.mensagem) << "\"}\n";
    } else {
        std::cout << "\n" << std::left << std::setw(44) << "Arquivo" << std::setw(18) << "Módulo" << std::setw(24)
                  << "Situação" << std::right << std::setw(9) << "Linhas" << std::setw(11) << "Tamanho" << "\n";
        for (res.first(); !res.eof(); res.next()) {
            const int st = static_cast<int>(res.field("STATUS").asInt());
            std::string situacao = generation::legendaStatus(st);
            if (st == generation::STATUS_PARADO) situacao = "Parado";
            // setw counts bytes; pad by characters so accented names line up.
            auto pad = [](const std::string& s, std::size_t w) {
                std::size_t chars = 0;
                for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
                return s + std::string(chars < w ? w - chars : 1, ' ');
            };
            std::cout << pad(res.field("ARQUIVO").asString(), 44) << pad(res.field("TIPO").asString(), 18)
                      << pad(situacao, 24) << std::right << std::setw(9)
                      << (st == generation::STATUS_NAO_GERADO ? std::string("-") : std::to_string(res.field("LINHAS").asInt()))
                      << std::setw(11) << res.field("TAMANHO").asString() << "\n";
        }
        std::cout << "\nPasta: " << r.pasta << "\n";
        if (!r.zip.empty()) std::cout << "Arquivo compactado: " << r.zip << " (" << r.noZip.size() << " arquivos)\n";
        if (!semGerador.empty())
            std::cout << semGerador.size() << " arquivo(s) do catálogo ainda não são gerados nesta versão.\n";
        if (r.idRemessa) std::cout << "Remessa nº " << r.idRemessa << " registrada no livro de remessas.\n";
        if (r.marcasReenviadas)
            std::cout << r.marcasReenviadas
                      << " registro(s) marcados pela remessa anterior deste mês, ainda não entregue, foram enviados de novo.\n";
        if (r.situacao == generation::SituacaoRemessa::Parada) std::cout << r.mensagem << "\n";
    }
    return r.situacao == generation::SituacaoRemessa::Sucesso ? kSaidaOk : kSaidaFalha;
}

} // namespace voral::app
