#include "daily/ui/TFrmEmpenhosWeb.h"

#include "daily/GeradoresDiarios.h"
#include "generation/DmGeraArquivos.h"
#include "generation/ui/UGeraArquivos.h"
#include "platform/Platform.h"
#include "shell/AppException.h"
#include "shell/TrataErros.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/ui/Desmontagem.h"
#include "shell/ui/TFrmAguarde.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "shell/ui/TfrmAppException.h"
#include "validation/BaseDados_TCE.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace voral::daily::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The image of a module status: the monthly grid's images of a generated file, a file with
// errors and a file not generated.
QPixmap imagemModulo(int status) {
    switch (status) {
    case MODULO_GERADO: return generation::ui::imagemStatus(generation::STATUS_GERADO);
    case MODULO_COM_ERROS: return generation::ui::imagemStatus(generation::STATUS_COM_ERRO);
    case MODULO_NAO_GERADO: return generation::ui::imagemStatus(generation::STATUS_NAO_GERADO);
    default: return {};
    }
}

} // namespace

TFrmEmpenhosWeb::TFrmEmpenhosWeb(shell::TDM& dm, validation::TDM_TCE& dmTce, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), dm_(std::make_unique<TDmEmpenhosWeb>(dm, dmTce, mensagens)), dmBase_(dm), tce_(dmTce),
      msg_(mensagens) {
    setObjectName(QStringLiteral("FrmEmpenhosWeb"));
    setWindowTitle(QStringLiteral("SIM-AM - MOVIMENTO DIÁRIO"));
    setModal(true);
    montar();
    aguarde_ = shell::ui::criarAguarde(this);
    dm_->_Aguarde = aguarde_;
    dm_->ProcessarMensagens = [] { QApplication::processEvents(); };
    dm_->Memo = [this](const std::string& linha) { Memo->appendPlainText(qs(linha)); };
    dm_->LimparMemo = [this] { Memo->clear(); };
    escolherPasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta onde os arquivos serão salvos"), EdPasta->text());
    };
}

TFrmEmpenhosWeb::~TFrmEmpenhosWeb() {
    shell::ui::desmontarFilhos(*this);
    if (aguarde_) aguarde_("DESTRUIR", "", 0, "");
}

void TFrmEmpenhosWeb::montar() {
    auto* raiz = new QVBoxLayout(this);
    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    raiz->addWidget(PageGeral, 1);

    // ---- "Gerador" ----
    auto* gerador = new QWidget;
    gerador->setObjectName(QStringLiteral("TsGerador"));
    auto* lg = new QVBoxLayout(gerador);
    auto* titulo = new QLabel(QStringLiteral("SIM-AM - MOVIMENTO DIÁRIO"));
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    lg->addWidget(titulo);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Entidade")), 0, 0);
    cbent = new QComboBox;
    cbent->setObjectName(QStringLiteral("cbent"));
    cbent->setMinimumWidth(380);
    form->addWidget(cbent, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Data Inicial")), 1, 0);
    INI = new QDateEdit;
    INI->setObjectName(QStringLiteral("INI"));
    INI->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    INI->setCalendarPopup(true);
    form->addWidget(INI, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Data Final")), 1, 2);
    FIM = new QDateEdit;
    FIM->setObjectName(QStringLiteral("FIM"));
    FIM->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FIM->setCalendarPopup(true);
    form->addWidget(FIM, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Pasta onde os arquivos serão salvos")), 2, 0);
    auto* pasta = new QHBoxLayout;
    EdPasta = new QLineEdit;
    EdPasta->setObjectName(QStringLiteral("EdPasta"));
    RzBitBtn1 = new QPushButton(QStringLiteral("..."));
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setToolTip(QStringLiteral("Escolher a pasta"));
    pasta->addWidget(EdPasta, 1);
    pasta->addWidget(RzBitBtn1);
    form->addLayout(pasta, 2, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Tipo de Pacote Diário")), 3, 0);
    CbTipo = new QComboBox;
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbTipo->addItems({QStringLiteral("ENVIO NORMAL"), QStringLiteral("REENVIO DE LICITAÇÃO")});
    form->addWidget(CbTipo, 3, 1, 1, 2);
    RzBitBtn2 = new QPushButton(QStringLiteral("Selecionar Arquivos"));
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    form->addWidget(RzBitBtn2, 3, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    lg->addLayout(form);

    GridLista = new QTableWidget(0, 2);
    GridLista->setObjectName(QStringLiteral("GridLista"));
    GridLista->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Módulo")});
    GridLista->horizontalHeader()->setStretchLastSection(true);
    GridLista->setColumnWidth(0, 180);
    GridLista->verticalHeader()->setVisible(false);
    GridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lg->addWidget(GridLista, 1);
    auto* legenda = new QHBoxLayout;
    for (int st : {MODULO_GERADO, MODULO_COM_ERROS, MODULO_NAO_GERADO}) {
        auto* img = new QLabel;
        img->setPixmap(imagemModulo(st));
        legenda->addWidget(img);
        legenda->addWidget(new QLabel(qs(legendaModulo(st))));
        legenda->addSpacing(16);
    }
    legenda->addStretch(1);
    lg->addLayout(legenda);
    PageGeral->addTab(gerador, QStringLiteral("Gerador"));

    // ---- "Sel. Arquivos" ----
    auto* selecao = new QWidget;
    selecao->setObjectName(QStringLiteral("TsSelecao"));
    auto* ls = new QVBoxLayout(selecao);
    auto* cab = new QLabel(QStringLiteral("Selecione os arquivos a serem gerados"));
    cab->setFont(f);
    ls->addWidget(cab);
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    auto* grade = new QWidget;
    auto* lgrade = new QGridLayout(grade);
    int i = 0;
    for (const auto& m : modulosDiarios()) {
        auto* grupo = new QGroupBox;
        auto* lgr = new QVBoxLayout(grupo);
        auto* ckGrupo = new QCheckBox(qs(m.legenda));
        ckGrupo->setObjectName(qs(m.caixa));
        QFont fg = ckGrupo->font();
        fg.setBold(true);
        ckGrupo->setFont(fg);
        caixas.insert(qs(m.caixa), ckGrupo);
        lgr->addWidget(ckGrupo);
        for (const auto& a : m.arquivos) {
            auto* ck = new QCheckBox(qs(a.legenda));
            ck->setObjectName(qs(a.caixa));
            ck->setToolTip(qs(a.arquivo + ".txt"));
            caixas.insert(qs(a.caixa), ck);
            lgr->addWidget(ck);
        }
        lgr->addStretch(1);
        const std::string nome = m.caixa;
        connect(ckGrupo, &QCheckBox::clicked, this, [this, nome] { marcarGrupo(nome); });
        // Planning (the longest) on the left, the other three stacked on the right.
        if (m.sigla == "PLA") lgrade->addWidget(grupo, 0, 0, 3, 1);
        else lgrade->addWidget(grupo, i, 1);
        if (m.sigla != "PLA") ++i;
    }
    rolagem->setWidget(grade);
    ls->addWidget(rolagem, 1);
    RzBitBtn4 = new QPushButton(QStringLiteral("&Fechar seleção"));
    RzBitBtn4->setObjectName(QStringLiteral("RzBitBtn4"));
    auto* lf = new QHBoxLayout;
    lf->addStretch(1);
    lf->addWidget(RzBitBtn4);
    ls->addLayout(lf);
    PageGeral->addTab(selecao, QStringLiteral("Sel. Arquivos"));

    // ---- "SQL" ----
    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageGeral->addTab(Memo, QStringLiteral("SQL"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("&Gerar Arquivos"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    raiz->addLayout(botoes);

    connect(BtnOk, &QPushButton::clicked, this, &TFrmEmpenhosWeb::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmEmpenhosWeb::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TFrmEmpenhosWeb::RzBitBtn2Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &TFrmEmpenhosWeb::RzBitBtn4Click);
    connect(CbTipo, &QComboBox::currentIndexChanged, this, [this] { CbTipoChange(); });
    // The selection page shows its four groups side by side without scrolling at 1366x768.
    resize(1200, 640);
}

void TFrmEmpenhosWeb::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    FormShow();
}

void TFrmEmpenhosWeb::FormShow() {
    PageGeral->tabBar()->setVisible(false);
    PageGeral->setCurrentIndex(0);
    try {
        {
            db::Transaction tr = dmBase_.Conexao().begin({db::Isolation::ReadCommitted, true, -1, true});
            db::Cursor c = tr.query("SELECT A.VINCODIGO AS QTDE FROM VINCODIGO A WHERE "
                                    "COALESCE(NULLIF(A.VINCODIGO_TCE2,''),'') <> '' ");
            const bool algum = c.next();
            c.close();
            tr.commit();
            if (!algum)
                msg_.showMessage("Existe(m) código(s) de aplicação não relacionado com a fonte do TCE",
                                 shell::DialogType::Warning, "Código de Aplicação X Fonte TCE");
        }
        INI->setDate(QDate::currentDate());
        FIM->setDate(QDate::currentDate());
        cbent->clear();
        for (const auto& e : shell::Entidades(dmBase_.Conexao()).todas()) {
            // The list stops at an entity without the court's code, after saying so.
            if (e.idPessoa.empty()) {
                msg_.showMessage(shell::mensagemSemCodigoTce(e), shell::DialogType::Warning, "Atenção");
                return;
            }
            cbent->addItem(qs(e.rotulo()));
        }
        const bool depuracao = platform::fileExists(platform::executableDir() + "tce_debug.config") ||
                               platform::fileExists(arquivoDepuracaoFixo);
        PageGeral->tabBar()->setVisible(depuracao);
        EdPasta->setText(qs(TDmEmpenhosWeb::PastaLembrada(dmBase_.Config())));
    } catch (const std::exception& ex) {
        shell::mostrar(shell::AppException(shell::classificar(ex)), msg_);
    }
}

void TFrmEmpenhosWeb::CbTipoChange() {
    // Nothing else to do: the package type is read when the run starts.
}

void TFrmEmpenhosWeb::RzBitBtn1Click() {
    const QString p = escolherPasta ? escolherPasta() : QString();
    if (p.isEmpty()) return;
    QString s = p;
    if (!s.endsWith(QLatin1Char('/')) && !s.endsWith(QLatin1Char('\\'))) s += QChar::fromLatin1(platform::nativeSeparator());
    EdPasta->setText(s);
}

void TFrmEmpenhosWeb::RzBitBtn2Click() { PageGeral->setCurrentIndex(1); }

void TFrmEmpenhosWeb::RzBitBtn4Click() { PageGeral->setCurrentIndex(0); }

void TFrmEmpenhosWeb::marcarGrupo(const std::string& caixaGrupo) {
    for (const auto& m : modulosDiarios()) {
        if (m.caixa != caixaGrupo) continue;
        const bool marcado = caixas.value(qs(m.caixa))->isChecked();
        for (const auto& a : m.arquivos) caixas.value(qs(a.caixa))->setChecked(marcado);
    }
}

void TFrmEmpenhosWeb::BtnOkClick() {
    if (gerando_) return;
    int marcadas = 0;
    for (QCheckBox* c : caixas) marcadas += c->isChecked() ? 1 : 0;
    if (marcadas == 0) {
        msg_.showMessage(kMsgSemArquivo, shell::DialogType::Warning, "Atenção");
        RzBitBtn2Click();
        return;
    }
    OpcoesDiario o;
    o.entidade = cbent->currentIndex() < 0 ? std::string() : cbent->currentText().toStdString();
    const QDate ini = INI->date(), fim = FIM->date();
    if (ini.isValid()) o.ini = db::Date{ini.year(), ini.month(), ini.day()};
    if (fim.isValid()) o.fim = db::Date{fim.year(), fim.month(), fim.day()};
    o.pasta = EdPasta->text().toStdString();
    o.reenvio = CbTipo->currentIndex() > 0;
    for (const auto& m : modulosDiarios())
        for (const auto& a : m.arquivos)
            if (caixas.value(qs(a.caixa))->isChecked()) o.arquivos.insert(a.arquivo);
    gerando_ = true;
    BtnOk->setEnabled(false);
    BtnCancel->setEnabled(false);
    try {
        ultimo_ = dm_->_Gerar(o);
    } catch (const std::exception& ex) {
        ultimo_ = ResultadoDiario{};
        shell::ui::TFrmAguarde::fecharTodas();
        if (shell::ui::TfrmAppException* h = shell::ui::TfrmAppException::instalado()) h->AppException(ex);
        else shell::mostrar(shell::AppException(shell::classificar(ex)), msg_);
    }
    gerando_ = false;
    BtnOk->setEnabled(true);
    BtnCancel->setEnabled(true);
    atualizarGrade();
}

void TFrmEmpenhosWeb::atualizarGrade() {
    db::Dataset& l = dm_->CdsLista;
    GridLista->setRowCount(0);
    if (!l.active()) return;
    for (l.first(); !l.eof(); l.next()) {
        const int st = static_cast<int>(l.field("STATUS").asInt());
        const int linha = GridLista->rowCount();
        GridLista->insertRow(linha);
        auto* s = new QTableWidgetItem(QIcon(imagemModulo(st)), qs(legendaModulo(st)));
        s->setData(Qt::UserRole, st);
        GridLista->setItem(linha, 0, s);
        GridLista->setItem(linha, 1, new QTableWidgetItem(qs(l.field("DESCRICAO").asString())));
    }
}

bool TFrmEmpenhosWeb::lembrarPasta() {
    try {
        TDmEmpenhosWeb::LembrarPasta(dmBase_.Config(), EdPasta->text().toStdString());
        return true;
    } catch (const std::exception& ex) {
        msg_.showMessage("Não foi possível guardar a pasta em VORALPARAM.INI: " + std::string(ex.what()),
                         shell::DialogType::Error, "Erro");
        return false;
    }
}

void TFrmEmpenhosWeb::closeEvent(QCloseEvent* e) {
    if (gerando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmEmpenhosWeb::done(int r) {
    // Closed by any way (button, Esc, the title bar): the folder is remembered.
    if (gerando_) return;
    lembrarPasta();
    QDialog::done(r);
}

void registrarEmpenhosWeb(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, validation::TDM_TCE& dmTce,
                          shell::MessagePort& msg) {
    janela.registrarJanela(QStringLiteral("SbEmp"), [&dm, &dmTce, &msg](QWidget* pai) -> QWidget* {
        return new TFrmEmpenhosWeb(dm, dmTce, msg, pai);
    });
}

} // namespace voral::daily::ui
