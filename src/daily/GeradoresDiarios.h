#pragma once
// The files of the daily package ("SIM-AM - MOVIMENTO DIÁRIO"): the selection page (modules,
// boxes, captions) and the descriptions of the files. Most files are the monthly description
// of the same name with the month exchanged for a period of days; NumeroLicitacao, Licitacao
// and the daily LeiAto are described here whole.
#include "db/Value.h"
#include "generation/Gerador.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace voral::daily {

struct ArquivoDiario {
    std::string caixa;   // check box of the selection page (CkEmpenho)
    std::string legenda; // its caption
    std::string arquivo; // the layout file's name, written with ".txt"
};

struct ModuloDiario {
    std::string caixa;     // group box (CkContabil)
    std::string legenda;   // "MÓDULO CONTÁBIL"
    std::string descricao; // the status row ("Módulo Contábil")
    std::string sigla;     // log of errors ERROLOG_<sigla>.XML
    std::vector<ArquivoDiario> arquivos;
};

// The four module runs in their order, each with its files in order.
const std::vector<ModuloDiario>& modulosDiarios();
// The daily file of a name (case-insensitive), or null.
const ArquivoDiario* arquivoDiario(const std::string& nome);

// What a daily run adds to the monthly run parameters.
struct PeriodoDiario {
    db::Date ini, fim;              // both days included
    std::string IDPESSOA_EXECUTORA; // court code of the executive entity; empty when none
};

// The descriptions of the daily files for one run, by file name. The monthly parameters give
// the entity, the exercise, the month of the start date, the package (monthly or re-send) and
// the biddings configured for re-sending in that month.
std::map<std::string, generation::Gerador> geradoresDiarios(std::shared_ptr<const PeriodoDiario> periodo);

} // namespace voral::daily
