/*
 * A dialog that lists the bidding opinions of one two-month period and year, read through the
 * ParecerLicitacao engine into `linhas_`. The first three columns are edited in place. Each
 * accepted cell goes straight into its ParecerLinha through `celulaAlterada`. Then `pintar` marks
 * the row bold while it is unsaved and red where `parecerComProblema` flags it. "&Salvar" hands
 * all rows to the engine at once. Searching again, changing the period and closing all pass
 * through `descartarAlteracoes` first. `preenchendo_` is raised around every write the code itself
 * makes to the grid, so those writes are not taken as user edits.
 */
#include "biddings/ui/TFrmCorrigirParecerLicitacao.h"

#include "biddings/ui/Comum.h"
#include "shell/Texto.h"
#include "shell/ui/Desmontagem.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace voral::biddings::ui {

namespace {

// The order is load-bearing: `preencher` makes a cell editable exactly when its column is at or
// before cTipo. cColunas (9) sizes the grid and the per-row text array.
enum Coluna { cSequencial, cDocumento, cTipo, cNome, cLicit, cAno, cProclic, cEdital, cRealizacao, cColunas };

// Same colour as the "Itens com Problema" legend in the footer; change both together.
const QColor kProblema(255, 85, 85);
const QColor kSomenteLeitura(0, 128, 128);

QString textoData(const std::optional<db::Date>& d) { return d ? q(d->br()) : QString(); }

// The editors of the three columns the user corrects.
class DelegadoParecer : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Tipo gets a combo offering only "O" and "C". Sequencial takes at most six digits. The other
    // editable column, Documento, is limited to 14 characters.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        if (i.column() == cTipo) {
            auto* cb = new QComboBox(pai);
            cb->addItems({QStringLiteral("O"), QStringLiteral("C")});
            return cb;
        }
        // When the base editor is not a QLineEdit, qobject_cast gives null and the editor is
        // returned as it is.
        QWidget* w = QStyledItemDelegate::createEditor(pai, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (i.column() == cSequencial)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
            else
                e->setMaxLength(14);
        }
        return w;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 when the cell holds neither "O" nor "C", and the combo then shows
            // no choice.
            cb->setCurrentIndex(cb->findText(i.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            // Writing to the model raises cellChanged, which is how the choice reaches
            // `celulaAlterada`.
            m->setData(i, cb->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, m, i);
    }
};

} // namespace

TFrmCorrigirParecerLicitacao::TFrmCorrigirParecerLicitacao(db::Connection& conexao, shell::MessagePort& mensagens,
                                                           int exercicio, QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<ParecerLicitacao>(conexao, mensagens)), msg_(mensagens) {
    setObjectName(QStringLiteral("TFrmCorrigirParecerLicitacao"));
    setWindowTitle(QStringLiteral("Acerto de Informações - SIM-AM"));
    resize(1200, 640);
    auto* l = new QVBoxLayout(this);
    l->addWidget(faixaTitulo(this, QStringLiteral("Acerto dos Dados do Parecer das Licitações")));
    LbContagem = new QLabel(this);
    LbContagem->setObjectName(QStringLiteral("LbContagem"));
    l->addWidget(LbContagem);

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Bimestre:"), this));
    CbBimestre = new QComboBox(this);
    CbBimestre->setObjectName(QStringLiteral("CbBimestre"));
    // Item i stands for bimestre i+1; the search and the combo handler both rely on that offset.
    for (const std::string& b : BimestresParecer()) CbBimestre->addItem(q(b));
    busca->addWidget(CbBimestre);
    busca->addWidget(new QLabel(QStringLiteral("Exercício:"), this));
    EdExercicio = new QLineEdit(QString::number(exercicio), this);
    EdExercicio->setObjectName(QStringLiteral("EdExercicio"));
    EdExercicio->setInputMask(QStringLiteral("9999;_"));
    EdExercicio->setMaximumWidth(60);
    busca->addWidget(EdExercicio);
    busca->addWidget(new QLabel(QStringLiteral("Num.Licit."), this));
    EdNumLicit = new QLineEdit(this);
    EdNumLicit->setObjectName(QStringLiteral("EdNumLicit"));
    EdNumLicit->setInputMask(QStringLiteral("999999/99;_"));
    EdNumLicit->setMaximumWidth(110);
    busca->addWidget(EdNumLicit);
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    // No button takes Enter as the default, so Enter in a box runs only the returnPressed search
    // below.
    BtnPesquisar->setAutoDefault(false);
    busca->addWidget(BtnPesquisar);
    busca->addStretch(1);
    l->addLayout(busca);

    Grade = new QTableWidget(0, cColunas, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("Sequencial"), QStringLiteral("Documento"), QStringLiteral("Tipo Doc."),
                                      QStringLiteral("Nome"), QStringLiteral("Licit."), QStringLiteral("Ano"),
                                      QStringLiteral("Proc. Licit."), QStringLiteral("Data Edital"),
                                      QStringLiteral("Data Realização")});
    Grade->setItemDelegate(new DelegadoParecer(Grade));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing over a selected cell start editing it.
    Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    Grade->verticalHeader()->setVisible(false);
    Grade->horizontalHeader()->setStretchLastSection(true);
    // The selected row in orange.
    Grade->setStyleSheet(QStringLiteral("QTableWidget { selection-background-color: rgb(255,165,0); "
                                        "selection-color: black; }"));
    l->addWidget(Grade, 1);

    LbAjuda = new QLabel(this);
    LbAjuda->setObjectName(QStringLiteral("LbAjuda"));
    LbAjuda->setStyleSheet(QStringLiteral("color: #1d4f91; font-weight: bold;"));
    l->addWidget(LbAjuda);
    l->addWidget(new QLabel(QStringLiteral("Objeto da Licitação:"), this));
    LbObjeto = rotuloObjeto(this, 36);
    l->addWidget(LbObjeto);

    auto* rodape = new QHBoxLayout;
    auto* legenda = new QLabel(QStringLiteral("Itens com Problema"), this);
    legenda->setObjectName(QStringLiteral("LbLegenda"));
    legenda->setStyleSheet(QStringLiteral("background: rgb(255,85,85); padding: 3px 8px;"));
    rodape->addWidget(legenda);
    rodape->addStretch(1);
    BtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnSalvar->setObjectName(QStringLiteral("BtnSalvar"));
    BtnSalvar->setAutoDefault(false);
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    BtnVoltar->setAutoDefault(false);
    rodape->addWidget(BtnSalvar);
    rodape->addWidget(BtnVoltar);
    l->addLayout(rodape);

    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(EdNumLicit, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(EdExercicio, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(CbBimestre, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Example: bimestre 2 is loaded and the user picks index 3 (bimestre 4). If the search
        // refuses, because the edits were kept or the year is bad, the combo goes back to index 1.
        // The blocker stops that reset from re-entering this handler.
        if (i + 1 == bimestre_) return;
        if (!BtnPesquisarClick()) {
            // The edits were kept: the period stays the one they belong to.
            QSignalBlocker b(CbBimestre);
            CbBimestre->setCurrentIndex(bimestre_ - 1);
        }
    });
    connect(BtnSalvar, &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    connect(BtnVoltar, &QPushButton::clicked, this, [this] { BtnVoltarClick(); });
    // cellChanged also fires for setItem, setText and font or colour changes made by code;
    // `celulaAlterada` ignores those through `preenchendo_`.
    connect(Grade, &QTableWidget::cellChanged, this, [this](int r, int c) { celulaAlterada(r, c); });
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { linhaAtual(); });
    // A cell with choices opens its list at once.
    connect(Grade, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c != cTipo) return;
        Grade->editItem(Grade->item(r, c));
        for (auto* cb : Grade->viewport()->findChildren<QComboBox*>())
            if (cb->isVisible()) QTimer::singleShot(0, cb, [cb] { cb->showPopup(); });
    });
}

// Runs before the members are destroyed, so `engine_` and `linhas_` still exist while the children
// are taken down.
TFrmCorrigirParecerLicitacao::~TFrmCorrigirParecerLicitacao() { shell::ui::desmontarFilhos(*this); }

void TFrmCorrigirParecerLicitacao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show loads. Index 0 means bimestre 1, which equals the initial `bimestre_`,
    // so the combo handler returns at once and the explicit search below runs once.
    if (aberto_) return;
    aberto_ = true;
    CbBimestre->setCurrentIndex(0);
    BtnPesquisarClick();
}

bool TFrmCorrigirParecerLicitacao::Alterado() const {
    // Any single edited row counts.
    for (const auto& l : linhas_)
        if (l.alterada()) return true;
    return false;
}

bool TFrmCorrigirParecerLicitacao::descartarAlteracoes() {
    if (!Alterado()) return true;
    // No is the default answer, so an accidental Enter keeps the edits.
    return msg_.ask("Há alterações não salvas nos pareceres.\rDeseja descartá-las?", shell::DialogType::Confirmation,
                    {shell::Button::Yes, shell::Button::No}, shell::Button::No, "Confirmação") == shell::Button::Yes;
}

bool TFrmCorrigirParecerLicitacao::BtnPesquisarClick() {
    // The user is asked before the year is checked. A refusal here or a bad year leaves the grid
    // and `bimestre_` untouched.
    if (!descartarAlteracoes()) return false;
    const auto ano = texto::inteiro(EdExercicio->text().toStdString());
    // Both tests must pass: "2024" does, and a half-filled mask such as "24" fails the length
    // test.
    if (!ano || EdExercicio->text().trimmed().size() != 4) {
        msg_.showMessage("Informe o Exercício com quatro dígitos.", shell::DialogType::Warning, "Aviso");
        return false;
    }
    const int bimestre = CbBimestre->currentIndex() + 1;
    try {
        linhas_ = engine_->Pesquisar(bimestre, static_cast<int>(*ano), EdNumLicit->text().toStdString());
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler os pareceres: ") + e.what(), shell::DialogType::Error, "Erro");
        // On a read error the list is emptied but the call still counts as done: the grid shows 0
        // records and the new period becomes `bimestre_`.
        linhas_.clear();
    }
    bimestre_ = bimestre;
    preencher();
    return true;
}

void TFrmCorrigirParecerLicitacao::preencher() {
    preenchendo_ = true;
    Grade->setRowCount(static_cast<int>(linhas_.size()));
    for (int r = 0; r < static_cast<int>(linhas_.size()); ++r) {
        const ParecerLinha& p = linhas_[static_cast<std::size_t>(r)];
        // Must follow the Coluna order.
        const QString textos[cColunas] = {QString::number(p.codparecer), q(p.documento), q(p.tipo), q(p.nome),
                                          q(p.numpro), q(p.ano), q(p.proclic), textoData(p.dtedital), textoData(p.dtreal)};
        for (int c = 0; c < cColunas; ++c) {
            // Columns after cTipo are read-only and drawn white on teal.
            auto* it = celula(textos[c], c <= cTipo);
            if (c > cTipo) {
                it->setBackground(kSomenteLeitura);
                it->setForeground(Qt::white);
            }
            Grade->setItem(r, c, it);
        }
        // Still inside the `preenchendo_` window, because font and colour changes also raise
        // cellChanged.
        pintar(r);
    }
    preenchendo_ = false;
    LbContagem->setText(QString::number(linhas_.size()) + QStringLiteral(" Registros Encontrados..."));
    Grade->resizeColumnsToContents();
    Grade->setColumnWidth(cDocumento, std::max(Grade->columnWidth(cDocumento), 130));
    // When the current cell is already (0, 0), or the list is empty, currentCellChanged does not
    // fire. Calling `linhaAtual` directly keeps the object and help texts in step.
    if (!linhas_.empty()) Grade->setCurrentCell(0, cSequencial);
    linhaAtual();
}

void TFrmCorrigirParecerLicitacao::pintar(int r) {
    // The problem colour falls on Documento and Tipo only; Sequencial gets the bold font alone. A
    // missing item is skipped.
    const ParecerLinha& p = linhas_[static_cast<std::size_t>(r)];
    const bool problema = parecerComProblema(p.documento, p.tipo);
    QFont f = Grade->font();
    f.setBold(p.alterada()); // edited and not saved yet
    for (int c : {cSequencial, cDocumento, cTipo}) {
        QTableWidgetItem* it = Grade->item(r, c);
        if (!it) continue;
        it->setFont(f);
        if (c != cSequencial) it->setBackground(problema ? QBrush(kProblema) : QBrush());
    }
}

void TFrmCorrigirParecerLicitacao::celulaAlterada(int r, int c) {
    // The row test keeps `linhas_` indexing in range.
    if (preenchendo_ || r < 0 || r >= static_cast<int>(linhas_.size())) return;
    ParecerLinha& p = linhas_[static_cast<std::size_t>(r)];
    QTableWidgetItem* it = Grade->item(r, c);
    const std::string t = it->text().trimmed().toStdString();
    if (c == cSequencial) {
        const auto n = texto::inteiro(t);
        // Accepted range is 1 to 999999. For example, "0" brings the warning, and the cell is set
        // back to the stored number under the guard, so that reset is not handled as a new edit.
        if (n && *n > 0 && *n <= 999999) {
            p.codparecer = static_cast<int>(*n);
        } else {
            msg_.showMessage("O Sequencial deve ser um número maior que zero.", shell::DialogType::Warning, "Aviso");
            preenchendo_ = true;
            it->setText(QString::number(p.codparecer));
            preenchendo_ = false;
        }
    } else if (c == cDocumento) {
        // Documento and Tipo are stored trimmed without checks here; a bad value shows only as the
        // red colour from `pintar`.
        p.documento = t;
    } else if (c == cTipo) {
        p.tipo = t;
    }
    // `pintar` changes fonts and colours, which raise cellChanged again, hence the guard.
    preenchendo_ = true;
    pintar(r);
    preenchendo_ = false;
}

void TFrmCorrigirParecerLicitacao::linhaAtual() {
    const int r = Grade->currentRow();
    const int c = Grade->currentColumn();
    LbObjeto->setText(r >= 0 && r < static_cast<int>(linhas_.size()) ? q(linhas_[static_cast<std::size_t>(r)].objeto)
                                                                      : QString());
    QString ajuda;
    if (c == cTipo) ajuda = QStringLiteral("Selecione o Tipo de Documento do Resposável");
    else if (c == cSequencial)
        ajuda = QStringLiteral("Número sequencial de parecer por licitação (Não pode haver quebra de sequência por "
                               "licitação).");
    else if (c == cDocumento) ajuda = QStringLiteral("Preencher com o Número do Documento do Responsável");
    LbAjuda->setText(ajuda);
}

bool TFrmCorrigirParecerLicitacao::BtnSalvarClick() {
    // A cell still being typed counts as typed.
    if (QWidget* ed = Grade->viewport()->focusWidget(); ed && ed != Grade->viewport())
        Grade->setFocus();
    // On failure nothing is repainted and the edits stay in place.
    if (!engine_->Salvar(linhas_)) return false;
    preenchendo_ = true;
    // Repaints every row so the bold font follows what `alterada()` reports after the save.
    for (int r = 0; r < Grade->rowCount(); ++r) pintar(r);
    preenchendo_ = false;
    return true;
}

void TFrmCorrigirParecerLicitacao::BtnVoltarClick() { reject(); }

void TFrmCorrigirParecerLicitacao::reject() {
    // Esc and "&Voltar" both end here, so neither closes over unsaved edits without the question.
    if (descartarAlteracoes()) QDialog::reject();
}

} // namespace voral::biddings::ui
