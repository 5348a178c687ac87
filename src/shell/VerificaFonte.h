#pragma once
// Whether the court's standard revenue-source table (PR_FONTEPADRAO) is older than the
// year in use. Each yearly revision of the court's table added codes; a missing marker code
// means the table predates that revision and must be rebuilt.
#include "db/Firebird.h"

#include <functional>
#include <string>
#include <string_view>

namespace voral::shell {

struct ConsultaFontes {
    // Whether PR_FONTEPADRAO has a row with FONTE = fonte.
    std::function<bool(const std::string& fonte)> existeFonte;
    // Whether PR_ASSOCIAFONTES has a row with FONTE_STN = '501'.
    std::function<bool()> existeFonteStn501;
};

// `mexer`: CADCLI.MEXER; `exercicio`: the exercise year of TCadCli. The checks stop at the
// first marker found missing, so later look-ups run only while the table still looks current.
bool FontesDesatualizadas(int mexer, int exercicio, const ConsultaFontes& consulta);

// The same decision against the accounting database.
bool FontesDesatualizadas(db::Connection& conexao, int mexer, int exercicio);

// Whether any application code (VINCODIGO) is related to a court source; the main window warns
// when none is.
bool HaAplicacaoComFonteTce(db::Connection& conexao);

// The look-up of one marker code, as the main window logs and runs it.
std::string sqlFontePadrao(const std::string& fonte);
extern const char* const kSqlFonteStn501;

// A year written as text ("2023", " 2023 "). Throws db::ConversionError with a Portuguese
// message when the text is not a year.
int anoExercicio(std::string_view texto);

} // namespace voral::shell
