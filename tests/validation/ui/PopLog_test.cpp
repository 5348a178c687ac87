#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/ui/BaseJanela.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UMsg.h"
#include "validation/ui/PopLog.h"
#include "validation/ui/RelLogErros.h"
#include "validation/ui/TFrmVisualizaRelatorio.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace voral;
using validation::ui::TFrmVisualizaRelatorio;

namespace {

struct Base {
    shell::RecordingMessagePort msg;
    std::unique_ptr<shell::TDM> dm;
    std::unique_ptr<validation::TDM_TCE> tce;
    std::string pasta;

    explicit Base(const std::string& nome) {
        test::OpcoesBaseJanela o;
        o.ano = 2025;
        dm = std::make_unique<shell::TDM>(msg, test::criarBaseJanela(nome, o));
        dm->DataModuleCreate();
        tce = std::make_unique<validation::TDM_TCE>(*dm);
        pasta = test::tempDir() + nome + "/";
    }
};

} // namespace

TEST(PopLog, MenuHasTheNineItemsInOrder) {
    Base b("ui-poplog-menu");
    std::unique_ptr<QMenu> menu(validation::ui::criarPopLog(*b.tce, b.msg, nullptr));
    EXPECT_EQ(menu->objectName(), "PopLog");
    QStringList textos;
    for (QAction* a : menu->actions())
        textos << a->text();
    EXPECT_EQ(textos, (QStringList{"Tabelas Cadastrais", "Módulo Planejamento e Orçamento", "Módulo Contábil",
                                   "Módulo Licitações", "Módulo Tesouraria", "Módulo Patrimônio",
                                   "Módulo Obras Públicas", "Módulo Contratos", "Módulo Controle Interno"}));

    // Choosing an item whose file is missing answers from the event loop, after the menu closed.
    menu->actions().at(6)->trigger();
    EXPECT_TRUE(b.msg.shown.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(b.msg.shown.size(), 1u);
    EXPECT_EQ(b.msg.shown[0].text, "Arquivo de Log não Encontrado!");
}

TEST(PopLog, ALogWithEntriesOpensThePreviewThatPrintsSavesPdfAndExportsCsv) {
    Base b("ui-poplog-previa");
    b.tce->ReiniciarLog();
    for (int i = 1; i <= 80; ++i)
        b.tce->AdicionarLog(i <= 40 ? "Empenho" : "Liquidacao", "Descrição do erro " + std::to_string(i), i,
                            "Como resolver " + std::to_string(i));
    validation::SalvarLogModulo(*b.tce, "CON");
    b.tce->ReiniciarLog();

    int paginas = 0;
    QString titulo, pdf, csv;
    std::vector<QString> pedidos;
    const auto antes = [&](TFrmVisualizaRelatorio& j) {
        titulo = j.windowTitle();
        // The viewer and its "Fechar" fit the screen.
        EXPECT_LE(j.height(), QGuiApplication::primaryScreen()->availableGeometry().height());
        paginas = j.totalPaginas();
        j.ultimaPagina();
        EXPECT_EQ(j.paginaAtual(), paginas);
        j.primeiraPagina();
        EXPECT_EQ(j.paginaAtual(), 1);
        j.escolherArquivo = [&](const QString&, const QString& filtro, const QString& sugestao) {
            pedidos.push_back(filtro);
            EXPECT_TRUE(sugestao.endsWith(filtro.contains("pdf") ? "ERROLOG_CON.pdf" : "ERROLOG_CON.csv"))
                << sugestao.toStdString();
            return QString::fromStdString(b.pasta + (filtro.contains("pdf") ? "saida" : "saida.csv"));
        };
        pdf = j.salvarPdf();
        csv = j.exportarCsv();
        QMetaObject::invokeMethod(&j, &QDialog::reject, Qt::QueuedConnection);
    };
    const auto r =
        validation::ui::visualizarLogModulo(*b.tce, *validation::ModuloPorSigla("CON"), b.msg, nullptr, antes);
    EXPECT_EQ(r, validation::VisualizacaoLog::Relatorio);
    EXPECT_TRUE(b.msg.shown.empty());
    EXPECT_EQ(titulo, "SIM-AM - Log de Erros");
    EXPECT_GE(paginas, 2) << "80 entries take more than a page";
    EXPECT_EQ(pedidos, (std::vector<QString>{"Arquivo PDF (*.pdf)", "Planilha CSV (*.csv)"}));
    EXPECT_EQ(pdf.toStdString(), b.pasta + "saida.pdf") << "PDF is the default file type";
    EXPECT_EQ(platform::readFile(pdf.toStdString()).rfind("%PDF", 0), 0u);
    const std::string linhas = platform::readFile(csv.toStdString());
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), '\n'), 81);
    // The log stays loaded for whoever looks at it next.
    EXPECT_EQ(b.tce->CdsLogErros().recordCount(), 80);
}

TEST(PopLog, EmptyLogGivesTheItemsTextAndTheMainWindowPopsTheMenu) {
    Base b("ui-poplog-vazio");
    b.tce->ReiniciarLog();
    validation::SalvarLogModulo(*b.tce, "PLA");
    bool abriu = false;
    const auto r = validation::ui::visualizarLogModulo(*b.tce, *validation::ModuloPorSigla("PLA"), b.msg, nullptr,
                                                       [&](TFrmVisualizaRelatorio&) { abriu = true; });
    EXPECT_EQ(r, validation::VisualizacaoLog::Vazio);
    EXPECT_FALSE(abriu);
    ASSERT_EQ(b.msg.shown.size(), 1u);
    EXPECT_EQ(b.msg.shown[0].text,
              "Não existe(m) erro(s) para a última geração de arquivos\rdo Módulo Planejamento e Orçamento.");
    EXPECT_EQ(b.msg.shown[0].title, "Aviso");

    shell::ui::TFrmPrincipalVORAL principal(b.dm.get(), b.msg);
    validation::ui::registrarPopLog(principal, *b.tce, b.msg);
    EXPECT_TRUE(principal.janelaRegistrada("SmLogErros"));
    principal.clicar("SmLogErros");
    auto* menu = principal.findChild<QMenu*>("PopLog");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 9);
    menu->close();
}

TEST(PopLog, HelpSheetPrintsTheEntityTheFormAndBothTexts) {
    validation::RelAjuda ajuda;
    ajuda.entidade = {"", "PREFEITURA MUNICIPAL DE TESTE", "Rua das Flores, 1", "00.000.000/0001-91"};
    ajuda.LblForm = "Trava Atualização de Sequências";
    ajuda.LblMemo = "Escolha a entidade e o mês.\rO mês travado não tem as sequências refeitas.";
    ajuda.LblImportante = "Recuar a trava pede a chave de liberação.";
    const std::string pdf = test::tempDir() + "ajuda.pdf";
    validation::ui::gravarRelAjudaPdf(ajuda, QString::fromStdString(pdf));
    FILE* p = popen(("pdftotext -enc UTF-8 " + pdf + " -").c_str(), "r");
    std::string t;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p))
        t.append(buf, n);
    pclose(p);
    for (const char* esperado :
         {"PREFEITURA MUNICIPAL DE TESTE", "CNPJ: 00.000.000/0001-91", "SIM-AM", "Página: 1",
          "Trava Atualização de Sequências", "Escolha a entidade e o mês.",
          "O mês travado não tem as sequências refeitas.", "Recuar a trava pede a chave de liberação."})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    EXPECT_EQ(t.find("Log de Erros"), std::string::npos);

    shell::RecordingMessagePort msg;
    int paginas = 0;
    validation::ui::visualizarRelAjuda(ajuda, msg, nullptr, [&](TFrmVisualizaRelatorio& j) {
        paginas = j.totalPaginas();
        QMetaObject::invokeMethod(&j, &QDialog::reject, Qt::QueuedConnection);
    });
    EXPECT_EQ(paginas, 1);
}
