// The marks changed through the sent-data control decide what the next remittance sends: on a
// private copy of the demo, every row of the six registers is marked as sent, a few are
// unmarked again, and March's remittance of the six files writes exactly those rows and marks
// them back.
#include "envio/ControleEnvio.h"
#include "generation/DmGeraArquivos.h"
#include "support/Arquivos.h"
#include "support/Geracao.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace voral;

namespace {

const std::string E = "1234567"; // the court code of the demo's entity 001

std::vector<std::string> linhasDe(const std::string& arquivo) {
    std::vector<std::string> r;
    std::istringstream in(arquivo);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) r.push_back(l);
    }
    return r;
}

class DbEnvioGeracao : public test::FixtureRemessa {
protected:
    DbEnvioGeracao() : FixtureRemessa("envio") {}

    envio::TabelaEnvio tabela(const char* nome) {
        const auto* reg = envio::registroPorNome(nome);
        EXPECT_NE(reg, nullptr);
        return envio::TabelaEnvio(dm_->Conexao(), *reg);
    }
};

} // namespace

TEST_F(DbEnvioGeracao, TheNextRemittanceSendsExactlyTheRowsLeftUnmarkedAndMarksThemBack) {
    // Rows of the entity's own for the three registers whose file depends on more than the
    // mark: a revenue that is its own origin, a creditor paid in March, an account opened in
    // March.
    sql("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, NOMRE, TIPO, VALIDO, ENVIADO_TCE) VALUES ('1719.99.0.1.00.00.00.00', "
        "'1719.99.0.1.00.00.00.00', 'RECEITA DE TESTE DO CONTROLE', 'A', 'S', 'S')");
    sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (990100, 'Fornecedor do Controle', 1, "
        "'11.222.333/0001-81')");
    sql("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, UF, CODCIDADE, PADRAO, ENVIADO_TCE) VALUES (990100, "
        "'001', '0612-3', '55.555-5', 'PR', '4125209', 'S', 'S')");
    sql("INSERT INTO ORDPAG (ORDPG, EMPRESA, CODIF, DTLAN, VALOR) VALUES (990100, 1, 990100, '2025-03-10', 10)");
    sql("INSERT INTO AGENCIA (AGENCIA, NOMEAGENCIA, BANCO, UF, CODCIDADE) VALUES ('9061-0', 'Centro', '001', 'PR', "
        "'4125209')");
    sql("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, RECUR, NOME_COMPLETO, DTLAN, BALCO, EMPRESA, ENVIADO_TCE) "
        "VALUES ('9.100-1', '001', '9061-0', '12345-X', 'Movimento', 'Conta Movimento Teste', '2025-03-05', '311201', 1, "
        "'S')");

    // Everything marked as sent through the control, then a few rows unmarked again.
    const std::vector<std::pair<const char*, std::vector<std::string>>> desmarcar = {
        {"plano", {"1100000000000000000", "1110000000000000000"}},
        {"receita", {"1719.99.0.1.00.00.00.00"}},
        {"projativ", {"1001", "1002"}},
        {"despesa", {"3.3.90.30.00.00", "3.1.90.11.00.00"}},
        {"contacredor", {"990100:001:0612-3:55.555-5"}},
        {"contabancaria", {"9.100-1"}},
    };
    for (const auto& [nome, chaves] : desmarcar) {
        SCOPED_TRACE(nome);
        auto t = tabela(nome);
        t.Abrir();
        EXPECT_GT(t.MarcarTodos(true), 0);
        t.Gravar();
        for (const auto& k : chaves) {
            ASSERT_TRUE(t.IrParaChave(k)) << k;
            t.Alternar();
        }
        EXPECT_EQ(t.Gravar(), static_cast<int>(chaves.size()));
    }

    const auto r = gerar("03", {"PlanoContabil", "PlanoRecOrcamentaria", "ProjetoAtividade", "PlanoDespOrcamentaria",
                                "ContaBancariaCredor", "ContaBancariaBACEN"});
    ASSERT_EQ(r.situacao, generation::SituacaoRemessa::Sucesso) << r.mensagem;

    // Each file: one line per row left unmarked, found by the fields that carry its key.
    struct Esperado {
        const char* arquivo;
        std::vector<std::string> trechos; // one per line, each in exactly one line
    };
    const Esperado esperados[] = {
        {"PlanoContabil", {"|ATIVO CIRCULANTE|", "|CAIXA E EQUIVALENTES DE CAIXA|"}},
        {"PlanoRecOrcamentaria", {"|RECEITA DE TESTE DO CONTROLE|"}},
        {"ProjetoAtividade", {E + "|1001|2025|", E + "|1002|2025|"}},
        // Category, group, modality, element, unfolding.
        {"PlanoDespOrcamentaria", {E + "|3|3|90|30|00|", E + "|3|1|90|11|00|"}},
        {"ContaBancariaCredor", {"|001|0612|55.555-5|3|11222333000181|"}},
        {"ContaBancariaBACEN", {E + "|91001|001|9061|12345-X|"}},
    };
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.arquivo);
        EXPECT_EQ(status(e.arquivo), generation::STATUS_GERADO);
        const auto ls = linhasDe(arquivo(e.arquivo));
        EXPECT_EQ(ls.size(), e.trechos.size()) << arquivo(e.arquivo);
        for (const auto& t : e.trechos) {
            int vezes = 0;
            for (const auto& l : ls) vezes += l.find(t) != std::string::npos ? 1 : 0;
            EXPECT_EQ(vezes, 1) << t << "\n" << arquivo(e.arquivo);
        }
    }

    // The rows sent are marked again: every row of every tab reads as sent.
    for (const auto& [nome, chaves] : desmarcar) {
        SCOPED_TRACE(nome);
        auto t = tabela(nome);
        t.Abrir();
        int naoEnviados = 0;
        for (t.Cds().first(); !t.Cds().eof(); t.Cds().next()) naoEnviados += envio::enviado(t.Cds().field("ENVIADO_TCE")) ? 0 : 1;
        EXPECT_EQ(naoEnviados, 0);
        for (const auto& k : chaves) {
            ASSERT_TRUE(t.IrParaChave(k)) << k;
            EXPECT_EQ(t.Cds().field("ENVIADO_TCE").asString(), "S") << k;
        }
    }
}
