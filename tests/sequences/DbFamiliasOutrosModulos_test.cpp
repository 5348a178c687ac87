// The expense authorisers' family (23) on a hand-made register: one number per budget unit
// whose authoriser started in the month, in code order, written on every row of the unit.
// Entity 1 (court code 7777777) runs it; the table itself has no entity. Exercise 2025.
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace voral;
using namespace voral::sequences;

namespace {

using Textos = std::vector<std::string>;
constexpr int kAutorizador = 23;

struct Base {
    std::unique_ptr<db::Connection> con;
    shell::RecordingMessagePort msg;

    explicit Base(const std::string& nome)
        : con(std::make_unique<db::Connection>(test::freshAccountingDatabase("familias-outros-" + nome + ".fdb"))) {
        exec("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '7777777', '1')");
        // Units and the start of their authorisers: (1,02,01) and (1,01,01) in January; (1,01,02)
        // in March, with an authoriser of 2024 before; (2,01,01) in March; (1,03,01) only in 2024.
        const struct {
            int codigo;
            const char *poder, *orgao, *unidade, *inicio;
        } as[] = {{1, "1", "02", "01", "2025-01-05"}, {2, "1", "01", "01", "2025-01-10"},
                  {3, "1", "01", "02", "2024-01-02"}, {4, "1", "01", "02", "2025-03-11"},
                  {5, "2", "01", "01", "2025-03-02"}, {6, "1", "03", "01", "2024-05-01"}};
        for (const auto& a : as)
            exec("INSERT INTO TABAUTORIZADOR (CODIGO, PODER, ORGAO, UNIDADE, CODLO, NOME, DTINI) VALUES (?, ?, ?, ?, ?, "
                 "'SECRETARIO', ?)",
                 {a.codigo, a.poder, a.orgao, a.unidade, std::string(a.poder) + a.orgao + a.unidade,
                  *db::Date::parse(a.inicio)});
    }
    ~Base() { con->close(); }

    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        db::Value v = tr.queryValue(sql, p);
        tr.commit();
        return v;
    }
    // SEQ of every authoriser row, by CODIGO; -1 for none.
    std::map<int, std::int64_t> seqs() {
        std::map<int, std::int64_t> r;
        db::Transaction tr = con->begin();
        db::Cursor c = tr.query("SELECT CODIGO, SEQ FROM TABAUTORIZADOR ORDER BY CODIGO");
        while (c.next())
            r[static_cast<int>(c[0].asInt())] = c[1].isNull() ? -1 : c[1].asInt();
        c.close();
        tr.commit();
        return r;
    }
    db::Value ultseq(const std::string& mes) {
        return valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777 AND ANO = '2025' AND MES = ? AND "
                     "TABELA = 'CADASTROSECRETARIO'",
                     {mes});
    }
    TDmAtualiza rodar(const std::string& mes) {
        TDmAtualiza eng(*con, msg, "2025");
        eng.EsperaTravaSegundos = 2;
        msg.shown.clear();
        eng._Confirmar(mes + " - Mes ", "001 - PREFEITURA", false, false, std::stoi(mes) - 1, {kAutorizador});
        return eng;
    }
    Textos textos() const {
        Textos r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
};

} // namespace

TEST(DbFamiliaAutorizador, IsBuiltInTheRegistryUnderItsKey) {
    const Familia* f = FamiliaPorNome("CADASTROSECRETARIO");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->numero, kAutorizador);
    EXPECT_TRUE(f->disponivel());
    EXPECT_EQ(f->modulo, ModuloFamilia::Cadastros);
    EXPECT_STREQ(f->procedimento, "ATUALIZA_AUTORIZADOR");
    EXPECT_EQ(FamiliaPorNome("atualiza_autorizador"), f);
    EXPECT_EQ(FamiliaPorNome("23"), f);
}

TEST(DbFamiliaAutorizador, OneNumberPerUnitInCodeOrderDenseAcrossMonthsOnEveryRowOfTheUnit) {
    Base b("densidade");
    b.rodar("01");
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // January: (1,01,01) before (1,02,01), whatever their dates.
    EXPECT_EQ(b.seqs(), (std::map<int, std::int64_t>{{1, 2}, {2, 1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}}));
    EXPECT_EQ(b.ultseq("01").asInt(), 2);

    b.rodar("02");
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_TRUE(b.ultseq("02").isNull()) << "a month without authorisers writes no last number";

    b.rodar("03");
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // March continues after January: (1,01,02) on both its rows, the 2024 one included; then
    // (2,01,01). The unit started only in 2024 is never numbered.
    EXPECT_EQ(b.seqs(), (std::map<int, std::int64_t>{{1, 2}, {2, 1}, {3, 3}, {4, 3}, {5, 4}, {6, -1}}));
    EXPECT_EQ(b.ultseq("03").asInt(), 4);
}

TEST(DbFamiliaAutorizador, RerunGivesTheSameNumbersAndKeepsTheLaterMonth) {
    Base b("reexecucao");
    b.rodar("01");
    b.rodar("03");
    const auto antes = b.seqs();
    b.rodar("01");
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seqs(), antes) << "the same data gives the same numbers, March's included";
    EXPECT_EQ(b.ultseq("03").asInt(), 4);

    // A unit that starts in January after March was numbered: January is numbered again, and
    // March after it, one further on.
    b.exec("INSERT INTO TABAUTORIZADOR (CODIGO, PODER, ORGAO, UNIDADE, NOME, DTINI) VALUES (7, '1', '00', '09', "
           "'NOVO', '2025-01-20')");
    b.rodar("01");
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seqs(), (std::map<int, std::int64_t>{{1, 3}, {2, 2}, {3, 4}, {4, 4}, {5, 5}, {6, -1}, {7, 1}}));
    EXPECT_EQ(b.ultseq("01").asInt(), 3);
    EXPECT_EQ(b.ultseq("03").asInt(), 5);
}

TEST(DbFamiliaAutorizador, StartsAfterTheEarlierMonthsLastNumberOrTheirLargestNumber) {
    Base b("inicio");
    // No last number recorded: the largest number among the authorisers of the earlier months.
    b.exec("UPDATE TABAUTORIZADOR SET SEQ = 40 WHERE CODIGO = 1");
    b.exec("UPDATE TABAUTORIZADOR SET SEQ = 41 WHERE CODIGO = 2");
    b.exec("UPDATE TABAUTORIZADOR SET SEQ = 90 WHERE CODIGO = 6"); // 2024: not an earlier month
    b.rodar("03");
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seqs()[4], 42);
    EXPECT_EQ(b.seqs()[5], 43);
    // A corrected last number of January wins.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '01', "
           "'CADASTROSECRETARIO', 100)");
    b.rodar("03");
    EXPECT_EQ(b.seqs()[4], 101);
    EXPECT_EQ(b.seqs()[5], 102);
    EXPECT_EQ(b.ultseq("03").asInt(), 102);
}

TEST(DbFamiliaAutorizador, UnnumberedEarlierMonthAbortsTheRun) {
    Base b("precheck");
    TDmAtualiza eng = b.rodar("03");
    EXPECT_EQ(b.textos(), (Textos{std::string("Registro de autorizador de despesa com código sequencial nulo para o mês 1") + "\r\r" + kMsgErroAtualizacao}));
    EXPECT_EQ(eng.Erros, 1);
    for (const auto& [codigo, seq] : b.seqs())
        EXPECT_EQ(seq, -1) << codigo;
    EXPECT_TRUE(b.ultseq("03").isNull());
}

TEST(DbFamiliaAutorizador, FailureMidwayRollsEveryMonthBack) {
    Base b("falha");
    b.rodar("01");
    b.rodar("03");
    const auto antes = b.seqs();
    // A new January unit moves every number; the write of number 4 fails, in March's part of
    // the run: January's new numbers are rolled back with it.
    b.exec("INSERT INTO TABAUTORIZADOR (CODIGO, PODER, ORGAO, UNIDADE, NOME, DTINI) VALUES (7, '1', '00', '09', "
           "'NOVO', '2025-01-20')");
    b.exec("CREATE EXCEPTION E_TESTE_AUTORIZADOR 'falha provocada'");
    b.exec("CREATE TRIGGER T_TESTE_AUTORIZADOR FOR TABAUTORIZADOR BEFORE UPDATE AS BEGIN IF (NEW.SEQ = 4 AND "
           "NEW.DTINI > '2025-02-01') THEN EXCEPTION E_TESTE_AUTORIZADOR; END");
    TDmAtualiza eng = b.rodar("01");
    ASSERT_EQ(b.msg.shown.size(), 2u);
    EXPECT_NE(b.msg.shown[0].text.find("falha provocada"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_EQ(b.msg.shown[1].text, kMsgErroAtualizacao);
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    auto depois = b.seqs();
    EXPECT_EQ(depois[7], -1);
    depois.erase(7);
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(b.ultseq("01").asInt(), 2);
    EXPECT_EQ(b.ultseq("03").asInt(), 4);
}
