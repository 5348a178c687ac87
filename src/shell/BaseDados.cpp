/*
 * Builds the parameters for each database file from the configuration and opens Firebird
 * connections, rewriting a server's failure to open a file into a message that names the path
 * tried. TCadCli reads the entity parameters from CADCLI, filtered by the DB number once the
 * database structure is recent enough. TDM owns the main, previous-year and TCE_PCASP connections
 * and opens each one on first use after loading the client library. It also owns the TCadCli and
 * the cadcli dataset built on the main connection. TCadCli holds a raw pointer to that connection,
 * so the destructor releases it before closing the connections.
 */
#include "shell/BaseDados.h"

#include "db/QueryDataset.h"
#include "platform/Platform.h"
#include "shell/AppException.h"
#include "shell/Texto.h"

namespace voral::shell {

const char* const kMsgDllAusente =
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dlll) !!! "
    "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.";

namespace {

const char* const kTituloErroBase = "Erro na Base de Dados";

using texto::aparar;

} // namespace

std::string diretorioServidorPadrao() {
#ifdef _WIN32
    // Trailing separator included, because callers append the folder name directly.
    return "C:\\KOVA_8\\";
#else
    // The Windows default would be a relative folder named "C:\KOVA_8\" here.
    const auto home = platform::getEnv("HOME");
    // Falls back to /tmp when HOME is unset or empty.
    return (home && !home->empty() ? *home : std::string("/tmp")) + "/KOVA_8/";
#endif
}

db::ConnectionParams parametrosConexao(const ConfigKova& cfg, const std::string& pastaCodigo, const std::string& arquivo,
                                       bool comCharset) {
    db::ConnectionParams p;
    p.clientLibrary = cfg.dllEfetiva();
    p.user = cfg.usuario;
    p.password = cfg.senha;
    // Only ParametrosConexaoAnt passes false, which leaves the charset empty for the previous
    // year's file.
    p.charset = comCharset ? "WIN1252" : "";
    std::string full = pastaCodigo + arquivo;
    // Server folders come as "server:path"; split so the path can be shown on its own.
    for (const std::string& srv : {cfg.servidor, cfg.servidorTabdefEfetivo}) {
        if (!srv.empty() && full.size() > srv.size() && full.compare(0, srv.size(), srv) == 0 && full[srv.size()] == ':') {
            p.server = srv;
            p.path = full.substr(srv.size() + 1);
            return p;
        }
    }
    // No server prefix: the whole path is used and server stays empty.
    p.path = full;
    return p;
}

std::string mensagemBibliotecaCliente(const ConfigKova& cfg, const std::string& motivo) {
    std::string r = std::string(kMsgDllAusente) + "\r\rBiblioteca cliente configurada (chave DLL da seção KOVA de " +
                    cfg.arquivo + "): " + (cfg.dll.empty() ? "(vazia: " + cfg.dllEfetiva() + ")" : cfg.dll);
    if (!motivo.empty()) r += "\rMotivo: " + motivo;
    return r;
}

namespace {

// The server's answer when it cannot open the file (I/O error during "open").
constexpr long kErroEntradaSaida = 335544344;

} // namespace

std::unique_ptr<db::Connection> abrirConexao(const ConfigKova& cfg, const db::ConnectionParams& params) {
    try {
        return std::make_unique<db::Connection>(params);
    } catch (const db::FbError& e) {
        const std::string texto = e.what();
        // Local files, other codes and other operations are rethrown unchanged. Only a server's
        // failure to open the file gets the longer explanation.
        if (params.server.empty() || e.gdsCode() != kErroEntradaSaida || texto.find("\"open\" operation") == std::string::npos)
            throw;
        // A '/' separator is read as a Linux server. The message then names the other system's
        // separator as the alternative.
        const bool linux = cfg.separadorServidor == '/';
        // The new error keeps the original GDS and SQL codes, so AppException still classifies it
        // by code.
        throw db::FbError(
            e.gdsCode(), e.sqlCode(),
            "O servidor " + params.server + " não conseguiu abrir o arquivo do banco de dados. " +
                motivoFalhaAbertura(texto) + "\rCaminho tentado no servidor: " + params.path +
                "\r\rEsse caminho é montado com Caminho_Base_Dados e com o separador que SO_Servidor decide "
                "(SO_Servidor=" + cfg.soServidor + " usa \"" + (linux ? "/" : "\\") + "\"; " +
                (linux ? "WINDOWS usa \"\\\"" : "LINUX usa \"/\"") + "). Confira, na seção KOVA de " + cfg.arquivo +
                ", se SO_Servidor é o sistema do servidor (WINDOWS ou LINUX) e se Caminho_Base_Dados é a pasta "
                "como o servidor a vê.");
    }
}

bool StatusConexao(const ConfigKova& cfg, const std::string& caminho, const std::string& tipo) {
    std::string codigo = tipo;
    // Only the first 'D' is replaced. For example, "TD" becomes "TB", the same code
    // ParametrosConexaoPCASP uses.
    if (auto d = codigo.find('D'); d != std::string::npos) codigo[d] = 'B';
    try {
        // A throwaway connection opened straight from the parameters. Any std::exception during
        // open or close reports false.
        db::Connection con(parametrosConexao(cfg, resolverCaminhoDB(cfg, codigo, platform::nativeSeparator()), caminho));
        con.close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- TCadCli ----

TCadCli::TCadCli(db::Connection* conexao, int db) : FConexao(conexao), FDB(db) { refreshConnection(db); }

void TCadCli::refreshConnection(int db) {
    FDB = db;
    // A negative DB clears the cached script number, so the next GetEstruturaDB queries VERSAO
    // again. A non-negative DB keeps the cache.
    if (db < 0) vNROSCRIPT = -1;
    if (FConexao && FConexao->isOpen()) {
        setContextoDB(*FConexao);
        GetParametros();
    }
}

void TCadCli::setContextoDB(db::Connection& conexao) {
    try {
        // The DB number is written into the context, where procedures on the server can read it.
        conexao.executeCommitted("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '" + std::to_string(FDB) + "');");
    } catch (const db::FbError&) {
        // Databases without the procedure work the same.
    }
}

bool TCadCli::GetEstruturaDB() {
    // The query runs once: a cached script number of 0 or more returns the stored answer. Without
    // a connection the answer is the last one stored.
    if (!FConexao || !FConexao->isOpen() || vNROSCRIPT >= 0) return FEstruturaDB;
    db::Transaction tr = FConexao->begin();
    auto row = tr.queryRow("SELECT NROSCRIPT FROM VERSAO");
    tr.commit();
    // An empty VERSAO leaves the number at -1 and the flag unchanged, so the query is repeated on
    // the next call.
    if (!row.empty()) {
        vNROSCRIPT = static_cast<int>(row[0].asInt());
        FEstruturaDB = vNROSCRIPT > 15343;
    }
    return FEstruturaDB;
}

// -1 means "do not filter by DB", used whenever the structure is older.
int TCadCli::GetDB() { return GetEstruturaDB() ? FDB : -1; }

// Example: alias "c", tpfiltro "WHERE" and DB 3 give "  WHERE c.DB = 3 ". With no DB, an empty
// string leaves the query unfiltered.
std::string TCadCli::FiltraDB(const std::string& alias, const std::string& tpfiltro) {
    const int db = GetDB();
    if (db < 0) return {};
    std::string r = " ";
    if (!aparar(tpfiltro).empty()) r += " " + aparar(tpfiltro) + " ";
    if (!aparar(alias).empty()) r += aparar(alias) + ".";
    return r + "DB = " + std::to_string(db) + " ";
}

void TCadCli::GetParametros() {
    if (!FConexao || !FConexao->isOpen()) return;
    const std::string sql =
        "select est, mexer, cgc, SEMXML, clnt1, CICLO_PPA, CONTROLE_RESERVA, cid, CGC, ENDERE, PCASP, CIDADE_IBGE from cadcli " +
        FiltraDB("", "WHERE");
    std::vector<db::Value> row;
    auto ler = [&] {
        db::Transaction tr = FConexao->begin();
        row = tr.queryRow(sql);
        tr.commit();
    };
    try {
        // Any Firebird error on the first read is taken as missing columns.
        ler();
    } catch (const db::FbError&) {
        // An older CADCLI: add the newer columns once, each on its own, and read again.
        for (const char* ddl : {"ALTER TABLE CADCLI ADD SEMXML VARCHAR(1);", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER;",
                                "ALTER TABLE CADCLI ADD PCASP VARCHAR(1);", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7);"}) {
            try {
                // A column that already exists makes its ALTER fail. That failure is ignored, so
                // the others are still tried.
                FConexao->executeCommitted(ddl);
                FColunasReparadas = true;
            } catch (const db::FbError&) {
            }
        }
        // The second read is not caught, so an error unrelated to columns still reaches the
        // caller.
        ler();
    }
    if (row.empty()) return;
    // Indexes follow the select list. Index 8, the repeated CGC, is not read.
    auto s = [&](int i) { return row[static_cast<std::size_t>(i)].asString(); };
    FEstado = s(0);
    FExercicio = aparar(s(1));
    FCGC = s(2);
    FSEMXML = aparar(s(3)) == "S";
    FCLNT1 = s(4);
    // A NULL cycle reads as 0.
    FCicloPPA = row[5].isNull() ? 0 : static_cast<int>(row[5].asInt());
    FCONTROLE_RESERVA = aparar(s(6)) == "S";
    FCidade = s(7);
    FENDERECO = s(9);
    FPCASP = aparar(s(10)) == "S";
    FCidade_IBGE = s(11);
}

// ---- TDM ----

TDM::TDM(MessagePort& mensagens) : TDM(mensagens, ConfigKova::ler()) {}

TDM::TDM(MessagePort& mensagens, ConfigKova cfg) : msg_(mensagens), cfg_(std::move(cfg)) {}

TDM::~TDM() {
    // TCadCli points into conexao_, so it goes before the connections are closed.
    cadCli_.reset();
    for (auto* c : {&conexaoPCASP_, &conexaoAnt_, &conexao_})
        if (*c) (*c)->close();
}

void TDM::verificarCliente() {
    try {
        db::loadClientLibrary(cfg_.dllEfetiva());
    } catch (const db::ClientLibraryError& e) {
        msg_.showMessage(mensagemBibliotecaCliente(cfg_, e.what()), DialogType::Error, kTituloErroBase);
        // The box has already been shown. The exception ends the program without a second message.
        throw EncerrarAplicacao("biblioteca cliente do Firebird ausente");
    }
}

void TDM::ConexaoBeforeConnect() {
    verificarCliente();
    std::string dir = cfg_.diretorioServidor.empty() ? diretorioServidorPadrao() : cfg_.diretorioServidor;
    // Both working folders point to the VORAL2014 subfolder, which ends in the native separator.
    VarLocalServidor = dir + "VORAL2014" + platform::nativeSeparator();
    VarLocalArquivos = VarLocalServidor;
    platform::makeDirs(VarLocalServidor); // a failure here is not fatal: the folder is only a default
    // An open main connection is closed before a new one replaces it.
    if (conexao_) conexao_->close();
}

db::ConnectionParams TDM::ParametrosConexao() const {
    // The year from the configuration picks the file. For example, ano "2024" gives KOVA2024.FDB
    // in the folder of code "B".
    return parametrosConexao(cfg_, resolverCaminhoDB(cfg_, "B", platform::nativeSeparator()), "KOVA" + cfg_.ano + ".FDB");
}

db::ConnectionParams TDM::ParametrosConexaoAnt() const {
    // anoNumero 2024 gives KOVA2023.FDB in the folder of code "BA".
    const int anterior = cfg_.anoNumero() - 1;
    return parametrosConexao(cfg_, resolverCaminhoDB(cfg_, "BA", platform::nativeSeparator()),
                             "KOVA" + std::to_string(anterior) + ".FDB", false);
}

db::ConnectionParams TDM::ParametrosConexaoPCASP() const {
    return parametrosConexao(cfg_, resolverCaminhoDB(cfg_, "TB", platform::nativeSeparator()), "TCE_PCASP.FDB");
}

void TDM::DataModuleCreate() {
    ConexaoBeforeConnect();
    cfg_.anoNumero(); // a bad year is reported before any path is built from it
    conexao_ = abrirConexao(cfg_, ParametrosConexao());
    // DB -1 resets the script cache. If the connection is open, the constructor sets the context
    // and reads CADCLI at once.
    cadCli_ = std::make_unique<TCadCli>(conexao_.get(), -1);
}

db::Connection& TDM::Conexao() {
    if (!conexao_ || !conexao_->isOpen()) {
        ConexaoBeforeConnect();
        conexao_ = abrirConexao(cfg_, ParametrosConexao());
    }
    return *conexao_;
}

void TDM::Reconectar() {
    if (conexao_) conexao_->close();
    conexao_.reset();
    Conexao();
}

db::Connection& TDM::ConexaoAnt() {
    if (!conexaoAnt_ || !conexaoAnt_->isOpen()) {
        verificarCliente();
        conexaoAnt_ = abrirConexao(cfg_, ParametrosConexaoAnt());
    }
    return *conexaoAnt_;
}

db::Connection& TDM::ConexaoPCASP() {
    if (!conexaoPCASP_ || !conexaoPCASP_->isOpen()) {
        verificarCliente();
        // Checked before opening, so a missing file ends the program with its own box instead of a
        // connection error.
        if (!StatusConexao(cfg_, "TCE_PCASP.FDB", "TD")) {
            msg_.showMessage(std::string("Base de Dados do sistema não encontrada ") + "TCE_PCASP.FDB" +
                                 "!!! O Sistema será finalizado.",
                             DialogType::Error, kTituloErroBase);
            throw EncerrarAplicacao("TCE_PCASP.FDB não encontrada");
        }
        conexaoPCASP_ = abrirConexao(cfg_, ParametrosConexaoPCASP());
    }
    return *conexaoPCASP_;
}

TCadCli& TDM::CadCli() {
    // Created lazily on the main connection, which opens it if needed.
    if (!cadCli_) cadCli_ = std::make_unique<TCadCli>(&Conexao(), -1);
    return *cadCli_;
}

db::Dataset& TDM::CdsCliente() {
    if (!cdsCliente_) ReabrirCliente();
    return *cdsCliente_;
}

void TDM::ReabrirCliente() {
    // Uses the same DB filter as GetParametros, so it sees only this entity's row when the
    // structure supports DB.
    cdsCliente_ = db::openDataset(Conexao(), "select * from cadcli" + CadCli().FiltraDB("", "WHERE"));
}

} // namespace voral::shell
