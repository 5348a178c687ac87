#pragma once
// "Movimento de Programas/Metas/Ações": the planning movement tables of the sequence update,
// shown and corrected by hand (the hidden "Mov. PPA" button of the update window).
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "sequences/UMovimentosPPA.h"
#endif
#include "shell/Ports.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QIdentityProxyModel;

namespace voral::shell::ui {
class DatasetModel;
}

namespace voral::sequences::ui {

class TFrmMovimentosPPA : public QDialog {
    Q_OBJECT
public:
    TFrmMovimentosPPA(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmMovimentosPPA() override;

    TMovimentosPPA& Engine() { return *engine_; }
    // The grid's editing option (on at creation; with "Movimento Programa" entering a column
    // turns it on only for SEQ_ORDCRO).
    bool EdicaoLiberada() const { return edicao_; }

    // Handlers.
    void Carregar();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnSairClick();

    QGroupBox* RbCad = nullptr;
    QButtonGroup* RbCadItens = nullptr;
    QPushButton* BtnCarregar = nullptr;
    QTableView* DBG = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void montarGrade();
    void colunaMudou(int coluna);

    std::unique_ptr<TMovimentosPPA> engine_;
    shell::ui::DatasetModel* modelo_ = nullptr;
    QIdentityProxyModel* cores_ = nullptr;
    bool edicao_ = true;
    bool mostrado_ = false;
};

} // namespace voral::sequences::ui
