#include "shell/VerificaFonte.h"

#include "db/Errors.h"

namespace voral::shell {

const char* const kSqlFonteStn501 = "SELECT FIRST 1 PA.* FROM PR_ASSOCIAFONTES pa WHERE PA.FONTE_STN = '501'";

std::string sqlFontePadrao(const std::string& fonte) {
    // Only the fixed marker codes below reach this text.
    return "SELECT * FROM PR_FONTEPADRAO WHERE FONTE = '" + fonte + "'";
}

bool FontesDesatualizadas(int mexer, int exercicio, const ConsultaFontes& consulta) {
    auto falta = [&](const char* fonte) { return !consulta.existeFonte(fonte); };

    bool desatualizada = falta("003") || falta("1020");
    // Codes 1036 and 1041 only exist in the tables published after 2020.
    if (!desatualizada && mexer > 2020) desatualizada = falta("1036") || falta("1041");
    if (!desatualizada && exercicio > 2022) {
        desatualizada = falta("1051") || falta("1052") || !consulta.existeFonteStn501() || falta("1057");
    }
    return desatualizada;
}

bool FontesDesatualizadas(db::Connection& conexao, int mexer, int exercicio) {
    auto existe = [&](const std::string& sql) {
        db::Transaction tr = conexao.begin();
        const bool achou = !tr.queryRow(sql).empty();
        tr.commit();
        return achou;
    };
    ConsultaFontes consulta;
    consulta.existeFonte = [&](const std::string& fonte) { return existe(sqlFontePadrao(fonte)); };
    consulta.existeFonteStn501 = [&] { return existe(kSqlFonteStn501); };
    return FontesDesatualizadas(mexer, exercicio, consulta);
}

int anoExercicio(std::string_view texto) {
    const auto ini = texto.find_first_not_of(' ');
    const auto fim = texto.find_last_not_of(' ');
    const std::string_view t = ini == std::string_view::npos ? std::string_view{} : texto.substr(ini, fim - ini + 1);
    bool valido = t.size() == 4;
    for (char c : t) valido = valido && c >= '0' && c <= '9';
    if (!valido) throw db::ConversionError("Exercício inválido: '" + std::string(texto) + "'.");
    return std::stoi(std::string(t));
}

bool HaAplicacaoComFonteTce(db::Connection& conexao) {
    db::Transaction tr = conexao.begin({db::Isolation::ReadCommitted, true, -1, true});
    const db::Value v = tr.queryValue(
        "SELECT FIRST 1 A.VINCODIGO AS QTDE FROM VINCODIGO A WHERE COALESCE(NULLIF(A.VINCODIGO_TCE2,''),'') <> '' ");
    tr.commit();
    return !v.isNull();
}

} // namespace voral::shell
