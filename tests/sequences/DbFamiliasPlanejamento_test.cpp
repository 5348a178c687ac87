// The planning families on a hand-made plan of 2025: the movements of programmes (28),
// indicators (8) and actions with their yearly goals (7), stamped with the month of the run,
// and the numbers of the actions without correlation (14). Entity 1 (court code 7777777) runs
// them; entity 2 (8888888) owns some actions.
//
// The plan: law 1 (PPA, first registration), law 2 (LDO), law 3 (alteration starting 15 March)
// and law 4 (alteration starting 10 February); programme 0001 is in plan and guidelines,
// programme 0002 only in the plan (its actions are "without correlation").
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace voral;
using namespace voral::sequences;

namespace {

using Textos = std::vector<std::string>;
using Linhas = std::vector<Textos>;
// Seeds a fresh accounting database per test with a small 2025 plan, runs TDmAtualiza through
// _Confirmar for chosen planning families month after month, and compares the stamped tables row
// by row against hand-traced expectations. Base owns the connection and a message recorder. rodar
// clears the recorded messages before each run, so textos reflects only the latest run, while
// stamped rows accumulate across runs. Several tests depend on running months in order, since
// later months are numbered after earlier ones. The four constants are the family numbers the
// registry test binds to their procedure names.
constexpr int kAcao = 7, kIndicador = 8, kNcorr = 14, kPrograma = 28;

struct Base {
    // Owned by the fixture; the destructor closes it when the test ends.
    std::unique_ptr<db::Connection> con;
    // Records each message a run shows; tests read its texts through textos or inspect shown
    // directly for error details.
    shell::RecordingMessagePort msg;

    // Each test passes its own name, so each gets a separate database file and no rows leak
    // between tests. Law 3 and law 4 get start dates (DTINIALT) of 15 March and 10 February, which
    // decide the month their alterations and inclusions are stamped in; laws 1 and 2 have none and
    // are stamped in January.
    explicit Base(const std::string& nome)
        : con(std::make_unique<db::Connection>(test::freshAccountingDatabase("familias-plan-" + nome + ".fdb"))) {
        exec("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '7777777', '1')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'FUNDO', '8888888', '2')");
        const char* cad = "INSERT INTO PPA_CADASTRO (CODLEI, LEI, MODULO, TIPO_LANC, ANOINI, ANOFIM, DTINIALT, DTENVIO, "
                          "JUSTIFICA) VALUES (?, ?, ?, ?, 2025, 2028, ?, ?, ?)";
        // Parameters follow CODLEI, LEI, MODULO, TIPO_LANC, DTINIALT, DTENVIO, JUSTIFICA. Each
        // law's JUSTIFICA reappears as the NOTA of indicators stamped under it, e.g. law 4's
        // 'Alteracao de fevereiro' on February's indicator row.
        exec(cad, {1, "100", "PPA", "NV", db::Value(), data("2024-08-30"), "Plano 2025-2028"});
        exec(cad, {2, "101", "LDO", "NV", db::Value(), data("2024-04-15"), "Diretrizes de 2025"});
        exec(cad, {3, "102", "PPA", "AL", data("2025-03-15"), data("2025-02-20"), "Alteracao de marco"});
        exec(cad, {4, "103", "PPA", "AL", data("2025-02-10"), data("2025-02-01"), "Alteracao de fevereiro"});
        // Law 1 of the other-laws table is the CODLEI_DIVERSAS of action 2, which is why programme
        // 0001 and action 2 each gain a CAD_LEISDIVERSAS row in January.
        exec("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOINI, MODULO, JUSTIFICA) VALUES (1, '55', '2025', '4', "
             "'Plano de saude')");
        exec("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0001', 'Gestao')");
        exec("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0002', 'Saude')");
        exec("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE, PRODUTO_TCE) VALUES ('2001', 'Manutencao', '2', "
             "'UN', '7')");
        exec("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES ('1001', 'Construcao', '1', 'UN')");
        // Both goals use unit 1, so its TCE_COD '5' is the MEDIDA of every stamped indicator row.
        exec("INSERT INTO PPA_CADUNIMEDIDA (CODIGO, SIGLA, DESCRICAO, TCE_COD) VALUES (1, 'UN', 'Unidade', '5')");
        const char* prog = "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, CODLEI_LDO, PPA, LDO, TIPO_LANC, "
                           "CLASSIF, OBJETIVO, JUSTIF, TCE_PUBLICO) VALUES (?, ?, ?, ?, 'S', ?, ?, ?, ?, ?, ?)";
        // Parameters follow CODPROG, PROGRAMA, CODLEI, CODLEI_LDO, LDO, TIPO_LANC, CLASSIF,
        // OBJETIVO, JUSTIF, TCE_PUBLICO. In the expected rows CLASSIF 1 shows as FINALISTICO 'S'
        // and CLASSIF 2 as 'N', and TCE_PUBLICO '3' becomes the indicators' PUBLICOALVO.
        exec(prog, {1, "0001", 1, 2, "S", "NV", 1, "Gerir", "Gerir bem", "3"});
        // Programme 0002 has no guidelines law and no target public, so it gets only a plan-law
        // row and its goal's PUBLICOALVO stays null.
        exec(prog, {2, "0002", 3, db::Value(), "N", "IN", 2, "Cuidar", "Cuidar bem", db::Value()});
        // The alteration of programme 0001 under law 4 switches CLASSIF to 2 and the objective, so
        // February's row reads FINALISTICO 'N' and 'Gerir melhor'.
        exec("INSERT INTO PPA_PROGALT (CODALT, CODPROG, CODLEI, SITUACAO, CLASSIF, OBJETIVO) VALUES (1, 1, 4, 'AL', 2, "
             "'Gerir melhor')");
        // Every action gets goals 1 to 4 and amounts 10 to 40, which become METAFISICA and RECURSO
        // of the yearly rows for 2025 to 2028. Parameters follow CODACAO, CODPROG, CODLEI,
        // CODLEI_DIVERSAS, EMPRESA, PROJATIV, TIPO_LANC.
        const char* acao = "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, CODLEI_DIVERSAS, EMPRESA, UNIDADE, FUNCAO, "
                           "SUBFUNCAO, PROJATIV, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) "
                           "VALUES (?, ?, ?, ?, ?, '01', '04', '122', ?, ?, 1, 2, 3, 4, 10, 20, 30, 40)";
        exec(acao, {1, 1, 1, db::Value(), 1, "2001", "NV"});
        // Action 2 belongs to entity 2, so its rows carry IDPESSOA 8888888, and it has the other
        // law 1 besides its plan law.
        exec(acao, {2, 1, 1, 1, 2, "2001", "NV"});
        // Actions 3 to 5 are of programme 0002, which only the plan holds. Action 3 is an
        // inclusion under law 3, stamped in January and again in March when law 3 starts.
        exec(acao, {3, 2, 3, db::Value(), 1, "1001", "IN"});
        exec(acao, {4, 2, 1, db::Value(), 1, "2001", "NV"});
        exec(acao, {5, 2, 1, db::Value(), 2, "2001", "NV"});
        // The alteration of action 4 under law 4 gives its February row; the exclusion of action 1
        // under law 3 gives the March row with TIPOMOV 4.
        exec("INSERT INTO PPA_ACAOALT (CODALT, CODACAO, CODPROG, CODLEI, SITUACAO) VALUES (1, 4, 2, 4, 'AL')");
        exec("INSERT INTO PPA_ACAOALT (CODALT, CODACAO, CODPROG, CODLEI, SITUACAO) VALUES (2, 1, 1, 3, 'EX')");
        const char* meta = "INSERT INTO PPA_METAS (CODMETA, CODLEI, CODPROG, TIPO_LANC, DESCRICAO, CODCADUNIMEDIDA, "
                           "INDICER, TIPOINDIC, NATURINDIC) VALUES (?, ?, ?, ?, ?, 1, ?, '1', 'Q')";
        // INDICER is a two-place decimal: 1000 with scale 2 is 10.00, the MEDIDAESPERADA of
        // January's row. Goal 2's 2000 gives 20.00 in March.
        exec(meta, {1, 1, 1, "NV", "Indice A", db::Decimal(1000, 2)});
        exec(meta, {2, 3, 2, "IN", "Indice B", db::Decimal(2000, 2)});
        // The alteration of goal 1 under law 4 sets INDICER 15, which February's row shows as
        // 15.00.
        exec("INSERT INTO PPA_METAALT (CODALT, CODMETA, CODPROG, CODLEI, SITUACAO, INDICER) VALUES (1, 1, 1, 4, 'AL', "
             "15)");
    }
    ~Base() { con->close(); }

    static db::Value data(const char* s) { return *db::Date::parse(s); }
    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    // Reads all rows in a transaction of its own and turns every column into text, with null as
    // '-', so expected tables can be written as strings. The cursor is closed before the commit.
    Linhas linhas(const std::string& sql) {
        Linhas r;
        db::Transaction tr = con->begin();
        db::Cursor c = tr.query(sql);
        while (c.next()) {
            Textos t;
            for (std::size_t i = 0; i < c.columns().size(); ++i)
                t.push_back(c[i].isNull() ? "-" : c[i].asString());
            r.push_back(std::move(t));
        }
        c.close();
        tr.commit();
        return r;
    }
    // Builds a fresh engine for year 2025 each time, so nothing but the database carries between
    // runs. The month text gives both the label and the zero-based month index, e.g. '03' gives
    // index 2. Waiting for a lock is capped at two seconds, and the engine is returned so a test
    // can ask UltimaExecucaoOk.
    TDmAtualiza rodar(const std::string& mes, std::set<int> familias) {
        TDmAtualiza eng(*con, msg, "2025");
        eng.EsperaTravaSegundos = 2;
        msg.shown.clear();
        eng._Confirmar(mes + " - Mes ", "001 - PREFEITURA", false, false, std::stoi(mes) - 1, familias);
        return eng;
    }
    // Texts of the messages shown by the latest rodar, in order; a clean run shows just
    // kMsgSucesso.
    Textos textos() const {
        Textos r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
    // The stamped rows of each table, as the files read them.
    Linhas programas() {
        return linhas("SELECT SEQ_ORDCRO, PROGRAMA, CODLEI, TABELA, TIPOMOV, CAST(DTMOV AS VARCHAR(10)), FINALISTICO, "
                      "OBJETIVO, DESCRICAO FROM PR_MOVIMENTOPROGRAMA ORDER BY SEQ_ORDCRO, TABELA, PROGRAMA, CODLEI");
    }
    Linhas indicadores() {
        return linhas("SELECT SEQ_ORDCRO, CODMETA, CODLEI, TIPOMOV, CAST(DTMOV AS VARCHAR(10)), CAST(DTBASE AS "
                      "VARCHAR(10)), PUBLICOALVO, MEDIDA, MEDIDAESPERADA, NOTA FROM PR_MOVIMENTOINDICADOR "
                      "ORDER BY SEQ_ORDCRO, CODMETA, CODLEI");
    }
    Linhas acoes() {
        return linhas("SELECT SEQ_ORDCRO, IDPESSOA, CODACAO, CODLEI, TABELA, TIPOMOV, CAST(DTMOV AS VARCHAR(10)) FROM "
                      "PR_MOVIMENTOACAO ORDER BY SEQ_ORDCRO, CODACAO, TABELA, CODLEI");
    }
    // Actions ('A') and their alterations ('X') side by side with their numbers, sorted by kind
    // then code so expected lists stay stable; '-' marks an unnumbered row.
    Linhas ncorr() {
        return linhas("SELECT 'A', CODACAO, SEQ_ORDCRO_NCORR FROM PPA_ACOES UNION ALL SELECT 'X', CODALT, "
                      "SEQ_ORDCRO_NCORR FROM PPA_ACAOALT ORDER BY 1, 2");
    }
};

} // namespace

// Each planning family must be found by its procedure name, carry the expected number, be
// available and belong to the planning module; ASSERT_NE stops the case before a null is
// dereferenced.
TEST(DbFamiliasPlanejamento, AreBuiltInTheRegistryUnderTheirProcedures) {
    const struct {
        int numero;
        const char* procedimento;
    } casos[] = {{kAcao, "ATUALIZA_ACAO_ORDCRON"},
                 {kIndicador, "ATUALIZA_META_ORDCRON"},
                 {kNcorr, "ATUALIZA_ACAO_ORDCRON_NCORR"},
                 {kPrograma, "ATUALIZA_MOVIMENTO_PROGRAMA"}};
    for (const auto& c : casos) {
        const Familia* f = FamiliaPorNome(c.procedimento);
        ASSERT_NE(f, nullptr) << c.procedimento;
        EXPECT_EQ(f->numero, c.numero);
        EXPECT_TRUE(f->disponivel()) << c.procedimento;
        EXPECT_EQ(f->modulo, ModuloFamilia::Planejamento);
    }
}

// January stamps the first registrations; February and March the alterations and inclusions of
// the laws that start in them, dated by the law.
TEST(DbFamiliasPlanejamento, ProgrammesAreStampedWithTheirMonth) {
    Base b("programas");
    // Months run in order, and each must report success alone; the table is compared only after
    // all three.
    for (const char* m : {"01", "02", "03"}) {
        b.rodar(m, {kPrograma});
        EXPECT_EQ(b.textos(), Textos{kMsgSucesso}) << m;
    }
    EXPECT_EQ(b.programas(),
              (Linhas{
                  // Programme 0001 under the other law of its action, its guidelines law and its
                  // plan law; programme 0002 under its plan law (law 3 is of the plan's first year).
                  {"1", "0001", "1", "CAD_LEISDIVERSAS", "1", "2025-01-01", "S", "Gerir", "Gestao"},
                  {"1", "0001", "1", "PPA_CADASTRO", "1", "2025-01-01", "S", "Gerir", "Gestao"},
                  {"1", "0001", "2", "PPA_CADASTRO", "1", "2025-01-01", "S", "Gerir", "Gestao"},
                  {"1", "0002", "3", "PPA_CADASTRO", "1", "2025-01-01", "N", "Cuidar", "Saude"},
                  // The alteration of February carries the altered data.
                  {"2", "0001", "4", "PPA_CADASTRO", "2", "2025-02-10", "N", "Gerir melhor", "Gestao"},
                  // The inclusion of March is dated by its law, so that March's file sends it.
                  {"3", "0002", "3", "PPA_CADASTRO", "1", "2025-03-15", "N", "Cuidar", "Saude"},
              }));
}

TEST(DbFamiliasPlanejamento, IndicatorsTakeTheirOwnTargetPublicNeverThePreviousOnes) {
    Base b("indicadores");
    for (const char* m : {"01", "02", "03"})
        b.rodar(m, {kIndicador});
    // Only March's messages are left to check, since rodar clears them before each run.
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.indicadores(),
              (Linhas{
                  {"1", "1", "1", "1", "2025-01-01", "2024-08-30", "3", "5", "10.00", "Plano 2025-2028"},
                  {"2", "1", "4", "2", "2025-02-10", "2025-02-10", "3", "5", "15.00", "Alteracao de fevereiro"},
                  // Programme 0002 has no target public: the goal has none either.
                  {"3", "2", "3", "1", "2025-03-15", "2025-02-20", "-", "5", "20.00", "Alteracao de marco"},
              }));
}

TEST(DbFamiliasPlanejamento, ActionsOfEveryEntityWithFourYearlyRowsPerMovementOfTheMonth) {
    Base b("acoes");
    for (const char* m : {"01", "02", "03"})
        b.rodar(m, {kAcao});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // Eleven movement rows are expected, and with four yearly rows each that gives the 44 counted
    // below.
    EXPECT_EQ(b.acoes(), (Linhas{
                             {"1", "7777777", "1", "1", "PPA_CADASTRO", "1", "2025-01-01"},
                             {"1", "7777777", "1", "2", "PPA_CADASTRO", "1", "2025-01-01"},
                             {"1", "8888888", "2", "1", "CAD_LEISDIVERSAS", "1", "2025-01-01"},
                             {"1", "8888888", "2", "1", "PPA_CADASTRO", "1", "2025-01-01"},
                             {"1", "8888888", "2", "2", "PPA_CADASTRO", "1", "2025-01-01"},
                             {"1", "7777777", "3", "3", "PPA_CADASTRO", "1", "2025-01-01"},
                             {"1", "7777777", "4", "1", "PPA_CADASTRO", "1", "2025-01-01"},
                             {"1", "8888888", "5", "1", "PPA_CADASTRO", "1", "2025-01-01"},
                             {"2", "7777777", "4", "4", "PPA_CADASTRO", "2", "2025-02-10"},
                             // The exclusion of action 1 and the inclusion of action 3.
                             {"3", "7777777", "1", "3", "PPA_CADASTRO", "4", "2025-03-15"},
                             {"3", "7777777", "3", "3", "PPA_CADASTRO", "1", "2025-03-15"},
                         }));
    // Four yearly rows per movement, the plan's years with the action's goal and amount of each.
    EXPECT_EQ(b.linhas("SELECT COUNT(*) FROM PR_MOVIMENTOACAOANO")[0][0], "44");
    // Action 3's March inclusion: years 2025 to 2028 from the plan's span, with goals 1 to 4 and
    // amounts 10 to 40 from its seed row.
    EXPECT_EQ(b.linhas("SELECT ANO, METAFISICA, RECURSO, TIPOMOV FROM PR_MOVIMENTOACAOANO WHERE CODACAO = 3 AND "
                       "EXTRACT(MONTH FROM DTMOV) = 3 ORDER BY ANO"),
              (Linhas{{"2025", "1.00", "10.00", "1"},
                      {"2026", "2.00", "20.00", "1"},
                      {"2027", "3.00", "30.00", "1"},
                      {"2028", "4.00", "40.00", "1"}}));
}

// The resend month of an action brings its first registration back in that month.
TEST(DbFamiliasPlanejamento, AnActionsResendMonthStampsItsFirstRegistrationAgain) {
    Base b("reenvio");
    // A resend month of '02' on action 5 of entity 2 makes February stamp its first registration
    // again (TIPOMOV 1) beside the alteration of action 4, and the resend month is copied to the
    // row.
    b.exec("UPDATE PPA_ACOES SET ENVIOTCE = '02' WHERE CODACAO = 5");
    b.rodar("01", {kAcao});
    b.rodar("02", {kAcao});
    EXPECT_EQ(b.linhas("SELECT SEQ_ORDCRO, CODACAO, TIPOMOV, ENVIOTCE FROM PR_MOVIMENTOACAO WHERE SEQ_ORDCRO = 2 "
                       "ORDER BY CODACAO"),
              (Linhas{{"2", "4", "2", "-"}, {"2", "5", "1", "02"}}));
}

TEST(DbFamiliasPlanejamento, RunningJanuaryAgainKeepsTheLaterMonthsStamped) {
    Base b("reexecucao");
    // The three families that stamp tables; the numbering of actions without correlation is left
    // out.
    const std::set<int> todas = {kAcao, kIndicador, kPrograma};
    for (const char* m : {"01", "02", "03"})
        b.rodar(m, todas);
    // Snapshots after a full pass of January to March, to compare once January has run again.
    const Linhas p = b.programas(), i = b.indicadores(), a = b.acoes();
    const Linhas anos = b.linhas("SELECT CODACAO, CODLEI, ANO, CAST(DTMOV AS VARCHAR(10)) FROM PR_MOVIMENTOACAOANO "
                                 "ORDER BY 1, 2, 3, 4");
    b.rodar("01", todas);
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.programas(), p);
    EXPECT_EQ(b.indicadores(), i);
    EXPECT_EQ(b.acoes(), a);
    EXPECT_EQ(b.linhas("SELECT CODACAO, CODLEI, ANO, CAST(DTMOV AS VARCHAR(10)) FROM PR_MOVIMENTOACAOANO ORDER BY 1, "
                       "2, 3, 4"),
              anos);
    // Another entity's run keeps entity 1's programmes.
    TDmAtualiza eng(*b.con, b.msg, "2025");
    eng._Confirmar("02 - Mes ", "002 - FUNDO", false, false, 1, {kPrograma});
    // Six is entity 1's full programme count after January to March: four January rows, one in
    // February and one in March.
    EXPECT_EQ(b.linhas("SELECT COUNT(*) FROM PR_MOVIMENTOPROGRAMA WHERE IDPESSOA = '7777777'")[0][0], "6");
}

// Stamps January and March, then changes programme 0001's objective so that any January row
// rewritten before the failure would differ from the snapshot; the trigger makes the insert of
// programme 0002 fail.
TEST(DbFamiliasPlanejamento, AFailureMidwayLeavesEveryStampAsItWas) {
    Base b("falha");
    b.rodar("01", {kPrograma});
    b.rodar("03", {kPrograma});
    const Linhas antes = b.programas();
    b.exec("UPDATE PPA_PROGRAMA SET OBJETIVO = 'Novo' WHERE CODPROG = 1");
    b.exec("CREATE EXCEPTION E_TESTE_PLANO 'falha provocada'");
    b.exec("CREATE TRIGGER T_TESTE_PLANO FOR PR_MOVIMENTOPROGRAMA BEFORE INSERT AS BEGIN IF (NEW.PROGRAMA = '0002') "
           "THEN EXCEPTION E_TESTE_PLANO; END");
    // Rerunning January must fail, show the raised text first and leave both January's and March's
    // rows as they were.
    TDmAtualiza eng = b.rodar("01", {kPrograma});
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    ASSERT_FALSE(b.msg.shown.empty());
    EXPECT_NE(b.msg.shown[0].text.find("falha provocada"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_EQ(b.programas(), antes);
}

// Entity 1's actions without correlation, numbered by date: action 4 (first registration, in
// January), the alteration of action 4 (February), action 3 (included in March). Entity 2's
// action 5 is not entity 1's to number.
TEST(DbFamiliasPlanejamento, ActionsWithoutCorrelationAreNumberedDenselyMonthAfterMonth) {
    Base b("ncorr");
    for (const char* m : {"01", "02", "03"}) {
        b.rodar(m, {kNcorr});
        EXPECT_EQ(b.textos(), Textos{kMsgSucesso}) << m;
    }
    const Linhas esperado = {{"A", "1", "-"}, {"A", "2", "-"}, {"A", "3", "3"}, {"A", "4", "1"},
                             {"A", "5", "-"}, {"X", "1", "2"}, {"X", "2", "-"}};
    EXPECT_EQ(b.ncorr(), esperado);
    // January again: the same numbers, February's and March's kept following on.
    b.rodar("01", {kNcorr});
    EXPECT_EQ(b.ncorr(), esperado);
    // A new first registration of January pushes the later months one further.
    b.exec("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PROJATIV, TIPO_LANC) VALUES (6, 2, 1, 1, '2001', "
           "'NV')");
    // Action 6, a January first registration of entity 1 under programme 0002, takes number 2
    // after action 4, so the alteration of action 4 moves to 3 and action 3 to 4.
    b.rodar("01", {kNcorr});
    EXPECT_EQ(b.ncorr(), (Linhas{{"A", "1", "-"}, {"A", "2", "-"}, {"A", "3", "4"}, {"A", "4", "1"}, {"A", "5", "-"},
                                 {"A", "6", "2"}, {"X", "1", "3"}, {"X", "2", "-"}}));
}

// January is numbered and February never run, so running March finds February unnumbered. It stops
// with that message and the generic error, and leaves action 3, March's inclusion, without a
// number.
TEST(DbFamiliasPlanejamento, AnUnnumberedEarlierMonthStopsTheActionsWithoutCorrelation) {
    Base b("precheck");
    b.rodar("01", {kNcorr});
    TDmAtualiza eng = b.rodar("03", {kNcorr});
    EXPECT_EQ(b.textos(), (Textos{std::string("Ações com código sequencial nulo para o mês 2") + "\r\r" + kMsgErroAtualizacao}));
    EXPECT_EQ(b.linhas("SELECT SEQ_ORDCRO_NCORR FROM PPA_ACOES WHERE CODACAO = 3")[0][0], "-");
}
