#pragma once
// The record rules of TMSG: each judges the record about to be written to a remittance file,
// logs every finding under the file's name and answers true when it logged something. The
// same rules serve a generator's `regras` hook (through LinhaRegistro, RegrasGerador.h) and
// the inconsistency check (through LinhaDataset over the generator's query).
#include "db/Dataset.h"
#include "db/Value.h"
#include "validation/UMsg.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace voral::validation {

// The record a rule reads. A column the record lacks reads as null and is remembered, so that
// the rule reports it as a finding instead of ending the run.
class LinhaRegra {
public:
    virtual ~LinhaRegra() = default;
    // Line of the file the record becomes.
    virtual int numero() const = 0;

    db::Value valor(std::string_view nome) const;
    // A column the record may lack (a lack is not a finding); null then.
    db::Value opcional(std::string_view nome) const {
        db::Value v;
        return ler(nome, v) ? v : db::Value();
    }
    std::string texto(std::string_view nome) const { return valor(nome).asString(); }
    const std::set<std::string>& ausentes() const { return ausentes_; }
    void esquecerAusentes() const { ausentes_.clear(); }

protected:
    // Null and false when the record has no such column.
    virtual bool ler(std::string_view nome, db::Value& saida) const = 0;

private:
    mutable std::set<std::string> ausentes_;
};

// The current row of a dataset; the line is its record number unless given.
class LinhaDataset : public LinhaRegra {
public:
    explicit LinhaDataset(const db::Dataset& ds, int linha = 0) : ds_(ds), linha_(linha) {}
    int numero() const override { return linha_ > 0 ? linha_ : ds_.recNo(); }

protected:
    bool ler(std::string_view nome, db::Value& saida) const override;

private:
    const db::Dataset& ds_;
    int linha_;
};

// Any source of values: a function answering false for a column it lacks.
class LinhaFuncao : public LinhaRegra {
public:
    using Leitor = std::function<bool(std::string_view, db::Value&)>;
    LinhaFuncao(Leitor leitor, int linha) : leitor_(std::move(leitor)), linha_(linha) {}
    int numero() const override { return linha_; }

protected:
    bool ler(std::string_view nome, db::Value& saida) const override { return leitor_(nome, saida); }

private:
    Leitor leitor_;
    int linha_;
};

// Code tables of the court (compared as text).
extern const std::vector<std::string> MEDIDA_TCE;
extern const std::vector<std::string> OBJET_MILENIO_TCE;
extern const std::vector<std::string> TIPOSERIE_TCE;
extern const std::vector<std::string> TIPODOCFINAN_TCE;
extern const std::vector<std::pair<int, int>> CATEG_OBJ_TCE;

// "###,##0.00" as the Portuguese locale prints it: "1.234,56", "-0,50".
std::string FormatarValor(const db::Value& v);

// The expense authorisers read once per run ("SELECT * FROM TABAUTORIZADOR"), indexed on
// PODER;ORGAO;UNIDADE. Loading them once gives the same answers as reading them per record.
class AutorizadoresDespesa {
public:
    explicit AutorizadoresDespesa(db::Dataset autorizadores);
    // The CPF of the unit's authoriser in office on `data` (started on or before it, and not
    // ended before it; the latest start wins when several are). Without a date, or when the
    // rows have no dates, the unit's first authoriser. `foraDoPeriodo` tells a unit whose
    // authorisers were all out of office on that date from a unit without any.
    bool buscar(const std::string& poder, const std::string& orgao, const std::string& unidade,
                const std::optional<db::Date>& data, std::string& cpf, bool& foraDoPeriodo);

private:
    db::Dataset ds_;
};

// Answer of AutorizadorDespesa_MSG: flag "F" and the authoriser's CPF when found, "T" and no
// CPF when the unit has no authoriser.
struct ResultadoAutorizador {
    std::string flag;
    std::string cpf;
};

// The record rules, bound to the log (TMSG) and, for those that search them, to the look-up
// datasets of TDM_TCE.
class RegrasTMSG {
public:
    explicit RegrasTMSG(TMSG& msg) : msg_(msg) {}

    TMSG& Msg() { return msg_; }

    // Cadastros
    bool PessoaAM_MSG(const LinhaRegra& r);
    // `exercicio`: CADCLI.MEXER; `hoje`: the present date (a law dated later fails).
    bool LeiAto_MSG(const LinhaRegra& r, const std::string& tipoEntidade, const std::string& exercicio, const db::Date& hoje);
    bool CadastroSecretario_MSG(const LinhaRegra& r);
    bool ResponsavelModulo_MSG(const LinhaRegra& r);

    // Planejamento
    bool MovimentoAcaoAno_MSG(const LinhaRegra& r);
    bool RiscosFiscaisLDO_MSG(const LinhaRegra& r);
    bool RenunciaReceitaLDO_MSG(const LinhaRegra& r, const db::Value& valor);
    bool PrevisaoInicialDespesa_MSG(const LinhaRegra& r, const std::string& tipoEntidade);
    bool AtoAlteracaoOrcamentaria_MSG(const LinhaRegra& r);
    bool LeiCreditoAdicional_MSG(const LinhaRegra& r);
    bool PlanoDespOrcamentaria_MSG(const LinhaRegra& r);
    bool ConsolidacaoLOA_MSG(const LinhaRegra& r);
    bool PrevisaoAtualizadaReceita_MSG(const LinhaRegra& r);
    bool ProgramacaoFinanceira_MSG(const LinhaRegra& r);

    // Contábil
    bool SaldoExercicioAnteriorContaDeposito_MSG(const LinhaRegra& r);
    bool SaldoExercicioAnteriorRealizavel_MSG(const LinhaRegra& r);
    bool DetalheEmpenho_MSG(const LinhaRegra& r);
    // Logs under `arquivo`; the answer is true when the unit has no authoriser.
    bool AutorizadorDespesa_MSG(const LinhaRegra& r, const std::string& arquivo, AutorizadoresDespesa& autorizadores,
                                ResultadoAutorizador& resultado);
    bool DocumentoFiscalLiquidacao_MSG(const LinhaRegra& r);
    bool EstornoDocumentoFiscalLiquidacao_MSG(const LinhaRegra& r);
    bool LiquidacaoQuantitativaEmpenho_MSG(const LinhaRegra& r);
    bool Liquidacao_MSG(const LinhaRegra& r);
    bool EstornoLiquidacao_MSG(const LinhaRegra& r);
    bool Pagamento_MSG(const LinhaRegra&) { return false; }
    bool MovimentoRealizavel_MSG(const LinhaRegra&) { return false; }
    bool EntidadesContabeis_MSG(const LinhaRegra&) { return false; }
    // `contratoExiste` answers whether CONTRATOS has the code (bound as a parameter).
    bool Divida_MSG(const LinhaRegra& r, const std::function<bool(const std::string&)>& contratoExiste);
    bool Convenio_MSG(const LinhaRegra& r);
    bool ConvenioXFonte_MSG(const LinhaRegra& r);
    bool DepositoRestituivelPassivo_MSG(const LinhaRegra& r);
    bool Diaria_MSG(const LinhaRegra& r);
    bool EmpenhoXContrato_MSG(const LinhaRegra& r);

    // Licitações
    bool SituacaoLicitacao_MSG(const LinhaRegra& r);
    bool LicitacaoXFuncionalProgramatica_MSG(const LinhaRegra& r);
    bool MapaEditalLicitacao_MSG(const LinhaRegra& r);
    bool PublicacaoEditalLicitacao_MSG(const LinhaRegra& r);
    bool PublicacaoEditalLicitacaoMural_MSG(const LinhaRegra& r);
    bool Licitacao_MSG(const LinhaRegra& r);

    // Tesouraria
    bool ContaBancariaCredor_MSG(const LinhaRegra& r);
    bool ResponsavelContaBancaria_MSG(const LinhaRegra& r);
    bool BaixaResponsavelContaBancaria_MSG(const LinhaRegra& r);
    bool Conciliacao_MSG(const LinhaRegra& r);
    bool RegularizacaoMovimentoDiarioContaBancaria_MSG(const LinhaRegra& r, const std::string& tipoEntidade);

    // Contratos
    bool Contrato_MSG(const LinhaRegra& r);
    bool AditivoContrato_MSG(const LinhaRegra& r);
    bool ParteContrato_MSG(const LinhaRegra& r);
    bool PublicacaoContrato_MSG(const LinhaRegra& r);
    bool PublicacaoAditivoContrato_MSG(const LinhaRegra& r);

    // Obras
    bool AssociacaoIntervencaoAnterior_MSG(const LinhaRegra& r);
    bool Intervencao_MSG(const LinhaRegra& r);
    bool Acompanhamento_MSG(const LinhaRegra& r);

    // Patrimônio and vehicles
    // The asset's grouping (TIPO_NATUR, `categoria`, TIPO_DETALHE, TIPO_UTIL) must be a row of
    // the court's table TipoAgrupamentoBem (TDM_TCE::CdsAgrupamentoBem_XML). Codes that are not
    // numbers, and a table that cannot be read, are findings.
    bool Bem_MSG(const LinhaRegra& r, const std::string& categoria);
    bool VeiculoEquipamento_MSG(const LinhaRegra& r);
    bool HodometroHorimetro_MSG(const LinhaRegra& r);

private:
    // Logs one finding; always true, so that checks read `achou |= log(...)`.
    bool log(const std::string& arquivo, const std::string& descricao, const LinhaRegra& r, const std::string& resolver);
    // A record that lacked columns the rule reads: one finding naming them.
    bool ausentes(const std::string& arquivo, const LinhaRegra& r);
    bool docFiscal(const LinhaRegra& r, const std::string& arquivo);

    TMSG& msg_;
};

} // namespace voral::validation
