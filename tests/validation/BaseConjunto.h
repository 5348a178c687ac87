#pragma once
// A fresh stand-in accounting database (no demo rows) reached through the main data module, for
// the set rules: two entities (1 a municipality with court code 1234567, 2 a council with
// 1234568), the client row of 2025, and helpers to add the rows a case needs.
#include "shell/BaseDados.h"
#include "shell/IniFile.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UMsg.h"
#include "validation/VerificacoesConjunto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace voral::test {

struct AchadoConjunto {
    std::string arquivo, descricao, resolver;
    int linha = 0;
    bool operator==(const AchadoConjunto&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const AchadoConjunto& a) {
    return os << "{" << a.arquivo << ", " << a.linha << ", \"" << a.descricao << "\", \"" << a.resolver << "\"}";
}

class BaseConjunto : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string nome = std::string("conj-") + info->test_suite_name() + "-" + info->name();
        pasta_ = tempDir() + nome + "/";
        fs::remove_all(pasta_);
        fs::create_directories(pasta_ + "ARQ2025");
        for (const auto& p : {pasta_, pasta_ + "ARQ2025"}) fs::permissions(p, fs::perms::all);
        const db::ConnectionParams banco = freshAccountingDatabase(nome + "/ARQ2025/KOVA2025.FDB");
        {
            db::Connection c(banco);
            c.executeCommitted("INSERT INTO CADCLI (EMPRESA, MEXER, EST) VALUES (1, '2025', 'PR')");
            c.executeCommitted("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234567', '1')");
            c.executeCommitted("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA', '1234568', '2')");
        }
        {
            shell::IniFile ini(pasta_ + "KOVA.INI");
            ini.writeString("KOVA", "Ano", "2025");
            ini.writeString("KOVA", "Servidor", "");
            ini.writeString("KOVA", "Caminho_Base_Dados", pasta_);
            ini.writeString("KOVA", "Diretorio_Servidor", pasta_);
            ini.save();
        }
        shell::ConfigKova cfg = shell::ConfigKova::ler(pasta_ + "KOVA.INI");
        if (serverMode()) {
            cfg.servidor = std::getenv("VORAL_TEST_SERVER");
            cfg.soServidor = "LINUX";
            cfg.derivar();
        }
        if (const char* u = std::getenv("VORAL_TEST_USER")) cfg.usuario = u;
        if (const char* p = std::getenv("VORAL_TEST_PASSWORD")) cfg.senha = p;
        dm_ = std::make_unique<shell::TDM>(port_, cfg);
        dm_->DataModuleCreate();
        tce_ = std::make_unique<validation::TDM_TCE>(*dm_);
        tce_->MEXER = "2025";
        tce_->ReiniciarLog();
        msg_ = std::make_unique<validation::TMSG>(*tce_);
        v_ = std::make_unique<validation::VerificacoesConjunto>(*msg_, [this](const std::string& op, const std::string& m, long,
                                                                               const std::string&) {
            if (op == "CRIAR") progresso_.push_back(m);
        });
    }

    void sql(const std::string& s, const std::vector<db::Value>& p = {}) { dm_->Conexao().executeCommitted(s, p); }

    // One entry of the court-oriented journal.
    void diario(int ug, const std::string& balco, const db::Date& data, int ie, const std::string& evento, std::int64_t debitoCentavos,
                std::int64_t creditoCentavos) {
        sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, IE, EVENTO, DEBIT, CREDI) VALUES (?,?,?,?,?,?,?,?)",
            {++sequencia_, ug, balco, db::Timestamp{data, {}}, ie, evento, db::Decimal(debitoCentavos, 2),
             db::Decimal(creditoCentavos, 2)});
    }

    std::vector<AchadoConjunto> achados() {
        std::vector<AchadoConjunto> r;
        db::Dataset& l = tce_->CdsLogErros();
        for (l.first(); !l.eof(); l.next())
            r.push_back({l.field("ARQUIVO").asString(), l.field("DESCRICAO").asString(), l.field("RESOLVER").asString(),
                         static_cast<int>(l.field("LINHA").asInt())});
        return r;
    }
    std::vector<std::string> descricoes() {
        std::vector<std::string> r;
        for (const auto& a : achados()) r.push_back(a.descricao);
        return r;
    }
    void limparLog() { tce_->ReiniciarLog(); }

    std::string pasta_;
    shell::RecordingMessagePort port_;
    std::unique_ptr<shell::TDM> dm_;
    std::unique_ptr<validation::TDM_TCE> tce_;
    std::unique_ptr<validation::TMSG> msg_;
    std::unique_ptr<validation::VerificacoesConjunto> v_;
    std::vector<std::string> progresso_;
    int sequencia_ = 0;
};

inline db::Date dia(int mes, int d) { return db::Date{2025, mes, d}; }
inline db::Decimal reais(std::int64_t centavos) { return db::Decimal(centavos, 2); }

} // namespace voral::test
