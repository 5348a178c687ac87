#pragma once
// "GERENCIAR NÚMERO SEQUENCIAL ARMAZENADO NO SIM-AM": per entity, key and month of the
// exercise, the last number kept in PR_SEQGERENCIA, from which the sequence update continues.
// Creating the window already brings the main entity's rows up to date.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "sequences/UDmSeqGerencia.h"
#endif
#include "shell/Ports.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class DatasetModel;
class TFrmPrincipalVORAL;
} // namespace voral::shell::ui

namespace voral::sequences::ui {

class TFrmSeqGerencia : public QDialog {
    Q_OBJECT
public:
    TFrmSeqGerencia(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmSeqGerencia() override;

    TDmSeqGerencia& DmSeqGerencia() { return *dm_; }
    // Whether the creation went through (an entity without court code stops it).
    bool Criada() const { return criada_; }

    // Handlers.
    void BtnAtualizarClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnPesquisarClick();
    void PREENCHE_TRAVA();

    QLabel* LblTitulo = nullptr;
    QTableView* GridEnt = nullptr;
    QTableView* GridTabela = nullptr;
    QTableView* Grid = nullptr;
    QLabel* LblTravaDiario = nullptr;
    QLabel* LblAtualizado = nullptr; // says when "&Atualizar Dados" last ran, and for which key
    QPushButton* BtnAtualizar = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSair = nullptr;
    QPushButton* BtnPesquisar = nullptr;

private:
    void entidadeMudou(int linha);
    void tabelaMudou(int linha);
    void recarregarMeses();
    void selecionarAtuais();

    std::unique_ptr<TDmSeqGerencia> dm_;
    shell::ui::DatasetModel* modeloEnt_ = nullptr;
    shell::ui::DatasetModel* modeloTabela_ = nullptr;
    shell::ui::DatasetModel* modeloSeq_ = nullptr;
    bool criada_ = false;
    bool montando_ = true;
};

// Registers the window on the main window's "SbSeq" button.
void registrarSeqGerencia(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg);

} // namespace voral::sequences::ui
