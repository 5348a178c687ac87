/*
 * Searches the opinions of a year's biddings by two-month period and saves the user's edits to
 * them. Pesquisar fills each ParecerLinha with its editable fields and with read copies of them.
 * Salvar validates the rows, then works in one non-waiting transaction: it first moves changed
 * sequences to temporary keys, then writes each changed row. A data problem raises ParecerRecusado
 * and shows a warning; a database failure shows motivoFalha's reason. After a commit the read
 * copies take the written values, so alterada() turns false.
 */
#include "biddings/ParecerLicitacao.h"

#include "biddings/Falhas.h"
#include "biddings/PesquisaLicitacao.h"
#include "shell/Texto.h"

#include <map>
#include <stdexcept>
#include <tuple>

namespace voral::biddings {

const char* const kMsgParecerSalvo = "Alteração Salva Com Sucesso!";

namespace {

std::string textoDe(const db::Value& v) { return v.isNull() ? std::string() : texto::apararDireita(v.asString()); }
// Blank text is stored as NULL rather than as an empty or padded string.
db::Value ouNulo(const std::string& s) { return texto::vazio(s) ? db::Value() : db::Value(s); }

// A save stopped by the data, with its message as it is shown.
struct ParecerRecusado : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Names the opinion by the sequence it was read with, which is the one still held in the database.
std::string nomeParecer(const ParecerLinha& l) {
    return "O parecer " + std::to_string(l.codparecerLido) + " da licitação " + texto::aparar(l.proclic) + " (sessão " +
           std::to_string(l.sessao) + ")";
}

} // namespace

const std::vector<std::string>& BimestresParecer() {
    // A function-local static, built on the first call and then shared by every caller.
    static const std::vector<std::string> b = {"1 - Janeiro - Fevereiro", "2 - Março - Abril",     "3 - Maio - Junho",
                                               "4 - Julho -  Agosto",     "5 - Setembro - Outubro ", "6 - Novembro - Dezembro"};
    return b;
}

std::pair<int, int> mesesDoBimestre(int bimestre) {
    if (bimestre < 1 || bimestre > 6) throw std::invalid_argument("Bimestre inválido: escolha de 1 a 6.");
    // Period 3, for example, gives months 5 and 6.
    return {2 * bimestre - 1, 2 * bimestre};
}

bool parecerComProblema(const std::string& documento, const std::string& tipo) {
    // A trimmed type 'O' is flagged whatever the document holds.
    if (texto::aparar(tipo) == "O") return true;
    // Trailing blanks are dropped before counting, so an empty document (0) and "123.456.789-0"
    // (13) are flagged, while "12345678901" (11) is not.
    const std::size_t n = texto::caracteres(texto::apararDireita(documento));
    return n != 11 && n != 14;
}

ParecerLicitacao::ParecerLicitacao(db::Connection& conexao, shell::MessagePort& mensagens) : con_(conexao), msg_(mensagens) {}

std::vector<ParecerLinha> ParecerLicitacao::Pesquisar(int bimestre, int exercicio, const std::string& proclic) {
    const auto [m1, m2] = mesesDoBimestre(bimestre);
    // The responsible's name is the one of the first opinion signed with the same document, so
    // that one person reads the same everywhere; an opinion without document keeps its own.
    std::string sql =
        "SELECT Z.PARECERRESPDOC, Z.PARECERRESPTPDOC, COALESCE((SELECT FIRST 1 P.PARECERRESP FROM PARECERLIC P "
        "WHERE P.PARECERRESPDOC = Z.PARECERRESPDOC ORDER BY P.NUMLIC, P.SESSAO, P.CODPARECER), Z.PARECERRESP) AS PARECERRESP, "
        "X.PROCLIC, X.NUMPRO, X.ANO, X.DATAE AS DTEDITAL, X.DTREAL, X.LICIT, X.DISCR, Z.NUMLIC, Z.SESSAO, Z.CODPARECER "
        "FROM PARECERLIC Z INNER JOIN CADLIC X ON X.NUMLIC = Z.NUMLIC WHERE X.ANO = ?";
    // The year is bound as text.
    std::vector<db::Value> params{std::to_string(exercicio)};
    const std::string proc = inicioProcesso(proclic);
    if (!proc.empty()) {
        sql += " AND X.PROCLIC = CAST(? AS VARCHAR(64))"; // a longer text simply matches nothing
        params.emplace_back(proc);
    }
    // The months are bound last to match the order of the placeholders. The ORDER BY positions are
    // process number, document, bidding, session and sequence.
    sql += " AND EXTRACT(MONTH FROM X.DATAE) IN (?, ?) ORDER BY 4, 1, 11, 12, 13";
    params.emplace_back(m1);
    params.emplace_back(m2);

    std::vector<ParecerLinha> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query(sql, params);
    while (c.next()) {
        ParecerLinha l;
        // Each editable field starts equal to its read copy, so a freshly read row is not
        // alterada().
        l.documento = l.documentoLido = textoDe(c[0]);
        l.tipo = l.tipoLido = textoDe(c[1]);
        l.nome = textoDe(c[2]);
        l.proclic = textoDe(c[3]);
        l.numpro = textoDe(c[4]);
        l.ano = textoDe(c[5]);
        if (!c[6].isNull()) l.dtedital = c[6].asDate();
        if (!c[7].isNull()) l.dtreal = c[7].asDate();
        l.licit = textoDe(c[8]);
        l.objeto = textoDe(c[9]);
        l.numlic = static_cast<int>(c[10].asInt());
        l.sessao = static_cast<int>(c[11].asInt());
        l.codparecer = l.codparecerLido = static_cast<int>(c[12].asInt());
        r.push_back(std::move(l));
    }
    c.close();
    tr.commit();
    return r;
}

bool ParecerLicitacao::Salvar(std::vector<ParecerLinha>& linhas) {
    try {
        // Checked before writing, so that the message names the opinion instead of a key.
        std::map<std::tuple<int, int, int>, const ParecerLinha*> sequencias;
        for (const auto& l : linhas) {
            if (!l.alterada()) continue;
            // Requiring a positive sequence also keeps edited sequences apart from the negative
            // temporary keys used below.
            if (l.codparecer <= 0)
                throw ParecerRecusado(nomeParecer(l) + " precisa de um Sequencial maior que zero.");
            const std::string tipo = texto::aparar(l.tipo);
            if (!tipo.empty() && tipo != "O" && tipo != "C")
                throw ParecerRecusado(nomeParecer(l) + ": o Tipo Doc. deve ser O ou C.");
            if (texto::caracteres(texto::apararDireita(l.documento)) > 14)
                throw ParecerRecusado(nomeParecer(l) + ": o Documento tem no máximo 14 caracteres.");
        }
        // Duplicates are checked over every row, changed or not, because an unchanged row still
        // holds its sequence: with sequences 1 and 2, setting the second to 1 is refused.
        for (const auto& l : linhas) {
            const auto [it, novo] = sequencias.emplace(std::make_tuple(l.numlic, l.sessao, l.codparecer), &l);
            if (!novo)
                throw ParecerRecusado("O Sequencial " + std::to_string(l.codparecer) + " se repete na licitação " +
                                      texto::aparar(l.proclic) + " (sessão " + std::to_string(l.sessao) +
                                      "): cada parecer da licitação tem o seu.");
        }

        // Without waiting: an opinion someone else is changing is reported at once.
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, false, -1, false});
        db::Statement mover = tr.prepare("UPDATE PARECERLIC SET CODPARECER = ? WHERE NUMLIC = ? AND SESSAO = ? AND CODPARECER = ?");
        db::Statement gravar = tr.prepare("UPDATE PARECERLIC SET CODPARECER = ?, PARECERRESPDOC = ?, PARECERRESPTPDOC = ? "
                                          "WHERE NUMLIC = ? AND SESSAO = ? AND CODPARECER = ?");
        // Each update must touch exactly one row. Any other count means the row as read is gone or
        // its key changed, and the throw leaves the transaction uncommitted.
        auto ausente = [](const ParecerLinha& l) {
            return ParecerRecusado(nomeParecer(l) +
                                   " não foi encontrado: pode ter sido alterado ou excluído por outro usuário. Pesquise novamente.");
        };
        // Sequences that change are first set aside under numbers no opinion uses, so that two
        // opinions may swap their sequences without meeting on the key halfway.
        std::vector<int> chave(linhas.size());
        // Temporary keys run -1000000, -1000001 and so on, one per moved row, so no two moved rows
        // share one.
        int provisorio = 0;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const ParecerLinha& l = linhas[i];
            chave[i] = l.codparecerLido;
            // Rows that keep their sequence are written through the key they were read with.
            if (!l.alterada() || l.codparecer == l.codparecerLido) continue;
            const int temp = -1000000 - provisorio++;
            // Swapping sequences 1 and 2: both rows first move to -1000000 and -1000001, then the
            // second pass sets them to 2 and 1, so no two rows ever hold the same key.
            if (mover.execute({temp, l.numlic, l.sessao, l.codparecerLido}) != 1) throw ausente(l);
            chave[i] = temp;
        }
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const ParecerLinha& l = linhas[i];
            if (!l.alterada()) continue;
            // chave[i] is the temporary key for a moved row and the read key otherwise; the type
            // is trimmed before it is stored.
            if (gravar.execute({l.codparecer, ouNulo(l.documento), ouNulo(texto::aparar(l.tipo)), l.numlic, l.sessao, chave[i]}) !=
                1)
                throw ausente(l);
        }
        tr.commit();
    } catch (const ParecerRecusado& e) {
        msg_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível salvar os pareceres: ") + motivoFalha(e) +
                             "\r\rNada foi gravado; as alterações continuam na tela.",
                         shell::DialogType::Error, "Erro");
        return false;
    }
    // Every row, changed or not, is trimmed the way it was written and then becomes its own new
    // reading.
    for (auto& l : linhas) {
        l.tipo = texto::aparar(l.tipo);
        l.documento = texto::apararDireita(l.documento);
        l.codparecerLido = l.codparecer;
        l.documentoLido = l.documento;
        l.tipoLido = l.tipo;
    }
    msg_.showMessage(kMsgParecerSalvo, shell::DialogType::Information, "Atenção");
    return true;
}

} // namespace voral::biddings
