#include "support/Geracao.h"

#include "support/Demo.h"
#include "support/TestDb.h"
#include "validation/UMsg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace voral::test {

void FixtureRemessa::SetUp() {
    const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    cfg_ = demoCopy(prefixo_ + "-" + nome);
    pastaBase_ = tempDir() + prefixo_ + "-saida-" + nome + "/";
    dm_ = std::make_unique<shell::TDM>(port_, cfg_);
    dm_->DataModuleCreate();
    tce_ = std::make_unique<validation::TDM_TCE>(*dm_);
    log_ = std::make_unique<generation::LogGeracao>(*tce_);
    remessa_ = std::make_unique<generation::RemessaMensal>(*dm_, *log_, port_);
}

void FixtureRemessa::sql(const std::string& s, const std::vector<db::Value>& p) { dm_->Conexao().executeCommitted(s, p); }

generation::OpcoesRemessa FixtureRemessa::opcoes(const std::string& mes, generation::Pacote pacote,
                                                 const std::string& entidade) {
    generation::OpcoesRemessa o;
    o.entidade = entidade;
    o.mes = mes;
    o.pacote = pacote;
    o.pastaAutomatica = false;
    o.pasta = pastaBase_ + std::to_string(++execucoes_) + "/";
    pasta_ = remessa_->destino(o);
    return o;
}

generation::ResultadoRemessa FixtureRemessa::gerar(const std::string& mes, const std::vector<std::string>& arquivos,
                                                   generation::Pacote pacote, const std::string& entidade) {
    generation::Selecao s;
    for (const auto& a : arquivos) s.marcar(a, true);
    return remessa_->Executar(opcoes(mes, pacote, entidade), s);
}

bool FixtureRemessa::existe(const std::string& nome) const { return std::filesystem::exists(pasta_ + nome + ".txt"); }

int FixtureRemessa::status(const std::string& nome) {
    auto& r = remessa_->Gerar().CdsArquivos;
    for (r.first(); !r.eof(); r.next())
        if (r.field("ARQUIVO").asString() == nome + ".txt") return static_cast<int>(r.field("STATUS").asInt());
    return -99;
}

std::vector<Achado> FixtureRemessa::achados(const std::string& modulo) {
    EXPECT_TRUE(validation::CarregarLogModulo(*tce_, modulo));
    std::vector<Achado> r;
    auto& l = tce_->CdsLogErros();
    for (l.first(); !l.eof(); l.next())
        r.push_back({l.field("ARQUIVO").asString(), l.field("DESCRICAO").asString(), l.field("RESOLVER").asString(),
                     static_cast<int>(l.field("LINHA").asInt())});
    std::sort(r.begin(), r.end());
    return r;
}

std::string semEspacos(const std::string& sql) {
    std::string r;
    bool branco = false;
    for (char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            branco = true;
            continue;
        }
        if (branco && !r.empty()) r += ' ';
        branco = false;
        r += c;
    }
    while (!r.empty() && (r.back() == ';' || r.back() == ' ')) r.pop_back();
    return r;
}

std::map<std::string, std::string> consultasDoLayout(const std::string& arquivo) {
    std::ifstream in(std::string(VORAL_TEST_DATA) + "/consultas/" + arquivo);
    EXPECT_TRUE(in.good()) << arquivo;
    std::map<std::string, std::string> layout;
    std::string linha, rotina;
    while (std::getline(in, linha)) {
        if (linha.rfind("-- ", 0) == 0) rotina = semEspacos(linha.substr(3));
        else if (!rotina.empty() && !semEspacos(linha).empty()) layout[rotina] = semEspacos(linha);
    }
    return layout;
}

generation::ParametrosGeracao parametrosDoLayout(generation::Pacote pacote) {
    return generation::ParametrosGeracao::criar("001", "03", "2024", "1234567", "1", pacote);
}

} // namespace voral::test
