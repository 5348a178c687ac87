/*
 * Declares three modal dialogs over register data: TFrmLeiAto for acts and their publications,
 * TFrmLeisDiversas, and TFrmLeiDiarias. Each dialog owns its register object in cad_ and returns
 * it by reference from Cadastro(). Its rows reach QTableView grids through ModeloCadastro
 * pointers. Each class exposes its widgets and its *Click handlers as public members, so code
 * outside the dialog can reach the same controls and actions as the user. All three override
 * showEvent, closeEvent and reject, and each has a private recarregar and protegido.
 */
#pragma once
// "CADASTRO DE LEIS E ATOS" (the acts of every register under one control code, their
// publications), "  CADASTRO DE DOCUMENTOS DIVERSOS DO KOVA" and "  Cadastro de Lei de
// Diárias".
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "registers/LeiAto.h"
#include "registers/LeisDiversas.h"
#include "registers/ui/Formulario.h"
#include "shell/Ports.h"
#endif

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace voral::registers::ui {

// The dialog works on two grids, GridAtos and GridPublicacoes, and each has its own model pointer.
// The filter widgets are grouped above the grids.
class TFrmLeiAto : public QDialog {
    Q_OBJECT
public:
    // `arquivoDiarias`: the daily-allowance law file the import reads.
    TFrmLeiAto(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta,
               const std::string& arquivoDiarias, QWidget* parent = nullptr);
    ~TFrmLeiAto() override;

    shell::Aguarde aguarde;
    // Returns a reference to the member cad_, so it is valid only while the dialog exists.
    CadastroLeiAto& Cadastro() { return cad_; }
    ModeloCadastro* ModeloAtos() { return modeloAtos_; }
    ModeloCadastro* ModeloPublicacoes() { return modeloPubl_; }

    QGroupBox* GbFiltros;
    QComboBox* CbTipo;
    QComboBox* CbEscopo;
    QComboBox* CbCadastro;
    QLineEdit* EdKovaCodigo;
    QLineEdit* EdKovaLeiAto;
    QPushButton* BtnPesquisar;
    QCheckBox* CkMarcarTodos;
    QTableView* GridAtos;
    QTableView* GridPublicacoes;
    QToolButton* BtnIncluirPublicacao;
    QToolButton* BtnExcluirPublicacao;
    QPushButton* BtnAtualizar;
    QPushButton* BtnExcluir;
    QPushButton* BtnOk;     // "&Confirmar"
    QPushButton* BtnCancel; // "Cancela&r"
    QPushButton* BtnFechar;

    void FormShow();
    void BtnPesquisarClick();
    void BtnAtualizarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void CkMarcarTodosClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void recarregar();
    void atoMudou();
    void montarCombos();
    void confirmarCelulas();
    bool podeFechar();
    template <class F> bool protegido(F&& f);

    shell::MessagePort& mensagens_;
    CadastroLeiAto cad_;
    ModeloCadastro* modeloAtos_;
    ModeloCadastro* modeloPubl_;
    bool aberto_ = false;
};

// Besides its grid, this dialog has single-record edit boxes and four navigation buttons. The
// navigation buttons pair with the private mover(int passo).
class TFrmLeisDiversas : public QDialog {
    Q_OBJECT
public:
    // `consulta` defaults to nullptr, so this dialog can be built without a parameter lookup.
    TFrmLeisDiversas(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr,
                     QWidget* parent = nullptr);
    ~TFrmLeisDiversas() override;

    CadastroLeisDiversas& Cadastro() { return cad_; }

    QTableView* GridLeis;
    QLineEdit* EdLei;
    QLineEdit* EdDtLei;
    QLineEdit* EdDtEnvio;
    QLineEdit* EdDtAprov;
    QLineEdit* EdDtPub;
    QLineEdit* EdVeicPub;
    QPlainTextEdit* MmJustifica;
    QLineEdit* EdAnoIni;
    QLineEdit* EdDescrAnexo;
    QComboBox* CbTipoAnexo;
    QComboBox* CbModulo;
    QPushButton* BtnIncluir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnOk;     // "&Confirmar"
    QPushButton* BtnFechar; // "Fecha&r", "Cancela&r" while editing
    QPushButton* BtnPrimeiro;
    QPushButton* BtnAnterior;
    QPushButton* BtnProximo;
    QPushButton* BtnUltimo;

    void FormShow();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnFecharClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void browse();
    void edicao();
    void recarregar();
    void mover(int passo);
    template <class F> bool protegido(F&& f);

    shell::MessagePort& mensagens_;
    CadastroLeisDiversas cad_;
    Formulario form_;
    ModeloCadastro* modelo_;
    bool aberto_ = false;
    bool fechando_ = false;
};

// This dialog works on a file path rather than a db::Connection. Its cad_ is a CadastroLeiDiarias,
// not a database-backed register.
class TFrmLeiDiarias : public QDialog {
    Q_OBJECT
public:
    TFrmLeiDiarias(const std::string& arquivo, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmLeiDiarias() override;

    CadastroLeiDiarias& Cadastro() { return cad_; }
    ModeloCadastro* Modelo() { return modelo_; }

    QTableView* GridLeis;
    QPushButton* BtnSalvar;
    QPushButton* BtnCancelar;
    QPushButton* BtnSair;

    void FormShow();
    void BtnSalvarClick();
    void BtnCancelarClick();
    void BtnSairClick();
    // A new row at the end (the down arrow on the last row, or Insert).
    void IncluirLinha();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // `linha` defaults to -1 when no row is passed.
    void recarregar(int linha = -1);
    template <class F> bool protegido(F&& f);

    shell::MessagePort& mensagens_;
    CadastroLeiDiarias cad_;
    ModeloCadastro* modelo_;
    bool aberto_ = false;
    bool saindo_ = false;
};

} // namespace voral::registers::ui
