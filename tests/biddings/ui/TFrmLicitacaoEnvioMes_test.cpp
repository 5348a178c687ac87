// The month-of-sending window driven through its widgets over a fresh accounting database:
// typing a month writes it, a month out of range is refused, a write that fails keeps what
// was typed, and the search narrows the list.
#include "biddings/ui/TFrmLicitacaoEnvioMes.h"
#include "registers/ui/Eventos.h"
#include "shell/Ports.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace voral;
using biddings::ui::TFrmLicitacaoEnvioMes;

namespace {

class DbJanelaEnvioLicitacao : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        con_ = std::make_unique<db::Connection>(
            test::freshAccountingDatabase(std::string("janela-envio-lic-") + info->name() + ".fdb"));
        db::Transaction tr = con_->begin();
        db::Statement st = tr.prepare("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, LICIT, DATAE, COMP, DISCR, "
                                      "ENVIOTCE, EMPRESA) VALUES (?,?,?,?,?,?,?,?,?,?,1)");
        st.execute({81, "000081/25", 1, "2025", "PE01", "PREGÃO ELETRÔNICO", db::Date{2025, 1, 10}, "3",
                    "Aquisição de gêneros alimentícios", nullptr});
        st.execute({82, "000082/25", 1, "2025", "CON4", "CONCORRÊNCIA", db::Date{2025, 2, 10}, "1",
                    "Material de expediente", "02"});
        tr.commit();
    }
    std::string envio(int numlic) {
        db::Transaction tr = con_->begin();
        const db::Value v = tr.queryValue("SELECT ENVIOTCE FROM CADLIC WHERE NUMLIC = ?", {numlic});
        tr.commit();
        return v.isNull() ? "" : v.asString();
    }
    int linhaDe(TFrmLicitacaoEnvioMes& w, int numlic) {
        for (int r = 0; r < w.Grade->rowCount(); ++r)
            if (w.Grade->item(r, 2)->text() == QString::number(numlic)) return r;
        return -1;
    }
    // Types the month into the bidding's first cell and presses Enter.
    void digitarMes(TFrmLicitacaoEnvioMes& w, int numlic, const QString& texto) {
        const int r = linhaDe(w, numlic);
        ASSERT_GE(r, 0);
        test::clicarCelula(w.Grade, r, 0, true);
        QLineEdit* editor = nullptr;
        for (auto* e : w.Grade->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "a double click opens the month's editor";
        editor->selectAll();
        test::tecla(editor, Qt::Key_Delete);
        test::digitar(editor, texto);
        test::tecla(editor, Qt::Key_Return);
        // The delegate commits the typed text through a queued call.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<db::Connection> con_;
    shell::RecordingMessagePort msg_;
};

} // namespace

TEST_F(DbJanelaEnvioLicitacao, TypedMonthIsWrittenAndOutOfRangeIsRefused) {
    TFrmLicitacaoEnvioMes w(*con_, msg_, 2025);
    w.resize(1366, 700);
    w.show();
    ASSERT_EQ(w.Grade->rowCount(), 2);
    EXPECT_EQ(w.Grade->horizontalHeaderItem(0)->text(), QStringLiteral("Enviar Mês"));

    digitarMes(w, 81, QStringLiteral("4"));
    EXPECT_EQ(envio(81), "04");
    EXPECT_EQ(w.Grade->item(linhaDe(w, 81), 0)->text(), QStringLiteral("04"));
    EXPECT_TRUE(msg_.shown.empty());

    digitarMes(w, 81, QStringLiteral("13"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "O Mês deve ser entre 1 e 12");
    EXPECT_EQ(envio(81), "04");
    EXPECT_EQ(w.Grade->item(linhaDe(w, 81), 0)->text(), QStringLiteral("04"));

    // The object of the current bidding below the list.
    test::clicarCelula(w.Grade, linhaDe(w, 82), 3);
    EXPECT_EQ(w.LbObjeto->text(), QStringLiteral("Material de expediente"));
}

// A bidding someone else is changing: the write fails with its reason, the typed month stays
// in the cell (marked) and the stored one is untouched.
TEST_F(DbJanelaEnvioLicitacao, FailedWriteKeepsTheTypedMonth) {
    TFrmLicitacaoEnvioMes w(*con_, msg_, 2025);
    w.show();
    db::Connection outra(con_->params());
    db::Transaction tr = outra.begin();
    tr.execute("UPDATE CADLIC SET DISCR = 'Em alteração' WHERE NUMLIC = 82");
    digitarMes(w, 82, QStringLiteral("6"));
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text.rfind("Não foi possível gravar o mês de envio da licitação: ", 0), 0u)
        << msg_.shown[0].text;
    EXPECT_EQ(w.Grade->item(linhaDe(w, 82), 0)->text(), QStringLiteral("6"));
    tr.rollback();
    EXPECT_EQ(envio(82), "02");
    // A search keeps the typed month; closing asks, and "No" keeps the window.
    w.BtnPesquisar->click();
    EXPECT_EQ(w.Grade->item(linhaDe(w, 82), 0)->text(), QStringLiteral("6"));
    msg_.answers = {shell::Button::No};
    w.BtnFechar->click();
    ASSERT_EQ(msg_.shown.size(), 2u);
    EXPECT_TRUE(msg_.shown[1].question);
    EXPECT_TRUE(w.isVisible());

    // Typed again once the other is done: written.
    digitarMes(w, 82, QStringLiteral("6"));
    EXPECT_EQ(envio(82), "06");
    EXPECT_EQ(w.Grade->item(linhaDe(w, 82), 0)->text(), QStringLiteral("06"));
    w.BtnFechar->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DbJanelaEnvioLicitacao, SearchByModalityNarrowsTheList) {
    TFrmLicitacaoEnvioMes w(*con_, msg_, 2025);
    w.show();
    w.CbModalidade->setCurrentText(QStringLiteral("MAT / SERV - CONCORRENCIA"));
    w.BtnPesquisar->click();
    ASSERT_EQ(w.Grade->rowCount(), 1);
    EXPECT_EQ(w.Grade->item(0, 2)->text(), QStringLiteral("82"));
    w.CbModalidade->setCurrentIndex(0);
    w.EdNumLicit->setText(QStringLiteral("000081"));
    w.BtnPesquisar->click();
    ASSERT_EQ(w.Grade->rowCount(), 1);
    EXPECT_EQ(w.Grade->item(0, 2)->text(), QStringLiteral("81"));
}
