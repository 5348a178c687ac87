#include "generation/RegrasExecucao.h"

#include "generation/DmGeraArquivos.h"

namespace voral::generation {

RegrasExecucao::RegrasExecucao(TDmGerar& g) : g_(g), tce_(g.DM()), msg_(tce_), regras_(msg_) {
    tce_.MEXER = g.Parametros().MEXER;
}

bool RegrasExecucao::aplicar(const Registro& r, const RegraRegistro& regra) {
    const LinhaRegistro linha(r);
    const bool achou = regra(regras_, linha);
    repassar();
    return achou;
}

bool RegrasExecucao::Conjunto(const std::function<bool(validation::VerificacoesConjunto&)>& verificacao) {
    validation::VerificacoesConjunto v(msg_);
    v.exercicio = g_.Parametros().MEXER;
    const bool achou = verificacao(v);
    repassar();
    return achou;
}

void RegrasExecucao::repassar() {
    db::Dataset& log = tce_.CdsLogErros();
    if (!log.active() || log.isEmpty()) return;
    for (log.first(); !log.eof(); log.next())
        g_.Log(log.field("ARQUIVO").asString(), log.field("DESCRICAO").asString(),
               static_cast<int>(log.field("LINHA").asInt()), log.field("RESOLVER").asString());
    tce_.ReiniciarLog();
}

} // namespace voral::generation
