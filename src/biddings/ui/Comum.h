#pragma once
// What the bidding adjustment windows share: the search boxes above their lists, the title
// band, cells of the grids and the order of a list by a clicked column.
#ifndef Q_MOC_RUN
#include "biddings/PesquisaLicitacao.h"
#endif

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace voral::biddings::ui {

inline QString q(const std::string& s) { return QString::fromStdString(s); }

// "Num.Licit." (mask "999999/99"), "Ano" (when asked), "Modalidade", "Num.Modalidade" and
// "&Pesquisar"; Enter in a box searches as the button does.
class PainelPesquisa : public QWidget {
public:
    PainelPesquisa(QWidget* pai, bool comAno);
    FiltroLicitacoes filtro() const;

    QLineEdit* EdNumLicit = nullptr;
    QLineEdit* EdAno = nullptr; // null without the year
    QComboBox* CbModalidade = nullptr;
    QLineEdit* EdNumModalidade = nullptr;
    QPushButton* BtnPesquisar = nullptr;
};

// The band of capitals at the top of the windows.
QLabel* faixaTitulo(QWidget* pai, const QString& texto);

// The bidding's object under a list, wrapped over as many lines as it takes.
QLabel* rotuloObjeto(QWidget* pai, int alturaMinima = 40);
// A footer with "Fechar" alone at the right, added to `l`.
QPushButton* rodapeFechar(QWidget* pai, QBoxLayout* l);

// A read-only cell (or an editable one).
QTableWidgetItem* celula(const QString& texto, bool editavel = false);

// The rows shown, ordered by the texts of one column: numbers as numbers, dates dd/mm/yyyy as
// dates, other texts without regard to case and accents. Stable, so a second click on another
// column keeps the first order among equals.
void ordenarPorColuna(std::vector<std::size_t>& linhas, const std::function<QString(std::size_t)>& texto);

// Cells that were typed but not written (their reason was shown) and stay for another try.
extern const char* const kMsgPendentes;
void marcarPendente(QTableWidgetItem* item, bool pendente, const QString& dica);
bool pendente(const QTableWidgetItem* item);

} // namespace voral::biddings::ui
