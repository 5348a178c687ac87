#include "app/Json.h"
#include "app/CliLogTrava.h"
#include "shell/Texto.h"

#include "app/ConsoleMessages.h"
#include "sequences/UTrava.h"
#include "shell/BaseDados.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace voral::app {

const char* const kUsoTrava =
    "Uso: voral [--ini ARQUIVO] trava [--entidade N] [--json]\n"
    "       voral [--ini ARQUIVO] trava --entidade N --mes MM [--sim] [--desafio ID --chave CHAVE]\n"
    "       voral [--ini ARQUIVO] trava chave --desafio ID [--data dd/mm/aaaa]\n"
    "       voral [--ini ARQUIVO] trava senha-mestra < arquivo-com-a-senha\n"
    "\n"
    "Mostra a trava de sequências das entidades ou a muda.\n"
    "  --entidade N     Código da entidade (EMPRESA), como 001\n"
    "  --mes MM         Trava até o fim do mês MM do exercício; 00 retira a trava\n"
    "  --sim            Confirma o avanço da trava sem perguntar\n"
    "  --desafio ID     O ID de Liberação mostrado numa tentativa anterior, para quem recuar a trava\n"
    "  --chave CHAVE    A Chave de Liberação daquele ID (ou a senha mestra)\n"
    "Recuar ou retirar a trava pede a chave de liberação: a primeira tentativa mostra o ID, que o\n"
    "suporte troca pela chave do dia (`voral trava chave --desafio ID`, com o segredo configurado).\n"
    "`trava senha-mestra` lê uma palavra de seis letras e mostra o valor de TRAVA_SENHA_MESTRA.\n";

namespace {

class UsoErrado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using texto::soDigitos;

int numero(const std::string& nome, const std::string& v, int minimo, int maximo) {
    if (!soDigitos(v) || v.size() > 9 || std::stoi(v) < minimo || std::stoi(v) > maximo)
        throw UsoErrado("Valor inválido para " + nome + ": " + v + ".");
    return std::stoi(v);
}


int cmdChave(const ArgumentosComando& a) {
    const auto d = a.valor("--desafio");
    if (!d) throw UsoErrado("Informe o ID de liberação com --desafio ID.");
    const int desafio = numero("--desafio", *d, 0, sequences::kDesafioMaximo);
    db::Date dia = db::Date::today();
    if (auto t = a.valor("--data")) {
        auto p = db::Date::parse(*t);
        if (!p) throw UsoErrado("Data inválida: " + *t + ". Use dd/mm/aaaa.");
        dia = *p;
    }
    const sequences::ConfigLiberacao cfg = sequences::ConfigLiberacao::ler();
    if (cfg.segredo.empty()) {
        std::cerr << "O segredo das chaves de liberação não está configurado: informe TRAVA_SEGREDO na seção "
                     "VORAL2013 do arquivo de configuração ou a variável VORAL_TRAVA_SEGREDO.\n";
        return 1;
    }
    std::cout << sequences::CalcularChaveLiberacao(cfg.segredo, desafio, dia) << "\n";
    return 0;
}

int cmdSenhaMestra() {
    std::string senha;
    std::getline(std::cin, senha);
    if (!senha.empty() && senha.back() == '\r') senha.pop_back();
    try {
        const std::string h = sequences::HashSenhaMestra(senha);
        std::cout << "Grave na seção [VORAL2013] do arquivo de configuração:\nTRAVA_SENHA_MESTRA=" << h << "\n";
    } catch (const std::invalid_argument& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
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
    if (auto e = a.valor("--entidade")) entidade = numero("--entidade", *e, 0, 999999999);
    std::optional<std::string> mes;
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
    dm.DataModuleCreate();
    sequences::TTrava trava(dm, msg);
    trava.FormShow();
    db::Dataset& cds = trava.Cds();

    if (entidade && !cds.locate("EMPRESA", {*entidade})) {
        std::cerr << "Entidade não encontrada: " << *entidade << "\n";
        return 1;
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

    const auto chave = a.valor("--chave");
    if (auto d = a.valor("--desafio")) {
        const int desafio = numero("--desafio", *d, 0, sequences::kDesafioMaximo);
        trava.sortear = [desafio] { return desafio; };
    }
    bool pediuChave = false;
    const sequences::DialogoLiberacao liberar = [&](int desafio) -> std::optional<std::string> {
        pediuChave = true;
        if (chave) return *chave;
        std::cerr << "Recuar ou retirar a trava pede a chave de liberação.\n"
                  << "ID de Liberação da Trava de Sequências: " << desafio << "\n"
                  << "Peça a chave ao suporte e repita o comando com --desafio " << desafio << " --chave CHAVE\n";
        return std::nullopt;
    };
    switch (trava.BtnOkClick(*mes, liberar)) {
    case sequences::ResultadoTrava::Salvo: mostrarEntidade(cds, std::cout); return 0;
    case sequences::ResultadoTrava::NaoConfirmado:
        if (!pediuChave) std::cerr << "Nada foi alterado: confirme com --sim.\n";
        return 1;
    default: return 1;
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
            if (a.posicionais.size() == 1 && a.posicionais[0] == "chave") return cmdChave(a);
            if (a.posicionais.size() == 1 && a.posicionais[0] == "senha-mestra") return cmdSenhaMestra();
            throw UsoErrado("Argumento desconhecido: " + a.posicionais[0] + ".");
        }
        return cmdMostrarOuMudar(a);
    } catch (const UsoErrado& e) {
        std::cerr << e.what() << "\n\n" << kUsoTrava;
        return 1;
    }
}

} // namespace voral::app
