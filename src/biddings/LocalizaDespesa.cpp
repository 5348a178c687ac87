/*
 * Builds and runs the budget allocation search and formats amounts for display. padraoMascara
 * turns each masked box into a LIKE pattern. consultaDespesa adds the filled patterns to a fixed
 * query as bound values. Pesquisar runs that query in a read-only transaction and copies each row
 * into a FichaDespesa. textoReais is independent and writes an amount with dot thousands
 * separators and a comma before the cents.
 */
#include "biddings/LocalizaDespesa.h"

#include "shell/Texto.h"

#include <cctype>

namespace voral::biddings {

namespace {

std::string textoDe(const db::Value& v) { return v.isNull() ? std::string() : texto::apararDireita(v.asString()); }

} // namespace

std::string padraoMascara(const std::string& mascara) {
    // The last digit, not the last character, marks where the typed part ends: "1 01   " becomes
    // "1_01%", and "3.3.90.  .  " becomes "3.3.90%".
    std::size_t ultimo = std::string::npos;
    for (std::size_t i = 0; i < mascara.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(mascara[i]))) ultimo = i;
    // A box with no digit, such as an untouched mask, gives an empty pattern, which
    // consultaDespesa skips.
    if (ultimo == std::string::npos) return {};
    std::string p = mascara.substr(0, ultimo + 1);
    for (char& c : p)
        if (c == ' ') c = '_';
    return p + "%";
}

std::pair<std::string, std::vector<db::Value>> consultaDespesa(const FiltroDespesa& f) {
    std::string sql = "SELECT C.EMPRESA, C.FICHA, C.PODER, C.UNIDADE, C.ORGAO, C.CFPRO, C.VINGRUPO, C.VINCODIGO, C.CATEC, "
                      "C.DOTAC FROM DESDIS C INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA "
                      "WHERE C.EXTRA = 'N' AND C.DOTAC <> 0";
    std::vector<db::Value> params;
    // Each box is paired with its column in a fixed order, so the bound values line up with the
    // placeholders as they are appended.
    const std::pair<const char*, const std::string*> condicoes[] = {
        {"C.CODLO", &f.local}, {"C.CFPRO", &f.funcional}, {"C.CATEC", &f.categoria}};
    for (const auto& [coluna, texto] : condicoes) {
        const std::string p = padraoMascara(*texto);
        if (p.empty()) continue;
        sql += std::string(" AND ") + coluna + " LIKE CAST(? AS VARCHAR(64))"; // the pattern may outgrow the column
        params.emplace_back(p);
    }
    sql += " ORDER BY C.EMPRESA, C.FICHA";
    return {sql, params};
}

std::string textoReais(const db::Decimal& valor) {
    std::string t = valor.rescaled(2).toString(); // "-1234567.89"
    const bool negativo = !t.empty() && t[0] == '-';
    if (negativo) t.erase(0, 1);
    const auto ponto = t.find('.');
    std::string inteira = t.substr(0, ponto), r;
    for (std::size_t i = 0; i < inteira.size(); ++i) {
        // A dot goes before each digit that has a multiple of three digits after it. For "1234567"
        // dots fall before indexes 1 and 4, giving "1.234.567".
        if (i > 0 && (inteira.size() - i) % 3 == 0) r += '.';
        r += inteira[i];
    }
    // The sign comes back in front of the grouped digits, so -1234.5 shows as "-1.234,50".
    return (negativo ? "-" : "") + r + "," + t.substr(ponto + 1);
}

std::vector<FichaDespesa> LocalizaDespesa::Pesquisar(const FiltroDespesa& f) {
    const auto [sql, params] = consultaDespesa(f);
    std::vector<FichaDespesa> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query(sql, params);
    while (c.next()) {
        FichaDespesa d;
        d.empresa = c[0].isNull() ? 0 : static_cast<int>(c[0].asInt());
        d.ficha = static_cast<int>(c[1].asInt());
        d.poder = textoDe(c[2]);
        d.unidade = textoDe(c[3]);
        d.orgao = textoDe(c[4]);
        d.cfpro = textoDe(c[5]);
        d.vingrupo = textoDe(c[6]);
        d.vincodigo = textoDe(c[7]);
        d.catec = textoDe(c[8]);
        d.dotac = c[9].asDecimal();
        r.push_back(std::move(d));
    }
    c.close();
    tr.commit();
    return r;
}

} // namespace voral::biddings
