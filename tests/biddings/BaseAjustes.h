/*
 * Creates a fresh accounting database under the given file name and fills it inside one
 * transaction. It writes entities, allocations (DESDIS), biddings (CADLIC), products, bidding
 * items and opinions, then commits and returns the open connection. lerOutra reads a single value
 * through a second connection built from the same parameters, so it sees only committed data.
 */
#pragma once
// A small accounting database for the bidding adjustments: two entities, five allocations (one
// extra-budgetary, one without appropriation), five biddings of 2025 and one of 2024 in
// different two-month periods, their items and opinions.
#include "db/Firebird.h"
#include "support/TestDb.h"

#include <memory>
#include <string>

namespace voral::test {

inline std::unique_ptr<db::Connection> baseAjustesLicitacao(const std::string& nome) {
    auto con = std::make_unique<db::Connection>(freshAccountingDatabase(nome));
    db::Transaction tr = con->begin();
    // UPDATE OR INSERT ... MATCHING writes entities 1 and 2 whether or not the new database
    // already holds them.
    tr.execute("UPDATE OR INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura') MATCHING (EMPRESA)");
    tr.execute("UPDATE OR INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'Câmara') MATCHING (EMPRESA)");
    // VINGRUPO is fixed at '01' in the statement, so each row supplies eleven values.
    db::Statement ficha = tr.prepare("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, CFPRO, CATEC, "
                                     "VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (?,?,?,?,?,?,?,?,'01',?,?,?)");
    // Decimal(100000, 2) is 1000.00 at scale 2; the tests expect textoReais to show it as
    // "1.000,00".
    ficha.execute({10, 1, "02", "02", "01", "0202001", "04.122.0001.2001", "3.3.90.30.00.00", "000", db::Decimal(100000, 2), "N"});
    ficha.execute({11, 1, "02", "03", "01", "0203001", "12.361.0002.2010", "4.4.90.52.00.00", "104",
                   db::Decimal(250000050, 2), "N"});
    // Allocation 12 is extra-budgetary ('S') with no program code and a zero appropriation, and 13
    // is ordinary but also zero. The allocation search test expects neither to appear.
    ficha.execute({12, 1, "99", "99", "99", "9999999", nullptr, "2.1.88.11.00.00", "000", db::Decimal(0, 2), "S"});
    ficha.execute({13, 1, "02", "02", "01", "0202001", "04.122.0001.2001", "3.3.90.39.00.00", "000", db::Decimal(0, 2), "N"});
    // The only allocation of entity 2.
    ficha.execute({14, 2, "01", "01", "01", "0101001", "01.031.0001.2002", "3.3.90.39.00.00", "000", db::Decimal(50000, 2), "N"});

    // REGISTROPRECO and EXECUCAO_OBRA decide which biddings the item listing shows: 81 (null flag)
    // and 83 ('S' with works 3) appear, while 82 ('S', 0) does not.
    db::Statement lic = tr.prepare("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, LICIT, DATAE, DTREAL, COMP, DISCR, "
                                   "REGISTROPRECO, EXECUCAO_OBRA, EMPRESA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    lic.execute({81, "000081/25", 1, "2025", "PE01", "PREGÃO ELETRÔNICO", db::Date{2025, 1, 10}, db::Date{2025, 1, 28}, "3",
                 "Aquisição de gêneros alimentícios", nullptr, nullptr, 1});
    lic.execute({82, "000082/25", 2, "2025", "CON4", "CONCORRÊNCIA", db::Date{2025, 3, 5}, db::Date{2025, 4, 5}, "1",
                 "Registro de preços de material de expediente", "S", 0, 1});
    lic.execute({83, "000083/25", 1, "2025", "CON7", "OBRA CONCORRENCIA", db::Date{2025, 4, 10}, db::Date{2025, 5, 12}, "3",
                 "Pavimentação da Rua São Cristóvão", "S", 3, 1});
    // Bidding 84 is dated July, which falls in bimester 4, and belongs to entity 2.
    lic.execute({84, "000084/25", 3, "2025", "DI01", "DISPENSA", db::Date{2025, 7, 20}, db::Date{2025, 7, 25}, "3",
                 "Manutenção de veículos", "N", 0, 2});
    // The 2024 bidding, told apart from 84 only by the year when bimester 4 is searched.
    lic.execute({85, "000085/24", 9, "2024", "PP01", "PREGÃO PRESENCIAL", db::Date{2024, 8, 1}, db::Date{2024, 8, 20}, "3",
                 "Merenda escolar de 2024", "N", 0, 1});

    db::Statement prod = tr.prepare("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES (?,?,'UN')");
    prod.execute({"001.001.001", "Arroz tipo 1, pacote de 5 kg"});
    prod.execute({"001.001.002", "Feijão carioca, pacote de 1 kg"});
    prod.execute({"002.001.001", "Papel sulfite A4"});
    prod.execute({"003.001.001", "Paralelepípedo de basalto"});
    db::Statement item = tr.prepare("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, FICHA, ELEMENTO, DESDOBRO) "
                                    "VALUES (?,?,?,?,?,'30','00')");
    item.execute({81, 1, "1", "001.001.001", 10});
    // Item 2 of bidding 81 has no allocation, which the listing shows as an empty optional.
    item.execute({81, 2, "1", "001.001.002", nullptr});
    item.execute({82, 1, "1", "002.001.001", 10});
    item.execute({83, 1, "2", "003.001.001", 11});

    db::Statement par = tr.prepare("INSERT INTO PARECERLIC (NUMLIC, SESSAO, CODPARECER, PARECER, PARECERDT, PARECERRESP, "
                                   "PARECERRESPDOC, PARECERRESPTPDOC) VALUES (?,1,?,'F',?,?,?,?)");
    par.execute({81, 1, db::Date{2025, 1, 8}, "Ana Procuradora", "12345678901", "C"});
    // Bidding 81's second opinion has a non-numeric document of type 'O'.
    par.execute({81, 2, db::Date{2025, 1, 9}, "Escritório Jurídico Conceição", "OAB/PR 12.345", "O"});
    // Same document as opinion 1 of 81 but a different name; the search test expects the name from
    // the first opinion with that document.
    par.execute({83, 1, db::Date{2025, 4, 8}, "Ana Procuradora da Silva", "12345678901", "C"});
    // A 12-digit document of type 'C', one of the cases parecerComProblema reports.
    par.execute({84, 1, db::Date{2025, 7, 18}, "Bruno Assessor", "123456789012", "C"});
    par.execute({85, 1, db::Date{2024, 7, 30}, "Carla Parecerista", "98765432100", "C"});
    // A single commit, so the fixture is written entirely or not at all.
    tr.commit();
    return con;
}

// One value read through a connection of its own (what another workstation would see).
inline db::Value lerOutra(db::Connection& con, const std::string& sql, const std::vector<db::Value>& params = {}) {
    // A separate connection reads only what was committed, which is how the tests check that a
    // save really reached the database.
    db::Connection outra(con.params());
    db::Transaction tr = outra.begin();
    db::Value v = tr.queryValue(sql, params);
    // The commit ends the read transaction before the connection goes out of scope.
    tr.commit();
    return v;
}

} // namespace voral::test
