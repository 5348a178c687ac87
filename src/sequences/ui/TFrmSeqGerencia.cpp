#include "sequences/ui/TFrmSeqGerencia.h"

#include "shell/BaseDados.h"
#include "shell/ui/DatasetModel.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace voral::sequences::ui {

namespace {

// Colours of the grids as the users know them.
const QColor kCorImpar(0xEA, 0xF4, 0xEA);        // odd rows
const QColor kCorColunaA(0x6B, 0xB6, 0xB6);      // month grid, columns after the first
const QColor kCorColunaB(0x98, 0xCB, 0xCB);
const QColor kCorCelulaMes(0xFF, 0xB6, 0x6C);    // month grid, selected cell
const QColor kCorLinhaAtual(0xF7, 0xDE, 0x9C);   // entity and key grids, current row

class Cores : public QIdentityProxyModel {
public:
    Cores(QAbstractItemModel* origem, bool colunas, QObject* pai) : QIdentityProxyModel(pai), colunas_(colunas) {
        setSourceModel(origem);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole) return QColor(Qt::black);
        if (role == Qt::BackgroundRole) {
            if (colunas_ && index.column() > 0) return index.column() % 2 == 1 ? kCorColunaA : kCorColunaB;
            if ((index.row() + 1) % 2 == 1) return kCorImpar;
            return QVariant();
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    bool colunas_;
};

QTableView* grade(const char* nome, QAbstractItemModel* modelo, const shell::ui::DatasetModel& origem,
                  const QColor& selecao, QWidget* pai) {
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromUtf8(nome));
    g->setModel(modelo);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setSectionsClickable(true);
    for (std::size_t c = 0; c < origem.colunas().size(); ++c)
        if (int w = origem.colunas()[c].largura) g->setColumnWidth(static_cast<int>(c), w);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Highlight, selecao);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    g->setPalette(pal);
    // A click on a column title orders the grid by that column.
    QObject::connect(g->horizontalHeader(), &QHeaderView::sectionClicked, g, [g](int coluna) {
        g->model()->sort(coluna, Qt::AscendingOrder);
    });
    return g;
}

} // namespace

TFrmSeqGerencia::TFrmSeqGerencia(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), dm_(std::make_unique<TDmSeqGerencia>(conexao, mensagens)) {
    setObjectName(QStringLiteral("TFrmSeqGerencia"));
    setWindowTitle(QString::fromUtf8(kTituloSeqGerencia));
    resize(900, 620);

    modeloEnt_ = new shell::ui::DatasetModel(dm_->CdsEnt,
                                             {{"Empresa", QStringLiteral("Empresa"), false, 70},
                                              {"IdPessoa", QStringLiteral("Ent. TCE"), false, 90},
                                              {"NomeEnt", QStringLiteral("Nome da Entidade"), false, 400}},
                                             this);
    modeloTabela_ = new shell::ui::DatasetModel(
        dm_->CdsTabela, {{"Tabela", QStringLiteral("Tabela"), false, 0}, {"Legenda", QStringLiteral("Arquivo"), false, 0}},
        this);
    modeloSeq_ = new shell::ui::DatasetModel(dm_->CdsSeq,
                                             {{"ULTSEQ", QStringLiteral("Último Seq."), true, 110},
                                              {"MES", QStringLiteral("Mês Ref."), false, 80},
                                              {"TABELA", QStringLiteral("Tabela"), false, 0},
                                              {"IDPESSOA", QStringLiteral("Ent. TCE"), false, 0},
                                              {"ANO", QStringLiteral("Ano"), false, 0}},
                                             this);
    modeloSeq_->setEditor([this](const std::string&, const QString& valor) {
        return dm_->EditarUltSeq(valor.toStdString());
    });

    auto* raiz = new QVBoxLayout(this);
    LblTitulo = new QLabel(QString::fromUtf8(kTituloGerenciador), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setAlignment(Qt::AlignCenter);
    LblTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; padding: 6px;"));
    raiz->addWidget(LblTitulo);

    auto* quadroEnt = new QGroupBox(QStringLiteral(" Entidades "), this);
    auto* le = new QVBoxLayout(quadroEnt);
    GridEnt = grade("GridEnt", new Cores(modeloEnt_, false, this), *modeloEnt_, kCorLinhaAtual, quadroEnt);
    GridEnt->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridEnt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEnt->setMinimumHeight(120);
    le->addWidget(GridEnt);
    LblTravaDiario = new QLabel(quadroEnt);
    LblTravaDiario->setObjectName(QStringLiteral("LblTravaDiario"));
    LblTravaDiario->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    le->addWidget(LblTravaDiario);
    raiz->addWidget(quadroEnt, 2);

    auto* meio = new QHBoxLayout;
    GridTabela = grade("GridTabela", new Cores(modeloTabela_, false, this), *modeloTabela_, kCorLinhaAtual, this);
    GridTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    meio->addWidget(GridTabela, 3);
    Grid = grade("Grid", new Cores(modeloSeq_, true, this), *modeloSeq_, kCorCelulaMes, this);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    for (int c = 2; c < 5; ++c)
        Grid->setColumnHidden(c, true);
    meio->addWidget(Grid, 2);
    raiz->addLayout(meio, 5);

    auto* botoes = new QHBoxLayout;
    BtnAtualizar = new QPushButton(QStringLiteral("&Atualizar Dados"), this);
    BtnAtualizar->setObjectName(QStringLiteral("BtnAtualizar"));
    BtnAtualizar->setToolTip(QStringLiteral("Atualizar os dados de Leis"));
    BtnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->hide();
    BtnOk = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnSair = new QPushButton(QStringLiteral("Fechar"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addWidget(BtnAtualizar);
    botoes->addWidget(BtnPesquisar);
    LblAtualizado = new QLabel(this);
    LblAtualizado->setObjectName(QStringLiteral("LblAtualizado"));
    botoes->addWidget(LblAtualizado);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    botoes->addWidget(BtnSair);
    raiz->addLayout(botoes);

    connect(GridEnt->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid()) entidadeMudou(atual.row());
            });
    connect(GridTabela->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid()) tabelaMudou(atual.row());
            });
    connect(BtnAtualizar, &QPushButton::clicked, this, [this] { BtnAtualizarClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);

    // The creation proper: entities, keys, the first refresh of the main entity.
    criada_ = dm_->Iniciar();
    modeloEnt_->recarregar();
    modeloTabela_->recarregar();
    modeloSeq_->recarregar();
    GridTabela->resizeColumnToContents(0); // the whole key, beside its caption
    if (criada_) {
        selecionarAtuais();
        PREENCHE_TRAVA();
    }
    montando_ = false;
}

TFrmSeqGerencia::~TFrmSeqGerencia() {
    // An editor still open commits nothing when the window goes away.
    modeloSeq_->setEditor({});
    // The grids show the data module's datasets: they go first.
    shell::ui::desmontarFilhos(*this);
}

void TFrmSeqGerencia::selecionarAtuais() {
    // The grids follow the rows the data module chose (the main entity, the first key).
    if (int l = modeloEnt_->linhaAtual(); l >= 0) GridEnt->setCurrentIndex(GridEnt->model()->index(l, 0));
    if (int l = modeloTabela_->linhaAtual(); l >= 0) GridTabela->setCurrentIndex(GridTabela->model()->index(l, 0));
}

void TFrmSeqGerencia::entidadeMudou(int linha) {
    if (montando_ || !modeloEnt_->irPara(linha)) return;
    dm_->EntidadeSelecionada();
    PREENCHE_TRAVA();
    recarregarMeses();
}

void TFrmSeqGerencia::tabelaMudou(int linha) {
    if (montando_ || !modeloTabela_->irPara(linha)) return;
    BtnPesquisarClick();
}

void TFrmSeqGerencia::PREENCHE_TRAVA() { LblTravaDiario->setText(QString::fromStdString(dm_->PREENCHE_TRAVA())); }

void TFrmSeqGerencia::recarregarMeses() {
    modeloSeq_->recarregar();
    if (modeloSeq_->rowCount() > 0) Grid->setCurrentIndex(Grid->model()->index(0, 0));
}

void TFrmSeqGerencia::BtnPesquisarClick() {
    dm_->Filtrar();
    recarregarMeses();
}

void TFrmSeqGerencia::BtnAtualizarClick() {
    const std::string tabela = dm_->TabelaSelecionada();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dm_->Atualizar(tabela);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    recarregarMeses();
    // The refresh changes nothing visible when the numbers were already there: say it ran.
    LblAtualizado->setText(QStringLiteral("Dados de %1 atualizados às %2.")
                               .arg(QString::fromStdString(tabela), QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))));
}

void TFrmSeqGerencia::BtnOkClick() {
    dm_->Salvar();
    recarregarMeses();
}

void TFrmSeqGerencia::BtnCancelClick() {
    dm_->Cancelar();
    recarregarMeses();
}

void registrarSeqGerencia(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg) {
    janela.registrarJanela(QStringLiteral("SbSeq"), [&dm, &msg](QWidget* pai) -> QWidget* {
        return new TFrmSeqGerencia(dm.Conexao(), msg, pai);
    });
}

} // namespace voral::sequences::ui
