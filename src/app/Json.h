#pragma once
// JSON text of the commands' --json output.
#include <cstdio>
#include <string>

namespace voral::app {

// The characters of `s` escaped for a JSON string (without the quotes).
inline std::string jsonEscape(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (unsigned char c : s) {
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (c < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                r += b;
            } else {
                r += static_cast<char>(c);
            }
        }
    }
    return r;
}

// A JSON string.
inline std::string jsonString(const std::string& s) { return "\"" + jsonEscape(s) + "\""; }

} // namespace voral::app
