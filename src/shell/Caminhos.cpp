#include "shell/Caminhos.h"

#include "platform/Platform.h"
#include "shell/IniFile.h"
#include "shell/Texto.h"

#include <mutex>
#include <vector>

namespace voral::shell {
namespace {

using texto::aparar;

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The path followed by `sep`, unless it already ends with a separator.
std::string comSeparador(std::string path, char sep) {
    if (path.empty() || !isSeparator(path.back())) path += sep;
    return path;
}

std::mutex gOverrideMutex;
std::optional<std::string> gOverride;

} // namespace

void setConfigFileOverride(const std::string& path) {
    std::lock_guard lock(gOverrideMutex);
    if (path.empty()) gOverride.reset();
    else gOverride = platform::absolutePath(path);
}

std::optional<std::string> configFileOverride() {
    std::lock_guard lock(gOverrideMutex);
    return gOverride;
}

AmbienteIni ambienteAtual() {
    return AmbienteIni{platform::executableDir(), platform::getEnv("APPDATA").value_or(""),
                       platform::getEnv("USERDOMAIN").value_or("")};
}

std::string pastaUsuario(const AmbienteIni& amb) {
    if (aparar(amb.appData).empty()) return {};
    const char sep = amb.appData.find('/') != std::string::npos ? '/' : '\\';
    std::string pasta = amb.appData + sep + "Quentara" + sep;

    const std::string dominio = upperAscii(aparar(amb.userDomain));
    if (kDominioFabricante.empty() || dominio != kDominioFabricante) {
        // One folder level per installation: the name of the folder above the executable's,
        // so that two installations on one machine keep separate configurations.
        std::string exe = amb.dirExecutavel;
        for (char& c : exe)
            if (c == ' ') c = '_';
        exe = aparar(exe);
        std::vector<std::string> partes(1);
        for (char c : exe) {
            if (isSeparator(c)) partes.emplace_back();
            else partes.back() += c;
        }
        if (partes.size() > 2) {
            // Under the root of a drive (C:\VORAL\) the piece is the drive, not a folder:
            // a colon cannot be part of a folder name.
            const std::string nivel = aparar(partes[partes.size() - 3]);
            if (!nivel.empty() && nivel.find(':') == std::string::npos) pasta += nivel + sep;
        }
    }
    pasta += "KOVA_8";
    pasta += sep;
    return pasta;
}

std::string localizarArquivo(const std::string& pasta, const std::string& arqIni) {
    std::string capitalizado = lowerAscii(arqIni);
    if (!capitalizado.empty()) capitalizado[0] = upperAscii(capitalizado.substr(0, 1))[0];
    for (const std::string& nome : {arqIni, upperAscii(arqIni), lowerAscii(arqIni), capitalizado})
        if (platform::fileExists(pasta + nome)) return pasta + nome;
    return pasta + arqIni;
}

std::string camIniUsuario(const std::string& arqIni, const AmbienteIni& amb) {
    const std::string pastaExe = amb.dirExecutavel;
    const std::string pastaUsu = pastaUsuario(amb);
    if (pastaUsu.empty()) return pastaExe;

    const std::string iniExe = localizarArquivo(pastaExe, arqIni);
    const bool modoTerminal = aparar(readIniString(iniExe, kSecaoKova, "TERMINAL_SERVICES")) == "S";
    if (!modoTerminal) return pastaExe;

    if (!platform::fileExists(localizarArquivo(pastaUsu, arqIni))) {
        if (!platform::makeDirs(pastaUsu)) return pastaExe;
        const std::string nome = iniExe.substr(pastaExe.size());
        if (!platform::copyFileNoOverwrite(iniExe, pastaUsu + nome)) return pastaExe;
    }
    return platform::fileExists(localizarArquivo(pastaUsu, arqIni)) ? pastaUsu : pastaExe;
}

std::string camIniUsuario(const std::string& arqIni) {
    if (const auto ov = configFileOverride()) return platform::parentDir(*ov);
    return camIniUsuario(arqIni, ambienteAtual());
}

std::string arquivoConfiguracao() {
    if (const auto ov = configFileOverride()) return *ov;
    const std::string nome(kArquivoIni);
    return localizarArquivo(camIniUsuario(nome), nome);
}

std::string GetEnvVarValue(const std::string& varName) { return platform::getEnv(varName).value_or(""); }

std::string kova8Prefixo(std::string_view caminho) {
    static constexpr std::string_view kKova8 = "KOVA_8";
    const auto pos = upperAscii(caminho).find(kKova8);
    if (pos == std::string::npos) return std::string(caminho);
    // The spelling found is kept: a Linux server tells "kova_8" from "KOVA_8".
    return std::string(caminho.substr(0, pos + kKova8.size()));
}

void ConfigKova::derivar() {
    servidorTabdefEfetivo = servidorTabdef.empty() ? servidor : servidorTabdef;
    caminhoBaseDadosTabdefEfetivo = caminhoBaseDadosTabdef.empty() ? kova8Prefixo(caminhoBaseDados) : caminhoBaseDadosTabdef;
    diretorioServidorTabdefEfetivo = diretorioServidorTabdef.empty() ? diretorioServidor : diretorioServidorTabdef;
    diretorioServidorFotosEfetivo = diretorioServidorFotos.empty() ? diretorioServidor : diretorioServidorFotos;
    separadorServidor = upperAscii(soServidor) == "LINUX" ? '/' : '\\';
    modoTerminal = terminalServices == "S";
}

int ConfigKova::anoNumero() const {
    if (ano.size() != 4 || !isDigits(ano)) {
        std::string msg = "O ano (Ano) do arquivo de configuração " + arquivo + " não é um número válido: \"" + ano + "\".";
        if (!arquivoExiste) msg += " O arquivo não foi encontrado.";
        throw ConfigError(msg);
    }
    return std::stoi(ano);
}

std::string ConfigKova::dllEfetiva() const { return dll.empty() ? platform::defaultFirebirdClientLibrary() : dll; }

ConfigKova ConfigKova::ler(const IniFile& ini) {
    ConfigKova c;
    c.arquivo = ini.path();
    c.arquivoExiste = ini.exists();
    auto kova = [&](std::string_view chave, std::string_view padrao = {}) {
        return aparar(ini.readString(kSecaoKova, chave, padrao));
    };
    c.ano = kova("Ano");
    c.dll = kova("DLL");
    c.servidor = kova("Servidor");
    c.servidorTabdef = kova("ServidorTABDEF");
    c.soServidor = kova("SO_Servidor", "WINDOWS");
    c.caminhoBaseDados = kova("Caminho_Base_Dados");
    c.caminhoBaseDadosTabdef = kova("Caminho_Base_Dados_TABDEF");
    c.diretorioServidor = kova("Diretorio_Servidor");
    c.diretorioServidorTabdef = kova("Diretorio_Servidor_TABDEF");
    c.diretorioServidorFotos = kova("Diretorio_Servidor_FOTOS");
    c.terminalServices = kova("TERMINAL_SERVICES", "N");
    // A blank login is no login: fall back to the product's own.
    const std::string usuario = aparar(ini.readString(kSecaoVoral, "Usuario"));
    if (!usuario.empty()) c.usuario = usuario;
    const std::string senha = ini.readString(kSecaoVoral, "Senha");
    if (!senha.empty()) c.senha = senha;
    c.derivar();
    return c;
}

ConfigKova ConfigKova::ler(const std::string& arquivoIni) {
    IniFile ini(arquivoIni);
    ini.checkReadable();
    return ler(ini);
}

ConfigKova ConfigKova::ler() {
    if (const auto ov = configFileOverride(); ov && !platform::fileExists(*ov))
        throw ConfigError("O arquivo de configuração informado não existe: " + *ov);
    return ler(arquivoConfiguracao());
}

std::string resolverCaminhoDB(const ConfigKova& cfg, std::string_view tipo, char separadorEstacao) {
    const std::string codigo = upperAscii(aparar(tipo));
    const char sepS = cfg.separadorServidor;
    const char sepE = separadorEstacao;
    const bool comServidor = cfg.temServidor();

    // An empty folder key would put the path at the root of a drive or relative to wherever the
    // program runs; say which key is missing instead.
    auto exigir = [&](const std::string& valor, std::string_view chave) -> const std::string& {
        if (valor.empty())
            throw ConfigError("A chave " + std::string(chave) + " do arquivo de configuração " + cfg.arquivo +
                              " não está preenchida; não é possível montar o caminho \"" + codigo + "\".");
        return valor;
    };
    auto pastaAno = [&](const std::string& ano) {
        if (comServidor)
            return cfg.servidor + ":" + exigir(cfg.caminhoBaseDados, "Caminho_Base_Dados") + "ARQ" + ano + sepS;
        return exigir(cfg.caminhoBaseDados, "Caminho_Base_Dados") + "ARQ" + ano + sepE;
    };
    auto tabdefLocal = [&] {
        return comSeparador(kova8Prefixo(exigir(cfg.caminhoBaseDados, "Caminho_Base_Dados")), sepE) + "TABDEF" + sepE;
    };

    if (codigo == "B") {
        cfg.anoNumero();
        return pastaAno(cfg.ano);
    }
    if (codigo.starts_with("BA")) {
        const std::string n = codigo.substr(2);
        const int ano = cfg.anoNumero();
        if (!n.empty() && (n.size() > 4 || !isDigits(n)))
            throw ConfigError("Código de caminho inválido: \"" + std::string(tipo) + "\".");
        const int anterior = ano - (n.empty() ? 1 : std::stoi(n));
        if (anterior < 0) throw ConfigError("Código de caminho inválido: \"" + std::string(tipo) + "\".");
        return pastaAno(std::to_string(anterior));
    }
    if (codigo == "D") {
        cfg.anoNumero();
        if (comServidor) return exigir(cfg.diretorioServidor, "Diretorio_Servidor") + "ARQ" + cfg.ano + sepE;
        return pastaAno(cfg.ano);
    }
    if (codigo == "TB") {
        if (!comServidor) return tabdefLocal();
        return cfg.servidorTabdefEfetivo + ":" +
               comSeparador(exigir(cfg.caminhoBaseDadosTabdefEfetivo, "Caminho_Base_Dados_TABDEF"), sepS) + "TABDEF" +
               sepS;
    }
    if (codigo == "TD") {
        if (!comServidor) return tabdefLocal();
        return comSeparador(kova8Prefixo(exigir(cfg.diretorioServidorTabdefEfetivo, "Diretorio_Servidor_TABDEF")),
                            sepE) +
               "TABDEF" + sepE;
    }
    throw ConfigError("Código de caminho desconhecido: \"" + std::string(tipo) + "\".");
}

std::string CaminhoDB(const ConfigKova& cfg, std::string_view tipo) {
    const std::string caminho = resolverCaminhoDB(cfg, tipo, platform::nativeSeparator());
    if (upperAscii(aparar(tipo)) == "TD" && !platform::dirExists(caminho) && !platform::makeDirs(caminho))
        throw std::runtime_error("Não é possível criar o diretório: " + caminho);
    return caminho;
}

std::string CaminhoDB(std::string_view tipo) { return CaminhoDB(ConfigKova::ler(), tipo); }

std::string lerParametro(std::string_view secao, std::string_view chave, std::string_view padrao) {
    return readIniString(arquivoConfiguracao(), secao, chave, padrao);
}

void gravarParametro(std::string_view secao, std::string_view chave, std::string_view valor) {
    writeIniString(arquivoConfiguracao(), secao, chave, valor);
}

} // namespace voral::shell
