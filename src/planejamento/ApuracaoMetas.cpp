/*
 * Reads the plan's programmes, actions, goals and realised values in short read transactions, and
 * writes the realised rows in separate write transactions. Programas, Acoes and Metas all append
 * the clause from removidoPor, so anything removed by an 'EX' alteration whose law has already
 * started is hidden. Gravar only updates rows that already exist. A month's value can therefore be
 * written only after its row exists, and GarantirDezembro creates that row for month '12'. Read
 * methods let database exceptions reach the caller, while both writing methods catch them, show
 * the reason and return false.
 */
#include "planejamento/ApuracaoMetas.h"

#include "biddings/Falhas.h"

namespace voral::planejamento {

namespace {

// An alteration of situation 'EX' whose law is in force today removes the row.
std::string removidoPor(const std::string& tabelaAlt, const std::string& condicao) {
    // The clause starts and ends with a space because callers paste it right after "AND" and
    // before "ORDER BY". A row is hidden only when its law's DTINIALT is set and not later than
    // today, so a law with a null or future date still shows the row.
    return " NOT EXISTS (SELECT 1 FROM " + tabelaAlt + " X INNER JOIN PPA_CADASTRO Y ON Y.CODLEI = X.CODLEI WHERE " +
           condicao + " AND X.SITUACAO = 'EX' AND Y.DTINIALT IS NOT NULL AND Y.DTINIALT <= CURRENT_DATE) ";
}

// Keeps NULL apart from zero for the optional fields.
std::optional<int> inteiro(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    return static_cast<int>(v.asInt());
}

// One option set shared by every read in this file; the writes pass their own.
db::TransactionOptions leitura() { return {db::Isolation::ReadCommitted, true, -1, true}; }

} // namespace

ApuracaoMetas::ApuracaoMetas(db::Connection& conexao, shell::MessagePort& mensagens) : con_(conexao), msg_(mensagens) {}

bool ApuracaoMetas::GarantirDezembro() {
    try {
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, false, -1, false});
        // Both inserts share one transaction and the commit follows both. The NOT EXISTS guards
        // make the call repeatable: with 10 actions of which 3 already have month '12', 7 rows are
        // added, and a second call adds none.
        tr.execute("INSERT INTO PPA_ACOES_APURA (CODACAO, MES) SELECT A.CODACAO, '12' FROM PPA_ACOES A WHERE NOT EXISTS "
                   "(SELECT 'X' FROM PPA_ACOES_APURA Z WHERE Z.CODACAO = A.CODACAO AND Z.MES = '12')");
        tr.execute("INSERT INTO PPA_METAS_APURA (CODMETA, MES) SELECT A.CODMETA, '12' FROM PPA_METAS A WHERE NOT EXISTS "
                   "(SELECT 'X' FROM PPA_METAS_APURA Z WHERE Z.CODMETA = A.CODMETA AND Z.MES = '12')");
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível preparar as metas realizadas de dezembro: ") + biddings::motivoFalha(e),
                         shell::DialogType::Error, "Erro");
        return false;
    }
}

std::vector<ProgramaPlano> ApuracaoMetas::Programas() {
    std::vector<ProgramaPlano> r;
    db::Transaction tr = con_.begin(leitura());
    // The three long texts are cut to 255 characters in SQL and read as VARCHAR; DISTINCT folds
    // duplicate rows from the join.
    db::Cursor c = tr.query(
        "SELECT DISTINCT A.CODPROG, A.PROGRAMA, B.NOME, CAST(SUBSTRING(A.JUSTIF FROM 1 FOR 255) AS VARCHAR(255)), "
        "CAST(SUBSTRING(B.OBJETIVO FROM 1 FOR 255) AS VARCHAR(255)), CAST(SUBSTRING(B.PUBLICO FROM 1 FOR 255) AS "
        "VARCHAR(255)), A.TIPO_LANC FROM PPA_PROGRAMA A INNER JOIN TABPROGRAMA B ON B.PROGRAMA = A.PROGRAMA "
        "WHERE A.PPA = 'S' AND" +
        removidoPor("PPA_PROGALT", "X.CODPROG = A.CODPROG") + "ORDER BY A.CODPROG");
    while (c.next()) {
        ProgramaPlano p;
        p.codprog = static_cast<int>(c[0].asInt());
        p.programa = c[1].asString();
        p.nome = c[2].asString();
        p.justificativa = c[3].asString();
        p.objetivo = c[4].asString();
        // The audience text is cut again to 100 characters on the client.
        p.publico = c[5].asString().substr(0, 100);
        p.tipoLanc = c[6].asString();
        r.push_back(std::move(p));
    }
    c.close();
    tr.commit();
    return r;
}

std::vector<AcaoPlano> ApuracaoMetas::Acoes(int codprog) {
    std::vector<AcaoPlano> r;
    db::Transaction tr = con_.begin(leitura());
    // Each NULL part is read as empty, so a missing PODER, ORGAO or UNIDADE shortens the code
    // instead of nulling it.
    db::Cursor c = tr.query("SELECT A.CODACAO, A.EMPRESA, COALESCE(A.PODER, '') || COALESCE(A.ORGAO, '') || "
                            "COALESCE(A.UNIDADE, ''), A.PROJATIV, A.CATEGORIA, A.FONCODIGO, A.FONGRUPO, A.FUNCAO, "
                            "A.SUBFUNCAO, A.NATUREZA FROM PPA_ACOES A WHERE A.CODPROG = ? AND" +
                                removidoPor("PPA_ACAOALT", "X.CODPROG = A.CODPROG AND X.CODACAO = A.CODACAO") +
                                "ORDER BY A.CODACAO",
                            {codprog});
    while (c.next()) {
        AcaoPlano a;
        a.codacao = static_cast<int>(c[0].asInt());
        a.empresa = inteiro(c[1]);
        a.codlo = c[2].asString();
        a.projativ = c[3].asString();
        a.categoria = c[4].asString();
        a.foncodigo = c[5].asString();
        a.fongrupo = c[6].asString();
        a.funcao = c[7].asString();
        a.subfuncao = c[8].asString();
        a.natureza = inteiro(c[9]);
        r.push_back(std::move(a));
    }
    c.close();
    tr.commit();
    return r;
}

std::vector<MetaPlano> ApuracaoMetas::Metas(int codprog) {
    // This order must match alvo below. Each name adds two columns: the value and its alteration
    // sum.
    static const char* const valores[] = {"INDICER", "INDICEF", "ANO1", "ANO2", "ANO3", "ANO4"};
    std::string sql = "SELECT A.CODMETA, A.DESCRICAO, A.UNIDADE, U.DESCRICAO, A.TIPOINDIC, A.NATURINDIC, A.OBJET_MILENIO";
    for (const char* v : valores)
        sql += std::string(", COALESCE(A.") + v + ", 0), COALESCE((SELECT SUM(D." + v +
               ") FROM PPA_METAALT D WHERE D.CODPROG = A.CODPROG AND D.CODMETA = A.CODMETA), 0)";
    sql += " FROM PPA_METAS A LEFT JOIN PPA_CADUNIMEDIDA U ON U.CODIGO = A.CODCADUNIMEDIDA WHERE A.CODPROG = ? AND" +
           removidoPor("PPA_METAALT", "X.CODPROG = A.CODPROG AND X.CODMETA = A.CODMETA") + "ORDER BY A.CODMETA";
    std::vector<MetaPlano> r;
    db::Transaction tr = con_.begin(leitura());
    db::Cursor c = tr.query(sql, {codprog});
    while (c.next()) {
        MetaPlano m;
        m.codmeta = static_cast<int>(c[0].asInt());
        m.descricao = c[1].asString();
        m.unidade = c[2].asString();
        m.descUnidadeMedida = c[3].asString();
        m.tipoIndic = c[4].asString();
        m.naturIndic = c[5].asString();
        m.objetMilenio = inteiro(c[6]);
        ValorAlterado* alvo[] = {&m.indicer, &m.indicef, &m.ano[0], &m.ano[1], &m.ano[2], &m.ano[3]};
        // Column 7 + 2i holds the initial value and 8 + 2i its alteration sum. For ANO1 (i = 2)
        // these are columns 11 and 12, so an initial 100 with alterations of -20 gives atual 80.
        for (int i = 0; i < 6; ++i) {
            alvo[i]->inicial = c[7 + 2 * i].asDouble();
            alvo[i]->alteracao = c[8 + 2 * i].asDouble();
            alvo[i]->atual = alvo[i]->inicial + alvo[i]->alteracao;
        }
        r.push_back(std::move(m));
    }
    c.close();
    tr.commit();
    return r;
}

std::vector<Realizado> ApuracaoMetas::Realizados(Apurado tipo, int codigo) {
    std::vector<Realizado> r;
    db::Transaction tr = con_.begin(leitura());
    // tipo chooses the table, so codigo is a CODACAO for Acao and a CODMETA for Meta.
    db::Cursor c = tr.query(tipo == Apurado::Acao
                                ? "SELECT MES, METAREALIZADA FROM PPA_ACOES_APURA WHERE CODACAO = ? ORDER BY MES"
                                : "SELECT MES, METAREALIZADA FROM PPA_METAS_APURA WHERE CODMETA = ? ORDER BY MES",
                            {codigo});
    while (c.next()) {
        Realizado x;
        x.mes = c[0].asString();
        // A NULL value stays nullopt, so an unfilled month is not confused with zero.
        if (!c[1].isNull()) x.valor = c[1].asDouble();
        r.push_back(std::move(x));
    }
    c.close();
    tr.commit();
    return r;
}

bool ApuracaoMetas::Gravar(Apurado tipo, int codigo, const std::string& mes, std::optional<double> valor) {
    try {
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, false, -1, false});
        // An empty valor is bound as a NULL Value, which clears the amount; n counts the rows
        // matched by key and month.
        const std::int64_t n =
            tr.execute(tipo == Apurado::Acao ? "UPDATE PPA_ACOES_APURA SET METAREALIZADA = ? WHERE CODACAO = ? AND MES = ?"
                                             : "UPDATE PPA_METAS_APURA SET METAREALIZADA = ? WHERE CODMETA = ? AND MES = ?",
                       {valor ? db::Value(*valor) : db::Value(), codigo, mes});
        // No match means the month row does not exist. The transaction is rolled back and a
        // warning shown rather than inserting a row.
        if (n == 0) {
            tr.rollback();
            msg_.showMessage("A meta realizada não foi encontrada: pode ter sido excluída por outro usuário.",
                             shell::DialogType::Warning, "Aviso");
            return false;
        }
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível gravar a meta realizada: ") + biddings::motivoFalha(e),
                         shell::DialogType::Error, "Erro");
        return false;
    }
}

} // namespace voral::planejamento
