#include "sequences/ui/TFrmTrava.h"

#include "sequences/ui/TFrmSenhaTrava.h"
#include "shell/BaseDados.h"
#include "shell/ui/DatasetModel.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace voral::sequences::ui {

namespace {

// Colours of the grid as the users know them (odd rows, the current row).
const QColor kCorImpar(0xEA, 0xF4, 0xEA);
const QColor kCorSelecao(0xF7, 0xDE, 0x9C);

// Black text; odd record numbers tinted, even ones in the window colour.
class CoresGrade : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole) return QColor(Qt::black);
        if (role == Qt::BackgroundRole) {
            if ((index.row() + 1) % 2 == 1) return kCorImpar;
            return QVariant();
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

TFrmTrava::TFrmTrava(shell::TDM& dm, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<TTrava>(dm, mensagens)) {
    setObjectName(QStringLiteral("TFrmTrava"));
    setWindowTitle(QStringLiteral("Trava Atualização de Sequências"));
    resize(640, 420);

    // The list is read before the grid is built: the grid takes its columns from it.
    engine_->FormShow();
    modelo_ = new shell::ui::DatasetModel(engine_->Cds(),
                                          {{"EMPRESA", QStringLiteral("Entidade"), false, 70},
                                           {"NOME", QStringLiteral("Nome da Entidade"), false, 360},
                                           {"TRAVA", QStringLiteral("Trava"), false, 90},
                                           {"TRAVADIARIO", QStringLiteral("Trava Diário"), false, 100}},
                                          this);
    cores_ = new CoresGrade(this);
    cores_->setSourceModel(modelo_);

    auto* l = new QVBoxLayout(this);
    GridTabela = new QTableView(this);
    GridTabela->setObjectName(QStringLiteral("GridTabela"));
    GridTabela->setModel(cores_);
    GridTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTabela->setSelectionMode(QAbstractItemView::SingleSelection);
    GridTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTabela->verticalHeader()->hide();
    GridTabela->setColumnHidden(2, true);
    GridTabela->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < 4; ++c)
        if (int w = modelo_->colunas()[static_cast<std::size_t>(c)].largura) GridTabela->setColumnWidth(c, w);
    QPalette pal = GridTabela->palette();
    pal.setColor(QPalette::Highlight, kCorSelecao);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    GridTabela->setPalette(pal);
    l->addWidget(GridTabela, 1);

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Mês da Trava"), this);
    linha->addWidget(rotulo);
    cbMes = new QComboBox(this);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    for (const ItemMes& m : ItensMesTrava())
        cbMes->addItem(QString::fromStdString(m.texto), QString::fromStdString(m.valor));
    rotulo->setBuddy(cbMes);
    linha->addWidget(cbMes);
    linha->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Fechar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    linha->addWidget(BtnOk);
    linha->addWidget(BtnCancel);
    l->addLayout(linha);

    connect(GridTabela->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid() && modelo_->irPara(atual.row())) CdsAfterScroll();
            });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });

    Liberar = [this](const std::string& id) { return TFrmSenhaTrava::Perguntar(id, this); };
    selecionarPrimeira();
}

TFrmTrava::~TFrmTrava() {
    // The grid shows the engine's dataset: it goes first.
    shell::ui::desmontarFilhos(*this);
}

void TFrmTrava::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!mostrado_) GridTabela->setFocus();
    mostrado_ = true;
}

void TFrmTrava::FormShow() {
    engine_->FormShow();
    modelo_->setDataset(engine_->Cds());
    selecionarPrimeira();
}

void TFrmTrava::selecionarPrimeira() {
    if (modelo_->rowCount() > 0) GridTabela->setCurrentIndex(cores_->index(0, 0));
    CdsAfterScroll();
}

void TFrmTrava::CdsAfterScroll() { PREENCHE_TRAVA(engine_->CdsAfterScroll()); }

void TFrmTrava::PREENCHE_TRAVA(const std::string& mes) {
    const int i = cbMes->findData(QString::fromStdString(mes));
    cbMes->setCurrentIndex(i >= 0 ? i : 0);
}

ResultadoTrava TFrmTrava::BtnOkClick() {
    const QModelIndex atual = GridTabela->currentIndex();
    if (atual.isValid()) modelo_->irPara(atual.row());
    const ResultadoTrava r = engine_->BtnOkClick(cbMes->currentData().toString().toStdString(), Liberar);
    if (r == ResultadoTrava::SemEntidade) GridTabela->setFocus();
    if (r == ResultadoTrava::Salvo) {
        const int linha = atual.row();
        modelo_->recarregar();
        if (linha >= 0) GridTabela->setCurrentIndex(cores_->index(linha, 0));
    }
    return r;
}

void TFrmTrava::BtnCancelClick() { reject(); }

void registrarTrava(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg) {
    janela.registrarJanela(QStringLiteral("SbTrava"),
                           [&dm, &msg](QWidget* pai) -> QWidget* { return new TFrmTrava(dm, msg, pai); });
}

} // namespace voral::sequences::ui
