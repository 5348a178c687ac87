#pragma once
// The two pickers the register windows open: "Pesquisa Fornecedor" and the bidding list.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "registers/Entidade.h"
#include "registers/ui/Formulario.h"
#include "shell/Ports.h"
#endif

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <optional>
#include <string>
#include <utility>

namespace voral::registers::ui {

class TFrmLocalizaFornec : public QDialog {
    Q_OBJECT
public:
    TFrmLocalizaFornec(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmLocalizaFornec() override;

    // CODIF and NOME of the supplier chosen; empty until confirmed on a row.
    std::optional<std::pair<std::int64_t, std::string>> Escolhido() const { return escolhido_; }
    LocalizaFornec& Busca() { return busca_; }

    QLineEdit* EdNome;
    QLineEdit* EdDocumento;
    QLineEdit* EdCodigo;
    QLineEdit* EdFantasia;
    QLineEdit* EdAtividade;
    QButtonGroup* RgVinculo;
    QTableView* GridFornec;
    QPushButton* BtnPesquisar;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    void BtnPesquisarClick();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void documentoSaiu();

    shell::MessagePort& mensagens_;
    LocalizaFornec busca_;
    ModeloCadastro* modelo_;
    std::optional<std::pair<std::int64_t, std::string>> escolhido_;
    bool aberto_ = false;
};

class TFrmSelecLicitacao : public QDialog {
    Q_OBJECT
public:
    TFrmSelecLicitacao(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmSelecLicitacao() override;

    // NUMLIC and PROCLIC of the bidding chosen; empty until confirmed on a row.
    std::optional<std::pair<std::int64_t, std::string>> Escolhida() const { return escolhida_; }
    SelecLicitacao& Lista() { return lista_; }

    QLineEdit* EdProcLic;
    QLineEdit* EdAno;
    QComboBox* CbModalidade;
    QLineEdit* EdNumPro;
    QPushButton* BtnPesquisar;
    QTableView* GridLic;
    QPushButton* BtnLimpar;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    void BtnPesquisarClick();
    void BtnLimparClick();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    shell::MessagePort& mensagens_;
    SelecLicitacao lista_;
    ModeloCadastro* modelo_;
    std::optional<std::pair<std::int64_t, std::string>> escolhida_;
    bool aberto_ = false;
};

} // namespace voral::registers::ui
