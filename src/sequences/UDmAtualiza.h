#pragma once
// The sequence update engine: gap-free chronological numbers per entity, year, month and
// family, continued across months through PR_SEQGERENCIA.
//
// Every family runs in one transaction of its own: its deletions, its writes and its
// PR_SEQGERENCIA row are committed together before the next family starts, and an error rolls
// the whole family back, so no month is ever left half renumbered. At its start a family
// takes a row lock on the entity's TABEMPRESA rows with a short lock timeout, so that a
// second workstation numbering the same entity waits and then fails cleanly instead of
// handing out repeated numbers. Statements are prepared once per family and re-executed with
// bound values per row; where the order allows it, the server numbers the rows in one pass.
#include "db/Firebird.h"
#include "db/Value.h"
#include "shell/Ports.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace voral::sequences {

inline constexpr const char* kMsgSemCodigoTce = "Entidade não possui Código do Órgão do TCE cadastrado no sistema";
inline constexpr const char* kMsgSelecioneOpcao = "Selecione pelo menos uma das Opções!";
inline constexpr const char* kMsgSucesso = "Atualização de Códigos Realizada com Sucesso";
inline constexpr const char* kMsgErroAtualizacao = "Ocorreu erro na atualização de sequencias";
inline constexpr const char* kMsgOperacaoAbortada = "Operation aborted";
inline constexpr const char* kMsgNaoDisponivel = "Função ainda não disponível nesta versão.";
inline constexpr const char* kMsgOutraEstacao =
    "Outra estação está atualizando as sequências desta entidade. Aguarde o término e execute novamente.";
inline constexpr const char* kTituloAguarde = "Aguarde: Atualizando sequência de dados.";
inline constexpr const char* kTituloAjuda = "Atualizar Sequências por Ordem Cronológica (SIM-AM)";
inline constexpr const char* kTextoAjuda =
    "Esse formulário tem a finalidade de gerar um número sequencial em ordem cronológica e sem quebra para atender "
    "o layout do SIM AM";

// One row of the catalogue of families, in the order a run executes them.
struct FamiliaSequencia {
    int numero;
    const char* checkBox;     // control name in the window (CkLiquidacao)
    const char* legenda;      // caption of the box
    const char* procedimento; // ATUALIZA_...
    const char* progresso;    // caption of the progress display
    const char* chave;        // PR_SEQGERENCIA.TABELA; "" for the families without a key
    const char* alvo;         // where the number goes
    const char* nomeCli;      // name on the command line (the key, or the procedure's tail)
    bool disponivel;          // built in this version
};
const std::vector<FamiliaSequencia>& CatalogoFamilias();
// The catalogue row of a command-line name or key (case-insensitive); nullptr when unknown.
const FamiliaSequencia* FamiliaPorNome(std::string_view nome);

// A family's pre-check refused and asked for the whole run to end (after its own warning).
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error(kMsgOperacaoAbortada) {}
};

struct FamiliaTabela; // sequences/Comum.h

// References to the window's controls; empty members are simply not used.
struct TTela {
    std::function<void(const std::string&)> lbTravaDiario; // sets the lock label
    std::function<void()> memoLimpar;
    std::function<void(const std::string&)> memoAdd;
    std::function<bool(const std::string& checkBox)> checked; // state of a family's box
};

class TDmAtualiza {
public:
    // `exercicio`: the exercise year in use, four digits.
    TDmAtualiza(db::Connection& conexao, shell::MessagePort& mensagens, std::string exercicio);

    TTela Tela;
    shell::Aguarde Aguarde;
    std::function<bool()> VerificaOpcoes; // unset: true when an available family is checked
    // Seconds a family waits for another workstation's run on the same entity.
    int EsperaTravaSegundos = 10;

    // Run context.
    std::string MesRef, CbEnt, CbMes, IdPessoa, TipoEntidade;
    int CbMes_Index = -1;
    bool CkAbertura = false, CkEncerramento = false;
    int Erros = 0;

    const std::string& Exercicio() const { return exercicio_; }

    // A run for one entity and month. `mes` "05 - Maio ", `entidade` "001 - NOME".
    void _Confirmar(const std::string& mes, const std::string& entidade, bool ckEncerramento, bool ckAbertura,
                    int indexMes);
    // Whether the last run ended with the success message.
    bool UltimaExecucaoOk() const { return ultimaOk_; }

    std::string _PREENCHE_TRAVA(const std::string& cod);
    bool TRAVA_ENTIDADE(const std::string& idpessoa, const std::string& mes, const std::string& ano);

    int RETORNA_SEQ(const std::string& idpessoa, const std::string& ano, const std::string& mes,
                    const std::string& tabela);
    int RETORNA_SEQ(db::Transaction& tr, const std::string& idpessoa, const std::string& ano, const std::string& mes,
                    const std::string& tabela);
    void SEQ_GERENCIA(const std::string& idpessoa, const std::string& ano, int ultseq, const std::string& mes,
                      const std::string& tabela);
    void SEQ_GERENCIA(db::Transaction& tr, const std::string& idpessoa, const std::string& ano, int ultseq,
                      const std::string& mes, const std::string& tabela);
    std::string IDPESSOA_RETORNAR(const std::string& codemp);
    // Runs a statement in a transaction of its own; a SELECT returns its first row.
    std::vector<db::Value> SQL(const std::string& texto);
    void SQL_MEMO(const std::string& sql, const std::string& nome, const std::string& obs);
    // ("LABEL","ATRIBUIR"), ("MEMO","LIMPAR"), ("MEMO","ADD"), ("CHECKBOX","PEGA_CHECKED").
    void GerenciaObjeto(const std::string& tipo, const std::string& op, bool& result, const std::string& valor,
                        const std::string& objeto);
    static std::string Retorna_ContaCMovimento(const std::string& cc, const std::string& conta);

    // Lines of the discount check's report; empty when every discount has its revenue record.
    std::vector<std::string> _VERIFICA_RATEIO_PAGAMENTO_DESCONTO();
    // Title and lines of the help report.
    std::vector<std::string> _Ajuda() const;

    // Families built in this version.
    void ATUALIZA_VIEWLIQ_ORDCRON();
    void ATUALIZA_VIEWLIQ_ORDCRON_AN();
    void ATUALIZA_DIARIOCONTABILIDADE();
    // Recomputes the closing groups of the month inside the journal family's transaction.
    void ATUALIZA_LANCTO_FECHADO(db::Transaction& tr, const std::string& pessoa, const std::string& mes,
                                 const std::string& ano);

    // Families of the accounting module (FamiliasContabil.cpp).
    void ATUALIZA_VIEWLIQQUANT();
    void ATUALIZA_VIEWLIQQUANTEST();
    void ATUALIZA_ESTORNOEMPENHO_ORDCRON();
    void ATUALIZA_DOCUMENTOFISCAL_EST();
    void ATUALIZA_PAGAMENTOS_ORDCRON_2013();
    void ATUALIZA_PAGAMENTOS_ORDCRON_AN2013();
    // Families of the treasury module (FamiliasTesouraria.cpp).
    void ATUALIZA_MOVIMENTODIARIOCAIXA();
    void ATUALIZA_MOVIMENTODIARIOCONTABANCARIA();
    void ATUALIZA_MOVIMENTODIARIOCONTABANCARIAEST();
    void ATUALIZA_MOVIMENTODIARIOCAIXAEST();

    // Runs one catalogue family by number (throws std::invalid_argument for one not built).
    void executarFamilia(int numero);

private:
    // Shared pieces of the counting and stamping families.
    db::Transaction iniciarFamilia();
    void aguarde(const std::string& op, const std::string& msg = "", long n = 0, const std::string& titulo = "");
    void recusar(const std::string& aviso, bool abortar);
    std::string ano() const { return exercicio_; }
    void liquidacao(bool anulacao);
    // The skeleton of the families that rebuild a PR_ table (FamiliasContabil.cpp).
    void familiaTabela(const FamiliaTabela& f);
    // The reversed payments of the daily bank or cash table (FamiliasTesouraria.cpp).
    void estornoMovimentoDiario(bool caixa);

    db::Connection& con_;
    shell::MessagePort& msg_;
    std::string exercicio_;
    bool ultimaOk_ = false;
};

} // namespace voral::sequences
