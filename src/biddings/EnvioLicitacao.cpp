#include "biddings/EnvioLicitacao.h"

#include "biddings/Falhas.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace voral::biddings {

const char* const kMsgMesInvalido = "O Mês deve ser entre 1 e 12";

std::string nomeModalidade(const std::string& modlic) {
    static const char* const nomes[][2] = {
        {"PP01", "PREGÃO PRESENCIAL"},   {"PE01", "PREGÃO ELETRÔNICO"}, {"CON4", "MAT / SERV - CONCORRENCIA"},
        {"DI01", "DISPENSA"},            {"CCO2", "MAT / SERV - CONVITE"}, {"TOM3", "MAT / SERV - TOMADA"},
        {"DI02", "OBRA DISPENSA"},       {"CCO5", "OBRA CONVITE"},      {"TOM6", "OBRA TOMADA"},
        {"CON7", "OBRA CONCORRENCIA"},   {"IN01", "INEXIGIBILIDADE"},   {"LEIL", "LEILÃO"}};
    for (const auto& n : nomes)
        if (modlic == n[0]) return n[1];
    return {};
}

std::optional<std::string> mesDeEnvio(const std::string& digitado) {
    std::string t;
    for (char c : digitado)
        if (!std::isspace(static_cast<unsigned char>(c))) t += c;
    if (t.empty()) return std::string();
    if (t.size() > 2) return std::nullopt;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int mes = std::stoi(t);
    if (mes < 1 || mes > 12) return std::nullopt;
    return std::string(mes < 10 ? "0" : "") + std::to_string(mes);
}

EnvioLicitacao::EnvioLicitacao(db::Connection& conexao, shell::MessagePort& mensagens) : con_(conexao), msg_(mensagens) {}

std::vector<LicitacaoEnvio> EnvioLicitacao::Listar(int exercicio) { return listar(exercicio, false); }
std::vector<LicitacaoEnvio> EnvioLicitacao::ListarAnteriores(int exercicio) { return listar(exercicio, true); }

std::vector<LicitacaoEnvio> EnvioLicitacao::listar(int exercicio, bool soAnteriores) {
    std::vector<LicitacaoEnvio> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, ENVIOTCE, COMP, DATAE, EMPRESA, DISCR FROM CADLIC "
                            "WHERE TRIM(COMP) IN ('0','1','2','3') AND EXTRACT(YEAR FROM DATAE) " +
                                std::string(soAnteriores ? "<" : "<=") + " ?",
                            {exercicio});
    while (c.next()) {
        LicitacaoEnvio l;
        l.numlic = static_cast<int>(c[0].asInt());
        l.proclic = c[1].isNull() ? "" : c[1].asString();
        l.numpro = c[2].isNull() ? "" : c[2].asString();
        l.ano = c[3].isNull() ? "" : c[3].asString();
        l.modalidade = nomeModalidade(c[4].isNull() ? "" : c[4].asString());
        l.enviotce = c[5].isNull() ? "" : c[5].asString();
        const std::string comp = c[6].isNull() ? "" : c[6].asString();
        l.status = comp == "3" ? "Homologada" : "Em Andamento";
        if (!c[7].isNull()) l.datae = c[7].asDate();
        l.empresa = c[8].isNull() ? 0 : static_cast<int>(c[8].asInt());
        l.objeto = c[9].isNull() ? "" : c[9].asString();
        r.push_back(std::move(l));
    }
    c.close();
    tr.commit();
    auto numero = [](const std::string& s) {
        try {
            return std::stoll(s);
        } catch (const std::exception&) {
            return 0LL;
        }
    };
    std::stable_sort(r.begin(), r.end(), [&](const LicitacaoEnvio& a, const LicitacaoEnvio& b) {
        if (a.modalidade != b.modalidade) return a.modalidade < b.modalidade;
        if (numero(a.numpro) != numero(b.numpro)) return numero(a.numpro) < numero(b.numpro);
        return a.ano < b.ano;
    });
    return r;
}

bool EnvioLicitacao::gravar(int numlic, const std::string& valor) {
    try {
        // Without waiting: a bidding someone else is changing is reported at once, not hung on.
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, false, -1, false});
        const std::int64_t n = tr.execute("UPDATE CADLIC SET ENVIOTCE = ? WHERE NUMLIC = ?",
                                          {valor.empty() ? db::Value() : db::Value(valor), numlic});
        if (n == 0) {
            tr.rollback();
            msg_.showMessage("A licitação não foi encontrada: pode ter sido excluída por outro usuário. Pesquise novamente.",
                             shell::DialogType::Warning, "Aviso");
            return false;
        }
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível gravar o mês de envio da licitação: ") + motivoFalha(e),
                         shell::DialogType::Error, "Erro");
        return false;
    }
}

bool EnvioLicitacao::DefinirMes(int numlic, const std::string& digitado) {
    const auto mes = mesDeEnvio(digitado);
    if (!mes) {
        msg_.showMessage(kMsgMesInvalido, shell::DialogType::Warning, "Aviso");
        return false;
    }
    return gravar(numlic, *mes);
}

std::optional<std::string> EnvioLicitacao::AlternarAbertura(int numlic) {
    std::string atual;
    {
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
        const db::Value v = tr.queryValue("SELECT ENVIOTCE FROM CADLIC WHERE NUMLIC = ?", {numlic});
        tr.commit();
        atual = v.isNull() ? "" : v.asString();
    }
    const std::string novo = atual == "00" ? "" : "00";
    if (!gravar(numlic, novo)) return std::nullopt;
    return novo;
}

} // namespace voral::biddings
