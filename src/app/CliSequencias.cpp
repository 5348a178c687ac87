#include "app/CliSequencias.h"

#include "app/ConsoleMessages.h"
#include "app/Uso.h"
#include "platform/Interrupcao.h"
#include "sequences/UDmAtualiza.h"
#include "sequences/UDmSeqGerencia.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/Texto.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>

namespace voral::app {

const char* const kUsoSequencias =
    "Uso: voral [--ini ARQUIVO] sequencias --entidade 001 --mes 03 [--pacote mensal|abertura|encerramento]\n"
    "                                      [--familias LIQUIDACAO,ESTORNOLIQUIDACAO,DIARIOCONTABILIDADE]\n"
    "       voral [--ini ARQUIVO] sequencias gerenciar --entidade 001 [--tabela T --mes MM --ultseq N]\n"
    "       voral [--ini ARQUIVO] sequencias gerenciar atualizar --entidade 001 [--tabela T]\n"
    "\n"
    "Atualiza as sequências por ordem cronológica de uma entidade e mês (sem --familias: todas as\n"
    "disponíveis; cada família pelo número, pela chave ou pelo procedimento), ou lista e corrige o\n"
    "último número de cada mês guardado em PR_SEQGERENCIA. Renumerar um mês renumera também os meses\n"
    "seguintes que a família já havia numerado.\n"
    "`gerenciar atualizar` preenche os meses ainda com 0 a partir dos números da base (até o mês\n"
    "da trava), em todas as tabelas ou só em T, e apaga os meses de exercícios anteriores.\n"
    "Um mês travado não é renumerado, e seu último número não é corrigido.\n";

namespace {

using UsoErrado = UsoInvalido;

using texto::soDigitos;

int numero(const std::string& nome, const std::optional<std::string>& v, int minimo, int maximo) {
    if (!v) throw UsoErrado("Informe " + nome + ".");
    if (!soDigitos(*v) || v->size() > 9 || std::stoi(*v) < minimo || std::stoi(*v) > maximo)
        throw UsoErrado("Valor inválido para " + nome + ": " + *v + ".");
    return std::stoi(*v);
}

std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

struct Base {
    ConsoleMessages msg;
    shell::TDM dm;
    Base() : dm(msg) {}
    bool abrir() {
        if (!dm.Config().arquivoExiste) {
            std::cerr << "Arquivo de configuração não encontrado: " << dm.Config().arquivo
                      << "\nInforme-o com --ini ARQUIVO.\n";
            return false;
        }
        abrirBase(dm);
        return true;
    }
};

shell::Entidade entidade(shell::TDM& dm, int empresa) {
    try {
        return shell::Entidades(dm.Conexao()).exigir(std::to_string(empresa));
    } catch (const std::invalid_argument& e) {
        throw UsoErrado(e.what());
    }
}

int gerenciar(const ArgumentosComando& a) {
    const bool recalcular = a.posicionais.size() > 1 && a.posicionais[1] == "atualizar";
    if (a.posicionais.size() > 1 && !recalcular) throw UsoErrado("Argumento desconhecido: " + a.posicionais[1] + ".");
    const int empresa = std::stoi(entidadeDaOpcao(a.valor("--entidade")));
    Base b;
    if (!b.abrir()) return 1;
    const shell::Entidade ent = entidade(b.dm, empresa);
    sequences::TDmSeqGerencia g(b.dm.Conexao(), b.msg);
    g.IdPessoa = ent.idPessoa;
    g.Ano = b.dm.CadCli().Exercicio();
    if (g.IdPessoa.empty()) {
        std::cerr << "A entidade " << ent.nome << " não possui código do TCE informado em seu cadastro.\n";
        return 1;
    }
    if (recalcular) {
        std::vector<std::string> chaves = sequences::ChavesGerenciadas();
        if (auto t = a.valor("--tabela")) chaves = {*t};
        try {
            if (!g.AtualizarChaves(chaves)) return 1;
        } catch (const std::invalid_argument& e) {
            throw UsoErrado(e.what());
        }
    } else if (auto t = a.valor("--tabela")) {
        const std::string mes = doisDigitos(numero("--mes", a.valor("--mes"), 0, 12));
        const int ultseq = numero("--ultseq", a.valor("--ultseq"), 0, 2147483647);
        try {
            return g.Corrigir(*t, mes, ultseq) ? 0 : 1;
        } catch (const std::invalid_argument& e) {
            throw UsoErrado(e.what());
        }
    }
    std::cout << "Entidade " << ent.numero() << " (TCE " << g.IdPessoa << "), exercício " << g.Ano << "\n";
    // "Mês" and "Último Seq." take one byte more than they show.
    std::printf("%-40s %-5s %11s\n", "Tabela", "Mês", "Último Seq.");
    std::cout.flush();
    for (const auto& l : g.Listar())
        std::printf("%-40s %-4s %11lld\n", l.tabela.c_str(), l.mes.c_str(), l.ultseq);
    return 0;
}

int atualizar(const ArgumentosComando& a) {
    const int empresa = std::stoi(entidadeDaOpcao(a.valor("--entidade")));
    const int mes = numero("--mes", a.valor("--mes"), 1, 12);
    const std::string pacote = a.valor("--pacote").value_or("mensal");
    if (pacote != "mensal" && pacote != "abertura" && pacote != "encerramento")
        throw UsoErrado("Pacote inválido: " + pacote + ". Use mensal, abertura ou encerramento.");
    std::set<int> familias;
    if (auto f = a.valor("--familias")) {
        std::stringstream ss(*f);
        std::string nome;
        while (std::getline(ss, nome, ',')) {
            if (texto::vazio(nome)) continue;
            const sequences::Familia* fam = sequences::FamiliaPorNome(nome);
            if (!fam) throw UsoErrado("Família desconhecida: " + nome + ".");
            if (!fam->disponivel()) throw UsoErrado(nome + ": " + sequences::kMsgNaoDisponivel);
            familias.insert(fam->numero);
        }
    } else {
        for (const auto& fam : sequences::Familias())
            if (fam.disponivel()) familias.insert(fam.numero);
    }
    Base b;
    if (!b.abrir()) return 1;
    sequences::TDmAtualiza eng(b.dm.Conexao(), b.msg, b.dm.CadCli().Exercicio());
    // Ctrl-C or `kill` reaches the numbering through its progress port, called per record: the
    // family being numbered unwinds and its transaction is rolled back.
    // Each family's start is shown as it comes, so a long month shows where it is.
    eng.Aguarde = [](const std::string& op, const std::string& texto, long, const std::string&) {
        if (op == "CRIAR" && !texto.empty()) std::cerr << "Numerando: " << texto << std::endl;
        if (op != "DESTRUIR") verificarInterrupcao();
    };
    char ent[16];
    std::snprintf(ent, sizeof ent, "%03d", empresa);
    {
        platform::ParadaControlada parada;
        eng._Confirmar(doisDigitos(mes) + " - ", std::string(ent) + " - ", pacote == "encerramento",
                       pacote == "abertura", mes - 1, familias);
    }
    if (platform::interrupcaoSolicitada())
        return saidaFinal(kSaidaFalha, "a família em andamento foi desfeita; as famílias já concluídas antes do "
                                       "pedido ficam numeradas por inteiro. Execute de novo para completar o mês.");
    // What each family numbered, month by month (a month renumbered brings its later ones).
    for (const auto& r : eng.Resultados)
        std::cerr << sequences::FamiliaPorNumero(r.numero)->progresso << " (mês " << r.mes << ") " << r.linhas
                  << "\n";
    return eng.UltimaExecucaoOk() ? kSaidaOk : kSaidaFalha;
}

} // namespace

int cmdSequencias(const ArgumentosComando& a) {
    try {
        if (a.flag("--help") || (!a.posicionais.empty() && a.posicionais[0] == "ajuda")) {
            std::cout << kUsoSequencias;
            return 0;
        }
        if (!a.posicionais.empty() && a.posicionais[0] == "gerenciar") return gerenciar(a);
        if (!a.posicionais.empty()) throw UsoErrado("Argumento desconhecido: " + a.posicionais[0] + ".");
        return atualizar(a);
    } catch (const UsoErrado& e) {
        std::cerr << e.what() << "\n\n" << kUsoSequencias;
        return kSaidaUso;
    }
}

} // namespace voral::app
