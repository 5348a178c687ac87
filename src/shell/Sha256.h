#pragma once
// SHA-256 of a stream of bytes, as lowercase hexadecimal (files of a remittance and its zip).
#include <memory>
#include <string>
#include <string_view>

namespace voral::shell {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void atualizar(std::string_view dados);
    // The digest of everything given so far; the object starts over afterwards.
    std::string hex();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The SHA-256 of a file's bytes; throws std::runtime_error (Portuguese) when it cannot be read.
std::string sha256Arquivo(const std::string& caminho);

} // namespace voral::shell
