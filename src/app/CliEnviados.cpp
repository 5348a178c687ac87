// `voral enviados`: the sent marks (ENVIADO_TCE) of the registers the remittance sends once,
// listed or changed from a script, the same engine as the "Dados Enviados" window.
#include "app/CliEnviados.h"

#include "app/ConsoleMessages.h"
#include "app/Json.h"
#include "app/Uso.h"
#include "envio/ControleEnvio.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/Texto.h"

#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

namespace voral::app {
namespace {

const char* const kAjuda =
    "Uso:\n"
    "  voral enviados --tabela TABELA [--entidade 001] [--json]\n"
    "      Lista os registros da tabela com a chave e a marca de enviado ao TCE (S enviado; N ou vazio: não enviado).\n"
    "  voral enviados --tabela TABELA [--entidade 001] --marcar K1,K2,... --desmarcar K3,...\n"
    "      Marca (S) ou desmarca (N) os registros das chaves, tudo numa só transação. Uma chave desconhecida\n"
    "      recusa a alteração inteira (nada é gravado). Um registro desmarcado vai de novo na próxima remessa.\n"
    "\n"
    "Tabelas (as abas da janela \"Dados Enviados\"), e a chave de cada uma:\n"
    "  plano          Plano Contábil (CONPLA_TCE): BALCO\n"
    "  receita        Plano de Receitas (RECTAB, só as válidas): CODRE\n"
    "  projativ       Projeto Atividade (TABPROJATIV): PROJATIV\n"
    "  despesa        Plano de Despesa (TABCATEC_SUB, só as válidas): CATECSUB\n"
    "  contacredor    Conta Corrente (Fornecedores) (DESFOR_BANCO): CODIF:BANCO:AGENCIA:CONTA\n"
    "  contabancaria  Conta Corrente da entidade (DESCON, contas abertas no exercício): CONTA\n"
    "\n"
    "--entidade só vale para contabancaria (as contas da entidade); as outras tabelas são da base toda\n"
    "e recusam a opção.\n";

std::vector<std::string> separar(const std::string& lista) {
    std::vector<std::string> r;
    std::stringstream ss(lista);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!texto::vazio(item)) r.push_back(texto::aparar(item));
    return r;
}

std::string nomesDasTabelas() {
    std::string r;
    for (const auto& g : envio::registros()) r += (r.empty() ? "" : ", ") + g.nome;
    return r;
}

std::string texto(const db::Value& v) { return v.isNull() ? std::string() : texto::aparar(v.asString()); }

int listar(envio::TabelaEnvio& t, bool json) {
    auto& ds = t.Cds();
    const auto& reg = t.registro();
    if (json) {
        std::cout << "{\"tabela\":\"" << reg.nome << "\",\"registros\":[";
        bool primeiro = true;
        for (ds.first(); !ds.eof(); ds.next()) {
            const db::Value f = ds.field("ENVIADO_TCE");
            std::cout << (primeiro ? "" : ",") << "{\"chave\":" << jsonString(t.ChaveAtual())
                      << ",\"enviado_tce\":" << (f.isNull() ? std::string("null") : jsonString(texto(f)))
                      << ",\"enviado\":" << (envio::enviado(f) ? "true" : "false")
                      << ",\"descricao\":" << jsonString(texto(ds.field(reg.campoDescricao))) << "}";
            primeiro = false;
        }
        std::cout << "]}\n";
        return kSaidaOk;
    }
    std::size_t largura = 5;
    for (ds.first(); !ds.eof(); ds.next()) largura = std::max(largura, t.ChaveAtual().size());
    std::cout << reg.aba << ": " << ds.recordCount() << " registro(s)\n\n"
              << std::left << std::setw(static_cast<int>(largura) + 2) << "Chave" << "Enviado  Descrição\n";
    for (ds.first(); !ds.eof(); ds.next()) {
        const db::Value f = ds.field("ENVIADO_TCE");
        std::cout << std::left << std::setw(static_cast<int>(largura) + 2) << t.ChaveAtual() << std::setw(9)
                  << (f.isNull() ? "-" : texto(f)) << texto(ds.field(reg.campoDescricao)) << "\n";
    }
    return kSaidaOk;
}

} // namespace

int cmdEnviados(const ArgumentosComando& a) {
    if (!a.posicionais.empty()) {
        if (a.posicionais[0] == "ajuda") {
            std::cout << kAjuda;
            return kSaidaOk;
        }
        throw UsoInvalido("Argumento desconhecido: " + a.posicionais[0] + " (voral enviados ajuda).");
    }
    for (const auto& [k, v] : a.valores)
        if (k != "--tabela" && k != "--entidade" && k != "--marcar" && k != "--desmarcar")
            throw UsoInvalido("Opção desconhecida para enviados: " + k + " (voral enviados ajuda).");
    const auto nome = a.valor("--tabela");
    if (!nome || texto::vazio(*nome)) throw UsoInvalido("Informe a tabela com --tabela (" + nomesDasTabelas() + ").");
    const envio::Registro* reg = envio::registroPorNome(*nome);
    if (!reg) throw UsoInvalido("Tabela desconhecida: " + *nome + ". Use " + nomesDasTabelas() + ".");
    std::optional<std::string> numero;
    if (a.valor("--entidade")) {
        if (reg->campoEntidade.empty())
            throw UsoInvalido("A tabela " + reg->nome +
                              " é da base toda, não de uma entidade: não use --entidade com ela (só contabancaria tem "
                              "entidade).");
        numero = entidadeDaOpcao(a.valor("--entidade"));
    }
    const auto marcar = separar(a.valor("--marcar").value_or(""));
    const auto desmarcar = separar(a.valor("--desmarcar").value_or(""));
    if ((a.valor("--marcar") && marcar.empty()) || (a.valor("--desmarcar") && desmarcar.empty()))
        throw UsoInvalido("Informe as chaves separadas por vírgula: --marcar K1,K2.");
    {
        std::set<std::string> vistos;
        for (const auto& k : marcar) vistos.insert(k);
        for (const auto& k : desmarcar)
            if (vistos.count(k)) throw UsoInvalido("A chave " + k + " está em --marcar e em --desmarcar.");
    }

    ConsoleMessages msg;
    shell::TDM dm(msg);
    abrirBase(dm);
    envio::TabelaEnvio t(dm.Conexao(), *reg);
    t.Abrir();
    if (numero) {
        shell::Entidade ent;
        try {
            ent = shell::Entidades(dm.Conexao()).exigir(*numero);
        } catch (const std::invalid_argument& e) {
            throw UsoInvalido(e.what());
        }
        t.FiltrarEntidade(ent.empresa);
    }
    if (marcar.empty() && desmarcar.empty()) return listar(t, a.flag("--json"));

    // Every key must name a row shown before anything changes.
    std::vector<std::string> desconhecidas;
    for (const auto* lista : {&marcar, &desmarcar})
        for (const auto& k : *lista)
            if (!t.IrParaChave(k)) desconhecidas.push_back(k);
    if (!desconhecidas.empty()) {
        std::string l;
        for (const auto& k : desconhecidas) l += (l.empty() ? "" : ", ") + k;
        std::cerr << "Chave(s) desconhecida(s) em " << reg->nome << (numero ? " da entidade " + *numero : "") << ": " << l
                  << ".\nNada foi alterado.\n";
        return kSaidaFalha;
    }
    auto& ds = t.Cds();
    for (const auto& [lista, valor] : {std::pair{&marcar, "S"}, std::pair{&desmarcar, "N"}})
        for (const auto& k : *lista) {
            t.IrParaChave(k);
            ds.edit();
            ds.setField("ENVIADO_TCE", valor);
            ds.post();
        }
    int gravadas = 0;
    try {
        gravadas = t.Gravar();
    } catch (const envio::GravacaoRecusada& e) {
        std::cerr << ConsoleMessages::plain(e.what()) << "\n";
        return kSaidaFalha;
    }
    if (a.flag("--json"))
        std::cout << "{\"tabela\":\"" << reg->nome << "\",\"marcados\":" << marcar.size()
                  << ",\"desmarcados\":" << desmarcar.size() << ",\"gravados\":" << gravadas << "}\n";
    else
        std::cout << "Marcados: " << marcar.size() << "; desmarcados: " << desmarcar.size() << "; " << gravadas
                  << " registro(s) alterado(s) na base (os demais já estavam assim).\n";
    return kSaidaOk;
}

} // namespace voral::app
