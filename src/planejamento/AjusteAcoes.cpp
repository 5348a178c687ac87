/*
 * Reads PPA actions and the laws of modules 4 and 5 for the action adjustment, filters the actions
 * by typed criteria, and saves an action's TCE fields (send month, movement type, law). Listar and
 * Leis each read inside their own transaction and commit once the cursor is closed. Gravar first
 * checks the month and type with no database access, then checks that the law exists and updates
 * the action in one transaction. Every failure is shown through the message port and returns
 * false.
 */
#include "planejamento/AjusteAcoes.h"

#include "biddings/Falhas.h"
#include "registers/Cadastro.h"

#include <cctype>

namespace voral::planejamento {

const char* const kMsgEnvioInvalido = "O Mês de envio deve ser entre 01 e 12, ou ficar em branco.";
const char* const kMsgTipoMovInvalido = "O Tipo de Movimento deve ser 1, 2, 3 ou 4 (F2 mostra a lista), ou ficar em branco.";
const char* const kMsgLeiInexistente = "A Lei Diversa informada não existe no cadastro de Leis Diversas.";

// Codes 1 to 4 are the only movement types Gravar accepts.
const std::vector<TipoMovimento>& tiposMovimento() {
    static const std::vector<TipoMovimento> t = {
        {1, "Inclusão do Primeiro Registro na Tabela por força de Lei/Ato"},
        {2, "Alteração por força de nova Lei/Ato"},
        {3, "Alteração por Incorreção de Dados"},
        {4, "Cancelamento por força de nova Lei/Ato"}};
    return t;
}

namespace {
// Strips leading and trailing whitespace; a string of only spaces becomes empty.
std::string aparado(const std::string& s) {
    std::size_t i = 0, j = s.size();
    while (i < j && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (j > i && std::isspace(static_cast<unsigned char>(s[j - 1]))) --j;
    return s.substr(i, j - i);
}
// A null column gives nullopt, so an unset field stays distinct from zero.
std::optional<int> inteiro(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    return static_cast<int>(v.asInt());
}
db::Value valor(const std::optional<int>& v) { return v ? db::Value(*v) : db::Value(); }
} // namespace

// Every criterion must hold, and one that is blank after trimming is ignored. The name may appear
// anywhere, while program, function and subfunction must be prefixes.
bool atende(const FiltroAcoes& f, const AcaoAjuste& a) {
    const std::string nome = aparado(f.nome), prog = aparado(f.programa), fun = aparado(f.funcao),
                      sub = aparado(f.subfuncao);
    if (!nome.empty() && !registers::contem(a.nome, nome)) return false;
    if (!prog.empty() && !registers::comecaCom(a.programa, prog)) return false;
    if (!fun.empty() && !registers::comecaCom(a.funcao, fun)) return false;
    if (!sub.empty() && !registers::comecaCom(a.subfuncao, sub)) return false;
    return true;
}

// Blank input gives an empty string (no month) and invalid input gives nullopt; otherwise the
// month comes back as two digits. For example " 3 " gives "03", while "123" and "00" give nullopt.
std::optional<std::string> mesReenvio(const std::string& digitado) {
    const std::string t = aparado(digitado);
    if (t.empty()) return std::string();
    if (t.size() > 2) return std::nullopt;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // The length and digit checks leave stoi only one or two digits, so it cannot throw here.
    const int mes = std::stoi(t);
    if (mes < 1 || mes > 12) return std::nullopt;
    return std::string(mes < 10 ? "0" : "") + std::to_string(mes);
}

AjusteAcoes::AjusteAcoes(db::Connection& conexao, shell::MessagePort& mensagens) : con_(conexao), msg_(mensagens) {}

// Inner joins leave out an action whose program or TABACAO row is missing. The nullable columns go
// through inteiro.
std::vector<AcaoAjuste> AjusteAcoes::Listar() {
    std::vector<AcaoAjuste> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT A.CODACAO, B.CODLEI, B.PROGRAMA, A.FUNCAO, A.SUBFUNCAO, A.CODLEI_DIVERSAS, A.ENVIOTCE, "
                            "A.TIPOMOVTCE, A.NATUREZA, C.NOME FROM PPA_ACOES A "
                            "INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG "
                            "INNER JOIN TABACAO C ON C.PROJATIV = A.PROJATIV ORDER BY A.CODACAO");
    while (c.next()) {
        AcaoAjuste a;
        a.codacao = static_cast<int>(c[0].asInt());
        a.codlei = inteiro(c[1]);
        a.programa = c[2].asString();
        a.funcao = c[3].asString();
        a.subfuncao = c[4].asString();
        a.codleiDiversas = inteiro(c[5]);
        a.enviotce = c[6].asString();
        a.tipomovtce = inteiro(c[7]);
        a.natureza = inteiro(c[8]);
        a.nome = c[9].asString();
        r.push_back(std::move(a));
    }
    c.close();
    tr.commit();
    return r;
}

// Only laws of modules '4' and '5' are listed.
std::vector<LeiDiversa> AjusteAcoes::Leis() {
    std::vector<LeiDiversa> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT CODLEI, LEI, DTLEI, JUSTIFICA, MODULO, DESCR_ANEXO FROM CAD_LEISDIVERSAS "
                            "WHERE MODULO IN ('4', '5') ORDER BY CODLEI");
    while (c.next()) {
        LeiDiversa l;
        l.codlei = static_cast<int>(c[0].asInt());
        l.lei = c[1].asString();
        l.dtlei = c[2].asDate();
        l.justifica = c[3].asString();
        l.modulo = c[4].asString();
        l.descrAnexo = c[5].asString();
        r.push_back(std::move(l));
    }
    c.close();
    tr.commit();
    return r;
}

// The month and type are checked before any transaction is opened, so invalid input never reaches
// the database.
bool AjusteAcoes::Gravar(AcaoAjuste& a) {
    const auto mes = mesReenvio(a.enviotce);
    if (!mes) {
        msg_.showMessage(kMsgEnvioInvalido, shell::DialogType::Warning, "Aviso");
        return false;
    }
    // The movement type goes out as one digit; anything but the four types would break the file.
    if (a.tipomovtce && (*a.tipomovtce < 1 || *a.tipomovtce > 4)) {
        msg_.showMessage(kMsgTipoMovInvalido, shell::DialogType::Warning, "Aviso");
        return false;
    }
    try {
        // Without waiting: an action someone else is changing is reported at once.
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, false, -1, false});
        // The law is checked in the same transaction as the update that references it.
        if (a.codleiDiversas &&
            tr.queryValue("SELECT COUNT(*) FROM CAD_LEISDIVERSAS WHERE CODLEI = ?", {*a.codleiDiversas}).asInt() == 0) {
            tr.rollback();
            msg_.showMessage(kMsgLeiInexistente, shell::DialogType::Warning, "Aviso");
            return false;
        }
        // An empty month is stored as null; n is the number of rows the update changed.
        const std::int64_t n =
            tr.execute("UPDATE PPA_ACOES SET ENVIOTCE = ?, TIPOMOVTCE = ?, CODLEI_DIVERSAS = ? WHERE CODACAO = ?",
                       {mes->empty() ? db::Value() : db::Value(*mes), valor(a.tipomovtce), valor(a.codleiDiversas),
                        a.codacao});
        if (n == 0) {
            tr.rollback();
            msg_.showMessage("A ação não foi encontrada: pode ter sido excluída por outro usuário. Cancele para ler "
                             "as ações novamente.",
                             shell::DialogType::Warning, "Aviso");
            return false;
        }
        tr.commit();
        // The normalized month ("03" for "3") is written back only after the commit, so a failed
        // save leaves the caller's action as typed.
        a.enviotce = *mes;
        return true;
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível gravar a ação: ") + biddings::motivoFalha(e),
                         shell::DialogType::Error, "Erro");
        return false;
    }
}

} // namespace voral::planejamento
