#pragma once
// Reading the remittance files the generation tests write: Windows-1252 lines with CR LF,
// compared as UTF-8; and the findings of a module's log of errors.
#include "db/Encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace voral::test {

// The bytes a file must hold: each UTF-8 line in Windows-1252, ended by CR LF.
inline std::string linhas(const std::vector<std::string>& utf8) {
    std::string r;
    for (const auto& l : utf8) r += db::utf8ToCp1252(l) + "\r\n";
    return r;
}

inline std::string ler(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    EXPECT_TRUE(in.good()) << caminho;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a file, in UTF-8; a line without CR LF fails the test.
inline std::vector<std::string> separar(const std::string& bytes) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto f = bytes.find("\r\n", i);
        EXPECT_NE(f, std::string::npos) << "line without CR LF";
        if (f == std::string::npos) break;
        r.push_back(db::cp1252ToUtf8(bytes.substr(i, f - i)));
        i = f + 2;
    }
    return r;
}

// The lines of a file, in UTF-8, sorted (for queries that do not order their rows).
inline std::vector<std::string> ordenadas(const std::string& bytes) {
    auto r = separar(bytes);
    std::sort(r.begin(), r.end());
    return r;
}

// One entry of a log of errors.
struct Achado {
    std::string arquivo, descricao, resolver;
    int linha;
    bool operator<(const Achado& o) const {
        return std::tie(arquivo, linha, descricao, resolver) < std::tie(o.arquivo, o.linha, o.descricao, o.resolver);
    }
    bool operator==(const Achado& o) const {
        return arquivo == o.arquivo && linha == o.linha && descricao == o.descricao && resolver == o.resolver;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Achado& a) {
    return os << "{" << a.arquivo << ", " << a.linha << ", \"" << a.descricao << "\", \"" << a.resolver << "\"}";
}

} // namespace voral::test
