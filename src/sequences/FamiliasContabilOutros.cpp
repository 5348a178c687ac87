// Families of the accounting module around the budget: realisable assets, restitutable
// deposits and their reversals, transfers between entities, agreement amendments, and the
// funded debt's entries, restatements, settlements and their reversals.
//
// Several of them copy the number of the cash-book entry's daily cash or bank row, so the daily
// families of the month run before them (the registry's order). Every selection orders its rows
// by date first and then by the keys of the rows, so that the numbers follow the dates and a
// month run again gets the same numbers.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "shell/Texto.h"

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::digitosSql;
using detail::doMes;
using detail::mesesAnteriores;
using detail::mesValido;

struct Periodo {
    std::string mes; // "03"
    int m;           // 3
    int ano;         // 2025
    explicit Periodo(const TDmAtualiza& e)
        : mes(mesValido(e.MesRef)), m(std::stoi(mes)), ano(anoValido(e.Exercicio())) {}
};

// ---- Pre-checks ----

const char* const kExecuteBanco = "Execute a atualização de sequência de Movimento Diário de Conta Bancária para o mês.";
const char* const kNomesDiarios = "\"Movimento Diário Conta Bancária\" e \"Movimento Diário Caixa\".";

std::string conciliacaoNula(const std::string& mes) {
    return "Lançamentos de Conciliação (Movimento Diário Banco) com código sequencial nulo para o mês " + mes;
}

// The numbers these families copy from the daily bank rows exist only once the bank family ran
// for the month.
bool bancoPreenchido(db::Transaction& tr, const TDmAtualiza& e, const Periodo& p) {
    return !tr.queryRow("SELECT FIRST 1 1 FROM PR_MOVIMENTODIARIOBANCO WHERE IDPESSOA = ? AND MES = ? AND ANO = ?",
                        {e.IdPessoa, p.mes, p.ano})
                .empty();
}

// ---- The daily cash or bank row of a cash-book entry ----

// The CODIGO of the entity's daily row of a cash-book entry, in the cash table or the bank
// table (the first of the entry's rows when it has several); 0 when the entry has none. Each
// entry is read once per family.
class DiarioDoLivro {
public:
    DiarioDoLivro(db::Transaction& tr, std::string idPessoa)
        : idPessoa_(std::move(idPessoa)),
          caixa_(tr.prepare("SELECT MIN(X.CODIGO) FROM PR_MOVIMENTODIARIOCAIXA X WHERE X.ORDCAIREG = ? AND "
                            "X.IDPESSOA = ?")),
          banco_(tr.prepare("SELECT MIN(X.CODIGO) FROM PR_MOVIMENTODIARIOBANCO X WHERE X.ORDCAIREG = ? AND "
                            "X.IDPESSOA = ?")),
          porOrdem_(tr.prepare("SELECT MIN(O.REG) FROM ORDCAI O WHERE O.ORDCRE = ?")) {}

    // `caixa`: look in the cash table first (the entry's account is cash), else in the bank's.
    db::Value codigo(const db::Value& reg, bool caixa) {
        if (reg.isNull()) return db::Value(0);
        const auto chave = std::make_pair(reg.asInt(), caixa);
        auto it = lidos_.find(chave);
        if (it != lidos_.end()) return it->second;
        db::Value v = ler(caixa ? caixa_ : banco_, reg);
        if (v.isNull()) v = ler(caixa ? banco_ : caixa_, reg);
        if (v.isNull()) v = db::Value(0);
        return lidos_.emplace(chave, v).first->second;
    }
    // The entry of a receipt order.
    db::Value registroDaOrdem(const db::Value& ordcre) {
        if (ordcre.isNull()) return db::Value();
        db::Cursor c = porOrdem_.open({ordcre});
        return c.next() ? c[0] : db::Value();
    }

private:
    db::Value ler(db::Statement& st, const db::Value& reg) {
        db::Cursor c = st.open({reg, idPessoa_});
        return c.next() ? c[0] : db::Value();
    }

    std::string idPessoa_;
    db::Statement caixa_, banco_, porOrdem_;
    std::map<std::pair<std::int64_t, bool>, db::Value> lidos_;
};

// Rows read by a family with columns of its own added after the selection's.
Selecao comColunas(const Selecao& s, const std::vector<std::string>& novas) {
    Selecao r;
    std::vector<std::string> nomes;
    for (std::size_t i = 0; i < s.colunas.size(); ++i)
        nomes.push_back(s.colunas.nome(i));
    nomes.insert(nomes.end(), novas.begin(), novas.end());
    r.colunas = Colunas(nomes);
    return r;
}

// The family's selection with the number of each row's daily cash or bank row appended as SEQ
// (`seq` works it out from the row), ordered by `ordem`.
template <class Seq>
Selecao comDiario(db::Transaction& t, const FamiliaTabela& f, const std::string& idPessoa, Seq seq,
                  const std::vector<std::string>& ordem) {
    Selecao s = Selecao::ler(t, f.selecao, f.pSelecao);
    DiarioDoLivro diario(t, idPessoa);
    Selecao r = comColunas(s, {"SEQ"});
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto v = s.linhas[i];
        v.push_back(seq(diario, s[i]));
        r.linhas.push_back(std::move(v));
    }
    ordenar(r, ordem);
    return r;
}

// The month of a row of a table that keeps only the date.
const char* const kMesDaData = "EXTRACT(MONTH FROM DTLAN)";

// ---- Cash-book selections ----

// The cash-book entries of the entity's accounts in the month, without the opening balances.
// The account is joined through an expression so that the server goes from the entity's
// accounts to their entries of the month (by account and date) and never walks the whole cash
// book; the entity is bound once.
std::string livro() {
    return " FROM ORDCAI A "
           "INNER JOIN DESCON D ON A.CONTA = D.CONTA || '' "
           "INNER JOIN TABEMPRESA B ON B.EMPRESA = D.EMPRESA "
           "LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD ";
}
std::string doLivro(const Periodo& p) {
    return " WHERE B.CODAUDESP = ? AND " + doMes("A.DTLAN", p.ano, p.m) +
           " AND UPPER(COALESCE(A.NOME, '')) <> 'SALDO DE BALANCO' ";
}
const char* const kNaoDesconto = " AND COALESCE(A.CHEQN, 'X') NOT LIKE '%DESCON%' ";

// The payment cheques of an entry and what they pay.
const char* const kChequePago = "INNER JOIN CHEQORD F ON F.CHEQORD = A.CHEQORD "
                                "INNER JOIN SUBORD G ON G.ORDPG = F.ORDPG "
                                "INNER JOIN DESPES E ON E.PKEMP = G.PKEMP "
                                "INNER JOIN DESDIS I ON I.FICHA = E.FICHA "
                                "INNER JOIN TABEMPRESA J ON J.EMPRESA = I.EMPRESA ";

// A court account of the financial realisable assets: class 1 outside 111 and 114, financial.
std::string realizavel(const std::string& conta, const std::string& plano) {
    return conta + " LIKE '1%' AND " + conta + " NOT LIKE '111%' AND " + conta + " NOT LIKE '114%' AND " + plano +
           ".IDENTIFICADOR_SUP_FINAN = 'F'";
}

// The debtor or creditor of a row: its document without punctuation ('0' when none) and its
// type (3 company, 2 person, 0 other).
std::string credor(const std::string& h) {
    return "COALESCE(" + digitosSql(h + ".INSMF") + ", '0') AS DOC, CAST(CASE " + h + ".CODTIP WHEN 1 THEN '3' WHEN 2 "
           "THEN '2' ELSE '0' END AS VARCHAR(2)) AS TIPODOC";
}

// The rows of a realisable or deposit family, numbered by date, then entry, then what they
// came from.
const std::vector<std::string> kOrdemMovimento = {"DTLAN", "REG", "RECEIT", "PKEMP", "NUMSUB"};

// 17. Movements of the realisable assets: receipts and payments of the cash book on the
// accounts of the realisable assets.
long realizavelMovimento(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    if (!bancoPreenchido(tr, e, p))
        throw Recusa(conciliacaoNula(e.MesRef) + "\rPrimeiramente execute as atualizações \r " + kNomesDiarios, true);
    const std::string colunas = "CAST(A.DTLAN AS DATE) AS DTLAN, A.REG, ";
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_MOVIMENTOREALIZAVEL", p.m, p.ano, e.IdPessoa, kMesDaData);
    f.selecao =
        // Receipts into cash (4) or a bank (5) on a realisable record.
        "SELECT " + colunas +
        "CAST(CASE WHEN DD.BALCO_TCE LIKE '1111101%' THEN '4' ELSE '5' END AS VARCHAR(2)) AS TIPOMOV, "
        "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN 1 ELSE 0 END AS INTEGER) AS CAIXA, O.NLANC AS RECEIT, "
        "COALESCE(O.PKEMP, 0) AS PKEMP, COALESCE(O.NUMSUB, 0) AS NUMSUB, COALESCE(O.FICHA, 0) AS FICHA, "
        "CAST(SUBSTRING(A.NOME FROM 1 FOR 250) AS VARCHAR(250)) AS HISTO, P.BALCO_TCE, P.VINCODIGO AS FONTE, " +
        credor("H") +
        ", Q.NEMPG, CAST(EXTRACT(YEAR FROM Q.DATAE) AS VARCHAR(4)) AS ANO_NEMPG, B.CODAUDESP AS IDPESSOA_NEMPG, "
        "CAST(CASE WHEN A.DEBIT < 0 THEN -A.DEBIT ELSE A.CREDI END AS NUMERIC(14,2)) AS VALOR" +
        livro() +
        "INNER JOIN ORDCRE N ON N.ORDCRE = A.ORDCRE "
        "INNER JOIN RECEIT O ON O.ORDCRE = N.ORDCRE "
        "INNER JOIN RECDIS P ON P.FICHA = O.FICHA "
        "INNER JOIN CONPLA_TCE K ON K.BALCO = P.BALCO_TCE "
        "LEFT JOIN EXTRA X ON X.EXTRA = P.FICHA_EXTRA "
        "LEFT JOIN DESFOR H ON H.CODIF = COALESCE(X.CODIF, O.CODIF) "
        "LEFT JOIN DESPES Q ON Q.PKEMP = O.PKEMP" +
        doLivro(p) + kNaoDesconto + "AND A.ORDCRE IS NOT NULL AND (A.CREDI > 0 OR A.DEBIT < 0) AND " +
        realizavel("P.BALCO_TCE", "K") +
        " UNION ALL "
        // Payments from cash (1) or a bank (2) of a realisable allocation.
        "SELECT " +
        colunas +
        "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END AS VARCHAR(2)), "
        "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN 1 ELSE 0 END AS INTEGER), 0, G.PKEMP, G.NUMSUB, E.FICHA, "
        "CAST(SUBSTRING(A.NOME FROM 1 FOR 250) AS VARCHAR(250)), I.BALCO_TCE, E.VINCODIGO, " +
        credor("H") +
        ", E.NEMPG, CAST(EXTRACT(YEAR FROM E.DATAE) AS VARCHAR(4)), J.CODAUDESP, "
        "CAST(CASE WHEN A.CREDI < 0 THEN -A.CREDI ELSE A.DEBIT END AS NUMERIC(14,2))" +
        livro() + kChequePago +
        "INNER JOIN CONPLA_TCE K ON K.BALCO = I.BALCO_TCE "
        "LEFT JOIN EXTRA X ON X.EXTRA = I.FICHA_EXTRA "
        "LEFT JOIN DESFOR H ON H.CODIF = COALESCE(X.CODIF, E.CODIF)" +
        doLivro(p) + kNaoDesconto + "AND A.CHEQORD IS NOT NULL AND (A.DEBIT > 0 OR A.CREDI < 0) AND " +
        realizavel("I.BALCO_TCE", "K");
    f.pSelecao = {e.IdPessoa, e.IdPessoa};
    f.linhas = [&](db::Transaction& t) {
        return comDiario(
            t, f, e.IdPessoa,
            [](DiarioDoLivro& diario, const Linha& l) { return diario.codigo(l["REG"], l["CAIXA"].asInt() == 1); },
            kOrdemMovimento);
    };
    f.gravar = {numero("CODIGO"),
                fixo("IDPESSOA", e.IdPessoa),
                fixo("IDORIGDEST", e.IdPessoa),
                copia("BALCO", "BALCO_TCE"),
                copia("FICHA"),
                fixo("ANO", p.ano),
                copia("TIPOMOV"),
                copia("FONTE"),
                fixo("ANOAPLICPLANO", p.ano),
                copia("TIPODOCDEV", "TIPODOC"),
                copia("DOCDEV", "DOC"),
                copia("DTLAN"),
                copia("VALOR"),
                copia("NOTAS", "HISTO"),
                copia("SEQ_BANCOCAIXA", "SEQ"),
                copia("RECEIT"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("NEMPG"),
                copia("ANO_NEMPG"),
                copia("IDPESSOA_NEMPG")};
    return e.numerarTabela(tr, f);
}

// 18. Restitutable deposits: retentions and other entries on the deposit records, and the
// payments of the deposits' allocations.
long depositosRestituiveis(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    if (!bancoPreenchido(tr, e, p))
        throw Recusa(conciliacaoNula(e.MesRef) + "\rPrimeiramente execute as atualizações \r" + kNomesDiarios, true);
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_DEPOSRESTITU", p.m, p.ano, e.IdPessoa, kMesDaData);
    // Entries: from the entity's deposit records to their entries (by record), then the month.
    // A retention of a budget commitment (1) names the commitment; any other entry is 2.
    f.selecao =
        "SELECT A.DTLAN, CAST(NULL AS INTEGER) AS REG, A.ORDCRE, CAST(CASE WHEN F.EXTRA = 'N' THEN '1' ELSE '2' END AS "
        "VARCHAR(2)) AS TIPOMOV, 0 AS CAIXA, A.NLANC AS RECEIT, COALESCE(A.PKEMP, 0) AS PKEMP, COALESCE(A.NUMSUB, 0) AS "
        "NUMSUB, COALESCE(A.FICHA, 0) AS FICHA, CAST(SUBSTRING(A.HISTO FROM 1 FOR 250) AS VARCHAR(250)) AS HISTO, "
        "R.BALCO_TCE, " +
        credor("H") +
        ", CASE WHEN F.EXTRA = 'N' THEN E.NEMPG ELSE 0 END AS NEMPG, CASE WHEN F.EXTRA = 'N' THEN CAST(EXTRACT(YEAR "
        "FROM E.DATAE) AS VARCHAR(4)) ELSE CAST('' AS VARCHAR(4)) END AS ANO_NEMPG, CAST(CASE WHEN F.EXTRA = 'N' THEN TF.CODAUDESP ELSE '0' "
        "END AS VARCHAR(7)) AS IDPESSOA_NEMPG, A.VAREC AS VALOR "
        "FROM RECDIS R "
        "INNER JOIN TABEMPRESA T ON T.EMPRESA = R.EMPRESA "
        "INNER JOIN EXTRA J ON J.EXTRA = R.FICHA_EXTRA "
        "INNER JOIN RECEIT A ON A.FICHA = R.FICHA "
        "LEFT JOIN DESPES E ON E.PKEMP = A.PKEMP "
        "LEFT JOIN DESDIS F ON F.FICHA = E.FICHA "
        "LEFT JOIN TABEMPRESA TF ON TF.EMPRESA = F.EMPRESA "
        "LEFT JOIN DESFOR H ON H.CODIF = COALESCE(J.CODIF, A.CODIF) "
        "WHERE T.CODAUDESP = ? AND R.BALCO_TCE LIKE '2188%' AND COALESCE(R.CODRE, '') NOT LIKE '95%' AND A.VAREC > 0 "
        "AND " +
        doMes("A.DTLAN", p.ano, p.m) +
        " UNION ALL "
        // Exits: the payments of the deposits' allocations from cash (4) or a bank (5).
        "SELECT CAST(A.DTLAN AS DATE), A.REG, CAST(NULL AS INTEGER), CAST(CASE WHEN DD.BALCO_TCE LIKE '1111101%' THEN "
        "'4' ELSE '5' END AS VARCHAR(2)), CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN 1 ELSE 0 END AS INTEGER), 0, "
        "G.PKEMP, G.NUMSUB, E.FICHA, CAST(SUBSTRING(A.NOME FROM 1 FOR 250) AS VARCHAR(250)), I.BALCO_TCE, " +
        credor("H") +
        ", E.NEMPG, CAST(EXTRACT(YEAR FROM E.DATAE) AS VARCHAR(4)), J.CODAUDESP, "
        "CAST(CASE WHEN A.CREDI < 0 THEN -A.CREDI ELSE A.DEBIT END AS NUMERIC(14,2))" +
        livro() + kChequePago +
        "LEFT JOIN EXTRA X ON X.EXTRA = I.FICHA_EXTRA "
        "LEFT JOIN DESFOR H ON H.CODIF = COALESCE(X.CODIF, E.CODIF)" +
        doLivro(p) + kNaoDesconto +
        "AND A.CHEQORD IS NOT NULL AND (A.DEBIT > 0 OR A.CREDI < 0) AND I.EXTRA = 'S' AND I.BALCO_TCE LIKE '2188%'";
    f.pSelecao = {e.IdPessoa, e.IdPessoa};
    f.linhas = [&](db::Transaction& t) {
        return comDiario(
            t, f, e.IdPessoa,
            [](DiarioDoLivro& diario, const Linha& l) {
                // An entry reaches its cash-book entry through its receipt order.
                const db::Value reg = l["REG"].isNull() ? diario.registroDaOrdem(l["ORDCRE"]) : l["REG"];
                return diario.codigo(reg, l["CAIXA"].asInt() == 1);
            },
            kOrdemMovimento);
    };
    f.gravar = {numero("CODIGO"),
                fixo("IDPESSOA", e.IdPessoa),
                copia("BALCO", "BALCO_TCE"),
                copia("FICHA"),
                fixo("ANO", p.ano),
                copia("TIPO_DEPOSRESTITU", "TIPOMOV"),
                fixo("FONTE", "094"),
                fixo("ANOAPLICPLANO", p.ano),
                copia("TIPODOCCREDOR", "TIPODOC"),
                copia("DOCCREDOR", "DOC"),
                copia("DTLAN"),
                copia("VALOR"),
                copia("NOTAS", "HISTO"),
                copia("SEQ_BANCOCAIXA", "SEQ"),
                copia("RECEIT"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("NEMPG"),
                copia("ANO_NEMPG"),
                copia("IDPESSOA_NEMPG")};
    return e.numerarTabela(tr, f);
}

// 19. Reversed entries of the deposit records, each pointing at the deposit it reverses.
long depositosRestituiveisEstorno(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    FamiliaTabela f;
    f.apagar = "DELETE FROM PR_DEPOSRESTITU_EST WHERE EXTRACT(MONTH FROM DTLAN) = ? AND ANO = ? AND IDPESSOA = ?";
    f.pApagar = {p.m, p.ano, e.IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(A.CODIGO), 0) + 1 FROM PR_DEPOSRESTITU_EST A WHERE EXTRACT(MONTH FROM A.DTLAN) < ? "
                "AND A.ANO = ? AND A.IDPESSOA = ?";
    f.pProximo = {p.m, p.ano, e.IdPessoa};
    // The deposit reversed: for a reversed retention, through the discount chain (the
    // instalment's discount on the record, the instalment it annuls, that instalment's discount
    // on the same record and its entry); otherwise the deposit of the entry the reversal annuls.
    f.selecao =
        "SELECT A.DTLAN, A.NLANC, A.PKEMP, A.NUMSUB, CAST(SUBSTRING(A.HISTO FROM 1 FOR 250) AS VARCHAR(250)) AS MOTIVO, "
        "A.VAREC * -1 AS VALOR, "
        "CASE WHEN A.PKEMP IS NOT NULL THEN (SELECT FIRST 1 D.CODIGO FROM DESCSUB X "
        "INNER JOIN DESSUB S ON S.PKEMP = X.PKEMP AND S.NUMSUB = X.NUMSUB "
        "INNER JOIN DESCSUB X2 ON X2.PKEMP = S.PKEMP AND X2.NUMSUB = S.NUMSUBA AND X2.FICHA = X.FICHA "
        "INNER JOIN RECEIT R2 ON R2.FICHA = X2.FICHA AND R2.PKEMP = X2.PKEMP AND R2.NUMSUB = X2.NUMSUB "
        "INNER JOIN PR_DEPOSRESTITU D ON D.RECEIT = R2.NLANC "
        "WHERE X.PKEMP = A.PKEMP AND X.NUMSUB = A.NUMSUB AND X.FICHA = A.FICHA AND D.IDPESSOA = ? AND D.ANO = ? AND "
        "D.TIPO_DEPOSRESTITU IN ('1','2') ORDER BY D.CODIGO) "
        "ELSE (SELECT FIRST 1 D.CODIGO FROM PR_DEPOSRESTITU D WHERE D.RECEIT = A.NLANC_ANULA AND D.IDPESSOA = ? AND "
        "D.ANO = ? ORDER BY D.CODIGO) END AS CODDEP "
        "FROM RECDIS B "
        "INNER JOIN TABEMPRESA T ON T.EMPRESA = B.EMPRESA "
        "INNER JOIN RECEIT A ON A.FICHA = B.FICHA "
        "WHERE T.CODAUDESP = ? AND B.BALCO_TCE LIKE '2188%' AND COALESCE(B.CODRE, '') NOT LIKE '95%' AND A.VAREC < 0 "
        "AND " +
        doMes("A.DTLAN", p.ano, p.m) + " ORDER BY 1, 2";
    f.pSelecao = {e.IdPessoa, p.ano, e.IdPessoa, p.ano, e.IdPessoa};
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                fixo("ANO", p.ano),
                numero("CODIGO"),
                copia("CODDEP"),
                copia("DTLAN"),
                copia("VALOR"),
                copia("MOTIVO"),
                copia("PKEMP"),
                copia("NUMSUB"),
                copia("RECEIT", "NLANC")};
    return e.numerarTabela(tr, f);
}

// 20. Financial transfers between entities: the receipts of transfers (receiving side) or the
// payments of the commitments that transfer (paying side, an entity of type 1).
long transferenciaFinanceira(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    if (!bancoPreenchido(tr, e, p))
        throw Recusa(conciliacaoNula(e.MesRef) + "\rPrimeiramente execute as atualizações " + kNomesDiarios, true);
    const bool pagadora = texto::aparar(e.TipoEntidade) == "1";
    FamiliaTabela f;
    f.registrar = true;
    f.observacao = " ";
    porMesDaEntidade(f, "PR_TRANSFERENCIAFINANCEIRA", p.mes, p.ano, e.IdPessoa);
    const std::string comuns = "SELECT CAST(A.DTLAN AS DATE) AS DTLAN, A.REG AS ORDCAI_REG, COALESCE(A.ORDCRE, 0) AS "
                               "ORDCRE, COALESCE(A.CHEQORD, 0) AS CHEQORD, CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN "
                               "'1' ELSE '2' END AS VARCHAR(1)) AS TIPOOPER, CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' "
                               "THEN 1 ELSE 0 END AS INTEGER) AS CAIXA, ";
    if (pagadora)
        f.selecao = comuns +
                    "TD.CODAUDESP AS IDPESSOA_ORIGDEST, CAST(CASE WHEN X.VALOR < 0 THEN '1' ELSE '2' END AS VARCHAR(1)) "
                    "AS TIPOFLUXO, ABS(X.VALOR) AS VALOR, E.TRANSFENTIDADE" +
                    livro() +
                    "INNER JOIN CHEQORD F ON F.CHEQORD = A.CHEQORD "
                    "INNER JOIN SUBORD G ON G.ORDPG = F.ORDPG "
                    "INNER JOIN DESPES E ON E.PKEMP = G.PKEMP "
                    "INNER JOIN TRANSFENTIDADE X ON X.TRANSFENTIDADE = E.TRANSFENTIDADE "
                    "LEFT JOIN TABEMPRESA TD ON TD.EMPRESA = X.ENTIDADEDESTINO" +
                    doLivro(p) + "AND A.CHEQORD IS NOT NULL AND X.VALOR <> 0 ORDER BY A.DTLAN, A.REG";
    else
        f.selecao = comuns +
                    "TOR.CODAUDESP AS IDPESSOA_ORIGDEST, CAST(CASE WHEN X.VALOR < 0 THEN '2' ELSE '1' END AS "
                    "VARCHAR(1)) AS TIPOFLUXO, ABS(X.VALOR) AS VALOR, N.TRANSFENTIDADE" +
                    livro() +
                    "INNER JOIN ORDCRE N ON N.ORDCRE = A.ORDCRE "
                    "INNER JOIN TRANSFENTIDADE X ON X.TRANSFENTIDADE = N.TRANSFENTIDADE "
                    "LEFT JOIN TABEMPRESA TOR ON TOR.EMPRESA = X.ENTIDADEORIGEM" +
                    doLivro(p) + "AND A.ORDCRE IS NOT NULL AND X.VALOR <> 0 ORDER BY A.DTLAN, A.REG";
    f.pSelecao = {e.IdPessoa};
    f.linhas = [&](db::Transaction& t) {
        return comDiario(
            t, f, e.IdPessoa,
            [](DiarioDoLivro& diario, const Linha& l) {
                return diario.codigo(l["ORDCAI_REG"], l["CAIXA"].asInt() == 1);
            },
            {"DTLAN", "ORDCAI_REG", "TRANSFENTIDADE"});
    };
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                fixo("ANO", p.ano),
                fixo("MES", p.mes),
                copia("IDPESSOA_ORIGDEST"),
                copia("TIPOOPER"),
                copia("TIPOFLUXO"),
                fixo("TIPONATUR", "1"),
                copia("DTLAN"),
                copia("VALOR"),
                copia("SEQ_CAIXABANCO", "SEQ"),
                copia("ORDCAI_REG"),
                copia("ORDCRE"),
                copia("CHEQORD"),
                copia("TRANSFENTIDADE")};
    return e.numerarTabela(tr, f);
}

// 21. Amendments of agreements, numbered in place: all the amendments of one agreement on one
// date share one number.
long aditivoConvenio(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    const std::string chave = e.FamiliaAtual()->chave;
    const std::string base = " FROM CADCONVADITAMENTO A INNER JOIN CADCONV B ON B.CONVENIO = A.CONVENIO INNER JOIN "
                             "TABEMPRESA T ON T.EMPRESA = B.EMPRESA WHERE T.CODAUDESP = ? AND ";
    if (e.CbMes_Index >= 0 && p.m > 1) {
        const auto linha = tr.queryRow("SELECT DISTINCT EXTRACT(MONTH FROM A.DTLAN) AS \"MES\"" + base +
                                           mesesAnteriores("A.DTLAN", p.ano, p.m) +
                                           " AND COALESCE(A.SEQ_ORDCRO, 0) = 0 ORDER BY 1",
                                       {e.IdPessoa});
        if (!linha.empty())
            throw Recusa("Aditivo de Convênio com código sequencial nulo para o mês " + linha[0].asString(), true);
    }
    int n = e.RETORNA_SEQ(tr, e.IdPessoa, e.Exercicio(), p.mes, chave);
    if (n == 0)
        n = static_cast<int>(tr.queryValue("SELECT MAX(CAST(COALESCE(A.SEQ_ORDCRO,0) AS INTEGER))" + base +
                                               mesesAnteriores("A.DTLAN", p.ano, p.m),
                                           {e.IdPessoa})
                                 .asInt()) +
            1;
    const std::string selecao = "SELECT DISTINCT A.DTLAN, A.CONVENIO" + base + doMes("A.DTLAN", p.ano, p.m) +
                                " ORDER BY A.DTLAN, A.CONVENIO";
    e.SQL_MEMO(selecao, e.FamiliaAtual()->procedimento, "");
    const Selecao s = Selecao::ler(tr, selecao, {e.IdPessoa});
    e.progresso("TOTAL", "", static_cast<long>(s.size()));
    db::Statement upd = tr.prepare("UPDATE CADCONVADITAMENTO Z SET Z.SEQ_ORDCRO = ? WHERE Z.DTLAN = ? AND Z.CONVENIO = ?");
    for (std::size_t i = 0; i < s.size(); ++i, ++n) {
        upd.execute({n, s[i]["DTLAN"], s[i]["CONVENIO"]});
        e.progresso("INC");
    }
    if (s.size() > 0) e.SEQ_GERENCIA(tr, e.IdPessoa, e.Exercicio(), n - 1, p.mes, chave);
    return static_cast<long>(s.size());
}

// ---- Funded debt ----

// The movements of the instalments of the entity's debts in the month, of the kinds `tipos`.
std::string movimentosDaDivida() {
    return " FROM DIVIDA_PARCELA_MOV Y "
           "INNER JOIN DIVIDA_PARCELA Z ON Z.PKDIVPARC = Y.PKDIVPARC "
           "INNER JOIN DIVIDA D ON D.PKDIV = Z.PKDIV "
           "INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA ";
}
std::string doMesDaDivida(const Periodo& p, const std::string& tipos) {
    return " WHERE T.CODAUDESP = ? AND Y.TIPO_LAN IN (" + tipos + ") AND " + doMes("Y.DTLAN", p.ano, p.m);
}

// The payment of a movement: its first apportionment row that is not a retained discount, the
// source detail of its account and its cash-book entry.
const char* const kPagamentoDoMovimento =
    "LEFT JOIN RATEIO_PAGAMENTO R ON R.ID = (SELECT FIRST 1 R2.ID FROM RATEIO_PAGAMENTO R2 WHERE R2.PKEMP = Y.PKEMP "
    "AND R2.NUMSUB = Y.NUMSUB AND COALESCE(R2.CHEQN, 'X') NOT LIKE '%DESCON%' ORDER BY R2.ID + 0) "
    "LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = R.CONTA AND DD.CONTAD = R.CONTAD "
    "LEFT JOIN ORDCAI O ON O.REG = (SELECT MIN(O2.REG) FROM ORDCAI O2 WHERE O2.CHEQORD = R.CHEQORDR) ";

// Kinds of movement that settle the debt, and those of them paid from cash or a bank.
const char* const kTiposBaixa = "'4','7','10','3','6','9'";
const char* const kTiposIngresso = "'1','2','4','5','7','8','10','11','12'";
const char* const kTiposEstorno = "'17','18','19'";

// A reversal belongs to the settlements when the movement it reverses is one the settlement
// family numbers (a settlement with its payment); any other reversal is of an entry or
// restatement. Each reversal goes out once, in the file of what it reverses.
std::string reverteBaixa() {
    return "EXISTS (SELECT 1 FROM DIVIDA_PARCELA_MOV OM INNER JOIN RATEIO_PAGAMENTO RM ON RM.PKEMP = OM.PKEMP AND "
           "RM.NUMSUB = OM.NUMSUB WHERE OM.PKDIVMOV = Y.PKDIVMOV_ORIG AND OM.TIPO_LAN IN (" +
           std::string(kTiposBaixa) + "))";
}

// 24. Entries and restatements of the funded debt.
long ingressoDivida(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    if (!bancoPreenchido(tr, e, p)) throw Recusa(kExecuteBanco, false);
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_INGRESSOATUALIZACAODIVIDA", p.mes, p.ano, e.IdPessoa);
    f.selecao = "SELECT D.NDIV AS CODDIVIDA, D.ANODIV AS ANODIVIDA, Y.DTLAN, D.BALCO_PER AS BALCO_TCE, Y.PKDIVMOV, "
                "COALESCE(O.REG, 0) AS ORDCAIREG, CAST(CASE WHEN Y.TIPO_LAN = '4' THEN CASE WHEN DD.BALCO_KOVA LIKE "
                "'3111%' THEN '1' ELSE '2' END WHEN Y.TIPO_LAN = '1' THEN '8' WHEN Y.TIPO_LAN IN ('5','7') THEN '4' "
                "WHEN Y.TIPO_LAN IN ('8','10') THEN '3' ELSE '' END AS VARCHAR(2)) AS TIPOOPER, Y.TIPO_LAN, "
                "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN 1 ELSE 0 END AS INTEGER) AS CAIXA, "
                "COUNT(Z.PKDIVPARC) AS QTDE, SUM(Y.VALOR) AS VALOR" +
                movimentosDaDivida() + kPagamentoDoMovimento + doMesDaDivida(p, kTiposIngresso) +
                " GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9";
    f.pSelecao = {e.IdPessoa};
    f.linhas = [&](db::Transaction& t) {
        return comDiario(
            t, f, e.IdPessoa,
            [](DiarioDoLivro& diario, const Linha& l) {
                // Only a movement paid from cash or a bank points at its daily row.
                const bool pago = texto::aparar(l["TIPO_LAN"].asString()) == "4" && l["ORDCAIREG"].asInt() != 0;
                return pago ? diario.codigo(l["ORDCAIREG"], l["CAIXA"].asInt() == 1) : db::Value(0);
            },
            {"DTLAN", "PKDIVMOV"});
    };
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                fixo("ANO", p.ano),
                fixo("MES", p.mes),
                copia("CODDIVFUND", "CODDIVIDA"),
                copia("ANODIVFUND", "ANODIVIDA"),
                copia("DTLAN"),
                copia("TIPOOPER"),
                copia("VALOR"),
                copia("SEQ_BANCOCAIXA", "SEQ"),
                fixo("ANO_BANCOCAIXA", p.ano),
                copia("PARCREC", "QTDE"),
                copia("BALCO", "BALCO_TCE"),
                fixo("ANO_BALCO", p.ano),
                copia("ORDCAIREG"),
                copia("SEQUENCIA", "PKDIVMOV")};
    return e.numerarTabela(tr, f);
}

// 25 and 27. Reversals of the entries and restatements, or of the settlements, each pointing at
// the row of the movement it reverses.
long estornoDivida(TDmAtualiza& e, db::Transaction& tr, bool baixa) {
    const Periodo p(e);
    const std::string tabela = e.FamiliaAtual()->tabela;
    const std::string origem = baixa ? "PR_BAIXADIVIDA" : "PR_INGRESSOATUALIZACAODIVIDA";
    FamiliaTabela f;
    porMesDaEntidade(f, tabela, p.mes, p.ano, e.IdPessoa);
    f.selecao = "SELECT B.CODIGO AS CODORIG, B.ANO AS ANOORIG, Y.DTLAN, CAST(SUBSTRING(Y.DESCR FROM 1 FOR 250) AS "
                "VARCHAR(250)) AS MOTIVO, SUM(Y.VALOR) * -1 AS VALOR" +
                movimentosDaDivida() + "LEFT JOIN " + origem +
                " B ON B.SEQUENCIA = Y.PKDIVMOV_ORIG AND B.IDPESSOA = T.CODAUDESP" + doMesDaDivida(p, kTiposEstorno) +
                " AND " + (baixa ? "" : "NOT ") + reverteBaixa() + " GROUP BY 1, 2, 3, 4 ORDER BY 3, 1, 4";
    f.pSelecao = {e.IdPessoa};
    f.linhas = [&](db::Transaction& t) {
        Selecao s = Selecao::ler(t, f.selecao, f.pSelecao);
        ordenar(s, {"DTLAN", "CODORIG", "ANOORIG", "MOTIVO"});
        return s;
    };
    if (baixa)
        f.gravar = {fixo("IDPESSOA", e.IdPessoa), numero("CODIGO"),        fixo("ANO", p.ano),
                    fixo("MES", p.mes),          copia("CODBAIXA", "CODORIG"), copia("ANOBAIXA", "ANOORIG"),
                    copia("DTLAN"),              copia("VALOR"),           copia("MOTIVO"),
                    fixo("IDRATEIO_ORIG", 0),    fixo("IDRATEIO", 0)};
    else
        f.gravar = {fixo("IDPESSOA", e.IdPessoa),      numero("CODIGO"),
                    fixo("ANO", p.ano),                fixo("MES", p.mes),
                    copia("CODINGRESSO", "CODORIG"),   copia("ANOINGRESSO", "ANOORIG"),
                    copia("DTLAN"),                    copia("VALOR"),
                    copia("MOTIVO")};
    return e.numerarTabela(tr, f);
}
long ingressoDividaEstorno(TDmAtualiza& e, db::Transaction& tr) { return estornoDivida(e, tr, false); }
long baixaDividaEstorno(TDmAtualiza& e, db::Transaction& tr) { return estornoDivida(e, tr, true); }

// 26. Settlements of the funded debt: the movements paid through an apportionment row.
long baixaDivida(TDmAtualiza& e, db::Transaction& tr) {
    const Periodo p(e);
    if (!bancoPreenchido(tr, e, p)) throw Recusa(kExecuteBanco, false);
    FamiliaTabela f;
    porMesDaEntidade(f, "PR_BAIXADIVIDA", p.mes, p.ano, e.IdPessoa);
    f.selecao = "SELECT D.NDIV AS CODDIVIDA, D.ANODIV AS ANODIVIDA, Y.DTLAN, D.BALCO_PER AS BALCO_TCE, Y.PKDIVMOV AS "
                "SEQUENCIA, COALESCE(O.REG, 0) AS ORDCAIREG, CAST(CASE WHEN Y.TIPO_LAN IN ('4','7','10') THEN CASE WHEN "
                "DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END ELSE '5' END AS VARCHAR(2)) AS TIPOOPER, "
                "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN 1 ELSE 0 END AS INTEGER) AS CAIXA, "
                "COUNT(Z.PKDIVPARC) AS QTDE, SUM(Y.VALOR) * -1 AS VALOR" +
                movimentosDaDivida() + kPagamentoDoMovimento + doMesDaDivida(p, kTiposBaixa) +
                " AND R.ID IS NOT NULL GROUP BY 1, 2, 3, 4, 5, 6, 7, 8";
    f.pSelecao = {e.IdPessoa};
    f.linhas = [&](db::Transaction& t) {
        return comDiario(
            t, f, e.IdPessoa,
            [](DiarioDoLivro& diario, const Linha& l) {
                // The daily row of a payment from cash or a bank; the other settlements have none.
                return texto::aparar(l["TIPOOPER"].asString()) == "5"
                           ? db::Value(std::string())
                           : db::Value(diario.codigo(l["ORDCAIREG"], l["CAIXA"].asInt() == 1).asString());
            },
            {"DTLAN", "SEQUENCIA"});
    };
    const std::string ano = std::to_string(p.ano);
    f.gravar = {fixo("IDPESSOA", e.IdPessoa),
                numero("CODIGO"),
                fixo("ANO", p.ano),
                fixo("MES", p.mes),
                copia("CODDIVIDA"),
                copia("ANODIVIDA"),
                copia("DTLAN"),
                copia("TIPOOPER"),
                copia("VALOR"),
                copia("SEQ_CAIXABANCO", "SEQ"),
                fixo("ANO_CAIXABANCO", ano),
                copia("QTDEPARCS", "QTDE"),
                copia("BALCO", "BALCO_TCE"),
                fixo("ANOBALCO", ano),
                fixo("EVENTO", ""),
                copia("SEQUENCIA"),
                fixo("IDRATEIO", 0)};
    return e.numerarTabela(tr, f);
}

} // namespace

const std::vector<Familia>& FamiliasContabilOutros() {
    using M = ModuloFamilia;
    static const std::vector<Familia> k = {
        {17, "MOVIMENTOREALIZAVEL", "Movimento Realizável", "ATUALIZA_MOVIMENTOREALIZAVEL", "Movimento Realizável.",
         M::Contabil, "PR_MOVIMENTOREALIZAVEL", realizavelMovimento, false, kMesDoDtlan},
        {18, "DEPOSITORESTITUIVELPASSIVO", "Depósitos e Valores Restituíveis do Passivo",
         "ATUALIZA_DEPOS_RESTITU_ORDCRO", "Movimento Depósito Restituível.", M::Contabil, "PR_DEPOSRESTITU",
         depositosRestituiveis, false, kMesDoDtlan},
        {19, "ESTORNODEPOSITORESTITUIVELPASSIVO", "Depósitos e Valores Restituíveis do Passivo (Estorno)",
         "ATUALIZA_DEPOSRESTITU_EST", "Estorno de Movimento Depósito Restituível.", M::Contabil, "PR_DEPOSRESTITU_EST",
         depositosRestituiveisEstorno, false, kMesDoDtlan},
        {20, "TRANSFERENCIAFINANCEIRA", "Transferência Financeira", "ATUALIZA_TRANSFERENCIAFINANCEIRA",
         "Transferência Financeira.", M::Contabil, "PR_TRANSFERENCIAFINANCEIRA", transferenciaFinanceira},
        {21, "ADITIVOCONVENIO", "Aditivo de Convênio", "ATUALIZA_ADITCONV", "Aditivo de Convênio.", M::Contabil, "",
         aditivoConvenio},
        {24, "INGRESSOATUALIZACAODIVIDA", "Ingresso e Atualização da Dívida", "ATUALIZA_INGRESSO_DIVIDA_2019",
         "Ingresso e Atualização da Dívida Fundada", M::Contabil, "PR_INGRESSOATUALIZACAODIVIDA", ingressoDivida},
        {25, "ESTORNOINGRESSOATUALIZACAODIVIDA", "Estorno de Ingresso e de Atualização da Dívida",
         "ATUALIZA_ESTORNO_INGRESSO_DIVIDA_2019", "Estorno de Ingresso e de Atualização da Dívida Fundada", M::Contabil,
         "PR_INGRESSODIVIDA_ESTORNO", ingressoDividaEstorno},
        {26, "BAIXADIVIDA", "Baixa de Dívida Fundada", "ATUALIZA_BAIXADIVIDA2019", "Baixa Dívida Fundada", M::Contabil,
         "PR_BAIXADIVIDA", baixaDivida},
        {27, "ESTORNOBAIXADIVIDA", "Baixa de Dívida Fundada (Estorno)", "ATUALIZA_ESTORNOBAIXADIVIDA2019",
         "Estorno de Baixa Dívida Fundada", M::Contabil, "PR_ESTORNOBAIXADIVIDA", baixaDividaEstorno},
    };
    return k;
}

} // namespace voral::sequences
