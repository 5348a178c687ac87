#include "registers/FontesAssociadas.h"

#include "db/QueryDataset.h"
#include "registers/UDmFontePadraoAtualizar.h"
#include "shell/Funcoes.h"
#include "shell/Texto.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace voral::registers {

const char* const kMsgConfirmaAtualizarFontes = "Deseja realmente atualizar as fontes de recurso do SIM AM.";

namespace {

constexpr const char* kSelect =
    "SELECT A.CODIGO, A.FONTE, A.ORIGEM, O.NOME_ORIGEM, A.APLICACAO, P.NOME_APLICACAO, A.DESDOBRAMENTO, "
    "D.NOME_DESDOBRAMENTO, A.DETALHAMENTO, T.NOME_DETALHAMENTO, F.NOME_FONTE, F.PERM_DESDOBR, A.DESDOBRO, "
    "A.FONTE_STN "
    "FROM PR_ASSOCIAFONTES A "
    "INNER JOIN PR_ORIGEM O ON O.ORIGEM = A.ORIGEM "
    "INNER JOIN PR_APLICACAO P ON P.APLICACAO = A.APLICACAO "
    "INNER JOIN PR_DESDOBRAMENTO D ON D.DESDOBRAMENTO = A.DESDOBRAMENTO "
    "INNER JOIN PR_DETALHAMENTO T ON T.DETALHAMENTO = A.DETALHAMENTO "
    "INNER JOIN PR_FONTEPADRAO F ON F.FONTE = A.FONTE ";

constexpr const char* kOrdem = " ORDER BY A.FONTE, A.ORIGEM, A.APLICACAO, A.DESDOBRAMENTO, A.DETALHAMENTO";

std::string_view aparado(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

using texto::soDigitos;

// A code box's text: blank, or digits only.
std::string caixaCodigo(std::string_view texto, const char* nome) {
    std::string_view t = aparado(texto);
    if (!t.empty() && !soDigitos(t))
        throw std::invalid_argument(std::string("O campo ") + nome + " aceita somente números.");
    return std::string(t);
}

DetalheFonte detalheDaLinha(const db::Dataset& ds) {
    DetalheFonte d;
    d.codigo = static_cast<int>(ds.field("CODIGO").asInt());
    d.fonte = ds.field("FONTE").asString();
    d.nomeFonte = ds.field("NOME_FONTE").asString();
    d.origem = ds.field("ORIGEM").asString();
    d.nomeOrigem = ds.field("NOME_ORIGEM").asString();
    d.aplicacao = ds.field("APLICACAO").asString();
    d.nomeAplicacao = ds.field("NOME_APLICACAO").asString();
    d.desdobramento = ds.field("DESDOBRAMENTO").asString();
    d.nomeDesdobramento = ds.field("NOME_DESDOBRAMENTO").asString();
    d.detalhamento = ds.field("DETALHAMENTO").asString();
    d.nomeDetalhamento = ds.field("NOME_DETALHAMENTO").asString();
    d.permDesdobr = ds.field("PERM_DESDOBR").asString();
    return d;
}

} // namespace

std::optional<DetalheFonte> carregarDetalhe(db::Connection& conexao, std::string_view codigo) {
    std::string_view t = aparado(codigo);
    int n = 0;
    if (!soDigitos(t)) return std::nullopt;
    auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (erro != std::errc() || fim != t.data() + t.size()) return std::nullopt;
    db::Dataset ds = db::openDataset(conexao, std::string(kSelect) + "WHERE A.CODIGO = ?", {db::Value(n)});
    if (ds.isEmpty()) return std::nullopt;
    ds.first();
    return detalheDaLinha(ds);
}

std::string completarZeros(std::string_view texto, int digitos) {
    std::string_view t = aparado(texto);
    if (!soDigitos(t) || digitos <= 0) return std::string(texto);
    // Below 10^(digitos-1): fewer significant digits than the box's width.
    std::string_view sig = t;
    while (sig.size() > 1 && sig.front() == '0') sig.remove_prefix(1);
    if (sig.size() >= static_cast<std::size_t>(digitos) || t.size() >= static_cast<std::size_t>(digitos))
        return std::string(t);
    return std::string(static_cast<std::size_t>(digitos) - sig.size(), '0') + std::string(sig);
}

ConsultaSql montarConsultaFontes(const FiltroFontes& filtro) {
    std::vector<std::string> partes;
    ConsultaSql c;
    if (!filtro.descricao.empty()) {
        // A leading ";" makes the typed text a "contains" term of the search.
        shell::Filtro f = shell::PESQUISA("F.NOME_FONTE", ";" + filtro.descricao);
        partes.push_back(f.sql);
        for (auto& p : f.params) c.params.emplace_back(std::move(p));
    }
    const std::string codigo = caixaCodigo(filtro.codigo, "Código");
    if (!codigo.empty()) {
        if (codigo.size() > 9) throw std::invalid_argument("O campo Código aceita no máximo 9 dígitos.");
        partes.push_back(" A.CODIGO = ? ");
        c.params.emplace_back(std::stoi(codigo));
    }
    const std::string fonte = caixaCodigo(filtro.fonte, "Fonte");
    if (!fonte.empty()) {
        partes.push_back(" A.FONTE LIKE ? ");
        c.params.emplace_back(fonte + "%");
    }
    struct Caixa {
        const std::string* texto;
        const char* nome;
        const char* condicao;
    };
    const Caixa caixas[] = {
        {&filtro.origem, "Origem", " A.ORIGEM = ? "},
        {&filtro.aplicacao, "Aplicação", " A.APLICACAO = ? "},
        {&filtro.desdobramento, "Desdobramento", " A.DESDOBRAMENTO = ? "},
        {&filtro.detalhamento, "Detalhamento", " A.DETALHAMENTO = ? "},
    };
    for (const auto& cx : caixas) {
        const std::string v = caixaCodigo(*cx.texto, cx.nome);
        if (v.empty()) continue;
        partes.push_back(cx.condicao);
        c.params.emplace_back(v);
    }
    c.sql = kSelect;
    for (std::size_t i = 0; i < partes.size(); ++i) c.sql += (i == 0 ? "WHERE " : " AND ") + partes[i];
    c.sql += kOrdem;
    return c;
}

FontesAssociadas::FontesAssociadas(db::Connection& conexao, shell::MessagePort& mensagens,
                                   TDmFontePadraoAtualizar* atualizador)
    : conexao_(conexao), mensagens_(mensagens), atualizador_(atualizador) {}

void FontesAssociadas::Abrir() { Pesquisar({}); }

void FontesAssociadas::Pesquisar(const FiltroFontes& filtro) {
    ConsultaSql c = montarConsultaFontes(filtro);
    cds_ = db::openDataset(conexao_, c.sql, c.params);
    cds_.setIndexFields("FONTE");
    cds_.first();
}

std::optional<int> FontesAssociadas::CodigoAtual() const {
    if (!cds_.active() || cds_.isEmpty()) return std::nullopt;
    return static_cast<int>(cds_.field("CODIGO").asInt());
}

std::optional<DetalheFonte> FontesAssociadas::DetalheAtual() const {
    if (!cds_.active() || cds_.isEmpty()) return std::nullopt;
    return detalheDaLinha(cds_);
}

bool FontesAssociadas::AtualizarFontes() {
    if (!atualizador_) return false;
    if (mensagens_.ask(kMsgConfirmaAtualizarFontes, shell::DialogType::Confirmation,
                       {shell::Button::Yes, shell::Button::No}, shell::Button::No, "Aviso") != shell::Button::Yes)
        return false;
    const bool ok = atualizador_->ExecutarScripts();
    Abrir();
    return ok;
}

} // namespace voral::registers
