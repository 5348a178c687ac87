// Families of the funded debt and of the agreement amendments on a hand-made database. Entity 1
// (court code 7777777) is numbered; entity 2 (8888888) is the one whose rows must never be
// touched. Exercise 2025.
#include "sequences/UDmAtualiza.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace voral;
using namespace voral::sequences;

namespace {

using Textos = std::vector<std::string>;

// Renders SQL null as the marker "<null>", so each fetched row becomes plain strings and the
// expected tables below can spell out null columns literally.
std::string texto(const db::Value& v) { return v.isNull() ? "<null>" : v.asString(); }

// Warning expected when a debt family finds no bank movement row for the month; the bank-precheck
// test expects it first and exactly twice.
const char* const kExecuteBanco = "Execute a atualização de sequência de Movimento Diário de Conta Bancária para o mês.";

// Each test builds its own database file from the name suffix, so no test sees another's rows; the
// destructor closes the connection.
struct Base {
    std::unique_ptr<db::Connection> con;
    shell::RecordingMessagePort msg;

    // Seeds exercise 2025 for company 1 and two entities: entity 1 with court code 7777777, which
    // the runs number, and entity 2, whose rows must stay untouched.
    explicit Base(const std::string& nome)
        : con(std::make_unique<db::Connection>(test::freshAccountingDatabase("familias-outros-" + nome + ".fdb"))) {
        exec("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '7777777', '1')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA', '8888888', '2')");
    }
    ~Base() { con->close(); }

    // Each fixture statement is committed on its own, so every later read in a new transaction
    // already sees it.
    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    // Reads a single value in a short transaction and commits it; used for counts and ULTSEQ
    // lookups.
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        db::Value v = tr.queryValue(sql, p);
        tr.commit();
        return v;
    }
    // Runs a query and turns every row into strings through texto; the inner block ends the
    // cursor's life before the transaction commits.
    std::vector<Textos> linhas(const std::string& sql) {
        db::Transaction tr = con->begin();
        std::vector<Textos> r;
        {
            db::Cursor c = tr.query(sql);
            while (c.next()) {
                Textos t;
                for (const auto& v : c.row())
                    t.push_back(texto(v));
                r.push_back(std::move(t));
            }
        }
        tr.commit();
        return r;
    }
    // Last number stored in PR_SEQGERENCIA for entity 7777777, year '2025', the given month and
    // table; the failure test expects null here after a rolled-back run.
    db::Value ultseq(const std::string& mes, const std::string& tabela) {
        return valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777 AND ANO = '2025' AND MES = ? AND "
                     "TABELA = ?",
                     {mes, tabela});
    }
    // A new engine per run, with a two-second lock wait; the message list is cleared first so
    // textos shows only this run. The month index is the month minus one, so "03" gives 2. The
    // returned engine exposes Erros and UltimaExecucaoOk.
    TDmAtualiza rodar(const std::string& mes, const std::set<int>& familias) {
        TDmAtualiza eng(*con, msg, "2025");
        eng.EsperaTravaSegundos = 2;
        msg.shown.clear();
        eng._Confirmar(mes + " - Mes ", "001 - PREFEITURA", false, false, std::stoi(mes) - 1, familias);
        return eng;
    }
    Textos textos() const {
        Textos r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
    // Makes the engine fail partway: the trigger raises the exception on insert or update whenever
    // the column equals v. With CODIGO and 2, the first row is written before the second one
    // fails.
    void falharAoGravar(const std::string& tabela, const std::string& coluna, int v) {
        exec("CREATE EXCEPTION E_TESTE_FAMILIA 'falha provocada'");
        exec("CREATE TRIGGER T_TESTE_FAMILIA FOR " + tabela + " BEFORE INSERT OR UPDATE AS BEGIN IF (NEW." + coluna +
             " = " + std::to_string(v) + ") THEN EXCEPTION E_TESTE_FAMILIA; END");
    }

    // The bank family's row of the month, which the debt families need before they run.
    void diarioBanco(const std::string& mes) {
        // The bank family's row for the month, with CODIGO set to the month plus 100, so "03"
        // gives 103.
        exec("INSERT INTO PR_MOVIMENTODIARIOBANCO (IDPESSOA, CODIGO, ANO, MES, TIPOOPER, DESCONTO, CONSIGNA) VALUES "
             "('7777777', ?, 2025, ?, '3', 'N', 'N')",
             {std::stoi(mes) + 100, mes});
    }
    // Debt 3/2020 of entity 1 with two instalments, debt 9/2021 of entity 2.
    void dividas() {
        // Debt key 1 belongs to company 1 and has instalments 10 and 11; debt key 2 belongs to
        // company 2 and has instalment 20.
        exec("INSERT INTO DIVIDA (PKDIV, NDIV, ANODIV, EMPRESA, BALCO_PER) VALUES (1, 3, 2020, 1, '2121101020304050607')");
        exec("INSERT INTO DIVIDA (PKDIV, NDIV, ANODIV, EMPRESA, BALCO_PER) VALUES (2, 9, 2021, 2, '2121101020304050607')");
        for (const auto& [parc, div, n] : {std::tuple{10, 1, 1}, std::tuple{11, 1, 2}, std::tuple{20, 2, 1}})
            exec("INSERT INTO DIVIDA_PARCELA (PKDIVPARC, PKDIV, NUMPARC, VALOR) VALUES (?, ?, ?, 1000)", {parc, div, n});
    }
    // orig links a reversal to the PKDIVMOV it reverses. NUMSUB is 1 only when pkemp is given,
    // pairing the movement with a RATEIO_PAGAMENTO row.
    void movimento(int pk, int parc, const char* tipo, const char* data, const char* v, const db::Value& orig = {},
                   const db::Value& pkemp = {}, const char* descr = "") {
        exec("INSERT INTO DIVIDA_PARCELA_MOV (PKDIVMOV, PKDIVMOV_ORIG, PKDIVPARC, TIPO_LAN, DTLAN, VALOR, DESCR, PKEMP, "
             "NUMSUB) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {pk, orig, parc, tipo, *db::Date::parse(data), *db::Decimal::parse(v), descr, pkemp,
              pkemp.isNull() ? db::Value() : db::Value(1)});
    }
    // March: restatements of both instalments on the 5th, an entry on the 20th, a settlement
    // paid through an apportionment row on the 15th and one without payment on the 16th, the
    // reversal of the settlement and of the entry; an entry of the other entity.
    void movimentosDeMarco() {
        movimento(100, 10, "1", "2025-03-20", "1000");
        movimento(101, 10, "8", "2025-03-05", "50");
        movimento(102, 11, "8", "2025-03-05", "30");
        // Instalment 20 is the other entity's debt, so this entry must never be numbered.
        movimento(103, 20, "1", "2025-03-01", "500");
        // PKEMP 50 matches the apportionment row inserted below (PKEMP 50, NUMSUB 1), which makes
        // this the paid settlement.
        movimento(105, 10, "3", "2025-03-15", "-200", {}, 50);
        // PKEMP 51 has no apportionment row, so this settlement has no payment and yields no
        // PR_BAIXADIVIDA row.
        movimento(106, 11, "3", "2025-03-16", "-100", {}, 51);
        movimento(107, 10, "17", "2025-03-25", "-200", 105, {}, "Baixa em duplicidade");
        movimento(108, 10, "18", "2025-03-26", "-1000", 100, {}, "Lançamento indevido");
        exec("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, DTLAN, VALOR, CHEQN) VALUES (1, 1, 50, 1, "
             "'2025-03-15', 200, '123')");
    }
};

} // namespace

// ---- Agreement amendments ----------------------------------------------------------------

TEST(DbFamiliasContabilOutros, AmendmentsShareANumberPerAgreementAndDateAndFollowTheDates) {
    Base b("aditivos");
    // Agreements 1 and 2 belong to company 1; agreement 3 belongs to company 2 and keeps a null
    // number.
    for (const auto& [conv, empresa] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}})
        b.exec("INSERT INTO CADCONV (CONVENIO, ANO, TIPO, EMPRESA) VALUES (?, 2025, '4', ?)", {conv, empresa});
    // Agreement 1 has two amendments on 2025-03-15, and these must share one number.
    const struct {
        int conv, seq;
        const char* data;
    } as[] = {{1, 1, "2025-02-10"}, {1, 2, "2025-03-15"}, {1, 3, "2025-03-15"}, {2, 1, "2025-03-05"}, {3, 1, "2025-03-01"}};
    for (const auto& a : as)
        b.exec("INSERT INTO CADCONVADITAMENTO (CONVENIO, SEQ, DTLAN) VALUES (?, ?, ?)",
               {a.conv, a.seq, *db::Date::parse(a.data)});
    const std::string consulta = "SELECT CONVENIO, SEQ, SEQ_ORDCRO FROM CADCONVADITAMENTO ORDER BY CONVENIO, SEQ";

    // February has an amendment without its number: March refuses and nothing is numbered.
    TDmAtualiza eng = b.rodar("03", {21});
    EXPECT_EQ(b.textos(), (Textos{std::string("Aditivo de Convênio com código sequencial nulo para o mês 2") + "\r\r" + kMsgErroAtualizacao}));
    EXPECT_EQ(eng.Erros, 1);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM CADCONVADITAMENTO WHERE SEQ_ORDCRO IS NOT NULL").asInt(), 0);

    b.rodar("02", {21});
    b.rodar("03", {21});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // February's amendment gets 1, the one on 5 March gets 2, and both from 15 March share 3. The
    // ULTSEQ of 3 counts numbers, not rows.
    const std::vector<Textos> esperado = {
        {"1", "1", "1"}, {"1", "2", "3"}, {"1", "3", "3"}, {"2", "1", "2"}, {"3", "1", "<null>"}};
    EXPECT_EQ(b.linhas(consulta), esperado);
    EXPECT_EQ(b.ultseq("03", "ADITIVOCONVENIO").asInt(), 3);
    // Run again: the same numbers.
    b.rodar("03", {21});
    EXPECT_EQ(b.linhas(consulta), esperado);
}

// ---- Funded debt -------------------------------------------------------------------------

TEST(DbFamiliasContabilOutros, DebtFamiliesNeedTheBankFamilyAndSkipOnlyThemselves) {
    Base b("divida-banco");
    b.dividas();
    b.movimentosDeMarco();
    // With no bank row for March, the two debt families that check it warn and write nothing.
    b.rodar("03", {24, 25, 26, 27});
    const Textos t = b.textos();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), kExecuteBanco);
    EXPECT_EQ(std::count(t.begin(), t.end(), std::string(kExecuteBanco)), 2) << "families 24 and 26 each warn";
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_INGRESSOATUALIZACAODIVIDA").asInt(), 0);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_BAIXADIVIDA").asInt(), 0);
    // The reversals have no pre-check and run: their origins are simply not found.
    EXPECT_EQ(b.linhas("SELECT CODIGO, CODINGRESSO, VALOR FROM PR_INGRESSODIVIDA_ESTORNO"),
              (std::vector<Textos>{{"1", "<null>", "1000.00"}}));
}

TEST(DbFamiliasContabilOutros, DebtMovementsAreNumberedByDateAndReversalsPointAtTheirOrigin) {
    Base b("divida");
    b.dividas();
    b.movimentosDeMarco();
    b.diarioBanco("03");
    b.rodar("03", {24, 25, 26, 27});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const std::string ingressos = "SELECT CODIGO, MES, CODDIVFUND, ANODIVFUND, DTLAN, TIPOOPER, VALOR, SEQ_BANCOCAIXA, "
                                  "PARCREC, SEQUENCIA FROM PR_INGRESSOATUALIZACAODIVIDA WHERE IDPESSOA = '7777777' "
                                  "ORDER BY CODIGO";
    // Numbers follow dates: 101 and 102 on the 5th get 1 and 2, and 100 on the 20th gets 3.
    // SEQUENCIA keeps the movement key.
    EXPECT_EQ(b.linhas(ingressos), (std::vector<Textos>{
                                       {"1", "03", "3", "2020", "05/03/2025", "3", "50.00", "0", "1", "101"},
                                       {"2", "03", "3", "2020", "05/03/2025", "3", "30.00", "0", "1", "102"},
                                       {"3", "03", "3", "2020", "20/03/2025", "8", "1000.00", "0", "1", "100"},
                                   }));
    // Only the settlement with a payment; positive.
    EXPECT_EQ(b.linhas("SELECT CODIGO, CODDIVIDA, DTLAN, TIPOOPER, VALOR, COALESCE(SEQ_CAIXABANCO, ''), QTDEPARCS, "
                       "SEQUENCIA FROM PR_BAIXADIVIDA ORDER BY CODIGO"),
              (std::vector<Textos>{{"1", "3", "15/03/2025", "5", "200.00", "", "1", "105"}}));
    // Each reversal in the family of what it reverses, pointing at its number, positive.
    EXPECT_EQ(b.linhas("SELECT CODIGO, CODBAIXA, ANOBAIXA, VALOR, MOTIVO FROM PR_ESTORNOBAIXADIVIDA"),
              (std::vector<Textos>{{"1", "1", "2025", "200.00", "Baixa em duplicidade"}}));
    EXPECT_EQ(b.linhas("SELECT CODIGO, CODINGRESSO, ANOINGRESSO, VALOR, MOTIVO FROM PR_INGRESSODIVIDA_ESTORNO"),
              (std::vector<Textos>{{"1", "3", "2025", "1000.00", "Lançamento indevido"}}));
    EXPECT_EQ(b.ultseq("03", "INGRESSOATUALIZACAODIVIDA").asInt(), 3);

    // Run again: the same rows.
    const auto antes = b.linhas(ingressos);
    // Family 24 alone is run again and must reproduce the same rows.
    b.rodar("03", {24});
    EXPECT_EQ(b.linhas(ingressos), antes);

    // A February entry numbered afterwards comes first, and March, numbered before, follows it.
    b.movimento(109, 10, "1", "2025-02-10", "10");
    b.diarioBanco("02");
    b.rodar("02", {24});
    EXPECT_EQ(b.linhas("SELECT CODIGO, MES, SEQUENCIA FROM PR_INGRESSOATUALIZACAODIVIDA ORDER BY CODIGO"),
              (std::vector<Textos>{{"1", "02", "109"}, {"2", "03", "101"}, {"3", "03", "102"}, {"4", "03", "100"}}));
}

TEST(DbFamiliasContabilOutros, DebtFamilyFailingMidwayKeepsTheMonthAsItWas) {
    Base b("divida-falha");
    b.dividas();
    b.movimentosDeMarco();
    b.diarioBanco("03");
    // The second entry fails, and the test expects the whole month rolled back: no rows and no
    // ULTSEQ.
    b.falharAoGravar("PR_INGRESSOATUALIZACAODIVIDA", "CODIGO", 2);
    b.rodar("03", {24});
    EXPECT_EQ(b.textos().back(), kMsgErroAtualizacao);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_INGRESSOATUALIZACAODIVIDA").asInt(), 0);
    EXPECT_TRUE(b.ultseq("03", "INGRESSOATUALIZACAODIVIDA").isNull());
}
