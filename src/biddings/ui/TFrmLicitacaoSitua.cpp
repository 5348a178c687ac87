#include "biddings/ui/TFrmLicitacaoSitua.h"

#include "biddings/ui/Comum.h"
#include "shell/ui/Desmontagem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace voral::biddings::ui {

namespace {

enum Coluna { cMarca, cProclic, cNumlic, cNumpro, cAno, cModalidade, cStatus, cColunas };

QString textoColuna(const LicitacaoEnvio& l, int c) {
    switch (c) {
    case cMarca: return l.enviotce == "00" ? QStringLiteral("1") : QStringLiteral("0");
    case cProclic: return q(l.proclic);
    case cNumlic: return QString::number(l.numlic);
    case cNumpro: return q(l.numpro);
    case cAno: return q(l.ano);
    case cModalidade: return q(l.modalidade);
    case cStatus: return q(l.status);
    default: return {};
    }
}

} // namespace

TFrmLicitacaoSitua::TFrmLicitacaoSitua(db::Connection& conexao, shell::MessagePort& mensagens, int exercicio, QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<EnvioLicitacao>(conexao, mensagens)), msg_(mensagens), exercicio_(exercicio) {
    setObjectName(QStringLiteral("TFrmLicitacaoSitua"));
    setWindowTitle(QStringLiteral("Situação das Licitações"));
    resize(1000, 600);
    auto* l = new QVBoxLayout(this);
    l->addWidget(faixaTitulo(this, QStringLiteral("LICITAÇÕES DE EXERCÍCIOS ANTERIORES PARA \"ABERTURA DE EXERCÍCIO\"")));
    Pesquisa = new PainelPesquisa(this, true);
    l->addWidget(Pesquisa);

    Grade = new QTableWidget(0, cColunas, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    // The mark sends the bidding in the opening package of this exercise.
    Grade->setHorizontalHeaderLabels({QStringLiteral("Enviar %1").arg(exercicio_), QStringLiteral("Num. Licit."),
                                      QStringLiteral("Cód.Licit."), QStringLiteral("Núm. Modalidade"),
                                      QStringLiteral("Ano Licit."), QStringLiteral("Modalidade"),
                                      QStringLiteral("Status Licitação")});
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->setVisible(false);
    Grade->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(Grade, 1);

    LbObjeto = rotuloObjeto(this);
    l->addWidget(LbObjeto);
    BtnFechar = rodapeFechar(this, l);
    BtnFechar->setAutoDefault(false);

    connect(Pesquisa->BtnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(Grade, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == cMarca) AlternarMarca(r);
    });
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { linhaAtual(); });
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        ordenarPorColuna(visiveis_, [this, c](std::size_t i) { return textoColuna(todas_[i], c); });
        preencher();
    });
}

TFrmLicitacaoSitua::~TFrmLicitacaoSitua() { shell::ui::desmontarFilhos(*this); }

void TFrmLicitacaoSitua::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (carregado_) return;
    carregado_ = true;
    Carregar();
}

void TFrmLicitacaoSitua::Carregar() {
    try {
        todas_ = engine_->ListarAnteriores(exercicio_);
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler as licitações: ") + e.what(), shell::DialogType::Error, "Erro");
        todas_.clear();
    }
    Pesquisar();
}

void TFrmLicitacaoSitua::Pesquisar() {
    const FiltroLicitacoes f = Pesquisa->filtro();
    visiveis_.clear();
    for (std::size_t i = 0; i < todas_.size(); ++i) {
        const auto& l = todas_[i];
        if (atende(f, {l.proclic, l.ano, l.modalidade, l.numpro})) visiveis_.push_back(i);
    }
    preencher();
}

void TFrmLicitacaoSitua::preencher() {
    const int atual = Grade->currentRow();
    Grade->setRowCount(static_cast<int>(visiveis_.size()));
    for (int r = 0; r < static_cast<int>(visiveis_.size()); ++r) {
        const LicitacaoEnvio& l = todas_[visiveis_[static_cast<std::size_t>(r)]];
        auto* marca = celula(QString());
        marca->setCheckState(l.enviotce == "00" ? Qt::Checked : Qt::Unchecked);
        marca->setTextAlignment(Qt::AlignCenter);
        Grade->setItem(r, cMarca, marca);
        for (int c = cProclic; c < cColunas; ++c) Grade->setItem(r, c, celula(textoColuna(l, c)));
    }
    Grade->resizeColumnsToContents();
    if (!visiveis_.empty()) Grade->setCurrentCell(std::clamp(atual, 0, static_cast<int>(visiveis_.size()) - 1), cProclic);
    linhaAtual();
}

void TFrmLicitacaoSitua::linhaAtual() {
    const int r = Grade->currentRow();
    LbObjeto->setText(r >= 0 && r < static_cast<int>(visiveis_.size()) ? q(todas_[visiveis_[static_cast<std::size_t>(r)]].objeto)
                                                                        : QString());
}

void TFrmLicitacaoSitua::AlternarMarca(int linha) {
    if (linha < 0 || linha >= static_cast<int>(visiveis_.size())) return;
    LicitacaoEnvio& l = todas_[visiveis_[static_cast<std::size_t>(linha)]];
    // Nothing written: the reason was shown and the mark stays as stored.
    std::optional<std::string> novo;
    try {
        novo = engine_->AlternarAbertura(l.numlic);
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler a marca da licitação: ") + e.what(), shell::DialogType::Error,
                         "Erro");
    }
    if (!novo) return;
    l.enviotce = *novo;
    if (QTableWidgetItem* it = Grade->item(linha, cMarca)) it->setCheckState(*novo == "00" ? Qt::Checked : Qt::Unchecked);
}

} // namespace voral::biddings::ui
