// Times a monthly remittance of a demo installation and, in the same run, a bare fetch of the
// same queries that writes nothing. Prints both times, their ratio, lines per second and the
// peak memory of the process.
//
//   bench_gerar KOVA.INI ENTIDADE MES [ARQUIVO,ARQUIVO,...]
#include "generation/Gerador.h"
#include "generation/LogGeracao.h"
#include "generation/RemessaMensal.h"
#include "shell/Entidades.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "validation/BaseDados_TCE.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <sstream>

using namespace voral;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "uso: bench_gerar KOVA.INI ENTIDADE MES [ARQUIVOS]\n";
        return 2;
    }
    shell::setConfigFileOverride(argv[1]);
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg);
    dm.DataModuleCreate();
    validation::TDM_TCE tce(dm);
    generation::LogGeracao log(tce);
    generation::RemessaMensal remessa(dm, log, msg);

    generation::OpcoesRemessa o;
    o.entidade = argv[2];
    o.mes = argv[3];
    generation::Selecao sel = remessa.SelecaoDoPacote(shell::numeroEntidade(o.entidade), generation::Pacote::Mensal);
    if (argc > 4) {
        sel.MarcarGeral(false);
        std::stringstream ss(argv[4]);
        std::string a;
        while (std::getline(ss, a, ',')) sel.marcar(a, true);
    }
    // CPU of this thread (fetch and format; the files are written and compressed on another)
    // and of the whole process, besides the wall clock: on a loaded machine the wall clock of
    // two threads says little.
    auto cpuThread = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec + ts.tv_nsec / 1e9;
    };
    auto cpuProcesso = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
    };
    const double c0 = cpuThread(), p0 = cpuProcesso();
    const auto t0 = Clock::now();
    auto r = remessa.Executar(o, sel);
    const double tGerar = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cGerar = cpuThread() - c0, pGerar = cpuProcesso() - p0;
    long linhas = 0;
    auto& res = remessa.Gerar().CdsArquivos;
    for (res.first(); !res.eof(); res.next())
        if (!res.field("LINHAS").isNull()) linhas += res.field("LINHAS").asInt();

    // The bare fetch: each generated file's own query with its bound values, read to the end
    // without formatting or writing anything.
    std::vector<std::string> consultas;
    const double c1 = cpuThread();
    const auto t1 = Clock::now();
    long linhasBrutas = 0;
    {
        db::Transaction tr = dm.Conexao().begin();
        auto& g = remessa.Gerar();
        for (res.first(); !res.eof(); res.next()) {
            if (res.field("LINHAS").isNull() || res.field("LINHAS").asInt() == 0) continue; // not generated
            std::string nome = res.field("ARQUIVO").asString();
            if (nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".txt") == 0) nome.resize(nome.size() - 4);
            const auto it = generation::geradores().find(nome);
            // A file of its own shape runs its queries from its body, with values bound there:
            // its description's query alone is not what it reads.
            if (it == generation::geradores().end() || !it->second.consulta || it->second.corpo) continue;
            if (it->second.gerarSe && !it->second.gerarSe(g.Parametros())) continue;
            consultas.push_back(it->first);
            const generation::Consulta q = it->second.consulta(g.Parametros());
            const auto tq = Clock::now();
            db::Cursor c = tr.query(q.sql, q.params);
            while (c.next()) ++linhasBrutas;
            // The slow ones by name: where a remittance's time goes.
            if (const double d = std::chrono::duration<double>(Clock::now() - tq).count(); d > 0.5)
                std::printf("consulta lenta: %s %.2f s\n", it->first.c_str(), d);
        }
        tr.commit();
    }
    const double tBruto = std::chrono::duration<double>(Clock::now() - t1).count();
    const double cBruto = cpuThread() - c1;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("situacao=%s arquivos=%d consultas=%zu\n",
                r.situacao == generation::SituacaoRemessa::Sucesso ? "sucesso" : "com_erros", res.recordCount(),
                consultas.size());
    std::printf("geracao: %.2f s, %ld linhas, %.0f linhas/s\n", tGerar, linhas, tGerar > 0 ? linhas / tGerar : 0.0);
    std::printf("leitura bruta: %.2f s, %ld linhas\n", tBruto, linhasBrutas);
    std::printf("razao geracao/leitura: %.2f\n", tBruto > 0 ? tGerar / tBruto : 0.0);
    std::printf("cpu do fio principal: geracao %.2f s, leitura %.2f s, razao %.2f; cpu do processo na geracao %.2f s\n",
                cGerar, cBruto, cBruto > 0 ? cGerar / cBruto : 0.0, pGerar);
    std::printf("memoria maxima: %.1f MB\n", ru.ru_maxrss / 1024.0);
    db::shutdownClients();
    return 0;
}
