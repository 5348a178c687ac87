#include "shell/ui/TfrmCaminhoNotas.h"

#include "platform/Platform.h"
#include "shell/Caminhos.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace voral;
using shell::RecordingMessagePort;
using shell::ui::TfrmCaminhoNotas;

namespace {

struct IniTemporario {
    std::string arquivo;
    explicit IniTemporario(const std::string& conteudo) {
        const std::string pasta = test::tempDir() + "notas/";
        std::filesystem::create_directories(pasta);
        arquivo = pasta + "KOVA.INI";
        std::ofstream(arquivo, std::ios::binary) << conteudo;
        shell::setConfigFileOverride(arquivo);
    }
    ~IniTemporario() { shell::setConfigFileOverride(""); }
};

// A program that exists, in a folder whose name has a blank.
std::string editorDeTeste() {
    namespace fs = std::filesystem;
    const std::string pasta = test::tempDir() + "notas/Meu Editor/";
    fs::create_directories(pasta);
    const std::string arquivo = pasta + "editor.exe";
    std::ofstream(arquivo) << "#!/bin/sh\n";
    fs::permissions(arquivo, fs::perms::owner_all);
    return arquivo;
}

} // namespace

TEST(TfrmCaminhoNotas, ShowsAndSavesTheEditorPathInTheConfigurationFile) {
    const std::string original = "; configuração da estação\r\n"
                                 "[KOVA]\r\nAno=2023\r\nCaminho_Base_Dados=C:\\KOVA_8\\DADOS\\\r\n\r\n"
                                 "[VORAL2013]\r\nPASTAAUTOMATICA=S\r\nBLOCO_NOTAS=C:\\windows\\notepad.exe\r\n";
    IniTemporario ini(original);
    RecordingMessagePort port;

    TfrmCaminhoNotas dlg(port);
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.edCaminho->text(), QStringLiteral("C:\\windows\\notepad.exe"));
    EXPECT_EQ(dlg.btnOK->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(dlg.findChild<QGroupBox*>()->title(), QStringLiteral(" Salvar Arquivos em "));
    bool instrucao = false;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        instrucao = instrucao ||
                    l->text() == QStringLiteral("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo "
                                                "Gerado,\npara visualizar o arquivo basta dar um duplo clique no arquivo "
                                                "desejado\n\nEx: C:\\windows\\notepad.exe");
    EXPECT_TRUE(instrucao);

    // Browse: the chosen file goes into the edit; a cancelled choice changes nothing.
    const std::string editor = editorDeTeste();
    QString resposta = QString::fromStdString(editor);
    dlg.escolherArquivo = [&resposta](QWidget*, const QString&) { return resposta; };
    dlg.btnAbrir->click();
    EXPECT_EQ(dlg.edCaminho->text().toStdString(), editor);
    resposta.clear();
    dlg.btnAbrir->click();
    EXPECT_EQ(dlg.edCaminho->text().toStdString(), editor);

    dlg.btnOK->click();
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown[0].text, "Parâmetro Salvo Com Sucesso!");
    EXPECT_EQ(shell::lerParametro("VORAL2013", "BLOCO_NOTAS"), editor);

    // Only that key changed: the rest of the file is as it was.
    std::string esperado = original;
    const std::string antigo = "BLOCO_NOTAS=C:\\windows\\notepad.exe";
    esperado.replace(esperado.find(antigo), antigo.size(), "BLOCO_NOTAS=" + editor);
    EXPECT_EQ(platform::readFile(ini.arquivo), esperado);

    // Shown again, the dialog reads the saved value.
    TfrmCaminhoNotas outro(port);
    outro.show();
    QApplication::processEvents();
    EXPECT_EQ(outro.edCaminho->text().toStdString(), editor);
}

TEST(TfrmCaminhoNotas, AFileWithoutTheKeyGetsIt) {
    IniTemporario ini("[KOVA]\r\nAno=2023\r\n");
    RecordingMessagePort port;
    TfrmCaminhoNotas dlg(port);
    dlg.FormShow();
    EXPECT_TRUE(dlg.edCaminho->text().isEmpty());
    const std::string editor = editorDeTeste();
    dlg.edCaminho->setText(QString::fromStdString(editor));
    dlg.btnOKClick();
    EXPECT_EQ(shell::lerParametro("VORAL2013", "BLOCO_NOTAS"), editor);
    EXPECT_EQ(shell::lerParametro("KOVA", "Ano"), "2023");
}

TEST(TfrmCaminhoNotas, AnEmptyOrMissingProgramIsRefusedAndNothingIsSaved) {
    IniTemporario ini("[VORAL2013]\r\nBLOCO_NOTAS=/usr/bin/editor-antigo\r\n");
    const std::string pasta = test::tempDir() + "notas/";
    struct Caso {
        std::string digitado, mensagem;
    };
    for (const Caso& c : {Caso{"", shell::ui::kMsgInformeAplicativo}, Caso{"   ", shell::ui::kMsgInformeAplicativo},
                          Caso{pasta + "nao-existe.exe", std::string(shell::ui::kMsgAplicativoInexistente) + pasta + "nao-existe.exe"},
                          Caso{pasta, std::string(shell::ui::kMsgAplicativoInexistente) + pasta}}) {
        RecordingMessagePort port;
        TfrmCaminhoNotas dlg(port);
        dlg.edCaminho->setText(QString::fromStdString(c.digitado));
        dlg.btnOK->click();
        ASSERT_EQ(port.shown.size(), 1u) << c.digitado;
        EXPECT_EQ(port.shown[0].text, c.mensagem);
        EXPECT_NE(port.shown[0].text, "Parâmetro Salvo Com Sucesso!");
        EXPECT_EQ(shell::lerParametro("VORAL2013", "BLOCO_NOTAS"), "/usr/bin/editor-antigo") << c.digitado;
    }
}
