/*
 * Implements two windows over the people register. TFrmLocPessoaAM filters a LocalizaPessoa
 * dataset by one chosen field as the user types and, on confirmation, returns the current row's
 * document type and number. TFrmPessoaAM has two tabs: on the first, pessoas_ holds the register
 * and form_ copies fields to and from the controls, with browse() and edicao() switching the page
 * between read-only and editing around Inserir or Alterar and Confirmar or Cancelar. On the
 * second, importacao_ loads candidate records from the chosen origin, filters and marks them, and
 * imports them, after which the register is reopened. Calls that can fail go through protegido,
 * which shows the exception as a warning and reports success.
 */
#include "shell/ui/Desmontagem.h"
#include "registers/ui/TFrmPessoaAM.h"

#include "shell/ui/Habilitacao.h"
#include "shell/ui/TFrmAguarde.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace voral::registers::ui {

namespace {

// Converts a std::string to QString, reading it as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Shown text first, stored code second, for the yes/no combos.
const std::vector<std::pair<QString, QString>> kSimNao = {{QStringLiteral("Sim"), QStringLiteral("S")},
                                                          {QStringLiteral("Não"), QStringLiteral("N")}};

// Buttons get an object name and autoDefault off, so Enter in a field never presses the focused
// button of a dialog.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- TFrmLocPessoaAM ----

TFrmLocPessoaAM::TFrmLocPessoaAM(db::Connection& conexao, QWidget* parent) : QDialog(parent), busca_(conexao) {
    // busca_ was built on the connection in the initialiser list, so its dataset exists when the
    // model below binds to it.
    setObjectName(QStringLiteral("FrmLocPessoaAM"));
    setWindowTitle(QStringLiteral("  Localizar Pessoas"));
    resize(900, 520);
    CbLocalizar = new QComboBox(this);
    CbLocalizar->setObjectName(QStringLiteral("CbLocalizar"));
    CbLocalizar->addItems({QStringLiteral("Documento Nº"), QStringLiteral("Nome"), QStringLiteral("Endereço"),
                           QStringLiteral("CEP")});
    // Index 1 is Nome, the search field used until another is chosen; the order of these four
    // items must match campos in filtrar.
    CbLocalizar->setCurrentIndex(1);
    EdLocalizar = new QLineEdit(this);
    EdLocalizar->setObjectName(QStringLiteral("EdLocalizar"));
    modelo_ = new ModeloCadastro(busca_.Cds(),
                                 {{"TIPODOC", QStringLiteral("Tipo Doc."), false, 70},
                                  {"DOC", QStringLiteral("Documento"), false, 130},
                                  {"NOME", QStringLiteral("Nome"), false, 280},
                                  {"ENDERECO", QStringLiteral("Endereço"), false, 240},
                                  {"CEP", QStringLiteral("CEP"), false, 80},
                                  {"UF", QStringLiteral("UF"), false, 40}},
                                 this);
    GridPessoas = criarGrade(this, "GridPessoas", modelo_);
    // Widths come from the column list, one for each of its six columns.
    for (int i = 0; i < 6; ++i) GridPessoas->setColumnWidth(i, modelo_->colunas()[static_cast<std::size_t>(i)].largura);
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancel = botao(this, "BtnCancel", QStringLiteral("Cancela&r"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Localizar Por"), this));
    topo->addWidget(CbLocalizar);
    topo->addWidget(EdLocalizar, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(GridPessoas, 1);
    l->addLayout(botoes);

    connect(EdLocalizar, &QLineEdit::textChanged, this, [this] { filtrar(); });
    // Changing the field also re-runs the search on the current text.
    connect(CbLocalizar, &QComboBox::currentIndexChanged, this, [this] { filtrar(); });
    connect(GridPessoas, &QTableView::doubleClicked, this, [this] { BtnOkClick(); });
    connect(GridPessoas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { modelo_->sort(c); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TFrmLocPessoaAM::~TFrmLocPessoaAM() { shell::ui::desmontarFilhos(*this); }

void TFrmLocPessoaAM::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The search is opened and loaded only on the first show.
    if (aberto_) return;
    aberto_ = true;
    busca_.Abrir();
    modelo_->recarregar();
    // Row 0 is selected after each load; nothing is selected on an empty result.
    if (modelo_->rowCount() > 0) GridPessoas->selectRow(0);
    EdLocalizar->setFocus();
}

void TFrmLocPessoaAM::filtrar() {
    // Indexed by the combo's position: 0 Documento, 1 Nome, 2 Endereço, 3 CEP.
    static const LocalizaPessoa::Campo campos[] = {LocalizaPessoa::Campo::Documento, LocalizaPessoa::Campo::Nome,
                                                   LocalizaPessoa::Campo::Endereco, LocalizaPessoa::Campo::Cep};
    // currentIndex is -1 only on an empty combo; max clamps it to 0, searching by document.
    busca_.Filtrar(campos[std::max(0, CbLocalizar->currentIndex())], EdLocalizar->text().toStdString());
    modelo_->recarregar();
    if (modelo_->rowCount() > 0) GridPessoas->selectRow(0);
}

void TFrmLocPessoaAM::BtnOkClick() {
    const QModelIndex i = GridPessoas->currentIndex();
    // With no current row, or if the cursor cannot be moved to it, the dialog stays open.
    if (!i.isValid() || !modelo_->irPara(i.row())) return;
    // The result is the document type field and the document as text, read from the row just moved
    // to.
    escolhida_ = std::make_pair(busca_.Cds().field("TIPODOC"), busca_.Cds().field("DOC").asString());
    accept();
}

// ---- TFrmPessoaAM ----

template <class F> bool TFrmPessoaAM::protegido(F&& f) {
    // Runs f and returns true when it finishes, or shows its std::exception as a warning and
    // returns false; callers use the result to decide whether to stay in or leave edit mode.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

TFrmPessoaAM::TFrmPessoaAM(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta,
                           QWidget* parent)
    : QWidget(parent), mensagens_(mensagens), conexao_(conexao), pessoas_(conexao, mensagens, consulta),
      importacao_(conexao, mensagens, consulta) {
    setObjectName(QStringLiteral("FrmPessoaAM"));
    setWindowTitle(QStringLiteral("Cadastro de Pessoas"));
    resize(1200, 680);
    // By default the search dialog is run modally; being a member, it can be replaced to show the
    // dialog another way.
    exibirLocalizar = [](TFrmLocPessoaAM* d) { return d->exec(); };
    // aguarde is handed to the import's long calls: Carregar, MarcarTodos and Importar.
    aguarde = shell::ui::criarAguarde(this);

    PgPrincipal = new QTabWidget(this);
    PgPrincipal->setObjectName(QStringLiteral("PgPrincipal"));
    // Both pages are built after pessoas_ and importacao_ exist, since their models bind to those
    // datasets; TsCadastro must be set before browse() disables it.
    TsCadastro = montarCadastro();
    TsImportacao = montarImportacao();
    PgPrincipal->addTab(TsCadastro, QStringLiteral("Cadastro de Pessoas"));
    PgPrincipal->addTab(TsImportacao, QStringLiteral("Opções de Importação"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(PgPrincipal);
}

TFrmPessoaAM::~TFrmPessoaAM() { shell::ui::desmontarFilhos(*this); }

QWidget* TFrmPessoaAM::montarCadastro() {
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TsCadastro"));
    modeloPessoas_ = new ModeloCadastro(pessoas_.Cds(),
                                        {{"TIPODOC", QStringLiteral("Tipo Doc."), false, 85},
                                         {"DOC", QStringLiteral("Documento"), false, 130},
                                         {"NOME", QStringLiteral("Nome"), false, 260},
                                         {"ENDERECO", QStringLiteral("Endereço"), false, 230},
                                         {"UF", QStringLiteral("UF"), false, 40},
                                         {"CEP", QStringLiteral("CEP"), false, 80},
                                         {"IBGE", QStringLiteral("IBGE"), false, 70},
                                         {"FOLHA_INCORP", QStringLiteral("Origem Folha"), false, 105},
                                         {"ENVIADO", QStringLiteral("Gerado p/ TCE"), false, 110},
                                         {"DTENVIO", QStringLiteral("Data gerado p/ TCE"), false, 120},
                                         {"EXCLUIDO_SIMAM", QStringLiteral("Excluído SIM-AM"), false, 100}},
                                        this);
    // The three flag columns are stored as S or N and shown as Sim or Não.
    for (const char* c : {"FOLHA_INCORP", "ENVIADO", "EXCLUIDO_SIMAM"}) {
        modeloPessoas_->traduzir(c, QStringLiteral("S"), QStringLiteral("Sim"));
        modeloPessoas_->traduzir(c, QStringLiteral("N"), QStringLiteral("Não"));
    }
    GridPessoas = criarGrade(pagina, "GridPessoas", modeloPessoas_);
    for (int i = 0; i < modeloPessoas_->columnCount(); ++i)
        GridPessoas->setColumnWidth(i, modeloPessoas_->colunas()[static_cast<std::size_t>(i)].largura);

    CbTipoDoc = new QComboBox(pagina);
    CbTipoDoc->setObjectName(QStringLiteral("CbTipoDoc"));
    // Shown text first, stored code second: 2 CPF, 3 CNPJ, 4 another document.
    preencherCombo(CbTipoDoc, {{QStringLiteral("2 - CPF"), QStringLiteral("2")},
                               {QStringLiteral("3 - CNPJ"), QStringLiteral("3")},
                               {QStringLiteral("4 - Outro Documento"), QStringLiteral("4")}});
    EdDoc = new QLineEdit(pagina);
    EdDoc->setObjectName(QStringLiteral("EdDoc"));
    // Only the digits 0 to 9 can be typed.
    EdDoc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdDoc));
    EdNome = new QLineEdit(pagina);
    EdNome->setObjectName(QStringLiteral("EdNome"));
    EdEndereco = new QLineEdit(pagina);
    EdEndereco->setObjectName(QStringLiteral("EdEndereco"));
    CbUF = new QComboBox(pagina);
    CbUF->setObjectName(QStringLiteral("CbUF"));
    for (const auto& uf : UFs()) CbUF->addItem(qs(uf), qs(uf));
    EdCEP = new QLineEdit(pagina);
    EdCEP->setObjectName(QStringLiteral("EdCEP"));
    // Eight digits with a hyphen after the fifth; unfilled places show as underscores.
    EdCEP->setInputMask(QStringLiteral("99999-999;_"));
    EdCEP->setMaximumWidth(110);
    CbIBGE = new QComboBox(pagina);
    CbIBGE->setObjectName(QStringLiteral("CbIBGE"));
    CbFolha = new QComboBox(pagina);
    CbFolha->setObjectName(QStringLiteral("CbFolha"));
    preencherCombo(CbFolha, kSimNao);
    GbGeracao = new QGroupBox(QStringLiteral(" Geração de Arquivos "), pagina);
    GbGeracao->setObjectName(QStringLiteral("GbGeracao"));
    CbEnviado = new QComboBox(GbGeracao);
    CbEnviado->setObjectName(QStringLiteral("CbEnviado"));
    preencherCombo(CbEnviado, kSimNao);
    CbExcluido = new QComboBox(GbGeracao);
    CbExcluido->setObjectName(QStringLiteral("CbExcluido"));
    preencherCombo(CbExcluido, kSimNao);
    EdDtEnvio = new QLineEdit(GbGeracao);
    EdDtEnvio->setObjectName(QStringLiteral("EdDtEnvio"));

    // Binds each control to its dataset field and caption, so form_.mostrar fills the controls
    // from a record and form_.gravar copies them back.
    form_.combo(CbTipoDoc, "TIPODOC", QStringLiteral("Tipo Doc."));
    form_.texto(EdDoc, "DOC", QStringLiteral("Documento"), 20);
    form_.texto(EdNome, "NOME", QStringLiteral("Nome"), 100);
    form_.texto(EdEndereco, "ENDERECO", QStringLiteral("Endereço"), 250);
    form_.combo(CbUF, "UF", QStringLiteral("UF"));
    form_.texto(EdCEP, "CEP", QStringLiteral("CEP"));
    form_.combo(CbIBGE, "IBGE", QStringLiteral("Código da Cidade"));
    form_.combo(CbFolha, "FOLHA_INCORP", QStringLiteral("Origem Folha"));
    form_.combo(CbEnviado, "ENVIADO", QStringLiteral("Gerado p/ TCE"));
    form_.combo(CbExcluido, "EXCLUIDO_SIMAM", QStringLiteral("Excluído SIM-AM"));
    form_.data(EdDtEnvio, "DTENVIO", QStringLiteral("Data gerado p/ TCE"));

    auto* campos = new QGridLayout;
    // Each label is made the buddy of its control, giving the label's shortcut a target.
    const auto rotulo = [&](const QString& t, QWidget* buddy) {
        auto* l = new QLabel(t, pagina);
        l->setBuddy(buddy);
        return l;
    };
    campos->addWidget(rotulo(QStringLiteral("Tipo Doc."), CbTipoDoc), 0, 0);
    campos->addWidget(CbTipoDoc, 1, 0);
    campos->addWidget(rotulo(QStringLiteral("Documento"), EdDoc), 0, 1);
    campos->addWidget(EdDoc, 1, 1);
    campos->addWidget(rotulo(QStringLiteral("Nome"), EdNome), 0, 2, 1, 3);
    campos->addWidget(EdNome, 1, 2, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Endereço"), EdEndereco), 2, 0, 1, 3);
    campos->addWidget(EdEndereco, 3, 0, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("UF"), CbUF), 2, 3);
    campos->addWidget(CbUF, 3, 3);
    campos->addWidget(rotulo(QStringLiteral("CEP"), EdCEP), 2, 4);
    campos->addWidget(EdCEP, 3, 4);
    campos->addWidget(rotulo(QStringLiteral("Selecione o Código da Cidade de Acordo com a Tabela do IBGE "), CbIBGE), 4, 0,
                      1, 3);
    campos->addWidget(CbIBGE, 5, 0, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Origem Folha"), CbFolha), 4, 3);
    campos->addWidget(CbFolha, 5, 3);
    campos->setColumnStretch(2, 1);
    auto* geracao = new QGridLayout(GbGeracao);
    geracao->addWidget(new QLabel(QStringLiteral("Gerado p/ TCE"), GbGeracao), 0, 0);
    geracao->addWidget(CbEnviado, 1, 0);
    geracao->addWidget(new QLabel(QStringLiteral("Excluído SIM-AM"), GbGeracao), 0, 1);
    geracao->addWidget(CbExcluido, 1, 1);
    geracao->addWidget(new QLabel(QStringLiteral("Data gerado p/ TCE"), GbGeracao), 0, 2);
    geracao->addWidget(EdDtEnvio, 1, 2);
    geracao->setRowStretch(2, 1);
    // The remittance group sits in column 5, spanning all six rows of the field grid.
    campos->addWidget(GbGeracao, 0, 5, 6, 1);

    BtnInserir = botao(pagina, "BtnInserir", QStringLiteral("&Inserir"));
    BtnAlterar = botao(pagina, "BtnAlterar", QStringLiteral("&Alterar"));
    BtnExcluir = botao(pagina, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnLocalizar = botao(pagina, "BtnLocalizar", QStringLiteral("&Localizar"));
    BtnOk = botao(pagina, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancel = botao(pagina, "BtnCancel", QStringLiteral("Cancela&r"));
    BtnFechar = botao(pagina, "BtnFechar", QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnInserir, BtnAlterar, BtnExcluir, BtnLocalizar}) botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {BtnOk, BtnCancel, BtnFechar}) botoes->addWidget(b);

    auto* l = new QVBoxLayout(pagina);
    l->addWidget(painelTitulo(pagina, QStringLiteral("CADASTRO DAS PESSOAS NÃO JURISDICIONADAS DO TCE")));
    l->addWidget(GridPessoas, 1);
    l->addLayout(campos);
    l->addLayout(botoes);

    // Only these eight entry controls get the key handling of eventFilter; the remittance group is
    // left out.
    for (QWidget* w : {static_cast<QWidget*>(CbTipoDoc), static_cast<QWidget*>(EdDoc), static_cast<QWidget*>(EdNome),
                       static_cast<QWidget*>(EdEndereco), static_cast<QWidget*>(CbUF), static_cast<QWidget*>(EdCEP),
                       static_cast<QWidget*>(CbIBGE), static_cast<QWidget*>(CbFolha)})
        w->installEventFilter(this);

    connect(GridPessoas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // While editing, the grid's row changes do not move the dataset cursor, so the record
        // being edited stays current.
        if (i.isValid() && !pessoas_.Editando()) modeloPessoas_->irPara(i.row());
        linhaMudou();
    });
    connect(GridPessoas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // Sorting is refused during an edit, while the model is frozen.
        if (pessoas_.Editando()) return;
        modeloPessoas_->sort(c);
        recarregarGrade();
    });
    connect(CbUF, &QComboBox::currentIndexChanged, this, [this] {
        // mudandoUf_ is set while edicao fills the form, so setting the stored UF does not reload
        // the cities with no selection; outside an edit, linhaMudou reloads them instead.
        if (mudandoUf_ || !pessoas_.Editando()) return;
        carregarMunicipios(CbUF->currentData().toString(), QString());
    });
    connect(BtnInserir, &QPushButton::clicked, this, [this] { BtnInserirClick(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnLocalizar, &QPushButton::clicked, this, [this] { BtnLocalizarClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    // Both pages close the window the same way, through fecharJanela.
    connect(BtnFechar, &QPushButton::clicked, this, [this] { fecharJanela(this); });
    return pagina;
}

QWidget* TFrmPessoaAM::montarImportacao() {
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TsImportacao"));
    auto* origens = new QGroupBox(QStringLiteral(" Opções de Cadastros do KOVA "), pagina);
    origens->setObjectName(QStringLiteral("GbOrigens"));
    RgOrigem = new QButtonGroup(pagina);
    auto* grade = new QGridLayout(origens);
    int n = 0;
    // Radio ids run 0, 1, 2 and on in OrigensPessoa order, five per row: the seventh origin, n =
    // 6, lands in row 1, column 1.
    for (const auto& o : OrigensPessoa()) {
        auto* r = new QRadioButton(QString::fromUtf8(o.item), origens);
        r->setObjectName(QStringLiteral("Rb") + QString::fromLatin1(o.codigo));
        RgOrigem->addButton(r, n);
        grade->addWidget(r, n / 5, n % 5);
        ++n;
    }
    // The first origin starts checked.
    RgOrigem->button(0)->setChecked(true);
    BtnCarregar = botao(pagina, "BtnCarregar", QStringLiteral("&Carregar Dados"));
    EdPesqDoc = new QLineEdit(pagina);
    EdPesqDoc->setObjectName(QStringLiteral("EdPesqDoc"));
    EdPesqNome = new QLineEdit(pagina);
    EdPesqNome->setObjectName(QStringLiteral("EdPesqNome"));
    BtnLimpar = botao(pagina, "BtnLimpar", QStringLiteral("Limpar"));
    CkMarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), pagina);
    CkMarcarTodos->setObjectName(QStringLiteral("CkMarcarTodos"));

    modeloCad_ = new ModeloCadastro(importacao_.CdsCad(),
                                    {{"PROBLEMA", QStringLiteral("Problema"), false, 80},
                                     {"IMPORTADO", QStringLiteral("Importado"), false, 85},
                                     {"IMPORTAR", QStringLiteral("Importar"), false, 75},
                                     {"CNPJCREDOR", QStringLiteral("CNPJ/CPF"), false, 130},
                                     {"NOME", QStringLiteral("Nome"), false, 260},
                                     {"ENDER", QStringLiteral("Endereço"), false, 220},
                                     {"CEP", QStringLiteral("CEP"), false, 80},
                                     {"UF", QStringLiteral("UF"), false, 40},
                                     {"IBGE", QStringLiteral("IBGE"), false, 70},
                                     {"TIPODOC", QStringLiteral("Tipo Doc."), false, 70},
                                     {"ORIGEM", QStringLiteral("Origem"), false, 60}},
                                    this);
    modeloCad_->caixa("IMPORTADO");
    modeloCad_->caixa("IMPORTAR");
    const QColor duplicado(255, 205, 120), branco(255, 245, 160), invalido(255, 150, 150);
    modeloCad_->colorir("PROBLEMA", QStringLiteral("D"), duplicado);
    modeloCad_->colorir("PROBLEMA", QStringLiteral("B"), branco);
    modeloCad_->colorir("PROBLEMA", QStringLiteral("I"), invalido);
    GridCad = criarGrade(pagina, "GridCad", modeloCad_);
    for (int c = 0; c < modeloCad_->columnCount(); ++c)
        GridCad->setColumnWidth(c, modeloCad_->colunas()[static_cast<std::size_t>(c)].largura);
    BtnImportar = botao(pagina, "BtnImportar", QStringLiteral("&Importar"));
    BtnFechar2 = botao(pagina, "BtnFechar2", QStringLiteral("Fechar"));

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(BtnCarregar);
    pesquisa->addSpacing(16);
    pesquisa->addWidget(new QLabel(QStringLiteral("Documento"), pagina));
    pesquisa->addWidget(EdPesqDoc);
    pesquisa->addWidget(new QLabel(QStringLiteral("Nome"), pagina));
    pesquisa->addWidget(EdPesqNome, 1);
    pesquisa->addWidget(BtnLimpar);
    pesquisa->addSpacing(16);
    pesquisa->addWidget(CkMarcarTodos);

    auto* legenda = new QHBoxLayout;
    const auto item = [&](const QColor& cor, const QString& texto) {
        auto* l = new QLabel(texto, pagina);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, cor);
        l->setPalette(p);
        l->setContentsMargins(6, 2, 6, 2);
        legenda->addWidget(l);
    };
    item(duplicado, QStringLiteral("Tipo e Documento duplicados."));
    item(branco, QStringLiteral("Registro com campo em branco."));
    item(invalido, QStringLiteral("Registro com CPF/CNPJ inválido."));
    legenda->addStretch();
    legenda->addWidget(BtnImportar);
    legenda->addWidget(BtnFechar2);

    auto* l = new QVBoxLayout(pagina);
    l->addWidget(painelTitulo(pagina, QStringLiteral("ATUALIZAÇÃO DE CADASTRO DE PESSOAS")));
    l->addWidget(origens);
    l->addLayout(pesquisa);
    l->addWidget(GridCad, 1);
    l->addLayout(legenda);

    // Clicking an origin loads it at once, as the Carregar button does.
    connect(RgOrigem, &QButtonGroup::idClicked, this, [this] { BtnCarregarClick(); });
    connect(BtnCarregar, &QPushButton::clicked, this, [this] { BtnCarregarClick(); });
    connect(EdPesqDoc, &QLineEdit::textChanged, this, [this] { filtrarImportacao(); });
    connect(EdPesqNome, &QLineEdit::textChanged, this, [this] { filtrarImportacao(); });
    connect(BtnLimpar, &QPushButton::clicked, this, [this] {
        EdPesqDoc->clear();
        EdPesqNome->clear();
    });
    connect(CkMarcarTodos, &QCheckBox::clicked, this, [this] { CkMarcarTodosClick(); });
    connect(GridCad, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Only clicks on the IMPORTAR column toggle; other clicks just select.
        if (!i.isValid() || modeloCad_->campoDaColuna(i.column()) != "IMPORTAR") return;
        // The cursor is moved to the clicked row before the toggle, then the whole row is
        // repainted so every column shows the new state.
        modeloCad_->irPara(i.row());
        protegido([&] { importacao_.AlternarImportar(); });
        emit modeloCad_->dataChanged(modeloCad_->index(i.row(), 0),
                                     modeloCad_->index(i.row(), modeloCad_->columnCount() - 1));
    });
    connect(GridCad->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        modeloCad_->sort(c);
        recarregarImportacao();
    });
    connect(BtnImportar, &QPushButton::clicked, this, [this] { BtnImportarClick(); });
    connect(BtnFechar2, &QPushButton::clicked, this, [this] { fecharJanela(this); });
    return pagina;
}

// FormShow runs on the first show only.
void TFrmPessoaAM::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    FormShow();
}

void TFrmPessoaAM::FormShow() {
    // A failure to open is shown as a warning and the grid is still reloaded from whatever the
    // dataset holds.
    protegido([&] { pessoas_.Abrir(); });
    recarregarGrade();
    browse();
    PgPrincipal->setCurrentIndex(0);
}

void TFrmPessoaAM::recarregarGrade() {
    modeloPessoas_->recarregar();
    // linhaAtual is the cursor's row, negative when there is none; selecting it with signals
    // blocked keeps currentRowChanged from moving the cursor again, so linhaMudou is called
    // directly.
    const int linha = modeloPessoas_->linhaAtual();
    if (linha >= 0) {
        const QSignalBlocker b(GridPessoas->selectionModel());
        GridPessoas->selectRow(linha);
    }
    linhaMudou();
}

void TFrmPessoaAM::linhaMudou() {
    // During an edit the controls hold typed values and must not be refilled from the dataset.
    if (pessoas_.Editando()) return;
    const auto& ds = pessoas_.Cds();
    QString uf;
    // A closed or empty dataset gives an empty UF; the stored UF is trimmed before its cities are
    // looked up.
    if (ds.active() && !ds.isEmpty()) uf = qs(texto::aparar(ds.field("UF").asString()));
    carregarMunicipios(uf, QString());
    form_.mostrar(ds);
}

void TFrmPessoaAM::carregarMunicipios(const QString& uf, const QString& selecionar) {
    // Blocked so clearing and refilling the city combo emits no change signals.
    const QSignalBlocker b(CbIBGE);
    // Without an explicit choice the city shown now is looked up again in the new list.
    const QString atual = selecionar.isEmpty() ? CbIBGE->currentData().toString() : selecionar;
    CbIBGE->clear();
    // If the lookup throws, the warning is shown and the combo keeps the cities added so far.
    protegido([&] {
        for (const auto& m : pessoas_.Municipios(uf.toStdString()))
            CbIBGE->addItem(QString::number(m.codigo) + QStringLiteral(" - ") + qs(m.nome), QString::number(m.codigo));
    });
    selecionarValor(CbIBGE, atual);
}

void TFrmPessoaAM::browse() {
    // Browsing lets the grid follow the dataset again; editing froze it.
    modeloPessoas_->descongelar();
    shell::ui::desabilita(TsCadastro);
    // "Origem Folha" and the remittance controls are never edited while browsing.
    for (QWidget* w : {static_cast<QWidget*>(CbFolha), static_cast<QWidget*>(CbEnviado),
                       static_cast<QWidget*>(CbExcluido), static_cast<QWidget*>(EdDtEnvio)})
        w->setEnabled(false);
    form_.mostrar(pessoas_.Cds());
}

void TFrmPessoaAM::edicao() {
    // The whole page is enabled, then the three remittance controls are disabled again; Origem
    // Folha stays editable.
    shell::ui::abilita(TsCadastro);
    // The remittance controls are set by the remittance and the sent-data control only.
    for (QWidget* w : {static_cast<QWidget*>(CbEnviado), static_cast<QWidget*>(CbExcluido), static_cast<QWidget*>(EdDtEnvio)})
        w->setEnabled(false);
    mudandoUf_ = true;
    form_.mostrar(pessoas_.Cds());
    mudandoUf_ = false;
    const auto& ds = pessoas_.Cds();
    // The stored UF's cities are loaded with the record's own IBGE code as the selection, since
    // the form was filled while UF changes were being ignored.
    carregarMunicipios(CbUF->currentData().toString(), qs(ds.field("IBGE").asString()));
    CbTipoDoc->setFocus();
}

void TFrmPessoaAM::BtnInserirClick() {
    // The grid is frozen before the dataset enters insert mode; if Inserir throws, browse() thaws
    // it and the page goes back to browsing.
    modeloPessoas_->congelar();
    if (!protegido([&] { pessoas_.Inserir(); })) return browse();
    edicao();
}

void TFrmPessoaAM::BtnAlterarClick() {
    // An empty register has nothing to alter.
    if (pessoas_.Vazio()) return;
    modeloPessoas_->congelar();
    if (!protegido([&] { pessoas_.Alterar(); })) return browse();
    edicao();
}

void TFrmPessoaAM::BtnOkClick() {
    if (!pessoas_.Editando()) return;
    // If copying the controls into the dataset fails, the edit stays open with the message shown.
    if (!protegido([&] { form_.gravar(pessoas_.Cds()); })) return;
    bool ok = false;
    // ok stays false when Confirmar throws, so an exception and a false result both keep the edit
    // open.
    protegido([&] { ok = pessoas_.Confirmar(); });
    if (!ok) return; // the edit stays as typed
    browse();
    recarregarGrade();
}

void TFrmPessoaAM::BtnCancelClick() {
    pessoas_.Cancelar();
    // The register is read again: what another workstation did shows.
    protegido([&] { pessoas_.Abrir(); });
    // The import dataset is closed and its grid reloaded, so candidates must be loaded again.
    importacao_.Fechar();
    modeloCad_->recarregar();
    browse();
    recarregarGrade();
}

void TFrmPessoaAM::BtnExcluirClick() {
    if (pessoas_.Vazio()) return;
    bool ok = false;
    // ok stays false when Excluir throws; the grid is reloaded only after Excluir returns true.
    protegido([&] { ok = pessoas_.Excluir(); });
    if (ok) recarregarGrade();
}

void TFrmPessoaAM::BtnLocalizarClick() {
    // With no records the search dialog is not opened; a message is shown instead.
    if (pessoas_.Vazio()) {
        mensagens_.showMessage(kMsgNadaParaLocalizar, shell::DialogType::Information, "Aviso");
        return;
    }
    // The dialog lives on the stack and is destroyed when this handler returns.
    TFrmLocPessoaAM loc(conexao_, this);
    // Cancelling, or accepting with no choice, leaves the cursor where it was.
    if (exibirLocalizar(&loc) != QDialog::Accepted || !loc.Escolhida()) return;
    const auto [tipo, doc] = *loc.Escolhida();
    // If Posicionar returns false the grid is left as it was.
    if (pessoas_.Posicionar(tipo, doc)) recarregarGrade();
}

void TFrmPessoaAM::BtnCarregarClick() {
    // checkedId is -1 when no origin is checked; it is clamped to the first origin.
    const int id = std::max(0, RgOrigem->checkedId());
    const std::string origem = OrigensPessoa()[static_cast<std::size_t>(id)].codigo;
    // The register first: a person registered meanwhile shows as imported.
    protegido([&] { pessoas_.Abrir(); });
    protegido([&] { importacao_.Carregar(origem, aguarde); });
    recarregarGrade();
    {
        // The select-all box is unchecked for the new load with its signals blocked.
        const QSignalBlocker b(CkMarcarTodos);
        CkMarcarTodos->setChecked(false);
    }
    // The new load is filtered by the search texts still in the boxes.
    filtrarImportacao();
}

void TFrmPessoaAM::filtrarImportacao() {
    protegido([&] { importacao_.Filtrar(EdPesqDoc->text().toStdString(), EdPesqNome->text().toStdString()); });
    recarregarImportacao();
}

void TFrmPessoaAM::recarregarImportacao() {
    modeloCad_->recarregar();
    if (modeloCad_->rowCount() > 0) {
        const QSignalBlocker b(GridCad->selectionModel());
        GridCad->selectRow(std::max(0, modeloCad_->linhaAtual()));
    }
}

void TFrmPessoaAM::CkMarcarTodosClick() {
    // MarcarTodos gets the box's new state, since clicked fires after the box has toggled.
    protegido([&] { importacao_.MarcarTodos(CkMarcarTodos->isChecked(), aguarde); });
    recarregarImportacao();
}

void TFrmPessoaAM::BtnImportarClick() {
    // Without a loaded import there is nothing to import.
    if (!importacao_.Aberto()) return;
    // n stays -1 when Importar throws; any negative count only refreshes the import grid.
    int n = -1;
    protegido([&] { n = importacao_.Importar(aguarde); });
    if (n < 0) {
        recarregarImportacao();
        return;
    }
    // As after a confirmation: the register read again, the search boxes free.
    protegido([&] { pessoas_.Abrir(); });
    recarregarGrade();
    browse();
    // Clearing each box fires textChanged, so the import is filtered again as the boxes empty.
    EdPesqDoc->clear();
    EdPesqNome->clear();
    modeloCad_->recarregar();
}

void TFrmPessoaAM::closeEvent(QCloseEvent* e) {
    // Closing during an edit asks first, defaulting to No; any answer but Yes keeps the window
    // open.
    if (pessoas_.Editando() &&
        mensagens_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "Atenção") != shell::Button::Yes) {
        e->ignore();
        return;
    }
    // Cancelar runs on every accepted close, whether editing or not.
    pessoas_.Cancelar();
    e->accept();
}

bool TFrmPessoaAM::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Arrow keys are taken only in line edits, so combos keep Up and Down for choosing items.
        const bool linha = qobject_cast<QLineEdit*>(obj) != nullptr;
        // Enter and the down arrow go to the next box, the up arrow to the previous one.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || (linha && k == Qt::Key_Down)) {
            // Enter moves on from any filtered control, combos included, following the widget
            // focus chain.
            focusNextChild();
            return true;
        }
        if (linha && k == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(obj, e);
}

} // namespace voral::registers::ui
