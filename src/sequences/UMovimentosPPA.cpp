#include "sequences/UMovimentosPPA.h"

#include "db/Errors.h"
#include "db/QueryDataset.h"

#include <stdexcept>

namespace voral::sequences {

const std::vector<OpcaoMovimentoPPA>& OpcoesMovimentosPPA() {
    static const std::vector<OpcaoMovimentoPPA> o = {
        {"Movimento Programa", "PR_MOVIMENTOPROGRAMA"},
        {"Movimento Indicador", "PR_MOVIMENTOINDICADOR"},
        {"Movimento Ação", "PR_MOVIMENTOACAO"},
    };
    return o;
}

TMovimentosPPA::TMovimentosPPA(db::Connection& conexao, shell::MessagePort& mensagens)
    : con_(conexao), msg_(mensagens) {}

std::string TMovimentosPPA::SqlDaOpcao(int opcao) {
    if (opcao < 0 || opcao >= static_cast<int>(OpcoesMovimentosPPA().size()))
        throw std::invalid_argument("Opção de arquivo inválida: " + std::to_string(opcao) + ".");
    return std::string("SELECT * FROM ") + OpcoesMovimentosPPA()[static_cast<std::size_t>(opcao)].tabela;
}

void TMovimentosPPA::Carregar(int opcao) {
    const std::string sql = SqlDaOpcao(opcao);
    CdsMov.close();
    CdsMov = db::openDataset(con_, sql);
    Opcao = opcao;
}

bool TMovimentosPPA::Editar(const std::string& campo, const std::string& texto) {
    if (!CdsMov.active() || CdsMov.isEmpty()) return false;
    const db::FieldDef& def = CdsMov.fieldDef(campo);
    db::Value v;
    try {
        v = texto.find_first_not_of(' ') == std::string::npos ? db::Value() : db::coerceToField(def, db::Value(texto));
        if (def.type == db::FieldType::String && def.size > 0 && v.asString().size() > static_cast<std::size_t>(def.size))
            throw db::ConversionError("O campo " + def.name + " aceita no máximo " + std::to_string(def.size) +
                                      " caracteres.");
    } catch (const db::ConversionError& e) {
        msg_.showMessage(e.what(), shell::DialogType::Warning, "Atenção");
        return false;
    }
    if (CdsMov.state() == db::DatasetState::Browse) CdsMov.edit();
    CdsMov.setField(campo, v);
    CdsMov.post();
    return true;
}

bool TMovimentosPPA::Salvar() {
    Erros = 0;
    const std::string tabela = OpcoesMovimentosPPA()[static_cast<std::size_t>(Opcao)].tabela;
    if (CdsMov.active() && CdsMov.state() != db::DatasetState::Browse) CdsMov.post();
    const auto mudancas = CdsMov.active() ? CdsMov.changes() : std::vector<db::Change>{};
    try {
        db::Transaction tr = con_.begin();
        const auto& campos = CdsMov.fields();
        for (const auto& m : mudancas) {
            if (m.status != db::RowStatus::Modified || m.original.empty()) continue; // the grid only edits
            std::string sets, onde;
            std::vector<db::Value> params;
            for (std::size_t i = 0; i < campos.size(); ++i) {
                if (m.values[i] == m.original[i]) continue;
                sets += (sets.empty() ? "" : ", ") + std::string("\"") + campos[i].name + "\" = ?";
                params.push_back(m.values[i]);
            }
            if (sets.empty()) continue;
            for (std::size_t i = 0; i < campos.size(); ++i) {
                if (campos[i].type == db::FieldType::BlobText) continue; // blobs cannot be compared
                onde += (onde.empty() ? "" : " AND ") + std::string("\"") + campos[i].name + "\" IS NOT DISTINCT FROM ?";
                params.push_back(m.original[i]);
            }
            // Identical rows are interchangeable: one of them takes the change.
            try {
                if (tr.execute("UPDATE " + tabela + " SET " + sets + " WHERE " + onde + " ROWS 1", params) != 1) ++Erros;
            } catch (const db::FbError&) {
                ++Erros;
            }
        }
        if (Erros == 0) tr.commit();
    } catch (const db::FbError&) {
        ++Erros;
    }
    if (Erros != 0)
        msg_.showMessage(kMsgErroGravarMovimento, shell::DialogType::Error, "Erro");
    else
        msg_.showMessage(kMsgSalvoMovimento, shell::DialogType::Information, "");
    Cancelar();
    return Erros == 0;
}

void TMovimentosPPA::Cancelar() {
    if (CdsMov.active() && CdsMov.state() != db::DatasetState::Browse) CdsMov.cancel();
    CdsMov.close();
}

} // namespace voral::sequences
