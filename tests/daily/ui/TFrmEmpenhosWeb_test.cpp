// The daily generator window on a copy of the demo installation, driven through its widgets.
#include "daily/ui/TFrmEmpenhosWeb.h"

#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/IniFile.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "support/Demo.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

using namespace voral;
using daily::ui::TFrmEmpenhosWeb;
namespace fs = std::filesystem;

namespace {

class DbTFrmEmpenhosWeb : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string nome = std::string("diaw-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        cfg_ = test::demoCopy(nome);
        shell::setConfigFileOverride(cfg_.arquivo);
        pasta_ = test::tempDir() + nome + "-saida/";
        fs::remove_all(pasta_);
        dm_ = std::make_unique<shell::TDM>(msg_, cfg_);
        dm_->DataModuleCreate();
        tce_ = std::make_unique<validation::TDM_TCE>(*dm_);
        tce_->MEXER = dm_->CadCli().Exercicio();
    }
    void TearDown() override {
        w_.reset();
        shell::setConfigFileOverride("");
    }
    TFrmEmpenhosWeb& abrir() {
        w_ = std::make_unique<TFrmEmpenhosWeb>(*dm_, *tce_, msg_);
        w_->arquivoDepuracaoFixo = pasta_ + "nao-existe.config";
        w_->show();
        return *w_;
    }
    QCheckBox* caixa(const char* nome) {
        QCheckBox* c = w_->findChild<QCheckBox*>(nome);
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    void semana(TFrmEmpenhosWeb& w) {
        w.INI->setDate(QDate(2025, 3, 10));
        w.FIM->setDate(QDate(2025, 3, 14));
        w.EdPasta->setText(QString::fromStdString(pasta_));
    }
    std::vector<std::pair<QString, QString>> grade(TFrmEmpenhosWeb& w) {
        std::vector<std::pair<QString, QString>> r;
        for (int i = 0; i < w.GridLista->rowCount(); ++i)
            r.emplace_back(w.GridLista->item(i, 0)->text(), w.GridLista->item(i, 1)->text());
        return r;
    }

    shell::RecordingMessagePort msg_;
    shell::ConfigKova cfg_;
    std::string pasta_;
    std::unique_ptr<shell::TDM> dm_;
    std::unique_ptr<validation::TDM_TCE> tce_;
    std::unique_ptr<TFrmEmpenhosWeb> w_;
};

TEST_F(DbTFrmEmpenhosWeb, TicksGeneratesAndShowsTheModules) {
    TFrmEmpenhosWeb& w = abrir();
    // Shown: the entities, today, no remembered folder, the tabs hidden on the generator page.
    ASSERT_EQ(w.cbent->count(), 2);
    EXPECT_TRUE(w.cbent->itemText(0).startsWith(QStringLiteral("001 - ")));
    EXPECT_EQ(w.INI->date(), QDate::currentDate());
    EXPECT_EQ(w.EdPasta->text(), QString());
    EXPECT_FALSE(w.PageGeral->tabBar()->isVisible());
    EXPECT_EQ(w.PageGeral->currentIndex(), 0);
    EXPECT_EQ(w.CbTipo->currentText(), QStringLiteral("ENVIO NORMAL"));

    // Nothing ticked: the warning, and the selection page.
    w.BtnOk->click();
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_EQ(msg_.shown.back().text, daily::kMsgSemArquivo);
    EXPECT_EQ(w.PageGeral->currentIndex(), 1);
    EXPECT_FALSE(fs::exists(pasta_));

    // The accounting group ticks its two files; the licitations' file alone.
    caixa("CkContabil")->click();
    EXPECT_TRUE(caixa("CkEmpenho")->isChecked());
    EXPECT_TRUE(caixa("CkDetEmp")->isChecked());
    EXPECT_FALSE(caixa("CkLeiAto")->isChecked());
    caixa("CkNumLicit")->click();
    w.RzBitBtn4->click();
    EXPECT_EQ(w.PageGeral->currentIndex(), 0);
    semana(w);
    msg_.shown.clear();
    w.BtnOk->click();
    ASSERT_FALSE(msg_.shown.empty());
    EXPECT_EQ(msg_.shown.back().text, daily::kMsgSucesso);
    EXPECT_EQ(grade(w), (std::vector<std::pair<QString, QString>>{
                            {QStringLiteral("Não Gerado"), QStringLiteral("Tabelas Cadastrais")},
                            {QStringLiteral("Não Gerado"), QStringLiteral("Módulo Planejamento")},
                            {QStringLiteral("Gerado com Sucesso"), QStringLiteral("Módulo Contábil")},
                            {QStringLiteral("Gerado com Sucesso"), QStringLiteral("Módulo Licitação")}}));
    for (const char* a : {"Empenho.txt", "DetalheEmpenho.txt", "NumeroLicitacao.txt"})
        EXPECT_GT(fs::file_size(pasta_ + a), 0u) << a;
    EXPECT_FALSE(fs::exists(pasta_ + "Licitacao.txt"));

    // A group ticked and its files unticked: the run starts and produces nothing.
    caixa("CkContabil")->click();
    EXPECT_FALSE(caixa("CkEmpenho")->isChecked());
    caixa("CkNumLicit")->click();
    caixa("CkContabil")->setChecked(true);
    w.BtnOk->click();
    EXPECT_EQ(msg_.shown.back().text, daily::kMsgSucesso);
    ASSERT_EQ(w.GridLista->rowCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.GridLista->item(i, 0)->text(), QStringLiteral("Não Gerado"));

    // The re-send package without configured biddings in March: its message, an empty grid.
    w.CbTipo->setCurrentIndex(1);
    caixa("CkLicitacao")->setChecked(true);
    w.INI->setDate(QDate(2025, 12, 1));
    w.FIM->setDate(QDate(2025, 12, 5));
    w.BtnOk->click();
    EXPECT_EQ(msg_.shown.back().text, daily::kMsgSemLicitacao);
    EXPECT_EQ(w.GridLista->rowCount(), 0);
}

TEST_F(DbTFrmEmpenhosWeb, RemembersTheFolderInVoralParam) {
    {
        TFrmEmpenhosWeb& w = abrir();
        w.escolherPasta = [this] { return QString::fromStdString(pasta_ + "escolhida"); };
        w.RzBitBtn1->click();
        EXPECT_EQ(w.EdPasta->text().toStdString(), pasta_ + "escolhida" + platform::nativeSeparator());
        w.BtnCancel->click();
    }
    const std::string ini = daily::TDmEmpenhosWeb::ArquivoParametros(cfg_);
    EXPECT_EQ(shell::IniFile(ini).readString("VORAL", "CAMINHOARQ"), pasta_ + "escolhida" + platform::nativeSeparator());
    TFrmEmpenhosWeb& w = abrir();
    EXPECT_EQ(w.EdPasta->text().toStdString(), pasta_ + "escolhida" + platform::nativeSeparator());
}

TEST_F(DbTFrmEmpenhosWeb, TheMainWindowOpensIt) {
    shell::ui::TFrmPrincipalVORAL principal(dm_.get(), msg_);
    auto* b = principal.findChild<QToolButton*>(QStringLiteral("SbEmp"));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isEnabled());
    daily::ui::registrarEmpenhosWeb(principal, *dm_, *tce_, msg_);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("SbEmp")));
}

} // namespace
