/*
 * Builds the widgets the bidding screens share and the helpers their tables use. PainelPesquisa
 * lays out the search boxes and reads them back as a FiltroLicitacoes. faixaTitulo, rotuloObjeto
 * and rodapeFechar create widgets parented to the caller's widget. ordenarPorColuna sorts row
 * indexes by a cell text read as a number, a date or plain text. marcarPendente and pendente keep
 * a cell's unsaved state in its Qt::UserRole data; the red background only displays it.
 */
#include "biddings/ui/Comum.h"

#include "db/Encoding.h"
#include "db/Value.h"
#include "shell/Funcoes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidgetItem>

#include <algorithm>
#include <optional>

namespace voral::biddings::ui {

const char* const kMsgPendentes =
    "Há alterações que não foram gravadas (marcadas em vermelho).\rDeseja fechar e descartá-las?";

PainelPesquisa::PainelPesquisa(QWidget* pai, bool comAno) : QWidget(pai) {
    setObjectName(QStringLiteral("PainelPesquisa"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Num.Licit."), this));
    EdNumLicit = new QLineEdit(this);
    EdNumLicit->setObjectName(QStringLiteral("EdNumLicit"));
    // The mask shows unfilled positions as '_', which inicioProcesso strips, so an untouched box
    // asks for nothing.
    EdNumLicit->setInputMask(QStringLiteral("999999/99;_"));
    EdNumLicit->setMaximumWidth(110);
    l->addWidget(EdNumLicit);
    // When comAno is false EdAno is not created here; filtro() and the Enter connections below
    // skip it when it is null.
    if (comAno) {
        l->addWidget(new QLabel(QStringLiteral("Ano"), this));
        EdAno = new QLineEdit(this);
        EdAno->setObjectName(QStringLiteral("EdAno"));
        // Up to four digits; an empty box is accepted.
        EdAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), EdAno));
        EdAno->setMaximumWidth(60);
        l->addWidget(EdAno);
    }
    l->addWidget(new QLabel(QStringLiteral("Modalidade"), this));
    CbModalidade = new QComboBox(this);
    CbModalidade->setObjectName(QStringLiteral("CbModalidade"));
    for (const std::string& m : escolhasModalidade()) CbModalidade->addItem(q(m));
    l->addWidget(CbModalidade);
    l->addWidget(new QLabel(QStringLiteral("Num.Modalidade"), this));
    EdNumModalidade = new QLineEdit(this);
    EdNumModalidade->setObjectName(QStringLiteral("EdNumModalidade"));
    EdNumModalidade->setMaximumWidth(90);
    l->addWidget(EdNumModalidade);
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->setAutoDefault(false);
    l->addWidget(BtnPesquisar);
    l->addStretch(1);
    // Enter in any text box runs the search as a click on the button would.
    for (QLineEdit* e : {EdNumLicit, EdAno, EdNumModalidade})
        if (e) connect(e, &QLineEdit::returnPressed, BtnPesquisar, &QPushButton::click);
}

FiltroLicitacoes PainelPesquisa::filtro() const {
    FiltroLicitacoes f;
    f.proclic = EdNumLicit->text().toStdString();
    if (EdAno) f.ano = EdAno->text().toStdString();
    f.modalidade = CbModalidade->currentText().toStdString();
    f.numpro = EdNumModalidade->text().toStdString();
    return f;
}

QLabel* faixaTitulo(QWidget* pai, const QString& texto) {
    auto* t = new QLabel(texto, pai);
    t->setObjectName(QStringLiteral("LbTitulo"));
    t->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    return t;
}

QLabel* rotuloObjeto(QWidget* pai, int alturaMinima) {
    auto* r = new QLabel(pai);
    r->setObjectName(QStringLiteral("LbObjeto"));
    r->setWordWrap(true);
    r->setMinimumHeight(alturaMinima);
    return r;
}

QPushButton* rodapeFechar(QWidget* pai, QBoxLayout* l) {
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    auto* b = new QPushButton(QStringLiteral("Fechar"), pai);
    b->setObjectName(QStringLiteral("BtnFechar"));
    rodape->addWidget(b);
    l->addLayout(rodape);
    return b;
}

QTableWidgetItem* celula(const QString& texto, bool editavel) {
    auto* it = new QTableWidgetItem(texto);
    // Only editing is removed; the item keeps its other flags.
    if (!editavel) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

namespace {

// Whole numbers and amounts ("1.234,56") in hundredths, so that both order as numbers.
std::optional<long long> numero(const QString& t) {
    QString s = t.trimmed();
    bool ok = false;
    // A single comma marks an amount: dots are dropped as thousands separators and the decimals
    // padded to two, so "1.234,5" is 123450.
    if (s.contains(QLatin1Char(',')) && s.count(QLatin1Char(',')) == 1) {
        s.remove(QLatin1Char('.'));
        const qsizetype v = s.indexOf(QLatin1Char(','));
        QString dec = s.mid(v + 1).leftJustified(2, QLatin1Char('0'));
        // More than two decimals is not read as an amount, so such a text falls back to date or
        // text order.
        if (dec.size() != 2) return std::nullopt;
        const long long inteira = s.left(v).toLongLong(&ok);
        if (!ok) return std::nullopt;
        const long long centavos = dec.toLongLong(&ok);
        if (!ok) return std::nullopt;
        // The whole part's sign is applied to the cents too: "-0,50" gives 0 and -50.
        return inteira * 100 + (s.startsWith(QLatin1Char('-')) ? -centavos : centavos);
    }
    const long long n = s.toLongLong(&ok);
    // Whole numbers are scaled by 100 so that they compare with amounts: "2" is 200 and sorts
    // after "1,50" at 150.
    if (ok) return n * 100;
    return std::nullopt;
}

} // namespace

void ordenarPorColuna(std::vector<std::size_t>& linhas, const std::function<QString(std::size_t)>& texto) {
    struct Chave {
        std::optional<long long> n;
        std::optional<db::Date> d;
        std::string t;
    };
    std::vector<std::pair<std::size_t, Chave>> v;
    v.reserve(linhas.size());
    for (std::size_t i : linhas) {
        const QString s = texto(i);
        Chave k;
        k.n = numero(s);
        // Only a 10-character text that is not a number is tried as a date.
        if (!k.n && s.size() == 10) k.d = db::Date::parse(s.toStdString());
        k.t = db::upperLatin(shell::TIRA_ACENTO(s.toStdString()));
        v.emplace_back(i, std::move(k));
    }
    // stable_sort keeps rows with equal keys in the order they were given.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
        const Chave &x = a.second, &y = b.second;
        // Numbers before dates before other texts, each kind in its own order.
        if (x.n.has_value() != y.n.has_value()) return x.n.has_value();
        if (x.n) return *x.n < *y.n;
        if (x.d.has_value() != y.d.has_value()) return x.d.has_value();
        if (x.d) return *x.d < *y.d;
        return x.t < y.t;
    });
    // Only the order of the given indexes changes; the vector keeps its size.
    for (std::size_t i = 0; i < v.size(); ++i) linhas[i] = v[i].first;
}

// The flag goes in UserRole so that pendente() does not depend on the colour; clearing it also
// resets the background and tooltip to their defaults.
void marcarPendente(QTableWidgetItem* item, bool p, const QString& dica) {
    item->setBackground(p ? QBrush(QColor(255, 85, 85)) : QBrush());
    item->setToolTip(p ? dica : QString());
    item->setData(Qt::UserRole, p);
}

// A null item is never pending.
bool pendente(const QTableWidgetItem* item) { return item && item->data(Qt::UserRole).toBool(); }

} // namespace voral::biddings::ui
