// The set rules that judge rows (the plan's movements, agreements, winners, works, bank
// branches) and the planning annex files, on a fresh stand-in database. Values that a rule
// cannot read as it should become findings; none of these cases may end the check.
#include "db/DataPacket.h"
#include "shell/Caminhos.h"
#include "validation/BaseConjunto.h"

#include <fstream>
#include <functional>

using namespace voral;
using test::dia;
using test::reais;

namespace {

// Fixture for the set rules. Its helpers insert rows for person '1234567', law 1 and sequence 1,
// dated March 5 by default, which matches the person, month "'03'" and year "2025" that the tests
// pass to the rules.
class DbConjuntoLinhas : public test::BaseConjunto {
protected:
    // A plan law of 2022-2025 with two programmes (only the first has a goal) and one action.
    void plano(int anoInicial = 2022) {
        // ANOFIM is ANOINI + 3. The default 2022 gives a plan of 2022 to 2025, so the checked year
        // 2025 is the plan's fourth year.
        sql("INSERT INTO PPA_CADASTRO (CODLEI, LEI, MODULO, ANOINI, ANOFIM) VALUES (1, '2000', 'PPA', ?, ?)",
            {anoInicial, anoInicial + 3});
        sql("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (1, '0001', 1)");
        sql("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (2, '0002', 1)");
        // Only programme 1 gets goal 7. Programme '0002' is left without a goal, and the
        // final-purpose test relies on that.
        sql("INSERT INTO PPA_METAS (CODMETA, CODLEI, CODPROG, OBJET_MILENIO) VALUES (7, 1, 1, 1)");
        sql("INSERT INTO TABPROJATIV (PROJATIV, NOME, UNIDADE) VALUES ('2001', 'Manutenção', 'UN')");
        // The yearly amounts 100 to 400 sit in ANO1 to ANO4. The amount test moves the plan's
        // start so that 2025 falls on a different column, or on none.
        sql("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PROJATIV, ANO1, ANO2, ANO3, ANO4) "
            "VALUES (3, 1, 1, 1, '2001', 100, 200, 300, 400)");
    }
    // The parameters are not in column order. The bound list is tipomov, date, tipo, natureza,
    // publico, medida, nota, and a caller must pass them in that order to land in the right
    // columns.
    void indicador(const db::Value& tipo, const db::Value& natureza, const db::Value& publico, const db::Value& tipomov,
                   const db::Value& nota, const db::Value& medida, const db::Date& d = dia(3, 5)) {
        sql("INSERT INTO PR_MOVIMENTOINDICADOR (IDPESSOA, CODMETA, CODLEI, SEQ_ORDCRO, TIPOMOV, DTMOV, TIPOINDICADOR, "
            "TIPONATUREZA, PUBLICOALVO, MEDIDA, NOTA) VALUES ('1234567', 7, 1, 1, ?, ?, ?, ?, ?, ?, ?)",
            {tipomov, d, tipo, natureza, publico, medida, nota});
    }
    // Adds a programme movement under law 1. The programme code goes into PROGRAMA as given, with
    // no check that PPA_PROGRAMA holds it.
    void programa(const char* prog, const db::Value& finalistico, const db::Value& tipomov, const db::Value& nota,
                  const db::Date& d = dia(3, 5)) {
        sql("INSERT INTO PR_MOVIMENTOPROGRAMA (IDPESSOA, PROGRAMA, CODLEI, SEQ_ORDCRO, TIPOMOV, DTMOV, FINALISTICO, NOTA) "
            "VALUES ('1234567', ?, 1, 1, ?, ?, ?, ?)",
            {prog, tipomov, d, finalistico, nota});
    }
    // Adds a movement of action 3 of law 1. The seven coded fields are bound after TIPOMOV and
    // DTMOV, in the order the VALUES list expects.
    void acao(const db::Value& natureza, const db::Value& tipoexec, const db::Value& tipoacao, const db::Value& produto,
              const db::Value& medida, const db::Value& tipomov, const db::Value& nota, const db::Date& d = dia(3, 5)) {
        sql("INSERT INTO PR_MOVIMENTOACAO (IDPESSOA, CODACAO, CODLEI, SEQ_ORDCRO, TIPOMOV, DTMOV, NATUREZA, TIPOEXECUCAO, "
            "TIPOACAO, CODPRODUTO, MEDIDA, NOTA) VALUES ('1234567', 3, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
            {tipomov, d, natureza, tipoexec, tipoacao, produto, medida, nota});
    }
    // The planning annex XML files are written under this path, with their file names appended
    // directly to it.
    std::string dados() { return shell::CaminhoDB(dm_->Config(), "D"); }
};

// One table-driven case. The name labels failures, and linha inserts the case's row. An empty
// esperado means the rule must return false and log nothing; otherwise the descriptions must match
// in order.
struct Caso {
    const char* nome;
    std::function<void()> linha;
    std::vector<std::string> esperado;
};

// A default-constructed value, used for columns that a case leaves without content. It is set
// against the empty string "" that other cases pass.
const db::Value nulo;

} // namespace

TEST_F(DbConjuntoLinhas, IndicatorMovementsOfTheMonth) {
    plano();
    // Public 0 and 11 give the same finding, while the other cases pass public 1, 5 and 10 without
    // an ERRO 17.
    const std::string e17 = "ERRO 17: O tipo do público alvo não existe na tabela padrão do TCE.\rTabela padrão TCE TipoPublicoAlvo";
    const std::vector<Caso> casos = {
        {"indicador válido", [&] { indicador("10", "H", 5, "1", "Lei 2000", "1"); }, {}},
        {"tipo 1 com natureza H",
         [&] { indicador("1", "H", 5, "2", nulo, "999"); },
         {"ERRO 16: A combinação entre Tipo de Indicador e Natureza do Indicador não existe na tabela padrão do TCE. \rTabela "
          "padrão TCE TipoXNaturezaIndicador"}},
        {"público vazio", [&] { indicador("999", "O", nulo, "2", nulo, "1"); },
         {"ERRO 17: O tipo do público alvo não foi informado no cadastro."}},
        {"público 0", [&] { indicador("1", "E", 0, "2", nulo, "1"); }, {e17}},
        {"público 11", [&] { indicador("1", "E", 11, "2", nulo, "1"); }, {e17}},
        {"inclusão sem justificativa", [&] { indicador("5", "S", 10, "1", "  ", "13"); },
         {"ERRO 19: Não foi informado a justificativa na lei ligada ao indicador e programa. "}},
        {"medida 01 é textual", [&] { indicador("5", "S", 1, "2", nulo, "01"); },
         {"ERRO 1457: Tipo de unidade de medida não informado ou não existe na tabela padrão do TCE. "}},
        // The plan has no movement in March: an empty month is nothing to number.
        {"nenhum movimento no mês", [&] { indicador("10", "H", 5, "1", "Lei", "1", dia(4, 5)); }, {}},
    };
    // Each case empties the table before inserting, so the rule sees only that case's row.
    // limparLog runs after the insert, so only the rule's own findings are compared.
    for (const auto& c : casos) {
        sql("DELETE FROM PR_MOVIMENTOINDICADOR");
        c.linha();
        limparLog();
        EXPECT_EQ(v_->MovimentoIndicador_INCONS("1234567", "'03'", "2025"), !c.esperado.empty()) << c.nome;
        EXPECT_EQ(descricoes(), c.esperado) << c.nome;
    }
    // Full comparison of one finding. The resolver names law 1, the programme's code '0001' (not
    // its key 1) and goal 7, and the finding is numbered 1.
    sql("DELETE FROM PR_MOVIMENTOINDICADOR");
    indicador("1", "H", 5, "2", nulo, "1");
    limparLog();
    v_->MovimentoIndicador_INCONS("1234567", "'03'", "2025");
    EXPECT_EQ(achados().at(0), (test::AchadoConjunto{"MovimentoIndicador",
                                                     "ERRO 16: A combinação entre Tipo de Indicador e Natureza do Indicador não "
                                                     "existe na tabela padrão do TCE. \rTabela padrão TCE TipoXNaturezaIndicador",
                                                     "MÓDULO PPA - CADASTRO DE PROGRAMAS DO PPA/LDO - (CÓDIGO LEI Nº 1, PROGRAMA Nº "
                                                     "0001, META (INDICADOR) Nº 7)",
                                                     1}));
    // A goal altered by a law of March that no sequence update has stamped yet.
    sql("DELETE FROM PR_MOVIMENTOINDICADOR");
    // Law 5 takes effect on March 15, inside the checked month.
    sql("INSERT INTO PPA_CADASTRO (CODLEI, LEI, MODULO, TIPO_LANC, ANOINI, ANOFIM, DTINIALT) "
        "VALUES (5, '2100', 'PPA', 'AL', 2022, 2025, ?)",
        {dia(3, 15)});
    // Goal 7 is altered by law 5, but no indicator movement is stamped with March. The first
    // finding is therefore the sequence-missing one, and its resolver points at the sequence
    // update.
    sql("INSERT INTO PPA_METAALT (CODALT, CODMETA, CODPROG, CODLEI, SITUACAO) VALUES (1, 7, 1, 5, 'AL')");
    limparLog();
    v_->MovimentoIndicador_INCONS("1234567", "'03'", "2025");
    EXPECT_EQ(achados().at(0).resolver,
              "Execute o procedimento de atualização de sequência de códigos.\rMÓDULO VORAL - ATU. SEQUÊNCIAS - MOVIMENTO INDICADOR");
}

TEST_F(DbConjuntoLinhas, ProgrammeAndActionMovementsOfTheMonth) {
    plano();
    // 'S' and 'N' are accepted as final-purpose values and 'X' is not. An inclusion (TIPOMOV "1")
    // without a note is ERRO 5, while the same inclusion with "Lei 2000" passes.
    const std::vector<Caso> programas = {
        {"programa válido", [&] { programa("0001", "S", "1", "Lei 2000"); }, {}},
        {"finalístico inválido", [&] { programa("0001", "X", "2", nulo); }, {"ERRO 10: Valor inválido para o programa finalístico."}},
        {"inclusão sem justificativa", [&] { programa("0001", "N", "1", nulo); },
         {"ERRO 5: Não foi informado a justificativa na lei do programa. "}},
    };
    // Same pattern as the indicator loop: clear, insert, clear the log, then check the result and
    // the descriptions.
    for (const auto& c : programas) {
        sql("DELETE FROM PR_MOVIMENTOPROGRAMA");
        c.linha();
        limparLog();
        EXPECT_EQ(v_->MovimentoPrograma_MSG("1234567", "'03'", "2025"), !c.esperado.empty()) << c.nome;
        EXPECT_EQ(descricoes(), c.esperado) << c.nome;
    }

    // Shared by natureza "4" and by the non-numeric "X". Both must produce this finding rather
    // than stop the rule.
    const std::string e36 = "ERRO 36: O código da Natureza da Ação não existe na tabela padrão do TCE.\rTabela padrão TCE NaturezaAcao";
    // A null natureza and "99" both pass, as do execution "2" and action type "7". Natureza "4"
    // yields only ERRO 36 even though its execution and type are "99". An empty product with
    // measure "0" yields two findings in the order listed, with texts that differ from e36.
    const std::vector<Caso> acoes = {
        {"ação válida sem natureza", [&] { acao(nulo, "1", "1", "1", "1", "2", nulo); }, {}},
        {"natureza 99 passa", [&] { acao("99", "2", "7", "1", "1", "2", nulo); }, {}},
        {"natureza 4", [&] { acao("4", "99", "99", "1", "1", "2", nulo); }, {e36}},
        // Codes that are not numbers: findings, where a conversion would have ended the check.
        {"natureza não numérica", [&] { acao("X", "1", "1", "1", "1", "2", nulo); }, {e36}},
        {"execução vazia", [&] { acao("1", "", "1", "1", "1", "2", nulo); },
         {"ERRO 37: O código do Tipo de Execução da Ação não existe na tabela padrão do TCE.\rTabela padrão TCE "
          "TipoExecucaoAcao"}},
        {"tipo de ação 8", [&] { acao("1", "1", "8", "1", "1", "2", nulo); },
         {"ERRO 38: O código do Tipo da Ação não existe na tabela padrão do TCE.\rTabela padrão TCE TipoAcao"}},
        {"sem produto e sem medida", [&] { acao("1", "1", "1", "", "0", "2", nulo); },
         {"Tipo de unidade de medida não informado ou não existe na tabela padrão do TCE. ",
          "ERRO 36: O código da Natureza da Ação não existe na tabela padrão do TCE. "}},
        {"inclusão sem justificativa", [&] { acao("1", "1", "1", "1", "1", "1", nulo); },
         {"ERRO 41: Não foi informado a justificativa na lei do programa. "}},
    };
    // Each action case runs on an empty PR_MOVIMENTOACAO.
    for (const auto& c : acoes) {
        sql("DELETE FROM PR_MOVIMENTOACAO");
        c.linha();
        limparLog();
        EXPECT_EQ(v_->MovimentoAcao_MSG("1234567", "'03'", "2025"), !c.esperado.empty()) << c.nome;
        EXPECT_EQ(descricoes(), c.esperado) << c.nome;
    }
    // The justification of an action belongs to the programme's file; the unit names the unit.
    sql("DELETE FROM PR_MOVIMENTOACAO");
    // Measure "77" and an inclusion with no note give two findings. The unit one comes first and
    // names the sigla 'UN' from TABPROJATIV of project '2001'. The justification one is filed
    // under MovimentoPrograma and names law 1, programme 0001 and action 3.
    acao("1", "1", "1", "1", "77", "1", nulo);
    limparLog();
    v_->MovimentoAcao_MSG("1234567", "'03'", "2025");
    const auto a = achados();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].resolver, "MÓDULO PPA - CADASTRO DE UNIDADE DE MEDIDA (SIGLA UN)");
    EXPECT_EQ(a[1].arquivo, "MovimentoPrograma");
    EXPECT_EQ(a[1].resolver, "CADASTRO DE LEI DO PPA/LDO (CÓDIGO LEI Nº 1, PROGRAMA Nº 0001, AÇÃO Nº 3)");
}

// The sequence-missing check of the plan's movement tables. The sequence update rebuilds them
// month by month and stamps each row with the month; a month is a finding only when the plan
// moved in it (items registered with the plan, in January or, for an action, in its send month;
// items included or altered by a law that takes effect in the month) and the table holds no row
// of the entity stamped with the month. A month in which nothing moved has nothing to number.
TEST_F(DbConjuntoLinhas, SequenceMissingOnlyForPlanMovementsLeftUnstamped) {
    // The expected description in every case of the loop below that has a finding.
    const std::string falta = "Atualização de código sequencial para o arquivo não foi realizado.";
    // One law of alteration in effect from March 15 (5) and one from April 10 (6).
    const auto reiniciar = [&] {
        // Every plan and movement table is emptied before the plan is rebuilt, so no case sees
        // rows left by the previous case or entity.
        for (const char* t : {"PR_MOVIMENTOINDICADOR", "PR_MOVIMENTOPROGRAMA", "PR_MOVIMENTOACAO", "PPA_METAALT", "PPA_PROGALT",
                              "PPA_ACAOALT", "PPA_ACOES", "PPA_METAS", "PPA_PROGRAMA", "PPA_CADASTRO", "TABPROJATIV"})
            sql(std::string("DELETE FROM ") + t);
        plano();
        // Both laws are of type 'AL' and run over 2022 to 2025. Only their DTINIALT differs, so
        // one takes effect within March and the other after it.
        sql("INSERT INTO PPA_CADASTRO (CODLEI, LEI, MODULO, TIPO_LANC, ANOINI, ANOFIM, DTINIALT) "
            "VALUES (5, '2100', 'PPA', 'AL', 2022, 2025, ?)",
            {dia(3, 15)});
        sql("INSERT INTO PPA_CADASTRO (CODLEI, LEI, MODULO, TIPO_LANC, ANOINI, ANOFIM, DTINIALT) "
            "VALUES (6, '2110', 'PPA', 'AL', 2022, 2025, ?)",
            {dia(4, 10)});
    };
    // Bundles one entity. regra runs the rule for a month string. inclusao adds a new item (goal
    // 8, programme '0003', action 4) under a law; only actions use the entity argument. alteracao
    // alters an existing item (goal 7, programme 1, action 3). carimbo stamps the new item under
    // law 5 with SEQ_ORDCRO set to the month.
    struct Movimento {
        const char* nome;
        std::function<bool(const std::string& mes)> regra;
        std::function<void(int lei, int empresa)> inclusao;
        std::function<void(int lei)> alteracao;
        std::function<void(int mes)> carimbo; // a row of the table stamped with the month, dated January 1
    };
    const std::vector<Movimento> movimentos = {
        {"indicador", [&](const std::string& m) { return v_->MovimentoIndicador_INCONS("1234567", m, "2025"); },
         [&](int lei, int) { sql("INSERT INTO PPA_METAS (CODMETA, CODLEI, CODPROG, TIPO_LANC) VALUES (8, ?, 1, 'IN')", {lei}); },
         [&](int lei) {
             sql("INSERT INTO PPA_METAALT (CODALT, CODMETA, CODPROG, CODLEI, SITUACAO) VALUES (1, 7, 1, ?, 'AL')", {lei});
         },
         [&](int mes) {
             // The row refers to goal 8 of law 5, the item that inclusao(5, ...) adds. Its DTMOV
             // of January 1 lies outside March, so only the SEQ_ORDCRO stamp can cover the month.
             sql("INSERT INTO PR_MOVIMENTOINDICADOR (IDPESSOA, CODMETA, CODLEI, SEQ_ORDCRO, TIPOMOV, DTMOV) "
                 "VALUES ('1234567', 8, 5, ?, '1', ?)",
                 {mes, dia(1, 1)});
         }},
        {"programa", [&](const std::string& m) { return v_->MovimentoPrograma_MSG("1234567", m, "2025"); },
         [&](int lei, int) {
             sql("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, TIPO_LANC) VALUES (3, '0003', ?, 'IN')", {lei});
         },
         [&](int lei) { sql("INSERT INTO PPA_PROGALT (CODALT, CODPROG, CODLEI, SITUACAO) VALUES (1, 1, ?, 'AL')", {lei}); },
         [&](int mes) {
             sql("INSERT INTO PR_MOVIMENTOPROGRAMA (IDPESSOA, PROGRAMA, CODLEI, SEQ_ORDCRO, TIPOMOV, DTMOV) "
                 "VALUES ('1234567', '0003', 5, ?, '1', ?)",
                 {mes, dia(1, 1)});
         }},
        {"ação", [&](const std::string& m) { return v_->MovimentoAcao_MSG("1234567", m, "2025"); },
         [&](int lei, int empresa) {
             sql("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PROJATIV, TIPO_LANC) VALUES (4, 1, ?, ?, '2001', 'IN')",
                 {lei, empresa});
         },
         [&](int lei) {
             sql("INSERT INTO PPA_ACAOALT (CODALT, CODACAO, CODPROG, CODLEI, SITUACAO) VALUES (1, 3, 1, ?, 'AL')", {lei});
         },
         [&](int mes) {
             sql("INSERT INTO PR_MOVIMENTOACAO (IDPESSOA, CODACAO, CODLEI, SEQ_ORDCRO, TIPOMOV, DTMOV) "
                 "VALUES ('1234567', 4, 5, ?, '1', ?)",
                 {mes, dia(1, 1)});
         }},
    };
    // One sequence case. preparar is applied to each entity in turn, and achado is the expected
    // return value of the rule.
    struct CasoSeq {
        const char* nome;
        std::string mes;
        std::function<void(const Movimento&)> preparar;
        bool achado;
    };
    // Traced for March: with nothing moved there is no finding. An inclusion by law 5 (March 15)
    // is a finding until it is stamped 3, and a stamp of 2 does not count. An alteration by law 5
    // is a finding, while one by law 6 (April 10) is not. January counts the registered plan items
    // themselves.
    const std::vector<CasoSeq> casos = {
        {"março sem movimento no plano", "'03'", [](const Movimento&) {}, false},
        {"janeiro: os itens do plano, sem numeração", "01", [](const Movimento&) {}, true},
        {"inclusão por lei de março, sem numeração", "'03'", [](const Movimento& m) { m.inclusao(5, 1); }, true},
        {"inclusão por lei de março, carimbada em março", "'03'",
         [](const Movimento& m) {
             m.inclusao(5, 1);
             m.carimbo(3);
         },
         false},
        {"inclusão de março carimbada só em fevereiro", "'03'",
         [](const Movimento& m) {
             m.inclusao(5, 1);
             m.carimbo(2);
         },
         true},
        {"alteração por lei de março", "'03'", [](const Movimento& m) { m.alteracao(5); }, true},
        {"alteração por lei de abril, vista em março", "'03'", [](const Movimento& m) { m.alteracao(6); }, false},
    };
    // Three entities times seven cases gives 21 runs, each on a freshly rebuilt database.
    for (const Movimento& mov : movimentos)
        for (const CasoSeq& c : casos) {
            reiniciar();
            c.preparar(mov);
            limparLog();
            EXPECT_EQ(mov.regra(c.mes), c.achado) << mov.nome << ": " << c.nome;
            EXPECT_EQ(descricoes(), c.achado ? std::vector<std::string>{falta} : std::vector<std::string>{})
                << mov.nome << ": " << c.nome;
        }

    // Actions carry their entity: another entity's inclusion is not this one's to number, and a
    // registered action moves in its send month too.
    const Movimento& acao = movimentos[2];
    // Action 4 is included for entity 2 while the plan's action 3 belongs to entity 1, so March
    // holds nothing for this entity to number.
    reiniciar();
    acao.inclusao(5, 2);
    limparLog();
    EXPECT_FALSE(acao.regra("'03'")) << "ação da câmara";
    reiniciar();
    // With no inclusion or alteration, setting ENVIOTCE to '03' makes the registered action 3 move
    // in March only. March is then a finding and February is not.
    sql("UPDATE PPA_ACOES SET ENVIOTCE = '03' WHERE CODACAO = 3");
    limparLog();
    EXPECT_TRUE(acao.regra("'03'")) << "ação enviada em março";
    EXPECT_FALSE(acao.regra("'02'")) << "nada em fevereiro";
}

// Final-purpose programmes need a goal; the programme read from the movement is a parameter
// of the goals query, so a quote in it is just a character.
TEST_F(DbConjuntoLinhas, FinalPurposeProgrammesWithoutGoals) {
    plano();
    // Programme 0001 has goal 7 and programme 0004 is not final-purpose ('N'). Of the four
    // movements, only '0002' and "0'3" should be reported.
    programa("0001", "S", "2", nulo);
    programa("0002", "S", "2", nulo);
    programa("0'3", "S", "2", nulo);
    programa("0004", "N", "2", nulo);
    EXPECT_TRUE(v_->ProgramaXIndicador_MSG_FECHAMENTO("1234567", "'03'", "2025"));
    const auto a = achados();
    // Exactly two findings. The test pins "0'3" first, numbered 1, and '0002' second.
    ASSERT_EQ(a.size(), 2u);
    const std::string texto = "REGRA 5015: Programa da Lei do Plano Plurianual - PPA é Finalístico e não possui Meta informada. ";
    EXPECT_EQ(a[0], (test::AchadoConjunto{"ProgramaXIndicador", texto,
                                          "Informe a meta para o programa.\rMÓDULO PPA - CADASTRO DE METAS/PROGRAMAS DO PPA "
                                          "(PROGRAMA Nº 0'3)",
                                          1}));
    EXPECT_EQ(a[1].resolver, "Informe a meta para o programa.\rMÓDULO PPA - CADASTRO DE METAS/PROGRAMAS DO PPA (PROGRAMA Nº 0002)");
}

// Rule 5031: the plan's amounts for the checked year against the approval of the plan.
TEST_F(DbConjuntoLinhas, PlanAmountOfTheYearAgainstTheApprovedPlan) {
    // One amount case: the plan's first year and the expected REGRA 5031 text.
    struct C {
        int anoInicial;
        std::string esperado; // "" when equal
    };
    // With a 2022 start, 2025 reads ANO4 = 400,00 against 200,00. With a 2020 start the plan ends
    // in 2023, so the actions sum to 0,00.
    const std::vector<C> casos = {
        {2024, ""}, // 2025 is the second year: ANO2 = 200,00
        {2022, "REGRA 5031: A soma de todas as ações do PPA de 400,00 é diferente do total de (Débitos - Créditos) 200,00 "
               "contabilizados no módulo Diário para a conta 5.1.1 - PPA-APROVADO."},
        {2020, "REGRA 5031: A soma de todas as ações do PPA de 0,00 é diferente do total de (Débitos - Créditos) 200,00 "
               "contabilizados no módulo Diário para a conta 5.1.1 - PPA-APROVADO."},
    };
    for (const auto& c : casos) {
        // CONDIA_TCE is emptied along with the plan tables, so each iteration's totals come only
        // from its own inserts.
        for (const char* t : {"PR_MOVIMENTOACAO", "PPA_ACOES", "PPA_METAS", "PPA_PROGRAMA", "PPA_CADASTRO", "TABPROJATIV",
                              "CONDIA_TCE"})
            sql(std::string("DELETE FROM ") + t);
        plano(c.anoInicial);
        // A single action movement dated January 2, for the checked month "01".
        acao("1", "1", "1", "1", "1", "2", nulo, dia(1, 2));
        // Debit 20000 and credit 0 are compared as 200,00, so amounts are passed in hundredths.
        diario(1, "5110000000000000000", dia(1, 2), 2, "0.I.004", 20000, 0);
        // If this kind 9 entry were counted, the total would be 250,00 and the 2024 case would
        // fail.
        diario(1, "5110000000000000000", dia(1, 2), 9, "0.I.004", 5000, 0); // another kind of entry
        limparLog();
        // The rule must report exactly one progress message per run.
        progresso_.clear();
        EXPECT_EQ(v_->MovimentoAcaoAno_INCONS("1234567", "01", "2025"), !c.esperado.empty()) << c.anoInicial;
        EXPECT_EQ(descricoes(), c.esperado.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.esperado})
            << c.anoInicial;
        EXPECT_EQ(progresso_, std::vector<std::string>{"Movimento das Ações Anuais."});
    }
}

TEST_F(DbConjuntoLinhas, AgreementsWithoutSequenceOrSphere) {
    const auto convenio = [&](int codigo, int empresa, const db::Date& d, const db::Value& seq, const db::Value& situacao,
                              const db::Value& esfera) {
        sql("INSERT INTO CADCONV (CONVENIO, EMPRESA, DATA, SEQ_ORDCRO, PR_CODSIT, TIPOESFERA) VALUES (?,?,?,?,?,?)",
            {codigo, empresa, d, seq, situacao, esfera});
    };
    // Agreement 1 has a valid sphere 'M' but no sequence. Agreement 2 has sphere 'Z' and an empty
    // situation, and the empty situation does not exempt it. Agreement 3, from January, is stamped
    // 4 but has no sphere.
    convenio(1, 1, dia(3, 5), nulo, nulo, "M");
    convenio(2, 1, dia(3, 6), nulo, "", "Z");
    convenio(3, 1, dia(1, 6), 4, nulo, nulo);
    convenio(4, 2, dia(3, 6), nulo, nulo, "Z");   // the council's
    convenio(5, 1, dia(3, 7), nulo, "12", "Z");   // already has the court's situation
    // The sequence finding appears once, not once per unstamped agreement. The sphere findings for
    // agreements 2 and 3 follow, numbered 2 and 3; agreement 3 is reported even though it is dated
    // in January.
    EXPECT_TRUE(v_->Convenio_INCONS("1234567", "'03'", "2025"));
    const std::string esfera = "Tipo de Esfera não informado ou não existe na tabela padrão TipoEsferaGoverno do TCE. ";
    EXPECT_EQ(achados(), (std::vector<test::AchadoConjunto>{
                             {"Convenio", "Atualização de código sequencial para o arquivo não foi realizado. ",
                              "Execute o procedimento de atualização de sequência de códigos para o mês '03'.\rMÓDULO VORAL - "
                              "ATU. SEQUÊNCIAS - CONVÊNIOS",
                              1},
                             {"Convenio", esfera, "MÓDULO CONTAS - CADASTRO DE CONVÊNIO (CONVÊNIO Nº 2)", 2},
                             {"Convenio", esfera, "MÓDULO CONTAS - CADASTRO DE CONVÊNIO (CONVÊNIO Nº 3)", 3},
                         }));
}

// The winners' lot must be a whole number: the file writes it as an integer.
TEST_F(DbConjuntoLinhas, WinningItemsWithALotThatIsNotANumber) {
    // Bidding 1 is dated March 5 and bidding 2 February 5, and both have supplier 1 as a
    // participant.
    sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (1, 'Fornecedor', 1, '11222333000181')");
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, LICIT, DATAE, EMPRESA) VALUES (1, '000001/25', 'PREGÃO', ?, 1)", {dia(3, 5)});
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, LICIT, DATAE, EMPRESA) VALUES (2, '000002/25', 'PREGÃO', ?, 1)", {dia(2, 5)});
    sql("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 1)");
    sql("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (2, 1)");
    sql("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('P1', 'Papel')");
    // Each item adds a CADPRO row (SUBEM marks the winner) and a CADPROLIC row carrying the lot,
    // both for product 'P1'.
    const auto item = [&](int numlic, int numero, int subem, const db::Value& lote) {
        sql("INSERT INTO CADPRO (NUMLIC, CODIF, ITEMORCPED, CADPRO, SUBEM) VALUES (?, 1, ?, 'P1', ?)", {numlic, numero, subem});
        sql("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO) VALUES (?, ?, ?, 'P1')", {numlic, numero, lote});
    };
    // Lots "1" and null pass. "A1", "1 2" and "1-2" are each reported, so any character other than
    // a digit fails, spaces and hyphens included.
    item(1, 1, 1, "1");
    item(1, 2, 1, nulo); // no lot: lot 1
    item(1, 3, 1, "A1");
    item(1, 4, 1, "1 2");
    item(1, 5, 1, "1-2");
    item(1, 6, 0, "B");  // not a winner
    item(2, 1, 1, "C");  // February's bidding
    EXPECT_TRUE(v_->VencedorLicitacao_INCON("1234567", "'03'", "2025"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 3u);
    // The three findings are numbered 3 to 5, the same numbers as the offending items 3 to 5.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].descricao, "CAMPO \"NÚMERO DO LOTE\" NÃO PODE SER DIFERENTE DE NÚMERO");
        EXPECT_EQ(a[i].linha, static_cast<int>(i) + 3);
    }
    EXPECT_EQ(a[0].resolver, "MÓDULO COMPRAS - CADASTRO DE LICITAÇÕES \r(LICITAÇÃO Nº 000001/25\r MODALIDADE PREGÃO)");
}

TEST_F(DbConjuntoLinhas, ConstructionWorksWithoutInspector) {
    const auto obra = [&](int seq, const char* numero, const db::Date& d, const char* categoria) {
        sql("INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DATA, CATEGORIA) VALUES (?,?,1,?,?)", {seq, numero, d, categoria});
    };
    // Only works 1 and 2 are of category "2" and dated in March, so only they are checked.
    obra(1, "1/2025", dia(3, 3), "2");
    obra(2, "2/2025", dia(3, 4), "2");
    obra(3, "3/2025", dia(3, 5), "1"); // not a construction
    obra(4, "4/2025", dia(2, 5), "2"); // February
    // A CREA made only of punctuation counts as not informed. So work 2, which has this inspector,
    // is reported for the CREA, and work 1, which has no inspector, is reported under REGRA 5388.
    sql("INSERT INTO CADFISCAL (CODIGO, NOME, CPF, CREA) VALUES (1, 'Fiscal', '529.982.247-25', '-./')");
    sql("INSERT INTO CADOBRAFISCAL (NUMOBRA, NUMFISCAL) VALUES (2, 1)");
    EXPECT_TRUE(v_->ResponsabilidadeTecnica_MSG("1234567", "'03'", "2025"));
    EXPECT_EQ(achados(), (std::vector<test::AchadoConjunto>{
                             {"ResponsabilidadeTecnica",
                              "REGRA 5388: Para as obras do Tipo de Intervenção = 1 (Construção)\r é obrigatório informar o fiscal "
                              "da obra.",
                              "MÓDULO CONTAS - CADASTRO DE OBRAS - FISCAIS \r (OBRA Nº 1/2025)", 1},
                             {"ResponsabilidadeTecnica", "CREA do Responsável não informado no cadastro de fiscais de Obra.",
                              "MÓDULO CONTAS - CADASTRO DE OBRAS - FISCAIS \r (OBRA Nº 2/2025)", 2},
                         }));
}

// The planning annex files are read as data packets; a file without COD, or one that is not a
// data packet, is a finding of its own (not a failure, and not the "not informed" message).
TEST_F(DbConjuntoLinhas, PlanningAnnexFilesThatCannotBeRead) {
    // A valid data packet whose only column is ANO, saved under two annex names. It exercises the
    // missing-COD finding, as opposed to a read failure.
    db::Dataset semCod({{"ANO", db::FieldType::String, 4}});
    semCod.appendRecord({"2025"});
    db::saveDataPacket(semCod, dados() + "LDOMETAS.XML");
    db::saveDataPacket(semCod, dados() + "LDORENUNCIA.XML");
    { std::ofstream(dados() + "LDOMARGEM.XML") << "isto não é um pacote de dados"; }
    // Each rule returns true and adds one finding, in the order the rules are run.
    EXPECT_TRUE(v_->MetasAnuaisLDO_MSG());
    EXPECT_TRUE(v_->RenunciaReceitaLDO_MSG());
    EXPECT_TRUE(v_->ExpansaoDespesaContinuada_MSG());
    const auto a = achados();
    ASSERT_EQ(a.size(), 3u);
    // Annex findings carry 0 as their number, not a row position.
    EXPECT_EQ(a[0], (test::AchadoConjunto{"MetasAnuaisLDO", "O arquivo LDOMETAS.XML dos anexos da LDO não possui a coluna COD.",
                                          "MÓDULO PPA - DIGIT. ANEXOS DA LDO: grave novamente os anexos para recriar o arquivo "
                                          "LDOMETAS.XML.",
                                          0}));
    EXPECT_EQ(a[1].descricao, "O arquivo LDORENUNCIA.XML dos anexos da LDO não possui a coluna COD.");
    EXPECT_EQ(a[2].arquivo, "ExpansaoDespesaContinuada");
    // Only the prefix is compared, because the read error's own text follows the parenthesis.
    EXPECT_TRUE(a[2].descricao.starts_with("O arquivo LDOMARGEM.XML dos anexos da LDO não pôde ser lido (")) << a[2].descricao;

    // With a COD column, both files are readable. The metas and margin rules then return false and
    // log nothing; the renúncia file is not rechecked.
    db::Dataset metas({{"COD", db::FieldType::String, 5}});
    metas.appendRecord({"1"});
    db::saveDataPacket(metas, dados() + "LDOMETAS.XML");
    db::saveDataPacket(metas, dados() + "LDOMARGEM.XML");
    limparLog();
    EXPECT_FALSE(v_->MetasAnuaisLDO_MSG());
    EXPECT_FALSE(v_->ExpansaoDespesaContinuada_MSG());
    EXPECT_TRUE(achados().empty());
}

// Lookups that the original queries did as single-row subqueries: a second row is a finding.
TEST_F(DbConjuntoLinhas, SecondRowsOfSingleRowTablesAreFindings) {
    // A branch with no UF. With a single client row, the rule passes because the client's state
    // fills in the branch's UF.
    sql("INSERT INTO AGENCIA (AGENCIA, NOMEAGENCIA, UF, CODCIDADE) VALUES ('0001', 'Centro', NULL, '4106902')");
    EXPECT_FALSE(v_->ContaBancaria_MSG()) << "the client's state fills the branch's";
    // Adding client row 2 gives two findings in order. First comes the many-rows one, and then the
    // branch is reported for its missing UF, since the client's state can no longer be used.
    sql("INSERT INTO CADCLI (EMPRESA, MEXER, EST) VALUES (2, '2025', 'SC')");
    EXPECT_TRUE(v_->ContaBancaria_MSG());
    EXPECT_EQ(descricoes(), (std::vector<std::string>{
                                "A tabela de clientes (CADCLI) possui mais de um registro: a UF do cliente não pôde ser usada "
                                "para as agências sem UF.",
                                "UF não informado no cadastro de Agência."}));

    limparLog();
    // Decree 10/2025, dated March 10, cites law 2135. With one PARAMORC row, the rule reports that
    // law as missing from the law registry.
    sql("INSERT INTO CADDECRETO (DECRETO, DECRETONUM, LEI, DTLAN) VALUES (1, '10/2025', '2135', ?)", {dia(3, 10)});
    sql("INSERT INTO PARAMORC (LEI) VALUES ('2100')");
    EXPECT_TRUE(v_->LeiCreditoAdicionalSemLei_INCONS("'03'"));
    EXPECT_EQ(descricoes(), std::vector<std::string>{"A Lei Nº 2135 do Decreto Nº 10/2025 não existe no Cadastro de Leis e Atos."});
    // A second PARAMORC row turns the result into the single many-rows finding, and the
    // missing-law finding is no longer reported.
    sql("INSERT INTO PARAMORC (LEI) VALUES ('2101')");
    limparLog();
    EXPECT_TRUE(v_->LeiCreditoAdicionalSemLei_INCONS("'03'"));
    EXPECT_EQ(descricoes(),
              std::vector<std::string>{"A tabela de parâmetros do orçamento (PARAMORC) possui mais de um registro."});
}
