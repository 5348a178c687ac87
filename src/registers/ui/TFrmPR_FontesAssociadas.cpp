/*
 * Builds the dialog for picking a standardized source combination: seven search boxes above a grid
 * over fontes_' dataset, a detail panel for the current row, and buttons to confirm, cancel or
 * rebuild. Each keystroke in a box re-runs Pesquisar, which sends every box's text to fontes_,
 * reloads the model and puts the grid on row 0; leaving a code box pads it through completarCaixa,
 * which searches again. The grid's current row drives the dataset cursor, the detail panel and, on
 * confirmation, the chosen code. Opening, searching, sorting and rebuilding go through protegido,
 * so their failures show as error messages and the dialog carries on.
 */
#include "registers/ui/TFrmPR_FontesAssociadas.h"

#include "registers/ui/Formulario.h"

#include "registers/ui/PainelDadosDetalhados.h"
#include "shell/ui/Desmontagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace voral::registers::ui {

namespace {

// Creates a named box; code boxes accept digits only and are capped at digitos characters, while
// the description box (codigo false) takes any text without a limit.
QLineEdit* caixa(QWidget* pai, const char* nome, bool codigo, int digitos) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (codigo) {
        // Digits only (backspace still erases).
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        e->setMaxLength(digitos);
    }
    return e;
}

} // namespace

// Runs f and turns any std::exception into an error message; the caller is not told and continues
// with whatever state fontes_ was left in.
template <class F> void TFrmPR_FontesAssociadas::protegido(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Error, "Erro");
    }
}

// fontes_ gets the connection, the message port and the optional updater; with a null updater the
// rebuild button is disabled below.
TFrmPR_FontesAssociadas::TFrmPR_FontesAssociadas(db::Connection& conexao, shell::MessagePort& mensagens,
                                                 TDmFontePadraoAtualizar* atualizador, QWidget* parent)
    : QDialog(parent), mensagens_(mensagens), fontes_(conexao, mensagens, atualizador) {
    setObjectName("FrmPR_FontesAssociadas");
    const QString titulo = QStringLiteral("   TABELA ASSOCIATIVA DE FONTES PADRONIZADAS");
    setWindowTitle(titulo);
    resize(1000, 620);

    LblTitulo = new QLabel(titulo, this);
    LblTitulo->setObjectName("LblTitulo");
    QFont f = LblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    LblTitulo->setFont(f);

    EdDescricao = caixa(this, "EdDescricao", false, 0);
    EdCodigo = caixa(this, "EdCodigo", true, 9);
    EdFonte = caixa(this, "EdFonte", true, 4);
    EdOrigem = caixa(this, "EdOrigem", true, 2);
    EdAplicacao = caixa(this, "EdAplicacao", true, 2);
    EdDesdobramento = caixa(this, "EdDesdobramento", true, 2);
    EdDetalhamento = caixa(this, "EdDetalhamento", true, 2);
    // The order matters: it is the column order of the layout and the order the arrow keys walk in
    // eventFilter.
    caixas_ = {EdDescricao, EdCodigo, EdFonte, EdOrigem, EdAplicacao, EdDesdobramento, EdDetalhamento};

    auto* pesquisa = new QGridLayout;
    const char* rotulos[] = {"Descrição da Fonte", "Código",        "Fonte",       "Origem",
                             "Aplicação",          "Desdobramento", "Detalhamento"};
    // The seven labels pair by index with the seven boxes: labels in row 0, boxes in row 1.
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), this);
        l->setBuddy(caixas_[static_cast<std::size_t>(i)]);
        pesquisa->addWidget(l, 0, i);
        pesquisa->addWidget(caixas_[static_cast<std::size_t>(i)], 1, i);
    }
    // Only column 0, the free-text description, has a stretch factor, so it takes all the spare
    // width.
    pesquisa->setColumnStretch(0, 4);

    using Coluna = shell::ui::DatasetModel::Coluna;
    // Thirteen columns pair each code with its description; the model reads fontes_' dataset
    // directly, which is why every search or rebuild below is followed by recarregar.
    modelo_ = new shell::ui::DatasetModel(
        fontes_.Cds(),
        {Coluna{"CODIGO", QStringLiteral("Código")}, Coluna{"FONTE", QStringLiteral("Fonte")},
         Coluna{"NOME_FONTE", QStringLiteral("Descrição da Fonte")}, Coluna{"ORIGEM", QStringLiteral("Origem")},
         Coluna{"NOME_ORIGEM", QStringLiteral("Descrição da Origem")}, Coluna{"APLICACAO", QStringLiteral("Aplicação")},
         Coluna{"NOME_APLICACAO", QStringLiteral("Descrição da Aplicação")},
         Coluna{"DESDOBRAMENTO", QStringLiteral("Desdobramento")},
         Coluna{"NOME_DESDOBRAMENTO", QStringLiteral("Descrição do Desdobramento")},
         Coluna{"DETALHAMENTO", QStringLiteral("Detalhamento")},
         Coluna{"NOME_DETALHAMENTO", QStringLiteral("Descrição do Detalhamento")},
         Coluna{"PERM_DESDOBR", QStringLiteral("Permite Desdobrar")}, Coluna{"DESDOBRO", QStringLiteral("Desdobro")}},
        this);
    GrdFontes = new QTableView(this);
    GrdFontes->setObjectName("GrdFontes");
    GrdFontes->setModel(modelo_);
    GrdFontes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdFontes->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdFontes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdFontes->setAlternatingRowColors(true);
    GrdFontes->verticalHeader()->setVisible(false);
    GrdFontes->horizontalHeader()->setSectionsClickable(true);
    GrdFontes->horizontalHeader()->setSortIndicatorShown(true);
    GrdFontes->setColumnWidth(2, 320);

    PnlDetalhe = new PainelDadosDetalhados(this);

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName("BtnConfirmar");
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancelar->setObjectName("BtnCancelar");
    BtnAtualizar = new QPushButton(QStringLiteral("Atualizar Fontes SIM AM"), this);
    BtnAtualizar->setObjectName("BtnAtualizar");
    BtnAtualizar->setEnabled(atualizador != nullptr);
    // Without autoDefault, Enter in a search box does not press a button of the dialog;
    // eventFilter uses Enter to move between boxes instead.
    for (QPushButton* b : {BtnConfirmar, BtnCancelar, BtnAtualizar}) b->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnAtualizar);
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addLayout(pesquisa);
    layout->addWidget(GrdFontes, 1);
    layout->addWidget(PnlDetalhe);
    layout->addLayout(botoes);

    for (QLineEdit* c : caixas_) {
        c->installEventFilter(this);
        connect(c, &QLineEdit::textChanged, this, [this] { Pesquisar(); });
        // Only the code boxes are zero-padded when editing finishes; the description is searched
        // exactly as typed.
        if (c != EdDescricao) connect(c, &QLineEdit::editingFinished, this, [this, c] { completarCaixa(c); });
    }
    connect(GrdFontes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Moves the dataset cursor to the selected row so CodigoAtual and DetalheAtual
                // read that record; an invalid index leaves the cursor where it was.
                if (atual.isValid()) modelo_->irPara(atual.row());
                atualizarDetalhe();
            });
    connect(GrdFontes, &QTableView::doubleClicked, this, [this](const QModelIndex&) { BtnConfirmarClick(); });
    connect(GrdFontes->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const auto ordem = GrdFontes->horizontalHeader()->sortIndicatorOrder();
        protegido([&] { modelo_->sort(coluna, ordem); });
        // After sorting the grid goes to row 0, and the cursor is moved with first() as well: if
        // row 0 was already current, currentRowChanged does not fire and the cursor would stay on
        // the record that sat there before the sort.
        GrdFontes->selectRow(0);
        GrdFontes->setCurrentIndex(modelo_->index(0, 0));
        fontes_.Cds().first();
        atualizarDetalhe();
    });
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnAtualizar, &QPushButton::clicked, this, [this] { BtnAtualizarClick(); });
}

TFrmPR_FontesAssociadas::~TFrmPR_FontesAssociadas() {
    // The grid shows the combinations' dataset: it goes first.
    shell::ui::desmontarFilhos(*this);
}

// FormShow runs on the first show only; later shows keep the current search.
void TFrmPR_FontesAssociadas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!aberto_) {
        aberto_ = true;
        FormShow();
    }
}

void TFrmPR_FontesAssociadas::FormShow() {
    // If opening fails the message is shown and the rest still runs on whatever the dataset holds.
    protegido([&] { fontes_.Abrir(); });
    modelo_->recarregar();
    // Making row 0 current fires currentRowChanged, which positions the cursor; the explicit
    // atualizarDetalhe below also covers an empty result, where no row becomes current.
    if (modelo_->rowCount() > 0) GrdFontes->setCurrentIndex(modelo_->index(0, 0));
    atualizarDetalhe();
    EdDescricao->setFocus();
}

void TFrmPR_FontesAssociadas::Pesquisar() {
    // Ignores text changes before the first show and nested calls while a search is still running.
    if (!aberto_ || pesquisando_) return;
    pesquisando_ = true;
    FiltroFontes f;
    f.descricao = EdDescricao->text().toStdString();
    f.codigo = EdCodigo->text().toStdString();
    f.fonte = EdFonte->text().toStdString();
    f.origem = EdOrigem->text().toStdString();
    f.aplicacao = EdAplicacao->text().toStdString();
    f.desdobramento = EdDesdobramento->text().toStdString();
    f.detalhamento = EdDetalhamento->text().toStdString();
    protegido([&] { fontes_.Pesquisar(f); });
    modelo_->recarregar();
    if (modelo_->rowCount() > 0) GrdFontes->setCurrentIndex(modelo_->index(0, 0));
    atualizarDetalhe();
    pesquisando_ = false;
}

// Padding width: 3 for EdFonte and 2 for every other code box, EdCodigo included.
int TFrmPR_FontesAssociadas::larguraDaCaixa(const QLineEdit* c) const { return c == EdFonte ? 3 : 2; }

void TFrmPR_FontesAssociadas::completarCaixa(QLineEdit* c) {
    // The box is rewritten only when padding changed its text, so a box already at full width does
    // not trigger a second search.
    const QString cheio = QString::fromStdString(completarZeros(c->text().toStdString(), larguraDaCaixa(c)));
    if (cheio != c->text()) c->setText(cheio); // the change searches again
}

bool TFrmPR_FontesAssociadas::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* caixa = qobject_cast<QLineEdit*>(obj);
        // Only the seven search boxes are handled; the iterator gives the box's position in
        // caixas_ for moving between them.
        const auto it = std::find(caixas_.begin(), caixas_.end(), caixa);
        if (caixa && it != caixas_.end()) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            const auto i = static_cast<std::size_t>(it - caixas_.begin());
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down || k == Qt::Key_Up) {
                // Leaving the box: fill it first, so the search runs on the final code.
                if (caixa != EdDescricao) completarCaixa(caixa);
                // Up on the first box keeps the focus there; Enter or Down on the last box sends
                // it to the grid.
                if (k == Qt::Key_Up) {
                    if (i > 0) caixas_[i - 1]->setFocus();
                } else if (i + 1 < caixas_.size()) {
                    caixas_[i + 1]->setFocus();
                } else {
                    GrdFontes->setFocus();
                }
                // The key is consumed, so neither the box nor the dialog sees it and Enter cannot
                // accept the dialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TFrmPR_FontesAssociadas::atualizarDetalhe() {
    // If DetalheAtual throws, d stays empty and the panel is given no detail.
    std::optional<DetalheFonte> d;
    protegido([&] { d = fontes_.DetalheAtual(); });
    PnlDetalhe->mostrar(d);
}

void TFrmPR_FontesAssociadas::BtnConfirmarClick() {
    // Also reached by double-clicking a row; the code read is that of the dataset cursor, which
    // the current-row handler keeps on the selected row.
    escolhido_ = fontes_.CodigoAtual();
    accept();
}

void TFrmPR_FontesAssociadas::BtnAtualizarClick() {
    // The grid reloads and returns to row 0 after a rebuild attempt, whether or not the rebuild
    // succeeded.
    protegido([&] { fontes_.AtualizarFontes(); });
    modelo_->recarregar();
    if (modelo_->rowCount() > 0) GrdFontes->setCurrentIndex(modelo_->index(0, 0));
    atualizarDetalhe();
}


} // namespace voral::registers::ui
