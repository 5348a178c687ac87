#pragma once
// "TABELA ASSOCIATIVA DE FONTES PADRONIZADAS": lists and searches the court's source
// combinations, returns the chosen one (OK result) and offers the manual rebuild of the
// classification.
// moc cannot parse the C++20 library headers these pull in; it needs none of them.
#ifndef Q_MOC_RUN
#include "registers/FontesAssociadas.h"
#include "shell/ui/DatasetModel.h"
#endif

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <optional>
#include <vector>

namespace voral::registers::ui {

class PainelDadosDetalhados;

class TFrmPR_FontesAssociadas : public QDialog {
    Q_OBJECT
public:
    TFrmPR_FontesAssociadas(db::Connection& conexao, shell::MessagePort& mensagens,
                            TDmFontePadraoAtualizar* atualizador = nullptr, QWidget* parent = nullptr);
    ~TFrmPR_FontesAssociadas() override;

    // The combination of the current row when the window was confirmed.
    std::optional<int> CodigoEscolhido() const { return escolhido_; }
    FontesAssociadas& Fontes() { return fontes_; }

    QLabel* LblTitulo;
    QLineEdit* EdDescricao;
    QLineEdit* EdCodigo;
    QLineEdit* EdFonte;
    QLineEdit* EdOrigem;
    QLineEdit* EdAplicacao;
    QLineEdit* EdDesdobramento;
    QLineEdit* EdDetalhamento;
    QTableView* GrdFontes;
    PainelDadosDetalhados* PnlDetalhe;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    QPushButton* BtnAtualizar;

    void FormShow();
    void Pesquisar();
    void BtnConfirmarClick();
    void BtnAtualizarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void atualizarDetalhe();
    void completarCaixa(QLineEdit* caixa);
    int larguraDaCaixa(const QLineEdit* caixa) const;
    template <class F> void protegido(F&& f);

    shell::MessagePort& mensagens_;
    FontesAssociadas fontes_;
    shell::ui::DatasetModel* modelo_;
    std::vector<QLineEdit*> caixas_; // in tab order, for the arrow keys
    std::optional<int> escolhido_;
    bool aberto_ = false;
    bool pesquisando_ = false;
};

} // namespace voral::registers::ui
