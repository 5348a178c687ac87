#pragma once
// "Gerador de Arquivos SIM-AM": the monthly remittance window. The user picks the entity, the
// month, the package and the output folder, adjusts the file selection (one box per file of
// the catalogue) and runs the remittance; the result list shows each file with its status.
// The run itself is the engine's (RemessaMensal): this window only shows it.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "generation/LogGeracao.h"
#include "generation/RemessaMensal.h"
#include "generation/Selecao.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class DatasetModel;
class TFrmPrincipalVORAL;
} // namespace voral::shell::ui
namespace voral::validation {
class TDM_TCE;
}

namespace voral::generation::ui {

// Background of a selection box, and of a box whose caption matches the search.
inline constexpr unsigned kCorNormal = 14215660;   // RGB 236,233,216
inline constexpr unsigned kCorPesquisa = 10734289; // RGB 209,202,163

// The items of "Mês de Referência", exactly as the users have always seen them.
const QStringList& itensMes();

// Image of a file status in the result grid and the legend (null for a code without one).
QPixmap imagemStatus(int status);

inline constexpr const char* kMsgInterromperGeracao =
    "A geração dos arquivos está em andamento.\rDeseja interromper a geração e fechar a janela?";
inline constexpr const char* kMsgDescartarResultados =
    "Fechar o gerador? A lista de resultados da última geração será perdida.";

// The question asked before generating month `mes` (1 to 12) of an entity locked up to month
// `trava` (0: no lock) when it is not the month after the lock: it names the entity, the month
// and the package, and says which months the lock will close as well.
std::string textoConfirmacaoMes(const std::string& entidade, int mes, int trava, const std::string& pacote);

class TFrmGeraArquivos : public QDialog {
    Q_OBJECT
public:
    TFrmGeraArquivos(shell::TDM& dm, validation::TDM_TCE& dmTce, shell::MessagePort& mensagens,
                     QWidget* parent = nullptr);
    ~TFrmGeraArquivos() override;

    // ---- Handlers ----
    void FormShow();
    void BtnOkClick();
    void BtnCancelClick();
    void RzBitBtn1Click();  // browse for the output folder
    void RzBitBtn2Click();  // "Selecionar Arquivos"
    void RzBitBtn4Click();  // "&Fechar seleção"
    void BtnLimparClick();
    void btnLicitacaoClick();
    void cbentChange();
    void CbMesChange();
    void ckPastasClick();
    void CbTipoChange();
    void CkMensalClick();
    void CkAberturaClick();
    void CkEncerramentoClick();
    void CkTodosClick();
    void EdPesquisaChange();
    void GridArquivosTitleClick(int coluna);
    // A generated file opens in the editor chosen in "Bloco de Notas" (the system's own
    // application for text files when none was chosen).
    void GridArquivosDblClick(int linha);
    // The remittances of the chosen entity and month in the ledger, newest first.
    void atualizarHistorico();
    // Records that the court received the chosen (published) remittance.
    void BtnConfirmarEntregaClick();

    // ---- Selection routines ----
    void MarcarGeral(bool op);
    void MarcarParcial(int grupo, bool marcar);
    void GETPASTA();
    void LOADPARAMS();
    void SAVEPARAMS();
    std::string IDPESSOA_RETORNAR(const std::string& codemp);
    void _Aguarde(const std::string& op, const std::string& msg, long total, const std::string& msg2);

    // ---- State ----
    // The selection the next run uses; always the same as the boxes.
    const generation::Selecao& Selecao() const { return selecao_; }
    generation::RemessaMensal& Remessa() { return *remessa_; }
    generation::TDmGerar& DmGerar() { return remessa_->Gerar(); }
    shell::ui::DatasetModel* ModeloArquivos() const { return modelo_; }
    bool Executando() const { return executando_; }
    // Result of the last run that reached its end (empty after one that ended with an error).
    const std::optional<generation::ResultadoRemessa>& UltimoResultado() const { return resultado_; }
    // Whether the page tabs are shown (the diagnostic file exists).
    bool ModoDepuracao() const { return depuracao_; }

    // The file box of a file (by its name), the module box of a group; null when there is none.
    QCheckBox* caixa(const std::string& arquivo) const;
    QCheckBox* caixaModulo(int grupo) const;
    // Every file box, hidden ones included, in catalogue order.
    const QList<QCheckBox*>& caixasArquivos() const { return caixas_; }

    // ---- Ports ----
    // The folder dialog of the browse button; empty when cancelled.
    std::function<QString()> escolherPasta;
    // Starts `programa` on `arquivo` (empty program: the system's application); false when it
    // could not be started.
    std::function<bool(const QString& programa, const QString& arquivo)> abrirArquivo;
    // Where the diagnostic switch is looked for besides the executable's folder.
    std::string arquivoDepuracaoFixo = "C:\\QUENTARA\\KOVA_8\\tce_debug.config";

    // ---- Controls ----
    QTabWidget* PageControl = nullptr;
    QWidget* TsGerador = nullptr;
    QWidget* TsSelecao = nullptr;
    QWidget* TsSQL = nullptr;
    QWidget* PnSelecao = nullptr;
    QLineEdit* EdPasta = nullptr;
    QPushButton* RzBitBtn1 = nullptr;
    QCheckBox* CkPastas = nullptr;
    QComboBox* cbent = nullptr;
    QComboBox* CbMes = nullptr;
    QComboBox* CbTipo = nullptr;
    QWidget* PnLicitacao = nullptr;
    QPushButton* btnLicitacao = nullptr;
    QRadioButton* CkMensal = nullptr;
    QRadioButton* CkAbertura = nullptr;
    QRadioButton* CkEncerramento = nullptr;
    QPushButton* RzBitBtn2 = nullptr;
    QPushButton* BtnLimpar = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTableView* GridArquivos = nullptr;
    QTabWidget* PcSelecao = nullptr;
    QCheckBox* CkTodos = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QLabel* LblPesquisa = nullptr;
    QPushButton* RzBitBtn4 = nullptr;
    QPlainTextEdit* MemoSQL = nullptr;
    QTableWidget* GridHistorico = nullptr;
    QPushButton* BtnConfirmarEntrega = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Closing from the title bar during a run asks whether to stop it.
    void closeEvent(QCloseEvent* e) override;
    // Escape asks before the list of results is lost.
    void keyPressEvent(QKeyEvent* e) override;

public:
    // Closing saves the folder settings; a running remittance keeps the window open.
    void done(int r) override;

private:
    class LogJanela;

    void montarTela();
    QWidget* montarPaginaGerador();
    QWidget* montarPaginaSelecao();
    QWidget* montarPaginaSql();
    void mostrarCaixas();            // boxes take the selection's flags
    void caixaClicada(QCheckBox* c); // a single box changed by the user
    void pacoteMensal();
    bool confirmarPacote(const char* pacote);
    // Asks before a month that is not the one after the entity's lock.
    bool confirmarMes(const generation::OpcoesRemessa& o);
    void travarMesETipo(int mes);
    void habilitar(bool sim);
    QWidget* barraGrupos() const;
    generation::Pacote pacoteAtual() const;
    void tratarExcecao(const std::exception* e);

    shell::TDM& dm_;
    validation::TDM_TCE& dmTce_;
    shell::MessagePort& msg_;
    std::unique_ptr<LogJanela> log_;
    std::unique_ptr<generation::RemessaMensal> remessa_;
    generation::Selecao selecao_;
    std::optional<generation::ResultadoRemessa> resultado_;
    shell::Aguarde aguarde_;
    shell::ui::DatasetModel* modelo_ = nullptr;
    QList<QCheckBox*> caixas_;
    QMap<int, QCheckBox*> caixasModulo_;
    QMap<QCheckBox*, std::string> arquivoDaCaixa_;
    QPointer<QWidget> barra_;
    bool mostrado_ = false;
    bool executando_ = false;
    bool fecharAoTerminar_ = false; // the user closed the window during the run and chose to stop it
    bool cursorEspera_ = false;
    bool depuracao_ = false;
};

// Makes the main window's button "SmGeraTXT" ("Gerador  Mensal") open the window.
void registrarGeraArquivos(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, validation::TDM_TCE& dmTce,
                           shell::MessagePort& msg);

} // namespace voral::generation::ui
