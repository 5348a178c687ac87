#pragma once
// The financial document windows: the rows of a bank movement table with the document type
// typed in its first column (or chosen from the type list with F2, double click) and, where
// the table has it, the document number; every change is written at once. A change that could
// not be written stays on screen, marked, for another try, and closing with such changes asks.
#ifndef Q_MOC_RUN
#include "tesouraria/DocumentoFinanceiro.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace voral::tesouraria::ui {

// One list of the window (the revenue window has two, in tabs).
struct AbaDocumentos {
    std::unique_ptr<DocumentosFinanceiros> engine;
    QComboBox* CbMes = nullptr;
    QTableWidget* Grade = nullptr;
    QPlainTextEdit* Memo = nullptr;
    std::vector<LinhaDocumento> todos;
    std::vector<std::size_t> visiveis;
    // Texts typed but not written (type, number), by the row's key, kept across filters.
    std::map<std::string, std::pair<QString, QString>> pendentes;
};

class JanelaDocumentos : public QDialog {
    Q_OBJECT
public:
    ~JanelaDocumentos() override;

    void Carregar();
    // F2: the type list; a double click on it sets the type of the current row.
    void MostrarTipos();
    void TransferirTipo(int linhaTipo);
    AbaDocumentos& Aba(int i) { return *abas_[static_cast<std::size_t>(i)]; }
    AbaDocumentos& AbaAtual();
    int Abas() const { return static_cast<int>(abas_.size()); }

    QTabWidget* Pasta = nullptr; // null when the window has one list
    QWidget* PainelTipo = nullptr;
    QTableWidget* GridTipo = nullptr;
    QPushButton* BtnFecharTipo = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    JanelaDocumentos(db::Connection& conexao, shell::MessagePort& mensagens, const QString& nome, const QString& titulo,
                     const QString& faixa, const std::vector<std::pair<Lista, QString>>& listas, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void reject() override;

private:
    QWidget* montarAba(AbaDocumentos& a, QWidget* pai);
    void filtrar(AbaDocumentos& a);
    void preencher(AbaDocumentos& a);
    void pintarLinha(AbaDocumentos& a, int r);
    void gravar(AbaDocumentos& a, int linha, int colunaEditada);
    bool podeFechar();
    int colunaNumero(const AbaDocumentos& a) const;

    db::Connection& con_;
    shell::MessagePort& msg_;
    std::vector<std::unique_ptr<AbaDocumentos>> abas_;
    std::vector<TipoDocFinanceiro> tipos_;
    bool preenchendo_ = false;
};

// "TRANSFERÊNCIA ENTRE CONTAS"
class TFrmTransferencia : public JanelaDocumentos {
    Q_OBJECT
public:
    TFrmTransferencia(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
};

// "CHEQUE DE ORDEM DE PAGAMENTO"
class TFrmChequeOP : public JanelaDocumentos {
    Q_OBJECT
public:
    TFrmChequeOP(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
};

// "LANÇAMENTOS DE RECEITAS": "Receitas de Descontos de OP" and "Receitas Manuais".
class TFrmReceitas : public JanelaDocumentos {
    Q_OBJECT
public:
    TFrmReceitas(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
};

} // namespace voral::tesouraria::ui
