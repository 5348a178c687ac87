#pragma once
// What changed between a remittance already made and the files of its month now (the folder
// as it is, or a fresh dry run): file by file, with the first lines that differ.
#include <map>
#include <string>
#include <vector>

namespace voral::generation {

struct DiferencaArquivo {
    enum class Tipo { Igual, Alterado, Novo, Removido };
    std::string arquivo;
    Tipo tipo = Tipo::Igual;
    int linhasAntes = 0, linhasDepois = 0;
    // The first lines that differ, as "linha N: - <before>" / "linha N: + <after>" (UTF-8).
    std::vector<std::string> primeiras;
};

// Compares files by name (contents as written: Windows-1252 with CR LF). Every name of either
// side appears once, in name order.
std::vector<DiferencaArquivo> compararArquivos(const std::map<std::string, std::string>& antes,
                                               const std::map<std::string, std::string>& depois,
                                               std::size_t maxDiferencas = 3);

// The remittance files of a folder: the ".txt" files whose names are layout files of the
// catalogue (anything else there is the user's own), by name with their bytes.
std::map<std::string, std::string> arquivosDaRemessa(const std::string& pasta);

std::string nomeTipo(DiferencaArquivo::Tipo t);

} // namespace voral::generation
