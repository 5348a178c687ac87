/*
 * A dialog that lists the exercise's biddings and lets the user choose the month each one is sent
 * in. The full list is read once, on first show, into `todas_`. `visiveis_` holds indexes into
 * `todas_` in display order, so grid row r shows `todas_[visiveis_[r]]`; the search rebuilds it,
 * and a header click reorders it. Each commit of a month cell is written at once through
 * `EnvioLicitacao::DefinirMes`. Months that could not be written stay in `pendentes_`, keyed by
 * `numlic`, so they survive new searches and orderings. Closing asks first while any remain.
 */
#include "biddings/ui/TFrmLicitacaoEnvioMes.h"

#include "biddings/ui/Comum.h"

#include "shell/BaseDados.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace voral::biddings::ui {

namespace {

// cColunas (9) sizes the grid; cMes is the only editable column.
enum Coluna { cMes, cProclic, cNumlic, cData, cNumpro, cAno, cModalidade, cStatus, cEmpresa, cColunas };

// The month's cell accepts only digits, two at most.
class DelegadoMes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(pai, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setMaxLength(2);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), e));
        }
        return w;
    }
};

// The grid and the column ordering both use this text, so a click orders rows by what is shown.
QString textoColuna(const LicitacaoEnvio& l, int c) {
    switch (c) {
    case cMes: return q(l.enviotce);
    case cProclic: return q(l.proclic);
    case cNumlic: return QString::number(l.numlic);
    case cData: return l.datae ? QString::fromStdString(l.datae->br()) : QString();
    case cNumpro: return q(l.numpro);
    case cAno: return q(l.ano);
    case cModalidade: return q(l.modalidade);
    case cStatus: return q(l.status);
    case cEmpresa: return QString::number(l.empresa);
    default: return {};
    }
}

const QString kDicaPendente = QStringLiteral("Mês não gravado: confirme a célula novamente para tentar outra vez.");

} // namespace

TFrmLicitacaoEnvioMes::TFrmLicitacaoEnvioMes(db::Connection& conexao, shell::MessagePort& mensagens, int exercicio,
                                             QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<EnvioLicitacao>(conexao, mensagens)), msg_(mensagens),
      exercicio_(exercicio) {
    setObjectName(QStringLiteral("TFrmLicitacaoEnvioMes"));
    setWindowTitle(QStringLiteral("Enviar Licitação"));
    resize(1100, 620);
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("ENVIAR LICITAÇÕES EM MÊS DIFERENTE DA DATA DO EDITAL"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    l->addWidget(titulo);

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Num.Licit."), this));
    EdNumLicit = new QLineEdit(this);
    EdNumLicit->setObjectName(QStringLiteral("EdNumLicit"));
    EdNumLicit->setInputMask(QStringLiteral("999999/99;_"));
    EdNumLicit->setMaximumWidth(110);
    busca->addWidget(EdNumLicit);
    busca->addWidget(new QLabel(QStringLiteral("Modalidade"), this));
    CbModalidade = new QComboBox(this);
    CbModalidade->setObjectName(QStringLiteral("CbModalidade"));
    CbModalidade->addItem(QString());
    // The combo holds the names from `nomeModalidade`, not the codes, and the filter compares by
    // that name.
    for (const char* m : {"PP01", "PE01", "CON4", "DI01", "CCO2", "TOM3", "DI02", "CCO5", "TOM6", "CON7", "IN01"})
        CbModalidade->addItem(q(nomeModalidade(m)));
    busca->addWidget(CbModalidade);
    busca->addWidget(new QLabel(QStringLiteral("Num.Modalidade"), this));
    EdNumModalidade = new QLineEdit(this);
    EdNumModalidade->setObjectName(QStringLiteral("EdNumModalidade"));
    EdNumModalidade->setMaximumWidth(90);
    busca->addWidget(EdNumModalidade);
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    busca->addWidget(BtnPesquisar);
    busca->addStretch(1);
    l->addLayout(busca);

    Grade = new QTableWidget(0, cColunas, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("Enviar Mês"), QStringLiteral("Num. Licit."),
                                      QStringLiteral("Cód.Licit."), QStringLiteral("Data Edital"),
                                      QStringLiteral("Núm. Modalidade"), QStringLiteral("Ano Licit."),
                                      QStringLiteral("Modalidade"), QStringLiteral("Status Licitação"),
                                      QStringLiteral("Empresa")});
    auto* delegado = new DelegadoMes(Grade);
    // Set on the month column only; the other columns keep the default editor.
    Grade->setItemDelegateForColumn(cMes, delegado);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    Grade->verticalHeader()->setVisible(false);
    Grade->horizontalHeader()->setStretchLastSection(true);
    // Qt's own sorting would move rows without moving `visiveis_` and break the row-to-index link;
    // ordering is done on `visiveis_` instead.
    Grade->setSortingEnabled(false);
    l->addWidget(Grade, 1);

    LbObjeto = rotuloObjeto(this);
    l->addWidget(LbObjeto);
    BtnFechar = rodapeFechar(this, l);

    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { reject(); });
    // Every commit of the month's editor is a save, even of the same text: a month that could
    // not be written is tried again by confirming it again.
    connect(delegado, &QAbstractItemDelegate::commitData, this,
            [this] { celulaAlterada(Grade->item(Grade->currentRow(), cMes)); });
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { linhaAtual(); });
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The ordering is stable, then the grid is rebuilt from the new `visiveis_`.
        ordenarPorColuna(visiveis_, [this, c](std::size_t i) { return textoColuna(todas_[i], c); });
        preencher();
    });
}

TFrmLicitacaoEnvioMes::~TFrmLicitacaoEnvioMes() { shell::ui::desmontarFilhos(*this); }

void TFrmLicitacaoEnvioMes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later shows keep the list and filter as they were.
    if (carregado_) return;
    carregado_ = true;
    Carregar();
}

void TFrmLicitacaoEnvioMes::Carregar() {
    try {
        todas_ = engine_->Listar(exercicio_);
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler as licitações: ") + e.what(), shell::DialogType::Error, "Erro");
        // On failure the list is empty and the search still runs, so the grid is cleared.
        todas_.clear();
    }
    Pesquisar();
}

void TFrmLicitacaoEnvioMes::Pesquisar() {
    // The boxes filter the list read: the process number by its beginning, the modality by
    // name and its number exactly.
    FiltroLicitacoes f;
    f.proclic = EdNumLicit->text().toStdString();
    f.modalidade = CbModalidade->currentText().toStdString();
    f.numpro = EdNumModalidade->text().toStdString();
    // Rebuilt in reading order, so a column ordering made earlier is lost at each search.
    visiveis_.clear();
    for (std::size_t i = 0; i < todas_.size(); ++i) {
        const auto& l = todas_[i];
        // The year is passed along too, though no box here sets it.
        if (atende(f, {l.proclic, l.ano, l.modalidade, l.numpro})) visiveis_.push_back(i);
    }
    preencher();
}

void TFrmLicitacaoEnvioMes::preencher() {
    preenchendo_ = true;
    Grade->setRowCount(static_cast<int>(visiveis_.size()));
    for (int r = 0; r < static_cast<int>(visiveis_.size()); ++r) {
        const LicitacaoEnvio& l = todas_[visiveis_[static_cast<std::size_t>(r)]];
        // Only the month cell is editable.
        for (int c = 0; c < cColunas; ++c) Grade->setItem(r, c, celula(textoColuna(l, c), c == cMes));
        // A month typed but not written stays, marked, across searches.
        const auto p = pendentes_.find(l.numlic);
        if (p != pendentes_.end()) {
            // The pending text replaces the stored month in the cell.
            Grade->item(r, cMes)->setText(p->second);
            marcarPendente(Grade->item(r, cMes), true, kDicaPendente);
        }
    }
    preenchendo_ = false;
    Grade->resizeColumnsToContents();
    if (!visiveis_.empty()) Grade->setCurrentCell(0, cMes);
    // Called directly because currentCellChanged does not fire when the current cell stays the
    // same or the list is empty.
    linhaAtual();
}

void TFrmLicitacaoEnvioMes::linhaAtual() {
    const int r = Grade->currentRow();
    LbObjeto->setText(r >= 0 && r < static_cast<int>(visiveis_.size()) ? q(todas_[visiveis_[static_cast<std::size_t>(r)]].objeto)
                                                                        : QString());
}

void TFrmLicitacaoEnvioMes::celulaAlterada(QTableWidgetItem* item) {
    if (preenchendo_ || !item || item->column() != cMes) return;
    const int r = item->row();
    if (r < 0 || r >= static_cast<int>(visiveis_.size())) return;
    // Changes go into the row inside `todas_`, so they outlast filtering and ordering.
    LicitacaoEnvio& l = todas_[visiveis_[static_cast<std::size_t>(r)]];
    const std::string digitado = item->text().toStdString();
    const bool pendente = pendentes_.count(l.numlic) > 0;
    // Retyping the stored month does nothing. While the row is pending, the same text is tried
    // again.
    if (digitado == l.enviotce && !pendente) return;
    const auto mes = mesDeEnvio(digitado);
    // Any call that arrives while the cell is being rewritten returns at its first test.
    preenchendo_ = true;
    if (!mes) {
        // Refused with its message: the cell shows again what is stored.
        engine_->DefinirMes(l.numlic, digitado);
        pendentes_.erase(l.numlic);
        item->setText(q(l.enviotce));
        marcarPendente(item, false, {});
    } else if (engine_->DefinirMes(l.numlic, digitado)) {
        // Keeps the form returned by `mesDeEnvio`, which the cell then shows in place of the typed
        // text.
        l.enviotce = *mes;
        pendentes_.erase(l.numlic);
        item->setText(q(*mes));
        marcarPendente(item, false, {});
    } else {
        // Not written (the reason was shown): the typed month stays, marked, for another try.
        pendentes_[l.numlic] = item->text();
        marcarPendente(item, true, kDicaPendente);
    }
    preenchendo_ = false;
}

void TFrmLicitacaoEnvioMes::reject() {
    // Without pending months it closes at once; otherwise only Yes closes.
    if (!pendentes_.empty() &&
        msg_.ask(kMsgPendentes, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No}, shell::Button::No,
                 "Confirmação") != shell::Button::Yes)
        return;
    QDialog::reject();
}

void registrarEnvioLicitacao(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg) {
    // Registers the factory under "SbEnvioLic". The exercise is read again at every opening; when
    // it cannot be read no dialog is built, so the 0 start value is never passed on.
    janela.registrarJanela(QStringLiteral("SbEnvioLic"), [&dm, &msg](QWidget* pai) -> QWidget* {
        // The exercise as it is when the window opens.
        int exercicio = 0;
        try {
            exercicio = std::stoi(dm.CadCli().Exercicio());
        } catch (const std::exception&) {
            msg.showMessage("O exercício da base de dados não foi encontrado.", shell::DialogType::Warning, "Aviso");
            return nullptr;
        }
        return new TFrmLicitacaoEnvioMes(dm.Conexao(), msg, exercicio, pai);
    });
}

} // namespace voral::biddings::ui
