#include "app/CliVerificar.h"

#include "app/ConsoleMessages.h"
#include "app/Uso.h"
#include "platform/Interrupcao.h"
#include "shell/BaseDados.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UInconsistencia.h"
#include "validation/UMsg.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace voral::app {

const char* const kUsoVerificar =
    "Uso: voral verificar --entidade 001 --mes MM [--modulos CAD,PLA,CON,LIC,PAT,OBR,TES] [--csv ARQUIVO]\n"
    "Verifica as inconsistências da entidade no mês (00 = abertura) sem gerar arquivos. Cada módulo\n"
    "verificado grava o seu log de erros (ERROLOG_<SIGLA>.XML). Sai com código 1 quando há achados.\n";

namespace {

std::vector<std::string> separar(const std::string& s) {
    std::vector<std::string> r;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) r.push_back(item);
    return r;
}

bool doisDigitos(const std::string& s) {
    return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) && std::isdigit(static_cast<unsigned char>(s[1]));
}

} // namespace

int cmdVerificar(const ArgumentosComando& a) {
    if (a.flag("--help") || (!a.posicionais.empty() && a.posicionais[0] == "ajuda")) {
        std::cout << kUsoVerificar;
        return 0;
    }
    const auto mes = a.valor("--mes");
    std::string e;
    try {
        if (!a.posicionais.empty()) throw UsoInvalido("Argumento desconhecido: " + a.posicionais[0] + ".");
        e = entidadeDaOpcao(a.valor("--entidade"));
    } catch (const UsoInvalido& ex) {
        std::cerr << ex.what() << "\n\n" << kUsoVerificar;
        return kSaidaUso;
    }
    if (!mes) {
        std::cerr << "Informe o mês com --mes MM.\n\n" << kUsoVerificar;
        return kSaidaUso;
    }
    if (!doisDigitos(*mes) || std::stoi(*mes) > 12) {
        std::cerr << "Mês inválido: \"" << *mes << "\" (use 00 a 12).\n";
        return kSaidaUso;
    }
    std::vector<std::string> siglas;
    for (const auto& m : validation::ModulosVerificacao()) siglas.push_back(m.sigla);
    if (const auto mods = a.valor("--modulos")) {
        siglas = separar(*mods);
        for (auto& s : siglas) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            const auto& ms = validation::ModulosVerificacao();
            if (std::none_of(ms.begin(), ms.end(), [&](const auto& m) { return m.sigla == s; })) {
                std::cerr << "Módulo desconhecido: \"" << s << "\" (use CAD, PLA, CON, LIC, PAT, OBR ou TES).\n";
                return kSaidaUso;
            }
        }
    }

    ConsoleMessages msg;
    shell::TDM dm(msg);
    abrirBase(dm);
    validation::TDM_TCE tce(dm);
    tce.MEXER = dm.CadCli().Exercicio();
    validation::TInconsistencia inc(tce);
    // Ctrl-C or `kill` reaches the check through the port it calls between rules: the check's
    // own cancel flag stops it before the next rule, and the module in progress is not saved.
    tce.setProcessarMensagens([&inc] {
        if (platform::interrupcaoSolicitada()) inc.Cancelar = true;
    });
    try {
        inc.DefinirEntidade(e);
    } catch (const std::runtime_error& ex) {
        std::cerr << ex.what() << "\n";
        return kSaidaUso;
    }
    inc.mes = *mes;
    inc.exercicio = tce.MEXER;

    db::Dataset todos(validation::CamposLogErros());
    inc.AoConcluirModulo = [&](const validation::ResultadoModulo& r, const db::Dataset& log) {
        std::cout << "== " << r.legenda << " (" << r.sigla << "): "
                  << (r.achados == 0 ? std::string("sem erros") : std::to_string(r.achados) + " achado(s)") << "\n";
        db::Dataset copia = log;
        copia.sort({{"ARQUIVO"}});
        std::string arquivo;
        bool primeiro = true;
        for (copia.first(); !copia.eof(); copia.next()) {
            const std::string arq = copia.field("ARQUIVO").asString();
            if (primeiro || arq != arquivo) std::cout << "  Arquivo: " << arq << "\n";
            primeiro = false;
            arquivo = arq;
            std::cout << "    Linha " << copia.field("LINHA").asInt() << ": "
                      << ConsoleMessages::plain(copia.field("DESCRICAO").asString()) << "\n"
                      << "      Como resolver: " << ConsoleMessages::plain(copia.field("RESOLVER").asString()) << "\n";
        }
        db::Dataset orig = log;
        for (orig.first(); !orig.eof(); orig.next()) todos.appendRecord(orig.currentValues());
    };
    std::vector<validation::ResultadoModulo> resultados;
    {
        platform::ParadaControlada parada;
        resultados = inc.Verificar(siglas);
    }
    if (platform::interrupcaoSolicitada())
        return saidaFinal(kSaidaFalha, "os logs dos módulos já verificados ficam gravados; o do módulo em "
                                       "andamento não foi gravado.");
    const bool erros = std::any_of(resultados.begin(), resultados.end(), [](const auto& r) { return r.erros; });
    if (const auto csv = a.valor("--csv")) validation::ExportarLogCsv(todos, *csv);
    std::cout << ConsoleMessages::plain(erros ? validation::kMsgComErros : validation::kMsgSemErros) << "\n";
    return erros ? kSaidaFalha : kSaidaOk;
}

} // namespace voral::app
