#include "validation/BaseDados_TCE.h"

#include "db/DataPacket.h"
#include "db/QueryDataset.h"
#include "shell/Caminhos.h"
#include "shell/Ret.h"
#include "shell/Texto.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace voral::validation {

namespace {

using texto::maiusculas;

} // namespace

std::vector<db::FieldDef> CamposLogErros() {
    using db::FieldType;
    return {
        {"ARQUIVO", FieldType::String, 50},    {"LINHA", FieldType::Int32}, {"DESCRICAO", FieldType::String, 5000},
        {"RESOLVER", FieldType::String, 5000}, {"DATA", FieldType::Date},   {"HORA", FieldType::Time},
    };
}

TDM_TCE::TDM_TCE(shell::TDM& dm, shell::ProcessarMensagens processar) : dm_(dm), processar_(std::move(processar)) {}

TDM_TCE::~TDM_TCE() {
    // Work left open by a caller is not committed behind its back.
    if (transacao_ && transacao_->isActive()) {
        try {
            transacao_->rollback();
        } catch (...) {
        }
    }
}

// ---- Log of errors ----------------------------------------------------------------------

void TDM_TCE::ReiniciarLog() {
    log_.close();
    arquivoLog_.clear();
    log_.createDataset(CamposLogErros());
    log_.setLogChanges(false); // only this program reads the files: no change log in them
    log_.emptyDataset();
}

void TDM_TCE::AdicionarLog(std::string_view arquivo, std::string_view descricao, int linha, std::string_view resolver) {
    if (!log_.active()) ReiniciarLog();
    db::Time agora = db::Time::now();
    agora.fraction = 0;
    log_.append();
    log_.setField("ARQUIVO", std::string(arquivo));
    log_.setField("DESCRICAO", std::string(descricao));
    log_.setField("RESOLVER", std::string(resolver));
    log_.setField("LINHA", linha);
    log_.setField("DATA", db::Date::today());
    log_.setField("HORA", agora);
    log_.post();
}

void TDM_TCE::SalvarLog(const std::string& arquivo) const {
    if (!log_.active()) {
        db::Dataset vazio(CamposLogErros());
        db::saveDataPacket(vazio, arquivo);
        return;
    }
    db::saveDataPacket(log_, arquivo);
}

void TDM_TCE::CarregarLog(const std::string& arquivo) {
    db::Dataset lido;
    db::loadDataPacket(lido, arquivo);
    for (const auto& f : CamposLogErros())
        if (!lido.hasField(f.name))
            throw db::DataPacketError("O arquivo " + arquivo + " não é um log de erros: falta o campo " + f.name + ".");
    lido.setLogChanges(false);
    lido.first();
    log_ = std::move(lido);
    arquivoLog_ = arquivo;
}

void TDM_TCE::FecharLog() {
    log_.close();
    arquivoLog_.clear();
}

// ---- Look-up datasets -------------------------------------------------------------------

db::Dataset& TDM_TCE::garantir(std::optional<db::Dataset>& ds, void (TDM_TCE::*abrir)()) {
    if (!ds) (this->*abrir)();
    return *ds;
}

db::Dataset& TDM_TCE::CdsCliente() { return dm_.CdsCliente(); }
void TDM_TCE::AbrirCliente() { dm_.ReabrirCliente(); }

db::Dataset& TDM_TCE::CdsLogo() { return garantir(logo_, &TDM_TCE::AbrirLogo); }
void TDM_TCE::AbrirLogo() {
    // The entity of CADCLI first; a database with one logo row under another code still
    // prints it.
    db::Dataset& cli = CdsCliente();
    const db::Value empresa = cli.isEmpty() ? db::Value() : cli.field("EMPRESA");
    logo_ = db::openDataset(dm_.Conexao(),
                            "SELECT EMPRESA, LOGO FROM LOGO ORDER BY CASE WHEN EMPRESA = ? THEN 0 ELSE 1 END, EMPRESA",
                            {empresa.isNull() ? db::Value(-1) : empresa});
}

db::Dataset& TDM_TCE::CdsEmpresa() { return garantir(empresa_, &TDM_TCE::AbrirEmpresa); }
void TDM_TCE::AbrirEmpresa() {
    empresa_ = db::openDataset(dm_.Conexao(), "select * from TABEMPRESA");
    empresa_->setIndexFields("EMPRESA");
    empresa_->first();
}

db::Dataset& TDM_TCE::CdsEnt() {
    if (!ent_) throw std::logic_error("A entidade não foi aberta (CdsEnt).");
    return *ent_;
}
void TDM_TCE::AbrirEnt(int cod) {
    ent_ = db::openDataset(dm_.Conexao(), "select * from TABEMPRESA where EMPRESA = ?", {cod});
    ent_->setIndexFields("EMPRESA");
    ent_->first();
}
void TDM_TCE::FecharEnt() { ent_.reset(); }

db::Dataset& TDM_TCE::CdsLeiAto() { return garantir(leiAto_, &TDM_TCE::AbrirLeiAto); }
void TDM_TCE::AbrirLeiAto() { leiAto_ = db::openDataset(dm_.Conexao(), "SELECT * FROM PR_LEIATO"); }

db::Dataset& TDM_TCE::CdsPessoa() { return garantir(pessoa_, &TDM_TCE::AbrirPessoa); }
void TDM_TCE::AbrirPessoa() { pessoa_ = db::openDataset(dm_.Conexao(), "SELECT * FROM PR_PESSOAAM"); }

db::Dataset& TDM_TCE::CdsLookMedida() { return garantir(lookMedida_, &TDM_TCE::AbrirLookMedida); }
void TDM_TCE::AbrirLookMedida() {
    lookMedida_ = db::openDataset(dm_.Conexao(), "SELECT * FROM PPA_CADUNIMEDIDA ORDER BY SIGLA ASCENDING");
}

db::Dataset& TDM_TCE::CdsAgrupamentoBem_XML() {
    if (!agrupamento_) CarregarAgrupamentoBem();
    return *agrupamento_;
}
void TDM_TCE::CarregarAgrupamentoBem(const std::string& arquivo) {
    const std::string caminho =
        arquivo.empty() ? shell::CaminhoDB(dm_.Config(), "TD") + "PR_TipoAgrupamentoBem.XML" : arquivo;
    db::Dataset ds;
    db::loadDataPacket(ds, caminho);
    agrupamento_ = std::move(ds);
}

// ---- Previous year's database -----------------------------------------------------------

db::Dataset& TDM_TCE::AbrirAux_Ant(std::string_view sql, const std::vector<db::Value>& params) {
    auxAnt_ = db::openDataset(dm_.ConexaoAnt(), sql, params);
    return auxAnt_;
}

std::int64_t TDM_TCE::QRAUX_ANT(std::string_view sql, const std::vector<db::Value>& params) {
    return dm_.ConexaoAnt().executeCommitted(sql, params);
}

// ---- Transactions -----------------------------------------------------------------------

bool TDM_TCE::TransacaoAtiva() const { return transacao_ && transacao_->isActive(); }

db::Transaction& TDM_TCE::Transacao() {
    if (!TransacaoAtiva()) throw std::logic_error("Não há transação aberta na conexão principal.");
    return *transacao_;
}

void TDM_TCE::_Transacao(std::string_view op) {
    const std::string o = maiusculas(op);
    if (!TransacaoAtiva()) niveis_.clear(); // a transaction ended elsewhere leaves no levels behind
    if (o == "BEGIN") {
        if (!TransacaoAtiva()) {
            transacao_ = dm_.Conexao().begin();
            niveis_.assign(1, std::string());
            return;
        }
        std::string nome = "VORAL_SP" + std::to_string(++proximoSavepoint_);
        transacao_->execute("SAVEPOINT " + nome);
        niveis_.push_back(std::move(nome));
    } else if (o == "COMMIT") {
        if (!TransacaoAtiva()) throw std::logic_error("Não há transação aberta para confirmar.");
        if (niveis_.size() > 1) {
            transacao_->execute("RELEASE SAVEPOINT " + niveis_.back());
            niveis_.pop_back();
            return;
        }
        transacao_->commit();
        transacao_.reset();
        niveis_.clear();
    } else if (o == "ROLLBACK") {
        if (!TransacaoAtiva()) return;
        if (niveis_.size() > 1) {
            transacao_->execute("ROLLBACK TO SAVEPOINT " + niveis_.back());
            transacao_->execute("RELEASE SAVEPOINT " + niveis_.back());
            niveis_.pop_back();
            return;
        }
        transacao_->rollback();
        transacao_.reset();
        niveis_.clear();
    } else {
        throw std::invalid_argument("Operação de transação desconhecida: " + std::string(op) + ".");
    }
}

// ---- Screen and formatter ---------------------------------------------------------------

void TDM_TCE::_ProcessarMensagens() {
    if (processar_) processar_();
}

std::string TDM_TCE::Ret(std::string_view tipo, const db::Value& valor, int tamanho) {
    return shell::Ret(tipo, valor, tamanho);
}

} // namespace voral::validation
