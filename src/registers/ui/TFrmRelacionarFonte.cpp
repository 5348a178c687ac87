/*
 * Shows the relation's links between application codes and TCE sources in a grid, narrowed by
 * three filter boxes. Data flows from relacao_ through the dataset model modelo_ to the grid.
 * After each change to relacao_, the model is either reloaded or told the row changed, and
 * selecionarAtual re-points the grid and the detail panel at the dataset's current row. Errors
 * thrown by relacao_ go through protegido and are shown via the message port. Until the first show
 * opens the relation, filter edits are ignored.
 */
#include "registers/ui/TFrmRelacionarFonte.h"

#include "registers/ui/Formulario.h"

#include "registers/UDmFontePadraoAtualizar.h"
#include "registers/ui/ImpressaoAjuda.h"
#include "registers/ui/PainelDadosDetalhados.h"
#include "registers/ui/TFrmPR_FontesAssociadas.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/TFrmAguarde.h"
#include "shell/ui/TFrmFundo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace voral::registers::ui {

namespace {

// A maximum of zero or less keeps the QLineEdit's default length.
QLineEdit* filtro(QWidget* pai, const char* nome, int maximo) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

} // namespace

// Returns true when f finishes, and false after showing the std::exception's message as an error
// dialog; exceptions of other types pass through.
template <class F> bool TFrmRelacionarFonte::protegido(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Error, "Erro");
        return false;
    }
}

// exibirModal, mostrarAjuda and aguarde are replaceable hooks; their defaults are set here.
TFrmRelacionarFonte::TFrmRelacionarFonte(db::Connection& conexao, shell::MessagePort& mensagens,
                                         TDmFontePadraoAtualizar* atualizador, shell::ConsultaParametros* consulta,
                                         QWidget* parent)
    : QDialog(parent), conexao_(conexao), mensagens_(mensagens), atualizador_(atualizador),
      relacao_(conexao, mensagens, consulta) {
    setObjectName("FrmRelacionarFonte");
    const QString titulo = QStringLiteral("RELAÇÃO DE VÍNCULOS DE APLICAÇÃO COM AS FONTES DO TCE");
    setWindowTitle(titulo);
    resize(1000, 640);
    exibirModal = [](QDialog* d) { return shell::ui::FormBackShowModal(d); };
    mostrarAjuda = [this](const RelatorioAjuda& r) { visualizarAjuda(r, this); };
    // The same progress hook is handed to the mark/unmark-all step.
    aguarde = shell::ui::criarAguarde(this);

    LblTitulo = new QLabel(titulo, this);
    LblTitulo->setObjectName("LblTitulo");
    QFont f = LblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    LblTitulo->setFont(f);

    EdGrupo = filtro(this, "EdGrupo", 3);
    EdVinculo = filtro(this, "EdVinculo", 3);
    EdDescricao = filtro(this, "EdDescricao", 40);
    auto* filtros = new QGridLayout;
    // Each label sits in row 0 above its box in row 1 of the same column, and the label is the
    // box's buddy.
    const std::pair<const char*, QLineEdit*> caixas[] = {
        {"Vínculo Gr. KOVA", EdGrupo}, {"Vínculo Cód. KOVA", EdVinculo}, {"Descrição", EdDescricao}};
    int col = 0;
    for (const auto& [rotulo, ed] : caixas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(ed);
        filtros->addWidget(l, 0, col);
        filtros->addWidget(ed, 1, col++);
    }
    // Column 2 holds the description box, so it takes the spare width.
    filtros->setColumnStretch(2, 1);

    using Coluna = shell::ui::DatasetModel::Coluna;
    // The three columns flagged true are exactly the fields editar accepts.
    modelo_ = new shell::ui::DatasetModel(relacao_.CdsVinculo(),
                                          {Coluna{"VINGRUPO", QStringLiteral("Vínculo Gr. KOVA")},
                                           Coluna{"VINCODIGO", QStringLiteral("Vínculo Cód. KOVA")},
                                           Coluna{"CODIGO", QStringLiteral("Vínculo")},
                                           Coluna{"DESCRICAO", QStringLiteral("Descrição")},
                                           Coluna{"VINCODIGO_TCE2", QStringLiteral("Fonte TCE (Código)"), true},
                                           Coluna{"VINCODIGO_TCE", QStringLiteral("Desdobro da Fonte"), true},
                                           Coluna{"TIPOREENVIO", QStringLiteral("Ano Vínculo KOVA"), true},
                                           Coluna{"ENVIADO_TCE", QStringLiteral("Enviado TCE")}},
                                          this);
    // Grid edits reach editar through this callback; its return tells the model whether the value
    // was taken.
    modelo_->setEditor([this](const std::string& campo, const QString& valor) { return editar(campo, valor); });

    GrdVinculos = new QTableView(this);
    GrdVinculos->setObjectName("GrdVinculos");
    GrdVinculos->setModel(modelo_);
    GrdVinculos->setSelectionBehavior(QAbstractItemView::SelectItems);
    GrdVinculos->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdVinculos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    GrdVinculos->setAlternatingRowColors(true);
    GrdVinculos->verticalHeader()->setVisible(false);
    GrdVinculos->horizontalHeader()->setSectionsClickable(true);
    GrdVinculos->horizontalHeader()->setSortIndicatorShown(true);
    // Column 3 is DESCRICAO in the column list above.
    GrdVinculos->setColumnWidth(3, 280);
    // Lets eventFilter catch F2 pressed on the grid.
    GrdVinculos->installEventFilter(this);

    PnlDetalhe = new PainelDadosDetalhados(this);

    CkMarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos (Enviato TCE)"), this);
    CkMarcarTodos->setObjectName("CkMarcarTodos");
    LblLocalizar = new QLabel(QStringLiteral("F2 - para Localizar Vinculo"), this);
    LblLocalizar->setObjectName("LblLocalizar");
    LblNavegacao = new QLabel(QStringLiteral("Setas de Direção = Navegação"), this);
    LblNavegacao->setObjectName("LblNavegacao");

    BtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnSalvar->setObjectName("BtnSalvar");
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnVoltar->setObjectName("BtnVoltar");
    BtnAjuda = new QPushButton(QStringLiteral("A&juda"), this);
    BtnAjuda->setObjectName("BtnAjuda");
    BtnAjuda->setToolTip(QStringLiteral("Relacionamento de Fonte Padrão TCE com Código de Aplicação"));
    // Without auto-default, none of these buttons becomes the default, so Enter typed in the grid
    // or a filter box does not press one.
    for (QPushButton* b : {BtnSalvar, BtnVoltar, BtnAjuda}) b->setAutoDefault(false);

    auto* dicas = new QHBoxLayout;
    dicas->addWidget(CkMarcarTodos);
    dicas->addStretch();
    dicas->addWidget(LblLocalizar);
    dicas->addSpacing(24);
    dicas->addWidget(LblNavegacao);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnAjuda);
    botoes->addStretch();
    botoes->addWidget(BtnSalvar);
    botoes->addWidget(BtnVoltar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addLayout(filtros);
    layout->addWidget(GrdVinculos, 1);
    layout->addLayout(dicas);
    layout->addWidget(PnlDetalhe);
    layout->addLayout(botoes);

    // Every change re-runs the filter; before the first show, filtrar returns at once.
    for (QLineEdit* e : {EdGrupo, EdVinculo, EdDescricao})
        connect(e, &QLineEdit::textChanged, this, [this] { filtrar(); });
    // Hooked to textEdited, not textChanged, so the setText below does not call this lambda again.
    // The cursor is put back because setText moves it to the end; e.g. typing "b" after "A" in
    // "AC" gives "AbC" with the cursor at 2, which becomes "ABC" with the cursor still at 2.
    connect(EdDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString maiusc = t.toUpper();
        if (maiusc == t) return;
        const int cursor = EdDescricao->cursorPosition();
        EdDescricao->setText(maiusc);
        EdDescricao->setCursorPosition(cursor);
    });
    // Moves the dataset cursor to the new grid row before the detail panel reads it.
    connect(GrdVinculos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid()) modelo_->irPara(atual.row());
                atualizarDetalhe();
            });
    // A single click on an ENVIADO_TCE cell toggles that row's flag; the whole row is then
    // repainted.
    connect(GrdVinculos, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid() || modelo_->campoDaColuna(i.column()) != "ENVIADO_TCE") return;
        modelo_->irPara(i.row());
        protegido([&] { relacao_.AlternarEnviado(); });
        emit modelo_->dataChanged(modelo_->index(i.row(), 0), modelo_->index(i.row(), modelo_->columnCount() - 1));
    });
    // Sorting can move rows, so the grid is re-pointed at the dataset's current row afterwards.
    connect(GrdVinculos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        protegido([&] { modelo_->sort(coluna, GrdVinculos->horizontalHeader()->sortIndicatorOrder()); });
        selecionarAtual();
    });
    connect(CkMarcarTodos, &QCheckBox::clicked, this, [this] { CkMarcarTodosClick(); });
    connect(BtnSalvar, &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    connect(BtnVoltar, &QPushButton::clicked, this, [this] { BtnVoltarClick(); });
    connect(BtnAjuda, &QPushButton::clicked, this, [this] { BtnAjudaClick(); });
}

TFrmRelacionarFonte::~TFrmRelacionarFonte() {
    // The grid shows the relation's dataset: it goes first.
    shell::ui::desmontarFilhos(*this);
}

// aberto_ lets FormShow run only on the first show, so later shows do not reopen the relation.
void TFrmRelacionarFonte::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!aberto_) {
        aberto_ = true;
        FormShow();
    }
}

// If Abrir throws, the message is shown and the grid still reloads whatever the dataset holds.
void TFrmRelacionarFonte::FormShow() {
    protegido([&] { relacao_.Abrir(); });
    modelo_->recarregar();
    selecionarAtual();
    GrdVinculos->setFocus();
}

// Keeps the grid's current column; with no current index the column is -1, so column 0 is used.
// With no current dataset row, only the detail panel is refreshed.
void TFrmRelacionarFonte::selecionarAtual() {
    const int linha = modelo_->linhaAtual();
    if (linha >= 0) {
        const int coluna = std::max(0, GrdVinculos->currentIndex().column());
        GrdVinculos->setCurrentIndex(modelo_->index(linha, coluna));
    }
    atualizarDetalhe();
}

void TFrmRelacionarFonte::filtrar() {
    if (!aberto_) return;
    // The boxes are passed in the order group, link code, description.
    FiltroVinculo f{EdGrupo->text().toStdString(), EdVinculo->text().toStdString(), EdDescricao->text().toStdString()};
    protegido([&] { relacao_.Filtrar(f); });
    modelo_->recarregar();
    selecionarAtual();
}

// If DetalheAtual throws, d stays empty and the panel is given nothing to show.
void TFrmRelacionarFonte::atualizarDetalhe() {
    std::optional<DetalheFonte> d;
    protegido([&] { d = relacao_.DetalheAtual(); });
    PnlDetalhe->mostrar(d);
}

// Fields other than the three editable ones are refused. TIPOREENVIO counts as accepted whenever
// InformarTipoReenvio does not throw. After a VINCODIGO_TCE2 edit the detail is refreshed, whether
// the edit was accepted or not.
bool TFrmRelacionarFonte::editar(const std::string& campo, const QString& valor) {
    bool aceito = false;
    protegido([&] {
        const std::string v = valor.toStdString();
        if (campo == "VINCODIGO_TCE2")
            aceito = relacao_.InformarCombinacao(v);
        else if (campo == "VINCODIGO_TCE")
            aceito = relacao_.InformarDesdobro(v);
        else if (campo == "TIPOREENVIO") {
            relacao_.InformarTipoReenvio(v);
            aceito = true;
        }
    });
    if (campo == "VINCODIGO_TCE2") atualizarDetalhe();
    return aceito;
}

bool TFrmRelacionarFonte::eventFilter(QObject* obj, QEvent* e) {
    // Returning true consumes F2 so the grid does not treat it as a key that starts editing.
    if (obj == GrdVinculos && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        LocalizarFonte();
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void TFrmRelacionarFonte::LocalizarFonte() {
    // With no current row there is nothing to relate, so the list is not opened.
    if (modelo_->linhaAtual() < 0) return;
    TFrmPR_FontesAssociadas lista(conexao_, mensagens_, atualizador_, this);
    const int resultado = exibirModal(&lista);
    // Only a confirmed dialog that also holds a chosen code changes the row.
    if (resultado != QDialog::Accepted || !lista.CodigoEscolhido()) return;
    // The row is read after the modal list closes, and that same row is then repainted.
    const int linha = modelo_->linhaAtual();
    protegido([&] { relacao_.RelacionarCombinacao(*lista.CodigoEscolhido()); });
    emit modelo_->dataChanged(modelo_->index(linha, 0), modelo_->index(linha, modelo_->columnCount() - 1));
    atualizarDetalhe();
}

void TFrmRelacionarFonte::CkMarcarTodosClick() {
    // The click has already toggled the box, so isChecked is the state asked for.
    const bool marcar = CkMarcarTodos->isChecked();
    bool feito = false;
    protegido([&] { feito = relacao_.MarcarDesmarcarTodos(marcar, aguarde); });
    if (!feito) {
        // Refused: the box goes back to what it showed.
        const QSignalBlocker bloqueio(CkMarcarTodos);
        CkMarcarTodos->setChecked(!marcar);
    }
    modelo_->recarregar();
    selecionarAtual();
}

void TFrmRelacionarFonte::BtnSalvarClick() {
    // A cell still being typed is committed when its editor loses the focus.
    if (QWidget* w = QApplication::focusWidget(); w && GrdVinculos->isAncestorOf(w)) BtnSalvar->setFocus();
    // Salvar is called directly, outside protegido.
    relacao_.Salvar();
    modelo_->recarregar();
    selecionarAtual();
}

void TFrmRelacionarFonte::BtnVoltarClick() {
    // Escape, the window's close button and Voltar all arrive here; once the dialog has been
    // closed, later calls do nothing.
    if (encerrado_) return;
    // Unsaved relations are not dropped without asking.
    if (relacao_.Pendentes() > 0 &&
        mensagens_.ask(kMsgDescartarVinculos, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "Atenção") != shell::Button::Yes)
        return;
    encerrado_ = true;
    relacao_.Voltar();
    modelo_->recarregar();
    // Calls QDialog::reject directly; the overridden reject would lead back into this method.
    QDialog::reject();
}

void TFrmRelacionarFonte::BtnAjudaClick() {
    // If the help hook has been cleared, the button does nothing.
    if (mostrarAjuda) protegido([&] { mostrarAjuda(AjudaRelacionarFonte()); });
}

// Escape and reject go through the same confirmation as Voltar.
void TFrmRelacionarFonte::reject() { BtnVoltarClick(); }

void TFrmRelacionarFonte::closeEvent(QCloseEvent* e) {
    BtnVoltarClick();
    // encerrado_ stays false when the user answers No, and the window then stays open.
    if (encerrado_) e->accept();
    else e->ignore(); // the user kept the edits
}


} // namespace voral::registers::ui
