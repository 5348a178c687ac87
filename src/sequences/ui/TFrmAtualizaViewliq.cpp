/*
 * Builds the sequence-update dialog: an entity combo, a reference month, a package choice and one
 * checkbox per registry family grouped by module, and hands each run to a TDmAtualiza engine
 * created in the constructor. The engine reports back through the Tela callbacks (lock label and
 * SQL memo) and reads a Parar flag that the "Parar" button and the close path set. caixas_ maps
 * object names to checkboxes and numeros_ maps checkboxes to family numbers; FamiliasMarcadas
 * reads the latter to tell the engine which families to run. FormShow runs once, on the first
 * show. While a run is in progress, closing or Escape only asks to stop, and a confirmed stop
 * closes the window after BtnOkClick returns.
 */
#include "sequences/ui/TFrmAtualizaViewliq.h"

#include "sequences/ui/TFrmMovimentosPPA.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/ui/TFrmAguarde.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace voral::sequences::ui {

namespace {

// The group boxes, in the window's order.
const std::vector<std::pair<ModuloFamilia, const char*>>& grupos() {
    // Static, so the list is built once; its order is the order of the group boxes in the
    // three-column grid: with every group non-empty, Obras (the fourth) lands at row 1, column 0.
    static const std::vector<std::pair<ModuloFamilia, const char*>> g = {
        {ModuloFamilia::Contabil, " MÓDULO CONTÁBIL "},
        {ModuloFamilia::Planejamento, " MÓDULO PLANEJAMENTO/ORÇAMENTO "},
        {ModuloFamilia::Tesouraria, " MÓDULO TESOURARIA "},
        {ModuloFamilia::Obras, " MÓDULO OBRAS "},
        {ModuloFamilia::Cadastros, " MÓDULO CADASTROS"},
        {ModuloFamilia::ControleInterno, " MÓDULO CONTROLE INTERNO "},
        {ModuloFamilia::Tributario, " MÓDULO TRIBUTÁRIO"},
    };
    return g;
}

// The name of each family's box, in the order the boxes appear inside their group. A family of
// the registry missing here still gets its box, after these, named by its number.
const std::vector<std::pair<int, const char*>>& nomesDasCaixas() {
    // The number is looked up with FamiliaPorNumero and a number with no registry family is
    // skipped; the name becomes the checkbox's objectName and its key in caixas_, which
    // pacoteMudou uses to find "CkDiario".
    static const std::vector<std::pair<int, const char*>> n = {
        {4, "CkLiquidacao"},       {3, "CkEmpenhosAN"},       {15, "CkPagamentos"},     {5, "CkLiquidacaoAN"},
        {16, "CkPagamentosAN"},    {9, "CkDiario"},           {17, "CkMovReal"},        {18, "CkDepRestitu"},
        {20, "CkTransfRepasse"},   {21, "CkAditConv"},        {26, "CkBaixaDivida"},    {27, "CkBaixaDividaEst"},
        {1, "CkViewliqQuant"},     {2, "CkViewliqQuantEst"},  {19, "CkDepRestituEst"},  {6, "CkDocFiscalEst"},
        {24, "CkIngAtuDivida"},    {25, "CkEstIngAtuDivida"}, {8, "CkIndicador"},       {7, "CkAcao"},
        {14, "CkAcao_NCorr"},      {28, "CkMovimentoProgr"},  {10, "CkDiario_Caixa"},   {11, "CkDiario_Banco"},
        {12, "CkDiario_BancoEst"}, {13, "CkDiario_CaixaEst"}, {32, "CkConciliacao"},    {22, "CkIntervencao"},
        {23, "CkAutoriz"},         {29, "CkConsComb"},        {30, "CkDiarioArrec"},    {31, "CkDiarioArrecEst"},
    };
    return n;
}

// fromStdString reads the std::string as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TFrmAtualizaViewliq::TFrmAtualizaViewliq(shell::TDM& dm, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), dm_(dm), msg_(mensagens) {
    setObjectName("TFrmAtualizaViewliq");
    setWindowTitle(QStringLiteral("ATUALIZAR SEQUÊNCIAS POR ORDEM CRONOLÓGICA (SIM-AM)"));
    // The engine gets the connection, the message port and the exercise of the CADCLI row; it
    // lives as long as the window, owned by engine_.
    engine_ = std::make_unique<TDmAtualiza>(dm.Conexao(), mensagens, dm.CadCli().Exercicio());

    auto* raiz = new QVBoxLayout(this);
    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName("PageGeral");
    raiz->addWidget(PageGeral);
    auto* tsAtualizar = new QWidget;
    tsAtualizar->setObjectName("TsAtualizar");
    PageGeral->addTab(tsAtualizar, QStringLiteral("Atualizar"));
    auto* tsMemo = new QWidget;
    tsMemo->setObjectName("TsMemo");
    PageGeral->addTab(tsMemo, QStringLiteral("SQL"));
    Memo = new QPlainTextEdit(tsMemo);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    (new QVBoxLayout(tsMemo))->addWidget(Memo);

    auto* lay = new QVBoxLayout(tsAtualizar);
    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Entidade")), 0, 0);
    cbent = new QComboBox;
    cbent->setObjectName("cbent");
    topo->addWidget(cbent, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Mês de Referência")), 1, 0);
    CbMes = new QComboBox;
    CbMes->setObjectName("CbMes");
    // Item i is month i + 1; pacoteMudou relies on index 0 being January and 11 December, and
    // BtnOkClick passes both the text and the index to the engine.
    for (const char* m : {"01 - Janeiro ", "02 - Fevereiro", "03 - Março ", "04 - Abril", "05 - Maio ", "06 - Junho",
                          "07 - Julho ", "08 -  Agosto", "09 - Setembro ", "10 - Outubro ", "11 - Novembro ",
                          "12 - Dezembro"})
        CbMes->addItem(QString::fromUtf8(m));
    topo->addWidget(CbMes, 1, 1);
    LblTravaDiario = new QLabel;
    LblTravaDiario->setObjectName("LblTravaDiario");
    topo->addWidget(LblTravaDiario, 0, 2);
    lay->addLayout(topo);

    auto* remessa = new QGroupBox(QStringLiteral("Selecione a Remessa para Atualização de Sequências"));
    auto* rl = new QHBoxLayout(remessa);
    CkMensal = new QRadioButton(QStringLiteral("Remessa Mensal"));
    CkMensal->setObjectName("CkMensal");
    CkAbertura = new QRadioButton(QStringLiteral("Abertura de Exercício"));
    CkAbertura->setObjectName("CkAbertura");
    CkEncerramento = new QRadioButton(QStringLiteral("Encerramento de Exercício"));
    CkEncerramento->setObjectName("CkEncerramento");
    for (auto* r : {CkMensal, CkAbertura, CkEncerramento})
        rl->addWidget(r);
    CkMensal->setChecked(true);
    lay->addWidget(remessa);
    CkTodos = new QCheckBox(QStringLiteral("Todos"));
    CkTodos->setObjectName("CkTodos");
    lay->addWidget(CkTodos);

    // One box per family of the registry, in its module's group.
    auto* grade = new QGridLayout;
    int col = 0, lin = 0;
    // For each module, first the named families in nomesDasCaixas order, then any registry family
    // of that module not named there, called CkFamilia plus its number (family 40 becomes
    // "CkFamilia40").
    for (const auto& [modulo, titulo] : grupos()) {
        std::vector<std::pair<const Familia*, QString>> doGrupo;
        for (const auto& [numero, nome] : nomesDasCaixas()) {
            const Familia* f = FamiliaPorNumero(numero);
            if (f && f->modulo == modulo) doGrupo.emplace_back(f, QString::fromUtf8(nome));
        }
        for (const auto& f : Familias())
            if (f.modulo == modulo &&
                std::none_of(nomesDasCaixas().begin(), nomesDasCaixas().end(),
                             [&](const auto& n) { return n.first == f.numero; }))
                doGrupo.emplace_back(&f, QStringLiteral("CkFamilia%1").arg(f.numero));
        // A module with no family gets no box and takes no grid cell, so the later groups move up
        // one cell.
        if (doGrupo.empty()) continue;
        auto* box = new QGroupBox(QString::fromUtf8(titulo));
        auto* bl = new QVBoxLayout(box);
        for (const auto& [f, nome] : doGrupo) {
            auto* ck = new QCheckBox(QString::fromUtf8(f->legenda));
            ck->setObjectName(nome);
            if (!f->disponivel()) {
                ck->setEnabled(false);
                ck->setToolTip(QString::fromUtf8(kMsgNaoDisponivel));
            }
            caixas_.insert(nome, ck);
            numeros_.insert(ck, f->numero);
            bl->addWidget(ck);
        }
        bl->addStretch(1); // the boxes stay together at the top of a taller group
        grade->addWidget(box, lin, col);
        // Three groups per row: after the third, col goes back to 0 and lin to 1.
        if (++col == 3) {
            col = 0;
            ++lin;
        }
    }
    // The family boxes scroll, so that "Executar" and "Sair" stay reachable on a laptop screen.
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName("RolagemFamilias");
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* familias = new QWidget;
    familias->setLayout(grade);
    rolagem->setWidget(familias);
    lay->addWidget(rolagem, 1);

    auto* botoes = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&Executar"));
    BtnOk->setObjectName("BtnOk");
    BtnCancel = new QPushButton(QStringLiteral("Sair"));
    BtnCancel->setObjectName("BtnCancel");
    BtnAjuda = new QPushButton(QStringLiteral("Ajuda"));
    BtnAjuda->setObjectName("BtnAjuda");
    BtnAjuda->setAutoDefault(false);
    BtnAjuda->hide();
    botoes->addWidget(BtnAjuda);
    BtnLimpar = new QPushButton(QStringLiteral("Limpar"));
    BtnLimpar->setObjectName("BtnLimpar");
    BtnLimpar->setAutoDefault(false);
    botoes->addWidget(BtnLimpar);
    // The help and the planning movements' window: hidden, shown and hidden again by Ctrl+F10.
    BtnMovPPA = new QPushButton(QStringLiteral("Mov. PPA"));
    BtnMovPPA->setObjectName("BtnMovPPA");
    BtnMovPPA->setAutoDefault(false);
    BtnMovPPA->hide();
    botoes->addWidget(BtnMovPPA);
    botoes->addStretch();
    BtnParar = new QPushButton(QStringLiteral("&Parar"));
    BtnParar->setObjectName("BtnParar");
    BtnParar->setAutoDefault(false);
    // Enabled only while BtnOkClick runs; its Fim guard disables it again on the way out.
    BtnParar->setEnabled(false);
    BtnParar->setToolTip(QStringLiteral("Interrompe a atualização: a família em andamento é desfeita."));
    botoes->addWidget(BtnParar);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    lay->addLayout(botoes);

    // The screen record and the callbacks the engine works through.
    TDmAtualiza& e = *engine_;
    e.Tela.lbTravaDiario = [this](const std::string& t) { LblTravaDiario->setText(q(t)); };
    e.Tela.memoLimpar = [this] { Memo->clear(); };
    e.Tela.memoAdd = [this](const std::string& t) { Memo->appendPlainText(q(t)); };
    e.Aguarde = shell::ui::criarAguarde(this);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(BtnParar, &QPushButton::clicked, this, [this] {
        // A click outside a run does nothing, so this button cannot leave Parar set for the next
        // run.
        if (executando_) engine_->Parar = true;
    });
    connect(BtnMovPPA, &QPushButton::clicked, this, [this] { BtnMovPPAClick(); });
    // Unchecks every family, so that a new choice starts from nothing.
    connect(BtnLimpar, &QPushButton::clicked, this, [this] {
        CkTodos->setChecked(false);
        MARCAR_CHECK("");
    });
    // The window sees the keys before its controls do.
    qApp->installEventFilter(this);
    connect(BtnAjuda, &QPushButton::clicked, this, [this] {
        const auto linhas = engine_->_Ajuda();
        msg_.showMessage(linhas.at(1), shell::DialogType::Information, linhas.at(0));
    });
    connect(cbent, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { engine_->_PREENCHE_TRAVA(t.left(3).toStdString()); });
    connect(CkTodos, &QCheckBox::clicked, this, [this](bool c) { MARCAR_CHECK(c ? "MARCAR" : ""); });
    for (auto* r : {CkMensal, CkAbertura, CkEncerramento})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button turned off and for the one turned on; only the one
            // turned on reacts, so pacoteMudou runs once per change.
            if (on) pacoteMudou();
        });
}

TFrmAtualizaViewliq::~TFrmAtualizaViewliq() { qApp->removeEventFilter(this); }

bool TFrmAtualizaViewliq::eventFilter(QObject* alvo, QEvent* e) {
    // Only key presses aimed at this dialog or one of its descendants count; other windows' keys
    // pass through untouched.
    if (e->type() == QEvent::KeyPress && alvo->isWidgetType() &&
        (alvo == this || isAncestorOf(static_cast<QWidget*>(alvo)))) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ControlModifier)) {
            const bool mostrar = !BtnMovPPA->isVisible();
            BtnMovPPA->setVisible(mostrar);
            BtnAjuda->setVisible(mostrar);
            // Returning true consumes the key so the focused control never sees Ctrl+F10; BtnAjuda
            // follows BtnMovPPA's visibility, so both toggle together.
            return true;
        }
    }
    return QDialog::eventFilter(alvo, e);
}

void TFrmAtualizaViewliq::BtnMovPPAClick() {
    // Modal and on the stack: exec blocks until the planning window closes and it is destroyed on
    // return.
    TFrmMovimentosPPA janela(dm_.Conexao(), msg_, this);
    janela.exec();
}

void TFrmAtualizaViewliq::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent fires on every show; mostrado_ limits FormShow to the first.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFrmAtualizaViewliq::FormShow() {
    // With the tab bar hidden only "Atualizar" is reachable, unless diagnostic mode shows it again
    // below.
    PageGeral->tabBar()->hide();
    cbent->clear();
    // The entities in order, up to the first one without the court's code.
    for (const auto& ent : shell::Entidades(dm_.Conexao()).todas()) {
        // An entity without idPessoa ends the fill: later entities are not listed and the rest of
        // FormShow (diagnostic check, apportionment check) does not run either.
        if (ent.idPessoa.empty()) {
            msg_.showMessage(shell::mensagemSemCodigoTce(ent), shell::DialogType::Warning, "");
            return;
        }
        cbent->addItem(q(ent.rotulo()));
    }
    if (cbent->count() > 0) {
        cbent->setCurrentIndex(0);
        // Refreshes the lock label for the first entity directly, whatever signals the fill
        // emitted.
        engine_->_PREENCHE_TRAVA(cbent->currentText().left(3).toStdString());
    }
    const QString local = QCoreApplication::applicationDirPath() + "/tce_debug.config";
    // Diagnostic mode when the file exists beside the executable or at the fixed path.
    diagnostico_ = QFile::exists(local) || QFile::exists(QStringLiteral("C:\\QUENTARA\\KOVA_8\\tce_debug.config"));
    if (diagnostico_) PageGeral->tabBar()->show();
    PageGeral->setCurrentIndex(0);
    const auto linhas = engine_->_VERIFICA_RATEIO_PAGAMENTO_DESCONTO();
    if (!linhas.empty()) {
        std::string texto;
        for (std::size_t i = 1; i < linhas.size(); ++i)
            texto += linhas[i] + "\n";
        msg_.showMessage(texto, shell::DialogType::Error, linhas[0]);
    }
}

void TFrmAtualizaViewliq::pacoteMudou() {
    const bool mensal = CkMensal->isChecked();
    if (!mensal) {
        CbMes->setCurrentIndex(CkAbertura->isChecked() ? 0 : 11);
        CkTodos->setChecked(false);
        caixas_.value("CkDiario")->setChecked(true);
    }
    CbMes->setEnabled(mensal);
    CkTodos->setEnabled(mensal);
}

void TFrmAtualizaViewliq::MARCAR_CHECK(const QString& tipo) {
    // Any text other than "MARCAR" unchecks; BtnLimpar passes "".
    const bool marcar = tipo == "MARCAR";
    // Disabled boxes keep their state.
    for (auto* ck : caixas_)
        if (ck->isEnabled()) ck->setChecked(marcar);
    CkTodos->setChecked(marcar);
}

bool TFrmAtualizaViewliq::VerificaOpcoes() const { return !FamiliasMarcadas().empty(); }

std::set<int> TFrmAtualizaViewliq::FamiliasMarcadas() const {
    // Only boxes both enabled and checked count; the set keeps the numbers sorted and unique.
    std::set<int> r;
    for (auto it = numeros_.begin(); it != numeros_.end(); ++it)
        if (it.key()->isEnabled() && it.key()->isChecked()) r.insert(it.value());
    return r;
}

void TFrmAtualizaViewliq::BtnOkClick() {
    // A second click arriving while a run is in progress is ignored.
    if (executando_) return;
    executando_ = true;
    BtnOk->setEnabled(false);
    BtnParar->setEnabled(true);
    // Fim's destructor runs on every exit from BtnOkClick, an exception included, restoring
    // executando_ and the buttons.
    struct Fim {
        TFrmAtualizaViewliq* w;
        ~Fim() {
            w->executando_ = false;
            w->BtnOk->setEnabled(true);
            w->BtnParar->setEnabled(false);
        }
    } fim{this};
    // Runs synchronously: the engine gets month text, entity text, the closing and opening flags,
    // the month index (0 to 11) and the checked families.
    engine_->_Confirmar(CbMes->currentText().toStdString(), cbent->currentText().toStdString(),
                        CkEncerramento->isChecked(), CkAbertura->isChecked(), CbMes->currentIndex(),
                        FamiliasMarcadas());
    // A stop confirmed during the run set fecharAoTerminar_; executando_ is cleared first so that
    // reject goes straight to QDialog::reject instead of asking again.
    if (fecharAoTerminar_) {
        fecharAoTerminar_ = false;
        executando_ = false;
        QDialog::reject();
    }
}

bool TFrmAtualizaViewliq::pedirParada() {
    // The window never goes away under a run: the user is asked, and a stopped run closes it
    // once the family in progress is rolled back.
    if (fecharAoTerminar_ || engine_->Parar) return false;
    if (msg_.ask(kMsgInterromperAtualizacao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "Atenção") == shell::Button::Yes) {
        // The engine reads Parar, rolls back the family in progress and returns; BtnOkClick then
        // closes the window.
        fecharAoTerminar_ = true;
        engine_->Parar = true;
    }
    return false;
}

void TFrmAtualizaViewliq::closeEvent(QCloseEvent* e) {
    if (executando_) {
        // ignore keeps the window open; only a confirmed stop closes it, after the run.
        e->ignore();
        pedirParada();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmAtualizaViewliq::reject() {
    // Escape and "Sair" both arrive here, and during a run take the same path as the title bar's
    // close.
    if (executando_) {
        pedirParada();
        return;
    }
    QDialog::reject();
}

void registrarAtualizaViewliq(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg) {
    // The factory captures dm and msg by reference, so both must outlive every window it creates.
    janela.registrarJanela(QStringLiteral("SbAtualizaViewliq"),
                           [&dm, &msg](QWidget* pai) -> QWidget* { return new TFrmAtualizaViewliq(dm, msg, pai); });
}

} // namespace voral::sequences::ui
