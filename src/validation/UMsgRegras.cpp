#include "validation/UMsgRegras.h"

#include "shell/Funcoes.h"
#include "shell/Texto.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <optional>

namespace voral::validation {

namespace {

const std::string CR = "\r";

using texto::aparar;

using texto::caracteres;

using texto::inteiro;

bool inteiroEm(const LinhaRegra& r, std::string_view col, std::initializer_list<long long> conj) {
    const db::Value v = r.valor(col);
    std::optional<long long> n;
    if (v.type() == db::Value::Type::Integer) n = v.asInt();
    else n = inteiro(v.asString());
    return n && std::find(conj.begin(), conj.end(), *n) != conj.end();
}

bool emTabela(const std::string& v, const std::vector<std::string>& tabela) {
    return std::find(tabela.begin(), tabela.end(), v) != tabela.end();
}

bool vazio(const LinhaRegra& r, std::string_view col) { return aparar(r.texto(col)).empty(); }
bool vazioBruto(const LinhaRegra& r, std::string_view col) { return r.texto(col).empty(); }

// A number below zero; an empty or non-numeric text is not negative.
bool negativo(const LinhaRegra& r, std::string_view col) {
    const db::Value v = r.valor(col);
    if (v.isNumeric()) return v.asDecimal().isNegative();
    const auto d = db::Decimal::parse(aparar(v.asString()));
    return d && d->isNegative();
}

std::optional<db::Date> data(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.type() == db::Value::Type::Date) return v.asDate();
    if (v.type() == db::Value::Type::Timestamp) return v.asTimestamp()->date;
    return db::Date::parse(aparar(v.asString()));
}

bool dataVazia(const LinhaRegra& r, std::string_view col) {
    const std::string t = aparar(r.texto(col));
    return t.empty() || t == "/  /";
}

} // namespace

const std::vector<std::string> MEDIDA_TCE = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "999"};
const std::vector<std::string> OBJET_MILENIO_TCE = {"1", "2", "3", "4", "5", "6", "7", "8"};
const std::vector<std::string> TIPOSERIE_TCE = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "99"};
const std::vector<std::string> TIPODOCFINAN_TCE = {"1", "2", "3", "5", "6", "7", "8", "9", "10", "11", "13", "14", "15"};
const std::vector<std::pair<int, int>> CATEG_OBJ_TCE = {
    {1, 1},  {1, 2},  {1, 3},  {1, 4},  {1, 5},  {1, 6},  {1, 7},  {1, 24}, {1, 26}, {2, 8},  {2, 9},  {3, 10}, {3, 11}, {3, 12},
    {3, 13}, {3, 14}, {4, 15}, {4, 16}, {4, 17}, {4, 18}, {4, 19}, {4, 20}, {4, 21}, {4, 22}, {4, 23}, {4, 25}, {999, 99999}};

db::Value LinhaRegra::valor(std::string_view nome) const {
    db::Value v;
    if (!ler(nome, v)) {
        std::string n(nome);
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        ausentes_.insert(n);
        return db::Value();
    }
    return v;
}

bool LinhaDataset::ler(std::string_view nome, db::Value& saida) const {
    if (!ds_.hasField(nome)) return false;
    saida = ds_.field(nome);
    return true;
}

std::string FormatarValor(const db::Value& v) {
    db::Decimal d = v.isText() ? db::Decimal::parse(aparar(v.asString())).value_or(db::Decimal()) : v.asDecimal();
    d = d.rounded(2);
    std::string t = d.abs().toString(); // "1234.56"
    const auto ponto = t.find('.');
    std::string inteira = t.substr(0, ponto), dec = ponto == std::string::npos ? "00" : t.substr(ponto + 1);
    std::string agrupada;
    for (std::size_t i = 0; i < inteira.size(); ++i) {
        if (i > 0 && (inteira.size() - i) % 3 == 0) agrupada += '.';
        agrupada += inteira[i];
    }
    return (d.isNegative() ? "-" : "") + agrupada + "," + dec;
}

AutorizadoresDespesa::AutorizadoresDespesa(db::Dataset autorizadores) : ds_(std::move(autorizadores)) {
    ds_.setIndexFields("PODER;ORGAO;UNIDADE");
}

bool AutorizadoresDespesa::buscar(const std::string& poder, const std::string& orgao, const std::string& unidade,
                                  const std::optional<db::Date>& data, std::string& cpf, bool& foraDoPeriodo) {
    foraDoPeriodo = false;
    if (!ds_.findKey({poder, orgao, unidade})) return false;
    if (!data || !ds_.hasField("DTINI")) {
        cpf = ds_.field("CPF").asString();
        return true;
    }
    // The unit's rows follow each other in the index: the one in office on the date.
    std::optional<db::Date> melhorInicio;
    bool achou = false;
    for (; !ds_.eof(); ds_.next()) {
        if (ds_.field("PODER").asString() != poder || ds_.field("ORGAO").asString() != orgao ||
            ds_.field("UNIDADE").asString() != unidade)
            break;
        const db::Value ini = ds_.field("DTINI"), fim = ds_.field("DTFIM");
        const std::optional<db::Date> inicio = ini.isNull() ? std::nullopt : std::optional<db::Date>(ini.asDate());
        if (inicio && *data < *inicio) continue;
        if (!fim.isNull() && fim.asDate() < *data) continue;
        if (achou && (!inicio || (melhorInicio && *inicio <= *melhorInicio))) continue;
        achou = true;
        melhorInicio = inicio;
        cpf = ds_.field("CPF").asString();
    }
    foraDoPeriodo = !achou;
    return achou;
}

bool RegrasTMSG::log(const std::string& arquivo, const std::string& descricao, const LinhaRegra& r,
                     const std::string& resolver) {
    msg_.Log(arquivo, descricao, r.numero(), resolver);
    return true;
}

bool RegrasTMSG::ausentes(const std::string& arquivo, const LinhaRegra& r) {
    if (r.ausentes().empty()) return false;
    std::string lista;
    for (const auto& c : r.ausentes()) lista += (lista.empty() ? "" : ", ") + c;
    r.esquecerAusentes();
    return log(arquivo, "O registro não traz a(s) coluna(s) " + lista + " que a validação do arquivo exige.", r,
               "Informe o suporte: a consulta do arquivo " + arquivo + " não fornece a(s) coluna(s) " + lista + ".");
}

// ---- Cadastros -----------------------------------------------------------------------------

bool RegrasTMSG::PessoaAM_MSG(const LinhaRegra& r) {
    const std::string A = "PessoaAM";
    bool achou = false;
    const std::string doc = r.texto("DOC"), nome = r.texto("NOME"), tipo = r.texto("TIPODOC");
    if (aparar(doc).empty())
        achou |= log(A, "CPF/CNPJ não informado.", r, "MÓDULO VORAL - CADASTRO PESSOAAM\r (NOME: " + nome + ")");
    if (doc.empty()) return ausentes(A, r) || achou;
    if (tipo == "3" && (caracteres(doc) != 14 || !shell::cgc(doc)))
        achou |= log(A, "CNPJ Inválido.", r, "MÓDULO VORAL - CADASTRO PESSOAAM\r (CNPJ Nº: " + doc + " NOME: " + nome + ")");
    else if (tipo == "2" && (caracteres(doc) != 11 || !shell::cpf(doc)))
        achou |= log(A, "CPF Inválido.", r, "MÓDULO VORAL - CADASTRO PESSOAAM\r (CPF Nº: " + doc + " NOME: " + nome + ")");
    if (aparar(nome).empty())
        achou |= log(A, "Nome não informado.", r, "MÓDULO VORAL - CADASTRO PESSOAAM\r (CPF/CNPJ Nº: " + doc + ")");
    const std::string adv = "MÓDULO VORAL - CADASTRO PESSOAAM\r (NOME: " + nome + CR + " CPF/CNPJ Nº: " + doc + ")";
    if (vazio(r, "ENDERECO")) achou |= log(A, "Endereço não informado.", r, adv);
    if (vazio(r, "CEP")) achou |= log(A, "CEP não informado.", r, adv);
    if (vazio(r, "UF")) achou |= log(A, "UF não informado.", r, adv);
    if (caracteres(aparar(r.texto("IBGE"))) < 7) achou |= log(A, "IBGE não informado corretamente.", r, adv);
    if (aparar(tipo).empty()) achou |= log(A, "Tipo de Documento não informado.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::LeiAto_MSG(const LinhaRegra& r, const std::string& tipoEntidade, const std::string& exercicio,
                            const db::Date& hoje) {
    const std::string A = "LeiAto";
    bool achou = false;
    const std::string escopo = aparar(r.texto("ESCOPO")), cod = r.texto("COD"), lei = r.texto("LEI");
    const auto esc = inteiro(escopo);
    std::string tela;
    if (esc && *esc >= 11 && *esc <= 15) tela = " MÓDULO COMPRAS - CADASTRO DE COMISSÃO ";
    else if (esc == 62) tela = " MÓDULO CONTAS - CADASTRO DE AUTORIZADOR DE DESPESA ";
    else if (esc == 3) tela = " MÓDULO CONTAS - CADASTRO DE LEI DO ORÇAMENTO ";
    else if (esc == 1 || esc == 2) tela = " MÓDULO PPA - CADASTRO DE LEI DO PPA E LDO ";
    else if (esc == 21) tela = " MÓDULO CONTAS - CADASTRO DE SUPLEMENTAÇÃO ";
    else if (esc == 4 || esc == 5) tela = " MÓDULOS VORAL/PPA - CADASTRO DE LEIS DIVERSAS ";
    const std::string adv = tela + " (CÓDIGO Nº " + cod + " LEI Nº " + lei + ")";
    const db::Value dtlei = r.valor("DTLEI");
    const auto d = data(dtlei);
    if (d && *d > hoje) achou |= log(A, "ERRO 691: A data da lei é maior que a data atual.", r, adv);
    if (dtlei.asString().empty()) achou |= log(A, "A data da lei não pode ser vazia.", r, adv);
    if (lei.empty()) achou |= log(A, "O número da Lei não pode ser vazio.", r, adv);
    const auto ano = inteiro(r.texto("ANO_APLIC"));
    const auto exerc = inteiro(exercicio);
    const bool foraDoPlano = !ano || !exerc || *exerc != *ano + 3;
    if (escopo == "1" && foraDoPlano)
        achou |= log(A, "ERRO 692: Ano inicial de aplicação diferente do primeiro ano do plano para o respectivo quadriênio ", r,
                     " MÓDULO PPA - CADASTRO DE LEIS DO PPA (CÓDIGO Nº " + cod + " LEI Nº " + lei + ")");
    if ((escopo == "4" || escopo == "5") && foraDoPlano)
        achou |= log(A, "ERRO 694/695: Ano inicial de aplicação diferente do primeiro ano do plano para o respectivo quadriênio ",
                     r, " MÓDULOS VORAL/PPA - CADASTRO DE LEIS DIVERSAS (CÓDIGO Nº " + cod + " LEI Nº " + lei + ")");
    if (!escopo.empty() && (esc == 1 || esc == 2 || esc == 4 || esc == 5) && tipoEntidade != "1")
        achou |= log(A, "ERRO 1487: O escopo da lei é 1,2,4 ou 5, portanto, aplica-se somente a prefeitura ", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::CadastroSecretario_MSG(const LinhaRegra& r) {
    const std::string A = "CadastroSecretario";
    bool achou = false;
    if (vazioBruto(r, "DTINI"))
        achou |= log(A, "A de Início de Vínculo não pode ser vazia.", r,
                     " MÓDULO CONTAS - CADASTRO DE AUTORIZADOR DE DESPESA (CPF Nº " + r.texto("CPF") + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::ResponsavelModulo_MSG(const LinhaRegra& r) {
    const std::string A = "ResponsavelModulo";
    bool achou = false;
    const std::string adv = "MÓDULO VORAL - CADASTRO DE ENTIDADES \r (ENTIDADE Nº " + r.texto("EMPRESA") + ")";
    if (vazio(r, "DTINI")) achou |= log(A, "Data de início de mandato do Contador não informada.", r, adv);
    if (vazio(r, "CPF")) achou |= log(A, "CPF do Contador não informado.", r, adv);
    return ausentes(A, r) || achou;
}

// ---- Planejamento --------------------------------------------------------------------------

bool RegrasTMSG::MovimentoAcaoAno_MSG(const LinhaRegra& r) {
    const std::string A = "MovimentoAcaoAno";
    bool achou = false;
    const std::string codlei = r.texto("CODLEI"), codacao = r.texto("CODACAO");
    if (negativo(r, "METAFISICA"))
        achou |= log(A, "ERRO 68: A Meta Física apresenta valor negativo ", r,
                     "MÓDULO PPA - CADASTRO DE PROGRAMAS E AÇÕES DO PPA \r(CÓDIGO LEI Nº " + codlei + ", AÇÃO Nº " + codacao +
                         ", COM VALOR DA META FÍSICA " + r.texto("META") + " )");
    if (negativo(r, "RECURSO"))
        achou |= log(A, "ERRO 69: O código do Objetivo do Milênio não existe na Tabela padrão TCE ObjetivoMilenio", r,
                     "MÓDULO PPA - CADASTRO DE PROGRAMAS E AÇÕES DO PPA \r(CÓDIGO LEI Nº " + codlei + ", AÇÃO Nº " + codacao +
                         ", COM VALOR DE RECURSO " + r.texto("RECURSO") + " )");
    if (r.texto("TIPOMOV") == "1" && vazio(r, "JUSTIFICA"))
        achou |= log(A, "ERRO 71: Não foi informado a justificativa na lei do programa. ", r,
                     "CADASTRO DE LEI DO PPA/LDO (CÓDIGO LEI Nº " + codlei + ", AÇÃO Nº " + codacao + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::RiscosFiscaisLDO_MSG(const LinhaRegra& r) {
    bool achou = false;
    const std::string desc2 = r.texto("DESC2");
    if (!inteiroEm(r, "TIPO", {1, 2, 3, 4, 5, 6, 7, 8, 9, 99}))
        achou |= log("RiscosFiscaisLDO",
                     "ERRO 141: O Tipo de Risco Fiscal não foi informado ou não existe na tabela padrão do TCE RiscoFiscal. ", r,
                     "MÓDULO PPA - CADASTRO DE ANEXOS (PREVIDÊNCIA " + desc2 + ")");
    const auto adv = [&](const char* col) {
        return "MÓDULO PPA - CADASTRO DE ANEXOS DA LDO (PREVIDÊNCIA " + desc2 + " COM VALOR " + FormatarValor(r.valor(col)) + ")";
    };
    if (negativo(r, "VANO1"))
        achou |= log("MovimentoAcaoAno", "ERRO 143: O valor estimado do Risco Fiscal apresenta valor negativo ", r, adv("VANO1"));
    if (negativo(r, "VANO2"))
        achou |= log("MovimentoAcaoAno", "ERRO 144: O valor estimado da Previdência apresenta valor negativo ", r, adv("VANO2"));
    return ausentes("RiscosFiscaisLDO", r) || achou;
}

bool RegrasTMSG::RenunciaReceitaLDO_MSG(const LinhaRegra& r, const db::Value& valor) {
    const std::string A = "RenunciaReceitaLDO";
    bool achou = false;
    const bool neg = valor.isNumeric() ? valor.asDecimal().isNegative()
                                       : db::Decimal::parse(aparar(valor.asString())).value_or(db::Decimal()).isNegative();
    if (neg)
        achou |= log(A, "ERRO 152: O valor da Renúncia apresenta valor negativo ", r,
                     "MÓDULO PPA - CADASTRO DE ANEXOS DA LDO (RENÚNCIA " + r.texto("COD") + " COM VALOR " + FormatarValor(valor) +
                         ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::PrevisaoInicialDespesa_MSG(const LinhaRegra& r, const std::string&) {
    const std::string A = "PrevisaoInicialDespesa";
    bool achou = false;
    if (vazio(r, "FONTE")) {
        const auto N = [&](const char* c, int w) { return TDM_TCE::Ret("N", r.valor(c), w); };
        achou |= log(A, "CAMPO VINCODIGO (CÓDIGO FONTE DE RECURSO) NÃO PODE SER VAZIO", r,
                     "MÓDULO CONTAS - CADASTRO DE FICHAS DE DESPESA \r (CÓDIGO ÓRGÃO/UNIDADE: " + N("Orgao", 2) +
                         N("Unidade", 3) + " CATEGORIA TCE Nº " + N("CATEGORIA", 1) + "." + N("GRUPO", 1) + "." +
                         N("MODALIDADE", 2) + "." + N("ELEMENTO", 2) + "." + N("DESDOBRO", 2) + "." + N("DETALHE", 2) +
                         " e Funcional Nº " + N("Funcao", 2) + N("Subfuncao", 3) + N("Programa", 4) + N("Projativ", 4) + ")");
    }
    return ausentes(A, r) || achou;
}

namespace {
struct NumerosCredito {
    const char* arquivo;
    const char* e1; // tipo do recurso
    const char* e2; // combinação
    const char* e3; // tipo do crédito
};
} // namespace

static bool creditoAdicional(TMSG& msg, const LinhaRegra& r, const NumerosCredito& n) {
    bool achou = false;
    const std::string adv = "MÓDULO CONTAS - CADASTRO DE SUPLEMENTAÇÃO (DECRETO Nº " + r.texto("DECRETO") + ")";
    const auto lg = [&](const std::string& d) {
        msg.Log(n.arquivo, d, r.numero(), adv);
        achou = true;
    };
    const std::string T = "\rTabela padrão TCE TipoRecursoCreditoAdicional";
    if (!inteiroEm(r, "TIPORECURSO", {1, 2, 3, 4, 5, 9}))
        lg(std::string(n.e1) + ": Tipo do Recurso de Crédito Adicional não existe." + T);
    if (inteiroEm(r, "TIPOCREDITO", {3, 4, 5}) && aparar(r.texto("TIPORECURSO")) != "1")
        lg(std::string(n.e2) +
           ": O Tipo de Crédito Adicional é 3,4 ou 5, portanto, o Tipo do Recurso do Crédito Adicional não pode ser <> 1" + T);
    if (!inteiroEm(r, "TIPOCREDITO", {1, 2, 3, 4, 5, 6}))
        lg(std::string(n.e3) + ": Tipo de Crédito Adicional não existe na tabela padrão do TCE" + T);
    return achou;
}

bool RegrasTMSG::AtoAlteracaoOrcamentaria_MSG(const LinhaRegra& r) {
    const bool a = creditoAdicional(msg_, r, {"AtoAlteracaoOrcamentaria", "ERRO 249", "ERRO 1469", "ERRO 248"});
    return ausentes("AtoAlteracaoOrcamentaria", r) || a;
}

bool RegrasTMSG::LeiCreditoAdicional_MSG(const LinhaRegra& r) {
    const bool a = creditoAdicional(msg_, r, {"LeiCreditoAdicional", "ERRO 244", "ERRO 1468", "ERRO 243"});
    return ausentes("LeiCreditoAdicional", r) || a;
}

bool RegrasTMSG::PlanoDespOrcamentaria_MSG(const LinhaRegra& r) {
    const std::string A = "PlanoDespOrcamentaria";
    bool achou = false;
    const std::string t = r.texto("TIPO_CAT");
    if (t != "A" && t != "S")
        achou |= log(A, "ERRO 180: Categoria Econômica com tipo definido diferente de 'A' ou 'S'.", r,
                     "MÓDULO CONTAS - CADASTRO DE PLANO DE DESPESA \r (CATEGORIA TCE Nº " + r.texto("CATECSUB") + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::ConsolidacaoLOA_MSG(const LinhaRegra& r) {
    const std::string A = "ConsolidacaoLOA";
    bool achou = false;
    if (negativo(r, "TOTAL")) {
        const std::string oper = aparar(r.texto("OPER"));
        const std::string tela = (oper == "3" || oper == "4") ? " CRONOGRAMA DE TRANSFERÊNCIA "
                                 : oper == "2"               ? " MANUTENÇÃO DE FICHA DA DESPESA "
                                                             : " MANUTENÇÃO DE FICHA DA RECEITA ";
        achou |= log(A, "ERRO 161: Valor da operação não pode ser negativo", r, "MÓDULO CONTAS - " + tela);
    }
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::PrevisaoAtualizadaReceita_MSG(const LinhaRegra& r) {
    const std::string A = "PrevisaoAtualizadaReceita";
    bool achou = false;
    if (!inteiroEm(r, "TIPO_TCE", {1, 2, 3, 4}))
        achou |= log(A,
                     "Erro 197: O código do Tipo de Atualização deve ser 1,2,3 ou 4 da tabela padrão do TCE "
                     "TipoAtualizacaoOrcamentaria.",
                     r,
                     "MÓDULO CONTAS - CADASTRO DE ALTERAÇÃO DE PREVISÃO DE RECEITA \r (RECEITA TCE Nº " + r.texto("CODRE") +
                         " COM TIPO DE ATUALIZAÇÃO Nº " + r.texto("TIPO_TCE") + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::ProgramacaoFinanceira_MSG(const LinhaRegra& r) {
    const std::string A = "ProgramacaoFinanceira";
    bool achou = false;
    if (vazio(r, "FONTE"))
        achou |= log(A, "CAMPO FONTE DE RECURSO DO TCE NÃO RELACIONADO AO CÓDIGO DE APLICAÇÃO DO KOVA.", r,
                     "MÓDULO VORAL - RELACIONAMENTO DE CÓDIGO DE APLICAÇÃO COM A FONTE PADRÃO DO TCE.");
    return ausentes(A, r) || achou;
}

// ---- Contábil ------------------------------------------------------------------------------

static bool saldoAnterior(TMSG& msg, const LinhaRegra& r, const std::string& arquivo) {
    if (!aparar(r.texto("CNPJCREDOR")).empty()) return false;
    msg.Log(arquivo, "Fornecedor não informado no lançamento contábil ou não possui CPF/CNPJ em seu cadastro.", r.numero(),
            "MÓDULO DIÁRIO/RAZÃO - LANÇAMENTOS INICIAIS\r (CONTA CONTÁBIL: " + r.texto("BALCO") + ")");
    return true;
}

bool RegrasTMSG::SaldoExercicioAnteriorContaDeposito_MSG(const LinhaRegra& r) {
    const bool a = saldoAnterior(msg_, r, "SaldoExercicioAnteriorContaDeposito");
    return ausentes("SaldoExercicioAnteriorContaDeposito", r) || a;
}

bool RegrasTMSG::SaldoExercicioAnteriorRealizavel_MSG(const LinhaRegra& r) {
    const bool a = saldoAnterior(msg_, r, "SaldoExercicioAnteriorRealizavel");
    return ausentes("SaldoExercicioAnteriorRealizavel", r) || a;
}

bool RegrasTMSG::DetalheEmpenho_MSG(const LinhaRegra& r) {
    const std::string A = "DetalheEmpenho";
    bool achou = false;
    const std::string tipo = r.texto("TIPODOC"), doc = r.texto("CNPJCREDOR");
    const std::string ident = " (EMPENHO Nº " + r.texto("NEMPG") + CR + "  FICHA Nº " + r.texto("FICHA") + CR +
                              "  CÓD. FORNECEDOR Nº " + r.texto("CODIF") + CR + "  DOCUMENTO FORNECEDOR Nº " + doc + ")";
    const std::string adv = "MÓDULO VORAL - CADASTRO DE PESSOAS \r" + ident;
    db::Dataset& pessoas = msg_.DM_TCE().CdsPessoa();
    const std::string indice = pessoas.indexFields();
    pessoas.setIndexFields("TIPODOC;DOC");
    const bool existe = pessoas.findKey({tipo, doc});
    pessoas.setIndexFields(indice);
    if (!existe) achou |= log(A, "O Credor vinculado ao Empenho não existe no Cadastro de Pessoas.", r, adv);
    const bool temDoc = !aparar(doc).empty();
    if (tipo == "2" && temDoc && !shell::cpf(doc)) achou |= log(A, "O CPF do Credor do Empenho é Inválido.", r, adv);
    if (tipo == "3" && temDoc && !shell::cgc(doc)) achou |= log(A, "O CNPJ do Credor do Empenho é Inválido.", r, adv);
    if (!temDoc)
        achou |= log(A, "O CPF/CNPJ do Credor do Empenho não pode ser vazio.", r,
                     "MÓDULO CONTAS - CADASTRO DE FORNECEDORES \r" + ident);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::AutorizadorDespesa_MSG(const LinhaRegra& r, const std::string& arquivo, AutorizadoresDespesa& autorizadores,
                                        ResultadoAutorizador& resultado) {
    const std::string poder = r.texto("PODER"), orgao = r.texto("ORGAO"), unidade = r.texto("UNIDADE");
    std::string cpf;
    bool foraDoPeriodo = false;
    // The commitment is authorised by whoever was in office on its date.
    const db::Value dia = r.opcional("DATAE");
    std::optional<db::Date> data;
    if (dia.type() == db::Value::Type::Date || dia.type() == db::Value::Type::Timestamp) data = dia.asDate();
    if (autorizadores.buscar(poder, orgao, unidade, data, cpf, foraDoPeriodo)) {
        resultado = {"F", cpf};
        return ausentes(arquivo, r);
    }
    resultado = {"T", ""};
    if (foraDoPeriodo) {
        log(arquivo,
            "NÃO EXISTE AUTORIZADOR EM EXERCÍCIO NA DATA DO EMPENHO (" + data->br() + ") PARA O PODER: " + poder +
                ", ÓRGÃO: " + orgao + " e UNIDADE: " + unidade + CR +
                " CONFIRA AS DATAS DE INÍCIO E FIM DO CADASTRO DE AUTORIZADOR DE DESPESA POR UNIDADE",
            r, "MÓDULO CONTAS - FICHA DO EMPENHO\r (EMPENHO Nº " + r.texto("NEMPG") + " E FICHA Nº " + r.texto("FICHA") + ")");
        ausentes(arquivo, r);
        return true;
    }
    log(arquivo,
        "NÃO EXISTE AUTORIZADOR PARA O PODER, ÓRGÃO E UNIDADE INFORMADOS \rNA FICHA DO EMPENHOINFORME O AUTORIZADOR PARA O "
        "PODER: " +
            poder + ", ÓRGÃO: " + orgao + " e UNIDADE: " + unidade + CR +
            " DENTRO DO CADASTRO DE AUTORIZADOR DE DESPESA POR UNIDADE",
        r, "MÓDULO CONTAS - FICHA DO EMPENHO\r (EMPENHO Nº " + r.texto("NEMPG") + " E FICHA Nº " + r.texto("FICHA") + ")");
    ausentes(arquivo, r);
    return true;
}

bool RegrasTMSG::docFiscal(const LinhaRegra& r, const std::string& A) {
    bool achou = false;
    std::string tabela = r.texto("TABELA");
    tabela.erase(std::remove(tabela.begin(), tabela.end(), '\''), tabela.end());
    const std::string adv = "MÓDULO CONTAS/VORAL - CADASTRO DE " + tabela + CR + " (DOCUMENTO: " + r.texto("NUMDOC") + CR +
                            " EMPENHO Nº: " + r.texto("NEMPG") + CR + " LIQUIDAÇÃO Nº " + r.texto("NUMSUB") + ")";
    const std::string tiposerie = r.texto("TIPOSERIE");
    if (r.texto("EMPENHO_FOLHA") != "S" && tiposerie == "99" && r.texto("SERIE") == "NINF")
        achou |= log(A, "Tipo da Série é 99, portanto, a série da nota deve ser informada.", r, adv);
    if (!emTabela(tiposerie, TIPOSERIE_TCE))
        achou |= log(A, "Tipo da Série não existe na tabela padrão TipoSerieFiscal do TCE.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::DocumentoFiscalLiquidacao_MSG(const LinhaRegra& r) { return docFiscal(r, "DocumentoFiscalLiquidacao"); }
bool RegrasTMSG::EstornoDocumentoFiscalLiquidacao_MSG(const LinhaRegra& r) {
    return docFiscal(r, "EstornoDocumentoFiscalLiquidacao");
}

bool RegrasTMSG::LiquidacaoQuantitativaEmpenho_MSG(const LinhaRegra& r) {
    const std::string A = "LiquidacaoQuantitativaEmpenho";
    bool achou = false;
    const std::string adv = "MÓDULO CONTAS - CADASTRO DE ITEM DE LIQUIDAÇÃO\r (EMPENHO Nº " + r.texto("NEMPG") +
                            " LIQUIDAÇÃO Nº " + r.texto("NUMSUB") + ")";
    const std::string cat = r.texto("CATEG_DESP"), obj = r.texto("OBJETO_DESP");
    if (cat.empty() || obj.empty())
        achou |= log(A,
                     "Relacionamento de Categoria da Despesa do TCE e Objeto da Despesa TCE não informada no item da "
                     "liquidação.",
                     r, adv);
    const auto c = inteiro(cat), o = inteiro(obj);
    const bool par = c && o && std::find(CATEG_OBJ_TCE.begin(), CATEG_OBJ_TCE.end(),
                                         std::pair<int, int>{static_cast<int>(*c), static_cast<int>(*o)}) != CATEG_OBJ_TCE.end();
    if (!par)
        achou |= log(A,
                     "Relacionamento de Categoria da Despesa do TCE e Objeto da Despesa TCE não existe na tabela padrão "
                     "TipoCategoriaXObjetoDespesa do TCE.",
                     r, adv);
    if (!emTabela(r.texto("UNIDMED"), MEDIDA_TCE))
        achou |= log(A, "Tipo de unidade de medida não informado ou não existe na tabela padrão do TCE.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Liquidacao_MSG(const LinhaRegra& r) {
    const std::string A = "Liquidacao";
    bool achou = false;
    if (vazio(r, "LIQUIDANTE"))
        achou |= log(A, "CPF/CNPJ não informado.", r,
                     "MÓDULO KOVA8 PRINCIPAL - CADASTRO DE USUÁRIOS DO SISTEMA\r (NOME LIQUIDANTE: " + r.texto("NOME") +
                         " EMPENHO Nº " + r.texto("NEMPG") + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::EstornoLiquidacao_MSG(const LinhaRegra& r) {
    const std::string A = "EstornoLiquidacao";
    bool achou = false;
    const std::string seq = aparar(r.texto("SEQ_ORIG"));
    if (seq.empty() || seq == "0")
        achou |= log(A,
                     "Atualização de código sequencial para o arquivo de estorno não foi realizado ou \rcódigo sequencial "
                     "do TCE da Liquidação de RAP de Origem não informado.",
                     r,
                     "Execute o procedimento de atualização de sequência de códigos ou informe a Sequencia para a "
                     "Liquidação de RAP.\r (EMPENHO Nº " +
                         r.texto("NEMPG") + " LIQUIDAÇÃO: " + r.texto("NUMSUB") + " )");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Divida_MSG(const LinhaRegra& r, const std::function<bool(const std::string&)>& contratoExiste) {
    const std::string A = "Divida";
    bool achou = false;
    const std::string adv = "MÓDULO CONTAS - CADASTRO DE DÍVIDA FUNDADA (DÍVIDA CÓDIGO " + r.texto("IDDIVIDA") + ") ";
    const std::string contrato = r.texto("nrContrato");
    if (aparar(contrato).empty()) achou |= log(A, "Número de Contrato da Dívida não informado.", r, adv);
    if (vazio(r, "TIPO_ORIGEM") || vazio(r, "TIPO_NATUR") || vazio(r, "TIPO_GRUPO") || vazio(r, "TIPO_DIVIDA"))
        achou |= log(A, "Dados de Consolidação da Dívida não informado.", r, adv);
    if (dataVazia(r, "DTASSI"))
        achou |= log(A,
                     "Data de Assinatura do Contrato não informado ou \ro Contrato informado na Divida não existe na tabela "
                     "de Contratos.",
                     r, adv);
    if (!contratoExiste(contrato))
        achou |= log(A, "Número de Contrato " + contrato + " não existe na tabela de Contratos.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Convenio_MSG(const LinhaRegra& r) {
    const std::string A = "Convenio";
    bool achou = false;
    const std::string e = r.texto("TIPOESFERA");
    if (e != "E" && e != "M" && e != "X" && e != "F")
        achou |= log(A, "ERRO 575: Tipo de Esfera não informado ou não existe na tabela padrão TipoEsferaGoverno do TCE. ", r,
                     "MÓDULO CONTAS - CADASTRO DE CONVÊNIO (CONVÊNIO Nº " + r.texto("CONVENIO") + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::ConvenioXFonte_MSG(const LinhaRegra& r) {
    const std::string A = "ConvenioXFonte";
    bool achou = false;
    const std::string base = "MÓDULO VORAL - FONTES \r(CONVÊNIO Nº " + r.texto("CONVENIO") + ", CÓDIGO DE APLICAÇÃO Nº " +
                             r.texto("VINGRUPO") + "-" + r.texto("VINCODIGO") + ", Origem Nº " + r.texto("ORIGEM");
    const std::string origem = r.texto("ORIGEM");
    if (origem != "03" && origem != "09")
        achou |= log(A, "Origem da Fonte de Recurso vinculado ao Código de Aplicação do Convênio é diferente de 03 ou 09.", r,
                     base + ")");
    const auto ano = inteiro(r.texto("ANO"));
    if (ano && *ano > 2012 && r.texto("DETALHAMENTO") != "02")
        achou |= log(A,
                     "Erro 603: Detalhamento da Fonte de Recurso vinculado ao Código de Aplicação do Convênio é diferente "
                     "de 02.",
                     r, base + ", Detalhamento Nº " + r.texto("DETALHAMENTO") + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::DepositoRestituivelPassivo_MSG(const LinhaRegra& r) {
    const std::string A = "DepositoRestituivelPassivo";
    bool achou = false;
    if (r.texto("TIPO_DEPOSRESTITU") == "1" && r.texto("FONTE") != "094")
        achou |= log(A,
                     "A fonte para movimentos 1, 2 ou 3 - INSCRIÇÃO DE CONSIGNAÇÕES não pode ser diferente de 094.", r,
                     "MÓDULO CONTAS - MANUTENÇÃO DE FICHAS\r(FICHA Nº " + r.texto("FICHA") + ") ");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Diaria_MSG(const LinhaRegra& r) {
    const std::string A = "Diaria";
    bool achou = false;
    const std::string adv =
        "MÓDULO CONTAS - LIQUIDAÇÃO - \r (EMPENHO Nº " + r.texto("NEMPG") + " E LIQUIDAÇÃO Nº " + r.texto("NUMSUB") + ")";
    if (vazio(r, "IBGE")) achou |= log(A, "Código do IBGE não informado na Diária.", r, adv);
    if (vazio(r, "UF")) achou |= log(A, "Código do IBGE não informado na Diária.", r, adv);
    const auto ini = data(r.valor("DTINICIO")), fim = data(r.valor("DTFIM"));
    if (ini && fim && *ini > *fim) achou |= log(A, "A data Fim da Diária não pode ser menor que a data Inicial.", r, adv);
    if (vazio(r, "ATOCONC")) achou |= log(A, "Ato de Concessão não informado como Documento Fiscal na liquidação.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::EmpenhoXContrato_MSG(const LinhaRegra& r) {
    const std::string A = "Contrato";
    bool achou = false;
    const std::string adv = "MÓDULO CONTAS - CADASTRO DE CONTRATOS\r (EMPENHO Nº " + r.texto("NEMPG") + CR +
                            "  CONTRATO Nº " + r.texto("CONTRATO") + ")";
    const std::string num = r.texto("CONTRATONUM");
    if (num.find('/') != std::string::npos)
        achou |= log(A, "O Número Detalhado do Contrato possui caracter inválido.", r, adv);
    if (aparar(num).empty()) achou |= log(A, "O Número Detalhado do Contrato não pode ser vazio.", r, adv);
    return ausentes(A, r) || achou;
}

// ---- Licitações ----------------------------------------------------------------------------

namespace {
std::string licitacao(const LinhaRegra& r) {
    return "(LICITAÇÃO Nº " + r.texto("PROCLIC") + " MODALIDADE " + r.texto("LICIT") + ")";
}
} // namespace

bool RegrasTMSG::SituacaoLicitacao_MSG(const LinhaRegra& r) {
    const std::string A = "SituacaoLicitacao";
    bool achou = false;
    const std::string lic = licitacao(r);
    const std::string parecer = "MÓDULO COMPRAS - CADASTRO DE PARECER DE LICITAÇÃO \r " + lic;
    if (vazio(r, "DTREAL"))
        achou |= log(A, "Data da realização não foi informado.", r, "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO \r " + lic);
    if (vazio(r, "TIPODOC_PARECER"))
        achou |= log(A,
                     "Responsável não informado ou o campo Tipo de Documento do Responsável (Parecer da Licitação) não foi "
                     "informado.",
                     r, parecer);
    if (vazio(r, "DOC_PARECER"))
        achou |= log(A, "Campo Documento do Responsável (Parecer da Licitação) não foi informado.", r, parecer);
    if (inteiroEm(r, "SITUACAO", {2, 3, 4, 5}) && vazio(r, "MOTIVO"))
        achou |= log(A, "Situação da Licitação é 2,3,4 ou 5, portanto, o motivo não pode ser vazio.", r, parecer);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::LicitacaoXFuncionalProgramatica_MSG(const LinhaRegra& r) {
    const std::string A = "LicitacaoXFuncionalProgramatica";
    bool achou = false;
    if (vazio(r, "FICHA"))
        achou |= log(A, "Licitação sem ficha vinculada.", r, "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO \r " + licitacao(r));
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::MapaEditalLicitacao_MSG(const LinhaRegra& r) {
    const std::string A = "MapaEditalLicitacao";
    bool achou = false;
    if (!emTabela(r.texto("MEDIDA"), MEDIDA_TCE))
        achou |= log(A, "ERRO 891: Tipo de unidade de medida não informado ou não existe na tabela padrão do TCE. ", r,
                     "MÓDULO COMPRAS - CADASTRO DE UNIDADE DE MEDIDA \r " + licitacao(r));
    return ausentes(A, r) || achou;
}

namespace {
const char* kPubEdital = "MÓDULO COMPRAS - CADASTRO DE PUBLICAÇÃO DA LICITAÇÃO. \r";
}

bool RegrasTMSG::PublicacaoEditalLicitacao_MSG(const LinhaRegra& r) {
    const std::string A = "PublicacaoEditalLicitacao";
    bool achou = false;
    const std::string lic = "\r" + licitacao(r);
    if (vazio(r, "TIPODOC"))
        achou |= log(A, "Fornecedor ou Tipo de Documento não foi informado.", r,
                     std::string(kPubEdital) +
                         "Verifique se o fornecedor foi informado na licitação ou se o tipo de documento não foi informado "
                         "no cadastro do fornecedor. " +
                         lic);
    if (vazio(r, "CNPJCREDOR"))
        achou |= log(A, "CPF/CNPJ não informado.", r,
                     std::string(kPubEdital) +
                         "Verifique se o fornecedor foi informado na licitação ou se o CNPJ não foi informado no cadastro "
                         "do fornecedor. " +
                         lic);
    if (vazioBruto(r, "DTPUB"))
        achou |= log("LeiAto", "A data de publicação do edital não pode ser vazia.", r,
                     std::string(kPubEdital) + "Verifique a data de publicação no cadastro de publicações. " + lic);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::PublicacaoEditalLicitacaoMural_MSG(const LinhaRegra& r) {
    const std::string A = "PublicacaoEditalLicitacaoMural";
    bool achou = false;
    if (vazioBruto(r, "DTPUB"))
        achou |= log(A, "A data de publicação do edital não pode ser vazia.", r,
                     std::string(kPubEdital) + "Verifique a data de publicação no cadastro de publicações. \r" +
                         licitacao(r));
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Licitacao_MSG(const LinhaRegra& r) {
    const std::string A = "Licitacao";
    bool achou = false;
    const std::string adv = "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO \r " + licitacao(r);
    if (inteiroEm(r, "NUM_PROCESSO", {0})) achou |= log(A, "Número do Processo Administrativo não informado", r, adv);
    if (inteiroEm(r, "CLASSIF_OBJETO", {-1})) achou |= log(A, "Tipo de execução da obra não informado", r, adv);
    if (vazio(r, "REGIME_EXEC")) achou |= log(A, "Tipo de execução da obra não informado", r, adv);
    if (r.texto("MODALI") == "6" && r.texto("NATUREZA") == "3")
        achou |= log(A,
                     "A combinação idModalidadeLicitação = 6 e idNaturezaLicitacao = 3 \rnão existe na tabela "
                     "ModalidadeXNaturezaLicitacao.\r A licitação não é de registro de preço e o campo \"Chamamento "
                     "Público\" éstá marcado.",
                     r, adv);
    const auto ed = data(r.valor("DTEDITAL")), ab = data(r.valor("DTABERTURA"));
    if (ed && ab && *ed > *ab) achou |= log(A, "Data de Abertura é menor que a Data do Edital da Licitação.", r, adv);
    return ausentes(A, r) || achou;
}

// ---- Tesouraria ----------------------------------------------------------------------------

bool RegrasTMSG::ContaBancariaCredor_MSG(const LinhaRegra& r) {
    bool achou = false;
    const std::string adv = "MÓDULO CONTAS - CADASTRO DE FORNECEDOR\\CONTA BANCÁRIA \r (FORNECEDOR Nº " + r.texto("CODIF") +
                            " CONTA BANCÁRIA Nº " + r.texto("CONTA") + ")";
    if (vazio(r, "IBGE"))
        achou |= log("ContaBancariaCredor", "Código do IBGE não informado no cadastro de Conta Bancária do Fornecedor.", r, adv);
    if (vazio(r, "UF")) achou |= log("ContaBancaria", "UF não informado no cadastro de Conta Bancária do Fornecedor.", r, adv);
    return ausentes("ContaBancariaCredor", r) || achou;
}

bool RegrasTMSG::ResponsavelContaBancaria_MSG(const LinhaRegra& r) {
    const std::string A = "ResponsavelContaBancaria";
    bool achou = false;
    const std::string adv = "MÓDULO VORAL - CADASTRO DE ENTIDADES \r (ENTIDADE Nº " + r.texto("EMPRESA") + ")";
    if (vazio(r, "DTINI")) achou |= log(A, "Data de início de mandato do Tesoureiro não informada.", r, adv);
    if (vazio(r, "CPF")) achou |= log(A, "CPF do Tesoureiro não informado.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::BaixaResponsavelContaBancaria_MSG(const LinhaRegra& r) {
    const std::string A = "BaixaResponsavelContaBancaria";
    bool achou = false;
    const std::string adv = "MÓDULO VORAL - CADASTRO DE ENTIDADES \r (ENTIDADE Nº " + r.texto("EMPRESA") + ")";
    if (vazio(r, "DTFIM")) achou |= log(A, "Data final do mandato do Tesoureiro não informada.", r, adv);
    if (vazio(r, "DTINI")) achou |= log(A, "Data de início de mandato do Tesoureiro não informada.", r, adv);
    if (vazio(r, "CPF")) achou |= log(A, "CPF do Tesoureiro não informado.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Conciliacao_MSG(const LinhaRegra& r) {
    const std::string A = "Conciliacao";
    bool achou = false;
    const std::string resto = "MÓDULO CONTAS - CADASTRO DE CONCILIAÇÃO \r (DOCUMENTO Nº: " + r.texto("CHEQN") + CR +
                              " NOME: " + r.texto("DESCRICAO") + CR + " CONTA: " + r.texto("CONTA") + CR + " VALOR: " +
                              FormatarValor(r.valor("VALOR")) + CR + " DATA: " + r.texto("DATAOPERACAO") + ")";
    if (vazio(r, "TIPODOCFINAN")) achou |= log(A, "Tipo de Documento Financeiro não informado.", r, resto);
    if (vazio(r, "CHEQN")) achou |= log(A, "Tipo de Documento Financeiro não informado.", r, " " + resto);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::RegularizacaoMovimentoDiarioContaBancaria_MSG(const LinhaRegra& r, const std::string& tipoEntidade) {
    const std::string A = "RegularizacaoMovimentoDiarioContaBancaria";
    bool achou = false;
    const std::string oper = aparar(r.texto("TIPO_OPER"));
    const std::string tela = (oper == "1" || oper == "2") ? " LANÇAMENTO DE RECEITAS "
                             : oper == "5"               ? " TRANSFERÊNCIA ENTRE CONTAS "
                             : oper == "7"               ? " TRANSFERÊNCIA/REPASSE "
                                                         : " ORDEM DE PAGAMENTO ";
    const std::string tipodoc = r.texto("TIPODOCFINAN");
    const auto resto = [&](const std::string& doc) {
        return "\r (LANÇAMENTO Nº: " + r.texto("LANC") + CR + doc + CR + " CONTA: " + r.texto("CONTA") + CR + " NOME: " +
               r.texto("NOME") + CR + " DATA: " + r.texto("DTLAN") + ")";
    };
    const std::string docCheq = " DOCUMENTO Nº: " + r.texto("CHEQN"), docTipo = " TIPO DOC. Nº: " + tipodoc;
    if (aparar(tipodoc).empty())
        achou |= log(A, "Tipo de Documento Financeiro não informado.", r, " MÓDULO CONTAS - CADASTRO DE " + tela + resto(docCheq));
    if (vazio(r, "CHEQN"))
        achou |= log(A, "Número de Documento não informado.", r, " MÓDULO CONTAS - CADASTRO DE " + tela + resto(docTipo));
    if (!emTabela(tipodoc, TIPODOCFINAN_TCE))
        achou |= log(A, "Tipo de Documento Financeiro inexistente na tabela padrão do TCE.", r,
                     " MÓDULO CONTAS - CADASTRO DE " + tela + resto(docTipo));
    if (oper == "7" && tipodoc != "13" && tipoEntidade == "2")
        achou |= log(A, "Tipo de Documento Financeiro deve ser 13 - Crédito/Depósito Recebido.", r,
                     " MÓDULO CONTAS - TRANSFERÊNCIA/REPASSE " + tela + resto(docCheq));
    return ausentes(A, r) || achou;
}

// ---- Contratos -----------------------------------------------------------------------------

namespace {
std::string advContrato(const LinhaRegra& r) {
    return "MÓDULO CONTAS - CADASTRO DE CONTRATOS\r (CONTRATO Nº " + r.texto("CODIGO") + ")";
}
} // namespace

bool RegrasTMSG::Contrato_MSG(const LinhaRegra& r) {
    const std::string A = "Contrato";
    bool achou = false;
    const std::string num = r.texto("CONTRATONUM");
    if (aparar(num).empty()) achou |= log(A, "O Número Detalhado do Contrato não pode ser vazio.", r, advContrato(r));
    if (num.find('/') != std::string::npos)
        achou |= log(A, "O Número Detalhado do Contrato possui caracter inválido.", r, advContrato(r));
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::AditivoContrato_MSG(const LinhaRegra& r) {
    const std::string A = "AditivoContrato";
    bool achou = false;
    if (vazio(r, "DOC_RESP")) achou |= log(A, "CPF do Assinante não informado.", r, advContrato(r));
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::ParteContrato_MSG(const LinhaRegra& r) {
    const std::string A = "ParteContrato";
    bool achou = false;
    db::Dataset& pessoas = msg_.DM_TCE().CdsPessoa();
    pessoas.setIndexFields("TIPODOC;DOC");
    const bool existe = pessoas.findKey({r.texto("TIPODOC_RESP"), r.texto("DOC_RESP")});
    pessoas.setIndexFields("");
    if (!existe)
        achou |= log(A, "A combinação entre o Tipo e Número do Documento da Parte não existe na tabela de Pessoas", r,
                     "MÓDULO CONTAS - CADASTRO DE CONTRATOS\r (CONTRATO Nº " + r.texto("CODIGO") + CR + " (DOCUMENTO Nº " +
                         r.texto("DOC_RESP") + ")");
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::PublicacaoContrato_MSG(const LinhaRegra& r) {
    const std::string A = "PublicacaoContrato";
    bool achou = false;
    if (vazio(r, "CDORGAOOFICIAL")) achou |= log(A, "Contrato não possui o Órgão Oficial informado.", r, advContrato(r));
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::PublicacaoAditivoContrato_MSG(const LinhaRegra& r) {
    const std::string A = "PublicacaoAditivoContrato";
    bool achou = false;
    if (vazio(r, "CDORGAOOFICIAL"))
        achou |= log(A, "Aditivo de Contrato não possui o Órgão Oficial informado.", r,
                     "MÓDULO CONTAS - CADASTRO DE CONTRATOS - ABA ADITAMENTOS \r (CONTRATO Nº " + r.texto("CODIGO") + ")");
    return ausentes(A, r) || achou;
}

// ---- Obras ---------------------------------------------------------------------------------

bool RegrasTMSG::AssociacaoIntervencaoAnterior_MSG(const LinhaRegra& r) {
    const std::string A = "AssociacaoIntervencaoAnterior";
    bool achou = false;
    const std::string adv = "MÓDULO CONTAS - CADASTRO DE OBRAS\r (OBRA Nº " + r.texto("NUMERO") + ")";
    if (vazio(r, "INTERVENCAO_ANT")) achou |= log(A, "Número da intervenção da obra anterior a 2013 não informado.", r, adv);
    if (vazio(r, "ANOINI")) achou |= log(A, "Data de Início da obra anterior a 2013 não informado.", r, adv);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Intervencao_MSG(const LinhaRegra& r) {
    const std::string A = "Intervencao";
    bool achou = false;
    const std::string n = r.texto("NUMERO");
    const std::string a1 = "MÓDULO CONTAS - CADASTRO DE OBRAS\r (OBRA Nº " + n + ")";
    const std::string a2 = "MÓDULO CONTAS - CADASTRO DE OBRAS, ABA ESPECIFICAÇÕES \r (OBRA Nº " + n + ")";
    const std::string a3 = "MÓDULO CONTAS - CADASTRO DE OBRAS \r (OBRA Nº " + n + ")";
    if (vazio(r, "NOME")) achou |= log(A, "Descrição da obra não informado.", r, a1);
    if (vazio(r, "OBJETO")) achou |= log(A, "Objeto da obra não informado.", r, a1);
    if (vazio(r, "DIMENSAO")) achou |= log(A, "Quantidade da obra não informado.", r, a2);
    if (vazio(r, "UNID")) achou |= log(A, "Unidade de Medida da obra não informado.", r, a2);
    if (vazio(r, "PRAZO")) achou |= log(A, "Prazo da obra não informado.", r, a3);
    if (vazio(r, "VALOR")) achou |= log(A, "Valor da obra não informado.", r, a3);
    if (vazio(r, "REGIME")) achou |= log(A, "Regime de Execução da obra não informado.", r, a3);
    if (vazio(r, "TIPOOBRA")) achou |= log(A, "Tipo da obra não informado.", r, a3);
    if (dataVazia(r, "DATA")) achou |= log(A, "Data base da obra não informado.", r, a1);
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::Acompanhamento_MSG(const LinhaRegra& r) {
    const std::string A = "Acompanhamento";
    bool achou = false;
    if (vazio(r, "CPFRESP"))
        achou |= log(A, "CPF do fiscal não informado.", r,
                     "Informe o código do fiscal no campo Fiscal(1) do Cadastro de Medição da Obras.\rMÓDULO CONTAS - "
                     "CADASTRO DE OBRAS / MEDIÇÃO\r (OBRA Nº " +
                         r.texto("NUMERO") + ")");
    return ausentes(A, r) || achou;
}

// ---- Patrimônio and vehicles ---------------------------------------------------------------

bool RegrasTMSG::Bem_MSG(const LinhaRegra& r, const std::string& categoria) {
    const std::string A = "Bem";
    const std::string natureza = r.texto("TIPO_NATUR"), detalhe = r.texto("TIPO_DETALHE"), utilizacao = r.texto("TIPO_UTIL");
    // The four codes as the table holds them; one that is not a number is in no row of it.
    const auto nat = inteiro(natureza), det = inteiro(detalhe), uti = inteiro(utilizacao);
    bool existe = false;
    std::string problemaTabela;
    if (nat && det && uti) {
        try {
            const db::Dataset& tabela = msg_.DM_TCE().CdsAgrupamentoBem_XML();
            // The category as the table keeps it: text, or a number (nothing when it is not one).
            const db::FieldType tipoCategoria = tabela.fieldDef("idTipoCategoriaBem").type;
            const auto categoriaNumero = inteiro(categoria);
            db::Value cat;
            if (tipoCategoria == db::FieldType::String || tipoCategoria == db::FieldType::WideString)
                cat = db::Value(aparar(categoria));
            else if (categoriaNumero)
                cat = db::Value(static_cast<std::int64_t>(*categoriaNumero));
            if (!cat.isNull()) {
                const db::Value achado =
                    tabela.lookup("idTipoNaturezaBem;idTipoCategoriaBem;idTipoDetalhamentoBem;idTipoUtilizacaoBem",
                                  {static_cast<std::int64_t>(*nat), cat, static_cast<std::int64_t>(*det),
                                   static_cast<std::int64_t>(*uti)},
                                  "idTipoNaturezaBem");
                existe = !achado.isNull();
            }
        } catch (const std::exception& e) {
            problemaTabela = e.what();
        }
    }
    if (!problemaTabela.empty()) {
        log(A, "A tabela padrão TipoAgrupamentoBem do TCE (PR_TipoAgrupamentoBem.XML) não pôde ser consultada: " + problemaTabela,
            r, "MÓDULO VORAL - TABELAS DO TCE: atualize o arquivo PR_TipoAgrupamentoBem.XML da pasta TABDEF.");
        return true;
    }
    if (existe) return ausentes(A, r);
    const std::string n = std::to_string(r.numero());
    log(A,
        "A combinação entre (idTipoNaturezaBem, idTipoCategoriaBem, idTipoDetalhamentoBem e idTipoUtilizacaoBem) \rdeclarada "
        "na linha " +
            n + " da tabela (Bem) não pode ser diferente das possibilidades existentes " + CR + "na tabela (TipoAgrupamentoBem)." +
            CR + "Conta Contábil Nº " + r.texto("CONTA_PCASP") + CR + "Tipo da Natureza Nº " + natureza + CR +
            "Tipo da Categoria Nº " + categoria + CR + "Tipo do Detalhamento Nº " + detalhe + CR + "Tipo de Utilização Nº " +
            utilizacao,
        r,
        "\r(CHAPA Nº " + r.texto("CHAPA_PAT") + ")" + CR + "AS POSSÍVEIS SOLUÇÕES SÃO: " + CR +
            " 1 - VERIFIQUE NO VORAL, TIPO DE BEM SE O CÓDIGO DO TIPO DO TCE INFORMADO ESTÁ CORRETO." + CR + CR +
            " 2 - VERIFIQUE SE É NECESSÁRIO CRIAR MAIS OPÇÕES DE TIPO DE BEM NO KOVA PARA " + CR +
            "     VINCULAR O TIPO DE DETALHAMENTO DO TCE E INFORMAR O NOVO TIPO NO CADASTRO DO BEM." + CR + CR +
            " 3 - VERIFIQUE NO MÓDULO PATRIMÔNIO, CADASTRO DE BENS SE O NÚMERO DA CONTA CONTÁBIL INFORMADO ESTÁ CORRETO.");
    ausentes(A, r);
    return true;
}

bool RegrasTMSG::VeiculoEquipamento_MSG(const LinhaRegra& r) {
    const std::string A = "VeiculoEquipamento";
    bool achou = false;
    const auto adv = [&](const char* sep) {
        return "MÓDULO COMPRAS - CADASTRO DE VEÍCULOS. \r(PLACA Nº " + r.texto("PLACA") + sep + r.texto("MODELO") + ")";
    };
    if (vazio(r, "fipe_codmodelo")) achou |= log(A, "Código FIPE do veículo não foi informado.", r, adv(" DESCRIÇÃO "));
    if (vazio(r, "RENAVAM")) achou |= log(A, "Número do Renavam do veículo não foi informado.", r, adv(", DESCRIÇÃO "));
    if (vazio(r, "codigo_bem_par"))
        achou |= log(A, "Veículo não possui código de Bem Patrimonial informado.", r, adv(", DESCRIÇÃO "));
    return ausentes(A, r) || achou;
}

bool RegrasTMSG::HodometroHorimetro_MSG(const LinhaRegra& r) {
    const std::string A = "HodometroHorimetro";
    bool achou = false;
    if (vazio(r, "codigo_bem_par"))
        achou |= log(A, "Veículo não possui código de Bem Patrimonial informado.", r,
                     "MÓDULO COMPRAS - CADASTRO DE VEÍCULOS. \r(PLACA Nº " + r.texto("PLACA") + ", DESCRIÇÃO " +
                         r.texto("MODELO") + ")");
    return ausentes(A, r) || achou;
}

} // namespace voral::validation
