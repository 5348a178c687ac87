#pragma once
// The record rules of the validation module (RegrasTMSG) as a run uses them: one set for the
// whole run, whose look-up registers (persons, laws) are read once, and whose findings reach
// the run's log through TDmGerar::Log.
#include "generation/Gerador.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UMsg.h"
#include "validation/UMsgRegras.h"
#include "validation/VerificacoesConjunto.h"

#include <functional>

namespace voral::generation {

// A generation record as the rules read it.
class LinhaRegistro : public validation::LinhaRegra {
public:
    explicit LinhaRegistro(const Registro& r) : r_(r) {}
    int numero() const override { return r_.linha; }

protected:
    bool ler(std::string_view nome, db::Value& saida) const override {
        if (!r_.tem(nome)) return false;
        saida = r_[nome];
        return true;
    }

private:
    const Registro& r_;
};

class RegrasExecucao {
public:
    explicit RegrasExecucao(TDmGerar& g);
    RegrasExecucao(const RegrasExecucao&) = delete;
    RegrasExecucao& operator=(const RegrasExecucao&) = delete;

    // Runs `regra` on the record; true when it logged a finding.
    bool aplicar(const Registro& r, const RegraRegistro& regra);
    // Runs a set check of the validation module for the run (its exercise year set); its
    // findings reach the run's log. True when it logged a finding.
    bool Conjunto(const std::function<bool(validation::VerificacoesConjunto&)>& verificacao);
    validation::RegrasTMSG& Regras() { return regras_; }
    validation::TDM_TCE& DM_TCE() { return tce_; }

private:
    void repassar();

    TDmGerar& g_;
    validation::TDM_TCE tce_;
    validation::TMSG msg_;
    validation::RegrasTMSG regras_;
};

} // namespace voral::generation
