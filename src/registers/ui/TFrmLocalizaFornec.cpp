/*
 * Defines two selection dialogs. TFrmLocalizaFornec builds a FiltroFornecedor from five text boxes
 * and a radio group, runs busca_.Pesquisar and shows busca_.QueryFor() in a grid. On confirm it
 * stores the code and right-trimmed name in escolhido_ and accepts. TFrmSelecLicitacao opens
 * lista_ on first show and narrows it with FiltroLicitacao. On confirm it stores NUMLIC and
 * trimmed PROCLIC in escolhida_. In both, the grid's current row must be made the query's current
 * record with modelo_->irPara before any field is read, because the fields come from the query,
 * not from the view.
 */
#include "shell/ui/Desmontagem.h"
#include "registers/ui/TFrmLocalizaFornec.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace voral::registers::ui {

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Auto-default is off, so a focused button does not become the dialog's default. Enter is left
    // to the event filter and to returnPressed, and it never presses whichever button last had
    // focus.
    b->setAutoDefault(false);
    return b;
}

// A box whose text is kept in upper case.
QLineEdit* caixaMaiuscula(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // textEdited fires only for user edits, not for setText, so the setText below does not
    // re-enter this lambda. Leaving early when nothing changed keeps the box's undo history. The
    // cursor is saved and restored because setText moves it to the end. For example, typing "a"
    // after "SILV" gives "SILVa", which becomes "SILVA" with the cursor still at 5 instead of
    // jumping.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString m = t.toUpper();
        if (m == t) return;
        const int c = e->cursorPosition();
        e->setText(m);
        e->setCursorPosition(c);
    });
    return e;
}

} // namespace

// ---- TFrmLocalizaFornec ----

TFrmLocalizaFornec::TFrmLocalizaFornec(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), mensagens_(mensagens), busca_(conexao) {
    setObjectName(QStringLiteral("FrmLocalizaFornec"));
    setWindowTitle(QStringLiteral("Pesquisa Fornecedor"));
    resize(1100, 620);
    EdNome = caixaMaiuscula(this, "EdNome");
    EdNome->setToolTip(QStringLiteral("Para pesquisar a palavra em qualquer lugar do texto \r\ndigite  a tecla \";\" (ponto "
                                      "e virgula) antes da palavra a ser pesquisada."));
    EdDocumento = new QLineEdit(this);
    EdDocumento->setObjectName(QStringLiteral("EdDocumento"));
    // Accepts any length of digits, dots, slashes and hyphens, so an already formatted CNPJ/CPF
    // can be typed or pasted. documentoSaiu reformats it later.
    EdDocumento->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), EdDocumento));
    EdCodigo = new QLineEdit(this);
    EdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    // Allows at most nine digits. An empty box is also accepted.
    EdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EdCodigo));
    EdFantasia = caixaMaiuscula(this, "EdFantasia");
    EdAtividade = caixaMaiuscula(this, "EdAtividade");

    auto* vinculo = new QGroupBox(this);
    RgVinculo = new QButtonGroup(this);
    auto* vl = new QHBoxLayout(vinculo);
    // The radio ids are 0, 1 and 2 in the listed order. These ids become FiltroFornecedor::vinculo
    // in BtnPesquisarClick.
    int n = 0;
    for (const char* t : {"Todos", "Apenas com Contrato", "Apenas com Convênio"}) {
        auto* r = new QRadioButton(QString::fromUtf8(t), vinculo);
        r->setObjectName(QStringLiteral("RbVinculo%1").arg(n));
        RgVinculo->addButton(r, n++);
        vl->addWidget(r);
    }
    RgVinculo->button(0)->setChecked(true);

    modelo_ = new ModeloCadastro(busca_.QueryFor(),
                                 {{"CODIF", QStringLiteral("Código"), false, 70},
                                  {"NOME", QStringLiteral("Nome Fornecedor"), false, 300},
                                  {"NOM_FANT", QStringLiteral("Nome Fantasia"), false, 200},
                                  {"INSMF", QStringLiteral("CNPJ/CPF"), false, 140},
                                  {"CEPCI", QStringLiteral("Cidade"), false, 150},
                                  {"ENDER", QStringLiteral("Endereço"), false, 250}},
                                 this);
    GridFornec = criarGrade(this, "GridFornec", modelo_);
    // Each grid width comes from the fourth field of the matching column entry. For example,
    // column 1 (NOME) is 300 pixels wide.
    for (int i = 0; i < modelo_->columnCount(); ++i)
        GridFornec->setColumnWidth(i, modelo_->colunas()[static_cast<std::size_t>(i)].largura);
    // The grid is filtered so that Enter on it confirms the selection instead of reaching the
    // QDialog.
    GridFornec->installEventFilter(this);
    BtnPesquisar = botao(this, "BtnPesquisar", QStringLiteral("&Pesquisar"));
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancel = botao(this, "BtnCancel", QStringLiteral("Cancela&r"));

    auto* caixas = new QGridLayout;
    const std::pair<const char*, QLineEdit*> itens[] = {{"NOME - Digite o nome e pressione <ENTER>", EdNome},
                                                        {"CNPJ/CPF e pressione <ENTER>", EdDocumento},
                                                        {"CÓDIGO", EdCodigo},
                                                        {"NOME FANTASIA", EdFantasia},
                                                        {"DESCRIÇÃO DA ATIVIDADE ", EdAtividade}};
    int col = 0;
    // Each label goes in row 0 and its box goes in row 1 of the same column. setBuddy makes the
    // label's mnemonic focus the box. The filter is installed so Enter in any box runs the search.
    for (const auto& [rotulo, e] : itens) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(e);
        caixas->addWidget(l, 0, col);
        caixas->addWidget(e, 1, col++);
        e->installEventFilter(this);
    }
    // The name column stretches by 3 and fantasia and atividade by 2. The document and code
    // columns (1 and 2) keep stretch 0 and stay at their natural width.
    caixas->setColumnStretch(0, 3);
    caixas->setColumnStretch(3, 2);
    caixas->setColumnStretch(4, 2);
    auto* notas = new QVBoxLayout;
    notas->addWidget(new QLabel(QStringLiteral("Digitando <PONTO E VIRGULA> e a palavra a ser pesquisada a pesquisa será em "
                                               "qualquer parte do nome. "),
                                this));
    notas->addWidget(new QLabel(QStringLiteral("Exemplo:  ;POSTO ;SILVA        -> o sistema retornara todos os nomes que "
                                               "contenham a palavra POSTO e SILVA."),
                                this));
    auto* meio = new QHBoxLayout;
    meio->addWidget(vinculo);
    meio->addLayout(notas, 1);
    meio->addWidget(BtnPesquisar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("   PESQUISA FORNECEDOR")));
    l->addLayout(caixas);
    l->addLayout(meio);
    l->addWidget(GridFornec, 1);
    l->addLayout(botoes);

    // Choosing any vínculo option reruns the search at once with the current box contents.
    connect(RgVinculo, &QButtonGroup::idClicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(GridFornec, &QTableView::doubleClicked, this, [this] { BtnOkClick(); });
    // After the sort, row 0 is selected so that currentIndex, which BtnOkClick reads, points into
    // the new order.
    connect(GridFornec->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        modelo_->sort(c);
        if (modelo_->rowCount() > 0) GridFornec->selectRow(0);
    });
    // editingFinished covers leaving the box. Enter is consumed by eventFilter before the
    // QLineEdit sees it, which is why eventFilter calls documentoSaiu itself.
    connect(EdDocumento, &QLineEdit::editingFinished, this, [this] { documentoSaiu(); });
}

TFrmLocalizaFornec::~TFrmLocalizaFornec() { shell::ui::desmontarFilhos(*this); }

void TFrmLocalizaFornec::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent runs on every show. The flag limits the initial unfiltered search and the focus on
    // EdNome to the first one.
    if (aberto_) return;
    aberto_ = true;
    BtnPesquisarClick();
    EdNome->setFocus();
}

void TFrmLocalizaFornec::documentoSaiu() {
    const std::string t = EdDocumento->text().toStdString();
    // Nothing is done if the box is empty or holds no digits (for example only "./-"). Otherwise
    // the box text is replaced with the formatted form.
    if (t.empty()) return;
    const DocumentoDigitado d = documentoDigitado(t);
    if (d.digitos.empty()) return;
    EdDocumento->setText(qs(d.formatado));
    // An invalid number is reported but still searched for.
    if (!d.valido)
        mensagens_.showMessage(d.cnpj ? "CNPJ Inválido !!!" : "CPF Inválido !!!", shell::DialogType::Error, "Atenção");
}

void TFrmLocalizaFornec::BtnPesquisarClick() {
    FiltroFornecedor f;
    f.nome = EdNome->text().toStdString();
    f.documento = EdDocumento->text().toStdString();
    f.codigo = EdCodigo->text().toStdString();
    f.fantasia = EdFantasia->text().toStdString();
    f.atividade = EdAtividade->text().toStdString();
    f.vinculo = std::max(0, RgVinculo->checkedId());
    try {
        busca_.Pesquisar(f);
    } catch (const std::exception& e) {
        // A failed search is only reported. The model is still reloaded, so the grid shows
        // whatever the query holds afterwards.
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
    }
    modelo_->recarregar();
    // Focus moves to the grid only when there are rows, so a following Enter confirms a real row.
    // With no rows, focus stays in the filter box.
    if (modelo_->rowCount() > 0) {
        GridFornec->selectRow(0);
        GridFornec->setFocus();
    }
}

void TFrmLocalizaFornec::BtnOkClick() {
    const QModelIndex i = GridFornec->currentIndex();
    // Nothing happens without a current cell, or when irPara cannot move the query to that row. In
    // either case the dialog stays open.
    if (!i.isValid() || !modelo_->irPara(i.row())) return;
    // The code and name come from the query's current record, which irPara just set. Only trailing
    // spaces are trimmed from the name.
    escolhido_ = std::make_pair(busca_.QueryFor().field("CODIF").asInt(),
                                texto::apararDireita(busca_.QueryFor().field("NOME").asString()));
    accept();
}

bool TFrmLocalizaFornec::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter and keypad Enter both count. In the grid they confirm; in any filtered box they
        // run the search. Returning true stops the key from reaching the widget or the dialog's
        // own Enter handling.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (obj == GridFornec)
                BtnOkClick();
            else {
                // The document is formatted and validated before the search reads EdDocumento, so
                // the search uses the formatted text.
                if (obj == EdDocumento) documentoSaiu();
                BtnPesquisarClick();
            }
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

// ---- TFrmSelecLicitacao ----

TFrmSelecLicitacao::TFrmSelecLicitacao(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), mensagens_(mensagens), lista_(conexao) {
    setObjectName(QStringLiteral("FrmSelecLicitacao"));
    setWindowTitle(QStringLiteral("Licitações"));
    resize(1000, 560);
    EdProcLic = new QLineEdit(this);
    EdProcLic->setObjectName(QStringLiteral("EdProcLic"));
    EdProcLic->setMaxLength(9);
    // setMaxLength and the pattern both cap input at nine characters of digits and '/'.
    EdProcLic->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,9}")), EdProcLic));
    EdAno = new QLineEdit(this);
    EdAno->setObjectName(QStringLiteral("EdAno"));
    EdAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), EdAno));
    CbModalidade = new QComboBox(this);
    CbModalidade->setObjectName(QStringLiteral("CbModalidade"));
    // The first entry has empty text and empty data, so index 0 sends an empty modalidade.
    // BtnLimparClick resets to this entry.
    CbModalidade->addItem(QString(), QString());
    // The modality name, not its code, is stored as item data and sent in the filter. The "LEIL"
    // code is left out of the list.
    for (const auto& [cod, nome] : ModalidadesLicitacao())
        if (cod != "LEIL") CbModalidade->addItem(qs(nome), qs(nome));
    EdNumPro = new QLineEdit(this);
    EdNumPro->setObjectName(QStringLiteral("EdNumPro"));
    BtnPesquisar = botao(this, "BtnPesquisar", QStringLiteral("&Pesquisar"));
    modelo_ = new ModeloCadastro(lista_.CdsLic(),
                                 {{"PROCLIC", QStringLiteral("Proc. Licit."), false, 100},
                                  {"NUMPRO", QStringLiteral("Num. Mod."), false, 80},
                                  {"ANOLIC", QStringLiteral("Ano Licit."), false, 75},
                                  {"MODALIDADE", QStringLiteral("Modalidade"), false, 210},
                                  {"DISCR", QStringLiteral("Descrição"), false, 400}},
                                 this);
    GridLic = criarGrade(this, "GridLic", modelo_);
    for (int i = 0; i < modelo_->columnCount(); ++i)
        GridLic->setColumnWidth(i, modelo_->colunas()[static_cast<std::size_t>(i)].largura);
    BtnLimpar = botao(this, "BtnLimpar", QStringLiteral("Limpar"));
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancel = botao(this, "BtnCancel", QStringLiteral("Cancela&r"));

    auto* pesquisa = new QGridLayout;
    const std::pair<const char*, QWidget*> itens[] = {
        {"Num.Licit.", EdProcLic}, {"Ano", EdAno}, {"Modalidade", CbModalidade}, {"Num.Modalidade", EdNumPro}};
    int col = 0;
    for (const auto& [rotulo, w] : itens) {
        pesquisa->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, col);
        pesquisa->addWidget(w, 1, col++);
    }
    pesquisa->addWidget(BtnPesquisar, 1, col);
    pesquisa->setColumnStretch(2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnLimpar);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("Licitações")));
    l->addLayout(pesquisa);
    l->addWidget(GridLic, 1);
    l->addLayout(botoes);

    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    // Enter in the three text boxes searches. The combo box is not connected, so changing it alone
    // does not search.
    for (QLineEdit* e : {EdProcLic, EdAno, EdNumPro})
        connect(e, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(GridLic, &QTableView::doubleClicked, this, [this] { BtnOkClick(); });
    // Unlike the supplier grid, sorting here does not reselect a row.
    connect(GridLic->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { modelo_->sort(c); });
}

TFrmSelecLicitacao::~TFrmSelecLicitacao() { shell::ui::desmontarFilhos(*this); }

void TFrmSelecLicitacao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    // The list is opened only on first show. If opening throws, the error is shown, but the model
    // is still reloaded and row 0 selected if present.
    try {
        lista_.Abrir();
    } catch (const std::exception& ex) {
        mensagens_.showMessage(ex.what(), shell::DialogType::Error, "Erro");
    }
    modelo_->recarregar();
    if (modelo_->rowCount() > 0) GridLic->selectRow(0);
}

void TFrmSelecLicitacao::BtnPesquisarClick() {
    FiltroLicitacao f;
    f.proclic = EdProcLic->text().toStdString();
    f.ano = EdAno->text().toStdString();
    f.modalidade = CbModalidade->currentData().toString().toStdString();
    f.numpro = EdNumPro->text().toStdString();
    lista_.Filtrar(f);
    modelo_->recarregar();
    if (modelo_->rowCount() > 0) GridLic->selectRow(0);
}

void TFrmSelecLicitacao::BtnLimparClick() {
    // All boxes are cleared and the combo box returns to its empty entry before lista_.Limpar, so
    // the widgets match the reset list.
    for (QLineEdit* e : {EdProcLic, EdAno, EdNumPro}) e->clear();
    CbModalidade->setCurrentIndex(0);
    try {
        lista_.Limpar();
    } catch (const std::exception& ex) {
        mensagens_.showMessage(ex.what(), shell::DialogType::Error, "Erro");
    }
    modelo_->recarregar();
    if (modelo_->rowCount() > 0) GridLic->selectRow(0);
}

void TFrmSelecLicitacao::BtnOkClick() {
    const QModelIndex i = GridLic->currentIndex();
    if (!i.isValid() || !modelo_->irPara(i.row())) return;
    // NUMLIC is read from the current record even though the grid has no column for it. PROCLIC is
    // trimmed with texto::aparar, while the supplier name uses apararDireita.
    escolhida_ = std::make_pair(lista_.CdsLic().field("NUMLIC").asInt(),
                                texto::aparar(lista_.CdsLic().field("PROCLIC").asString()));
    accept();
}

} // namespace voral::registers::ui
