#pragma once
// "GERENCIAMENTO DE ENVIO DE DADOS PARA O SIM AM.": the sent marks of the six registers that
// the remittance sends once, one tab each, changed in memory and saved per tab.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "envio/ControleEnvio.h"
#include "shell/TrataErros.h"
#include "shell/ui/DatasetModel.h"
#endif
#include "shell/Ports.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

#include <memory>
#include <vector>

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}

namespace voral::envio::ui {

// The grid model of a tab: the flag as a check mark, the rows banded in the window's colours.
class ModeloEnvio : public shell::ui::DatasetModel {
    Q_OBJECT
public:
    ModeloEnvio(db::Dataset& ds, std::vector<Coluna> colunas, int colunasBrancas, QObject* parent = nullptr)
        : DatasetModel(ds, std::move(colunas), parent), brancas_(colunasBrancas) {}
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static const QColor kImpar;   // 12966618: odd record numbers
    static const QColor kPar;     // 16251385: even record numbers
    static const QColor kFoco;    // 7124735: the selected row

private:
    int brancas_; // leading columns left white (the creditor tab's flag and court number)
};

class TFrmEnvio : public QWidget {
    Q_OBJECT
public:
    TFrmEnvio(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr,
              QWidget* parent = nullptr);
    ~TFrmEnvio() override;

    // One tab: its register, its boxes, its grid and its buttons.
    struct Aba {
        std::unique_ptr<TabelaEnvio> tabela;
        QWidget* pagina = nullptr;
        QLineEdit* caixas[2] = {nullptr, nullptr}; // EdDesc/EdConta, EdNomre/EdRec, ...
        QCheckBox* CkMarcarTodos = nullptr;
        QTableView* Grade = nullptr;
        ModeloEnvio* modelo = nullptr;
        QLabel* LblSituacao = nullptr;
        QPushButton* BtnConfirmar = nullptr; // "&Confirmar"
        QPushButton* BtnCancelar = nullptr;  // "Cancela&r"
        QPushButton* BtnFechar = nullptr;    // "Fechar"
    };

    QLabel* PnlTitulo = nullptr;
    QTabWidget* PcPrincipal = nullptr;
    Aba& aba(int i) { return abas_[static_cast<std::size_t>(i)]; }
    int abas() const { return static_cast<int>(abas_.size()); }
    // Progress of mark-all; by default the wait window.
    shell::Aguarde aguarde;

    void FormShow();
    // The tab shown: its rows read anew.
    void TabShow(int i);
    // PLANO_FILTRO, RECEITA_FILTRO, ...: the tab's two boxes as its filter.
    void Filtrar(int i);
    // A click on a cell: the flag column toggles the row's flag.
    void GradeClick(int i, const QModelIndex& celula);
    void CkMarcarTodosClick(int i, bool marcado);
    void BtnConfirmarClick(int i);
    void BtnCancelarClick(int i);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montarAba(const Registro& reg);
    // The grid read again from the dataset (rows or order changed), then the status line.
    void atualizar(int i);
    // The cells painted again (values changed in place), then the status line.
    void repintar(int i);
    void situacao(int i);
    void trocouAba(int nova);
    bool perguntarDescarte(int i);
    template <class F> bool protegido(F&& f);

    db::Connection& con_;
    shell::MessagePort& msg_;
    shell::ConsultaParametros* consulta_;
    std::vector<Aba> abas_;
    int atual_ = -1;
    bool mostrada_ = false;
    bool trocando_ = false;
};

// Makes the main window's button "BtnEnvioTCE" ("Dados Enviados") open the window.
void registrarEnvio(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg,
                    shell::ConsultaParametros* consulta);

} // namespace voral::envio::ui
