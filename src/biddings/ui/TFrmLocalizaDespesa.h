#pragma once
// "   PESQUISA FICHA DE DESPESA": picks a budget allocation; the caller reads the chosen FICHA.
#ifndef Q_MOC_RUN
#include "biddings/LocalizaDespesa.h"
#endif
#include "shell/Ports.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace voral::biddings::ui {

class TFrmLocalizaDespesa : public QDialog {
    Q_OBJECT
public:
    TFrmLocalizaDespesa(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmLocalizaDespesa() override;

    // The allocation confirmed; empty until "&Confirmar" (or a double click) on a row.
    std::optional<int> Escolhida() const { return escolhida_; }

    void BtnPesquisarClick();
    void BtnOkClick();

    QLineEdit* EdLocal = nullptr;
    QLineEdit* EdFuncional = nullptr;
    QLineEdit* EdCategoria = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QTableWidget* GridDespesa = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void preencher();

    LocalizaDespesa busca_;
    shell::MessagePort& msg_;
    std::vector<FichaDespesa> fichas_;
    std::vector<std::size_t> ordem_;
    std::optional<int> escolhida_;
    bool aberto_ = false;
};

} // namespace voral::biddings::ui
