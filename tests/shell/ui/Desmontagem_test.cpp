// A window taken apart while what it owns is still whole: its members (here a dataset) are
// destroyed before QWidget frees the children that show them.
#include "shell/ui/DatasetModel.h"
#include "shell/ui/Desmontagem.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using voral::db::Dataset;
using voral::db::FieldType;
using voral::shell::ui::DatasetModel;

namespace {

// A window with a grid over a dataset of its own and a handler of the grid's current row that
// reads the dataset, as the register and sequence windows have.
class JanelaComGrade : public QWidget {
public:
    explicit JanelaComGrade(int& chamadas) : chamadas_(chamadas) {
        dados_ = std::make_unique<Dataset>(std::vector<voral::db::FieldDef>{{"NOME", FieldType::String, 20}});
        for (const char* n : {"Alfa", "Beta", "Gama"}) dados_->appendRecord({n});
        modelo = new DatasetModel(*dados_, {{"NOME", QStringLiteral("Nome")}}, this);
        grade = new QTableView(this);
        grade->setModel(modelo);
        (new QVBoxLayout(this))->addWidget(grade);
        connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
            ++chamadas_;
            if (i.isValid()) modelo->irPara(i.row()); // reads the dataset
        });
    }
    ~JanelaComGrade() override { voral::shell::ui::desmontarFilhos(*this); }

    DatasetModel* modelo;
    QTableView* grade;

private:
    int& chamadas_;
    std::unique_ptr<Dataset> dados_;
};

} // namespace

TEST(Desmontagem, TheGridGoesBeforeTheDatasetItShowsAndCallsNoHandlerOnItsWay) {
    int chamadas = 0;
    auto janela = std::make_unique<JanelaComGrade>(chamadas);
    janela->show();
    janela->grade->setCurrentIndex(janela->modelo->index(1, 0));
    QApplication::processEvents();
    ASSERT_EQ(chamadas, 1);
    QPointer<QTableView> grade = janela->grade;
    QPointer<DatasetModel> modelo = janela->modelo;

    voral::shell::ui::desmontarFilhos(*janela);
    EXPECT_TRUE(grade.isNull());
    EXPECT_TRUE(modelo.isNull());
    ASSERT_EQ(janela->children().size(), 1);
    EXPECT_EQ(janela->children().front(), janela->layout()) << "only the layout, now empty, is left to QWidget";
    EXPECT_EQ(janela->layout()->count(), 0);
    EXPECT_EQ(chamadas, 1) << "the handler is not reached while the children go";
    janela.reset();
    EXPECT_EQ(chamadas, 1);
}

// The whole sequence of a real window: shown, a row chosen, closed and freed. Run under the
// sanitizers, a grid that outlived its dataset would be reported here.
TEST(Desmontagem, AWindowShowingItsOwnDatasetIsFreedCleanly) {
    int chamadas = 0;
    {
        JanelaComGrade janela(chamadas);
        janela.show();
        janela.grade->setCurrentIndex(janela.modelo->index(2, 0));
        QApplication::processEvents();
        janela.close();
    }
    EXPECT_EQ(chamadas, 1);
}
