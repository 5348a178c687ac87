#pragma once
// Choice of the text editor with which the user opens the generated files; kept in the
// configuration file (BLOCO_NOTAS of section VORAL2013).
#include "shell/Ports.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace voral::shell::ui {

inline constexpr const char* kMsgInformeAplicativo = "Informe o aplicativo que abrirá os arquivos gerados.";
inline constexpr const char* kMsgAplicativoInexistente = "O aplicativo informado não existe ou não é um programa: ";

class TfrmCaminhoNotas : public QDialog {
    Q_OBJECT
public:
    TfrmCaminhoNotas(MessagePort& mensagens, QWidget* parent = nullptr);

    QLineEdit* edCaminho;
    QPushButton* btnAbrir;
    QPushButton* btnOK;

    // Asks for the editor's file; an empty answer keeps the edit as it is. A file dialog
    // unless replaced (tests answer it themselves).
    std::function<QString(QWidget* parent, const QString& atual)> escolherArquivo;

    void FormShow();
    void btnAbrirClick();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    MessagePort& msg_;
};

} // namespace voral::shell::ui
