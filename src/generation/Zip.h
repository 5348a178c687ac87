#pragma once
// The remittance archive. `ZipEmFluxo` writes a zip file entry by entry as the entries' bytes
// arrive (deflated, with a data descriptor after each entry), so that a remittance file is
// compressed while it is being generated. `lerZip` reads an archive back.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace voral::generation {

class ZipEmFluxo {
public:
    // Creates (replacing) the archive. Throws std::runtime_error (Portuguese) on failure.
    explicit ZipEmFluxo(std::string caminho);
    ~ZipEmFluxo(); // an archive not concluded is removed
    ZipEmFluxo(const ZipEmFluxo&) = delete;
    ZipEmFluxo& operator=(const ZipEmFluxo&) = delete;

    void iniciarEntrada(const std::string& nome);
    void escrever(std::string_view dados);
    void concluirEntrada();
    // Writes the central directory and closes the file.
    void concluir();
    const std::string& caminho() const { return caminho_; }
    std::vector<std::string> nomes() const;

private:
    struct Entrada {
        std::string nome;
        std::uint32_t crc = 0;
        std::uint64_t comprimido = 0, original = 0, deslocamento = 0;
    };
    void gravar(const void* p, std::size_t n);
    void deflacionar(const unsigned char* p, std::size_t n, int flush);

    std::string caminho_;
    std::FILE* f_ = nullptr;
    z_stream_s* z_ = nullptr;
    std::vector<Entrada> entradas_;
    bool aberta_ = false, concluido_ = false;
    std::uint64_t posicao_ = 0;
    std::uint16_t hora_ = 0, data_ = 0;
    std::vector<unsigned char> saida_;
};

// The entries of an archive, by name, with their contents. Throws std::runtime_error
// (Portuguese) when the file is not a readable archive.
std::map<std::string, std::string> lerZip(const std::string& caminho);

} // namespace voral::generation
