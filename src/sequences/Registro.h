#pragma once
// The registry of sequence families: one entry per family, declared in the module file that holds
// its code (FamiliasContabil.cpp, FamiliasContabilOutros.cpp, FamiliasDiario.cpp,
// FamiliasTesouraria.cpp, FamiliasConciliacao.cpp, FamiliasPlanejamento.cpp,
// FamiliasObrasTributario.cpp, FamiliasOutrosModulos.cpp). The engine runs the chosen families in
// the order of their numbers; the update window builds its boxes from the entries; the command
// line finds a family by its key or procedure.
#include "db/Firebird.h"

#include <string_view>
#include <vector>

namespace voral::sequences {

class TDmAtualiza;

// The group of the update window a family's box belongs to.
enum class ModuloFamilia { Contabil, Planejamento, Tesouraria, Obras, Cadastros, ControleInterno, Tributario };

// Numbers the rows of one month (TDmAtualiza::MesRef, with the package flags of the run) inside
// the family's transaction, and returns how many it numbered. A pre-check that refuses throws
// Recusa (sequences/Comum.h).
using NumerarMes = long (*)(TDmAtualiza& motor, db::Transaction& tr);

struct Familia {
    int numero;               // position in the order of a run
    const char* chave;        // PR_SEQGERENCIA.TABELA; "" for the families that keep no last number
    const char* legenda;      // caption of its box
    const char* procedimento; // ATUALIZA_..., the name its selection is logged under
    const char* progresso;    // caption of the progress display
    ModuloFamilia modulo;
    // The table of the system it rebuilds (with IDPESSOA and ANO); "" when it numbers in place.
    const char* tabela;
    NumerarMes numerar;       // nullptr while the family is not built
    // Also numbers the opening (month "00") and closing (month "13") packages: the journal.
    bool pacotes = false;
    // The month of a row of `tabela`, as two digits; nullptr for its column MES. The engine reads
    // it to find the later months the family had numbered.
    const char* mesDaTabela = nullptr;
    // The column of `tabela` that holds the exercise year; nullptr for ANO.
    const char* anoDaTabela = nullptr;

    bool disponivel() const { return numerar != nullptr; }
};

// The month of a table whose rows carry only their date (DTLAN).
inline constexpr const char* kMesDoDtlan = "LPAD(CAST(EXTRACT(MONTH FROM DTLAN) AS VARCHAR(2)), 2, '0')";

// Every family, by number.
const std::vector<Familia>& Familias();
// The family of a number; nullptr when there is none.
const Familia* FamiliaPorNumero(int numero);
// The family of a command-line name: its number, key or procedure, with or without
// "ATUALIZA_" (case-insensitive); nullptr when unknown.
const Familia* FamiliaPorNome(std::string_view nome);

// The entries of each module file, gathered by Familias().
const std::vector<Familia>& FamiliasContabil();
const std::vector<Familia>& FamiliasContabilOutros();
const std::vector<Familia>& FamiliasDiario();
const std::vector<Familia>& FamiliasTesouraria();
const std::vector<Familia>& FamiliasConciliacao();
const std::vector<Familia>& FamiliasOutrosModulos();
const std::vector<Familia>& FamiliasPlanejamento();
const std::vector<Familia>& FamiliasObrasTributario();

} // namespace voral::sequences
