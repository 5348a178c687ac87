#pragma once
// The budget allocation search ("   PESQUISA FICHA DE DESPESA"): the allocations of the budget
// (not the extra-budgetary ones, with an appropriation), narrowed by the start of the unit, the
// programme classification and the economic category as their masks were typed. Positions left
// blank inside a mask match any character; what follows the last typed digit matches anything.
#include "db/Decimal.h"
#include "db/Firebird.h"

#include <string>
#include <utility>
#include <vector>

namespace voral::biddings {

struct FiltroDespesa {
    // As the masked boxes give them, unfilled positions as blanks or "_": "1201   ",
    // "04.122.    .    .    ", "3.3.90.  .  ".
    std::string local;
    std::string funcional;
    std::string categoria;
};

struct FichaDespesa {
    int empresa = 0;
    int ficha = 0;
    std::string poder;
    std::string orgao;
    std::string unidade;
    std::string cfpro;
    std::string catec;
    std::string vingrupo;
    std::string vincodigo;
    db::Decimal dotac;
};

// The LIKE pattern of a masked box: empty when no digit was typed; otherwise the text with
// every unfilled position as "_" (any character), cut after the last typed digit, and "%".
std::string padraoMascara(const std::string& mascara);

// The query of a search and its bound values.
std::pair<std::string, std::vector<db::Value>> consultaDespesa(const FiltroDespesa& f);

// An amount as the lists show it: "1.234.567,89".
std::string textoReais(const db::Decimal& valor);

class LocalizaDespesa {
public:
    explicit LocalizaDespesa(db::Connection& conexao) : con_(conexao) {}
    std::vector<FichaDespesa> Pesquisar(const FiltroDespesa& f);

private:
    db::Connection& con_;
};

} // namespace voral::biddings
