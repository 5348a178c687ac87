#pragma once
// The sequence update engine: gap-free chronological numbers per entity, year, month and
// family, continued across months through PR_SEQGERENCIA.
//
// The families are entries of the registry (sequences/Registro.h); a run takes the chosen ones
// as a set of numbers and runs them in the order of their numbers. Every family runs in one
// transaction of its own: its deletions, its writes and its PR_SEQGERENCIA rows are committed
// together before the next family starts, and an error rolls the whole family back, so no
// month is ever left half renumbered. At its start a family takes a row lock on the entity's
// TABEMPRESA rows with a short lock timeout, so that a second workstation numbering the same
// entity waits and then fails cleanly instead of handing out repeated numbers.
//
// Numbering a month again also numbers again, in the same transaction and in order, every
// later month the family had already numbered: the table families rebuild from the month on,
// and the numbers of the later months must go on from the month's new last number, so nothing
// numbered disappears and PR_SEQGERENCIA stays right for every month.
#include "db/Firebird.h"
#include "db/Value.h"
#include "sequences/Registro.h"
#include "shell/Ports.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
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

// A family's pre-check refused and asked for the whole run to end; `motivo` is its warning,
// which the run's end shows in one box with the error message.
class EAbort : public std::runtime_error {
public:
    explicit EAbort(std::string motivo = {}) : std::runtime_error(kMsgOperacaoAbortada), motivo_(std::move(motivo)) {}
    const std::string& motivo() const { return motivo_; }

private:
    std::string motivo_;
};

inline constexpr const char* kMsgAtualizacaoInterrompida =
    "Atualização interrompida pelo usuário.\rA família que estava em andamento foi desfeita; as famílias já "
    "concluídas foram gravadas.";

// The user stopped the run (TDmAtualiza::Parar); the family in progress is rolled back.
class Interrompida : public std::runtime_error {
public:
    Interrompida() : std::runtime_error(kMsgAtualizacaoInterrompida) {}
};

// References to the window's label and memo; empty members are simply not used.
struct TTela {
    std::function<void(const std::string&)> lbTravaDiario; // sets the lock label
    std::function<void()> memoLimpar;
    std::function<void(const std::string&)> memoAdd;
};

// What one family did for one month of a run.
struct ResultadoFamilia {
    int numero;
    std::string mes;  // "00" opening, "01".."12", "13" closing
    long linhas;      // rows numbered
    double segundos;  // wall time of the month's numbering
};

struct FamiliaTabela; // sequences/Comum.h

class TDmAtualiza {
public:
    // `exercicio`: the exercise year in use, four digits.
    TDmAtualiza(db::Connection& conexao, shell::MessagePort& mensagens, std::string exercicio);

    TTela Tela;
    shell::Aguarde Aguarde;
    // Seconds a family waits for another workstation's run on the same entity.
    int EsperaTravaSegundos = 10;

    // Run context.
    std::string MesRef, CbEnt, CbMes, IdPessoa, TipoEntidade;
    int CbMes_Index = -1;
    bool CkAbertura = false, CkEncerramento = false;
    int Erros = 0;
    // Set (by the window's stop button, during the run's message processing) to end the run at
    // the next record: the family in progress is rolled back, the ones finished stay.
    bool Parar = false;
    // Families of the run: how many, and the number of the one running (1 = first).
    int TotalFamilias = 0, FamiliaCorrente = 0;
    // Each family and month numbered by the last run, in the order they ran.
    std::vector<ResultadoFamilia> Resultados;

    const std::string& Exercicio() const { return exercicio_; }
    // The family being run (its registry entry); nullptr between families.
    const Familia* FamiliaAtual() const { return atual_; }

    // A run for one entity and month of the chosen families (registry numbers; those not built
    // are ignored). `mes` "05 - Maio ", `entidade` "001 - NOME".
    void _Confirmar(const std::string& mes, const std::string& entidade, bool ckEncerramento, bool ckAbertura,
                    int indexMes, const std::set<int>& familias);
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
    // ("LABEL","ATRIBUIR") and ("MEMO","LIMPAR"/"ADD"); any other pair does nothing.
    void GerenciaObjeto(const std::string& tipo, const std::string& op, const std::string& valor);
    static std::string Retorna_ContaCMovimento(const std::string& cc, const std::string& conta);

    // Lines of the discount check's report; empty when every discount has its revenue record.
    std::vector<std::string> _VERIFICA_RATEIO_PAGAMENTO_DESCONTO();
    // Title and lines of the help report.
    std::vector<std::string> _Ajuda() const;

    // Recomputes the closing groups of the month inside the journal family's transaction.
    void ATUALIZA_LANCTO_FECHADO(db::Transaction& tr, const std::string& pessoa, const std::string& mes,
                                 const std::string& ano);

    // Runs one family with the current context, its later numbered months included (throws
    // std::invalid_argument for a family not built).
    void executarFamilia(int numero);

    // For the families' code: the progress display, and the skeleton of the families that
    // rebuild a PR_ table (sequences/Comum.h).
    void progresso(const std::string& op, const std::string& msg = "", long n = 0, const std::string& titulo = "");
    long numerarTabela(db::Transaction& tr, const FamiliaTabela& f);

private:
    std::string ano() const { return exercicio_; }
    db::Transaction iniciarFamilia();
    void recusar(const std::string& aviso, bool abortar);
    void executar(const Familia& f);
    // The months after the run's that `f` had numbered, as month codes ("00".."13").
    std::vector<std::string> mesesPosteriores(db::Transaction& tr, const Familia& f, const std::string& codigo);

    db::Connection& con_;
    shell::MessagePort& msg_;
    std::string exercicio_;
    bool ultimaOk_ = false;
    const Familia* atual_ = nullptr;
};

} // namespace voral::sequences
