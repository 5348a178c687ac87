#pragma once
// The search boxes the bidding lists share ("Num.Licit.", "Ano", "Modalidade",
// "Num.Modalidade"): every filled box must match the row; a box left blank, or the process
// number's mask left untouched, asks for nothing.
#include <string>
#include <vector>

namespace voral::biddings {

struct FiltroLicitacoes {
    std::string proclic;    // as the mask gives it ("000081/25", "81    /  ", "      /  ")
    std::string ano;
    std::string modalidade; // the modality's name, as the lists show it
    std::string numpro;
};

// What a bidding row offers to the filter.
struct CamposPesquisa {
    std::string proclic;
    std::string ano;
    std::string modalidade;
    std::string numpro;
};

// The typed start of the process number: blanks of the mask and a lone "/" removed; empty when
// nothing was typed.
std::string inicioProcesso(const std::string& mascara);

// True when the row matches every filled box: the process number by its start, the year, the
// modality's name and its number exactly (case and accents are not told apart).
bool atende(const FiltroLicitacoes& f, const CamposPesquisa& c);

// The choices of the modality box: an empty one, then every modality's name but the auction's.
std::vector<std::string> escolhasModalidade();

} // namespace voral::biddings
