#pragma once
// Pieces the set rules share (internal to the validation folder).
#include "db/Dataset.h"
#include "db/Decimal.h"
#include "db/Value.h"
#include "shell/Texto.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>

namespace voral::validation::conjunto {

inline const std::string CR = "\r";
inline const char* const kTitulo = "Aguarde: Verificando Inconsistências.";

using voral::texto::aparar;
using voral::texto::soDigitos;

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
    return voral::texto::inteiro(v.asString());
}

// A field as the messages show it.
inline std::string texto(const db::Dataset& ds, const char* nome) { return ds.field(nome).asString(); }

} // namespace voral::validation::conjunto
