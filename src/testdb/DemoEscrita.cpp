// Writing of the demo exercise in date order: the court's chart of accounts, the journal
// (every entry with equal debits and credits, closed at the end of the year), commitments,
// liquidations, payments, revenue, the cash book and transfers, funded debt and agreements.
#include "testdb/DemoGerador.h"
#include "testdb/DemoPrevisao.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace voral::testdb::demo {
namespace {

std::int64_t pct(std::int64_t v, int p) { return v * p / 100; }

// ---- chart of accounts ----

struct ContaPlano {
    const char *balco, *nome, *tipo, *dc, *natureza, *isf;
};

constexpr ContaPlano kPlano[] = {
    {"1000000000000000000", "ATIVO", "S", "D", "P", ""},
    {"1100000000000000000", "ATIVO CIRCULANTE", "S", "D", "P", ""},
    {"1110000000000000000", "CAIXA E EQUIVALENTES DE CAIXA", "S", "D", "P", ""},
    {"1111101010000000000", "Caixa", "A", "D", "P", "F"},
    {"1111119010000000000", "Bancos Conta Movimento – Demais Contas", "A", "D", "P", "F"},
    {"1111150010000000000", "Aplicações Financeiras de Liquidez Imediata", "A", "D", "P", "F"},
    {"1121101010000000000", "Créditos Tributários a Receber", "A", "D", "P", "P"},
    {"1131101010000000000", "Adiantamentos Concedidos a Pessoal", "A", "D", "P", "F"},
    {"1200000000000000000", "ATIVO NÃO CIRCULANTE", "S", "D", "P", ""},
    {"1231101010000000000", "Máquinas, Aparelhos, Equipamentos e Ferramentas", "A", "D", "P", "P"},
    {"1231102010000000000", "Mobiliário em Geral", "A", "D", "P", "P"},
    {"1231103010000000000", "Veículos", "A", "D", "P", "P"},
    {"1232101010000000000", "Edifícios e Obras em Andamento", "A", "D", "P", "P"},
    {"1238101010000000000", "(-) Depreciação Acumulada de Bens Móveis", "A", "C", "P", "P"},
    {"2000000000000000000", "PASSIVO E PATRIMÔNIO LÍQUIDO", "S", "C", "P", ""},
    {"2100000000000000000", "PASSIVO CIRCULANTE", "S", "C", "P", ""},
    {"2111101010000000000", "Salários, Remunerações e Benefícios a Pagar", "A", "C", "P", "F"},
    {"2121101010000000000", "Empréstimos Internos a Curto Prazo", "A", "C", "P", "P"},
    {"2131101010000000000", "Fornecedores e Contas a Pagar Nacionais", "A", "C", "P", "F"},
    {"2188101010000000000", "Valores Restituíveis – Consignações", "A", "C", "P", "F"},
    {"2200000000000000000", "PASSIVO NÃO CIRCULANTE", "S", "C", "P", ""},
    {"2221101010000000000", "Financiamentos Internos a Longo Prazo", "A", "C", "P", "P"},
    {"2300000000000000000", "PATRIMÔNIO LÍQUIDO", "S", "C", "P", ""},
    {"2371101010000000000", "Superávits ou Déficits do Exercício", "A", "C", "P", "P"},
    {"2371102010000000000", "Superávits ou Déficits de Exercícios Anteriores", "A", "C", "P", "P"},
    {"3000000000000000000", "VARIAÇÃO PATRIMONIAL DIMINUTIVA", "S", "D", "P", ""},
    {"3111101010000000000", "Vencimentos e Salários", "A", "D", "P", ""},
    {"3311101010000000000", "Consumo de Material", "A", "D", "P", ""},
    {"3321101010000000000", "Serviços de Terceiros – Pessoa Física", "A", "D", "P", ""},
    {"3322101010000000000", "Diárias", "A", "D", "P", ""},
    {"3323101010000000000", "Serviços de Terceiros – Pessoa Jurídica", "A", "D", "P", ""},
    {"3331101010000000000", "Depreciação de Bens Móveis", "A", "D", "P", ""},
    {"3411101010000000000", "Juros e Encargos de Empréstimos Internos", "A", "D", "P", ""},
    {"3511101010000000000", "Transferências Concedidas – Repasse Duodecimal", "A", "D", "P", ""},
    {"3521101010000000000", "Transferências a Instituições Privadas sem Fins Lucrativos", "A", "D", "P", ""},
    {"4000000000000000000", "VARIAÇÃO PATRIMONIAL AUMENTATIVA", "S", "C", "P", ""},
    {"4111301010000000000", "Imposto sobre a Renda Retido na Fonte", "A", "C", "P", ""},
    {"4112101010000000000", "Imposto sobre a Propriedade Predial e Territorial Urbana", "A", "C", "P", ""},
    {"4113101010000000000", "Imposto sobre Serviços de Qualquer Natureza", "A", "C", "P", ""},
    {"4121101010000000000", "Taxas pelo Exercício do Poder de Polícia", "A", "C", "P", ""},
    {"4121201010000000000", "Contribuição para o Custeio da Iluminação Pública", "A", "C", "P", ""},
    {"4411101010000000000", "Juros e Rendimentos de Aplicações Financeiras", "A", "C", "P", ""},
    {"4511101010000000000", "Transferências Recebidas – Repasse Duodecimal", "A", "C", "P", ""},
    {"4521101010000000000", "Cota-Parte do Fundo de Participação dos Municípios", "A", "C", "P", ""},
    {"4521201010000000000", "Cota-Parte do ICMS", "A", "C", "P", ""},
    {"4521301010000000000", "Transferências do FUNDEB", "A", "C", "P", ""},
    {"4521401010000000000", "Transferências Fundo a Fundo – SUS e FNAS", "A", "C", "P", ""},
    {"4521601010000000000", "Transferências ao Fundo da Criança e do Adolescente", "A", "C", "P", ""},
    {"4522101010000000000", "Transferências de Convênios", "A", "C", "P", ""},
    {"5000000000000000000", "CONTROLES DA APROVAÇÃO DO PLANEJAMENTO E ORÇAMENTO", "S", "D", "O", ""},
    {"5111101010000000000", "PPA Aprovado", "A", "D", "O", ""},
    {"5211101010000000000", "Previsão Inicial da Receita", "A", "D", "O", ""},
    {"5211201010000000000", "(-) Previsão Inicial das Deduções da Receita", "A", "C", "O", ""},
    {"5212101010000000000", "Previsão Adicional da Receita", "A", "D", "O", ""},
    {"5221101010000000000", "Dotação Inicial", "A", "D", "O", ""},
    {"5221201010000000000", "Créditos Adicionais Suplementares", "A", "D", "O", ""},
    {"5221901010000000000", "(-) Anulação de Dotação", "A", "C", "O", ""},
    {"5311101010000000000", "Restos a Pagar Não Processados Inscritos", "A", "D", "O", ""},
    {"5321101010000000000", "Restos a Pagar Processados Inscritos", "A", "D", "O", ""},
    {"6000000000000000000", "CONTROLES DA EXECUÇÃO DO PLANEJAMENTO E ORÇAMENTO", "S", "C", "O", ""},
    {"6111101010000000000", "PPA a Executar", "A", "C", "O", ""},
    {"6211101010000000000", "Receita a Realizar", "A", "C", "O", ""},
    {"6212101010000000000", "Receita Realizada", "A", "C", "O", ""},
    {"6221101010000000000", "Crédito Disponível", "A", "C", "O", ""},
    {"6221301010000000000", "Crédito Empenhado a Liquidar", "A", "C", "O", ""},
    {"6221303010000000000", "Crédito Empenhado Liquidado a Pagar", "A", "C", "O", ""},
    {"6221304010000000000", "Crédito Empenhado Liquidado Pago", "A", "C", "O", ""},
    {"6311101010000000000", "Restos a Pagar Não Processados a Liquidar", "A", "C", "O", ""},
    {"6313101010000000000", "Restos a Pagar Não Processados Liquidados a Pagar", "A", "C", "O", ""},
    {"6314101010000000000", "Restos a Pagar Não Processados Pagos", "A", "C", "O", ""},
    {"6321101010000000000", "Restos a Pagar Processados a Pagar", "A", "C", "O", ""},
    {"6322101010000000000", "Restos a Pagar Processados Pagos", "A", "C", "O", ""},
    {"7000000000000000000", "CONTROLES DEVEDORES", "S", "D", "C", ""},
    {"7211101010000000000", "Controle da Disponibilidade de Recursos", "A", "D", "C", ""},
    {"7221101010000000000", "Cotas Decorrentes do Orçamento – Inicial", "A", "D", "C", ""},
    {"7231101010000000000", "Cronograma de Desembolso – Previsão Inicial da Fixação da Despesa", "A", "D", "C", ""},
    {"8000000000000000000", "CONTROLES CREDORES", "S", "C", "C", ""},
    {"8211101010000000000", "Disponibilidade por Destinação de Recursos", "A", "C", "C", ""},
    {"8211201010000000000", "DDR Comprometida por Empenho", "A", "C", "C", ""},
    {"8211301010000000000", "DDR Comprometida por Liquidação e Entradas Compensatórias", "A", "C", "C", ""},
    {"8211401010000000000", "DDR Utilizada", "A", "C", "C", ""},
    {"8221101010000000000", "Cotas de Arrecadação a Realizar", "A", "C", "C", ""},
    {"8231101010000000000", "Cronograma de Desembolso a Executar", "A", "C", "C", ""},
};

const std::string kCaixa = "1111101010000000000", kBanco = "1111119010000000000", kAplic = "1111150010000000000";
const std::string kFornec = "2131101010000000000", kSalarios = "2111101010000000000", kConsig = "2188101010000000000";
const std::string kEmprCP = "2121101010000000000", kFinancLP = "2221101010000000000";
const std::string kResultado = "2371101010000000000", kAcumulado = "2371102010000000000";
const std::string kPPA = "5111101010000000000", kPPAExec = "6111101010000000000";
const std::string kPrevisao = "5211101010000000000", kPrevisaoDeducao = "5211201010000000000",
                  kReestimativa = "5212101010000000000", kAReal = "6211101010000000000", kRealizada = "6212101010000000000";
const std::string kDotacao = "5221101010000000000", kSuplem = "5221201010000000000", kAnulDot = "5221901010000000000";
const std::string kDisponivel = "6221101010000000000", kALiquidar = "6221301010000000000";
const std::string kAPagar = "6221303010000000000", kPago = "6221304010000000000";
const std::string kRPNPInsc = "5311101010000000000", kRPPInsc = "5321101010000000000";
const std::string kRPNPALiq = "6311101010000000000", kRPNPAPagar = "6313101010000000000", kRPNPPago = "6314101010000000000";
const std::string kRPPAPagar = "6321101010000000000", kRPPPago = "6322101010000000000";
const std::string kDDRCtrl = "7211101010000000000", kDDR = "8211101010000000000", kDDREmp = "8211201010000000000";
const std::string kDDRLiq = "8211301010000000000", kDDRUsada = "8211401010000000000";
const std::string kCotas = "7221101010000000000", kCotasAReal = "8221101010000000000";
const std::string kDesembolso = "7231101010000000000", kDesembolsoAExec = "8231101010000000000";
const std::string kAdiantPessoal = "1131101010000000000";

std::string vpdDe(const std::string& elemento) {
    if (elemento == "11") return "3111101010000000000";
    if (elemento == "14") return "3322101010000000000";
    if (elemento == "21") return "3411101010000000000";
    if (elemento == "30" || elemento == "32") return "3311101010000000000";
    if (elemento == "36") return "3321101010000000000";
    if (elemento == "43") return "3521101010000000000";
    if (elemento == "51") return "1232101010000000000";
    if (elemento == "52") return "1231101010000000000";
    if (elemento == "71") return kEmprCP;
    return "3323101010000000000";
}


struct InfoLinha {
    std::string catec, codre, vinc;
    const Pessoa* forn = nullptr;
};

class Diario {
public:
    using Info = InfoLinha;

    Diario(Carga& c) : ins_(c.tabela("CONDIA_TCE", "SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, GRUPO, DEBIT, CREDI, ISF, CDCATEC, "
                                                 "CODRE, CHAVE, DISCRI, VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, CONTA, CONTAD")) {
        for (const auto& p : kPlano) isf_[p.balco] = p.isf;
    }

    void inicia(int ug, Dia d, int ie, const std::string& evento, const std::string& chave, const std::string& historico) {
        inicia(ug, d, ie, evento, chave, historico, Info{});
    }
    void inicia(int ug, Dia d, int ie, const std::string& evento, const std::string& chave, const std::string& historico,
                Info info) {
        ug_ = ug;
        d_ = d;
        ie_ = ie;
        evento_ = evento;
        chave_ = chave;
        historico_ = historico;
        info_ = std::move(info);
        linhas_.clear();
        grupo_ = 0;
    }
    // One debit and one credit of the same amount.
    void par(const std::string& deb, const std::string& cred, std::int64_t v, const Conta* cd = nullptr, const Conta* cc = nullptr,
             int grupo = 0) {
        if (v == 0) return;
        const int g = grupo ? grupo : ++grupo_;
        if (v < 0) { // a negative amount is the opposite movement
            linhas_.push_back({cred, -v, 0, g, cc});
            linhas_.push_back({deb, 0, -v, g, cd});
            return;
        }
        linhas_.push_back({deb, v, 0, g, cd});
        linhas_.push_back({cred, 0, v, g, cc});
    }
    void linha(const std::string& balco, std::int64_t debito, std::int64_t credito, int grupo, const Conta* conta = nullptr) {
        linhas_.push_back({balco, debito, credito, grupo, conta});
    }
    // A line with a source and creditor of its own (opening balances owed to or by someone).
    void linha(const std::string& balco, std::int64_t debito, std::int64_t credito, int grupo, Info propria) {
        linhas_.push_back({balco, debito, credito, grupo, nullptr, std::move(propria)});
    }
    void fecha() {
        std::int64_t deb = 0, cred = 0;
        for (const auto& l : linhas_) {
            deb += l.debito;
            cred += l.credito;
        }
        if (deb != cred) throw std::logic_error("lançamento desbalanceado na demonstração: " + chave_);
        for (const auto& l : linhas_) {
            const std::string& isf = isf_[l.balco];
            const Info& info = l.propria ? *l.propria : info_;
            ins_({++sequencia_, ug_, l.balco, momento(d_), ie_, evento_, l.grupo, reais(l.debito), reais(l.credito), ou(isf),
                  ou(info.catec), ou(info.codre), chave_, historico_, info.vinc.empty() ? db::Value() : db::Value("01"),
                  ou(info.vinc), info.forn ? db::Value(soDigitos(info.forn->doc)) : db::Value(),
                  info.forn ? db::Value(info.forn->codtip) : db::Value(), l.conta ? db::Value(l.conta->conta) : db::Value(),
                  l.conta ? db::Value(l.conta->contad) : db::Value()});
            saldo[{ug_, l.balco}] += l.debito - l.credito;
        }
        linhas_.clear();
    }

    std::map<std::pair<int, std::string>, std::int64_t> saldo; // debit positive

private:
    struct Linha {
        std::string balco;
        std::int64_t debito, credito;
        int grupo;
        const Conta* conta;
        std::optional<Info> propria = std::nullopt;
    };
    Carga::Insercao& ins_;
    std::map<std::string, std::string> isf_;
    int sequencia_ = 0;
    int ug_ = 0, ie_ = 0, grupo_ = 0;
    Dia d_ = 0;
    std::string evento_, chave_, historico_;
    Info info_;
    std::vector<Linha> linhas_;
};

enum Tipo { Decretar, Arrecadar, Transferir, Empenhar, Anular, Liquidar, EstornarLiq, Pagar, EstornarPag, FimDeMes, Reestimar };

struct Evento {
    Dia data;
    int tipo;
    int a, b, c; // commitment, liquidation, payment (or other indexes)
};

class Escritor {
public:
    Escritor(Modelo& m, Carga& c) : m_(m), c_(c), diario_(c) {}
    void tudo(const std::function<void(const std::string&)>& passo);

private:
    Modelo& m_;
    Carga& c_;
    Diario diario_;
    Aleatorio r_{0, ""};
    int reg_ = 0, cheqord_ = 0, ordpg_ = 0, ordcre_ = 0, nlanc_ = 0, rateio_ = 0, ntransf_ = 0, pkemp_ = 0;
    std::vector<int> nlancDe_; // revenue entry -> NLANC
    std::vector<AlteracaoPrevisao> alteracoes_;

    Conta& conta(int i) { return m_.contas[static_cast<std::size_t>(i)]; }
    const Conta& contaDoEmpenho(const Empenho& e, bool caixa) {
        if (caixa) return conta(m_.caixa[e.empresa]);
        return conta(m_.contaDe(e.empresa, e.frc.empty() ? m_.ficha(e.ficha).vincodigo : e.frc));
    }
    int livro(const Conta& ct, Dia d, std::int64_t debito, std::int64_t credito, const std::string& nome, const std::string& cheqn,
              int tipodoc, int cheqord, int ordcre, int ntransf);
    void abertura();
    void orcamento();
    void encerramento();
    void empenhar(Empenho& e);
    void anular(Empenho& e);
    void liquidar(Empenho& e, Liquidacao& l);
    void estornarLiquidacao(Empenho& e, Liquidacao& l);
    void pagar(Empenho& e, Liquidacao& l, Pagamento& p, bool estorno);
    void arrecadar(int i);
    void decretar(const Decreto& d);
    void reestimar(const AlteracaoPrevisao& a);
    void transferir(const Conta& de, const Conta& para, Dia d, std::int64_t v, const std::string& nome);
    void fimDeMes(int mes);
    void receitaDesconto(const Empenho& e, const Desconto& d, const Conta& ct, Dia dt, int parcela, bool estorno, int nlancAnula,
                         int& nlanc);
    std::map<std::pair<int, int>, std::vector<int>> nlancDesconto_; // (pkemp, parcela) -> NLANC of its discounts
    std::int64_t suprimento_[13] = {};
};

int Escritor::livro(const Conta& ct, Dia d, std::int64_t debito, std::int64_t credito, const std::string& nome,
                    const std::string& cheqn, int tipodoc, int cheqord, int ordcre, int ntransf) {
    auto& ins = c_.tabela("ORDCAI", "REG, CONTA, CONTAD, DTLAN, DTCONCILIA, DEBIT, CREDI, NOME, CHEQN, TIPODOCFINAN, CHEQORD, "
                                    "ORDCRE, NTRANSF, SEQ_TRANSF_FINAN");
    ++reg_;
    const bool pendente = !ct.caixa && r_.chance(30);
    ins({reg_, ct.conta, ct.contad, momento(d, 8 + reg_ % 9, reg_ % 60),
         ct.caixa || pendente ? db::Value() : db::Value(data(d + r_.entre(0, 2))), reais(debito), reais(credito),
         corta(nome, 100), ou(cheqn), tipodoc ? db::Value(tipodoc) : db::Value(), cheqord ? db::Value(cheqord) : db::Value(),
         ordcre ? db::Value(ordcre) : db::Value(), ntransf ? db::Value(ntransf) : db::Value(), db::Value()});
    return reg_;
}

void Escritor::abertura() {
    const Dia d = dia(m_.ano, 1, 1);
    for (int ug = 1; ug <= 2; ++ug) {
        // Patrimonial balances carried from the previous year.
        diario_.inicia(ug, d, 0, "0.I.001", "ABE:" + std::to_string(ug) + ":1", "Saldos patrimoniais de abertura do exercício");
        std::int64_t ativo = 0, passivo = 0;
        int g = 0;
        for (const auto& ct : m_.contas)
            if (ct.empresa == ug && ct.saldoInicial > 0) {
                diario_.linha(ct.balcoTce, ct.saldoInicial, 0, ++g, &ct);
                ativo += ct.saldoInicial;
                livro(ct, d, 0, ct.saldoInicial, "SALDO DE BALANCO", "", 0, 0, 0, 0);
            }
        const std::int64_t bens = ug == 1 ? 1845000000 : 95000000;
        diario_.linha("1231103010000000000", pct(bens, 30), 0, ++g);
        diario_.linha("1231102010000000000", pct(bens, 10), 0, ++g);
        diario_.linha("1232101010000000000", bens - pct(bens, 40), 0, ++g);
        ativo += bens;
        // Financial balances owed to or by someone, each with its source and creditor: advances
        // to servants still to be accounted for, and December's retentions still to be paid over.
        if (ug == 1)
            for (int k = 0; k < 2; ++k) {
                const std::int64_t v = 185000 + 97500 * k;
                diario_.linha(kAdiantPessoal, v, 0, ++g,
                              Diario::Info{"", "", "000", &m_.pessoas[static_cast<std::size_t>(m_.servidores[static_cast<std::size_t>(3 + 5 * k)])]});
                ativo += v;
            }
        const std::int64_t consignado = ug == 1 ? 1236540 : 184320;
        diario_.linha(kConsig, 0, consignado, ++g, Diario::Info{"", "", "094", &m_.pessoa(m_.inss)});
        passivo += consignado;
        std::int64_t rpp = 0, rpnp = 0;
        for (const auto& e : m_.empenhos)
            if (e.tipo == TipoEmpenho::Resto && e.empresa == ug) (e.liquidacoes.empty() ? rpnp : rpp) += e.valor;
        if (rpp) diario_.linha(kFornec, 0, rpp, ++g);
        passivo += rpp;
        if (ug == 1) {
            diario_.linha(kEmprCP, 0, 1850000 * 12, ++g);
            diario_.linha(kFinancLP, 0, 1850000 * 36, ++g);
            passivo += 1850000 * 48;
        }
        diario_.linha(kAcumulado, 0, ativo - passivo, ++g);
        diario_.fecha();
        // Availability by source and the carried commitments in the budget controls.
        diario_.inicia(ug, d, 1, "0.I.002", "ABE:" + std::to_string(ug) + ":2", "Disponibilidade por destinação de recursos");
        for (const auto& ct : m_.contas)
            if (ct.empresa == ug && ct.saldoInicial > 0) diario_.par(kDDRCtrl, kDDR, ct.saldoInicial, &ct);
        diario_.fecha();
        if (rpp || rpnp) {
            diario_.inicia(ug, d, 1, "0.I.003", "ABE:" + std::to_string(ug) + ":3", "Inscrição de restos a pagar");
            diario_.par(kRPPInsc, kRPPAPagar, rpp);
            diario_.par(kRPNPInsc, kRPNPALiq, rpnp);
            diario_.fecha();
        }
    }
    // Reclassification of availability between sources (opening-type lines of kind 2).
    const Conta& livre = conta(m_.contaDe(1, "000"));
    const Conta& saude = conta(m_.contaDe(1, "303"));
    diario_.inicia(1, d, 2, "0.I.005.1", "ABE:1:5", "Ajuste da disponibilidade por fonte", {"", "", "303", nullptr});
    diario_.linha(kDDR, 1500000, 0, 4, &livre);
    diario_.linha(kDDRCtrl, 0, 1500000, 3, &livre);
    diario_.linha(kDDRCtrl, 1500000, 0, 1, &saude);
    diario_.linha(kDDR, 0, 1500000, 2, &saude);
    diario_.fecha();
    // The plan's programmes approved for the year.
    diario_.inicia(1, d, 2, "0.I.004", "ABE:1:4", "Aprovação do PPA para o exercício");
    std::int64_t ppa = 0;
    for (const auto& f : m_.fichas)
        if (!f.extra && f.empresa == 1) ppa += f.dotacaoInicial;
    diario_.par(kPPA, kPPAExec, ppa);
    diario_.fecha();
}

void Escritor::orcamento() {
    const Dia d = diaUtil(dia(m_.ano, 1, 2));
    for (const auto& fr : m_.receitas) {
        if (fr.extra || fr.previsto == 0) continue;
        diario_.inicia(fr.empresa, d, 9, "1.R.001", "PRV:" + std::to_string(fr.ficha), "Previsão inicial da receita – " + fr.nome,
                       {"", fr.codre, fr.vincodigo, nullptr});
        // Deductions reduce the forecast on an account of their own.
        if (fr.deduz) diario_.par(kAReal, kPrevisaoDeducao, fr.previsto);
        else diario_.par(kPrevisao, kAReal, fr.previsto);
        diario_.fecha();
        // The collection schedule of the year (its twelve months), net of the deductions.
        diario_.inicia(fr.empresa, d, 9, "1.R.005", "COT:" + std::to_string(fr.ficha),
                       "Cronograma de arrecadação – " + fr.nome, {"", fr.codre, fr.vincodigo, nullptr});
        diario_.par(kCotas, kCotasAReal, fr.deduz ? -fr.previsto : fr.previsto);
        diario_.fecha();
    }
    for (const auto& f : m_.fichas) {
        if (f.extra) continue;
        if (f.dotacaoInicial != 0) {
            diario_.inicia(f.empresa, d, 9, "1.R.002", "DOT:" + std::to_string(f.ficha),
                           "Fixação da despesa – ficha " + std::to_string(f.ficha), {f.catec(), "", f.vincodigo, nullptr});
            diario_.par(kDotacao, kDisponivel, f.dotacaoInicial);
            diario_.fecha();
        }
        // The disbursement schedule, kept on the final allocation as the register keeps it.
        if (f.dotacaoFinal != 0) {
            diario_.inicia(f.empresa, d, 9, "1.R.006", "CRO:" + std::to_string(f.ficha),
                           "Cronograma de desembolso – ficha " + std::to_string(f.ficha), {f.catec(), "", f.vincodigo, nullptr});
            diario_.par(kDesembolso, kDesembolsoAExec, f.dotacaoFinal);
            diario_.fecha();
        }
    }
}

void Escritor::reestimar(const AlteracaoPrevisao& a) {
    const FichaReceita& fr = m_.receita(a.ficha);
    diario_.inicia(fr.empresa, a.data, 9, "1.R.004", "RES:" + std::to_string(a.nlanc), "Reestimativa da receita – " + fr.nome,
                   {"", fr.codre, fr.vincodigo, nullptr});
    diario_.par(kReestimativa, kAReal, a.valor);
    diario_.fecha();
}

void Escritor::decretar(const Decreto& d) {
    diario_.inicia(1, d.data, 9, "1.R.003", "DEC:" + std::to_string(d.decreto),
                   "Créditos adicionais – " + std::string(d.tipo == "P" ? "Portaria" : "Decreto") + " nº " + d.numero);
    for (const auto& [ficha, valor] : d.itens) {
        if (valor > 0) diario_.par(kSuplem, kDisponivel, valor);
        else diario_.par(kDisponivel, kAnulDot, -valor);
    }
    diario_.fecha();
}

void Escritor::empenhar(Empenho& e) {
    const Ficha& f = m_.ficha(e.ficha);
    e.pkemp = ++pkemp_;
    auto& despes = c_.tabela("DESPES", "PKEMP, PKEMPA, FICHA, NEMPG, DATAE, DT_INSERIR, VADEM, SATUA, TPEM, CATEGORIA, GRUPO, "
                                       "MODALIDADE, ELEMENTO, DESDOBRO, SUBDESDOBRO, CATEC, CODIF, VINGRUPO, VINCODIGO, PRODU, "
                                       "LICIT, NUMLIC, NPROCLIQUID, FOLHA_CTRL_ID, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT, "
                                       "FRG, FRC, CONVENIO, CONTRATO, CODOBRA, TRANSFENTIDADE");
    std::string categoria = f.categoria, grupo = f.grupo, modalidade = f.modalidade, elemento = f.elemento;
    if (e.tipo == TipoEmpenho::Resto) {
        categoria = e.catecAnt.substr(0, 1);
        grupo = e.catecAnt.substr(2, 1);
        modalidade = e.catecAnt.substr(4, 2);
        elemento = e.catecAnt.substr(7, 2);
    }
    const std::string catec = categoria + "." + grupo + "." + modalidade + "." + elemento + "." + e.desdobro + ".00";
    despes({e.pkemp, db::Value(), e.ficha, e.nempg, data(e.data), data(e.data), reais(e.valor), reais(e.valor - e.anulado), e.tpem,
            categoria, grupo, modalidade, elemento, e.desdobro, e.subdesdobro, catec, e.credor, "01",
            e.frc.empty() ? f.vincodigo : e.frc, e.produ, ou(e.licit), e.numlic ? db::Value(e.numlic) : db::Value(), "N",
            e.folha ? db::Value(e.folha) : db::Value(), ou(e.anoResto), ou(e.codloAnt), ou(e.cfproAnt), ou(e.catecAnt),
            e.frc.empty() ? db::Value() : db::Value("01"), ou(e.frc), e.convenio ? db::Value(e.convenio) : db::Value(),
            ou(e.contrato), e.codobra ? db::Value(e.codobra) : db::Value(),
            e.transfentidade ? db::Value(e.transfentidade) : db::Value()});
    if (e.tipo == TipoEmpenho::Folha) {
        auto& serv = c_.tabela("DESPES_SERVPUB", "PKEMP, SEQ, DOC, NOME, VALOR");
        const int g = e.folha % 10000;
        for (int k = 0; k < 10; ++k) {
            const Pessoa& p =
                m_.pessoas[static_cast<std::size_t>(m_.servidores[static_cast<std::size_t>((e.ficha * 7 + g * 11 + k) % 60)])];
            serv({e.pkemp, k + 1, soDigitos(p.doc), p.nome, reais(salario(e.ficha, g, k))});
        }
    }
    if (e.tipo == TipoEmpenho::Repasse)
        c_.tabela("TRANSFENTIDADE", "TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, DTLAN, VALOR, CHEQUE, TIPODOCFINAN")(
            {e.transfentidade, 1, 2, data(e.data), reais(e.valor), "DUODECIMO " + mes2(mesDe(e.data)), 5});
    if (e.tipo == TipoEmpenho::Resto || f.extra) return;
    diario_.inicia(e.empresa, e.data, 5, "2.R.001", "EMP:" + std::to_string(e.pkemp), e.produ.substr(0, 500),
                   {catec, "", f.vincodigo, &m_.pessoa(e.credor)});
    diario_.par(kDisponivel, kALiquidar, e.valor);
    diario_.par(kDDR, kDDREmp, e.valor);
    diario_.fecha();
}

void Escritor::anular(Empenho& e) {
    const Ficha& f = m_.ficha(e.ficha);
    e.pkempAnulacao = ++pkemp_;
    // SATUA of a reversal: the commitment's balance before it (the layout derives the balance after).
    c_.tabela("DESPES", "PKEMP, PKEMPA, FICHA, NEMPG, DATAE, DT_INSERIR, VADEM, SATUA, TPEM, CATEGORIA, GRUPO, MODALIDADE, "
                        "ELEMENTO, DESDOBRO, CATEC, CODIF, VINGRUPO, VINCODIGO, PRODU, NPROCLIQUID")(
        {e.pkempAnulacao, e.pkemp, e.ficha, e.nempg, data(e.dataAnulacao), data(e.dataAnulacao), reais(-e.anulado),
         reais(e.valor), "AN",
         f.categoria, f.grupo, f.modalidade, f.elemento, e.desdobro, f.catec(), e.credor, "01", f.vincodigo,
         "Anulação do saldo não utilizado do empenho " + std::to_string(e.nempg), "N"});
    diario_.inicia(e.empresa, e.dataAnulacao, 8, "2.R.002", "ANU:" + std::to_string(e.pkempAnulacao),
                   "Anulação parcial do empenho " + std::to_string(e.nempg), {f.catec(), "", f.vincodigo, &m_.pessoa(e.credor)});
    diario_.par(kALiquidar, kDisponivel, e.anulado);
    diario_.par(kDDREmp, kDDR, e.anulado);
    diario_.fecha();
}

void Escritor::liquidar(Empenho& e, Liquidacao& l) {
    const Ficha& f = m_.ficha(e.ficha);
    std::int64_t pago = 0;
    for (const auto& p : l.pagamentos)
        if (!p.estornado) pago += p.bruto;
    const int usuario = 2 + (e.pkemp + l.numsub) % 4;
    const std::string nota = std::to_string(1000 + (e.pkemp * 7 + l.numsub) % 90000);
    c_.tabela("VIEWLIQ", "PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, VAPAG, ANULA, DOC, LOGIN, LOGIN_NUMERO, PRODU")(
        {e.pkemp, l.numsub, db::Value(), data(l.data), reais(l.valor), reais(pago), "N", "NF " + nota,
         "USUARIO" + std::to_string(usuario), usuario, e.produ});
    if (l.anterior) return;
    const std::string& el = e.tipo == TipoEmpenho::Resto ? e.catecAnt.substr(7, 2) : f.elemento;
    const Pessoa& credor = m_.pessoa(e.credor);
    // Fiscal documents.
    if (e.tipo == TipoEmpenho::Diaria) {
        c_.tabela("VIEWLIQ_DOCFISCAL", "PKEMP, NUMSUB, SEQ, TIPODOC, NUMDOC, TIPOSERIE, SERIE, DATADOC, VALORDOC")(
            {e.pkemp, l.numsub, 1, "23", std::to_string(e.pkemp * 10 + l.numsub), "99", "U", data(l.data - 2), reais(l.valor)});
        const int dias = static_cast<int>(1 + l.valor / 45000);
        c_.tabela("TCMCE_DIARIA", "PKEMP, NUMSUB, DT_SAIDA, DT_CHEGADA, QTD, VLR_UNI, VLR_TOTAL, UF, CODCIDADE, MOTIVO")(
            {e.pkemp, l.numsub, data(l.data - dias - 1), data(l.data - 1), db::Decimal(dias * 1000, 3),
             reais(l.valor / dias), reais(l.valor), "PR", "4106902", "Participação em capacitação promovida pelo Tribunal de Contas"});
    } else if (el == "11" || el == "71" || el == "21" || el == "41" || el == "47") {
        c_.tabela("VIEWLIQ_DOCFISCAL", "PKEMP, NUMSUB, SEQ, TIPODOC, NUMDOC, TIPOSERIE, SERIE, DATADOC, VALORDOC")(
            {e.pkemp, l.numsub, 1, "99", std::to_string(e.pkemp), "99", "U", data(l.data), reais(l.valor)});
    } else if (credor.codtip == 2) {
        c_.tabela("VIEWLIQ_DOCFISCAL", "PKEMP, NUMSUB, SEQ, TIPODOC, NUMDOC, TIPOSERIE, SERIE, DATADOC, VALORDOC")(
            {e.pkemp, l.numsub, 1, "3", nota, "99", "RPA", data(l.data), reais(l.valor)});
    } else {
        c_.tabela("NOTA", "PKEMP, NUMSUB, SEQ, NOTA, TIPOSERIE, SERIE, DTLAN, VALOR")(
            {e.pkemp, l.numsub, 1, nota, std::to_string(1 + e.pkemp % 11), e.pkemp % 5 ? "1" : "", momento(l.data - 1), reais(l.valor)});
    }
    // Items, when the commitment buys goods or services.
    if (el == "30" || el == "32" || el == "36" || el == "39" || el == "40" || el == "51" || el == "52") {
        auto& item = c_.tabela("VIEWLIQ_ITEM", "PKEMP, NUMLIQ, ITEM, QTD, VLUNIT, UND, CATEG_DESP_TCE, OBJ_DESP_TCE, ITEMLIC, LOTELIC");
        std::string cat = "2", obj = "8", und = "SV";
        if (el == "30") { cat = "1"; obj = std::to_string(1 + e.pkemp % 7); und = e.pkemp % 3 ? "UN" : "KG"; }
        if (el == "32") { cat = "1"; obj = "24"; und = "UN"; }
        if (el == "36") obj = "9";
        if (el == "51") { cat = "3"; obj = std::to_string(10 + e.pkemp % 5); und = "M2"; }
        if (el == "52") { cat = "4"; obj = std::to_string(15 + e.pkemp % 9); und = "UN"; }
        const int nItens = l.valor > 200000 ? 1 + static_cast<int>(e.pkemp % 3) : 1;
        std::int64_t resto = l.valor;
        for (int k = 1; k <= nItens; ++k) {
            std::int64_t qtd = 1, unit = resto;
            if (k < nItens) {
                qtd = 2 + (e.pkemp + k) % 20;
                unit = std::max<std::int64_t>(1, l.valor / (nItens * qtd));
                resto -= unit * qtd;
            }
            item({e.pkemp, l.numsub, k, db::Decimal(qtd * 1000, 3), reais(unit), und, cat, obj,
                  e.numlic ? db::Value(k) : db::Value(), e.numlic ? db::Value("1") : db::Value()});
        }
    }
    if (f.extra && e.tipo != TipoEmpenho::Resto) return; // extra-budget: no budget stages in the journal
    const bool rp = e.tipo == TipoEmpenho::Resto;
    diario_.inicia(e.empresa, l.data, 6, rp ? "3.R.054" : "3.R.018", "LIQ:" + std::to_string(e.pkemp) + "/" + std::to_string(l.numsub),
                   "Liquidação do empenho " + std::to_string(e.nempg) + " – " + e.produ.substr(0, 200),
                   {rp ? e.catecAnt + ".00.00" : f.catec(), "", rp ? e.frc : f.vincodigo, &credor});
    diario_.par(rp ? kRPNPALiq : kALiquidar, rp ? kRPNPAPagar : kAPagar, l.valor);
    diario_.par(vpdDe(el), el == "11" ? kSalarios : kFornec, l.valor);
    if (!rp) diario_.par(kDDREmp, kDDRLiq, l.valor);
    diario_.fecha();
}

void Escritor::estornarLiquidacao(Empenho& e, Liquidacao& l) {
    const Ficha& f = m_.ficha(e.ficha);
    c_.tabela("VIEWLIQ", "PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, VAPAG, ANULA, DOC, LOGIN, LOGIN_NUMERO, PRODU")(
        {e.pkemp, l.numsubEstorno, l.numsub, data(l.dataEstorno), reais(-l.estorno), reais(0), "S", "Estorno parcial",
         "USUARIO2", 2, "Estorno parcial da liquidação " + std::to_string(l.numsub) + ": mercadoria devolvida"});
    const Pessoa& credor = m_.pessoa(e.credor);
    const std::string nota = std::to_string(1000 + (e.pkemp * 7 + l.numsub) % 90000);
    if (credor.codtip == 1 && e.tipo != TipoEmpenho::Resto)
        c_.tabela("NOTA", "PKEMP, NUMSUB, SEQ, NOTA, TIPOSERIE, SERIE, DTLAN, VALOR")(
            {e.pkemp, l.numsubEstorno, 1, nota, std::to_string(1 + e.pkemp % 11), e.pkemp % 5 ? "1" : "", momento(l.dataEstorno),
             reais(-l.estorno)});
    else
        c_.tabela("VIEWLIQ_DOCFISCAL", "PKEMP, NUMSUB, SEQ, TIPODOC, NUMDOC, TIPOSERIE, SERIE, DATADOC, VALORDOC")(
            {e.pkemp, l.numsubEstorno, 1, "3", nota, "99", "RPA", data(l.dataEstorno), reais(-l.estorno)});
    c_.tabela("VIEWLIQ_ITEM", "PKEMP, NUMLIQ, ITEM, QTD, VLUNIT, UND, CATEG_DESP_TCE, OBJ_DESP_TCE, ITEMLIC, LOTELIC")(
        {e.pkemp, l.numsubEstorno, 1, db::Decimal(-1000, 3), reais(l.estorno), "UN", "999", "99999", db::Value(), db::Value()});
    const bool rp = e.tipo == TipoEmpenho::Resto;
    const std::string el = rp ? e.catecAnt.substr(7, 2) : f.elemento;
    diario_.inicia(e.empresa, l.dataEstorno, 8, "3.R.023", "ELQ:" + std::to_string(e.pkemp) + "/" + std::to_string(l.numsubEstorno),
                   "Estorno parcial da liquidação do empenho " + std::to_string(e.nempg),
                   {rp ? e.catecAnt + ".00.00" : f.catec(), "", rp ? e.frc : f.vincodigo, &credor});
    diario_.par(rp ? kRPNPAPagar : kAPagar, rp ? kRPNPALiq : kALiquidar, l.estorno);
    diario_.par(el == "11" ? kSalarios : kFornec, vpdDe(el), l.estorno);
    if (!rp) diario_.par(kDDRLiq, kDDREmp, l.estorno);
    diario_.fecha();
}

void Escritor::receitaDesconto(const Empenho& e, const Desconto& d, const Conta& ct, Dia dt, int parcela, bool estorno,
                               int nlancAnula, int& nlanc) {
    const FichaReceita& fr = m_.receita(d.fichaRec);
    const std::int64_t v = estorno ? -d.valor : d.valor;
    ++ordcre_;
    c_.tabela("ORDCRE", "ORDCRE, DTLAN, VALOR, TRANSFENTIDADE")({ordcre_, data(dt), reais(v), db::Value()});
    nlanc = ++nlanc_;
    c_.tabela("RECEIT", "NLANC, NLANC_ANULA, FICHA, FICHADEDUZ, DTLAN, DTREC, VAREC, HISTO, PKEMP, NUMSUB, CODIF, ORDCRE, CONTA, "
                        "CHEQUE, TIPODOCFINAN, TRANSFENTIDADE")(
        {nlanc, nlancAnula ? db::Value(nlancAnula) : db::Value(), d.fichaRec, db::Value(), data(dt), data(dt), reais(v),
         (estorno ? "Estorno de desconto – " : "Desconto retido – ") + fr.nome + " – empenho " + std::to_string(e.nempg), e.pkemp,
         parcela, e.credor, ordcre_, ct.conta, "DESCONTO", 9, db::Value()});
    livro(ct, dt, 0, v, fr.nome + " – empenho " + std::to_string(e.nempg), "DESCONTO", 9, 0, ordcre_, 0);
    const std::string chave = "DSC:" + std::to_string(nlanc);
    if (fr.extra) {
        diario_.inicia(e.empresa, dt, 10, "6.R.001", chave, "Consignação retida – " + fr.nome, {"", "", "094", &m_.pessoa(e.credor)});
        diario_.par(ct.balcoTce, kConsig, v, &ct);
    } else {
        diario_.inicia(e.empresa, dt, 4, estorno ? "2.R.003" : "2.R.001", chave, "Receita de desconto retido – " + fr.nome,
                       {"", fr.codre, fr.vincodigo, &m_.pessoa(e.credor)});
        diario_.par(ct.balcoTce, fr.vpa, v, &ct);
        diario_.par(kAReal, kRealizada, v);
        diario_.par(kDDRCtrl, kDDR, v, &ct);
    }
    diario_.fecha();
}

void Escritor::pagar(Empenho& e, Liquidacao& l, Pagamento& p, bool estorno) {
    const Ficha& f = m_.ficha(e.ficha);
    const Conta& ct = contaDoEmpenho(e, p.caixa);
    const Pessoa& credor = m_.pessoa(e.credor);
    const int sinal = estorno ? -1 : 1;
    const int parcela = estorno ? p.parcelaEstorno : p.parcela;
    const Dia d = estorno ? p.dataEstorno : p.data;
    std::int64_t descontos = 0;
    for (const auto& x : p.descontos) descontos += x.valor;
    const std::int64_t liquido = p.bruto - descontos;
    c_.tabela("DESSUB", "PKEMP, NUMSUB, NUMSUBA, NUMLIQ, DTLAN, VALOR, PRODU")(
        {e.pkemp, parcela, estorno ? db::Value(p.parcela) : db::Value(), l.numsub, data(d), reais(sinal * p.bruto),
         estorno ? "Estorno do pagamento: dados bancários do credor incorretos" : e.produ.substr(0, 300)});
    for (const auto& x : p.descontos)
        c_.tabela("DESCSUB", "PKEMP, NUMSUB, FICHA, COMP, VALOR")({e.pkemp, parcela, x.fichaRec, "S", reais(sinal * x.valor)});
    // A reversal is an order of its own on the reversing instalment, so that its cheques lead to
    // the instalment (and its negative discounts) that reverses the payment.
    const int ordpg = ++ordpg_;
    c_.tabela("ORDPAG", "ORDPG, EMPRESA, CODIF, DTLAN, VALOR")({ordpg, e.empresa, e.credor, data(d), reais(sinal * p.bruto)});
    c_.tabela("SUBORD", "ORDPG, PKEMP, NUMSUB, VALOR")({ordpg, e.pkemp, parcela, reais(sinal * p.bruto)});
    const int tipodoc = p.caixa ? 10 : e.tipo == TipoEmpenho::Repasse ? 5 : std::array<int, 5>{5, 5, 11, 2, 1}[static_cast<std::size_t>(e.pkemp % 5)];
    auto& cheq = c_.tabela("CHEQORD", "CHEQORD, ORDPG, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN, DESFOR_BANCO, DESFOR_AGENCIA, "
                                      "DESFOR_CONTA, DTIMP, COMP, CONTA_DESTINO");
    auto& rat = c_.tabela("RATEIO_PAGAMENTO", "ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, VALOR, CONTA, CONTAD, CHEQN, CHEQORDR, FICHAREC");
    ++cheqord_;
    const std::string cheqn = p.caixa ? "REC" + std::to_string(cheqord_) : std::to_string(850000 + cheqord_);
    const bool temBanco = !credor.banco.empty() && !p.caixa;
    cheq({cheqord_, ordpg, ct.conta, data(d), reais(sinal * liquido), cheqn, tipodoc, temBanco ? db::Value(credor.banco) : db::Value(),
          temBanco ? db::Value(credor.agencia) : db::Value(), temBanco ? db::Value(credor.conta) : db::Value(), data(d), "N",
          db::Value()});
    livro(ct, d, sinal * liquido, 0, credor.nome, cheqn, tipodoc, cheqord_, 0, 0);
    rat({++rateio_, e.empresa, e.pkemp, parcela, e.nempg, data(d), reais(sinal * liquido), ct.conta, ct.contad, cheqn, cheqord_,
         db::Value()});
    std::vector<int> nlancs;
    int k = 0;
    for (const auto& x : p.descontos) {
        ++cheqord_;
        cheq({cheqord_, ordpg, ct.conta, data(d), reais(sinal * x.valor), "DESCONTO", 2, db::Value(), db::Value(), db::Value(),
              data(d), "S", db::Value()});
        livro(ct, d, sinal * x.valor, 0, credor.nome, "DESCONTO", 2, cheqord_, 0, 0);
        rat({++rateio_, e.empresa, e.pkemp, parcela, e.nempg, data(d), reais(sinal * x.valor), ct.conta, ct.contad, "DESCONTO",
             cheqord_, x.fichaRec});
        int nlanc = 0;
        const auto& anteriores = nlancDesconto_[{e.pkemp, p.parcela}];
        receitaDesconto(e, x, ct, d, parcela, estorno, estorno && k < static_cast<int>(anteriores.size()) ? anteriores[static_cast<std::size_t>(k)] : 0,
                        nlanc);
        nlancs.push_back(nlanc);
        ++k;
    }
    if (!estorno) nlancDesconto_[{e.pkemp, p.parcela}] = nlancs;

    // Journal: budget stage, the liability settled against the bank, and the availability used.
    const bool rp = e.tipo == TipoEmpenho::Resto;
    const std::string el = rp ? e.catecAnt.substr(7, 2) : f.elemento;
    const std::string chave = (estorno ? "EPG:" : "PAG:") + std::to_string(e.pkemp) + "/" + std::to_string(parcela);
    const std::string hist = (estorno ? "Estorno do pagamento do empenho " : "Pagamento do empenho ") + std::to_string(e.nempg) +
                             " – " + credor.nome;
    const Diario::Info info{rp ? e.catecAnt + ".00.00" : f.catec(), "", rp ? e.frc : f.vincodigo, &credor};
    const std::int64_t v = sinal * p.bruto;
    if (e.tipo == TipoEmpenho::Repasse) {
        diario_.inicia(1, d, 10, "6.R.002", chave, "Repasse duodecimal à Câmara Municipal", info);
        diario_.par("3511101010000000000", ct.balcoTce, v, nullptr, &ct);
        diario_.fecha();
        // The council receives it.
        const Conta& destino = conta(m_.contaDe(2, "000"));
        ++ordcre_;
        c_.tabela("ORDCRE", "ORDCRE, DTLAN, VALOR, TRANSFENTIDADE")({ordcre_, data(d), reais(v), e.transfentidade});
        livro(destino, d, 0, v, "Repasse duodecimal da Prefeitura Municipal", "DUODECIMO " + mes2(mesDe(d)), 13, 0, ordcre_, 0);
        diario_.inicia(2, d, 10, "6.R.003", "RPS:" + std::to_string(e.transfentidade), "Repasse duodecimal recebido da Prefeitura",
                       {"", "", "000", &m_.pessoa(m_.entidades[0].codif)});
        diario_.par(destino.balcoTce, "4511101010000000000", v, &destino);
        diario_.par(kDDRCtrl, kDDR, v, &destino);
        diario_.fecha();
        return;
    }
    if (e.tipo == TipoEmpenho::Recolhimento) {
        diario_.inicia(e.empresa, d, 7, "4.R.004", chave, "Recolhimento de consignações ao INSS", info);
        diario_.par(kConsig, ct.balcoTce, v, nullptr, &ct);
        diario_.fecha();
        return;
    }
    diario_.inicia(e.empresa, d, estorno ? 8 : 7, rp ? "4.R.003" : estorno ? "4.R.002" : "4.R.001", chave, hist, info);
    if (rp) diario_.par(l.anterior ? kRPPAPagar : kRPNPAPagar, l.anterior ? kRPPPago : kRPNPPago, v);
    else diario_.par(kAPagar, kPago, v);
    diario_.par(el == "11" ? kSalarios : kFornec, ct.balcoTce, v, nullptr, &ct);
    if (!rp) diario_.par(kDDRLiq, kDDRUsada, v, &ct, &ct);
    diario_.fecha();
    if (p.caixa && !estorno) suprimento_[mesDe(d)] += liquido;
}

void Escritor::arrecadar(int i) {
    const Receita& rc = m_.arrecadacao[static_cast<std::size_t>(i)];
    const FichaReceita& fr = m_.receita(rc.ficha);
    const Conta& ct = fr.ficha == m_.recRendimentos ? conta(m_.aplicacao) : conta(m_.contaDe(1, fr.vincodigo));
    const bool estorno = rc.estornoDe >= 0;
    std::int64_t deducao = 0;
    if (fr.fichaDeducao) deducao = pct(rc.valor, 20);
    ++ordcre_;
    c_.tabela("ORDCRE", "ORDCRE, DTLAN, VALOR, TRANSFENTIDADE")({ordcre_, data(rc.data), reais(rc.valor - deducao), db::Value()});
    auto& receit = c_.tabela("RECEIT", "NLANC, NLANC_ANULA, FICHA, FICHADEDUZ, DTLAN, DTREC, VAREC, HISTO, PKEMP, NUMSUB, CODIF, "
                                       "ORDCRE, CONTA, CHEQUE, TIPODOCFINAN, TRANSFENTIDADE");
    const int nlanc = ++nlanc_;
    nlancDe_[static_cast<std::size_t>(i)] = nlanc;
    receit({nlanc, estorno ? db::Value(nlancDe_[static_cast<std::size_t>(rc.estornoDe)]) : db::Value(), rc.ficha, db::Value(),
            data(rc.data), data(rc.data), reais(rc.valor), rc.historico, db::Value(), db::Value(),
            rc.codif ? db::Value(rc.codif) : db::Value(), ordcre_, ct.conta, db::Value(), 13, db::Value()});
    const Pessoa* pagador = rc.codif ? &m_.pessoa(rc.codif) : nullptr;
    diario_.inicia(1, rc.data, 4, estorno ? "2.R.003" : "2.R.001", "REC:" + std::to_string(nlanc), rc.historico,
                   {"", fr.codre, fr.vincodigo, pagador});
    diario_.par(ct.balcoTce, fr.vpa, rc.valor, &ct);
    diario_.par(kAReal, kRealizada, rc.valor);
    diario_.par(kDDRCtrl, kDDR, rc.valor, &ct);
    diario_.fecha();
    if (deducao) {
        const FichaReceita& fd = m_.receita(fr.fichaDeducao);
        const int nd = ++nlanc_;
        receit({nd, db::Value(), fd.ficha, fr.ficha, data(rc.data), data(rc.data), reais(-deducao),
                "Dedução para a formação do FUNDEB – " + rc.historico, db::Value(), db::Value(),
                rc.codif ? db::Value(rc.codif) : db::Value(), ordcre_, ct.conta, db::Value(), 13, db::Value()});
        diario_.inicia(1, rc.data, 4, "2.R.002", "DED:" + std::to_string(nd), "Dedução da receita para o FUNDEB",
                       {"", fd.codre, fd.vincodigo, pagador});
        diario_.par(fr.vpa, ct.balcoTce, deducao, nullptr, &ct);
        diario_.par(kRealizada, kAReal, deducao);
        diario_.par(kDDR, kDDRCtrl, deducao, nullptr, &ct);
        diario_.fecha();
    }
    livro(ct, rc.data, 0, rc.valor - deducao, rc.historico, "REC" + std::to_string(nlanc), 13, 0, ordcre_, 0);
}

void Escritor::transferir(const Conta& de, const Conta& para, Dia d, std::int64_t v, const std::string& nome) {
    ++ntransf_;
    const std::string doc = "TRF" + std::to_string(ntransf_);
    c_.tabela("TRANSFERENCIA", "NTRANSF, CONTAORIGEM, CONTADORIGEM, CONTADESTINO, CONTADDESTINO, DTLAN, TIPO, VALOR, NOME, CHEQN, "
                               "TIPODOCFINAN")({ntransf_, de.conta, de.contad, para.conta, para.contad, data(d),
                                                para.caixa ? "SC" : de.caixa ? "DC" : "TB", reais(v), corta(nome, 50), doc, 5});
    livro(de, d, v, 0, nome, doc, 5, 0, 0, ntransf_);
    livro(para, d, 0, v, nome, doc, 5, 0, 0, ntransf_);
    diario_.inicia(de.empresa, d, 10, "6.R.004", "TRF:" + std::to_string(ntransf_), nome, {"", "", de.vincodigo, nullptr});
    diario_.par(para.balcoTce, de.balcoTce, v, &para, &de);
    diario_.fecha();
}

void Escritor::fimDeMes(int mes) {
    const int ano = m_.ano;
    // Cash supply for the allowances paid in cash, the investment and its redemption.
    const Conta& livre = conta(m_.contaDe(1, "000"));
    if (suprimento_[mes] > 0) transferir(livre, conta(m_.caixa[1]), ultimoDia(ano, mes), suprimento_[mes], "Reposição do caixa");
    const Conta& aplic = conta(m_.aplicacao);
    transferir(aplic, livre, ultimoDia(ano, mes), 180000 + mes * 7000, "Resgate de rendimentos da aplicação financeira");
    // Depreciation of the movable assets.
    diario_.inicia(1, ultimoDia(ano, mes), 12, "8.R.001", "DEP:" + std::to_string(mes), "Depreciação mensal dos bens móveis");
    diario_.par("3331101010000000000", "1238101010000000000", 1250000 + mes * 1000);
    diario_.fecha();
    if (mes == 12) {
        diario_.inicia(1, dia(ano, 12, 31), 11, "7.R.002", "DIV:LP", "Transferência do principal da dívida para o curto prazo");
        diario_.par(kFinancLP, kEmprCP, 1850000 * 12);
        diario_.fecha();
    }
}

void Escritor::encerramento() {
    const Dia d = dia(m_.ano, 12, 31);
    for (int ug = 1; ug <= 2; ++ug) {
        auto fechar = [&](int ie, const std::string& evento, const std::string& hist, auto filtro, const std::string& contra) {
            diario_.inicia(ug, d, ie, evento, "ENC:" + std::to_string(ug) + ":" + std::to_string(ie), hist);
            std::int64_t soma = 0;
            int g = 0;
            for (const auto& [chave, s] : diario_.saldo) {
                if (chave.first != ug || s == 0 || !filtro(chave.second)) continue;
                diario_.linha(chave.second, s < 0 ? -s : 0, s > 0 ? s : 0, ++g);
                soma += s;
            }
            if (!contra.empty() && soma != 0) diario_.linha(contra, soma > 0 ? soma : 0, soma < 0 ? -soma : 0, ++g);
            diario_.fecha();
        };
        auto classe = [](char c) { return [c](const std::string& b) { return b[0] == c; }; };
        fechar(31, "9.E.001", "Encerramento das variações patrimoniais",
               [](const std::string& b) { return b[0] == '3' || b[0] == '4'; }, kResultado);
        fechar(32, "9.E.002", "Encerramento das contas de execução orçamentária",
               [](const std::string& b) { return (b[0] == '5' || b[0] == '6') && b.rfind("511", 0) != 0 && b.rfind("61111", 0) != 0; },
               "");
        fechar(33, "9.E.003", "Encerramento das contas de controle", [&](const std::string& b) { return classe('7')(b) || classe('8')(b); },
               "");
        fechar(34, "9.E.004", "Encerramento do PPA do exercício",
               [](const std::string& b) { return b.rfind("511", 0) == 0 || b.rfind("61111", 0) == 0; }, "");
    }
}

void Escritor::tudo(const std::function<void(const std::string&)>& passo) {
    r_ = Aleatorio(m_.ano, "escritor");
    auto& plano = c_.tabela("CONPLA_TCE", "BALCO, TITCO, TIPO, USUARIO, TIPO_CONTROLE, D_C, D_C_T, GRUPO, GRUPO_T, "
                                          "IDENTIFICADOR_SUP_FINAN, ISF_T, ESCRITURACAO, ENVIADO_TCE");
    // A synthetic account carries its nature, kind of information and financial-surplus
    // indicator in the _T columns: the indicator its analytic accounts share, "X" when they mix
    // financial and permanent ones, none outside the balance sheet.
    const auto isfSintetica = [](const ContaPlano& s) -> db::Value {
        std::string prefixo = s.balco;
        prefixo.erase(prefixo.find_last_not_of('0') + 1);
        std::string isf;
        for (const auto& a : kPlano) {
            if (a.tipo[0] != 'A' || std::string(a.balco).rfind(prefixo, 0) != 0 || !*a.isf) continue;
            if (isf.empty()) isf = a.isf;
            else if (isf != a.isf) isf = "X";
        }
        return ou(isf);
    };
    for (const auto& p : kPlano) {
        const bool analitica = p.tipo[0] == 'A';
        plano({p.balco, p.nome, p.tipo, "N", analitica ? "N" : "P", p.dc, analitica ? db::Value() : db::Value(p.dc), p.natureza,
               analitica ? db::Value() : db::Value(p.natureza), ou(p.isf), analitica ? db::Value() : isfSintetica(p),
               analitica ? "S" : "N", std::string(p.balco).rfind("1111", 0) == 0 ? "S" : "N"});
    }

    nlancDe_.assign(m_.arrecadacao.size(), 0);
    std::vector<Evento> ev;
    for (int i = 0; i < static_cast<int>(m_.empenhos.size()); ++i) {
        Empenho& e = m_.empenhos[static_cast<std::size_t>(i)];
        ev.push_back({e.tipo == TipoEmpenho::Resto ? dia(m_.ano, 1, 1) - 1 : e.data, Empenhar, i, 0, 0});
        if (e.anulado > 0) ev.push_back({e.dataAnulacao, Anular, i, 0, 0});
        for (int j = 0; j < static_cast<int>(e.liquidacoes.size()); ++j) {
            Liquidacao& l = e.liquidacoes[static_cast<std::size_t>(j)];
            ev.push_back({l.anterior ? dia(m_.ano, 1, 1) - 1 : l.data, Liquidar, i, j, 0});
            if (l.estorno > 0) ev.push_back({l.dataEstorno, EstornarLiq, i, j, 0});
            for (int k = 0; k < static_cast<int>(l.pagamentos.size()); ++k) {
                ev.push_back({l.pagamentos[static_cast<std::size_t>(k)].data, Pagar, i, j, k});
                if (l.pagamentos[static_cast<std::size_t>(k)].estornado)
                    ev.push_back({l.pagamentos[static_cast<std::size_t>(k)].dataEstorno, EstornarPag, i, j, k});
            }
        }
    }
    for (int i = 0; i < static_cast<int>(m_.arrecadacao.size()); ++i) ev.push_back({m_.arrecadacao[static_cast<std::size_t>(i)].data, Arrecadar, i, 0, 0});
    for (int i = 0; i < static_cast<int>(m_.decretos.size()); ++i) ev.push_back({m_.decretos[static_cast<std::size_t>(i)].data, Decretar, i, 0, 0});
    for (int mes = 1; mes <= 12; ++mes) ev.push_back({ultimoDia(m_.ano, mes), FimDeMes, mes, 0, 0});
    alteracoes_ = alteracoesDaPrevisao(m_);
    for (int i = 0; i < static_cast<int>(alteracoes_.size()); ++i) ev.push_back({alteracoes_[static_cast<std::size_t>(i)].data, Reestimar, i, 0, 0});
    std::stable_sort(ev.begin(), ev.end(), [](const Evento& a, const Evento& b) {
        return a.data != b.data ? a.data < b.data : a.tipo < b.tipo;
    });

    if (passo) passo("Lançamentos de abertura e orçamento");
    // Carried commitments first (dated in the previous year), then the opening entries.
    std::size_t i = 0;
    for (; i < ev.size() && ev[i].data < dia(m_.ano, 1, 1); ++i) {
        Empenho& e = m_.empenhos[static_cast<std::size_t>(ev[i].a)];
        if (ev[i].tipo == Empenhar) empenhar(e);
        else liquidar(e, e.liquidacoes[static_cast<std::size_t>(ev[i].b)]);
    }
    abertura();
    orcamento();
    int mesAtual = 0;
    for (; i < ev.size(); ++i) {
        const Evento& x = ev[i];
        if (passo && mesDe(x.data) != mesAtual) {
            mesAtual = mesDe(x.data);
            passo("Movimento de " + mes2(mesAtual) + "/" + std::to_string(m_.ano));
        }
        switch (x.tipo) {
        case Decretar: decretar(m_.decretos[static_cast<std::size_t>(x.a)]); break;
        case Arrecadar: arrecadar(x.a); break;
        case FimDeMes: fimDeMes(x.a); break;
        case Reestimar: reestimar(alteracoes_[static_cast<std::size_t>(x.a)]); break;
        default: {
            Empenho& e = m_.empenhos[static_cast<std::size_t>(x.a)];
            if (x.tipo == Empenhar) empenhar(e);
            else if (x.tipo == Anular) anular(e);
            else {
                Liquidacao& l = e.liquidacoes[static_cast<std::size_t>(x.b)];
                if (x.tipo == Liquidar) liquidar(e, l);
                else if (x.tipo == EstornarLiq) estornarLiquidacao(e, l);
                else pagar(e, l, l.pagamentos[static_cast<std::size_t>(x.c)], x.tipo == EstornarPag);
            }
        }
        }
    }
    if (passo) passo("Encerramento do exercício");
    encerramento();
}

} // namespace

void gravarExecucao(Modelo& m, Carga& c, const std::function<void(const std::string&)>& passo) {
    Escritor(m, c).tudo(passo);

    // Funded debt, its instalments and the settlements paid by the monthly commitments.
    const int ano = m.ano;
    c.tabela("CADDIVIDA_FUNDADA", "CODIGO, DESCRICAO, BALCO")({1, "Financiamentos internos de longo prazo", kFinancLP});
    c.tabela("CADDIVIDA_FUNDADA", "CODIGO, DESCRICAO, BALCO")({2, "Empréstimos internos de curto prazo", kEmprCP});
    c.tabela("DIVIDA", "PKDIV, NDIV, ANODIV, EMPRESA, ORIGEM, NATUREZA, GRUPO, TIPO, LEI, LEI_DATA, OFICIO_STN, OFICIO_STN_DT, "
                       "NATO_OUTROS, DTATO_OUTROS, CONTRATO, DESCRICAO, QTD_PARC, SALDO_INICIAL, SALDO_ATUAL, BALCO_PER")(
        {1, 1, 2021, 1, "1", "1", "2", "1", "1788/2021", data(dia(2021, 4, 12)), "", "/  /", db::Value(), db::Value(), "452/2021",
         "Financiamento com a Fomento Paraná para aquisição de máquinas rodoviárias", 60, reais(1850000LL * 60),
         reais(1850000LL * 36), kFinancLP});
    auto& parc = c.tabela("DIVIDA_PARCELA", "PKDIVPARC, PKDIV, NUMPARC, DTVENC, VALOR");
    auto& mov = c.tabela("DIVIDA_PARCELA_MOV", "PKDIVMOV, PKDIVMOV_ORIG, PKDIVPARC, TIPO_LAN, DTLAN, VALOR, DESCR, PKEMP, NUMSUB");
    int nMov = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        parc({mes, 1, (ano - 2021) * 12 + mes - 3, data(dia(ano, mes, 10)), reais(1850000)});
        for (const auto& e : m.empenhos)
            if (e.tipo == TipoEmpenho::Divida && m.ficha(e.ficha).elemento == "71" && mesDe(e.data) == mes)
                for (const auto& l : e.liquidacoes)
                    for (const auto& p : l.pagamentos)
                        mov({++nMov, db::Value(), mes, "4", data(p.data), reais(p.bruto), "Baixa da parcela paga", e.pkemp, p.parcela});
    }
    mov({++nMov, db::Value(), 6, "2", data(dia(ano, 6, 30)), reais(320000), "Atualização monetária do saldo", db::Value(), db::Value()});
    mov({++nMov, nMov - 1, 6, "3", data(dia(ano, 7, 2)), reais(-320000), "Estorno da atualização lançada em duplicidade", db::Value(),
         db::Value()});

    // Agreements: received from the State for the paving, granted to the APAE.
    auto& conv = c.tabela("CADCONV", "CONVENIO, NUMERO, NUMTERMO, ANO, DATA, DTVENC, DTPUB, NUMEDICAOPUB, TIPOESFERA, TIPO, ESPECIF, "
                                     "VALOR, VALORCONTRAPARTIDA, METAFISICA, PR_CODSIT, VINGRUPO, VINCODIGO, SEQ_ORDCRO, EMPRESA, "
                                     "CODIF, CODIF_CONC");
    conv({1, "87/" + std::to_string(ano - 1), "87", ano - 1, data(dia(ano - 1, 11, 20)), data(dia(ano + 1, 6, 30)),
          data(dia(ano - 1, 11, 25)), "2874", "E", "1", "Pavimentação poliédrica de vias urbanas – Secretaria das Cidades",
          reais(150000000), reais(15000000), reais(1200000), "102345", "01", "500", db::Value(), 1, m.estado, db::Value()});
    conv({2, "3/" + std::to_string(ano), "3", ano, data(dia(ano, 1, 15)), data(dia(ano, 12, 31)), data(dia(ano, 1, 18)), "2903",
          "M", "2", "Termo de colaboração com a APAE para atendimento especializado", reais(12000000), reais(0), reais(12000), db::Value(),
          "01", "000", db::Value(), 1, db::Value(), m.apae});
    auto& sit = c.tabela("CADCONVSITUACAO", "CONVENIO, SEQ, DTOPER, TIPO, MOTIVO");
    sit({1, 1, data(dia(ano, 3, 14)), "2", "Convênio em execução"});
    sit({2, 1, data(dia(ano, 1, 20)), "1", "Termo assinado e publicado"});
    c.tabela("CADCONVADITAMENTO", "CONVENIO, SEQ, SEQ_ORDCRO, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR")(
        {1, 1, db::Value(), "1/" + std::to_string(ano), data(dia(ano + 1, 12, 31)), data(dia(ano, 3, 14)),
         "Prorrogação do prazo de vigência e acréscimo da meta de pavimentação", reais(20000000)});
    auto& cmov = c.tabela("CADCONVMOV", "CONVENIO, SEQ, VINCODIGO, TIPOEXECANTEC, VALOR, DTLAN");
    cmov({1, 1, "000", "1", reais(15000000), data(dia(ano, 1, 1))});
    cmov({1, 2, "500", "2", reais(5000000), data(dia(ano, 1, 1))});

    auto& dt = c.tabela("DIARIA_TIPO", "IDDIATIPO, DESCRICAO, VALOR");
    auto& dv = c.tabela("DIARIA_VALOR", "IDDIAVLR, IDDIATIPO, VALOR");
    dt({1, "Viagem dentro do Estado", reais(45000)});
    dt({2, "Viagem para fora do Estado", reais(78000)});
    dv({1, 1, reais(45000)});
    dv({2, 2, reais(78000)});
}

} // namespace voral::testdb::demo
