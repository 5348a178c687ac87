#pragma once
// "ATUALIZAR SEQUÊNCIAS POR ORDEM CRONOLÓGICA (SIM-AM)": entity, month and package, one box
// per sequence family, the entity's lock and, in diagnostic mode, the SQL of the families.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "sequences/UDmAtualiza.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QMap>

#include <memory>
#include <set>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}

namespace voral::sequences::ui {

class TFrmAtualizaViewliq : public QDialog {
    Q_OBJECT
public:
    TFrmAtualizaViewliq(shell::TDM& dm, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmAtualizaViewliq() override;

    void FormShow();
    void BtnOkClick();
    void MARCAR_CHECK(const QString& tipo);
    // "Mov. PPA": the planning movements' window, modal.
    void BtnMovPPAClick();
    // Whether any family is checked.
    bool VerificaOpcoes() const;
    // The registry numbers of the checked families (of those that are built).
    std::set<int> FamiliasMarcadas() const;
    // Whether the SQL tab is reachable (a "tce_debug.config" beside the program).
    bool ModoDiagnostico() const { return diagnostico_; }

    TDmAtualiza& DMAtualiza() { return *engine_; }
    QCheckBox* caixa(const QString& nome) const { return caixas_.value(nome, nullptr); }

    QTabWidget* PageGeral = nullptr;
    QComboBox* cbent = nullptr;
    QComboBox* CbMes = nullptr;
    QRadioButton* CkMensal = nullptr;
    QRadioButton* CkAbertura = nullptr;
    QRadioButton* CkEncerramento = nullptr;
    QCheckBox* CkTodos = nullptr;
    QLabel* LblTravaDiario = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnAjuda = nullptr;
    QPushButton* BtnMovPPA = nullptr;
    QPushButton* BtnLimpar = nullptr;
    // Stops the run: the family in progress is rolled back. Enabled only during a run.
    QPushButton* BtnParar = nullptr;

    bool Executando() const { return executando_; }

    // Escape or "Sair" during a run asks whether to stop it, as the title bar's close does.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Ctrl+F10 anywhere in the window shows or hides "Mov. PPA".
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void pacoteMudou();

    shell::TDM& dm_;
    shell::MessagePort& msg_;
    std::unique_ptr<TDmAtualiza> engine_;
    QMap<QString, QCheckBox*> caixas_;
    QMap<QCheckBox*, int> numeros_;
    bool pedirParada();

    bool mostrado_ = false;
    bool diagnostico_ = false;
    bool executando_ = false;
    bool fecharAoTerminar_ = false;
};

inline constexpr const char* kMsgInterromperAtualizacao =
    "A atualização de sequências está em andamento.\rDeseja interromper a atualização e fechar a janela?";

// Registers the window on the main window's "SbAtualizaViewliq" button.
void registrarAtualizaViewliq(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg);

} // namespace voral::sequences::ui
