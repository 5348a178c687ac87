// The sent marks of the six registers sent once, over a small fixture in a fresh accounting
// database: what each tab reads, the toggle, mark-all over the rows shown, the filters, and
// the save in one transaction that a concurrent change or a refusal of the database undoes
// whole, keeping the user's changes pending.
#include "envio/ControleEnvio.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace voral;
using envio::GravacaoRecusada;
using envio::TabelaEnvio;

namespace {

using Chaves = std::set<std::string>;

class DbControleEnvio : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        params_ = test::freshAccountingDatabase(std::string("envio-") + info->name() + ".fdb");
        con_ = std::make_unique<db::Connection>(params_);
        outra_ = std::make_unique<db::Connection>(params_);
        sql("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura')");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'Câmara')");

        const char* plano[][3] = {
            {"1.1.1.1.1.01.00", "CAIXA E EQUIVALENTES DE CAIXA", nullptr},
            {"1.1.1.1.1.02.00", "BANCOS CONTA MOVIMENTO", "S"},
            {"1.1.1.1.1.03.00", "APLICAÇÕES FINANCEIRAS", "N"},
            {"1.1.2.1.1.01.00", "CRÉDITOS TRIBUTÁRIOS", ""},
            {"1.2.1.1.1.01.00", "CAIXA D'ÁGUA DO PARQUE", "S"},
            {"2.1.1.1.1.01.00", "PESSOAL A PAGAR", nullptr},
            {"2.1.3.1.1.01.00", "FORNECEDORES", "S"},
            {"3.1.1.1.1.01.00", "REMUNERAÇÃO A PESSOAL", "S"},
            {"4.1.1.1.1.01.00", "IMPOSTOS", "N"},
            {"5.2.2.1.1.01.00", "DOTAÇÃO INICIAL", nullptr},
        };
        for (const auto& p : plano)
            sql("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESCRITURACAO, IDENTIFICADOR_SUP_FINAN, ENVIADO_TCE) "
                "VALUES (?, ?, 'A', 'D', 'S', 'P', ?)",
                {p[0], p[1], flag(p[2])});

        sql("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, NOMRE, TIPO, VALIDO, ENVIADO_TCE) VALUES "
            "('1112.50.0.1.00.00.00.00', '1112.50.0.1.00.00.00.00', 'IPTU', 'A', 'S', 'S')");
        sql("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, NOMRE, TIPO, VALIDO, ENVIADO_TCE) VALUES "
            "('1112.53.0.1.00.00.00.00', '1112.53.0.1.00.00.00.00', 'ITBI', 'A', 'S', NULL)");
        sql("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, NOMRE, TIPO, VALIDO, ENVIADO_TCE) VALUES "
            "('1321.00.1.1.00.00.00.00', '1321.00.1.1.00.00.00.00', 'Remuneração de Depósitos', 'A', 'S', 'N')");
        sql("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, NOMRE, TIPO, VALIDO, ENVIADO_TCE) VALUES "
            "('1999.99.0.0.00.00.00.00', '1999.99.0.0.00.00.00.00', 'Receita Extinta', 'A', 'N', 'S')");

        sql("INSERT INTO TABPROJATIV (PROJATIV, NOME, ENVIADO_TCE) VALUES ('1001', 'Construção de Escola', NULL)");
        sql("INSERT INTO TABPROJATIV (PROJATIV, NOME, ENVIADO_TCE) VALUES ('2001', 'Manutenção da Saúde', 'S')");
        sql("INSERT INTO TABPROJATIV (PROJATIV, NOME, ENVIADO_TCE) VALUES ('2002', 'Manutenção da Educação', 'N')");

        const char* despesa[][2] = {
            {"3.3.90.30.00.00", "Material de Consumo"},   {"3.3.90.39.00.00", "Outros Serviços de Terceiros"},
            {"3.1.90.11.00.00", "Vencimentos"},           {"4.4.90.52.00.00", "Equipamentos"},
            {"3.3.50.43.00.00", "Subvenções Sociais"},    {"3.3.9", "Incompleta"},
        };
        for (const auto& d : despesa)
            sql("INSERT INTO TABCATEC_SUB (CATECSUB, NOME, TIPO_CAT, VALIDO, ENVIADO_TCE) VALUES (?, ?, 'A', 'S', 'S')",
                {d[0], d[1]});
        sql("INSERT INTO TABCATEC_SUB (CATECSUB, NOME, TIPO_CAT, VALIDO, ENVIADO_TCE) VALUES ('3.3.90.93.00.00', "
            "'Inválida', 'A', 'N', 'S')");

        sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (990100, 'Ótica Central', 1, '11.222.333/0001-81')");
        sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (990101, 'João da Silva', 2, '529.982.247-25')");
        sql("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, UF, CODCIDADE, SEQ_ORDCRO, ENVIADO_TCE) VALUES "
            "(990100, '001', '0612-3', '55.555-5', 'PR', '4125209', 7, 'S')");
        sql("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, UF, CODCIDADE, SEQ_ORDCRO, ENVIADO_TCE) VALUES "
            "(990101, '104', '0001', '123-4', 'SP', '3550308', NULL, NULL)");

        // Open, open in another entity, closed the day before the exercise, closed on its first
        // day, and two cash accounts.
        conta("1001", 1, "111201", db::Value());
        conta("1002", 2, "111202", db::Value());
        conta("1003", 1, "111203", db::Date{2024, 12, 31});
        conta("1004", 1, "111204", db::Date{2025, 1, 1});
        conta("1005", 1, "311101", db::Value());
        conta("1006", 1, "311401", db::Value());
    }

    static db::Value flag(const char* f) { return f ? db::Value(f) : db::Value(); }
    void sql(const std::string& s, const std::vector<db::Value>& p = {}) { con_->executeCommitted(s, p); }
    void conta(const char* conta, int empresa, const char* balco, const db::Value& encerra) {
        sql("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, RECUR, DTLAN, BALCO, DATA_ENCERRA, EMPRESA, ENVIADO_TCE) "
            "VALUES (?, '001', '0612-3', ?, 'Conta ' || ?, '2019-05-02 10:30:00', ?, ?, ?, 'S')",
            {conta, std::string("CC-") + conta, conta, balco, encerra, empresa});
    }
    // A value as another workstation reads it: only what was committed.
    db::Value naBase(const std::string& consulta, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = outra_->begin();
        db::Value v = tr.queryValue(consulta, p);
        tr.commit();
        return v;
    }
    std::unique_ptr<TabelaEnvio> abrir(const char* nome) {
        const auto* reg = envio::registroPorNome(nome);
        EXPECT_NE(reg, nullptr) << nome;
        auto t = std::make_unique<TabelaEnvio>(*con_, *reg);
        t->Abrir();
        return t;
    }
    static Chaves mostradas(TabelaEnvio& t) {
        Chaves r;
        for (t.Cds().first(); !t.Cds().eof(); t.Cds().next()) r.insert(t.ChaveAtual());
        return r;
    }
    static std::string flagAtual(TabelaEnvio& t) {
        const db::Value v = t.Cds().field("ENVIADO_TCE");
        return v.isNull() ? "(nulo)" : v.asString();
    }

    db::ConnectionParams params_;
    std::unique_ptr<db::Connection> con_, outra_;
};

} // namespace

// Each tab reads its rows (the valid ones, the accounts still open in the exercise), and a
// toggled flag is written to its own table and row only.
TEST_F(DbControleEnvio, EveryTabReadsItsRowsAndSavesAToggledFlagToItsRow) {
    struct Caso {
        const char* registro;
        Chaves chaves;
        const char* alternar;
        const char* consulta; // the flag of the toggled row, with its key bound
        std::vector<db::Value> chave;
        const char* esperado;
        const char* outras; // flags of the other rows, which no save touched
        std::int64_t outrasEsperado;
    };
    const Caso casos[] = {
        {"plano",
         {"1.1.1.1.1.01.00", "1.1.1.1.1.02.00", "1.1.1.1.1.03.00", "1.1.2.1.1.01.00", "1.2.1.1.1.01.00",
          "2.1.1.1.1.01.00", "2.1.3.1.1.01.00", "3.1.1.1.1.01.00", "4.1.1.1.1.01.00", "5.2.2.1.1.01.00"},
         "1.1.1.1.1.02.00", "SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = ?", {"1.1.1.1.1.02.00"}, "N",
         "SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE = 'S'", 3},
        {"receita",
         {"1112.50.0.1.00.00.00.00", "1112.53.0.1.00.00.00.00", "1321.00.1.1.00.00.00.00"},
         "1112.53.0.1.00.00.00.00", "SELECT ENVIADO_TCE FROM RECTAB WHERE CODRE = ?", {"1112.53.0.1.00.00.00.00"}, "S",
         "SELECT COUNT(*) FROM RECTAB WHERE ENVIADO_TCE = 'S'", 3},
        {"projativ", {"1001", "2001", "2002"}, "2002", "SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = ?", {"2002"},
         "S", "SELECT COUNT(*) FROM TABPROJATIV WHERE ENVIADO_TCE IS NULL", 1},
        {"despesa",
         {"3.3.90.30.00.00", "3.3.90.39.00.00", "3.1.90.11.00.00", "4.4.90.52.00.00", "3.3.50.43.00.00", "3.3.9"},
         "4.4.90.52.00.00", "SELECT ENVIADO_TCE FROM TABCATEC_SUB WHERE CATECSUB = ?", {"4.4.90.52.00.00"}, "N",
         "SELECT COUNT(*) FROM TABCATEC_SUB WHERE ENVIADO_TCE = 'S'", 6},
        {"contacredor", {"990100:001:0612-3:55.555-5", "990101:104:0001:123-4"}, "990101:104:0001:123-4",
         "SELECT ENVIADO_TCE FROM DESFOR_BANCO WHERE CODIF = ?", {990101}, "S",
         "SELECT COUNT(*) FROM DESFOR_BANCO WHERE ENVIADO_TCE = 'S'", 2},
        {"contabancaria", {"1001", "1002", "1004"}, "1004", "SELECT ENVIADO_TCE FROM DESCON WHERE CONTA = ?", {"1004"}, "N",
         "SELECT COUNT(*) FROM DESCON WHERE ENVIADO_TCE = 'S'", 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        auto t = abrir(c.registro);
        EXPECT_EQ(mostradas(*t), c.chaves);
        ASSERT_TRUE(t->IrParaChave(c.alternar));
        EXPECT_FALSE(t->Pendente());
        t->Alternar();
        EXPECT_TRUE(t->Pendente());
        EXPECT_EQ(t->Gravar(), 1);
        EXPECT_FALSE(t->Pendente());
        EXPECT_EQ(naBase(c.consulta, c.chave).asString(), c.esperado);
        EXPECT_EQ(naBase(c.outras).asInt(), c.outrasEsperado);
        // Read again, the row shows what was saved.
        t->Abrir();
        ASSERT_TRUE(t->IrParaChave(c.alternar));
        EXPECT_EQ(flagAtual(*t), c.esperado);
    }
}

TEST_F(DbControleEnvio, ToggleGoesFromNullToSThenNThenS) {
    auto t = abrir("projativ");
    ASSERT_TRUE(t->IrParaChave("1001"));
    EXPECT_EQ(flagAtual(*t), "(nulo)");
    for (const char* esperado : {"S", "N", "S"}) {
        t->Alternar();
        EXPECT_EQ(flagAtual(*t), esperado);
    }
    // An empty flag is not sent either: it becomes 'S'.
    auto p = abrir("plano");
    ASSERT_TRUE(p->IrParaChave("1.1.2.1.1.01.00"));
    p->Alternar();
    EXPECT_EQ(flagAtual(*p), "S");

    // Toggled back to what was read: nothing to write.
    ASSERT_TRUE(t->IrParaChave("2001"));
    t->Alternar();
    t->Alternar();
    ASSERT_TRUE(t->IrParaChave("1001"));
    EXPECT_EQ(t->Gravar(), 1);
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '1001'").asString(), "S");
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM TABPROJATIV WHERE PROJATIV = '2001'").asString(), "S");
}

TEST_F(DbControleEnvio, MarkAllChangesOnlyTheRowsShown) {
    auto t = abrir("plano");
    t->Filtrar("", "1.1.1");
    ASSERT_EQ(t->Cds().recordCount(), 3);
    std::vector<std::string> passos;
    const int n = t->MarcarTodos(false, [&](const std::string& op, const std::string& msg, long total, const std::string& t2) {
        passos.push_back(op + (op == "CRIAR" ? ":" + msg + ":" + t2 : op == "TOTAL" ? ":" + std::to_string(total) : ""));
    });
    EXPECT_EQ(n, 3);
    EXPECT_EQ(passos, (std::vector<std::string>{"CRIAR:Marcando/Desmarcando Registros.:Aguarde!", "TOTAL:3", "INC", "INC",
                                                "INC", "DESTRUIR"}));
    passos.clear();
    t->Gravar([&](const std::string& op, const std::string& msg, long total, const std::string& t2) {
        passos.push_back(op + (op == "CRIAR" ? ":" + msg + ":" + t2 : op == "TOTAL" ? ":" + std::to_string(total) : ""));
    });
    // Two of the three rows changed: the one already 'N' is not in the log.
    EXPECT_EQ(passos, (std::vector<std::string>{"CRIAR:Gravando as alterações.:Aguarde!", "TOTAL:2", "INC", "INC",
                                                "DESTRUIR"}));
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO STARTING WITH '1.1.1' AND ENVIADO_TCE = 'N'").asInt(), 3);
    // The seven rows not shown keep their flags: three 'S', two null, one 'N' and one empty.
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE = 'S'").asInt(), 3);
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE = 'N'").asInt(), 4);
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE IS NULL").asInt(), 2);
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE = ''").asInt(), 1);

    // Marking again, with the filter gone, sets every row.
    t->Filtrar("", "");
    EXPECT_EQ(t->MarcarTodos(true), 10);
    t->Gravar();
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE = 'S'").asInt(), 10);
    // An empty view: nothing happens.
    t->Filtrar("NÃO EXISTE", "");
    EXPECT_EQ(t->MarcarTodos(false), 0);
    EXPECT_FALSE(t->Pendente());
}

TEST_F(DbControleEnvio, FiltersIgnoreCaseAndAccentsAndTakeAnyTextLiterally) {
    struct Caso {
        const char* registro;
        const char* nome;
        const char* codigo;
        Chaves chaves;
    };
    const Caso casos[] = {
        // The name box matches anywhere, blind to case and accents.
        {"plano", "caixa", "", {"1.1.1.1.1.01.00", "1.2.1.1.1.01.00"}},
        {"plano", "aplicacoes", "", {"1.1.1.1.1.03.00"}},
        {"plano", "REMUNERACAO", "", {"3.1.1.1.1.01.00"}},
        // A quote is a character like any other.
        {"plano", "D'AGUA", "", {"1.2.1.1.1.01.00"}},
        {"plano", "'", "", {"1.2.1.1.1.01.00"}},
        {"plano", "' OR 1=1 --", "", {}},
        // The code box matches a prefix; both boxes must match.
        {"plano", "", "2.1", {"2.1.1.1.1.01.00", "2.1.3.1.1.01.00"}},
        {"plano", "caixa", "1.1", {"1.1.1.1.1.01.00"}},
        {"plano", "   ", "   ", {"1.1.1.1.1.01.00", "1.1.1.1.1.02.00", "1.1.1.1.1.03.00", "1.1.2.1.1.01.00", "1.2.1.1.1.01.00",
                                 "2.1.1.1.1.01.00", "2.1.3.1.1.01.00", "3.1.1.1.1.01.00", "4.1.1.1.1.01.00", "5.2.2.1.1.01.00"}},
        {"receita", "remuneração", "", {"1321.00.1.1.00.00.00.00"}},
        {"receita", "", "1112", {"1112.50.0.1.00.00.00.00", "1112.53.0.1.00.00.00.00"}},
        {"projativ", "manutencao da", "", {"2001", "2002"}},
        {"projativ", "", "1", {"1001"}},
        // The expense category: blanks of the mask are one character each.
        {"despesa", "", "3.3.90.  .  ", {"3.3.90.30.00.00", "3.3.90.39.00.00"}},
        {"despesa", "", "3. .  .  .  ", {"3.3.90.30.00.00", "3.3.90.39.00.00", "3.1.90.11.00.00", "3.3.50.43.00.00"}},
        {"despesa", "", "3.3.  .3 .  ", {"3.3.90.30.00.00", "3.3.90.39.00.00"}},
        {"despesa", "", " . .  .  .  ", {"3.3.90.30.00.00", "3.3.90.39.00.00", "3.1.90.11.00.00", "4.4.90.52.00.00",
                                          "3.3.50.43.00.00", "3.3.9"}},
        {"despesa", "", ". .  .  .", {"3.3.90.30.00.00", "3.3.90.39.00.00", "3.1.90.11.00.00", "4.4.90.52.00.00",
                                       "3.3.50.43.00.00", "3.3.9"}},
        {"despesa", "serviços", "3.3.90.  .  ", {"3.3.90.39.00.00"}},
        // The supplier code is a number: anything else shows no row.
        {"contacredor", "", "990100", {"990100:001:0612-3:55.555-5"}},
        {"contacredor", "", " 990101 ", {"990101:104:0001:123-4"}},
        {"contacredor", "", "99x", {}},
        {"contacredor", "", "990100 OR 1=1", {}},
        {"contacredor", "otica", "", {"990100:001:0612-3:55.555-5"}},
        // The reduced account is the whole account.
        {"contabancaria", "", "100", {}},
        {"contabancaria", "", "1002", {"1002"}},
        {"contabancaria", "cc-100", "", {"1001", "1002", "1004"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.registro) + " [" + c.nome + "] [" + c.codigo + "]");
        auto t = abrir(c.registro);
        t->Filtrar(c.nome, c.codigo);
        EXPECT_EQ(mostradas(*t), c.chaves);
    }
}

// The filter stays across a reload (the tab shown again, a cancel, a save).
TEST_F(DbControleEnvio, FilterAndEntityStayAcrossAReload) {
    auto t = abrir("contabancaria");
    t->FiltrarEntidade(2);
    EXPECT_EQ(mostradas(*t), Chaves{"1002"});
    t->Abrir();
    EXPECT_EQ(mostradas(*t), Chaves{"1002"});
    t->FiltrarEntidade(std::nullopt);
    t->Filtrar("", "1004");
    t->Cancelar();
    EXPECT_EQ(mostradas(*t), Chaves{"1004"});
}

// Another workstation changed a row after it was read: the save is refused as a whole, says
// which row, writes nothing, and leaves every change pending; a cancel shows the new data.
TEST_F(DbControleEnvio, AConcurrentChangeRefusesTheWholeSaveAndKeepsTheChanges) {
    auto t = abrir("receita");
    ASSERT_TRUE(t->IrParaChave("1112.53.0.1.00.00.00.00"));
    t->Alternar(); // null -> S
    ASSERT_TRUE(t->IrParaChave("1321.00.1.1.00.00.00.00"));
    t->Alternar(); // N -> S
    outra_->executeCommitted("UPDATE RECTAB SET NOMRE = 'Remuneração de Depósitos Bancários' WHERE CODRE = "
                             "'1321.00.1.1.00.00.00.00'");
    std::vector<std::string> passos;
    try {
        t->Gravar([&](const std::string& op, const std::string&, long, const std::string&) { passos.push_back(op); });
        FAIL() << "the save should have been refused";
    } catch (const GravacaoRecusada& e) {
        const std::string m = e.what();
        EXPECT_EQ(passos.empty() ? std::string() : passos.back(), "DESTRUIR") << "the wait window closes on a failure too";
        EXPECT_NE(m.find("Nenhuma alteração foi gravada"), std::string::npos) << m;
        EXPECT_NE(m.find("\"Plano de Receitas\" (Receita 1321.00.1.1.00.00.00.00)"), std::string::npos) << m;
        EXPECT_NE(m.find("alterado ou excluído por outro usuário"), std::string::npos) << m;
    }
    EXPECT_TRUE(naBase("SELECT ENVIADO_TCE FROM RECTAB WHERE CODRE = '1112.53.0.1.00.00.00.00'").isNull())
        << "the row written before the refused one was rolled back";
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM RECTAB WHERE CODRE = '1321.00.1.1.00.00.00.00'").asString(), "N");
    EXPECT_TRUE(t->Pendente());
    ASSERT_TRUE(t->IrParaChave("1112.53.0.1.00.00.00.00"));
    EXPECT_EQ(flagAtual(*t), "S");
    ASSERT_TRUE(t->IrParaChave("1321.00.1.1.00.00.00.00"));
    EXPECT_EQ(flagAtual(*t), "S");

    // A flag set meanwhile by a generation is a change too.
    outra_->executeCommitted("UPDATE RECTAB SET ENVIADO_TCE = 'S' WHERE CODRE = '1112.53.0.1.00.00.00.00'");
    EXPECT_THROW(t->Gravar(), GravacaoRecusada);

    t->Cancelar();
    EXPECT_FALSE(t->Pendente());
    ASSERT_TRUE(t->IrParaChave("1321.00.1.1.00.00.00.00"));
    EXPECT_EQ(t->Cds().field("NOMRE").asString(), "Remuneração de Depósitos Bancários");
    t->Alternar();
    EXPECT_EQ(t->Gravar(), 1);
    EXPECT_EQ(naBase("SELECT ENVIADO_TCE FROM RECTAB WHERE CODRE = '1321.00.1.1.00.00.00.00'").asString(), "S");
}

// The database refuses one row (a rule of its own): the rows written before it are undone,
// the message carries the database's reason, and the changes stay pending.
TEST_F(DbControleEnvio, ARowTheDatabaseRefusesUndoesTheRowsWrittenBeforeIt) {
    sql("CREATE EXCEPTION E_ENVIO_TESTE 'Categoria bloqueada pela contabilidade'");
    sql("CREATE TRIGGER TG_ENVIO_TESTE FOR TABCATEC_SUB BEFORE UPDATE AS BEGIN IF (NEW.CATECSUB = '3.1.90.11.00.00' "
        "AND NEW.ENVIADO_TCE = 'N') THEN EXCEPTION E_ENVIO_TESTE; END");
    auto t = abrir("despesa");
    ASSERT_TRUE(t->IrParaChave("3.3.90.30.00.00"));
    t->Alternar();
    ASSERT_TRUE(t->IrParaChave("3.1.90.11.00.00"));
    t->Alternar();
    try {
        t->Gravar();
        FAIL() << "the save should have been refused";
    } catch (const GravacaoRecusada& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Categoria Econômica 3.1.90.11.00.00"), std::string::npos) << m;
        EXPECT_NE(m.find("Categoria bloqueada pela contabilidade"), std::string::npos) << m;
        EXPECT_TRUE(e.causa());
    }
    EXPECT_EQ(naBase("SELECT COUNT(*) FROM TABCATEC_SUB WHERE ENVIADO_TCE = 'N'").asInt(), 0);
    EXPECT_TRUE(t->Pendente());
    ASSERT_TRUE(t->IrParaChave("3.3.90.30.00.00"));
    EXPECT_EQ(flagAtual(*t), "N");
}

// The creditor-account tab writes DESFOR_BANCO's flag and court number only, finding the row
// by supplier, bank, agency and account: the supplier's columns are never written, and a
// change of another column meanwhile does not stop the save; a change of the court number
// meanwhile does.
TEST_F(DbControleEnvio, CreditorAccountsWriteOnlyTheFlagAndTheCourtNumber) {
    auto t = abrir("contacredor");
    ASSERT_TRUE(t->IrParaChave("990101:104:0001:123-4"));
    EXPECT_EQ(t->Cds().field("TIPODOC").asString().substr(0, 3), "CPF");
    EXPECT_EQ(t->Cds().field("IBGE").asString(), "50308");
    t->Alternar();
    t->DefinirSeq(" 42 ");
    // Whatever the dataset holds in the read-only columns stays out of the database.
    t->Cds().edit();
    t->Cds().setField("UF", "XX");
    t->Cds().setField("NOME", "Nome trocado");
    t->Cds().setField("CNPJCREDOR", "000");
    t->Cds().post();
    EXPECT_THROW(t->DefinirSeq("4a"), envio::ValorInvalido);
    EXPECT_THROW(t->DefinirSeq("-3"), envio::ValorInvalido);
    EXPECT_EQ(t->Cds().field("SEQ_ORDCRO").asInt(), 42) << "a refused number changes nothing";
    outra_->executeCommitted("UPDATE DESFOR_BANCO SET UF = 'RJ' WHERE CODIF = 990101");

    EXPECT_EQ(t->Gravar(), 1);
    db::Transaction tr = outra_->begin();
    const auto linha =
        tr.queryRow("SELECT ENVIADO_TCE, SEQ_ORDCRO, UF FROM DESFOR_BANCO WHERE CODIF = 990101");
    EXPECT_EQ(linha.at(0).asString(), "S");
    EXPECT_EQ(linha.at(1).asInt(), 42);
    EXPECT_EQ(linha.at(2).asString(), "RJ");
    EXPECT_EQ(tr.queryValue("SELECT NOME FROM DESFOR WHERE CODIF = 990101").asString(), "João da Silva");
    EXPECT_EQ(tr.queryValue("SELECT INSMF FROM DESFOR WHERE CODIF = 990101").asString(), "529.982.247-25");
    tr.commit();

    // A court number cleared in the grid is written as null.
    auto u = abrir("contacredor");
    ASSERT_TRUE(u->IrParaChave("990100:001:0612-3:55.555-5"));
    u->DefinirSeq("");
    outra_->executeCommitted("UPDATE DESFOR_BANCO SET SEQ_ORDCRO = 8 WHERE CODIF = 990100");
    EXPECT_THROW(u->Gravar(), GravacaoRecusada) << "numbered meanwhile by a generation";
    u->Cancelar();
    ASSERT_TRUE(u->IrParaChave("990100:001:0612-3:55.555-5"));
    u->DefinirSeq("");
    EXPECT_EQ(u->Gravar(), 1);
    EXPECT_TRUE(naBase("SELECT SEQ_ORDCRO FROM DESFOR_BANCO WHERE CODIF = 990100").isNull());
}
