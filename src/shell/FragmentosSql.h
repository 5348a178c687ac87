#pragma once
// Pieces of SQL that several queries of the program write the same way: the court's bidding
// modality of the product's description, and a document without its punctuation. Their
// arguments are column expressions written by the program, never data.
#include <string>

namespace voral::shell::sql {

// A document number without ".", "-" and "/".
inline std::string semPontuacao(const std::string& expr) {
    return "REPLACE(REPLACE(REPLACE(" + expr + ",'.',''),'-',''),'/','')";
}

// The court's code (1 to 8) of the modality named in a bidding's description.
inline std::string modalidadeLicitacao(const std::string& coluna) {
    static const char* const modalidades[][2] = {{"CONVITE", "1"}, {"TOMADA", "2"},  {"CONCORR", "3"},  {"CONCURSO", "4"},
                                                 {"LEILÃO", "5"},  {"PREGÃO", "6"},  {"DISPEN", "7"},   {"INEXIGIB", "8"}};
    std::string s = "CASE";
    for (const auto& m : modalidades) s += " WHEN " + coluna + " LIKE '%" + m[0] + "%' THEN " + m[1];
    return s + " END";
}

} // namespace voral::shell::sql
