// The financial document lists over a small fixture: what each list reads, the accepted
// document types, a save of type and number, and saves that fail (a refused value, a row held by
// another workstation, a row changed meanwhile) changing nothing.
#include "tesouraria/BaseTesouraria.h"
#include "tesouraria/DocumentoFinanceiro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace voral;
using namespace voral::tesouraria;

namespace {

class DbDocumentoFinanceiro : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = test::baseTesouraria(std::string("tesouraria-") + info->name() + ".fdb");
    }
    std::string ler(const std::string& sql, const std::vector<db::Value>& p = {}) {
        return test::lerOutraTesouraria(*con_, sql, p);
    }
    std::unique_ptr<db::Connection> con_;
    shell::RecordingMessagePort msg_;
};

std::string resumo(const LinhaDocumento& l) {
    std::string s = (l.tipo ? std::to_string(*l.tipo) : "-") + "|" + l.numero + "|" + l.mes + "|" + l.memo;
    for (const auto& t : l.textos) s += "|" + t;
    return s;
}

} // namespace

TEST(DocumentoFinanceiro, OnlyTheCourtsTypesAreAccepted) {
    for (int t = -1; t <= 17; ++t) {
        const bool esperado = t >= 1 && t <= 15 && t != 4 && t != 12;
        EXPECT_EQ(tipoAceito(t), esperado) << t;
    }
    EXPECT_FALSE(tipoAceito(std::nullopt)); // painted as an error, though saving it is allowed
}

TEST(DocumentoFinanceiro, AmountsAreShownWithThousandsAndTwoDecimals) {
    const std::pair<db::Decimal, const char*> casos[] = {
        {db::Decimal(0, 2), "0,00"},          {db::Decimal(5, 1), "0,50"},
        {db::Decimal(-1050, 2), "-10,50"},    {db::Decimal(100000, 2), "1.000,00"},
        {db::Decimal(123456789, 2), "1.234.567,89"}, {db::Decimal(-99999999, 2), "-999.999,99"},
    };
    for (const auto& [d, esperado] : casos) EXPECT_EQ(formatarValor(d), esperado) << d.toString();
}

TEST_F(DbDocumentoFinanceiro, EachListReadsItsRows) {
    const std::pair<Lista, std::vector<std::string>> casos[] = {
        {Lista::Transferencia,
         {"1|123|01|Aplicação automática|1|2002|1001|15/01/2025|T|1.234.567,89",
          "-||03|Resgate de aplicação|2|1001|2002|03/03/2025|T|500,00",
          "4|TED 9|03|Estorno de tarifa|3|3003|1001|28/03/2025|T|-10,50"}},
        // The discount cheque is left out; one without number is listed.
        {Lista::ChequeOP, {"1|000101|03||10|1001|10/03/2025|1.000,00", "-||02||12||20/02/2025|300,00"}},
        // With a commitment and an amount: the commitment's number, the document read only.
        {Lista::ReceitaDesconto, {"-||03|Retenção de ISS da OP 10|1||77|05/03/2025|05/03/2025|1001|15,00|OP10"}},
        // Without commitment nor entity transfer, any amount but zero.
        {Lista::ReceitaManual,
         {"2|DEP 55|04|Aluguel do ginásio|3||01/04/2025|01/04/2025|1001|25,50",
          "-||04|Devolução de taxa|5||03/04/2025|03/04/2025|2002|-3,00"}},
    };
    for (const auto& [lista, esperado] : casos) {
        DocumentosFinanceiros e(*con_, msg_, lista);
        std::vector<std::string> lido;
        for (const auto& l : e.Listar()) lido.push_back(resumo(l));
        EXPECT_EQ(lido, esperado) << e.Descricao().tabela;
    }
    const auto tipos = lerTiposDocumento(*con_);
    ASSERT_EQ(tipos.size(), 5u); // the picker lists 4 and 12 too
    EXPECT_EQ(tipos[2].codigo, 4);
    EXPECT_EQ(tipos[2].descr, "Débito automático");
    EXPECT_EQ(tipos[0].regpadrao, "S");
}

TEST_F(DbDocumentoFinanceiro, SaveWritesTypeAndNumberOfTheOneRow) {
    using R = DocumentosFinanceiros::Resultado;
    DocumentosFinanceiros tf(*con_, msg_, Lista::Transferencia);
    auto linhas = tf.Listar();
    EXPECT_EQ(tf.Gravar(linhas[1], "15", "DOC 7"), R::Gravada);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM TRANSFERENCIA WHERE NTRANSF = 2"), "15");
    EXPECT_EQ(ler("SELECT CHEQN FROM TRANSFERENCIA WHERE NTRANSF = 2"), "DOC 7");
    EXPECT_EQ(linhas[1].tipo, std::optional<int>(15));
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM TRANSFERENCIA WHERE NTRANSF = 1"), "1");
    // An empty type is accepted; the number untouched stays as it was.
    EXPECT_EQ(tf.Gravar(linhas[1], " ", "DOC 7"), R::Gravada);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM TRANSFERENCIA WHERE NTRANSF = 2"), "<null>");
    EXPECT_EQ(ler("SELECT CHEQN FROM TRANSFERENCIA WHERE NTRANSF = 2"), "DOC 7");
    // A number with a quote goes in as typed.
    EXPECT_EQ(tf.Gravar(linhas[0], "1", "12'; DELETE"), R::Gravada);
    EXPECT_EQ(ler("SELECT CHEQN FROM TRANSFERENCIA WHERE NTRANSF = 1"), "12'; DELETE");
    EXPECT_TRUE(msg_.shown.empty());

    // The cheque is found by its three keys, one of them null.
    DocumentosFinanceiros ch(*con_, msg_, Lista::ChequeOP);
    auto cheques = ch.Listar();
    EXPECT_EQ(ch.Gravar(cheques[1], "2", "000777"), R::Gravada);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN || '|' || CHEQN FROM CHEQORD WHERE CHEQORD = 3"), "2|000777");

    // The discount tab writes the type only; the manual tab the type and CHEQUE.
    DocumentosFinanceiros rd(*con_, msg_, Lista::ReceitaDesconto);
    auto desc = rd.Listar();
    EXPECT_EQ(rd.Gravar(desc[0], "13", "IGNORADO"), R::Gravada);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN || '|' || CHEQUE FROM RECEIT WHERE NLANC = 1"), "13|OP10");
    DocumentosFinanceiros rm(*con_, msg_, Lista::ReceitaManual);
    auto man = rm.Listar();
    EXPECT_EQ(rm.Gravar(man[1], "3", "REC 1"), R::Gravada);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN || '|' || CHEQUE FROM RECEIT WHERE NLANC = 5"), "3|REC 1");
    EXPECT_TRUE(msg_.shown.empty());
}

TEST_F(DbDocumentoFinanceiro, RefusedValuesSayWhyAndChangeNothing) {
    using R = DocumentosFinanceiros::Resultado;
    DocumentosFinanceiros tf(*con_, msg_, Lista::Transferencia);
    auto linhas = tf.Listar();
    for (const char* tipo : {"4", "12", "16", "0", "x1", "99999999999"}) {
        msg_.shown.clear();
        EXPECT_EQ(tf.Gravar(linhas[0], tipo, "NOVO"), R::Recusada) << tipo;
        ASSERT_EQ(msg_.shown.size(), 1u) << tipo;
        EXPECT_EQ(msg_.shown[0].text, "O tipo de documento financeiro não existe na tabela de tipos do KOVA");
        EXPECT_EQ(msg_.shown[0].title, "Aviso");
        EXPECT_EQ(linhas[0].tipo, std::optional<int>(1));
        EXPECT_EQ(linhas[0].numero, "123");
    }
    msg_.shown.clear();
    EXPECT_EQ(tf.Gravar(linhas[0], "2", std::string(31, '9')), R::Recusada);
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "O número do documento deve ter no máximo 30 caracteres.");
    // Thirty characters, accented ones too, fit the column.
    EXPECT_EQ(tf.Gravar(linhas[0], "2", "ÇÃÉ" + std::string(27, '9')), R::Gravada);
    EXPECT_EQ(ler("SELECT CHEQN FROM TRANSFERENCIA WHERE NTRANSF = 1"), "ÇÃÉ" + std::string(27, '9'));
    EXPECT_EQ(ler("SELECT TIPODOCFINAN FROM TRANSFERENCIA WHERE NTRANSF = 1"), "2");
}

TEST_F(DbDocumentoFinanceiro, RowHeldOrChangedElsewhereFailsAtOnceAndChangesNothing) {
    using R = DocumentosFinanceiros::Resultado;
    DocumentosFinanceiros rm(*con_, msg_, Lista::ReceitaManual);
    auto linhas = rm.Listar();
    {
        db::Connection outra(con_->params());
        db::Transaction tr = outra.begin();
        tr.execute("UPDATE RECEIT SET HISTO = 'em uso' WHERE NLANC = 3");
        EXPECT_EQ(rm.Gravar(linhas[0], "5", "NOVO"), R::Falhou);
        ASSERT_EQ(msg_.shown.size(), 1u);
        EXPECT_EQ(msg_.shown[0].text.rfind("Não foi possível gravar o documento financeiro: o registro está sendo alterado", 0),
                  0u)
            << msg_.shown[0].text;
        tr.rollback();
    }
    EXPECT_EQ(ler("SELECT TIPODOCFINAN || '|' || CHEQUE FROM RECEIT WHERE NLANC = 3"), "2|DEP 55");
    EXPECT_EQ(linhas[0].tipo, std::optional<int>(2));
    EXPECT_EQ(linhas[0].numero, "DEP 55");

    // Another workstation wrote the number meanwhile: it is not overwritten.
    ASSERT_EQ(con_->executeCommitted("UPDATE RECEIT SET CHEQUE = 'OUTRO' WHERE NLANC = 3"), 1);
    EXPECT_EQ(rm.Gravar(linhas[0], "5", "NOVO"), R::Falhou);
    ASSERT_EQ(msg_.shown.size(), 2u);
    EXPECT_EQ(msg_.shown[1].text, "O registro foi alterado ou excluído por outro usuário depois de lido. Feche e abra a "
                                  "janela para ler novamente.");
    EXPECT_EQ(ler("SELECT TIPODOCFINAN || '|' || CHEQUE FROM RECEIT WHERE NLANC = 3"), "2|OUTRO");

    // Read again, the save goes through.
    linhas = rm.Listar();
    EXPECT_EQ(rm.Gravar(linhas[0], "5", "NOVO"), R::Gravada);
    EXPECT_EQ(ler("SELECT TIPODOCFINAN || '|' || CHEQUE FROM RECEIT WHERE NLANC = 3"), "5|NOVO");
}
