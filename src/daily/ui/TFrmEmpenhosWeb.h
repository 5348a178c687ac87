#pragma once
// "SIM-AM - MOVIMENTO DIÁRIO": the daily generator window. The user picks the entity, the
// period, the folder and the package type, ticks the files on the selection page and runs the
// package; the grid shows one status row per module. The run is the engine's (TDmEmpenhosWeb).
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "daily/DmEmpenhosWeb.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}
namespace voral::validation {
class TDM_TCE;
}

namespace voral::daily::ui {

class TFrmEmpenhosWeb : public QDialog {
    Q_OBJECT
public:
    TFrmEmpenhosWeb(shell::TDM& dm, validation::TDM_TCE& dmTce, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmEmpenhosWeb() override;

    // ---- Handlers ----
    void FormShow();
    void BtnOkClick();
    void CbTipoChange();
    void RzBitBtn1Click(); // folder dialog
    void RzBitBtn2Click(); // "Selecionar Arquivos"
    void RzBitBtn4Click(); // "&Fechar seleção"
    // A group box sets every box of its group to its own state.
    void marcarGrupo(const std::string& caixaGrupo);

    // ---- Controls (named as the users' screens name them) ----
    QTabWidget* PageGeral = nullptr;
    QComboBox* cbent = nullptr;
    QDateEdit* INI = nullptr;
    QDateEdit* FIM = nullptr;
    QLineEdit* EdPasta = nullptr;
    QComboBox* CbTipo = nullptr;
    QPushButton* RzBitBtn1 = nullptr;
    QPushButton* RzBitBtn2 = nullptr;
    QPushButton* RzBitBtn4 = nullptr;
    QTableWidget* GridLista = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    // Every box of the selection page by name (CkTabCad, CkEmpenho, ...).
    QMap<QString, QCheckBox*> caixas;

    // The engine, for tests and for the run.
    TDmEmpenhosWeb& Dm() { return *dm_; }
    // What the last run gave.
    const ResultadoDiario& ultimoResultado() const { return ultimo_; }

    // Test hooks: the folder dialog, and the fixed path of the diagnostic switch file.
    std::function<QString()> escolherPasta;
    std::string arquivoDepuracaoFixo = "C:\\QUENTARA\\KOVA_8\\tce_debug.config";

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void montar();
    void atualizarGrade();
    bool lembrarPasta();

    std::unique_ptr<TDmEmpenhosWeb> dm_;
    shell::TDM& dmBase_;
    validation::TDM_TCE& tce_;
    shell::MessagePort& msg_;
    shell::Aguarde aguarde_;
    ResultadoDiario ultimo_;
    bool mostrada_ = false;
    bool gerando_ = false;
};

// Gives the main window's "Gerador Diário" button its window.
void registrarEmpenhosWeb(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, validation::TDM_TCE& dmTce,
                          shell::MessagePort& msg);

} // namespace voral::daily::ui
