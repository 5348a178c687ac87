// A window taken apart while what it owns is still whole: its members (here a dataset) are
// destroyed before QWidget frees the children that show them.
#include "shell/ui/DatasetModel.h"
#include "shell/ui/Desmontagem.h"

#include <QApplication>
#include <QDialog>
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

// A dialog with a grid over a dataset of its own and a handler of the grid's current row that
// reads the dataset, as the register and sequence windows have.
class JanelaComGrade : public QDialog {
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

// A dialog freed while shown: QDialog's destructor hides it, and its grid, with a layout still
// pending, asks the model for rows on the way out. Under the sanitizers, a grid that outlived its dataset
// is reported here.
TEST(Desmontagem, AWindowFreedWhileShowingItsOwnDatasetTouchesNoFreedData) {
    int chamadas = 0;
    {
        JanelaComGrade janela(chamadas);
        janela.show();
        janela.grade->setCurrentIndex(janela.modelo->index(2, 0));
        QApplication::processEvents();
        ASSERT_TRUE(janela.grade->isVisible());
        // The data read again just before the window goes (a save, then the exit button): the
        // grid's layout is still pending when it is hidden.
        janela.modelo->recarregar();
    }
    EXPECT_EQ(chamadas, 1);
}
