#include "shell/Ret.h"

#include "db/Errors.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace voral::shell {
namespace {

using db::Value;

std::string_view trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Characters of UTF-8 text: every byte that does not continue a sequence starts one.
std::size_t comprimento(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The first `n` characters of UTF-8 text.
std::string_view primeiros(std::string_view s, int n) {
    if (n <= 0) return {};
    int vistos = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && vistos++ == n) return s.substr(0, i);
    }
    return s;
}

bool temQuebraOuSeparador(std::string_view s) {
    for (char c : s)
        if (c == '\r' || c == '\n' || c == '|') return true;
    return false;
}

// The value's text without carriage-return and line-feed pairs; any "|" or lone line break
// left becomes a blank (a line of the file must hold exactly its fields).
std::string_view limpo(std::string_view s, std::string& buffer, bool* saneado) {
    if (!temQuebraOuSeparador(s)) return s;
    buffer.clear();
    buffer.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n' || c == '|') {
            buffer += ' ';
            if (saneado) *saneado = true;
            continue;
        }
        buffer += c;
    }
    return buffer;
}

std::string semCaracteres(std::string_view s, std::string_view tirar) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (tirar.find(c) == std::string_view::npos) out += c;
    return out;
}

void zerosEsquerda(std::string& saida, std::string_view s, int tamanho) {
    const std::size_t n = comprimento(s);
    if (tamanho > 0 && n < static_cast<std::size_t>(tamanho)) saida.append(static_cast<std::size_t>(tamanho) - n, '0');
    saida.append(s);
}

void zerosDireita(std::string& saida, std::string_view s, int tamanho) {
    const std::size_t n = comprimento(s);
    saida.append(s);
    if (tamanho > 0 && n < static_cast<std::size_t>(tamanho)) saida.append(static_cast<std::size_t>(tamanho) - n, '0');
}

void dois(std::string& saida, int v) {
    saida += static_cast<char>('0' + (v / 10) % 10);
    saida += static_cast<char>('0' + v % 10);
}

void quatro(std::string& saida, int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d", v);
    saida += b;
}

// The value as the workstation shows it: a timestamp at midnight is just its date.
std::string texto(const Value& valor) {
    if (valor.type() == Value::Type::Timestamp) {
        const auto ts = *valor.asTimestamp();
        std::string s = ts.date.br();
        if (ts.time != db::Time{}) {
            s += ' ';
            s += ts.time.str();
        }
        return s;
    }
    return valor.asString();
}

// The text of a value without copying stored texts.
std::string_view vista(const Value& valor, std::string& buffer) {
    if (valor.type() == Value::Type::Text || valor.type() == Value::Type::Blob) return valor.text();
    buffer = texto(valor);
    return buffer;
}

const char* nome(TipoCampo t) {
    switch (t) {
    case TipoCampo::S: return "S";
    case TipoCampo::N: return "N";
    case TipoCampo::NDIR: return "NDIR";
    case TipoCampo::V: return "V";
    case TipoCampo::Q: return "Q";
    case TipoCampo::Q_1: return "Q_1";
    case TipoCampo::D: return "D";
    case TipoCampo::DTRACO: return "DTRACO";
    case TipoCampo::DSBarra: return "DSBarra";
    case TipoCampo::CPFSemPontos: return "CPFSemPontos";
    case TipoCampo::Livre: return "";
    }
    return "";
}

std::string formato(TipoCampo tipo) { return " (formato \"" + std::string(nome(tipo)) + "\")"; }

// The number of a "V", "Q" or "Q_1" field. Texts follow the workstation's Brazilian format.
db::Decimal numero(TipoCampo tipo, const Value& valor) {
    switch (valor.type()) {
    case Value::Type::Integer:
    case Value::Type::Decimal: return valor.asDecimal();
    case Value::Type::Double:
        try {
            return db::Decimal::fromDouble(valor.asDouble(), 4);
        } catch (const std::exception&) {
            throw db::ConversionError("'" + valor.asString() + "' não é um número válido" + formato(tipo));
        }
    case Value::Type::Null: throw db::ConversionError("Valor vazio onde se esperava um número" + formato(tipo));
    case Value::Type::Text:
    case Value::Type::Blob: {
        std::string buffer;
        const std::string_view t = trim(limpo(valor.text(), buffer, nullptr));
        if (t.empty()) throw db::ConversionError("Valor vazio onde se esperava um número" + formato(tipo));
        // With a "," as decimal mark the dots only group thousands.
        const std::string s = t.find(',') != std::string_view::npos ? semCaracteres(t, ".") : std::string(t);
        if (auto d = db::Decimal::parse(s)) return *d;
        throw db::ConversionError("'" + std::string(t) + "' não é um número válido" + formato(tipo));
    }
    default:
        throw db::ConversionError("'" + texto(valor) + "' não é um número válido" + formato(tipo));
    }
}

// An exact number that already has at most `casas` decimals: its digits are written as they
// are (the common case: amounts arrive with two decimals).
bool valorDireto(std::string& saida, const Value& valor, int tamanho, int casas) {
    if (valor.type() != Value::Type::Decimal && valor.type() != Value::Type::Integer) return false;
    const db::Decimal d = valor.asDecimal();
    if (d.scale() > casas || d.scale() < 0) return false;
    std::int64_t u = d.units();
    const bool negativo = u < 0;
    if (negativo) {
        if (u == INT64_MIN) return false;
        u = -u;
    }
    for (int i = d.scale(); i < casas; ++i) {
        if (u > INT64_MAX / 10) return false;
        u *= 10;
    }
    char b[32];
    const auto [fim, ec] = std::to_chars(b, b + sizeof b, u);
    if (ec != std::errc()) return false;
    std::string digitos(b, fim);
    if (static_cast<int>(digitos.size()) <= casas) digitos.insert(0, static_cast<std::size_t>(casas + 1) - digitos.size(), '0');
    if (casas > 0) digitos.insert(digitos.size() - static_cast<std::size_t>(casas), 1, '.');
    if (!negativo) {
        zerosEsquerda(saida, digitos, tamanho);
    } else if (digitos.size() < static_cast<std::size_t>(tamanho > 0 ? tamanho : 0)) {
        const std::size_t inicio = saida.size();
        zerosEsquerda(saida, digitos, tamanho);
        saida[inicio] = '-';
    } else {
        saida += '-';
        saida += digitos;
    }
    return true;
}

void valorFormatado(std::string& saida, TipoCampo tipo, const Value& valor, int tamanho, int casas) {
    if (valorDireto(saida, valor, tamanho, casas)) return;
    db::Decimal d = numero(tipo, valor);
    try {
        if (d.scale() > 4) d = d.rounded(4);
        d = d.rescaled(casas);
    } catch (const std::exception&) {
        throw db::ConversionError("'" + d.toString() + "' excede o tamanho de um número" + formato(tipo));
    }
    const std::string s = d.toString();
    if (!d.isNegative()) {
        zerosEsquerda(saida, s, tamanho);
        return;
    }
    const std::string_view digitos = std::string_view(s).substr(1);
    if (digitos.size() < static_cast<std::size_t>(tamanho > 0 ? tamanho : 0)) {
        // The sign takes the place of the first padding zero.
        const std::size_t inicio = saida.size();
        zerosEsquerda(saida, digitos, tamanho);
        saida[inicio] = '-';
        return;
    }
    // The digits already fill the width: the sign goes in front rather than over a digit.
    saida += '-';
    saida.append(digitos);
}

// The date of a "D", "DTRACO" or "DSBarra" field; nullopt when the value is empty.
std::optional<db::Date> data(TipoCampo tipo, const Value& valor) {
    switch (valor.type()) {
    case Value::Type::Null: return std::nullopt;
    case Value::Type::Date:
    case Value::Type::Timestamp: return valor.asDate();
    case Value::Type::Text:
    case Value::Type::Blob: {
        std::string buffer;
        const std::string_view t = trim(limpo(valor.text(), buffer, nullptr));
        if (t.empty()) return std::nullopt;
        if (auto d = db::Date::parse(t)) return d;
        throw db::ConversionError("'" + std::string(t) + "' não é uma data válida" + formato(tipo));
    }
    default: throw db::ConversionError("'" + texto(valor) + "' não é uma data válida" + formato(tipo));
    }
}

db::Date dataObrigatoria(TipoCampo tipo, const Value& valor) {
    auto d = data(tipo, valor);
    if (!d) throw db::ConversionError("Data vazia onde se esperava uma data" + formato(tipo));
    return *d;
}

// Digits-only kinds: the cleaned text, refusing a sign (it would land among the zeros).
std::string_view semSinal(TipoCampo tipo, std::string_view t) {
    if (!t.empty() && (t.front() == '-' || t.front() == '+'))
        throw db::ConversionError("'" + std::string(t) + "' tem sinal, e o campo aceita somente algarismos" + formato(tipo));
    return t;
}

// The kinds that work on the value's text.
bool deTexto(TipoCampo tipo) {
    return tipo == TipoCampo::S || tipo == TipoCampo::N || tipo == TipoCampo::NDIR || tipo == TipoCampo::CPFSemPontos ||
           tipo == TipoCampo::Livre;
}

void formatarTexto(std::string& saida, TipoCampo tipo, std::string_view texto, int tamanho, bool* saneado) {
    std::string bufLimpo;
    switch (tipo) {
    case TipoCampo::S: {
        const std::string_view x = limpo(texto, bufLimpo, saneado);
        saida.append(trim(primeiros(x, tamanho)));
        return;
    }
    case TipoCampo::N:
    case TipoCampo::NDIR: {
        std::string_view x = limpo(texto, bufLimpo, saneado);
        std::string semPontos;
        if (x.find_first_of(".,") != std::string_view::npos) {
            semPontos = semCaracteres(x, ".,");
            x = semPontos;
        }
        const std::string_view t = semSinal(tipo, trim(x));
        if (tipo == TipoCampo::N) zerosEsquerda(saida, t, tamanho);
        else zerosDireita(saida, t, tamanho);
        return;
    }
    case TipoCampo::CPFSemPontos: {
        const std::string x = semCaracteres(limpo(texto, bufLimpo, saneado), ".-/,");
        zerosEsquerda(saida, semSinal(tipo, trim(x)), tamanho);
        return;
    }
    default: saida.append(limpo(texto, bufLimpo, saneado)); return;
    }
}

} // namespace

TipoCampo tipoCampo(std::string_view tipo) {
    static const std::pair<std::string_view, TipoCampo> tipos[] = {
        {"S", TipoCampo::S},     {"N", TipoCampo::N},         {"NDIR", TipoCampo::NDIR},       {"V", TipoCampo::V},
        {"Q", TipoCampo::Q},     {"Q_1", TipoCampo::Q_1},     {"D", TipoCampo::D},             {"DTRACO", TipoCampo::DTRACO},
        {"DSBarra", TipoCampo::DSBarra}, {"CPFSemPontos", TipoCampo::CPFSemPontos},
    };
    for (const auto& [n, t] : tipos)
        if (n == tipo) return t;
    return TipoCampo::Livre;
}

void RetTexto(std::string& saida, TipoCampo tipo, std::string_view texto, int tamanho, bool* saneado) {
    if (deTexto(tipo)) {
        formatarTexto(saida, tipo, texto, tamanho, saneado);
        return;
    }
    Ret(saida, tipo, db::Value(std::string(texto)), tamanho, saneado);
}

void Ret(std::string& saida, TipoCampo tipo, const db::Value& valor, int tamanho, bool* saneado) {
    if (deTexto(tipo)) {
        std::string bufTexto;
        formatarTexto(saida, tipo, vista(valor, bufTexto), tamanho, saneado);
        return;
    }
    switch (tipo) {
    case TipoCampo::V: valorFormatado(saida, tipo, valor, tamanho, 2); return;
    case TipoCampo::Q: valorFormatado(saida, tipo, valor, tamanho, 3); return;
    case TipoCampo::Q_1: valorFormatado(saida, tipo, valor, tamanho, 1); return;
    case TipoCampo::D: saida += dataObrigatoria(tipo, valor).br(); return;
    case TipoCampo::DTRACO: {
        const auto d = data(tipo, valor);
        if (d) saida += d->iso();
        return;
    }
    case TipoCampo::DSBarra: {
        const db::Date d = dataObrigatoria(tipo, valor);
        dois(saida, d.day);
        dois(saida, d.month);
        quatro(saida, d.year);
        return;
    }
    default: return;
    }
}

std::string Ret(TipoCampo tipo, const db::Value& valor, int tamanho, bool* saneado) {
    std::string s;
    Ret(s, tipo, valor, tamanho, saneado);
    return s;
}

std::string Ret(std::string_view tipo, const db::Value& valor, int tamanho) { return Ret(tipoCampo(tipo), valor, tamanho); }

} // namespace voral::shell
