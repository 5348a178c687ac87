/*
 * Gives each register test its own accounting database, named by suite and test, and seeds it
 * through con_ with statements that commit one at a time. Tests write through the helpers or the
 * code under test on con_. linhas and contar read back through a new connection made from params_,
 * so only committed rows count. mostradas hands back the message texts recorded by msg_ and
 * empties the record, so each call sees only what was shown since the previous one.
 */
#pragma once
// A small accounting database for the register tests: the exercise's entity parameters, two
// entities, a few municipalities and suppliers; and the helpers that read back what the
// registers wrote, through a connection of their own (committed work only).
#include "db/Firebird.h"
#include "shell/Ports.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

namespace voral::test {

class BaseCadastros : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together keep the file names apart even when two suites use the same
        // test name.
        params_ = freshAccountingDatabase(std::string("cad-") + info->test_suite_name() + "-" + info->name() + ".fdb");
        con_ = std::make_unique<db::Connection>(params_);
        sql("INSERT INTO CADCLI (EMPRESA, MEXER, EST, CLNT1, ENDERE, CEP, CIDADE_IBGE, BLOQBANCO) VALUES "
            "(1, '2025', 'PR', 'PREFEITURA MUNICIPAL DE TESTE', 'Praça Central, 1', '85575000', '4125209', 'N')");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', "
            "'1234567', '1', '11.222.333/0001-81')");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', '1234568', "
            "'2')");
        // Values are bound rather than spliced into the SQL, so names holding an apostrophe, such
        // as "São Jorge d'Oeste", need no quoting.
        for (const auto& [codigo, nome, uf] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"4125209", "São Jorge d'Oeste", "PR"},
                 {"4106902", "Curitiba", "PR"},
                 {"4104808", "Cascavel", "PR"},
                 {"4205407", "Florianópolis", "SC"}})
            sql("INSERT INTO TABMUNICIPIO (CODIGO, NOMECIDADE, UF) VALUES (?, ?, ?)", {codigo, nome, uf});
        // Suppliers 10 and 11 get CODTIP 1 and 12 and 13 CODTIP 2, each with a different INSMF
        // pattern; all share the default address in municipality 4125209.
        fornecedor(10, "Diário Oficial dos Municípios Ltda", 1, "11.222.333/0001-81");
        fornecedor(11, "Jornal d'Oeste 100% Regional Ltda", 1, "44.555.666/0001-81");
        fornecedor(12, "José da Conceição", 2, "529.982.247-25");
        fornecedor(13, "Maria Contadora", 2, "111.444.777-35");
    }

    // executeCommitted makes each seed row visible to other connections as soon as it is written.
    void sql(const std::string& s, const std::vector<db::Value>& p = {}) { con_->executeCommitted(s, p); }

    void fornecedor(int codif, const std::string& nome, int codtip, const db::Value& insmf,
                    const db::Value& ender = "Rua das Flores, 10", const db::Value& cep = "85575-000",
                    const db::Value& uf = "PR", const db::Value& cidade = "4125209") {
        sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, ENDER, CEP, UF, CODCIDADE) VALUES (?,?,?,?,?,?,?,?)",
            {codif, nome, codtip, insmf, ender, cep, uf, cidade});
    }

    // Rows of a query as another workstation sees them.
    std::vector<std::vector<db::Value>> linhas(const std::string& s, const std::vector<db::Value>& p = {}) {
        db::Connection outra(params_);
        db::Transaction tr = outra.begin();
        std::vector<std::vector<db::Value>> r;
        db::Cursor c = tr.query(s, p);
        while (c.next()) r.push_back(c.row());
        c.close();
        tr.commit();
        return r;
    }
    long long contar(const std::string& s, const std::vector<db::Value>& p = {}) {
        const auto r = linhas(s, p);
        // The first column of the first row, or 0 when the query returns no rows.
        return r.empty() ? 0 : r[0][0].asInt();
    }

    // Texts of the boxes shown since the last call.
    std::vector<std::string> mostradas() {
        std::vector<std::string> r;
        for (const auto& s : msg_.shown) r.push_back(s.text);
        msg_.shown.clear();
        return r;
    }

    db::ConnectionParams params_;
    std::unique_ptr<db::Connection> con_;
    shell::RecordingMessagePort msg_;
};

inline db::Date dia(int a, int m, int d) { return db::Date{a, m, d}; }
// The time part is value-initialised.
inline db::Timestamp ts(int a, int m, int d) { return db::Timestamp{dia(a, m, d), {}}; }

} // namespace voral::test
