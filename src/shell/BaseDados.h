#pragma once
// The main data module: the connections to the accounting databases of the current and
// previous years and to the court's events database, the entity parameters, and the working
// folders. One per program run; every window and engine class works through it.
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "shell/Caminhos.h"
#include "shell/Ports.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace voral::shell {

// The application was asked to end (a missing client library or events database); the box
// saying why was already shown.
class EncerrarAplicacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Message of a missing database client (kept as the users know it, with its three l's).
extern const char* const kMsgDllAusente;

// kMsgDllAusente followed by the client library the configuration names (key DLL) and the
// system's reason, which names the file actually tried.
std::string mensagemBibliotecaCliente(const ConfigKova& cfg, const std::string& motivo);

// Attaches with the parameters. On a server, a file the server cannot open becomes an error
// that names the path tried on the server and says that SO_Servidor decides its separator.
std::unique_ptr<db::Connection> abrirConexao(const ConfigKova& cfg, const db::ConnectionParams& params);

// Connection parameters of a database file given its path code folder and file name.
db::ConnectionParams parametrosConexao(const ConfigKova& cfg, const std::string& pastaCodigo, const std::string& arquivo,
                                       bool comCharset = true);

// Whether the database file `caminho` in the folder of code `tipo` (first "D" read as "B")
// can be opened.
bool StatusConexao(const ConfigKova& cfg, const std::string& caminho, const std::string& tipo);

// Parameters of the entity, from the one-row table CADCLI.
class TCadCli {
public:
    TCadCli(db::Connection* conexao, int db);

    void refreshConnection(int db);
    void setContextoDB(db::Connection& conexao);
    void GetParametros();
    bool GetEstruturaDB();
    int GetDB();
    std::string FiltraDB(const std::string& alias, const std::string& tpfiltro);

    const std::string& Exercicio() const { return FExercicio; }
    const std::string& Estado() const { return FEstado; }
    const std::string& CGC() const { return FCGC; }
    bool SEMXML() const { return FSEMXML; }
    const std::string& CLNT1() const { return FCLNT1; }
    int CICLO_PPA() const { return FCicloPPA; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    const std::string& CIDADE() const { return FCidade; }
    const std::string& ENDERECO() const { return FENDERECO; }
    bool PCASP() const { return FPCASP; }
    const std::string& Cidade_IBGE() const { return FCidade_IBGE; }
    bool EstruturaDB() const { return FEstruturaDB; }
    int NROSCRIPT() const { return vNROSCRIPT; }
    // Whether GetParametros had to add the newer columns to CADCLI.
    bool ColunasReparadas() const { return FColunasReparadas; }

private:
    db::Connection* FConexao;
    int vNROSCRIPT = -1;
    std::string FExercicio, FEstado, FCGC, FCLNT1, FCidade, FENDERECO, FCidade_IBGE;
    bool FSEMXML = false, FCONTROLE_RESERVA = false, FPCASP = false, FEstruturaDB = false;
    int FCicloPPA = 0;
    int FDB = -1;
    bool FColunasReparadas = false;
};

class TDM {
public:
    // Reads the configuration file in use (camIniUsuario or --ini).
    explicit TDM(MessagePort& mensagens);
    TDM(MessagePort& mensagens, ConfigKova cfg);
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Opens Conexao and reads the entity parameters (creation of the data module).
    void DataModuleCreate();

    db::Connection& Conexao();      // opened by DataModuleCreate
    db::Connection& ConexaoAnt();   // opened on first use
    db::Connection& ConexaoPCASP(); // opened on first use; ends the program when the file is missing
    bool ConexaoAberta() const { return conexao_ && conexao_->isOpen(); }
    void Reconectar();

    TCadCli& CadCli();
    // "select * from cadcli" with the database filter; reopened on demand.
    db::Dataset& CdsCliente();
    void ReabrirCliente();

    const ConfigKova& Config() const { return cfg_; }
    MessagePort& Mensagens() { return msg_; }

    std::string VarLocalServidor;
    std::string VarLocalArquivos;

    // Paths of the three databases, for messages and the configuration listing.
    db::ConnectionParams ParametrosConexao() const;
    db::ConnectionParams ParametrosConexaoAnt() const;
    db::ConnectionParams ParametrosConexaoPCASP() const;

private:
    void verificarCliente();
    void ConexaoBeforeConnect();

    MessagePort& msg_;
    ConfigKova cfg_;
    std::unique_ptr<db::Connection> conexao_, conexaoAnt_, conexaoPCASP_;
    std::unique_ptr<TCadCli> cadCli_;
    std::optional<db::Dataset> cdsCliente_;
};

// Default working folder when Diretorio_Servidor is blank.
std::string diretorioServidorPadrao();

} // namespace voral::shell
