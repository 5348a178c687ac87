#pragma once
// "APURAÇÃO DE AÇÕES E METAS": the plan's programmes, and for the chosen one its actions and
// goals, each with its December realised physical target typed beside it and written at once.
// A value that cannot be written says why and stays, marked, for another try; closing with
// such values asks first.
#ifndef Q_MOC_RUN
#include "planejamento/ApuracaoMetas.h"
#endif
#include "shell/Ports.h"

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace voral::planejamento::ui {

// A realised value as typed ("1.234,56", "12,5" or "12.5"); empty is none; false when it is
// not a number.
bool valorDigitado(const QString& texto, std::optional<double>& valor);
// As the grids show amounts: "1.234,56".
QString valorExibido(double v);

class TFrmAcaoApura : public QDialog {
    Q_OBJECT
public:
    TFrmAcaoApura(db::Connection& conexao, shell::MessagePort& mensagens, QWidget* parent = nullptr);
    ~TFrmAcaoApura() override;

    void Carregar();

    QTableWidget* GrdProg = nullptr;
    QTabWidget* Paginas = nullptr;
    QTableWidget* GrdAcao = nullptr;
    QTableWidget* GrdRealAcao = nullptr;
    QTableWidget* GrdMeta = nullptr;
    QTableWidget* GrdRealMeta = nullptr;
    QPushButton* BtnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void programaAtual();
    void realizados(Apurado tipo);
    void realizadoAlterado(Apurado tipo, QTableWidgetItem* item);
    int codigoAtual(Apurado tipo) const;

    std::unique_ptr<ApuracaoMetas> engine_;
    shell::MessagePort& msg_;
    std::vector<ProgramaPlano> programas_;
    std::vector<AcaoPlano> acoes_;
    std::vector<MetaPlano> metas_;
    std::map<std::tuple<int, int, std::string>, QString> pendentes_; // (kind, code, month) -> typed
    bool preenchendo_ = false;
    bool gravadoNaEdicao_ = false; // the editor's commit already saved through itemChanged
    bool carregado_ = false;
};

} // namespace voral::planejamento::ui
