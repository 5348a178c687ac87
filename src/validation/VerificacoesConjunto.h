#pragma once
// The set rules of TMSG: checks of one entity and period as a whole (module totals against
// the ledger, rows the court's tables require). Like the record rules they only log findings
// and answer true when they logged something.
//
// The court code (IDPESSOA) and every value read from the database reach SQL as bound
// parameters; only the month and the year, checked to be digits, are written into the text.
// A value a rule judges that cannot be read as it should (a text that is not a number, a
// planning annex file without its COD column) becomes a finding instead of ending the check.
#include "db/Dataset.h"
#include "shell/Ports.h"
#include "validation/UMsg.h"

#include <string>
#include <vector>

namespace voral::validation {

class VerificacoesConjunto {
public:
    // `aguarde` receives the progress of the rules ("CRIAR", "TOTAL", "INC", "ZERAR",
    // "DESTRUIR"); may be empty.
    VerificacoesConjunto(TMSG& msg, shell::Aguarde aguarde = {});

    // The work year (CADCLI.MEXER) the ledger comparisons restrict DATAE to.
    std::string exercicio;

    // ---- Planejamento ----
    bool FonteReceita_MSG();
    // The act code of the financial programming, or "" (and a finding) when it is missing.
    std::string ProgramacaoFinanceira_MSG271(const std::string& ano);
    bool ConsolidacaoLOA_MSG(const std::string& idpessoa);                   // 5144
    bool PrevisaoInicialReceita_MSG(const std::string& idpessoa);             // 5149, 5150
    bool PrevisaoAtualizadaReceita_MSG(const std::string& idpessoa);          // 5152, 5153
    bool PrevisaoInicialDespesa_MSG(const std::string& idpessoa);             // 5154
    bool AlteracaoOrcamentaria_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano); // 5160-5162
    bool ProgramacaoFinanceira_MSG(const std::string& idpessoa, const std::string& mes); // 5163, 5166
    bool MovimentoIndicador_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano);
    bool MovimentoPrograma_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano);
    bool MovimentoAcao_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano);
    bool MovimentoAcaoAno_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano); // 5031
    bool MedidaEsperadaObjetivoMilenio_MSG5025();
    bool ProgramaXIndicador_MSG_FECHAMENTO(const std::string& idpessoa, const std::string& mes, const std::string& ano); // 5015
    bool MetasAnuaisLDO_MSG();
    bool ExpansaoDespesaContinuada_MSG();
    bool RenunciaReceitaLDO_MSG();
    // Decrees of the month whose authorising law (the register row of type 1, "Lei") is not in
    // the law and act register.
    bool LeiCreditoAdicionalSemLei_INCONS(const std::string& mes);

    // ---- Cadastrais ----
    bool LeiAto_MSG(const std::string& ano);
    bool CadastroSecretario_MSG();

    // ---- Licitação ----
    bool VencedorLicitacao_INCON(const std::string& idpessoa, const std::string& mes, const std::string& ano);

    // ---- Patrimônio ----
    bool SaldoAnteriorBem_INCONS(const std::string& idpessoa, const std::string& mes); // 5075, 5076
    bool Bem_MSGDETALHE();

    // ---- Contábil ----
    bool MovimentoContabilMensal_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano); // 5107, 5108
    bool Convenio_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano);
    bool Empenho_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano);        // 5174
    bool Liquidacao_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano);     // 5179-5181
    bool EstornoLiquidacao_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano); // 5182
    bool Pagamento_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano);      // 5197, 5198
    // The commitment detail rule over the month's commitments of the entity.
    bool DetalheEmpenho_INCONS(const std::string& idpessoa, const std::string& mes, const std::string& ano);

    // ---- Obras, Tesouraria ----
    bool ResponsabilidadeTecnica_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano); // 5388
    bool ContaBancaria_MSG();

    // A ledger total of the entity (D−C, or C−D when `creditoMenosDebito`), restricted to
    // accounts starting with one of `prefixos`, the work year and, when given, the month
    // ("'03'" or "03"); `extra` is appended to the conditions (fixed text only).
    db::Decimal TotalDiario(const std::string& idpessoa, const std::vector<std::string>& prefixos, bool creditoMenosDebito,
                            const std::string& mes, const std::string& extra = {});
    db::Decimal TotalDiario(const std::string& idpessoa, const std::string& prefixo, bool creditoMenosDebito,
                            const std::string& mes, const std::string& extra = {}) {
        return TotalDiario(idpessoa, std::vector<std::string>{prefixo}, creditoMenosDebito, mes, extra);
    }

    // One comparison of a module total with the ledger, as its message and advice read.
    struct Comparacao {
        std::string arquivo;
        std::string abertura;        // "REGRA 5144: ... \r com o valor "
        std::string conta;           // " do total de (Débitos - Créditos) da conta 5.2.1.1 (...) "
        std::string contasConselho;  // "a conta iniciada com 5.2.1.1"
        std::string passo2;          // second step of the advice
        std::string depoisDoModulo = " é diferente ";
        std::string antesDoDiario = " com o valor ";
        std::string sufixo = {};     // appended to the message
    };
    // Logs the comparison's message when the totals differ as currency values (four places).
    bool comparar(const db::Decimal& modulo, const db::Decimal& diario, const Comparacao& c);

private:
    db::Dataset abrir(const std::string& sql, const std::vector<db::Value>& params = {});
    // A sum read as the first column of the first row; 0 when there is no row or it is null.
    db::Decimal soma(const std::string& sql, const std::vector<db::Value>& params);
    // Loads an annex file of the data folder into `ds`. False when it is missing; a file that
    // cannot be read or has no COD column is logged under `arquivoLog` and answers false too,
    // with `ilegivel` set.
    bool anexoLdo(const std::string& nomeArquivo, const std::string& arquivoLog, db::Dataset& ds, bool& ilegivel);
    // The sequence-missing check of the plan's movement tables, which the sequence update
    // rebuilds month by month and stamps with the month in SEQ_ORDCRO. Logs and answers true
    // when the rule's query `ds` found nothing although the month has movements in the plan
    // (`fonteSql` answers a row when it has; its parameters are `fonteParams`) and `tabela`
    // holds no row of the entity stamped with the month. A month without movements is no
    // finding.
    bool semSequencia(const db::Dataset& ds, const std::string& arquivo, const std::string& movimento,
                      const std::string& tabela, const std::string& idpessoa, const std::string& mes,
                      const std::string& fonteSql, const std::vector<db::Value>& fonteParams);
    // 5181 and 5182: the fiscal documents of each liquidation against its amount.
    bool documentosDaLiquidacao(const std::string& idpessoa, const std::string& mes, const std::string& ano, bool estorno);
    void aguarde(const std::string& op, const std::string& msg = {}, long total = 0);
    void aguardeTitulo(const std::string& op, const std::string& msg, long total, const std::string& titulo);

    TMSG& msg_;
    shell::Aguarde aguarde_;
};

// The month as the rules insert it in SQL text: "'03'" and "03" both give "03"; anything but
// two digits throws std::invalid_argument (Portuguese).
std::string MesSql(const std::string& mes);

// A currency amount as plain text, without thousands separators and without trailing zeros
// after the decimal comma: "1234,5", "-100", "0".
std::string TextoMoeda(const db::Decimal& valor);

} // namespace voral::validation
