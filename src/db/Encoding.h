#pragma once
// Windows-1252 at the boundaries (database wire, remittance files); UTF-8 inside.
#include <string>
#include <string_view>

namespace voral::db {

std::string cp1252ToUtf8(std::string_view in);

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// Characters that Windows-1252 cannot hold become "?", as the Windows conversion does.
// `lost`, when given, receives how many characters were replaced.
std::string utf8ToCp1252(std::string_view in, std::size_t* lost = nullptr);
// The same conversion appended to `out`.
void utf8ToCp1252Em(std::string& out, std::string_view in, std::size_t* lost = nullptr);

// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view in);

// Upper case of UTF-8 text for the Latin-1 letters we meet (a-z, à-þ), leaving others.
std::string upperLatin(std::string_view in);

} // namespace voral::db
