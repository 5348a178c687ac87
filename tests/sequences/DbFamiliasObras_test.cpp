// The families of the public works (22), fuel consumption (29) and daily revenue collection
// (30, 31) on hand-made rows. Entity 1 (court code 7777777) runs them; entity 2 (7777778) has
// rows of its own that must never be touched or counted. Exercise 2025.
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace voral;
using namespace voral::sequences;

namespace {

using Textos = std::vector<std::string>;
constexpr int kIntervencao = 22, kCombustivel = 29, kArrecadacao = 30, kEstorno = 31;

db::Value d(const char* s) { return db::Value(*db::Date::parse(s)); }
db::Value v(const char* s) { return db::Value(*db::Decimal::parse(s)); }

struct Base {
    std::unique_ptr<db::Connection> con;
    shell::RecordingMessagePort msg;

    explicit Base(const std::string& nome)
        : con(std::make_unique<db::Connection>(test::freshAccountingDatabase("familias-obras-" + nome + ".fdb"))) {
        exec("INSERT INTO CADCLI (EMPRESA, MEXER, CGC) VALUES (1, '2025', '76.205.806/0001-88')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '7777777', '1')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA', '7777778', '2')");
    }
    ~Base() { con->close(); }

    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        db::Value r = tr.queryValue(sql, p);
        tr.commit();
        return r;
    }
    // Every row of `sql`, its columns as text.
    std::vector<Textos> linhas(const std::string& sql) {
        std::vector<Textos> r;
        db::Transaction tr = con->begin();
        db::Cursor c = tr.query(sql);
        while (c.next()) {
            Textos l;
            for (std::size_t i = 0; i < c.row().size(); ++i) l.push_back(c[i].isNull() ? "<null>" : c[i].asString());
            r.push_back(l);
        }
        c.close();
        tr.commit();
        return r;
    }
    db::Value ultseq(const std::string& mes, const std::string& tabela) {
        return valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777 AND ANO = '2025' AND MES = ? AND TABELA = ?",
                     {mes, tabela});
    }
    TDmAtualiza rodar(const std::string& mes, std::set<int> familias) {
        TDmAtualiza eng(*con, msg, "2025");
        eng.EsperaTravaSegundos = 2;
        msg.shown.clear();
        eng._Confirmar(mes + " - Mes ", "001 - PREFEITURA", false, false, std::stoi(mes) - 1, familias);
        return eng;
    }
    Textos textos() const {
        Textos r;
        for (const auto& s : msg.shown) r.push_back(s.text);
        return r;
    }

    // ---- Works ----
    void obra(int sequencial, int empresa, const char* data, const char* inicio) {
        exec("INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DATA, DATAINI, ANO) VALUES (?, ?, ?, ?, ?, 2025)",
             {sequencial, std::to_string(sequencial) + "/2025", empresa, d(data), d(inicio)});
    }
    // Works of January (two starting the same day), of March, of the other entity and of 2024.
    void obras() {
        obra(1, 1, "2025-01-10", "2025-01-20");
        obra(3, 1, "2025-01-12", "2025-01-15");
        obra(2, 1, "2025-01-12", "2025-01-15");
        obra(4, 2, "2025-01-05", "2025-01-01");
        obra(5, 1, "2025-03-02", "2025-02-01");
        obra(6, 1, "2024-01-05", "2024-01-05");
    }
    // SEQ_ORDCRO of every work, by key; -1 for none.
    std::map<int, std::int64_t> seqs() {
        std::map<int, std::int64_t> r;
        for (const auto& l : linhas("SELECT SEQUENCIAL, SEQ_ORDCRO FROM CADOBRA ORDER BY 1"))
            r[std::stoi(l[0])] = l[1] == "<null>" ? -1 : std::stoll(l[1]);
        return r;
    }

    // ---- Fuel ----
    // Assets 10 and 11 of the entity, 12 of the other; diesel, gasoline, flex and a product
    // that is no fuel.
    void frota() {
        for (const auto& [pat, emp, placa] : std::vector<std::tuple<int, int, const char*>>{
                 {10, 1, "AAA1111"}, {11, 1, "BBB2222"}, {12, 2, "CCC3333"}}) {
            exec("INSERT INTO PT_CADPAT (CODIGO_PAT, SEQ_TCE, EMPRESA_PAT) VALUES (?, ?, ?)", {pat, std::to_string(pat), emp});
            exec("INSERT INTO VEICULO (PLACA, CODIGO_BEM_PAR) VALUES (?, ?)", {placa, pat});
        }
        for (const auto& [pro, tipo, comb] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"D1", "C", "D"}, {"G1", "C", "G"}, {"F1", "C", "F"}, {"X1", "M", "D"}})
            exec("INSERT INTO CADEST (CADPRO, TIPOPRO, TIPOCOMB) VALUES (?, ?, ?)", {pro, tipo, comb});
    }
    void requisicao(int requi, const char* data, const char* said, const char* comp = "N") {
        exec("INSERT INTO REQUI (REQUI, EMPRESA, DTPAG, SAID, COMP) VALUES (?, 1, ?, ?, ?)", {requi, d(data), said, comp});
    }
    void item(int requi, int item, const char* produto, const char* quan, const char* placa) {
        exec("INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, QUAN2, PLACA) VALUES (?, ?, ?, ?, ?)",
             {requi, item, produto, v(quan), placa});
    }
    std::vector<Textos> consumo() {
        return linhas("SELECT IDPESSOA, CODIGO, CDBEM, CATEGDESP, OBJETODESP, MES, QTDE FROM PR_CONSUMOCOMBUSTIVEL ORDER BY "
                      "IDPESSOA, CODIGO");
    }

    // ---- Revenue ----
    void registro(int ficha, int empresa, const char* codre, const char* extra = "N") {
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (?, ?, ?, ?)", {ficha, empresa, codre, extra});
    }
    void receita(const char* codre, const db::Value& origem, const char* tipo) {
        exec("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, TIPO) VALUES (?, ?, ?)", {codre, origem, tipo});
    }
    void lancamento(int nlanc, int ficha, const char* data, const char* valor, const db::Value& anula = {},
                    const db::Value& deduz = {}, const db::Value& codif = {}) {
        exec("INSERT INTO RECEIT (NLANC, NLANC_ANULA, FICHA, FICHADEDUZ, DTLAN, VAREC, HISTO, CODIF) VALUES "
             "(?, ?, ?, ?, ?, ?, ?, ?)",
             {nlanc, anula, ficha, deduz, d(data), v(valor), "Lançamento " + std::to_string(nlanc), codif});
    }
    // A collection whose record's origin is a synthetic code (its own code goes), one whose
    // origin is not (the origin goes), a deduction, reversals, another entity's and an extra-
    // budget record's entries, and one of March.
    void receitas() {
        receita("1112.50.0.0.00.00.00.00", {}, "S");
        receita("1112.50.0.1.00.00.00.00", "1112.50.0.0.00.00.00.00", "A");
        receita("1931.11.0.1.00.00.00.00", "1931.11.0.1.00.00.00.01", "A");
        receita("9511.00.0.0.00.00.00.00", {}, "A");
        registro(1, 1, "1112.50.0.1.00.00.00.00");
        registro(2, 1, "1931.11.0.1.00.00.00.00");
        registro(3, 1, "9511.00.0.0.00.00.00.00");
        registro(4, 2, "1112.50.0.1.00.00.00.00");
        registro(5, 1, "1112.50.0.1.00.00.00.00", "S");
        exec("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (1, 'Contribuinte', 2, '529.982.247-25')");
        lancamento(101, 1, "2025-01-10", "100.00", {}, {}, 1);
        lancamento(102, 2, "2025-01-05", "50.00");
        lancamento(103, 3, "2025-01-08", "-20.00", {}, 1);
        lancamento(104, 1, "2025-01-12", "-30.00", 101);
        lancamento(105, 4, "2025-01-09", "70.00");
        lancamento(106, 1, "2025-03-03", "10.00");
        lancamento(107, 3, "2025-01-20", "5.00", 103);
        lancamento(108, 3, "2025-01-21", "5.00", 999);
        lancamento(109, 5, "2025-01-22", "8.00");
    }
    std::vector<Textos> arrecadacoes() {
        return linhas("SELECT CODIGO, RECEIT, MES, CODRECEITA, RECEITA, TIPOORIG, TIPOARREC, TIPODOC, DOC, DTLAN, VALOR FROM "
                      "PR_DIARIOARRECADACAO ORDER BY CODIGO");
    }
};

} // namespace

TEST(DbFamiliasObras, AreBuiltInTheRegistryUnderTheirKeys) {
    for (const auto& [numero, chave, modulo] : std::vector<std::tuple<int, const char*, ModuloFamilia>>{
             {kIntervencao, "INTERVENCAO", ModuloFamilia::Obras},
             {kCombustivel, "CONSUMOCOMBUSTIVEL", ModuloFamilia::ControleInterno},
             {kArrecadacao, "DIARIOARRECADACAO", ModuloFamilia::Tributario},
             {kEstorno, "ESTORNODIARIOARRECADACAO", ModuloFamilia::Tributario}}) {
        const Familia* f = FamiliaPorNome(chave);
        ASSERT_NE(f, nullptr) << chave;
        EXPECT_EQ(f->numero, numero);
        EXPECT_TRUE(f->disponivel()) << chave;
        EXPECT_EQ(f->modulo, modulo);
        EXPECT_EQ(FamiliaPorNome(std::to_string(numero)), f);
    }
}

// Works of the month by start date (the key breaks ties), continuing the year's numbers; the
// other entity's and the other year's works untouched.
TEST(DbFamiliasObras, InterventionsAreDenseInStartOrderAndKeepTheLaterMonth) {
    Base b("intervencao");
    b.obras();
    b.rodar("01", {kIntervencao});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seqs(), (std::map<int, std::int64_t>{{1, 3}, {2, 1}, {3, 2}, {4, -1}, {5, -1}, {6, -1}}));
    b.rodar("02", {kIntervencao});
    b.rodar("03", {kIntervencao});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seqs()[5], 4);
    EXPECT_EQ(b.ultseq("03", "INTERVENCAO").asInt(), 4);

    // The same data again gives the same numbers; a January work added later moves January
    // and the March already numbered one further on.
    b.rodar("01", {kIntervencao});
    EXPECT_EQ(b.seqs(), (std::map<int, std::int64_t>{{1, 3}, {2, 1}, {3, 2}, {4, -1}, {5, 4}, {6, -1}}));
    b.obra(7, 1, "2025-01-30", "2025-01-02");
    b.rodar("01", {kIntervencao});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.seqs(), (std::map<int, std::int64_t>{{1, 4}, {2, 2}, {3, 3}, {4, -1}, {5, 5}, {6, -1}, {7, 1}}));
    EXPECT_EQ(b.ultseq("03", "INTERVENCAO").asInt(), 5);
}

TEST(DbFamiliasObras, UnnumberedEarlierWorksAbortTheRun) {
    Base b("intervencao-precheck");
    b.obras();
    TDmAtualiza eng = b.rodar("03", {kIntervencao});
    EXPECT_EQ(b.textos(), (Textos{std::string("Intervenção com código sequencial nulo para o mês 1") + "\r\r" + kMsgErroAtualizacao}));
    EXPECT_EQ(eng.Erros, 1);
    EXPECT_EQ(b.seqs()[5], -1);
}

TEST(DbFamiliasObras, InterventionFailureMidwayRollsEveryMonthBack) {
    Base b("intervencao-falha");
    b.obras();
    b.rodar("01", {kIntervencao});
    b.rodar("03", {kIntervencao});
    const auto antes = b.seqs();
    b.obra(7, 1, "2025-01-30", "2025-01-02");
    b.exec("CREATE EXCEPTION E_TESTE_OBRA 'falha provocada'");
    b.exec("CREATE TRIGGER T_TESTE_OBRA FOR CADOBRA BEFORE UPDATE AS BEGIN IF (NEW.SEQ_ORDCRO = 5 AND NEW.DATA > "
           "'2025-02-01') THEN EXCEPTION E_TESTE_OBRA; END");
    TDmAtualiza eng = b.rodar("01", {kIntervencao});
    ASSERT_EQ(b.msg.shown.size(), 2u);
    EXPECT_NE(b.msg.shown[0].text.find("falha provocada"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    auto depois = b.seqs();
    EXPECT_EQ(depois[7], -1);
    depois.erase(7);
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(b.ultseq("03", "INTERVENCAO").asInt(), 4);
}

// Fuel issued by requisitions to the entity's vehicles, summed per asset and fuel; transfers,
// entries, flex fuel, other products and the other entity's vehicles stay out.
TEST(DbFamiliasObras, FuelConsumptionPerAssetAndFuelOfTheEntityOnly) {
    Base b("combustivel");
    b.frota();
    b.requisicao(1, "2025-01-05", "S");
    b.item(1, 1, "D1", "10.000", "AAA1111");
    b.item(1, 2, "D1", "5.500", "AAA1111");
    b.item(1, 3, "G1", "7.000", "BBB2222");
    b.item(1, 4, "D1", "3.000", "CCC3333");
    b.item(1, 5, "F1", "2.000", "AAA1111");
    b.item(1, 6, "X1", "1.000", "AAA1111");
    b.requisicao(2, "2025-01-06", "S", "T");
    b.item(2, 1, "D1", "100.000", "AAA1111");
    b.requisicao(3, "2025-01-07", "E");
    b.item(3, 1, "D1", "50.000", "AAA1111");
    b.requisicao(4, "2025-03-03", "S");
    b.item(4, 1, "D1", "4.000", "BBB2222");

    b.rodar("01", {kCombustivel});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    b.rodar("03", {kCombustivel});
    const std::vector<Textos> esperado = {{"7777777", "1", "10", "1", "3", "01", "15.500"},
                                          {"7777777", "2", "11", "1", "1", "01", "7.000"},
                                          {"7777777", "3", "11", "1", "3", "03", "4.000"}};
    EXPECT_EQ(b.consumo(), esperado);
    // Again: the same rows, March kept.
    b.rodar("01", {kCombustivel});
    EXPECT_EQ(b.consumo(), esperado);
}

// The month's collections and deductions in date order, then the reversals with the number of
// the collection they reverse. The revenue code goes to CODRECEITA, the column the file reads.
TEST(DbFamiliasObras, RevenueCollectionsAndTheirReversals) {
    Base b("arrecadacao");
    b.receitas();
    b.rodar("01", {kArrecadacao, kEstorno});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    b.rodar("03", {kArrecadacao, kEstorno});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const std::vector<Textos> esperado = {
        {"1", "102", "01", "1931.11.0.1.00.00.00.01", "<null>", "2", "1", "3", "76205806000188", "05/01/2025", "50.00"},
        {"2", "103", "01", "9112.50.0.1.00.00.00.00", "<null>", "1", "1", "3", "76205806000188", "08/01/2025", "20.00"},
        {"3", "101", "01", "1112.50.0.1.00.00.00.00", "<null>", "1", "1", "2", "52998224725", "10/01/2025", "100.00"},
        {"4", "106", "03", "1112.50.0.1.00.00.00.00", "<null>", "1", "1", "3", "76205806000188", "03/03/2025", "10.00"}};
    EXPECT_EQ(b.arrecadacoes(), esperado);
    // A reversed collection, and a reversed deduction; the reversal of an entry that was never
    // collected is left out.
    EXPECT_EQ(b.linhas("SELECT CODIGO, CODORIG, RECEIT, RECEIT_ORIG, MES, DTLAN, VALOR, MOTIVO FROM "
                       "PR_ESTORNODIARIOARRECADACAO ORDER BY CODIGO"),
              (std::vector<Textos>{{"1", "3", "104", "101", "01", "12/01/2025", "30.00", "Lançamento 104"},
                                   {"2", "2", "107", "103", "01", "20/01/2025", "5.00", "Lançamento 107"}}));
    // Renumbering January keeps March's row and its number.
    b.rodar("01", {kArrecadacao, kEstorno});
    EXPECT_EQ(b.arrecadacoes(), esperado);
}
