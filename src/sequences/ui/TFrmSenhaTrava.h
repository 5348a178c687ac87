#pragma once
// The release dialog of the sequence lock: shows the "ID de Liberação" (to be copied and sent to
// support) and today's date, and takes the release key (upper case, hidden as "*").
#include <QDate>
#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace voral::sequences::ui {

class TFrmSenhaTrava : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSenhaTrava(const std::string& id, QWidget* parent = nullptr, const QDate& hoje = QDate::currentDate());

    // The typed key, or nullopt when the dialog was cancelled.
    static std::optional<std::string> Perguntar(const std::string& id, QWidget* parent);
    std::string Senha() const;

    QLabel* ID = nullptr;
    QLabel* ldata = nullptr;
    QLineEdit* EdSenha = nullptr;
    QPushButton* BtnCopiar = nullptr;
    QPushButton* BtnLiberar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

} // namespace voral::sequences::ui
