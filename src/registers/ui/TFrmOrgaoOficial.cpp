/*
 * Builds three register windows: the official bodies ("Órgão Oficial"), the responsibles per
 * module, and the entity settings. Each window keeps a `cad_` register, a `ModeloCadastro` that
 * shows its `Cds()` in a grid, and a `form_` that binds boxes to field names. The first show opens
 * the register once and calls `recarregar`, which returns the window to browse mode. Insert and
 * Alter freeze the model and call `edicao`; Confirm copies the boxes into `Cds()` and asks the
 * register to confirm; Cancel or a failure reloads. Exceptions thrown by register calls are caught
 * by `protegido` and shown as a warning.
 */
#include "shell/ui/Desmontagem.h"
#include "registers/ui/TFrmOrgaoOficial.h"

#include "registers/ui/TFrmLocalizaFornec.h"
#include "shell/ui/Habilitacao.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace voral::registers::ui {

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Auto-default is off so that a focused button does not become the dialog's default one, which
// Enter in a box would otherwise press.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// The object name lets the box be found by name, as with the other widgets built here.
QLineEdit* caixa(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// The "..." button beside a code box; its click opens a picker.
QToolButton* lupa(QWidget* pai, const char* nome, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    return b;
}

// Widths come from the model's column list in the same order as the grid columns; a width of 0 or
// less keeps Qt's default. For example, the first "CODIGO" column of TFrmOrgaoOficial gets 70.
void larguras(QTableView* g, const ModeloCadastro* m) {
    for (int i = 0; i < m->columnCount(); ++i)
        if (const int l = m->colunas()[static_cast<std::size_t>(i)].largura; l > 0) g->setColumnWidth(i, l);
}

// Selects the register's current row in the grid. An empty register (row -1) selects nothing.
// Signals are blocked so that the currentRowChanged handlers do not run and move the register or
// call browse again while this happens.
void selecionar(QTableView* g, const ModeloCadastro* m) {
    const int linha = m->linhaAtual();
    if (linha < 0) return;
    const QSignalBlocker b(g->selectionModel());
    g->selectRow(linha);
}

// A label above each box, in a grid.
struct Grade {
    // The grid that receives the label-and-box pairs.
    QGridLayout* l;
    // Parent of the labels that par creates.
    QWidget* pai;
    // Takes two grid rows: the label goes on row linha and the widget on linha+1, so callers step
    // rows by 2. For example, par("Tipo de Órgão", CbTipoOrgao, 2, 1, 2) puts the label in row 2
    // and the combo in row 3, both spanning columns 1–2. The buddy lets the label's mnemonic focus
    // the box.
    void par(const QString& rotulo, QWidget* w, int linha, int col, int span = 1) {
        auto* r = new QLabel(rotulo, pai);
        r->setBuddy(w);
        l->addWidget(r, linha, col, 1, span);
        l->addWidget(w, linha + 1, col, 1, span);
    }
    // Overload for a row of widgets. A label cannot be the buddy of a layout, so none is set here.
    void par(const QString& rotulo, QLayout* w, int linha, int col, int span = 1) {
        l->addWidget(new QLabel(rotulo, pai), linha, col, 1, span);
        l->addLayout(w, linha + 1, col, 1, span);
    }
};

// Runs the picker modally and returns QDialog::Accepted or Rejected.
int exibir(QDialog* d) { return d->exec(); }

// Both entries only run the dialog modally. The windows open pickers through `seletores`, not
// through exec directly, so their result is whatever these functions return.
Seletores seletoresPadrao() {
    return {[](TFrmLocalizaFornec* d) { return exibir(d); }, [](TFrmSelecLicitacao* d) { return exibir(d); }};
}

} // namespace

// ---- TFrmOrgaoOficial ----

template <class F> bool TFrmOrgaoOficial::protegido(F&& f) {
    // Any std::exception thrown by f becomes a warning box and a false result. Exceptions of other
    // types are not caught here.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

// Builds the grid model, the boxes and their field bindings, the layout and the connections. The
// register is not opened here; FormShow does that on the first show.
TFrmOrgaoOficial::TFrmOrgaoOficial(db::Connection& conexao, shell::MessagePort& mensagens,
                                   shell::ConsultaParametros* consulta, QWidget* parent)
    : QWidget(parent), conexao_(conexao), mensagens_(mensagens), cad_(conexao, mensagens, consulta) {
    setObjectName(QStringLiteral("FrmOrgaoOficial"));
    setWindowTitle(QStringLiteral("Órgão Oficial"));
    resize(1200, 660);
    seletores = seletoresPadrao();

    // One entry per grid column: field name, title, a flag and a width in pixels.
    modelo_ = new ModeloCadastro(cad_.Cds(),
                                 {{"CODIGO", QStringLiteral("Código"), false, 70},
                                  {"IDPESSOA", QStringLiteral("Entidade TCE"), false, 105},
                                  {"NOME", QStringLiteral("Fornecedor"), false, 240},
                                  {"DTINI", QStringLiteral("Data de Início"), false, 110},
                                  {"PROCLIC", QStringLiteral("Proc. Licit."), false, 95},
                                  {"TIPOORGAO", QStringLiteral("Tipo de Órgão"), false, 230},
                                  {"LEI", QStringLiteral("Lei"), false, 60},
                                  {"DTLEI", QStringLiteral("Data da Lei"), false, 100},
                                  {"ANOLEI", QStringLiteral("Ano da Lei"), false, 85},
                                  {"DTBAIXA", QStringLiteral("Data da Baixa"), false, 110},
                                  {"OBS", QStringLiteral("Observação"), false, 250}},
                                 this);
    // The grid shows the description of each stored TIPOORGAO code. The same TiposOrgao list fills
    // the combo at 226, so the grid and the combo use the same text.
    for (const auto& [v, t] : TiposOrgao()) modelo_->traduzir("TIPOORGAO", QString::number(v), qs(t));
    // The grid is created after the model, which it displays.
    GridOrgaos = criarGrade(this, "GridOrgaos", modelo_);
    larguras(GridOrgaos, modelo_);

    EdCodigo = caixa(this, "EdCodigo");
    EdCodigo->setMaximumWidth(90);
    EdIdPessoa = caixa(this, "EdIdPessoa");
    EdCodif = caixa(this, "EdCodif");
    EdCodif->setMaximumWidth(110);
    LblNomeFornec = new QLabel(this);
    LblNomeFornec->setObjectName(QStringLiteral("LblNomeFornec"));
    SbFornecedor = lupa(this, "SbFornecedor", QStringLiteral("Consulta tabela de fornecedores"));
    EdDtIni = caixa(this, "EdDtIni");
    CbTipoOrgao = new QComboBox(this);
    CbTipoOrgao->setObjectName(QStringLiteral("CbTipoOrgao"));
    // Each item's data is the code as text, the same key that traduzir uses at 211.
    for (const auto& [v, t] : TiposOrgao()) CbTipoOrgao->addItem(qs(t), QString::number(v));
    EdProcLic = caixa(this, "EdProcLic");
    // Matches the limit of 9 given to the PROCLIC binding at 243.
    EdProcLic->setMaxLength(9);
    EdProcLic->setMaximumWidth(110);
    SbLicitacao = lupa(this, "SbLicitacao", QStringLiteral("Consulta tabela de licitações"));
    EdLei = caixa(this, "EdLei");
    EdDtLei = caixa(this, "EdDtLei");
    EdAnoLei = caixa(this, "EdAnoLei");
    EdObs = caixa(this, "EdObs");
    EdDtBaixa = caixa(this, "EdDtBaixa");
    EdMotivoBaixa = caixa(this, "EdMotivoBaixa");

    // Each binding ties a box to a Cds field. After this, form_.mostrar and form_.gravar move all
    // bound boxes at once, and form_.widget(field) finds a box from its field name when Confirmar
    // refuses that field.
    form_.inteiro(EdCodigo, "CODIGO", QStringLiteral("Código"));
    form_.inteiro(EdIdPessoa, "IDPESSOA", QStringLiteral("Entidade TCE"));
    form_.inteiro(EdCodif, "CODIF", QStringLiteral("Fornecedor"));
    form_.data(EdDtIni, "DTINI", QStringLiteral("Data de Início"));
    form_.combo(CbTipoOrgao, "TIPOORGAO", QStringLiteral("Tipo de Órgão"));
    form_.texto(EdProcLic, "PROCLIC", QStringLiteral("Nº Proc. Licitatório"), 9);
    form_.inteiro(EdLei, "LEI", QStringLiteral("Nº da Lei"));
    form_.data(EdDtLei, "DTLEI", QStringLiteral("Data da Lei"));
    form_.inteiro(EdAnoLei, "ANOLEI", QStringLiteral("Ano da Lei"));
    // The year limits are set after the binding, on the box itself.
    EdAnoLei->setMaxLength(4);
    EdAnoLei->setMaximumWidth(70);
    form_.texto(EdObs, "OBS", QStringLiteral("Observação"), 250);
    form_.data(EdDtBaixa, "DTBAIXA", QStringLiteral("Data da Baixa"));
    form_.texto(EdMotivoBaixa, "MOTIVOBAIXA", QStringLiteral("Motivo da Baixa"), 250);

    // Each par takes two rows, so the rows of fields start at 0, 2, 4 and 6.
    auto* campos = new QGridLayout;
    Grade g{campos, this};
    auto* fornec = new QHBoxLayout;
    fornec->addWidget(EdCodif);
    fornec->addWidget(SbFornecedor);
    fornec->addWidget(LblNomeFornec, 1);
    auto* licit = new QHBoxLayout;
    licit->addWidget(EdProcLic);
    licit->addWidget(SbLicitacao);
    licit->addStretch();
    g.par(QStringLiteral("Código"), EdCodigo, 0, 0);
    g.par(QStringLiteral("Entidade TCE"), EdIdPessoa, 0, 1);
    g.par(QStringLiteral("Fornecedor"), fornec, 0, 2, 3);
    g.par(QStringLiteral("Data de Início"), EdDtIni, 2, 0);
    g.par(QStringLiteral("Tipo de Órgão"), CbTipoOrgao, 2, 1, 2);
    g.par(QStringLiteral("Nº Proc. Licitatório"), licit, 2, 3);
    g.par(QStringLiteral("Nº da Lei"), EdLei, 4, 0);
    g.par(QStringLiteral("Data da Lei"), EdDtLei, 4, 1);
    g.par(QStringLiteral("Ano da Lei"), EdAnoLei, 4, 2);
    g.par(QStringLiteral("Observação"), EdObs, 4, 3, 2);
    g.par(QStringLiteral("Data da Baixa"), EdDtBaixa, 6, 0);
    g.par(QStringLiteral("Motivo da Baixa"), EdMotivoBaixa, 6, 1, 4);
    // Extra width goes to column 4, which is covered by Fornecedor (columns 2–4), Observação (3–4)
    // and Motivo da Baixa (1–4).
    campos->setColumnStretch(4, 1);

    BtnInserir = botao(this, "BtnInserir", QStringLiteral("&Inserir"));
    BtnAlterar = botao(this, "BtnAlterar", QStringLiteral("&Alterar"));
    BtnExcluir = botao(this, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancel = botao(this, "BtnCancel", QStringLiteral("Cancela&r"));
    BtnFechar = botao(this, "BtnFechar", QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnInserir, BtnAlterar, BtnExcluir}) botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {BtnOk, BtnCancel, BtnFechar}) botoes->addWidget(b);

    // Stretch 1 on the grid makes it, not the fields, take the extra height.
    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("  ÓRGÃO OFICIAL")));
    l->addLayout(campos);
    l->addLayout(botoes);
    l->addWidget(GridOrgaos, 1);

    // While browsing, a row change moves the register to that row and refreshes the boxes. During
    // an edit it is ignored, so the record being edited is not replaced.
    connect(GridOrgaos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (cad_.Editando()) return;
        if (i.isValid()) modelo_->irPara(i.row());
        browse();
    });
    // A double-click starts Alter, but only when there is a record and no edit is open.
    connect(GridOrgaos, &QTableView::doubleClicked, this, [this] {
        if (!cad_.Vazio() && !cad_.Editando()) BtnAlterarClick();
    });
    // Sorting reloads the model, so it is refused during an edit.
    connect(GridOrgaos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (cad_.Editando()) return;
        modelo_->sort(c);
        recarregar();
    });
    // The supplier code is checked only while editing; in browse mode the box is disabled anyway.
    connect(EdCodif, &QLineEdit::editingFinished, this, [this] {
        if (cad_.Editando()) fornecedorSaiu();
    });
    // A bidding number that fails the check sends the focus back to its box.
    connect(EdProcLic, &QLineEdit::editingFinished, this, [this] {
        if (cad_.Editando() && !licitacaoSaiu()) EdProcLic->setFocus();
    });
    connect(SbFornecedor, &QToolButton::clicked, this, [this] { SbFornecedorClick(); });
    connect(SbLicitacao, &QToolButton::clicked, this, [this] { SbLicitacaoClick(); });
    connect(BtnInserir, &QPushButton::clicked, this, [this] { BtnInserirClick(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    // fecharJanela closes the window, and closeEvent then asks before discarding an open edit.
    connect(BtnFechar, &QPushButton::clicked, this, [this] { fecharJanela(this); });
}

// desmontarFilhos takes down the child widgets when the window is destroyed.
TFrmOrgaoOficial::~TFrmOrgaoOficial() { shell::ui::desmontarFilhos(*this); }

// aberto_ makes FormShow run only on the first show; later shows do not reopen the register.
void TFrmOrgaoOficial::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    FormShow();
}

// If Abrir throws, the warning is shown and recarregar still runs, so the grid shows whatever the
// register holds.
void TFrmOrgaoOficial::FormShow() {
    protegido([&] { cad_.Abrir(); });
    recarregar();
}

// descongelar undoes the congelar from Insert or Alter. The model is then reloaded, the register's
// row is selected and the window goes back to browse mode. Every path that ends an edit comes
// through here.
void TFrmOrgaoOficial::recarregar() {
    modelo_->descongelar();
    modelo_->recarregar();
    selecionar(GridOrgaos, modelo_);
    browse();
}

// desabilita turns off editing. The name label is cleared when the register has no records.
void TFrmOrgaoOficial::browse() {
    shell::ui::desabilita(this);
    form_.mostrar(cad_.Cds());
    LblNomeFornec->setText(cad_.Vazio() ? QString() : qs(cad_.Cds().field("NOME").asString()));
}

// Enables editing and shows the record as the register set it up, including the supplier name.
void TFrmOrgaoOficial::edicao() {
    shell::ui::abilita(this);
    EdCodigo->setEnabled(false); // given by the register
    form_.mostrar(cad_.Cds());
    LblNomeFornec->setText(qs(cad_.Cds().field("NOME").asString()));
    EdIdPessoa->setFocus();
}

// Returns whether the record has a supplier. A non-empty code equal (trimmed) to the CODIF field
// is left alone. Otherwise InformarFornecedor looks it up; if it returns false or throws, the box
// and label are cleared and the picker opens, and the result is then whether CODIF ended up
// non-null. For example, typing "12" over CODIF 12 returns true without a look-up.
bool TFrmOrgaoOficial::fornecedorSaiu() {
    const std::string codigo = EdCodif->text().toStdString();
    // An empty box never counts as unchanged, so an empty supplier always goes to the look-up and
    // then to the picker.
    if (texto::aparar(codigo) == texto::aparar(cad_.Cds().field("CODIF").asString()) && !codigo.empty()) return true;
    bool ok = false;
    protegido([&] { ok = cad_.InformarFornecedor(codigo); });
    if (!ok) {
        EdCodif->clear();
        LblNomeFornec->clear();
        SbFornecedorClick();
        return !cad_.Cds().field("CODIF").isNull();
    }
    LblNomeFornec->setText(qs(cad_.Cds().field("NOME").asString()));
    return true;
}

// Unlike the supplier, an empty box beside an empty PROCLIC matches here and is accepted without a
// look-up.
bool TFrmOrgaoOficial::licitacaoSaiu() {
    const std::string proc = EdProcLic->text().toStdString();
    if (texto::aparar(proc) == texto::aparar(cad_.Cds().field("PROCLIC").asString())) return true;
    bool ok = true;
    protegido([&] { ok = cad_.InformarLicitacao(proc); });
    return ok;
}

// The picker lives on the stack and is destroyed when this returns. Nothing changes unless it was
// accepted and a row was chosen. The register receives code and name, then the box and label show
// them.
void TFrmOrgaoOficial::SbFornecedorClick() {
    if (!cad_.Editando()) return;
    TFrmLocalizaFornec d(conexao_, mensagens_, this);
    if (seletores.fornecedor(&d) != QDialog::Accepted || !d.Escolhido()) return;
    const auto [codif, nome] = *d.Escolhido();
    cad_.EscolherFornecedor(codif, nome);
    EdCodif->setText(QString::number(codif));
    LblNomeFornec->setText(qs(nome));
}

// Only PROCLIC is shown in the box; NUMLIC reaches the record only through EscolherLicitacao.
void TFrmOrgaoOficial::SbLicitacaoClick() {
    if (!cad_.Editando()) return;
    TFrmSelecLicitacao d(conexao_, mensagens_, this);
    if (seletores.licitacao(&d) != QDialog::Accepted || !d.Escolhida()) return;
    const auto [numlic, proclic] = *d.Escolhida();
    cad_.EscolherLicitacao(numlic, proclic);
    EdProcLic->setText(qs(proclic));
}

// The model is frozen before the register changes. On failure, recarregar thaws it and returns to
// browsing; on success the window enters edit mode.
void TFrmOrgaoOficial::BtnInserirClick() {
    modelo_->congelar();
    if (!protegido([&] { cad_.Inserir(); })) return recarregar();
    edicao();
}

void TFrmOrgaoOficial::BtnAlterarClick() {
    // With no record there is nothing to alter.
    if (cad_.Vazio()) return;
    modelo_->congelar();
    if (!protegido([&] { cad_.Alterar(); })) return recarregar();
    edicao();
}

// The steps run in order. The supplier is checked first, and the picker may open. The bidding is
// checked next. gravar copies the boxes into Cds. Confirmar then validates and saves, and names a
// refused field in campo. A refusal keeps the edit open.
void TFrmOrgaoOficial::BtnOkClick() {
    if (!cad_.Editando()) return;
    // The supplier and bidding boxes are checked as when they are left.
    if (!fornecedorSaiu()) return;
    // Its result is not used, so Confirmar runs with whatever PROCLIC the look-up left.
    licitacaoSaiu();
    if (!protegido([&] {
            form_.gravar(cad_.Cds());
            // The supplier's name and the bidding's number come from the look-ups, not the boxes.
        }))
        return;
    // Filled by Confirmar with the name of the refused field. form_.widget may return null, and
    // the if skips that case.
    std::string campo;
    bool ok = false;
    protegido([&] { ok = cad_.Confirmar(&campo); });
    if (!ok) {
        if (QWidget* w = form_.widget(campo)) w->setFocus();
        return;
    }
    recarregar();
}

// The edit is dropped in the register before reloading, so recarregar shows the saved data.
void TFrmOrgaoOficial::BtnCancelClick() {
    cad_.Cancelar();
    recarregar();
}

// The grid is reloaded only when Excluir reports success; a refusal or exception leaves it as it
// was.
void TFrmOrgaoOficial::BtnExcluirClick() {
    if (cad_.Vazio()) return;
    bool ok = false;
    protegido([&] { ok = cad_.Excluir(); });
    if (ok) recarregar();
}

// The question is asked only during an edit, and No is the default answer. If the window is not
// editing, or the user answers Yes, the edit is cancelled and the window closes.
void TFrmOrgaoOficial::closeEvent(QCloseEvent* e) {
    if (cad_.Editando() &&
        mensagens_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "Atenção") != shell::Button::Yes) {
        e->ignore();
        return;
    }
    cad_.Cancelar();
    e->accept();
}

// ---- TFrmRespModulo ----

template <class F> bool TFrmRespModulo::protegido(F&& f) {
    // Same as TFrmOrgaoOficial::protegido: a std::exception becomes a warning and a false result.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

// A dialog with the module list on the left and, on the right, the responsibles of the selected
// module, filtered by IDPessoa and name.
TFrmRespModulo::TFrmRespModulo(db::Connection& conexao, shell::MessagePort& mensagens,
                               shell::ConsultaParametros* consulta, QWidget* parent)
    : QDialog(parent), conexao_(conexao), mensagens_(mensagens), cad_(conexao, mensagens, consulta) {
    setObjectName(QStringLiteral("FrmRespModulo"));
    setWindowTitle(QStringLiteral("Responsáveis pelos Módulos"));
    resize(1200, 660);
    seletores = seletoresPadrao();

    // One row per ModulosTce entry, in the same order.
    GridModulos = new QTableWidget(static_cast<int>(ModulosTce().size()), 1, this);
    GridModulos->setObjectName(QStringLiteral("GridModulos"));
    GridModulos->setHorizontalHeaderLabels({QStringLiteral("Descrição")});
    GridModulos->verticalHeader()->setVisible(false);
    GridModulos->horizontalHeader()->setStretchLastSection(true);
    GridModulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridModulos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridModulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t i = 0; i < ModulosTce().size(); ++i) {
        auto* item = new QTableWidgetItem(qs(ModulosTce()[i].second));
        // The module code is kept in UserRole, and ModuloAtual reads it back from there.
        item->setData(Qt::UserRole, ModulosTce()[i].first);
        GridModulos->setItem(static_cast<int>(i), 0, item);
    }
    GridModulos->setMaximumWidth(230);

    modelo_ = new ModeloCadastro(cad_.Cds(),
                                 {{"CODIGO", QStringLiteral("Código"), false, 70},
                                  {"IDPESSOA", QStringLiteral("IDPessoa"), false, 85},
                                  {"DATAINI", QStringLiteral("Data de Início"), false, 110},
                                  {"TIPORESP", QStringLiteral("Tipo do Responsável"), false, 200},
                                  {"CODIF", QStringLiteral("Responsável Código"), false, 145},
                                  {"NOME", QStringLiteral("Nome do Responsável"), false, 240},
                                  {"DTBAIXA", QStringLiteral("Data da Baixa"), false, 95},
                                  {"MOTIVO", QStringLiteral("Motivo"), false, 200}},
                                 this);
    // The grid shows the description of each stored TIPORESP code, from the same list that fills
    // the combo at 526.
    for (const auto& [v, t] : TiposResponsavel()) modelo_->traduzir("TIPORESP", QString::number(v), qs(t));
    GridResp = criarGrade(this, "GridResp", modelo_);
    larguras(GridResp, modelo_);

    EdPesqIdPessoa = caixa(this, "EdPesqIdPessoa");
    EdPesqNome = caixa(this, "EdPesqNome");
    for (QLineEdit* e : {EdPesqIdPessoa, EdPesqNome}) shell::ui::setTag(e, 55); // search boxes
    // Typed text is converted to upper case. textEdited fires only on user edits, so the setText
    // here does not loop. The cursor is put back because setText moves it to the end. setText
    // fires textChanged, so filtrar runs again with the upper-case text.
    connect(EdPesqNome, &QLineEdit::textEdited, EdPesqNome, [this](const QString& t) {
        const QString m = t.toUpper();
        if (m == t) return;
        const int c = EdPesqNome->cursorPosition();
        EdPesqNome->setText(m);
        EdPesqNome->setCursorPosition(c);
    });

    EdCodigo = caixa(this, "EdCodigo");
    EdCodigo->setMaximumWidth(90);
    EdIdPessoa = caixa(this, "EdIdPessoa");
    EdCodif = caixa(this, "EdCodif");
    EdCodif->setMaximumWidth(110);
    LblNomeResp = new QLabel(this);
    LblNomeResp->setObjectName(QStringLiteral("LblNomeResp"));
    SbResponsavel = lupa(this, "SbResponsavel", QStringLiteral("Consulta tabela de fornecedores"));
    CbTipoResp = new QComboBox(this);
    CbTipoResp->setObjectName(QStringLiteral("CbTipoResp"));
    for (const auto& [v, t] : TiposResponsavel()) CbTipoResp->addItem(qs(t), QString::number(v));
    EdDataIni = caixa(this, "EdDataIni");
    EdDtBaixa = caixa(this, "EdDtBaixa");
    MmMotivo = new QPlainTextEdit(this);
    MmMotivo->setObjectName(QStringLiteral("MmMotivo"));
    MmMotivo->setMaximumHeight(60);

    form_.inteiro(EdCodigo, "CODIGO", QStringLiteral("Código"));
    form_.inteiro(EdIdPessoa, "IDPESSOA", QStringLiteral("Entidade TCE"));
    form_.inteiro(EdCodif, "CODIF", QStringLiteral("Responsável"));
    form_.combo(CbTipoResp, "TIPORESP", QStringLiteral("Tipo de Responsável pelo Módulo"));
    form_.data(EdDataIni, "DATAINI", QStringLiteral("Data de Início"));
    form_.data(EdDtBaixa, "DTBAIXA", QStringLiteral("Data da Baixa"));
    // The memo holds at most 250 characters, like the field's other text limits.
    form_.memo(MmMotivo, "MOTIVO", QStringLiteral("Motivo da Baixa"), 250);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("IDPessoa"), this));
    pesquisa->addWidget(EdPesqIdPessoa);
    pesquisa->addWidget(new QLabel(QStringLiteral("Nome do Responsável"), this));
    pesquisa->addWidget(EdPesqNome, 1);

    auto* campos = new QGridLayout;
    Grade g{campos, this};
    auto* resp = new QHBoxLayout;
    resp->addWidget(EdCodif);
    resp->addWidget(SbResponsavel);
    resp->addWidget(LblNomeResp, 1);
    // The IdPessoa width is set here, after the box was built without one.
    EdIdPessoa->setMaximumWidth(130);
    g.par(QStringLiteral("Código"), EdCodigo, 0, 0);
    g.par(QStringLiteral("Entidade TCE"), EdIdPessoa, 0, 1);
    g.par(QStringLiteral("Responsável"), resp, 0, 2, 2);
    g.par(QStringLiteral("Data de Início"), EdDataIni, 2, 0);
    g.par(QStringLiteral("Data da Baixa"), EdDtBaixa, 2, 1);
    g.par(QStringLiteral("Tipo de Responsável pelo Módulo"), CbTipoResp, 2, 2);
    g.par(QStringLiteral("Motivo da Baixa"), MmMotivo, 4, 0, 4);
    // Column 3 takes the extra width; Responsável spans columns 2–3 and Motivo spans 0–3.
    campos->setColumnStretch(3, 1);

    BtnInserir = botao(this, "BtnInserir", QStringLiteral("&Inserir"));
    BtnAlterar = botao(this, "BtnAlterar", QStringLiteral("&Alterar"));
    BtnExcluir = botao(this, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancel = botao(this, "BtnCancel", QStringLiteral("Cancela&r"));
    BtnFechar = botao(this, "BtnFechar", QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnInserir, BtnAlterar, BtnExcluir}) botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {BtnOk, BtnCancel, BtnFechar}) botoes->addWidget(b);

    auto* lista = new QVBoxLayout;
    lista->addWidget(new QLabel(QStringLiteral("Lista de Responsáveis do Módulo"), this));
    lista->addLayout(pesquisa);
    lista->addWidget(GridResp, 1);
    auto* modulos = new QVBoxLayout;
    modulos->addWidget(new QLabel(QStringLiteral("Módulos"), this));
    modulos->addWidget(GridModulos, 1);
    auto* meio = new QHBoxLayout;
    meio->addLayout(modulos);
    meio->addLayout(lista, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("  RESPONSÁVEIS PELOS MÓDULOS")));
    l->addLayout(meio, 1);
    l->addLayout(campos);
    l->addLayout(botoes);

    // Without the blockers, each clear() would fire textChanged and run filtrar; with them,
    // filtrar runs once with both boxes empty.
    connect(GridModulos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Another module: the search boxes start over.
        const QSignalBlocker a(EdPesqIdPessoa), b(EdPesqNome);
        EdPesqIdPessoa->clear();
        EdPesqNome->clear();
        filtrar();
    });
    // While browsing, a row change moves the register; during an edit it is ignored.
    connect(GridResp->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (cad_.Editando()) return;
        if (i.isValid()) modelo_->irPara(i.row());
        browse();
    });
    connect(GridResp, &QTableView::doubleClicked, this, [this] {
        if (!cad_.Vazio() && !cad_.Editando()) BtnAlterarClick();
    });
    connect(GridResp->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (cad_.Editando()) return;
        modelo_->sort(c);
        recarregar();
    });
    // Each change in either search box filters again.
    connect(EdPesqIdPessoa, &QLineEdit::textChanged, this, [this] { filtrar(); });
    connect(EdPesqNome, &QLineEdit::textChanged, this, [this] { filtrar(); });
    connect(EdCodif, &QLineEdit::editingFinished, this, [this] {
        if (cad_.Editando()) responsavelSaiu();
    });
    // Both CODIGO and IDPESSOA are written into Cds before VerificarCodigo runs. On refusal, the
    // box shows the CODIGO now held by the field, which the check may have changed, and the focus
    // returns to it.
    connect(EdCodigo, &QLineEdit::editingFinished, this, [this] {
        if (!cad_.Editando()) return;
        bool ok = true;
        protegido([&] {
            form_.gravarCampo(cad_.Cds(), "CODIGO");
            form_.gravarCampo(cad_.Cds(), "IDPESSOA");
            ok = cad_.VerificarCodigo();
        });
        if (!ok) {
            EdCodigo->setText(qs(cad_.Cds().field("CODIGO").asString()));
            EdCodigo->setFocus();
        }
    });
    connect(SbResponsavel, &QToolButton::clicked, this, [this] { SbResponsavelClick(); });
    connect(BtnInserir, &QPushButton::clicked, this, [this] { BtnInserirClick(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    // close() goes through closeEvent, which asks before discarding an edit.
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
}

TFrmRespModulo::~TFrmRespModulo() { shell::ui::desmontarFilhos(*this); }

// Returns 0 when no row is current or the row has no item. Otherwise it returns the UserRole code;
// for example, a row holding 5 gives 5.
int TFrmRespModulo::ModuloAtual() const {
    const int linha = GridModulos->currentRow();
    if (linha < 0 || !GridModulos->item(linha, 0)) return 0;
    return GridModulos->item(linha, 0)->data(Qt::UserRole).toInt();
}

// aberto_ makes FormShow run only on the first show.
void TFrmRespModulo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    FormShow();
}

// setCurrentCell fires currentRowChanged, whose handler already calls filtrar. The explicit call
// still filters when no row change happens, for example when ModulosTce is empty and the row
// passed is -1, which gives module 0.
void TFrmRespModulo::FormShow() {
    protegido([&] { cad_.Abrir(); });
    // The list stands on its last module.
    GridModulos->setCurrentCell(GridModulos->rowCount() - 1, 0);
    filtrar();
}

// Skipped during an edit, so the record being edited is not replaced. The register filters by
// module code and the two search texts, and the grid is then reloaded.
void TFrmRespModulo::filtrar() {
    if (cad_.Editando()) return;
    protegido([&] { cad_.Filtrar(ModuloAtual(), EdPesqIdPessoa->text().toStdString(), EdPesqNome->text().toStdString()); });
    recarregar();
}

// Thaws the model frozen by Insert or Alter, reloads it, selects the register's row and returns to
// browse mode.
void TFrmRespModulo::recarregar() {
    modelo_->descongelar();
    modelo_->recarregar();
    selecionar(GridResp, modelo_);
    browse();
}

// desabilita turns off the whole dialog, so the module list has to be enabled again.
void TFrmRespModulo::browse() {
    shell::ui::desabilita(this);
    // The list of modules chooses what is shown while browsing.
    GridModulos->setEnabled(true);
    form_.mostrar(cad_.Cds());
    LblNomeResp->setText(cad_.Vazio() ? QString() : qs(cad_.Cds().field("NOME").asString()));
}

// The module list is off during an edit, so the module cannot change under a record being inserted
// or altered.
void TFrmRespModulo::edicao() {
    shell::ui::abilita(this);
    GridModulos->setEnabled(false);
    form_.mostrar(cad_.Cds());
    LblNomeResp->setText(qs(cad_.Cds().field("NOME").asString()));
    EdIdPessoa->setFocus();
}

// Same rule as fornecedorSaiu: a non-empty code equal to CODIF is kept; otherwise the look-up
// runs; on failure the box is cleared and the picker opens, and the result is whether CODIF is
// non-null.
bool TFrmRespModulo::responsavelSaiu() {
    const std::string codigo = EdCodif->text().toStdString();
    if (!codigo.empty() && texto::aparar(codigo) == texto::aparar(cad_.Cds().field("CODIF").asString())) return true;
    bool ok = false;
    protegido([&] { ok = cad_.InformarResponsavel(codigo); });
    if (!ok) {
        EdCodif->clear();
        LblNomeResp->clear();
        SbResponsavelClick();
        return !cad_.Cds().field("CODIF").isNull();
    }
    LblNomeResp->setText(qs(cad_.Cds().field("NOME").asString()));
    return true;
}

// Only while editing. The picker is destroyed when this returns, and only an accepted choice of a
// row changes the record.
void TFrmRespModulo::SbResponsavelClick() {
    if (!cad_.Editando()) return;
    TFrmLocalizaFornec d(conexao_, mensagens_, this);
    if (seletores.fornecedor(&d) != QDialog::Accepted || !d.Escolhido()) return;
    const auto [codif, nome] = *d.Escolhido();
    cad_.EscolherResponsavel(codif, nome);
    EdCodif->setText(QString::number(codif));
    LblNomeResp->setText(qs(nome));
}

// The new record belongs to the selected module, or to 0 when no row is current.
void TFrmRespModulo::BtnInserirClick() {
    modelo_->congelar();
    if (!protegido([&] { cad_.Inserir(ModuloAtual()); })) return recarregar();
    edicao();
}

void TFrmRespModulo::BtnAlterarClick() {
    if (cad_.Vazio()) return;
    modelo_->congelar();
    if (!protegido([&] { cad_.Alterar(); })) return recarregar();
    edicao();
}

// An empty responsible box skips the check here, whereas an empty supplier in TFrmOrgaoOficial
// opens the picker. On success, filtrar reloads the list under the current module and search.
void TFrmRespModulo::BtnOkClick() {
    if (!cad_.Editando()) return;
    if (!EdCodif->text().isEmpty() && !responsavelSaiu()) return;
    if (!protegido([&] { form_.gravar(cad_.Cds()); })) return;
    std::string campo;
    bool ok = false;
    protegido([&] { ok = cad_.Confirmar(&campo); });
    if (!ok) {
        // The code check may have given another code: show it.
        EdCodigo->setText(qs(cad_.Cds().field("CODIGO").asString()));
        if (QWidget* w = form_.widget(campo)) w->setFocus();
        return;
    }
    filtrar();
}

// filtrar does nothing while cad_ still reports an edit, so Cancelar has to come first.
void TFrmRespModulo::BtnCancelClick() {
    cad_.Cancelar();
    filtrar();
}

// The list is reloaded only when the delete succeeds.
void TFrmRespModulo::BtnExcluirClick() {
    if (cad_.Vazio()) return;
    bool ok = false;
    protegido([&] { ok = cad_.Excluir(); });
    if (ok) recarregar();
}

// Returns true when no edit is open. During an edit it asks, with No as default, and cancels the
// edit only on Yes.
bool TFrmRespModulo::podeFechar() {
    if (!cad_.Editando()) return true;
    if (mensagens_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "Atenção") != shell::Button::Yes)
        return false;
    cad_.Cancelar();
    return true;
}

// Once reject has asked and set fechando_, a later close event is accepted without asking again.
void TFrmRespModulo::closeEvent(QCloseEvent* e) {
    if (!fechando_ && !podeFechar()) {
        e->ignore();
        return;
    }
    e->accept();
}

// Escape and other reject paths reach this. If the user keeps the edit, the dialog stays open.
void TFrmRespModulo::reject() {
    if (!podeFechar()) return;
    fechando_ = true;
    QDialog::reject();
}

// ---- TFrmEntidade ----

template <class F> bool TFrmEntidade::protegido(F&& f) {
    // Same as the other windows' protegido: a std::exception becomes a warning and a false result.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

// The entity list sits on the left, and the tabbed pages on the right are built from tables of
// field specifications. This window only alters records; it has no insert or delete.
TFrmEntidade::TFrmEntidade(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta,
                           QWidget* parent)
    : QWidget(parent), mensagens_(mensagens), cad_(conexao, mensagens, consulta) {
    setObjectName(QStringLiteral("FrmEntidade"));
    setWindowTitle(QStringLiteral("Configurações da Entidade"));
    resize(1100, 640);

    modelo_ = new ModeloCadastro(cad_.Cds(),
                                 {{"EMPRESA", QStringLiteral("Entidade"), false, 80},
                                  {"NOME", QStringLiteral("Nome da Entidade"), false, 300}},
                                 this);
    GridEntidades = criarGrade(this, "GridEntidades", modelo_);
    larguras(GridEntidades, modelo_);
    GridEntidades->setMaximumWidth(420);

    PgDados = new QTabWidget(this);
    PgDados->setObjectName(QStringLiteral("PgDados"));
    // One box in a page: the field name, the label, the maximum length and whether the box spans
    // both columns.
    struct Item {
        const char* campo;
        const char* rotulo;
        // EMPRESA and NOME carry 0 here, and their binding at 823 does not use it.
        int maximo;
        // A whole-line item covers columns 0 and 1.
        bool linhaInteira;
    };
    // Builds one tab as a two-column grid with the label above each box. Every box gets this
    // window's event filter for Enter and arrow navigation.
    const auto aba = [&](const char* titulo, const std::vector<Item>& itens) {
        auto* pagina = new QWidget;
        auto* g = new QGridLayout(pagina);
        int linha = 0, col = 0;
        for (const auto& i : itens) {
            auto* e = new QLineEdit(pagina);
            e->setObjectName(QStringLiteral("Ed") + QString::fromLatin1(i.campo));
            // The filter is installed on every page box; eventFilter handles them.
            e->installEventFilter(this);
            const std::string campo = i.campo;
            const QString rotulo = QString::fromUtf8(i.rotulo);
            if (campo == "EMPRESA" || campo == "NOME") {
                form_.texto(e, campo, rotulo);
            } else if (campo == "UF_AUTORID") {
                form_.maiusculas(e, campo, rotulo, i.maximo);
            } else {
                form_.texto(e, campo, rotulo, i.maximo);
            }
            // rfind(prefix, 0) == 0 tests for the prefix "CPF_", which matches CPF_AUTORID,
            // CPF_CONT, CPF_TESOU, CPF_ORDENA and CPF_FINAN. campo is captured by value because it
            // is a loop local.
            if (campo.rfind("CPF_", 0) == 0)
                connect(e, &QLineEdit::editingFinished, this, [this, campo] { cpfSaiu(campo); });
            auto* r = new QLabel(rotulo, pagina);
            r->setBuddy(e);
            const int span = i.linhaInteira ? 2 : 1;
            // A whole-line item that arrives at column 1 leaves that cell empty and starts on the
            // next line. The tables below never hit this: each whole-line item arrives at column
            // 0.
            if (i.linhaInteira && col == 1) {
                ++linha;
                col = 0;
            }
            g->addWidget(r, linha * 2, col, 1, span);
            g->addWidget(e, linha * 2 + 1, col, 1, span);
            col += span;
            if (col >= 2) {
                col = 0;
                ++linha;
            }
        }
        // The stretch row below the last line pushes the boxes to the top. In "Dados Entidade" the
        // nine items end with linha 5, so the stretch goes on row 12.
        g->setRowStretch(linha * 2 + 2, 1);
        // The page scrolls when the window is too short for it; widgetResizable lets the page
        // follow the width.
        auto* rolagem = new QScrollArea;
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidget(pagina);
        PgDados->addTab(rolagem, QString::fromUtf8(titulo));
    };
    aba("Dados Entidade", {{"EMPRESA", "Cód.", 0, false},
                           {"NOME", "Nome da Entidade", 0, false},
                           {"CGC", "CNPJ", 18, false},
                           {"CODAUDESP", "Código da Entidade TCE", 7, false},
                           {"ENDERECO", "Endereço", 80, true},
                           {"BAIRRO", "Bairro", 40, false},
                           {"CEP", "CEP", 9, false},
                           {"FONE", "Telefone", 13, false},
                           {"FAX", "FAX", 13, false}});
    aba("Dados Autoridade", {{"NOME_AUTORID", "Nome", 40, false},
                             {"CPF_AUTORID", "CPF", 14, false},
                             {"RG_AUTORID", "RG", 15, false},
                             {"FONE_AUTORID", "Telefone", 13, false},
                             {"END_AUTORID", "Endereço", 80, true},
                             {"BAIRRO_AUTORID", "Bairro", 40, false},
                             {"CEP_AUTORID", "CEP", 9, false},
                             {"CIDADE_AUTORID", "Cidade", 40, false},
                             {"UF_AUTORID", "UF", 2, false},
                             {"EMAIL_AUTORID", "E-mail", 30, true}});
    aba("Dados Contador", {{"NOME_CONT", "Nome", 40, false},
                           {"CPF_CONT", "CPF", 14, false},
                           {"RG_CONT", "RG", 15, false},
                           {"FONE_CONT", "Telefone", 13, false},
                           {"END_CONT", "Endereço", 80, true},
                           {"FILIACAO_CONT", "Filiação", 255, true},
                           {"INIMANDATO_CONT", "Início Mandato", 4, false},
                           {"FIMMANDATO_CONT", "Fim Mandato", 4, false}});
    aba("Dados Tesoureiro", {{"NOME_TESOU", "Nome", 40, false},
                             {"CPF_TESOU", "CPF", 14, false},
                             {"RG_TESOU", "RG", 15, false},
                             {"FONE_TESOU", "Telefone", 13, false},
                             {"END_TESOU", "Endereço", 80, true},
                             {"FILIACAO_TESOU", "Filiação", 255, true},
                             {"INIMANDATO_TESOU", "Início Mandato", 4, false},
                             {"FIMMANDATO_TESOU", "Fim Mandato", 4, false}});
    aba("Autorizador de Despesa", {{"NOME_ORDENA", "Nome", 40, false},
                                   {"CPF_ORDENA", "CPF", 14, false},
                                   {"RG_ORDENA", "RG", 15, false},
                                   {"FONE_ORDENA", "Telefone", 13, false},
                                   {"END_ORDENA", "Endereço", 80, true},
                                   {"FILIACAO_ORDENA", "Filiação", 255, true}});
    aba("Secretário de Finanças", {{"NOME_FINAN", "Nome", 40, false},
                                   {"CPF_FINAN", "CPF", 14, false},
                                   {"RG_FINAN", "RG", 15, false},
                                   {"FONE_FINAN", "Telefone", 13, false},
                                   {"END_FINAN", "Endereço", 80, true},
                                   {"FILIACAO_FINAN", "Filiação", 255, true}});

    // The label carries no & mnemonic, unlike Alterar in the other windows.
    BtnAlterar = botao(this, "BtnAlterar", QStringLiteral("Alterar"));
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnFechar = botao(this, "BtnFechar", QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {BtnAlterar, BtnOk, BtnFechar}) botoes->addWidget(b);
    auto* meio = new QHBoxLayout;
    meio->addWidget(GridEntidades);
    meio->addWidget(PgDados, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("Configurações da Entidade")));
    l->addLayout(meio, 1);
    l->addLayout(botoes);

    // While browsing, a row change moves the register and refreshes the boxes directly, without
    // calling browse.
    connect(GridEntidades->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (cad_.Editando()) return;
        if (i.isValid()) modelo_->irPara(i.row());
        form_.mostrar(cad_.Cds());
    });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
}

TFrmEntidade::~TFrmEntidade() { shell::ui::desmontarFilhos(*this); }

// aberto_ makes FormShow run only on the first show.
void TFrmEntidade::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    FormShow();
}

// The first tab is shown after loading.
void TFrmEntidade::FormShow() {
    protegido([&] { cad_.Abrir(); });
    recarregar();
    PgDados->setCurrentIndex(0);
}

// Thaws the model frozen by Alterar, reloads it, selects the register's row and returns to browse
// mode.
void TFrmEntidade::recarregar() {
    modelo_->descongelar();
    modelo_->recarregar();
    selecionar(GridEntidades, modelo_);
    browse();
}

// desabilita turns everything off, so Fechar is enabled again with its browse label, and Confirm
// stays off.
void TFrmEntidade::browse() {
    shell::ui::desabilita(this);
    BtnFechar->setEnabled(true);
    BtnFechar->setText(QStringLiteral("Fechar"));
    BtnOk->setEnabled(false);
    form_.mostrar(cad_.Cds());
}

// In edit mode, Fechar turns into Cancelar; BtnFecharClick tells the two uses apart by
// cad_.Editando().
void TFrmEntidade::edicao() {
    shell::ui::abilita(this);
    // Code and name are the accounting product's.
    for (const char* c : {"EMPRESA", "NOME"}) form_.widget(c)->setEnabled(false);
    BtnFechar->setEnabled(true);
    BtnFechar->setText(QStringLiteral("Cancelar"));
    BtnOk->setEnabled(true);
    form_.mostrar(cad_.Cds());
    PgDados->setCurrentIndex(0);
    // CGC is the first box on the first page that can be edited.
    form_.widget("CGC")->setFocus();
}

// The model is frozen before Alterar; on failure, recarregar thaws it and returns to browsing.
void TFrmEntidade::BtnAlterarClick() {
    if (cad_.Vazio()) return;
    modelo_->congelar();
    if (!protegido([&] { cad_.Alterar(); })) return recarregar();
    edicao();
}

// Only that one field is written into Cds before VerificarCpf checks it. A refused CPF sends the
// focus back to its box.
void TFrmEntidade::cpfSaiu(const std::string& campo) {
    if (!cad_.Editando()) return;
    bool ok = true;
    protegido([&] {
        form_.gravarCampo(cad_.Cds(), campo);
        ok = cad_.VerificarCpf(campo);
    });
    if (!ok) form_.widget(campo)->setFocus();
}

// gravar copies every bound box into Cds, then Confirmar validates and saves and names any refused
// field in campo.
void TFrmEntidade::BtnOkClick() {
    if (!cad_.Editando()) return;
    if (!protegido([&] { form_.gravar(cad_.Cds()); })) return;
    std::string campo;
    bool ok = false;
    protegido([&] { ok = cad_.Confirmar(&campo); });
    if (!ok) {
        // A refused box is shown on its page; a failed save keeps everything typed.
        if (QWidget* w = form_.widget(campo)) {
            // Finds the tab whose page contains the box, so the box is visible when it takes the
            // focus.
            for (int i = 0; i < PgDados->count(); ++i)
                if (PgDados->widget(i)->isAncestorOf(w)) PgDados->setCurrentIndex(i);
            w->setFocus();
        }
        return;
    }
    recarregar();
}

// During an edit this button is Cancelar: it drops the edit and reloads, and the window stays
// open. Otherwise it sets fechando_ and closes the window.
void TFrmEntidade::BtnFecharClick() {
    if (cad_.Editando()) {
        cad_.Cancelar();
        recarregar();
        return;
    }
    fechando_ = true;
    fecharJanela(this);
}

// During an edit it asks, with No as default. On Yes, or when no edit is open, the edit is
// cancelled and the close goes ahead.
void TFrmEntidade::closeEvent(QCloseEvent* e) {
    if (cad_.Editando() &&
        mensagens_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "Atenção") != shell::Button::Yes) {
        e->ignore();
        return;
    }
    cad_.Cancelar();
    e->accept();
}

// Applies to the page boxes that aba registered. Return, Enter and Down move to the next widget in
// focus order, and Up moves to the previous one. These keys are consumed; all other keys and
// events go on to QWidget.
bool TFrmEntidade::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(obj)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (k == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(obj, e);
}

} // namespace voral::registers::ui
