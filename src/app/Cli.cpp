/*
 * Reads the command line of the voral program and runs one sub-command. isCliInvocation tells
 * whether the arguments ask for the command line rather than the window; runCli takes the global
 * options up to the first plain word, looks that word up in the command table, parses the
 * remaining words into Opcoes and hands them to the command, passing its result through
 * saidaFinal. Exceptions end there: wrong usage gives the usage exit, an interruption or any other
 * error the failure exit, with the message printed by mostrarErro. Two commands live here,
 * configuracao, a listing that writes nothing, and base-demo.
 */
#include "app/Json.h"
#include "app/Cli.h"

#include "app/CliEnviados.h"
#include "app/CliLogTrava.h"
#include "app/CliSequencias.h"
#include "app/CliDiario.h"
#include "app/CliGerar.h"
#include "app/CliRemessas.h"
#include "app/CliVerificar.h"
#include "app/ConsoleMessages.h"
#include "app/Uso.h"
#include "db/Firebird.h"
#include "platform/Platform.h"
#include "shell/AppException.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/ConsultaBanco.h"
#include "testdb/BaseDemo.h"

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace voral::app {
namespace {

// Printed for --help or -h before the command and for --help after it.
const char* const kUso =
    "Uso: voral [--ini ARQUIVO] <comando> [opções]\n"
    "\n"
    "Sem comando, abre a janela principal.\n"
    "\n"
    "Comandos:\n"
    "  configuracao             Mostra a configuração, os caminhos, as conexões e os parâmetros da entidade\n"
    "  base-demo --pasta DIR    Cria a instalação de demonstração (KOVA.INI e as bases) em DIR\n"
    "            [--escala N] [--ano AAAA] [--substituir]\n"
    "  log --modulo SIGLA       Log de erros da última geração do módulo: --pdf ARQUIVO, --csv ARQUIVO, --json\n"
    "                           (voral log ajuda)\n"
    "  trava [--entidade 001]   Trava de sequências das entidades; --mes MM muda a trava (voral trava ajuda)\n"
    "  sequencias --entidade 001 --mes 03 [--pacote mensal|abertura|encerramento] [--familias A,B]\n"
    "                           Atualiza as sequências por ordem cronológica; `sequencias gerenciar`\n"
    "                           lista e corrige os últimos números, `sequencias gerenciar atualizar`\n"
    "                           os recalcula a partir da base (voral sequencias ajuda)\n"
    "  gerar --entidade 001 --mes 03 [--pacote mensal|abertura|encerramento|reenvio]\n"
    "        [--pasta DIR] [--arquivos A,B,...] [--json]\n"
    "                           Gera a remessa mensal (arquivos TXT, log de erros e o ZIP)\n"
    "  diario --entidade 001 --de AAAA-MM-DD --ate AAAA-MM-DD [--pacote normal|reenvio]\n"
    "         [--pasta DIR] [--arquivos A,B,...] [--json]\n"
    "                           Gera o movimento diário do período (arquivos TXT e log de erros)\n"
    "  verificar --entidade 001 --mes 03 [--modulos CAD,PLA,CON,...] [--csv ARQUIVO]\n"
    "                           Verifica as inconsistências sem gerar arquivos (sai com 1 quando há achados)\n"
    "  remessas --entidade 001 [--mes 03] [--json]\n"
    "                           Livro das remessas geradas; `remessas confirmar` registra a entrega ao TCE,\n"
    "                           `remessas diff` compara o mês com a última remessa (voral remessas ajuda)\n"
    "  enviados --tabela plano|receita|projativ|despesa|contacredor|contabancaria\n"
    "           [--entidade 001] [--json] [--marcar K1,K2] [--desmarcar K3]\n"
    "                           Marcas de enviado ao TCE dos cadastros enviados uma só vez: lista, ou marca\n"
    "                           e desmarca numa só transação (voral enviados ajuda)\n"
    "\n"
    "Opções globais:\n"
    "  --ini ARQUIVO            Usa este arquivo de configuração (a pasta dele passa a ser a de configuração)\n"
    "  --json                   Saída para outros programas (onde o comando a oferece)\n"
    "  --help                   Mostra esta ajuda\n"
    "  --version                Mostra a versão\n"
    "\n"
    "Códigos de saída:\n"
    "  0    concluído sem problemas\n"
    "  1    o comando rodou e encontrou problemas (achados, erros na remessa) ou falhou\n"
    "  2    uso incorreto: comando, opção ou valor inválido; nada foi executado\n"
    "  130  interrompido por Ctrl-C; 143: interrompido por kill (SIGTERM). A etapa em andamento\n"
    "       é desfeita antes de sair\n";

// Options of a sub-command: "--name value" pairs and bare flags.
struct Opcoes {
    // Keyed by the option with its dashes, e.g. "--mes" to "03"; a repeated option keeps its last
    // value.
    std::map<std::string, std::string> valores;
    // Bare options from kFlags, in the order given.
    std::vector<std::string> flags;
    // Words not starting with "--", such as the "gerenciar" of `sequencias gerenciar`.
    std::vector<std::string> posicionais;

    bool flag(const std::string& f) const {
        for (const auto& x : flags)
            if (x == f) return true;
        return false;
    }
    std::optional<std::string> valor(const std::string& k) const {
        auto it = valores.find(k);
        if (it == valores.end()) return std::nullopt;
        return it->second;
    }
};

// Options that take no value; any other "--name" takes the next argument as its value, so a new
// bare option must be added here or it swallows the word after it.
const std::vector<std::string> kFlags = {"--json", "--substituir", "--sim", "--simular", "--help", "--version"};

bool isFlag(const std::string& a) {
    for (const auto& f : kFlags)
        if (f == a) return true;
    return false;
}

// "--mes=03" and "--mes 03" give the same entry; a form with "=" always goes to valores, even for
// a name in kFlags. The word after a valued option is taken as its value even when it starts with
// "--", and a valued option at the end throws UsoInvalido.
Opcoes analisar(const std::vector<std::string>& args, std::size_t from) {
    Opcoes o;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0) {
            if (auto eq = a.find('='); eq != std::string::npos) {
                o.valores[a.substr(0, eq)] = a.substr(eq + 1);
            } else if (isFlag(a)) {
                o.flags.push_back(a);
            } else {
                if (i + 1 >= args.size()) throw UsoInvalido("A opção " + a + " precisa de um valor.");
                o.valores[a] = args[++i];
            }
        } else {
            o.posicionais.push_back(a);
        }
    }
    return o;
}

// Checking that stoi used the whole text rejects "5x"; stoi itself rejects text that is not a
// number and values outside int. Each case becomes UsoInvalido, which exits with the usage code.
int inteiro(const Opcoes& o, const std::string& nome, int padrao) {
    auto v = o.valor(nome);
    if (!v) return padrao;
    try {
        std::size_t pos = 0;
        int n = std::stoi(*v, &pos);
        if (pos != v->size()) throw std::invalid_argument(*v);
        return n;
    } catch (const std::exception&) {
        throw UsoInvalido("O valor de " + nome + " deve ser um número inteiro: " + *v);
    }
}


// Prints the Portuguese boxes the error translation gives for an exception.
void mostrarErro(const std::exception& e) {
    // Checked in this order: exceptions that already showed their message print nothing, usage
    // errors print their text with a hint, and the rest go through the translation, printed as
    // "Erro:" when it yields no boxes.
    if (dynamic_cast<const shell::EncerrarAplicacao*>(&e)) return; // its box was already shown
    if (dynamic_cast<const UsoInvalido*>(&e)) {
        std::cerr << e.what() << "\nUse `voral --help` para ver os comandos.\n";
        return;
    }
    shell::Traducao t = shell::AppException(shell::classificar(e));
    if (t.caixas.empty()) {
        std::cerr << "Erro: " << ConsoleMessages::plain(e.what()) << "\n";
        return;
    }
    ConsoleMessages port;
    shell::mostrar(t, port);
}

// Exits 1 when the configuration file is missing or when any path or connection fails; the
// entity's parameters are listed only when the main connection opened.
int cmdConfiguracao(const Opcoes& o) {
    ConsoleMessages msg;
    const bool json = o.flag("--json");
    const std::string arquivo = shell::arquivoConfiguracao();
    shell::ConfigKova cfg = shell::ConfigKova::ler();
    if (!cfg.arquivoExiste) {
        std::cerr << "Arquivo de configuração não encontrado: " << arquivo
                  << "\nInforme-o com --ini ARQUIVO ou crie a instalação de demonstração com `voral base-demo --pasta DIR`.\n";
        return 1;
    }
    int falhas = 0;
    struct Linha {
        std::string nome, valor;
        bool ok = true;
    };
    std::vector<Linha> caminhos, conexoes, parametros;
    // Each code is resolved on its own, so one failure is recorded with its message and counted
    // while the others still appear.
    for (const char* codigo : {"B", "BA", "D", "TB", "TD"}) {
        try {
            caminhos.push_back({codigo, shell::resolverCaminhoDB(cfg, codigo, platform::nativeSeparator())});
        } catch (const std::exception& e) {
            caminhos.push_back({codigo, e.what(), false});
            ++falhas;
        }
    }

    // A listing writes nothing: the connections are opened here, not through the data module,
    // which would create the working folder, and the "TD" folder is only resolved.
    auto testar = [&](const std::string& nome, const std::function<db::ConnectionParams()>& params)
        -> std::unique_ptr<db::Connection> {
        // Stays empty when building the parameters throws, so that row shows only the reason.
        std::string alvo;
        try {
            const db::ConnectionParams p = params();
            alvo = p.connectionString();
            try {
                db::loadClientLibrary(p.clientLibrary);
            } catch (const db::ClientLibraryError& e) {
                throw shell::EncerrarAplicacao(shell::mensagemBibliotecaCliente(cfg, e.what()));
            }
            auto con = shell::abrirConexao(cfg, p);
            conexoes.push_back({nome, alvo + " (aberta)"});
            return con;
        } catch (const shell::EncerrarAplicacao& e) {
            conexoes.push_back({nome, alvo + " (não abre: " + ConsoleMessages::plain(e.what()) + ")", false});
        } catch (const std::exception& e) {
            shell::Traducao t = shell::AppException(shell::classificar(e));
            std::string texto = t.caixas.empty() ? e.what() : t.caixas.front().texto;
            conexoes.push_back({nome, alvo + " (não abre: " + ConsoleMessages::plain(texto) + ")", false});
        }
        ++falhas;
        return nullptr;
    };
    // DataModuleCreate is not called: dm only supplies the connection parameters tried below, and
    // only the main connection is kept open.
    shell::TDM dm(msg, cfg);
    auto conexao = testar("Conexao", [&] { return dm.ParametrosConexao(); });
    testar("ConexaoAnt", [&] { return dm.ParametrosConexaoAnt(); });
    testar("ConexaoPCASP", [&] { return dm.ParametrosConexaoPCASP(); });

    if (conexao) {
        shell::TCadCli c(conexao.get(), -1);
        auto sn = [](bool b) { return std::string(b ? "S" : "N"); };
        parametros = {{"Exercicio", c.Exercicio()},      {"Estado", c.Estado()},
                      {"CGC", c.CGC()},                  {"CLNT1", c.CLNT1()},
                      {"CIDADE", c.CIDADE()},            {"ENDERECO", c.ENDERECO()},
                      {"CIDADE_IBGE", c.Cidade_IBGE()},  {"SEMXML", sn(c.SEMXML())},
                      {"CICLO_PPA", std::to_string(c.CICLO_PPA())},
                      {"CONTROLE_RESERVA", sn(c.CONTROLE_RESERVA())},
                      {"PCASP", sn(c.PCASP())},          {"EstruturaDB", sn(c.GetEstruturaDB())},
                      {"NROSCRIPT", std::to_string(c.NROSCRIPT())}};
    }

    const std::string pasta = shell::camIniUsuario(std::string(shell::kArquivoIni));
    if (json) {
        std::ostringstream out;
        // Writes the rows as a JSON object keyed by name, each holding the escaped value and its
        // ok flag.
        auto lista = [&](const std::vector<Linha>& ls) {
            out << "{";
            for (std::size_t i = 0; i < ls.size(); ++i)
                out << (i ? "," : "") << "\"" << jsonEscape(ls[i].nome) << "\":{\"valor\":\"" << jsonEscape(ls[i].valor)
                    << "\",\"ok\":" << (ls[i].ok ? "true" : "false") << "}";
            out << "}";
        };
        out << "{\"pasta_configuracao\":\"" << jsonEscape(pasta) << "\",\"arquivo\":\"" << jsonEscape(arquivo)
            << "\",\"ano\":\"" << jsonEscape(cfg.ano) << "\",\"caminhos\":";
        lista(caminhos);
        out << ",\"conexoes\":";
        lista(conexoes);
        out << ",\"parametros\":";
        lista(parametros);
        out << ",\"ok\":" << (falhas ? "false" : "true") << "}\n";
        std::cout << out.str();
    } else {
        std::cout << "Pasta de configuração: " << pasta << "\n"
                  << "Arquivo de configuração: " << arquivo << "\n"
                  << "Ano: " << cfg.ano << "\n\nCaminhos:\n";
        // One-letter codes get three spaces and two-letter ones two, so the paths line up.
        for (const auto& l : caminhos) std::cout << "  " << l.nome << (l.nome.size() < 2 ? "   " : "  ") << l.valor << "\n";
        std::cout << "\nConexões:\n";
        for (const auto& l : conexoes) std::cout << "  " << l.nome << ": " << l.valor << "\n";
        if (!parametros.empty()) {
            std::cout << "\nParâmetros da entidade (CADCLI):\n";
            for (const auto& l : parametros) std::cout << "  " << l.nome << ": " << l.valor << "\n";
        }
    }
    return falhas ? 1 : 0;
}

// Progress steps go to stderr, leaving stdout for the summary; the year defaults to OpcoesDemo's
// own value, and both numbers are range-checked before anything is created.
int cmdBaseDemo(const Opcoes& o) {
    auto pasta = o.valor("--pasta");
    if (!pasta || pasta->empty()) throw UsoInvalido("Informe a pasta da instalação de demonstração com --pasta DIR.");
    testdb::OpcoesDemo d;
    d.pasta = *pasta;
    d.escala = inteiro(o, "--escala", 1);
    d.ano = inteiro(o, "--ano", d.ano);
    d.substituir = o.flag("--substituir");
    if (d.escala < 1 || d.escala > 1000) throw UsoInvalido("A escala deve estar entre 1 e 1000.");
    if (d.ano < 2014 || d.ano > 2099) throw UsoInvalido("O ano deve estar entre 2014 e 2099.");
    auto r = testdb::criarBaseDemo(d, [](const std::string& passo) { std::cerr << passo << "...\n"; });
    std::cout << "Instalação de demonstração criada.\n"
              << "  Configuração: " << r.arquivoIni << "\n"
              << "  Exercício:    " << r.baseAtual << "\n"
              << "  Anterior:     " << r.baseAnterior << "\n"
              << "  Eventos:      " << r.basePcasp << "\n"
              << "Use: voral --ini " << r.arquivoIni << " configuracao\n";
    return 0;
}

// Built once, on the first call. Most commands take their own option type, built from the three
// fields in the same order.
const std::map<std::string, std::function<int(const Opcoes&)>>& comandos() {
    static const std::map<std::string, std::function<int(const Opcoes&)>> m = {
        {"configuracao", cmdConfiguracao},
        {"base-demo", cmdBaseDemo},
        {"log", [](const Opcoes& o) { return cmdLog({o.valores, o.flags, o.posicionais}); }},
        {"trava", [](const Opcoes& o) { return cmdTrava({o.valores, o.flags, o.posicionais}); }},
        {"sequencias", [](const Opcoes& o) { return cmdSequencias({o.valores, o.flags, o.posicionais}); }},
        {"gerar", [](const Opcoes& o) { return cmdGerar({o.valores, o.flags, o.posicionais}); }},
        {"diario", [](const Opcoes& o) { return cmdDiario({o.valores, o.flags, o.posicionais}); }},
        {"verificar", [](const Opcoes& o) { return cmdVerificar({o.valores, o.flags, o.posicionais}); }},
        {"remessas", [](const Opcoes& o) { return cmdRemessas({o.valores, o.flags, o.posicionais}); }},
        {"enviados", [](const Opcoes& o) { return cmdEnviados({o.valores, o.flags, o.posicionais}); }},
    };
    return m;
}

} // namespace

// ["--ini", "a.ini"] gives false and the window opens; ["--ini", "a.ini", "gerar"] gives true. A
// "--ini" without a value also gives true, so runCli can report it.
bool isCliInvocation(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--ini") {
            if (i + 1 >= args.size()) return true; // the command line reports the missing value
            ++i;
            continue;
        }
        if (args[i].rfind("--ini=", 0) == 0) continue;
        return true; // a sub-command, --help, --version or anything to complain about
    }
    return false;
}

// Global options count only before the command word; an unknown "--" option there is a usage
// error. With no command word the lookup of the empty name fails and is reported as an unknown
// command.
int runCli(const std::vector<std::string>& args) {
    try {
        std::size_t i = 0;
        std::string comando;
        for (; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--ini" || a.rfind("--ini=", 0) == 0) {
                std::string f = a == "--ini" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(6);
                if (f.empty()) throw UsoInvalido("A opção --ini precisa do caminho do arquivo de configuração.");
                // A missing configuration file ends with 1, not the usage code.
                if (!platform::fileExists(f)) {
                    std::cerr << "Arquivo de configuração não encontrado: " << f << "\n";
                    return 1;
                }
                shell::setConfigFileOverride(platform::absolutePath(f));
            } else if (a == "--help" || a == "-h") {
                std::cout << kUso;
                return 0;
            } else if (a == "--version") {
                std::cout << "voral " << shell::GetBuildInfo() << "\n";
                return 0;
            } else if (a.rfind("--", 0) == 0 && comando.empty()) {
                throw UsoInvalido("Opção desconhecida: " + a);
            } else {
                comando = a;
                ++i;
                break;
            }
        }
        auto it = comandos().find(comando);
        if (it == comandos().end()) throw UsoInvalido("Comando desconhecido: " + comando);
        Opcoes o = analisar(args, i);
        // --help after a command prints the general usage, not help for that command.
        if (o.flag("--help")) {
            std::cout << kUso;
            return 0;
        }
        return saidaFinal(it->second(o));
    } catch (const Interrompido&) {
        return saidaFinal(kSaidaFalha);
    } catch (const std::exception& e) {
        mostrarErro(e);
        return saidaFinal(dynamic_cast<const UsoInvalido*>(&e) ? kSaidaUso : kSaidaFalha);
    }
}

} // namespace voral::app
