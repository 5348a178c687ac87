#include "testdb/BaseDemo.h"

#include "platform/Platform.h"
#include "shell/IniFile.h"
#include "testdb/DemoAnexosLdo.h"
#include "testdb/DemoContabilOutros.h"
#include "testdb/DemoObras.h"
#include "testdb/DemoData.h"
#include "testdb/Schema.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace voral::testdb {
namespace {

db::ConnectionParams local(const std::string& path, const std::string& dll) {
    db::ConnectionParams p;
    p.clientLibrary = dll;
    p.path = path;
    p.user = "QNTKOVA8";
    p.forcedWrites = false;
    return p;
}

void prepararArquivo(const std::string& path, bool substituir) {
    if (platform::fileExists(path)) {
        if (!substituir)
            throw std::runtime_error("A base " + path +
                                     " já existe. Use --substituir para recriá-la (os dados dela serão perdidos).");
        fs::remove(path);
    }
    platform::makeDirs(platform::parentDir(path));
}

} // namespace

ResultadoDemo criarBaseDemo(const OpcoesDemo& o, const std::function<void(const std::string&)>& progresso) {
    auto passo = [&](const std::string& s) {
        if (progresso) progresso(s);
    };
    const char sep = platform::nativeSeparator();
    std::string pasta = platform::absolutePath(o.pasta);
    if (pasta.empty() || pasta.back() != sep) pasta += sep;
    if (!platform::makeDirs(pasta)) throw std::runtime_error("Não é possível criar o diretório: " + pasta);

    ResultadoDemo r;
    r.arquivoIni = pasta + "KOVA.INI";
    r.baseAtual = pasta + "ARQ" + std::to_string(o.ano) + sep + "KOVA" + std::to_string(o.ano) + ".FDB";
    r.baseAnterior = pasta + "ARQ" + std::to_string(o.ano - 1) + sep + "KOVA" + std::to_string(o.ano - 1) + ".FDB";
    r.basePcasp = pasta + "TABDEF" + sep + "TCE_PCASP.FDB";
    for (const auto* f : {&r.baseAtual, &r.baseAnterior, &r.basePcasp}) prepararArquivo(*f, o.substituir);

    passo("Criando a base do exercício " + std::to_string(o.ano));
    {
        auto con = createAccountingDatabase(local(r.baseAtual, o.dll));
        preencherExercicio(*con, o.ano, o.escala, true, progresso);
        con->close();
    }
    gravarAnexosLdo(platform::parentDir(r.baseAtual), o.ano);
    gravarLeiDiarias(platform::parentDir(r.baseAtual), o.ano);
    passo("Criando a base do exercício " + std::to_string(o.ano - 1));
    {
        auto con = createAccountingDatabase(local(r.baseAnterior, o.dll));
        preencherExercicio(*con, o.ano - 1, 1, false, progresso);
        con->close();
    }
    passo("Criando a base de eventos do tribunal");
    createEventsDatabase(local(r.basePcasp, o.dll))->close();
    gravarAgrupamentoBens(pasta + "TABDEF");

    shell::IniFile ini(r.arquivoIni);
    ini.writeString("KOVA", "Ano", std::to_string(o.ano));
    ini.writeString("KOVA", "DLL", o.dll);
    ini.writeString("KOVA", "Servidor", "");
    ini.writeString("KOVA", "Caminho_Base_Dados", pasta);
    ini.writeString("KOVA", "Diretorio_Servidor", pasta);
    ini.writeString("VORAL2013", "PASTAAUTOMATICA", "S");
    ini.save();
    return r;
}

} // namespace voral::testdb
