#include "sequences/ui/TFrmSenhaTrava.h"

#include <QClipboard>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voral::sequences::ui {

TFrmSenhaTrava::TFrmSenhaTrava(const std::string& id, QWidget* parent, const QDate& hoje) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmSenhaTrava"));
    setWindowTitle(QStringLiteral("Chave de Liberação da Trava SIM AM"));
    setModal(true);

    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Chave de Liberação da Trava SIM AM"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    titulo->setFont(negrito);
    l->addWidget(titulo);

    // The ID carries the request sealed for support: it is long, so it is copied, not read aloud.
    l->addWidget(new QLabel(QStringLiteral("ID de Liberação da Trava de Sequências: "), this));
    auto* linhaId = new QHBoxLayout;
    ID = new QLabel(QString::fromStdString(id), this);
    ID->setObjectName(QStringLiteral("ID"));
    ID->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ID->setWordWrap(true);
    QFont fonteId = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonteId.setBold(true);
    ID->setFont(fonteId);
    linhaId->addWidget(ID, 1);
    BtnCopiar = new QPushButton(QStringLiteral("Copiar ID"), this);
    BtnCopiar->setObjectName(QStringLiteral("BtnCopiar"));
    BtnCopiar->setAutoDefault(false);
    connect(BtnCopiar, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(ID->text()); });
    linhaId->addWidget(BtnCopiar);
    l->addLayout(linhaId);
    auto* envio = new QLabel(QStringLiteral("Envie o ID ao suporte e digite abaixo a chave de liberação recebida."), this);
    envio->setWordWrap(true);
    l->addWidget(envio);

    ldata = new QLabel(hoje.toString(QStringLiteral("dd/MM/yyyy")), this);
    ldata->setObjectName(QStringLiteral("ldata"));
    l->addWidget(ldata);

    EdSenha = new QLineEdit(this);
    EdSenha->setObjectName(QStringLiteral("EdSenha"));
    EdSenha->setEchoMode(QLineEdit::Password);
    EdSenha->setMaxLength(32);
    // Typed letters become upper case as they are typed.
    connect(EdSenha, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString m = t.toUpper();
        if (m != t) {
            const int pos = EdSenha->cursorPosition();
            EdSenha->setText(m);
            EdSenha->setCursorPosition(pos);
        }
    });
    l->addWidget(EdSenha);

    auto* nota = new QLabel(
        QStringLiteral("Maiores dúvidas, por favor, entre em contato com seu representante ou Suporte Quentara!!!"),
        this);
    nota->setWordWrap(true);
    l->addWidget(nota);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnLiberar = new QPushButton(QStringLiteral("Liberar"), this);
    BtnLiberar->setObjectName(QStringLiteral("BtnLiberar"));
    BtnLiberar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnLiberar);
    botoes->addWidget(BtnCancelar);
    l->addLayout(botoes);
    connect(BtnLiberar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    EdSenha->setFocus();
}

std::string TFrmSenhaTrava::Senha() const { return EdSenha->text().toUpper().toStdString(); }

std::optional<std::string> TFrmSenhaTrava::Perguntar(const std::string& id, QWidget* parent) {
    TFrmSenhaTrava d(id, parent);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.Senha();
}

} // namespace voral::sequences::ui
