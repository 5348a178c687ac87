#pragma once
// Pieces every module's generators share: the kinds of the fields, field builders and the
// text helpers. Run parameters are read from ParametrosGeracao, checked once per run.
#include "generation/DmGeraArquivos.h"
#include "generation/Gerador.h"
#include "shell/Texto.h"
#include "validation/UMsgRegras.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

using enum shell::TipoCampo;
using texto::aparar;
using texto::caracteres;
using texto::inteiro;
using texto::soDigitos;
using texto::vazio;
using validation::LinhaRegra;
using validation::RegrasTMSG;

inline std::string texto(const Registro& r, std::string_view coluna) { return r[coluna].asString(); }

inline Campo coluna(std::string nome, TipoCampo tipo, int tamanho) { return Campo{std::move(nome), tipo, tamanho}; }

// A column written as the query gives it.
inline Campo comoLido(std::string nome) { return Campo{std::move(nome), Livre, 0}; }

// The entity's court code, the first field of nearly every line.
inline Campo entidade() {
    return Campo{"", S, 7, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.IDPESSOA); }};
}

// The exercise year.
inline Campo exercicio() {
    return Campo{"", N, 4, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }};
}

inline Campo constante(TipoCampo tipo, int tamanho, std::string valor) {
    return Campo{"", tipo, tamanho, [v = std::move(valor)](const ParametrosGeracao&, const Registro&) { return db::Value(v); }};
}

inline std::vector<Campo> juntar(std::initializer_list<std::vector<Campo>> partes) {
    std::vector<Campo> r;
    for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The twelve levels of an accounting account code read from the column `col`: characters 1 to
// 5 one by one (width 1), then seven pairs from character 6 to 19 (width 2); a code shorter
// than a level gives zeros.
inline std::vector<Campo> niveisDaConta(const std::string& col) {
    static const int niveis[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {8, 2},
                                    {10, 2}, {12, 2}, {14, 2}, {16, 2}, {18, 2}};
    std::vector<Campo> c;
    for (const auto& n : niveis) {
        Campo campo{col, N, n[1]};
        campo.fatiaInicio = n[0];
        campo.fatiaTamanho = n[1];
        c.push_back(std::move(campo));
    }
    return c;
}

// A line whose sequence number (column `coluna`) is missing: the numbering of the family did
// not reach this record; the file fails and the finding names the family to run.
inline std::function<bool(ContextoArquivo&, const Registro&)> exigirNumero(
    std::string coluna, std::string familia, std::function<std::string(const Registro&)> registro) {
    return [coluna = std::move(coluna), familia = std::move(familia), registro = std::move(registro)](ContextoArquivo& c,
                                                                                                     const Registro& r) {
        const auto n = texto::inteiro(r[coluna].asString());
        if (n && *n > 0) return false;
        c.erro("Registro sem código sequencial: a Atualização de Sequências (" + familia + ") não foi executada para ele.",
               r.linha,
               "MÓDULO VORAL - ATUALIZAR SEQUÊNCIAS (ORDEM CRONOLÓGICA): execute a família \"" + familia +
                   "\" do mês antes de gerar (" + registro(r) + ").");
        return true;
    };
}

} // namespace voral::generation::modulos
