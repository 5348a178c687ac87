#pragma once
// The December realised physical targets of the plan's actions (PPA_ACOES_APURA) and goals
// (PPA_METAS_APURA), read by the files AvaliacaoAcaoAno and AvaliacaoIndicadorAno of the years up
// to 2014. Programmes, actions and goals removed by an alteration law already in force are left
// out. Every write is bound, in one transaction, and never waits on a row held elsewhere.
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <optional>
#include <string>
#include <vector>

namespace voral::planejamento {

struct ProgramaPlano {
    int codprog = 0;
    std::string programa;
    std::string nome;
    std::string objetivo;
    std::string justificativa;
    std::string publico;
    std::string tipoLanc;
};

struct AcaoPlano {
    int codacao = 0;
    std::optional<int> empresa;
    std::string codlo; // PODER, ORGAO and UNIDADE joined
    std::string projativ, categoria, foncodigo, fongrupo, funcao, subfuncao;
    std::optional<int> natureza;
};

// A target as the goals grid shows it: the initial value, the sum of the alterations and the
// current value (initial plus alterations), nulls as zero.
struct ValorAlterado {
    double inicial = 0, alteracao = 0, atual = 0;
};

struct MetaPlano {
    int codmeta = 0;
    std::string descricao;
    std::string unidade;
    std::string descUnidadeMedida;
    ValorAlterado indicer, indicef, ano[4];
    std::string tipoIndic, naturIndic;
    std::optional<int> objetMilenio;
};

enum class Apurado { Acao, Meta };

struct Realizado {
    std::string mes;
    std::optional<double> valor;
};

class ApuracaoMetas {
public:
    ApuracaoMetas(db::Connection& conexao, shell::MessagePort& mensagens);

    // Gives every action and goal without a realised row of month "12" one (empty), all in one
    // transaction; a second call adds nothing. False (the reason shown) when it could not.
    bool GarantirDezembro();

    std::vector<ProgramaPlano> Programas();
    std::vector<AcaoPlano> Acoes(int codprog);
    std::vector<MetaPlano> Metas(int codprog);
    std::vector<Realizado> Realizados(Apurado tipo, int codigo);
    // Writes the realised value of the month (null clears it). A failure shows why and writes
    // nothing; true when written.
    bool Gravar(Apurado tipo, int codigo, const std::string& mes, std::optional<double> valor);

private:
    db::Connection& con_;
    shell::MessagePort& msg_;
};

} // namespace voral::planejamento
