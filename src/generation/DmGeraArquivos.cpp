#include "generation/DmGeraArquivos.h"

#include "db/Encoding.h"
#include "db/Errors.h"
#include "generation/Gerador.h"
#include "generation/RegrasExecucao.h"
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/Ret.h"
#include "shell/Texto.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace voral::generation {

std::string legendaStatus(int status) {
    switch (status) {
    case STATUS_GERADO: return "Gerado com Sucesso";
    case STATUS_COM_ERRO: return "Arquivo com Erro(s)";
    case STATUS_PREENCHENDO: return "Preenchendo Arquivo";
    case STATUS_SEM_REGISTROS: return "Arquivo sem Registros";
    case STATUS_NAO_GERADO: return "Não Gerado";
    default: return "";
    }
}

namespace {

bool mesmoNome(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::vector<db::FieldDef> camposResultado() {
    return {{"STATUS", db::FieldType::Int32},   {"ARQUIVO", db::FieldType::String, 30},
            {"TIPO", db::FieldType::String, 30}, {"LINHAS", db::FieldType::Int32},
            {"DATA", db::FieldType::Date},       {"TAMANHO", db::FieldType::String, 10}};
}

std::string nomeDoCampo(std::size_t i, const std::string& coluna) {
    return "Campo " + std::to_string(i + 1) + (coluna.empty() ? "" : " (" + coluna + ")");
}

} // namespace

// ---- Registro ----

const db::Value* Registro::definido(std::string_view nome) const {
    for (std::size_t i = 0; i < extras_->n; ++i)
        if (mesmoNome(extras_->itens[i].first, nome)) return &extras_->itens[i].second;
    return nullptr;
}

const db::Value& Registro::coluna(std::string_view nome) const {
    if (!posicoes_) return cursor_->get(nome);
    for (const auto& [n, i] : *posicoes_)
        if (n == nome) return i >= 0 ? (*cursor_)[static_cast<std::size_t>(i)] : cursor_->get(nome);
    const int i = cursor_->indexOf(nome);
    posicoes_->emplace_back(std::string(nome), i);
    return i >= 0 ? (*cursor_)[static_cast<std::size_t>(i)] : cursor_->get(nome);
}

const db::Value& Registro::operator[](std::string_view nome) const {
    if (extras_->n > 0)
        if (const db::Value* v = definido(nome)) return *v;
    return coluna(nome);
}

bool Registro::tem(std::string_view nome) const { return definido(nome) != nullptr || cursor_->has(nome); }

void Registro::definir(const std::string& nome, db::Value v) {
    auto& itens = extras_->itens;
    for (std::size_t i = 0; i < extras_->n; ++i)
        if (mesmoNome(itens[i].first, nome)) {
            itens[i].second = std::move(v);
            return;
        }
    if (extras_->n < itens.size()) {
        itens[extras_->n].first.assign(nome);
        itens[extras_->n].second = std::move(v);
    } else {
        itens.emplace_back(nome, std::move(v));
    }
    ++extras_->n;
}

// ---- ContextoArquivo ----

ContextoArquivo::ContextoArquivo(TDmGerar& motor, const Gerador& gerador)
    : p(motor.Parametros()), motor_(motor), g_(gerador) {}

ContextoArquivo::~ContextoArquivo() = default;

db::Transaction& ContextoArquivo::tr() { return motor_.Transacao(); }

int ContextoArquivo::linha() const { return motor_.SEQ; }

void ContextoArquivo::erro(const std::string& descricao, int linha, const std::string& resolver) {
    motor_.Log(g_.arquivo, descricao, linha, resolver);
    erro_ = true;
}

void ContextoArquivo::erroDoArquivo(const std::string& descricao, const std::string& resolver) {
    motor_.Log(g_.arquivo, descricao, 0, resolver);
    erro_ = true;
    erroSemLinhas_ = true;
}

void ContextoArquivo::nota(const std::string& descricao, int linha, const std::string& resolver) {
    motor_.Log(g_.arquivo, descricao, linha, resolver);
}

db::Statement& ContextoArquivo::comando(const std::string& sql) {
    auto it = comandos_.find(sql);
    if (it == comandos_.end()) it = comandos_.emplace(sql, tr().prepare(sql)).first;
    return it->second;
}

db::Dataset& ContextoArquivo::dados(const std::string& nome, const std::function<db::Dataset(TDmGerar&)>& abrir) {
    return motor_.Dados(nome, abrir);
}

bool ContextoArquivo::aplicar(const RegraRegistro& regra, const Registro& r) {
    return motor_.Regras().aplicar(r, regra);
}

validation::RegrasTMSG& ContextoArquivo::regras() { return motor_.Regras().Regras(); }

int ContextoArquivo::laco(const Consulta& consulta) {
    const int n = motor_.laco(*this, consulta.sql, consulta.params);
    registros_ += n;
    return n;
}

void ContextoArquivo::escreverLinha(const std::vector<std::string>& campos) {
    motor_.EscreverLinha(campos);
    ++registros_;
    motor_._Next();
}

void ContextoArquivo::marcar(const MarcaEnviado& m, const db::Value& chave) {
    comando("UPDATE " + m.tabela + " SET " + m.coluna + " = 'S' WHERE " + m.chave + " = ?").execute({chave});
    motor_.anotarMarca({m.tabela, m.chave, m.coluna, chave.asString()});
}

// ---- TDmGerar ----

TDmGerar::TDmGerar(shell::TDM& dm, PortaLogErros& log) : dm_(dm), log_(log) {
    CdsArquivos.createDataset(camposResultado());
    CdsGerarArquivos.createDataset({{"Arquivo", db::FieldType::String, 50}, {"Gerar", db::FieldType::String, 1}});
    CdsGerarArquivos.setIndexFields("Arquivo");
}

TDmGerar::~TDmGerar() = default;

const std::vector<std::pair<std::string, std::string>>& TDmGerar::AcopladosSemCaixa() {
    // These three files have no box; they go with the file run just before them in their
    // module, as the users have always had them.
    static const std::vector<std::pair<std::string, std::string>> m = {
        {"InexistenciaOrgaoOficial", "BaixaOrgaoOficial"},
        {"DescarteLicitacao", "SituacaoLicitacao"},
        {"AcaoXAcao2012", "PrevisaoInicialDespesa"},
    };
    return m;
}

void TDmGerar::aguarde(const std::string& op, const std::string& msg, long total, const std::string& msg2) {
    if (Aguarde) Aguarde(op, msg, total, msg2);
}

void TDmGerar::processar() {
    if (ProcessarMensagens) ProcessarMensagens();
}

void TDmGerar::IniciarExecucao(const ParametrosGeracao& p, const std::string& pasta, const std::string& caminhoZip) {
    p_ = p;
    escrita_.reset();
    escrita_ = std::make_unique<EscritaArquivos>(pasta, caminhoZip);
    CdsArquivos.createDataset(camposResultado());
    ListaArquivos.clear();
    escritos_.clear();
    marcas_.clear();
    regras_.reset();
    dados_.clear();
    objetos_.clear();
    erros_ = 0;
    PararProgresso = false;
    if (tr_ && tr_->isActive()) tr_->rollback();
    tr_ = std::make_unique<db::Transaction>(dm_.Conexao().begin());
}

db::Transaction& TDmGerar::Transacao() {
    if (!tr_ || !tr_->isActive()) throw std::logic_error("A geração não foi iniciada");
    return *tr_;
}

bool TDmGerar::EmExecucao() const { return tr_ && tr_->isActive(); }

std::vector<std::string> TDmGerar::ConcluirZip() {
    if (!escrita_) throw std::logic_error("A geração não foi iniciada");
    return escrita_->concluirZip();
}

void TDmGerar::ConcluirExecucao(bool confirmar) {
    // The writing thread ends first: nothing is left half way on disk behind the decision.
    escrita_.reset();
    regras_.reset();
    dados_.clear();
    objetos_.clear();
    if (!tr_ || !tr_->isActive()) return;
    if (confirmar) tr_->commit();
    else tr_->rollback();
    tr_.reset();
}

RegrasExecucao& TDmGerar::Regras() {
    if (!regras_) regras_ = std::make_unique<RegrasExecucao>(*this);
    return *regras_;
}

db::Dataset& TDmGerar::Dados(const std::string& nome, const std::function<db::Dataset(TDmGerar&)>& abrir) {
    auto it = dados_.find(nome);
    if (it == dados_.end()) it = dados_.emplace(nome, abrir(*this)).first;
    return it->second;
}

void TDmGerar::DefinirSelecao(const std::vector<std::string>& selecionados) {
    CdsGerarArquivos.createDataset({{"Arquivo", db::FieldType::String, 50}, {"Gerar", db::FieldType::String, 1}});
    CdsGerarArquivos.setIndexFields("Arquivo");
    auto esta = [&](const std::string& a) { return std::find(selecionados.begin(), selecionados.end(), a) != selecionados.end(); };
    for (const auto& m : catalogo())
        for (const auto& a : m.arquivos)
            if (a.temCaixa()) CdsGerarArquivos.appendRecord({a.arquivo, esta(a.arquivo) ? "S" : "N"});
    for (const auto& c : caixasSemArquivo()) CdsGerarArquivos.appendRecord({c.arquivo, esta(c.arquivo) ? "S" : "N"});
}

bool TDmGerar::selecionado(const std::string& arquivo) const {
    auto& sel = const_cast<db::Dataset&>(CdsGerarArquivos);
    std::string nome = arquivo;
    if (!sel.findKey({nome}))
        for (const auto& [semCaixa, dono] : AcopladosSemCaixa())
            if (semCaixa == arquivo) nome = dono;
    if (!sel.findKey({nome})) return false;
    return sel.field("Gerar").asString() != "N";
}

bool TDmGerar::Cria_Arquivo(const std::string& Arqu, const std::string& tipoarq) {
    if (!escrita_) throw std::logic_error("A geração não foi iniciada");
    const bool gerar = selecionado(Arqu);
    const std::string ARQ = Arqu + ".txt";
    CdsArquivos.append();
    CdsArquivos.setField("ARQUIVO", ARQ);
    CdsArquivos.setField("TIPO", tipoarq);
    ListaArquivos.push_back(escrita_->pasta() + ARQ);
    if (!gerar) {
        CdsArquivos.setField("STATUS", STATUS_NAO_GERADO);
        CdsArquivos.post();
        return false;
    }
    CdsArquivos.setField("STATUS", STATUS_PREENCHENDO);
    CdsArquivos.post();
    escrita_->abrir(ARQ);
    arquivoAtual_ = Arqu;
    return true;
}

void TDmGerar::Fechar_Arquivo(bool error, bool recCount, bool erroSemLinhas) {
    if (!escrita_ || !escrita_->aberto()) return;
    const ArquivoEscrito e = escrita_->fechar();
    CdsArquivos.last();
    CdsArquivos.edit();
    CdsArquivos.setField("LINHAS", e.linhas);
    CdsArquivos.setField("DATA", db::Date::today());
    // Kilobytes rounded to the nearest, halves to the even neighbour.
    std::uintmax_t kb = e.bytes / 1024, resto = e.bytes % 1024;
    if (resto > 512 || (resto == 512 && kb % 2 == 1)) ++kb;
    CdsArquivos.setField("TAMANHO", std::to_string(kb) + " Kb");
    int status = STATUS_GERADO;
    if (error) {
        status = STATUS_COM_ERRO;
        ++erros_;
    }
    if (!recCount && !(error && erroSemLinhas)) status = STATUS_SEM_REGISTROS;
    if (PararProgresso) status = STATUS_PARADO;
    CdsArquivos.setField("STATUS", status);
    CdsArquivos.post();
    if (!PararProgresso) escritos_.push_back(e);
}

void TDmGerar::EscreverLinha(const std::vector<std::string>& campos) {
    linhaBytes_.clear();
    for (const auto& c : campos) {
        linhaBytes_ += c;
        linhaBytes_ += '|';
    }
    const std::size_t perdidos = escrita_->linhaUtf8(linhaBytes_);
    if (perdidos)
        // Written as "?" like the Windows conversion; noted so the user can find it, without
        // failing the file.
        Log(arquivoAtual_,
            "A linha tem " + std::to_string(perdidos) +
                " caractere(s) que o padrão Windows-1252 do arquivo não representa; foram gravados como \"?\".",
            SEQ, "Corrija o texto no cadastro de origem, trocando os caracteres especiais por equivalentes comuns.");
}

void TDmGerar::_Next() {
    ++SEQ;
    processar();
    aguarde("INC", "", 0, "");
}

std::string TDmGerar::Ret(std::string_view tipo, const db::Value& valor, int tamanho) { return shell::Ret(tipo, valor, tamanho); }

void TDmGerar::SQL_MEMO(const std::string& t, const std::string& NomeArq) {
    if (!Memo) return;
    Memo(" ");
    Memo("--############ (" + NomeArq + ") ############");
    Memo(" ");
    Memo(t);
    Memo(" ");
}

void TDmGerar::Log(const std::string& arquivo, const std::string& descricao, int linha, const std::string& resolver) {
    if (PararProgresso) return;
    processar();
    log_.registrar(arquivo, descricao, linha, resolver);
    processar();
}

int TDmGerar::quantaslin(const std::string& nomeDoArquivo) {
    std::ifstream in(nomeDoArquivo, std::ios::binary);
    if (!in) return 0;
    int n = 0;
    std::string linha, primeira;
    while (std::getline(in, linha)) {
        if (n == 0) primeira = linha;
        ++n;
    }
    if (!primeira.empty() && primeira.back() == '\r') primeira.pop_back();
    if (n == 1 && primeira.empty()) return 0;
    return n;
}

int TDmGerar::QUANTOS_NIVEIS(const std::string& x) { return static_cast<int>(std::count(x.begin(), x.end(), '.')) + 1; }

// The record loop: one line per row of the query, each field formatted by its kind, the
// file's look-ups, rules and marks around it. Fields find their columns once per query.
int TDmGerar::laco(ContextoArquivo& c, const std::string& sql, const std::vector<db::Value>& params) {
    const Gerador& g = c.gerador();
    db::Cursor cur = Transacao().query(sql, params);
    aguarde("TOTAL", "", 0, "");
    SQL_MEMO(sql, g.arquivo);
    std::vector<int> colunas(g.campos.size(), -1);
    for (std::size_t i = 0; i < g.campos.size(); ++i)
        if (!g.campos[i].valor && !g.campos[i].coluna.empty()) colunas[i] = cur.indexOf(g.campos[i].coluna);
    int registros = 0;
    Registro::Posicoes posicoes;
    Registro::Definidos definidos;
    while (cur.next()) {
        if (PararProgresso) break;
        Registro reg(cur, &posicoes, &definidos);
        reg.linha = SEQ;
        if (g.preparar) g.preparar(c, reg);
        linhaBytes_.clear();
        for (std::size_t i = 0; i < g.campos.size(); ++i) {
            const Campo& f = g.campos[i];
            const std::size_t inicio = linhaBytes_.size();
            bool saneado = false;
            try {
                db::Value calculado;
                const db::Value* v = nullptr;
                if (f.fatiaTamanho > 0) {
                    const db::Value& col = colunas[i] >= 0 && !reg.temDefinidos() ? cur[static_cast<std::size_t>(colunas[i])]
                                                                                  : reg[f.coluna];
                    std::string texto;
                    std::string_view t;
                    if (col.isText()) {
                        t = col.text();
                    } else {
                        texto = col.asString();
                        t = texto;
                    }
                    const auto de = static_cast<std::size_t>(f.fatiaInicio - 1);
                    const std::string_view parte =
                        de < t.size() ? t.substr(de, static_cast<std::size_t>(f.fatiaTamanho)) : std::string_view();
                    shell::RetTexto(linhaBytes_, f.tipo, parte, f.tamanho, &saneado);
                } else if (f.valor) {
                    calculado = f.valor(p_, reg);
                    v = &calculado;
                } else if (reg.temDefinidos() && (v = reg.definido(f.coluna)) != nullptr) {
                } else if (colunas[i] >= 0) {
                    v = &cur[static_cast<std::size_t>(colunas[i])];
                } else {
                    v = &reg[f.coluna];
                }
                if (v) shell::Ret(linhaBytes_, f.tipo, *v, f.tamanho, &saneado);
            } catch (const db::ConversionError& e) {
                // A value the field cannot hold fails this file, not the whole remittance.
                linhaBytes_.resize(inicio);
                c.erro(nomeDoCampo(i, f.coluna) + " com valor inválido: " + e.what(), SEQ,
                       "Verifique o registro de origem desta linha no sistema contábil.");
            }
            if (saneado)
                // A "|" or a line break would split the record: it went out as a blank.
                c.nota(nomeDoCampo(i, f.coluna) +
                           " tinha \"|\" ou quebra de linha no texto; foi gravado com espaço no lugar.",
                       SEQ, "Corrija o texto no cadastro de origem desta linha.");
            linhaBytes_ += '|';
        }
        if (g.semBarraFinal && !linhaBytes_.empty()) linhaBytes_.pop_back();
        if (g.regra && c.aplicar(g.regra, reg)) c.marcarErro();
        if (g.regras && g.regras(c, reg)) c.marcarErro();
        if (g.marca) c.marcar(*g.marca, reg[g.marca->campo]);
        const std::size_t perdidos = escrita_->linhaUtf8(linhaBytes_);
        if (perdidos)
            Log(arquivoAtual_,
                "A linha tem " + std::to_string(perdidos) +
                    " caractere(s) que o padrão Windows-1252 do arquivo não representa; foram gravados como \"?\".",
                SEQ, "Corrija o texto no cadastro de origem, trocando os caracteres especiais por equivalentes comuns.");
        ++registros;
        _Next();
    }
    return registros;
}

void TDmGerar::Executar(const Gerador& g, const std::string& rotuloModulo) {
    if (g.gerarSe && !g.gerarSe(p_)) return;
    SEQ = 1;
    if (!Cria_Arquivo(g.arquivo, rotuloModulo)) return;
    aguarde("CRIAR", rotuloModulo, 0, g.titulo);
    ContextoArquivo c(*this, g);
    try {
        if (g.vazio) {
            // nothing to write
        } else if (g.corpo) {
            g.corpo(c);
        } else if (g.consulta) {
            c.laco(g.consulta(p_));
        }
        if (g.numeracao && c.registros() == 0 && !PararProgresso) {
            const Consulta fonte = g.numeracao->fonte(p_);
            if (!Transacao().queryRow(fonte.sql, fonte.params).empty())
                c.erroDoArquivo("Atualização de código sequencial para o arquivo não foi realizada: o mês tem "
                                "movimentos, mas nenhum foi numerado.",
                                "MÓDULO VORAL - ATUALIZAR SEQUÊNCIAS (ORDEM CRONOLÓGICA): execute a família \"" +
                                    g.numeracao->familia + "\" do mês antes de gerar.");
        }
    } catch (...) {
        // The run ends with the error; what was written is discarded with the run's folder.
        aguarde("DESTRUIR", "", 0, "");
        throw;
    }
    aguarde("DESTRUIR", "", 0, "");
    processar();
    // A stop closes the file as stopped, and the run counts as failed.
    Fechar_Arquivo(c.comErro() || PararProgresso, c.registros() > 0, c.erroSemLinhas());
}

void TDmGerar::GERA_MODULO(const ModuloCatalogo& modulo) {
    processar(); // a cancel clicked between modules lands here
    log_.limpar();
    const auto& todos = geradores();
    for (const auto& a : modulo.arquivos) {
        if (PararProgresso) return; // the log is not saved after a stop
        if (a.semProducao) continue;
        auto it = todos.find(a.arquivo);
        if (it == todos.end()) continue; // not written yet in this version: no row, nothing pretended
        Executar(it->second, modulo.rotulo);
    }
    log_.salvar(modulo.codigoLog);
}

void TDmGerar::GerarTodosModulos() {
    for (const auto& m : catalogo()) GERA_MODULO(m);
}

std::vector<std::string> TDmGerar::ArquivosSemGerador() {
    std::vector<std::string> r;
    const auto& todos = geradores();
    for (const auto& m : catalogo())
        for (const auto& a : m.arquivos)
            if (!a.semProducao && !todos.count(a.arquivo)) r.push_back(a.arquivo);
    return r;
}

} // namespace voral::generation
