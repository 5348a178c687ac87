#pragma once
// The generation engine: a run's parameters, its result list and selection, the module runs
// and the record loop every generator shares (Motor.cpp). The writing of the files is
// EscritaArquivos's; the log of errors sits behind PortaLogErros.
//
// A generator is a description (Gerador.h). The engine starts its file, runs its query in the
// run's transaction, formats each field with Ret, calls its hooks, writes one line per record
// and closes the file with its line count, size and status.
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "generation/Catalogo.h"
#include "generation/EscritaArquivos.h"
#include "generation/Parametros.h"
#include "shell/Ports.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace voral::shell {
class TDM;
}

namespace voral::generation {

struct Gerador;
class ContextoArquivo;
class RegrasExecucao;

// Status codes of a file in the result list.
enum StatusArquivo : int {
    STATUS_PARADO = -1,
    STATUS_COM_ERRO = 0,
    STATUS_GERADO = 1,
    STATUS_SEM_REGISTROS = 2,
    STATUS_PREENCHENDO = 3,
    STATUS_NAO_GERADO = 4,
};

// Legend of a status in the window ("" for a stopped file, which has no image).
std::string legendaStatus(int status);

// What the log of errors offers the engine: the run writes entries, resets the log at the
// start of each module and saves it at the end (ERROLOG_<codigo>.XML).
struct PortaLogErros {
    virtual ~PortaLogErros() = default;
    virtual void registrar(const std::string& arquivo, const std::string& descricao, int linha, const std::string& resolver) = 0;
    virtual void limpar() = 0;
    virtual void salvar(const std::string& codigoModulo) = 0;
};

// A sent mark made by the run (kept in the remittance's ledger).
struct MarcaFeita {
    std::string tabela, chave, coluna;
    std::string valor; // the key's value, as text
    bool operator<(const MarcaFeita& o) const {
        return std::tie(tabela, chave, coluna, valor) < std::tie(o.tabela, o.chave, o.coluna, o.valor);
    }
};

class TDmGerar {
public:
    TDmGerar(shell::TDM& dm, PortaLogErros& log);
    ~TDmGerar();
    TDmGerar(const TDmGerar&) = delete;
    TDmGerar& operator=(const TDmGerar&) = delete;

    // ---- Screen ports (may be empty) ----
    shell::Aguarde Aguarde;
    shell::ProcessarMensagens ProcessarMensagens; // lets a cancel click land
    std::function<void(const std::string&)> Memo; // receives the SQL log lines

    // ---- The run ----
    // Starts a run: empties the result list, clears the flags and opens the run's transaction;
    // files are written into `pasta` (ending with a separator) and, with `caminhoZip`, each one
    // also into that archive as it is written.
    void IniciarExecucao(const ParametrosGeracao& p, const std::string& pasta, const std::string& caminhoZip = {});
    const ParametrosGeracao& Parametros() const { return p_; }
    db::Transaction& Transacao();
    // Ends the run's transaction: committed only when asked (complete, good, archived).
    void ConcluirExecucao(bool confirmar);
    bool EmExecucao() const;
    // Builds the selection list from the selected file names.
    void DefinirSelecao(const std::vector<std::string>& selecionados);
    // Every module run, in the catalogue's order; one module run.
    void GerarTodosModulos();
    void GERA_MODULO(const ModuloCatalogo& modulo);
    // Runs one generator description.
    void Executar(const Gerador& g, const std::string& rotuloModulo);
    // Closes the run's archive (its entries are the files written) and returns their names.
    std::vector<std::string> ConcluirZip();
    // Files of the catalogue that have no generator in this version.
    static std::vector<std::string> ArquivosSemGerador();

    // ---- Run state ----
    bool PararProgresso = false;
    bool ExisteErro() const { return erros_ > 0; }
    int Erro() const { return erros_; }
    db::Dataset CdsArquivos;       // result list
    db::Dataset CdsGerarArquivos;  // selection list (Arquivo, Gerar)
    std::vector<std::string> ListaArquivos;
    // The files written to the end in this run, in order.
    const std::vector<ArquivoEscrito>& Escritos() const { return escritos_; }
    // The sent marks the run made.
    const std::set<MarcaFeita>& Marcas() const { return marcas_; }

    // An entry of the log of errors (nothing while stopping).
    void Log(const std::string& arquivo, const std::string& descricao, int linha, const std::string& resolver);

    // ---- Shared by the descriptions ----
    static std::string Ret(std::string_view tipo, const db::Value& valor, int tamanho);
    static int quantaslin(const std::string& nomeDoArquivo);
    static int QUANTOS_NIVEIS(const std::string& x);
    shell::TDM& DM() { return dm_; }
    // The record rules of the run (read their registers once, on first use).
    RegrasExecucao& Regras();
    // A look-up read once per run.
    db::Dataset& Dados(const std::string& nome, const std::function<db::Dataset(TDmGerar&)>& abrir);
    // The object `criar` makes (a look-up with an index of its own), made on first use and
    // kept for the whole run.
    template <class T>
    T& Objeto(std::shared_ptr<T> (*criar)(TDmGerar&)) {
        const void* chave = reinterpret_cast<const void*>(criar);
        auto it = objetos_.find(chave);
        if (it == objetos_.end()) it = objetos_.emplace(chave, std::shared_ptr<void>(criar(*this))).first;
        return *static_cast<T*>(it->second.get());
    }

    // Files whose selection follows another file's box (files without a box of their own).
    static const std::vector<std::pair<std::string, std::string>>& AcopladosSemCaixa();

private:
    friend class ContextoArquivo;
    void aguarde(const std::string& op, const std::string& msg, long total, const std::string& msg2);
    void processar();
    bool selecionado(const std::string& arquivo) const;
    bool Cria_Arquivo(const std::string& Arqu, const std::string& tipoarq);
    void Fechar_Arquivo(bool error, bool recCount, bool erroSemLinhas = false);
    void EscreverLinha(const std::vector<std::string>& campos);
    void _Next();
    void SQL_MEMO(const std::string& t, const std::string& NomeArq);
    int laco(ContextoArquivo& c, const std::string& sql, const std::vector<db::Value>& params);
    void anotarMarca(const MarcaFeita& m) { marcas_.insert(m); }

    shell::TDM& dm_;
    PortaLogErros& log_;
    ParametrosGeracao p_;
    std::unique_ptr<db::Transaction> tr_;
    std::unique_ptr<EscritaArquivos> escrita_;
    std::unique_ptr<RegrasExecucao> regras_;
    std::map<std::string, db::Dataset> dados_;
    std::map<const void*, std::shared_ptr<void>> objetos_;
    std::vector<ArquivoEscrito> escritos_;
    std::set<MarcaFeita> marcas_;
    ContextoArquivo* atual_ = nullptr;  // the file being written
    std::string arquivoAtual_;
    int SEQ = 1;
    int erros_ = 0;
    std::string linhaBytes_; // scratch of the line being written
};

} // namespace voral::generation
