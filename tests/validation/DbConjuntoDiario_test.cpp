// The set rules that compare a module's total with the ledger, on a fresh stand-in database.
// Each case builds both sides by hand; the expected texts are the court's, written from the
// rules' tables.
#include "validation/BaseConjunto.h"


using namespace voral;
using test::dia;
using test::reais;

namespace {

class DbConjuntoDiario : public test::BaseConjunto {
protected:
    // Revenue plan: a gross revenue and a deduction (origin code starting with 9).
    void receitas(std::int64_t deducaoCentavos) {
        sql("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, NOMRE) VALUES ('1112.50', '1112.50', 'IPTU')");
        sql("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, NOMRE) VALUES ('9511.51', '9511.51', 'FUNDEB')");
        const auto ficha = [&](int f, int empresa, const char* codre, std::int64_t c, const char* extra) {
            sql("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (?,?,?,?,?)", {f, empresa, codre, reais(c), extra});
            if (std::string(extra) == "N")
                sql("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (?,?,?,?)", {f, empresa, codre, reais(c)});
        };
        ficha(1, 1, "1112.50", 100000, "N");
        ficha(2, 1, "9511.51", deducaoCentavos, "N");
        ficha(3, 2, "1112.50", 50000, "N");  // the council's: another entity
        ficha(4, 1, "1112.50", 99900, "S");  // extra-budgetary: not a forecast
    }
    // The budget's approval in the ledger, with entries the comparisons must leave out.
    void previsaoNoDiario(std::int64_t deducaoNaConta52112) {
        diario(1, "5211101010000000000", dia(1, 2), 9, "1.R.001", 100000, 0);
        diario(1, "5211201010000000000", dia(1, 2), 9, "1.R.001", 0, deducaoNaConta52112);
        diario(1, "5211101010000000000", dia(1, 1), 0, "0.I.001", 7700, 0);   // opening: not counted
        diario(1, "5211101010000000000", dia(12, 31), 32, "9.E.002", 0, 100000); // closing: not counted
        diario(1, "5211101010000000000", dia(2, 3), 9, "1.R.001", 500, 0);    // February: not January
        diario(2, "5211101010000000000", dia(1, 2), 9, "1.R.001", 50000, 0);  // the council's
    }
    void despesa(int ficha, int empresa, const char* extra, const db::Value& balco, const db::Value& rproc, std::int64_t dotacao = 0,
                 const char* credito = "OR") {
        sql("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, DOTAC, CREDITO, EXTRA, BALCO, RPROC) "
            "VALUES (?,?,'02','07','01','2001',?,?,?,?,?)",
            {ficha, empresa, reais(dotacao), credito, extra, balco, rproc});
    }
    void empenho(int pkemp, int ficha, const db::Date& data, std::int64_t valor, int codif = 1) {
        sql("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, DT_INSERIR, VADEM, TPEM, CODIF) VALUES (?,?,?,?,?,?,'OR',?)",
            {pkemp, ficha, pkemp * 10, data, data, reais(valor), codif});
    }
    void liquidacao(int pkemp, int numsub, const db::Date& data, std::int64_t valor) {
        sql("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (?,?,?,?,?)",
            {pkemp, numsub, data, reais(valor), pkemp * 100 + numsub});
    }
};

} // namespace

// Rules 5144, 5149 and 5150: the revenue forecast of the entity against January's ledger.
// Deductions carry a negative forecast, so that the forecast, the gross revenue and the
// deductions all match the approval entries; a deduction kept positive is found twice.
TEST_F(DbConjuntoDiario, RevenueForecastAndItsDeductionsAgainstJanuary) {
    receitas(-20000);
    previsaoNoDiario(20000);
    EXPECT_FALSE(v_->ConsolidacaoLOA_MSG("1234567"));
    EXPECT_FALSE(v_->PrevisaoInicialReceita_MSG("1234567"));
    EXPECT_TRUE(achados().empty());

    sql("UPDATE RECDIS SET TOTOR = 200 WHERE FICHA = 2");
    sql("UPDATE RECORC SET TOTOR = 200 WHERE FICHA = 2");
    EXPECT_TRUE(v_->ConsolidacaoLOA_MSG("1234567"));
    EXPECT_TRUE(v_->PrevisaoInicialReceita_MSG("1234567"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], (test::AchadoConjunto{
                        "ConsolidacaoLOA",
                        "REGRA 5144: A soma informada a Título da Previsão Inicial de Receita Orçamentária \r com o valor "
                        "1.200,00 é diferente \r do total de (Débitos - Créditos) da conta 5.2.1.1 (PREVISÃO INICIAL DA RECEITA) "
                        "\r com o valor 800,00 contabilizado no módulo Diário.",
                        " 1 - Verifique os valores informados de Débito e Crédito para a conta iniciada com 5.2.1.1 \r do módulo "
                        "Diário Razão.\r 2 - Verifique os valores da Previsão Inicial de Receita informado nas fichas do Módulo "
                        "Contas. ",
                        1}));
    EXPECT_EQ(a[1].arquivo, "PrevisaoInicialReceita");
    EXPECT_EQ(a[1].descricao, "REGRA 5150: A soma da Dedução de Previsão Inicial de Receita Bruta \r com o valor -200,00 é "
                              "diferente \r do total de (Créditos - Débitos) da conta 5.2.1.1.2 (PREVISÃO INICIAL DA RECEITA - "
                              "DEDUÇÕES) \r com o valor 200,00 contabilizado no módulo Diário.");
    EXPECT_EQ(a[1].resolver, " 1 - Verifique os valores informados de Débito e Crédito para a conta iniciada com 5.2.1.1.2 \r do "
                             "módulo Diário Razão.\r 2 - Verifique os valores da Previsão Inicial de Receita informado nas fichas "
                             "do Módulo Contas. ");
    EXPECT_EQ(progresso_, (std::vector<std::string>{"Consolidação LOA.", "Previsão Inicial de Receita.",
                                                    "Consolidação LOA.", "Previsão Inicial de Receita."}));
}

// Rules 5152 and 5153: the year's forecast updates against the re-estimate accounts; the
// correction of deductions counts by its size and is logged under PrevisaoInicialReceita.
TEST_F(DbConjuntoDiario, ForecastUpdatesOfTheYear) {
    receitas(-20000);
    const auto alteracao = [&](int nlanc, int ficha, const db::Date& d, std::int64_t c) {
        sql("INSERT INTO RECALP (NLANC, FICHA, DTLAN, VALOR, TIPO_TCE) VALUES (?,?,?,?,1)", {nlanc, ficha, d, reais(c)});
    };
    alteracao(1, 1, dia(6, 15), 15000);
    alteracao(2, 2, dia(7, 15), -10000);
    alteracao(3, 1, db::Date{2024, 6, 15}, 999); // another year
    alteracao(4, 3, dia(6, 15), 777);            // the council's
    diario(1, "5212101010000000000", dia(6, 15), 9, "1.R.004", 15000, 0);
    diario(1, "5212102010000000000", dia(7, 15), 9, "1.R.004", 10000, 0);
    EXPECT_FALSE(v_->PrevisaoAtualizadaReceita_MSG("1234567")) << "−100,00 and 100,00 are the same correction";

    diario(1, "5212102010000000000", dia(8, 1), 9, "1.R.004", 0, 1000);
    EXPECT_TRUE(v_->PrevisaoAtualizadaReceita_MSG("1234567"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].arquivo, "PrevisaoInicialReceita");
    EXPECT_EQ(a[0].descricao, "REGRA 5153: O total acumulado da Correção Inflacionária de Reestimativa de Receita \r "
                              "(Alteração de Previsão de Receita do KOVA), \r para receitas iniciadas com 9, com o valor 100,00 é "
                              "diferente \r do total de (Débitos - Créditos) da conta 5.2.1.2.1.02 (CORREÇÃO INFLACIONÁRIA DA "
                              "RECEITA) \r com o valor 90,00 contabilizado no módulo Diário.");
}

// Rules 5160 to 5162: additional credits of the month's decrees, each kind against its account,
// the month at the end of the message as the caller passed it.
TEST_F(DbConjuntoDiario, AdditionalCreditsOfTheMonth) {
    sql("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'Manutenção')");
    despesa(10, 1, "N", db::Value(), db::Value(), 100000);
    despesa(11, 1, "N", db::Value(), db::Value(), 0, "ES");
    despesa(12, 2, "N", db::Value(), db::Value(), 0, "ES"); // the council's
    sql("INSERT INTO CADDECRETO (DECRETO, DECRETONUM, LEI, DTLAN) VALUES (1, '10/2025', '2100', ?)", {dia(3, 10)});
    sql("INSERT INTO CADDECRETO (DECRETO, DECRETONUM, LEI, DTLAN) VALUES (2, '11/2025', '2100', ?)", {dia(4, 10)});
    const auto alteracao = [&](int seq, int ficha, int decreto, std::int64_t c) {
        sql("INSERT INTO DESALD (SEQ, FICHA, DECRETO, IE, VALOR) VALUES (?,?,?,1,?)", {seq, ficha, decreto, reais(c)});
    };
    alteracao(1, 10, 1, 30000);
    alteracao(2, 10, 1, -30000); // the reduction that pays for it
    alteracao(3, 11, 1, 40000);
    alteracao(4, 12, 1, 5000);
    alteracao(5, 10, 2, 8000); // April's decree
    diario(1, "5221201010000000000", dia(3, 10), 9, "1.R.003", 70000, 0);
    diario(1, "5221202010000000000", dia(3, 10), 9, "1.R.003", 40000, 0);
    EXPECT_FALSE(v_->AlteracaoOrcamentaria_MSG("1234567", "'03'", "2025"));

    sql("DELETE FROM CONDIA_TCE WHERE BALCO STARTING WITH '5221202'");
    EXPECT_TRUE(v_->AlteracaoOrcamentaria_MSG("1234567", "'03'", "2025"));
    EXPECT_EQ(descricoes(), std::vector<std::string>{
                                "REGRA 5161: O total acumulado dos Créditos Adicionais Especiais\r com o valor 400,00 é diferente "
                                "\r do total de (Débitos - Créditos) da conta 5.2.2.1.2.02 (CRÉDITO ADICIONAL ESPECIAL) \r com o "
                                "valor 0,00 contabilizado no módulo Diário.\r Mês: '03'"});
}

// Rules 5163 and 5166: the twelve months of the schedules against the ledger of the year up to the month. A revenue
// code with two allocations counts its schedule once.
TEST_F(DbConjuntoDiario, SchedulesOfRevenueAndExpense) {
    receitas(-20000);
    sql("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (5, 1, '1112.50', 0, 'N')");
    sql("INSERT INTO PREREC (FICHA, EMPRESA, CODRE, VJANEIRO, VDEZEMBRO) VALUES (1, 1, '1112.50', 100, 20)");
    sql("INSERT INTO PREREC (FICHA, EMPRESA, CODRE, VJANEIRO) VALUES (3, 2, '1112.50', 500)");
    sql("INSERT INTO CRODES (FICHA, EMPRESA, VJANEIRO, VMARCO) VALUES (10, 1, 50, 50)");
    diario(1, "7221101010000000000", dia(3, 1), 9, "1.R.005", 12000, 0);
    diario(1, "7231101010000000000", dia(3, 1), 9, "1.R.005", 10000, 0);
    EXPECT_FALSE(v_->ProgramacaoFinanceira_MSG("1234567", "'03'"));

    EXPECT_TRUE(v_->ProgramacaoFinanceira_MSG("1234567", "01"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].descricao, "REGRA 5163: O total acumulado do Cronograma de Previsão de Arregadação do Módulo Orçamento \r com "
                              "o valor 120,00 é diferente do total de (Débitos - Créditos) \r da conta 7.2.2.1.1.01 (COTAS "
                              "DECORRENTE DO ORÇAMENTO - INICIAL) \r com o valor 0,00 contabilizado no módulo Diário.");
    EXPECT_EQ(a[1].arquivo, "ProgramacaoFinanceira");
    EXPECT_NE(a[1].descricao.find("REGRA 5166: O total acumulado do Cronograma de Desembolso do Módulo Orçamento \r com o valor "
                                  "100,00 é diferente do total de (Débitos - Créditos) \r"),
              std::string::npos);

    // Booked once in January, the schedules still agree in May: the ledger side is the year so
    // far, not May alone.
    sql("DELETE FROM CONDIA_TCE");
    diario(1, "7221101010000000000", dia(1, 2), 9, "1.R.005", 12000, 0);
    diario(1, "7231101010000000000", dia(1, 2), 9, "1.R.005", 10000, 0);
    EXPECT_FALSE(v_->ProgramacaoFinanceira_MSG("1234567", "'05'"));
    EXPECT_FALSE(v_->ProgramacaoFinanceira_MSG("1234567", "'01'"));
}

// Rule 5174: only the commitment events of the ledger count, and commitments whose supplier is
// not registered are not in the module's total.
TEST_F(DbConjuntoDiario, CommitmentsOfTheMonthAgainstTheirEvents) {
    sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (1, 'Fornecedor', 1, '11222333000181')");
    despesa(10, 1, "N", db::Value(), db::Value(), 100000);
    empenho(1, 10, dia(3, 5), 50000);
    empenho(2, 10, dia(3, 6), 7000, 99); // no such supplier
    empenho(3, 10, dia(4, 6), 1000);     // April
    diario(1, "6221301010000000000", dia(3, 5), 5, "2.R.001", 0, 50000);
    diario(1, "6221301010000000000", dia(3, 5), 5, "3.R.004", 0, 99900); // not a commitment event
    EXPECT_FALSE(v_->Empenho_MSG("1234567", "'03'", "2025"));

    sql("UPDATE CONDIA_TCE SET EVENTO = '3.R.004'");
    EXPECT_TRUE(v_->Empenho_MSG("1234567", "'03'", "2025"));
    EXPECT_EQ(descricoes(), std::vector<std::string>{"REGRA 5174: A soma do valor dos Empenhos com o valor 500,00 é diferente \r "
                                                     "do total de (Créditos - Débitos) da conta 6.2.2.1.3.01 (CRÉDITO EMPENHADO A "
                                                     "LIQUIDAR) \r com o valor 0,00 contabilizado no módulo Diário."});
}

// Rules 5179 and 5180: the month's liquidations, of the year's lines and of the carried-over
// ones, against the liquidation accounts and events.
TEST_F(DbConjuntoDiario, LiquidationsOfTheMonthAndOfCarriedOverCommitments) {
    despesa(10, 1, "N", db::Value(), db::Value(), 100000);
    despesa(20, 1, "S", "321100", "N");
    despesa(21, 1, "S", "321100", "S"); // processed carry-over: not counted
    empenho(1, 10, dia(2, 5), 50000);
    empenho(3, 20, db::Date{2024, 5, 5}, 9000);
    empenho(4, 21, db::Date{2024, 5, 5}, 9000);
    liquidacao(1, 1, dia(3, 10), 20000);
    liquidacao(3, 1, dia(3, 11), 5000);
    liquidacao(4, 1, dia(3, 12), 4000);
    diario(1, "6221303010000000000", dia(3, 10), 6, "3.R.018", 0, 20000);
    diario(1, "6313000000000000000", dia(3, 11), 6, "3.R.054", 0, 5000);
    diario(1, "6221303010000000000", dia(3, 12), 6, "4.R.001", 0, 777); // not a liquidation event
    EXPECT_FALSE(v_->Liquidacao_MSG("1234567", "'03'", "2025"));

    sql("DELETE FROM CONDIA_TCE WHERE EVENTO = '3.R.054'");
    EXPECT_TRUE(v_->Liquidacao_MSG("1234567", "'03'", "2025"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], (test::AchadoConjunto{
                        "Empenho",
                        "REGRA 5179: A soma das Liquidações com o valor 250,00 é diferente \r do total de (Créditos - Débitos) "
                        "da conta 6.2.2.1.3.03 (CRÉDITO EMPENHADO LIQUIDADO A PAGAR) \r e conta 6.3.1.3 (RP NÃO PROCESSADOS "
                        "LIQUIDADOS A PAGAR) com o valor 200,00 contabilizado no módulo Diário.",
                        " 1 - Verifique os valores informados de Débito e Crédito para as contas iniciadas com 6.2.2.1.3.03 ou "
                        "6.3.1.3 \r do módulo Diário Razão.\r 2 - Verifique a movimentação de Liquidação para o mês de referência "
                        "dentro do Módulo Contas. ",
                        1}));
    EXPECT_EQ(a[1].descricao, "REGRA 5180: A soma da Liquidações de Restos a Pagar com o valor 50,00 é diferente \r do total de "
                              "(Créditos - Débitos) da conta 6.3.1.3 (RP NÃO PROCESSADOS LIQUIDADOS A PAGAR) \r com o valor 0,00 "
                              "contabilizado no módulo Diário.");
}

// A reversed liquidation of a carried-over commitment is booked on 6.3.1.3 with its own event:
// rule 5179 takes every liquidation event and nets it, rule 5180 takes only the liquidation
// event and so counts only the liquidations (positive amounts). A month with such a reversal
// is no difference for either.
TEST_F(DbConjuntoDiario, AReversedCarriedOverLiquidationIsNoDifference) {
    despesa(10, 1, "N", db::Value(), db::Value(), 100000);
    despesa(20, 1, "S", "321100", "N");
    empenho(1, 10, dia(2, 5), 50000);
    empenho(3, 20, db::Date{2024, 5, 5}, 9000);
    liquidacao(1, 1, dia(3, 10), 20000);
    liquidacao(3, 1, dia(3, 11), 5000);
    liquidacao(3, 2, dia(3, 14), -1300);
    diario(1, "6221303010000000000", dia(3, 10), 6, "3.R.018", 0, 20000);
    diario(1, "6313000000000000000", dia(3, 11), 6, "3.R.054", 0, 5000);
    diario(1, "6313000000000000000", dia(3, 14), 8, "3.R.023", 1300, 0);
    EXPECT_FALSE(v_->Liquidacao_MSG("1234567", "'03'", "2025"));
    EXPECT_TRUE(achados().empty());

    // A liquidation missing from the ledger is still found, with the liquidations' total.
    sql("DELETE FROM CONDIA_TCE WHERE EVENTO = '3.R.054'");
    EXPECT_TRUE(v_->Liquidacao_MSG("1234567", "'03'", "2025"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].descricao, "REGRA 5180: A soma da Liquidações de Restos a Pagar com o valor 50,00 é diferente \r do total de "
                              "(Créditos - Débitos) da conta 6.3.1.3 (RP NÃO PROCESSADOS LIQUIDADOS A PAGAR) \r com o valor 0,00 "
                              "contabilizado no módulo Diário.");
}

// Rules 5181 and 5182: the fiscal documents of each liquidation (invoices, other fiscal
// documents but type 1, or the liquidation itself when it has none) against its amount.
TEST_F(DbConjuntoDiario, FiscalDocumentsOfEachLiquidation) {
    despesa(10, 1, "N", db::Value(), db::Value(), 100000);
    empenho(1, 10, dia(2, 5), 50000);
    empenho(2, 10, dia(2, 6), 50000);
    liquidacao(1, 1, dia(3, 10), 20000); // two invoices summing to its amount
    liquidacao(1, 2, dia(3, 11), 3000);  // no documents: compared with itself
    liquidacao(2, 1, dia(3, 12), 8000);  // fiscal documents short of the amount
    liquidacao(2, 2, dia(3, 13), -8000); // its reversal, with a document of another amount
    const auto nota = [&](int pkemp, int numsub, int seq, std::int64_t c) {
        sql("INSERT INTO NOTA (PKEMP, NUMSUB, SEQ, NOTA, VALOR) VALUES (?,?,?,'1',?)", {pkemp, numsub, seq, reais(c)});
    };
    const auto fiscal = [&](int pkemp, int numsub, int seq, const char* tipo, std::int64_t c) {
        sql("INSERT INTO VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB, SEQ, TIPODOC, VALORDOC) VALUES (?,?,?,?,?)",
            {pkemp, numsub, seq, tipo, reais(c)});
    };
    nota(1, 1, 1, 15000);
    nota(1, 1, 2, 5000);
    fiscal(2, 1, 1, "5", 6000);
    fiscal(2, 1, 2, "X", 1000); // a type that is not a number is read as text
    fiscal(2, 1, 3, "1", 1000); // type 1 is not a fiscal document here
    nota(2, 2, 1, -7000);

    EXPECT_TRUE(v_->EstornoLiquidacao_MSG("1234567", "'03'", "2025"));
    EXPECT_EQ(progresso_.back(), "Estorno de Liquidação");
    const auto e = achados();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].arquivo, "Liquidacao");
    EXPECT_EQ(e[0].descricao, "REGRA 5182: A soma dos documentos fiscais do Estorno da Liquidação com o valor -70,00\r é diferente "
                              "do Estorno da liquidação com o valor -80,00.");

    limparLog();
    EXPECT_TRUE(v_->Liquidacao_MSG("1234567", "'03'", "2025"));
    std::vector<test::AchadoConjunto> docs;
    for (const auto& a : achados())
        if (a.descricao.starts_with("REGRA 5181")) docs.push_back(a);
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].arquivo, "Empenho");
    EXPECT_EQ(docs[0].descricao, "REGRA 5181: A soma dos documentos fiscais da Liquidação com o valor 70,00\r é diferente da "
                                 "liquidação com o valor 80,00.");
    EXPECT_EQ(docs[0].resolver, " Verifique os documentos fiscais da liquidação do módulo Contas.\rMÓDULO CONTAS - LIQUIDAÇÕES "
                                "\r (EMPENHO Nº: 20 TIPO: 'OR'  LIQUIDAÇÃO Nº: 1)");
}

// Rules 5197 and 5198: the month's payments of the year's lines and of carried-over lines.
TEST_F(DbConjuntoDiario, PaymentsOfTheMonth) {
    despesa(10, 1, "N", db::Value(), db::Value(), 100000);
    despesa(20, 1, "S", "321100", "S");
    empenho(1, 10, dia(2, 5), 50000);
    empenho(3, 20, db::Date{2024, 5, 5}, 9000);
    liquidacao(1, 1, dia(3, 10), 20000);
    liquidacao(3, 1, db::Date{2024, 6, 10}, 9000);
    sql("INSERT INTO DESCON (CONTA, BANCO) VALUES ('1', '001')");
    sql("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VALOR) VALUES (1, 1, 1, 120)");
    sql("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VALOR) VALUES (3, 1, 1, 30)");
    const auto pagamento = [&](int id, int pkemp, std::int64_t c) {
        sql("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, DTLAN, VALOR, CONTA) VALUES (?,1,?,1,?,?,'1')",
            {id, pkemp, dia(3, 20), reais(c)});
    };
    pagamento(1, 1, 12000);
    pagamento(2, 3, 3000);
    diario(1, "6221304010000000000", dia(3, 20), 7, "4.R.001", 0, 12000);
    diario(1, "6322000000000000000", dia(3, 20), 7, "4.R.003", 0, 3000);
    EXPECT_FALSE(v_->Pagamento_MSG("1234567", "'03'", "2025"));

    sql("UPDATE CONDIA_TCE SET BALCO = '6312000000000000000' WHERE BALCO STARTING WITH '6322'");
    EXPECT_TRUE(v_->Pagamento_MSG("1234567", "'03'", "2025"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].descricao, "REGRA 5198: A soma dos Pagamentos de RAP com o valor 30,00 é diferente \r do total de (Créditos - "
                              "Débitos) das contas 6.3.1.4 (RAP NÃO PROCESSADO PAGO) e 6.3.2.2 (RAP PROCESSADO PAGO) \r com o "
                              "valor 0,00 contabilizado no módulo Diário.");
    EXPECT_EQ(a[0].resolver, " 1 - Verifique os valores informados de Débito e Crédito para as contas iniciadas com 6.3.1.4 e "
                             "6.3.2.2 \r do módulo Diário Razão.\r 2 - Verifique a movimentação de pagamento para o mês de "
                             "referência dentro do Módulo Contas. ");
}

// A reversed payment debits the paid account back, so the month's payments count with their
// reversals (negative amounts): a month with a reversal booked on both sides is no
// difference, and a reversal missing from the ledger is found with the net amounts.
TEST_F(DbConjuntoDiario, PaymentReversalsCountOnBothSides) {
    despesa(10, 1, "N", db::Value(), db::Value(), 100000);
    despesa(20, 1, "S", "321100", "N");
    empenho(1, 10, dia(2, 5), 50000);
    empenho(3, 20, db::Date{2024, 5, 5}, 9000);
    liquidacao(1, 1, dia(3, 10), 20000);
    liquidacao(3, 1, db::Date{2024, 6, 10}, 9000);
    sql("INSERT INTO DESCON (CONTA, BANCO) VALUES ('1', '001')");
    // Instalment 2 reverses instalment 1, on the same liquidation.
    for (int pkemp : {1, 3}) {
        sql("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VALOR) VALUES (?, 1, 1, 100)", {pkemp});
        sql("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, NUMLIQ, VALOR) VALUES (?, 2, 1, 1, -25)", {pkemp});
    }
    int id = 0;
    const auto pagamento = [&](int pkemp, int numsub, const db::Date& d, std::int64_t c) {
        sql("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, DTLAN, VALOR, CONTA) VALUES (?,1,?,?,?,?,'1')",
            {++id, pkemp, numsub, d, reais(c)});
    };
    pagamento(1, 1, dia(3, 5), 10000);
    pagamento(1, 2, dia(3, 25), -2500);
    pagamento(3, 1, dia(3, 6), 9000);
    pagamento(3, 2, dia(3, 26), -900);
    pagamento(1, 1, dia(2, 27), 777); // February's: another month
    diario(1, "6221304010000000000", dia(3, 5), 7, "4.R.001", 0, 10000);
    diario(1, "6221304010000000000", dia(3, 25), 8, "4.R.002", 2500, 0);
    diario(1, "6314000000000000000", dia(3, 6), 7, "4.R.003", 0, 9000);
    diario(1, "6314000000000000000", dia(3, 26), 8, "4.R.003", 900, 0);
    EXPECT_FALSE(v_->Pagamento_MSG("1234567", "'03'", "2025"));
    EXPECT_TRUE(achados().empty());

    // The year's reversal left out of the ledger.
    sql("DELETE FROM CONDIA_TCE WHERE EVENTO = '4.R.002'");
    EXPECT_TRUE(v_->Pagamento_MSG("1234567", "'03'", "2025"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].descricao, "REGRA 5197: A soma dos Pagamentos com o valor 75,00 é diferente \r do total de (Créditos - "
                              "Débitos) da conta 6.2.2.1.3.04 (CRÉDITO EMPENHADO PAGO) \r com o valor 100,00 contabilizado "
                              "no módulo Diário.");
}

// Rules 5107 and 5108: the commitments carried over at the opening against the inscription
// accounts; a kind without ledger entries is not compared.
TEST_F(DbConjuntoDiario, CarriedOverCommitmentsAtTheOpening) {
    despesa(20, 1, "S", "321100", "N");
    despesa(21, 1, "S", "321100", "S");
    empenho(1, 20, dia(1, 2), 40000);
    empenho(2, 21, dia(1, 2), 10000);
    diario(1, "5310000000000000000", dia(1, 2), 1, "0.I.003", 40000, 0);
    EXPECT_FALSE(v_->MovimentoContabilMensal_INCONS("1234567", "01", "2025")) << "no 532 entries: processed ones not compared";

    diario(1, "5320000000000000000", dia(1, 2), 1, "0.I.003", 9950, 0);
    EXPECT_TRUE(v_->MovimentoContabilMensal_INCONS("1234567", "01", "2025"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], (test::AchadoConjunto{
                        "MovimentoContabilMensal",
                        "REGRA 5108: A soma dos empenhos de Restos a Pagar Processados \r com o valor 100 é diferente \r do total "
                        "de (Débitos - Créditos) das contas 5.3.2 (Inscrição de RAP Processado) com o valor 99,5 contabilizados "
                        "\r no módulo Diário para o Saldo de Balanço.",
                        " 1 - Verifique os valores informados de Débito e Crédito para as contas iniciadas com 5.3.2 \rdo módulo "
                        "Diário Razão.\r 2 - Verifique os movimentos de empenhos de Restos a Pagar. ",
                        2}));
}

// Rules 5075 and 5076: earlier years' asset movements per account against the balances; an
// account with ledger entries and no assets is compared with 0, one with assets and no ledger
// entries is not compared.
TEST_F(DbConjuntoDiario, AssetBalancesOfEarlierYears) {
    sql("INSERT INTO PT_CADPATD (CODIGO_DES, DESCRICAO_DES, EMPRESA_DES) VALUES (1, 'Administração', 1)");
    sql("INSERT INTO PT_CADPATS (CODIGO_SET, DESCRICAO_SET, CODIGO_DES_SET) VALUES (1, 'Gabinete', 1)");
    sql("INSERT INTO PT_CADTIP (CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP) VALUES (1, 'Móveis', 1)");
    const auto bem = [&](int codigo, const char* conta) {
        sql("INSERT INTO PT_CADPAT (CODIGO_PAT, CHAPA_PAT, CODIGO_CPL_PAT, CODIGO_TIP_PAT, CODIGO_SET_PAT) VALUES (?,?,?,1,1)",
            {codigo, std::to_string(codigo), conta});
    };
    const auto mov = [&](int codigo, int codigoBem, const db::Date& d, std::int64_t c) {
        sql("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (?,?,?,'A',?)",
            {codigo, codigoBem, d, reais(c)});
    };
    bem(1, "1231101000000000000");
    bem(2, "1232101000000000000");
    mov(1, 1, db::Date{2023, 5, 1}, 100000);
    mov(2, 1, db::Date{2024, 5, 1}, 50000);
    mov(3, 1, dia(2, 1), 999900); // this year's: not a previous balance
    mov(4, 2, db::Date{2024, 5, 1}, 70000); // no ledger balance: not compared
    diario(1, "1231101000000000000", dia(1, 1), 0, "0.I.001", 150000, 0);
    diario(1, "1238101000000000000", dia(1, 1), 0, "0.I.001", 0, 2500); // depreciation without assets
    EXPECT_TRUE(v_->SaldoAnteriorBem_INCONS("1234567", "01"));
    const auto a = achados();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].arquivo, "SaldoAnteriorBem");
    EXPECT_EQ(a[0].descricao, "REGRA 5076: A soma da conta contábil 1238101000000000000 com o valor 0 é diferente \r do total de "
                              "(Débitos - Créditos) da conta 1238101000000000000 com o valor 25 contabilizados \r no módulo Diário "
                              "para o Saldo de Balanço.");
    EXPECT_EQ(a[0].resolver, " 1 - Verifique os valores informados de Débito e Crédito para as contas 1238, 1239 , 1248 e 1249 \r"
                             "     do módulo Diário Razão.\r 2 - Verifique os movimentos dos bens relacionados a conta contábil "
                             "1238101000000000000 no módulo Patrimônio. \r É possível que os movimentos de exercício anterior do "
                             "patrimônio do KOVA não estejam iguais \r aos movimentos lançados no SIM AM 2012.");
    EXPECT_FALSE(v_->SaldoAnteriorBem_INCONS("1234567", "03")) << "March has no opening balances";
}

TEST(TextoMoeda, PlainCurrencyTextWithoutTrailingZeros) {
    struct C {
        db::Decimal v;
        const char* t;
    };
    for (const C& c : {C{db::Decimal(123450, 2), "1234,5"}, C{db::Decimal(-10000, 2), "-100"}, C{db::Decimal(0, 2), "0"},
                       C{db::Decimal(5, 4), "0,0005"}, C{db::Decimal(-1, 2), "-0,01"}})
        EXPECT_EQ(validation::TextoMoeda(c.v), c.t) << c.t;
}
