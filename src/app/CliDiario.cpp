// `voral diario`: the daily package ("SIM-AM - MOVIMENTO DIÁRIO") from the command line, the
// same run as the window "Gerador Diário".
#include "app/CliDiario.h"

#include "app/ConsoleMessages.h"
#include "app/Json.h"
#include "app/Uso.h"
#include "daily/DmEmpenhosWeb.h"
#include "daily/GeradoresDiarios.h"
#include "platform/Interrupcao.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "validation/BaseDados_TCE.h"

#include <iomanip>
#include <iostream>
#include <sstream>

namespace voral::app {
namespace {

db::Date dataDaOpcao(const ArgumentosComando& a, const std::string& opcao) {
    const auto v = a.valor(opcao);
    if (!v || v->empty())
        throw UsoInvalido("Informe o período com --de e --ate: voral diario --entidade 001 --de 2025-03-10 --ate "
                          "2025-03-14");
    const auto d = db::Date::parse(*v);
    if (!d) throw UsoInvalido("Data inválida em " + opcao + ": \"" + *v + "\". Use AAAA-MM-DD ou DD/MM/AAAA.");
    return *d;
}

// setw counts bytes; pad by characters so accented names line up.
std::string pad(const std::string& s, std::size_t w) {
    std::size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    return s + std::string(chars < w ? w - chars : 1, ' ');
}

const char* situacaoJson(daily::SituacaoDiario s) {
    switch (s) {
    case daily::SituacaoDiario::Sucesso: return "sucesso";
    case daily::SituacaoDiario::ComErros: return "com_erros";
    case daily::SituacaoDiario::Parada: return "parada";
    case daily::SituacaoDiario::Recusada: return "recusada";
    }
    return "";
}

} // namespace

const char* const kUsoDiario =
    "  diario --entidade 001 --de AAAA-MM-DD --ate AAAA-MM-DD [--pacote normal|reenvio]\n"
    "         [--pasta DIR] [--arquivos A,B,...] [--json]\n"
    "                           Gera o movimento diário do período (sem --pasta, a pasta lembrada pela janela)\n";

int cmdDiario(const ArgumentosComando& a) {
    const bool emJson = a.flag("--json");
    if (!a.posicionais.empty()) throw UsoInvalido("Argumento desconhecido: " + a.posicionais[0] + ".");
    const std::string entidade = entidadeDaOpcao(a.valor("--entidade"));
    const db::Date de = dataDaOpcao(a, "--de"), ate = dataDaOpcao(a, "--ate");
    if (de > ate) throw UsoInvalido("A data de --de (" + de.br() + ") é posterior à de --ate (" + ate.br() + ").");
    const std::string pacote = a.valor("--pacote").value_or("normal");
    if (pacote != "normal" && pacote != "reenvio")
        throw UsoInvalido("Pacote desconhecido: " + pacote + ". Use normal ou reenvio.");
    daily::OpcoesDiario o;
    o.ini = de;
    o.fim = ate;
    o.reenvio = pacote == "reenvio";
    if (auto lista = a.valor("--arquivos")) {
        std::stringstream ss(*lista);
        std::string nome;
        while (std::getline(ss, nome, ',')) {
            if (nome.empty()) continue;
            const auto* arq = daily::arquivoDiario(nome);
            if (!arq) throw UsoInvalido("Arquivo desconhecido no movimento diário: " + nome);
            o.arquivos.insert(arq->arquivo);
        }
        if (o.arquivos.empty()) throw UsoInvalido("Informe ao menos um arquivo em --arquivos.");
    } else {
        for (const auto& m : daily::modulosDiarios())
            for (const auto& arq : m.arquivos) o.arquivos.insert(arq.arquivo);
    }

    ConsoleMessages msg(false);
    shell::TDM dm(msg);
    abrirBase(dm);
    try {
        o.entidade = shell::Entidades(dm.Conexao()).exigir(entidade).numero();
    } catch (const std::invalid_argument& e) {
        throw UsoInvalido(e.what());
    }
    o.pasta = a.valor("--pasta").value_or(daily::TDmEmpenhosWeb::PastaLembrada(dm.Config()));
    if (o.pasta.empty())
        throw UsoInvalido("Informe a pasta dos arquivos com --pasta DIR (nenhuma pasta foi lembrada pela janela).");

    validation::TDM_TCE dmTce(dm);
    dmTce.MEXER = dm.CadCli().Exercicio();
    daily::TDmEmpenhosWeb dia(dm, dmTce, msg);
    dia._Aguarde = [&](const std::string& op, const std::string& modulo, long, const std::string& titulo) {
        if (op == "CRIAR" && !titulo.empty() && !modulo.empty() && !emJson) std::cerr << "  " << modulo << ": " << titulo << "\n";
    };
    dia.ProcessarMensagens = [&dia] {
        if (platform::interrupcaoSolicitada()) dia.Parar = true;
    };
    daily::ResultadoDiario r;
    {
        platform::ParadaControlada parada;
        r = dia._Gerar(o);
    }
    if (platform::interrupcaoSolicitada())
        return saidaFinal(kSaidaFalha, "nenhuma marca de envio foi gravada; os arquivos já concluídos ficaram na pasta.");

    db::Dataset& lista = dia.CdsLista;
    if (emJson) {
        std::cout << "{\"situacao\":\"" << situacaoJson(r.situacao) << "\",\"pasta\":\"" << jsonEscape(r.pasta)
                  << "\",\"marcas_gravadas\":" << (r.marcasGravadas ? "true" : "false") << ",\"modulos\":[";
        bool primeiro = true;
        for (lista.first(); !lista.eof(); lista.next()) {
            const int st = static_cast<int>(lista.field("STATUS").asInt());
            std::cout << (primeiro ? "" : ",") << "{\"modulo\":\"" << jsonEscape(lista.field("DESCRICAO").asString())
                      << "\",\"status\":" << st << ",\"situacao\":\"" << jsonEscape(daily::legendaModulo(st)) << "\"}";
            primeiro = false;
        }
        std::cout << "],\"arquivos\":[";
        primeiro = true;
        for (const auto& f : r.arquivos) {
            std::cout << (primeiro ? "" : ",") << "{\"arquivo\":\"" << jsonEscape(f.arquivo) << "\",\"modulo\":\""
                      << jsonEscape(f.modulo) << "\",\"status\":" << f.status << ",\"linhas\":" << f.linhas << "}";
            primeiro = false;
        }
        std::cout << "],\"mensagem\":\"" << jsonEscape(r.mensagem) << "\"}\n";
    } else {
        std::cout << "\n" << pad("Arquivo", 40) << pad("Módulo", 22) << std::right << std::setw(9) << "Linhas" << "\n";
        for (const auto& f : r.arquivos)
            std::cout << pad(f.arquivo, 40) << pad(f.modulo, 22) << std::right << std::setw(9) << f.linhas << "\n";
        std::cout << "\n";
        for (lista.first(); !lista.eof(); lista.next())
            std::cout << pad(lista.field("DESCRICAO").asString(), 24)
                      << daily::legendaModulo(static_cast<int>(lista.field("STATUS").asInt())) << "\n";
        if (!r.pasta.empty()) std::cout << "\nPasta: " << r.pasta << "\n";
        if (r.situacao == daily::SituacaoDiario::ComErros)
            std::cout << "Nenhuma marca de envio foi gravada: os registros irão de novo no próximo pacote.\n";
    }
    return r.situacao == daily::SituacaoDiario::Sucesso ? kSaidaOk : kSaidaFalha;
}

} // namespace voral::app
