#include "biddings/ui/TFrmLocalizaDespesa.h"

#include "biddings/ui/Comum.h"
#include "shell/ui/Desmontagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace voral::biddings::ui {

namespace {

enum Coluna { cEmpresa, cFicha, cPoder, cOrgao, cUnidade, cFuncional, cCategoria, cVinGrupo, cVinCodigo, cDotacao, cColunas };

QString textoColuna(const FichaDespesa& f, int c) {
    switch (c) {
    case cEmpresa: return QString::number(f.empresa);
    case cFicha: return QString::number(f.ficha);
    case cPoder: return q(f.poder);
    case cOrgao: return q(f.orgao);
    case cUnidade: return q(f.unidade);
    case cFuncional: return q(f.cfpro);
    case cCategoria: return q(f.catec);
    case cVinGrupo: return q(f.vingrupo);
    case cVinCodigo: return q(f.vincodigo);
    case cDotacao: return q(textoReais(f.dotac));
    default: return {};
    }
}

QLineEdit* caixaMascarada(QWidget* pai, const char* nome, const char* mascara) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QString::fromLatin1(mascara));
    return e;
}

// The box as the search reads it: what was typed, unfilled positions as "_".
std::string mascarado(const QLineEdit* e) { return e->displayText().toStdString(); }

} // namespace

TFrmLocalizaDespesa::TFrmLocalizaDespesa(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), busca_(conexao), msg_(mensagens) {
    setObjectName(QStringLiteral("TFrmLocalizaDespesa"));
    setWindowTitle(QStringLiteral("Pesquisa Ficha de Despesa"));
    resize(1100, 600);
    auto* l = new QVBoxLayout(this);
    l->addWidget(faixaTitulo(this, QStringLiteral("   PESQUISA FICHA DE DESPESA")));

    EdLocal = caixaMascarada(this, "EdLocal", "9999999;_");
    EdFuncional = caixaMascarada(this, "EdFuncional", "99.999.9999.9999.9999;_");
    EdCategoria = caixaMascarada(this, "EdCategoria", "9.9.99.99.99;_");
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->setAutoDefault(false);
    auto* caixas = new QGridLayout;
    const std::pair<const char*, QLineEdit*> itens[] = {
        {"Local", EdLocal}, {"Funcional", EdFuncional}, {"Categ.Econômica", EdCategoria}};
    int col = 0;
    for (const auto& [rotulo, e] : itens) {
        caixas->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, col);
        caixas->addWidget(e, 1, col++);
        connect(e, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    }
    caixas->addWidget(BtnPesquisar, 1, col);
    caixas->setColumnStretch(col + 1, 1);
    l->addLayout(caixas);

    GridDespesa = new QTableWidget(0, cColunas, this);
    GridDespesa->setObjectName(QStringLiteral("GridDespesa"));
    GridDespesa->setHorizontalHeaderLabels(
        {QStringLiteral("Empresa"), QStringLiteral("Ficha"), QStringLiteral("Poder"), QStringLiteral("Órgão"),
         QStringLiteral("Unidade"), QStringLiteral("Funcional Programática"), QStringLiteral("Categoria Econômica"),
         QStringLiteral("Vínculo Gr."), QStringLiteral("Vínculo Cód."), QStringLiteral("Dotação")});
    GridDespesa->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDespesa->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDespesa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDespesa->setAlternatingRowColors(true);
    GridDespesa->verticalHeader()->setVisible(false);
    GridDespesa->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(GridDespesa, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    l->addLayout(botoes);

    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(GridDespesa, &QTableWidget::cellDoubleClicked, this, [this] { BtnOkClick(); });
    connect(GridDespesa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        ordenarPorColuna(ordem_, [this, c](std::size_t i) { return textoColuna(fichas_[i], c); });
        preencher();
    });
}

TFrmLocalizaDespesa::~TFrmLocalizaDespesa() { shell::ui::desmontarFilhos(*this); }

void TFrmLocalizaDespesa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    BtnPesquisarClick();
}

void TFrmLocalizaDespesa::BtnPesquisarClick() {
    FiltroDespesa f;
    f.local = mascarado(EdLocal);
    f.funcional = mascarado(EdFuncional);
    f.categoria = mascarado(EdCategoria);
    try {
        fichas_ = busca_.Pesquisar(f);
    } catch (const std::exception& ex) {
        msg_.showMessage(std::string("Não foi possível ler as fichas de despesa: ") + ex.what(), shell::DialogType::Error,
                         "Erro");
        fichas_.clear();
    }
    ordem_.clear();
    for (std::size_t i = 0; i < fichas_.size(); ++i) ordem_.push_back(i);
    preencher();
}

void TFrmLocalizaDespesa::preencher() {
    GridDespesa->setRowCount(static_cast<int>(ordem_.size()));
    for (int r = 0; r < static_cast<int>(ordem_.size()); ++r) {
        const FichaDespesa& f = fichas_[ordem_[static_cast<std::size_t>(r)]];
        for (int c = 0; c < cColunas; ++c) {
            auto* it = celula(textoColuna(f, c));
            if (c == cDotacao) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridDespesa->setItem(r, c, it);
        }
    }
    GridDespesa->resizeColumnsToContents();
    if (!ordem_.empty()) GridDespesa->selectRow(0);
}

void TFrmLocalizaDespesa::BtnOkClick() {
    const int r = GridDespesa->currentRow();
    if (r < 0 || r >= static_cast<int>(ordem_.size())) return;
    escolhida_ = fichas_[ordem_[static_cast<std::size_t>(r)]].ficha;
    accept();
}

} // namespace voral::biddings::ui
