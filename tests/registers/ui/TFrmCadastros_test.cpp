// The windows of laws and acts, miscellaneous and daily-allowance laws, official bodies,
// module officers and entities, and their place in the main window, driven through their
// widgets.
#include "db/DataPacket.h"
#include "registers/BaseCadastros.h"
#include "registers/ui/Eventos.h"
#include "registers/ui/RegistrarCadastros.h"
#include "registers/ui/TFrmLeiAto.h"
#include "registers/ui/TFrmLocalizaFornec.h"
#include "registers/ui/TFrmOrgaoOficial.h"
#include "registers/ui/TFrmPessoaAM.h"
#include "shell/BaseDados.h"
#include "shell/ui/BaseJanela.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

using namespace voral;
using namespace voral::registers::ui;
using test::dia;

namespace {

class DbJanelasCadastro : public test::BaseCadastros {
protected:
    static void escolher(QComboBox* c, const QString& valor) {
        const int i = c->findData(valor);
        ASSERT_GE(i, 0) << valor.toStdString();
        c->setCurrentIndex(i);
    }
    // Types into a cell of an editable grid and presses Enter.
    static void digitarNaCelula(QTableView* g, int linha, int coluna, const QString& texto) {
        test::clicarCelula(g, linha, coluna, true);
        QLineEdit* editor = nullptr; // closed editors linger until deleted later: take the open one
        for (auto* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "a double click opens the cell's editor";
        editor->selectAll();
        editor->insert(texto);
        test::tecla(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A line edit's Enter, which ends its editing as leaving it does.
    static void enter(QLineEdit* e) {
        e->setFocus();
        test::tecla(e, Qt::Key_Return);
        QApplication::processEvents();
    }
};

} // namespace

// The acts are imported when the window first opens; a corrected cell, a flag and a new
// publication stay pending (closing asks) until "&Confirmar" writes them together.
TEST_F(DbJanelasCadastro, LawsAndActsWithAPublication) {
    sql("INSERT INTO PARAMORC (LEI, DTLEI, DTPUBLICACAO) VALUES ('1234', ?, ?)", {dia(2024, 12, 10), dia(2024, 12, 12)});
    sql("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, DTLEI, ANOINI, TIPO_ANEXO, MODULO) VALUES (1, '55', ?, '2025', 1, '3')",
        {dia(2025, 1, 20)});
    sql("INSERT INTO PR_ORGAOOFICIAL (IDPESSOA, CODIGO, CODIF, DTINI, TIPOORGAO) VALUES (1234567, 1, 10, ?, 4)",
        {test::ts(2019, 2, 1)});
    TFrmLeiAto w(*con_, msg_, nullptr, "");
    w.aguarde = {};
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CADASTRO DE LEIS E ATOS"));
    EXPECT_EQ(w.BtnAtualizar->toolTip(), QStringLiteral("Atualizar os dados de Leis"));
    auto* m = w.ModeloAtos();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_LEIATO"), 2);
    EXPECT_EQ(w.CbTipo->itemText(0), QStringLiteral("Todos"));
    EXPECT_EQ(w.CbTipo->itemText(1), QStringLiteral("001 - Lei"));
    EXPECT_EQ(w.CbTipo->itemText(2), QStringLiteral("001 - Lei Ordinária"));
    mostradas();

    // The second act: its number corrected in the grid, its sent flag clicked.
    const int kovaLei = m->colunaDoCampo("KOVA_LEIATO"), enviado = m->colunaDoCampo("ENVIADO_TCE");
    digitarNaCelula(w.GridAtos, 1, kovaLei, QStringLiteral("55-A"));
    EXPECT_EQ(m->index(1, kovaLei).data().toString(), QStringLiteral("55-A"));
    test::clicarCelula(w.GridAtos, 1, enviado);
    EXPECT_EQ(m->index(1, enviado).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Its publication: the "+" opens a row; the date and the body are typed.
    test::clicarCelula(w.GridAtos, 1, 0);
    w.BtnIncluirPublicacao->click();
    auto* p = w.ModeloPublicacoes();
    ASSERT_EQ(p->rowCount(), 1);
    digitarNaCelula(w.GridPublicacoes, 0, p->colunaDoCampo("DT_PUBL"), QStringLiteral("21/01/2025"));
    digitarNaCelula(w.GridPublicacoes, 0, p->colunaDoCampo("COD_ORGAO"), QStringLiteral("7"));
    EXPECT_EQ(mostradas(), std::vector<std::string>{registers::kMsgOrgaoInexistente});
    digitarNaCelula(w.GridPublicacoes, 0, p->colunaDoCampo("COD_ORGAO"), QStringLiteral("1"));
    EXPECT_EQ(p->index(0, p->colunaDoCampo("NOME")).data().toString(), QStringLiteral("Diário Oficial dos Municípios Ltda"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PR_PUBLICACAO_ORGAO_OFICIAL"), 0);

    msg_.answers = {shell::Button::No};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(msg_.shown.back().text, registers::kMsgDescartarEdicao);
    msg_.shown.clear();

    w.BtnOk->click();
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Salvo com sucesso!"});
    const auto ato = linhas("SELECT KOVA_LEIATO, ENVIADO_TCE FROM PR_LEIATO WHERE CODIGO = 2");
    EXPECT_EQ(ato[0][0].asString(), "55-A");
    EXPECT_EQ(ato[0][1].asString(), "S");
    const auto pub = linhas("SELECT COD_LEIATO, DT_PUBL, COD_ORGAO, IDPESSOA FROM PR_PUBLICACAO_ORGAO_OFICIAL");
    ASSERT_EQ(pub.size(), 1u);
    EXPECT_EQ(pub[0][0].asInt(), 2);
    EXPECT_EQ(pub[0][1].asDate(), dia(2025, 1, 21));
    EXPECT_EQ(pub[0][3].asInt(), 1234567);
    EXPECT_TRUE(w.close());
}

// "&Incluir" turns the close button into "Cancela&r"; the first missing required field is
// named and focused; a saved act goes back to browsing.
TEST_F(DbJanelasCadastro, MiscellaneousActs) {
    TFrmLeisDiversas w(*con_, msg_);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.BtnFechar->text(), QStringLiteral("Fecha&r"));
    EXPECT_FALSE(w.EdLei->isEnabled());
    w.BtnIncluir->click();
    EXPECT_EQ(w.BtnFechar->text(), QStringLiteral("Cancela&r"));
    EXPECT_TRUE(w.BtnFechar->isEnabled());
    EXPECT_TRUE(w.EdLei->isEnabled());
    w.EdLei->setText(QStringLiteral("55"));
    w.EdDtLei->setText(QStringLiteral("20/01/2025"));
    escolher(w.CbTipoAnexo, QStringLiteral("9"));
    escolher(w.CbModulo, QStringLiteral("16"));
    w.EdAnoIni->setText(QStringLiteral("2025"));
    w.BtnOk->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "Campo Justificativa Obrigatório!");
    EXPECT_EQ(msg_.shown[0].title, "Campo Vazio");
    EXPECT_TRUE(w.MmJustifica->hasFocus());
    msg_.shown.clear();
    w.MmJustifica->setPlainText(QStringLiteral("Comissão de recebimento"));
    w.BtnOk->click();
    EXPECT_TRUE(msg_.shown.empty());
    EXPECT_EQ(w.BtnFechar->text(), QStringLiteral("Fecha&r"));
    EXPECT_EQ(w.GridLeis->model()->rowCount(), 1);
    EXPECT_EQ(w.GridLeis->model()->index(0, 4).data().toString(), QStringLiteral("Resolução "));
    const auto r = linhas("SELECT CODLEI, LEI, TIPO_ANEXO, MODULO, ANOINI, ANOFIM, DTLEI FROM CAD_LEISDIVERSAS");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asInt(), 1);
    EXPECT_EQ(r[0][2].asInt(), 9);
    EXPECT_EQ(r[0][3].asString(), "16");
    EXPECT_EQ(r[0][5].asString(), "0000");
    EXPECT_EQ(r[0][6].asDate(), dia(2025, 1, 20));
    // A date that is not one is refused naming its box, and nothing changes.
    w.BtnAlterar->click();
    w.EdDtLei->setText(QStringLiteral("31/02/2025"));
    w.BtnOk->click();
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Campo \"Data da Lei/Ato\": Data inválida, favor redigitá-la."});
    w.BtnFechar->click(); // "Cancela&r"
    EXPECT_EQ(w.BtnFechar->text(), QStringLiteral("Fecha&r"));
    EXPECT_EQ(w.EdDtLei->text(), QStringLiteral("20/01/2025"));
}

// The daily-allowance grid: Insert adds a law, the pick lists fill the types, "&Salvar"
// writes the file, and leaving with changes asks.
TEST_F(DbJanelasCadastro, DailyAllowanceLaws) {
    const std::string arquivo = test::tempDir() + "janela-diarias.xml";
    std::filesystem::remove(arquivo);
    TFrmLeiDiarias w(arquivo, msg_);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.BtnSair->text(), QStringLiteral("Sair (Esc)"));
    w.GridLeis->setFocus();
    test::tecla(w.GridLeis, Qt::Key_Insert);
    ASSERT_EQ(w.Modelo()->rowCount(), 1);
    digitarNaCelula(w.GridLeis, 0, 0, QStringLiteral("12"));
    digitarNaCelula(w.GridLeis, 0, 1, QStringLiteral("2024"));
    digitarNaCelula(w.GridLeis, 0, 2, QStringLiteral("02/02/2024"));
    // A pick list: the cell opens a list of the allowed types.
    test::clicarCelula(w.GridLeis, 0, 7, true);
    QComboBox* lista = nullptr;
    for (auto* c : w.GridLeis->viewport()->findChildren<QComboBox*>())
        if (c->isVisible()) lista = c;
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 3);
    lista->setCurrentIndex(lista->findText(QStringLiteral("2 - Concessão de Diária")));
    w.GridLeis->setFocus(); // leaving the list commits it
    QApplication::processEvents();
    test::clicarCelula(w.GridLeis, 0, 6, true);
    for (auto* c : w.GridLeis->viewport()->findChildren<QComboBox*>())
        if (c->isVisible()) lista = c;
    lista->setCurrentIndex(lista->findText(QStringLiteral("1 - Lei Ordinária")));
    w.GridLeis->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.Modelo()->index(0, 6).data().toString(), QStringLiteral("1 - Lei Ordinária"));

    w.BtnSalvar->click();
    EXPECT_EQ(msg_.shown.back().text, "O ato de concessão de Diária não pode existir com o Tipo de Documento igual a 1");
    msg_.shown.clear();
    test::clicarCelula(w.GridLeis, 0, 6, true);
    for (auto* c : w.GridLeis->viewport()->findChildren<QComboBox*>())
        if (c->isVisible()) lista = c;
    lista->setCurrentIndex(lista->findText(QStringLiteral("3 - Decreto")));
    w.GridLeis->setFocus();
    QApplication::processEvents();
    w.BtnSalvar->click();
    EXPECT_EQ(msg_.shown.back().text, "Dados Salvos com Sucesso");
    db::Dataset lido;
    db::loadDataPacket(lido, arquivo);
    ASSERT_EQ(lido.recordCount(), 1);
    EXPECT_EQ(lido.field("Lei").asString(), "12");
    EXPECT_EQ(lido.field("TipoLei").asString(), "2 - Concessão de Diária");

    // Another law typed and Esc: the question keeps it when answered No.
    test::tecla(w.GridLeis, Qt::Key_Down);
    EXPECT_EQ(w.Modelo()->rowCount(), 2) << "the down arrow on the last row adds one";
    msg_.answers = {shell::Button::No};
    test::tecla(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(msg_.shown.back().title, "Deseja Cancelar?");
    msg_.answers = {shell::Button::Yes};
    w.BtnSair->click();
    EXPECT_FALSE(w.isVisible());
    db::loadDataPacket(lido, arquivo);
    EXPECT_EQ(lido.recordCount(), 1);
}

// A new body: the supplier by its code (an unknown one opens the search), the bidding by the
// picker, the type; saved with the next code of its entity.
TEST_F(DbJanelasCadastro, AnOfficialBodyFromTheWindow) {
    sql("INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, COMP, DISCR) VALUES (5, '000005/25', 5, '2025', 'PE01', "
        "'3', 'Publicações legais')");
    TFrmOrgaoOficial w(*con_, msg_);
    int buscas = 0;
    w.seletores.fornecedor = [&](TFrmLocalizaFornec* d) {
        ++buscas;
        d->show();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Pesquisa Fornecedor"));
        EXPECT_EQ(d->GridFornec->model()->rowCount(), 4);
        test::digitar(d->EdNome, QStringLiteral(";oeste"));
        EXPECT_EQ(d->EdNome->text(), QStringLiteral(";OESTE")) << "the boxes write upper case";
        test::tecla(d->EdNome, Qt::Key_Return);
        EXPECT_EQ(d->GridFornec->model()->rowCount(), 1);
        d->BtnOk->click();
        return d->result();
    };
    w.seletores.licitacao = [&](TFrmSelecLicitacao* d) {
        d->show();
        EXPECT_EQ(d->GridLic->model()->rowCount(), 1);
        EXPECT_EQ(d->GridLic->model()->index(0, 3).data().toString(), QStringLiteral("PREGÃO ELETRÔNICO"));
        test::clicarCelula(d->GridLic, 0, 1, true);
        return d->result();
    };
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_FALSE(w.SbFornecedor->isEnabled()) << "searches only while editing";
    w.BtnInserir->click();
    EXPECT_EQ(w.EdIdPessoa->text(), QStringLiteral("1234567"));
    EXPECT_FALSE(w.EdCodigo->isEnabled());
    EXPECT_TRUE(w.SbFornecedor->isEnabled());
    w.EdCodif->setText(QStringLiteral("999"));
    enter(w.EdCodif);
    EXPECT_EQ(msg_.shown.back().text, "Fornecedor não existe!");
    EXPECT_EQ(buscas, 1) << "an unknown supplier opens the search";
    EXPECT_EQ(w.EdCodif->text(), QStringLiteral("11"));
    EXPECT_EQ(w.LblNomeFornec->text(), QStringLiteral("Jornal d'Oeste 100% Regional Ltda"));
    w.SbLicitacao->click();
    EXPECT_EQ(w.EdProcLic->text(), QStringLiteral("000005/25"));
    QApplication::setActiveWindow(&w); // back from the pickers
    w.EdDtIni->setText(QStringLiteral("02/01/2025"));
    escolher(w.CbTipoOrgao, QStringLiteral("1"));
    msg_.shown.clear();
    w.BtnOk->click();
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Tipo de Órgão é diferente de \"4 - Veículo de Publicação Não "
                                                    "Oficial\", portanto, \r é necessário digitar o Número da Lei"});
    EXPECT_TRUE(w.EdLei->hasFocus());
    w.EdLei->setText(QStringLiteral("1600"));
    w.EdAnoLei->setText(QStringLiteral("2024"));
    w.EdDtLei->setText(QStringLiteral("01/12/2024"));
    w.BtnOk->click();
    EXPECT_TRUE(msg_.shown.empty()) << msg_.shown.front().text;
    EXPECT_FALSE(w.Cadastro().Editando());
    EXPECT_EQ(w.EdCodigo->text(), QStringLiteral("1"));
    const auto r = linhas("SELECT IDPESSOA, CODIGO, CODIF, NUMLIC, PROCLIC, TIPOORGAO, LEI, ANOLEI FROM PR_ORGAOOFICIAL");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asInt(), 1234567);
    EXPECT_EQ(r[0][1].asInt(), 1);
    EXPECT_EQ(r[0][2].asInt(), 11);
    EXPECT_EQ(r[0][3].asInt(), 5);
    EXPECT_EQ(r[0][4].asString(), "000005/25");
    EXPECT_EQ(r[0][5].asInt(), 1);
    EXPECT_EQ(r[0][6].asInt(), 1600);
    EXPECT_EQ(w.GridOrgaos->model()->index(0, 5).data().toString(), QStringLiteral("1 - Empresa Contratada - Órgão Oficial"));
}

// Officers: the list of modules chooses what is shown and what a new officer is for; the name
// box finds part of a name; the officer is saved with the module chosen.
TEST_F(DbJanelasCadastro, AModuleOfficerFromTheWindow) {
    sql("INSERT INTO PR_RESPONSAVELMODULO (IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, CODIF) VALUES (1234567, 1, 3, 1, "
        "?, 12)",
        {dia(2025, 1, 2)});
    sql("INSERT INTO PR_RESPONSAVELMODULO (IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, CODIF) VALUES (1234567, 2, 3, 1, "
        "?, 13)",
        {dia(2025, 1, 2)});
    TFrmRespModulo w(*con_, msg_);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.ModuloAtual(), 11) << "the list stands on its last module";
    EXPECT_EQ(w.Modelo()->rowCount(), 0);
    w.GridModulos->setCurrentCell(2, 0); // "Contábil"
    EXPECT_EQ(w.ModuloAtual(), 3);
    EXPECT_EQ(w.Modelo()->rowCount(), 2);
    test::digitar(w.EdPesqNome, QStringLiteral("conc"));
    EXPECT_EQ(w.EdPesqNome->text(), QStringLiteral("CONC"));
    EXPECT_EQ(w.Modelo()->rowCount(), 1);
    w.GridModulos->setCurrentCell(3, 0); // "Tesouraria": the boxes start over
    EXPECT_TRUE(w.EdPesqNome->text().isEmpty());

    w.BtnInserir->click();
    EXPECT_FALSE(w.GridModulos->isEnabled()) << "the module is fixed while editing";
    EXPECT_FALSE(w.EdPesqNome->isEnabled());
    EXPECT_EQ(w.EdCodigo->text(), QStringLiteral("3"));
    w.EdCodif->setText(QStringLiteral("13"));
    enter(w.EdCodif);
    EXPECT_EQ(w.LblNomeResp->text(), QStringLiteral("Maria Contadora"));
    w.BtnOk->click();
    EXPECT_EQ(mostradas(), std::vector<std::string>{"Selecione o Tipo de Responsável pelo Módulo"});
    escolher(w.CbTipoResp, QStringLiteral("3"));
    w.EdDataIni->setText(QStringLiteral("11/03/2025"));
    w.BtnOk->click();
    EXPECT_TRUE(mostradas().empty());
    EXPECT_EQ(w.Modelo()->rowCount(), 1);
    const auto r = linhas("SELECT TIPOMODULO, TIPORESP, DATAINI, CODIF, CODIGO FROM PR_RESPONSAVELMODULO WHERE CODIGO = 3");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asInt(), 4);
    EXPECT_EQ(r[0][1].asInt(), 3);
    EXPECT_EQ(r[0][2].asDate(), dia(2025, 3, 11));
    EXPECT_EQ(r[0][3].asInt(), 13);
}

// The entity window: the third button cancels while editing; a refused CPF is shown on its
// page with its message; the edit is saved.
TEST_F(DbJanelasCadastro, TheEntitySettings) {
    TFrmEntidade w(*con_, msg_);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.GridEntidades->model()->rowCount(), 2);
    EXPECT_EQ(w.BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_FALSE(w.BtnOk->isEnabled());
    w.BtnAlterar->click();
    EXPECT_EQ(w.BtnFechar->text(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(w.BtnOk->isEnabled());
    EXPECT_FALSE(w.Caixa("NOME")->isEnabled()) << "code and name are the accounting product's";
    EXPECT_TRUE(w.Caixa("CGC")->hasFocus());
    auto* cpf = static_cast<QLineEdit*>(w.Caixa("CPF_CONT"));
    cpf->setText(QStringLiteral("222.222.222-22"));
    w.BtnOk->click();
    ASSERT_EQ(msg_.shown.size(), 1u);
    EXPECT_EQ(msg_.shown[0].text, "Campo CPF DO CONTADOR Inválido!");
    EXPECT_EQ(msg_.shown[0].title, "Atenção");
    EXPECT_EQ(w.PgDados->tabText(w.PgDados->currentIndex()), QStringLiteral("Dados Contador"));
    EXPECT_TRUE(cpf->hasFocus());
    msg_.shown.clear();
    cpf->setText(QStringLiteral("529.982.247-25"));
    static_cast<QLineEdit*>(w.Caixa("NOME_CONT"))->setText(QStringLiteral("Contador da Silva"));
    w.BtnOk->click();
    EXPECT_TRUE(msg_.shown.empty());
    EXPECT_EQ(w.BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(linhas("SELECT CPF_CONT, NOME_CONT FROM TABEMPRESA WHERE EMPRESA = 1")[0][1].asString(), "Contador da Silva");
}

// Every window fits a 1366×768 screen.
TEST_F(DbJanelasCadastro, EveryWindowFitsTheScreen) {
    const std::string arquivo = test::tempDir() + "cabe-diarias.xml";
    std::vector<std::unique_ptr<QWidget>> janelas;
    janelas.push_back(std::make_unique<TFrmPessoaAM>(*con_, msg_));
    janelas.push_back(std::make_unique<TFrmLocPessoaAM>(*con_));
    janelas.push_back(std::make_unique<TFrmLeiAto>(*con_, msg_, nullptr, arquivo));
    janelas.push_back(std::make_unique<TFrmLeisDiversas>(*con_, msg_));
    janelas.push_back(std::make_unique<TFrmLeiDiarias>(arquivo, msg_));
    janelas.push_back(std::make_unique<TFrmOrgaoOficial>(*con_, msg_));
    janelas.push_back(std::make_unique<TFrmRespModulo>(*con_, msg_));
    janelas.push_back(std::make_unique<TFrmEntidade>(*con_, msg_));
    janelas.push_back(std::make_unique<TFrmLocalizaFornec>(*con_, msg_));
    janelas.push_back(std::make_unique<TFrmSelecLicitacao>(*con_, msg_));
    for (auto& j : janelas) {
        const QSize minimo = j->minimumSizeHint();
        EXPECT_LE(minimo.width(), 1366) << j->objectName().toStdString();
        EXPECT_LE(minimo.height(), 700) << j->objectName().toStdString();
        EXPECT_LE(j->width(), 1366) << j->objectName().toStdString();
        EXPECT_LE(j->height(), 768) << j->objectName().toStdString();
    }
}

// The main window's buttons of these registers are enabled; a working window with an edit
// open is not replaced without asking.
TEST_F(DbJanelasCadastro, TheMainWindowOpensTheRegisters) {
    const auto cfg = test::criarBaseJanela("principal-cadastros", {});
    shell::RecordingMessagePort port;
    shell::TDM dm(port, cfg);
    dm.DataModuleCreate();
    shell::ui::TFrmPrincipalVORAL janela(&dm, port);
    janela.Terminar = [] {};
    registrarCadastros(janela, dm, port, nullptr);
    for (const char* b : {"SbPessoaAM", "SbLeiAto", "SbLeiDiaria", "SbLeiDiversa", "SbOrgaoOficial", "SbResp", "SmEntidades"}) {
        QToolButton* bt = janela.botao(QString::fromLatin1(b));
        ASSERT_NE(bt, nullptr) << b;
        EXPECT_TRUE(bt->isEnabled()) << b;
        EXPECT_FALSE(janela.dica(QString::fromLatin1(b)).contains(QString::fromUtf8(shell::ui::TFrmPrincipalVORAL::kIndisponivel)))
            << b;
    }
    janela.show();
    port.shown.clear();
    janela.clicar(QStringLiteral("SbPessoaAM"));
    auto filhos = janela.mdiArea()->subWindowList();
    ASSERT_EQ(filhos.size(), 1);
    auto* pessoas = qobject_cast<TFrmPessoaAM*>(filhos[0]->widget());
    ASSERT_NE(pessoas, nullptr);
    pessoas->aguarde = {};
    pessoas->BtnInserir->click();
    pessoas->EdNome->setText(QStringLiteral("Em digitação"));

    port.answers = {shell::Button::No};
    janela.clicar(QStringLiteral("SbOrgaoOficial"));
    filhos = janela.mdiArea()->subWindowList();
    ASSERT_EQ(filhos.size(), 1);
    EXPECT_EQ(filhos[0]->widget(), pessoas) << "the edit is kept";
    EXPECT_EQ(pessoas->EdNome->text(), QStringLiteral("Em digitação"));

    port.answers = {shell::Button::Yes};
    janela.clicar(QStringLiteral("SbOrgaoOficial"));
    filhos = janela.mdiArea()->subWindowList();
    ASSERT_EQ(filhos.size(), 1);
    EXPECT_NE(qobject_cast<TFrmOrgaoOficial*>(filhos[0]->widget()), nullptr);
    janela.clicar(QStringLiteral("SmEntidades"));
    filhos = janela.mdiArea()->subWindowList();
    ASSERT_EQ(filhos.size(), 1);
    auto* entidade = qobject_cast<TFrmEntidade*>(filhos[0]->widget());
    ASSERT_NE(entidade, nullptr);
    entidade->BtnFechar->click();
    QApplication::processEvents();
    EXPECT_TRUE(janela.mdiArea()->subWindowList().isEmpty()) << "\"Fechar\" closes the working window";
}
