#pragma once
// What the register windows share: the binding of their editing boxes to the fields of the
// engine's dataset, the grid model that shows dates and flags as people read them, the title
// panel, and the teardown that frees views before the datasets they read.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "db/Dataset.h"
#include "shell/ui/DatasetModel.h"
#endif

#include <QColor>
#include <QComboBox>
#include <QSet>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

namespace voral::registers::ui {

// The grid model of the registers: dates without their midnight time, and a text for coded
// values of some fields ("S" -> "Sim").
class ModeloCadastro : public shell::ui::DatasetModel {
    Q_OBJECT
public:
    using DatasetModel::DatasetModel;
    // Shows `texto` instead of `valor` in the cells of `campo`.
    void traduzir(const std::string& campo, const QString& valor, const QString& texto);
    // Rows whose `campo` holds `valor` are painted in `cor`.
    void colorir(const std::string& campo, const QString& valor, const QColor& cor);
    // The cells of an 'S'/'N' field are shown as a check box.
    void caixa(const std::string& campo);
    // While a row is being edited the dataset shows only that row: the grid keeps showing the
    // list as it was when the edit began, until it is thawed (which reads the dataset again).
    void congelar();
    void descongelar();
    bool congelado() const { return congelado_; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

private:
    struct Cor {
        QString campo, valor;
        QColor cor;
    };
    QMap<QString, QMap<QString, QString>> traducoes_;
    std::vector<Cor> cores_;
    QSet<QString> caixas_;
    bool congelado_ = false;
    std::vector<std::vector<QMap<int, QVariant>>> foto_; // rows, columns, role -> value
};

// A grid column typed by choosing from a list (a pick list): the item's text is the value.
class ListaDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ListaDelegate(QStringList itens, QObject* parent = nullptr) : QStyledItemDelegate(parent), itens_(std::move(itens)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList itens_;
};

// Editing boxes bound to dataset fields.
class Formulario {
public:
    enum class Tipo { Texto, Inteiro, Data, Combo, Memo, Maiusculas };
    struct Campo {
        QWidget* widget;
        std::string campo;
        Tipo tipo;
        QString rotulo;
    };

    // A text box (its maximum length from the field when given).
    void texto(QLineEdit* e, const std::string& campo, const QString& rotulo, int maximo = 0);
    // A text box whose text is kept in upper case.
    void maiusculas(QLineEdit* e, const std::string& campo, const QString& rotulo, int maximo = 0);
    // A whole-number box: only digits can be typed.
    void inteiro(QLineEdit* e, const std::string& campo, const QString& rotulo);
    // A date box "dd/mm/aaaa" (an empty box is no date).
    void data(QLineEdit* e, const std::string& campo, const QString& rotulo);
    // A list whose items carry the stored values as their data ("" for none).
    void combo(QComboBox* c, const std::string& campo, const QString& rotulo);
    void memo(QPlainTextEdit* m, const std::string& campo, const QString& rotulo, int maximo = 0);

    // The boxes show the dataset's current row (cleared when there is none).
    void mostrar(const db::Dataset& ds) const;
    // The dataset's edit buffer takes what the boxes hold. A value its field cannot take
    // throws, naming the box; fields already written stay written.
    void gravar(db::Dataset& ds) const;
    // Only one box into the buffer (leaving a box that its rule checks).
    void gravarCampo(db::Dataset& ds, const std::string& campo) const;
    QWidget* widget(const std::string& campo) const;
    const std::vector<Campo>& campos() const { return campos_; }

private:
    void gravar(db::Dataset& ds, const Campo& c) const;
    std::vector<Campo> campos_;
};

// A date widget's text and back.
QString textoData(const db::Value& v);
// Input mask of the date boxes.
extern const char* const kMascaraData;

// The coloured title panel at the top of a register window.
QLabel* painelTitulo(QWidget* pai, const QString& texto);
// A read-only grid over a model: whole rows, one at a time, titles that order on a click.
QTableView* criarGrade(QWidget* pai, const char* nome, QAbstractItemModel* modelo);
// Fills a combo with (text, value) pairs.
void preencherCombo(QComboBox* c, const std::vector<std::pair<QString, QString>>& itens);
// Positions a combo on the item whose value is `valor` (-1 when none).
void selecionarValor(QComboBox* c, const QString& valor);

// Closes a register window: inside the main window's frame, the frame's child window with it
// (its close still asks about unsaved edits).
bool fecharJanela(QWidget* janela);

} // namespace voral::registers::ui
