#pragma once
// The register of laws and acts (PR_LEIATO) with their publications
// (PR_PUBLICACAO_ORGAO_OFICIAL): the sequential control code every generator writes wherever
// the layout asks for an act, imported from the accounting product's registers, filtered,
// corrected and flagged by hand.
#include "registers/Cadastro.h"

#include <string>
#include <vector>

namespace voral::registers {

extern const char* const kMsgConfirmaAlterarCodigoLei; // "Deseja realmente alterar o Código de Controle da Lei"
extern const char* const kMsgConfirmaExcluirLei;        // "Confirma a Exclusão do Registro Selecionado e suas publicações?"
extern const char* const kMsgOrgaoInexistente;
extern const char* const kMsgInformeOrgao;
extern const char* const kMsgInformeDataPublicacao;
extern const char* const kMsgMarcarTodosEnvio;
extern const char* const kArquivoLeiDiarias;            // "LeiDiarias2013.xml"

// One act as a source register gives it to the import.
struct AtoFonte {
    std::string tb;
    std::int64_t cod = 0;
    std::string lei;
    int tipoCod = 0, escopoCod = 0;
    std::string anoLei;
    db::Value dtlei;
    std::string anoAplic, tipo, escopo, kovaCad;
    db::Value dtpubl;
};

// What an import did.
struct ResultadoImportacaoAtos {
    int novos = 0;        // acts given a new code
    int atualizados = 0;  // acts found and brought up to date
    int removidos = 0;    // plan acts whose plan law no longer exists
    int publicacoesNovas = 0, publicacoesAtualizadas = 0;
    std::vector<std::string> ignorados; // source rows that cannot be an act, with the reason
};

// An option of the filter combos: the text shown and the value filtered on ("" = "Todos").
struct OpcaoFiltro {
    std::string texto;
    std::string valor;
};

struct FiltroAtos {
    std::string tipo;       // TIPO_COD
    std::string escopo;     // ESCOPO_COD
    std::string tb;         // TB ("KOVA Cadastro")
    std::string kovaCodigo; // "KOVA Código"
    std::string kovaLeiAto; // "KOVA Lei/Ato"
};

// The acts of every source register, in the order the import numbers them. `exercicio` is
// the year of the accounting database (CADCLI.MEXER); `arquivoDiarias` the daily-allowance
// law file (skipped when it does not exist).
std::vector<AtoFonte> lerAtosFonte(db::Transaction& tr, const std::string& exercicio, const std::string& arquivoDiarias,
                                   std::vector<std::string>& ignorados);

// The engine of TFrmLeiAto. Corrections, flags and publications stay pending until
// "&Confirmar", which writes them all in one transaction.
class CadastroLeiAto {
public:
    CadastroLeiAto(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta,
                   std::string arquivoDiarias);

    // Opens acts and publications; with an empty act table the act import runs first
    // (without publications).
    void Abrir(const shell::Aguarde& aguarde = {});
    db::Dataset& Atos() { return atos_; }
    // The publications of the current act.
    db::Dataset& Publicacoes() { return publ_; }
    // After a move in the act grid: the publications follow the current act.
    void AtoMudou();

    // The options of "Tipo", "Escopo" and "KOVA Cadastro", "Todos" first.
    std::vector<OpcaoFiltro> Tipos() const;
    std::vector<OpcaoFiltro> Escopos() const;
    std::vector<OpcaoFiltro> Cadastros() const;
    // "Pesquisar". Every text is compared as typed (no wildcard).
    void Filtrar(const FiltroAtos& filtro);

    // "&Atualizar Dados": acts (and, unless told otherwise, publications) from the source
    // registers, in one transaction. Pending changes are dropped only after the user agrees.
    // Returns whether the import was written.
    bool Atualizar(const shell::Aguarde& aguarde = {}, bool publicacoes = true);
    const ResultadoImportacaoAtos& UltimaImportacao() const { return ultima_; }

    // A value typed in a cell of the act grid (text as typed). Changing CODIGO asks first.
    // Returns whether the value was taken.
    bool EditarAto(const std::string& campo, const std::string& valor);
    // A click on a flag cell (EXCLUIDO_SIMAM or ENVIADO_TCE) of the current act.
    void AlternarFlag(const std::string& campo);
    // "Marcar/Desmarcar Todos (Enviado TCE)" over the acts in view, after the question.
    bool MarcarTodosEnviado(bool marcar, const shell::Aguarde& aguarde = {});

    // A new publication of the current act.
    bool InserirPublicacao();
    // A value typed in a cell of the publication grid ("DT_PUBL" or "COD_ORGAO").
    bool EditarPublicacao(const std::string& campo, const std::string& valor);
    bool ExcluirPublicacao();

    int Pendentes() const { return atos_.changeCount() + publ_.changeCount(); }
    // "&Confirmar": every pending correction in one transaction; the grids are read again.
    bool Confirmar();
    // "Cancela&r": drops what is pending and reads both grids again.
    void Cancelar();
    // "&Excluir": the current act and its publications, in one transaction, after the
    // question. An act already sent to the court is refused.
    bool Excluir();

private:
    void carregar();
    void filtrarPublicacoes();
    int importar(db::Transaction& tr, bool publicacoes, const shell::Aguarde& aguarde);

    db::Connection& con_;
    shell::MessagePort& msg_;
    shell::ConsultaParametros* consulta_;
    std::string arquivoDiarias_;
    db::Dataset atos_;
    db::Dataset publ_;
    db::Value atoAtual_;
    FiltroAtos filtro_;
    ResultadoImportacaoAtos ultima_;
};

} // namespace voral::registers
