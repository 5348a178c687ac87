/*
 * Builds the sent-marks window: one tab per register, each with its own TabelaEnvio, a ModeloEnvio
 * over that table's dataset, two filter boxes, a mark-all check, a grid, a status line and three
 * buttons. Every user event goes to a handler here, which calls the tab's TabelaEnvio and then
 * either rereads the grid (atualizar, when rows or their order change) or repaints it (repintar,
 * when values change in place); both end by recounting the status line. Handlers capture only the
 * tab index and look the tab up through aba(i). atual_ holds the tab last shown, trocando_
 * silences tab changes made by code, and mostrada_ limits the first read to the first show.
 */
#include "envio/ui/TFrmEnvio.h"

#include "registers/ui/Formulario.h"
#include "shell/BaseDados.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/TFrmAguarde.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace voral::envio::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The leading \r puts this text on its own line, the same line break the other messages here use;
// it is appended to every failed save's text.
const char* const kMsgPendentesNaAba =
    "\rSuas alterações continuam pendentes nesta aba: confirme de novo, ou use \"Cancelar\" para ler os dados atuais.";

// Object names of a tab's widgets: the register's name after the control's kind.
QString nome(const char* tipo, const Registro& r) { return QString::fromLatin1(tipo) + qs(r.nome); }

} // namespace

// ---- ModeloEnvio ----

const QColor ModeloEnvio::kImpar{218, 218, 197};
const QColor ModeloEnvio::kPar{249, 249, 247};
const QColor ModeloEnvio::kFoco{255, 182, 108};

QVariant ModeloEnvio::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The flag column is found by its field name, not by its position, so the grid's column order
    // can change freely.
    const bool flag = campoDaColuna(index.column()) == "ENVIADO_TCE";
    switch (role) {
    case Qt::DisplayRole: {
        // The flag cell shows no text; its only content is the check mark from CheckStateRole.
        if (flag) return QString();
        // A timestamp of the form dd/mm/yyyy 00:00:00 has 19 characters with slashes at positions
        // 2 and 5, and it is cut to its first 10 characters.
        QString t = DatasetModel::data(index, role).toString().trimmed();
        // A timestamp that carries only a date is shown as the date.
        if (t.size() == 19 && t.endsWith(QStringLiteral(" 00:00:00")) && t[2] == '/' && t[5] == '/') t.truncate(10);
        return t;
    }
    case Qt::CheckStateRole:
        if (!flag) return {};
        // The raw value goes through enviado, so only "S" is checked; "N", an empty text and a
        // null all show unchecked.
        return enviado(db::Value(DatasetModel::data(index, Qt::EditRole).toString().toStdString())) ? Qt::Checked
                                                                                                     : Qt::Unchecked;
    case Qt::ToolTipRole:
        if (flag) return QStringLiteral("Clique para marcar ou desmarcar o envio ao TCE");
        return {};
    case Qt::BackgroundRole:
        // brancas_ is 2 on the creditor tab (flag and court number) and 0 elsewhere, so the other
        // tabs have no white column.
        if (index.column() < brancas_) return QColor(Qt::white);
        // Record numbers start at 1: the first row is odd.
        return index.row() % 2 == 0 ? kImpar : kPar;
    case Qt::ForegroundRole: return QColor(Qt::black);
    // Every role not handled above, the edit role included, is answered by the dataset model
    // unchanged.
    default: return DatasetModel::data(index, role);
    }
}

// ---- TFrmEnvio ----

template <class F> bool TFrmEnvio::protegido(F&& f) {
    // Any std::exception thrown by f becomes an error box and a false result; the callers here
    // refresh the grid whether or not the call failed.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        msg_.showMessage(e.what(), shell::DialogType::Error, "Erro");
        return false;
    }
}

TFrmEnvio::TFrmEnvio(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta,
                     QWidget* parent)
    : QWidget(parent), con_(conexao), msg_(mensagens), consulta_(consulta) {
    setObjectName(QStringLiteral("FrmEnvio"));
    setWindowTitle(QStringLiteral("Dados Enviados"));
    resize(1280, 660);
    // The same wait window follows mark-all and long saves on every tab.
    aguarde = shell::ui::criarAguarde(this);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    PnlTitulo = registers::ui::painelTitulo(this, QStringLiteral("  GERENCIAMENTO DE ENVIO DE DADOS PARA O SIM AM."));
    l->addWidget(PnlTitulo);
    PcPrincipal = new QTabWidget(this);
    PcPrincipal->setObjectName(QStringLiteral("PcPrincipal"));
    l->addWidget(PcPrincipal, 1);

    abas_.reserve(registros().size());
    for (const auto& r : registros()) montarAba(r);
    // Connected only after every tab has been added, so the currentChanged that adding the first
    // tab emits never reaches trocouAba, and no tab is read before the window is shown.
    connect(PcPrincipal, &QTabWidget::currentChanged, this, [this](int i) { trocouAba(i); });
}

TFrmEnvio::~TFrmEnvio() { shell::ui::desmontarFilhos(*this); }

void TFrmEnvio::montarAba(const Registro& reg) {
    // The index is the tab's position both in abas_ and in PcPrincipal, because the tabs are
    // appended in the same order; every handler below captures it.
    const int i = static_cast<int>(abas_.size());
    abas_.emplace_back();
    Aba& a = abas_.back();
    // The table is created closed; its rows are read only when its tab is shown.
    a.tabela = std::make_unique<TabelaEnvio>(con_, reg);

    a.pagina = new QWidget(PcPrincipal);
    a.pagina->setObjectName(nome("Ts", reg));
    auto* v = new QVBoxLayout(a.pagina);

    auto* topo = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        const CaixaFiltro& cx = reg.caixas[k];
        auto* rotulo = new QLabel(qs(cx.rotulo), a.pagina);
        auto* e = new QLineEdit(a.pagina);
        e->setObjectName(qs(cx.nome));
        rotulo->setBuddy(e);
        if (!cx.mascara.empty()) e->setInputMask(qs(cx.mascara));
        if (cx.maximo > 0) e->setMaxLength(cx.maximo);
        e->setMaximumWidth(k == 0 ? 360 : 180);
        // textEdited fires only on typing, so the setText below does not call this again; the
        // cursor is put back because setText moves it to the end.
        if (cx.maiusculas)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                const QString m = t.toUpper();
                if (m == t) return;
                const int cursor = e->cursorPosition();
                e->setText(m);
                e->setCursorPosition(cursor);
            });
        // Every change of a box's text, typed or set by the upper-casing above, filters the tab
        // again.
        connect(e, &QLineEdit::textChanged, this, [this, i] { Filtrar(i); });
        a.caixas[k] = e;
        topo->addWidget(rotulo);
        topo->addWidget(e, k == 0 ? 3 : 1);
        topo->addSpacing(12);
    }
    a.CkMarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos (Enviato TCE)"), a.pagina);
    a.CkMarcarTodos->setObjectName(nome("CkMarcarTodos_", reg));
    // The box starts checked and clicked passes the new state, so the first click unchecks it and
    // asks to clear every mark shown.
    a.CkMarcarTodos->setChecked(true);
    connect(a.CkMarcarTodos, &QCheckBox::clicked, this, [this, i](bool marcado) { CkMarcarTodosClick(i, marcado); });
    topo->addWidget(a.CkMarcarTodos);
    topo->addStretch(1);
    v->addLayout(topo);

    std::vector<shell::ui::DatasetModel::Coluna> colunas;
    // Only a register that writes SEQ_ORDCRO gets an editable court-number column and two white
    // leading columns.
    const bool seqEditavel = std::find(reg.escritas.begin(), reg.escritas.end(), "SEQ_ORDCRO") != reg.escritas.end();
    for (const auto& c : reg.colunas)
        colunas.push_back({c.campo, qs(c.titulo), seqEditavel && c.campo == "SEQ_ORDCRO", c.largura});
    a.modelo = new ModeloEnvio(a.tabela->Cds(), colunas, seqEditavel ? 2 : 0, this);
    if (seqEditavel)
        a.modelo->setEditor([this, i](const std::string&, const QString& valor) {
            try {
                aba(i).tabela->DefinirSeq(valor.toStdString());
                situacao(i);
                return true;
            } catch (const std::exception& e) {
                msg_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
                return false;
            }
        });

    a.Grade = new QTableView(a.pagina);
    a.Grade->setObjectName(nome("Grid", reg));
    a.Grade->setModel(a.modelo);
    a.Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    a.Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the creditor tab's court number can be typed over; the flag is clicked, never typed.
    a.Grade->setEditTriggers(seqEditavel ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                               QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
    a.Grade->verticalHeader()->setVisible(false);
    a.Grade->verticalHeader()->setDefaultSectionSize(22);
    a.Grade->horizontalHeader()->setStretchLastSection(true);
    a.Grade->horizontalHeader()->setSectionsClickable(reg.ordenavel);
    a.Grade->horizontalHeader()->setSortIndicatorShown(reg.ordenavel);
    a.Grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // the query's order until a click
    QPalette p = a.Grade->palette();
    p.setColor(QPalette::Highlight, ModeloEnvio::kFoco);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    a.Grade->setPalette(p);
    for (int c = 0; c < static_cast<int>(reg.colunas.size()); ++c) {
        const auto& col = reg.colunas[static_cast<std::size_t>(c)];
        if (col.largura > 0) a.Grade->setColumnWidth(c, col.largura);
        a.Grade->setColumnHidden(c, !col.visivel);
    }
    // The header flips its indicator on each click of a title; the rows follow it.
    if (reg.ordenavel)
        connect(a.Grade->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
                [this, i](int coluna, Qt::SortOrder ordem) {
                    // An indicator set to no column (-1) leaves the rows in the order they have.
                    if (coluna < 0) return;
                    aba(i).modelo->sort(coluna, ordem);
                    situacao(i);
                });
    connect(a.Grade, &QTableView::clicked, this, [this, i](const QModelIndex& c) { GradeClick(i, c); });
    v->addWidget(a.Grade, 1);

    auto* baixo = new QHBoxLayout;
    a.LblSituacao = new QLabel(a.pagina);
    a.LblSituacao->setObjectName(nome("LblSituacao_", reg));
    baixo->addWidget(a.LblSituacao, 1);
    // The helper holds references to this tab's page and bottom row, so it is used only inside
    // this call.
    auto botao = [&](const char* tipo, const QString& texto) {
        auto* b = new QPushButton(texto, a.pagina);
        b->setObjectName(nome(tipo, reg));
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        baixo->addWidget(b);
        return b;
    };
    a.BtnConfirmar = botao("BtnConfirmar_", QStringLiteral("&Confirmar"));
    a.BtnCancelar = botao("BtnCancelar_", QStringLiteral("Cancela&r"));
    a.BtnFechar = botao("BtnFechar_", QStringLiteral("Fechar"));
    connect(a.BtnConfirmar, &QPushButton::clicked, this, [this, i] { BtnConfirmarClick(i); });
    connect(a.BtnCancelar, &QPushButton::clicked, this, [this, i] { BtnCancelarClick(i); });
    connect(a.BtnFechar, &QPushButton::clicked, this, [this] { registers::ui::fecharJanela(this); });
    v->addLayout(baixo);

    PcPrincipal->addTab(a.pagina, qs(reg.aba));
}

void TFrmEnvio::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Later shows (after a minimize, for instance) keep the rows and the pending changes as they
    // are.
    if (mostrada_) return;
    mostrada_ = true;
    FormShow();
}

void TFrmEnvio::FormShow() {
    if (PcPrincipal->currentIndex() != 0) {
        // Silenced so that the move to the first tab does not run trocouAba; FormShow reads that
        // tab itself just below.
        const QSignalBlocker b(PcPrincipal);
        PcPrincipal->setCurrentIndex(0);
    }
    // Set before reading, so a later tab change compares against the first tab's pending changes.
    atual_ = 0;
    TabShow(0);
}

void TFrmEnvio::TabShow(int i) {
    Aba& a = aba(i);
    // A failed read is reported and the grid is still rebuilt from whatever the dataset holds.
    protegido([&] { a.tabela->Abrir(); });
    atualizar(i);
}

void TFrmEnvio::atualizar(int i) {
    Aba& a = aba(i);
    a.modelo->recarregar();
    const int linha = a.modelo->linhaAtual();
    if (linha >= 0) {
        // The row is selected without notifying anyone, so the selection only mirrors the
        // dataset's current row and does not move it.
        const QSignalBlocker b(a.Grade->selectionModel());
        a.Grade->selectRow(linha);
    }
    situacao(i);
}

void TFrmEnvio::repintar(int i) {
    Aba& a = aba(i);
    // With no rows, index(-1, …) would be invalid, so nothing is repainted and only the status
    // line is updated.
    if (a.modelo->rowCount() > 0)
        emit a.modelo->dataChanged(a.modelo->index(0, 0),
                                   a.modelo->index(a.modelo->rowCount() - 1, a.modelo->columnCount() - 1));
    situacao(i);
}

void TFrmEnvio::situacao(int i) {
    Aba& a = aba(i);
    if (!a.tabela->Aberto()) {
        a.LblSituacao->clear();
        return;
    }
    // A row counts as pending only while its flag or court number differs from the value read; a
    // flag toggled S to N and back to S stays among the dataset's changes but is not counted.
    int pendentes = 0;
    for (const auto& m : a.tabela->Cds().changes()) {
        const int f = a.tabela->Cds().requireField("ENVIADO_TCE");
        // fieldIndex gives -1 for registers without SEQ_ORDCRO, and then only the flag is
        // compared.
        const int s = a.tabela->Cds().fieldIndex("SEQ_ORDCRO");
        const auto fi = static_cast<std::size_t>(f);
        const bool mudou = !(m.values[fi] == m.original[fi]) ||
                           (s >= 0 && !(m.values[static_cast<std::size_t>(s)] == m.original[static_cast<std::size_t>(s)]));
        if (mudou) ++pendentes;
    }
    QString t = QStringLiteral("%1 registro(s) exibido(s)").arg(a.tabela->Cds().recordCount());
    if (pendentes) t += QStringLiteral(" — %1 alteração(ões) não confirmada(s)").arg(pendentes);
    a.LblSituacao->setText(t);
}

void TFrmEnvio::trocouAba(int nova) {
    // nova is -1 when the tab widget has no current tab; trocando_ drops the currentChanged that
    // the setCurrentIndex calls below emit.
    if (trocando_ || nova < 0) return;
    const int antiga = atual_;
    if (antiga >= 0 && antiga != nova && aba(antiga).tabela->Pendente()) {
        // The question is asked over the tab whose changes it is about.
        trocando_ = true;
        // With No, the window stays on the old tab and atual_ keeps pointing at it, so its changes
        // stay pending.
        PcPrincipal->setCurrentIndex(antiga);
        trocando_ = false;
        if (!perguntarDescarte(antiga)) return;
        // Dropped now: the tab reads its rows anew when it is shown again.
        aba(antiga).tabela->Cds().close();
        atualizar(antiga);
        trocando_ = true;
        PcPrincipal->setCurrentIndex(nova);
        trocando_ = false;
    }
    atual_ = nova;
    // Every tab change reads the shown tab again, even when it had nothing pending.
    TabShow(nova);
}

bool TFrmEnvio::perguntarDescarte(int i) {
    const std::string texto = "Há alterações não confirmadas na aba \"" + aba(i).tabela->registro().aba +
                              "\".\rSe continuar, elas serão descartadas. Deseja descartá-las?";
    // No is the default button, so a plain Enter keeps the changes.
    return msg_.ask(texto, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No}, shell::Button::No,
                    "Atenção") == shell::Button::Yes;
}

void TFrmEnvio::Filtrar(int i) {
    Aba& a = aba(i);
    std::string textos[2];
    for (int k = 0; k < 2; ++k) {
        QLineEdit* e = a.caixas[k];
        // A masked box: the positions not typed yet are blanks, one character each.
        textos[k] = e->inputMask().isEmpty() ? e->text().toStdString()
                                             : e->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')).toStdString();
    }
    protegido([&] { a.tabela->Filtrar(textos[0], textos[1]); });
    atualizar(i);
}

void TFrmEnvio::GradeClick(int i, const QModelIndex& celula) {
    Aba& a = aba(i);
    // A click on any other column only makes that row current.
    if (!celula.isValid() || a.modelo->campoDaColuna(celula.column()) != "ENVIADO_TCE") {
        if (celula.isValid()) a.modelo->irPara(celula.row());
        return;
    }
    // When the row cannot be reached, the flag is left untouched.
    if (!a.modelo->irPara(celula.row())) return;
    protegido([&] { a.tabela->Alternar(); });
    // The whole row is repainted, so the check mark and the row's colours follow the new value.
    emit a.modelo->dataChanged(a.modelo->index(celula.row(), 0),
                               a.modelo->index(celula.row(), a.modelo->columnCount() - 1));
    situacao(i);
}

void TFrmEnvio::CkMarcarTodosClick(int i, bool marcado) {
    Aba& a = aba(i);
    // A closed or empty table asks nothing and marks nothing.
    if (!a.tabela->Aberto() || a.tabela->Cds().isEmpty()) return;
    if (msg_.ask(kMsgMarcarTodos, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "IMPORTANTE") != shell::Button::Yes)
        return;
    // Painting is turned off while every row shown is changed, and it is turned back on even after
    // a failure, because protegido catches the exception.
    a.Grade->setUpdatesEnabled(false);
    protegido([&] { a.tabela->MarcarTodos(marcado, aguarde); });
    a.Grade->setUpdatesEnabled(true);
    atualizar(i);
}

void TFrmEnvio::BtnConfirmarClick(int i) {
    Aba& a = aba(i);
    if (!a.tabela->Aberto()) return;
    try {
        // Long saves (a mark-all over thousands of rows, over the network) show the wait window.
        const bool longa = a.tabela->Cds().changeCount() >= 500;
        a.tabela->Gravar(longa ? aguarde : shell::Aguarde{});
    } catch (const GravacaoRecusada& e) {
        // The database's own reason, translated, before the box that names the row.
        if (consulta_ && e.causa()) {
            try {
                // Rethrown only to reach the message of the database's own exception.
                std::rethrow_exception(e.causa());
            } catch (const std::exception& causa) {
                try {
                    // Without a translation (consulta_ null or Tratar_Erro failing), only the box
                    // naming the row is shown.
                    shell::mostrar(shell::Tratar_Erro(causa.what(), *consulta_), msg_);
                } catch (const std::exception&) {
                    // No translation: the box below still says why.
                }
            }
        }
        msg_.showMessage(std::string(e.what()) + kMsgPendentesNaAba, shell::DialogType::Error, "Erro");
        // The rows stay where they were and keep their pending values, so repainting is enough and
        // the status line still counts them.
        repintar(i);
        return;
    } catch (const std::exception& e) {
        msg_.showMessage(std::string(e.what()) + kMsgPendentesNaAba, shell::DialogType::Error, "Erro");
        repintar(i);
        return;
    }
    // A successful save changes no row's position, so the grid is repainted rather than rebuilt
    // before the message.
    repintar(i);
    msg_.showMessage(kMsgSalvo, shell::DialogType::Information, "Aviso");
}

void TFrmEnvio::BtnCancelarClick(int i) {
    Aba& a = aba(i);
    // Cancelar reads the rows again, dropping every pending change of this tab only.
    protegido([&] { a.tabela->Cancelar(); });
    atualizar(i);
}

void TFrmEnvio::closeEvent(QCloseEvent* e) {
    // Each tab with pending changes asks in turn; the first No keeps the window open, and the
    // datasets are not reread on the way out.
    for (int i = 0; i < abas(); ++i) {
        if (!aba(i).tabela->Pendente()) continue;
        if (!perguntarDescarte(i)) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

// The factory captures dm and msg by reference, so both must live as long as the main window can
// still open this window.
void registrarEnvio(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg,
                    shell::ConsultaParametros* consulta) {
    // A working window inside the frame gets no parent: the frame adopts it.
    janela.registrarJanela(QStringLiteral("BtnEnvioTCE"), [&dm, &msg, consulta](QWidget*) -> QWidget* {
        // consulta may be null; the window then shows failed saves without the database's
        // translated reason.
        return new TFrmEnvio(dm.Conexao(), msg, consulta);
    });
}

} // namespace voral::envio::ui
