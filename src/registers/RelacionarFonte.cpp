#include "registers/RelacionarFonte.h"

#include "db/Encoding.h"
#include "db/QueryDataset.h"
#include "registers/Cadastro.h"
#include "shell/Texto.h"

#include <exception>
#include <stdexcept>

namespace voral::registers {

const char* const kMsgSemDesdobramento = "Fonte padrão do TCE não premite desdobramento!";
const char* const kMsgMarcarTodos = "Você está prestes a modificar a condição de envio dos registros para o SIM AM\r"
                                    "Deseja realmente executar o procedimento?";
const char* const kMsgMarcandoRegistros = "Marcando/Desmarcando Registros.";
const char* const kMsgAlteracaoSalva = "Alteração Salva Com Sucesso!";
const char* const kMsgErroGravar = "Erro ao Gravar o Registro!";
const char* const kMsgCombinacaoInexistente = "Código de fonte do TCE inexistente!";

namespace {

constexpr const char* kSelectVinculos =
    "SELECT A.VINGRUPO, A.VINCODIGO, A.VINGRUPO || ' ' || A.VINCODIGO AS CODIGO, A.VINCODIGONOME AS DESCRICAO, "
    "A.VINCODIGO_TCE2, A.VINCODIGO_TCE, A.TIPOREENVIO, A.ENVIADO_TCE "
    "FROM VINCODIGO A ORDER BY A.VINGRUPO, A.VINCODIGO";

// Only the relation columns go back, located by the key.
constexpr const char* kUpdateVinculo =
    "UPDATE VINCODIGO SET VINCODIGO_TCE2 = ?, VINCODIGO_TCE = ?, TIPOREENVIO = ?, ENVIADO_TCE = ? "
    "WHERE VINGRUPO = ? AND VINCODIGO = ?";

bool comeca(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool termina(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

using texto::aparar;

using texto::caracteres;

db::Value textoOuNulo(const std::string& s) { return s.empty() ? db::Value() : db::Value(s); }

} // namespace

RelatorioAjuda AjudaRelacionarFonte() {
    RelatorioAjuda r;
    r.titulo = "Relacionamento de Fonte Padrão TCE com Código de Aplicação";
    r.linhas = {
        "Esse formulário tem a finalidade de relacionar os Vínculos do KOVA com as Fontes de Recursos do TCE.",
        "",
        "< Regra: 5042 >",
        "O campo Ano Vínculo KOVA tem a finalidade de registrar o ano da inclusão do Código de Aplicação no KOVA.",
        "Esse campo é utilizado somente na remessa \"Abertura do Exercício\" exclusiva de 2013.",
        "O campo é necessário pois não se pode verificar o ano do vínculo pelo campo de data de inserção.",
        "O motivo é que falta do cadastro de vínculo que está somente no SIM AM 2012 para a base do exercício de 2013.",
    };
    r.importante =
        "IMPORTANTE: Os desdobros de fontes da entidade estão sendo informados no campo Vínculo Código do KOVA.";
    return r;
}

RelacionarFonte::RelacionarFonte(db::Connection& conexao, shell::MessagePort& mensagens,
                                 shell::ConsultaParametros* consulta)
    : conexao_(conexao), mensagens_(mensagens), consulta_(consulta) {}

void RelacionarFonte::Abrir() {
    cds_ = db::openDataset(conexao_, kSelectVinculos);
    cds_.first();
}

void RelacionarFonte::Filtrar(const FiltroVinculo& filtro) {
    if (cds_.state() != db::DatasetState::Browse) cds_.post();
    if (filtro.grupo.empty() && filtro.codigo.empty() && filtro.descricao.empty()) {
        cds_.clearFilter();
        return;
    }
    const std::string grupo = filtro.grupo;
    const std::string codigo = filtro.codigo;
    // "saude" finds "SAÚDE": accents and case do not matter.
    const std::string descricao = chaveBusca(filtro.descricao);
    cds_.setFilter([grupo, codigo, descricao](const db::RowRef& r) {
        return comeca(r["VINGRUPO"].asString(), grupo) && termina(r["VINCODIGO"].asString(), codigo) &&
               chaveBusca(r["DESCRICAO"].asString()).find(descricao) != std::string::npos;
    });
}

std::optional<DetalheFonte> RelacionarFonte::DetalheAtual() {
    if (!cds_.active() || cds_.isEmpty()) return std::nullopt;
    return carregarDetalhe(conexao_, cds_.field("VINCODIGO_TCE2").asString());
}

void RelacionarFonte::alterar(const char* campo, const db::Value& valor) {
    if (!cds_.active() || cds_.isEmpty()) return;
    const db::FieldDef& def = cds_.fieldDef(campo);
    if (valor.isText() && def.size > 0 && caracteres(valor.text()) > static_cast<std::size_t>(def.size))
        throw std::invalid_argument("O campo " + def.name + " aceita no máximo " + std::to_string(def.size) +
                                    " caracteres.");
    if (cds_.state() == db::DatasetState::Browse) cds_.edit();
    try {
        cds_.setField(campo, valor);
        cds_.post();
    } catch (...) {
        cds_.cancel();
        throw;
    }
}

void RelacionarFonte::RelacionarCombinacao(int codigo) { alterar("VINCODIGO_TCE2", db::Value(std::to_string(codigo))); }

bool RelacionarFonte::InformarCombinacao(const std::string& codigo) {
    const std::string t = aparar(codigo);
    if (t.empty()) {
        alterar("VINCODIGO_TCE2", db::Value());
        return true;
    }
    const auto d = carregarDetalhe(conexao_, t);
    if (!d) {
        mensagens_.showMessage(kMsgCombinacaoInexistente, shell::DialogType::Warning, "Aviso");
        return false;
    }
    alterar("VINCODIGO_TCE2", db::Value(std::to_string(d->codigo)));
    return true;
}

bool RelacionarFonte::InformarDesdobro(const std::string& valor) {
    if (!aparar(valor).empty()) {
        const auto d = DetalheAtual();
        if (d && !d->permiteDesdobrar()) {
            mensagens_.showMessage(kMsgSemDesdobramento, shell::DialogType::Warning, "Aviso");
            alterar("VINCODIGO_TCE", db::Value());
            return false;
        }
    }
    alterar("VINCODIGO_TCE", textoOuNulo(valor));
    return true;
}

void RelacionarFonte::InformarTipoReenvio(const std::string& valor) { alterar("TIPOREENVIO", textoOuNulo(valor)); }

void RelacionarFonte::AlternarEnviado() {
    if (!cds_.active() || cds_.isEmpty()) return;
    alterar("ENVIADO_TCE", db::Value(cds_.field("ENVIADO_TCE").asString() == "S" ? "N" : "S"));
}

bool RelacionarFonte::MarcarDesmarcarTodos(bool marcar, const shell::Aguarde& aguarde) {
    if (mensagens_.ask(kMsgMarcarTodos, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                       shell::Button::No, "IMPORTANTE") != shell::Button::Yes)
        return false;
    if (cds_.state() != db::DatasetState::Browse) cds_.post();
    // Bookmarks first: an order on ENVIADO_TCE would move the rows while they change.
    std::vector<db::Dataset::Bookmark> linhas;
    for (cds_.first(); !cds_.eof(); cds_.next()) linhas.push_back(cds_.bookmark());
    const auto aviso = [&](const char* op, long total) {
        if (aguarde) aguarde(op, "", total, kMsgMarcandoRegistros);
    };
    aviso("CRIAR", 0);
    aviso("TOTAL", static_cast<long>(linhas.size()));
    try {
        const db::Value valor(marcar ? "S" : "N");
        for (auto b : linhas) {
            if (cds_.gotoBookmark(b)) alterar("ENVIADO_TCE", valor);
            aviso("INC", 0);
        }
    } catch (...) {
        aviso("DESTRUIR", 0);
        throw;
    }
    aviso("DESTRUIR", 0);
    cds_.first();
    return true;
}

bool RelacionarFonte::Salvar() {
    try {
        if (cds_.state() != db::DatasetState::Browse) cds_.post();
        const auto mudancas = cds_.changes();
        if (!mudancas.empty()) {
            const int iGrupo = cds_.requireField("VINGRUPO");
            const int iCodigo = cds_.requireField("VINCODIGO");
            const int iTce2 = cds_.requireField("VINCODIGO_TCE2");
            const int iTce = cds_.requireField("VINCODIGO_TCE");
            const int iReenvio = cds_.requireField("TIPOREENVIO");
            const int iEnviado = cds_.requireField("ENVIADO_TCE");
            db::Transaction tr = conexao_.begin();
            db::Statement st = tr.prepare(kUpdateVinculo);
            for (const auto& m : mudancas) {
                if (m.status != db::RowStatus::Modified) continue; // rows are never inserted or deleted here
                const auto& v = m.values;
                const auto& chave = m.original.empty() ? m.values : m.original;
                const auto at = [](const std::vector<db::Value>& row, int i) {
                    return row[static_cast<std::size_t>(i)];
                };
                if (st.execute({at(v, iTce2), at(v, iTce), at(v, iReenvio), at(v, iEnviado), at(chave, iGrupo),
                                at(chave, iCodigo)}) == 0)
                    throw std::runtime_error("O vínculo " + at(chave, iGrupo).asString() + " " +
                                             at(chave, iCodigo).asString() +
                                             " não existe mais na base de dados: foi excluído por outro usuário.");
            }
            tr.commit();
        }
    } catch (const std::exception& e) {
        // The transaction went out of scope before this point, rolled back.
        if (consulta_) {
            try {
                shell::mostrar(shell::Tratar_Erro(e.what(), *consulta_), mensagens_);
            } catch (const std::exception&) {
                // The translation could not read its parameters; the generic box below still says it failed.
            }
        }
        mensagens_.showMessage(kMsgErroGravar, shell::DialogType::Error, "Erro");
        return false;
    }
    cds_.mergeChangeLog();
    mensagens_.showMessage(kMsgAlteracaoSalva, shell::DialogType::Information, "Aviso");
    return true;
}

void RelacionarFonte::Voltar() {
    if (!cds_.active()) return;
    if (cds_.state() != db::DatasetState::Browse) cds_.cancel();
    cds_.cancelUpdates();
    cds_.close();
}

} // namespace voral::registers
