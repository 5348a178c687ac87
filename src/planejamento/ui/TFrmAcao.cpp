/*
 * A dialog that lists every plan action in a grid whose first three columns (month, movement type,
 * miscellaneous law) are edited and saved at once through AjusteAcoes::Gravar. todas_ holds the
 * actions read, and visiveis_ holds, in display order, the indexes of those passing the filter
 * boxes; preencher rebuilds the grid from both. A failed save keeps the typed texts in pendentes_
 * by CODACAO, so refilling, filtering and sorting still show them marked. Cancelling or leaving
 * asks before dropping them. Side grids supply values by double-click: F2 opens the movement
 * types, and the law list fills the law column.
 */
#include "planejamento/ui/TFrmAcao.h"

#include "biddings/ui/Comum.h"
#include "planejamento/ui/Cores.h"
#include "shell/ui/Desmontagem.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace voral::planejamento::ui {

using biddings::ui::celula;
using biddings::ui::marcarPendente;
using biddings::ui::q;

namespace {

// The written columns come first, so every test c <= cLei means "one of the three saved columns";
// cColunas is the column count.
enum Coluna { cEnvio, cTipoMov, cLei, cCodAcao, cPrograma, cFuncao, cSubFuncao, cNatureza, cNome, cColunas };

// An empty optional shows as an empty cell, which numeroDigitado reads back as none.
QString opcional(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// The same text feeds cell filling, header sorting and the check of whether a pending text differs
// from what is stored.
QString textoColuna(const AcaoAjuste& a, int c) {
    switch (c) {
    case cEnvio: return q(a.enviotce);
    case cTipoMov: return opcional(a.tipomovtce);
    case cLei: return opcional(a.codleiDiversas);
    case cCodAcao: return QString::number(a.codacao);
    case cPrograma: return q(a.programa);
    case cFuncao: return q(a.funcao);
    case cSubFuncao: return q(a.subfuncao);
    case cNatureza: return opcional(a.natureza);
    case cNome: return q(a.nome);
    default: return {};
    }
}

// A whole number typed in a cell: empty is none; false when it is not a number.
bool numeroDigitado(const QString& t, std::optional<int>& v) {
    // Surrounding spaces are ignored. On a non-number v is left untouched and false is returned:
    // "12a" fails, while " 7 " gives 7.
    const QString s = t.trimmed();
    if (s.isEmpty()) {
        v.reset();
        return true;
    }
    bool ok = false;
    const int n = s.toInt(&ok);
    if (ok) v = n;
    return ok;
}

const QString kDicaPendente = QStringLiteral("Não gravado: altere a célula novamente para tentar outra vez.");

} // namespace

// Only widgets are built here; the data is read on first show.
TFrmAcao::TFrmAcao(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<AjusteAcoes>(conexao, mensagens)), msg_(mensagens) {
    setObjectName(QStringLiteral("TFrmAcao"));
    setWindowTitle(QStringLiteral("Alteração de Ações"));
    resize(1200, 680);
    auto* l = new QVBoxLayout(this);
    l->addWidget(biddings::ui::faixaTitulo(this, QStringLiteral("  ALTERAÇÃO DE AÇÕES")));

    auto* filtros = new QHBoxLayout;
    auto caixa = [&](const char* nome, const QString& rotulo, int largura) {
        filtros->addWidget(new QLabel(rotulo, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaximumWidth(largura);
        filtros->addWidget(e);
        // Typing in any box turns the filter back on after cancelar switched it off, and refilters
        // at once.
        connect(e, &QLineEdit::textChanged, this, [this] {
            filtroLigado_ = true;
            filtrar();
        });
        return e;
    };
    EdPrograma = caixa("EdPrograma", QStringLiteral("Programa"), 70);
    EdNome = caixa("EdNome", QStringLiteral("Nome da Ação"), 360);
    EdFuncao = caixa("EdFuncao", QStringLiteral("Função"), 50);
    EdSubFuncao = caixa("EdSubFuncao", QStringLiteral("SubFunção"), 60);
    // The name box types in capitals.
    connect(EdNome, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Upper-case text is left alone; otherwise setText moves the cursor to the end, so its
        // position is restored.
        if (t == t.toUpper()) return;
        const int pos = EdNome->cursorPosition();
        EdNome->setText(t.toUpper());
        EdNome->setCursorPosition(pos);
    });
    filtros->addStretch(1);
    l->addLayout(filtros);

    DBG = new QTableWidget(0, cColunas, this);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setHorizontalHeaderLabels({QStringLiteral("Envio Mês"), QStringLiteral("Tipo Mov. (F2)"),
                                    QStringLiteral("Cód. Lei Diversa"), QStringLiteral("Código Ação"),
                                    QStringLiteral("Programa"), QStringLiteral("Função"), QStringLiteral("SubFunção"),
                                    QStringLiteral("Natureza"), QStringLiteral("Nome da Ação")});
    DBG->verticalHeader()->setVisible(false);
    DBG->horizontalHeader()->setStretchLastSection(true);
    DBG->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing starts an edit directly; F2 never reaches the grid because eventFilter takes it
    // first.
    DBG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    DBG->installEventFilter(this);
    l->addWidget(DBG, 3);

    PnlTipoMov = new QWidget(this);
    PnlTipoMov->setObjectName(QStringLiteral("PnlTipoMov"));
    auto* lt = new QVBoxLayout(PnlTipoMov);
    lt->setContentsMargins(0, 0, 0, 0);
    auto* cab = new QHBoxLayout;
    cab->addWidget(new QLabel(QStringLiteral("Duplo Clique --> Transfere Código"), PnlTipoMov));
    cab->addStretch(1);
    BtnFecharTipoMov = new QPushButton(QStringLiteral("Fechar"), PnlTipoMov);
    BtnFecharTipoMov->setObjectName(QStringLiteral("BtnFecharTipoMov"));
    cab->addWidget(BtnFecharTipoMov);
    lt->addLayout(cab);
    GrdTipoMov = new QTableWidget(0, 2, PnlTipoMov);
    GrdTipoMov->setObjectName(QStringLiteral("GrdTipoMov"));
    GrdTipoMov->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Descrição")});
    GrdTipoMov->verticalHeader()->setVisible(false);
    GrdTipoMov->horizontalHeader()->setStretchLastSection(true);
    GrdTipoMov->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdTipoMov->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdTipoMov->setMaximumHeight(140);
    lt->addWidget(GrdTipoMov);
    // Hidden until F2 in the action grid shows it; Fechar hides it again.
    PnlTipoMov->setVisible(false);
    l->addWidget(PnlTipoMov);

    l->addWidget(biddings::ui::faixaTitulo(this, QStringLiteral(" LEIS DIVERSAS - PMS ou ECA/FMDCA")));
    GrdLei = new QTableWidget(0, 5, this);
    GrdLei->setObjectName(QStringLiteral("GrdLei"));
    GrdLei->setHorizontalHeaderLabels({QStringLiteral("Cód. Lei"), QStringLiteral("Nº Lei"), QStringLiteral("Data da Lei"),
                                       QStringLiteral("Escopo"), QStringLiteral("Descrição")});
    GrdLei->verticalHeader()->setVisible(false);
    GrdLei->horizontalHeader()->setStretchLastSection(true);
    GrdLei->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdLei->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(GrdLei, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnSair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    rodape->addWidget(BtnCancel);
    rodape->addWidget(BtnSair);
    l->addLayout(rodape);

    // The movement types are fixed, so this grid is filled once here rather than in every
    // Carregar.
    GrdTipoMov->setRowCount(static_cast<int>(tiposMovimento().size()));
    for (int r = 0; r < GrdTipoMov->rowCount(); ++r) {
        const auto& t = tiposMovimento()[static_cast<std::size_t>(r)];
        GrdTipoMov->setItem(r, 0, celula(QString::number(t.cod)));
        GrdTipoMov->setItem(r, 1, celula(QString::fromUtf8(t.descr)));
    }
    GrdTipoMov->resizeColumnToContents(0);

    connect(DBG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // Fills set preenchendo_, so only real edits get here. gravadoNaEdicao_ tells the
        // commitData handler that this commit has already saved.
        if (preenchendo_) return;
        gravadoNaEdicao_ = true;
        celulaAlterada(it);
    });
    // Confirming a cell without changing its text is a save too: a value that could not be
    // written is tried again by confirming it again.
    connect(DBG->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        // When the text changed, itemChanged has already run and set the flag, which is used up
        // here. An unchanged confirm brings no itemChanged, so a still-pending cell is saved
        // again.
        if (std::exchange(gravadoNaEdicao_, false)) return;
        if (auto* it = DBG->currentItem(); it && biddings::ui::pendente(it)) celulaAlterada(it);
    });
    connect(DBG->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // Only the order of visiveis_ changes; todas_ stays in read order, and the next filtrar
        // rebuilds visiveis_ from it.
        biddings::ui::ordenarPorColuna(visiveis_, [this, c](std::size_t i) { return textoColuna(todas_[i], c); });
        preencher();
    });
    // Double-click copies the row's code into the current action, which saves it like a typed
    // edit.
    connect(GrdTipoMov, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { definirNaAcaoAtual(cTipoMov, GrdTipoMov->item(r, 0)->text()); });
    connect(BtnFecharTipoMov, &QPushButton::clicked, this, [this] {
        PnlTipoMov->setVisible(false);
        DBG->setFocus();
    });
    connect(GrdLei, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { definirNaAcaoAtual(cLei, GrdLei->item(r, 0)->text()); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { reject(); });
}

TFrmAcao::~TFrmAcao() { shell::ui::desmontarFilhos(*this); }

void TFrmAcao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Loads only on the first show, so showing the dialog again keeps the grid and any pending
    // edits.
    if (carregado_) return;
    carregado_ = true;
    Carregar();
    DBG->setFocus();
}

void TFrmAcao::Carregar() {
    std::vector<LeiDiversa> leis;
    // A failure in either read shows the reason and empties the action list; the law grid is then
    // empty too, because leis was never filled.
    try {
        todas_ = engine_->Listar();
        leis = engine_->Leis();
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler as ações: ") + e.what(), shell::DialogType::Error, "Erro");
        todas_.clear();
    }
    GrdLei->setRowCount(static_cast<int>(leis.size()));
    for (int r = 0; r < static_cast<int>(leis.size()); ++r) {
        const LeiDiversa& x = leis[static_cast<std::size_t>(r)];
        const QString textos[] = {QString::number(x.codlei), q(x.lei), x.dtlei ? q(x.dtlei->br()) : QString(), q(x.modulo),
                                  q(x.descrAnexo)};
        for (int c = 0; c < 5; ++c) {
            auto* it = celula(textos[c]);
            // Rows alternate between two stored colours.
            it->setBackground(corDelphi(r % 2 == 0 ? 15134703 : 15726583));
            it->setForeground(Qt::black);
            // The description cell's tooltip carries the law's justification.
            if (c == 4) it->setToolTip(q(x.justifica));
            GrdLei->setItem(r, c, it);
        }
    }
    GrdLei->resizeColumnsToContents();
    filtrar();
}

void TFrmAcao::filtrar() {
    FiltroAcoes f;
    // While the filter is off every box counts as blank, so all actions show even though the boxes
    // keep their text.
    if (filtroLigado_) {
        f.programa = EdPrograma->text().toStdString();
        f.nome = EdNome->text().toStdString();
        f.funcao = EdFuncao->text().toStdString();
        f.subfuncao = EdSubFuncao->text().toStdString();
    }
    visiveis_.clear();
    for (std::size_t i = 0; i < todas_.size(); ++i)
        if (atende(f, todas_[i])) visiveis_.push_back(i);
    preencher();
}

void TFrmAcao::preencher() {
    preenchendo_ = true;
    DBG->setRowCount(static_cast<int>(visiveis_.size()));
    for (int r = 0; r < static_cast<int>(visiveis_.size()); ++r) {
        const AcaoAjuste& a = todas_[visiveis_[static_cast<std::size_t>(r)]];
        // An action with a failed save shows its typed texts, marked, in each of the three columns
        // where they differ from the stored ones.
        const auto p = pendentes_.find(a.codacao);
        const bool impar = r % 2 == 0; // record numbers start at 1
        for (int c = 0; c < cColunas; ++c) {
            auto* it = celula(textoColuna(a, c), c <= cLei);
            it->setForeground(Qt::black);
            // Editable columns alternate a fixed colour with the window colour; the read-only ones
            // alternate two darker colours.
            it->setBackground(c <= cLei ? (impar ? corDelphi(15398122) : palette().color(QPalette::Window))
                                        : corDelphi(impar ? 11974251 : 13355928));
            if (p != pendentes_.end() && c <= cLei && p->second[static_cast<std::size_t>(c)] != it->text()) {
                it->setText(p->second[static_cast<std::size_t>(c)]);
                marcarPendente(it, true, kDicaPendente);
            }
            DBG->setItem(r, c, it);
        }
    }
    preenchendo_ = false;
    DBG->resizeColumnsToContents();
    // Selects the first row's month only when there is no current row yet.
    if (!visiveis_.empty() && DBG->currentRow() < 0) DBG->setCurrentCell(0, cEnvio);
}

void TFrmAcao::celulaAlterada(QTableWidgetItem* item) {
    // Ignores changes made during fills, read-only columns and rows outside visiveis_.
    if (preenchendo_ || !item || item->column() > cLei) return;
    const int r = item->row();
    if (r < 0 || r >= static_cast<int>(visiveis_.size())) return;
    AcaoAjuste& atual = todas_[visiveis_[static_cast<std::size_t>(r)]];
    // All three columns are sent together from the row's texts, so editing one also resends the
    // other two as shown, pending ones included.
    std::array<QString, 3> textos;
    for (int c = 0; c <= cLei; ++c) textos[static_cast<std::size_t>(c)] = DBG->item(r, c) ? DBG->item(r, c)->text() : QString();
    AcaoAjuste novo = atual;
    novo.enviotce = textos[cEnvio].toStdString();
    // The movement type is checked first; if it is not a number, the law is not checked and
    // nothing is sent.
    bool ok = numeroDigitado(textos[cTipoMov], novo.tipomovtce);
    if (!ok) msg_.showMessage(kMsgTipoMovInvalido, shell::DialogType::Warning, "Aviso");
    if (ok && !numeroDigitado(textos[cLei], novo.codleiDiversas)) {
        msg_.showMessage("O Cód. Lei Diversa deve ser um número (duplo clique na lista de leis).",
                         shell::DialogType::Warning, "Aviso");
        ok = false;
    }
    // Gravar checks the month, the type range and the law itself and shows its own message. It
    // also normalises novo.enviotce, so a typed "3" comes back as "03".
    if (ok) ok = engine_->Gravar(novo);
    // preenchendo_ stays set while the cells are rewritten below, so those setText calls do not
    // come back through itemChanged.
    preenchendo_ = true;
    if (ok) {
        atual = novo;
        pendentes_.erase(atual.codacao);
        for (int c = 0; c <= cLei; ++c) {
            // Cells take the stored form, so a normalised month replaces what was typed.
            DBG->item(r, c)->setText(textoColuna(atual, c));
            marcarPendente(DBG->item(r, c), false, {});
        }
    } else {
        // Not written (the reason was shown): what was typed stays, marked, for another try.
        pendentes_[atual.codacao] = textos;
        // Only cells whose text differs from the stored value are marked; the pendentes_ entry
        // keeps all three texts.
        for (int c = 0; c <= cLei; ++c)
            marcarPendente(DBG->item(r, c), textos[static_cast<std::size_t>(c)] != textoColuna(atual, c), kDicaPendente);
    }
    preenchendo_ = false;
}

void TFrmAcao::definirNaAcaoAtual(int coluna, const QString& texto) {
    const int r = DBG->currentRow();
    if (r < 0 || !DBG->item(r, coluna)) {
        msg_.showMessage("Selecione uma ação na lista.", shell::DialogType::Information, "Aviso");
        return;
    }
    DBG->item(r, coluna)->setText(texto); // written through celulaAlterada
    gravadoNaEdicao_ = false;               // no editor will commit after this one
}

bool TFrmAcao::eventFilter(QObject* o, QEvent* e) {
    // F2 on the action grid opens the movement-type list. The key is consumed, so the grid's own
    // edit key does not also open an editor.
    if (o == DBG && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        PnlTipoMov->setVisible(true);
        GrdTipoMov->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFrmAcao::cancelar() {
    // The question comes only when saves are pending; any answer but Yes keeps everything as it
    // is.
    if (!pendentes_.empty() &&
        msg_.ask("Há alterações que não foram gravadas (marcadas em vermelho).\rDeseja descartá-las?",
                 shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No}, shell::Button::No,
                 "Confirmação") != shell::Button::Yes)
        return;
    // Pending texts are dropped before the reload, so the refilled grid shows only stored values.
    pendentes_.clear();
    // The filter is switched off while the boxes keep their text; the next change filters again.
    filtroLigado_ = false;
    Carregar();
    DBG->setFocus();
}

// Esc and the Sair button both end here, so both ask before pending edits are lost.
void TFrmAcao::reject() {
    if (!pendentes_.empty() &&
        msg_.ask(biddings::ui::kMsgPendentes, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "Confirmação") != shell::Button::Yes)
        return;
    QDialog::reject();
}

} // namespace voral::planejamento::ui
