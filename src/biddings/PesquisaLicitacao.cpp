/*
 * Implements the shared filter of the bidding lists. inicioProcesso reduces the process mask to
 * what was typed, and atende tests one row against every filled box. escolhasModalidade builds the
 * modality choices from fixed codes through nomeModalidade.
 */
#include "biddings/PesquisaLicitacao.h"

#include "biddings/EnvioLicitacao.h"
#include "db/Encoding.h"
#include "shell/Funcoes.h"
#include "shell/Texto.h"

namespace voral::biddings {

namespace {

// Trims, removes accents and upper-cases, so "Pregão" and "PREGAO" give the same key.
std::string chave(const std::string& s) { return db::upperLatin(shell::TIRA_ACENTO(texto::aparar(s))); }

} // namespace

std::string inicioProcesso(const std::string& mascara) {
    std::string t;
    // Mask blanks may stand anywhere: "81    /  " becomes "81/" and then, once the slash is
    // trimmed, "81".
    for (char c : mascara)
        if (c != '_' && c != ' ') t += c;
    // "000081/" asks for the number whatever its year; "/" alone asks for nothing.
    while (!t.empty() && t.back() == '/') t.pop_back();
    return t;
}

bool atende(const FiltroLicitacoes& f, const CamposPesquisa& c) {
    const std::string proc = inicioProcesso(f.proclic);
    // Prefix match: "000081" accepts both "000081/25" and "000081/24".
    if (!proc.empty() && texto::aparar(c.proclic).compare(0, proc.size(), proc) != 0) return false;
    const std::string ano = texto::aparar(f.ano);
    if (!ano.empty() && texto::aparar(c.ano) != ano) return false;
    const std::string mod = chave(f.modalidade);
    if (!mod.empty() && chave(c.modalidade) != mod) return false;
    const std::string num = texto::aparar(f.numpro);
    if (!num.empty() && texto::aparar(c.numpro) != num) return false;
    return true;
}

std::vector<std::string> escolhasModalidade() {
    // The first, empty choice asks for any modality.
    std::vector<std::string> r{""};
    for (const char* m : {"PP01", "PE01", "CON4", "DI01", "CCO2", "TOM3", "DI02", "CCO5", "TOM6", "CON7", "IN01"})
        r.push_back(nomeModalidade(m));
    return r;
}

} // namespace voral::biddings
