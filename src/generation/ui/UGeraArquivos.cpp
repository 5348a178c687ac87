/*
 * Runs the monthly file generation for one entity and month: the user picks a folder, entity,
 * month, package and files, starts the run, and sees each file's status and the month's ledger of
 * generated remittances. The constructor wires the RemessaMensal engine's callbacks for progress,
 * event pumping, SQL echo and pre-run hooks, then builds three pages; the first show loads
 * settings and entities and applies the monthly package. Checkbox clicks write to selecao_, and
 * mostrarCaixas redraws every box from it. BtnOkClick runs the engine synchronously; executando_
 * blocks closing, sorting and re-entry, and cancelling sets PararProgresso, which the engine sees
 * during its event pumping.
 */
#include "generation/ui/UGeraArquivos.h"

#include "biddings/ui/TFrmLicitacaoEnvioMes.h"

#include "platform/Platform.h"
#include "sequences/UTrava.h"
#include "shell/AppException.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/Caminhos.h"
#include "shell/Funcoes.h"
#include "shell/TrataErros.h"
#include "shell/ui/DatasetModel.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/QtMessagePort.h"
#include "shell/ui/TFrmAguarde.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "shell/ui/TfrmAppException.h"
#include "validation/BaseDados_TCE.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace voral::generation::ui {

namespace {

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Unpacks a colour stored with red in the low byte, green in the next and blue in bits 16 to 23;
// for example 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor corDelphi(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Gives a widget a solid window-colour background; the search repaints every box on each
// keystroke, so the early return skips boxes that already show the wanted colour.
void pintarFundo(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    if (p.color(QPalette::Window) == cor && w->autoFillBackground()) return;
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Caption text compared without accents and case (the search).
QString normalizar(const QString& s) { return qs(shell::TIRA_ACENTO(s.toStdString())).toUpper(); }

// The result list: the status column is drawn as an image, never as a number.
class ModeloResultado : public shell::ui::DatasetModel {
public:
    using DatasetModel::DatasetModel;

    // Only the STATUS column is reworked; every other column and invalid indexes keep the
    // dataset's own data.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || campoDaColuna(index.column()) != "STATUS") return DatasetModel::data(index, role);
        const QString texto = DatasetModel::data(index, Qt::DisplayRole).toString();
        // An empty status cell yields nothing in any role, so the row shows neither image nor
        // tooltip.
        if (texto.isEmpty()) return {};
        // A cell that is not a number reads as 0 here.
        const int status = texto.toInt();
        switch (role) {
        case Qt::DecorationRole: {
            // Only the four final states have an image in the grid.
            if (status != STATUS_GERADO && status != STATUS_COM_ERRO && status != STATUS_SEM_REGISTROS &&
                status != STATUS_NAO_GERADO)
                return {};
            return imagemStatus(status);
        }
        // STATUS_PARADO gets its own fixed tooltip text; every other status takes its caption from
        // legendaStatus.
        case Qt::ToolTipRole: {
            if (status == STATUS_PARADO) return QStringLiteral("Parado");
            return qs(legendaStatus(status));
        }
        // The raw number stays reachable through Qt::UserRole even though it is never displayed.
        case Qt::UserRole: return status;
        // Qt::DisplayRole lands here, which is why the number itself never appears in the status
        // column.
        default: return {};
        }
    }
};

} // namespace

// Built once on first call and shared. Its order matters: CbMes index 0 is January and 11 is
// December, which travarMesETipo relies on, and callers take the month code from the first two
// characters, so "03 - Março " yields "03".
const QStringList& itensMes() {
    static const QStringList itens = {
        QStringLiteral("01 - Janeiro "),  QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março "),
        QStringLiteral("04 - Abril"),     QStringLiteral("05 - Maio "),     QStringLiteral("06 - Junho"),
        QStringLiteral("07 - Julho "),    QStringLiteral("08 -  Agosto"),   QStringLiteral("09 - Setembro "),
        QStringLiteral("10 - Outubro "),  QStringLiteral("11 - Novembro "), QStringLiteral("12 - Dezembro"),
    };
    return itens;
}

// Draws the 16×16 status icon shared by the grid and the legend: a filled circle in the status
// colour with a white glyph on it; statuses without a colour here, such as STATUS_PARADO, return a
// null pixmap.
QPixmap imagemStatus(int status) {
    QColor cor;
    switch (status) {
    case STATUS_GERADO: cor = QColor(46, 150, 70); break;
    case STATUS_COM_ERRO: cor = QColor(200, 45, 40); break;
    case STATUS_PREENCHENDO: cor = QColor(230, 160, 20); break;
    case STATUS_SEM_REGISTROS: cor = QColor(90, 130, 190); break;
    case STATUS_NAO_GERADO: cor = QColor(140, 140, 140); break;
    default: return {};
    }
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is the fill colour at 1/1.3 of its brightness, so each circle keeps a slightly
    // darker rim.
    p.setPen(cor.darker(130));
    p.setBrush(cor);
    // The 13-pixel circle starts at 1.5 so the antialiased one-pixel outline stays inside the
    // 16-pixel square.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // Round caps matter for the dots: a zero-length drawPoint with this 2-pixel pen paints a small
    // round dot.
    QPen traco(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(traco);
    p.setBrush(Qt::NoBrush);
    switch (status) {
    case STATUS_GERADO: { // a tick
        QPainterPath v;
        v.moveTo(4.5, 8.5);
        v.lineTo(7, 11);
        v.lineTo(11.5, 5.5);
        p.drawPath(v);
        break;
    }
    case STATUS_COM_ERRO: // an exclamation mark
        p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
        p.drawPoint(QPointF(8, 11.5));
        break;
    case STATUS_PREENCHENDO: // three dots: still being written
        p.drawPoint(QPointF(5, 8));
        p.drawPoint(QPointF(8, 8));
        p.drawPoint(QPointF(11, 8));
        break;
    case STATUS_SEM_REGISTROS: // a dash: nothing in it
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    case STATUS_NAO_GERADO: // a cross
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    default: break;
    }
    return px;
}

// The engine's log port, with a pause for the screen at the start of each module run, so that
// a cancel click lands between modules even when a module writes nothing.
class TFrmGeraArquivos::LogJanela : public PortaLogErros {
public:
    // Every call except the module-boundary hook is forwarded unchanged to the wrapped LogGeracao
    // built over dmTce.
    explicit LogJanela(validation::TDM_TCE& dmTce) : base_(dmTce) {}
    void registrar(const std::string& arquivo, const std::string& descricao, int linha, const std::string& resolver) override {
        base_.registrar(arquivo, descricao, linha, resolver);
    }
    void limpar() override {
        base_.limpar();
        // The base log is cleared first, then the hook runs only if one was installed; an empty
        // function is skipped.
        if (entreModulos) entreModulos();
    }
    void salvar(const std::string& codigoModulo) override { base_.salvar(codigoModulo); }

    // Installed by the window's constructor; left empty, the log behaves exactly like LogGeracao.
    std::function<void()> entreModulos;

private:
    LogGeracao base_;
};

// ---- Construction --------------------------------------------------------------------------

TFrmGeraArquivos::TFrmGeraArquivos(shell::TDM& dm, validation::TDM_TCE& dmTce, shell::MessagePort& mensagens,
                                   QWidget* parent)
    : QDialog(parent), dm_(dm), dmTce_(dmTce), msg_(mensagens) {
    // FormCreate: the window's own engine, its progress, its memo and the result grid.
    log_ = std::make_unique<LogJanela>(dmTce_);
    // Pumping events here lets a cancel or close click be handled between modules while the run is
    // still on the call stack.
    log_->entreModulos = [] { QCoreApplication::processEvents(); };
    // The engine is handed *log_, so the log is created before it.
    remessa_ = std::make_unique<RemessaMensal>(dm_, *log_, msg_);
    // aguarde_ drives the progress window with the same four arguments as the engine's Aguarde
    // callback.
    aguarde_ = shell::ui::criarAguarde(this);

    // The engine's progress goes through _Aguarde so that the result grid is also reloaded
    // whenever a file starts or ends.
    TDmGerar& g = remessa_->Gerar();
    g.Aguarde = [this](const std::string& op, const std::string& m, long total, const std::string& m2) {
        _Aguarde(op, m, total, m2);
    };
    // The engine's own event pump; clicks on Cancelar are processed here during the run.
    g.ProcessarMensagens = [] { QCoreApplication::processEvents(); };
    // Each line the engine echoes goes to the SQL page's memo, which the user can only reach in
    // debug mode.
    g.Memo = [this](const std::string& linha) { MemoSQL->appendPlainText(qs(linha)); };

    remessa_->AntesDaExecucao = [this](TDmGerar& gg) {
        // The generators search the law register in this order.
        if (dmTce_.MEXER.empty()) dmTce_.MEXER = gg.Parametros().MEXER;
        // The law register is opened and indexed again before each run, on the TDM_TCE shared with
        // other windows.
        dmTce_.AbrirLeiAto();
        dmTce_.CdsLeiAto().setIndexFields("KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    };
    // The daily lock of sequences is delegated to sequences::TRAVA_DIARIO_ENTIDADE with the run's
    // transaction and parameters.
    remessa_->TRAVA_DIARIO_ENTIDADE = [this](TDmGerar& gg) {
        sequences::TRAVA_DIARIO_ENTIDADE(gg.Transacao(), msg_, gg.Parametros().IDPESSOA, gg.Parametros()._CbMes,
                                         gg.Parametros()._CbMes_Index, gg.Parametros().MEXER);
    };

    // The folder chooser and the file opener are held as replaceable functions; their callers
    // check them for empty before use.
    escolherPasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta onde os arquivos serão salvos"),
                                                 EdPasta->text());
    };

    // With no program configured the file goes to the system's default handler; otherwise the
    // program is started detached with the file as its only argument. Either way the result
    // reports whether it could be launched.
    abrirArquivo = [](const QString& programa, const QString& arquivo) {
        if (programa.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
        return QProcess::startDetached(programa, {arquivo});
    };

    // The pages are built last because the result grid's model is built over the engine's
    // CdsArquivos dataset.
    montarTela();
}

// "DESTRUIR" is the same operation the run sends when it ends, so an open progress window is
// closed.
TFrmGeraArquivos::~TFrmGeraArquivos() {
    // The progress window belongs to the run, never outlives the window.
    if (aguarde_) aguarde_("DESTRUIR", "", 0, "");
    // The grid of results shows the remittance's dataset: it goes first.
    shell::ui::desmontarFilhos(*this);
}

// The tab bar is hidden, so the pages are switched only by the buttons; FormShow shows it again in
// debug mode.
void TFrmGeraArquivos::montarTela() {
    setObjectName(QStringLiteral("FrmGeraArquivos"));
    setWindowTitle(QStringLiteral("Gerador de Arquivos SIM-AM"));
    resize(980, 680);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TsGerador = montarPaginaGerador();
    TsSelecao = montarPaginaSelecao();
    TsSQL = montarPaginaSql();
    PageControl->addTab(TsGerador, QStringLiteral("Gerador de Arquivos SIM-AM"));
    PageControl->addTab(TsSelecao, QStringLiteral("Sel. Arquivos"));
    PageControl->addTab(TsSQL, QStringLiteral("SQL"));
    PageControl->tabBar()->setVisible(false);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(PageControl);
}

// Builds the main page. Every input sits inside PnSelecao, so habilitar can switch the whole
// selection off during a run while the legend's Cancelar button and the grids outside it stay
// usable.
QWidget* TFrmGeraArquivos::montarPaginaGerador() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TsGerador"));
    auto* lp = new QVBoxLayout(pagina);

    auto* titulo = new QLabel(QStringLiteral("SIM-AM - MOVIMENTO MENSAL"), pagina);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont ft = titulo->font();
    ft.setBold(true);
    // The title is 1.4 times the default point size; for example 9 pt becomes 12.6 pt.
    ft.setPointSizeF(ft.pointSizeF() * 1.4);
    titulo->setFont(ft);
    titulo->setAlignment(Qt::AlignCenter);
    lp->addWidget(titulo);

    PnSelecao = new QWidget(pagina);
    PnSelecao->setObjectName(QStringLiteral("PnSelecao"));
    auto* ls = new QGridLayout(PnSelecao);
    ls->setContentsMargins(0, 0, 0, 0);

    // Folder.
    auto* lblPasta = new QLabel(QStringLiteral("Pasta onde os arquivos serão salvos"), PnSelecao);
    EdPasta = new QLineEdit(PnSelecao);
    EdPasta->setObjectName(QStringLiteral("EdPasta"));
    RzBitBtn1 = new QPushButton(QStringLiteral("..."), PnSelecao);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setToolTip(QStringLiteral("Escolher a pasta"));
    CkPastas = new QCheckBox(QStringLiteral("Pastas Automáticas?"), PnSelecao);
    CkPastas->setObjectName(QStringLiteral("CkPastas"));
    // Checked by default; LOADPARAMS later applies the saved choice.
    CkPastas->setChecked(true);
    auto* linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(EdPasta, 1);
    linhaPasta->addWidget(RzBitBtn1);
    linhaPasta->addWidget(CkPastas);
    ls->addWidget(lblPasta, 0, 0, 1, 3);
    ls->addLayout(linhaPasta, 1, 0, 1, 3);

    // Entity, month and package list.
    cbent = new QComboBox(PnSelecao);
    cbent->setObjectName(QStringLiteral("cbent"));
    cbent->setMinimumWidth(320);
    // The entity's whole name shows ("São Jorge D'Oeste", not "D'Oes").
    cbent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CbMes = new QComboBox(PnSelecao);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    // The month is read back by index and by its two-digit prefix, never by the rest of the text.
    CbMes->addItems(itensMes());
    CbTipo = new QComboBox(PnSelecao);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    // Index 1 means the bidding resend; CbTipoChange and pacoteAtual both test that index.
    CbTipo->addItems({QStringLiteral("ENVIO NORMAL"), QStringLiteral("REENVIO DE LICITAÇÃO")});
    ls->addWidget(new QLabel(QStringLiteral("Entidade"), PnSelecao), 2, 0);
    ls->addWidget(new QLabel(QStringLiteral("Mês de Referência"), PnSelecao), 2, 1);
    ls->addWidget(new QLabel(QStringLiteral("Tipo de Pacote Mensal"), PnSelecao), 2, 2);
    ls->addWidget(cbent, 3, 0);
    ls->setColumnStretch(0, 1);
    ls->addWidget(CbMes, 3, 1);
    ls->addWidget(CbTipo, 3, 2);

    PnLicitacao = new QWidget(PnSelecao);
    PnLicitacao->setObjectName(QStringLiteral("PnLicitacao"));
    auto* ll = new QHBoxLayout(PnLicitacao);
    ll->setContentsMargins(0, 0, 0, 0);
    btnLicitacao = new QPushButton(QStringLiteral("&Licitações"), PnLicitacao);
    btnLicitacao->setObjectName(QStringLiteral("btnLicitacao"));
    btnLicitacao->setToolTip(QStringLiteral("Informe o mês em que cada licitação deve ser enviada novamente."));
    ll->addStretch(1);
    ll->addWidget(btnLicitacao);
    // Shown only while CbTipo is on the resend, by CbTipoChange.
    PnLicitacao->setVisible(false);
    // Placed in grid row 4, column 2, below the package-type combo it belongs to.
    ls->addWidget(PnLicitacao, 4, 2);

    // Package.
    auto* gbRemessa = new QGroupBox(QStringLiteral("Selecione a Remessa de Envio"), PnSelecao);
    gbRemessa->setObjectName(QStringLiteral("GbRemessa"));
    auto* lr = new QHBoxLayout(gbRemessa);
    CkMensal = new QRadioButton(QStringLiteral("Remessa Mensal"), gbRemessa);
    CkMensal->setObjectName(QStringLiteral("CkMensal"));
    // Checked before any connect is made, so no package handler runs while the page is built.
    CkMensal->setChecked(true);
    CkAbertura = new QRadioButton(QStringLiteral("Abertura de Exercício"), gbRemessa);
    CkAbertura->setObjectName(QStringLiteral("CkAbertura"));
    CkEncerramento = new QRadioButton(QStringLiteral("Encerramento de Exercício"), gbRemessa);
    CkEncerramento->setObjectName(QStringLiteral("CkEncerramento"));
    lr->addWidget(CkMensal);
    lr->addWidget(CkAbertura);
    lr->addWidget(CkEncerramento);
    ls->addWidget(gbRemessa, 5, 0, 1, 3);

    // Buttons and legend.
    RzBitBtn2 = new QPushButton(QStringLiteral("Selecionar Arquivos"), PnSelecao);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    BtnLimpar = new QPushButton(QStringLiteral("Limpar Selec."), PnSelecao);
    BtnLimpar->setObjectName(QStringLiteral("BtnLimpar"));
    BtnOk = new QPushButton(QStringLiteral("&Gerar Arquivos"), PnSelecao);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Default button: Enter in the dialog starts the generation.
    BtnOk->setDefault(true);
    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addWidget(RzBitBtn2);
    linhaBotoes->addWidget(BtnLimpar);
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(BtnOk);
    ls->addLayout(linhaBotoes, 6, 0, 1, 3);
    lp->addWidget(PnSelecao);

    auto* legenda = new QWidget(pagina);
    legenda->setObjectName(QStringLiteral("PnLegenda"));
    auto* lg = new QHBoxLayout(legenda);
    lg->setContentsMargins(0, 0, 0, 0);
    // One icon and caption per final or in-progress status, named by the status number, for
    // example "ImgStatus3" for a status worth 3.
    for (int status : {STATUS_GERADO, STATUS_COM_ERRO, STATUS_PREENCHENDO, STATUS_SEM_REGISTROS, STATUS_NAO_GERADO}) {
        auto* img = new QLabel(legenda);
        img->setObjectName(QStringLiteral("ImgStatus%1").arg(status));
        img->setPixmap(imagemStatus(status));
        auto* txt = new QLabel(qs(legendaStatus(status)), legenda);
        txt->setObjectName(QStringLiteral("LblStatus%1").arg(status));
        lg->addWidget(img);
        lg->addWidget(txt);
        lg->addSpacing(12);
    }
    lg->addStretch(1);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), pagina);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    lg->addWidget(BtnCancel);
    lp->addWidget(legenda);

    // Result grid.
    GridArquivos = new QTableView(pagina);
    // The model reads the engine's file dataset directly; each column entry gives field, caption,
    // a flag and a width in pixels.
    GridArquivos->setObjectName(QStringLiteral("GridArquivos"));
    modelo_ = new ModeloResultado(remessa_->Gerar().CdsArquivos,
                                  {{"STATUS", QStringLiteral("Status"), false, 50},
                                   {"ARQUIVO", QStringLiteral("Arquivo"), false, 330},
                                   {"TIPO", QStringLiteral("Tipo de Arquivo"), false, 160},
                                   {"LINHAS", QStringLiteral("Linhas"), false, 80},
                                   {"DATA", QStringLiteral("Data"), false, 100},
                                   {"TAMANHO", QStringLiteral("Tamanho"), false, 80}},
                                  GridArquivos);
    GridArquivos->setModel(modelo_);
    GridArquivos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridArquivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridArquivos->verticalHeader()->setVisible(false);
    GridArquivos->horizontalHeader()->setSectionsClickable(true);
    // The widths come from the same column list, so reordering that list moves the widths along
    // with the columns.
    for (int i = 0; i < static_cast<int>(modelo_->colunas().size()); ++i)
        GridArquivos->setColumnWidth(i, modelo_->colunas()[static_cast<std::size_t>(i)].largura);
    // The size column exists in the model but is never shown.
    GridArquivos->setColumnHidden(modelo_->colunaDoCampo("TAMANHO"), true);
    // The file names take what the window gains when it grows.
    GridArquivos->horizontalHeader()->setSectionResizeMode(modelo_->colunaDoCampo("ARQUIVO"), QHeaderView::Stretch);
    lp->addWidget(GridArquivos, 1);

    // The ledger of the month: what was generated, by whom, and whether the court received it.
    auto* grupoHistorico = new QGroupBox(QStringLiteral("Remessas geradas deste mês"), pagina);
    // The ledger's columns are filled by atualizarHistorico in this order, and
    // BtnConfirmarEntregaClick reads number, package and situation back from columns 0, 1 and 2,
    // so the three must change together.
    grupoHistorico->setObjectName(QStringLiteral("GbHistorico"));
    auto* lh = new QHBoxLayout(grupoHistorico);
    GridHistorico = new QTableWidget(0, 7, grupoHistorico);
    GridHistorico->setObjectName(QStringLiteral("GridHistorico"));
    GridHistorico->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Pacote"), QStringLiteral("Situação"),
                                              QStringLiteral("Gerada em"), QStringLiteral("Estação / usuário"),
                                              QStringLiteral("Arquivos"), QStringLiteral("Arquivo para envio")});
    GridHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridHistorico->setSelectionMode(QAbstractItemView::SingleSelection);
    GridHistorico->verticalHeader()->hide();
    GridHistorico->horizontalHeader()->setStretchLastSection(true);
    // Capped at 120 pixels so the result grid keeps the spare height.
    GridHistorico->setMaximumHeight(120);
    lh->addWidget(GridHistorico, 1);
    BtnConfirmarEntrega = new QPushButton(QStringLiteral("Confirmar entrega\nao TCE"), grupoHistorico);
    BtnConfirmarEntrega->setObjectName(QStringLiteral("BtnConfirmarEntrega"));
    BtnConfirmarEntrega->setToolTip(QStringLiteral(
        "Registra que o TCE recebeu a remessa escolhida. Antes disso, gerar o mês de novo reenvia também o que "
        "ela marcou como enviado."));
    lh->addWidget(BtnConfirmarEntrega, 0, Qt::AlignTop);
    lp->addWidget(grupoHistorico);
    // The ledger's confirm button is connected here; all other signals of the page are connected
    // below.
    connect(BtnConfirmarEntrega, &QPushButton::clicked, this, [this] { BtnConfirmarEntregaClick(); });

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(CkPastas, &QCheckBox::clicked, this, [this] { ckPastasClick(); });
    // currentIndexChanged also fires on programmatic changes, which is why FormShow and
    // travarMesETipo block these combos while they set them.
    connect(cbent, &QComboBox::currentIndexChanged, this, [this] { cbentChange(); });
    connect(CbMes, &QComboBox::currentIndexChanged, this, [this] { CbMesChange(); });
    connect(CbTipo, &QComboBox::currentIndexChanged, this, [this] { CbTipoChange(); });
    connect(btnLicitacao, &QPushButton::clicked, this, [this] { btnLicitacaoClick(); });
    // toggled fires for the button being unchecked as well; only the newly checked one runs its
    // package handler, so each switch runs one handler.
    connect(CkMensal, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) CkMensalClick();
    });
    connect(CkAbertura, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) CkAberturaClick();
    });
    connect(CkEncerramento, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) CkEncerramentoClick();
    });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    // A double click passes only the row; the file name is read from the ARQUIVO column.
    connect(GridArquivos, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { GridArquivosDblClick(i.row()); });
    // Header clicks sort the grid, except while a run is writing it.
    connect(GridArquivos->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { GridArquivosTitleClick(coluna); });
    return pagina;
}

// Builds one tab per entry of paginasSelecao. Each tab lists the catalogue modules of that page in
// grupo order; each module has a bold box that marks its whole group, followed by its file boxes
// and boxes without files, sorted by box number.
QWidget* TFrmGeraArquivos::montarPaginaSelecao() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TsSelecao"));
    auto* lp = new QVBoxLayout(pagina);

    auto* titulo = new QLabel(QStringLiteral("Selecione os arquivos a serem gerados"), pagina);
    titulo->setObjectName(QStringLiteral("LblSelecione"));
    QFont ft = titulo->font();
    ft.setBold(true);
    titulo->setFont(ft);
    lp->addWidget(titulo);

    auto* topo = new QHBoxLayout;
    CkTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), pagina);
    CkTodos->setObjectName(QStringLiteral("CkTodos"));
    topo->addWidget(CkTodos);
    topo->addStretch(1);
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar Arquivos: "), pagina));
    EdPesquisa = new QLineEdit(pagina);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setMinimumWidth(220);
    topo->addWidget(EdPesquisa);
    LblPesquisa = new QLabel(QStringLiteral("0"), pagina);
    LblPesquisa->setObjectName(QStringLiteral("LblPesquisa"));
    LblPesquisa->setVisible(false);
    pintarFundo(LblPesquisa, corDelphi(kCorPesquisa));
    topo->addWidget(LblPesquisa);
    lp->addLayout(topo);

    PcSelecao = new QTabWidget(pagina);
    PcSelecao->setObjectName(QStringLiteral("PcSelecao"));
    const auto& paginas = paginasSelecao();
    const QColor normal = corDelphi(kCorNormal);

    // The boxes of each group: its files and the boxes that select no file, by box number.
    struct ItemCaixa {
        // caixa is the box number as text, arquivo the file it selects and descricao the caption
        // after it.
        std::string caixa, arquivo, descricao;
        // True for boxes that exist and take part in the selection but are never laid out.
        bool oculta;
    };
    for (int p = 0; p < static_cast<int>(paginas.size()); ++p) {
        auto* area = new QScrollArea(PcSelecao);
        area->setObjectName(QStringLiteral("TsSelecao%1").arg(p + 1));
        area->setWidgetResizable(true);
        auto* conteudo = new QWidget(area);
        pintarFundo(conteudo, normal);
        auto* lc = new QVBoxLayout(conteudo);
        std::vector<const ModuloCatalogo*> modulos;
        for (const auto& m : catalogo())
            if (m.pagina == p && m.grupo != 0) modulos.push_back(&m);
        // stable_sort keeps the catalogue's order among modules of the same grupo.
        std::stable_sort(modulos.begin(), modulos.end(),
                         [](const ModuloCatalogo* a, const ModuloCatalogo* b) { return a->grupo < b->grupo; });
        for (const ModuloCatalogo* m : modulos) {
            auto* ckModulo = new QCheckBox(qs(m->caixaModulo), conteudo);
            ckModulo->setObjectName(QStringLiteral("CkGrupo%1").arg(m->grupo));
            QFont fm = ckModulo->font();
            fm.setBold(true);
            ckModulo->setFont(fm);
            // The module box is also what caixaModulo(grupo) returns, and MarcarGeral sets every
            // box kept here.
            caixasModulo_.insert(m->grupo, ckModulo);
            lc->addSpacing(6);
            lc->addWidget(ckModulo);
            const int grupo = m->grupo;
            // clicked fires only on user action, so MarcarGeral setting this box does not re-enter
            // MarcarParcial.
            connect(ckModulo, &QCheckBox::clicked, this, [this, grupo](bool marcado) { MarcarParcial(grupo, marcado); });

            std::vector<ItemCaixa> itens;
            for (const auto& a : m->arquivos)
                if (a.temCaixa()) itens.push_back({a.caixa, a.arquivo, a.descricao, a.caixaOculta});
            for (const auto& c : caixasSemArquivo())
                if (c.grupo == m->grupo) itens.push_back({c.caixa, c.arquivo, c.descricao, false});
            // Box numbers are compared as strings, character by character: "10" comes before "9"
            // unless they share a width.
            std::stable_sort(itens.begin(), itens.end(),
                             [](const ItemCaixa& a, const ItemCaixa& b) { return a.caixa < b.caixa; });

            // One box per line: the descriptions are long.
            auto* grade = new QVBoxLayout;
            // The 18-pixel left margin indents the file boxes under their module box.
            grade->setContentsMargins(18, 0, 0, 0);
            grade->setSpacing(2);
            for (const auto& it : itens) {
                // This visible text, "file || description", is also what the search matches
                // against.
                auto* ck = new QCheckBox(qs(it.arquivo + " || " + it.descricao), conteudo);
                // The box's name: "Ck", its number, then the file name it selects.
                ck->setObjectName(qs("Ck" + it.caixa + it.arquivo));
                // The box's group is stored as a property alongside the file it selects.
                ck->setProperty("grupo", m->grupo);
                ck->setToolTip(qs(it.arquivo + " - " + it.descricao).toUpper());
                pintarFundo(ck, normal);
                caixas_.append(ck);
                // arquivoDaCaixa_ is how a click reaches the selection and how mostrarCaixas reads
                // each box's state back.
                arquivoDaCaixa_.insert(ck, it.arquivo);
                // Connected to clicked, not toggled, so the redraws in mostrarCaixas never feed
                // back into the selection.
                connect(ck, &QCheckBox::clicked, this, [this, ck] { caixaClicada(ck); });
                if (it.oculta) {
                    // Exists and follows every selection rule, but the user never sees it.
                    ck->setVisible(false);
                    continue;
                }
                // Only visible boxes are laid out; hidden ones stay in caixas_ for the selection
                // rules and the search's skip test.
                grade->addWidget(ck);
            }
            lc->addLayout(grade);
        }
        lc->addStretch(1);
        area->setWidget(conteudo);
        // The tab's caption is the page name at the same index that chose its modules.
        PcSelecao->addTab(area, qs(paginas[static_cast<std::size_t>(p)]));
    }
    lp->addWidget(PcSelecao, 1);

    RzBitBtn4 = new QPushButton(QStringLiteral("&Fechar seleção"), pagina);
    RzBitBtn4->setObjectName(QStringLiteral("RzBitBtn4"));
    auto* baixo = new QHBoxLayout;
    baixo->addStretch(1);
    baixo->addWidget(RzBitBtn4);
    lp->addLayout(baixo);

    connect(CkTodos, &QCheckBox::clicked, this, [this] { CkTodosClick(); });
    connect(EdPesquisa, &QLineEdit::textChanged, this, [this] { EdPesquisaChange(); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    return pagina;
}

// Builds the debug page: a read-only, unwrapped memo that receives each SQL line through the
// engine's Memo callback and is cleared at the start of each run.
QWidget* TFrmGeraArquivos::montarPaginaSql() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TsSQL"));
    auto* l = new QVBoxLayout(pagina);
    MemoSQL = new QPlainTextEdit(pagina);
    MemoSQL->setObjectName(QStringLiteral("MemoSQL"));
    MemoSQL->setReadOnly(true);
    MemoSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The TypeWriter hint lets Qt fall back to a fixed-width face if no font is named "Monospace".
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    MemoSQL->setFont(fixa);
    l->addWidget(MemoSQL);
    return pagina;
}

// ---- Boxes ---------------------------------------------------------------------------------

QCheckBox* TFrmGeraArquivos::caixa(const std::string& arquivo) const {
    // Linear search in build order; the first box mapped to that file wins, and nullptr means no
    // box selects it.
    for (QCheckBox* c : caixas_)
        if (arquivoDaCaixa_.value(c) == arquivo) return c;
    return nullptr;
}

// nullptr when the group has no module box.
QCheckBox* TFrmGeraArquivos::caixaModulo(int grupo) const { return caixasModulo_.value(grupo, nullptr); }

// The selection object is the single source of truth: each box is set to what selecao_ says. "All"
// starts false when there are no boxes, and a hidden box never keeps it from being true; for
// example two visible marked boxes and one hidden unmarked one give true.
void TFrmGeraArquivos::mostrarCaixas() {
    bool todos = !caixas_.isEmpty();
    for (QCheckBox* c : caixas_) {
        const bool v = selecao_.marcado(arquivoDaCaixa_.value(c));
        if (c->isChecked() != v) {
            // Blocking the box keeps this sync from reaching any listener of its signals.
            QSignalBlocker b(c);
            c->setChecked(v);
        }
        // Hidden boxes count as marked for the "all" test.
        todos = todos && (v || c->isHidden());
    }
    // "Marcar/Desmarcar Todos" says what the boxes show.
    if (CkTodos && CkTodos->isChecked() != todos) {
        // Blocked so that setting it does not run CkTodosClick and remark everything.
        QSignalBlocker b(CkTodos);
        CkTodos->setChecked(todos);
    }
}

// The click is stored first, then every box is redrawn from the selection instead of trusting the
// one box that was clicked.
void TFrmGeraArquivos::caixaClicada(QCheckBox* c) {
    selecao_.marcar(arquivoDaCaixa_.value(c), c->isChecked());
    mostrarCaixas();
}

// The module boxes are not derived from the selection, so they are set here directly, with signals
// blocked.
void TFrmGeraArquivos::MarcarGeral(bool op) {
    selecao_.MarcarGeral(op);
    for (QCheckBox* m : caixasModulo_) {
        QSignalBlocker b(m);
        m->setChecked(op);
    }
    mostrarCaixas();
}

// The clicked module box already shows its new state; only the file boxes need redrawing.
void TFrmGeraArquivos::MarcarParcial(int grupo, bool marcar) {
    selecao_.MarcarParcial(grupo, marcar);
    mostrarCaixas();
}

// The box has already flipped when clicked fires, so its new state is the value applied.
void TFrmGeraArquivos::CkTodosClick() { MarcarGeral(CkTodos->isChecked()); }

void TFrmGeraArquivos::BtnLimparClick() { MarcarGeral(false); }

// ---- Packages ------------------------------------------------------------------------------

void TFrmGeraArquivos::pacoteMensal() {
    // Undoes the lock that the opening and closing packages put on month and type.
    CbMes->setEnabled(true);
    CbTipo->setEnabled(true);
    // The entity number is the label's first three characters, trimmed; a label starting "12 - "
    // gives "12".
    const QString ent = cbent->currentText().left(3).trimmed();
    // With another package chosen this only clears the selection.
    if (!CkMensal->isChecked()) {
        MarcarGeral(false);
        return;
    }
    MarcarGeral(true);
    // Without an entity everything stays marked, because the entity's type cannot be looked up.
    if (ent.isEmpty()) return;
    // The monthly package narrows the full selection according to the entity's type.
    selecao_.PacoteMensal(remessa_->TipoEntidade(ent.toStdString()));
    mostrarCaixas();
}

// Defaults to No, so Enter or Escape in the question keeps the current package.
bool TFrmGeraArquivos::confirmarPacote(const char* pacote) {
    const std::string pergunta = std::string("Deseja marcar somente os arquivos da remessa \"") + pacote + "\"?";
    return msg_.ask(pergunta, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                    shell::Button::No, "Aviso") == shell::Button::Yes;
}

// Sets the type to normal and the month by index, 0 for January and 11 for December, with signals
// blocked so CbTipoChange and CbMesChange do not undo the package; then disables both combos.
void TFrmGeraArquivos::travarMesETipo(int mes) {
    {
        QSignalBlocker b1(CbTipo), b2(CbMes);
        CbTipo->setCurrentIndex(0);
        CbMes->setCurrentIndex(mes);
    }
    CbTipo->setEnabled(false);
    CbMes->setEnabled(false);
    // The folder follows the month the package imposed.
    GETPASTA();
}

// Looking up the entity's type can throw; the error is shown instead of escaping into Qt's signal
// delivery.
void TFrmGeraArquivos::CkMensalClick() {
    try {
        pacoteMensal();
    } catch (const std::exception& e) {
        tratarExcecao(&e);
    }
}

// On refusal, re-checking Mensal emits toggled, which reruns the monthly package.
void TFrmGeraArquivos::CkAberturaClick() {
    if (!confirmarPacote("Abertura de Exercício")) {
        CkMensal->setChecked(true);
        return;
    }
    // The same twelve files whatever the entity's type.
    MarcarGeral(false);
    // The opening package is applied to an empty selection, then the boxes are redrawn and January
    // is locked.
    selecao_.PacoteAbertura();
    mostrarCaixas();
    travarMesETipo(0);
}

// Same flow as the opening package but for December; CkTodos is cleared beforehand with its signal
// blocked.
void TFrmGeraArquivos::CkEncerramentoClick() {
    if (!confirmarPacote("Encerramento de Exercício")) {
        CkMensal->setChecked(true);
        return;
    }
    {
        QSignalBlocker b(CkTodos);
        CkTodos->setChecked(false);
    }
    MarcarGeral(false);
    selecao_.PacoteEncerramento();
    mostrarCaixas();
    travarMesETipo(11);
}

// Choosing the resend shows the bidding button, disables the three package buttons and unchecks
// them all; choosing the normal type again brings back the monthly package.
void TFrmGeraArquivos::CbTipoChange() {
    const bool reenvio = CbTipo->currentIndex() == 1;
    PnLicitacao->setVisible(reenvio);
    for (QRadioButton* r : {CkMensal, CkAbertura, CkEncerramento}) r->setEnabled(!reenvio);
    if (reenvio) {
        // No package button stays checked: the package list decides.
        for (QRadioButton* r : {CkMensal, CkAbertura, CkEncerramento}) {
            // An auto-exclusive radio button cannot be unchecked on its own, so exclusivity is
            // switched off around setChecked(false).
            QSignalBlocker b(r);
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        MarcarGeral(false);
        selecao_.PacoteReenvio();
        mostrarCaixas();
        return;
    }
    {
        // Blocked because toggled would not fire anyway if Mensal were already checked; the direct
        // call below then runs the monthly package exactly once either way.
        QSignalBlocker b(CkMensal);
        CkMensal->setChecked(true);
    }
    CkMensalClick();
}

// The resend type overrides the radio buttons; with none of the other two checked the package is
// monthly.
generation::Pacote TFrmGeraArquivos::pacoteAtual() const {
    if (CbTipo->currentIndex() == 1) return Pacote::Reenvio;
    if (CkAbertura->isChecked()) return Pacote::Abertura;
    if (CkEncerramento->isChecked()) return Pacote::Encerramento;
    return Pacote::Mensal;
}

// Opens the modal window that sets the month each bidding is resent; it needs the database's
// exercise as a number.
void TFrmGeraArquivos::btnLicitacaoClick() {
    int exercicio = 0;
    try {
        // stoi throws on text with no leading digits and accepts a numeric prefix, so "12abc"
        // reads as 12.
        exercicio = std::stoi(dm_.CadCli().Exercicio());
    } catch (const std::exception&) {
        msg_.showMessage("O exercício da base de dados não foi encontrado.", shell::DialogType::Warning, "Aviso");
        return;
    }
    biddings::ui::TFrmLicitacaoEnvioMes janela(dm_.Conexao(), msg_, exercicio, this);
    janela.exec();
}

// ---- Folder and settings -------------------------------------------------------------------

void TFrmGeraArquivos::GETPASTA() {
    // The automatic folder is asked for only when the box is checked and an entity is chosen; the
    // month code is the first two characters, so "03 - Março " gives "03".
    const QString ent = cbent->currentText().left(3).trimmed();
    if (ent.isEmpty() || !CkPastas->isChecked()) return;
    try {
        const std::string pasta = remessa_->GETPASTA(ent.toStdString(), CbMes->currentText().left(2).toStdString());
        // The folder is also written to dm_.VarLocalArquivos, not only to the edit box.
        dm_.VarLocalArquivos = pasta;
        EdPasta->setText(qs(pasta));
    } catch (const std::exception& e) {
        tratarExcecao(&e);
    }
}

// A new entity changes both the automatic folder and the ledger shown.
void TFrmGeraArquivos::cbentChange() {
    GETPASTA();
    atualizarHistorico();
}
// A new month changes both the automatic folder and the ledger shown.
void TFrmGeraArquivos::CbMesChange() {
    GETPASTA();
    atualizarHistorico();
}

// Rebuilds the month's ledger from scratch: the rows are cleared first, so an unknown entity, a
// bad month code or a failed read all leave the list empty.
void TFrmGeraArquivos::atualizarHistorico() {
    // Guards calls made before the ledger widget has been built.
    if (!GridHistorico) return;
    GridHistorico->setRowCount(0);
    const std::string numero = cbent->currentText().left(3).trimmed().toStdString();
    const std::string mes = CbMes->currentText().left(2).toStdString();
    // The month must be exactly two characters, as every item of itensMes begins.
    if (numero.empty() || mes.size() != 2) return;
    try {
        const auto ent = shell::Entidades(dm_.Conexao()).porNumero(numero);
        if (!ent) return;
        const auto lista = LivroRemessas(dm_.Conexao()).listar(ent->empresa, mes);
        for (const auto& r : lista) {
            const int linha = GridHistorico->rowCount();
            GridHistorico->insertRow(linha);
            std::string quando;
            // The end time is shown as date plus HH:MM; a time text of "14:32:05" is cut to
            // "14:32". Rows without a timestamp show no time.
            if (const auto ts = r.fim.asTimestamp()) quando = ts->date.br() + " " + ts->time.str().substr(0, 5);
            const QStringList celulas = {QString::number(r.id), qs(nomePacote(r.pacote)), qs(r.situacao), qs(quando),
                                         qs(r.estacao + " / " + r.usuario), QString::number(r.arquivos.size()),
                                         qs(r.pasta + r.zip)};
            // Every cell of every row is filled, which BtnConfirmarEntregaClick relies on when it
            // reads items back.
            for (int c = 0; c < celulas.size(); ++c) GridHistorico->setItem(linha, c, new QTableWidgetItem(celulas[c]));
        }
        // Widths follow the contents after each rebuild, with the last column still stretched.
        GridHistorico->resizeColumnsToContents();
    } catch (const std::exception&) {
        // A ledger that cannot be read leaves the list empty; the generation itself says why.
    }
}

// Records that the court received a published remittance: it needs a chosen row whose situation is
// "PUBLICADA" and an explicit Yes, then writes to the ledger for the entity and month in the
// combos, not those of the row.
void TFrmGeraArquivos::BtnConfirmarEntregaClick() {
    const int linha = GridHistorico->currentRow();
    if (linha < 0) {
        msg_.showMessage("Escolha na lista a remessa que o TCE recebeu.", shell::DialogType::Warning, "Atenção");
        return;
    }
    const std::string situacao = GridHistorico->item(linha, 2)->text().toStdString();
    // The situation is compared as the exact text shown in column 2.
    if (situacao != "PUBLICADA") {
        msg_.showMessage("Só uma remessa publicada pode ter a entrega confirmada (esta está " + situacao + ").",
                         shell::DialogType::Warning, "Atenção");
        return;
    }
    const std::string id = GridHistorico->item(linha, 0)->text().toStdString();
    if (msg_.ask("Confirma que o TCE recebeu a remessa nº " + id +
                     "?\rDepois disso, uma nova geração deste mês não reenviará o que ela já enviou.",
                 shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No}, shell::Button::No,
                 "Confirmar entrega") != shell::Button::Yes)
        return;
    try {
        const auto ent = shell::Entidades(dm_.Conexao()).exigir(cbent->currentText().left(3).trimmed().toStdString());
        const std::string mes = CbMes->currentText().left(2).toStdString();
        // The package caption is mapped back to its one-letter code; any caption other than the
        // three named ones becomes 'R'.
        const char pacote = GridHistorico->item(linha, 1)->text() == QStringLiteral("Mensal") ? 'M'
                            : GridHistorico->item(linha, 1)->text() == QStringLiteral("Abertura") ? 'A'
                            : GridHistorico->item(linha, 1)->text() == QStringLiteral("Encerramento") ? 'E'
                                                                                                     : 'R';
        // The exercise is parsed again here; a bad value throws into the handler below like any
        // other failure.
        LivroRemessas(dm_.Conexao()).confirmarEntrega(ent.empresa, std::stoi(dm_.CadCli().Exercicio()), mes, pacote);
    } catch (const std::exception& e) {
        tratarExcecao(&e);
    }
    // The ledger is reloaded whether or not the confirmation succeeded.
    atualizarHistorico();
}
// Ticking the box fills the automatic folder at once; unticking leaves the folder text as it is.
void TFrmGeraArquivos::ckPastasClick() { GETPASTA(); }

// A cancelled dialog returns an empty string and leaves the folder unchanged.
void TFrmGeraArquivos::RzBitBtn1Click() {
    QString pasta = escolherPasta ? escolherPasta() : QString();
    if (pasta.isEmpty()) return;
    // Ensures a trailing separator, since the folder is later joined to file names by plain
    // concatenation; "/out" becomes "/out/" when the native separator is '/'.
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QChar::fromLatin1(platform::nativeSeparator());
    EdPasta->setText(pasta);
}

void TFrmGeraArquivos::LOADPARAMS() {
    // A missing setting counts as "S"; any other value, "s" included, means a manual folder read
    // from PASTACAMINHO.
    const std::string automatica = shell::lerParametro(shell::kSecaoVoral, "PASTAAUTOMATICA", "S");
    QSignalBlocker b(CkPastas);
    if (automatica != "S") {
        CkPastas->setChecked(false);
        EdPasta->setText(qs(shell::lerParametro(shell::kSecaoVoral, "PASTACAMINHO")));
    } else {
        CkPastas->setChecked(true);
    }
}

// The manual path is stored only in manual mode, so a path saved earlier survives sessions spent
// in automatic mode.
void TFrmGeraArquivos::SAVEPARAMS() {
    if (CkPastas->isChecked()) {
        shell::gravarParametro(shell::kSecaoVoral, "PASTAAUTOMATICA", "S");
        return;
    }
    shell::gravarParametro(shell::kSecaoVoral, "PASTAAUTOMATICA", "N");
    shell::gravarParametro(shell::kSecaoVoral, "PASTACAMINHO", EdPasta->text().toStdString());
}

// Delegates to the engine with the entity code as given.
std::string TFrmGeraArquivos::IDPESSOA_RETORNAR(const std::string& codemp) { return remessa_->IDPESSOA_RETORNAR(codemp); }

// ---- Show and close ------------------------------------------------------------------------

void TFrmGeraArquivos::showEvent(QShowEvent* e) {
    // Qt sends a show event every time the window is shown; mostrado_ limits the setup to the
    // first one.
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

// One-time setup: settings, the entity list, month January, debug mode, then folder, monthly
// package and ledger, in that order, because the combos were filled with their signals blocked.
void TFrmGeraArquivos::FormShow() {
    PageControl->tabBar()->setVisible(false);
    try {
        LOADPARAMS();

        {
            QSignalBlocker b(cbent);
            cbent->clear();
            const auto entidades = shell::Entidades(dm_.Conexao()).todas();
            // If any entity lacks its court code the user is warned and setup stops with an empty
            // entity list, which BtnOkClick then refuses.
            if (const auto* sem = shell::Entidades::semCodigoTce(entidades)) {
                msg_.showMessage(shell::mensagemSemCodigoTce(*sem), shell::DialogType::Warning, "Atenção");
                return;
            }
            for (const auto& e : entidades) cbent->addItem(qs(e.rotulo()));
            // Picks the first entity when there is one.
            cbent->setCurrentIndex(cbent->count() > 0 ? 0 : -1);
        }
        {
            QSignalBlocker b(CbMes);
            CbMes->setCurrentIndex(0);
        }

        // Debug mode is on when "tce_debug.config" sits in the executable's directory or
        // arquivoDepuracaoFixo exists, and it shows the tab bar with the selection and SQL pages.
        depuracao_ = platform::fileExists(platform::executableDir() + "tce_debug.config") ||
                     platform::fileExists(arquivoDepuracaoFixo);
        PageControl->tabBar()->setVisible(depuracao_);
        PageControl->setCurrentWidget(TsGerador);

        // Runs explicitly because the entity and month were set with their signals blocked.
        GETPASTA();
        pacoteMensal();
        atualizarHistorico();
    } catch (const std::exception& e) {
        tratarExcecao(&e);
    }
}

// Outside a run the close goes through as usual, and done saves the settings.
void TFrmGeraArquivos::closeEvent(QCloseEvent* e) {
    // The window never goes away under a run: the user is asked whether to stop it, and a
    // stopped run closes the window once it has wound down.
    if (executando_) {
        // Every close attempt during a run is refused; the window can only close through
        // fecharAoTerminar_ once the run ends.
        e->ignore();
        // No second question once a stop has already been requested.
        if (fecharAoTerminar_ || DmGerar().PararProgresso) return;
        // A Yes cancels the run and closes the window once BtnOkClick finishes.
        if (msg_.ask(kMsgInterromperGeracao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                     shell::Button::No, "Atenção") == shell::Button::Yes) {
            fecharAoTerminar_ = true;
            BtnCancelClick();
        }
        return;
    }
    QDialog::closeEvent(e);
}

// Escape with results on the grid asks before discarding them; with no results, or during a run,
// the default handling applies, and done then ignores it while running.
void TFrmGeraArquivos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && !executando_ && modelo_->rowCount() > 0) {
        // Accepted so that the default handling does not also reject the dialog.
        e->accept();
        if (msg_.ask(kMsgDescartarResultados, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                     shell::Button::No, "Atenção") == shell::Button::Yes)
            reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Every way of closing the dialog ends here, so refusing during a run covers accept, reject and
// the close button alike.
void TFrmGeraArquivos::done(int r) {
    if (executando_) return;
    try {
        // The folder settings are saved on each close, whatever the result code.
        SAVEPARAMS();
    } catch (const std::exception& e) {
        // The settings are lost, not the window: say why and close all the same.
        tratarExcecao(&e);
    }
    QDialog::done(r);
}

// ---- Pages, search and grid ----------------------------------------------------------------

void TFrmGeraArquivos::RzBitBtn2Click() { PageControl->setCurrentWidget(TsSelecao); }
// Returns to the main page; the selection is kept as it is.
void TFrmGeraArquivos::RzBitBtn4Click() { PageControl->setCurrentWidget(TsGerador); }

// Highlights the file boxes whose text contains the search text, comparing both after normalizar,
// so typing "lic" also finds a box reading "LIC". Found boxes get the search colour and bold text
// and the label shows their count; an empty search restores every box and hides the label.
void TFrmGeraArquivos::EdPesquisaChange() {
    const QColor normal = corDelphi(kCorNormal);
    const QString texto = EdPesquisa->text();
    if (texto.isEmpty()) {
        for (QCheckBox* c : caixas_) {
            pintarFundo(c, normal);
            // The font is set only when it has to change, so unaffected boxes are not re-laid out.
            if (c->font().bold()) {
                QFont f = c->font();
                f.setBold(false);
                c->setFont(f);
            }
        }
        LblPesquisa->setText(QStringLiteral("0"));
        LblPesquisa->setVisible(false);
        return;
    }
    const QString procurado = normalizar(texto);
    const QColor achado = corDelphi(kCorPesquisa);
    int n = 0;
    QCheckBox* primeiro = nullptr;
    for (QCheckBox* c : caixas_) {
        // A box the user cannot see is not counted as found.
        const bool bate = !c->isHidden() && normalizar(c->text()).contains(procurado);
        pintarFundo(c, bate ? achado : normal);
        QFont f = c->font();
        if (f.bold() != bate) {
            f.setBold(bate);
            c->setFont(f);
        }
        if (bate) {
            ++n;
            if (!primeiro) primeiro = c;
        }
    }
    LblPesquisa->setText(QStringLiteral("%1 Ocorrências").arg(n));
    LblPesquisa->setVisible(true);
    // The hits may be on another page or further down: the first one is brought into view.
    if (primeiro) {
        // Finds the tab whose scroll area contains the first hit, switches to it and scrolls the
        // hit into view.
        for (int p = 0; p < PcSelecao->count(); ++p) {
            auto* area = qobject_cast<QScrollArea*>(PcSelecao->widget(p));
            if (area && area->widget() && area->widget()->isAncestorOf(primeiro)) {
                PcSelecao->setCurrentIndex(p);
                area->ensureWidgetVisible(primeiro);
                break;
            }
        }
    }
}

void TFrmGeraArquivos::GridArquivosTitleClick(int coluna) {
    // While a run writes the list its rows must stay in the order the engine appends them.
    if (executando_) return;
    // The model's sort is called with only a column, so each header click sorts that column in
    // ascending order.
    modelo_->sort(coluna);
}

// Opens a result file from the finished run's folder; it needs a result, a valid row and a file
// that exists there.
void TFrmGeraArquivos::GridArquivosDblClick(int linha) {
    if (linha < 0 || linha >= modelo_->rowCount() || !resultado_) return;
    const QString nome = modelo_->index(linha, modelo_->colunaDoCampo("ARQUIVO")).data(Qt::DisplayRole).toString();
    // The folder and the name are joined as they stand, relying on the folder's trailing
    // separator.
    const QString arquivo = qs(resultado_->pasta) + nome;
    if (nome.isEmpty() || !QFileInfo::exists(arquivo)) {
        msg_.showMessage("O arquivo " + nome.toStdString() + " não foi gerado nesta pasta.", shell::DialogType::Warning,
                         "Atenção");
        return;
    }
    // The BLOCO_NOTAS setting names the program; left empty, the system's default handler opens
    // the file.
    const QString programa = qs(shell::lerParametro(shell::kSecaoVoral, "BLOCO_NOTAS")).trimmed();
    if (!abrirArquivo || !abrirArquivo(programa, arquivo))
        msg_.showMessage("Não foi possível abrir o arquivo " + arquivo.toStdString() +
                             (programa.isEmpty() ? std::string() : " com o aplicativo " + programa.toStdString()) +
                             ".\rVerifique o aplicativo escolhido em \"Bloco de Notas\".",
                         shell::DialogType::Warning, "Atenção");
}

// ---- The run -------------------------------------------------------------------------------

QWidget* TFrmGeraArquivos::barraGrupos() const {
    // Searches the top-level window above this dialog's parent for a child named "GbPrinc";
    // without a parent or such a child the result is nullptr.
    QWidget* principal = parentWidget() ? parentWidget()->window() : nullptr;
    return principal ? principal->findChild<QWidget*>(QStringLiteral("GbPrinc")) : nullptr;
}

// Switches the selection inputs and the selection page, along with the main window's bar, off or
// on.
void TFrmGeraArquivos::habilitar(bool sim) {
    PnSelecao->setEnabled(sim);
    TsSelecao->setEnabled(sim);
    // The bar is looked up when disabling and kept in barra_, so re-enabling reaches the same
    // widget even without a new lookup.
    if (!sim) barra_ = barraGrupos();
    if (barra_) barra_->setEnabled(sim);
}

// Pass-through of the engine's progress, with a grid reload when a file is created or closed.
void TFrmGeraArquivos::_Aguarde(const std::string& op, const std::string& m, long total, const std::string& m2) {
    // The grid follows the files as they start and end.
    if (op == "CRIAR" || op == "DESTRUIR") modelo_->recarregar();
    // The progress window gets every operation, including those that reload the grid.
    if (aguarde_) aguarde_(op, m, total, m2);
}

// Shows an error, or nullptr for an unknown one: the wait cursor is restored first so the message
// is usable; an installed global handler takes over entirely, otherwise all progress windows are
// closed and the classified error is shown through the message port.
void TFrmGeraArquivos::tratarExcecao(const std::exception* e) {
    if (cursorEspera_) {
        QApplication::restoreOverrideCursor();
        cursorEspera_ = false;
    }
    if (shell::ui::TfrmAppException* h = shell::ui::TfrmAppException::instalado()) {
        if (e) h->AppException(*e);
        else h->AppExceptionDesconhecida();
        return;
    }
    shell::ui::TFrmAguarde::fecharTodas();
    if (e) shell::mostrar(shell::AppException(shell::classificar(*e)), msg_);
    else msg_.showMessage("O seguinte erro ocorreu...\rErro desconhecido.", shell::DialogType::Information, "Atenção");
}

// Starts a run: gathers the options from the screen, asks about the month when files are marked,
// then runs the engine synchronously and restores the window. Cancel and close clicks arrive only
// through the engine's event pumping.
void TFrmGeraArquivos::BtnOkClick() {
    if (executando_) return;
    OpcoesRemessa o;
    o.entidade = cbent->currentText().left(3).trimmed().toStdString();
    if (o.entidade.empty()) {
        msg_.showMessage("Entidade não possui Código do Órgão do TCE cadastrado no sistema", shell::DialogType::Warning,
                         "Atenção");
        return;
    }
    o.mes = CbMes->currentText().left(2).toStdString();
    o.pacote = pacoteAtual();
    o.pastaAutomatica = CkPastas->isChecked();
    o.pasta = EdPasta->text().trimmed().toStdString();

    // Nothing marked skips the month question; the run itself then decides what to do.
    if (!selecao_.arquivosMarcados().empty() && !confirmarMes(o)) return;

    // The previous result is dropped before the run, so a double click during or after a failed
    // run finds no folder.
    resultado_.reset();
    executando_ = true;
    habilitar(false);
    MemoSQL->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorEspera_ = true;
    try {
        resultado_ = remessa_->Executar(o, selecao_);
        // On success the window title shows the folder the files went to.
        if (resultado_->situacao == SituacaoRemessa::Sucesso) setWindowTitle(qs(resultado_->pasta));
    } catch (const std::exception& e) {
        // The error first, then the window and the main window's bar come back to life.
        tratarExcecao(&e);
    } catch (...) {
        // Errors that are not std::exception are reported as unknown instead of escaping the slot.
        tratarExcecao(nullptr);
    }
    // The handler may already have restored the cursor; the flag keeps it from being restored
    // twice.
    if (cursorEspera_) {
        QApplication::restoreOverrideCursor();
        cursorEspera_ = false;
    }
    if (aguarde_) aguarde_("DESTRUIR", "", 0, "");
    modelo_->recarregar();
    atualizarHistorico();
    // executando_ is cleared only after everything is re-enabled, and before done below, which
    // would otherwise refuse to close.
    habilitar(true);
    executando_ = false;
    if (modelo_->rowCount() > 0) GridArquivos->setCurrentIndex(modelo_->index(0, 0));
    // Set by closeEvent when the user chose to stop the run and close.
    if (fecharAoTerminar_) {
        fecharAoTerminar_ = false;
        done(QDialog::Rejected);
    }
}

// Asks only when the month is not the one after the entity's lock; opening and closing packages
// and entities with no person id skip the question.
bool TFrmGeraArquivos::confirmarMes(const OpcoesRemessa& o) {
    // The opening and closing packages impose their month.
    if (o.pacote == Pacote::Abertura || o.pacote == Pacote::Encerramento) return true;
    // The person id comes from the engine, the same call IDPESSOA_RETORNAR exposes.
    const std::string idPessoa = remessa_->IDPESSOA_RETORNAR(o.entidade);
    if (idPessoa.empty()) return true; // the run says why nothing can be generated
    const int mes = std::stoi(o.mes);
    const int trava = sequences::MesTravado(dm_.Conexao(), idPessoa);
    // The expected month is the one after the lock: with the lock at 2, month 3 goes through
    // silently and month 5 asks.
    if (mes == trava + 1) return true;
    const std::string texto = textoConfirmacaoMes(cbent->currentText().toStdString(), mes, trava,
                                                  o.pacote == Pacote::Reenvio ? "REENVIO DE LICITAÇÃO" : "Remessa Mensal");
    return msg_.ask(texto, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No}, shell::Button::No,
                    "Confirmação") == shell::Button::Yes;
}

// Builds the confirmation text from the month, the lock and the package name; months are numbered
// 1 to 12 and the text takes one of three forms: regenerating a locked month, no lock at all, or a
// gap between the lock and the month.
std::string textoConfirmacaoMes(const std::string& entidade, int mes, int trava, const std::string& pacote) {
    static const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Month numbers map to names through (m - 1) % 12, so 1 is Janeiro and 12 Dezembro.
    auto nome = [](int m) { return std::string(kMeses[(m - 1) % 12]); };
    // Single-digit months get a leading zero: month 3 shows as "03 - Março".
    std::string t = "Confirma a geração de \"" + pacote + "\" do mês " + (mes < 10 ? "0" : "") + std::to_string(mes) +
                    " - " + nome(mes) + " para a entidade " + entidade + "?\r\r";
    // A month at or before the lock has already been closed, so the text warns that it will be
    // generated again.
    if (mes <= trava) {
        t += "As sequências desta entidade estão travadas até " + nome(trava) +
             ": este mês já foi fechado ou enviado ao TCE e será gerado de novo.";
    } else if (trava == 0) {
        // With no lock, month 2 names only January as the earlier month; month 1 never reaches
        // this text, since confirmarMes accepts it as lock + 1.
        t += "Nenhum mês anterior foi gerado (a entidade não tem trava). Ao concluir sem erros, a trava de "
             "sequências fechará " +
             std::string(mes == 2 ? "Janeiro" : "os meses de Janeiro a " + nome(mes - 1)) + " junto com " + nome(mes) +
             ".";
    } else {
        // The months between the lock and the chosen month: lock 3 and month 6 give Abril to Maio,
        // and lock 3 and month 5 give just Abril.
        const int de = trava + 1, ate = mes - 1;
        t += "As sequências estão travadas até " + nome(trava) + "; " +
             (de == ate ? nome(de) + " ainda não foi gerado" : "os meses de " + nome(de) + " a " + nome(ate) +
                                                                   " ainda não foram gerados") +
             ". Ao concluir sem erros, a trava de sequências fechará também " + (de == ate ? "esse mês." : "esses meses.");
    }
    return t;
}

// Outside a run this simply closes the dialog; during a run it only asks the engine to stop, and
// BtnOkClick restores the window.
void TFrmGeraArquivos::BtnCancelClick() {
    if (!executando_) {
        reject();
        return;
    }
    // Inside the run's message processing: the engine stops at the next record and closes the
    // current file as stopped; the run then ends without a zip.
    DmGerar().PararProgresso = true;
    // The cursor is restored here so the message below is not shown under the wait cursor while
    // the engine winds down.
    if (cursorEspera_) {
        QApplication::restoreOverrideCursor();
        cursorEspera_ = false;
    }
    // Pending events are handled before the message is shown.
    QCoreApplication::processEvents();
    msg_.showMessage("Progresso Cancelado", shell::DialogType::Information, "Atenção");
}

// Registers under "SmGeraTXT" a factory that builds a new window, parented to the given widget, on
// each request; the lambda keeps references to dm, dmTce and msg, so they must outlive every use
// of the factory.
void registrarGeraArquivos(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, validation::TDM_TCE& dmTce,
                           shell::MessagePort& msg) {
    janela.registrarJanela(QStringLiteral("SmGeraTXT"), [&dm, &dmTce, &msg](QWidget* pai) -> QWidget* {
        return new TFrmGeraArquivos(dm, dmTce, msg, pai);
    });
}

} // namespace voral::generation::ui
