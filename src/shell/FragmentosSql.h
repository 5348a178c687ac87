#pragma once
// Pieces of SQL that several queries of the program write the same way: the court's bidding
// modality of the product's description, a document without its punctuation, the court's
// document type of a supplier and the number part of a "number/year" code. Their
// arguments are column expressions written by the program, never data.
#include <string>

namespace voral::shell::sql {

// A document number without ".", "-" and "/".
inline std::string semPontuacao(const std::string& expr) {
    return "REPLACE(REPLACE(REPLACE(" + expr + ",'.',''),'-',''),'/','')";
}

// The court's document type of a supplier of the product's register: 3 for a company
// (CODTIP 1), 2 for a person (CODTIP 2); null for anything else.
inline std::string tipoDocumento(const std::string& codtip) {
    return "CASE WHEN " + codtip + " = 1 THEN 3 WHEN " + codtip + " = 2 THEN 2 END";
}

// The part of a "number/year" code before its "/"; the whole code when it has none.
inline std::string antesDaBarra(const std::string& expr) {
    return "CASE WHEN POSITION('/' IN " + expr + ") > 0 THEN SUBSTRING(" + expr + " FROM 1 FOR POSITION('/' IN " + expr +
           ") - 1) ELSE " + expr + " END";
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
