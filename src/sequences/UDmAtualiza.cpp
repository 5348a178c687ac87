#include "sequences/UDmAtualiza.h"

#include "db/Errors.h"
#include "sequences/Comum.h"
#include "sequences/UTrava.h"
#include "shell/Funcoes.h"
#include "shell/Texto.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace voral::sequences {

namespace {

// Firebird codes of a row held by another transaction.
bool eConflitoDeTrava(const db::FbError& e) {
    switch (e.gdsCode()) {
    case 335544336: // deadlock
    case 335544345: // lock_conflict
    case 335544451: // update_conflict
    case 335544510: // lock_timeout
    case 335544878: // concurrent_transaction
        return true;
    default:
        return false;
    }
}

using detail::aparar;
using detail::soDigitos;

using texto::maiusculas;

using detail::mesValido;

} // namespace

const std::vector<FamiliaSequencia>& CatalogoFamilias() {
    static const std::vector<FamiliaSequencia> k = {
        {1, "CkViewliqQuant", "Liquidação Quantitativa de Empenho", "ATUALIZA_VIEWLIQQUANT",
         "Liquidação Quantitativa de Empenho", "LIQUIDACAOQUANTITATIVAEMPENHO", "PR_VIEWLIQ_QUANT",
         "LIQUIDACAOQUANTITATIVAEMPENHO", true},
        {2, "CkViewliqQuantEst", "Estorno de Liquidação Quantitativa de Empenho", "ATUALIZA_VIEWLIQQUANTEST",
         "Estorno de Liquidação Quantitativa de Empenho", "ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO",
         "PR_VIEWLIQ_QUANTEST", "ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO", true},
        {3, "CkEmpenhosAN", "Empenhos (Estorno)", "ATUALIZA_ESTORNOEMPENHO_ORDCRON", "Estorno de Empenho.",
         "ESTORNOEMPENHO", "DESPES.ESTORNOSEQ_ORDCRONOL", "ESTORNOEMPENHO", true},
        {4, "CkLiquidacao", "Liquidação", "ATUALIZA_VIEWLIQ_ORDCRON", "Liquidação.", "LIQUIDACAO",
         "VIEWLIQ.LIQSEQ_ORDCRONOL", "LIQUIDACAO", true},
        {5, "CkLiquidacaoAN", "Liquidação (Anulação)", "ATUALIZA_VIEWLIQ_ORDCRON_AN", "Anulação de Liquidação.",
         "ESTORNOLIQUIDACAO", "VIEWLIQ.LIQSEQ_ORDCRONOL", "ESTORNOLIQUIDACAO", true},
        {6, "CkDocFiscalEst", "Estorno de Documento Fiscal de Liquidação", "ATUALIZA_DOCUMENTOFISCAL_EST",
         "Estorno de Documento Fiscal de Liquidação.", "ESTORNODOCUMENTOFISCALLIQUIDACAO",
         "PR_ESTORNODOCUMENTOFISCALLIQUID", "ESTORNODOCUMENTOFISCALLIQUIDACAO", true},
        {7, "CkAcao", "Movimento Ação", "ATUALIZA_ACAO_ORDCRON", "Movimento Ação.", "",
         "PR_MOVIMENTOACAO, PR_MOVIMENTOACAOANO", "ACAO", false},
        {8, "CkIndicador", "Movimento Indicador", "ATUALIZA_META_ORDCRON", "Movimento Indicador.", "",
         "PR_MOVIMENTOINDICADOR", "INDICADOR", false},
        {9, "CkDiario", "Diário Contabilidade", "ATUALIZA_DIARIOCONTABILIDADE", "Diário Contabilidade.",
         "DIARIOCONTABILIDADE", "PR_DIARIOCONTABILIDADE", "DIARIOCONTABILIDADE", true},
        {10, "CkDiario_Caixa", "Movimento Diário de Caixa", "ATUALIZA_MOVIMENTODIARIOCAIXA",
         "Movimento Diário de Caixa.", "MOVIMENTODIARIOCAIXA", "PR_MOVIMENTODIARIOCAIXA", "MOVIMENTODIARIOCAIXA",
         true},
        {11, "CkDiario_Banco", "Movimento Diário de Conta Bancária", "ATUALIZA_MOVIMENTODIARIOCONTABANCARIA",
         "Movimento Diário de Conta Bancária.", "MOVIMENTODIARIOCONTABANCARIA", "PR_MOVIMENTODIARIOBANCO",
         "MOVIMENTODIARIOCONTABANCARIA", true},
        {12, "CkDiario_BancoEst", "Estorno de Movimento Diário de Conta Bancária",
         "ATUALIZA_MOVIMENTODIARIOCONTABANCARIAEST", "Estorno de Movimento Diário de Conta Bancária.",
         "ESTORNOMOVIMENTODIARIOCONTABANCARIA", "PR_MOVIMENTODIARIOBANCOEST", "ESTORNOMOVIMENTODIARIOCONTABANCARIA",
         true},
        {13, "CkDiario_CaixaEst", "Estorno de Movimento Diário de Caixa", "ATUALIZA_MOVIMENTODIARIOCAIXAEST",
         "Estorno de Movimento Diário de Caixa.", "ESTORNOMOVIMENTODIARIOCAIXA", "PR_MOVIMENTODIARIOCAIXAEST",
         "ESTORNOMOVIMENTODIARIOCAIXA", true},
        {14, "CkAcao_NCorr", "Ação Não Correlacionada", "ATUALIZA_ACAO_ORDCRON_NCORR", "Ação Não Correlacionada.", "",
         "PPA_ACOES/PPA_ACAOALT.SEQ_ORDCRO_NCORR", "ACAO_NCORR", false},
        {15, "CkPagamentos", "Pagamentos", "ATUALIZA_PAGAMENTOS_ORDCRON_2013", "Pagamentos", "PAGAMENTO",
         "PR_PAGAMENTOS", "PAGAMENTO", true},
        {16, "CkPagamentosAN", "Estorno de Pagamentos", "ATUALIZA_PAGAMENTOS_ORDCRON_AN2013", "Estorno de Pagamentos",
         "ESTORNOPAGAMENTO", "PR_PAGAMENTOS_EST", "ESTORNOPAGAMENTO", true},
        {17, "CkMovReal", "Movimento Realizável", "ATUALIZA_MOVIMENTOREALIZAVEL", "Movimento Realizável.",
         "MOVIMENTOREALIZAVEL", "PR_MOVIMENTOREALIZAVEL", "MOVIMENTOREALIZAVEL", false},
        {18, "CkDepRestitu", "Movimento Depósito Restituível", "ATUALIZA_DEPOS_RESTITU_ORDCRO",
         "Movimento Depósito Restituível.", "DEPOSITORESTITUIVELPASSIVO", "PR_DEPOSRESTITU",
         "DEPOSITORESTITUIVELPASSIVO", false},
        {19, "CkDepRestituEst", "Estorno de Movimento Depósito Restituível", "ATUALIZA_DEPOSRESTITU_EST",
         "Estorno de Movimento Depósito Restituível.", "ESTORNODEPOSITORESTITUIVELPASSIVO", "PR_DEPOSRESTITU_EST",
         "ESTORNODEPOSITORESTITUIVELPASSIVO", false},
        {20, "CkTransfRepasse", "Transferência Financeira", "ATUALIZA_TRANSFERENCIAFINANCEIRA",
         "Transferência Financeira.", "TRANSFERENCIAFINANCEIRA", "PR_TRANSFERENCIAFINANCEIRA",
         "TRANSFERENCIAFINANCEIRA", false},
        {21, "CkAditConv", "Aditivo de Convênio", "ATUALIZA_ADITCONV", "Aditivo de Convênio.", "ADITIVOCONVENIO",
         "cadconvaditamento.SEQ_ORDCRO", "ADITIVOCONVENIO", false},
        {22, "CkIntervencao", "Intervenção", "ATUALIZA_INTERVENCAO", "Intervenção.", "INTERVENCAO",
         "CADOBRA.SEQ_ORDCRO", "INTERVENCAO", false},
        {23, "CkAutoriz", "Autorizador de Despesa", "ATUALIZA_AUTORIZADOR", "Autorizador de Despesa.",
         "CADASTROSECRETARIO", "TABAUTORIZADOR.SEQ", "CADASTROSECRETARIO", false},
        {24, "CkIngAtuDivida", "Ingresso e Atualização da Dívida Fundada", "ATUALIZA_INGRESSO_DIVIDA_2019",
         "Ingresso e Atualização da Dívida Fundada", "INGRESSOATUALIZACAODIVIDA", "PR_INGRESSOATUALIZACAODIVIDA",
         "INGRESSOATUALIZACAODIVIDA", false},
        {25, "CkEstIngAtuDivida", "Estorno de Ingresso e de Atualização da Dívida Fundada",
         "ATUALIZA_ESTORNO_INGRESSO_DIVIDA_2019", "Estorno de Ingresso e de Atualização da Dívida Fundada",
         "ESTORNOINGRESSOATUALIZACAODIVIDA", "PR_INGRESSODIVIDA_ESTORNO", "ESTORNOINGRESSOATUALIZACAODIVIDA", false},
        {26, "CkBaixaDivida", "Baixa Dívida Fundada", "ATUALIZA_BAIXADIVIDA2019", "Baixa Dívida Fundada",
         "BAIXADIVIDA", "PR_BAIXADIVIDA", "BAIXADIVIDA", false},
        {27, "CkBaixaDividaEst", "Estorno de Baixa Dívida Fundada", "ATUALIZA_ESTORNOBAIXADIVIDA2019",
         "Estorno de Baixa Dívida Fundada", "ESTORNOBAIXADIVIDA", "PR_ESTORNOBAIXADIVIDA", "ESTORNOBAIXADIVIDA",
         false},
        {28, "CkMovimentoProgr", "Movimento Programa", "ATUALIZA_MOVIMENTO_PROGRAMA", "Movimento Programa.", "",
         "PR_MOVIMENTOPROGRAMA", "PROGRAMA", false},
        {29, "CkConsComb", "Consumo de Combustível", "ATUALIZA_CONSUMOCOMBUSTIVEL", "Consumo de Combustível.",
         "CONSUMOCOMBUSTIVEL", "PR_CONSUMOCOMBUSTIVEL", "CONSUMOCOMBUSTIVEL", false},
        {30, "CkDiarioArrec", "Diário Arrecadação", "ATUALIZA_DIARIOARRECADACAO", "Diário Arrecadacao.",
         "DIARIOARRECADACAO", "PR_DIARIOARRECADACAO", "DIARIOARRECADACAO", false},
        {31, "CkDiarioArrecEst", "Estorno de Receita do Diário de Arrecadação", "ATUALIZA_ESTORNODIARIOARRECADACAO",
         "Estorno de Receita do Diário de Arrecadação ", "ESTORNODIARIOARRECADACAO", "PR_ESTORNODIARIOARRECADACAO",
         "ESTORNODIARIOARRECADACAO", false},
        {32, "CkConciliacao", "Conciliação", "ATUALIZA_CONCILIACAO", "Conciliação.", "CONCILIACAO",
         "VORAL_CONCILIACAO", "CONCILIACAO", false},
    };
    return k;
}

const FamiliaSequencia* FamiliaPorNome(std::string_view nome) {
    const std::string n = maiusculas(std::string(nome));
    for (const auto& f : CatalogoFamilias())
        if (n == f.nomeCli || n == f.chave || n == f.procedimento) return &f;
    return nullptr;
}

TDmAtualiza::TDmAtualiza(db::Connection& conexao, shell::MessagePort& mensagens, std::string exercicio)
    : con_(conexao), msg_(mensagens), exercicio_(std::move(exercicio)) {
    if (exercicio_.size() != 4 || !soDigitos(exercicio_))
        throw std::invalid_argument("Exercício inválido: \"" + exercicio_ + "\".");
}

void TDmAtualiza::aguarde(const std::string& op, const std::string& msg, long n, const std::string& titulo) {
    if (Aguarde) Aguarde(op, msg, n, titulo);
}

void TDmAtualiza::GerenciaObjeto(const std::string& tipo, const std::string& op, bool& result,
                                 const std::string& valor, const std::string& objeto) {
    if (tipo == "LABEL" && op == "ATRIBUIR") {
        if (Tela.lbTravaDiario) Tela.lbTravaDiario(valor);
    } else if (tipo == "MEMO" && op == "LIMPAR") {
        if (Tela.memoLimpar) Tela.memoLimpar();
    } else if (tipo == "MEMO" && op == "ADD") {
        if (Tela.memoAdd) Tela.memoAdd(valor);
    } else if (tipo == "CHECKBOX" && op == "PEGA_CHECKED") {
        result = Tela.checked ? Tela.checked(objeto) : false;
    }
}

std::string TDmAtualiza::Retorna_ContaCMovimento(const std::string&, const std::string& conta) {
    std::string r;
    for (char c : conta)
        if (c != '-' && c != '.') r += c;
    return r;
}

void TDmAtualiza::SQL_MEMO(const std::string& sql, const std::string& nome, const std::string& obs) {
    bool r = false;
    GerenciaObjeto("MEMO", "ADD", r, " ", "");
    GerenciaObjeto("MEMO", "ADD", r, "--***** (" + nome + ") ****************************", "");
    GerenciaObjeto("MEMO", "ADD", r, " ", "");
    if (!aparar(obs).empty()) {
        GerenciaObjeto("MEMO", "ADD", r, obs, "");
        GerenciaObjeto("MEMO", "ADD", r, " ", "");
    }
    GerenciaObjeto("MEMO", "ADD", r, sql, "");
}

std::vector<db::Value> TDmAtualiza::SQL(const std::string& texto) {
    db::Transaction tr = con_.begin();
    std::vector<db::Value> linha;
    if (maiusculas(aparar(texto)).rfind("SELECT", 0) == 0)
        linha = tr.queryRow(texto);
    else
        tr.execute(texto);
    tr.commit();
    return linha;
}

std::string TDmAtualiza::IDPESSOA_RETORNAR(const std::string& codemp) {
    const std::string c = aparar(codemp);
    if (!soDigitos(c) || c.size() > 9) return "";
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    const db::Value v = tr.queryValue("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?", {std::stoi(c)});
    tr.commit();
    return v.isNull() ? "" : v.asString();
}

std::string TDmAtualiza::_PREENCHE_TRAVA(const std::string& cod) {
    const std::string t = sequences::_PREENCHE_TRAVA(con_, cod);
    bool r = false;
    GerenciaObjeto("LABEL", "ATRIBUIR", r, t, "lbTravaDiario");
    return t;
}

bool TDmAtualiza::TRAVA_ENTIDADE(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    return sequences::TRAVA_ENTIDADE(con_, msg_, idpessoa, mes, ano);
}

int TDmAtualiza::RETORNA_SEQ(db::Transaction& tr, const std::string& idpessoa, const std::string& ano,
                             const std::string& mes, const std::string& tabela) {
    // MES is text: "02" < "10" as the months are always two digits.
    const db::Value v = tr.queryValue("SELECT MAX(A.ULTSEQ) AS \"ULTSEQ\" FROM PR_SEQGERENCIA A "
                                      "WHERE A.IDPESSOA = ? AND A.MES < ? AND A.ANO = ? AND A.TABELA = ?",
                                      {db::Value(idpessoa), mes, ano, tabela});
    if (v.isNull() || v.asInt() <= 0) return 0;
    return static_cast<int>(v.asInt()) + 1;
}

int TDmAtualiza::RETORNA_SEQ(const std::string& idpessoa, const std::string& ano, const std::string& mes,
                             const std::string& tabela) {
    db::Transaction tr = con_.begin();
    const int r = RETORNA_SEQ(tr, idpessoa, ano, mes, tabela);
    tr.commit();
    return r;
}

void TDmAtualiza::SEQ_GERENCIA(db::Transaction& tr, const std::string& idpessoa, const std::string& ano, int ultseq,
                               const std::string& mes, const std::string& tabela) {
    const std::vector<db::Value> chave{db::Value(idpessoa), ano, mes, tabela};
    const auto existe = tr.queryRow("SELECT 'X' FROM PR_SEQGERENCIA A WHERE A.IDPESSOA = ? AND A.ANO = ? "
                                    "AND A.MES = ? AND A.TABELA = ?",
                                    chave);
    if (!existe.empty())
        tr.execute("UPDATE PR_SEQGERENCIA A SET A.ULTSEQ = ? WHERE A.IDPESSOA = ? AND A.ANO = ? AND A.MES = ? "
                   "AND A.TABELA = ?",
                   {ultseq, db::Value(idpessoa), ano, mes, tabela});
    else
        tr.execute("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (?, ?, ?, ?, ?)",
                   {db::Value(idpessoa), ano, mes, tabela, ultseq});
}

void TDmAtualiza::SEQ_GERENCIA(const std::string& idpessoa, const std::string& ano, int ultseq,
                               const std::string& mes, const std::string& tabela) {
    db::Transaction tr = con_.begin();
    SEQ_GERENCIA(tr, idpessoa, ano, ultseq, mes, tabela);
    tr.commit();
}

std::vector<std::string> TDmAtualiza::_Ajuda() const { return {kTituloAjuda, kTextoAjuda, ""}; }

std::vector<std::string> TDmAtualiza::_VERIFICA_RATEIO_PAGAMENTO_DESCONTO() {
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT DISTINCT A.EMPRESA, EXTRACT(YEAR FROM A.dtlan) AS \"ANO\", "
                            "EXTRACT(MONTH FROM A.dtlan) AS \"MES\" FROM RATEIO_PAGAMENTO A WHERE "
                            "    A.cheqn LIKE '%DESCON%'     AND A.ficharec IS NULL ");
    std::vector<std::string> linhas;
    while (c.next()) {
        if (linhas.empty())
            linhas = {"ERRO: Desconto de rateio de pagamento sem vínculo com ficha de receita. (Módulo Contas)",
                      "",
                      "",
                      "SOLUÇÃO: Acesse o módulo Contas",
                      "          Conta Corrente >> Ordem de Pagamento >> 8 - Efetuar rateio dos cheques p/ os empenhos",
                      "          e execute a rotina para o(s) seguinte(s) mes(es):",
                      ""};
        linhas.push_back("Empresa: " + c.get("EMPRESA").asString() + " e Mês: " + c.get("MES").asString());
        linhas.push_back("");
    }
    tr.commit();
    return linhas;
}

// Starts a family's transaction and takes the entity's row lock, so that two workstations
// never number the same entity at once.
db::Transaction TDmAtualiza::iniciarFamilia() {
    db::TransactionOptions op;
    op.wait = true;
    op.lockTimeoutSeconds = EsperaTravaSegundos;
    db::Transaction tr = con_.begin(op);
    try {
        db::Cursor c = tr.query("SELECT A.EMPRESA FROM TABEMPRESA A WHERE A.CODAUDESP = ? WITH LOCK", {IdPessoa});
        while (c.next()) {
        }
    } catch (const db::FbError& e) {
        if (eConflitoDeTrava(e)) throw std::runtime_error(kMsgOutraEstacao);
        throw;
    }
    return tr;
}

void TDmAtualiza::recusar(const std::string& aviso, bool abortar) {
    aguarde("DESTRUIR");
    Erros = 1;
    msg_.showMessage(aviso, shell::DialogType::Warning, "");
    if (abortar) throw EAbort();
}

namespace {

// First day of month `mes` of `ano`; month 13 is January of the next year. A month's rows are
// also asked for as a date range beside the EXTRACT conditions (which still decide), so that an
// index on the date serves the month instead of a scan of the whole year.
db::Date primeiroDia(int ano, int mes) { return mes > 12 ? db::Date{ano + 1, 1, 1} : db::Date{ano, mes, 1}; }
db::Value inicioDoDia(const db::Date& d) { return db::Timestamp{d, {}}; }

int anoValido(const std::string& ano) {
    if (ano.size() != 4 || !soDigitos(ano)) throw std::invalid_argument("Exercício inválido: \"" + ano + "\".");
    return std::stoi(ano);
}

// The entity's journal lines, in the closing groups' steps; `p` is how the entity's court code is
// written (a parameter marker or a block variable).
std::string condEntidadeLancto(const std::string& p) {
    return " AND EXISTS (SELECT 'X' FROM TABEMPRESA Z WHERE Z.EMPRESA = A.UG "
           "             AND (Z.CODAUDESP = " +
           p + " OR (Z.CODAUDESP <> " + p + " AND A.BALCO STARTING WITH '511' OR A.BALCO STARTING WITH '61111'))) ";
}

// The values of a journal line that the layout computes from the line (A: CONDIA_TCE) and its
// account (C: CONPLA_TCE). A funded-debt account is one that CADDIVIDA_FUNDADA holds.
constexpr const char* kTipoVariacaoDiario =
    "CASE WHEN A.BALCO STARTING WITH '1' AND COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'P' AND "
    "SUBSTRING(A.CDCATEC FROM 8 FOR 2) IN ('51','52','61','63','64','65','66') AND "
    "SUBSTRING(A.CDCATEC FROM 5 FOR 2) NOT IN ('70','71','72','73','74') THEN '1' "
    "WHEN A.BALCO STARTING WITH '212110101' AND A.CDCATEC STARTING WITH '4.6' AND "
    "SUBSTRING(A.CDCATEC FROM 5 FOR 2) NOT IN ('70','71','73','74') AND SUBSTRING(A.CDCATEC FROM 8 FOR 2) <> '93' "
    "THEN '2' "
    "WHEN A.BALCO STARTING WITH '212110101' AND (A.CODRE STARTING WITH '21' OR A.CODRE STARTING WITH '81') THEN '3' "
    "ELSE '99' END";
constexpr const char* kTipoFinanceiroDiario =
    "CASE WHEN EXISTS (SELECT 'X' FROM CADDIVIDA_FUNDADA D WHERE D.BALCO = A.BALCO AND "
    "(D.BALCO STARTING WITH '22' OR D.BALCO STARTING WITH '212')) THEN 3 "
    "WHEN A.BALCO STARTING WITH '23' OR SUBSTRING(A.BALCO FROM 1 FOR 1) BETWEEN '3' AND '8' THEN 9 "
    "WHEN COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'F' THEN 1 "
    "WHEN COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'P' THEN 2 ELSE 9 END";
constexpr const char* kTipoMovDiario =
    "CASE WHEN A.IE IN (0,1) OR (A.IE = 2 AND (A.BALCO STARTING WITH '511' OR A.BALCO STARTING WITH '61111' OR "
    "A.BALCO STARTING WITH '72111' OR A.BALCO STARTING WITH '82111')) THEN 1 WHEN A.IE BETWEEN 2 AND 29 THEN 2 "
    "WHEN A.IE > 30 THEN 3 END";
constexpr const char* kTipoNaturDiario =
    "CASE WHEN COALESCE(A.DEBIT,0) <> 0 THEN 'D' WHEN COALESCE(A.CREDI,0) <> 0 THEN 'C' ELSE C.D_C END";

// Journal lines per execution of the insertion. Each line travels as its key and its history
// (computed here); the server takes every other value from the line and its account.
constexpr std::size_t kLinhasPorInsercaoDiario = 32;

// INSERT ... SELECT of up to kLinhasPorInsercaoDiario journal lines, given as (key, history)
// pairs and numbered CODIGO + 0, + 1, ... in the order given; a pair with a null key inserts
// nothing. Parameters: IDPESSOA, CODIGO, ANO, MES, ANOAPLIC, LANC_FECHADO (only when
// `fechadoDaLinha` is false; otherwise the line's own closing group), then the pairs.
std::string insercaoDiario(bool fechadoDaLinha) {
    std::string s = "INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES, DTLAN, TIPOMOV, ISF, BALCO, "
                    "ANOAPLIC, TIPONATUR, DEBIT, CREDI, EVENTOTCE, EVENTOKOVA, LANC_FECHADO, HISTO, TIPOVARIA, "
                    "SEQCONDIA_TCE) SELECT CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.IDPESSOA), "
                    "CAST(? AS INTEGER) + P.K, CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.ANO), "
                    "CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.MES), CAST(A.DATAE AS DATE), ";
    s += std::string(kTipoMovDiario) + ", " + kTipoFinanceiroDiario +
         ", A.BALCO, CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.ANOAPLIC), " + kTipoNaturDiario +
         ", CAST(A.DEBIT AS NUMERIC(14,2)), CAST(A.CREDI AS NUMERIC(14,2)), '9999', A.EVENTO, ";
    s += fechadoDaLinha ? "A.SEQ_SAGRES" : "CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.LANC_FECHADO)";
    s += std::string(", P.H, ") + kTipoVariacaoDiario + ", A.SEQUENCIA FROM (";
    for (std::size_t k = 0; k < kLinhasPorInsercaoDiario; ++k)
        s += std::string(k ? " UNION ALL " : "") + "SELECT CAST(? AS TYPE OF COLUMN CONDIA_TCE.SEQUENCIA) AS S, " +
             std::to_string(k) +
             " AS K, CAST(? AS TYPE OF COLUMN PR_DIARIOCONTABILIDADE.HISTO) AS H FROM RDB$DATABASE";
    return s + ") P INNER JOIN CONDIA_TCE A ON A.SEQUENCIA = P.S INNER JOIN CONPLA_TCE C ON C.BALCO = A.BALCO";
}

} // namespace

// Families 4 and 5: positive liquidations and their reversals share VIEWLIQ.LIQSEQ_ORDCRONOL,
// each with its own counter. The server numbers the month in one statement, walking the
// selection in its order, so that no row travels between the program and the database.
void TDmAtualiza::liquidacao(bool anulacao) {
    const std::string chave = anulacao ? "ESTORNOLIQUIDACAO" : "LIQUIDACAO";
    const std::string despesa = anulacao ? "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%')) "
                                         : "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%' AND "
                                           "C.RPROC = 'N')) ";
    const std::string valor = anulacao ? "   AND A.vadem < 0 " : "   AND A.vadem > 0 ";
    const std::string base = " FROM VIEWLIQ A  INNER JOIN DESPES B ON B.pkemp = A.pkemp  INNER JOIN desdis C ON "
                             "C.ficha = B.ficha  INNER JOIN tabempresa D ON D.empresa = C.empresa  WHERE ";
    const std::string mes = mesValido(MesRef);
    const int mesN = std::stoi(mes);
    const int anoN = anoValido(ano());
    const std::string mesInt = std::to_string(mesN);
    // The year's months before the run's.
    const std::string anteriores = " (EXTRACT(YEAR FROM A.datae) = " + ano() + " AND EXTRACT(MONTH FROM A.datae) < " +
                                   mesInt + ")    AND A.datae >= ? AND A.datae < ?   AND D.codaudesp = ? " + despesa +
                                   valor;
    const std::vector<db::Value> pAnteriores{primeiroDia(anoN, 1), primeiroDia(anoN, mesN), IdPessoa};

    aguarde("CRIAR", anulacao ? "Anulação de Liquidação." : "Liquidação.", 0, kTituloAguarde);
    db::Transaction tr;
    try {
        tr = iniciarFamilia();
        if (mes > "01") {
            const auto linha = tr.queryRow("SELECT DISTINCT EXTRACT(MONTH FROM A.datae) AS \"MES\"" + base +
                                               anteriores + "   AND COALESCE(A.LIQSEQ_ORDCRONOL, 0) = 0 ORDER BY 1",
                                           pAnteriores);
            if (!linha.empty()) {
                tr.rollback();
                recusar(std::string(anulacao ? "Liquidação de anulação com código sequencial nulo para o mês "
                                             : "Liquidação com código sequencial nulo para o mês ") +
                            linha[0].asString(),
                        true);
            }
        }
        int n = RETORNA_SEQ(tr, IdPessoa, ano(), mes, chave);
        if (n == 0)
            n = static_cast<int>(tr.queryValue("SELECT MAX(CAST(COALESCE(A.liqseq_ordcronol,0) AS INTEGER))" + base +
                                                   anteriores,
                                               pAnteriores)
                                     .asInt()) +
                1;
        // By date, commitment number and liquidation number; the commitment's key settles rows
        // equal in all three, so that a month renumbered gets the same numbers.
        db::Statement numerar = tr.prepare(
            "EXECUTE BLOCK (N0 INTEGER = ?, INICIO TYPE OF COLUMN VIEWLIQ.DATAE = ?, "
            "FIM TYPE OF COLUMN VIEWLIQ.DATAE = ?, PESSOA TYPE OF COLUMN TABEMPRESA.CODAUDESP = ?) "
            "RETURNS (QTDE INTEGER) AS "
            "DECLARE VARIABLE PKEMP TYPE OF COLUMN VIEWLIQ.PKEMP; "
            "DECLARE VARIABLE NUMSUB TYPE OF COLUMN VIEWLIQ.NUMSUB; "
            "BEGIN "
            "  QTDE = 0; "
            "  FOR SELECT A.pkemp, A.numsub " +
            base + " (EXTRACT(YEAR FROM A.datae) = " + ano() + " AND EXTRACT(MONTH FROM A.datae) IN (" + mesInt +
            ")) " + "   AND A.datae >= :INICIO AND A.datae < :FIM   AND D.codaudesp = :PESSOA " + despesa + valor +
            " ORDER BY A.datae, B.nempg, A.numsub, A.pkemp "
            "  INTO :PKEMP, :NUMSUB DO "
            "  BEGIN "
            "    UPDATE viewliq Z SET Z.LIQSEQ_ORDCRONOL = :N0 + :QTDE "
            "      WHERE Z.pkemp = :PKEMP   AND Z.numsub = :NUMSUB; "
            "    QTDE = QTDE + 1; "
            "  END "
            "  SUSPEND; "
            "END");
        long qtde = 0;
        {
            db::Cursor c = numerar.open({n, primeiroDia(anoN, mesN), primeiroDia(anoN, mesN + 1), IdPessoa});
            if (c.next()) qtde = static_cast<long>(c[0].asInt());
        }
        aguarde("TOTAL", "", qtde);
        for (long i = 0; i < qtde; ++i)
            aguarde("INC");
        if (qtde > 0) SEQ_GERENCIA(tr, IdPessoa, ano(), n + static_cast<int>(qtde) - 1, mes, chave);
        tr.commit();
    } catch (...) {
        if (tr.isActive()) tr.rollback();
        aguarde("DESTRUIR");
        throw;
    }
    aguarde("DESTRUIR");
}

void TDmAtualiza::ATUALIZA_VIEWLIQ_ORDCRON() { liquidacao(false); }
void TDmAtualiza::ATUALIZA_VIEWLIQ_ORDCRON_AN() { liquidacao(true); }

void TDmAtualiza::ATUALIZA_LANCTO_FECHADO(db::Transaction& tr, const std::string& pessoa, const std::string& mes,
                                          const std::string& ano_) {
    const int mesN = std::stoi(mesValido(mes));
    const int anoN = anoValido(ano_);
    // The entity's lines of the month (plus the other entities' lines on '511' and any line on
    // '61111'): the lines whose groups are rebuilt.
    auto linhasDoMes = [&](const std::string& ano, const std::string& inicio, const std::string& fim,
                           const std::string& p) {
        return " extract(MONTH FROM A.datae) = " + std::to_string(mesN) + " AND EXTRACT(YEAR FROM a.datae) = " + ano +
               " AND A.datae >= " + inicio + " AND A.datae < " + fim + condEntidadeLancto(p);
    };
    const db::Value inicio = inicioDoDia(primeiroDia(anoN, mesN)), fim = inicioDoDia(primeiroDia(anoN, mesN + 1));
    aguarde("CRIAR", "DiarioContabilidade.", 0,
            "Aguarde: Refazendo Sequência de Fechamento de Débito X Crédito. Atualização Demorada!");
    aguarde("ZERAR");
    // The month's groups are cleared and redrawn by one pass below; the largest group in use is
    // therefore the largest outside the month's lines. The generator never moves back: other
    // entities may have drawn groups meanwhile.
    const std::int64_t maior = tr.queryValue("SELECT COALESCE(MAX(A.SEQ_SAGRES),0) AS \"COD\" FROM CONDIA_TCE A "
                                             "WHERE (" +
                                                 linhasDoMes("?", "?", "?", "?") + ") IS NOT TRUE",
                                             {ano_, inicio, fim, pessoa, pessoa})
                                   .asInt();
    aguarde("DESTRUIR");
    aguarde("CRIAR", "DiarioContabilidade.", 0, "Aguarde: Atualizando sequência de Fechamento de Débito X Crédito.");
    aguarde("ZERAR");
    const std::int64_t atual = tr.queryValue("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE").asInt();
    if (atual < maior)
        tr.queryValue("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, " + std::to_string(maior - atual) + ") FROM RDB$DATABASE");

    // One pass of the server over the month's lines: lines of kinds 2 to 29 by event, date and
    // kind, drawing a new group whenever one of the three changes (the events compared byte for
    // byte, as octets, whatever the column's collation says about case or trailing spaces); the
    // other lines lose their group.
    db::Statement numerar = tr.prepare(
        "EXECUTE BLOCK (ANO INTEGER = ?, INICIO TYPE OF COLUMN CONDIA_TCE.DATAE = ?, "
        "FIM TYPE OF COLUMN CONDIA_TCE.DATAE = ?, PESSOA TYPE OF COLUMN TABEMPRESA.CODAUDESP = ?) "
        "RETURNS (QTDE INTEGER) AS "
        "DECLARE VARIABLE SEQUENCIA TYPE OF COLUMN CONDIA_TCE.SEQUENCIA; "
        "DECLARE VARIABLE EVENTO VARCHAR(8191) CHARACTER SET OCTETS; "
        "DECLARE VARIABLE DATAE TYPE OF COLUMN CONDIA_TCE.DATAE; "
        "DECLARE VARIABLE TIPO INTEGER; "
        "DECLARE VARIABLE NUMERAR INTEGER; "
        "DECLARE VARIABLE GRUPO_ATUAL TYPE OF COLUMN CONDIA_TCE.SEQ_SAGRES; "
        "DECLARE VARIABLE EVENTO_ANT VARCHAR(8191) CHARACTER SET OCTETS; "
        "DECLARE VARIABLE DATAE_ANT TYPE OF COLUMN CONDIA_TCE.DATAE; "
        "DECLARE VARIABLE TIPO_ANT INTEGER; "
        "DECLARE VARIABLE GRUPO INTEGER; "
        "BEGIN "
        "  QTDE = 0; "
        "  FOR SELECT A.SEQUENCIA, A.evento, A.datae, CASE WHEN A.IE IN (0,1) THEN 1 WHEN A.IE BETWEEN 2 AND 29 "
        "THEN 2 ELSE 3 END AS TIPO, CASE WHEN A.IE BETWEEN 2 AND 29 THEN 1 ELSE 0 END AS NUMERAR, A.SEQ_SAGRES "
        "FROM TABEMPRESA Z INNER JOIN CONDIA_TCE A ON A.UG = Z.EMPRESA WHERE extract(MONTH FROM A.datae) = " +
        std::to_string(mesN) +
        " AND EXTRACT(YEAR FROM a.datae) = :ANO AND A.datae >= :INICIO AND A.datae < :FIM AND (Z.CODAUDESP = :PESSOA "
        "OR (Z.CODAUDESP <> :PESSOA AND A.BALCO STARTING WITH '511' OR A.BALCO STARTING WITH '61111')) "
        " ORDER BY 5 DESC, 2, 3, 4, 1 "
        "  INTO :SEQUENCIA, :EVENTO, :DATAE, :TIPO, :NUMERAR, :GRUPO_ATUAL DO "
        "  BEGIN "
        "    IF (NUMERAR = 1) THEN "
        "    BEGIN "
        "      IF (QTDE = 0 OR TIPO IS DISTINCT FROM TIPO_ANT OR DATAE IS DISTINCT FROM DATAE_ANT "
        "          OR EVENTO IS DISTINCT FROM EVENTO_ANT) THEN "
        "        GRUPO = CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1) AS INTEGER); "
        "      IF (GRUPO_ATUAL IS DISTINCT FROM GRUPO) THEN "
        "        UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = :GRUPO WHERE A.SEQUENCIA = :SEQUENCIA; "
        "      TIPO_ANT = TIPO; DATAE_ANT = DATAE; EVENTO_ANT = EVENTO; "
        "      QTDE = QTDE + 1; "
        "    END "
        "    ELSE IF (GRUPO_ATUAL IS NOT NULL) THEN "
        "      UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = NULL WHERE A.SEQUENCIA = :SEQUENCIA; "
        "  END "
        "  SUSPEND; "
        "END");
    long qtde = 0;
    {
        db::Cursor c = numerar.open({anoN, inicio, fim, pessoa});
        if (c.next()) qtde = static_cast<long>(c[0].asInt());
    }
    aguarde("TOTAL", "", qtde);
    for (long i = 0; i < qtde; ++i)
        aguarde("INC");
    aguarde("DESTRUIR");
}

void TDmAtualiza::ATUALIZA_DIARIOCONTABILIDADE() {
    const std::string chave = "DIARIOCONTABILIDADE";
    std::string M;
    std::string condicao;
    if (CkAbertura) {
        MesRef = "01";
        M = "00";
        condicao = " AND ((A.IE IN ('0','1'))  OR (A.IE = 2 AND ((A.BALCO LIKE '72111%' AND (A.DEBIT <> 0 OR "
                   "(A.CREDI <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 3)))                   OR (A.BALCO LIKE "
                   "'82111%' AND (A.CREDI <> 0 OR (A.DEBIT <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 4)))))) ";
    } else if (CkEncerramento) {
        MesRef = "12";
        M = "13";
        condicao = " AND A.IE IN ('31','32','33','34') AND NOT ((SELECT Mexer FROM CADCLI) > 2013 AND A.IE = 34 AND "
                   "(A.BALCO LIKE '511%' OR A.BALCO LIKE '61111%')) ";
    } else {
        M = mesValido(MesRef);
        // Not an opening-type line (the line itself, tested in place).
        condicao = " AND A.IE NOT IN ('0','1','31','32','33','34') AND (A.IE = 2 AND (A.BALCO STARTING WITH '511' "
                   "OR A.BALCO STARTING WITH '61111' OR (A.BALCO STARTING WITH '72111' AND (A.DEBIT <> 0 OR "
                   "(A.CREDI <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 3))) OR (A.BALCO STARTING WITH '82111' AND "
                   "(A.CREDI <> 0 OR (A.DEBIT <> 0 AND A.EVENTO = '0.I.005.1' AND A.GRUPO = 4))))) IS NOT TRUE ";
    }
    const std::string mesRef = mesValido(MesRef);
    const int mesN = std::stoi(mesRef);
    const int anoInt = anoValido(ano());
    const bool fechadoDaLinha = !CkAbertura && !CkEncerramento;
    db::Transaction tr;
    try {
        tr = iniciarFamilia();
        if (fechadoDaLinha) ATUALIZA_LANCTO_FECHADO(tr, IdPessoa, mesRef, ano());
        aguarde("CRIAR", "Diário Contabilidade.", 0, kTituloAguarde);
        tr.execute("DELETE FROM PR_DIARIOCONTABILIDADE WHERE CAST(MES AS INTEGER) >= ? AND ANO = ? AND IDPESSOA = ?",
                   {std::stoi(M), ano(), IdPessoa});
        int n = 1;
        if (!CkAbertura) {
            n = RETORNA_SEQ(tr, IdPessoa, ano(), M, chave);
            if (n == 0)
                n = static_cast<int>(tr.queryValue("SELECT MAX(CODIGO) AS \"PROX\" FROM PR_DIARIOCONTABILIDADE  "
                                                   "WHERE MES < ? AND ANO = ? AND IDPESSOA = ?",
                                                   {M, ano(), IdPessoa})
                                         .asInt()) +
                    1;
        }
        db::Value fechado;
        if (CkAbertura)
            fechado = 1;
        else if (CkEncerramento)
            fechado = tr.queryValue("SELECT (MAX(A.SEQ_SAGRES) + 1) AS SEQ_SAGRES FROM CONDIA_TCE A INNER JOIN "
                                    "TABEMPRESA B ON B.EMPRESA = A.UG WHERE A.IE < 31 AND B.CODAUDESP = ?",
                                    {IdPessoa});
        // The lines' year is the product's own exercise ("(SELECT Mexer FROM cadcli)"); when it
        // reads as a year, the month is also asked for as a range of DATAE for the index.
        std::string faixa;
        std::vector<db::Value> pSelecao{IdPessoa};
        const std::string mexer = aparar(tr.queryValue("SELECT Mexer FROM cadcli").asString());
        if (mexer.size() == 4 && soDigitos(mexer)) {
            faixa = " AND A.DATAE >= ? AND A.DATAE < ? ";
            pSelecao.push_back(inicioDoDia(primeiroDia(std::stoi(mexer), mesN)));
            pSelecao.push_back(inicioDoDia(primeiroDia(std::stoi(mexer), mesN + 1)));
        }
        // The month's journal lines: their keys, dates and descriptions. They are numbered by date
        // and key (lines of one date in the order of their keys).
        const std::string selecao =
            "SELECT A.SEQUENCIA, A.DATAE, A.DISCRI FROM condia_tce A INNER JOIN tabempresa B ON B.EMPRESA = A.UG "
            "INNER JOIN conpla_tce C ON C.BALCO = A.BALCO WHERE B.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DATAE) = " +
            std::to_string(mesN) + " AND EXTRACT(YEAR FROM A.DATAE) = (SELECT Mexer FROM cadcli) " + faixa + condicao;
        const std::string insercao = insercaoDiario(fechadoDaLinha);
        SQL_MEMO(selecao + " ORDER BY A.DATAE, A.SEQUENCIA", "ATUALIZA_DIARIOCONTABILIDADE",
                 "-- Salva na tabela PR_DIARIOCONTABILIDADE");
        struct Linha {
            db::Value sequencia;
            db::Timestamp data;
            std::size_t historico; // index into `historicos`
        };
        std::vector<Linha> linhas;
        std::vector<std::string> historicos;
        {
            // Each distinct description is cleaned once.
            std::unordered_map<std::string, std::size_t> porDescricao;
            db::Cursor c = tr.query(selecao, pSelecao);
            while (c.next()) {
                const std::string& discri = c[2].isNull() ? std::string() : c[2].text();
                auto [it, novo] = porDescricao.try_emplace(discri, historicos.size());
                if (novo) historicos.push_back(c[2].isNull() ? std::string() : shell::TIRACARACTER(discri));
                linhas.push_back({c[0], *c[1].asTimestamp(), it->second});
            }
        }
        std::sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
            if (a.data != b.data) return a.data < b.data;
            return db::Value::compare(a.sequencia, b.sequencia) < 0;
        });
        aguarde("TOTAL", "", static_cast<long>(linhas.size()));
        db::Statement inserir = tr.prepare(insercao);
        std::vector<db::Value> p;
        const std::size_t fixos = fechadoDaLinha ? 5 : 6;
        p.reserve(fixos + 2 * kLinhasPorInsercaoDiario);
        for (std::size_t feitas = 0; feitas < linhas.size(); feitas += kLinhasPorInsercaoDiario) {
            const std::size_t k = std::min(kLinhasPorInsercaoDiario, linhas.size() - feitas);
            p.clear();
            p.insert(p.end(), {db::Value(IdPessoa), n + static_cast<int>(feitas), anoInt, M, anoInt});
            if (!fechadoDaLinha) p.push_back(fechado);
            for (std::size_t i = 0; i < kLinhasPorInsercaoDiario; ++i) {
                if (i < k) {
                    p.push_back(linhas[feitas + i].sequencia);
                    p.push_back(historicos[linhas[feitas + i].historico]);
                } else {
                    p.emplace_back();
                    p.emplace_back();
                }
            }
            inserir.execute(p);
            for (std::size_t i = 0; i < k; ++i)
                aguarde("INC");
        }
        n += static_cast<int>(linhas.size());
        if (!linhas.empty()) SEQ_GERENCIA(tr, IdPessoa, ano(), n - 1, mesRef, chave);
        tr.commit();
    } catch (...) {
        if (tr.isActive()) tr.rollback();
        aguarde("DESTRUIR");
        throw;
    }
    aguarde("DESTRUIR");
}

void TDmAtualiza::executarFamilia(int numero) {
    switch (numero) {
    case 1: ATUALIZA_VIEWLIQQUANT(); break;
    case 2: ATUALIZA_VIEWLIQQUANTEST(); break;
    case 3: ATUALIZA_ESTORNOEMPENHO_ORDCRON(); break;
    case 4: ATUALIZA_VIEWLIQ_ORDCRON(); break;
    case 5: ATUALIZA_VIEWLIQ_ORDCRON_AN(); break;
    case 6: ATUALIZA_DOCUMENTOFISCAL_EST(); break;
    case 9: ATUALIZA_DIARIOCONTABILIDADE(); break;
    case 10: ATUALIZA_MOVIMENTODIARIOCAIXA(); break;
    case 11: ATUALIZA_MOVIMENTODIARIOCONTABANCARIA(); break;
    case 12: ATUALIZA_MOVIMENTODIARIOCONTABANCARIAEST(); break;
    case 13: ATUALIZA_MOVIMENTODIARIOCAIXAEST(); break;
    case 15: ATUALIZA_PAGAMENTOS_ORDCRON_2013(); break;
    case 16: ATUALIZA_PAGAMENTOS_ORDCRON_AN2013(); break;
    default: throw std::invalid_argument(kMsgNaoDisponivel);
    }
}

void TDmAtualiza::_Confirmar(const std::string& mes, const std::string& entidade, bool ckEncerramento,
                             bool ckAbertura, int indexMes) {
    ultimaOk_ = false;
    Erros = 0;
    MesRef = mes.substr(0, 2);
    const std::string cod = entidade.substr(0, 3);
    if (!soDigitos(cod) || !soDigitos(MesRef) || MesRef < "01" || MesRef > "12") {
        msg_.showMessage("Entidade ou mês inválido.", shell::DialogType::Warning, "");
        return;
    }
    {
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
        TipoEntidade = tr.queryValue(" select TIPO from TABEMPRESA where empresa = ?", {std::stoi(cod)}).asString();
        tr.commit();
    }
    IdPessoa = IDPESSOA_RETORNAR(cod);
    if (aparar(IdPessoa).empty()) {
        msg_.showMessage(kMsgSemCodigoTce, shell::DialogType::Warning, "");
        return;
    }
    if (TRAVA_ENTIDADE(IdPessoa, MesRef, ano())) return;
    bool algum = false;
    if (VerificaOpcoes)
        algum = VerificaOpcoes();
    else
        for (const auto& f : CatalogoFamilias()) {
            bool r = false;
            GerenciaObjeto("CHECKBOX", "PEGA_CHECKED", r, "", f.checkBox);
            algum = algum || (r && f.disponivel);
        }
    if (!algum) {
        msg_.showMessage(kMsgSelecioneOpcao, shell::DialogType::Warning, "");
        return;
    }
    try {
        bool r = false;
        GerenciaObjeto("MEMO", "LIMPAR", r, "", "");
        CbEnt = cod;
        CbMes = mes.substr(0, 2);
        CbMes_Index = indexMes;
        CkAbertura = ckAbertura;
        CkEncerramento = ckEncerramento;
        for (const auto& f : CatalogoFamilias()) {
            bool marcado = false;
            GerenciaObjeto("CHECKBOX", "PEGA_CHECKED", marcado, "", f.checkBox);
            if (marcado && f.disponivel) executarFamilia(f.numero);
        }
    } catch (const std::exception& e) {
        // A run that ended in an exception is never reported as a success.
        Erros = 1;
        msg_.showMessage(e.what(), shell::DialogType::Warning, "");
    }
    if (Erros < 1) {
        ultimaOk_ = true;
        msg_.showMessage(kMsgSucesso, shell::DialogType::Information, "");
    } else {
        msg_.showMessage(kMsgErroAtualizacao, shell::DialogType::Warning, "");
    }
}

} // namespace voral::sequences
