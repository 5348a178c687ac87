// The demo municipality: an accounting year whose numbers hold together, the deliberate faults
// the validation rules must find, real Portuguese text, the same data on every run, volumes
// that follow the scale, and every quoted query of the system running on it.
#include "db/Firebird.h"
#include "shell/Funcoes.h"
#include "support/Demo.h"
#include "support/TestDb.h"
#include "testdb/DemoData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace voral;
namespace fs = std::filesystem;

namespace {

// The demo installation's databases (built once per test process).
db::ConnectionParams base(const std::string& arquivo) {
    test::demoFolder();
    return test::paramsFor("demo/" + arquivo);
}
const char* const kAtual = "ARQ2025/KOVA2025.FDB";
const char* const kAnterior = "ARQ2024/KOVA2024.FDB";

std::int64_t inteiro(db::Transaction& tr, const std::string& sql) { return tr.queryValue(sql).asInt(); }

class DbDemoData : public ::testing::Test {
protected:
    void SetUp() override {
        con_ = std::make_unique<db::Connection>(base(kAtual));
        tr_ = con_->begin();
    }
    void TearDown() override {
        tr_.commit();
        con_->close();
    }
    std::unique_ptr<db::Connection> con_;
    db::Transaction tr_;
};

// Total lines of the tables that grow with the scale, and a fingerprint of their contents.
std::map<std::string, std::string> impressao(db::Transaction& tr) {
    const std::pair<const char*, const char*> consultas[] = {
        {"CONDIA_TCE", "SELECT COUNT(*), SUM(DEBIT), SUM(CREDI), SUM(MOD(HASH(BALCO || EVENTO || CHAVE || DISCRI || "
                       "CAST(DATAE AS VARCHAR(24))), 1000003)) FROM CONDIA_TCE"},
        {"DESPES", "SELECT COUNT(*), SUM(VADEM), SUM(MOD(HASH(PRODU || NEMPG || CODIF || DATAE), 1000003)) FROM DESPES"},
        {"VIEWLIQ", "SELECT COUNT(*), SUM(VADEM), SUM(MOD(HASH(PKEMP || '/' || NUMSUB || DATAE), 1000003)) FROM VIEWLIQ"},
        {"RATEIO_PAGAMENTO", "SELECT COUNT(*), SUM(VALOR), SUM(MOD(HASH(PKEMP || '/' || NUMSUB || CHEQN), 1000003)) "
                             "FROM RATEIO_PAGAMENTO"},
        {"ORDCAI", "SELECT COUNT(*), SUM(DEBIT), SUM(CREDI), SUM(MOD(HASH(CONTA || NOME || DTLAN), 1000003)) FROM ORDCAI"},
        {"RECEIT", "SELECT COUNT(*), SUM(VAREC), SUM(MOD(HASH(HISTO || DTLAN || FICHA), 1000003)) FROM RECEIT"},
        {"DESFOR", "SELECT COUNT(*), SUM(MOD(HASH(NOME || INSMF || ENDER), 1000003)) FROM DESFOR"},
        {"PR_LEIATO", "SELECT COUNT(*), SUM(MOD(HASH(KOVA_LEIATO || TB || CODIGO), 1000003)) FROM PR_LEIATO"},
        {"CADLIC", "SELECT COUNT(*), SUM(VALOR) FROM CADLIC"},
        {"VIEWLIQ_ITEM", "SELECT COUNT(*), SUM(QTD * VLUNIT) FROM VIEWLIQ_ITEM"},
    };
    std::map<std::string, std::string> out;
    for (const auto& [tabela, sql] : consultas) {
        auto linha = tr.queryRow(sql);
        std::string s;
        for (const auto& v : linha) s += v.asString() + ";";
        out[tabela] = s;
    }
    return out;
}

std::int64_t linhas(const std::map<std::string, std::string>& imp, const std::string& tabela) {
    const std::string& s = imp.at(tabela);
    return std::stoll(s.substr(0, s.find(';')));
}

} // namespace

TEST_F(DbDemoData, JournalBalancesOverallPerEntryAndPerClosingGroup) {
    auto total = tr_.queryRow("SELECT SUM(DEBIT), SUM(CREDI), COUNT(*) FROM CONDIA_TCE");
    EXPECT_GT(total[2].asInt(), 5000);
    EXPECT_EQ(total[0].asDecimal(), total[1].asDecimal());
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM (SELECT UG, CHAVE FROM CONDIA_TCE GROUP BY UG, CHAVE "
                           "HAVING SUM(DEBIT) <> SUM(CREDI))"),
              0)
        << "an entry whose debits differ from its credits";
    // The sequence engine groups a month's lines by kind of entry, date and event: those groups
    // must close too.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM (SELECT UG, CAST(DATAE AS DATE) AS DIA, EVENTO, IE FROM CONDIA_TCE "
                           "GROUP BY 1, 2, 3, 4 HAVING SUM(DEBIT) <> SUM(CREDI))"),
              0);
    // Each line is a debit or a credit, never both or neither.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CONDIA_TCE WHERE (DEBIT <> 0 AND CREDI <> 0) OR (DEBIT = 0 AND CREDI = 0) "
                           "OR DEBIT < 0 OR CREDI < 0"),
              0);
    // Dates inside the exercise; every account in the court's plan; every kind of entry of the
    // layout present: opening (0, 1), monthly, closing (31 to 34).
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CONDIA_TCE WHERE EXTRACT(YEAR FROM DATAE) <> 2025"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CONDIA_TCE A WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE C WHERE C.BALCO = A.BALCO)"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CONDIA_TCE WHERE CHAR_LENGTH(BALCO) <> 19"), 0);
    for (int ie : {0, 1, 2, 31, 32, 33, 34})
        EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM CONDIA_TCE WHERE IE = " + std::to_string(ie)), 0) << "IE " << ie;
    // After the closing entries nothing is left in the result and budget accounts.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM (SELECT UG, BALCO FROM CONDIA_TCE WHERE BALCO STARTING WITH '3' "
                           "OR BALCO STARTING WITH '4' OR BALCO STARTING WITH '5' OR BALCO STARTING WITH '6' "
                           "OR BALCO STARTING WITH '7' OR BALCO STARTING WITH '8' GROUP BY 1, 2 HAVING SUM(DEBIT) <> SUM(CREDI))"),
              0);

    // The journal's events are events of the court for this year.
    std::set<std::string> eventos;
    for (auto c = tr_.query("SELECT DISTINCT EVENTO FROM CONDIA_TCE"); c.next();) eventos.insert(c[0].asString());
    db::Connection pcasp(base("TABDEF/TCE_PCASP.FDB"));
    db::Transaction tp = pcasp.begin();
    for (const auto& e : eventos)
        EXPECT_EQ(tp.queryValue("SELECT COUNT(*) FROM EVENTO WHERE UF = 'PR' AND ANO = 2025 AND EVENTO = ?", {e}).asInt(), 1) << e;
    tp.commit();
}

TEST_F(DbDemoData, LiquidationsBelongToTheirCommitmentsAndNeverExceedThem) {
    EXPECT_GE(inteiro(tr_, "SELECT COUNT(*) FROM DESPES WHERE PKEMPA IS NULL"), 300);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM VIEWLIQ L LEFT JOIN DESPES E ON E.PKEMP = L.PKEMP WHERE E.PKEMP IS NULL"), 0);
    // Liquidated (net of reversals) within what was committed (net of annulments).
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES E WHERE E.PKEMPA IS NULL AND "
                           "(SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L WHERE L.PKEMP = E.PKEMP) > "
                           "E.VADEM + (SELECT COALESCE(SUM(A.VADEM), 0) FROM DESPES A WHERE A.PKEMPA = E.PKEMP)"),
              0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP WHERE L.VADEM > E.VADEM"), 0);
    // Annulments and reversals point to what they reverse and never exceed it.
    EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM DESPES WHERE PKEMPA IS NOT NULL"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES A JOIN DESPES E ON E.PKEMP = A.PKEMPA "
                           "WHERE A.VADEM >= 0 OR -A.VADEM > E.VADEM OR A.DATAE < E.DATAE OR A.NEMPG <> E.NEMPG"),
              0);
    EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM VIEWLIQ WHERE VADEM < 0"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM VIEWLIQ R LEFT JOIN VIEWLIQ O ON O.PKEMP = R.PKEMP AND O.NUMSUB = R.NUMSUBA "
                           "WHERE R.VADEM < 0 AND (O.PKEMP IS NULL OR O.VADEM <= 0 OR -R.VADEM > O.VADEM OR R.DATAE < O.DATAE)"),
              0);
    // Liquidations of the year carry documents; items add up to the liquidation.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM VIEWLIQ L WHERE L.VADEM > 0 AND EXTRACT(YEAR FROM L.DATAE) = 2025 "
                           "AND NOT EXISTS (SELECT 1 FROM NOTA N WHERE N.PKEMP = L.PKEMP AND N.NUMSUB = L.NUMSUB) "
                           "AND NOT EXISTS (SELECT 1 FROM VIEWLIQ_DOCFISCAL F WHERE F.PKEMP = L.PKEMP AND F.NUMSUB = L.NUMSUB)"),
              0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM VIEWLIQ L WHERE L.VADEM > 0 AND EXISTS (SELECT 1 FROM VIEWLIQ_ITEM I "
                           "WHERE I.PKEMP = L.PKEMP AND I.NUMLIQ = L.NUMSUB) AND L.VADEM <> (SELECT SUM(I.QTD * I.VLUNIT) "
                           "FROM VIEWLIQ_ITEM I WHERE I.PKEMP = L.PKEMP AND I.NUMLIQ = L.NUMSUB)"),
              0);
    // Commitment numbers follow the dates within each entity.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES A JOIN DESDIS FA ON FA.FICHA = A.FICHA, DESPES B JOIN DESDIS FB "
                           "ON FB.FICHA = B.FICHA WHERE FA.EMPRESA = FB.EMPRESA AND A.PKEMPA IS NULL AND B.PKEMPA IS NULL "
                           "AND A.ANO_RESTO IS NULL AND B.ANO_RESTO IS NULL AND A.NEMPG < B.NEMPG AND A.DATAE > B.DATAE"),
              0);
}

TEST_F(DbDemoData, PaymentsNeverExceedWhatWasLiquidated) {
    EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE VALOR > 0"), 300);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES E WHERE (SELECT COALESCE(SUM(R.VALOR), 0) FROM RATEIO_PAGAMENTO R "
                           "WHERE R.PKEMP = E.PKEMP) > (SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L WHERE L.PKEMP = E.PKEMP)"),
              0);
    // Every instalment pays an existing liquidation and the apportionment adds up to it.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESSUB S LEFT JOIN VIEWLIQ L ON L.PKEMP = S.PKEMP AND L.NUMSUB = S.NUMLIQ "
                           "WHERE L.PKEMP IS NULL"),
              0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESSUB S WHERE S.VALOR <> (SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R "
                           "WHERE R.PKEMP = S.PKEMP AND R.NUMSUB = S.NUMSUB)"),
              0);
    // Payment reversals reverse an earlier instalment of the same amount.
    EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM DESSUB WHERE VALOR < 0"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESSUB R LEFT JOIN DESSUB O ON O.PKEMP = R.PKEMP AND O.NUMSUB = R.NUMSUBA "
                           "WHERE R.VALOR < 0 AND (O.PKEMP IS NULL OR O.VALOR <> -R.VALOR OR R.DTLAN < O.DTLAN)"),
              0);
    // Retained discounts are revenue of a record, as the payment families expect.
    EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE CHEQN LIKE '%DESCON%'"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE CHEQN LIKE '%DESCON%' AND FICHAREC IS NULL"), 0);
    // The cash book: each bank account ends the year with money in it.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM (SELECT CONTA FROM ORDCAI GROUP BY CONTA HAVING SUM(CREDI - DEBIT) < 0)"), 0);
}

TEST_F(DbDemoData, CommitmentsUnderABiddingBuyFromItsWinnerAfterTheHomologation) {
    // A commitment's bidding is a homologated one, before the commitment, won by its creditor and
    // buying its element; its contract, when it has one, is the creditor's under that bidding,
    // signed before.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES E LEFT JOIN CADLICITACAO X ON X.NLICITACAO = E.NUMLIC "
                           "LEFT JOIN CADLIC L ON L.NUMLIC = X.NUMLIC WHERE E.NUMLIC IS NOT NULL AND (L.NUMLIC IS NULL "
                           "OR L.COMP <> '3' OR L.DTHOM >= E.DATAE OR NOT EXISTS (SELECT 1 FROM CADPRO P WHERE "
                           "P.NUMLIC = L.NUMLIC AND P.CODIF = E.CODIF AND P.STATUS = 'V') OR NOT EXISTS (SELECT 1 FROM "
                           "CADPROLIC I WHERE I.NUMLIC = L.NUMLIC AND I.ELEMENTO = E.ELEMENTO))"),
              0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES E LEFT JOIN CONTRATOS C ON C.CODIGO = E.CONTRATO WHERE "
                           "E.CONTRATO IS NOT NULL AND E.NUMLIC IS NOT NULL AND (C.CODIGO IS NULL OR C.NUMLIC <> E.NUMLIC "
                           "OR C.CODIF <> E.CODIF OR C.DTASSI > E.DATAE)"),
              0);
    // The first quarter's remittance has commitments under biddings and a partial annulment.
    EXPECT_GE(inteiro(tr_, "SELECT COUNT(*) FROM DESPES WHERE NUMLIC IS NOT NULL AND PKEMPA IS NULL "
                           "AND DATAE BETWEEN '2025-03-01' AND '2025-03-31'"),
              3);
    EXPECT_GE(inteiro(tr_, "SELECT COUNT(*) FROM DESPES A JOIN DESPES E ON E.PKEMP = A.PKEMPA JOIN DESDIS F ON "
                           "F.FICHA = A.FICHA WHERE F.EMPRESA = 1 AND -A.VADEM < E.VADEM "
                           "AND A.DATAE BETWEEN '2025-03-01' AND '2025-03-31'"),
              1);
}

TEST_F(DbDemoData, ReversalsDocumentsSourcesAndPlanCarryWhatTheContabilFilesAsk) {
    // A commitment's annulment keeps the balance before it (the file derives the one after).
    EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM DESPES WHERE PKEMPA IS NOT NULL"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES A JOIN DESPES E ON E.PKEMP = A.PKEMPA "
                           "WHERE A.SATUA IS NULL OR A.SATUA <> E.VADEM"),
              0);
    // A document of series type 99 names its series, payroll aside.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM VIEWLIQ_DOCFISCAL F JOIN DESPES E ON E.PKEMP = F.PKEMP "
                           "WHERE F.TIPOSERIE = '99' AND COALESCE(F.SERIE, '') = '' AND E.FOLHA_CTRL_ID IS NULL"),
              0);
    // March has a commitment on a COVID-19 source.
    EXPECT_GT(inteiro(tr_, "SELECT COUNT(*) FROM DESPES E JOIN VINCODIGO V ON V.VINGRUPO = E.VINGRUPO AND "
                           "V.VINCODIGO = E.VINCODIGO WHERE V.FILTROPADRAO LIKE '%COVID19%' AND E.PKEMPA IS NULL "
                           "AND E.DATAE BETWEEN '2025-03-01' AND '2025-03-31'"),
              0);
    // Synthetic accounts of the plan carry their nature and kind of information.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CONPLA_TCE WHERE TIPO <> 'A' AND (D_C_T IS NULL OR GRUPO_T IS NULL)"), 0);
}

TEST_F(DbDemoData, DeliberateFaultsArePresentAndAlone) {
    // A creditor whose CPF has wrong check digits, with commitments; every other document valid.
    std::vector<std::string> invalidos;
    for (auto c = tr_.query("SELECT D.CODIF, D.INSMF, D.CODTIP, (SELECT COUNT(*) FROM DESPES E WHERE E.CODIF = D.CODIF) "
                            "FROM DESFOR D");
         c.next();) {
        const std::string doc = c[1].asString();
        if (doc == "999.999.999-99") continue; // the accounting product's "unknown person"
        const bool valido = c[2].asInt() == 2 ? shell::cpf(doc) : shell::cgc(doc);
        if (!valido) {
            invalidos.push_back(doc);
            EXPECT_EQ(c[2].asInt(), 2);
            EXPECT_GT(c[3].asInt(), 0) << "the creditor with the wrong CPF has no commitment";
        }
    }
    EXPECT_EQ(invalidos.size(), 1u);
    // The faults fall from April on: the first quarter's remittance is clean of them.
    const auto mesMinimo = [&](const std::string& sql) { return tr_.queryValue(sql).asInt(); };
    EXPECT_EQ(mesMinimo("SELECT MIN(EXTRACT(MONTH FROM E.DATAE)) FROM DESPES E JOIN DESFOR D ON D.CODIF = E.CODIF "
                        "WHERE D.NOME = 'Sebastião Conceição D''Ávila'"),
              4);

    // A commitment of a budget unit without an expense authoriser; every other unit has one.
    const std::string semAutorizador = "SELECT COUNT(*) FROM DESPES E JOIN DESDIS F ON F.FICHA = E.FICHA WHERE F.EXTRA = 'N' "
                                       "AND NOT EXISTS (SELECT 1 FROM TABAUTORIZADOR T WHERE T.PODER = F.PODER AND "
                                       "T.ORGAO = F.ORGAO AND T.UNIDADE = F.UNIDADE)";
    EXPECT_EQ(inteiro(tr_, semAutorizador), 1);
    EXPECT_EQ(inteiro(tr_, semAutorizador + " AND E.DATAE < '2025-04-01'"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(DISTINCT F.CODLO) FROM DESDIS F WHERE F.EXTRA = 'N' AND NOT EXISTS "
                           "(SELECT 1 FROM TABAUTORIZADOR T WHERE T.CODLO = F.CODLO)"),
              1);

    // A law (the one authorising a special credit) missing from the register of laws and acts;
    // every other act of the sources is there.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CADDECRETO D WHERE D.LEI <> (SELECT LEI FROM PARAMORC) AND NOT EXISTS "
                           "(SELECT 1 FROM PR_LEIATO L WHERE L.TB = 'CADDECRETO' AND L.KOVA_CODIGO = D.DECRETO "
                           "AND L.KOVA_LEIATO = D.LEI)"),
              1);
    EXPECT_EQ(mesMinimo("SELECT EXTRACT(MONTH FROM D.DTLAN) FROM CADDECRETO D WHERE D.LEI <> (SELECT LEI FROM PARAMORC) AND "
                        "NOT EXISTS (SELECT 1 FROM PR_LEIATO L WHERE L.TB = 'CADDECRETO' AND L.KOVA_CODIGO = D.DECRETO "
                        "AND L.KOVA_LEIATO = D.LEI)"),
              4);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CADDECRETO D WHERE NOT EXISTS (SELECT 1 FROM PR_LEIATO L WHERE "
                           "L.TB = 'CADDECRETO' AND L.KOVA_CODIGO = D.DECRETO AND L.KOVA_LEIATO = D.DECRETONUM)"),
              0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM CAD_LEISDIVERSAS D WHERE NOT EXISTS (SELECT 1 FROM PR_LEIATO L WHERE "
                           "L.TB = 'CAD_LEISDIVERSAS' AND L.KOVA_CODIGO = D.CODLEI)"),
              0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM PPA_CADASTRO D WHERE NOT EXISTS (SELECT 1 FROM PR_LEIATO L WHERE "
                           "L.TB = 'PPA_CADASTRO' AND L.KOVA_CODIGO = D.CODLEI)"),
              0);
}

TEST_F(DbDemoData, RegistersFollowTheRulesTheQueriesNeed) {
    // Digits-only code columns (compared with numbers without quotes) and short act numbers.
    const std::pair<const char*, const char*> colunas[] = {
        {"TABEMPRESA", "CODAUDESP"}, {"VINCODIGO", "VINCODIGO"},   {"CONPLA_TCE", "BALCO"},   {"TABPROJATIV", "PROJATIV"},
        {"PPA_PROGRAMA", "PROGRAMA"}, {"VIEWLIQ_DOCFISCAL", "TIPODOC"}, {"CADCONV", "TIPO"}, {"CONTRATOS", "TIPOCO"},
        {"CADLIC", "COMP"},          {"CADPROLIC", "LOTELIC"},     {"TABAUTORIZADOR", "PORT"}, {"PARAMORC", "LEI"},
        {"VIEWLIQ_DOCFISCAL", "NUMDOC"}, {"VINCODIGO", "VINCODIGO_TCE2"},
    };
    for (const auto& [tabela, coluna] : colunas) {
        int lidas = 0;
        for (auto c = tr_.query(std::string("SELECT ") + coluna + " FROM " + tabela + " WHERE " + coluna + " IS NOT NULL"); c.next();) {
            std::string v = c[0].asString();
            if (!v.empty() && v[0] == '-') v.erase(0, 1);
            EXPECT_TRUE(!v.empty() && std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                << tabela << "." << coluna << " = '" << c[0].asString() << "'";
            ++lidas;
        }
        EXPECT_GT(lidas, 0) << tabela << "." << coluna;
    }
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM PR_LEIATO WHERE CHAR_LENGTH(KOVA_LEIATO) > 7"), 0);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM TABEMPRESA WHERE TIPO = '1'"), 1);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM PPA_CADASTRO WHERE MODULO = 'PPA' AND TIPO_LANC = 'NV'"), 1);
    // Every source points at a combination of the court's classification.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM VINCODIGO V WHERE NOT EXISTS (SELECT 1 FROM PR_ASSOCIAFONTES A "
                           "WHERE A.CODIGO = CAST(V.VINCODIGO_TCE2 AS INTEGER))"),
              0);
    // Persons of the register: every creditor of a commitment that is not an entity is there,
    // except the one whose CPF fails its check digits (two commitments): the import refuses it.
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESPES E JOIN DESFOR D ON D.CODIF = E.CODIF WHERE D.CODIF NOT IN "
                           "(SELECT CODIF FROM TABEMPRESA) AND NOT EXISTS (SELECT 1 "
                           "FROM PR_PESSOAAM P WHERE P.DOC = REPLACE(REPLACE(REPLACE(D.INSMF, '.', ''), '-', ''), '/', ''))"),
              2);
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM PR_PESSOAAM WHERE NOME STARTING WITH 'Sebastião Conceição'"), 0);
}

TEST_F(DbDemoData, PortugueseTextWithAccentsAndApostrophesSurvivesTheRoundTrip) {
    EXPECT_EQ(tr_.queryValue("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1").asString(), "Prefeitura Municipal de São Jorge D'Oeste");
    EXPECT_EQ(tr_.queryValue("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2").asString(), "Câmara Municipal de São Jorge D'Oeste");
    EXPECT_EQ(tr_.queryValue("SELECT NOMECIDADE FROM TABMUNICIPIO WHERE CODIGO = '4125209'").asString(), "São Jorge D'Oeste");
    EXPECT_EQ(inteiro(tr_, "SELECT COUNT(*) FROM DESFOR WHERE NOME = 'Sebastião Conceição D''Ávila'"), 1);
    EXPECT_EQ(tr_.queryValue("SELECT NOME FROM TABUNIDADE WHERE PODER = '02' AND ORGAO = '04' AND UNIDADE = '02'").asString(),
              "Fundo de Manutenção e Desenvolvimento da Educação Básica – FUNDEB");
    // Searched with a bound parameter and read back from a text blob.
    EXPECT_GT(tr_.queryValue("SELECT COUNT(*) FROM CONDIA_TCE WHERE DISCRI LIKE ?", {"%São Jorge D'Oeste%"}).asInt(), 0);
    const std::string blob = tr_.queryValue("SELECT JUSTIFICA FROM CAD_LEISDIVERSAS WHERE CODLEI = 1").asString();
    EXPECT_NE(blob.find("Plano Municipal de Saúde"), std::string::npos) << blob;
}

TEST(DbDemoDataGeracao, SameSeedGivesTheSameDataAndScaleMultipliesTheVolumes) {
    std::map<std::string, std::string> demo;
    {
        db::Connection con(base(kAtual));
        db::Transaction tr = con.begin();
        demo = impressao(tr);
        tr.commit();
    }
    auto gerar = [](const std::string& arquivo, int escala) {
        db::Connection con(test::freshAccountingDatabase(arquivo));
        testdb::preencherExercicio(con, 2025, escala, true);
        db::Transaction tr = con.begin();
        auto imp = impressao(tr);
        tr.commit();
        con.dropDatabase();
        return imp;
    };
    EXPECT_EQ(gerar("demo-de-novo.fdb", 1), demo) << "a second run gave other data";
    const auto dobro = gerar("demo-escala-2.fdb", 2);
    for (const char* t : {"CONDIA_TCE", "DESPES", "VIEWLIQ", "RATEIO_PAGAMENTO", "ORDCAI"}) {
        const double razao = static_cast<double>(linhas(dobro, t)) / static_cast<double>(linhas(demo, t));
        EXPECT_GT(razao, 1.5) << t;
        EXPECT_LT(razao, 2.1) << t;
    }
}

TEST(DbDemoDataGeracao, PreviousYearHoldsTheCommitmentsCarriedAsUnpaid) {
    db::Connection ant(base(kAnterior));
    db::Connection atual(base(kAtual));
    db::Transaction ta = ant.begin();
    db::Transaction tc = atual.begin();
    EXPECT_EQ(ta.queryValue("SELECT MEXER FROM CADCLI").asString(), "2024");
    EXPECT_GT(inteiro(ta, "SELECT COUNT(*) FROM CONPLA_TCE"), 50);
    EXPECT_GT(inteiro(ta, "SELECT COUNT(*) FROM PR_LEIATO"), 10);
    // What the previous year left unpaid is what this year carries, commitment by commitment.
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> anterior, carregado; // (entity, number) -> amount
    for (auto c = ta.query("SELECT F.EMPRESA, A.NEMPG, SUM(A.PROCESSADO + A.NPROCESSADO) FROM CALCULA_APAGAR('31.12.2024') A "
                           "JOIN DESPES E ON E.PKEMP = A.PKEMP JOIN DESDIS F ON F.FICHA = E.FICHA GROUP BY 1, 2");
         c.next();)
        anterior[{c[0].asInt(), c[1].asInt()}] = c[2].asDecimal().toString();
    for (auto c = tc.query("SELECT F.EMPRESA, E.NEMPG, SUM(E.VADEM) FROM DESPES E JOIN DESDIS F ON F.FICHA = E.FICHA "
                           "WHERE E.ANO_RESTO = '2024' GROUP BY 1, 2");
         c.next();)
        carregado[{c[0].asInt(), c[1].asInt()}] = c[2].asDecimal().toString();
    EXPECT_FALSE(anterior.empty());
    EXPECT_EQ(carregado, anterior);
    // Processed ones carry their liquidation, dated in the previous year.
    EXPECT_GT(inteiro(tc, "SELECT COUNT(*) FROM CALCULA_APAGAR('01.01.2025') WHERE PROCESSADO > 0"), 0);
    EXPECT_GT(inteiro(tc, "SELECT COUNT(*) FROM CALCULA_APAGAR('01.01.2025') WHERE NPROCESSADO > 0"), 0);
    ta.commit();
    tc.commit();
}

namespace {

struct Consulta {
    std::string arquivo, nome, sql;
};

// Files of "-- name" lines each followed by one statement ending with ";".
std::vector<Consulta> lerConsultas(const fs::path& pasta) {
    std::vector<Consulta> out;
    std::vector<fs::path> arquivos;
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().extension() == ".sql") arquivos.push_back(e.path());
    std::sort(arquivos.begin(), arquivos.end());
    for (const auto& f : arquivos) {
        std::ifstream in(f);
        std::string linha, nome, sql;
        while (std::getline(in, linha)) {
            if (!linha.empty() && linha.back() == '\r') linha.pop_back();
            if (linha.rfind("--", 0) == 0) {
                nome = linha.substr(2);
                continue;
            }
            if (linha.find_first_not_of(" \t") == std::string::npos) continue;
            sql += linha + "\n";
            const auto ultimo = linha.find_last_not_of(" \t");
            if (linha[ultimo] == ';') {
                sql.erase(sql.find_last_of(';'));
                out.push_back({f.filename().string(), nome, sql});
                sql.clear();
            }
        }
    }
    return out;
}

bool ehSelect(const std::string& sql) {
    std::string inicio;
    for (char ch : sql.substr(sql.find_first_not_of(" \t\n"), 6)) inicio += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return inicio == "SELECT";
}

std::string trocaAno(std::string sql, const std::string& de, const std::string& para) {
    for (std::size_t p = sql.find(de); p != std::string::npos; p = sql.find(de, p + para.size())) sql.replace(p, de.size(), para);
    return sql;
}

// Runs every quoted SELECT to its last row; returns the names of those that gave rows.
std::set<std::string> executar(db::Connection& con, const std::vector<Consulta>& consultas,
                               const std::function<std::string(const std::string&)>& ajusta) {
    std::set<std::string> comLinhas;
    db::Transaction tr = con.begin(db::TransactionOptions{db::Isolation::Snapshot, true, -1, true});
    for (const auto& q : consultas) {
        if (!ehSelect(q.sql)) continue;
        try {
            std::int64_t n = 0;
            for (auto c = tr.query(ajusta(q.sql)); c.next();) ++n;
            if (n > 0) comLinhas.insert(q.nome);
        } catch (const db::FbError& e) {
            ADD_FAILURE() << q.arquivo << " /" << q.nome << ": " << e.what();
        }
    }
    tr.commit();
    return comLinhas;
}

} // namespace

// The quoted queries, executed to the end on the data: a text code that is not a number, or a
// value of the wrong type, fails only when rows are read.
TEST(DbDemoDataConsultas, QuotedQueriesRunOnTheDemoData) {
    const auto consultas = lerConsultas(fs::path(VORAL_TEST_DATA) / "consultas");
    ASSERT_FALSE(consultas.empty());
    // The queries' examples are for 2024: as they are on the previous year's database, and
    // moved to 2025 on the current one.
    db::Connection ant(base(kAnterior));
    const auto noAnterior = executar(ant, consultas, [](const std::string& s) { return s; });
    db::Connection atual(base(kAtual));
    const auto noAtual = executar(atual, consultas, [](const std::string& s) { return trocaAno(s, "2024", "2025"); });
    for (const char* nome : {" Empenho", " Liquidacao", " EstornoLiquidacao", " PessoaAM", " LeiAto", " CadastroSecretario",
                             " ResponsavelModulo", " PublicacaoOrgaoOficial", " SituacaoConvenio",
                             " AvaliacaoAcaoAno (valores liquidados)", " ProjecaoReceita", " FonteReceita",
                             " PlanoRecOrcamentaria", " PlanoDespOrcamentaria", " ProjetoAtividade", " MetasAnuaisLDO",
                             " RiscosFiscaisLDO", " ContaBancaria_MSG (contas)", " SaldoMensalExtratoBancario (concilia)",
                             " ATUALIZA_CONCILIACAO (CONCILIA_PR)", " EstoqueCombustivel (BALANCETE_COMPRAS)",
                             " ATUALIZA_VIEWLIQ_ORDCRON", " ATUALIZA_AUTORIZADOR", " InscricaoRAP",
                             " CadastroSecretario_MSG"})
        EXPECT_TRUE(noAtual.count(nome)) << nome << " gave no row on the current year";
    // Every asset type in use has the court's detail code: the asset file goes out monthly and the
    // first quarter is clean, so the types check finds nothing.
    EXPECT_FALSE(noAtual.count(" Bem_MSGDETALHE"));
    EXPECT_TRUE(noAnterior.count(" Empenho"));
    EXPECT_TRUE(noAnterior.count(" PessoaAM"));
}
