#pragma once
// "Acerto dos Dados do Parecer das Licitações": the opinions of the biddings of a two-month
// period, whose sequence, responsible's document and its type the user corrects and then saves
// together with "&Salvar".
#ifndef Q_MOC_RUN
#include "biddings/ParecerLicitacao.h"
#endif
#include "shell/Ports.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace voral::biddings::ui {

class TFrmCorrigirParecerLicitacao : public QDialog {
    Q_OBJECT
public:
    TFrmCorrigirParecerLicitacao(db::Connection& conexao, shell::MessagePort& mensagens, int exercicio,
                                 QWidget* parent = nullptr);
    ~TFrmCorrigirParecerLicitacao() override;

    // Reads the period's opinions again (asking first when edits were not saved). False when
    // the user kept the edits.
    bool BtnPesquisarClick();
    bool BtnSalvarClick();
    // "&Voltar": closes, asking first when edits were not saved.
    void BtnVoltarClick();

    bool Alterado() const;
    const std::vector<ParecerLinha>& Linhas() const { return linhas_; }

    QComboBox* CbBimestre = nullptr;
    QLineEdit* EdExercicio = nullptr;
    QLineEdit* EdNumLicit = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QLabel* LbContagem = nullptr;
    QTableWidget* Grade = nullptr;
    QLabel* LbAjuda = nullptr;
    QLabel* LbObjeto = nullptr;
    QPushButton* BtnSalvar = nullptr;
    QPushButton* BtnVoltar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void preencher();
    void pintar(int linha);
    void celulaAlterada(int linha, int coluna);
    void linhaAtual();
    bool descartarAlteracoes();

    std::unique_ptr<ParecerLicitacao> engine_;
    shell::MessagePort& msg_;
    std::vector<ParecerLinha> linhas_;
    int bimestre_ = 1;
    bool preenchendo_ = false;
    bool aberto_ = false;
};

} // namespace voral::biddings::ui
