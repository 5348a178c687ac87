#pragma once
// The management of the last numbers kept in PR_SEQGERENCIA: the thirteen month rows of each
// managed key, the refresh that fills months still at 0 from the numbers the base already
// holds (up to the entity's lock), and the user's corrections under the sequence lock.
//
// The refresh writes straight to PR_SEQGERENCIA inside one transaction, and only where the
// stored number is still 0: a number typed by the user, or written by the sequence update
// meanwhile, is never overwritten, and a failed refresh leaves the table as it was.
#include "db/Dataset.h"
#include "db/Firebird.h"
#include "shell/Ports.h"

#include <string>
#include <vector>

namespace voral::sequences {

inline constexpr const char* kMsgErroGravarRegistro = "Erro ao Gravar o Registro!";
inline constexpr const char* kMsgSalvoSucessoSeq = "Salvo com sucesso!";
inline constexpr const char* kTituloSeqGerencia = "GERENCIAR NÚMERO SEQUENCIAL ARMAZENADO NO SIM-AM";
inline constexpr const char* kTituloGerenciador = "GERENCIADOR DE SEQUÊNCIAS DO SIM AM.";
inline constexpr const char* kDicaSbSeq =
    "Gerencie o último número sequencial de um determinado arquivo armazenado no SIM-AM.\rCaso o último número de "
    "sequência da base seja diferente do SIM-AM, informe o número do site para o mês correspondente.";
inline constexpr const char* kMsgUltSeqInvalido =
    "Informe em \"Último Seq.\" um número inteiro de 0 a 2147483647.";

// The 26 keys the management keeps, in the order of its list.
const std::vector<std::string>& ChavesGerenciadas();
// The same keys in the order the first refresh runs them.
const std::vector<std::string>& OrdemAtualizacao();

// Where the refresh of a key reads the numbers the base already holds.
struct FonteChave {
    const char* chave;        // PR_SEQGERENCIA.TABELA
    const char* procedimento; // name of the key's refresh
    const char* tabela;       // "" for the keys numbered in the accounting tables themselves
    const char* coluna;       // the number
    bool mesDeDtlan;          // month taken from DTLAN instead of MES
    bool travaPorDtlan;       // lock limit written on the month of DTLAN instead of MES
    const char* colunaAno;    // ANO, or EXERC
};
// The source of a managed key; nullptr for any other text.
const FonteChave* FonteDaChave(const std::string& chave);

struct LinhaSeqGerencia {
    std::string tabela, mes;
    long long ultseq = 0;
};

class TDmSeqGerencia {
public:
    TDmSeqGerencia(db::Connection& conexao, shell::MessagePort& mensagens);

    // The selected entity's court code, the exercise year and the first-refresh flag.
    std::string IdPessoa;
    std::string Ano;
    bool PrimeiraAtualizacao = false;

    // PR_SEQGERENCIA read whole (shown ordered by MES); the entities (NomeEnt, IdPessoa,
    // Empresa, CGC, TipoEnt); the managed keys (Tabela, IdPessoa), ordered by TABELA.
    db::Dataset CdsSeq;
    db::Dataset CdsEnt;
    db::Dataset CdsTabela;

    // The creation of the window past its controls: the year and CNPJ of CADCLI, the entity
    // list, the main entity (its CNPJ equals CADCLI's; the first entity when none does), the
    // key list, PR_SEQGERENCIA, the first refresh and the filter. Returns false, after the
    // box, when an entity has no court code (the list keeps the entities read before it).
    bool Iniciar();

    void Preenche_Tabelas();
    // Ensures the thirteen month rows "00".."12" of a key, with ULTSEQ 0.
    void SEQ_GERENCIA(const std::string& idpessoa, const std::string& ano, const std::string& tabela);
    void SEQ_GERENCIA(db::Transaction& tr, const std::string& idpessoa, const std::string& ano,
                      const std::string& tabela);

    // The key of the current CdsTabela row ("" when none).
    std::string TabelaSelecionada() const;
    // The current CdsEnt row became the selected entity: its code, then the filter.
    void EntidadeSelecionada();
    // The lock label of the selected entity (PREENCHE_TRAVA).
    std::string PREENCHE_TRAVA() const;
    // The entity's lock month "01".."12"; "" without a lock.
    std::string MesTrava() const;

    // "&Atualizar Dados": rows of earlier exercises deleted (all entities); on the first
    // refresh every key (those already holding 12 rows or more are left alone), afterwards
    // only `tabela`; the first-refresh flag cleared; PR_SEQGERENCIA read again. On a database
    // error everything is rolled back with "Erro ao Gravar o Registro!" and false returned.
    bool Atualizar(const std::string& tabela);
    // The same for the given keys, none left alone (the command line's refresh).
    bool AtualizarChaves(const std::vector<std::string>& chaves);

    // "Pesquisar": CdsSeq shows the selected entity's rows of the selected key.
    void Filtrar();

    // The typed "Último Seq." of the current CdsSeq row. Refused with a message when it is
    // not a number from 0 to 2147483647, and with the lock's warning when the stored number
    // is not 0 and the month is locked. Returns whether the value was taken.
    bool EditarUltSeq(const std::string& texto);
    // "&Salvar": every pending change in one transaction; a row changed meanwhile by someone
    // else counts as an error. Errors roll everything back with "Erro ao Gravar o
    // Registro!", otherwise "Salvo com sucesso!". Then Cancelar. Returns whether it saved.
    bool Salvar();
    // "Cancela&r": PR_SEQGERENCIA read again; unsaved edits are dropped.
    void Cancelar();

    // Rows of the entity and year, ordered by key and month.
    std::vector<LinhaSeqGerencia> Listar();
    // Sets a month's last number at once, with the rule of EditarUltSeq. Throws
    // std::invalid_argument for an unmanaged key, a month outside "00".."12" or a number out
    // of range. Returns whether it was saved.
    bool Corrigir(const std::string& tabela, const std::string& mes, long long ultseq);

    // Errors of the last apply.
    int Erros = 0;

private:
    void abrirSeq();
    bool atualizar(const std::vector<std::string>& chaves, bool deixarCompletas);
    void atualizarChave(db::Transaction& tr, const std::string& chave, bool deixarCompleta,
                        const std::string& mesTrava);
    bool travado(const db::Value& idpessoa, const std::string& ano, const std::string& mes,
                 const std::string& tabela);

    db::Connection& con_;
    shell::MessagePort& msg_;
};

} // namespace voral::sequences
