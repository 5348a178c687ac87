#include "sequences/UTrava.h"

#include "db/QueryDataset.h"
#include "platform/Platform.h"
#include "shell/Caminhos.h"
#include "shell/Funcoes.h"
#include "shell/Texto.h"

#include <algorithm>
#include <iterator>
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

// The entity codes are bound as a text of this many bytes: longer ones match nothing.
constexpr std::size_t kCodigoMaximo = 1000;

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
            msg.showMessage(kMsgMesTravadoAviso, shell::DialogType::Warning, "Atenção");
            return true;
        }
    }
    return false;
}

int MesTravado(db::Connection& con, std::string_view idpessoa) {
    if (idpessoa.empty() || idpessoa.size() > kCodigoMaximo) return 0;
    db::Dataset ds = db::openDataset(con,
                                     "SELECT MAX(EXTRACT(MONTH FROM TRAVADIARIO)) AS T FROM TABEMPRESA "
                                     "WHERE CODAUDESP = CAST(? AS VARCHAR(1000)) ",
                                     {std::string(idpessoa)});
    if (ds.isEmpty() || ds.field("T").isNull()) return 0;
    return static_cast<int>(ds.field("T").asInt());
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
    const std::string texto = aparar(shell::lerParametro(shell::kSecaoVoral, "TRAVA_CHAVE_PUBLICA"));
    if (auto k = lerChavePublica(texto)) c.chavePublica = *k;
    if (!c.chavePublica.empty()) return c;
    c.erro = texto.empty() ? "Esta instalação não tem a chave pública de liberação do suporte (TRAVA_CHAVE_PUBLICA "
                             "na seção VORAL2013 do arquivo de configuração), e sem ela nenhuma chave de liberação "
                             "pode ser conferida."
                           : "A chave pública de liberação (TRAVA_CHAVE_PUBLICA na seção VORAL2013 do arquivo de "
                             "configuração) não tem 64 dígitos hexadecimais.";
    // Settings of earlier versions held what made the keys; they are not used any more.
    std::vector<std::string> antigas;
    for (const char* k : kChavesAntigas)
        if (!aparar(shell::lerParametro(shell::kSecaoVoral, k)).empty()) antigas.push_back(k);
    if (auto env = platform::getEnv(kVariavelAntiga); env && !env->empty()) antigas.push_back(kVariavelAntiga);
    if (!antigas.empty()) {
        std::string lista;
        for (std::size_t n = 0; n < antigas.size(); ++n) lista += (n ? ", " : "") + antigas[n];
        c.erro += "\r\rA chave de liberação mudou: a configuração antiga (" + lista +
                  ") não é mais usada, porque quem tinha o arquivo de configuração podia gerar as próprias "
                  "chaves, e pode ser apagada. Peça ao suporte a chave pública e grave-a em TRAVA_CHAVE_PUBLICA.";
    }
    c.erro += "\r\rAvançar a trava continua possível; recuar ou retirar a trava depende dela.";
    return c;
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

bool TTrava::liberar(const DialogoLiberacao& dialogo, const PedidoLiberacao& pedido) {
    chaveRecusada_ = false;
    semLiberacao_ = false;
    if (liberacao.chavePublica.empty()) {
        msg_.showMessage(liberacao.erro, shell::DialogType::Warning, "Aviso");
        semLiberacao_ = true;
        return false;
    }
    // The key is drawn here and kept only in memory; the ID carries it sealed for support. The
    // same request keeps its ID while the window is open, so that a mistyped key does not mean
    // calling support again.
    auto mesmo = std::find_if(desafios_.begin(), desafios_.end(), [&](const auto& p) {
        return p.first.empresa == pedido.empresa && p.first.mesAtual == pedido.mesAtual &&
               p.first.mesNovo == pedido.mesNovo && p.first.dia == pedido.dia;
    });
    if (mesmo == desafios_.end()) {
        desafios_.emplace_back(pedido, CriarDesafio(liberacao.chavePublica, pedido));
        mesmo = std::prev(desafios_.end());
    }
    const DesafioLiberacao d = mesmo->second;
    Desafio = d.id;
    const std::optional<std::string> chave = dialogo ? dialogo(d.id) : std::nullopt;
    if (!chave) return false;
    if (ChaveConfere(d.chave, *chave)) {
        desafios_.clear(); // a key answers once, and the lock the other requests started from changed
        return true;
    }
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
    Desafio.clear();

    // The decision is made on the lock as the database has it now, not as the list was read:
    // another workstation may have moved it since, and a stale "forward" could otherwise move
    // it back without a key.
    const db::Value atual =
        db::openDataset(dm_.Conexao(), "select TRAVADIARIO from TABEMPRESA where EMPRESA = ?", {empresa})
            .field("TRAVADIARIO");
    PedidoLiberacao pedido;
    pedido.empresa = static_cast<int>(empresa.asInt());
    pedido.mesAtual = atual.isNull() ? 0 : atual.asDate()->month;
    pedido.mesNovo = nova ? nova->month : 0;
    pedido.dia = hoje();
    bool salvar = false;
    chaveRecusada_ = semLiberacao_ = false;
    if (atual.isNull()) {
        salvar = nova && confirmar(*nova);
    } else if (nova) {
        salvar = *atual.asDate() >= *nova ? liberar(dialogo, pedido) : confirmar(*nova);
    } else {
        salvar = liberar(dialogo, pedido);
    }
    if (!salvar)
        return chaveRecusada_  ? ResultadoTrava::ChaveInvalida
               : semLiberacao_ ? ResultadoTrava::SemLiberacao
                               : ResultadoTrava::NaoConfirmado;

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
