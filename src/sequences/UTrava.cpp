#include "sequences/UTrava.h"

#include "db/QueryDataset.h"
#include "platform/Platform.h"
#include "shell/Caminhos.h"
#include "shell/Funcoes.h"
#include "shell/Texto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace voral::sequences {

namespace {

using texto::aparar;

using texto::soDigitos;

// Month of a lock "01".."12"; throws std::invalid_argument for anything else.
int numeroMes(std::string_view mes) {
    const std::string m = aparar(mes);
    if (!soDigitos(m) || m.size() > 2 || std::stoi(m) < 1 || std::stoi(m) > 12)
        throw std::invalid_argument("Mês inválido: \"" + m + "\". Informe um mês de 01 a 12.");
    return std::stoi(m);
}

std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string hex(const unsigned char* p, std::size_t n) {
    static const char* d = "0123456789abcdef";
    std::string r;
    for (std::size_t i = 0; i < n; ++i) {
        r += d[p[i] >> 4];
        r += d[p[i] & 15];
    }
    return r;
}

std::optional<std::string> deHex(std::string_view s) {
    if (s.size() % 2) return std::nullopt;
    auto v = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string r;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int a = v(s[i]), b = v(s[i + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        r += static_cast<char>(a * 16 + b);
    }
    return r;
}

using texto::maiusculas;

constexpr int kIteracoesSenha = 200000;

// The entity codes are bound as a text of this many bytes: longer ones match nothing.
constexpr std::size_t kCodigoMaximo = 1000;

std::string pbkdf2(std::string_view senha, std::string_view sal, int iteracoes) {
    std::array<unsigned char, 32> out{};
    if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()),
                          reinterpret_cast<const unsigned char*>(sal.data()), static_cast<int>(sal.size()), iteracoes,
                          EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("Falha ao calcular o resumo da senha mestra.");
    return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

std::vector<std::string> separar(std::string_view s, char sep) {
    std::vector<std::string> r(1);
    for (char c : s) {
        if (c == sep)
            r.emplace_back();
        else
            r.back() += c;
    }
    return r;
}

} // namespace

// ---- Lock check and label ---------------------------------------------------------------

bool TRAVA_ENTIDADE(db::Connection& con, shell::MessagePort& msg, std::string_view idpessoa, std::string_view mes,
                    std::string_view ano) {
    const std::string m = aparar(mes);
    if (m <= "05" && aparar(idpessoa) == "9875" && aparar(ano) == "2013") {
        msg.showMessage(kMsgMesTravadoInterno, shell::DialogType::Warning, "Atenção");
        return true;
    }
    const int mesNumero = numeroMes(m);
    if (idpessoa.size() > kCodigoMaximo) return false; // no entity has such a code
    db::Dataset ds = db::openDataset(con,
                                     "SELECT COALESCE(EXTRACT(MONTH FROM TRAVADIARIO), '00') AS T FROM TABEMPRESA "
                                     "WHERE CODAUDESP = CAST(? AS VARCHAR(1000)) ",
                                     {std::string(idpessoa)});
    for (ds.first(); !ds.eof(); ds.next()) {
        const std::string t = aparar(ds.field("T").asString());
        if (t == "00" || t.empty()) continue;
        if (std::stoi(t) >= mesNumero) {
            msg.showMessage(kMsgMesTravado, shell::DialogType::Warning, "Atenção");
            return true;
        }
    }
    return false;
}

std::string TextoTrava(const db::Value& travaDiario) {
    static const char* const kMeses[] = {"01 - Janeiro",  "02 - Fevereiro", "03 - Março",    "04 - Abril",
                                         "05 - Maio",     "06 - Junho",     "07 - Julho",    "08 - Agosto",
                                         "09 - Setembro", "10 - Outubro",   "11 - Novembro", "12 - Dezembro"};
    if (travaDiario.isNull()) return kMsgTravaNaoUtilizada;
    const auto d = travaDiario.asDate();
    if (!d) return kMsgTravaNaoUtilizada;
    return std::string("Travado até: ") + kMeses[d->month - 1];
}

std::string _PREENCHE_TRAVA(db::Connection& con, std::string_view cod) {
    const std::string c = aparar(cod);
    if (!soDigitos(c) || c.size() > 9) return kMsgTravaNaoUtilizada;
    db::Dataset ds = db::openDataset(con, " select * from TABEMPRESA where empresa = ?", {std::stoi(c)});
    if (ds.isEmpty()) return kMsgTravaNaoUtilizada;
    return TextoTrava(ds.field("TRAVADIARIO"));
}

const std::vector<ItemMes>& ItensMesTrava() {
    static const std::vector<ItemMes> itens = {
        {"00 - SEM TRAVA", "00"}, {"01 - JANEIRO", "01"},  {"02 - FEVEREIRO", "02"}, {"03 - MARÇO", "03"},
        {"04 - ABRIL", "04"},     {"05 - MAIO", "05"},     {"06 - JUNHO", "06"},     {"07 - JULHO", "07"},
        {"08 - AGOSTO", "08"},    {"09 - SETEMBRO", "09"}, {"10 - OUTUBRO", "10"},   {"11 - NOVEMBRO", "11"},
        {"12 - DEZEMBRO", "12"},
    };
    return itens;
}

std::optional<db::Date> DataTrava(std::string_view valor, std::string_view exercicio) {
    const std::string v = aparar(valor);
    if (v == "00") return std::nullopt;
    const int mes = numeroMes(v);
    const std::string ano = aparar(exercicio);
    if (ano.size() != 4 || !soDigitos(ano)) throw std::invalid_argument("Exercício inválido: \"" + ano + "\".");
    const std::string dia = shell::PegaDia(doisDigitos(mes), ano);
    return db::Date{std::stoi(ano), mes, std::stoi(dia)};
}

// ---- Release key ------------------------------------------------------------------------

ConfigLiberacao ConfigLiberacao::ler() {
    ConfigLiberacao c;
    if (auto env = platform::getEnv("VORAL_TRAVA_SEGREDO"); env && !env->empty())
        c.segredo = *env;
    else
        c.segredo = shell::lerParametro(shell::kSecaoVoral, "TRAVA_SEGREDO");
    c.senhaMestraHash = aparar(shell::lerParametro(shell::kSecaoVoral, "TRAVA_SENHA_MESTRA"));
    return c;
}

int SortearDesafio() {
    std::random_device rd;
    std::uniform_int_distribution<int> dist(0, kDesafioMaximo);
    return dist(rd);
}

std::string CalcularChaveLiberacao(std::string_view segredo, int desafio, const db::Date& dia) {
    if (segredo.empty())
        throw std::invalid_argument("O segredo das chaves de liberação da trava não está configurado "
                                    "(TRAVA_SEGREDO na seção VORAL2013 ou a variável VORAL_TRAVA_SEGREDO).");
    if (desafio < 0 || desafio > kDesafioMaximo)
        throw std::invalid_argument("ID de liberação inválido: " + std::to_string(desafio) + ".");
    const std::string mensagem = std::to_string(desafio) + "|" + dia.iso();
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), segredo.data(), static_cast<int>(segredo.size()),
              reinterpret_cast<const unsigned char*>(mensagem.data()), mensagem.size(), mac.data(), &n) ||
        n < 8)
        throw std::runtime_error("Falha ao calcular a chave de liberação.");
    std::uint64_t x = 0;
    for (int i = 0; i < 8; ++i)
        x = (x << 8) | mac[static_cast<std::size_t>(i)];
    return std::to_string(x % 100000000ULL);
}

bool ChaveAceita(const ConfigLiberacao& cfg, int desafio, const db::Date& hoje, std::string_view digitada) {
    const std::string k = maiusculas(aparar(digitada));
    if (k.empty()) return false;
    if (!cfg.segredo.empty() && soDigitos(k) && desafio >= 0 && desafio <= kDesafioMaximo) {
        std::string semZeros = k.substr(std::min(k.find_first_not_of('0'), k.size() - 1));
        const std::string certa = CalcularChaveLiberacao(cfg.segredo, desafio, hoje);
        if (semZeros.size() == certa.size() && CRYPTO_memcmp(semZeros.data(), certa.data(), certa.size()) == 0)
            return true;
    }
    return !cfg.senhaMestraHash.empty() && ConfereSenhaMestra(cfg.senhaMestraHash, k);
}

std::string HashSenhaMestra(std::string_view senha) {
    const std::string s = maiusculas(aparar(senha));
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        throw std::invalid_argument("A senha mestra deve ter seis letras (A a Z).");
    std::array<unsigned char, 16> sal{};
    if (RAND_bytes(sal.data(), static_cast<int>(sal.size())) != 1)
        throw std::runtime_error("Falha ao sortear o sal da senha mestra.");
    const std::string salTexto(reinterpret_cast<const char*>(sal.data()), sal.size());
    const std::string h = pbkdf2(s, salTexto, kIteracoesSenha);
    return "pbkdf2-sha256$" + std::to_string(kIteracoesSenha) + "$" + hex(sal.data(), sal.size()) + "$" +
           hex(reinterpret_cast<const unsigned char*>(h.data()), h.size());
}

bool ConfereSenhaMestra(std::string_view hash, std::string_view senha) {
    const auto partes = separar(aparar(hash), '$');
    if (partes.size() != 4 || partes[0] != "pbkdf2-sha256" || !soDigitos(partes[1]) || partes[1].size() > 7)
        return false;
    const int iteracoes = std::stoi(partes[1]);
    const auto sal = deHex(partes[2]);
    const auto esperado = deHex(partes[3]);
    if (iteracoes < 1 || !sal || !esperado || esperado->size() != 32) return false;
    const std::string h = pbkdf2(maiusculas(aparar(senha)), *sal, iteracoes);
    return CRYPTO_memcmp(h.data(), esperado->data(), h.size()) == 0;
}

// ---- Lock window ------------------------------------------------------------------------

TTrava::TTrava(shell::TDM& dm, shell::MessagePort& msg) : liberacao(ConfigLiberacao::ler()), dm_(dm), msg_(msg) {}

void TTrava::FormShow() {
    dm_.ReabrirCliente();
    cds_ = db::openDataset(dm_.Conexao(), "select empresa, nome, Trava, TravaDiario, Extract(month from TravaDiario) "
                                          "as MesTrava from Tabempresa");
}

std::string TTrava::CdsAfterScroll() const {
    if (!cds_.active() || cds_.isEmpty()) return "00";
    const db::Value m = cds_.field("MESTRAVA");
    if (m.isNull()) return "00";
    return doisDigitos(static_cast<int>(m.asInt()));
}

bool TTrava::confirmar(const db::Date& nova) {
    const std::string pergunta = "Deseja realmente travar a geração de sequências até a data " + nova.br() +
                                 " para a Empresa " + cds_.field("EMPRESA").asString() + " ";
    return msg_.ask(pergunta, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                    shell::Button::No, "Aviso") == shell::Button::Yes;
}

bool TTrava::liberar(const DialogoLiberacao& dialogo) {
    chaveRecusada_ = false;
    const std::optional<std::string> chave = dialogo ? dialogo(Desafio) : std::nullopt;
    if (!chave) return false;
    if (ChaveAceita(liberacao, Desafio, hoje(), *chave)) return true;
    msg_.showMessage(kMsgChaveInvalida, shell::DialogType::Warning, "Aviso");
    chaveRecusada_ = true;
    return false;
}

ResultadoTrava TTrava::BtnOkClick(std::string_view valor, const DialogoLiberacao& dialogo) {
    Erros = 0;
    if (!cds_.active() || cds_.isEmpty() || cds_.field("EMPRESA").isNull()) {
        msg_.showMessage(kMsgSelecioneEntidade, shell::DialogType::Warning, "Aviso");
        return ResultadoTrava::SemEntidade;
    }
    const db::Value empresa = cds_.field("EMPRESA");
    db::Dataset& cli = dm_.CdsCliente();
    const std::string ano = cli.isEmpty() ? std::string() : aparar(cli.field("MEXER").asString());
    const std::optional<db::Date> nova = DataTrava(valor, ano);
    Desafio = sortear();

    // The decision is made on the lock as the database has it now, not as the list was read:
    // another workstation may have moved it since, and a stale "forward" could otherwise move
    // it back without a key.
    const db::Value atual =
        db::openDataset(dm_.Conexao(), "select TRAVADIARIO from TABEMPRESA where EMPRESA = ?", {empresa})
            .field("TRAVADIARIO");
    bool salvar = false;
    if (atual.isNull()) {
        salvar = nova && confirmar(*nova);
    } else if (nova) {
        salvar = *atual.asDate() >= *nova ? liberar(dialogo) : confirmar(*nova);
    } else {
        salvar = liberar(dialogo);
    }
    if (!salvar) return chaveRecusada_ ? ResultadoTrava::ChaveInvalida : ResultadoTrava::NaoConfirmado;

    const db::Value novoValor = nova ? db::Value(*nova) : db::Value();
    try {
        db::Transaction tr = dm_.Conexao().begin();
        // Written only while the lock is still the one the decision was made on.
        const auto n = tr.execute("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ? AND TRAVADIARIO IS NOT "
                                  "DISTINCT FROM ?",
                                  {novoValor, empresa, atual});
        if (n != 1) {
            Erros = 1;
            tr.rollback();
        } else {
            tr.commit();
        }
    } catch (const db::FbError&) {
        Erros = 1;
    }
    if (Erros) {
        msg_.showMessage(kMsgErroGravarTrava, shell::DialogType::Error, "Aviso");
        return ResultadoTrava::ErroGravar;
    }
    cds_.edit();
    cds_.setField("TRAVADIARIO", novoValor);
    cds_.setField("MESTRAVA", nova ? db::Value(nova->month) : db::Value());
    cds_.post();
    cds_.mergeChangeLog();
    msg_.showMessage(kMsgSalvoComSucesso, shell::DialogType::Information, "Aviso");
    return ResultadoTrava::Salvo;
}

// ---- Advance by the generation ----------------------------------------------------------

int TRAVA_DIARIO_ENTIDADE(db::Transaction& tr, shell::MessagePort& msg, std::string_view codaudesp,
                          std::string_view mes, int mesIndice, std::string_view exercicio) {
    if (mesIndice < 0 || mesIndice > 11) return 0;
    const std::string m(aparar(mes).substr(0, 2));
    const db::Date nova = *DataTrava(m, exercicio);
    std::vector<std::pair<db::Value, db::Value>> entidades; // EMPRESA, TRAVADIARIO
    if (codaudesp.size() <= kCodigoMaximo) {
        db::Cursor c = tr.query("SELECT EMPRESA, TRAVA, TRAVADIARIO FROM TABEMPRESA "
                                "WHERE CODAUDESP = CAST(? AS VARCHAR(1000)) ",
                                {std::string(codaudesp)});
        while (c.next())
            entidades.emplace_back(c.get("EMPRESA"), c.get("TRAVADIARIO"));
    }
    int alteradas = 0;
    db::Statement upd = tr.prepare("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?");
    for (const auto& [empresa, trava] : entidades) {
        const bool semTrava = trava.isNull();
        if (!semTrava && trava.asDate()->month > nova.month) continue;
        upd.execute({nova, empresa});
        ++alteradas;
        if (!semTrava)
            msg.showMessage("Trava de segurança contra alterações no DIÁRIO RAZÃO foi alterada até \"" + nova.br() +
                                "\"!",
                            shell::DialogType::Warning, "Atenção");
    }
    tr.execute(" UPDATE CADCLI SET TRAVA = NULL, TRAVADIARIO = NULL ");
    return alteradas;
}

int TRAVA_DIARIO_ENTIDADE(db::Connection& con, shell::MessagePort& msg, std::string_view codaudesp,
                          std::string_view mes, int mesIndice, std::string_view exercicio) {
    db::Transaction tr = con.begin();
    const int n = TRAVA_DIARIO_ENTIDADE(tr, msg, codaudesp, mes, mesIndice, exercicio);
    tr.commit();
    return n;
}

} // namespace voral::sequences
