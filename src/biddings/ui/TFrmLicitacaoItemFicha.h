#pragma once
// "ITENS DE LICITAÇÕES (CORREÇÃO DE FICHA DE DESPESA).": the items of the biddings with their
// expense allocation typed in the first column, or chosen with F2; each change is written at
// once.
#ifndef Q_MOC_RUN
#include "biddings/ItemFicha.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace voral::biddings::ui {

class PainelPesquisa;

class TFrmLicitacaoItemFicha : public QDialog {
    Q_OBJECT
public:
    TFrmLicitacaoItemFicha(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmLicitacaoItemFicha() override;

    void Carregar();
    void Pesquisar();
    // F2: the allocation search; the allocation chosen goes to the current item.
    void LocalizarFicha();

    PainelPesquisa* Pesquisa = nullptr;
    QTableWidget* Grade = nullptr;
    QLabel* LbObjeto = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void reject() override;

private:
    void preencher();
    void linhaAtual();
    void gravar(int linha, const std::string& digitado);
    bool podeFechar();

    std::unique_ptr<LicitacaoItemFicha> engine_;
    db::Connection& con_;
    shell::MessagePort& msg_;
    std::vector<ItemLicitacao> todos_;
    std::vector<std::size_t> visiveis_;
    // Allocations typed but not written, by (NUMLIC, ITEM), kept across searches.
    std::map<std::pair<int, int>, QString> pendentes_;
    bool preenchendo_ = false;
};

} // namespace voral::biddings::ui
