#include "registers/ui/Formulario.h"

#include "db/Errors.h"
#include "registers/Cadastro.h"
#include "shell/Texto.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace voral::registers::ui {

const char* const kMascaraData = "99/99/9999;_";

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// ---- ModeloCadastro ----

void ModeloCadastro::traduzir(const std::string& campo, const QString& valor, const QString& texto) {
    traducoes_[qs(campo).toUpper()][valor] = texto;
}

void ModeloCadastro::colorir(const std::string& campo, const QString& valor, const QColor& cor) {
    cores_.push_back({qs(campo), valor, cor});
}

void ModeloCadastro::caixa(const std::string& campo) { caixas_.insert(qs(campo).toUpper()); }

void ModeloCadastro::congelar() {
    if (congelado_) return;
    std::vector<std::vector<QMap<int, QVariant>>> foto;
    const int linhas = rowCount(), colunas = columnCount();
    for (int r = 0; r < linhas; ++r) {
        std::vector<QMap<int, QVariant>> linha;
        for (int c = 0; c < colunas; ++c) {
            QMap<int, QVariant> celula;
            for (int papel : {int(Qt::DisplayRole), int(Qt::CheckStateRole), int(Qt::BackgroundRole)})
                celula[papel] = data(index(r, c), papel);
            linha.push_back(std::move(celula));
        }
        foto.push_back(std::move(linha));
    }
    foto_ = std::move(foto);
    congelado_ = true;
}

void ModeloCadastro::descongelar() {
    if (!congelado_) return;
    beginResetModel();
    congelado_ = false;
    foto_.clear();
    endResetModel();
}

int ModeloCadastro::rowCount(const QModelIndex& parent) const {
    if (congelado_) return parent.isValid() ? 0 : static_cast<int>(foto_.size());
    return DatasetModel::rowCount(parent);
}

QVariant ModeloCadastro::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (congelado_) {
        if (index.row() >= static_cast<int>(foto_.size())) return {};
        const auto& celula = foto_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
        return celula.value(role == Qt::EditRole ? int(Qt::DisplayRole) : role);
    }
    const QString campo = qs(campoDaColuna(index.column())).toUpper();
    if (role == Qt::BackgroundRole && !cores_.empty()) {
        for (const auto& c : cores_) {
            const int col = colunaDoCampo(c.campo.toStdString());
            if (col < 0) continue;
            if (DatasetModel::data(this->index(index.row(), col), Qt::DisplayRole).toString().trimmed() == c.valor)
                return c.cor;
        }
        return {};
    }
    if (caixas_.contains(campo)) {
        if (role == Qt::CheckStateRole)
            return DatasetModel::data(index, Qt::DisplayRole).toString().trimmed() == QLatin1String("S") ? Qt::Checked
                                                                                                       : Qt::Unchecked;
        if (role == Qt::DisplayRole) return QString();
    }
    QVariant v = DatasetModel::data(index, role);
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !v.isValid()) return v;
    QString t = v.toString();
    // A timestamp that only carries a date is shown (and edited) as the date.
    if (t.size() == 19 && t.endsWith(QStringLiteral(" 00:00:00")) && t[2] == '/' && t[5] == '/') t.truncate(10);
    if (role == Qt::EditRole) return t;
    const auto tr = traducoes_.constFind(qs(campoDaColuna(index.column())).toUpper());
    if (tr != traducoes_.constEnd()) {
        const auto i = tr->constFind(t.trimmed());
        if (i != tr->constEnd()) t = *i;
    }
    return t;
}

// ---- ListaDelegate ----

QWidget* ListaDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* c = new QComboBox(parent);
    c->addItem(QString());
    c->addItems(itens_);
    return c;
}

void ListaDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* c = static_cast<QComboBox*>(editor);
    const int i = c->findText(index.data(Qt::EditRole).toString());
    c->setCurrentIndex(std::max(0, i));
}

void ListaDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

// ---- Formulario ----

void Formulario::texto(QLineEdit* e, const std::string& campo, const QString& rotulo, int maximo) {
    if (maximo > 0) e->setMaxLength(maximo);
    campos_.push_back({e, campo, Tipo::Texto, rotulo});
}

void Formulario::maiusculas(QLineEdit* e, const std::string& campo, const QString& rotulo, int maximo) {
    if (maximo > 0) e->setMaxLength(maximo);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString m = t.toUpper();
        if (m == t) return;
        const int cursor = e->cursorPosition();
        e->setText(m);
        e->setCursorPosition(cursor);
    });
    campos_.push_back({e, campo, Tipo::Maiusculas, rotulo});
}

void Formulario::inteiro(QLineEdit* e, const std::string& campo, const QString& rotulo) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
    campos_.push_back({e, campo, Tipo::Inteiro, rotulo});
}

void Formulario::data(QLineEdit* e, const std::string& campo, const QString& rotulo) {
    e->setInputMask(QString::fromLatin1(kMascaraData));
    e->setMaximumWidth(110);
    campos_.push_back({e, campo, Tipo::Data, rotulo});
}

void Formulario::combo(QComboBox* c, const std::string& campo, const QString& rotulo) {
    campos_.push_back({c, campo, Tipo::Combo, rotulo});
}

void Formulario::memo(QPlainTextEdit* m, const std::string& campo, const QString& rotulo, int maximo) {
    if (maximo > 0)
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maximo] {
            const QString t = m->toPlainText();
            if (t.size() <= maximo) return;
            m->setPlainText(t.left(maximo));
            m->moveCursor(QTextCursor::End);
        });
    campos_.push_back({m, campo, Tipo::Memo, rotulo});
}

QString textoData(const db::Value& v) {
    if (v.isNull()) return {};
    const auto d = v.asDate();
    return d ? qs(d->br()) : QString();
}

void Formulario::mostrar(const db::Dataset& ds) const {
    const bool vazio = !ds.active() || (ds.state() == db::DatasetState::Browse && (ds.isEmpty() || ds.recNo() == 0));
    for (const auto& c : campos_) {
        const db::Value v = vazio || !ds.hasField(c.campo) ? db::Value() : ds.field(c.campo);
        switch (c.tipo) {
        case Tipo::Texto:
        case Tipo::Maiusculas:
        case Tipo::Inteiro: static_cast<QLineEdit*>(c.widget)->setText(qs(texto::apararDireita(v.asString()))); break;
        case Tipo::Data: static_cast<QLineEdit*>(c.widget)->setText(textoData(v)); break;
        case Tipo::Combo: selecionarValor(static_cast<QComboBox*>(c.widget), qs(texto::aparar(v.asString()))); break;
        case Tipo::Memo: static_cast<QPlainTextEdit*>(c.widget)->setPlainText(qs(v.asString())); break;
        }
    }
}

void Formulario::gravar(db::Dataset& ds, const Campo& c) const {
    if (!ds.hasField(c.campo)) return;
    try {
        db::Value v;
        switch (c.tipo) {
        case Tipo::Texto:
        case Tipo::Maiusculas:
        case Tipo::Inteiro: {
            const std::string t = texto::apararDireita(static_cast<QLineEdit*>(c.widget)->text().toStdString());
            if (!texto::aparar(t).empty()) v = c.tipo == Tipo::Maiusculas ? db::Value(texto::maiusculas(t)) : db::Value(t);
            break;
        }
        case Tipo::Data: v = lerData(static_cast<QLineEdit*>(c.widget)->text().toStdString()); break;
        case Tipo::Combo: {
            const auto* cb = static_cast<QComboBox*>(c.widget);
            const QString valor = cb->currentIndex() >= 0 ? cb->currentData().toString() : QString();
            if (!valor.isEmpty()) v = db::Value(valor.toStdString());
            break;
        }
        case Tipo::Memo: {
            const std::string t = static_cast<QPlainTextEdit*>(c.widget)->toPlainText().toStdString();
            if (!texto::aparar(t).empty()) v = db::Value(t);
            break;
        }
        }
        ds.setField(c.campo, v);
    } catch (const std::exception& e) {
        throw Recusado("Campo \"" + c.rotulo.toStdString() + "\": " + e.what());
    }
}

void Formulario::gravar(db::Dataset& ds) const {
    for (const auto& c : campos_) gravar(ds, c);
}

void Formulario::gravarCampo(db::Dataset& ds, const std::string& campo) const {
    for (const auto& c : campos_)
        if (c.campo == campo) gravar(ds, c);
}

QWidget* Formulario::widget(const std::string& campo) const {
    for (const auto& c : campos_)
        if (c.campo == campo) return c.widget;
    return nullptr;
}

// ---- Pieces ----

QLabel* painelTitulo(QWidget* pai, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("PnlTitulo"));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(33, 79, 122));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    l->setFont(f);
    l->setContentsMargins(8, 6, 8, 6);
    return l;
}

QTableView* criarGrade(QWidget* pai, const char* nome, QAbstractItemModel* modelo) {
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setSectionsClickable(true);
    g->horizontalHeader()->setSortIndicatorShown(true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return g;
}

void preencherCombo(QComboBox* c, const std::vector<std::pair<QString, QString>>& itens) {
    c->clear();
    for (const auto& [texto, valor] : itens) c->addItem(texto, valor);
}

void selecionarValor(QComboBox* c, const QString& valor) {
    int i = -1;
    for (int k = 0; k < c->count(); ++k)
        if (c->itemData(k).toString() == valor) i = k;
    if (i < 0 && valor.isEmpty()) i = -1;
    c->setCurrentIndex(i);
}

bool fecharJanela(QWidget* janela) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) return sub->close();
    return janela->close();
}


} // namespace voral::registers::ui
