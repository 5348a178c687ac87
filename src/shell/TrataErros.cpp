#include "shell/TrataErros.h"

#include "db/Encoding.h"
#include "shell/Texto.h"

#include <string_view>

namespace voral::shell {

ConsultaParametros::~ConsultaParametros() = default;

namespace {

bool contem(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

using texto::aparar;

// Texts raised by the database's own procedures can arrive still in the database's
// Windows-1252; everything below works on UTF-8.
std::string emUtf8(const std::string& msg) { return db::isValidUtf8(msg) ? msg : db::cp1252ToUtf8(msg); }

// The constraint or check named in the message: from the marker up to and including the
// next double quote (or to the end when there is none), on a line of its own. Taken from
// the received text so that the name keeps its case.
std::string detalhe(const std::string& msg, const std::string& maiusc, std::string_view marca) {
    const auto pos = maiusc.find(marca);
    if (pos == std::string::npos) return "\n";
    // Upper-casing keeps the byte length of valid UTF-8; the guard only protects the indexes.
    const std::string& fonte = msg.size() == maiusc.size() ? msg : maiusc;
    const auto aspa = fonte.find('"', pos);
    return "\n" + fonte.substr(pos, aspa == std::string::npos ? std::string::npos : aspa - pos + 1);
}

// Compared after upper-casing both sides, so any case of the database's text matches.
const std::string kBancoBloqueado = db::upperLatin("Operação não permitida, banco de dados bloqueado!");
const std::string kFalhaCatastrofica = db::upperLatin("Falha catastrófica");

const char kCancelada[] = "A Operação será cancelada.";

// Step 1: a repeated discount detail is only a configuration matter when the discount
// balance follows the revenue account's detail.
bool detalheControlaDesconto(ConsultaParametros& consulta) {
    const auto receitaDetalhe = consulta.configKova("CONTAS", "RECEITA_DETALHE");
    const auto ctaPagDesco = consulta.configKova("CONTAS", "CTA_PAG_DESCO");
    const std::string receita = receitaDetalhe ? aparar(*receitaDetalhe) : std::string();
    const std::string conta = ctaPagDesco ? aparar(*ctaPagDesco) : std::string();
    return receita == "N" || receita == "ME" || conta == "N";
}

} // namespace

Traducao Tratar_Erro(const std::string& recebida, ConsultaParametros& consulta) {
    const std::string msg = emUtf8(recebida);
    const std::string m = db::upperLatin(msg);
    Traducao t;
    bool tratado = false;

    // 1. Unique detail of payment discounts.
    if (contem(m, "UNQ1_DESCON_DETALHE") && contem(m, "_RECEIT_DESCON_DETALHE") && contem(m, "_DESCSUB") &&
        contem(m, "_SUBORD")) {
        bool mostra = false;
        try {
            mostra = detalheControlaDesconto(consulta);
        } catch (...) {
            // Without the parameters the box cannot be chosen; the later tests still run.
        }
        if (mostra) {
            t.caixas.push_back(
                {"Atenção", DialogType::Warning,
                 "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                 "O saldo dos descontos é controlado pelo detalhamento da conta de receita: cada "
                 "detalhamento só pode receber um desconto de um mesmo pagamento.\r"
                 "Agrupe os descontos da mesma receita e detalhamento em um único lançamento, ou "
                 "revise a configuração do detalhamento da receita.\r\r"
                 "Descrição do problema: \r" +
                     msg});
            tratado = true;
        }
    }

    // 2. A deadlock leaves the session in a state the program cannot recover from.
    if (contem(m, "DEADLOCK")) {
        t.caixas.push_back({"Atenção", DialogType::Warning,
                            "Ocorreram Problemas e o sistema será finalizado!\r\r"
                            "Abra o sistema e tente executar a operação novamente. Se o problema "
                            "persistir, entre em contato com o Suporte.\r\r"
                            "Descrição do problema: " +
                                msg});
        t.terminar = true;
        tratado = true;
    }

    // 3.
    if (contem(m, "VALOR_MENOR_ANULADO")) {
        t.caixas.push_back({"Erro", DialogType::Error,
                            "Atenção!!! O valor ficaria negativo, pois já existe uma anulação lançada "
                            "para este registro.\r" +
                                std::string(kCancelada) + "\r\rChecagem:" + detalhe(msg, m, "VALOR_MENOR_ANULADO")});
        tratado = true;
    }

    // 4.
    if (contem(m, "FK_")) {
        t.caixas.push_back({"Erro", DialogType::Error,
                            "Atenção!!! \r\r"
                            "Existem Registros que dependem do Registro que você está tentando alterar ou excluir...\r" +
                                std::string(kCancelada) + "\r\rErro de chave estrangeira:" + detalhe(msg, m, "FK_")});
        tratado = true;
    }

    // 5.
    if (contem(m, "UNIQUE INDEX") || contem(m, "PK_")) {
        t.caixas.push_back({"Erro", DialogType::Error,
                            "Violação de Chave Primária! Registro já Existe...\r" + std::string(kCancelada) +
                                "\r\r" + m});
        tratado = true;
    }

    // 6.
    if (contem(m, "MUST HAVE A VALUE")) {
        t.caixas.push_back({"Erro", DialogType::Error, "Campo de Preenchimento Obrigatório!!!\rFavor Informar um Valor"});
        tratado = true;
    }

    // 7.
    if (contem(m, "COLUMN UNKNOWN")) {
        t.caixas.push_back({"Erro", DialogType::Error,
                            "Campo não encontrado na Tabela do Banco de Dados...\r"
                            "Efetuar Atualização do TABDEF...\r"
                            "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\r\r"
                            "Erro Campo Não Encontrado:\r" +
                                m});
        tratado = true;
    }

    // 8. The database refuses changes while someone holds it for maintenance; say who.
    if (contem(m, kBancoBloqueado) || contem(m, kFalhaCatastrofica)) {
        try {
            const Bloqueio b = consulta.bloqueio();
            if (aparar(b.bloqbanco) == "S") {
                t.caixas.push_back({"Erro", DialogType::Error,
                                    "Operação não permitida, banco de dados bloqueado para manutenção!\r" +
                                        std::string(kCancelada) + "\r\rUsuário responsável pelo bloqueio: " +
                                        b.bloqnome + "\rMensagem do usuário: " + b.bloqmsg});
            } else {
                t.caixas.push_back({"Erro", DialogType::Error, msg});
            }
            tratado = true;
        } catch (...) {
            // Not handled: the generic box below shows the received text.
        }
    }

    // 9.
    if (!tratado) t.caixas.push_back({"Erro", DialogType::Error, "Ocorreram Problemas...\r" + msg});

    t.tratado = true;
    return t;
}

void mostrar(const Traducao& traducao, MessagePort& port) {
    for (const auto& c : traducao.caixas) port.showMessage(c.texto, c.icone, c.titulo);
}

} // namespace voral::shell
