#include "shell/ui/TfrmCaminhoNotas.h"

#include "shell/Caminhos.h"
#include "shell/ui/QtMessagePort.h"
#include "shell/ui/TfrmAppException.h"

#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace voral::shell::ui {
namespace {

const char* const kChave = "BLOCO_NOTAS";

QString escolherPorDialogo(QWidget* parent, const QString& atual) {
#ifdef _WIN32
    const QString filtro = QStringLiteral("Aplicativos (*.exe)");
#else
    // Programs here carry no extension.
    const QString filtro = QStringLiteral("Todos os arquivos (*)");
#endif
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Selecione o Aplicativo"), atual, filtro, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace

TfrmCaminhoNotas::TfrmCaminhoNotas(MessagePort& mensagens, QWidget* parent) : QDialog(parent), msg_(mensagens) {
    setObjectName("frmCaminhoNotas");
    setWindowTitle(QStringLiteral("Bloco de Notas"));
    setModal(true);
    setMinimumWidth(620);
    escolherArquivo = escolherPorDialogo;

    auto* titulo = new QLabel(textoTela("  Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"), this);
    titulo->setObjectName("PTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1.5);
    titulo->setFont(f);
    titulo->setAutoFillBackground(true);
    titulo->setContentsMargins(10, 10, 10, 10);
    titulo->setStyleSheet(QStringLiteral("QLabel#PTitulo { background: #2f5d8a; color: white; }"));

    auto* instrucao = new QLabel(textoTela("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo Gerado,\r"
                                           "para visualizar o arquivo basta dar um duplo clique no arquivo desejado\r\r"
                                           "Ex: C:\\windows\\notepad.exe"),
                                 this);
    instrucao->setObjectName("lblInstrucao");
    instrucao->setTextFormat(Qt::PlainText);

    auto* quadro = new QGroupBox(QStringLiteral(" Salvar Arquivos em "), this);
    quadro->setObjectName("GbCaminho");
    edCaminho = new QLineEdit(quadro);
    edCaminho->setObjectName("edCaminho");
    btnAbrir = new QPushButton(quadro);
    btnAbrir->setObjectName("btnAbrir");
    btnAbrir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnAbrir->setToolTip(QStringLiteral("Procurar o aplicativo"));
    auto* lq = new QHBoxLayout(quadro);
    lq->addWidget(edCaminho, 1);
    lq->addWidget(btnAbrir);

    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnOK->setDefault(true);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnOK);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(14, 10, 14, 14);
    corpo->setSpacing(12);
    corpo->addWidget(instrucao);
    corpo->addWidget(quadro);
    corpo->addLayout(rodape);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(titulo);
    l->addLayout(corpo);

    connect(btnAbrir, &QPushButton::clicked, this, [this] { protegido([this] { btnAbrirClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido([this] { btnOKClick(); }); });
}

void TfrmCaminhoNotas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TfrmCaminhoNotas::FormShow() {
    edCaminho->setText(QString::fromStdString(lerParametro(kSecaoVoral, kChave)));
}

void TfrmCaminhoNotas::btnAbrirClick() {
    const QString escolhido = escolherArquivo ? escolherArquivo(this, edCaminho->text()) : QString();
    if (!escolhido.isEmpty()) edCaminho->setText(QDir::toNativeSeparators(escolhido));
}

void TfrmCaminhoNotas::btnOKClick() {
    // Only a program that exists is kept: the generator opens its files with it.
    const QString caminho = edCaminho->text().trimmed();
    if (caminho.isEmpty()) {
        msg_.showMessage(kMsgInformeAplicativo, DialogType::Warning, "Atenção");
        edCaminho->setFocus();
        return;
    }
    const QFileInfo info(caminho);
    if (!info.isFile() || !info.isExecutable()) {
        msg_.showMessage(std::string(kMsgAplicativoInexistente) + caminho.toStdString(), DialogType::Warning, "Atenção");
        edCaminho->setFocus();
        return;
    }
    gravarParametro(kSecaoVoral, kChave, caminho.toStdString());
    msg_.showMessage("Parâmetro Salvo Com Sucesso!", DialogType::Information, "Atenção");
}

} // namespace voral::shell::ui
