#pragma once
// The field formatter of the remittance files: one value of a record, by kind and width.
#include "db/Value.h"

#include <string>
#include <string_view>

namespace voral::shell {

// Formats `valor` as a field of kind `tipo` ("S", "N", "NDIR", "V", "Q", "Q_1", "D", "DTRACO",
// "DSBarra", "CPFSemPontos"; any other kind copies the value). Every carriage-return and
// line-feed pair is removed first. Widths count characters, not bytes.
//
// "V", "Q" and "Q_1" round exact decimals half away from zero (first to 4 decimals, then to
// 2, 3 or 1) and pad with zeros on the left; a negative value has its sign over the first
// padding zero, or in front of the digits when they already fill the width (never a digit lost).
// Texts are read in the workstation's format: with a "," it is the decimal mark and "." groups
// thousands; without one, "." is the decimal mark.
//
// Throws db::ConversionError (Portuguese message) for an empty value or a non-number given to
// "V", "Q", "Q_1", and for an empty value or a non-date given to "D" or "DSBarra".
std::string Ret(std::string_view tipo, const db::Value& valor, int tamanho);

// The kinds as the generators describe their fields; `Livre` copies the value.
enum class TipoCampo : unsigned char { S, N, NDIR, V, Q, Q_1, D, DTRACO, DSBarra, CPFSemPontos, Livre };

// The kind of a name ("S", "N", ...); any other text is `Livre`.
TipoCampo tipoCampo(std::string_view tipo);

// As Ret, appending the field to `saida`. A "|" or a line break left inside the value (after
// the carriage-return and line-feed pairs are removed) would break the record's line: each
// becomes a blank, and `saneado` (when given) is set. Digits-only kinds ("N", "NDIR",
// "CPFSemPontos") refuse a value with a sign (db::ConversionError) instead of writing it
// among the zeros.
void Ret(std::string& saida, TipoCampo tipo, const db::Value& valor, int tamanho, bool* saneado = nullptr);
std::string Ret(TipoCampo tipo, const db::Value& valor, int tamanho, bool* saneado = nullptr);
// As Ret for a text value given as it is stored (no copy into a value first).
void RetTexto(std::string& saida, TipoCampo tipo, std::string_view texto, int tamanho, bool* saneado = nullptr);

} // namespace voral::shell
