// The bank reconciliation family: the items still pending at the month's end (entries booked
// and not yet credited or debited by the bank), numbered in the order of their dates into
// VORAL_CONCILIACAO, which the reconciliation file reads.
//
// Its items point at the daily bank movements (SEQ_CONTABANC), so the month's bank movements
// must be numbered first.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "shell/Texto.h"

#include <string>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::mesValido;

// The last day of the month as the procedure takes it ('31.03.2025').
std::string ultimoDia(int ano, int mes) {
    const db::Date proximo = mes == 12 ? db::Date{ano + 1, 1, 1} : db::Date{ano, mes + 1, 1};
    return db::Date::fromDays(proximo.toDays() - 1).sql();
}

// The month has bank entries of the entity that the daily bank family numbers, and none of
// them is numbered.
bool bancoSemNumeracao(TDmAtualiza& e, db::Transaction& tr, int ano, int m, const std::string& mes) {
    if (!tr.queryRow("SELECT FIRST 1 1 FROM PR_MOVIMENTODIARIOBANCO WHERE IDPESSOA = ? AND ANO = ? AND MES = ?",
                     {e.IdPessoa, ano, mes})
             .empty())
        return false;
    const db::Date de{ano, m, 1};
    const db::Date ate = m == 12 ? db::Date{ano + 1, 1, 1} : db::Date{ano, m + 1, 1};
    return !tr.queryRow("SELECT FIRST 1 1 FROM ORDCAI A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                        "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
                        "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
                        "WHERE C.CODAUDESP = ? AND COALESCE(DD.BALCO_KOVA, '') NOT LIKE '3111%' "
                        "AND UPPER(COALESCE(A.NOME, '')) <> 'SALDO DE BALANCO' AND (A.CHEQORD IS NOT NULL OR "
                        "A.ORDCRE IS NOT NULL OR A.NTRANSF IS NOT NULL) AND A.DTLAN >= ? AND A.DTLAN < ?",
                        {e.IdPessoa, db::Timestamp{de, {}}, db::Timestamp{ate, {}}})
                .empty();
}

// 32. Bank reconciliation.
long conciliacao(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int ano = anoValido(e.Exercicio());
    if (bancoSemNumeracao(e, tr, ano, m, mes))
        throw Recusa("Lançamentos de Conciliação (Movimento Diário Banco) com código sequencial nulo para o mês " + mes +
                         "\rPrimeiramente execute as atualizações \r \"Movimento Diário Conta Bancária\" e "
                         "\"Movimento Diário Caixa\".",
                     true);
    FamiliaTabela f;
    f.apagar = "DELETE FROM VORAL_CONCILIACAO WHERE MES >= ? AND EXERC = ? AND IDPESSOA = ?";
    f.pApagar = {mes, ano, e.IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(SEQ), 0) + 1 AS \"PROX\" FROM VORAL_CONCILIACAO  WHERE MES < ? AND EXERC = ? AND "
                "IDPESSOA = ?";
    f.pProximo = {mes, ano, e.IdPessoa};
    // January also takes the items of earlier years still pending at its end; the other months
    // only their own. Only the entity's bank accounts: another entity's items are its own.
    const std::string periodo =
        m == 1 ? "(EXTRACT(YEAR FROM A.DTLAN) < (SELECT Mexer FROM CADCLI) OR (EXTRACT(MONTH FROM A.DTLAN) = 1 AND "
                 "EXTRACT(YEAR FROM A.DTLAN) = (SELECT Mexer FROM CADCLI)))"
               : "EXTRACT(MONTH FROM A.DTLAN) = " + std::to_string(m) +
                     " AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT Mexer FROM CADCLI)";
    f.selecao = "SELECT B.BANCO, SUBSTRING(REPLACE(B.AGENCIA,'-','') FROM 1 FOR 4) AS AGENCIA, A.CONTA, A.CHEQN, "
                "A.TIPODOCFINAN, A.SEQ_CONTABANC, A.GRUPO AS TIPOOPER, A.DTLAN AS DATAOPERACAO, COALESCE(A.NOME, "
                "A.NOMEGRUPO) AS DESCRICAO, CAST(COALESCE(CASE WHEN A.GRUPO IN (1,3,6) THEN SUM(A.CREDI) - "
                "SUM(A.DEBIT) ELSE SUM(A.DEBIT) - SUM(A.CREDI) END, 0) AS NUMERIC(18,2)) AS VALOR FROM CONCILIA_PR('" +
                ultimoDia(ano, m) +
                "') A INNER JOIN DESCON B ON B.CONTA = A.CONTA INNER JOIN TABEMPRESA T ON T.EMPRESA = B.EMPRESA WHERE "
                "B.BALCO NOT LIKE '3111%' AND A.GRUPO NOT IN (0,10) AND T.CODAUDESP = ? AND " +
                periodo +
                " GROUP BY A.CONTA, A.GRUPO, A.NOME, A.NOMEGRUPO, A.DTLAN, A.CHEQN, A.TIPODOCFINAN, A.SEQ_CONTABANC, "
                "B.BANCO, B.AGENCIA ORDER BY a.dtlan";
    f.pSelecao = {e.IdPessoa};
    f.linhas = [&](db::Transaction& t) {
        Selecao s = Selecao::ler(t, f.selecao, f.pSelecao);
        // Items of the same date keep an order of their own, so that a month run again gets the
        // same numbers.
        ordenar(s, {"DATAOPERACAO", "CONTA", "TIPOOPER"});
        return s;
    };
    const auto semTraco = [](const Linha& l, int) {
        const db::Value& v = l["CONTA"];
        return v.isNull() ? db::Value() : db::Value(TDmAtualiza::Retorna_ContaCMovimento(std::string(), v.asString()));
    };
    const auto tipoDoc = [](const Linha& l, int) {
        const db::Value& v = l["TIPODOCFINAN"];
        const std::string t = v.isNull() ? std::string() : texto::aparar(v.asString());
        return t.empty() ? db::Value() : db::Value(t);
    };
    f.gravar = {numero("SEQ"),
                fixo("IDPESSOA", e.IdPessoa),
                copia("BANCO"),
                copia("AGENCIA"),
                {"CONTA", semTraco},
                copia("TIPO", "TIPOOPER"),
                copia("DATAOPERACAO"),
                copia("VALOR"),
                copia("DESCRICAO"),
                fixo("BIM", db::Value()),
                fixo("EXERC", ano),
                fixo("MES", mes),
                copia("SEQ_CONTABANC"),
                fixo("COD_ORDCAI", db::Value()),
                fixo("COD_ORDCAIBANCO", db::Value()),
                {"TIPODOCFINAN", tipoDoc},
                copia("CHEQN")};
    return e.numerarTabela(tr, f);
}

} // namespace

const std::vector<Familia>& FamiliasConciliacao() {
    using M = ModuloFamilia;
    static const std::vector<Familia> k = {
        {32, "CONCILIACAO", "Conciliação", "ATUALIZA_CONCILIACAO", "Conciliação.", M::Tesouraria, "VORAL_CONCILIACAO",
         conciliacao, false, nullptr, "EXERC"},
    };
    return k;
}

} // namespace voral::sequences
