// Treasury touches of the demo exercise, written after the cash book: the bank's statement shows
// each account's opening balance from the first day, the cash's opening balance carries its
// source, one bank account without movement is closed in February (the closing of accounts
// goes out in that month's remittance), and April holds a transfer without its document.
#include "testdb/DemoGerador.h"

namespace voral::testdb::demo {

void gravarTesouraria(Modelo& m, Carga& c) {
    // An opening balance left pending would stand as an item of every reconciliation of the
    // year, without document, as if the bank had never seen it.
    c.executa("UPDATE ORDCAI O SET O.DTCONCILIA = CAST(O.DTLAN AS DATE) WHERE O.NOME = 'SALDO DE BALANCO' AND "
              "O.DTCONCILIA IS NULL AND NOT EXISTS (SELECT 1 FROM DESCON_DETALHE DD WHERE DD.CONTA = O.CONTA AND "
              "DD.CONTAD = O.CONTAD AND DD.BALCO_KOVA LIKE '3111%')");
    c.executa("UPDATE CONDIA_TCE A SET A.VINGRUPO = (SELECT DD.VINGRUPO FROM DESCON_DETALHE DD WHERE DD.CONTA = A.CONTA AND "
              "DD.CONTAD = A.CONTAD), A.VINCODIGO = (SELECT DD.VINCODIGO FROM DESCON_DETALHE DD WHERE DD.CONTA = A.CONTA "
              "AND DD.CONTAD = A.CONTAD) WHERE A.VINGRUPO IS NULL AND A.IE = 0 AND A.BALCO LIKE '1111101%' AND "
              "EXTRACT(YEAR FROM A.DATAE) = ?",
              {m.ano});

    // The deliberate fault of April: a transfer between the entity's accounts whose document
    // was never typed, neither on the transfer nor on its two entries (the regularisation of
    // April's bank movement reports it; the transfer window is where it gets completed).
    const std::string transferencia = "(SELECT MIN(X.NTRANSF) FROM ORDCAI X WHERE X.NTRANSF IS NOT NULL AND X.DTLAN >= ? "
                                      "AND X.DTLAN < ?)";
    const db::Value abril = db::Timestamp{db::Date{m.ano, 4, 1}, {}}, maio = db::Timestamp{db::Date{m.ano, 5, 1}, {}};
    c.executa("UPDATE TRANSFERENCIA T SET T.TIPODOCFINAN = NULL, T.CHEQN = NULL WHERE T.NTRANSF = " + transferencia,
              {abril, maio});
    c.executa("UPDATE ORDCAI O SET O.TIPODOCFINAN = NULL, O.CHEQN = NULL WHERE O.NTRANSF = " + transferencia, {abril, maio});

    std::string agencia;
    for (const auto& ct : m.contas)
        if (!ct.caixa && !ct.agencia.empty()) {
            agencia = ct.agencia;
            break;
        }
    auto& descon = c.tabela("DESCON", "CONTA, BANCO, AGENCIA, CONTAC, RECUR, NOME_COMPLETO, DTLAN, TIPO, VINGRUPO, VINCODIGO, "
                                      "BALCO, BALCO_TCE, DATA_ENCERRA, EMPRESA, ENVIADO_TCE");
    auto& detalhe = c.tabela("DESCON_DETALHE", "CONTA, CONTAD, VINGRUPO, VINCODIGO, BALCO_KOVA, BALCO_TCE");
    descon({"19.877-3", "001", agencia, "19877-3", "1000", "Conta Vinculada de Convênio Encerrado",
            db::Timestamp{db::Date{2019, 5, 2}, {}}, "CC", "01", "000", "311201", "1111119010000000000",
            db::Date{m.ano, 2, 28}, 1, "S"});
    detalhe({"19.877-3", "90", "01", "000", "311201090", "1111119010000000000"});
}

} // namespace voral::testdb::demo
