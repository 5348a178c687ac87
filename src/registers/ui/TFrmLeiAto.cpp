#include "shell/ui/Desmontagem.h"
#include "registers/ui/TFrmLeiAto.h"

#include "shell/ui/Habilitacao.h"
#include "shell/ui/TFrmAguarde.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace voral::registers::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

void larguras(QTableView* g, const ModeloCadastro* m) {
    for (int i = 0; i < m->columnCount(); ++i)
        if (const int l = m->colunas()[static_cast<std::size_t>(i)].largura; l > 0) g->setColumnWidth(i, l);
}

// A grid whose cells are typed into.
void editavel(QTableView* g) {
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

// A cell still being typed is committed when its editor loses the focus.
void confirmarEditor(QTableView* g, QWidget* destino) {
    if (QWidget* w = QApplication::focusWidget(); w && g->isAncestorOf(w)) destino->setFocus();
}

void selecionar(QTableView* g, const ModeloCadastro* m) {
    const int linha = m->linhaAtual();
    if (linha < 0) return;
    const QSignalBlocker b(g->selectionModel());
    const int coluna = std::max(0, g->currentIndex().column());
    g->setCurrentIndex(m->index(linha, coluna));
}

} // namespace

// ---- TFrmLeiAto ----

template <class F> bool TFrmLeiAto::protegido(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

TFrmLeiAto::TFrmLeiAto(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta,
                       const std::string& arquivoDiarias, QWidget* parent)
    : QDialog(parent), mensagens_(mensagens), cad_(conexao, mensagens, consulta, arquivoDiarias) {
    setObjectName(QStringLiteral("FrmLeiAto"));
    setWindowTitle(QStringLiteral("CADASTRO DE LEIS E ATOS"));
    resize(1280, 700);
    aguarde = shell::ui::criarAguarde(this);

    GbFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    GbFiltros->setObjectName(QStringLiteral("GbFiltros"));
    CbTipo = new QComboBox(GbFiltros);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbEscopo = new QComboBox(GbFiltros);
    CbEscopo->setObjectName(QStringLiteral("CbEscopo"));
    CbCadastro = new QComboBox(GbFiltros);
    CbCadastro->setObjectName(QStringLiteral("CbCadastro"));
    for (QComboBox* c : {CbTipo, CbEscopo, CbCadastro}) c->setMinimumContentsLength(18);
    EdKovaCodigo = new QLineEdit(GbFiltros);
    EdKovaCodigo->setObjectName(QStringLiteral("EdKovaCodigo"));
    EdKovaLeiAto = new QLineEdit(GbFiltros);
    EdKovaLeiAto->setObjectName(QStringLiteral("EdKovaLeiAto"));
    BtnPesquisar = botao(GbFiltros, "BtnPesquisar", QStringLiteral("Pesquisar"));
    CkMarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos (Enviado TCE)"), GbFiltros);
    CkMarcarTodos->setObjectName(QStringLiteral("CkMarcarTodos"));
    auto* filtros = new QGridLayout(GbFiltros);
    const std::pair<const char*, QWidget*> caixas[] = {{"Tipo", CbTipo},
                                                       {"Escopo", CbEscopo},
                                                       {"KOVA Cadastro", CbCadastro},
                                                       {"KOVA Código", EdKovaCodigo},
                                                       {"KOVA Lei/Ato", EdKovaLeiAto}};
    int col = 0;
    for (const auto& [rotulo, w] : caixas) {
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulo), GbFiltros), 0, col);
        filtros->addWidget(w, 1, col++);
    }
    filtros->addWidget(BtnPesquisar, 1, col);
    filtros->addWidget(CkMarcarTodos, 1, col + 1);
    filtros->setColumnStretch(2, 1);

    modeloAtos_ = new ModeloCadastro(cad_.Atos(),
                                     {{"CODIGO", QStringLiteral("Código"), true, 70},
                                      {"KOVA_CODIGO", QStringLiteral("KOVA Código"), true, 90},
                                      {"KOVA_LEIATO", QStringLiteral("KOVA Lei/Ato"), true, 95},
                                      {"KOVA_CAD", QStringLiteral("KOVA Cadastro"), true, 200},
                                      {"TB", QStringLiteral("Tabela"), true, 130},
                                      {"TIPO_COD", QStringLiteral("Tipo"), true, 50},
                                      {"TIPO", QStringLiteral("Descrição do Tipo"), true, 130},
                                      {"ESCOPO_COD", QStringLiteral("Escopo"), true, 60},
                                      {"ESCOPO", QStringLiteral("Descrição do Escopo"), true, 200},
                                      {"DTLEI", QStringLiteral("Data da Lei"), true, 90},
                                      {"ANOLEI", QStringLiteral("Ano da Lei"), true, 75},
                                      {"ANOINICIAL", QStringLiteral("Ano Inicial"), true, 75},
                                      {"EXCLUIDO_SIMAM", QStringLiteral("Excluído SIM-AM"), false, 100},
                                      {"ENVIADO_TCE", QStringLiteral("Enviado TCE"), false, 90}},
                                     this);
    modeloAtos_->caixa("EXCLUIDO_SIMAM");
    modeloAtos_->caixa("ENVIADO_TCE");
    modeloAtos_->setEditor([this](const std::string& campo, const QString& valor) {
        bool ok = false;
        protegido([&] { ok = cad_.EditarAto(campo, valor.toStdString()); });
        if (campo == "CODIGO") modeloPubl_->recarregar();
        return ok;
    });
    GridAtos = criarGrade(this, "GridAtos", modeloAtos_);
    editavel(GridAtos);
    larguras(GridAtos, modeloAtos_);

    modeloPubl_ = new ModeloCadastro(cad_.Publicacoes(),
                                     {{"DT_PUBL", QStringLiteral("Data de Publicação"), true, 150},
                                      {"COD_ORGAO", QStringLiteral("Código do Órgão Oficial"), true, 190},
                                      {"NOME", QStringLiteral("Nome do Órgão"), false, 300}},
                                     this);
    modeloPubl_->setEditor([this](const std::string& campo, const QString& valor) {
        bool ok = false;
        protegido([&] { ok = cad_.EditarPublicacao(campo, valor.toStdString()); });
        return ok;
    });
    GridPublicacoes = criarGrade(this, "GridPublicacoes", modeloPubl_);
    editavel(GridPublicacoes);
    larguras(GridPublicacoes, modeloPubl_);
    BtnIncluirPublicacao = new QToolButton(this);
    BtnIncluirPublicacao->setObjectName(QStringLiteral("BtnIncluirPublicacao"));
    BtnIncluirPublicacao->setText(QStringLiteral("+"));
    BtnIncluirPublicacao->setToolTip(QStringLiteral("Incluir publicação"));
    BtnExcluirPublicacao = new QToolButton(this);
    BtnExcluirPublicacao->setObjectName(QStringLiteral("BtnExcluirPublicacao"));
    BtnExcluirPublicacao->setText(QStringLiteral("−"));
    BtnExcluirPublicacao->setToolTip(QStringLiteral("Excluir publicação"));

    BtnAtualizar = botao(this, "BtnAtualizar", QStringLiteral("&Atualizar Dados"));
    BtnAtualizar->setToolTip(QStringLiteral("Atualizar os dados de Leis"));
    BtnExcluir = botao(this, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancel = botao(this, "BtnCancel", QStringLiteral("Cancela&r"));
    BtnFechar = botao(this, "BtnFechar", QStringLiteral("Fechar"));

    auto* publicacoes = new QGroupBox(QStringLiteral("Publicações"), this);
    auto* pl = new QHBoxLayout(publicacoes);
    GridPublicacoes->setParent(publicacoes);
    pl->addWidget(GridPublicacoes, 1);
    auto* nav = new QVBoxLayout;
    BtnIncluirPublicacao->setParent(publicacoes);
    BtnExcluirPublicacao->setParent(publicacoes);
    nav->addWidget(BtnIncluirPublicacao);
    nav->addWidget(BtnExcluirPublicacao);
    nav->addStretch();
    pl->addLayout(nav);

    auto* divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(GridAtos);
    divisor->addWidget(publicacoes);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnAtualizar);
    botoes->addWidget(BtnExcluir);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    botoes->addWidget(BtnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("CADASTRO DE LEIS E ATOS")));
    l->addWidget(GbFiltros);
    l->addWidget(divisor, 1);
    l->addLayout(botoes);

    connect(GridAtos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid()) modeloAtos_->irPara(i.row());
        atoMudou();
    });
    connect(GridAtos, &QTableView::clicked, this, [this](const QModelIndex& i) {
        const std::string campo = modeloAtos_->campoDaColuna(i.column());
        if (!i.isValid() || (campo != "EXCLUIDO_SIMAM" && campo != "ENVIADO_TCE")) return;
        modeloAtos_->irPara(i.row());
        protegido([&] { cad_.AlternarFlag(campo); });
        emit modeloAtos_->dataChanged(modeloAtos_->index(i.row(), 0),
                                      modeloAtos_->index(i.row(), modeloAtos_->columnCount() - 1));
    });
    connect(GridAtos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        protegido([&] { modeloAtos_->sort(c); });
        selecionar(GridAtos, modeloAtos_);
    });
    connect(GridPublicacoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid()) modeloPubl_->irPara(i.row());
            });
    connect(BtnIncluirPublicacao, &QToolButton::clicked, this, [this] {
        if (!protegido([&] { cad_.InserirPublicacao(); })) return;
        modeloPubl_->recarregar();
        const int linha = modeloPubl_->rowCount() - 1;
        if (linha >= 0) {
            cad_.Publicacoes().last();
            GridPublicacoes->setCurrentIndex(modeloPubl_->index(linha, 0));
            GridPublicacoes->edit(modeloPubl_->index(linha, 0));
        }
    });
    connect(BtnExcluirPublicacao, &QToolButton::clicked, this, [this] {
        const QModelIndex i = GridPublicacoes->currentIndex();
        if (!i.isValid() || !modeloPubl_->irPara(i.row())) return;
        protegido([&] { cad_.ExcluirPublicacao(); });
        modeloPubl_->recarregar();
    });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(EdKovaCodigo, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(EdKovaLeiAto, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
    connect(CkMarcarTodos, &QCheckBox::clicked, this, [this] { CkMarcarTodosClick(); });
    connect(BtnAtualizar, &QPushButton::clicked, this, [this] { BtnAtualizarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
}

TFrmLeiAto::~TFrmLeiAto() { shell::ui::desmontarFilhos(*this); }

void TFrmLeiAto::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    FormShow();
}

void TFrmLeiAto::FormShow() {
    protegido([&] { cad_.Abrir(aguarde); });
    montarCombos();
    recarregar();
}

void TFrmLeiAto::montarCombos() {
    const auto encher = [](QComboBox* c, const std::vector<OpcaoFiltro>& opcoes) {
        const QString atual = c->currentData().toString();
        const QSignalBlocker b(c);
        c->clear();
        for (const auto& o : opcoes) c->addItem(qs(o.texto), qs(o.valor));
        selecionarValor(c, atual);
        if (c->currentIndex() < 0) c->setCurrentIndex(0);
    };
    encher(CbTipo, cad_.Tipos());
    encher(CbEscopo, cad_.Escopos());
    encher(CbCadastro, cad_.Cadastros());
}

void TFrmLeiAto::recarregar() {
    modeloAtos_->recarregar();
    selecionar(GridAtos, modeloAtos_);
    atoMudou();
}

void TFrmLeiAto::atoMudou() {
    cad_.AtoMudou();
    modeloPubl_->recarregar();
}

void TFrmLeiAto::BtnPesquisarClick() {
    FiltroAtos f;
    f.tipo = CbTipo->currentData().toString().toStdString();
    f.escopo = CbEscopo->currentData().toString().toStdString();
    f.tb = CbCadastro->currentData().toString().toStdString();
    f.kovaCodigo = EdKovaCodigo->text().toStdString();
    f.kovaLeiAto = EdKovaLeiAto->text().toStdString();
    protegido([&] { cad_.Filtrar(f); });
    recarregar();
}

void TFrmLeiAto::BtnAtualizarClick() {
    confirmarEditor(GridAtos, BtnAtualizar);
    confirmarEditor(GridPublicacoes, BtnAtualizar);
    protegido([&] { cad_.Atualizar(aguarde); });
    montarCombos();
    recarregar();
}

void TFrmLeiAto::BtnExcluirClick() {
    protegido([&] { cad_.Excluir(); });
    recarregar();
}

void TFrmLeiAto::confirmarCelulas() {
    confirmarEditor(GridAtos, BtnOk);
    confirmarEditor(GridPublicacoes, BtnOk);
}

void TFrmLeiAto::BtnOkClick() {
    confirmarCelulas();
    bool ok = false;
    protegido([&] { ok = cad_.Confirmar(); });
    if (ok) montarCombos();
    recarregar();
}

void TFrmLeiAto::BtnCancelClick() {
    protegido([&] { cad_.Cancelar(); });
    recarregar();
}

void TFrmLeiAto::CkMarcarTodosClick() {
    const bool marcar = CkMarcarTodos->isChecked();
    bool feito = false;
    protegido([&] { feito = cad_.MarcarTodosEnviado(marcar, aguarde); });
    if (!feito) {
        const QSignalBlocker b(CkMarcarTodos);
        CkMarcarTodos->setChecked(!marcar);
    }
    recarregar();
}

bool TFrmLeiAto::podeFechar() {
    confirmarCelulas();
    if (cad_.Pendentes() == 0) return true;
    return mensagens_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                          shell::Button::No, "Atenção") == shell::Button::Yes;
}

void TFrmLeiAto::closeEvent(QCloseEvent* e) {
    if (!podeFechar()) {
        e->ignore();
        return;
    }
    e->accept();
    QDialog::closeEvent(e);
}

void TFrmLeiAto::reject() {
    if (podeFechar()) QDialog::reject();
}

// ---- TFrmLeisDiversas ----

template <class F> bool TFrmLeisDiversas::protegido(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

TFrmLeisDiversas::TFrmLeisDiversas(db::Connection& conexao, shell::MessagePort& mensagens,
                                   shell::ConsultaParametros* consulta, QWidget* parent)
    : QDialog(parent), mensagens_(mensagens), cad_(conexao, mensagens, consulta) {
    setObjectName(QStringLiteral("FrmLeisDiversas"));
    setWindowTitle(QStringLiteral("  CADASTRO DE DOCUMENTOS DIVERSOS DO KOVA"));
    resize(1100, 680);

    modelo_ = new ModeloCadastro(cad_.Cds(),
                                 {{"CODLEI", QStringLiteral("Código"), false, 70},
                                  {"LEI", QStringLiteral("Lei/Ato"), false, 80},
                                  {"DTLEI", QStringLiteral("Data da Lei/Ato"), false, 120},
                                  {"ANOINI", QStringLiteral("Ano Inicial"), false, 90},
                                  {"TIPO_ANEXO", QStringLiteral("Tipo de Documento"), false, 200},
                                  {"MODULO", QStringLiteral("Tipos de Escopo"), false, 220},
                                  {"DESCR_ANEXO", QStringLiteral("Descrição do Anexo da Lei/Ato"), false, 250}},
                                 this);
    for (const auto& [texto, valor] : TiposDocumentoDiversas())
        if (!valor.empty()) modelo_->traduzir("TIPO_ANEXO", qs(valor), qs(texto));
    for (const auto& [texto, valor] : EscoposDiversas())
        if (!valor.empty()) modelo_->traduzir("MODULO", qs(valor), qs(texto));
    GridLeis = criarGrade(this, "GridLeis", modelo_);
    larguras(GridLeis, modelo_);

    const auto linha = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->installEventFilter(this);
        return e;
    };
    EdLei = linha("EdLei");
    EdLei->setMaximumWidth(160);
    EdDtLei = linha("EdDtLei");
    EdDtEnvio = linha("EdDtEnvio");
    EdDtAprov = linha("EdDtAprov");
    EdDtPub = linha("EdDtPub");
    EdVeicPub = linha("EdVeicPub");
    MmJustifica = new QPlainTextEdit(this);
    MmJustifica->setObjectName(QStringLiteral("MmJustifica"));
    MmJustifica->setMaximumHeight(90);
    EdAnoIni = linha("EdAnoIni");
    EdAnoIni->setMaximumWidth(70);
    EdDescrAnexo = linha("EdDescrAnexo");
    CbTipoAnexo = new QComboBox(this);
    CbTipoAnexo->setObjectName(QStringLiteral("CbTipoAnexo"));
    CbModulo = new QComboBox(this);
    CbModulo->setObjectName(QStringLiteral("CbModulo"));
    for (const auto& [texto, valor] : TiposDocumentoDiversas()) CbTipoAnexo->addItem(qs(texto), qs(valor));
    for (const auto& [texto, valor] : EscoposDiversas()) CbModulo->addItem(qs(texto), qs(valor));

    form_.texto(EdLei, "LEI", QStringLiteral("Lei/Ato"), 12);
    form_.data(EdDtLei, "DTLEI", QStringLiteral("Data da Lei/Ato"));
    form_.data(EdDtEnvio, "DTENVIO", QStringLiteral("Data Envio Legisl."));
    form_.data(EdDtAprov, "DTAPROV", QStringLiteral("Data Aprov.Legisl."));
    form_.data(EdDtPub, "DTPUB", QStringLiteral("Data de Publicação"));
    form_.texto(EdVeicPub, "VEICPUB", QStringLiteral("Veículo de Publicação"), 60);
    form_.memo(MmJustifica, "JUSTIFICA", QStringLiteral("Justificativa"));
    form_.inteiro(EdAnoIni, "ANOINI", QStringLiteral("Ano Inicial"));
    EdAnoIni->setMaxLength(4);
    form_.texto(EdDescrAnexo, "DESCR_ANEXO", QStringLiteral("Descrição do Anexo da Lei/Ato"), 255);
    form_.combo(CbTipoAnexo, "TIPO_ANEXO", QStringLiteral("Tipo de Documento"));
    form_.combo(CbModulo, "MODULO", QStringLiteral("Tipos de Escopo"));

    auto* campos = new QGridLayout;
    int r = 0;
    const auto par = [&](const char* rotulo, QWidget* w, int linhaG, int col, int span = 1) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(w);
        campos->addWidget(l, linhaG, col, 1, span);
        campos->addWidget(w, linhaG + 1, col, 1, span);
    };
    par("Lei/Ato", EdLei, r, 0);
    par("Data da Lei/Ato", EdDtLei, r, 1);
    par("Data Envio Legisl.", EdDtEnvio, r, 2);
    par("Data Aprov.Legisl.", EdDtAprov, r, 3);
    par("Data de Publicação", EdDtPub, r, 4);
    par("Ano Inicial", EdAnoIni, r, 5);
    r += 2;
    par("Veículo de Publicação", EdVeicPub, r, 0, 3);
    par("Tipo de Documento", CbTipoAnexo, r, 3, 3);
    r += 2;
    par("Descrição do Anexo da Lei/Ato", EdDescrAnexo, r, 0, 3);
    par("Tipos de Escopo", CbModulo, r, 3, 3);
    r += 2;
    par("Justificativa", MmJustifica, r, 0, 6);
    campos->setColumnStretch(5, 1);

    BtnIncluir = botao(this, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnAlterar = botao(this, "BtnAlterar", QStringLiteral("&Alterar"));
    BtnExcluir = botao(this, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnOk = botao(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnFechar = botao(this, "BtnFechar", QStringLiteral("Fecha&r"));
    BtnPrimeiro = botao(this, "BtnPrimeiro", QStringLiteral("|<"));
    BtnAnterior = botao(this, "BtnAnterior", QStringLiteral("<"));
    BtnProximo = botao(this, "BtnProximo", QStringLiteral(">"));
    BtnUltimo = botao(this, "BtnUltimo", QStringLiteral(">|"));
    for (QPushButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo}) b->setMaximumWidth(40);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir}) botoes->addWidget(b);
    botoes->addSpacing(16);
    for (QPushButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnFechar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("  CADASTRO DE DOCUMENTOS DIVERSOS DO KOVA")));
    l->addWidget(GridLeis, 1);
    l->addLayout(campos);
    l->addLayout(botoes);

    connect(GridLeis->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (cad_.Editando()) return;
        if (i.isValid()) modelo_->irPara(i.row());
        form_.mostrar(cad_.Cds());
    });
    connect(GridLeis->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (cad_.Editando()) return;
        modelo_->sort(c);
        recarregar();
    });
    connect(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    connect(BtnPrimeiro, &QPushButton::clicked, this, [this] { mover(-2); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { mover(-1); });
    connect(BtnProximo, &QPushButton::clicked, this, [this] { mover(1); });
    connect(BtnUltimo, &QPushButton::clicked, this, [this] { mover(2); });
}

TFrmLeisDiversas::~TFrmLeisDiversas() { shell::ui::desmontarFilhos(*this); }

void TFrmLeisDiversas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    FormShow();
}

void TFrmLeisDiversas::FormShow() {
    protegido([&] { cad_.Abrir(); });
    browse();
    recarregar();
}

void TFrmLeisDiversas::recarregar() {
    modelo_->descongelar();
    modelo_->recarregar();
    selecionar(GridLeis, modelo_);
    form_.mostrar(cad_.Cds());
}

void TFrmLeisDiversas::mover(int passo) {
    auto& ds = cad_.Cds();
    if (cad_.Editando() || !ds.active() || ds.isEmpty()) return;
    if (passo == -2) ds.first();
    if (passo == -1) ds.prior();
    if (passo == 1) ds.next();
    if (passo == 2) ds.last();
    recarregar();
}

void TFrmLeisDiversas::browse() {
    shell::ui::desabilita(this);
    BtnFechar->setText(QStringLiteral("Fecha&r"));
    form_.mostrar(cad_.Cds());
}

void TFrmLeisDiversas::edicao() {
    shell::ui::abilita(this);
    // The close button cancels while editing.
    BtnFechar->setEnabled(true);
    BtnFechar->setText(QStringLiteral("Cancela&r"));
    form_.mostrar(cad_.Cds());
    EdLei->setFocus();
}

void TFrmLeisDiversas::BtnIncluirClick() {
    modelo_->congelar();
    if (!protegido([&] { cad_.Incluir(); })) return recarregar();
    edicao();
}

void TFrmLeisDiversas::BtnAlterarClick() {
    modelo_->congelar();
    bool ok = false;
    protegido([&] { ok = cad_.Alterar(); });
    if (ok) edicao();
    else recarregar();
}

void TFrmLeisDiversas::BtnExcluirClick() {
    bool ok = false;
    protegido([&] { ok = cad_.Excluir(); });
    if (ok) recarregar();
}

void TFrmLeisDiversas::BtnOkClick() {
    if (!cad_.Editando()) return;
    if (!protegido([&] { form_.gravar(cad_.Cds()); })) return;
    std::string campo;
    bool ok = false;
    protegido([&] { ok = cad_.Confirmar(&campo); });
    if (!ok) {
        if (QWidget* w = form_.widget(campo)) w->setFocus();
        return;
    }
    browse();
    recarregar();
}

void TFrmLeisDiversas::BtnFecharClick() {
    if (cad_.Editando()) {
        cad_.Cancelar();
        browse();
        recarregar();
        return;
    }
    fechando_ = true;
    QDialog::reject();
}

void TFrmLeisDiversas::closeEvent(QCloseEvent* e) {
    if (cad_.Editando() && !fechando_ &&
        mensagens_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "Atenção") != shell::Button::Yes) {
        e->ignore();
        return;
    }
    cad_.Cancelar();
    e->accept();
}

void TFrmLeisDiversas::reject() {
    if (cad_.Editando() &&
        mensagens_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "Atenção") != shell::Button::Yes)
        return;
    cad_.Cancelar();
    fechando_ = true;
    QDialog::reject();
}

bool TFrmLeisDiversas::eventFilter(QObject* obj, QEvent* e) {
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
    return QDialog::eventFilter(obj, e);
}

// ---- TFrmLeiDiarias ----

template <class F> bool TFrmLeiDiarias::protegido(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        mensagens_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

TFrmLeiDiarias::TFrmLeiDiarias(const std::string& arquivo, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), mensagens_(mensagens), cad_(arquivo, mensagens) {
    setObjectName(QStringLiteral("FrmLeiDiarias"));
    setWindowTitle(QStringLiteral("  Cadastro de Lei de Diárias"));
    resize(1100, 520);
    modelo_ = new ModeloCadastro(cad_.Cds(),
                                 {{"Lei", QStringLiteral("Número da Lei"), true, 115},
                                  {"AnoLei", QStringLiteral("Ano da Lei"), true, 85},
                                  {"Data", QStringLiteral("Data da Lei"), true, 95},
                                  {"DataPubLei", QStringLiteral("Data de Publicação da Lei"), true, 190},
                                  {"NumeroAto", QStringLiteral("Número do Ato"), true, 110},
                                  {"AnoAto", QStringLiteral("Ano do Ato"), true, 85},
                                  {"TipoDocumento", QStringLiteral("Tipo de Documento"), true, 170},
                                  {"TipoLei", QStringLiteral("Tipo da Lei"), true, 200}},
                                 this);
    modelo_->setEditor([this](const std::string& campo, const QString& valor) {
        bool ok = false;
        protegido([&] { ok = cad_.Editar(campo, valor.toStdString()); });
        return ok;
    });
    GridLeis = criarGrade(this, "GridLeis", modelo_);
    editavel(GridLeis);
    larguras(GridLeis, modelo_);
    GridLeis->setItemDelegateForColumn(
        6, new ListaDelegate({QStringLiteral("1 - Lei Ordinária"), QStringLiteral("3 - Decreto"),
                              QStringLiteral("4 - Ato de Consórcio"), QStringLiteral("5 - Resolução"),
                              QStringLiteral("6 - Portaria")},
                             GridLeis));
    GridLeis->setItemDelegateForColumn(
        7, new ListaDelegate({QStringLiteral("1 - Autorização de Diária"), QStringLiteral("2 - Concessão de Diária")},
                             GridLeis));
    GridLeis->installEventFilter(this);

    BtnSalvar = botao(this, "BtnSalvar", QStringLiteral("&Salvar"));
    BtnCancelar = botao(this, "BtnCancelar", QStringLiteral("Cancela&r"));
    BtnSair = botao(this, "BtnSair", QStringLiteral("Sair (Esc)"));
    auto* dica = new QLabel(QStringLiteral("Insert ou seta para baixo na última linha: nova lei.   Delete: excluir a lei."),
                            this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(dica);
    botoes->addStretch();
    botoes->addWidget(BtnSalvar);
    botoes->addWidget(BtnCancelar);
    botoes->addWidget(BtnSair);
    auto* l = new QVBoxLayout(this);
    l->addWidget(painelTitulo(this, QStringLiteral("  Cadastro de Lei de Diárias")));
    l->addWidget(GridLeis, 1);
    l->addLayout(botoes);

    connect(GridLeis->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid()) modelo_->irPara(i.row());
    });
    connect(BtnSalvar, &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
}

TFrmLeiDiarias::~TFrmLeiDiarias() { shell::ui::desmontarFilhos(*this); }

void TFrmLeiDiarias::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aberto_) return;
    aberto_ = true;
    FormShow();
}

void TFrmLeiDiarias::FormShow() {
    protegido([&] { cad_.Abrir(); });
    recarregar(0);
}

void TFrmLeiDiarias::recarregar(int linha) {
    modelo_->recarregar();
    if (modelo_->rowCount() == 0) return;
    if (linha < 0) linha = std::max(0, modelo_->linhaAtual());
    linha = std::min(linha, modelo_->rowCount() - 1);
    modelo_->irPara(linha);
    const QSignalBlocker b(GridLeis->selectionModel());
    GridLeis->setCurrentIndex(modelo_->index(linha, std::max(0, GridLeis->currentIndex().column())));
}

void TFrmLeiDiarias::IncluirLinha() {
    protegido([&] { cad_.Incluir(); });
    recarregar(modelo_->rowCount());
    GridLeis->setFocus();
}

void TFrmLeiDiarias::BtnSalvarClick() {
    confirmarEditor(GridLeis, BtnSalvar);
    protegido([&] { cad_.Salvar(); });
    recarregar();
}

void TFrmLeiDiarias::BtnCancelarClick() {
    confirmarEditor(GridLeis, BtnCancelar);
    protegido([&] { cad_.Cancelar(); });
    recarregar(0);
}

void TFrmLeiDiarias::BtnSairClick() {
    confirmarEditor(GridLeis, BtnSair);
    bool livre = true;
    protegido([&] { livre = cad_.Cancelar(); });
    if (!livre) return;
    saindo_ = true;
    QDialog::reject();
}

void TFrmLeiDiarias::reject() { BtnSairClick(); }

void TFrmLeiDiarias::closeEvent(QCloseEvent* e) {
    if (!saindo_) {
        confirmarEditor(GridLeis, BtnSair);
        bool livre = true;
        protegido([&] { livre = cad_.Cancelar(); });
        if (!livre) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

bool TFrmLeiDiarias::eventFilter(QObject* obj, QEvent* e) {
    // Keys typed into a cell go to its editor, not here.
    if (obj == GridLeis && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const int linha = GridLeis->currentIndex().row();
        if (k == Qt::Key_Insert || (k == Qt::Key_Down && (modelo_->rowCount() == 0 || linha == modelo_->rowCount() - 1))) {
            IncluirLinha();
            return true;
        }
        if (k == Qt::Key_Delete && linha >= 0) {
            modelo_->irPara(linha);
            protegido([&] { cad_.ExcluirLinha(); });
            recarregar(linha);
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace voral::registers::ui
