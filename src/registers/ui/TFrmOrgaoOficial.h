/*
 * Declares three register windows built the same way: each takes a database connection and a
 * message port, holds a register object (cad_), a Formulario (form_) and a ModeloCadastro pointer
 * (modelo_), and exposes its boxes, buttons and click handlers publicly so they can be driven
 * directly. TFrmOrgaoOficial and TFrmEntidade are plain widgets, while TFrmRespModulo is a dialog
 * that also overrides reject. The two windows with pickers run them through a Seletores member, so
 * how a picker is shown can be replaced per window.
 */
#pragma once
// "  ÓRGÃO OFICIAL" (the entity's official publication bodies), "  RESPONSÁVEIS PELOS
// MÓDULOS" (the officers of the court's modules) and "Configurações da Entidade".
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "registers/Entidade.h"
#include "registers/OrgaoOficial.h"
#include "registers/ui/Formulario.h"
#include "shell/Ports.h"
#endif

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace voral::registers::ui {

// Only pointers to the two picker dialogs appear here, so forward declarations are enough.
class TFrmLocalizaFornec;
class TFrmSelecLicitacao;

// How the pickers are shown (replaced by the tests); each returns the dialog's result.
struct Seletores {
    std::function<int(TFrmLocalizaFornec*)> fornecedor;
    std::function<int(TFrmSelecLicitacao*)> licitacao;
};

class TFrmOrgaoOficial : public QWidget {
    Q_OBJECT
public:
    // The connection and message port are kept as references (conexao_, mensagens_), so both must
    // outlive the window; consulta defaults to null.
    TFrmOrgaoOficial(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr,
                     QWidget* parent = nullptr);
    ~TFrmOrgaoOficial() override;

    // Public and held per instance, so each window's pickers can be replaced independently of the
    // others.
    Seletores seletores;
    // Hands out the window's own register object by reference; it lives exactly as long as the
    // window.
    CadastroOrgaoOficial& Cadastro() { return cad_; }
    ModeloCadastro* Modelo() { return modelo_; }

    // The widgets and click handlers are public so they can be reached and triggered directly, as
    // a click would.
    QTableView* GridOrgaos;
    QLineEdit* EdCodigo;
    QLineEdit* EdIdPessoa;
    QLineEdit* EdCodif;
    QLabel* LblNomeFornec;
    QToolButton* SbFornecedor;
    QLineEdit* EdDtIni;
    QComboBox* CbTipoOrgao;
    QLineEdit* EdProcLic;
    QToolButton* SbLicitacao;
    QLineEdit* EdLei;
    QLineEdit* EdDtLei;
    QLineEdit* EdAnoLei;
    QLineEdit* EdObs;
    QLineEdit* EdDtBaixa;
    QLineEdit* EdMotivoBaixa;
    QPushButton* BtnInserir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnOk;     // "&Confirmar"
    QPushButton* BtnCancel; // "Cancela&r"
    QPushButton* BtnFechar;

    void FormShow();
    void BtnInserirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void SbFornecedorClick();
    void SbLicitacaoClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void browse();
    void edicao();
    void recarregar();
    bool fornecedorSaiu();
    bool licitacaoSaiu();
    // Declared returning bool, so callers can tell whether the wrapped call completed.
    template <class F> bool protegido(F&& f);

    db::Connection& conexao_;
    shell::MessagePort& mensagens_;
    // Declared after the references and before form_ and modelo_, so it is constructed before them
    // and destroyed after them.
    CadastroOrgaoOficial cad_;
    Formulario form_;
    ModeloCadastro* modelo_;
    bool aberto_ = false;
};

// Unlike its two siblings this window is a QDialog, so it can run modally and overrides reject as
// well as closeEvent.
class TFrmRespModulo : public QDialog {
    Q_OBJECT
public:
    TFrmRespModulo(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr,
                   QWidget* parent = nullptr);
    ~TFrmRespModulo() override;

    Seletores seletores;
    CadastroRespModulo& Cadastro() { return cad_; }
    ModeloCadastro* Modelo() { return modelo_; }

    // The module list is an item-based QTableWidget, while the officers' grid is a QTableView fed
    // by a model.
    QTableWidget* GridModulos;
    QTableView* GridResp;
    QLineEdit* EdPesqIdPessoa;
    QLineEdit* EdPesqNome;
    QLineEdit* EdCodigo;
    QLineEdit* EdIdPessoa;
    QLineEdit* EdCodif;
    QLabel* LblNomeResp;
    QToolButton* SbResponsavel;
    QComboBox* CbTipoResp;
    QLineEdit* EdDataIni;
    QLineEdit* EdDtBaixa;
    QPlainTextEdit* MmMotivo;
    QPushButton* BtnInserir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnOk;     // "&Confirmar"
    QPushButton* BtnCancel; // "Cancela&r"
    QPushButton* BtnFechar;

    // The code of the module chosen in the list (0 when none).
    int ModuloAtual() const;

    void FormShow();
    void BtnInserirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void SbResponsavelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // In a QDialog the Escape key calls reject instead of closing the window, so it is overridden
    // beside closeEvent.
    void reject() override;

private:
    void browse();
    void edicao();
    void filtrar();
    void recarregar();
    bool responsavelSaiu();
    bool podeFechar();
    template <class F> bool protegido(F&& f);

    db::Connection& conexao_;
    shell::MessagePort& mensagens_;
    CadastroRespModulo cad_;
    Formulario form_;
    ModeloCadastro* modelo_;
    bool aberto_ = false;
    bool fechando_ = false;
};

// Has no pickers and no insert or delete buttons: its public handlers only show, alter, confirm
// and close.
class TFrmEntidade : public QWidget {
    Q_OBJECT
public:
    TFrmEntidade(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr,
                 QWidget* parent = nullptr);
    ~TFrmEntidade() override;

    CadastroEntidade& Cadastro() { return cad_; }
    // The box of a field (for the tests and the focus after a refusal).
    QWidget* Caixa(const std::string& campo) const { return form_.widget(campo); }

    QTableView* GridEntidades;
    QTabWidget* PgDados;
    QPushButton* BtnAlterar;
    QPushButton* BtnOk;     // "&Confirmar"
    QPushButton* BtnFechar; // "Fechar", "Cancelar" while editing

    void FormShow();
    void BtnAlterarClick();
    void BtnOkClick();
    void BtnFecharClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void browse();
    void edicao();
    void recarregar();
    // Takes the field name, so one handler can serve more than one CPF box.
    void cpfSaiu(const std::string& campo);
    template <class F> bool protegido(F&& f);

    // Keeps no connection reference, unlike the other two windows.
    shell::MessagePort& mensagens_;
    CadastroEntidade cad_;
    Formulario form_;
    ModeloCadastro* modelo_;
    bool aberto_ = false;
    bool fechando_ = false;
};

} // namespace voral::registers::ui
