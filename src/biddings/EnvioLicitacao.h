#pragma once
// The month in which a bidding is reported (CADLIC.ENVIOTCE) as the bidding adjustments set
// it: a month from 01 to 12 sends it again in that month ("REENVIO DE LICITAÇÃO"), '00' reports
// it in the opening package of the next exercise, empty lets its notice date decide. Every
// change is written at once, bound, to the one bidding; a change that cannot be written says
// why and leaves the user's value for another try.
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <optional>
#include <string>
#include <vector>

namespace voral::biddings {

extern const char* const kMsgMesInvalido; // "O Mês deve ser entre 1 e 12"

// The modality's name of the bidding lists, from the product's modality code.
std::string nomeModalidade(const std::string& modlic);

struct LicitacaoEnvio {
    int numlic = 0;
    std::string proclic;
    std::string numpro;
    std::string ano;
    std::string modalidade;
    std::string enviotce;
    std::string status; // "Homologada" or "Em Andamento"
    std::optional<db::Date> datae;
    int empresa = 0;
    std::string objeto;
};

// The month as it is stored: "" stays empty, 1 to 12 with two digits ("1" is "01"); nullopt
// for anything else ("00" included).
std::optional<std::string> mesDeEnvio(const std::string& digitado);

class EnvioLicitacao {
public:
    EnvioLicitacao(db::Connection& conexao, shell::MessagePort& mensagens);

    // Biddings under way or homologated whose notice year is not after `exercicio`, ordered by
    // modality, number and year.
    std::vector<LicitacaoEnvio> Listar(int exercicio);
    // ... and only those of earlier years (the opening package's marks).
    std::vector<LicitacaoEnvio> ListarAnteriores(int exercicio);

    // Sets the month typed for the bidding. A month out of range shows "O Mês deve ser entre 1
    // e 12" and writes nothing; a failed write shows its reason. True when written.
    bool DefinirMes(int numlic, const std::string& digitado);
    // Marks the bidding for the opening package ('00'), or unmarks it when it was marked.
    // Returns the value written; nullopt when nothing could be written (the reason was shown).
    std::optional<std::string> AlternarAbertura(int numlic);

private:
    std::vector<LicitacaoEnvio> listar(int exercicio, bool soAnteriores);
    bool gravar(int numlic, const std::string& valor);

    db::Connection& con_;
    shell::MessagePort& msg_;
};

} // namespace voral::biddings
