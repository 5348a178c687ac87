#include "envio/ControleEnvio.h"

#include "db/Encoding.h"
#include "db/QueryDataset.h"
#include "shell/Funcoes.h"
#include "shell/Texto.h"

#include <algorithm>
#include <cctype>

namespace voral::envio {

const char* const kMsgSalvo = "Alteração Salva Com Sucesso!";
const char* const kMsgMarcarTodos =
    "Você está prestes a modificar a condição de envio dos registros para o SIM AM\rDeseja realmente executar o "
    "procedimento?";
const char* const kMsgMarcando = "Marcando/Desmarcando Registros.";
const char* const kMsgDescartar =
    "Há alterações não confirmadas nesta aba.\rSe continuar, elas serão descartadas. Deseja descartá-las?";

namespace {

using C = Comparacao;

const char* const kFlag = "ENVIADO_TCE";

std::vector<Registro> montar() {
    std::vector<Registro> r;
    {
        Registro g;
        g.nome = "plano";
        g.aba = "Plano Contábil";
        g.filtro = "PLANO_FILTRO";
        g.tabela = "CONPLA_TCE";
        g.sql = "SELECT A.ENVIADO_TCE, A.BALCO, A.TITCO, A.D_C, A.TIPO, A.ESCRITURACAO, A.IDENTIFICADOR_SUP_FINAN "
                "FROM conpla_tce A ORDER BY A.BALCO";
        g.chave = {"BALCO"};
        g.escritas = {kFlag};
        g.colunas = {{kFlag, "Enviado?", 70},         {"BALCO", "Balco", 170},   {"TITCO", "Descrição da Conta", 520},
                     {"D_C", "Origem", 60},           {"TIPO", "Tipo", 50},      {"ESCRITURACAO", "Escrituração", 90},
                     {"IDENTIFICADOR_SUP_FINAN", "ISF", 50}};
        g.caixas[0] = {"EdDesc", "Descrição", "TITCO", C::Contem, true};
        g.caixas[1] = {"EdConta", "Código PCASP", "BALCO", C::Prefixo};
        g.campoDescricao = "TITCO";
        r.push_back(std::move(g));
    }
    {
        Registro g;
        g.nome = "receita";
        g.aba = "Plano de Receitas";
        g.filtro = "RECEITA_FILTRO";
        g.tabela = "RECTAB";
        g.sql = "SELECT A.ENVIADO_TCE, A.codre, A.CODRE_ORIGEM, A.nomre, A.tipo FROM RECTAB A WHERE A.VALIDO = 'S'";
        g.chave = {"CODRE"};
        g.escritas = {kFlag};
        g.colunas = {{kFlag, "Enviado?", 70},
                     {"CODRE", "Receita", 200},
                     {"NOMRE", "Descrição", 480},
                     {"CODRE_ORIGEM", "Receita Origem", 200},
                     {"TIPO", "Tipo", 50}};
        g.caixas[0] = {"EdNomre", "Descrição", "NOMRE", C::Contem, true};
        g.caixas[1] = {"EdRec", "Receita", "CODRE", C::Prefixo};
        g.campoDescricao = "NOMRE";
        r.push_back(std::move(g));
    }
    {
        Registro g;
        g.nome = "projativ";
        g.aba = "Projeto Atividade";
        g.filtro = "PROJATIV_FILTRO";
        g.tabela = "TABPROJATIV";
        g.sql = "SELECT A.enviado_tce, A.projativ, A.nome FROM tabprojativ A";
        g.chave = {"PROJATIV"};
        g.escritas = {kFlag};
        g.colunas = {{kFlag, "Enviado?", 70}, {"PROJATIV", "Projeto Atividade", 130}, {"NOME", "Descrição", 700}};
        g.caixas[0] = {"EdProjAtivNome", "Descrição", "NOME", C::Contem, true};
        g.caixas[1] = {"EdProjAtiv", "ProjAtiv", "PROJATIV", C::Prefixo};
        g.campoDescricao = "NOME";
        r.push_back(std::move(g));
    }
    {
        Registro g;
        g.nome = "despesa";
        g.aba = "Plano de Despesa";
        g.filtro = "DESPESA_FILTRO";
        g.tabela = "TABCATEC_SUB";
        g.sql = "SELECT A.* FROM tabcatec_sub A WHERE A.VALIDO = 'S'";
        g.chave = {"CATECSUB"};
        g.escritas = {kFlag};
        g.colunas = {{kFlag, "Enviado?", 70},
                     {"CATECSUB", "Categoria Econômica", 200},
                     {"TIPO_CAT", "Tipo", 50},
                     {"NOME", "Descrição", 640}};
        g.caixas[0] = {"EdDespNome", "Descrição", "NOME", C::Contem, true};
        g.caixas[1] = {"EdDesp", "Categoria", "CATECSUB", C::Categoria, false, "9.9.99.99.99;_", 12};
        g.campoDescricao = "NOME";
        r.push_back(std::move(g));
    }
    {
        Registro g;
        g.nome = "contacredor";
        g.aba = "Conta Corrente (Fornecedores)";
        g.filtro = "DESFOR_BANCO_FILTRO";
        g.tabela = "DESFOR_BANCO";
        g.sql = "SELECT A.ENVIADO_TCE, A.SEQ_ORDCRO, A.CONTA, A.UF, B.CODIF, A.AGENCIA, A.BANCO, "
                "CAST(SUBSTRING(A.codcidade FROM 3 FOR 5) AS VARCHAR(7)) AS IBGE, B.insmf AS CNPJCREDOR, "
                "CASE WHEN B.codtip = 1 THEN 'CNPJ' WHEN B.codtip = 2 THEN 'CPF' END AS TIPODOC, B.nome "
                "FROM DESFOR_BANCO A INNER JOIN desfor B ON B.codif = A.codif ORDER BY B.NOME";
        g.chave = {"CODIF", "BANCO", "AGENCIA", "CONTA"};
        g.escritas = {kFlag, "SEQ_ORDCRO"};
        // The supplier's columns come from another table and are neither written nor used to
        // find the row; the two written columns as read keep a concurrent change from being
        // overwritten.
        g.localizar = {"CODIF", "BANCO", "AGENCIA", "CONTA", kFlag, "SEQ_ORDCRO"};
        g.colunas = {{kFlag, "Enviado?", 70},         {"SEQ_ORDCRO", "Seq. TCE", 80},
                     {"BANCO", "Banco", 55},          {"AGENCIA", "Agência", 70},
                     {"CONTA", "Conta", 110},         {"CODIF", "Cód. Fornec.", 90},
                     {"TIPODOC", "Tipo Doc.", 70},    {"CNPJCREDOR", "CPF/CNPJ", 150},
                     {"NOME", "Nome Fornecedor", 250}, {"UF", "UF", 40},
                     {"IBGE", "IBGE", 70}};
        g.caixas[0] = {"EdNomeFornec", "Nome Fornecedor", "NOME", C::Contem, true};
        g.caixas[1] = {"EdCodif", "Cód. Fornec.", "CODIF", C::Numero};
        g.ordenavel = true;
        g.campoDescricao = "NOME";
        r.push_back(std::move(g));
    }
    {
        Registro g;
        g.nome = "contabancaria";
        g.aba = "Conta Corrente";
        g.filtro = "DESCON_FILTRO";
        g.tabela = "DESCON";
        // Accounts still open in the exercise, without the cash accounts.
        g.sql = "SELECT A.* FROM DESCON A WHERE COALESCE(A.BALCO, '') NOT LIKE '3111%' AND COALESCE(A.BALCO, '') NOT LIKE "
                "'3114%' AND (A.DATA_ENCERRA IS NULL OR A.DATA_ENCERRA >= '01.01.'||(SELECT CADCLI.MEXER FROM CADCLI))";
        g.chave = {"CONTA"};
        g.escritas = {kFlag};
        g.colunas = {{kFlag, "Enviado?", 70},        {"EMPRESA", "Empresa", 65},
                     {"BANCO", "Banco", 55},         {"AGENCIA", "Agência", 70},
                     {"CONTA", "Conta Red.", 95},    {"CONTAC", "Conta Compl.", 130},
                     {"RECUR", "Descrição", 200},    {"DTLAN", "Data Abertura", 150},
                     {"TIPO", "Tipo", 45},           {"VINGRUPO", "Vínculo Gr.", 85},
                     {"VINCODIGO", "Vínculo Cód.", 90}, {"BALCO_TCE", "Conta Contábil", 0, false},
                     {"BALCO", "Balco", 0, false}};
        g.caixas[0] = {"EdContaCDescon", "Conta Compl.", "CONTAC", C::Contem, true};
        g.caixas[1] = {"EdContaDescon", "Conta Red.", "CONTA", C::Igual};
        g.ordenavel = true;
        g.campoEntidade = "EMPRESA";
        g.campoDescricao = "RECUR";
        r.push_back(std::move(g));
    }
    return r;
}

std::string aparado(const db::Value& v) { return v.isNull() ? std::string() : texto::aparar(v.asString()); }

std::string chave(std::string_view t) { return db::upperLatin(shell::TIRA_ACENTO(t)); }

std::string juntar(const std::vector<std::string>& partes, const std::string& sep) {
    std::string r;
    for (std::size_t i = 0; i < partes.size(); ++i) r += (i ? sep : "") + partes[i];
    return r;
}

bool temDigito(std::string_view t) {
    return std::any_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The category box: every blank is any one character, the rest literal, then anything.
bool casaCategoria(const std::string& valor, const std::string& molde) {
    if (valor.size() < molde.size()) return false;
    for (std::size_t i = 0; i < molde.size(); ++i)
        if (molde[i] != ' ' && molde[i] != valor[i]) return false;
    return true;
}

} // namespace

const std::vector<Registro>& registros() {
    static const std::vector<Registro> r = montar();
    return r;
}

const Registro* registroPorNome(std::string_view nome) {
    const std::string n = texto::maiusculas(texto::aparar(nome));
    for (const auto& r : registros())
        if (texto::maiusculas(r.nome) == n) return &r;
    return nullptr;
}

bool enviado(const db::Value& v) { return aparado(v) == "S"; }

bool passa(Comparacao c, std::string_view valor, std::string_view texto) {
    if (texto::vazio(texto)) return true;
    switch (c) {
    case C::Contem: return chave(valor).find(chave(texto)) != std::string::npos;
    case C::Prefixo: {
        const std::string v = chave(valor), t = chave(texto);
        return v.compare(0, t.size(), t) == 0;
    }
    case C::Igual: return chave(texto::aparar(valor)) == chave(texto::aparar(texto));
    case C::Numero: {
        const auto n = texto::inteiro(texto);
        const auto v = texto::inteiro(valor);
        return n && v && *n == *v;
    }
    case C::Categoria:
        // DEVOLVECOMTRACO turns the blanks of the mask into single-character wildcards.
        if (!temDigito(texto)) return true;
        return casaCategoria(chave(valor), chave(texto));
    }
    return false;
}

// ---- TabelaEnvio ----

TabelaEnvio::TabelaEnvio(db::Connection& conexao, const Registro& registro) : con_(conexao), reg_(registro) {}

void TabelaEnvio::Abrir() {
    std::vector<db::SortField> ordem = cds_.active() ? cds_.order() : std::vector<db::SortField>{};
    db::Dataset novo = db::openDataset(con_, reg_.sql);
    cds_ = std::move(novo);
    if (!ordem.empty()) cds_.sort(std::move(ordem));
    aplicarFiltro();
}

bool TabelaEnvio::Pendente() const {
    if (!cds_.active()) return false;
    if (cds_.state() == db::DatasetState::Edit || cds_.state() == db::DatasetState::Insert) return true;
    for (const auto& m : cds_.changes()) {
        if (m.status != db::RowStatus::Modified) return true;
        for (const auto& e : reg_.escritas) {
            const auto i = static_cast<std::size_t>(cds_.requireField(e));
            if (!(m.values[i] == m.original[i])) return true;
        }
    }
    return false;
}

void TabelaEnvio::Alternar() {
    if (!cds_.active() || cds_.isEmpty()) return;
    const bool era = enviado(cds_.field(kFlag));
    cds_.edit();
    cds_.setField(kFlag, era ? "N" : "S");
    cds_.post();
}

int TabelaEnvio::MarcarTodos(bool marcar, const shell::Aguarde& aguarde) {
    if (!cds_.active() || cds_.isEmpty()) return 0;
    if (cds_.state() != db::DatasetState::Browse) cds_.post();
    const int total = cds_.recordCount();
    const db::Dataset::Bookmark onde = cds_.bookmark();
    if (aguarde) {
        aguarde("CRIAR", kMsgMarcando, 0, "Aguarde!");
        aguarde("TOTAL", "", total, "");
    }
    const char* valor = marcar ? "S" : "N";
    const int campo = cds_.requireField(kFlag);
    try {
        for (cds_.first(); !cds_.eof(); cds_.next()) {
            if (aparado(cds_.value(campo)) != valor) {
                cds_.edit();
                cds_.setValue(campo, valor);
                cds_.post();
            }
            if (aguarde) aguarde("INC", "", 0, "");
        }
    } catch (...) {
        if (aguarde) aguarde("DESTRUIR", "", 0, "");
        throw;
    }
    if (aguarde) aguarde("DESTRUIR", "", 0, "");
    cds_.gotoBookmark(onde);
    return total;
}

void TabelaEnvio::DefinirSeq(const std::string& texto) {
    if (!cds_.active() || cds_.isEmpty()) return;
    const int campo = cds_.fieldIndex("SEQ_ORDCRO");
    if (campo < 0 || std::find(reg_.escritas.begin(), reg_.escritas.end(), "SEQ_ORDCRO") == reg_.escritas.end())
        throw ValorInvalido("Esta coluna não pode ser alterada.");
    db::Value novo;
    if (!texto::vazio(texto)) {
        const auto n = texto::inteiro(texto);
        if (!n || *n <= 0 || *n > 2147483647)
            throw ValorInvalido("\"Seq. TCE\" deve ser um número inteiro positivo: \"" + texto::aparar(texto) +
                                "\" não foi aceito.");
        novo = static_cast<std::int64_t>(*n);
    }
    cds_.edit();
    cds_.setValue(campo, novo);
    cds_.post();
}

void TabelaEnvio::Filtrar(const std::string& caixa1, const std::string& caixa2) {
    textos_[0] = caixa1;
    textos_[1] = caixa2;
    aplicarFiltro();
}

void TabelaEnvio::FiltrarEntidade(std::optional<int> empresa) {
    empresa_ = reg_.campoEntidade.empty() ? std::nullopt : empresa;
    aplicarFiltro();
}

void TabelaEnvio::aplicarFiltro() {
    if (!cds_.active()) return;
    struct Condicao {
        int campo;
        Comparacao comparacao;
        std::string texto;
    };
    std::vector<Condicao> conds;
    for (int i = 0; i < 2; ++i) {
        const auto& cx = reg_.caixas[i];
        const std::string& t = textos_[i];
        if (texto::vazio(t)) continue;
        if (cx.comparacao == C::Categoria && !temDigito(t)) continue;
        conds.push_back({cds_.requireField(cx.campo), cx.comparacao, t});
    }
    const int campoEntidade = empresa_ ? cds_.requireField(reg_.campoEntidade) : -1;
    const std::optional<int> empresa = empresa_;
    if (conds.empty() && !empresa) {
        cds_.clearFilter();
        return;
    }
    cds_.setFilter([conds, campoEntidade, empresa](const db::RowRef& r) {
        if (empresa) {
            const db::Value& v = r.at(campoEntidade);
            if (v.isNull() || !v.isNumeric() || v.asInt() != *empresa) return false;
        }
        for (const auto& c : conds)
            if (!passa(c.comparacao, aparado(r.at(c.campo)), c.texto)) return false;
        return true;
    });
}

std::string TabelaEnvio::chaveDe(const std::vector<db::Value>& valores) const {
    std::vector<std::string> partes;
    for (const auto& c : reg_.chave) partes.push_back(aparado(valores.at(static_cast<std::size_t>(cds_.requireField(c)))));
    return juntar(partes, ":");
}

std::string TabelaEnvio::ChaveAtual() const {
    if (!cds_.active() || cds_.isEmpty()) return {};
    return chaveDe(cds_.currentValues());
}

bool TabelaEnvio::IrParaChave(const std::string& procurada) {
    if (!cds_.active()) return false;
    const std::string alvo = texto::aparar(procurada);
    for (cds_.first(); !cds_.eof(); cds_.next())
        if (chaveDe(cds_.currentValues()) == alvo) return true;
    return false;
}

std::string TabelaEnvio::DescreverLinha(const std::vector<db::Value>& valores) const {
    std::vector<std::string> partes;
    for (const auto& c : reg_.chave) {
        std::string titulo = c;
        for (const auto& col : reg_.colunas)
            if (col.campo == c) titulo = col.titulo;
        partes.push_back(titulo + " " + aparado(valores.at(static_cast<std::size_t>(cds_.requireField(c)))));
    }
    return "\"" + reg_.aba + "\" (" + juntar(partes, ", ") + ")";
}

int TabelaEnvio::Gravar(const shell::Aguarde& aguarde) {
    if (!cds_.active()) return 0;
    if (cds_.state() != db::DatasetState::Browse) cds_.post();

    std::vector<int> escritas, localizar;
    for (const auto& e : reg_.escritas) escritas.push_back(cds_.requireField(e));
    if (reg_.localizar.empty()) {
        for (int i = 0; i < cds_.fieldCount(); ++i)
            if (cds_.fields()[static_cast<std::size_t>(i)].type != db::FieldType::BlobText) localizar.push_back(i);
    } else {
        for (const auto& l : reg_.localizar) localizar.push_back(cds_.requireField(l));
    }
    std::vector<std::string> sets, onde;
    for (int i : escritas) sets.push_back(cds_.fields()[static_cast<std::size_t>(i)].name + " = ?");
    for (int i : localizar) {
        const std::string& nome = cds_.fields()[static_cast<std::size_t>(i)].name;
        const bool eChave = std::find(reg_.chave.begin(), reg_.chave.end(), nome) != reg_.chave.end();
        onde.push_back(nome + (eChave ? " = ?" : " IS NOT DISTINCT FROM ?"));
    }
    const std::string sql = "UPDATE " + reg_.tabela + " SET " + juntar(sets, ", ") + " WHERE " + juntar(onde, " AND ");

    const std::string nada = "Nenhuma alteração foi gravada: ";
    int gravadas = 0;
    const std::vector<db::Change> mudancas = cds_.changes();
    struct Espera {
        const shell::Aguarde& a;
        ~Espera() {
            if (a) a("DESTRUIR", "", 0, "");
        }
    } espera{aguarde};
    if (aguarde) {
        aguarde("CRIAR", "Gravando as alterações.", 0, "Aguarde!");
        aguarde("TOTAL", "", static_cast<long>(mudancas.size()), "");
    }
    try {
        db::TransactionOptions o;
        // A row held by another workstation's open transaction fails the save instead of
        // freezing the window.
        o.lockTimeoutSeconds = 10;
        db::Transaction tr = con_.begin(o);
        db::Statement st = tr.prepare(sql);
        for (const auto& m : mudancas) {
            if (aguarde) aguarde("INC", "", 0, "");
            if (m.status != db::RowStatus::Modified) continue;
            std::vector<db::Value> p;
            bool mudou = false;
            for (int i : escritas) {
                const auto k = static_cast<std::size_t>(i);
                p.push_back(m.values[k]);
                mudou = mudou || !(m.values[k] == m.original[k]);
            }
            if (!mudou) continue; // toggled back to what was read
            for (int i : localizar) p.push_back(m.original[static_cast<std::size_t>(i)]);
            std::int64_t n = 0;
            try {
                n = st.execute(p);
            } catch (const std::exception& e) {
                throw GravacaoRecusada(nada + "o banco de dados recusou a alteração do registro " +
                                           DescreverLinha(m.original) + ".\r" + e.what(),
                                       std::current_exception());
            }
            if (n == 0)
                throw GravacaoRecusada(nada + "o registro " + DescreverLinha(m.original) +
                                       " foi alterado ou excluído por outro usuário depois de lido.");
            ++gravadas;
        }
        tr.commit();
    } catch (const GravacaoRecusada&) {
        throw;
    } catch (const std::exception& e) {
        throw GravacaoRecusada(nada + "a gravação falhou.\r" + e.what(), std::current_exception());
    }
    cds_.mergeChangeLog();
    return gravadas;
}

} // namespace voral::envio
