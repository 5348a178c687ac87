#pragma once
// "LICITAÇÕES DE EXERCÍCIOS ANTERIORES PARA "ABERTURA DE EXERCÍCIO"": the biddings of earlier
// years, each marked (or not) to be reported in the opening package; a click on the mark
// writes it at once.
#ifndef Q_MOC_RUN
#include "biddings/EnvioLicitacao.h"
#endif
#include "shell/Ports.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace voral::biddings::ui {

class PainelPesquisa;

class TFrmLicitacaoSitua : public QDialog {
    Q_OBJECT
public:
    TFrmLicitacaoSitua(db::Connection& conexao, shell::MessagePort& mensagens, int exercicio, QWidget* parent = nullptr);
    ~TFrmLicitacaoSitua() override;

    void Carregar();
    void Pesquisar();
    // A click on the mark of the row: '00' when it was anything else, empty when it was '00'.
    void AlternarMarca(int linha);

    PainelPesquisa* Pesquisa = nullptr;
    QTableWidget* Grade = nullptr;
    QLabel* LbObjeto = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void preencher();
    void linhaAtual();

    std::unique_ptr<EnvioLicitacao> engine_;
    shell::MessagePort& msg_;
    int exercicio_;
    std::vector<LicitacaoEnvio> todas_;
    std::vector<std::size_t> visiveis_;
    bool carregado_ = false;
};

} // namespace voral::biddings::ui
