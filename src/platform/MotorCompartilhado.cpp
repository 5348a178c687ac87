#include "platform/MotorCompartilhado.h"

#include "platform/Platform.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace voral::platform {

namespace fs = std::filesystem;

std::string configuracaoCompartilhada(const std::string& original) {
    std::istringstream in(original);
    std::string linha, saida;
    while (std::getline(in, linha)) {
        std::size_t i = 0;
        while (i < linha.size() && std::isspace(static_cast<unsigned char>(linha[i]))) ++i;
        std::string chave;
        while (i < linha.size() && (std::isalnum(static_cast<unsigned char>(linha[i])))) chave += linha[i++];
        for (char& c : chave) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (chave == "servermode") continue;
        saida += linha;
        saida += '\n';
    }
    saida += "# The program's embedded engine shares database files with other processes.\n";
    saida += "ServerMode = SuperClassic\n";
    return saida;
}

#ifdef _WIN32

std::optional<std::string> prepararMotorCompartilhado(const void*) { return std::nullopt; }

#else

namespace {

// The installation's root: the folder holding the engine's plugins and messages. Debian-like
// systems keep it in <libdir>/firebird/<version>; a plain installation is the library's parent.
std::optional<fs::path> raizInstalada(const fs::path& biblioteca) {
    std::error_code ec;
    const fs::path pasta = biblioteca.parent_path();
    std::vector<fs::path> candidatas;
    if (fs::is_directory(pasta / "firebird", ec))
        for (const auto& e : fs::directory_iterator(pasta / "firebird", ec)) candidatas.push_back(e.path());
    candidatas.push_back(pasta.parent_path());
    for (const fs::path& c : candidatas)
        if (fs::is_directory(c / "plugins", ec) && fs::exists(c / "firebird.msg", ec)) return c;
    return std::nullopt;
}

} // namespace

std::optional<std::string> prepararMotorCompartilhado(const void* simbolo) {
    if (getEnv("FIREBIRD")) return std::nullopt;
    Dl_info info{};
    if (!simbolo || dladdr(simbolo, &info) == 0 || !info.dli_fname) return std::nullopt;
    std::error_code ec;
    const fs::path biblioteca = fs::canonical(info.dli_fname, ec);
    if (ec) return std::nullopt;
    const auto raiz = raizInstalada(biblioteca);
    if (!raiz) return std::nullopt;

    // One folder per user: the links and the configuration are the same for every process.
    const fs::path nossa = fs::temp_directory_path(ec) / ("voral-firebird-" + std::to_string(getuid()));
    if (ec || !makeDirs(nossa.string())) return std::nullopt;
    for (const auto& e : fs::directory_iterator(*raiz, ec)) {
        const fs::path destino = nossa / e.path().filename();
        if (e.path().filename() == "firebird.conf") continue;
        std::error_code ec2;
        if (e.path().filename() == "intl") {
            // The engine loads the character sets' module from this root and refuses it when the
            // file it finds is a link to another folder: the module is copied.
            if (fs::is_symlink(destino, ec2)) fs::remove(destino, ec2);
            fs::create_directories(destino, ec2);
            for (const auto& m : fs::directory_iterator(e.path(), ec2)) {
                const fs::path copia = destino / m.path().filename();
                std::error_code ec3;
                if (fs::exists(copia, ec3) && fs::file_size(copia, ec3) == fs::file_size(m.path(), ec3)) continue;
                fs::copy_file(m.path(), copia, fs::copy_options::overwrite_existing, ec3);
            }
            continue;
        }
        if (fs::is_symlink(destino, ec2) && fs::read_symlink(destino, ec2) == e.path()) continue;
        fs::remove(destino, ec2);
        fs::create_symlink(e.path(), destino, ec2);
    }
    if (ec) return std::nullopt;
    std::string original;
    try {
        original = readFile((*raiz / "firebird.conf").string());
    } catch (const FileError&) {
        // No configuration of the installation: the engine's defaults plus the shared mode.
    }
    const std::string conf = configuracaoCompartilhada(original);
    const fs::path arquivo = nossa / "firebird.conf";
    std::string atual;
    try {
        atual = readFile(arquivo.string());
    } catch (const FileError&) {
    }
    try {
        if (atual != conf) writeFileAtomic(arquivo.string(), conf);
    } catch (const FileError&) {
        return std::nullopt;
    }
    setenv("FIREBIRD", nossa.c_str(), 0);
    return nossa.string();
}

#endif

} // namespace voral::platform
