#include "app/Json.h"
#include "app/CliLogTrava.h"
#include "shell/Texto.h"

#include "app/ConsoleMessages.h"
#include "app/Uso.h"
#include "sequences/UTrava.h"
#include "shell/BaseDados.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace voral::app {

const char* const kUsoTrava =
    "Uso: voral [--ini ARQUIVO] trava [--entidade 001] [--json]\n"
    "       voral [--ini ARQUIVO] trava --entidade 001 --mes MM [--sim]\n"
    "\n"
    "Mostra a trava de sequências das entidades ou a muda.\n"
    "  --entidade 001   Código da entidade (EMPRESA)\n"
    "  --mes MM         Trava até o fim do mês MM do exercício; 00 retira a trava\n"
    "  --sim            Confirma o avanço da trava sem perguntar\n"
    "Recuar ou retirar a trava pede a Chave de Liberação do suporte: o comando mostra o ID de\n"
    "Liberação, que o suporte lê com a ferramenta voral-chave, e espera a chave na entrada padrão\n"
    "(uma linha). A chave vale só para aquele ID, enquanto o comando espera. A instalação precisa da\n"
    "chave pública do suporte em TRAVA_CHAVE_PUBLICA, na seção [VORAL2013] do arquivo de configuração.\n";

namespace {

using UsoErrado = UsoInvalido;

using texto::soDigitos;

int numero(const std::string& nome, const std::string& v, int minimo, int maximo) {
    if (!soDigitos(v) || v.size() > 9 || std::stoi(v) < minimo || std::stoi(v) > maximo)
        throw UsoErrado("Valor inválido para " + nome + ": " + v + ".");
    return std::stoi(v);
}


void mostrarEntidade(db::Dataset& cds, std::ostream& out) {
    const db::Value trava = cds.field("TRAVADIARIO");
    char cod[16];
    std::snprintf(cod, sizeof cod, "%03lld", static_cast<long long>(cds.field("EMPRESA").asInt()));
    out << cod << "  " << cds.field("NOME").asString()
        << "\n     Trava Diário: " << (trava.isNull() ? std::string("-") : trava.asDate()->br()) << "   "
        << sequences::TextoTrava(trava) << "\n";
}

int cmdMostrarOuMudar(const ArgumentosComando& a) {
    std::optional<int> entidade;
    if (auto e = a.valor("--entidade")) entidade = std::stoi(entidadeDaOpcao(e));
    std::optional<std::string> mes;
    for (const char* antiga : {"--chave", "--desafio"})
        if (a.valor(antiga))
            throw UsoErrado(std::string("A opção ") + antiga +
                            " não existe mais: o comando mostra o ID de Liberação e pede a chave na mesma execução.");
    if (auto m = a.valor("--mes")) {
        const int n = numero("--mes", *m, 0, 12);
        mes = (n < 10 ? "0" : "") + std::to_string(n);
        if (!entidade) throw UsoErrado("Informe a entidade com --entidade N para mudar a trava.");
    }

    ConsoleMessages msg(a.flag("--sim"));
    shell::TDM dm(msg);
    if (!dm.Config().arquivoExiste) {
        std::cerr << "Arquivo de configuração não encontrado: " << dm.Config().arquivo
                  << "\nInforme-o com --ini ARQUIVO.\n";
        return 1;
    }
    abrirBase(dm);
    sequences::TTrava trava(dm, msg);
    trava.FormShow();
    db::Dataset& cds = trava.Cds();

    if (entidade && !cds.locate("EMPRESA", {*entidade})) {
        std::cerr << "Entidade não encontrada: " << *a.valor("--entidade") << ".\n";
        return kSaidaUso;
    }
    if (!mes) {
        if (a.flag("--json")) {
            std::ostringstream out;
            out << "[";
            bool primeiro = true;
            for (cds.first(); !cds.eof(); cds.next()) {
                if (entidade && cds.field("EMPRESA").asInt() != *entidade) continue;
                const db::Value t = cds.field("TRAVADIARIO");
                out << (primeiro ? "" : ",") << "{\"entidade\":" << cds.field("EMPRESA").asInt()
                    << ",\"nome\":" << jsonString(cds.field("NOME").asString())
                    << ",\"trava_diario\":" << (t.isNull() ? std::string("null") : jsonString(t.asDate()->br()))
                    << ",\"texto\":" << jsonString(sequences::TextoTrava(t)) << "}";
                primeiro = false;
            }
            out << "]\n";
            std::cout << out.str();
            return 0;
        }
        if (entidade) {
            mostrarEntidade(cds, std::cout);
        } else {
            for (cds.first(); !cds.eof(); cds.next())
                mostrarEntidade(cds, std::cout);
        }
        return 0;
    }

    // A request that the lock already satisfies changes nothing and needs no key.
    const db::Value atual = cds.field("TRAVADIARIO");
    const std::string exercicio = dm.CdsCliente().isEmpty() ? "" : dm.CdsCliente().field("MEXER").asString();
    const auto nova = sequences::DataTrava(*mes, exercicio);
    if ((!nova && atual.isNull()) || (nova && !atual.isNull() && *atual.asDate() == *nova)) {
        std::cout << "A trava já está assim: " << sequences::TextoTrava(atual) << "\n";
        return 0;
    }

    bool pediuChave = false;
    // The key is asked for in this same run: it exists only in this process's memory.
    const sequences::DialogoLiberacao liberar = [&](const std::string& id) -> std::optional<std::string> {
        pediuChave = true;
        std::cerr << "Recuar ou retirar a trava pede a Chave de Liberação do suporte.\n"
                  << "ID de Liberação da Trava de Sequências: " << id << "\n"
                  << "Envie o ID ao suporte e digite a chave recebida (linha vazia cancela).\n"
                  << "Chave de Liberação: " << std::flush;
        std::string linha;
        if (!std::getline(std::cin, linha)) {
            std::cerr << "\n";
            return std::nullopt;
        }
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (texto::aparar(linha).empty()) return std::nullopt;
        return linha;
    };
    switch (trava.BtnOkClick(*mes, liberar)) {
    case sequences::ResultadoTrava::Salvo: mostrarEntidade(cds, std::cout); return kSaidaOk;
    case sequences::ResultadoTrava::NaoConfirmado:
        std::cerr << (pediuChave ? "Nada foi alterado: a chave não foi informada.\n"
                                 : "Nada foi alterado: confirme com --sim.\n");
        return kSaidaFalha;
    default: return kSaidaFalha;
    }
}

} // namespace

int cmdTrava(const ArgumentosComando& a) {
    try {
        if (!a.posicionais.empty()) {
            if (a.posicionais.size() == 1 && a.posicionais[0] == "ajuda") {
                std::cout << kUsoTrava;
                return 0;
            }
            if (a.posicionais[0] == "chave" || a.posicionais[0] == "senha-mestra")
                throw UsoErrado("A emissão de chaves de liberação não faz parte do programa instalado: o suporte usa "
                                "a ferramenta voral-chave.");
            throw UsoErrado("Argumento desconhecido: " + a.posicionais[0] + ".");
        }
        return cmdMostrarOuMudar(a);
    } catch (const UsoErrado& e) {
        std::cerr << e.what() << "\n\n" << kUsoTrava;
        return kSaidaUso;
    }
}

} // namespace voral::app
