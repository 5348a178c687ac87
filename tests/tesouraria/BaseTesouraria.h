#pragma once
// A small accounting database for the financial document windows: the type table (with the
// codes 4 and 12 the court does not accept), three transfers, three payment-order cheques (one
// a discount) and five revenue entries of every kind the lists tell apart.
#include "db/Firebird.h"
#include "support/TestDb.h"

#include <memory>
#include <string>
#include <vector>

namespace voral::test {

inline std::unique_ptr<db::Connection> baseTesouraria(const std::string& nome) {
    auto con = std::make_unique<db::Connection>(freshAccountingDatabase(nome));
    db::Transaction tr = con->begin();
    tr.execute("DELETE FROM TIPO_DOC_FINANCEIRO");
    db::Statement tipo = tr.prepare("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) VALUES (?,?,?)");
    tipo.execute({1, "Cheque", "S"});
    tipo.execute({2, "Transferência eletrônica", "N"});
    tipo.execute({4, "Débito automático", "N"});
    tipo.execute({12, "Outros", "N"});
    tipo.execute({15, "Ordem bancária", "N"});

    db::Statement tf = tr.prepare("INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM, CONTADESTINO, DTLAN, TIPO, VALOR, NOME, "
                                  "CHEQN, TIPODOCFINAN) VALUES (?,?,?,?,?,?,?,?,?)");
    tf.execute({1, "1001", "2002", db::Date{2025, 1, 15}, "T", db::Decimal(123456789, 2), "Aplicação automática", "123", 1});
    tf.execute({2, "2002", "1001", db::Date{2025, 3, 3}, "T", db::Decimal(50000, 2), "Resgate de aplicação", nullptr, nullptr});
    tf.execute({3, "1001", "3003", db::Date{2025, 3, 28}, "T", db::Decimal(-1050, 2), "Estorno de tarifa", "TED 9", 4});

    db::Statement ch = tr.prepare("INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN) "
                                  "VALUES (?,?,?,?,?,?,?)");
    ch.execute({1, 10, "1001", db::Date{2025, 3, 10}, db::Decimal(100000, 2), "000101", 1});
    ch.execute({2, 11, "1001", db::Date{2025, 3, 11}, db::Decimal(2000, 2), "DESCON", nullptr});
    ch.execute({3, 12, nullptr, db::Date{2025, 2, 20}, db::Decimal(30000, 2), nullptr, nullptr});

    tr.execute("INSERT INTO DESPES (PKEMP, NEMPG) VALUES (500, 77)");
    db::Statement rc = tr.prepare("INSERT INTO RECEIT (NLANC, DTLAN, DTREC, VAREC, HISTO, PKEMP, CONTA, CHEQUE, "
                                  "TIPODOCFINAN, TRANSFENTIDADE) VALUES (?,?,?,?,?,?,?,?,?,?)");
    rc.execute({1, db::Date{2025, 3, 5}, db::Date{2025, 3, 5}, db::Decimal(1500, 2), "Retenção de ISS da OP 10", 500, "1001",
                "OP10", nullptr, nullptr});
    rc.execute({2, db::Date{2025, 3, 6}, db::Date{2025, 3, 6}, db::Decimal(0, 2), "Desconto zerado", 500, "1001", nullptr,
                nullptr, nullptr});
    rc.execute({3, db::Date{2025, 4, 1}, db::Date{2025, 4, 1}, db::Decimal(2550, 2), "Aluguel do ginásio", nullptr, "1001",
                "DEP 55", 2, nullptr});
    rc.execute({4, db::Date{2025, 4, 2}, db::Date{2025, 4, 2}, db::Decimal(9900, 2), "Repasse da câmara", nullptr, "1001",
                nullptr, nullptr, 1});
    rc.execute({5, db::Date{2025, 4, 3}, db::Date{2025, 4, 3}, db::Decimal(-300, 2), "Devolução de taxa", nullptr, "2002",
                nullptr, nullptr, nullptr});
    tr.commit();
    return con;
}

// One value read through a connection of its own (what another workstation would see).
inline std::string lerOutraTesouraria(db::Connection& con, const std::string& sql, const std::vector<db::Value>& params = {}) {
    db::Connection outra(con.params());
    db::Transaction tr = outra.begin();
    db::Value v = tr.queryValue(sql, params);
    tr.commit();
    return v.isNull() ? "<null>" : v.asString();
}

} // namespace voral::test
