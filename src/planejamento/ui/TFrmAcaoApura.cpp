#include "planejamento/ui/TFrmAcaoApura.h"

#include "biddings/ui/Comum.h"
#include "planejamento/ui/Cores.h"
#include "shell/ui/Desmontagem.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace voral::planejamento::ui {

using biddings::ui::celula;
using biddings::ui::marcarPendente;
using biddings::ui::q;

namespace {

const QString kDicaPendente = QStringLiteral("Não gravado: altere o valor novamente para tentar outra vez.");

QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos) {
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->setVisible(false);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// Fills a read-only list with alternating rows.
void preencherLista(QTableWidget* g, const std::vector<QStringList>& linhas) {
    g->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < static_cast<int>(linhas.size()); ++r)
        for (int c = 0; c < linhas[static_cast<std::size_t>(r)].size(); ++c) {
            auto* it = celula(linhas[static_cast<std::size_t>(r)][c]);
            it->setBackground(corDelphi(r % 2 == 0 ? 15134703 : 15726583));
            it->setForeground(Qt::black);
            g->setItem(r, c, it);
        }
    g->resizeColumnsToContents();
    if (!linhas.empty()) g->setCurrentCell(0, 0);
}

QString opcional(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

} // namespace

bool valorDigitado(const QString& texto, std::optional<double>& valor) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor.reset();
        return true;
    }
    bool ok = false;
    double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    if (!ok && !t.contains(QLatin1Char(','))) v = QLocale::c().toDouble(t, &ok);
    if (ok) valor = v;
    return ok;
}

QString valorExibido(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }

TFrmAcaoApura::TFrmAcaoApura(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent)
    : QDialog(parent), engine_(std::make_unique<ApuracaoMetas>(conexao, mensagens)), msg_(mensagens) {
    setObjectName(QStringLiteral("TFrmAcaoApura"));
    setWindowTitle(QStringLiteral("Apuração de Ações e Metas"));
    resize(1280, 700);
    auto* l = new QVBoxLayout(this);
    l->addWidget(biddings::ui::faixaTitulo(this, QStringLiteral("  APURAÇÃO DE AÇÕES E METAS")));
    l->addWidget(biddings::ui::faixaTitulo(this, QStringLiteral(" PROGRAMAS")));
    GrdProg = grade(this, "GrdProg",
                    {QStringLiteral("Código"), QStringLiteral("Programa"), QStringLiteral("Descrição do Programa"),
                     QStringLiteral("Objetivo"), QStringLiteral("Justificativa"), QStringLiteral("Público Alvo")});
    l->addWidget(GrdProg, 2);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    auto pagina = [&](const QString& titulo, const QString& faixa, QTableWidget*& lista, const char* nomeLista,
                      const QStringList& colunas, QTableWidget*& real, const char* nomeReal) {
        auto* w = new QWidget(Paginas);
        auto* h = new QHBoxLayout(w);
        auto* v = new QVBoxLayout;
        v->addWidget(biddings::ui::faixaTitulo(w, faixa));
        lista = grade(w, nomeLista, colunas);
        v->addWidget(lista);
        h->addLayout(v, 4);
        real = grade(w, nomeReal, {QStringLiteral("Mês Ref."), QStringLiteral("Meta Realizada")});
        real->setSelectionBehavior(QAbstractItemView::SelectItems);
        real->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        real->setMaximumWidth(240);
        real->horizontalHeader()->setStretchLastSection(true);
        h->addWidget(real, 1);
        Paginas->addTab(w, titulo);
    };
    pagina(QStringLiteral("Ações"), QStringLiteral("  AÇÕES DO PROGRAMA"), GrdAcao, "GrdAcao",
           {QStringLiteral("Cód. Ação"), QStringLiteral("Entidade"), QStringLiteral("Unid.Orçam."), QStringLiteral("Projativ"),
            QStringLiteral("Função"), QStringLiteral("SubFunção"), QStringLiteral("FonGrupo"), QStringLiteral("FonCódigo"),
            QStringLiteral("Categoria"), QStringLiteral("Natureza")},
           GrdRealAcao, "GrdRealAcao");
    QStringList metas = {QStringLiteral("Cód. Meta"), QStringLiteral("Indicador"), QStringLiteral("Unidade"),
                         QStringLiteral("Descrição da Unidade de Medida"), QStringLiteral("Ind. Rec. Inicial"),
                         QStringLiteral("Alteração Ind. Rec. "), QStringLiteral("Ind. Rec. Atual"),
                         QStringLiteral("Ind. Fut. Inicial"), QStringLiteral("Alteração Ind. Fut."),
                         QStringLiteral("Ind. Fut. Atual")};
    for (int a = 1; a <= 4; ++a)
        metas << QStringLiteral("Ano%1").arg(a) << QStringLiteral("Alteração Ano%1").arg(a)
              << QStringLiteral("Ano%1 Atual").arg(a);
    metas << QStringLiteral("Tipo Indicador") << QStringLiteral("Natureza Indicador") << QStringLiteral("Objetivo Milênio");
    pagina(QStringLiteral("Metas"), QStringLiteral("  METAS DO PROGRAMA"), GrdMeta, "GrdMeta", metas, GrdRealMeta,
           "GrdRealMeta");
    l->addWidget(Paginas, 3);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BtnSair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    rodape->addWidget(BtnSair);
    l->addLayout(rodape);

    connect(GrdProg, &QTableWidget::currentCellChanged, this, [this](int r, int, int rAnt, int) {
        if (r != rAnt) programaAtual();
    });
    connect(GrdAcao, &QTableWidget::currentCellChanged, this, [this](int r, int, int rAnt, int) {
        if (r != rAnt) realizados(Apurado::Acao);
    });
    connect(GrdMeta, &QTableWidget::currentCellChanged, this, [this](int r, int, int rAnt, int) {
        if (r != rAnt) realizados(Apurado::Meta);
    });
    for (auto [g, tipo] : {std::pair{GrdRealAcao, Apurado::Acao}, std::pair{GrdRealMeta, Apurado::Meta}}) {
        connect(g, &QTableWidget::itemChanged, this, [this, tipo](QTableWidgetItem* it) {
            if (preenchendo_) return;
            gravadoNaEdicao_ = true;
            realizadoAlterado(tipo, it);
        });
        // Confirming a value without changing it is a save too: one that could not be written
        // is tried again by confirming it again.
        connect(g->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this, g, tipo] {
            if (std::exchange(gravadoNaEdicao_, false)) return;
            if (auto* it = g->currentItem(); it && biddings::ui::pendente(it)) realizadoAlterado(tipo, it);
        });
    }
    connect(BtnSair, &QPushButton::clicked, this, [this] { reject(); });
}

TFrmAcaoApura::~TFrmAcaoApura() { shell::ui::desmontarFilhos(*this); }

void TFrmAcaoApura::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (carregado_) return;
    carregado_ = true;
    Carregar();
    Paginas->setCurrentIndex(0);
    GrdRealAcao->setFocus();
}

void TFrmAcaoApura::Carregar() {
    engine_->GarantirDezembro();
    try {
        programas_ = engine_->Programas();
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível ler os programas: ") + e.what(), shell::DialogType::Error, "Erro");
        programas_.clear();
    }
    std::vector<QStringList> linhas;
    for (const auto& p : programas_)
        linhas.push_back({QString::number(p.codprog), q(p.programa), q(p.nome), q(p.objetivo), q(p.justificativa),
                          q(p.publico)});
    GrdProg->blockSignals(true);
    preencherLista(GrdProg, linhas);
    GrdProg->blockSignals(false);
    programaAtual();
}

void TFrmAcaoApura::programaAtual() {
    const int r = GrdProg->currentRow();
    acoes_.clear();
    metas_.clear();
    if (r >= 0 && r < static_cast<int>(programas_.size())) {
        try {
            acoes_ = engine_->Acoes(programas_[static_cast<std::size_t>(r)].codprog);
            metas_ = engine_->Metas(programas_[static_cast<std::size_t>(r)].codprog);
        } catch (const std::exception& e) {
            msg_.showMessage(std::string("Não foi possível ler as ações e metas: ") + e.what(), shell::DialogType::Error,
                             "Erro");
        }
    }
    std::vector<QStringList> la, lm;
    for (const auto& a : acoes_)
        la.push_back({QString::number(a.codacao), opcional(a.empresa), q(a.codlo), q(a.projativ), q(a.funcao),
                      q(a.subfuncao), q(a.fongrupo), q(a.foncodigo), q(a.categoria), opcional(a.natureza)});
    for (const auto& m : metas_) {
        QStringList x = {QString::number(m.codmeta), q(m.descricao), q(m.unidade), q(m.descUnidadeMedida)};
        for (const ValorAlterado* v : {&m.indicer, &m.indicef, &m.ano[0], &m.ano[1], &m.ano[2], &m.ano[3]})
            x << valorExibido(v->inicial) << valorExibido(v->alteracao) << valorExibido(v->atual);
        x << q(m.tipoIndic) << q(m.naturIndic) << opcional(m.objetMilenio);
        lm.push_back(x);
    }
    for (auto [g, linhas] : {std::pair{GrdAcao, &la}, std::pair{GrdMeta, &lm}}) {
        g->blockSignals(true);
        preencherLista(g, *linhas);
        g->blockSignals(false);
    }
    realizados(Apurado::Acao);
    realizados(Apurado::Meta);
}

int TFrmAcaoApura::codigoAtual(Apurado tipo) const {
    if (tipo == Apurado::Acao) {
        const int r = GrdAcao->currentRow();
        return r >= 0 && r < static_cast<int>(acoes_.size()) ? acoes_[static_cast<std::size_t>(r)].codacao : -1;
    }
    const int r = GrdMeta->currentRow();
    return r >= 0 && r < static_cast<int>(metas_.size()) ? metas_[static_cast<std::size_t>(r)].codmeta : -1;
}

void TFrmAcaoApura::realizados(Apurado tipo) {
    QTableWidget* g = tipo == Apurado::Acao ? GrdRealAcao : GrdRealMeta;
    const int codigo = codigoAtual(tipo);
    std::vector<Realizado> linhas;
    if (codigo >= 0) {
        try {
            linhas = engine_->Realizados(tipo, codigo);
        } catch (const std::exception& e) {
            msg_.showMessage(std::string("Não foi possível ler as metas realizadas: ") + e.what(),
                             shell::DialogType::Error, "Erro");
        }
    }
    preenchendo_ = true;
    g->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < static_cast<int>(linhas.size()); ++r) {
        const Realizado& x = linhas[static_cast<std::size_t>(r)];
        const QColor fundo = r % 2 == 0 ? corDelphi(15398122) : palette().color(QPalette::Window);
        auto* mes = celula(q(x.mes));
        auto* valor = celula(x.valor ? valorExibido(*x.valor) : QString(), true);
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (auto* it : {mes, valor}) {
            it->setBackground(fundo);
            it->setForeground(Qt::black);
        }
        const auto p = pendentes_.find({static_cast<int>(tipo), codigo, x.mes});
        if (p != pendentes_.end()) {
            valor->setText(p->second);
            marcarPendente(valor, true, kDicaPendente);
        }
        g->setItem(r, 0, mes);
        g->setItem(r, 1, valor);
    }
    preenchendo_ = false;
    if (!linhas.empty()) g->setCurrentCell(0, 1);
}

void TFrmAcaoApura::realizadoAlterado(Apurado tipo, QTableWidgetItem* item) {
    if (preenchendo_ || !item || item->column() != 1) return;
    QTableWidget* g = tipo == Apurado::Acao ? GrdRealAcao : GrdRealMeta;
    const int codigo = codigoAtual(tipo);
    const std::string mes = g->item(item->row(), 0)->text().toStdString();
    const auto chave = std::make_tuple(static_cast<int>(tipo), codigo, mes);
    std::optional<double> valor;
    bool ok = valorDigitado(item->text(), valor);
    if (!ok)
        msg_.showMessage("A Meta Realizada deve ser um número, como 1.234,56.", shell::DialogType::Warning, "Aviso");
    else
        ok = engine_->Gravar(tipo, codigo, mes, valor);
    if (ok) {
        pendentes_.erase(chave);
        realizados(tipo); // read again, as written
        return;
    }
    preenchendo_ = true;
    pendentes_[chave] = item->text();
    marcarPendente(item, true, kDicaPendente);
    preenchendo_ = false;
}

void TFrmAcaoApura::reject() {
    if (!pendentes_.empty() &&
        msg_.ask(biddings::ui::kMsgPendentes, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "Confirmação") != shell::Button::Yes)
        return;
    QDialog::reject();
}

} // namespace voral::planejamento::ui
