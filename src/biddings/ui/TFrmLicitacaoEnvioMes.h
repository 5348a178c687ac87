#pragma once
// "ENVIAR LICITAÇÕES EM MÊS DIFERENTE DA DATA DO EDITAL": the biddings of the exercise and
// before it, with the month in which each is to be sent again typed in its first column.
#ifndef Q_MOC_RUN
#include "biddings/EnvioLicitacao.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}

namespace voral::biddings::ui {

class TFrmLicitacaoEnvioMes : public QDialog {
    Q_OBJECT
public:
    TFrmLicitacaoEnvioMes(db::Connection& conexao, shell::MessagePort& mensagens, int exercicio,
                          QWidget* parent = nullptr);
    ~TFrmLicitacaoEnvioMes() override;

    // Reads the list again and shows the rows that match the search boxes.
    void Carregar();
    void Pesquisar();

    QLineEdit* EdNumLicit = nullptr;
    QComboBox* CbModalidade = nullptr;
    QLineEdit* EdNumModalidade = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QTableWidget* Grade = nullptr;
    QLabel* LbObjeto = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Closing with months typed but not written asks first.
    void reject() override;

private:
    void celulaAlterada(QTableWidgetItem* item);
    void linhaAtual();
    void preencher();

    std::unique_ptr<EnvioLicitacao> engine_;
    shell::MessagePort& msg_;
    int exercicio_;
    std::vector<LicitacaoEnvio> todas_;
    std::vector<std::size_t> visiveis_; // rows of todas_ shown
    std::map<int, QString> pendentes_;  // months typed but not written, by NUMLIC
    bool preenchendo_ = false;
    bool carregado_ = false;
};

// Makes the button "SbEnvioLic" of the main window open the window.
void registrarEnvioLicitacao(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg);

} // namespace voral::biddings::ui
