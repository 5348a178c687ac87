// The month in which a bidding is reported, as the bidding adjustments set it, over a private
// copy of the demo installation: what the lists show, what is written, what is refused, and
// that the re-send package then takes exactly the biddings assigned to its month.
#include "biddings/EnvioLicitacao.h"
#include "generation/DmGeraArquivos.h"
#include "generation/RemessaMensal.h"
#include "support/Arquivos.h"
#include "support/Geracao.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace voral;
using namespace voral::generation;
using biddings::EnvioLicitacao;

namespace {

class DbEnvioLicitacao : public test::FixtureRemessa {
protected:
    DbEnvioLicitacao() : FixtureRemessa("envlic") {}
    void SetUp() override {
        FixtureRemessa::SetUp();
        for (const char* t : {"CADPRO_PROPOSTA", "CADPRO", "CADPROLIC", "PROLICS", "PROLIC", "CADLIC_SESSAO", "PUBLICLIC",
                              "PARECERLIC", "LICITCOMISS", "CADLICITACAO", "CADLIC"})
            sql(std::string("DELETE FROM ") + t);
        licitacao(9701, 71, 1, "PE01", "2025-01-10", "3", db::Value());
        licitacao(9702, 72, 1, "CON4", "2025-02-10", "1", "00");
        licitacao(9703, 73, 2, "PP01", "2025-01-12", "3", db::Value());
        licitacao(9704, 74, 1, "PE01", "2024-06-10", "3", db::Value());
        licitacao(9705, 75, 1, "PE01", "2025-03-10", "-1", db::Value()); // disposed of
        licitacao(9706, 76, 1, "PE01", "2026-01-10", "0", db::Value());  // of the next exercise
    }
    void licitacao(int numlic, int numpro, int empresa, const std::string& modlic, const std::string& datae,
                   const std::string& comp, const db::Value& envio) {
        sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, LICIT, DATAE, DTREAL, COMP, DISCR, ENVIOTCE, EMPRESA) "
            "VALUES (?,?,?,?,?,'PREGÃO ELETRÔNICO',?,?,?,?,?,?)",
            {numlic, std::to_string(numpro) + "/25", numpro, datae.substr(0, 4), modlic, datae, datae, comp,
             "Objeto " + std::to_string(numpro), envio, empresa});
    }
    db::Value envio(int numlic) {
        db::Connection outra(dm_->ParametrosConexao());
        db::Transaction tr = outra.begin();
        const db::Value v = tr.queryValue("SELECT ENVIOTCE FROM CADLIC WHERE NUMLIC = ?", {numlic});
        tr.commit();
        return v;
    }
    std::vector<int> numeros(const std::vector<biddings::LicitacaoEnvio>& l) {
        std::vector<int> r;
        for (const auto& x : l) r.push_back(x.numlic);
        return r;
    }
};

} // namespace

TEST(EnvioLicitacaoMes, TypedMonthsAreCompletedOrRefused) {
    const std::pair<const char*, std::optional<std::string>> casos[] = {
        {"", ""},          {"  ", ""},          {"1", "01"},         {"01", "01"},         {"9", "09"},
        {"12", "12"},      {"0", std::nullopt}, {"00", std::nullopt}, {"13", std::nullopt}, {"1a", std::nullopt},
        {"-1", std::nullopt}, {"012", std::nullopt}};
    for (const auto& [digitado, esperado] : casos) EXPECT_EQ(biddings::mesDeEnvio(digitado), esperado) << digitado;
}

// The lists: biddings under way or homologated, of the exercise and before it (the opening
// marks only before it), whatever the entity, ordered by modality, number and year.
TEST_F(DbEnvioLicitacao, ListsShowTheBiddingsOpenOrHomologatedUpToTheExercise) {
    EnvioLicitacao e(dm_->Conexao(), port_);
    const auto todas = e.Listar(2025);
    EXPECT_EQ(numeros(todas), (std::vector<int>{9702, 9701, 9704, 9703}));
    EXPECT_EQ(todas[0].modalidade, "MAT / SERV - CONCORRENCIA");
    EXPECT_EQ(todas[0].status, "Em Andamento");
    EXPECT_EQ(todas[0].enviotce, "00");
    EXPECT_EQ(todas[1].modalidade, "PREGÃO ELETRÔNICO");
    EXPECT_EQ(todas[1].status, "Homologada");
    EXPECT_EQ(todas[1].objeto, "Objeto 71");
    EXPECT_EQ(todas[1].proclic, "71/25");
    EXPECT_EQ(todas[3].modalidade, "PREGÃO PRESENCIAL");
    EXPECT_EQ(todas[3].empresa, 2);
    EXPECT_EQ(numeros(e.ListarAnteriores(2025)), (std::vector<int>{9704}));
}

// A month typed for a bidding is written at once; the re-send package of that month then
// reports exactly that bidding, and none once the month is emptied.
TEST_F(DbEnvioLicitacao, MonthTypedSendsTheBiddingAgainInThatMonth) {
    sql("INSERT INTO PARECERLIC (NUMLIC, SESSAO, CODPARECER, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, "
        "PARECERRESPTPDOC) VALUES (9701, 1, 1, 'T', '2025-01-08', 'Parecerista', '987.654.321-00', 'C')");
    EnvioLicitacao e(dm_->Conexao(), port_);
    ASSERT_TRUE(e.DefinirMes(9701, "5"));
    EXPECT_EQ(envio(9701).asString(), "05");
    EXPECT_TRUE(port_.shown.empty());

    ResultadoRemessa r = gerar("05", {"SituacaoLicitacao"}, Pacote::Reenvio);
    ASSERT_EQ(r.situacao, SituacaoRemessa::Sucesso) << r.mensagem;
    const auto linhas = test::separar(arquivo("SituacaoLicitacao"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].substr(0, 11), "1234567|71|");

    // Out of range: refused with the message, the stored month kept.
    port_.shown.clear();
    EXPECT_FALSE(e.DefinirMes(9701, "13"));
    ASSERT_EQ(port_.shown.size(), 1u);
    EXPECT_EQ(port_.shown[0].text, "O Mês deve ser entre 1 e 12");
    EXPECT_EQ(port_.shown[0].title, "Aviso");
    EXPECT_EQ(envio(9701).asString(), "05");

    ASSERT_TRUE(e.DefinirMes(9701, ""));
    EXPECT_TRUE(envio(9701).isNull());
    r = gerar("05", {"SituacaoLicitacao"}, Pacote::Reenvio);
    EXPECT_EQ(r.situacao, SituacaoRemessa::SemLicitacao);
}

TEST_F(DbEnvioLicitacao, OpeningMarkTogglesBetweenMarkedAndEmpty) {
    EnvioLicitacao e(dm_->Conexao(), port_);
    EXPECT_EQ(e.AlternarAbertura(9704), std::optional<std::string>("00"));
    EXPECT_EQ(envio(9704).asString(), "00");
    EXPECT_EQ(e.AlternarAbertura(9704), std::optional<std::string>(""));
    EXPECT_TRUE(envio(9704).isNull());
}

// A write that cannot be done says why and reports false: a bidding being changed by someone
// else, and one deleted meanwhile. Nothing is written over the other's work.
TEST_F(DbEnvioLicitacao, FailedWriteSaysWhyAndReportsIt) {
    EnvioLicitacao e(dm_->Conexao(), port_);
    {
        db::Connection outra(dm_->ParametrosConexao());
        db::Transaction tr = outra.begin();
        tr.execute("UPDATE CADLIC SET ENVIOTCE = '07' WHERE NUMLIC = 9701");
        EXPECT_FALSE(e.DefinirMes(9701, "3"));
        ASSERT_EQ(port_.shown.size(), 1u);
        EXPECT_EQ(port_.shown[0].text.rfind("Não foi possível gravar o mês de envio da licitação: ", 0), 0u)
            << port_.shown[0].text;
        tr.commit();
    }
    EXPECT_EQ(envio(9701).asString(), "07");

    sql("DELETE FROM CADLIC WHERE NUMLIC = 9702");
    EXPECT_FALSE(e.DefinirMes(9702, "3"));
    ASSERT_EQ(port_.shown.size(), 2u);
    EXPECT_EQ(port_.shown[1].text,
              "A licitação não foi encontrada: pode ter sido excluída por outro usuário. Pesquise novamente.");
    EXPECT_EQ(e.AlternarAbertura(9702), std::nullopt);
}
