#include "validation/ui/TFrmVisualizaRelatorio.h"

#include "validation/ui/RelLogErros.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

#include <QGuiApplication>
#include <QScreen>

#include <exception>

namespace voral::validation::ui {

TFrmVisualizaRelatorio::TFrmVisualizaRelatorio(const QString& titulo, Desenho desenho, GravarPdf pdf,
                                               shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), desenho_(std::move(desenho)), msg_(mensagens), pdf_(std::move(pdf)) {
    setObjectName(QStringLiteral("TFrmVisualizaRelatorio"));
    setWindowTitle(titulo);
    // A page and a half where the screen allows it; on a laptop screen, with "Fechar" in reach.
    QSize tamanho(900, 760);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size() - QSize(16, 48));
    resize(tamanho);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    Impressora = new QPrinter(QPrinter::HighResolution);
    configurarPagina(*Impressora);
    Impressora->setDocName(titulo);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Barra = new QToolBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    l->addWidget(Barra);
    Previa = new QPrintPreviewWidget(Impressora, this);
    Previa->setObjectName(QStringLiteral("Previa"));
    l->addWidget(Previa, 1);

    auto acao = [this](const QString& nome, const QString& texto, const QKeySequence& atalho, auto slot) {
        QAction* a = Barra->addAction(texto);
        a->setObjectName(nome);
        if (!atalho.isEmpty()) a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    acao(QStringLiteral("AcImprimir"), QStringLiteral("Imprimir..."), QKeySequence::Print, [this] { imprimir(); });
    acao(QStringLiteral("AcPdf"), QStringLiteral("Salvar PDF..."), QKeySequence::Save, [this] { salvarPdf(); });
    Barra->addSeparator();
    acao(QStringLiteral("AcPrimeira"), QStringLiteral("<< Primeira"), QKeySequence(Qt::Key_Home),
         [this] { primeiraPagina(); });
    acao(QStringLiteral("AcAnterior"), QStringLiteral("< Anterior"), QKeySequence(Qt::Key_PageUp),
         [this] { paginaAnterior(); });
    LblPagina = new QLabel(this);
    LblPagina->setObjectName(QStringLiteral("LblPagina"));
    LblPagina->setContentsMargins(8, 0, 8, 0);
    Barra->addWidget(LblPagina);
    acao(QStringLiteral("AcProxima"), QStringLiteral("Próxima >"), QKeySequence(Qt::Key_PageDown),
         [this] { proximaPagina(); });
    acao(QStringLiteral("AcUltima"), QStringLiteral("Última >>"), QKeySequence(Qt::Key_End),
         [this] { ultimaPagina(); });
    Barra->addSeparator();
    acao(QStringLiteral("AcMais"), QStringLiteral("Ampliar"), QKeySequence::ZoomIn, [this] { Previa->zoomIn(); });
    acao(QStringLiteral("AcMenos"), QStringLiteral("Reduzir"), QKeySequence::ZoomOut, [this] { Previa->zoomOut(); });
    acao(QStringLiteral("AcLargura"), QStringLiteral("Ajustar à largura"), QKeySequence(),
         [this] { Previa->fitToWidth(); });
    Barra->addSeparator();
    acao(QStringLiteral("AcFechar"), QStringLiteral("Fechar"), QKeySequence(), [this] { reject(); });

    connect(Previa, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* pr) {
        QPainter p(pr);
        desenho_(p, *pr);
    });
    connect(Previa, &QPrintPreviewWidget::previewChanged, this, [this] { atualizarPagina(); });

    escolherArquivo = [this](const QString& t, const QString& filtro, const QString& sugestao) {
        return QFileDialog::getSaveFileName(this, t, sugestao, filtro);
    };
    Previa->fitToWidth();
    Previa->updatePreview();
    atualizarPagina();
}

TFrmVisualizaRelatorio::~TFrmVisualizaRelatorio() {
    delete Previa; // it paints on the printer: gone before it
    Previa = nullptr;
    delete Impressora;
}

void TFrmVisualizaRelatorio::permitirCsv(GravarCsv csv) {
    csv_ = std::move(csv);
    if (AcCsv) return;
    AcCsv = new QAction(QStringLiteral("Exportar CSV..."), this);
    AcCsv->setObjectName(QStringLiteral("AcCsv"));
    connect(AcCsv, &QAction::triggered, this, [this] { exportarCsv(); });
    const auto acoes = Barra->actions();
    Barra->insertAction(acoes.size() > 2 ? acoes.at(2) : nullptr, AcCsv);
}

int TFrmVisualizaRelatorio::paginaAtual() const { return Previa->currentPage(); }
int TFrmVisualizaRelatorio::totalPaginas() const { return Previa->pageCount(); }

void TFrmVisualizaRelatorio::atualizarPagina() {
    if (!LblPagina || !Previa) return;
    LblPagina->setText(QStringLiteral("Página %1 de %2").arg(Previa->currentPage()).arg(Previa->pageCount()));
}

void TFrmVisualizaRelatorio::primeiraPagina() {
    Previa->setCurrentPage(1);
    atualizarPagina();
}
void TFrmVisualizaRelatorio::paginaAnterior() {
    Previa->setCurrentPage(std::max(1, Previa->currentPage() - 1));
    atualizarPagina();
}
void TFrmVisualizaRelatorio::proximaPagina() {
    Previa->setCurrentPage(std::min(Previa->pageCount(), Previa->currentPage() + 1));
    atualizarPagina();
}
void TFrmVisualizaRelatorio::ultimaPagina() {
    Previa->setCurrentPage(Previa->pageCount());
    atualizarPagina();
}

void TFrmVisualizaRelatorio::imprimir() {
    QPrintDialog dialogo(Impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() != QDialog::Accepted) return;
    Previa->print();
}

void TFrmVisualizaRelatorio::erro(const QString& texto) {
    msg_.showMessage(texto.toStdString(), shell::DialogType::Error, "Erro");
}

QString TFrmVisualizaRelatorio::salvarPdf() {
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString arquivo = escolherArquivo(QStringLiteral("Salvar como PDF"), QStringLiteral("Arquivo PDF (*.pdf)"),
                                      pasta + QLatin1Char('/') + nomeSugerido + QStringLiteral(".pdf"));
    if (arquivo.isEmpty()) return {};
    if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".pdf");
    try {
        pdf_(arquivo);
    } catch (const std::exception& e) {
        erro(QString::fromStdString(e.what()));
        return {};
    }
    return arquivo;
}

QString TFrmVisualizaRelatorio::exportarCsv() {
    if (!csv_) return {};
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString arquivo = escolherArquivo(QStringLiteral("Exportar para planilha"), QStringLiteral("Planilha CSV (*.csv)"),
                                      pasta + QLatin1Char('/') + nomeSugerido + QStringLiteral(".csv"));
    if (arquivo.isEmpty()) return {};
    if (!arquivo.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".csv");
    try {
        csv_(arquivo);
    } catch (const std::exception& e) {
        erro(QString::fromStdString(e.what()));
        return {};
    }
    return arquivo;
}

} // namespace voral::validation::ui
