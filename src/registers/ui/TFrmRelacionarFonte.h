#pragma once
// "RELAÇÃO DE VÍNCULOS DE APLICAÇÃO COM AS FONTES DO TCE": relates each vínculo of the
// accounting product to one of the court's source combinations, with the entity's breakdown,
// the re-send type and the sent flag.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "registers/RelacionarFonte.h"
#include "shell/Ports.h"
#include "shell/ui/DatasetModel.h"
#endif

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace voral::registers {
class TDmFontePadraoAtualizar;
}

namespace voral::registers::ui {

class PainelDadosDetalhados;

inline constexpr const char* kMsgDescartarVinculos =
    "Há alterações nos vínculos que não foram salvas.\rDeseja descartá-las?";

class TFrmRelacionarFonte : public QDialog {
    Q_OBJECT
public:
    // `atualizador` serves the rebuild button of the combination list; `consulta` the error
    // translation of refused rows. Both may be null.
    TFrmRelacionarFonte(db::Connection& conexao, shell::MessagePort& mensagens,
                        TDmFontePadraoAtualizar* atualizador = nullptr, shell::ConsultaParametros* consulta = nullptr,
                        QWidget* parent = nullptr);
    ~TFrmRelacionarFonte() override;

    // How the combination list is shown; returns its result (1 = confirmed). By default in
    // front of the translucent backdrop.
    std::function<int(QDialog*)> exibirModal;
    // How the help report is shown; by default in a print preview window.
    std::function<void(const RelatorioAjuda&)> mostrarAjuda;
    // Progress of "Marcar/Desmarcar Todos"; by default the wait window.
    shell::Aguarde aguarde;

    RelacionarFonte& Relacao() { return relacao_; }
    shell::ui::DatasetModel* Modelo() { return modelo_; }

    QLabel* LblTitulo;
    QLineEdit* EdGrupo;
    QLineEdit* EdVinculo;
    QLineEdit* EdDescricao;
    QTableView* GrdVinculos;
    PainelDadosDetalhados* PnlDetalhe;
    QCheckBox* CkMarcarTodos;
    QLabel* LblLocalizar;
    QLabel* LblNavegacao;
    QPushButton* BtnSalvar;
    QPushButton* BtnVoltar;
    QPushButton* BtnAjuda;

    void FormShow();
    void LocalizarFonte(); // F2 in the grid
    void BtnSalvarClick();
    void BtnVoltarClick();
    void BtnAjudaClick();
    void CkMarcarTodosClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void filtrar();
    void atualizarDetalhe();
    void selecionarAtual();
    bool editar(const std::string& campo, const QString& valor);
    template <class F> bool protegido(F&& f);

    db::Connection& conexao_;
    shell::MessagePort& mensagens_;
    TDmFontePadraoAtualizar* atualizador_;
    RelacionarFonte relacao_;
    shell::ui::DatasetModel* modelo_;
    bool aberto_ = false;
    bool encerrado_ = false;
};

} // namespace voral::registers::ui
