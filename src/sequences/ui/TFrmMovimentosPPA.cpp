/*
 * Shows the planning movements in an editable grid: a radio group picks one of the
 * OpcoesMovimentosPPA tables, TMovimentosPPA loads it into CdsMov, and montarGrade builds a new
 * DatasetModel over that dataset behind a proxy that colours alternate rows. Edits reach
 * engine_->Editar through the model's editor callback, allowed only while edicao_ is set, which
 * colunaMudou sets for the SEQ_ORDCRO column of the first option. Saving, cancelling and closing
 * go to the engine and then reload the model. The first show loads the first option.
 */
#include "sequences/ui/TFrmMovimentosPPA.h"

#include "shell/ui/DatasetModel.h"
#include "shell/ui/Desmontagem.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace voral::sequences::ui {

namespace {

const QColor kCorImpar(0xEA, 0xF4, 0xEA);   // odd record numbers
const QColor kCorSelecao(0xFF, 0xCC, 0x66); // selected or focused cells

// Black text; odd record numbers tinted, even ones in the window colour.
class CoresGrade : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole) return QColor(Qt::black);
        // Row 0 is record 1, odd, so it is tinted; row 1 returns an empty QVariant and the view
        // uses its default background.
        if (role == Qt::BackgroundRole) return (index.row() + 1) % 2 == 1 ? QVariant(kCorImpar) : QVariant();
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

TFrmMovimentosPPA::TFrmMovimentosPPA(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<TMovimentosPPA>(conexao, mensagens)) {
    setObjectName(QStringLiteral("TFrmMovimentosPPA"));
    setWindowTitle(QString::fromUtf8(kTituloMovimentosPPA));
    resize(960, 560);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    RbCad = new QGroupBox(QStringLiteral(" Opções de Arquivos"), this);
    RbCad->setObjectName(QStringLiteral("RbCad"));
    auto* itens = new QHBoxLayout(RbCad); // three columns
    RbCadItens = new QButtonGroup(this);
    int i = 0;
    for (const auto& o : OpcoesMovimentosPPA()) {
        auto* r = new QRadioButton(QString::fromUtf8(o.legenda), RbCad);
        r->setObjectName(QStringLiteral("RbCad%1").arg(i));
        RbCadItens->addButton(r, i++);
        itens->addWidget(r);
    }
    // Checking button 0 makes checkedId 0, the first option, before the first load.
    RbCadItens->button(0)->setChecked(true);
    topo->addWidget(RbCad, 1);
    BtnCarregar = new QPushButton(QStringLiteral("&Carregar Dados"), this);
    BtnCarregar->setObjectName(QStringLiteral("BtnCarregar"));
    BtnCarregar->setToolTip(QStringLiteral("Carregar no grid os registros da tabela selecionada"));
    topo->addWidget(BtnCarregar);
    raiz->addLayout(topo);

    DBG = new QTableView(this);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBG->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG->verticalHeader()->setDefaultSectionSize(22);
    QPalette pal = DBG->palette();
    pal.setColor(QPalette::Highlight, kCorSelecao);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    DBG->setPalette(pal);
    cores_ = new CoresGrade(this);
    DBG->setModel(cores_);
    raiz->addWidget(DBG, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnSair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    for (auto* b : {BtnOk, BtnCancel, BtnSair}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);

    // Built before any load so modelo_ points to a model before a handler or the destructor uses
    // it.
    montarGrade();
    connect(DBG->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid()) colunaMudou(atual.column());
            });
    // idClicked fires on a user's click, not on the setChecked above, so choosing an option
    // reloads at once.
    connect(RbCadItens, &QButtonGroup::idClicked, this, [this](int) { Carregar(); });
    connect(BtnCarregar, &QPushButton::clicked, this, [this] { Carregar(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
}

TFrmMovimentosPPA::~TFrmMovimentosPPA() {
    // An editor still open commits nothing when the window goes away.
    modelo_->setEditor({});
    // The grid shows the engine's dataset: it goes first.
    shell::ui::desmontarFilhos(*this);
}

void TFrmMovimentosPPA::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        Carregar();
    }
}

void TFrmMovimentosPPA::montarGrade() {
    // Each table has columns of its own: the grid is rebuilt on every load.
    std::vector<shell::ui::DatasetModel::Coluna> colunas;
    for (const auto& f : engine_->CdsMov.fields())
        colunas.push_back({f.name, QString::fromStdString(f.name), true, 0});
    auto* novo = new shell::ui::DatasetModel(engine_->CdsMov, std::move(colunas), this);
    novo->setEditor([this](const std::string& campo, const QString& valor) {
        // edicao_ is read at edit time, so a change typed into any column other than SEQ_ORDCRO is
        // refused and nothing reaches the engine.
        return edicao_ && engine_->Editar(campo, valor.toStdString());
    });
    // The proxy is moved to the new model before the old one is deleted, so the view never holds a
    // deleted model.
    cores_->setSourceModel(novo);
    delete modelo_;
    modelo_ = novo;
    DBG->setEditTriggers(edicao_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

void TFrmMovimentosPPA::colunaMudou(int coluna) {
    // Only the programmes' month stamp may be typed; the other tables keep the option as it is.
    if (RbCadItens->checkedId() != 0) return;
    edicao_ = modelo_->campoDaColuna(coluna) == "SEQ_ORDCRO";
    DBG->setEditTriggers(edicao_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

void TFrmMovimentosPPA::Carregar() {
    engine_->Carregar(RbCadItens->checkedId());
    montarGrade();
    // Moving to the first cell can trigger colunaMudou for column 0; an empty table gets no
    // current cell.
    if (modelo_->rowCount() > 0) DBG->setCurrentIndex(cores_->index(0, 0));
}

void TFrmMovimentosPPA::BtnOkClick() {
    engine_->Salvar();
    // The reload makes the grid show the dataset as it stands after the save.
    modelo_->recarregar();
}

void TFrmMovimentosPPA::BtnCancelClick() {
    engine_->Cancelar();
    modelo_->recarregar();
}

void TFrmMovimentosPPA::BtnSairClick() { reject(); }

void TFrmMovimentosPPA::reject() {
    // Escape and "Sair" both discard unsaved edits before closing.
    engine_->Cancelar();
    modelo_->recarregar();
    QDialog::reject();
}

} // namespace voral::sequences::ui
