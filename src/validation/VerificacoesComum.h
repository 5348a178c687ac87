#pragma once
// Pieces the set rules share (internal to the validation folder).
#include "db/Dataset.h"
#include "db/Decimal.h"
#include "db/Value.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>

namespace voral::validation::conjunto {

inline const std::string CR = "\r";
inline const char* const kTitulo = "Aguarde: Verificando Inconsistências.";

// Trims what a blank-trimming routine removes: spaces and control characters.
inline std::string aparar(const std::string& s) {
    const auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto a = std::find_if_not(s.begin(), s.end(), branco);
    const auto b = std::find_if_not(s.rbegin(), s.rend(), branco).base();
    return a < b ? std::string(a, b) : std::string();
}

inline bool soDigitos(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The year as written into the query text: four digits, else std::invalid_argument.
inline std::string anoSql(const std::string& ano) {
    if (ano.size() != 4 || !soDigitos(ano)) throw std::invalid_argument("Ano de exercício inválido: \"" + ano + "\".");
    return ano;
}

// An integer read from a value; nothing for null, an empty text or one that is not a whole
// number (the rule then logs its finding instead of the conversion ending the check).
inline std::optional<long long> inteiro(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.type() == db::Value::Type::Integer) return v.asInt();
    const std::string t = aparar(v.asString());
    if (t.empty() || t.size() > 18) return std::nullopt;
    const std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size() || !soDigitos(t.substr(i))) return std::nullopt;
    return std::stoll(t);
}

// A field as the messages show it.
inline std::string texto(const db::Dataset& ds, const char* nome) { return ds.field(nome).asString(); }

} // namespace voral::validation::conjunto
