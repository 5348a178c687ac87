#include "shell/ui/TFrmPrincipalVORAL.h"

#include "db/QueryDataset.h"
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/ConsultaBanco.h"
#include "shell/Funcoes.h"
#include "shell/VerificaFonte.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/EstiloVoral.h"
#include "shell/ui/QtMessagePort.h"
#include "shell/ui/TfrmAppException.h"
#include "shell/ui/TfrmCaminhoNotas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace voral::shell::ui {

// ---- Pieces of the window ---------------------------------------------------------------

// One group of the bar: a header that opens and closes it, and its buttons.
class TGrupoBarra : public QWidget {
public:
    TGrupoBarra(const QString& nome, const QString& caption, QWidget* pai) : QWidget(pai), caption_(caption) {
        setObjectName(nome);
        cabecalho = new QPushButton(this);
        cabecalho->setObjectName(nome + "Cabecalho");
        cabecalho->setProperty("papel", "grupo");
        cabecalho->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cabecalho->setCursor(Qt::PointingHandCursor);
        corpo = new QWidget(this);
        corpo->setObjectName(nome + "Corpo");
        corpo->setProperty("papel", "corpo");
        lista = new QVBoxLayout(corpo);
        lista->setContentsMargins(4, 4, 4, 6);
        lista->setSpacing(1);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(cabecalho);
        l->addWidget(corpo);
        setAberto(false);
    }
    void setAberto(bool aberto) {
        aberto_ = aberto;
        corpo->setVisible(aberto);
        cabecalho->setText((aberto ? QStringLiteral("\u25BE  ") : QStringLiteral("\u25B8  ")) + caption_);
    }
    bool aberto() const { return aberto_; }

    QPushButton* cabecalho;
    QWidget* corpo;
    QVBoxLayout* lista;

private:
    QString caption_;
    bool aberto_ = false;
};

// The scrolling text of the status bar.
// The status bar's first text. It stands still: a ticker was hard to read, was cut off and kept
// the processor busy while the program sat idle. What does not fit ends in "…" and shows whole
// in the hint.
class TTextoRolante : public QWidget {
public:
    TTextoRolante(const QString& texto, QWidget* pai) : QWidget(pai), texto_(texto) {
        setObjectName("StsTexto");
        setMinimumWidth(160);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setToolTip(texto_);
    }
    QString texto() const { return texto_; }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(texto_) + 12, fontMetrics().height() + 4}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect area = rect().adjusted(6, 0, -6, 0);
        p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(texto_, Qt::ElideRight, area.width()));
    }

private:
    QString texto_;
};

namespace {

// The banner across the top of the window.
class TBanner : public QWidget {
public:
    explicit TBanner(QWidget* pai) : QWidget(pai) {
        setObjectName("PTopo");
        setFixedHeight(71);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(31, 59, 90));
        g.setColorAt(1, QColor(52, 104, 150));
        p.fillRect(rect(), g);
        p.fillRect(QRect(0, height() - 3, width(), 3), QColor(242, 183, 5));
        desenharLogo(p, QRectF(18, 14, 200, 40), true);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() + 0.5);
        p.setFont(f);
        p.setPen(QColor(214, 228, 240));
        p.drawText(QRect(230, 0, 420, height() - 3), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Remessas ao SIM-AM"));
    }
};

// The centre: the product mark over the frame's background.
class TMarca : public QWidget {
public:
    explicit TMarca(QWidget* pai) : QWidget(pai) {
        setObjectName("PMeio");
        setMinimumWidth(0);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF cartao(width() / 2.0 - 260, height() / 2.0 - 130, 520, 220);
        if (cartao.left() < 0) return;
        p.setPen(QColor(218, 214, 196));
        p.setBrush(QColor(250, 249, 244));
        p.drawRoundedRect(cartao, 10, 10);
        desenharLogo(p, QRectF(cartao.left() + 120, cartao.top() + 40, 300, 70), false);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() + 2);
        p.setFont(f);
        p.setPen(QColor(70, 80, 92));
        p.drawText(QRectF(cartao.left(), cartao.top() + 125, cartao.width(), 30), Qt::AlignCenter,
                   QStringLiteral("Sistema de remessas ao SIM-AM"));
        f.setPointSizeF(f.pointSizeF() - 2);
        p.setFont(f);
        p.setPen(QColor(120, 126, 134));
        p.drawText(QRectF(cartao.left(), cartao.top() + 160, cartao.width(), 30), Qt::AlignCenter,
                   QStringLiteral("Escolha uma função no painel à esquerda."));
    }
};

// A power glyph for the exit button.
QIcon iconeSair() {
    const qreal dpr = 2.0;
    QPixmap pm(static_cast<int>(28 * dpr), static_cast<int>(28 * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(5, 6, 18, 18), 120 * 16, 300 * 16);
    p.drawLine(QPointF(14, 3.5), QPointF(14, 13));
    return QIcon(pm);
}

QString dicaHtml(const QString& dica) {
    QString texto = dica;
    texto.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    texto.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList linhas = texto.split(QLatin1Char('\r'));
    qsizetype maior = 0;
    for (const QString& l : linhas) maior = std::max(maior, l.size());
    QStringList html;
    for (const QString& l : linhas) html << l.toHtmlEscaped();
    // Short hints stay on one line; long ones wrap inside a comfortable width.
    if (maior <= 70) return QStringLiteral("<p style='white-space:nowrap'>") + html.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    return QStringLiteral("<table width='380'><tr><td>") + html.join(QStringLiteral("<br>")) + QStringLiteral("</td></tr></table>");
}

struct Grupo {
    const char* nome;
    const char* caption;
    QColor cor;
};

const Grupo kGrupos[] = {
    {"GrGerar", "Gerador - SIMAM", QColor(47, 93, 138)},       {"GrConfig", "Configurações", QColor(90, 98, 112)},
    {"GrCad", "Módulo Cadastros", QColor(46, 125, 110)},        {"GrPlan", "Módulo Planejamento", QColor(122, 92, 160)},
    {"GrPat", "Módulo Patrimônio", QColor(176, 112, 40)},       {"GrLic", "Módulo Licitações", QColor(160, 64, 72)},
    {"GrCont", "Módulo Contábil", QColor(40, 110, 160)},
};

const char* const kEstiloBarra = R"(
QPushButton[papel="grupo"] {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3f75ab, stop:1 #2f5d8a);
    color: white; font-weight: bold; border: none; border-radius: 3px;
    padding: 7px 8px; text-align: left; margin-top: 3px;
}
QPushButton[papel="grupo"]:hover { background: #3a6d9f; }
QWidget[papel="corpo"] { background: #fbfaf5; border: 1px solid #dcd8c6; border-top: none; }
QToolButton[papel="botao"] {
    border: 1px solid transparent; border-radius: 4px; padding: 4px 6px; text-align: left; background: transparent;
}
QToolButton[papel="botao"]:hover { background: #e3edf7; border-color: #b7cde3; }
QToolButton[papel="botao"]:pressed { background: #cfe0f1; }
QToolButton[papel="botao"]:disabled { color: #9a9a9a; }
)";

} // namespace

// ---- Table of buttons ----------------------------------------------------------------------

const char* const TFrmPrincipalVORAL::kIndisponivel = "Função ainda não disponível nesta versão.";
const char* const TFrmPrincipalVORAL::kCaptionPadrao = "VORAL - Remessas ao SIM-AM";

using A = TFrmPrincipalVORAL::Acao;

const TFrmPrincipalVORAL::Botao TFrmPrincipalVORAL::kBotoes[] = {
    // One blank between the words: the double blank of old aligned a caption in another toolkit.
    {"GrGerar", "SmGeraTXT", "Gerador Mensal",
     "Gerar os arquivos de remessa \"Abertura de Exercício\" e \"Movimento Mensal\"", A::Modal, false},
    {"GrGerar", "SmLogErros", "Log de Erros", "Relatório de erros.", A::Menu, false},
    {"GrGerar", "SbEmp", "Gerador Diário", "Gerar os arquivos de remessa \"Movimento Diário\"", A::Modal, false},
    {"GrGerar", "SbIncons", "Inconsistências",
     "Executa verificação de dados e aponta possíveis problemas que impedem a validação de arquivos.", A::Modal,
     false}, // shown: the check before sending is the accountant's best tool before a deadline
    {"GrGerar", "SbAtualizaViewliq", "Atu. Sequências",
     "Gerar um número sequencial em ordem cronológica e sem quebra de sequência para atender o layout do SIM AM.",
     A::Modal, false},
    {"GrConfig", "SmEntidades", "Entidades", "", A::Mdi, false},
    {"GrConfig", "SbTrava", "Trava Atu. Seq.", "Trava a atualização de sequências até o mês selecionado.", A::Modal,
     false},
    {"GrConfig", "sbNotas", "Bloco de Notas",
     "Selecione um aplicativo para abrir os arquivos TXT através do formulário Gerador Mensal", A::Especial, false},
    {"GrConfig", "BtnEnvioTCE", "Dados Enviados", "Controle dos registros que já foram enviados ao TCE.", A::Mdi, false},
    {"GrConfig", "SbSeq", "Gerenciar Sequ.",
     "Gerencie o último número sequencial de um determinado arquivo armazenado no SIM-AM.\rCaso o último número de "
     "sequência da base seja diferente do SIM-AM, informe o número do site para o mês correspondente.",
     A::Modal, false},
    {"GrCad", "SbPessoaAM", "Pessoas",
     "Cadastro Único de Pessoas do sistema. \rImporta informações de pessoas do sistema com a finalidade de atender o "
     "arquivo PessoaAM.txt.",
     A::Mdi, false},
    {"GrCad", "SbLeiAto", "Leis e Atos",
     "Cadastro Único de Leis e Atos do sistema.\rImporta todas as leis e atos do sistema gerando um código sequencial "
     "para cada registro com a finalidade de atender o arquivo LeiAto.txt.",
     A::Modal, false},
    {"GrCad", "SbLeiDiaria", "Lei Diária", "Cadastro de Lei de Diária.", A::Modal, false},
    {"GrCad", "SbLeiDiversa", "Leis Diversas", "Leis que não possuem um cadastro específico.", A::Modal, false},
    {"GrCad", "SbOrgaoOficial", "Órgão Oficial", "Órgãos Oficiais de publicação da Entidade.", A::Mdi, false},
    {"GrCad", "SbResp", "Resp. Módulos", "Cadastro de Responsáveis pelos Módulos.", A::Modal, false},
    {"GrPlan", "SbRelacFonte", "Fontes",
     "Relacionar os código de aplicação do KOVA com Fonte de Recurso Padrão do TCE.\rÉ necessário para atender o "
     "arquivo FonteReceita.txt.",
     A::Modal, false},
    {"GrPlan", "SbUnidMedida", "Unidade Medida",
     "Relacionamento de Unidade de Medida do KOVA com Unidade de Medida do TCE.", A::Modal, false},
    {"GrPlan", "SbIndExercicioAnterior", "Ind. Exerc. Ant.",
     "Informar os indicadores do PPA anteriores a 2013 caso o SIM AM solicite.", A::Modal, true},
    {"GrPlan", "SbAcao", "Alter. de Ações", "Preencher os dados das ações conforme SIM AM 2012 caso necessário.",
     A::Modal, false},
    {"GrPlan", "SbAcaoApura", "Meta Física Realiz.",
     "Preencher os valores de apurações das Metas Físicas Realizadas de Dezembro das ações. (AvaliacaoAcaoAno.TXT)",
     A::Especial, false},
    {"GrPat", "SbTipoBem", "Tipo de Bens", "Relacionamento de Tipo de Bem do KOVA com Detalhamento de Bem do TCE",
     A::Modal, false},
    {"GrPat", "SbAlteraPat", "Alter. Patrimônio",
     "Permite alterar o Tipo de Bem vinculado ao Bem Patrimonial.\rÉ necessário vincular um Tipo ao Bem considerando o "
     "relacionamento de Detalhamento de Bem do TCE associada a Conta Contábil do Bem.\rObservar com atenção o "
     "intervalo de código de Detalhamento do TCE relacionado ao Tipo de Bem KOVA para a Conta Contábil do Bem.",
     A::Modal, false},
    {"GrLic", "sbAjustes", "Parecer Licitação",
     "Alterar o Númedo de Documento e Tipo de Documento do Responsável pelo Parecer da Licitação.", A::Modal, false},
    {"GrLic", "SbLicitacaoSitua", "Situa. Licitação",
     "Marque as Licitações que deseja enviar na remessa \"Abertura de Exercício\" conforme solicitado pelo SIM AM.",
     A::Modal, true},
    {"GrLic", "SbLicitacaoFicha", "Ficha Licitação",
     "Informe a Ficha de Despesa para os Itens de Licitações caso necessário.", A::Modal, false},
    {"GrLic", "SbEnvioLic", "Enviar Licitação",
     "Informe o mês que deseja enviar determinada Licitação. \rLicitações com campo de \"Mês Envio\" em branco são "
     "enviadas conforme Data do Edital.",
     A::Modal, false},
    {"GrCont", "btnliquidacao", "Liquid. de RAP",
     "Informe o número de sequência de RAP processados conforme a importação do Tribunal em 2013.", A::Modal, false},
    {"GrCont", "SbTransf", "&Transferência",
     "Manutenção de Transferências Bancárias entre contas.\rPreencher Nº de Documento e Tipo de Documento Financeiro "
     "por Grid.",
     A::Modal, false},
    {"GrCont", "SbOP", "&Ord. Pgto.",
     "Manutenção de Cheque de OP.\rPreencher Nº de Documento e Tipo de Documento Financeiro por Grid.", A::Modal, false},
    {"GrCont", "SbRec", "&Receitas",
     "Manutenção de Receitas.\rPreencher Nº de Documento e Tipo de Documento Financeiro por Grid.", A::Modal, false},
};

// ---- Construction ---------------------------------------------------------------------------

TFrmPrincipalVORAL::TFrmPrincipalVORAL(TDM* dm, MessagePort& mensagens, QWidget* parent)
    : QMainWindow(parent), dm_(dm), msg_(mensagens) {
    setObjectName("FrmPrincipalVORAL");
    setWindowTitle(QString::fromUtf8(kCaptionPadrao));
    setMinimumSize(800, 560);
    Terminar = [] { QCoreApplication::quit(); };

    QPalette pal = palette();
    pal.setColor(QPalette::Window, kCorFundo);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    central->setObjectName("PPrincipal");
    auto* vertical = new QVBoxLayout(central);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    montarBanner(central);
    vertical->addWidget(Banner);

    auto* horizontal = new QHBoxLayout;
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->setSpacing(0);
    vertical->addLayout(horizontal, 1);

    PcModulos = new QTabWidget(central);
    PcModulos->setObjectName("PcModulos");
    PcModulos->setFixedWidth(232);
    PcModulos->setDocumentMode(true);
    TS_AM = montarBarra(PcModulos);
    PcModulos->addTab(TS_AM, QStringLiteral("SIM-AM"));
    PcModulos->addTab(montarPCA(PcModulos), QStringLiteral("SIM-PCA"));
    horizontal->addWidget(PcModulos);

    montarCentro(central);
    horizontal->addWidget(Centro, 1);

    setCentralWidget(central);
    montarStatus();

    FormCreate();
}

TFrmPrincipalVORAL::~TFrmPrincipalVORAL() {
    // The MDI area and the working windows signal the frame while they go away.
    desmontarFilhos(*this);
}

void TFrmPrincipalVORAL::montarBanner(QWidget* pai) {
    Banner = new TBanner(pai);
    SbSair = new QToolButton(Banner);
    SbSair->setObjectName("SbSair");
    SbSair->setText(QStringLiteral("Sair"));
    SbSair->setIcon(iconeSair());
    SbSair->setIconSize(QSize(28, 28));
    SbSair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SbSair->setAutoRaise(true);
    SbSair->setCursor(Qt::PointingHandCursor);
    definirDica(SbSair, QStringLiteral("Fechar a janela aberta ou sair do sistema"));
    SbSair->setStyleSheet(QStringLiteral("QToolButton#SbSair { color: white; border: none; padding: 2px 12px; }"
                                         "QToolButton#SbSair:hover { background: rgba(255,255,255,40); border-radius: 4px; }"));
    auto* l = new QHBoxLayout(Banner);
    l->setContentsMargins(8, 4, 14, 7);
    l->addStretch(1);
    l->addWidget(SbSair);
    connect(SbSair, &QToolButton::clicked, this, [this] { protegido([this] { SbSairClick(); }); });
}

QWidget* TFrmPrincipalVORAL::montarBarra(QWidget* pai) {
    auto* pagina = new QScrollArea(pai);
    pagina->setObjectName("TS_AM");
    pagina->setWidgetResizable(true);
    pagina->setFrameShape(QFrame::NoFrame);
    pagina->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    GbPrinc = new QWidget;
    GbPrinc->setObjectName("GbPrinc");
    GbPrinc->setStyleSheet(QString::fromUtf8(kEstiloBarra));
    auto* l = new QVBoxLayout(GbPrinc);
    l->setContentsMargins(6, 4, 6, 6);
    l->setSpacing(0);

    for (const Grupo& g : kGrupos) {
        auto* grupo = new TGrupoBarra(g.nome, QString::fromUtf8(g.caption), GbPrinc);
        grupos_.insert(g.nome, grupo);
        l->addWidget(grupo);
        const QString nome = g.nome;
        // Exclusive: opening a group closes the others.
        connect(grupo->cabecalho, &QPushButton::clicked, this, [this, nome] {
            TGrupoBarra* gr = grupos_.value(nome);
            if (gr->aberto()) gr->setAberto(false);
            else abrirGrupo(nome);
        });
        for (const Botao& b : kBotoes) {
            if (QString::fromUtf8(b.grupo) != nome) continue;
            auto* bt = new QToolButton(grupo->corpo);
            bt->setObjectName(b.nome);
            bt->setProperty("papel", "botao");
            bt->setText(QString::fromUtf8(b.caption));
            bt->setIcon(QIcon(glifo(QString::fromUtf8(b.caption), g.cor)));
            bt->setIconSize(QSize(22, 22));
            bt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            bt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            bt->setAutoRaise(true);
            bt->setCursor(Qt::PointingHandCursor);
            grupo->lista->addWidget(bt);
            if (b.oculto) bt->setVisible(false);
            const QString hint = QString::fromUtf8(b.hint);
            if (b.acao == Acao::Especial) {
                definirDica(bt, hint);
            } else {
                // Its window does not exist yet: say so instead of pretending.
                bt->setEnabled(false);
                definirDica(bt, hint.isEmpty() ? QString::fromUtf8(kIndisponivel)
                                               : hint + QStringLiteral("\r\r") + QString::fromUtf8(kIndisponivel));
            }
            const QString nomeBotao = b.nome;
            connect(bt, &QToolButton::clicked, this, [this, nomeBotao] { protegido([this, nomeBotao] { clicar(nomeBotao); }); });
        }
    }
    l->addStretch(1);
    pagina->setWidget(GbPrinc);
    return pagina;
}

QWidget* TFrmPrincipalVORAL::montarPCA(QWidget* pai) {
    auto* pagina = new QWidget(pai);
    pagina->setObjectName("TS_PCA");
    pagina->setStyleSheet(QString::fromUtf8(kEstiloBarra));
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(6, 4, 6, 6);
    l->setSpacing(0);
    auto* grupo = new TGrupoBarra("GrPCA", QStringLiteral("Prestação de Contas Anual"), pagina);
    grupo->setAberto(true);
    l->addWidget(grupo);
    const char* const botoes[][2] = {{"SbPCAGerador", "Gerador Anual"}, {"SbPCALog", "Log de Erros"}, {"SbPCAConfig", "Configurações"}};
    for (const auto& b : botoes) {
        auto* bt = new QToolButton(grupo->corpo);
        bt->setObjectName(b[0]);
        bt->setProperty("papel", "botao");
        bt->setText(QString::fromUtf8(b[1]));
        bt->setIcon(QIcon(glifo(QString::fromUtf8(b[1]), QColor(110, 120, 130))));
        bt->setIconSize(QSize(22, 22));
        bt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bt->setAutoRaise(true);
        grupo->lista->addWidget(bt);
        connect(bt, &QToolButton::clicked, this,
                [this] { msg_.showMessage("Em Desenvolvimento!", DialogType::Information, "Atenção"); });
    }
    l->addStretch(1);
    return pagina;
}

void TFrmPrincipalVORAL::montarCentro(QWidget* pai) {
    Centro = new QWidget(pai);
    Centro->setObjectName("PCentro");
    auto* pilha = new QStackedLayout(Centro);
    pilha->setContentsMargins(0, 0, 0, 0);

    PCenter = new QWidget(Centro);
    PCenter->setObjectName("PCenter");
    PCenter->setMinimumWidth(0);
    auto* l = new QHBoxLayout(PCenter);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    PLeft = new QWidget(PCenter);
    PLeft->setObjectName("PLeft");
    PRight = new QWidget(PCenter);
    PRight->setObjectName("PRight");
    l->addWidget(PLeft);
    l->addWidget(new TMarca(PCenter), 1);
    l->addWidget(PRight);

    MdiArea = new QMdiArea(Centro);
    MdiArea->setObjectName("MdiArea");
    MdiArea->setBackground(kCorFundo);
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    pilha->addWidget(PCenter);
    pilha->addWidget(MdiArea);
    pilha->setCurrentWidget(PCenter);

    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { FormPaint(); });
}

void TFrmPrincipalVORAL::montarStatus() {
    auto* barra = new QStatusBar(this);
    barra->setObjectName("StsMain");
    barra->setSizeGripEnabled(false);
    barra->setStyleSheet(QStringLiteral("QStatusBar#StsMain { background: #f4f2e9; border-top: 1px solid #d8d4c2; }"
                                        "QStatusBar#StsMain::item { border: none; }"
                                        "QStatusBar#StsMain QLabel { padding: 2px 10px; border-left: 1px solid #d8d4c2; }"));
    StsTexto = new TTextoRolante(QStringLiteral("VORAL — Sistema de remessas ao SIM-AM"), barra);
    StsRelogio = new QLabel(barra);
    StsRelogio->setObjectName("StsRelogio");
    Exerc = new QLabel(QStringLiteral("EXERC:"), barra);
    Exerc->setObjectName("Exerc");
    CLI = new QLabel(barra);
    CLI->setObjectName("CLI");
    vrs = new QLabel(barra);
    vrs->setObjectName("vrs");
    barra->addPermanentWidget(StsTexto, 1);
    barra->addPermanentWidget(StsRelogio);
    barra->addPermanentWidget(Exerc);
    barra->addPermanentWidget(CLI);
    barra->addPermanentWidget(vrs);
    setStatusBar(barra);

    auto relogio = [this] {
        StsRelogio->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    };
    relogio();
    TimerRelogio.setInterval(100);
    connect(&TimerRelogio, &QTimer::timeout, this, relogio);
    TimerRelogio.start();
}

void TFrmPrincipalVORAL::definirDica(QToolButton* b, const QString& dica) {
    b->setProperty("hint", dica);
    b->setToolTip(dica.isEmpty() ? QString() : dicaHtml(dica));
}

// ---- Registry of windows --------------------------------------------------------------------

void TFrmPrincipalVORAL::registrarJanela(const QString& nome, FabricaJanela fabrica) {
    fabricas_.insert(nome, std::move(fabrica));
    QToolButton* b = botao(nome);
    if (!b) return;
    for (const Botao& d : kBotoes) {
        if (nome == QLatin1String(d.nome)) {
            definirDica(b, QString::fromUtf8(d.hint));
            break;
        }
    }
    b->setEnabled(true);
}

QToolButton* TFrmPrincipalVORAL::botao(const QString& nome) const { return findChild<QToolButton*>(nome); }

QString TFrmPrincipalVORAL::dica(const QString& nome) const {
    QToolButton* b = botao(nome);
    return b ? b->property("hint").toString() : QString();
}

bool TFrmPrincipalVORAL::grupoAberto(const QString& grupo) const {
    TGrupoBarra* g = grupos_.value(grupo);
    return g && g->aberto();
}

void TFrmPrincipalVORAL::abrirGrupo(const QString& grupo) {
    for (auto it = grupos_.begin(); it != grupos_.end(); ++it) it.value()->setAberto(it.key() == grupo);
}

// ---- Events ---------------------------------------------------------------------------------

void TFrmPrincipalVORAL::FormCreate() {
    const std::string marca = platform::executableDir() + "voral2019.exe";
    const auto quando = platform::fileModificationTime(marca);
    if (!quando) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(quando->time_since_epoch()).count();
    const QString data = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    setWindowTitle(QStringLiteral("KOVA 8.0 - MÓDULO VORAL - Atualizado dia ") + data + QStringLiteral("   ") +
                   QStringLiteral("Versão : ") + QString::fromStdString(GetBuildInfo()));
}

void TFrmPrincipalVORAL::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (formShowFeito_) return;
    // The checks may ask questions: they run once the frame is on the screen.
    QTimer::singleShot(0, this, [this] {
        if (!formShowFeito_) protegido([this] { FormShow(); });
    });
}

void TFrmPrincipalVORAL::FormShow() {
    formShowFeito_ = true;
    vrs->setText(QStringLiteral("VRS: ") + QString::fromStdString(GetBuildInfo()));

    abrirGrupo("GrGerar");
    botao("SbAtualizaViewliq")->setText(textoTela("  Atualizar Seq.  \r  Arquivos     "));
    botao("SbRelacFonte")->setText(textoTela("Relacionar             \r  Fontes               "));

    // Without a connection the start-up failure was already shown: the window stays usable
    // without data instead of failing again on every query.
    if (!dm_ || !dm_->ConexaoAberta()) return;

    dm_->ReabrirCliente();
    db::Dataset& cli = dm_->CdsCliente();
    const std::string mexerCliente = cli.isEmpty() ? std::string() : cli.field("MEXER").asString();
    CLI->setText(cli.isEmpty() ? QString() : QString::fromStdString(cli.field("CLNT1").asString()).trimmed());
    Exerc->setText(QStringLiteral("EXERC:") + QString::fromStdString(mexerCliente));

    if (!shell::HaAplicacaoComFonteTce(dm_->Conexao()))
        msg_.showMessage("Existe(m) código(s) de aplicação não relacionado com a fonte do TCE", DialogType::Warning,
                         "Código de Aplicação X Fonte TCE");

    Verifica_Fonte_SIMAM();

    // The sequence management window brings PR_SEQGERENCIA up to date for the main entity when
    // it is created: it is created and freed once per run of the program. Its failure is shown
    // and does not keep the exercise year below from being read.
    if (auto f = fabricas_.find(QStringLiteral("SbSeq")); f != fabricas_.end()) {
        const FabricaJanela fabrica = f.value();
        protegido([this, &fabrica] { const std::unique_ptr<QWidget> janela(fabrica(this)); });
    }

    MEXER_ = dm_->CadCli().Exercicio();
}

void TFrmPrincipalVORAL::Verifica_Fonte_SIMAM() {
    if (!dm_) return;
    db::Dataset& cli = dm_->CdsCliente();
    if (cli.isEmpty()) return;
    const int mexer = anoExercicio(cli.field("MEXER").asString());
    const int exercicio = anoExercicio(dm_->CadCli().Exercicio());
    if (!FontesDesatualizadas(dm_->Conexao(), mexer, exercicio)) return;
    if (atualizarFontes) {
        msg_.showMessage("Fontes do SIM AM desatualizadas!\rO sistema irá executar a atualização das Fontes do SIM AM.",
                         DialogType::Warning, "Aviso");
        atualizarFontes();
    } else {
        msg_.showMessage("Fontes do SIM AM desatualizadas!\rA atualização automática das Fontes do SIM AM ainda não "
                         "está disponível nesta versão.",
                         DialogType::Warning, "Aviso");
    }
}

void TFrmPrincipalVORAL::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TFrmPrincipalVORAL::FormResize() {
    // Side panels keep a centred area of 1024 pixels; a narrower window has none.
    const int lado = std::max(0, static_cast<int>(arredonda((width() - 1024) / 2.0, 0)));
    PLeft->setFixedWidth(lado);
    PRight->setFixedWidth(lado);
}

void TFrmPrincipalVORAL::FormPaint() {
    if (MdiArea->subWindowList().isEmpty()) mostrarPCenter(true);
}

void TFrmPrincipalVORAL::closeEvent(QCloseEvent* e) {
    // A working window with unsaved edits is asked first and may keep the program open.
    if (QMdiSubWindow* ativo = filhoAtivo(); ativo && ativo->isVisible() && !ativo->close()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
    if (e->isAccepted() && Terminar) Terminar();
}

void TFrmPrincipalVORAL::mostrarPCenter(bool visivel) {
    auto* pilha = static_cast<QStackedLayout*>(Centro->layout());
    pilha->setCurrentWidget(visivel ? static_cast<QWidget*>(PCenter) : static_cast<QWidget*>(MdiArea));
}

QMdiSubWindow* TFrmPrincipalVORAL::filhoAtivo() const {
    // The current child, also while another application has the focus.
    if (QMdiSubWindow* s = MdiArea->currentSubWindow()) return s;
    const auto lista = MdiArea->subWindowList();
    return lista.isEmpty() ? nullptr : lista.first();
}

// ---- Buttons --------------------------------------------------------------------------------

void TFrmPrincipalVORAL::clicar(const QString& nome) {
    if (nome == QLatin1String("sbNotas")) return sbNotasClick();
    if (nome == QLatin1String("SbAcaoApura")) return SbAcaoApuraClick();
    const Botao* def = nullptr;
    for (const Botao& b : kBotoes)
        if (nome == QLatin1String(b.nome)) def = &b;
    if (!def) return;
    auto f = fabricas_.find(nome);
    if (f == fabricas_.end()) {
        msg_.showMessage(kIndisponivel, DialogType::Information, "Atenção");
        return;
    }
    switch (def->acao) {
    case Acao::Mdi: abrirMdi(f.value()(nullptr)); break;
    case Acao::Menu: {
        QWidget* w = f.value()(this);
        QToolButton* b = botao(nome);
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(b->mapToGlobal(QPoint(100, b->height())));
        } else {
            abrirModal(w);
        }
        break;
    }
    case Acao::Modal:
    case Acao::Especial: abrirModal(f.value()(this)); break;
    }
}

void TFrmPrincipalVORAL::abrirModal(QWidget* janela) {
    if (!janela) return;
    std::unique_ptr<QWidget> dono(janela);
    if (auto* d = qobject_cast<QDialog*>(janela)) {
        d->exec();
        return;
    }
    // A plain widget is shown inside a dialog of its own.
    QDialog moldura(this);
    moldura.setWindowTitle(janela->windowTitle());
    auto* l = new QVBoxLayout(&moldura);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(dono.release());
    moldura.exec();
}

void TFrmPrincipalVORAL::abrirMdi(QWidget* janela) {
    if (!janela) return;
    mostrarPCenter(false);
    // Free the previous child at once (a closed child would otherwise linger until the event
    // loop runs again): only one working window ever exists.
    std::vector<QPointer<QMdiSubWindow>> anteriores;
    for (QMdiSubWindow* s : MdiArea->subWindowList()) anteriores.emplace_back(s);
    // A working window with unsaved edits may refuse to close: it stays, the new one is not opened.
    if (QMdiSubWindow* ativo = filhoAtivo(); ativo && ativo->isVisible() && !ativo->close()) {
        delete janela;
        return;
    }
    for (auto& s : anteriores) delete s.data();
    setUpdatesEnabled(false);
    QMdiSubWindow* sub = MdiArea->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(sub, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { FormPaint(); }); });
    sub->showMaximized();
    // Freeing the previous child may have brought the centre panel back for a moment.
    mostrarPCenter(false);
    setUpdatesEnabled(true);
}

void TFrmPrincipalVORAL::SbSairClick() {
    if (QMdiSubWindow* ativo = filhoAtivo(); ativo && ativo->isVisible()) {
        if (!ativo->close()) return; // it kept unsaved edits
        delete ativo;
        mostrarPCenter(true);
        return;
    }
    if (msg_.ask("Deseja sair do Sistema?", DialogType::Confirmation, {Button::Yes, Button::No}, Button::No, "Atenção") ==
        Button::Yes) {
        if (Terminar) Terminar();
    }
}

void TFrmPrincipalVORAL::SbAcaoApuraClick() {
    const int ano = MEXER_.empty() ? 0 : anoExercicio(MEXER_);
    if (ano > 2014) {
        msg_.showMessage("A partir de 2015, a avalidação de metas e ações deve ser informado no módulo PPA.\r\r"
                         "Formulário: Módulo PPA >> Menu LDO >> Evolução dos Indicadores e Ações (Acumulado). \r\r"
                         "OBS: Configurar este formulário como Tipo de Execução da LDO = \"ANUAL\". ",
                         DialogType::Information, "Atenção");
        return;
    }
    auto f = fabricas_.find(QStringLiteral("SbAcaoApura"));
    if (f == fabricas_.end()) {
        msg_.showMessage(kIndisponivel, DialogType::Information, "Atenção");
        return;
    }
    abrirModal(f.value()(this));
}

void TFrmPrincipalVORAL::sbNotasClick() {
    TfrmCaminhoNotas dlg(msg_, this);
    dlg.exec();
}

} // namespace voral::shell::ui
