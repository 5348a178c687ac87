#pragma once
// The opinions of biddings (PARECERLIC) whose responsible's document, its type or the opinion's
// sequence the court refused ("Acerto dos Dados do Parecer das Licitações"). The user edits
// many rows, then saves them together: one transaction, every row found by the key it had when
// read; a save that cannot be done says why, changes nothing and leaves the edits as typed.
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace voral::biddings {

extern const char* const kMsgParecerSalvo; // "Alteração Salva Com Sucesso!"

// The choices of "Bimestre:", in order.
const std::vector<std::string>& BimestresParecer();
// The two months of a period from 1 to 6 ("01","02" for 1 ... "11","12" for 6).
std::pair<int, int> mesesDoBimestre(int bimestre);

// The document and type the court refuses: a type 'O', or a document of neither 11 nor 14
// characters (a CPF or CNPJ, with or without its points).
bool parecerComProblema(const std::string& documento, const std::string& tipo);

struct ParecerLinha {
    // The key as read: the row is written back through it.
    int numlic = 0;
    int sessao = 0;
    int codparecerLido = 0;
    // Editable.
    int codparecer = 0;
    std::string documento;
    std::string tipo;
    // As read (to tell what changed).
    std::string documentoLido;
    std::string tipoLido;
    // Shown only.
    std::string nome;
    std::string proclic;
    std::string numpro;
    std::string ano;
    std::optional<db::Date> dtedital;
    std::optional<db::Date> dtreal;
    std::string licit;
    std::string objeto;

    bool alterada() const { return codparecer != codparecerLido || documento != documentoLido || tipo != tipoLido; }
};

class ParecerLicitacao {
public:
    ParecerLicitacao(db::Connection& conexao, shell::MessagePort& mensagens);

    // The opinions of the biddings of the year whose notice falls in the period, of one process
    // number when given (as the mask gives it), ordered by process number and document.
    std::vector<ParecerLinha> Pesquisar(int bimestre, int exercicio, const std::string& proclic);

    // "&Salvar": every changed row in one transaction. On success the rows take what was
    // written as their new reading and "Alteração Salva Com Sucesso!" is shown; on failure the
    // reason is shown, nothing is written and the rows keep the edits. True when written.
    bool Salvar(std::vector<ParecerLinha>& linhas);

private:
    db::Connection& con_;
    shell::MessagePort& msg_;
};

} // namespace voral::biddings
