#pragma once
// The expense allocation (CADPROLIC.FICHA) of bidding items, corrected one item at a time
// ("ITENS DE LICITAÇÕES (CORREÇÃO DE FICHA DE DESPESA)."): an allocation that does not exist is
// refused, every accepted change is written at once, bound, to the one item, and a change that
// cannot be written says why and stays on screen for another try.
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <optional>
#include <string>
#include <vector>

namespace voral::biddings {

extern const char* const kMsgFichaInexistente; // "Número de Ficha não Existe"

struct ItemLicitacao {
    int numlic = 0;
    int item = 0;
    std::optional<int> ficha;
    int empresa = 0;
    std::string proclic;
    std::string ano;
    std::string licit;       // the modality as the product stores it (shown)
    std::string modalidade;  // the modality's name from its code (searched)
    std::string numpro;
    std::string elemento;
    std::string desdobro;
    std::string lote;
    std::string cadpro;
    std::string produto;
    std::string objeto;
};

class LicitacaoItemFicha {
public:
    LicitacaoItemFicha(db::Connection& conexao, shell::MessagePort& mensagens);

    // The items of every bidding that is not a price registration (or is one for works, its
    // kind of execution from 1 to 7), ordered by process number and item.
    std::vector<ItemLicitacao> Listar();

    enum class Resultado { Gravada, Recusada, Falhou };
    // Sets the allocation typed for the item: empty clears it. One that DESDIS does not hold
    // shows "Número de Ficha não Existe" and is refused; a write that fails (the item in use
    // or gone) shows its reason. Nothing is written unless Gravada, and then the item holds
    // the new allocation.
    Resultado DefinirFicha(ItemLicitacao& item, const std::string& digitado);

private:
    db::Connection& con_;
    shell::MessagePort& msg_;
};

} // namespace voral::biddings
