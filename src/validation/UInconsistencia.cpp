#include "validation/UInconsistencia.h"

#include "validation/UMsg.h"
#include "validation/VerificacoesConjunto.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <functional>
#include <stdexcept>

namespace voral::validation {

const std::vector<ModuloVerificacao>& ModulosVerificacao() {
    static const std::vector<ModuloVerificacao> m = {
        {"PLA", "Módulo Planejamento", "Planejamento"}, {"CAD", "Módulo Cadastro", "Cadastrais"},
        {"LIC", "Módulo Licitação", "Licitação"},       {"PAT", "Módulo Patrimônio", "Patrimônio"},
        {"CON", "Módulo Contábil", "Contábil"},         {"OBR", "Módulo Obras", "Obras"},
        {"TES", "Módulo Tesouraria", "Tesouraria"},
    };
    return m;
}

TInconsistencia::TInconsistencia(TDM_TCE& dmTce, shell::Aguarde aguarde) : dm_(dmTce), aguarde_(std::move(aguarde)) {}

void TInconsistencia::DefinirEntidade(const std::string& numero) {
    std::string n = numero.substr(0, 3);
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    IDPESSOA.clear();
    TIPO.clear();
    if (n.empty() || !std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw std::runtime_error(kMsgSemEntidade);
    entidade = n;
    db::Dataset& emp = dm_.CdsEmpresa();
    if (emp.locate("EMPRESA", {std::stoi(n)})) {
        IDPESSOA = emp.field("CODAUDESP").asString();
        TIPO = emp.field("TIPO").asString();
    }
    if (IDPESSOA.find_first_not_of(' ') == std::string::npos) throw std::runtime_error(kMsgSemCodigoTce);
}

bool TInconsistencia::rodar(const std::string& sigla) {
    TMSG msg(dm_);
    VerificacoesConjunto v(msg, aguarde_);
    v.exercicio = exercicio;
    const bool abertura = mes == "00";
    // The month argument as the window passes it: "01" for the opening, else the quoted month.
    const std::string m = abertura ? "01" : "'" + mes + "'";
    std::vector<std::function<bool()>> regras;
    const auto add = [&](std::function<bool()> f) { regras.push_back(std::move(f)); };
    if (sigla == "PLA") {
        add([&] { return v.FonteReceita_MSG(); });
        if (!abertura) {
            add([&] { return v.ProgramacaoFinanceira_MSG271(exercicio).empty(); });
            add([&] { return v.ConsolidacaoLOA_MSG(IDPESSOA); });
            add([&] { return v.PrevisaoInicialReceita_MSG(IDPESSOA); });
            add([&] { return v.PrevisaoAtualizadaReceita_MSG(IDPESSOA); });
            add([&] { return v.PrevisaoInicialDespesa_MSG(IDPESSOA); });
            add([&] { return v.AlteracaoOrcamentaria_MSG(IDPESSOA, m, exercicio); });
            add([&] { return v.ProgramacaoFinanceira_MSG(IDPESSOA, m); });
            add([&] { return v.LeiCreditoAdicionalSemLei_INCONS(m); });
        }
        if (TIPO == "1") {
            add([&] { return v.MovimentoIndicador_INCONS(IDPESSOA, m, exercicio); });
            add([&] { return v.MovimentoPrograma_MSG(IDPESSOA, m, exercicio); });
            add([&] { return v.MovimentoAcao_MSG(IDPESSOA, m, exercicio); });
            if (abertura) {
                add([&] { return v.MovimentoAcaoAno_INCONS(IDPESSOA, m, exercicio); });
                add([&] { return v.MedidaEsperadaObjetivoMilenio_MSG5025(); });
                add([&] { return v.ProgramaXIndicador_MSG_FECHAMENTO(IDPESSOA, m, exercicio); });
            } else {
                add([&] { return v.MetasAnuaisLDO_MSG(); });
                add([&] { return v.RenunciaReceitaLDO_MSG(); });
                add([&] { return v.ExpansaoDespesaContinuada_MSG(); });
            }
        }
    } else if (sigla == "CAD") {
        if (!abertura) {
            add([&] { return v.LeiAto_MSG(exercicio); });
            add([&] { return v.CadastroSecretario_MSG(); });
        }
    } else if (sigla == "LIC") {
        add([&] { return v.VencedorLicitacao_INCON(IDPESSOA, m, exercicio); });
    } else if (sigla == "PAT") {
        const auto ano = std::atoi(exercicio.c_str());
        if (ano > 2013) add([&] { return v.SaldoAnteriorBem_INCONS(IDPESSOA, m); });
        add([&] { return v.Bem_MSGDETALHE(); });
    } else if (sigla == "CON") {
        if (abertura) {
            add([&] { return v.MovimentoContabilMensal_INCONS(IDPESSOA, m, exercicio); });
        } else {
            add([&] { return v.Convenio_INCONS(IDPESSOA, m, exercicio); });
            add([&] { return v.Empenho_MSG(IDPESSOA, m, exercicio); });
            add([&] { return v.DetalheEmpenho_INCONS(IDPESSOA, m, exercicio); });
            add([&] { return v.Liquidacao_MSG(IDPESSOA, m, exercicio); });
            add([&] { return v.EstornoLiquidacao_MSG(IDPESSOA, m, exercicio); });
            add([&] { return v.Pagamento_MSG(IDPESSOA, m, exercicio); });
        }
    } else if (sigla == "OBR") {
        add([&] { return v.ResponsabilidadeTecnica_MSG(IDPESSOA, m, exercicio); });
    } else if (sigla == "TES") {
        add([&] { return v.ContaBancaria_MSG(); });
    }
    bool achou = false;
    for (auto& r : regras) {
        dm_._ProcessarMensagens();
        if (Cancelar) return achou;
        achou |= r();
    }
    return achou;
}

std::vector<ResultadoModulo> TInconsistencia::Verificar(const std::vector<std::string>& siglas) {
    if (exercicio.empty()) exercicio = dm_.MEXER;
    dm_.AbrirLeiAto();
    dm_.CdsLeiAto().setIndexFields("KOVA_CODIGO;TB");
    Cancelar = false;
    std::vector<ResultadoModulo> r;
    for (const auto& mod : ModulosVerificacao()) {
        const bool escolhido = std::any_of(siglas.begin(), siglas.end(), [&](const std::string& s) {
            std::string u = s;
            std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            return u == mod.sigla;
        });
        if (!escolhido || Cancelar) continue;
        dm_.ReiniciarLog();
        const bool erros = rodar(mod.sigla);
        if (Cancelar) break;
        ResultadoModulo res{mod.sigla, mod.legenda, erros, dm_.CdsLogErros().recordCount()};
        SalvarLogModulo(dm_, mod.sigla);
        if (AoConcluirModulo) AoConcluirModulo(res, dm_.CdsLogErros());
        r.push_back(res);
    }
    return r;
}

} // namespace voral::validation
