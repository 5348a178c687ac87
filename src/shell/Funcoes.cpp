#include "shell/Funcoes.h"

#include "db/Encoding.h"
#include "db/Errors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace voral::shell {
namespace {

// One character of UTF-8 text: its code point and its bytes. A malformed byte comes out on
// its own as U+FFFD with that byte, so copying `bytes` never loses what was there.
struct Char {
    char32_t cp;
    std::string_view bytes;
};

Char nextChar(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return start + k < s.size() && (static_cast<unsigned char>(s[start + k]) & 0xC0) == 0x80;
    };
    auto low = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[start + k]) & 0x3F); };
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(1)) {
        cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | low(1);
        len = 2;
    } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        const char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (low(1) << 6) | low(2);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) { cp = c; len = 3; }
    } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        const char32_t c = (static_cast<char32_t>(b0 & 0x07) << 18) | (low(1) << 12) | (low(2) << 6) | low(3);
        if (c >= 0x10000 && c <= 0x10FFFF) { cp = c; len = 4; }
    }
    i = start + len;
    return {cp, s.substr(start, len)};
}


// Replaces each character that has a pair in `mapa` by its partner; others are copied.
template <std::size_t N>
std::string replaceChars(std::string_view texto, const std::array<std::pair<char32_t, char32_t>, N>& mapa) {
    std::string out;
    out.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const Char c = nextChar(texto, i);
        bool trocado = false;
        for (const auto& [de, para] : mapa) {
            if (de == c.cp) {
                db::appendUtf8(out, para);
                trocado = true;
                break;
            }
        }
        if (!trocado) out += c.bytes;
    }
    return out;
}

// Pairs built from two lists of equal length, so the tables read like the lists they come from.
template <std::size_t N>
constexpr std::array<std::pair<char32_t, char32_t>, N - 1> pairs(const char32_t (&de)[N], const char32_t (&para)[N]) {
    std::array<std::pair<char32_t, char32_t>, N - 1> r{};
    for (std::size_t k = 0; k + 1 < N; ++k) r[k] = {de[k], para[k]};
    return r;
}

constexpr auto kTiraAcento = pairs(U"áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ",
                                   U"aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY");

// The court's list: five signs, 28 accented letters, three ordinal signs and ten closing signs.
constexpr auto kSemAcentos = pairs(U"*?!@&àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜº°ª#$%´`¨^~\"'",
                                   U"    EaaeouaoaeioucuAAEOUAOAEIOUCUooa          ");
static_assert(kSemAcentos.size() == 46);

bool isBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Blanks here are every control character and the space, as the workstation's trim treats them.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlankByte(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankByte(s.back())) s.remove_suffix(1);
    return s;
}

// Check digit of the taxpayer numbers: 11 minus the remainder, 0 when that gives 10 or 11.
int digitoVerificador(int soma) {
    const int k = 11 - soma % 11;
    return k >= 10 ? 0 : k;
}

std::optional<int> inteiro(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

bool colunaValida(std::string_view c) {
    if (c.empty()) return false;
    for (char ch : c) {
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                        ch == '.' || ch == '$';
        if (!ok) return false;
    }
    return true;
}

// A typed "%" or "_" must match itself, not act as a wildcard.
std::string escapeLike(std::string_view termo) {
    std::string out;
    out.reserve(termo.size() + 4);
    for (char c : termo) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string Pulo() { return "\r"; }

std::string TiraEnter(std::string_view texto) {
    std::string out;
    out.reserve(texto.size());
    for (char c : texto)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string DEVOLVECOMTRACO(std::string_view texto) {
    std::string out(texto);
    for (char& c : out)
        if (c == ' ') c = '_';
    return out;
}

std::string peganumero(std::string_view texto) {
    std::string out;
    for (char c : texto)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

bool Empty(std::string_view texto) {
    for (char c : texto)
        if (c != ' ') return false;
    return true;
}

bool DATAVAZIA(std::string_view texto) {
    static constexpr std::string_view kVazias[] = {"",           "/  /",       "//",         "30.12.1899",
                                                   "12.30.1899", "30/12/1899", "12/30/1899", "30121899",
                                                   "12301899",   "00/00/0000", "00.00.0000", "00000000"};
    const std::string_view t = trim(texto);
    for (std::string_view v : kVazias)
        if (t == v) return true;
    return false;
}

std::string TIRA_ACENTO(std::string_view texto) { return replaceChars(texto, kTiraAcento); }

std::string SemAcentos(std::string_view texto) { return replaceChars(texto, kSemAcentos); }

std::string TIRACARACTER(std::string_view texto) {
    std::string limpo;
    limpo.reserve(texto.size());
    for (char c : texto)
        if (c != '\'' && c != '"' && c != '\\' && c != '/' && c != '\r' && c != '-') limpo += c;
    // One left-to-right pass over non-overlapping pairs: three spaces become two.
    std::string unidos;
    unidos.reserve(limpo.size());
    for (std::size_t i = 0; i < limpo.size(); ++i) {
        unidos += limpo[i];
        if (limpo[i] == ' ' && i + 1 < limpo.size() && limpo[i + 1] == ' ') ++i;
    }
    return std::string(trim(db::upperLatin(TIRA_ACENTO(unidos))));
}

bool IsCarac(std::string_view palavra) {
    for (char c : SemAcentos(palavra))
        if (c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

bool cpf(std::string_view texto) {
    const std::string d = peganumero(trim(texto));
    if (d.size() < 11) return false;
    auto c = [&](int k) { return d[static_cast<std::size_t>(k)] - '0'; };
    int s = 0;
    for (int k = 0; k < 9; ++k) s += (10 - k) * c(k);
    const int k1 = digitoVerificador(s);
    s = 0;
    for (int k = 0; k < 9; ++k) s += (11 - k) * c(k);
    s += 2 * k1;
    const int k2 = digitoVerificador(s);
    return c(9) == k1 && c(10) == k2;
}

bool cgc(std::string_view texto) {
    const std::string d = peganumero(trim(texto));
    if (d.size() < 14) return false;
    static constexpr int kPeso1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int kPeso2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    auto c = [&](int k) { return d[static_cast<std::size_t>(k)] - '0'; };
    int s1 = 0, s2 = 0;
    for (int k = 0; k < 12; ++k) {
        s1 += kPeso1[k] * c(k);
        s2 += kPeso2[k] * c(k);
    }
    const int k1 = digitoVerificador(s1);
    const int k2 = digitoVerificador(s2 + 2 * k1);
    return c(12) == k1 && c(13) == k2;
}

std::string PegaDia(std::string_view mes, std::string_view ano) {
    const auto m = inteiro(mes);
    if (!m) throw db::ConversionError("'" + std::string(mes) + "' não é um mês válido");
    switch (*m) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return "31";
    case 4: case 6: case 9: case 11: return "30";
    case 2: {
        const auto a = inteiro(ano);
        if (!a) throw db::ConversionError("'" + std::string(ano) + "' não é um ano válido");
        return AnoBiSexto(*a) ? "29" : "28";
    }
    default: return "";
    }
}

bool AnoBiSexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

double arredonda(double valor, int casas) {
    if (!std::isfinite(valor)) return valor;
    if (casas < 0) casas = 0;
    if (casas > 18) casas = 18;
    // The value's 18 significant digits: d.ddddddddddddddddde±x.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 17);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const bool negativo = sci.front() == '-';
    const std::size_t e = sci.find('e');
    std::string digitos;
    for (char c : sci.substr(0, e))
        if (c >= '0' && c <= '9') digitos += c;
    int expoente = 0;
    std::string_view ex = sci.substr(e + 1);
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), expoente);

    const int inteiros = expoente + 1;         // digits before the decimal point
    const int manter = inteiros + casas;       // digits kept after rounding
    if (manter >= static_cast<int>(digitos.size())) return valor; // nothing to drop
    std::string k = manter > 0 ? digitos.substr(0, static_cast<std::size_t>(manter)) : std::string();
    if (manter >= 0 && digitos[static_cast<std::size_t>(manter)] >= '5') {
        // Halves and above go away from zero, carrying through the kept digits.
        int p = static_cast<int>(k.size()) - 1;
        while (p >= 0 && k[static_cast<std::size_t>(p)] == '9') k[static_cast<std::size_t>(p--)] = '0';
        if (p >= 0) ++k[static_cast<std::size_t>(p)];
        else k.insert(k.begin(), '1');
    }
    if (k.find_first_not_of('0') == std::string::npos) return 0.0;
    const std::string texto = (negativo ? "-" : "") + k + "e-" + std::to_string(casas);
    double out = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), out);
    return out;
}

Filtro PESQUISA(std::string_view coluna, std::string_view texto) {
    if (!colunaValida(coluna))
        throw std::invalid_argument("Nome de coluna inválido para pesquisa: '" + std::string(coluna) + "'");
    std::vector<std::string> termos;
    std::string_view resto = texto;
    for (std::size_t p; (p = resto.find(';')) != std::string_view::npos; resto.remove_prefix(p + 1))
        termos.emplace_back(trim(resto.substr(0, p)));
    termos.emplace_back(resto); // the last term is kept as typed: a trailing blank ends a word

    Filtro f;
    const std::string condicao = " (Upper(" + std::string(coluna) + ") like ? ESCAPE '\\')";
    for (std::size_t i = 0; i < termos.size(); ++i) {
        const std::string t = escapeLike(db::upperLatin(termos[i]));
        if (i > 0) f.sql += " AND ";
        f.sql += condicao;
        f.params.push_back(i == 0 ? t + "%" : "%" + t + "%");
    }
    return f;
}

std::string Retorna_TipoCategoriaBem(std::string_view conta, int detalhamento) {
    // Built on first use; a function-local static is initialised once even across threads.
    static const std::unordered_map<std::string_view, std::string_view> kCategorias = [] {
        // Account code and category, in the order of the categories.
        static constexpr std::pair<std::string_view, std::string_view> kContas[] = {
            {"1231105050000000000", "1"},
            {"1231101010000000000", "2"},
            {"1231101020000000000", "3"},
            {"1231101030000000000", "4"},
            {"1231101040000000000", "5"},
            {"1231103010000000000", "6"},
            {"1231109000000000000", "7"},
            {"1231104020000000000", "8"},
            {"1231104030000000000", "9"},
            {"1231105060000000000", "10"},
            {"1231101190000000000", "11"},
            {"1231101050000000000", "12"},
            {"1231104040000000000", "13"},
            {"1231101060000000000", "14"},
            {"1231101070000000000", "15"},
            {"1231101080000000000", "16"},
            {"1231104050000000000", "17"},
            {"1231101990000000000", "18"},
            {"1231102010000000000", "19"},
            {"1231103020000000000", "20"},
            {"1231101090000000000", "21"},
            {"1231101210000000000", "22"},
            {"1231101200000000000", "23"},
            {"1231103030000000000", "24"},
            {"1231104060000000000", "25"},
            {"1231110000000000000", "26"},
            {"1231105010000000000", "27"},
            {"1231105020000000000", "28"},
            {"1231199990000000000", "29"},
            {"1231105030000000000", "30"},
            {"1231101150000000000", "33"},
            {"1231101120000000000", "34"},
            {"1231101160000000000", "35"},
            {"1231101130000000000", "36"},
            {"1231101170000000000", "38"},
            {"1231104010000000000", "39"}, {"1231101220000000000", "39"}, {"1231104990000000000", "39"},
            {"1232101030000000000", "40"}, {"1232104030000000000", "40"},
            {"1232101010000000000", "41"}, {"1232104010000000000", "41"},
            {"1241100000000000000", "42"},
            {"1242101000000000000", "43"}, {"1242103000000000000", "43"}, {"1242104000000000000", "43"}, {"1242199000000000000", "43"},
            {"1232105020000000000", "44"},
            {"1232105010000000000", "45"},
            {"1232105040000000000", "46"},
            {"1232105990000000000", "47"},
            {"1232101130000000000", "48"}, {"1232104130000000000", "48"},
            {"1232101990000000000", "49"},
            {"1232104990000000000", "50"},
        };
        static_assert(std::size(kContas) == 55);
        std::unordered_map<std::string_view, std::string_view> m;
        for (const auto& [c, categoria] : kContas) m.emplace(c, categoria);
        return m;
    }();

    const std::string_view chave = trim(conta);
    const auto it = kCategorias.find(chave);
    if (it == kCategorias.end()) return {};
    if (chave == "1231199990000000000" && detalhamento == 636) return "39";
    if (chave == "1231101190000000000" && detalhamento == 634) return "37";
    return std::string(it->second);
}

} // namespace voral::shell
