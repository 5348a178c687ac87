#pragma once
// "ALTERAÇÃO DE AÇÕES": the plan's actions with the month their first registration is sent
// again, the movement type (F2 lists them) and the miscellaneous law (double click in the law
// list), each change written at once. A change that cannot be written says why and stays on
// screen, marked, for another try; closing or cancelling with such changes asks first.
#ifndef Q_MOC_RUN
#include "planejamento/AjusteAcoes.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace voral::planejamento::ui {

class TFrmAcao : public QDialog {
    Q_OBJECT
public:
    TFrmAcao(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmAcao() override;

    // Reads the actions and the laws again.
    void Carregar();

    QLineEdit* EdPrograma = nullptr;
    QLineEdit* EdNome = nullptr;
    QLineEdit* EdFuncao = nullptr;
    QLineEdit* EdSubFuncao = nullptr;
    QTableWidget* DBG = nullptr;
    QWidget* PnlTipoMov = nullptr;
    QTableWidget* GrdTipoMov = nullptr;
    QPushButton* BtnFecharTipoMov = nullptr;
    QTableWidget* GrdLei = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void filtrar();
    void preencher();
    void celulaAlterada(QTableWidgetItem* item);
    void definirNaAcaoAtual(int coluna, const QString& texto);
    void cancelar();

    std::unique_ptr<AjusteAcoes> engine_;
    shell::MessagePort& msg_;
    std::vector<AcaoAjuste> todas_;
    std::vector<std::size_t> visiveis_;
    std::map<int, std::array<QString, 3>> pendentes_; // typed but not written, by CODACAO
    bool filtroLigado_ = true;
    bool preenchendo_ = false;
    bool gravadoNaEdicao_ = false; // the commit of the editor already saved through itemChanged
    bool carregado_ = false;
};

} // namespace voral::planejamento::ui
