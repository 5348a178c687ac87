#pragma once
// "CADASTRO DAS PESSOAS NÃO JURISDICIONADAS DO TCE": the person register kept by hand, its
// search, and the import from the accounting product's registers of people.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "registers/PessoaAM.h"
#include "registers/ui/Formulario.h"
#include "shell/Ports.h"
#endif

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <optional>

namespace voral::registers::ui {

// "  Localizar Pessoas": finds a person of the register.
class TFrmLocPessoaAM : public QDialog {
    Q_OBJECT
public:
    TFrmLocPessoaAM(db::Connection& conexao, QWidget* parent = nullptr);
    ~TFrmLocPessoaAM() override;

    // (TIPODOC, DOC) of the row chosen; empty until confirmed on a row.
    std::optional<std::pair<db::Value, std::string>> Escolhida() const { return escolhida_; }
    LocalizaPessoa& Busca() { return busca_; }

    QComboBox* CbLocalizar;
    QLineEdit* EdLocalizar;
    QTableView* GridPessoas;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    void BtnOkClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void filtrar();

    LocalizaPessoa busca_;
    ModeloCadastro* modelo_;
    std::optional<std::pair<db::Value, std::string>> escolhida_;
    bool aberto_ = false;
};

class TFrmPessoaAM : public QWidget {
    Q_OBJECT
public:
    TFrmPessoaAM(db::Connection& conexao, shell::MessagePort& mensagens, shell::ConsultaParametros* consulta = nullptr,
                 QWidget* parent = nullptr);
    ~TFrmPessoaAM() override;

    // How the search window is shown; returns its result (1 = confirmed).
    std::function<int(TFrmLocPessoaAM*)> exibirLocalizar;
    // Progress of the import's long steps; by default the wait window.
    shell::Aguarde aguarde;

    CadastroPessoas& Pessoas() { return pessoas_; }
    ImportacaoPessoas& Importacao() { return importacao_; }
    ModeloCadastro* ModeloPessoas() { return modeloPessoas_; }
    ModeloCadastro* ModeloImportacao() { return modeloCad_; }

    QTabWidget* PgPrincipal;
    QWidget* TsCadastro;
    QWidget* TsImportacao;
    QTableView* GridPessoas;
    QComboBox* CbTipoDoc;
    QLineEdit* EdDoc;
    QLineEdit* EdNome;
    QLineEdit* EdEndereco;
    QComboBox* CbUF;
    QLineEdit* EdCEP;
    QComboBox* CbIBGE;
    QComboBox* CbFolha;
    QGroupBox* GbGeracao;
    QComboBox* CbEnviado;
    QComboBox* CbExcluido;
    QLineEdit* EdDtEnvio;
    QPushButton* BtnInserir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnLocalizar;
    QPushButton* BtnOk;     // "&Confirmar"
    QPushButton* BtnCancel; // "Cancela&r"
    QPushButton* BtnFechar;

    QButtonGroup* RgOrigem;
    QPushButton* BtnCarregar;
    QLineEdit* EdPesqDoc;
    QLineEdit* EdPesqNome;
    QPushButton* BtnLimpar;
    QCheckBox* CkMarcarTodos;
    QTableView* GridCad;
    QPushButton* BtnImportar;
    QPushButton* BtnFechar2;

    void FormShow();
    void BtnInserirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnLocalizarClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnCarregarClick();
    void CkMarcarTodosClick();
    void BtnImportarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QWidget* montarCadastro();
    QWidget* montarImportacao();
    void browse();
    void edicao();
    void linhaMudou();
    void carregarMunicipios(const QString& uf, const QString& selecionar);
    void recarregarGrade();
    void recarregarImportacao();
    void filtrarImportacao();
    template <class F> bool protegido(F&& f);

    shell::MessagePort& mensagens_;
    db::Connection& conexao_;
    CadastroPessoas pessoas_;
    ImportacaoPessoas importacao_;
    Formulario form_;
    ModeloCadastro* modeloPessoas_;
    ModeloCadastro* modeloCad_;
    bool aberto_ = false;
    bool mudandoUf_ = false;
};

} // namespace voral::registers::ui
