// What a remittance guarantees whatever happens around it: one run per entity at a time, an
// archive of exactly its own files, packages that never overwrite each other, and after any
// stop either the marks, the sequence lock, the ledger entry and the published archive all
// exist or none of them does.
#include "generation/LivroRemessas.h"
#include "generation/RemessaMensal.h"
#include "generation/Zip.h"
#include "sequences/UDmAtualiza.h"
#include "sequences/UTrava.h"
#include "shell/Sha256.h"
#include "shell/TravaExecucao.h"
#include "support/Geracao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace voral;
using namespace voral::generation;
namespace fs = std::filesystem;

namespace {

class DbIntegridade : public test::FixtureRemessa {
protected:
    DbIntegridade() : FixtureRemessa("integ") {}
    void SetUp() override {
        FixtureRemessa::SetUp();
        // The acts of the fixture alone: what the marks do is seen on them.
        sql("DELETE FROM PR_PUBLICACAO_ORGAO_OFICIAL");
        sql("DELETE FROM PR_LEIATO");
        for (int i = 1; i <= 3; ++i)
            sql("INSERT INTO PR_LEIATO (CODIGO, KOVA_CODIGO, KOVA_LEIATO, TB, TIPO_COD, ESCOPO_COD, ANOLEI, DTLEI, "
                "ANOINICIAL, EXCLUIDO_SIMAM, ENVIADO_TCE) VALUES (?, ?, ?, 'PARAMORC', 1, 3, '2025', '2025-02-10', '2025', "
                "'N', 'N')",
                {i, i, std::to_string(1000 + i)});
        remessa_->TRAVA_DIARIO_ENTIDADE = [this](TDmGerar& g) {
            sequences::TRAVA_DIARIO_ENTIDADE(g.Transacao(), port_, g.Parametros().IDPESSOA, g.Parametros()._CbMes,
                                            g.Parametros()._CbMes_Index, g.Parametros().MEXER);
        };
    }
    // Committed state as another connection sees it.
    int marcados() {
        db::Connection outra(dm_->ParametrosConexao());
        db::Transaction tr = outra.begin();
        return static_cast<int>(tr.queryValue("SELECT COUNT(*) FROM PR_LEIATO WHERE ENVIADO_TCE = 'S'").asInt());
    }
    std::string trava() {
        db::Connection outra(dm_->ParametrosConexao());
        db::Transaction tr = outra.begin();
        return tr.queryValue("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").asString();
    }
    std::vector<std::string> pastasDeTrabalho(const std::string& pasta) {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(pasta))
            if (e.path().filename().string().rfind(".voral-", 0) == 0) r.push_back(e.path().string());
        return r;
    }
    Selecao leis() {
        Selecao s;
        s.marcar("LeiAto", true);
        return s;
    }
};

} // namespace

// While one workstation generates an entity's month, a second one is refused at once and
// touches none of the first one's files; the first ends well.
TEST_F(DbIntegridade, ASecondRunOfTheEntityIsRefusedAtOnceAndTouchesNothing) {
    shell::RecordingMessagePort port2;
    shell::TDM dm2(port2, cfg_);
    dm2.DataModuleCreate();
    validation::TDM_TCE tce2(dm2);
    LogGeracao log2(tce2);
    RemessaMensal segunda(dm2, log2, port2);

    const OpcoesRemessa o = opcoes("03");
    bool recusada = false;
    std::string conteudoDuranteASegunda;
    remessa_->PontoDeParada = [&](const std::string& etapa) {
        if (etapa != "antes-da-gravacao") return;
        const std::string trabalho = pastasDeTrabalho(pasta_).at(0) + "/";
        const std::string antes = test::ler(trabalho + "LeiAto.txt");
        try {
            segunda.Executar(o, leis()); // the same folder, the same month
        } catch (const shell::OutraEstacaoExecutando& e) {
            recusada = std::string(e.what()) == shell::kMsgOutraEstacaoExecutando;
        }
        conteudoDuranteASegunda = test::ler(trabalho + "LeiAto.txt");
        EXPECT_EQ(conteudoDuranteASegunda, antes);
    };
    const ResultadoRemessa r = remessa_->Executar(o, leis());
    EXPECT_TRUE(recusada);
    EXPECT_EQ(r.situacao, SituacaoRemessa::Sucesso) << r.mensagem;
    EXPECT_EQ(test::separar(arquivo("LeiAto")).size(), 3u);
    EXPECT_EQ(marcados(), 3);
    EXPECT_EQ(lerZip(r.zip).at("LeiAto.txt"), test::ler(pasta_ + "LeiAto.txt"));
    // Once it is over, the other workstation may run.
    remessa_->PontoDeParada = {};
    EXPECT_NO_THROW(segunda.Executar(opcoes("03"), leis()));
}

// The archive holds the layout files of this remittance and nothing else; what earlier runs or
// the user left in the folder stays out, and a stopped run's working folder is cleared.
TEST_F(DbIntegridade, TheArchiveHoldsOnlyThisRemittancesFiles) {
    OpcoesRemessa o = opcoes("03");
    fs::create_directories(pasta_ + "sub");
    std::ofstream(pasta_ + "senhas.txt") << "segredo";
    std::ofstream(pasta_ + "sub/carta.TXT") << "carta";
    std::ofstream(pasta_ + "DiarioContabilidade.txt") << "1234567|12|20"; // cut short by a killed run
    fs::create_directories(pasta_ + ".voral-001-99999-1");
    std::ofstream(pasta_ + ".voral-001-99999-1/LeiAto.txt") << "pela metade";
    const ResultadoRemessa r = remessa_->Executar(o, leis());
    ASSERT_EQ(r.situacao, SituacaoRemessa::Sucesso) << r.mensagem;
    const auto zip = lerZip(r.zip);
    ASSERT_EQ(zip.size(), 1u);
    EXPECT_EQ(zip.begin()->first, "LeiAto.txt");
    EXPECT_EQ(zip.begin()->second, test::ler(pasta_ + "LeiAto.txt"));
    EXPECT_TRUE(pastasDeTrabalho(pasta_).empty()) << "leftover working folders are removed";
    EXPECT_EQ(test::ler(pasta_ + "senhas.txt"), "segredo") << "the user's files are left alone";
}

// The opening and the monthly package of January, and a re-send, never overwrite each other.
TEST_F(DbIntegridade, PackagesOfOneMonthKeepTheirOwnFolderAndArchive) {
    sql("UPDATE CADLIC SET ENVIOTCE = NULL");
    OpcoesRemessa mensal = opcoes("01");
    Selecao s = leis();
    ResultadoRemessa rm = remessa_->Executar(mensal, s);
    ASSERT_EQ(rm.situacao, SituacaoRemessa::Sucesso) << rm.mensagem;
    OpcoesRemessa abertura = mensal;
    abertura.pacote = Pacote::Abertura;
    Selecao sa;
    sa.marcar("PlanoContabil", true);
    ResultadoRemessa ra = remessa_->Executar(abertura, sa);
    ASSERT_EQ(ra.situacao, SituacaoRemessa::Sucesso) << ra.mensagem;
    EXPECT_EQ(rm.zip, mensal.pasta + "VORAL_001_01.zip");
    EXPECT_EQ(ra.zip, mensal.pasta + "Abertura/VORAL_001_01_Abertura.zip");
    EXPECT_TRUE(fs::exists(rm.zip));
    EXPECT_EQ(lerZip(rm.zip).count("LeiAto.txt"), 1u);
    EXPECT_EQ(lerZip(ra.zip).count("PlanoContabil.txt"), 1u);
    EXPECT_FALSE(fs::exists(mensal.pasta + "PlanoContabil.txt"));
}

// A process killed after everything is written but before the commit: nothing of it remains
// (no mark, no lock, no archive); the next run clears its working folder.
TEST_F(DbIntegridade, AStopBeforeTheCommitLeavesNothing) {
    const std::string travaAntes = trava();
    OpcoesRemessa o = opcoes("03");
    remessa_->PontoDeParada = [](const std::string& etapa) {
        if (etapa == "antes-da-gravacao") throw ParadaAbrupta("processo encerrado");
    };
    EXPECT_THROW(remessa_->Executar(o, leis()), ParadaAbrupta);
    remessa_ = std::make_unique<RemessaMensal>(*dm_, *log_, port_); // the process is gone
    EXPECT_EQ(marcados(), 0);
    EXPECT_EQ(trava(), travaAntes);
    EXPECT_FALSE(fs::exists(pasta_ + "VORAL_001_03.zip"));
    EXPECT_TRUE(LivroRemessas(dm_->Conexao()).listar(1).empty());
    ASSERT_EQ(pastasDeTrabalho(pasta_).size(), 1u);
    EXPECT_EQ(remessa_->Recuperar(1, pasta_), 0);
    EXPECT_TRUE(pastasDeTrabalho(pasta_).empty());
}

// A process killed between the commit and the publication: the ledger knows; the next run (or
// `voral remessas recuperar`) publishes exactly the archive the ledger recorded.
TEST_F(DbIntegridade, AStopAfterTheCommitIsPublishedByTheNextRun) {
    OpcoesRemessa o = opcoes("03");
    remessa_->PontoDeParada = [](const std::string& etapa) {
        if (etapa == "antes-da-publicacao") throw ParadaAbrupta("processo encerrado");
    };
    EXPECT_THROW(remessa_->Executar(o, leis()), ParadaAbrupta);
    remessa_ = std::make_unique<RemessaMensal>(*dm_, *log_, port_);
    EXPECT_EQ(marcados(), 3);
    EXPECT_FALSE(fs::exists(pasta_ + "VORAL_001_03.zip"));
    LivroRemessas livro(dm_->Conexao());
    auto lista = livro.listar(1);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].situacao, "GRAVADA");

    EXPECT_EQ(remessa_->Recuperar(1, pasta_), 1);
    lista = livro.listar(1);
    EXPECT_EQ(lista[0].situacao, "PUBLICADA");
    ASSERT_TRUE(fs::exists(pasta_ + "VORAL_001_03.zip"));
    EXPECT_EQ(shell::sha256Arquivo(pasta_ + "VORAL_001_03.zip"), lista[0].zipSha256);
    ASSERT_EQ(lista[0].arquivos.size(), 1u);
    EXPECT_EQ(lista[0].arquivos[0].arquivo, "LeiAto.txt");
    EXPECT_EQ(lista[0].arquivos[0].linhas, 3);
    EXPECT_EQ(lista[0].arquivos[0].sha256, shell::sha256Arquivo(pasta_ + "LeiAto.txt"));
    EXPECT_TRUE(pastasDeTrabalho(pasta_).empty());
}

// The ledger records who generated what: entity, month, package, times, workstation and
// database user, each file with its lines and SHA-256, the archive and its SHA-256, and the
// marks it made, committed with them.
TEST_F(DbIntegridade, TheLedgerRecordsEveryPublishedRemittance) {
    const ResultadoRemessa r = gerar("03", {"LeiAto"});
    ASSERT_EQ(r.situacao, SituacaoRemessa::Sucesso) << r.mensagem;
    LivroRemessas livro(dm_->Conexao());
    const auto u = livro.ultima(1, 2025, "03", 'M');
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->id, r.idRemessa);
    EXPECT_EQ(u->idPessoa, dm_->Conexao().begin().queryValue("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1").asString());
    EXPECT_EQ(u->situacao, "PUBLICADA");
    EXPECT_EQ(u->pasta + u->zip, r.zip);
    EXPECT_EQ(u->zipSha256, shell::sha256Arquivo(r.zip));
    EXPECT_FALSE(u->estacao.empty());
    EXPECT_FALSE(u->usuario.empty());
    EXPECT_FALSE(u->inicio.isNull());
    EXPECT_FALSE(u->fim.isNull());
    db::Transaction tr = dm_->Conexao().begin();
    EXPECT_EQ(tr.queryValue("SELECT COUNT(*) FROM PR_REMESSA_MARCA WHERE ID_REMESSA = ? AND TABELA = 'PR_LEIATO'",
                            {r.idRemessa})
                  .asInt(),
              3);
    // A run with errors records nothing.
    sql("UPDATE PR_LEIATO SET ENVIADO_TCE = 'N', DTLEI = '2099-01-01'"); // a law from the future is a finding
    const ResultadoRemessa comErros = gerar("04", {"LeiAto"});
    EXPECT_EQ(comErros.situacao, SituacaoRemessa::ComErros);
    EXPECT_EQ(livro.listar(1).size(), 1u);
}

// A numbering of the entity waits for nobody: while a generation runs, it is refused at once
// with the same message, and numbers nothing.
TEST_F(DbIntegridade, ANumberingIsRefusedWhileTheEntityIsBeingGenerated) {
    shell::RecordingMessagePort port2;
    shell::TDM dm2(port2, cfg_);
    dm2.DataModuleCreate();
    bool recusada = false;
    remessa_->PontoDeParada = [&](const std::string& etapa) {
        if (etapa != "antes-da-gravacao") return;
        sequences::TDmAtualiza numeracao(dm2.Conexao(), port2, "2025");
        numeracao._Confirmar("03 - ", "001 - ", false, false, 2, {9});
        recusada = !numeracao.UltimaExecucaoOk() && port2.shown.size() == 1 &&
                   port2.shown[0].text == shell::kMsgOutraEstacaoExecutando;
    };
    const ResultadoRemessa r = remessa_->Executar(opcoes("03"), leis());
    EXPECT_EQ(r.situacao, SituacaoRemessa::Sucesso) << r.mensagem;
    EXPECT_TRUE(recusada);
}
