#include "Emissao.h"
#include "sequences/ui/TFrmSenhaTrava.h"
#include "sequences/ui/TFrmTrava.h"
#include "shell/BaseDados.h"
#include "shell/ui/BaseJanela.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace voral;
using sequences::ui::TFrmSenhaTrava;
using sequences::ui::TFrmTrava;

namespace {

// A throwaway key pair standing for support's.
const chave::ParDeChaves& suporte() {
    static const chave::ParDeChaves p = chave::GerarPar();
    return p;
}

// Two entities: 1 locked at June 2025, 2 without a lock.
struct Janela {
    shell::RecordingMessagePort msg;
    std::unique_ptr<shell::TDM> dm;
    std::unique_ptr<TFrmTrava> w;

    explicit Janela(const std::string& nome) {
        test::OpcoesBaseJanela o;
        o.ano = 2025;
        dm = std::make_unique<shell::TDM>(msg, test::criarBaseJanela(nome, o));
        dm->DataModuleCreate();
        dm->Conexao().executeCommitted(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TRAVADIARIO) VALUES (1, 'Prefeitura', '1234567', ?)",
            {db::Date{2025, 6, 30}});
        dm->Conexao().executeCommitted(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'Câmara', '1234568')");
        w = std::make_unique<TFrmTrava>(*dm, msg);
        w->Engine().liberacao.chavePublica = suporte().publica;
        w->Engine().hoje = [] { return db::Date{2025, 6, 30}; };
        w->show();
    }
    void linha(int r) { w->GridTabela->setCurrentIndex(w->GridTabela->model()->index(r, 0)); }
    void mes(const QString& texto) { w->cbMes->setCurrentIndex(w->cbMes->findText(texto)); }
    db::Value trava(int empresa) {
        db::Transaction tr = dm->Conexao().begin();
        db::Value v = tr.queryValue("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?", {empresa});
        tr.commit();
        return v;
    }
};

// Types as a user does, one key at a time.
void digitar(QWidget* w, const QString& texto) {
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Answers the release dialog when it opens: copies the ID as a user does, has support read it,
// types what `resposta` makes of the right key and presses Liberar, or Cancelar when it gives
// nothing. Records what the dialog showed.
struct Resposta {
    QString id, copiado, data, digitado, chaveCerta;
    bool oculto = false;
    bool aberto = false;
};
using Responder = std::function<std::optional<QString>(const QString& chaveCerta)>;
void responderDialogo(Resposta& r, Responder resposta) {
    QTimer::singleShot(0, [&r, resposta] {
        auto* d = qobject_cast<TFrmSenhaTrava*>(QApplication::activeModalWidget());
        if (!d) return;
        r.aberto = true;
        r.id = d->ID->text();
        d->BtnCopiar->click();
        r.copiado = QGuiApplication::clipboard()->text();
        r.chaveCerta = QString::fromStdString(chave::Liberar(suporte().privadaPem, r.copiado.toStdString()).chave);
        r.data = d->ldata->text();
        r.oculto = d->EdSenha->echoMode() == QLineEdit::Password;
        const std::optional<QString> chave = resposta(r.chaveCerta);
        if (!chave) {
            d->BtnCancelar->click();
            return;
        }
        digitar(d->EdSenha, *chave);
        r.digitado = d->EdSenha->text();
        d->BtnLiberar->click();
    });
}

} // namespace

TEST(TFrmTrava, GridAndMonthListFollowTheSelectedEntity) {
    Janela j("ui-trava-grade");
    EXPECT_EQ(j.w->windowTitle(), "Trava Atualização de Sequências");
    auto* m = j.w->GridTabela->model();
    ASSERT_EQ(m->columnCount(), 4);
    QStringList titulos;
    for (int c = 0; c < 4; ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Entidade", "Nome da Entidade", "Trava", "Trava Diário"}));
    EXPECT_TRUE(j.w->GridTabela->isColumnHidden(2));
    EXPECT_EQ(j.w->GridTabela->selectionBehavior(), QAbstractItemView::SelectRows);
    ASSERT_EQ(j.w->cbMes->count(), 13);
    EXPECT_EQ(j.w->cbMes->itemText(0), "00 - SEM TRAVA");
    EXPECT_EQ(j.w->cbMes->itemText(9), "09 - SETEMBRO");
    EXPECT_EQ(j.w->BtnOk->text(), "&Salvar");
    EXPECT_EQ(j.w->BtnCancel->text(), "Fechar");

    j.linha(0);
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "30/06/2025");
    EXPECT_EQ(j.w->cbMes->currentText(), "06 - JUNHO");
    j.linha(1);
    EXPECT_EQ(j.w->cbMes->currentText(), "00 - SEM TRAVA");
    j.linha(0);
    EXPECT_EQ(j.w->cbMes->currentText(), "06 - JUNHO");
    // Odd record numbers are tinted, even ones are not.
    EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(0xEA, 0xF4, 0xEA));
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());
}

TEST(TFrmTrava, ReleaseDialogCancelledWrongKeyAndRightKey) {
    Janela j("ui-trava-chave");
    j.linha(0);
    j.mes("05 - MAIO");

    const Responder cancelar = [](const QString&) { return std::optional<QString>(); };
    Resposta cancelada;
    responderDialogo(cancelada, cancelar);
    j.w->BtnOk->click();
    EXPECT_TRUE(cancelada.aberto);
    EXPECT_EQ(cancelada.copiado, cancelada.id) << "Copiar ID puts the whole ID on the clipboard";
    EXPECT_EQ(cancelada.chaveCerta.size(), 8);
    EXPECT_EQ(cancelada.data, QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(cancelada.oculto);
    EXPECT_TRUE(j.msg.shown.empty()) << "a cancelled dialog shows nothing";
    EXPECT_EQ(j.trava(1), db::Value(db::Date{2025, 6, 30}));

    Resposta errada;
    responderDialogo(errada, [](const QString&) { return std::optional<QString>("abc123"); });
    j.w->BtnOk->click();
    EXPECT_EQ(errada.digitado, "ABC123") << "the key is typed in upper case";
    ASSERT_EQ(j.msg.shown.size(), 1u);
    EXPECT_EQ(j.msg.shown[0].text, "Chave Inválida!!!");
    EXPECT_EQ(j.trava(1), db::Value(db::Date{2025, 6, 30}));

    Resposta certa;
    responderDialogo(certa, [](const QString& c) { return std::optional<QString>(c); });
    j.w->BtnOk->click();
    ASSERT_TRUE(certa.aberto);
    EXPECT_EQ(certa.id, cancelada.id) << "the same request keeps its ID while the window is open";
    ASSERT_EQ(j.msg.shown.size(), 2u);
    EXPECT_EQ(j.msg.shown[1].text, "Salvo com Sucesso");
    EXPECT_EQ(j.trava(1), db::Value(db::Date{2025, 5, 31}));
    auto* m = j.w->GridTabela->model();
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "31/05/2025");
    EXPECT_EQ(j.w->cbMes->currentText(), "05 - MAIO");
}

TEST(TFrmTrava, MovingForwardAsksAndNeedsNoKey) {
    Janela j("ui-trava-avanca");
    j.linha(0);
    j.mes("08 - AGOSTO");
    Resposta nenhuma;
    responderDialogo(nenhuma, [](const QString&) { return std::optional<QString>(); });
    j.msg.answers = {shell::Button::Yes};
    j.w->BtnOk->click();
    QApplication::processEvents(); // lets the pending answerer run and find no dialog
    EXPECT_FALSE(nenhuma.aberto);
    ASSERT_EQ(j.msg.shown.size(), 2u);
    EXPECT_EQ(j.msg.shown[0].text,
              "Deseja realmente travar a geração de sequências até a data 31/08/2025 para a Empresa 1 ");
    EXPECT_EQ(j.trava(1), db::Value(db::Date{2025, 8, 31}));
}
