// The daily package, run by its engine on private copies of the demo installation. Expected
// lines are written from the layout's field tables: each field followed by "|", CR LF,
// Windows-1252.
#include "daily/DmEmpenhosWeb.h"
#include "daily/GeradoresDiarios.h"
#include "generation/LogGeracao.h"
#include "generation/RemessaMensal.h"
#include "generation/Selecao.h"
#include "shell/BaseDados.h"
#include "support/Arquivos.h"
#include "support/Demo.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace voral;
using namespace voral::daily;
namespace fs = std::filesystem;
using test::ler;
using test::linhas;
using test::separar;

namespace {

db::Date dia(int a, int m, int d) { return db::Date{a, m, d}; }

std::set<std::string> todos() {
    std::set<std::string> r;
    for (const auto& m : modulosDiarios())
        for (const auto& a : m.arquivos) r.insert(a.arquivo);
    return r;
}

// Field `n` (1-based) of every line of a file.
std::vector<std::string> campo(const std::string& bytes, std::size_t n) {
    std::vector<std::string> r;
    for (const auto& l : separar(bytes)) {
        std::vector<std::string> f;
        std::size_t i = 0;
        for (std::size_t j; (j = l.find('|', i)) != std::string::npos; i = j + 1) f.push_back(l.substr(i, j - i));
        r.push_back(n <= f.size() ? f[n - 1] : "<sem campo>");
    }
    return r;
}

class DbDiario : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        cfg_ = test::demoCopy("dia-" + nome);
        pastaBase_ = test::tempDir() + "dia-saida-" + nome + "/";
        fs::remove_all(pastaBase_);
        dm_ = std::make_unique<shell::TDM>(port_, cfg_);
        dm_->DataModuleCreate();
        tce_ = std::make_unique<validation::TDM_TCE>(*dm_);
        tce_->MEXER = "2025";
        dia_ = std::make_unique<TDmEmpenhosWeb>(*dm_, *tce_, port_);
    }

    void sql(const std::string& s, const std::vector<db::Value>& p = {}) { dm_->Conexao().executeCommitted(s, p); }
    db::Value valor(const std::string& s, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = dm_->Conexao().begin();
        db::Value v = tr.queryValue(s, p);
        tr.commit();
        return v;
    }

    ResultadoDiario gerar(db::Date ini, db::Date fim, std::set<std::string> arquivos, bool reenvio = false,
                          const std::string& entidade = "001") {
        OpcoesDiario o;
        o.entidade = entidade;
        o.ini = ini;
        o.fim = fim;
        o.pasta = pastaBase_ + std::to_string(++execucoes_);
        pasta_ = o.pasta + "/";
        o.reenvio = reenvio;
        o.arquivos = std::move(arquivos);
        return dia_->_Gerar(o);
    }
    std::string arquivo(const std::string& nome) const { return ler(pasta_ + nome + ".txt"); }
    bool existe(const std::string& nome) const { return fs::exists(pasta_ + nome + ".txt"); }
    std::vector<std::pair<int, std::string>> modulos() {
        std::vector<std::pair<int, std::string>> r;
        auto& l = dia_->CdsLista;
        for (l.first(); !l.eof(); l.next())
            r.emplace_back(static_cast<int>(l.field("STATUS").asInt()), l.field("DESCRICAO").asString());
        return r;
    }
    // What is in the output folder besides the files (a working folder left behind).
    std::vector<std::string> sobras() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(pasta_))
            if (e.path().extension() != ".txt") r.push_back(e.path().filename().string());
        return r;
    }
    int naoEnviados(const std::string& tabela) {
        return static_cast<int>(
            valor("SELECT COUNT(*) FROM " + tabela + " WHERE COALESCE(ENVIADO_TCE,'N') <> 'S'").asInt());
    }

    // A bidding of an entity (EMPRESA 1 is 1234567, the executive; 2 is 1234568).
    struct Lic {
        int numlic, numpro, empresa;
        std::string licit;
        db::Date datae;
        db::Value dtenv, discr7, execucao, obra, registro, chamada, processo;
        std::string enviotce = "00";
        std::string valor = "100.00";
    };
    void licitacao(const Lic& l) {
        sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, LICIT, DATAE, DTENV, COMP, DISCR, DISCR7, VALOR, "
            "PROCESSO, REGISTROPRECO, EXECUCAO_OBRA, OBRA, CHAMADAPUB, ENVIOTCE, EMPRESA) VALUES "
            "(?,?,?,'2025','XX',?,?,?,'3',?,?,?,?,?,?,?,?,?,?)",
            {l.numlic, std::to_string(l.numpro) + "/25", l.numpro, l.licit, l.datae, l.dtenv, "Objeto " + std::to_string(l.numpro),
             l.discr7, *db::Decimal::parse(l.valor), l.processo, l.registro, l.execucao, l.obra, l.chamada, l.enviotce,
             l.empresa});
    }
    void item(int numlic, int item, const db::Value& lote) {
        sql("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (?,?,?)", {numlic, item, lote});
    }
    void ato(int codigo, const db::Value& lei, int tipo, int escopo, const db::Value& anoLei, const db::Value& dtLei) {
        sql("INSERT INTO PR_LEIATO (CODIGO, KOVA_CODIGO, KOVA_LEIATO, TB, TIPO_COD, ESCOPO_COD, ANOLEI, DTLEI, ANOINICIAL, "
            "EXCLUIDO_SIMAM, ENVIADO_TCE) VALUES (?,?,?,'CAD_LEISDIVERSAS',?,?,?,?,'2025','N','N')",
            {codigo, codigo, lei, tipo, escopo, anoLei, dtLei});
    }

    shell::RecordingMessagePort port_;
    shell::ConfigKova cfg_;
    std::unique_ptr<shell::TDM> dm_;
    std::unique_ptr<validation::TDM_TCE> tce_;
    std::unique_ptr<TDmEmpenhosWeb> dia_;
    std::string pastaBase_, pasta_;
    int execucoes_ = 0;
};

// A week of March of the demo: every file of the package, each with lines where the demo has
// data, a clean run whose marks are kept (the registers go once).
TEST_F(DbDiario, AWeekOfMarchOfTheDemoWritesEveryFile) {
    const ResultadoDiario r = gerar(dia(2025, 3, 10), dia(2025, 3, 14), todos());
    ASSERT_EQ(r.situacao, SituacaoDiario::Sucesso) << r.mensagem;
    EXPECT_TRUE(r.marcasGravadas);
    for (const auto& a : todos()) EXPECT_EQ(existe(a), a != "ConsolidacaoLOA") << a;
    for (const char* a : {"PessoaAM", "LeiAto", "FonteReceita", "ProgramaLOA", "ProjetoAtividade", "PlanoDespOrcamentaria",
                          "PrevisaoInicialDespesa", "Empenho", "DetalheEmpenho", "NumeroLicitacao", "Licitacao"})
        EXPECT_FALSE(arquivo(a).empty()) << a;
    // The commitments of the five days, all of them of the exercise.
    for (const auto& d : campo(arquivo("DetalheEmpenho"), 5)) {
        EXPECT_GE(d, "2025-03-10");
        EXPECT_LE(d, "2025-03-14");
    }
    auto e = campo(arquivo("Empenho"), 2), de = campo(arquivo("DetalheEmpenho"), 2);
    std::sort(de.begin(), de.end());
    EXPECT_EQ(e, de);
    EXPECT_EQ(modulos(), (std::vector<std::pair<int, std::string>>{{1, "Tabelas Cadastrais"},
                                                                    {1, "Módulo Planejamento"},
                                                                    {1, "Módulo Contábil"},
                                                                    {1, "Módulo Licitação"}}));
    EXPECT_TRUE(sobras().empty());
    EXPECT_EQ(port_.shown.back().text, kMsgSucesso);
    for (const char* t : {"PR_LEIATO", "VINCODIGO", "TABCATEC_SUB"}) EXPECT_GT(valor(std::string("SELECT COUNT(*) FROM ") + t + " WHERE ENVIADO_TCE = 'S'").asInt(), 0) << t;

    // The next day's package carries no register already sent.
    gerar(dia(2025, 3, 17), dia(2025, 3, 17), {"LeiAto", "FonteReceita", "ProjetoAtividade", "PlanoDespOrcamentaria"});
    for (const char* a : {"LeiAto", "FonteReceita", "ProjetoAtividade", "PlanoDespOrcamentaria"})
        EXPECT_EQ(arquivo(a), "") << a;
}

// The two files of the daily package only, from their field tables.
TEST_F(DbDiario, BiddingFilesFollowTheirFieldTables) {
    // November has no bidding of the demo; these are the period's.
    licitacao({101, 31, 1, "PREGÃO PRESENCIAL", dia(2025, 11, 10), dia(2025, 11, 24), "Menor Preco por lote", 8, "N", "S",
               "N", "45/2025"});
    item(101, 1, "L1");
    item(101, 2, db::Value());
    licitacao({102, 32, 1, "CONCORRÊNCIA", dia(2025, 11, 11), db::Value(), "menor preco global", db::Value(), "S", "N", "S",
               "77"});
    item(102, 1, db::Value());
    licitacao({103, 33, 1, "DISPENSA DE LICITAÇÃO", dia(2025, 11, 14), dia(2025, 11, 14), "MENOR PRECO", 10, "N",
               db::Value(), db::Value(), db::Value()});
    licitacao({104, 34, 1, "TOMADA DE PREÇOS", dia(2025, 11, 12), dia(2025, 11, 20), "TECNICA E PRECO", 5, "N", "N", "N",
               "9/2024"});
    // Outside the period, and another entity's bidding inside it.
    licitacao({105, 35, 1, "CONVITE", dia(2025, 11, 15), db::Value(), "MELHOR TECNICA", 1, "S", "N", "N", "1/2025"});
    licitacao({106, 36, 2, "CONVITE", dia(2025, 11, 12), db::Value(), "MELHOR TECNICA", 1, "S", "N", "N", "1/2025"});

    gerar(dia(2025, 11, 10), dia(2025, 11, 14), {"NumeroLicitacao", "Licitacao"});
    // Modality, year, number.
    EXPECT_EQ(arquivo("NumeroLicitacao"), linhas({"1234567|34|2025|2|1|", "1234567|32|2025|3|1|", "1234567|31|2025|6|1|",
                                                  "1234567|33|2025|7|1|"}));
    EXPECT_EQ(arquivo("Licitacao"),
              linhas({
                  // Technique and price; works 5 → class 1, its own regime; neither price record nor call.
                  "1234567|34|2025|2|2025-11-12|2025-11-20|6|1|5|Objeto 34|N||1|9|2024|0000000000100.00|",
                  // Lowest price with an item without lot; a work without its type (class -1, regime 1);
                  // a public call; process without year takes the exercise.
                  "1234567|32|2025|3|2025-11-11||2|-1|1|Objeto 32|N||3|77|2025|0000000000100.00|",
                  // Lowest price by lot (first item's lot); purchase 8 → class 3; price record.
                  "1234567|31|2025|6|2025-11-10|2025-11-24|1|3|8|Objeto 31|N||2|45|2025|0000000000100.00|",
                  // Lowest price without items → 8; type 10 → class 5; no process → 0.
                  "1234567|33|2025|7|2025-11-14|2025-11-14|8|5|10|Objeto 33|N||1|0|2025|0000000000100.00|",
              }));
    // Bidding 32 has no execution type: the record rule reports it and the module says so.
    EXPECT_EQ(modulos().back(), (std::pair<int, std::string>{2, "Módulo Licitação"}));
    ASSERT_TRUE(validation::CarregarLogModulo(*tce_, "LIC"));
    EXPECT_FALSE(tce_->CdsLogErros().isEmpty());
}

// The biddings configured for re-sending in the month of the start date: with the normal
// package beside the period's, with the re-send package alone; never another entity's.
TEST_F(DbDiario, ResentBiddingsWithAndWithoutConfiguration) {
    licitacao({101, 31, 1, "CONVITE", dia(2025, 11, 10), dia(2025, 11, 20), "MELHOR TECNICA", 8, "N", "N", "N", "1/2025"});
    // Configured for November, dated in October: entity 1's and entity 2's.
    licitacao({102, 32, 1, "CONVITE", dia(2025, 10, 20), dia(2025, 11, 20), "MELHOR TECNICA", 8, "N", "N", "N", "2/2025", "11"});
    licitacao({103, 33, 2, "CONVITE", dia(2025, 10, 21), dia(2025, 11, 20), "MELHOR TECNICA", 8, "N", "N", "N", "3/2025", "11"});
    // Entity 2's bidding of the period.
    licitacao({104, 34, 2, "CONVITE", dia(2025, 11, 11), dia(2025, 11, 20), "MELHOR TECNICA", 8, "N", "N", "N", "4/2025"});

    struct Caso {
        bool reenvio;
        std::string entidade;
        std::vector<std::string> numeros; // field 2 of NumeroLicitacao
        std::vector<std::pair<int, std::string>> modulos;
    };
    const std::vector<std::pair<int, std::string>> quatro = {
        {3, "Tabelas Cadastrais"}, {3, "Módulo Planejamento"}, {1, "Módulo Contábil"}, {1, "Módulo Licitação"}};
    const Caso casos[] = {
        {false, "001", {"31", "32"}, quatro},
        {true, "001", {"32"}, {{1, "Módulo Licitação"}}},
        {false, "002", {"33", "34"}, quatro},
        {true, "002", {"33"}, {{1, "Módulo Licitação"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.reenvio ? "reenvio " : "normal ") + c.entidade);
        // Ticked boxes of the other modules are ignored by the re-send package.
        const auto r = gerar(dia(2025, 11, 10), dia(2025, 11, 14), {"NumeroLicitacao", "Licitacao", "Empenho"}, c.reenvio,
                             c.entidade);
        EXPECT_EQ(r.situacao, SituacaoDiario::Sucesso) << r.mensagem;
        std::vector<std::string> n = campo(arquivo("NumeroLicitacao"), 2);
        EXPECT_EQ(n, c.numeros);
        EXPECT_EQ(campo(arquivo("Licitacao"), 2), c.numeros);
        EXPECT_EQ(modulos(), c.modulos);
        EXPECT_EQ(existe("Empenho"), !c.reenvio);
    }

    // Re-sending a month without configured biddings: the message, and nothing at all.
    port_.shown.clear();
    const auto r = gerar(dia(2025, 12, 1), dia(2025, 12, 5), {"NumeroLicitacao", "Licitacao", "DescarteLicitacao"}, true);
    EXPECT_EQ(r.situacao, SituacaoDiario::Recusada);
    ASSERT_EQ(port_.shown.size(), 1u);
    EXPECT_EQ(port_.shown[0].text, kMsgSemLicitacao);
    EXPECT_TRUE(modulos().empty());
    EXPECT_FALSE(fs::exists(pasta_));
}

// The daily LeiAto: the acts not yet sent, the number of an act of type 304 in field 9 only,
// and the executive entity in field 3 (empty when no entity is of type 1).
TEST_F(DbDiario, LeiAtoWritesType304ApartAndTheExecutive) {
    sql("DELETE FROM PR_PUBLICACAO_ORGAO_OFICIAL");
    sql("DELETE FROM PR_LEIATO");
    ato(501, "12", 304, 19, 2025, dia(2025, 2, 3));
    ato(502, "7", 103, 3, 2024, dia(2024, 12, 20));
    ato(503, "9", 304, 19, 2025, dia(2025, 2, 4));
    sql("UPDATE PR_LEIATO SET ENVIADO_TCE = 'S' WHERE CODIGO = 503");

    struct Caso {
        std::string tipoDaExecutiva;
        std::string executiva;
    };
    for (const Caso& c : {Caso{"1", "1234567"}, Caso{"2", ""}}) {
        SCOPED_TRACE(c.tipoDaExecutiva);
        sql("UPDATE TABEMPRESA SET TIPO = ? WHERE EMPRESA = 1", {c.tipoDaExecutiva});
        sql("UPDATE PR_LEIATO SET ENVIADO_TCE = 'N' WHERE CODIGO <> 503");
        // Any days: the acts go whatever their date.
        gerar(dia(2025, 2, 1), dia(2025, 2, 28), {"LeiAto", "LeiCreditoAdicional"});
        EXPECT_EQ(arquivo("LeiAto"), linhas({"1234567|501|" + c.executiva + "|304|19||||12|2025|",
                                             "1234567|502|" + c.executiva + "|103|3|7|2024|2024-12-20||2025|"}));
        // The laws of the additional credits of February carry the executive too.
        const auto executivas = campo(arquivo("LeiCreditoAdicional"), 3);
        ASSERT_FALSE(executivas.empty());
        for (const auto& e : executivas) EXPECT_EQ(e, c.executiva);
    }
}

// The period: the days from the start to the end, both included, for the commitments; the
// files of January only when the package starts (or, for the consolidation, ends) in January.
TEST_F(DbDiario, PeriodSelectsItsDaysAndTheFilesOfJanuary) {
    sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (99001, 'Fornecedor do dia', 1, '11.222.333/0001-81')");
    sql("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, COMPFR_STN, "
        "EXTRA, VINGRUPO, VINCODIGO) VALUES (99901, 1, '01', '02', '01', '04', '122', '0002', '2001', '1000', 'N', '001', "
        "'000')");
    int n = 9001;
    for (const db::Date d : {dia(2025, 3, 14), dia(2025, 3, 15), dia(2025, 3, 20), dia(2025, 3, 21)}) {
        sql("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, SATUA, TPEM, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
            "DESDOBRO, SUBDESDOBRO, CODIF, VINGRUPO, VINCODIGO, PRODU) VALUES (?,99901,?,?,?,0,'OR','3','3','90','30','00',"
            "'00',99001,'001','000','Material')",
            {n + 90000, n, d, *db::Decimal::parse("1500.25")});
        ++n;
    }
    const std::set<std::string> arquivos = {"Empenho", "DetalheEmpenho", "Orgao", "Unidade", "ConsolidacaoLOA", "DescarteLicitacao",
                                            "AutorizacaoCreditoAdicional", "ExclusaoCreditoAdicional", "FonteReceita",
                                            "ProjetoAtividade", "PlanoDespOrcamentaria", "LeiAto"};
    gerar(dia(2025, 3, 15), dia(2025, 3, 20), arquivos);
    const auto empenhos = campo(arquivo("Empenho"), 2);
    EXPECT_EQ(std::count(empenhos.begin(), empenhos.end(), "000009001"), 0);
    EXPECT_EQ(std::count(empenhos.begin(), empenhos.end(), "000009004"), 0);
    const std::string texto = arquivo("Empenho");
    EXPECT_NE(texto.find("1234567|000009002|2025|1234567|0000000001500.25|\r\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("1234567|000009003|2025|1234567|0000000001500.25|\r\n"), std::string::npos) << texto;
    // The same commitments, by date instead of by number.
    auto detalhes = campo(arquivo("DetalheEmpenho"), 2), porNumero = empenhos;
    std::sort(detalhes.begin(), detalhes.end());
    std::sort(porNumero.begin(), porNumero.end());
    EXPECT_EQ(detalhes, porNumero);
    for (const auto& d : campo(arquivo("DetalheEmpenho"), 5)) {
        EXPECT_GE(d, "2025-03-15");
        EXPECT_LE(d, "2025-03-20");
    }
    for (const char* a : {"Orgao", "Unidade", "AutorizacaoCreditoAdicional", "ExclusaoCreditoAdicional", "DescarteLicitacao"}) {
        EXPECT_TRUE(existe(a)) << a;
        EXPECT_EQ(arquivo(a), "") << a;
    }
    EXPECT_FALSE(existe("ConsolidacaoLOA"));
    for (const char* a : {"FonteReceita", "ProjetoAtividade", "PlanoDespOrcamentaria", "LeiAto"})
        EXPECT_NE(arquivo(a), "") << a;

    // Starting in January: the bodies and units; the consolidation only when it ends there too.
    gerar(dia(2025, 1, 2), dia(2025, 2, 10), {"Orgao", "Unidade", "ConsolidacaoLOA", "DescarteLicitacao"});
    EXPECT_NE(arquivo("Orgao"), "");
    // The bidding of January given up (the monthly package sends it in January's).
    EXPECT_EQ(separar(arquivo("DescarteLicitacao")).size(), 1u);
    EXPECT_NE(arquivo("Unidade"), "");
    EXPECT_FALSE(existe("ConsolidacaoLOA"));
    gerar(dia(2025, 1, 2), dia(2025, 1, 31), {"ConsolidacaoLOA"});
    // The executive consolidates every entity: field 3 is the code of the row's entity.
    const auto entidades = campo(arquivo("ConsolidacaoLOA"), 3);
    EXPECT_NE(std::find(entidades.begin(), entidades.end(), "1234567"), entidades.end());
    EXPECT_NE(std::find(entidades.begin(), entidades.end(), "1234568"), entidades.end());
    for (const auto& e : campo(arquivo("ConsolidacaoLOA"), 1)) EXPECT_EQ(e, "1234567");
}

// A law that is not in the register leaves the field empty on its own line (never another
// line's law) and the module's log names it.
TEST_F(DbDiario, LookUpsThatMissLeaveTheirFieldEmpty) {
    sql("DELETE FROM PR_PUBLICACAO_ORGAO_OFICIAL");
    sql("DELETE FROM PR_LEIATO");
    const auto r = gerar(dia(2025, 1, 2), dia(2025, 1, 31), {"AutorizacaoCreditoAdicional", "ConsolidacaoLOA"});
    EXPECT_EQ(r.situacao, SituacaoDiario::ComErros);
    for (const char* a : {"AutorizacaoCreditoAdicional", "ConsolidacaoLOA"}) {
        const auto leis = campo(arquivo(a), 2);
        ASSERT_FALSE(leis.empty()) << a;
        for (const auto& l : leis) EXPECT_EQ(l, "") << a;
    }
    EXPECT_EQ(modulos().at(1), (std::pair<int, std::string>{2, "Módulo Planejamento"}));
    ASSERT_TRUE(validation::CarregarLogModulo(*tce_, "PLA"));
    std::set<std::string> arquivos;
    auto& log = tce_->CdsLogErros();
    for (log.first(); !log.eof(); log.next()) {
        EXPECT_NE(log.field("DESCRICAO").asString().find("não está no cadastro de Leis e Atos"), std::string::npos);
        arquivos.insert(log.field("ARQUIVO").asString());
    }
    EXPECT_EQ(arquivos, (std::set<std::string>{"AutorizacaoCreditoAdicional", "ConsolidacaoLOA"}));
}

// The marks of the registers are committed only by a clean, complete run, as the monthly
// remittance's; a daily run followed by a monthly one does not send an act twice.
TEST_F(DbDiario, SentMarksSurviveOnlyAGoodRun) {
    const int atos = naoEnviados("PR_LEIATO");
    ASSERT_GT(atos, 0);
    // A bidding without its execution type fails Licitacao: the acts written with it stay unsent.
    licitacao({101, 31, 1, "CONCORRÊNCIA", dia(2025, 11, 10), db::Value(), "MENOR PRECO", db::Value(), "S", "N", "N", "1/2025"});
    const auto ruim = gerar(dia(2025, 11, 10), dia(2025, 11, 14), {"LeiAto", "Licitacao"});
    EXPECT_EQ(ruim.situacao, SituacaoDiario::ComErros);
    EXPECT_FALSE(ruim.marcasGravadas);
    EXPECT_EQ(port_.shown.back().text, kMsgComErro);
    EXPECT_EQ(separar(arquivo("LeiAto")).size(), static_cast<std::size_t>(atos)) << "the lines are written all the same";
    EXPECT_EQ(naoEnviados("PR_LEIATO"), atos);

    const auto bom = gerar(dia(2025, 3, 10), dia(2025, 3, 14), {"LeiAto"});
    EXPECT_EQ(bom.situacao, SituacaoDiario::Sucesso);
    EXPECT_EQ(naoEnviados("PR_LEIATO"), 0);

    // The monthly remittance of March finds nothing left to send.
    generation::LogGeracao log(*tce_);
    generation::RemessaMensal remessa(*dm_, log, port_);
    generation::OpcoesRemessa o;
    o.entidade = "001";
    o.mes = "03";
    o.pastaAutomatica = false;
    o.pasta = pastaBase_ + "mensal/";
    generation::Selecao s;
    s.marcar("LeiAto", true);
    remessa.Executar(o, s);
    EXPECT_EQ(ler(remessa.destino(o) + "LeiAto.txt"), "");
}

// A database error in the middle of the run: the files completed before stay, the file being
// written does not (no half file, no working folder), and no mark is kept.
TEST_F(DbDiario, ARunThatFailsMidwayLeavesNoHalfFileAndNoMarks) {
    const int atos = naoEnviados("PR_LEIATO");
    const int fontes = naoEnviados("VINCODIGO");
    sql("ALTER TABLE CADPROLIC ALTER COLUMN LOTELIC TO LOTE_RENOMEADO");
    EXPECT_ANY_THROW(gerar(dia(2025, 3, 10), dia(2025, 3, 14), todos()));
    EXPECT_TRUE(existe("LeiAto"));
    EXPECT_TRUE(existe("NumeroLicitacao"));
    EXPECT_FALSE(existe("Licitacao"));
    EXPECT_FALSE(existe("DescarteLicitacao"));
    EXPECT_TRUE(sobras().empty()) << sobras().front();
    EXPECT_EQ(naoEnviados("PR_LEIATO"), atos);
    EXPECT_EQ(naoEnviados("VINCODIGO"), fontes);
    // Another run of the entity is not blocked by the failed one.
    sql("ALTER TABLE CADPROLIC ALTER COLUMN LOTE_RENOMEADO TO LOTELIC");
    EXPECT_EQ(gerar(dia(2025, 3, 10), dia(2025, 3, 14), {"Licitacao"}).situacao, SituacaoDiario::Sucesso);
}

// Status per module and its saved log; the checks that refuse a run before it starts.
TEST_F(DbDiario, ModuleStatusesAndRefusals) {
    // No file ticked (a group box ticked and its files unticked): every module "Não Gerado".
    auto r = gerar(dia(2025, 3, 10), dia(2025, 3, 14), {});
    EXPECT_EQ(r.situacao, SituacaoDiario::Sucesso);
    EXPECT_EQ(modulos(), (std::vector<std::pair<int, std::string>>{{3, "Tabelas Cadastrais"},
                                                                    {3, "Módulo Planejamento"},
                                                                    {3, "Módulo Contábil"},
                                                                    {3, "Módulo Licitação"}}));
    EXPECT_EQ(port_.shown.back().text, kMsgSucesso);
    // Each module's log is saved, also when it produced nothing.
    for (const char* m : {"CAD", "PLA", "CON", "LIC"}) EXPECT_TRUE(validation::CarregarLogModulo(*tce_, m)) << m;

    struct Caso {
        std::string entidade;
        std::optional<db::Date> ini, fim;
        std::string pasta, mensagem;
    };
    const std::string pasta = pastaBase_ + "recusa";
    const Caso casos[] = {
        {"", dia(2025, 3, 1), dia(2025, 3, 2), pasta, "Selecione uma Entidade."},
        {"001", std::nullopt, dia(2025, 3, 2), pasta, "Digite a Data Inicial."},
        {"001", dia(2025, 3, 1), std::nullopt, pasta, "Digite a Data Final."},
        {"001", dia(2025, 3, 5), dia(2025, 3, 2), pasta, "A Data Inicial (05/03/2025) é posterior à Data Final (02/03/2025)."},
        {"001", dia(2025, 3, 1), dia(2025, 3, 2), "  ", "Informe a pasta onde os arquivos serão salvos."},
        {"009", dia(2025, 3, 1), dia(2025, 3, 2), pasta, "Selecione uma Entidade."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        port_.shown.clear();
        OpcoesDiario o;
        o.entidade = c.entidade;
        o.ini = c.ini;
        o.fim = c.fim;
        o.pasta = c.pasta;
        o.arquivos = {"Empenho"};
        const auto rr = dia_->_Gerar(o);
        EXPECT_EQ(rr.situacao, SituacaoDiario::Recusada);
        ASSERT_EQ(port_.shown.size(), 1u);
        EXPECT_EQ(port_.shown[0].text, c.mensagem);
        EXPECT_TRUE(modulos().empty());
        EXPECT_FALSE(fs::exists(pasta));
    }
    // Without the court's code.
    sql("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 2");
    port_.shown.clear();
    EXPECT_EQ(gerar(dia(2025, 3, 10), dia(2025, 3, 14), {"Empenho"}, false, "002").situacao, SituacaoDiario::Recusada);
    EXPECT_EQ(port_.shown.back().text, "Entidade não possui Código do Órgão do TCE cadastrado no sistema");
}

// Every daily description still finds, in the monthly query it derives from, the piece it
// changes (a monthly query rewritten elsewhere must be looked at again here).
TEST(DailyDescriptions, EveryDerivedQueryFindsWhatItChanges) {
    auto d = std::make_shared<PeriodoDiario>();
    d->ini = dia(2025, 3, 10);
    d->fim = dia(2025, 3, 14);
    const auto g = geradoresDiarios(d);
    EXPECT_EQ(g.size(), todos().size());
    for (const bool reenvio : {false, true}) {
        const auto p = generation::ParametrosGeracao::criar("001", "03", "2025", "1234567", "1",
                                                            reenvio ? generation::Pacote::Reenvio : generation::Pacote::Mensal,
                                                            {"4", "7"});
        for (const auto& [nome, ger] : g) {
            SCOPED_TRACE(nome);
            ASSERT_TRUE(todos().count(nome));
            if (!ger.consulta) continue;
            const generation::Consulta q = ger.consulta(p);
            EXPECT_EQ(static_cast<std::size_t>(std::count(q.sql.begin(), q.sql.end(), '?')), q.params.size());
            EXPECT_EQ(q.sql.find("EXTRACT(MONTH FROM A.DATAE) ="), std::string::npos);
            EXPECT_EQ(q.sql.find("'4'"), std::string::npos) << "bidding numbers are bound";
        }
    }
}

} // namespace
