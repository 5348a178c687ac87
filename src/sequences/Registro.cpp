/*
 * Gathers the family entries of every module file into one list sorted by number, built once on
 * first use, and finds families in it by number or by command-line name. Building the list throws
 * logic_error if a number is declared twice, so a number lookup matches at most one entry.
 * FamiliaPorNome trims and upper-cases the name, then treats short digit strings as numbers.
 */
#include "sequences/Registro.h"

#include "shell/Texto.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace voral::sequences {

const std::vector<Familia>& Familias() {
    static const std::vector<Familia> todas = [] {
        std::vector<Familia> r;
        for (const auto* modulo : {&FamiliasContabil(), &FamiliasContabilOutros(), &FamiliasDiario(),
                                   &FamiliasTesouraria(), &FamiliasConciliacao(), &FamiliasPlanejamento(),
                                   &FamiliasObrasTributario(), &FamiliasOutrosModulos()})
            r.insert(r.end(), modulo->begin(), modulo->end());
        std::sort(r.begin(), r.end(), [](const Familia& a, const Familia& b) { return a.numero < b.numero; });
        std::set<int> numeros;
        for (const auto& f : r)
            if (!numeros.insert(f.numero).second)
                throw std::logic_error("Família " + std::to_string(f.numero) + " registrada duas vezes.");
        return r;
    }();
    return todas;
}

const Familia* FamiliaPorNumero(int numero) {
    for (const auto& f : Familias())
        if (f.numero == numero) return &f;
    return nullptr;
}

const Familia* FamiliaPorNome(std::string_view nome) {
    const std::string n = texto::maiusculas(texto::aparar(nome));
    if (n.empty()) return nullptr;
    // Up to three digits is read as a number, so "007" finds family 7; a longer digit string is
    // compared as a key or procedure instead.
    if (texto::soDigitos(n) && n.size() <= 3) return FamiliaPorNumero(std::stoi(n));
    for (const auto& f : Familias()) {
        const std::string proc = f.procedimento;
        // A family with an empty key is matched only through its procedure, with or without the
        // ATUALIZA_ prefix.
        if ((*f.chave && n == f.chave) || n == proc || "ATUALIZA_" + n == proc) return &f;
    }
    return nullptr;
}

} // namespace voral::sequences
