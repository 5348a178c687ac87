/*
 * Widget tests for the chronological-sequence update window TFrmAtualizaViewliq and its
 * planning-movements dialog TFrmMovimentosPPA, run against a small window database built by Base.
 * The window turns checked family boxes into registry family numbers and runs them for the chosen
 * entity and month while a TFrmAguarde window shows progress; it reports through the recording
 * message port. The tests judge each run by the numbers written to VIEWLIQ and PR_SEQGERENCIA.
 * BtnOk->click returns only after the run ends, so actions during a run are queued with
 * QTimer::singleShot and re-armed until DMAtualiza reports a current family; modal dialogs are
 * closed by a queued call that finds the active modal widget.
 */
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "sequences/UTrava.h"
#include "sequences/ui/TFrmAtualizaViewliq.h"
#include "sequences/ui/TFrmMovimentosPPA.h"
#include "shell/BaseDados.h"
#include "shell/ui/BaseJanela.h"
#include "shell/ui/TFrmAguarde.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace voral;
using sequences::ui::TFrmAtualizaViewliq;
using sequences::ui::TFrmMovimentosPPA;

namespace {

// Exercise 2025, entity 1 (court code 1111111) with budget liquidations in January and
// February and one January reversal.
struct Base {
    // Declared before dm, which the constructor body creates from it.
    shell::RecordingMessagePort msg;
    std::unique_ptr<shell::TDM> dm;

    // Builds entity 1 with two commitments on one expense record and five liquidation rows; each
    // insert commits before any window is built.
    explicit Base(const std::string& nome) {
        test::OpcoesBaseJanela o;
        o.ano = 2025;
        dm = std::make_unique<shell::TDM>(msg, test::criarBaseJanela(nome, o));
        dm->DataModuleCreate();
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'Prefeitura', '1111111', '1')");
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC) VALUES (9001, 1, 'N', '3311', 'N')");
        exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (90001, 9001, 20, '2025-01-01', 1000)");
        exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (90002, 9001, 10, '2025-01-01', 1000)");
        // January holds 90001/2 on the 3rd (20), 90002/1 on the 5th (50), 90001/1 on the 10th
        // (100) and the reversal 90001/3 on the 20th (-5); February holds only 90002/2 (5).
        const struct {
            int pkemp, numsub;
            const char* data;
            const char* valor;
        } ls[] = {{90001, 1, "2025-01-10", "100"}, {90002, 1, "2025-01-05", "50"}, {90001, 2, "2025-01-03", "20"},
                  {90001, 3, "2025-01-20", "-5"},  {90002, 2, "2025-02-01", "5"}};
        for (const auto& l : ls)
            exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (?, ?, ?, ?)",
                 {l.pkemp, l.numsub, *db::Date::parse(l.data), *db::Decimal::parse(l.valor)});
    }
    // Each statement commits on its own, so the window's later reads see it.
    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { dm->Conexao().executeCommitted(sql, p); }
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = dm->Conexao().begin();
        db::Value v = tr.queryValue(sql, p);
        tr.commit();
        return v;
    }
    // The sequence number a run gave one liquidation; null until it is numbered.
    db::Value seq(int pkemp, int numsub) {
        return valor("SELECT LIQSEQ_ORDCRONOL FROM VIEWLIQ WHERE PKEMP = ? AND NUMSUB = ?", {pkemp, numsub});
    }
    std::vector<std::string> textos() const {
        std::vector<std::string> r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }
    // True when any message shown so far has exactly this text.
    bool mostrou(const std::string& t) const {
        const auto v = textos();
        return std::find(v.begin(), v.end(), t) != v.end();
    }
};

// The family boxes as the window groups them.
struct Grupo {
    const char* titulo;
    struct Caixa {
        const char* nome;
        const char* legenda;
        int familia; // its registry number
    };
    std::vector<Caixa> caixas;
};
// Order matters: each group's direct checkbox children are compared position by position with this
// list, and the numbers are checked against the registry.
const std::vector<Grupo> kGrupos = {
    {" MÓDULO CONTÁBIL ",
     {{"CkLiquidacao", "Liquidação", 4},
      {"CkEmpenhosAN", "Empenhos (Estorno)", 3},
      {"CkPagamentos", "Pagamentos", 15},
      {"CkLiquidacaoAN", "Liquidação (Estorno)", 5},
      {"CkPagamentosAN", "Pagamentos (Estorno)", 16},
      {"CkDiario", "Diário Contabilidade", 9},
      {"CkMovReal", "Movimento Realizável", 17},
      {"CkDepRestitu", "Depósitos e Valores Restituíveis do Passivo", 18},
      {"CkTransfRepasse", "Transferência Financeira", 20},
      {"CkAditConv", "Aditivo de Convênio", 21},
      {"CkBaixaDivida", "Baixa de Dívida Fundada", 26},
      {"CkBaixaDividaEst", "Baixa de Dívida Fundada (Estorno)", 27},
      {"CkViewliqQuant", "Liquidação Quantitativa de Empenho", 1},
      {"CkViewliqQuantEst", "Liquidação Quantitativa de Empenho (Estorno)", 2},
      {"CkDepRestituEst", "Depósitos e Valores Restituíveis do Passivo (Estorno)", 19},
      {"CkDocFiscalEst", "Documento Fiscal de Liquidação (Estorno)", 6},
      {"CkIngAtuDivida", "Ingresso e Atualização da Dívida", 24},
      {"CkEstIngAtuDivida", "Estorno de Ingresso e de Atualização da Dívida", 25}}},
    {" MÓDULO PLANEJAMENTO/ORÇAMENTO ",
     {{"CkIndicador", "Movimento Indicador", 8},
      {"CkAcao", "Movimento Ação", 7},
      {"CkAcao_NCorr", "Ação Não Correlacionada", 14},
      {"CkMovimentoProgr", "Movimento Programa", 28}}},
    {" MÓDULO TESOURARIA ",
     {{"CkDiario_Caixa", "Movimento Diário Caixa", 10},
      {"CkDiario_Banco", "Movimento Diário Conta Bancária", 11},
      {"CkDiario_BancoEst", "Movimento Diário Conta Bancária (Estorno)", 12},
      {"CkDiario_CaixaEst", "Movimento Diário Caixa (Estorno)", 13},
      {"CkConciliacao", "Conciliação", 32}}},
    {" MÓDULO OBRAS ", {{"CkIntervencao", "Intervenção", 22}}},
    {" MÓDULO CADASTROS", {{"CkAutoriz", "Autorizador Despesa", 23}}},
    {" MÓDULO CONTROLE INTERNO ", {{"CkConsComb", "Consumo de Combustível", 29}}},
    {" MÓDULO TRIBUTÁRIO", {{"CkDiarioArrec", "Diário de Arrecadação", 30}, {"CkDiarioArrecEst", "Diário de Arrecadação (Estorno)", 31}}},
};

// Looks through the top-level widgets for a visible TFrmAguarde, to check that a run leaves no
// wait window behind.
bool aguardeVisivel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<shell::ui::TFrmAguarde*>(w) && w->isVisible()) return true;
    return false;
}

// Delivers Ctrl+F10 synchronously to the given widget, as if it had the focus.
void ctrlF10(QWidget* alvo) {
    QKeyEvent k(QEvent::KeyPress, Qt::Key_F10, Qt::ControlModifier);
    QApplication::sendEvent(alvo, &k);
}

// Removes the diagnostic file when the test ends, whatever happens.
struct ArquivoDiagnostico {
    // The file sits next to the test executable; a window built while it exists reports diagnostic
    // mode.
    QString caminho = QCoreApplication::applicationDirPath() + "/tce_debug.config";
    ArquivoDiagnostico() {
        QFile f(caminho);
        // Opening for writing creates the file empty; nothing is written to it.
        f.open(QIODevice::WriteOnly);
    }
    ~ArquivoDiagnostico() { QFile::remove(caminho); }
};

} // namespace

TEST(TFrmAtualizaViewliq, FamilyBoxesAreTheCatalogueGroupedByModule) {
    Base b("ui-atuseq-caixas");
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    w.show();
    EXPECT_EQ(w.windowTitle(), "ATUALIZAR SEQUÊNCIAS POR ORDEM CRONOLÓGICA (SIM-AM)");

    // Groups and captions in the window's order.
    std::map<std::string, int> familiaDaCaixa;
    for (const auto& g : kGrupos) {
        QGroupBox* caixa = nullptr;
        for (auto* gb : w.findChildren<QGroupBox*>())
            if (gb->title() == QString::fromUtf8(g.titulo)) caixa = gb;
        ASSERT_NE(caixa, nullptr) << g.titulo;
        // Only direct children, so the boxes come in the order the window created them.
        const auto filhos = caixa->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(filhos.size(), static_cast<qsizetype>(g.caixas.size())) << g.titulo;
        for (std::size_t i = 0; i < g.caixas.size(); ++i) {
            EXPECT_EQ(filhos[static_cast<qsizetype>(i)]->objectName(), g.caixas[i].nome) << g.titulo;
            EXPECT_EQ(filhos[static_cast<qsizetype>(i)]->text(), QString::fromUtf8(g.caixas[i].legenda));
            familiaDaCaixa[g.caixas[i].nome] = g.caixas[i].familia;
        }
    }
    // Exactly the 32 families of the registry, each box enabled only when its family is built.
    const auto& registro = sequences::Familias();
    // The registry and the boxes both count 32 entries.
    ASSERT_EQ(registro.size(), 32u);
    ASSERT_EQ(familiaDaCaixa.size(), 32u);
    int disponiveis = 0;
    for (const auto& [nome, numero] : familiaDaCaixa) {
        const sequences::Familia* f = sequences::FamiliaPorNumero(numero);
        ASSERT_NE(f, nullptr) << nome;
        QCheckBox* ck = w.caixa(QString::fromStdString(nome));
        ASSERT_NE(ck, nullptr) << nome;
        // A box is enabled exactly when its family reports disponivel; a disabled box carries
        // kMsgNaoDisponivel as its tooltip.
        EXPECT_EQ(ck->isEnabled(), f->disponivel()) << nome;
        EXPECT_EQ(ck->toolTip(), f->disponivel() ? QString() : QString::fromUtf8(sequences::kMsgNaoDisponivel)) << nome;
        disponiveis += f->disponivel() ? 1 : 0;
    }
    ASSERT_GT(disponiveis, 0);
    for (const char* construida : {"CkLiquidacao", "CkDiario", "CkDiario_Banco", "CkPagamentos", "CkAutoriz"})
        EXPECT_TRUE(w.caixa(construida)->isEnabled()) << construida;

    // The run gets each checked box as its family's number.
    for (const auto& [nome, numero] : familiaDaCaixa) {
        if (!w.caixa(QString::fromStdString(nome))->isEnabled()) continue;
        // MARCAR_CHECK with an empty string leaves nothing checked, so after the click exactly
        // this family is marked.
        w.MARCAR_CHECK("");
        w.caixa(QString::fromStdString(nome))->click();
        EXPECT_EQ(w.FamiliasMarcadas(), std::set<int>{numero}) << nome;
        EXPECT_TRUE(w.VerificaOpcoes());
    }
    // "Todos" checks and unchecks every box it may.
    w.CkTodos->click();
    std::set<int> construidas;
    for (const auto& f : registro)
        if (f.disponivel()) construidas.insert(f.numero);
    EXPECT_EQ(w.FamiliasMarcadas(), construidas);
    w.CkTodos->click();
    EXPECT_FALSE(w.VerificaOpcoes());
    EXPECT_TRUE(w.FamiliasMarcadas().empty());
}

TEST(TFrmAtualizaViewliq, ARunNumbersTheMonthsLiquidationsAndReportsSuccessOnlyWhenItSucceeds) {
    Base b("ui-atuseq-roda");
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    w.show();
    // The base has one entity, listed as its zero-padded number and name, with no lock.
    ASSERT_EQ(w.cbent->count(), 1);
    EXPECT_EQ(w.cbent->currentText(), "001 - Prefeitura");
    EXPECT_EQ(w.LblTravaDiario->text(), "Trava não Utilizada.");
    EXPECT_TRUE(b.msg.shown.empty());

    // February first: January is not numbered yet, the run ends with the error message.
    w.caixa("CkLiquidacao")->click();
    // Index 1 of CbMes is February and index 0 is January.
    w.CbMes->setCurrentIndex(1);
    w.BtnOk->click();
    EXPECT_FALSE(b.mostrou(sequences::kMsgSucesso));
    // One box says why and that the run failed; nothing in English.
    ASSERT_EQ(b.msg.shown.size(), 1u) << testing::PrintToString(b.textos());
    // The cause and the failure notice arrive as one message, joined by two carriage returns.
    EXPECT_EQ(b.msg.shown[0].text, std::string("Liquidação com código sequencial nulo para o mês 1") + "\r\r" +
                                       sequences::kMsgErroAtualizacao);
    EXPECT_TRUE(b.seq(90002, 2).isNull());
    EXPECT_FALSE(aguardeVisivel());

    // Nothing checked: asked to choose, no closing message.
    b.msg.shown.clear();
    w.MARCAR_CHECK("");
    w.BtnOk->click();
    EXPECT_EQ(b.textos(), std::vector<std::string>{sequences::kMsgSelecioneOpcao});

    // January: the positive liquidations in date order; the reversal keeps no number.
    b.msg.shown.clear();
    // January numbers the positive liquidations by date: 90001/2 (3rd) gets 1, 90002/1 (5th) gets
    // 2, 90001/1 (10th) gets 3; the -5 reversal stays null, and PR_SEQGERENCIA keeps 3 as the
    // month's last number.
    w.caixa("CkLiquidacao")->click();
    w.CbMes->setCurrentIndex(0);
    w.BtnOk->click();
    EXPECT_EQ(b.textos(), std::vector<std::string>{sequences::kMsgSucesso});
    EXPECT_EQ(b.seq(90001, 2).asInt(), 1);
    EXPECT_EQ(b.seq(90002, 1).asInt(), 2);
    EXPECT_EQ(b.seq(90001, 1).asInt(), 3);
    EXPECT_TRUE(b.seq(90001, 3).isNull());
    EXPECT_EQ(b.valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 1111111 AND ANO = '2025' AND MES = '01' "
                      "AND TABELA = 'LIQUIDACAO'")
                  .asInt(),
              3);
    EXPECT_FALSE(aguardeVisivel()) << "no wait window is left behind";

    // A locked month is refused with the lock's warning and nothing else.
    b.exec("UPDATE TABEMPRESA SET TRAVADIARIO = '2025-02-28' WHERE EMPRESA = 1");
    b.msg.shown.clear();
    w.CbMes->setCurrentIndex(1);
    w.BtnOk->click();
    EXPECT_EQ(b.textos(), std::vector<std::string>{sequences::kMsgMesTravadoAviso});
    EXPECT_TRUE(b.seq(90002, 2).isNull());
}

TEST(TFrmAtualizaViewliq, DiagnosticModeShowsTheSqlTabWhichIsFilledEitherWay) {
    Base b("ui-atuseq-diag");
    {
        TFrmAtualizaViewliq w(*b.dm, b.msg);
        w.show();
        EXPECT_FALSE(w.ModoDiagnostico());
        EXPECT_FALSE(w.PageGeral->tabBar()->isVisible());
        EXPECT_EQ(w.PageGeral->currentIndex(), 0);
        w.caixa("CkDiario")->click();
        w.BtnOk->click();
        ASSERT_TRUE(b.mostrou(sequences::kMsgSucesso));
        EXPECT_TRUE(w.Memo->toPlainText().contains("ATUALIZA_DIARIOCONTABILIDADE"))
            << "the memo is filled without the SQL tab";
    }
    // Declared before the second window so the file outlives it, since locals are destroyed in
    // reverse order.
    ArquivoDiagnostico arquivo;
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    w.show();
    EXPECT_TRUE(w.ModoDiagnostico());
    EXPECT_TRUE(w.PageGeral->tabBar()->isVisible());
    // Diagnostic mode shows the tab bar with a second tab, SQL, yet the window still opens on the
    // first tab.
    EXPECT_EQ(w.PageGeral->count(), 2);
    EXPECT_EQ(w.PageGeral->tabText(1), "SQL");
    EXPECT_EQ(w.PageGeral->currentIndex(), 0);
}

TEST(TFrmAtualizaViewliq, LimparUnchecksEveryFamily) {
    Base b("ui-atuseq-limpar");
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    w.show();
    w.CkTodos->click();
    ASSERT_TRUE(w.caixa("CkLiquidacao")->isChecked());
    ASSERT_TRUE(w.caixa("CkDiario")->isChecked());
    w.BtnLimpar->click();
    EXPECT_FALSE(w.CkTodos->isChecked());
    EXPECT_FALSE(w.caixa("CkLiquidacao")->isChecked());
    EXPECT_FALSE(w.caixa("CkDiario")->isChecked());
}

TEST(TFrmAtualizaViewliq, CtrlF10RevealsThePlanningMovementsWindow) {
    Base b("ui-atuseq-ppa");
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    w.show();
    EXPECT_FALSE(w.BtnMovPPA->isVisible());
    EXPECT_FALSE(w.BtnAjuda->isVisible());
    EXPECT_EQ(w.BtnMovPPA->text(), "Mov. PPA");
    // The window sees the key whichever control has it.
    ctrlF10(w.cbent);
    EXPECT_TRUE(w.BtnMovPPA->isVisible());
    EXPECT_TRUE(w.BtnAjuda->isVisible());
    ctrlF10(w.caixa("CkLiquidacao"));
    EXPECT_FALSE(w.BtnMovPPA->isVisible());
    ctrlF10(&w);
    ASSERT_TRUE(w.BtnMovPPA->isVisible());

    QString titulo;
    // Queued so it runs inside the modal loop that the BtnMovPPA click starts; it records the
    // dialog's title and closes it with Sair, without which the click would not return.
    QMetaObject::invokeMethod(
        &w,
        [&titulo] {
            if (auto* d = qobject_cast<TFrmMovimentosPPA*>(QApplication::activeModalWidget())) {
                titulo = d->windowTitle();
                d->BtnSair->click();
            }
        },
        Qt::QueuedConnection);
    w.BtnMovPPA->click();
    EXPECT_EQ(titulo, "  Movimento de Programas/Metas/Ações");
    // No TFrmMovimentosPPA child remains once the dialog is closed.
    EXPECT_TRUE(w.findChildren<TFrmMovimentosPPA*>().isEmpty()) << "freed when closed";
}

TEST(TFrmMovimentosPPA, LoadsTheChosenTableAndSavesTheProgrammesMonthStamp) {
    Base b("ui-movppa");
    // Two identical programme rows: a change reaches one of them only.
    for (int i = 0; i < 2; ++i)
        b.exec("INSERT INTO PR_MOVIMENTOPROGRAMA (IDPESSOA, PROGRAMA, CODLEI, SEQ_ORDCRO, TIPOMOV, DESCRICAO) VALUES "
               "('1111111', '0001', 10, 3, '1', 'Gestão')");
    b.exec("INSERT INTO PR_MOVIMENTOPROGRAMA (IDPESSOA, PROGRAMA, CODLEI, SEQ_ORDCRO, TIPOMOV, DESCRICAO) VALUES "
           "('1111111', '0002', 10, 3, '1', 'Saúde')");
    b.exec("INSERT INTO PR_MOVIMENTOINDICADOR (IDPESSOA, CODMETA, CODLEI, SEQ_ORDCRO) VALUES ('1111111', 5, 10, 4)");
    TFrmMovimentosPPA w(b.dm->Conexao(), b.msg);
    w.show();
    EXPECT_EQ(w.windowTitle(), "  Movimento de Programas/Metas/Ações");
    EXPECT_EQ(w.RbCad->title(), " Opções de Arquivos");
    ASSERT_EQ(w.RbCadItens->buttons().size(), 3);
    EXPECT_EQ(w.RbCadItens->button(0)->text(), "Movimento Programa");
    EXPECT_EQ(w.RbCadItens->button(1)->text(), "Movimento Indicador");
    EXPECT_EQ(w.RbCadItens->button(2)->text(), "Movimento Ação");
    EXPECT_TRUE(w.RbCadItens->button(0)->isChecked());
    EXPECT_EQ(w.BtnCarregar->text(), "&Carregar Dados");
    EXPECT_EQ(w.BtnCarregar->toolTip(), "Carregar no grid os registros da tabela selecionada");
    EXPECT_EQ(w.BtnOk->text(), "&Salvar");
    EXPECT_EQ(w.BtnCancel->text(), "Cancela&r");
    EXPECT_EQ(w.BtnSair->text(), "Sair (Esc)");

    // Shown: the programmes are loaded.
    auto* m = w.DBG->model();
    // Showing the dialog loads the checked first item, Movimento Programa: three programme rows.
    ASSERT_EQ(m->rowCount(), 3);
    int colSeq = -1, colDescr = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->headerData(c, Qt::Horizontal).toString() == "SEQ_ORDCRO") colSeq = c;
        if (m->headerData(c, Qt::Horizontal).toString() == "DESCRICAO") colDescr = c;
    }
    ASSERT_GE(colSeq, 0);
    ASSERT_GE(colDescr, 0);
    // Row 0 is painted with a background colour and row 1 has none.
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xEA, 0xF4, 0xEA));
    EXPECT_FALSE(m->index(1, 0).data(Qt::BackgroundRole).isValid());

    // Only the month stamp can be typed into.
    w.DBG->setCurrentIndex(m->index(0, colDescr));
    EXPECT_FALSE(w.EdicaoLiberada());
    EXPECT_FALSE(m->setData(m->index(0, colDescr), "Outro"));
    w.DBG->setCurrentIndex(m->index(0, colSeq));
    EXPECT_TRUE(w.EdicaoLiberada());
    EXPECT_FALSE(m->setData(m->index(0, colSeq), "x1"));
    EXPECT_EQ(b.msg.shown.size(), 1u) << "a value that is not a number is refused with a message";
    // Either duplicate row will do; if row 0 is Saúde, then row 1 is a Gestão row.
    const int gestao = m->index(0, colDescr).data().toString() == "Gestão" ? 0 : 1;
    ASSERT_TRUE(m->setData(m->index(gestao, colSeq), "7"));
    b.msg.shown.clear();
    w.BtnOk->click();
    EXPECT_EQ(b.textos(), std::vector<std::string>{"Salvo com sucesso!"});
    // One of the two Gestão rows becomes 7; the other one and Saúde keep 3.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_MOVIMENTOPROGRAMA WHERE SEQ_ORDCRO = 7").asInt(), 1);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_MOVIMENTOPROGRAMA WHERE SEQ_ORDCRO = 3").asInt(), 2);
    EXPECT_EQ(m->rowCount(), 0) << "saving closes the data, as Cancelar does";

    // A row changed meanwhile by someone else: nothing is saved.
    w.BtnCarregar->click();
    ASSERT_EQ(m->rowCount(), 3);
    const int saude = [&] {
        for (int r = 0; r < 3; ++r)
            if (m->index(r, colDescr).data().toString() == "Saúde") return r;
        return -1;
    }();
    ASSERT_GE(saude, 0);
    w.DBG->setCurrentIndex(m->index(saude, colSeq));
    ASSERT_TRUE(m->setData(m->index(saude, colSeq), "9"));
    // Changing TIPOMOV after the load makes the save fail with one error and leaves SEQ_ORDCRO at
    // 3.
    b.exec("UPDATE PR_MOVIMENTOPROGRAMA SET TIPOMOV = '2' WHERE PROGRAMA = '0002'");
    b.msg.shown.clear();
    w.BtnOk->click();
    ASSERT_EQ(b.msg.shown.size(), 1u);
    EXPECT_EQ(b.msg.shown[0].text, "Erro ao Gravar o Registro!");
    EXPECT_EQ(b.msg.shown[0].title, "Erro");
    EXPECT_EQ(b.valor("SELECT SEQ_ORDCRO FROM PR_MOVIMENTOPROGRAMA WHERE PROGRAMA = '0002'").asInt(), 3);

    // The indicators, by a click on their item.
    w.RbCadItens->button(1)->click();
    ASSERT_EQ(m->rowCount(), 1);
    bool temMeta = false;
    for (int c = 0; c < m->columnCount(); ++c)
        temMeta = temMeta || m->headerData(c, Qt::Horizontal).toString() == "CODMETA";
    EXPECT_TRUE(temMeta);
    // Cancela&r closes the data.
    w.BtnCancel->click();
    EXPECT_EQ(m->rowCount(), 0);
}

TEST(TFrmAtualizaViewliq, FitsALaptopScreenWithItsButtonsInReach) {
    Base b("atuviewliq-tela");
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    // A 1366×768 screen less the task bar and the title bar.
    const QSize tela(1366, 700);
    // The larger of the hinted and the set minimum size must fit the screen.
    const QSize minimo = w.minimumSizeHint().expandedTo(w.minimumSize());
    EXPECT_LE(minimo.width(), tela.width());
    EXPECT_LE(minimo.height(), tela.height());
    w.resize(tela);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_LE(w.height(), tela.height());
    for (const char* nome : {"BtnOk", "BtnCancel"}) {
        auto* bt = w.findChild<QPushButton*>(nome);
        ASSERT_NE(bt, nullptr);
        // Each button's rectangle, mapped into window coordinates, must lie wholly inside the
        // window.
        const QRect onde(bt->mapTo(&w, QPoint(0, 0)), bt->size());
        EXPECT_TRUE(w.rect().contains(onde)) << nome << " lies outside the window";
    }
    // Every family box is still there, reached by scrolling.
    auto* liq = w.findChild<QCheckBox*>("CkLiquidacao");
    ASSERT_NE(liq, nullptr);
    EXPECT_TRUE(w.isAncestorOf(liq));
}

TEST(TFrmAtualizaViewliq, StopRollsBackTheFamilyInProgressAndSaysSoOnce) {
    Base b("ui-atuseq-parar");
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    w.show();
    EXPECT_FALSE(w.BtnParar->isEnabled());
    w.caixa("CkLiquidacao")->click();
    w.caixa("CkDiario")->click();
    bool parou = false;
    // Runs from the event loop that the blocking BtnOk click keeps turning. Until the run has a
    // current family it re-arms itself with a zero timer; then it checks the buttons and the wait
    // title and presses Parar.
    std::function<void()> tentar = [&] {
        if (!w.Executando()) return;
        if (!w.DMAtualiza().FamiliaAtual()) {
            QTimer::singleShot(0, tentar);
            return;
        }
        EXPECT_TRUE(w.BtnParar->isEnabled());
        EXPECT_FALSE(w.BtnOk->isEnabled());
        // The overall progress: the wait window's title says which family of how many.
        bool titulo = false;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<shell::ui::TFrmAguarde*>(t))
                titulo = titulo || a->lblTitulo->text().endsWith(QStringLiteral("(1 de 2)"));
        EXPECT_TRUE(titulo);
        parou = true;
        w.BtnParar->click();
    };
    QTimer::singleShot(0, tentar);
    w.BtnOk->click();
    ASSERT_TRUE(parou);
    // Only the interruption message is shown: no success and no error.
    EXPECT_EQ(b.textos(), std::vector<std::string>{sequences::kMsgAtualizacaoInterrompida});
    EXPECT_TRUE(b.seq(90001, 1).isNull()) << "the family in progress was rolled back";
    // No family left any row in PR_SEQGERENCIA.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA").asInt(), 0);
    EXPECT_FALSE(w.Executando());
    EXPECT_TRUE(w.BtnOk->isEnabled());
    EXPECT_FALSE(w.BtnParar->isEnabled());
    EXPECT_FALSE(aguardeVisivel());

    // The next run is not stopped by the earlier click.
    w.caixa("CkDiario")->click();
    b.msg.shown.clear();
    w.BtnOk->click();
    EXPECT_EQ(b.textos(), std::vector<std::string>{sequences::kMsgSucesso});
    EXPECT_EQ(b.seq(90001, 2).asInt(), 1);
}

TEST(TFrmAtualizaViewliq, ClosingDuringARunAsksAndAStoppedRunClosesTheWindow) {
    Base b("ui-atuseq-fechar");
    TFrmAtualizaViewliq w(*b.dm, b.msg);
    w.show();
    w.caixa("CkLiquidacao")->click();
    bool fechou = false;
    // Once a family is running, answers Yes in advance and asks the window to close; it must stay
    // visible until the rollback ends.
    std::function<void()> tentar = [&] {
        if (!w.Executando()) return;
        if (!w.DMAtualiza().FamiliaAtual()) {
            QTimer::singleShot(0, tentar);
            return;
        }
        fechou = true;
        b.msg.answers = {shell::Button::Yes};
        w.close();
        EXPECT_TRUE(w.isVisible()) << "the window waits for the rollback";
    };
    QTimer::singleShot(0, tentar);
    // Returns once the run has stopped; the first message must be the interrupt question, the
    // liquidations stay unnumbered and the window is closed.
    w.BtnOk->click();
    ASSERT_TRUE(fechou);
    ASSERT_GE(b.msg.shown.size(), 1u);
    EXPECT_TRUE(b.msg.shown[0].question);
    EXPECT_EQ(b.msg.shown[0].text, sequences::ui::kMsgInterromperAtualizacao);
    EXPECT_TRUE(b.seq(90001, 1).isNull());
    EXPECT_FALSE(w.isVisible());
}
