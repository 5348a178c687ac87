#pragma once
// The text helpers every layer shares: trimming, digit checks, case, integers read from text
// and character counts of UTF-8 text. One home, so that a blank means the same everywhere.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace voral::texto {

// A blank as a blank-trimming routine sees it: a space or a control character.
inline bool branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Without the blanks (spaces and control characters) at both ends.
inline std::string aparar(std::string_view s) {
    const auto a = std::find_if_not(s.begin(), s.end(), branco);
    const auto b = std::find_if_not(s.rbegin(), s.rend(), branco).base();
    return a < b ? std::string(a, b) : std::string();
}

// Without the blanks at the end only.
inline std::string apararDireita(std::string_view s) {
    const auto b = std::find_if_not(s.rbegin(), s.rend(), branco).base();
    return std::string(s.begin(), b);
}

// True when the text is empty or only blanks.
inline bool vazio(std::string_view s) { return std::all_of(s.begin(), s.end(), branco); }

// True for a non-empty text of the digits 0 to 9 only.
inline bool soDigitos(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Only the digits of the text, in order.
inline std::string digitos(std::string_view s) {
    std::string r;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c))) r += c;
    return r;
}

// ASCII letters in upper case (accented letters are left as they are).
inline std::string maiusculas(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// A whole number written in the text (blanks around it ignored, an optional sign); nothing for
// an empty text, a text that is not a number, or one no 64-bit integer holds.
inline std::optional<long long> inteiro(std::string_view s) {
    const std::string t = aparar(s);
    if (t.empty()) return std::nullopt;
    const char* ini = t.data();
    if (*ini == '+') ++ini;
    long long v = 0;
    const char* fim = t.data() + t.size();
    const auto [p, ec] = std::from_chars(ini, fim, v);
    if (ec != std::errc() || p != fim || ini == fim) return std::nullopt;
    return v;
}

// Characters (code points) of a UTF-8 text: an accented letter counts once.
inline std::size_t caracteres(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace voral::texto
