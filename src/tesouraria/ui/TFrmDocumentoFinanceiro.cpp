#include "tesouraria/ui/TFrmDocumentoFinanceiro.h"

#include "biddings/ui/Comum.h"
#include "shell/ui/Desmontagem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace voral::tesouraria::ui {

using biddings::ui::celula;
using biddings::ui::marcarPendente;
using biddings::ui::q;

namespace {

// Colours as the product stores them ($00BBGGRR).
QColor cor(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

const QString kDicaPendente = QStringLiteral("Documento não gravado: confirme a célula novamente para tentar outra vez.");

QString textoTipo(const std::optional<int>& t) { return t ? QString::number(*t) : QString(); }

std::string chaveDe(const LinhaDocumento& l) {
    std::string k;
    for (const auto& v : l.chave) k += (v.isNull() ? std::string("\x01") : v.asString()) + "|";
    return k;
}

// The type cell accepts digits only; the number cell at most 30 characters.
class Delegado : public QStyledItemDelegate {
public:
    Delegado(QObject* pai, bool tipo) : QStyledItemDelegate(pai), tipo_(tipo) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(pai, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (tipo_)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
            else
                e->setMaxLength(30);
        }
        return w;
    }

private:
    bool tipo_;
};

} // namespace

JanelaDocumentos::JanelaDocumentos(db::Connection& conexao, shell::MessagePort& mensagens, const QString& nome,
                                   const QString& titulo, const QString& faixa,
                                   const std::vector<std::pair<Lista, QString>>& listas, QWidget* parent)
    : QDialog(parent), con_(conexao), msg_(mensagens) {
    setObjectName(nome);
    setWindowTitle(titulo);
    resize(1100, 640);
    auto* l = new QVBoxLayout(this);
    l->addWidget(biddings::ui::faixaTitulo(this, faixa));

    auto* meio = new QHBoxLayout;
    if (listas.size() > 1) {
        Pasta = new QTabWidget(this);
        Pasta->setObjectName(QStringLiteral("Pasta"));
        meio->addWidget(Pasta, 1);
    }
    for (const auto& [lista, aba] : listas) {
        auto a = std::make_unique<AbaDocumentos>();
        a->engine = std::make_unique<DocumentosFinanceiros>(conexao, mensagens, lista);
        QWidget* w = montarAba(*a, Pasta ? static_cast<QWidget*>(Pasta) : this);
        if (Pasta)
            Pasta->addTab(w, aba);
        else
            meio->addWidget(w, 1);
        abas_.push_back(std::move(a));
    }

    PainelTipo = new QWidget(this);
    PainelTipo->setObjectName(QStringLiteral("PainelTipo"));
    auto* lt = new QVBoxLayout(PainelTipo);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->addWidget(new QLabel(QStringLiteral("Duplo Clique --> Transfere Código"), PainelTipo));
    GridTipo = new QTableWidget(0, 3, PainelTipo);
    GridTipo->setObjectName(QStringLiteral("GridTipo"));
    GridTipo->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Descrição"), QStringLiteral("Opção Padrão")});
    GridTipo->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTipo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTipo->verticalHeader()->setVisible(false);
    GridTipo->horizontalHeader()->setStretchLastSection(true);
    lt->addWidget(GridTipo, 1);
    BtnFecharTipo = new QPushButton(QStringLiteral("Fechar"), PainelTipo);
    BtnFecharTipo->setObjectName(QStringLiteral("RzBitBtn1"));
    BtnFecharTipo->setAutoDefault(false);
    lt->addWidget(BtnFecharTipo);
    PainelTipo->setFixedWidth(380);
    PainelTipo->hide();
    meio->addWidget(PainelTipo);
    l->addLayout(meio, 1);

    auto* rodape = new QHBoxLayout;
    auto* legenda = new QLabel(QStringLiteral("Tipo Inexistente na Tabela do TCE"), this);
    legenda->setObjectName(QStringLiteral("PnlLegenda"));
    legenda->setAutoFillBackground(true);
    QPalette pal = legenda->palette();
    pal.setColor(QPalette::Window, nome == QLatin1String("TFrmTransferencia") ? QColor(Qt::red) : cor(5592575));
    legenda->setPalette(pal);
    legenda->setContentsMargins(6, 3, 6, 3);
    rodape->addWidget(legenda);
    rodape->addStretch(1);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnFechar->setAutoDefault(false);
    rodape->addWidget(BtnFechar);
    l->addLayout(rodape);

    connect(BtnFechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnFecharTipo, &QPushButton::clicked, this, [this] {
        PainelTipo->hide();
        AbaAtual().Grade->setFocus();
    });
    connect(GridTipo, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { TransferirTipo(r); });
}

QWidget* JanelaDocumentos::montarAba(AbaDocumentos& a, QWidget* pai) {
    const DescricaoLista& d = a.engine->Descricao();
    auto* w = new QWidget(pai);
    auto* l = new QVBoxLayout(w);
    if (Pasta) l->addWidget(biddings::ui::faixaTitulo(w, q(d.titulo)));
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Mês de Referência"), w));
    a.CbMes = new QComboBox(w);
    a.CbMes->setObjectName(QStringLiteral("CbMes"));
    a.CbMes->addItems({QStringLiteral("TODOS"), QStringLiteral("01 - Janeiro "), QStringLiteral("02 - Fevereiro "),
                       QStringLiteral("03 - Março "), QStringLiteral("04 - Abril "), QStringLiteral("05 - Maio "),
                       QStringLiteral("06 - Junho "), QStringLiteral("07 - Julho "), QStringLiteral("08 -  Agosto "),
                       QStringLiteral("09 - Setembro "), QStringLiteral("10 - Outubro "), QStringLiteral("11 - Novembro "),
                       QStringLiteral("12 - Dezembro ")});
    topo->addWidget(a.CbMes);
    topo->addStretch(1);
    l->addLayout(topo);

    QStringList titulos{QStringLiteral("Tipo Doc. (F2)")};
    if (!d.colunaNumero.empty()) titulos << q(d.tituloNumero);
    for (const auto& c : d.colunas) titulos << q(c.titulo);
    a.Grade = new QTableWidget(0, static_cast<int>(titulos.size()), w);
    a.Grade->setObjectName(QStringLiteral("Grade"));
    a.Grade->setHorizontalHeaderLabels(titulos);
    auto* dTipo = new Delegado(a.Grade, true);
    a.Grade->setItemDelegateForColumn(0, dTipo);
    a.Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    a.Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    a.Grade->verticalHeader()->setVisible(false);
    a.Grade->horizontalHeader()->setStretchLastSection(true);
    a.Grade->setStyleSheet(QStringLiteral("QTableWidget { color: black; selection-color: black; selection-background-color: %1; }")
                               .arg(cor(7124735).name()));
    a.Grade->installEventFilter(this);
    l->addWidget(a.Grade, 1);
    a.Memo = new QPlainTextEdit(w);
    a.Memo->setObjectName(QStringLiteral("Memo"));
    a.Memo->setReadOnly(true);
    a.Memo->setMaximumHeight(60);
    a.Memo->setVisible(a.engine->Descricao().lista != Lista::ChequeOP);
    l->addWidget(a.Memo);

    AbaDocumentos* pa = &a;
    // Every commit of an editor is a save, even of the same text: a change that could not be
    // written is tried again by confirming it again.
    connect(dTipo, &QAbstractItemDelegate::commitData, this, [this, pa] { gravar(*pa, pa->Grade->currentRow(), 0); });
    if (!d.colunaNumero.empty()) {
        auto* dNum = new Delegado(a.Grade, false);
        a.Grade->setItemDelegateForColumn(1, dNum);
        connect(dNum, &QAbstractItemDelegate::commitData, this, [this, pa] { gravar(*pa, pa->Grade->currentRow(), 1); });
    }
    connect(a.CbMes, &QComboBox::currentIndexChanged, this, [this, pa] { filtrar(*pa); });
    connect(a.Grade, &QTableWidget::currentCellChanged, this, [pa](int r) {
        pa->Memo->setPlainText(r >= 0 && r < static_cast<int>(pa->visiveis.size())
                                   ? q(pa->todos[pa->visiveis[static_cast<std::size_t>(r)]].memo)
                                   : QString());
    });
    connect(a.Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, pa](int c) {
        const int cn = colunaNumero(*pa);
        biddings::ui::ordenarPorColuna(pa->visiveis, [pa, c, cn](std::size_t i) {
            const LinhaDocumento& x = pa->todos[i];
            if (c == 0) return textoTipo(x.tipo);
            if (c == cn) return q(x.numero);
            const auto k = static_cast<std::size_t>(c - (cn > 0 ? 2 : 1));
            return k < x.textos.size() ? q(x.textos[k]) : QString();
        });
        preencher(*pa);
    });
    return w;
}

JanelaDocumentos::~JanelaDocumentos() { shell::ui::desmontarFilhos(*this); }

AbaDocumentos& JanelaDocumentos::AbaAtual() { return *abas_[static_cast<std::size_t>(Pasta ? Pasta->currentIndex() : 0)]; }

int JanelaDocumentos::colunaNumero(const AbaDocumentos& a) const { return a.engine->Descricao().colunaNumero.empty() ? -1 : 1; }

void JanelaDocumentos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Read again on every show: the rows may have changed meanwhile.
    if (!e->spontaneous()) Carregar();
}

void JanelaDocumentos::Carregar() {
    for (auto& a : abas_) {
        try {
            a->todos = a->engine->Listar();
        } catch (const std::exception& e) {
            msg_.showMessage(std::string("Não foi possível ler os documentos financeiros: ") + e.what(),
                             shell::DialogType::Error, "Erro");
            a->todos.clear();
        }
        filtrar(*a);
    }
    try {
        tipos_ = lerTiposDocumento(con_);
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler os tipos de documento financeiro: ") + e.what(),
                         shell::DialogType::Error, "Erro");
        tipos_.clear();
    }
    GridTipo->setRowCount(static_cast<int>(tipos_.size()));
    for (int r = 0; r < static_cast<int>(tipos_.size()); ++r) {
        const auto& t = tipos_[static_cast<std::size_t>(r)];
        GridTipo->setItem(r, 0, celula(QString::number(t.codigo)));
        GridTipo->setItem(r, 1, celula(q(t.descr)));
        GridTipo->setItem(r, 2, celula(q(t.regpadrao)));
    }
    GridTipo->resizeColumnsToContents();
    if (Pasta) Pasta->setCurrentIndex(0);
}

void JanelaDocumentos::filtrar(AbaDocumentos& a) {
    const QString mes = a.CbMes->currentIndex() <= 0 ? QString() : a.CbMes->currentText().left(2);
    a.visiveis.clear();
    for (std::size_t i = 0; i < a.todos.size(); ++i)
        if (mes.isEmpty() || q(a.todos[i].mes) == mes) a.visiveis.push_back(i);
    preencher(a);
}

void JanelaDocumentos::preencher(AbaDocumentos& a) {
    const int atual = a.Grade->currentRow();
    const int cn = colunaNumero(a);
    preenchendo_ = true;
    a.Grade->setRowCount(static_cast<int>(a.visiveis.size()));
    for (int r = 0; r < static_cast<int>(a.visiveis.size()); ++r) {
        const LinhaDocumento& x = a.todos[a.visiveis[static_cast<std::size_t>(r)]];
        int c = 0;
        a.Grade->setItem(r, c++, celula(textoTipo(x.tipo), true));
        if (cn > 0) a.Grade->setItem(r, c++, celula(q(x.numero), true));
        for (const auto& t : x.textos) a.Grade->setItem(r, c++, celula(q(t)));
        const auto p = a.pendentes.find(chaveDe(x));
        if (p != a.pendentes.end()) {
            a.Grade->item(r, 0)->setText(p->second.first);
            if (cn > 0) a.Grade->item(r, cn)->setText(p->second.second);
            for (int k : {0, cn})
                if (k >= 0) marcarPendente(a.Grade->item(r, k), true, kDicaPendente);
        }
        pintarLinha(a, r);
    }
    preenchendo_ = false;
    a.Grade->resizeColumnsToContents();
    if (!a.visiveis.empty()) a.Grade->setCurrentCell(std::clamp(atual, 0, static_cast<int>(a.visiveis.size()) - 1), 0);
    else a.Memo->clear();
}

void JanelaDocumentos::pintarLinha(AbaDocumentos& a, int r) {
    const bool impar = (r + 1) % 2 == 1;
    // The leading columns in one tone, from the third (the second on the discount tab) in another.
    const int inicio = a.engine->Descricao().lista == Lista::ReceitaDesconto ? 1 : 2;
    for (int c = 0; c < a.Grade->columnCount(); ++c) {
        QTableWidgetItem* it = a.Grade->item(r, c);
        if (!it || biddings::ui::pendente(it)) continue;
        if (c < inicio)
            it->setBackground(impar ? QBrush(cor(15398122)) : palette().brush(QPalette::Base));
        else
            it->setBackground(cor(impar ? 11974251 : 13355928));
    }
    const LinhaDocumento& x = a.todos[a.visiveis[static_cast<std::size_t>(r)]];
    QTableWidgetItem* tipo = a.Grade->item(r, 0);
    if (tipo && !biddings::ui::pendente(tipo) && !tipoAceito(x.tipo))
        tipo->setBackground(objectName() == QLatin1String("TFrmTransferencia") ? QColor(Qt::red) : cor(5592575));
}

void JanelaDocumentos::gravar(AbaDocumentos& a, int linha, int colunaEditada) {
    if (preenchendo_ || linha < 0 || linha >= static_cast<int>(a.visiveis.size())) return;
    LinhaDocumento& x = a.todos[a.visiveis[static_cast<std::size_t>(linha)]];
    const int cn = colunaNumero(a);
    QTableWidgetItem* cTipo = a.Grade->item(linha, 0);
    QTableWidgetItem* cNum = cn > 0 ? a.Grade->item(linha, cn) : nullptr;
    const QString tipo = cTipo->text().trimmed();
    const QString numero = cNum ? cNum->text() : QString();
    const std::string chave = chaveDe(x);
    if (tipo == textoTipo(x.tipo) && (!cNum || numero.trimmed() == q(x.numero).trimmed()) && !a.pendentes.count(chave)) return;
    preenchendo_ = true;
    const auto r = a.engine->Gravar(x, tipo.toStdString(), numero.toStdString());
    switch (r) {
    case DocumentosFinanceiros::Resultado::Gravada:
        a.pendentes.erase(chave);
        cTipo->setText(textoTipo(x.tipo));
        if (cNum) cNum->setText(q(x.numero));
        for (auto* c : {cTipo, cNum})
            if (c) marcarPendente(c, false, {});
        break;
    case DocumentosFinanceiros::Resultado::Recusada: {
        // The refused cell shows what is stored; another cell still waiting keeps what was typed.
        QTableWidgetItem* recusada = colunaEditada == 0 ? cTipo : cNum;
        recusada->setText(colunaEditada == 0 ? textoTipo(x.tipo) : q(x.numero));
        marcarPendente(recusada, false, {});
        const bool resta = cTipo->text().trimmed() != textoTipo(x.tipo) || (cNum && cNum->text() != q(x.numero));
        if (resta)
            a.pendentes[chave] = {cTipo->text(), cNum ? cNum->text() : QString()};
        else
            a.pendentes.erase(chave);
        break;
    }
    case DocumentosFinanceiros::Resultado::Falhou:
        // Not written (the reason was shown): what was typed stays, marked, for another try.
        a.pendentes[chave] = {tipo, numero};
        for (auto* c : {cTipo, cNum})
            if (c) marcarPendente(c, true, kDicaPendente);
        break;
    }
    pintarLinha(a, linha);
    preenchendo_ = false;
}

void JanelaDocumentos::MostrarTipos() {
    PainelTipo->show();
    GridTipo->setFocus();
}

void JanelaDocumentos::TransferirTipo(int linhaTipo) {
    AbaDocumentos& a = AbaAtual();
    const int r = a.Grade->currentRow();
    if (linhaTipo < 0 || linhaTipo >= static_cast<int>(tipos_.size()) || r < 0 || r >= a.Grade->rowCount()) return;
    a.Grade->item(r, 0)->setText(QString::number(tipos_[static_cast<std::size_t>(linhaTipo)].codigo));
    gravar(a, r, 0);
}

bool JanelaDocumentos::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2)
        for (auto& a : abas_)
            if (obj == a->Grade) {
                MostrarTipos();
                return true;
            }
    return QDialog::eventFilter(obj, e);
}

bool JanelaDocumentos::podeFechar() {
    bool algum = false;
    for (auto& a : abas_) algum = algum || !a->pendentes.empty();
    if (!algum) return true;
    return msg_.ask(biddings::ui::kMsgPendentes, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                    shell::Button::No, "Confirmação") == shell::Button::Yes;
}

void JanelaDocumentos::reject() {
    if (podeFechar()) QDialog::reject();
}

TFrmTransferencia::TFrmTransferencia(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : JanelaDocumentos(conexao, mensagens, QStringLiteral("TFrmTransferencia"), QStringLiteral("Transferências"),
                       QStringLiteral("TRANSFERÊNCIA ENTRE CONTAS"), {{Lista::Transferencia, QString()}}, parent) {}

TFrmChequeOP::TFrmChequeOP(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : JanelaDocumentos(conexao, mensagens, QStringLiteral("TFrmChequeOP"), QStringLiteral("Cheques de Ordem de Pagamento"),
                       QStringLiteral("CHEQUE DE ORDEM DE PAGAMENTO"), {{Lista::ChequeOP, QString()}}, parent) {}

TFrmReceitas::TFrmReceitas(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : JanelaDocumentos(conexao, mensagens, QStringLiteral("TFrmReceitas"), QStringLiteral("Receitas"),
                       QStringLiteral("LANÇAMENTOS DE RECEITAS"),
                       {{Lista::ReceitaDesconto, QStringLiteral("Receitas de Descontos de OP")},
                        {Lista::ReceitaManual, QStringLiteral("Receitas Manuais")}},
                       parent) {}

} // namespace voral::tesouraria::ui
