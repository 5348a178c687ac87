// voral-chave: the support's tool that issues the release keys of the sequence lock. Built
// beside the program from the same sources and never installed with it: an installation
// holds only the public key, and this tool needs the private key, given as a file.
#include "Emissao.h"

#include "platform/Platform.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kUso =
    "Uso: voral-chave par --privada ARQUIVO\n"
    "     voral-chave publica --privada ARQUIVO\n"
    "     voral-chave liberar --privada ARQUIVO ID\n"
    "\n"
    "Ferramenta do suporte para a Chave de Liberação da Trava de Sequências. Não acompanha o programa.\n"
    "  par       Cria um par de chaves: grava a chave privada em ARQUIVO (novo, lido só pelo dono;\n"
    "            guarde-o fora das instalações e do repositório) e mostra a chave pública, que vai em\n"
    "            TRAVA_CHAVE_PUBLICA na seção [VORAL2013] do KOVA.INI de cada instalação\n"
    "  publica   Mostra a chave pública da chave privada em ARQUIVO\n"
    "  liberar   Lê o ID de Liberação que a instalação mostrou (o pedido: entidade, trava atual, mês\n"
    "            pedido e dia) e mostra a Chave de Liberação que o responde\n"
    "\n"
    "Códigos de saída: 0 concluído; 1 falhou (arquivo ilegível, ID inválido); 2 uso incorreto.\n";

const char* const kMeses[] = {"01 - Janeiro", "02 - Fevereiro", "03 - Março",    "04 - Abril",
                              "05 - Maio",    "06 - Junho",     "07 - Julho",    "08 - Agosto",
                              "09 - Setembro", "10 - Outubro",  "11 - Novembro", "12 - Dezembro"};

std::string mes(int m, const char* semMes) { return m >= 1 && m <= 12 ? kMeses[m - 1] : semMes; }

int uso(const std::string& erro) {
    std::cerr << erro << "\n\n" << kUso;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string comando, privada;
    std::vector<std::string> resto;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h" || a == "ajuda") {
            std::cout << kUso;
            return 0;
        }
        if (a == "--privada") {
            if (i + 1 >= args.size()) return uso("A opção --privada precisa do caminho do arquivo da chave privada.");
            privada = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            return uso("Opção desconhecida: " + a);
        } else if (comando.empty()) {
            comando = a;
        } else {
            resto.push_back(a);
        }
    }
    if (comando.empty()) return uso("Informe o comando: par, publica ou liberar.");
    if (comando != "par" && comando != "publica" && comando != "liberar") return uso("Comando desconhecido: " + comando);
    if (privada.empty()) return uso("Informe o arquivo da chave privada com --privada ARQUIVO.");
    if (comando == "liberar" && resto.empty()) return uso("Informe o ID de Liberação mostrado pela instalação.");
    if (comando != "liberar" && !resto.empty()) return uso("Argumento desconhecido: " + resto[0]);

    try {
        if (comando == "par") {
            const auto par = voral::chave::GerarPar();
            voral::platform::writeNewPrivateFile(privada, par.privadaPem);
            std::cout << "Chave privada gravada em " << privada << ".\n"
                      << "Grave na seção [VORAL2013] do KOVA.INI de cada instalação:\n"
                      << "TRAVA_CHAVE_PUBLICA=" << voral::sequences::hexadecimal(par.publica) << "\n";
            return 0;
        }
        const std::string pem = voral::platform::readFile(privada);
        if (comando == "publica") {
            std::cout << "TRAVA_CHAVE_PUBLICA=" << voral::sequences::hexadecimal(voral::chave::PublicaDe(pem)) << "\n";
            return 0;
        }
        std::string id;
        for (const auto& r : resto) id += r; // an ID pasted with spaces arrives in pieces
        const auto c = voral::chave::Liberar(pem, id);
        char entidade[16];
        std::snprintf(entidade, sizeof entidade, "%03d", c.pedido.empresa);
        std::cout << "Pedido de liberação da trava de sequências\n"
                  << "  Entidade:      " << entidade << "\n"
                  << "  Trava atual:   " << mes(c.pedido.mesAtual, "sem trava") << "\n"
                  << "  Pedido:        " << mes(c.pedido.mesNovo, "retirar a trava") << "\n"
                  << "  Dia do pedido: " << c.pedido.dia.br() << "\n";
        if (!(c.pedido.dia == voral::db::Date::today()))
            std::cout << "Atenção: o ID não é de hoje; a chave só vale enquanto a instalação espera por ela.\n";
        std::cout << "Chave de Liberação: " << c.chave << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
