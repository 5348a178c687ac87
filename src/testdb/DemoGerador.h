#pragma once
// Internals of the demo municipality generator: the fixed-seed random source, the bulk
// loader, date and document helpers and the in-memory model that the parts of the
// generator share (registers, budget, purchases, execution). Nothing here is used outside
// src/testdb.
#include "db/Firebird.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace voral::testdb::demo {

// splitmix64: the same numbers on every platform and standard library.
class Aleatorio {
public:
    explicit Aleatorio(std::uint64_t semente) : s_(semente) {}
    Aleatorio(int ano, std::string_view parte);
    std::uint64_t proximo();
    int entre(int a, int b);                          // a..b inclusive
    std::int64_t entre64(std::int64_t a, std::int64_t b);
    bool chance(int porMil);                          // true porMil times in a thousand
    template <class C> auto& um(C& c) { return c[static_cast<std::size_t>(proximo() % std::size(c))]; }

private:
    std::uint64_t s_;
};

// Prepared INSERTs re-executed inside one long transaction, committed (retaining) every
// `lote` rows; counts the rows per table.
class Carga {
public:
    class Insercao {
    public:
        void operator()(const std::vector<db::Value>& v);

    private:
        friend class Carga;
        Carga* carga_ = nullptr;
        db::Statement st_;
        std::string tabela_;
    };

    explicit Carga(db::Connection& con, int lote = 50000);
    // "A, B, C": the columns in the order the rows give them.
    Insercao& tabela(const std::string& nome, std::string_view colunas);
    db::Transaction& tr() { return tr_; }
    void executa(std::string_view sql, const std::vector<db::Value>& v = {});
    void fim();
    const std::map<std::string, std::int64_t>& contagem() const { return contagem_; }

private:
    void conta(const std::string& tabela);
    db::Transaction tr_;
    int lote_;
    std::int64_t pendentes_ = 0;
    std::map<std::string, std::unique_ptr<Insercao>> insercoes_;
    std::map<std::string, std::int64_t> contagem_;
};

// ---- helpers ----

using Dia = std::int64_t; // days since 1970-01-01

Dia dia(int ano, int mes, int d);
db::Date data(Dia d);
db::Timestamp momento(Dia d, int hora = 0, int minuto = 0);
int mesDe(Dia d);
int anoDe(Dia d);
Dia ultimoDia(int ano, int mes);
Dia diaUtil(Dia d); // Saturday and Sunday move to the following Monday
db::Decimal reais(std::int64_t centavos);
db::Value ou(const std::string& s); // null for an empty text

std::string cpfValido(Aleatorio& r);              // "123.456.789-09"
std::string cnpjValido(Aleatorio& r, int filial = 1); // "12.345.678/0001-95"
std::string soDigitos(std::string_view s);
std::string zeros(long long n, int largura);
std::string mes2(int mes);
// At most n characters (not bytes) of a UTF-8 text, trailing blanks removed.
std::string corta(std::string s, std::size_t n);

// ---- model ----

struct Entidade {
    int empresa;
    std::string codaudesp, nome, cnpj, adm, tipo;
    int codif = 0; // the entity as a creditor
};

struct Pessoa {
    int codif = 0;
    std::string nome, fantasia, doc; // doc formatted
    int codtip = 1;                  // 1 company, 2 person
    std::string endereco, bairro, cidade, uf, cep, ibge, email;
    std::string banco, agencia, conta; // creditor's bank account
    int ramo = 0;                      // what a company sells (index of the trades table)
};

struct Unidade {
    std::string poder, orgao, unidade, nome;
    int empresa;
    bool semAutorizador = false;
};

struct Acao {
    int codacao;
    int unidade; // index in Modelo::unidades
    std::string funcao, subfuncao, programa, projativ, nome;
};

struct Ficha {
    int ficha;
    int empresa;
    int unidade = -1;  // index in unidades, -1 for extra-budget
    int acao = -1;     // index in acoes
    std::string categoria, grupo, modalidade, elemento, desdobro;
    std::string vincodigo;
    bool extra = false;
    std::string balco, balcoTce; // product account (extra) and court account
    std::string rproc;           // 'S' processed unpaid commitments, 'N' not processed
    std::string nome;
    std::int64_t empenhado = 0, dotacaoFinal = 0, dotacaoInicial = 0, suplementado = 0, reduzido = 0;
    std::string catec() const { return categoria + "." + grupo + "." + modalidade + "." + elemento + ".00.00"; }
};

struct Conta {
    std::string conta, contad, banco, agencia, contac, nome;
    int empresa;
    std::string vincodigo;
    bool caixa = false, aplicacao = false;
    std::string balco, balcoKova, balcoTce;
    std::int64_t saldoInicial = 0;
    std::string encerrada; // iso date when closed
};

struct FichaReceita {
    int ficha;
    int empresa;
    std::string codre, nome, vincodigo;
    bool extra = false;
    std::string balcoTce, vpa;
    int deduz = 0;        // deduction record: the record it deducts
    int fichaDeducao = 0; // the deduction record of this one
    int extraCod = 0;     // EXTRA register row of an extra-budget record
    std::int64_t previsto = 0, arrecadado = 0;
};

struct Desconto {
    int fichaRec;
    std::int64_t valor;
};

struct Pagamento {
    Dia data = 0;
    std::int64_t bruto = 0;
    std::vector<Desconto> descontos;
    int parcela = 0;
    bool estornado = false;
    Dia dataEstorno = 0;
    int parcelaEstorno = 0;
    bool caixa = false;
};

struct Liquidacao {
    Dia data = 0;
    std::int64_t valor = 0;
    int numsub = 0;
    std::int64_t estorno = 0; // part reversed before payment
    Dia dataEstorno = 0;
    int numsubEstorno = 0;
    bool anterior = false; // carried from the previous year (processed unpaid commitment)
    std::vector<Pagamento> pagamentos;
};

enum class TipoEmpenho { Comum, Folha, Diaria, Divida, Recolhimento, Repasse, Resto };

struct Empenho {
    int pkemp = 0, nempg = 0;
    int ficha = 0; // FICHA
    int empresa = 1;
    Dia data = 0;
    std::int64_t valor = 0;
    std::string tpem = "OR";
    int credor = 0; // CODIF
    TipoEmpenho tipo = TipoEmpenho::Comum;
    std::string produ;
    int numlic = 0;
    std::string licit, contrato;
    int codobra = 0, convenio = 0, transfentidade = 0, folha = 0;
    std::string desdobro = "00", subdesdobro = "00";
    std::int64_t anulado = 0;
    Dia dataAnulacao = 0;
    int pkempAnulacao = 0;
    std::vector<Liquidacao> liquidacoes;
    // processed or not processed unpaid commitments of the previous year
    std::string anoResto, codloAnt, cfproAnt, catecAnt, frc;
    int parcelaRecolhida = 0; // deposits: the month whose retentions it pays
};

struct Receita {
    int ficha; // FichaReceita::ficha
    Dia data;
    std::int64_t valor;
    int codif = 0;
    std::string historico;
    int estornoDe = -1; // index of the entry it reverses
};

struct Licitacao {
    int numlic, numpro;
    std::string proclic, modlic, licit, objeto, comp;
    Dia data, dataReal, dataHom;
    std::vector<int> participantes; // CODIF
    std::vector<int> vencedores;    // CODIF, one per lot
    std::vector<int> fichas;
    std::int64_t valor;
    bool obra = false, registroPreco = false;
    std::string enviotce = "00";
    int comissao = 1;
    std::string motivo;
};

struct Contrato {
    std::string codigo, numero;
    int numlic, credor, empresa;
    Dia assinatura, inicio, fim;
    std::int64_t valor;
    std::string objeto;
    std::vector<int> fichas;
};

struct Obra {
    int sequencial;
    std::string numero, descricao;
    int empresa;
    Dia data, inicio;
    int ano;
    std::int64_t valor;
    int ficha, acao, bem = 0;
    std::string contrato;
    int numlic = 0;
};

struct Decreto {
    int decreto;
    std::string numero, lei;
    std::string tipo = "D"; // 'D' decree, 'P' ordinance
    Dia data;
    int ie;                 // kind of resource: 1 annulled allocations, 2 excess revenue, 3 surplus
    std::vector<std::pair<int, std::int64_t>> itens; // FICHA, amount (negative: reduction)
};

struct Modelo {
    int ano;
    int escala;
    bool completo;
    std::vector<Entidade> entidades;
    std::vector<Pessoa> pessoas;     // DESFOR, by CODIF order
    std::vector<int> empresas;       // indexes of companies in pessoas
    std::vector<int> autonomos;      // natural persons who sell services
    std::vector<int> servidores;     // civil servants (payroll, daily allowances)
    int credorInvalido = 0;          // CODIF of the creditor whose CPF is wrong
    int inss = 0, uniao = 0, estado = 0, orgaoOficial = 0, jornal = 0, apae = 0, fomento = 0;
    std::vector<Unidade> unidades;
    std::vector<Acao> acoes;
    std::vector<Ficha> fichas; // index = FICHA - 1
    std::vector<FichaReceita> receitas;
    std::vector<Conta> contas;
    std::map<std::string, int> contaPorFonte[3]; // [empresa] source -> index in contas
    int caixa[3] = {-1, -1, -1};
    int aplicacao = -1;
    std::vector<Empenho> empenhos;
    std::vector<Receita> arrecadacao;
    std::vector<Licitacao> licitacoes;
    std::vector<Contrato> contratos;
    std::vector<Obra> obras;
    std::vector<int> bensVeiculos;
    // special records
    int fichaRPP[3] = {}, fichaRPNP[3] = {}; // per entity
    int fichaINSS = 0, fichaRepasse = 0, fichaDefeito = 0;
    int recINSS = 0, recIRRF = 0, recISS = 0, recRendimentos = 0;
    std::vector<Decreto> decretos;
    int decretoSemLei = 0; // the decree whose authorising law is missing from PR_LEIATO
    std::string leiOrcamento;
    int ppaInicio;
    std::map<std::string, int> fichaPorChave; // "unit|projativ|element|source" -> FICHA

    Ficha& ficha(int f) { return fichas[static_cast<std::size_t>(f - 1)]; }
    const Pessoa& pessoa(int codif) const { return pessoas[static_cast<std::size_t>(codif - 1)]; }
    FichaReceita& receita(int f);
    int contaDe(int empresa, const std::string& fonte) const;
};

// Parts of the generator, in the order preencherExercicio calls them.
void montarCadastros(Modelo& m);
void montarOrcamento(Modelo& m);
void montarCompras(Modelo& m, Aleatorio& r);
void montarExecucao(Modelo& m);
// Monthly pay of the k-th servant of payroll group g of an allocation.
std::int64_t salario(int ficha, int g, int k);
// Previous year's commitments that are still unpaid at its end.
std::vector<Empenho> restosDoAnoAnterior(int ano);

void gravarCadastros(Modelo& m, Carga& c);
void gravarPlanejamento(Modelo& m, Carga& c);
// The plan's exclusions that the budget part leaves out (DemoPlanejamentoPPA.cpp).
void gravarPlanejamentoPPA(const Modelo& m, Carga& c);
// The guidelines-law annex items only the budget-law files read.
void gravarPlanejamentoLOA(Modelo& m, Carga& c);
void gravarCompras(Modelo& m, Carga& c);
void gravarExecucao(Modelo& m, Carga& c, const std::function<void(const std::string&)>& passo);
void gravarRegistros(Modelo& m, Carga& c);
// Treasury touches written after the cash book.
void gravarTesouraria(Modelo& m, Carga& c);
// Biddings and contracts the quarter's files need beyond the purchases (before the register of
// acts), and what follows that register (the act of disposal, April's fault).
void gravarLicitacoes(Modelo& m, Carga& c);
void completarLicitacoes(Modelo& m, Carga& c);
// Biddings of the previous year for the bidding adjustments (DemoAjustesLicitacao.cpp).
void gravarAjustesLicitacao(Modelo& m, Carga& c);
// Public works, assets and revenue: what the files of those modules need besides (DemoObras.cpp).
void gravarObras(Modelo& m, Carga& c);
// What the daily package of a week of March needs besides (DemoDiario.cpp).
void gravarDiario(Modelo& m, Carga& c);

} // namespace voral::testdb::demo
