#include "generation/ComparaRemessa.h"

#include "db/Encoding.h"
#include "generation/Catalogo.h"
#include "platform/Platform.h"

#include <filesystem>

namespace voral::generation {

namespace {

std::vector<std::string> linhas(const std::string& bytes) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t f = bytes.find("\r\n", i);
        if (f == std::string::npos) f = bytes.size();
        r.push_back(bytes.substr(i, f - i));
        i = f + 2;
    }
    return r;
}

} // namespace

std::string nomeTipo(DiferencaArquivo::Tipo t) {
    switch (t) {
    case DiferencaArquivo::Tipo::Igual: return "igual";
    case DiferencaArquivo::Tipo::Alterado: return "alterado";
    case DiferencaArquivo::Tipo::Novo: return "novo";
    case DiferencaArquivo::Tipo::Removido: return "removido";
    }
    return "";
}

std::vector<DiferencaArquivo> compararArquivos(const std::map<std::string, std::string>& antes,
                                               const std::map<std::string, std::string>& depois,
                                               std::size_t maxDiferencas) {
    std::map<std::string, int> nomes;
    for (const auto& [n, _] : antes) nomes[n] |= 1;
    for (const auto& [n, _] : depois) nomes[n] |= 2;
    std::vector<DiferencaArquivo> r;
    for (const auto& [nome, lados] : nomes) {
        DiferencaArquivo d;
        d.arquivo = nome;
        const std::vector<std::string> a = lados & 1 ? linhas(antes.at(nome)) : std::vector<std::string>{};
        const std::vector<std::string> b = lados & 2 ? linhas(depois.at(nome)) : std::vector<std::string>{};
        d.linhasAntes = static_cast<int>(a.size());
        d.linhasDepois = static_cast<int>(b.size());
        if (lados == 1) d.tipo = DiferencaArquivo::Tipo::Removido;
        else if (lados == 2) d.tipo = DiferencaArquivo::Tipo::Novo;
        else if (antes.at(nome) != depois.at(nome)) d.tipo = DiferencaArquivo::Tipo::Alterado;
        if (d.tipo != DiferencaArquivo::Tipo::Igual) {
            std::size_t achadas = 0;
            for (std::size_t i = 0; i < std::max(a.size(), b.size()) && achadas < maxDiferencas; ++i) {
                const bool temA = i < a.size(), temB = i < b.size();
                if (temA && temB && a[i] == b[i]) continue;
                const std::string n = "linha " + std::to_string(i + 1) + ": ";
                if (temA) d.primeiras.push_back(n + "- " + db::cp1252ToUtf8(a[i]));
                if (temB) d.primeiras.push_back(n + "+ " + db::cp1252ToUtf8(b[i]));
                ++achadas;
            }
        }
        r.push_back(std::move(d));
    }
    return r;
}

std::map<std::string, std::string> arquivosDaRemessa(const std::string& pasta) {
    std::map<std::string, std::string> r;
    std::error_code ec;
    if (!std::filesystem::is_directory(pasta, ec)) return r;
    for (const auto& e : std::filesystem::directory_iterator(pasta, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string nome = e.path().filename().string();
        if (nome.size() < 5 || nome.substr(nome.size() - 4) != ".txt") continue;
        if (!arquivoPorNome(nome.substr(0, nome.size() - 4))) continue;
        r[nome] = platform::readFile(e.path().string());
    }
    return r;
}

} // namespace voral::generation
