// The bidding adjustments over a small fixture: the opinions' search and their save in one
// transaction (failures change nothing and keep the edits), the item allocations checked and
// written, the allocation search with its masks bound, and the shared search boxes.
#include "biddings/ItemFicha.h"
#include "biddings/LocalizaDespesa.h"
#include "biddings/ParecerLicitacao.h"
#include "biddings/PesquisaLicitacao.h"
#include "biddings/BaseAjustes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <tuple>

#include <string>
#include <vector>

using namespace voral;
using namespace voral::biddings;

namespace {

// Each test gets its own database file named after the test, so tests do not share data.
class DbAjustesLicitacao : public ::testing::Test {
protected:
    void SetUp() override { abrir(); }
    // A fresh copy of the fixture (the former one closed first).
    void abrir() {
        // The same file name is recreated, so the old connection must be released before the
        // fixture builds the file again.
        con_.reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For example "ajustes-lic-OpinionsOfThePeriodYearAndProcess.fdb".
        con_ = test::baseAjustesLicitacao(std::string("ajustes-lic-") + info->name() + ".fdb");
    }
    // Sequence, document and type of an opinion, as another workstation reads them.
    std::string parecer(int numlic, int codparecer) {
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        const auto r = tr.queryRow("SELECT PARECERRESPDOC, PARECERRESPTPDOC, PARECERRESP FROM PARECERLIC WHERE NUMLIC = ? "
                                   "AND SESSAO = 1 AND CODPARECER = ?",
                                   {numlic, codparecer});
        tr.commit();
        // "-" marks a missing row, which differs from a row whose fields are empty.
        if (r.empty()) return "-";
        // Null document or type become empty text, giving for instance "12345678901|C|" followed
        // by the name.
        return (r[0].isNull() ? "" : r[0].asString()) + "|" + (r[1].isNull() ? "" : r[1].asString()) + "|" + r[2].asString();
    }
    db::Value ficha(int numlic, int item) {
        return test::lerOutra(*con_, "SELECT FICHA FROM CADPROLIC WHERE NUMLIC = ? AND ITEM = ?", {numlic, item});
    }
    ParecerLinha& linha(std::vector<ParecerLinha>& l, int numlic, int codparecer) {
        // Matches on codparecerLido, the sequence as read, so a row is still found after a test
        // edits codparecer.
        for (auto& x : l)
            if (x.numlic == numlic && x.codparecerLido == codparecer) return x;
        // Throwing avoids handing back a reference to nothing when the expected row is absent.
        throw std::runtime_error("parecer ausente");
    }

    std::unique_ptr<db::Connection> con_;
    // Records each message shown, so tests can check its text and title.
    shell::RecordingMessagePort msg_;
};

} // namespace

// ---- Search boxes and masks ----

TEST(AjustesLicitacao, SearchBoxesMatchEveryFilledBox) {
    // The fields are process, year, modality and process number, in the order of FiltroLicitacoes.
    const CamposPesquisa linha{"000081/25", "2025", "PREGÃO ELETRÔNICO", "1"};
    const std::pair<FiltroLicitacoes, bool> casos[] = {
        {{"      /  ", "", "", ""}, true},             // untouched mask: no condition
        {{"______/__", "", "", ""}, true},
        {{"000081/25", "", "", ""}, true},
        {{"000081/  ", "", "", ""}, true},            // the number whatever its year
        {{"00008 /  ", "", "", ""}, true},
        {{"000082/25", "", "", ""}, false},
        {{"", "2025", "", ""}, true},
        {{"", "2024", "", ""}, false},
        {{"", "", "pregão eletrônico", ""}, true},   // case and accents not told apart
        {{"", "", "PREGAO ELETRONICO", ""}, true},
        {{"", "", "PREGÃO PRESENCIAL", ""}, false},
        {{"", "", "", "1"}, true},
        {{"", "", "", "11"}, false},
        {{"000081/25", "2025", "PREGÃO ELETRÔNICO", "2"}, false},
    };
    // Each case pairs a filter with whether atende should accept the row; the filter is printed on
    // failure.
    for (const auto& [f, esperado] : casos)
        EXPECT_EQ(atende(f, linha), esperado) << f.proclic << "|" << f.ano << "|" << f.modalidade << "|" << f.numpro;
    // The first choice is empty, meaning no modality filter.
    const auto escolhas = escolhasModalidade();
    ASSERT_EQ(escolhas.size(), 12u);
    EXPECT_EQ(escolhas[0], "");
    EXPECT_EQ(escolhas[1], "PREGÃO PRESENCIAL");
    EXPECT_EQ(escolhas[11], "INEXIGIBILIDADE"); // the auction is not offered
}

TEST(AjustesLicitacao, MaskedBoxesBecomePatternsWhereBlanksMatchAnything) {
    const std::pair<const char*, const char*> casos[] = {
        {"_______", ""},
        {"       ", ""},
        {"  .   .    .    .    ", ""},
        {"02_____", "02%"},
        {"0202001", "0202001%"},
        {"04.122.____.____.____", "04.122%"},     // what follows the last digit: anything, even nothing
        {"__.361.____.____.____", "__.361%"},     // a blank before a digit: any one character
        {"04. 22.    .    .    ", "04._22%"},
        {"3.3.90.__.__", "3.3.90%"},
        {"0'; --", "0%"},
    };
    // From the cases: trailing blanks and separators are dropped and '%' appended, and a blank
    // before a digit becomes '_'. So "04. 22.    .    .    " gives "04._22%", and a fully blank
    // mask gives "".
    for (const auto& [mascara, padrao] : casos) EXPECT_EQ(padraoMascara(mascara), padrao) << mascara;
}

TEST(AjustesLicitacao, AmountsReadWithThousandsAndComma) {
    const std::pair<db::Decimal, const char*> casos[] = {{db::Decimal(0, 2), "0,00"},
                                                          {db::Decimal(100000, 2), "1.000,00"},
                                                          {db::Decimal(250000050, 2), "2.500.000,50"},
                                                          {db::Decimal(-12345, 2), "-123,45"},
                                                          {db::Decimal(999, 0), "999,00"}};
    // A dot separates thousands and a comma the decimals, always with two decimals: Decimal(999,
    // 0) shows as "999,00".
    for (const auto& [v, t] : casos) EXPECT_EQ(textoReais(v), t);
}

TEST(AjustesLicitacao, OpinionProblemsAndPeriods) {
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"12345678901", "C", false},   {"123.456.789-01", "C", false}, {"12345678000199", "C", false},
        {"123456789012", "C", true},   {"12345678901", "O", true},     {"OAB/PR 12.345", "O", true},
        {"", "C", true},               {"1234567890", "", true},
    };
    // An 11-digit document of type C passes with or without punctuation, as does a 14-digit one.
    // Twelve digits, type 'O', an empty document or an empty type are reported.
    for (const auto& [doc, tipo, problema] : casos) EXPECT_EQ(parecerComProblema(doc, tipo), problema) << doc << " " << tipo;
    // Bimester n covers months 2n-1 and 2n: bimester 4 gives July and August.
    EXPECT_EQ(mesesDoBimestre(1), std::make_pair(1, 2));
    EXPECT_EQ(mesesDoBimestre(4), std::make_pair(7, 8));
    EXPECT_EQ(mesesDoBimestre(6), std::make_pair(11, 12));
    // There are six bimesters, so 7 is rejected.
    EXPECT_THROW(mesesDoBimestre(7), std::invalid_argument);
    // The label holds two spaces before the second month.
    EXPECT_EQ(BimestresParecer()[3], "4 - Julho -  Agosto");
}

// ---- Opinions ----

TEST_F(DbAjustesLicitacao, OpinionsOfThePeriodYearAndProcess) {
    ParecerLicitacao e(*con_, msg_);
    // Bimester 1 of 2025 with an untouched process mask returns both opinions of bidding 81.
    auto l = e.Pesquisar(1, 2025, "      /  ");
    ASSERT_EQ(l.size(), 2u);
    // Ordered by process number, then document.
    EXPECT_EQ(l[0].documento, "12345678901");
    EXPECT_EQ(l[0].codparecer, 1);
    EXPECT_EQ(l[0].nome, "Ana Procuradora");
    EXPECT_EQ(l[1].documento, "OAB/PR 12.345");
    EXPECT_EQ(l[1].tipo, "O");
    EXPECT_EQ(l[1].proclic, "000081/25");
    EXPECT_EQ(l[1].numpro, "1");
    ASSERT_TRUE(l[1].dtedital.has_value());
    EXPECT_EQ(l[1].dtedital->br(), "10/01/2025");
    EXPECT_EQ(l[1].objeto, "Aquisição de gêneros alimentícios");

    // The responsible's name is the one of the first opinion with the same document.
    l = e.Pesquisar(2, 2025, "");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].numlic, 83);
    EXPECT_EQ(l[0].nome, "Ana Procuradora");

    // July and August of the chosen year only.
    l = e.Pesquisar(4, 2025, "");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].numlic, 84);
    l = e.Pesquisar(4, 2024, "");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].numlic, 85);

    // Only bidding 81 has opinions in January–February 2025, so its own number keeps both and 82's
    // finds none.
    EXPECT_EQ(e.Pesquisar(1, 2025, "000081/25").size(), 2u);
    EXPECT_EQ(e.Pesquisar(1, 2025, "000082/25").size(), 0u);
    // A typed text reaches the query bound.
    EXPECT_EQ(e.Pesquisar(1, 2025, "0' OR '1'='1").size(), 0u);
}

// Two opinions swap their sequences and one gets a new document and type: all in one save.
TEST_F(DbAjustesLicitacao, SaveWritesEveryEditTogetherEvenSwappedSequences) {
    ParecerLicitacao e(*con_, msg_);
    auto l = e.Pesquisar(1, 2025, "");
    ParecerLinha& a = linha(l, 81, 1);
    ParecerLinha& b = linha(l, 81, 2);
    // Swapping sequences 1 and 2 means neither new value is free while the other row still holds
    // it; the save is still expected to succeed.
    a.codparecer = 2;
    b.codparecer = 1;
    b.documento = "98765432100";
    b.tipo = "C";
    ASSERT_TRUE(e.Salvar(l));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "Alteração Salva Com Sucesso!");
    // Read through another connection, so this proves the save was committed.
    EXPECT_EQ(parecer(81, 1), "98765432100|C|Escritório Jurídico Conceição");
    EXPECT_EQ(parecer(81, 2), "12345678901|C|Ana Procuradora");
    // A successful save clears every row's changed state.
    for (const auto& x : l) EXPECT_FALSE(x.alterada());
    // Saved again without changes: nothing to write, still fine.
    EXPECT_TRUE(e.Salvar(l));
}

struct CasoFalhaParecer {
    const char* nome;
    // Runs against the test's connection before the save, to change the data under the editor.
    std::function<void(db::Connection&)> antes; // what another workstation does meanwhile
    const char* inicioMensagem;
};

// A save that fails says why, writes nothing of any row and leaves every edit as typed.
TEST_F(DbAjustesLicitacao, FailedSaveChangesNothingAndKeepsTheEdits) {
    // Three failures: a row locked by another transaction, a row deleted meanwhile, and two rows
    // given the same sequence.
    const CasoFalhaParecer casos[] = {
        {"opinião em uso",
         [](db::Connection&) {},
         "Não foi possível salvar os pareceres: o registro está sendo alterado por outro usuário."},
        {"opinião excluída",
         [](db::Connection& c) {
             db::Transaction tr = c.begin();
             tr.execute("DELETE FROM PARECERLIC WHERE NUMLIC = 81 AND CODPARECER = 2");
             tr.commit();
         },
         "O parecer 2 da licitação 000081/25 (sessão 1) não foi encontrado"},
        {"sequencial repetido", [](db::Connection&) {}, "O Sequencial 1 se repete na licitação 000081/25 (sessão 1)"},
    };
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        SCOPED_TRACE(casos[k].nome);
        // A fresh database per case, since the deletion case removes a row.
        abrir();
        msg_.shown.clear();
        ParecerLicitacao e(*con_, msg_);
        auto l = e.Pesquisar(1, 2025, "");
        linha(l, 81, 1).documento = "11122233344";
        linha(l, 81, 2).documento = "55566677788";
        linha(l, 81, 2).tipo = "C";
        // Only the third case makes opinion 2 take sequence 1, which opinion 1 keeps.
        if (k == 2) linha(l, 81, 2).codparecer = 1;
        casos[k].antes(*con_);
        db::Connection outra(con_->params());
        db::Transaction trava = outra.begin();
        // Only the first case holds an uncommitted update on opinion 2, so the save meets a locked
        // row.
        if (k == 0) trava.execute("UPDATE PARECERLIC SET PARECER = 'D' WHERE NUMLIC = 81 AND CODPARECER = 2");

        EXPECT_FALSE(e.Salvar(l));
        ASSERT_EQ(msg_.shown.size(), 1u);
        // rfind at 0 checks that the message starts with the expected text, since its end may
        // vary.
        EXPECT_EQ(msg_.shown[0].text.rfind(casos[k].inicioMensagem, 0), 0u) << msg_.shown[0].text;
        EXPECT_NE(msg_.shown[0].text, "Alteração Salva Com Sucesso!");
        // The rollback releases the lock before the checking reads.
        trava.rollback();
        // Nothing written, not even the row that could have been.
        EXPECT_EQ(parecer(81, 1), "12345678901|C|Ana Procuradora");
        // In the deletion case opinion 2 no longer exists, so it is not compared.
        if (k != 1) {
            EXPECT_EQ(parecer(81, 2), "OAB/PR 12.345|O|Escritório Jurídico Conceição");
        }
        // The edits stay as typed, for another try.
        EXPECT_EQ(linha(l, 81, 1).documento, "11122233344");
        EXPECT_EQ(linha(l, 81, 2).documento, "55566677788");
        EXPECT_TRUE(linha(l, 81, 1).alterada());
    }
    // Once the other workstation is done, the same edits go through.
    msg_.shown.clear();
    // The lock is taken again and released, and then the same edit saves.
    abrir();
    ParecerLicitacao e(*con_, msg_);
    auto l = e.Pesquisar(1, 2025, "");
    linha(l, 81, 2).documento = "55566677788";
    {
        db::Connection outra(con_->params());
        db::Transaction trava = outra.begin();
        trava.execute("UPDATE PARECERLIC SET PARECER = 'D' WHERE NUMLIC = 81 AND CODPARECER = 2");
        EXPECT_FALSE(e.Salvar(l));
        trava.rollback();
    }
    EXPECT_TRUE(e.Salvar(l));
    // Only the document was edited, so the type stays 'O'.
    EXPECT_EQ(parecer(81, 2), "55566677788|O|Escritório Jurídico Conceição");
}

// ---- Item allocations ----

TEST_F(DbAjustesLicitacao, ItemsOfBiddingsThatAreNotPriceRegistrationsUnlessForWorks) {
    LicitacaoItemFicha e(*con_, msg_);
    const auto itens = e.Listar();
    // Bidding 82 is a price registration not for works, so its item is left out.
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[0].numlic, 81); // no flag: not a price registration
    EXPECT_EQ(itens[0].item, 1);
    EXPECT_EQ(itens[0].ficha, std::optional<int>(10));
    EXPECT_EQ(itens[0].produto, "Arroz tipo 1, pacote de 5 kg");
    EXPECT_EQ(itens[0].licit, "PREGÃO ELETRÔNICO");
    EXPECT_EQ(itens[0].modalidade, "PREGÃO ELETRÔNICO");
    EXPECT_EQ(itens[1].ficha, std::nullopt);
    EXPECT_EQ(itens[2].numlic, 83); // a price registration for works
    EXPECT_EQ(itens[2].modalidade, "OBRA CONCORRENCIA");
    EXPECT_EQ(itens[2].lote, "2");
    EXPECT_EQ(itens[2].objeto, "Pavimentação da Rua São Cristóvão");
}

TEST_F(DbAjustesLicitacao, TypedAllocationIsCheckedThenWritten) {
    using R = LicitacaoItemFicha::Resultado;
    LicitacaoItemFicha e(*con_, msg_);
    auto itens = e.Listar();
    ItemLicitacao& arroz = itens[0];
    // The typed text is checked against the allocations and written at once; success shows no
    // message.
    EXPECT_EQ(e.DefinirFicha(arroz, "11"), R::Gravada);
    EXPECT_EQ(ficha(81, 1).asInt(), 11);
    EXPECT_EQ(arroz.ficha, std::optional<int>(11));
    EXPECT_TRUE(msg_.shown.empty());

    // A missing number, non-digits, a negative and a value beyond int range all get the same
    // refusal, and nothing changes.
    for (const char* recusada : {"99", "1a", "-3", "99999999999"}) {
        msg_.shown.clear();
        EXPECT_EQ(e.DefinirFicha(arroz, recusada), R::Recusada) << recusada;
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_EQ(msg_.shown[0].text, "Número de Ficha não Existe");
        EXPECT_EQ(msg_.shown[0].title, "Aviso");
        EXPECT_EQ(ficha(81, 1).asInt(), 11);
        EXPECT_EQ(arroz.ficha, std::optional<int>(11));
    }
    // An allocation of any kind the budget holds is accepted (the extra-budgetary one too).
    EXPECT_EQ(e.DefinirFicha(arroz, "12"), R::Gravada);
    EXPECT_EQ(ficha(81, 1).asInt(), 12);
    // Emptied: the item has no allocation.
    EXPECT_EQ(e.DefinirFicha(arroz, " "), R::Gravada);
    EXPECT_TRUE(ficha(81, 1).isNull());
}

TEST_F(DbAjustesLicitacao, FailedAllocationWriteSaysWhyAndChangesNothing) {
    using R = LicitacaoItemFicha::Resultado;
    LicitacaoItemFicha e(*con_, msg_);
    auto itens = e.Listar();
    {
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        // This uncommitted update holds item 1's row lock, so the write fails instead of waiting.
        tr.execute("UPDATE CADPROLIC SET LOTELIC = '9' WHERE NUMLIC = 81 AND ITEM = 1");
        EXPECT_EQ(e.DefinirFicha(itens[0], "11"), R::Falhou);
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_EQ(msg_.shown[0].text.rfind("Não foi possível gravar a ficha do item: o registro está sendo alterado", 0), 0u)
            << msg_.shown[0].text;
        tr.rollback();
    }
    // Both the stored value and the in-memory item keep allocation 10.
    EXPECT_EQ(ficha(81, 1).asInt(), 10);
    EXPECT_EQ(itens[0].ficha, std::optional<int>(10));

    {
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        // Item 2 is deleted and committed by another connection, so the write finds no row.
        tr.execute("DELETE FROM CADPROLIC WHERE NUMLIC = 81 AND ITEM = 2");
        tr.commit();
    }
    EXPECT_EQ(e.DefinirFicha(itens[1], "11"), R::Falhou);
    ASSERT_EQ(msg_.shown.size(), 2u);
    EXPECT_EQ(msg_.shown[1].text, "O item não foi encontrado: pode ter sido excluído por outro usuário. Pesquise novamente.");
}

// ---- Allocation search ----

TEST_F(DbAjustesLicitacao, AllocationSearchNarrowsByTheTypedMasks) {
    LocalizaDespesa e(*con_);
    auto fichas = [&](const FiltroDespesa& f) {
        std::vector<int> r;
        for (const auto& d : e.Pesquisar(f)) r.push_back(d.ficha);
        return r;
    };
    // Neither extra-budgetary allocations nor those without appropriation.
    EXPECT_EQ(fichas({}), (std::vector<int>{10, 11, 14}));
    EXPECT_EQ(fichas({"0203___", "", ""}), (std::vector<int>{11}));
    EXPECT_EQ(fichas({"", "__.361.____.____.____", ""}), (std::vector<int>{11}));
    EXPECT_EQ(fichas({"", "04.122.    .    .    ", ""}), (std::vector<int>{10}));
    // 10 and 14 match 3.3.90; 13 matches too but is excluded for its zero appropriation.
    EXPECT_EQ(fichas({"", "", "3.3.90.__.__"}), (std::vector<int>{10, 14}));
    // The masks combine: only 10 has both unit 02 and element 3.3.90.
    EXPECT_EQ(fichas({"02_____", "", "3.3.90.__.__"}), (std::vector<int>{10}));
    // Bound like any text, so it matches no unit.
    EXPECT_EQ(fichas({"0' OR '1'='1", "", ""}), (std::vector<int>{}));
    const auto todas = e.Pesquisar({});
    // The second result is allocation 11, whose amount of 2500000.50 shows as "2.500.000,50".
    EXPECT_EQ(todas[1].cfpro, "12.361.0002.2010");
    EXPECT_EQ(todas[1].orgao, "03");
    EXPECT_EQ(todas[1].vincodigo, "104");
    EXPECT_EQ(textoReais(todas[1].dotac), "2.500.000,50");
    EXPECT_EQ(todas[2].empresa, 2);
}
