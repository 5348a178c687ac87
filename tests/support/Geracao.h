#pragma once
// What the generation tests share: a private copy of the demo installation with a remittance
// engine over it, one run per call into a folder of its own, the files, statuses and module
// logs it left; and the layout's queries, compared without regard to spacing.
#include "generation/LogGeracao.h"
#include "generation/Parametros.h"
#include "generation/RemessaMensal.h"
#include "generation/Selecao.h"
#include "shell/BaseDados.h"
#include "shell/Ports.h"
#include "support/Arquivos.h"
#include "validation/BaseDados_TCE.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace voral::test {

class FixtureRemessa : public ::testing::Test {
protected:
    // `prefixo` names the demo copy and the output folders of the suite.
    explicit FixtureRemessa(std::string prefixo) : prefixo_(std::move(prefixo)) {}
    void SetUp() override;

    void sql(const std::string& s, const std::vector<db::Value>& p = {});
    // One remittance of the given files (the box names), in a folder of its own.
    generation::ResultadoRemessa gerar(const std::string& mes, const std::vector<std::string>& arquivos,
                                       generation::Pacote pacote = generation::Pacote::Mensal,
                                       const std::string& entidade = "001");
    // The options of the next run (its folder included), for tests that run the remittance
    // themselves.
    generation::OpcoesRemessa opcoes(const std::string& mes, generation::Pacote pacote = generation::Pacote::Mensal,
                                     const std::string& entidade = "001");
    std::string arquivo(const std::string& nome) const { return ler(pasta_ + nome + ".txt"); }
    bool existe(const std::string& nome) const;
    // Status of the file in the result list; -99 when the run gave it no row.
    int status(const std::string& nome);
    // The module's log as the user opens it: the file saved at the end of the module run.
    std::vector<Achado> achados(const std::string& modulo);

    std::string prefixo_;
    shell::RecordingMessagePort port_;
    shell::ConfigKova cfg_;
    std::unique_ptr<shell::TDM> dm_;
    std::unique_ptr<validation::TDM_TCE> tce_;
    std::unique_ptr<generation::LogGeracao> log_;
    std::unique_ptr<generation::RemessaMensal> remessa_;
    std::string pastaBase_, pasta_;
    int execucoes_ = 0;
};

// The queries a layout file quotes ("-- Name" followed by the query on one line).
std::map<std::string, std::string> consultasDoLayout(const std::string& arquivo);
// The SQL text with every run of blanks made one space and no blank or ";" at the ends.
std::string semEspacos(const std::string& sql);
// Run parameters of the layout's quoted queries: month '03', year 2024, entity 1234567.
generation::ParametrosGeracao parametrosDoLayout(generation::Pacote pacote = generation::Pacote::Mensal);

} // namespace voral::test
