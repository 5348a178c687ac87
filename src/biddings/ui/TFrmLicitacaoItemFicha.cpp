#include "biddings/ui/TFrmLicitacaoItemFicha.h"

#include "biddings/ui/Comum.h"
#include "biddings/ui/TFrmLocalizaDespesa.h"
#include "shell/ui/Desmontagem.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace voral::biddings::ui {

namespace {

enum Coluna { cFicha, cEmpresa, cProclic, cModalidade, cNumpro, cAno, cLote, cItem, cProduto, cDescricao, cColunas };

QString textoColuna(const ItemLicitacao& i, int c) {
    switch (c) {
    case cFicha: return i.ficha ? QString::number(*i.ficha) : QString();
    case cEmpresa: return QString::number(i.empresa);
    case cProclic: return q(i.proclic);
    case cModalidade: return q(i.licit);
    case cNumpro: return q(i.numpro);
    case cAno: return q(i.ano);
    case cLote: return q(i.lote);
    case cItem: return QString::number(i.item);
    case cProduto: return q(i.cadpro);
    case cDescricao: return q(i.produto);
    default: return {};
    }
}

// The allocation's cell accepts only digits.
class DelegadoFicha : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(pai, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
        return w;
    }
};

const QString kDicaPendente = QStringLiteral("Ficha não gravada: confirme a célula novamente para tentar outra vez.");

} // namespace

TFrmLicitacaoItemFicha::TFrmLicitacaoItemFicha(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<LicitacaoItemFicha>(conexao, mensagens)), con_(conexao), msg_(mensagens) {
    setObjectName(QStringLiteral("TFrmLicitacaoItemFicha"));
    setWindowTitle(QStringLiteral("Ficha de Despesa dos Itens de Licitação"));
    resize(1200, 620);
    auto* l = new QVBoxLayout(this);
    l->addWidget(faixaTitulo(this, QStringLiteral("ITENS DE LICITAÇÕES (CORREÇÃO DE FICHA DE DESPESA).")));
    Pesquisa = new PainelPesquisa(this, true);
    l->addWidget(Pesquisa);

    Grade = new QTableWidget(0, cColunas, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("Ficha (F2)"), QStringLiteral("Empresa"),
                                      QStringLiteral("Nº Proc. Licitatório"), QStringLiteral("Modalidade"),
                                      QStringLiteral("Num. Modali."), QStringLiteral("Ano"), QStringLiteral("Lote"),
                                      QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Descrição do Item")});
    auto* delegado = new DelegadoFicha(Grade);
    Grade->setItemDelegateForColumn(cFicha, delegado);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    Grade->verticalHeader()->setVisible(false);
    Grade->horizontalHeader()->setStretchLastSection(true);
    Grade->installEventFilter(this);
    l->addWidget(Grade, 1);

    LbObjeto = rotuloObjeto(this);
    l->addWidget(LbObjeto);
    BtnFechar = rodapeFechar(this, l);
    BtnFechar->setAutoDefault(false);

    connect(Pesquisa->BtnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { reject(); });
    // Every commit of the allocation's editor is a save, even of the same text: an allocation
    // that could not be written is tried again by confirming it again.
    connect(delegado, &QAbstractItemDelegate::commitData, this, [this] {
        const int r = Grade->currentRow();
        if (QTableWidgetItem* it = Grade->item(r, cFicha)) gravar(r, it->text().toStdString());
    });
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { linhaAtual(); });
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        ordenarPorColuna(visiveis_, [this, c](std::size_t i) { return textoColuna(todos_[i], c); });
        preencher();
    });
}

TFrmLicitacaoItemFicha::~TFrmLicitacaoItemFicha() { shell::ui::desmontarFilhos(*this); }

void TFrmLicitacaoItemFicha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Read again on every show: another window may have changed the items meanwhile.
    if (!e->spontaneous()) Carregar();
}

void TFrmLicitacaoItemFicha::Carregar() {
    try {
        todos_ = engine_->Listar();
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler os itens das licitações: ") + e.what(), shell::DialogType::Error,
                         "Erro");
        todos_.clear();
    }
    Pesquisar();
}

void TFrmLicitacaoItemFicha::Pesquisar() {
    const FiltroLicitacoes f = Pesquisa->filtro();
    visiveis_.clear();
    for (std::size_t i = 0; i < todos_.size(); ++i) {
        const auto& it = todos_[i];
        if (atende(f, {it.proclic, it.ano, it.modalidade, it.numpro})) visiveis_.push_back(i);
    }
    preencher();
}

void TFrmLicitacaoItemFicha::preencher() {
    const int atual = Grade->currentRow();
    preenchendo_ = true;
    Grade->setRowCount(static_cast<int>(visiveis_.size()));
    for (int r = 0; r < static_cast<int>(visiveis_.size()); ++r) {
        const ItemLicitacao& it = todos_[visiveis_[static_cast<std::size_t>(r)]];
        for (int c = 0; c < cColunas; ++c) Grade->setItem(r, c, celula(textoColuna(it, c), c == cFicha));
        const auto p = pendentes_.find(std::make_pair(it.numlic, it.item));
        if (p != pendentes_.end()) {
            Grade->item(r, cFicha)->setText(p->second);
            marcarPendente(Grade->item(r, cFicha), true, kDicaPendente);
        }
    }
    preenchendo_ = false;
    Grade->resizeColumnsToContents();
    Grade->setColumnWidth(cDescricao, std::min(Grade->columnWidth(cDescricao), 420));
    if (!visiveis_.empty()) Grade->setCurrentCell(std::clamp(atual, 0, static_cast<int>(visiveis_.size()) - 1), cFicha);
    linhaAtual();
}

void TFrmLicitacaoItemFicha::linhaAtual() {
    const int r = Grade->currentRow();
    LbObjeto->setText(r >= 0 && r < static_cast<int>(visiveis_.size()) ? q(todos_[visiveis_[static_cast<std::size_t>(r)]].objeto)
                                                                        : QString());
}

void TFrmLicitacaoItemFicha::gravar(int linha, const std::string& digitado) {
    if (preenchendo_ || linha < 0 || linha >= static_cast<int>(visiveis_.size())) return;
    ItemLicitacao& item = todos_[visiveis_[static_cast<std::size_t>(linha)]];
    QTableWidgetItem* cel = Grade->item(linha, cFicha);
    const auto chave = std::make_pair(item.numlic, item.item);
    const QString typed = q(digitado).trimmed();
    if (typed == textoColuna(item, cFicha) && !pendentes_.count(chave)) return;
    preenchendo_ = true;
    switch (engine_->DefinirFicha(item, digitado)) {
    case LicitacaoItemFicha::Resultado::Gravada:
    case LicitacaoItemFicha::Resultado::Recusada:
        // Written, or refused with its message: the cell shows what is stored.
        pendentes_.erase(chave);
        cel->setText(textoColuna(item, cFicha));
        marcarPendente(cel, false, {});
        break;
    case LicitacaoItemFicha::Resultado::Falhou:
        // Not written (the reason was shown): the typed allocation stays, marked, for another try.
        pendentes_[chave] = typed;
        cel->setText(typed);
        marcarPendente(cel, true, kDicaPendente);
        break;
    }
    preenchendo_ = false;
}

void TFrmLicitacaoItemFicha::LocalizarFicha() {
    const int r = Grade->currentRow();
    if (visiveis_.empty() || r < 0) {
        msg_.showMessage("Não existe registro para localizar!", shell::DialogType::Warning, "Aviso");
        return;
    }
    TFrmLocalizaDespesa busca(con_, msg_, this);
    if (busca.exec() != QDialog::Accepted || !busca.Escolhida()) return;
    if (QTableWidgetItem* it = Grade->item(r, cFicha)) it->setText(QString::number(*busca.Escolhida()));
    gravar(r, std::to_string(*busca.Escolhida()));
}

bool TFrmLicitacaoItemFicha::eventFilter(QObject* obj, QEvent* e) {
    if (obj == Grade && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        LocalizarFicha();
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

bool TFrmLicitacaoItemFicha::podeFechar() {
    if (pendentes_.empty()) return true;
    return msg_.ask(kMsgPendentes, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                    shell::Button::No, "Confirmação") == shell::Button::Yes;
}

void TFrmLicitacaoItemFicha::reject() {
    if (podeFechar()) QDialog::reject();
}

} // namespace voral::biddings::ui
