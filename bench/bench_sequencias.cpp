// Times the sequence update of one month, every family built, with the engine on one
// installation; and, in the same run, liquidations, their reversals and the journal with its
// closing groups in the literal form on a copy of the same data: every statement a text with the
// values written in, one statement per row, each committed on its own (the closing groups, like
// the original cached updates, commit every 1,500 lines). Then compares what both left in the two
// databases for those three families and fails loudly when anything differs.
//
//   bench_sequencias MOTOR/KOVA.INI LITERAL/KOVA.INI ENTIDADE MES [--so-motor]
//   bench_sequencias --ano KOVA.INI ENTIDADE [ATE_MES]
//
// Both installations must hold the same data, with the earlier months of the year already
// numbered (bench/sequencias.sh prepares them). With --ano, the engine numbers January to
// ATE_MES (12) one month after the other on one installation and prints every family's time in
// every month.
//
// Target: a month's whole numbering (every family, commits and locks included) takes at most
// twice the journal family alone; the program exits with 1 when a month misses it.
#include "db/Firebird.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/Funcoes.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace voral;
using Clock = std::chrono::steady_clock;

namespace {

// Adds user and system CPU time of the whole process, seconds and microseconds summed separately
// before the division, so work on any thread of the process counts.
double cpuSegundos() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Seconds of one measured stretch, wall clock and CPU; both start at zero, so a family absent from
// a map prints 0.
struct Tempo {
    double parede = 0, cpu = 0;
};

// Reads the steady clock before the CPU counter and both again after f returns; if f throws, no
// time is returned and the exception passes on to the caller.
Tempo medir(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    const double c0 = cpuSegundos();
    f();
    return {std::chrono::duration<double>(Clock::now() - t0).count(), cpuSegundos() - c0};
}

// A value written into SQL text the way the literal form writes it: texts and dates quoted,
// numbers bare with a decimal point, dates day.month.year.
std::string literal(const db::Value& v) {
    // Numbers go out as the value's own text; a timestamp keeps only its date part, so any time of
    // day is dropped. Any other type is quoted with each single quote doubled, e.g. O'Neil becomes
    // 'O''Neil'.
    switch (v.type()) {
    case db::Value::Type::Null: return "NULL";
    case db::Value::Type::Integer:
    case db::Value::Type::Decimal:
    case db::Value::Type::Double: return v.asString();
    case db::Value::Type::Date: return "'" + v.asDate()->sql() + "'";
    case db::Value::Type::Timestamp: return "'" + v.asTimestamp()->date.sql() + "'";
    default: {
        std::string s = "'";
        for (char c : v.asString()) {
            s += c;
            if (c == '\'') s += c;
        }
        return s + "'";
    }
    }
}

// The literal form: the selections with the run's values written in, and one text statement per
// numbered row, each in a transaction of its own.
// Rows equal in the numbering order are taken as the engine takes them (the commitment's key, the
// line's key), so that the two forms must agree to the last value.
class Literal {
public:
    // mesInt_ is the month without leading zeros ("03" gives "3") for the EXTRACT comparisons,
    // while mes_ keeps the two-digit text compared with text columns; std::stoi throws on a month
    // that is not a number.
    Literal(db::Connection& con, std::string ano, std::string mes, std::string idPessoa)
        : con_(con), ano_(std::move(ano)), mes_(std::move(mes)), id_(std::move(idPessoa)),
          mesInt_(std::to_string(std::stoi(mes_))) {}

    // The flag picks the reversal: negative vadem and the looser extra-budget filter. Steps:
    // refuse when an earlier month is unnumbered, find the first number, list the month's rows in
    // order, number them one committed UPDATE each, then record the last number.
    long liquidacao(bool anulacao) {
        const std::string chave = anulacao ? "ESTORNOLIQUIDACAO" : "LIQUIDACAO";
        const std::string base = " FROM VIEWLIQ A  INNER JOIN DESPES B ON B.pkemp = A.pkemp  INNER JOIN desdis C ON "
                                 "C.ficha = B.ficha  INNER JOIN tabempresa D ON D.empresa = C.empresa  WHERE ";
        const std::string despesa = anulacao ? "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%')) "
                                             : "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%' AND "
                                               "C.RPROC = 'N')) ";
        const std::string valor = anulacao ? "   AND A.vadem < 0 " : "   AND A.vadem > 0 ";
        const std::string entidade = "   AND D.codaudesp = '" + id_ + "' ";
        // The text comparison works because months are two digits ("02" to "12"); January has no
        // earlier month and skips the check. Any earlier row of the year still without a number
        // stops the run with an exception.
        if (mes_ > "01" && !consulta("SELECT DISTINCT EXTRACT(MONTH FROM A.datae) AS \"MES\"" + base +
                                     " (EXTRACT(YEAR FROM A.datae) = " + ano_ + " AND EXTRACT(MONTH FROM A.datae) < " +
                                     mesInt_ + ") " + entidade + despesa + valor +
                                     "   AND COALESCE(A.LIQSEQ_ORDCRONOL, 0) = 0 ")
                                .empty())
            throw std::runtime_error("forma literal: mês anterior sem numeração (" + chave + ")");
        // The first number comes from the bookkeeping table; only when that yields 0 is it taken
        // as the highest number of the earlier months plus one, e.g. an earlier maximum of 120
        // gives 121.
        int n = retornaSeq(chave);
        if (n == 0)
            n = static_cast<int>(primeiro("SELECT MAX(CAST(COALESCE(A.liqseq_ordcronol,0) AS INTEGER))" + base +
                                          " (EXTRACT(YEAR FROM A.datae) = " + ano_ +
                                          " AND EXTRACT(MONTH FROM A.datae) < " + mesInt_ + ") " + entidade +
                                          despesa + valor)
                                     .asInt()) +
                1;
        // The ORDER BY ends on numsub and pkemp so rows with equal dates and commitments still
        // come in one fixed order, the one the engine numbers in.
        const auto linhas = consulta(" SELECT A.numsub, A.pkemp " + base + " (EXTRACT(YEAR FROM A.datae) = " + ano_ +
                                     " AND EXTRACT(MONTH FROM A.datae) IN (" + mesInt_ + ")) " + entidade + despesa +
                                     valor + " ORDER BY A.datae, B.nempg, A.numsub, A.pkemp ");
        // Each row gets the current n and n then steps: three rows starting at 121 get 121, 122
        // and 123, and 123 is what gets recorded.
        for (const auto& l : linhas) {
            con_.executeCommitted(" UPDATE viewliq Z SET Z.LIQSEQ_ORDCRONOL = " + std::to_string(n) +
                                  " WHERE Z.pkemp = " + literal(l[1]) + "   AND Z.numsub = " + literal(l[0]));
            ++n;
        }
        // A month with no rows writes nothing to PR_SEQGERENCIA.
        if (!linhas.empty()) seqGerencia(n - 1, mes_, chave);
        return static_cast<long>(linhas.size());
    }

    long diario() {
        // The same filter serves the reset and the group selection below, so the rows whose groups
        // are cleared are the ones regrouped.
        const std::string entidadeLancto =
            " AND EXISTS (SELECT 'X' FROM TABEMPRESA Z WHERE Z.EMPRESA = A.UG "
            "             AND (Z.CODAUDESP = '" +
            id_ + "' OR (Z.CODAUDESP <> '" + id_ + "' AND A.BALCO LIKE '511%' OR A.BALCO LIKE '61111%'))) ";
        // Closing groups.
        con_.executeCommitted("update CONDIA_TCE A set A.SEQ_SAGRES = Null  WHERE  extract(MONTH FROM A.datae) = " +
                              mesInt_ + " AND EXTRACT(YEAR FROM a.datae) = " + ano_ + entidadeLancto +
                              " AND A.SEQ_SAGRES IS NOT NULL ");
        // GEN_ID with step 0 reads the generator without moving it. When it lags behind the
        // highest group stored, it is advanced by the gap, e.g. at 40 with a maximum of 55 it
        // steps by 15, so the next group drawn is 56 and no stored number is reused.
        const std::int64_t maior = primeiro("SELECT COALESCE(MAX(A.SEQ_SAGRES),0) AS \"COD\" FROM CONDIA_TCE A").asInt();
        const std::int64_t atual = primeiro("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE").asInt();
        if (atual < maior)
            primeiro("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, " + std::to_string(maior - atual) + ") FROM RDB$DATABASE");
        // Only movements with IE 2 to 29 are grouped; ORDER BY 2,3,4,1 sorts by event, date, type
        // and then sequence, so rows of one group come next to each other.
        const auto grupos = consulta("SELECT A.SEQUENCIA, A.evento, A.datae, CASE WHEN A.IE IN (0,1) THEN 1 WHEN A.IE "
                                     "BETWEEN 2 AND 29 THEN 2 ELSE 3 END AS TIPO FROM CONDIA_TCE A WHERE "
                                     "extract(MONTH FROM A.datae) = " +
                                     mesInt_ + " AND EXTRACT(YEAR FROM a.datae) = " + ano_ + entidadeLancto +
                                     " AND A.SEQ_SAGRES IS NULL AND A.IE BETWEEN 2 AND 29 ORDER BY 2,3,4,1");
        {
            // The UPDATEs run in this transaction, but each group number is drawn through
            // primeiro, which opens and commits a transaction of its own.
            db::Transaction tr = con_.begin();
            int pendentes = 0;
            std::string grupo;
            // Points into grupos, which is not changed during the loop, so the pointer stays valid
            // from one row to the next.
            const std::vector<db::Value>* anterior = nullptr;
            for (const auto& l : grupos) {
                // A new group number is drawn on the first row and whenever type, date or event
                // differs from the previous row: rows (E1, d1, 2), (E1, d1, 2), (E1, d2, 2) get g,
                // g, g+1.
                if (!anterior || (*anterior)[3] != l[3] || (*anterior)[2] != l[2] || (*anterior)[1] != l[1])
                    grupo = primeiro("SELECT CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1)AS INTEGER) AS COD FROM RDB$DATABASE")
                                .asString();
                tr.execute("UPDATE CONDIA_TCE SET SEQ_SAGRES = " + grupo + " WHERE SEQUENCIA = " + literal(l[0]));
                anterior = &l;
                // Every 1,500 updates the transaction is committed and a new one begun; the commit
                // after the loop covers the rest, and an empty transaction when there were no
                // rows.
                if (++pendentes == 1500) {
                    tr.commit();
                    tr = con_.begin();
                    pendentes = 0;
                }
            }
            tr.commit();
        }

        // The journal.
        con_.executeCommitted("DELETE FROM PR_DIARIOCONTABILIDADE WHERE CAST(MES AS INTEGER) >= " + mesInt_ +
                              " AND ANO = " + ano_ + " AND IDPESSOA = '" + id_ + "'");
        // The DELETE above removed this month and every later one for the entity, so a rerun
        // starts over; the fallback takes the highest CODIGO of the earlier months plus one, the
        // two-digit MES compared as text.
        int n = retornaSeq("DIARIOCONTABILIDADE");
        if (n == 0)
            n = static_cast<int>(primeiro("SELECT MAX(CODIGO) AS \"PROX\" FROM PR_DIARIOCONTABILIDADE  WHERE MES < '" +
                                          mes_ + "'  AND ANO = " + ano_ + " AND IDPESSOA = '" + id_ + "'")
                                     .asInt()) +
                1;
        // Columns by position: 0 SEQUENCIA, 1 DATAE, 2 BALCO, 3 EVENTO, 4 DISCRI, 5 SEQ_SAGRES, 6
        // DEBIT, 7 CREDI, 8 TIPOVARIACAO, 9 TIPOFINANCEIRO, 10 TIPOMOV, 11 TIPO. The INSERT below
        // picks them by these indexes, so the two lists must change together.
        const auto linhas = consulta(
            "SELECT A.SEQUENCIA, A.DATAE, A.BALCO, A.EVENTO, A.DISCRI, A.SEQ_SAGRES, "
            "CAST(A.DEBIT AS NUMERIC(14,2)) AS DEBIT, CAST(A.CREDI AS NUMERIC(14,2)) AS CREDI, "
            "CASE WHEN A.BALCO LIKE '1%' AND COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'P' AND "
            "SUBSTRING(A.CDCATEC FROM 8 FOR 2) IN ('51','52','61','63','64','65','66') AND "
            "SUBSTRING(A.CDCATEC FROM 5 FOR 2) NOT IN ('70','71','72','73','74') THEN '1' "
            "WHEN A.BALCO LIKE '212110101%' AND A.CDCATEC LIKE '4.6%' AND SUBSTRING(A.CDCATEC FROM 5 FOR 2) NOT IN "
            "('70','71','73','74') AND SUBSTRING(A.CDCATEC FROM 8 FOR 2) <> '93' THEN '2' "
            "WHEN A.BALCO LIKE '212110101%' AND (A.CODRE LIKE '21%' OR A.CODRE LIKE '81%') THEN '3' ELSE '99' END "
            "AS TIPOVARIACAO, "
            "CASE WHEN D.BALCO LIKE '22%' OR D.BALCO LIKE '212%' THEN 3 "
            "WHEN A.BALCO LIKE '23%' OR SUBSTRING(A.BALCO FROM 1 FOR 1) BETWEEN '3' AND '8' THEN 9 "
            "WHEN COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'F' THEN 1 "
            "WHEN COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'P' THEN 2 ELSE 9 END AS TIPOFINANCEIRO, "
            "CASE WHEN A.IE IN (0,1) OR (A.IE = 2 AND (A.BALCO LIKE '511%' OR A.BALCO LIKE '61111%' OR A.BALCO LIKE "
            "'72111%' OR A.BALCO LIKE '82111%')) THEN 1 WHEN A.IE BETWEEN 2 AND 29 THEN 2 WHEN A.IE > 30 THEN 3 END "
            "AS TIPOMOV, "
            "CASE WHEN COALESCE(A.DEBIT,0) <> 0 THEN 'D' WHEN COALESCE(A.CREDI,0) <> 0 THEN 'C' ELSE C.D_C END AS "
            "TIPO "
            "FROM condia_tce A INNER JOIN tabempresa B ON B.EMPRESA = A.UG "
            "INNER JOIN conpla_tce C ON C.BALCO = A.BALCO "
            "LEFT JOIN (SELECT DISTINCT BALCO FROM CADDIVIDA_FUNDADA) D ON D.BALCO = A.BALCO "
            "WHERE B.CODAUDESP = '" +
            id_ + "' AND EXTRACT(MONTH FROM A.DATAE) = " + mesInt_ +
            " AND EXTRACT(YEAR FROM A.DATAE) = (SELECT Mexer FROM cadcli) "
            " AND A.IE NOT IN ('0','1','31','32','33','34') AND NOT EXISTS (SELECT 'X' FROM CONDIA_TCE X "
            "WHERE X.SEQUENCIA = A.SEQUENCIA AND X.IE = 2 AND (X.BALCO LIKE '511%' OR X.BALCO LIKE '61111%' OR "
            "(X.BALCO LIKE '72111%' AND (X.DEBIT <> 0 OR (X.CREDI <> 0 AND X.EVENTO = '0.I.005.1' AND X.GRUPO "
            "= 3))) OR (X.BALCO LIKE '82111%' AND (X.CREDI <> 0 OR (X.DEBIT <> 0 AND X.EVENTO = '0.I.005.1' "
            "AND X.GRUPO = 4))))) ORDER BY A.DATAE, A.SEQUENCIA");
        for (const auto& r : linhas) {
            // A null description becomes an empty text before TIRACARACTER; it is then written
            // through literal, which quotes it and doubles its quotes.
            const std::string histo = r[4].isNull() ? "" : shell::TIRACARACTER(r[4].asString());
            // One committed INSERT per row with the running CODIGO; ISF takes the financial type,
            // TIPONATUR the debit or credit letter, LANC_FECHADO the closing group, and EVENTOTCE
            // is always '9999'.
            con_.executeCommitted(
                "INSERT INTO PR_DIARIOCONTABILIDADE (IDPESSOA, CODIGO, ANO, MES, DTLAN, TIPOMOV, ISF, BALCO, ANOAPLIC, "
                "TIPONATUR, DEBIT, CREDI, EVENTOTCE, EVENTOKOVA, LANC_FECHADO, HISTO, TIPOVARIA, SEQCONDIA_TCE) VALUES ('" +
                id_ + "', " + std::to_string(n) + ", " + ano_ + ", '" + mes_ + "', " + literal(r[1]) + ", " +
                literal(r[10]) + ", " + literal(r[9]) + ", " + literal(r[2]) + ", " + ano_ + ", " + literal(r[11]) +
                ", " + literal(r[6]) + ", " + literal(r[7]) + ", '9999', " + literal(r[3]) + ", " + literal(r[5]) +
                ", " + literal(db::Value(histo)) + ", " + literal(r[8]) + ", " + literal(r[0]) + ")");
            ++n;
        }
        if (!linhas.empty()) seqGerencia(n - 1, mes_, "DIARIOCONTABILIDADE");
        return static_cast<long>(linhas.size());
    }

private:
    // Reads every row into memory in a transaction of its own; the cursor's scope closes before
    // the commit.
    std::vector<std::vector<db::Value>> consulta(const std::string& sql) {
        db::Transaction tr = con_.begin();
        std::vector<std::vector<db::Value>> r;
        {
            db::Cursor c = tr.query(sql);
            while (c.next())
                r.push_back(c.row());
        }
        tr.commit();
        return r;
    }
    // First column of the first row, or a default-constructed value when the query returns no
    // rows.
    db::Value primeiro(const std::string& sql) {
        const auto r = consulta(sql);
        return r.empty() ? db::Value() : r[0][0];
    }
    // Highest ULTSEQ recorded for this key in the earlier months of the year, plus one (80 gives
    // 81); a null or non-positive result gives 0, which tells the caller to fall back to the
    // table's own maximum.
    int retornaSeq(const std::string& chave) {
        const db::Value v = primeiro("SELECT MAX(A.ultseq) AS \"ULTSEQ\" FROM PR_SEQGERENCIA A WHERE  A.IDPESSOA = " +
                                     id_ + " AND A.MES < '" + mes_ + "' AND A.ANO = '" + ano_ + "' AND A.TABELA = '" +
                                     chave + "' ");
        return v.isNull() || v.asInt() <= 0 ? 0 : static_cast<int>(v.asInt()) + 1;
    }
    // Update or insert of the key's row for the month: the SELECT, the UPDATE and the INSERT each
    // run in a transaction of their own.
    void seqGerencia(int ultseq, const std::string& mes, const std::string& chave) {
        const std::string onde = " WHERE IDPESSOA = " + id_ + " AND ANO = '" + ano_ + "' AND MES = '" + mes +
                                 "' AND TABELA = '" + chave + "'";
        if (!consulta("SELECT * FROM PR_SEQGERENCIA" + onde).empty())
            con_.executeCommitted("UPDATE PR_SEQGERENCIA SET ULTSEQ = " + std::to_string(ultseq) + onde);
        else
            con_.executeCommitted("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES ('" + id_ +
                                  "', '" + ano_ + "', '" + mes + "', '" + chave + "', " + std::to_string(ultseq) + ")");
    }

    db::Connection& con_;
    std::string ano_, mes_, id_, mesInt_;
};

// The same reading as Literal::consulta, for any connection: used for the comparison and for the
// entity's identifier.
std::vector<std::vector<db::Value>> ler(db::Connection& con, const std::string& sql) {
    db::Transaction tr = con.begin();
    std::vector<std::vector<db::Value>> r;
    {
        db::Cursor c = tr.query(sql);
        while (c.next())
            r.push_back(c.row());
    }
    tr.commit();
    return r;
}

// Joins a row's values with " | ", writing NULL for null values, for the printout of differing
// rows.
std::string textoLinha(const std::vector<db::Value>& l) {
    std::string s;
    for (const auto& v : l)
        s += (s.empty() ? "" : " | ") + (v.isNull() ? std::string("NULL") : v.asString());
    return s;
}

// Every value the two forms write, compared row by row.
bool comparar(db::Connection& a, db::Connection& b) {
    // Both databases are read with the same ORDER BY, so rows pair by position; the last query
    // reads the group generator's current value without moving it.
    const char* consultas[] = {
        "SELECT PKEMP, NUMSUB, LIQSEQ_ORDCRONOL FROM VIEWLIQ ORDER BY PKEMP, NUMSUB",
        "SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY SEQUENCIA",
        "SELECT IDPESSOA, CODIGO, ANO, MES, DTLAN, TIPOMOV, ISF, BALCO, ANOAPLIC, TIPONATUR, DEBIT, CREDI, EVENTOTCE, "
        "EVENTOKOVA, LANC_FECHADO, HISTO, TIPOVARIA, SEQCONDIA_TCE FROM PR_DIARIOCONTABILIDADE "
        "ORDER BY IDPESSOA, ANO, CODIGO",
        "SELECT IDPESSOA, ANO, MES, TABELA, ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA IN ('LIQUIDACAO', "
        "'ESTORNOLIQUIDACAO', 'DIARIOCONTABILIDADE') ORDER BY IDPESSOA, ANO, MES, TABELA",
        "SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE",
    };
    bool iguais = true;
    for (const char* sql : consultas) {
        const auto ra = ler(a, sql), rb = ler(b, sql);
        std::size_t diferentes = 0;
        // Runs to the longer result, so a row present on only one side counts as a difference. All
        // differences are counted, but only the first five of each query are printed.
        for (std::size_t i = 0; i < std::max(ra.size(), rb.size()); ++i) {
            const bool igual = i < ra.size() && i < rb.size() && ra[i] == rb[i];
            if (igual) continue;
            if (++diferentes <= 5)
                std::cerr << "  motor:   " << (i < ra.size() ? textoLinha(ra[i]) : "(nada)") << "\n  literal: "
                          << (i < rb.size() ? textoLinha(rb[i]) : "(nada)") << "\n";
        }
        if (diferentes > 0) {
            iguais = false;
            std::cerr << "DIFERENÇA em \"" << sql << "\": " << diferentes << " linha(s); motor " << ra.size()
                      << ", literal " << rb.size() << "\n";
        }
    }
    return iguais;
}


// Every family built.
std::set<int> todasAsFamilias() {
    // A set, so each available family number appears once, in ascending order.
    std::set<int> r;
    for (const auto& f : sequences::Familias())
        if (f.disponivel()) r.insert(f.numero);
    return r;
}

// One month numbered by the engine, family by family in the order of a run (each family a run of
// its own, as the window runs it with one box checked): per family its rows and its wall and CPU
// time (the process's CPU, which includes the embedded server), and the sums.
struct Mes {
    Tempo total;
    std::map<int, std::pair<long, Tempo>> familias; // number -> rows, time
};

// A fresh engine per family; msg.shown is cleared first so a failure prints only that family's
// messages. Rows are summed only from results of this month, and the month index passed is
// zero-based (stoi("03") - 1 = 2). It stops at the first failing family and returns false, with
// the families already run left in r.
bool numerarMes(shell::TDM& dm, shell::RecordingMessagePort& msg, const std::string& entidade, const std::string& mes,
                Mes& r) {
    for (int numero : todasAsFamilias()) {
        sequences::TDmAtualiza eng(dm.Conexao(), msg, dm.CadCli().Exercicio());
        msg.shown.clear();
        const Tempo t = medir([&] {
            eng._Confirmar(mes + " - ", entidade + " - ", false, false, std::stoi(mes) - 1, {numero});
        });
        long linhas = 0;
        for (const auto& x : eng.Resultados)
            if (x.mes == mes) linhas += x.linhas;
        r.familias[numero] = {linhas, t};
        r.total.parede += t.parede;
        r.total.cpu += t.cpu;
        if (!eng.UltimaExecucaoOk()) {
            for (const auto& s : msg.shown)
                std::cerr << "motor (" << mes << ", família " << numero << "): " << s.text << "\n";
            return false;
        }
    }
    return true;
}

// Family number of the journal, the same number main pairs with DIARIOCONTABILIDADE.
constexpr int kDiario = 9;

// The month's whole numbering over the journal family alone, in CPU time (steady under the
// load of a shared machine) and in wall time.
double razao(const Mes& m, bool cpu = true) {
    const auto it = m.familias.find(kDiario);
    if (it == m.familias.end()) return 0.0;
    const double d = cpu ? it->second.second.cpu : it->second.second.parede;
    return d > 0 ? (cpu ? m.total.cpu : m.total.parede) / d : 0.0;
}

// 3 gives "03"; 12 stays "12".
std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The months run one after the other on one installation because each month's check needs the
// earlier months numbered. A failing month returns 1 at once; meta turns false as soon as any
// month's CPU ratio passes 2.
int ano(const std::string& ini, const std::string& entidade, int ateMes) {
    shell::RecordingMessagePort msg;
    shell::TDM dm(msg, shell::ConfigKova::ler(ini));
    dm.DataModuleCreate();
    std::vector<Mes> meses;
    bool meta = true;
    std::printf("%-4s %9s %9s %9s %9s %9s %7s %7s  %s\n", "mes", "linhas", "total s", "total cpu", "diario s",
                "diar. cpu", "razao", "r.par.", "mais lenta fora o diario (cpu)");
    for (int m = 1; m <= ateMes; ++m) {
        Mes r;
        if (!numerarMes(dm, msg, entidade, doisDigitos(m), r)) return 1;
        long linhas = 0;
        // Slowest family other than the journal, by CPU; starting tLenta at -1 lets a family with
        // zero CPU still be picked, and when only the journal ran, lenta stays 0 and "-" is
        // printed.
        int lenta = 0;
        double tLenta = -1;
        for (const auto& [n, x] : r.familias) {
            linhas += x.first;
            if (n != kDiario && x.second.cpu > tLenta) {
                tLenta = x.second.cpu;
                lenta = n;
            }
        }
        const double z = razao(r);
        meta = meta && z <= 2.0;
        std::printf("%-4s %9ld %9.3f %9.3f %9.3f %9.3f %7.2f %7.2f  %s %.3f s\n", doisDigitos(m).c_str(), linhas,
                    r.total.parede, r.total.cpu, r.familias[kDiario].second.parede, r.familias[kDiario].second.cpu, z,
                    razao(r, false), lenta ? sequences::FamiliaPorNumero(lenta)->chave : "-", tLenta);
        // Flushed so each month's row shows as soon as it is done, not when the year ends.
        std::fflush(stdout);
        meses.push_back(std::move(r));
    }
    std::printf("\nsegundos de CPU por família e mês (linhas numeradas no último mês entre parênteses)\n%-37s",
                "familia");
    for (int m = 1; m <= ateMes; ++m)
        std::printf(" %6s", doisDigitos(m).c_str());
    std::printf("\n");
    // One row per available family, one CPU column per month; operator[] prints 0 for a month
    // without the family, and the parentheses hold the last month's row count.
    for (const auto& f : sequences::Familias()) {
        if (!f.disponivel()) continue;
        std::printf("%-37s", f.chave);
        for (auto& r : meses)
            std::printf(" %6.3f", r.familias[f.numero].second.cpu);
        std::printf("  (%ld)\n", meses.back().familias[f.numero].first);
    }
    std::printf("\nmeta (mês inteiro <= 2 x diário, todo mês, em CPU): %s\n", meta ? "atingida" : "NÃO ATINGIDA");
    dm.Conexao().close();
    db::shutdownClients();
    return meta ? 0 : 1;
}

} // namespace

// "--ano" needs at least the installation and the entity, ATE_MES defaulting to 12. Otherwise the
// engine runs first on installation A, then the literal form on B unless --so-motor. Exits 2 on
// wrong usage, 1 on a failure, a difference or a missed target.
int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--ano")
        return ano(argv[2], argv[3], argc > 4 ? std::stoi(argv[4]) : 12);
    if (argc < 5) {
        std::cerr << "uso: bench_sequencias MOTOR/KOVA.INI LITERAL/KOVA.INI ENTIDADE MES [--so-motor]\n"
                     "     bench_sequencias --ano KOVA.INI ENTIDADE [ATE_MES]\n";
        return 2;
    }
    const std::string entidade = argv[3], mes = argv[4];
    const bool soMotor = argc > 5 && std::string(argv[5]) == "--so-motor";
    shell::RecordingMessagePort msgA, msgB;
    shell::TDM dmA(msgA, shell::ConfigKova::ler(std::string(argv[1])));
    dmA.DataModuleCreate();
    // The year read from installation A is also the literal form's year on B, which holds because
    // both must carry the same data.
    const std::string exercicio = dmA.CadCli().Exercicio();

    Mes motor;
    if (!numerarMes(dmA, msgA, entidade, mes, motor)) return 1;

    struct Literal3 {
        const char* chave;
        int numero;
        Tempo literal;
    };
    // The numbers are the engine's family numbers, used to look up motor.familias beside each
    // literal time.
    std::vector<Literal3> comparadas = {{"LIQUIDACAO", 4, {}}, {"ESTORNOLIQUIDACAO", 5, {}}, {"DIARIOCONTABILIDADE", 9, {}}};
    if (!soMotor) {
        shell::TDM dmB(msgB, shell::ConfigKova::ler(std::string(argv[2])));
        dmB.DataModuleCreate();
        // The company number is taken from the entity text ("001" gives 1) and its CODAUDESP
        // becomes the literal form's entity identifier; [0][0] expects that company to exist.
        const std::string id = ler(dmB.Conexao(), "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = " +
                                                      std::to_string(std::stoi(entidade)))[0][0]
                                   .asString();
        Literal lit(dmB.Conexao(), exercicio, mes, id);
        comparadas[0].literal = medir([&] { lit.liquidacao(false); });
        comparadas[1].literal = medir([&] { lit.liquidacao(true); });
        comparadas[2].literal = medir([&] { lit.diario(); });
        // The comparison runs only after both forms have finished; B's connection is closed before
        // the results are printed.
        const bool iguais = comparar(dmA.Conexao(), dmB.Conexao());
        dmB.Conexao().close();
        if (!iguais) {
            std::cerr << "FALHA: o motor e a forma literal deixaram resultados diferentes.\n";
            dmA.Conexao().close();
            db::shutdownClients();
            return 1;
        }
        std::printf("resultados: iguais (numeração, grupos de fechamento, diário, PR_SEQGERENCIA, gerador)\n\n");
        std::printf("%-22s %8s %10s %10s %8s\n", "familia", "linhas", "motor s", "literal s", "razao");
        for (const auto& c : comparadas) {
            const auto& x = motor.familias[c.numero];
            // Literal time over engine time, wall clock; 0 when the engine took no measurable
            // time.
            std::printf("%-22s %8ld %10.3f %10.3f %8.1f\n", c.chave, x.first, x.second.parede, c.literal.parede,
                        x.second.parede > 0 ? c.literal.parede / x.second.parede : 0.0);
        }
        std::printf("\n");
    }

    std::printf("motor, mês %s, todas as famílias construídas:\n%-38s %8s %10s %10s\n", mes.c_str(), "familia",
                "linhas", "segundos", "cpu");
    long linhas = 0;
    for (const auto& [n, x] : motor.familias) {
        std::printf("%-38s %8ld %10.3f %10.3f\n", sequences::FamiliaPorNumero(n)->chave, x.first, x.second.parede,
                    x.second.cpu);
        linhas += x.first;
    }
    // The exit status follows the CPU ratio only; the wall-clock ratio is printed beside it.
    const double z = razao(motor);
    std::printf("%-38s %8ld %10.3f %10.3f\nrazão mês inteiro / diário: %.2f em CPU, %.2f em parede (meta <= 2): %s\n",
                "total", linhas, motor.total.parede, motor.total.cpu, z, razao(motor, false),
                z <= 2.0 ? "atingida" : "NÃO ATINGIDA");
    dmA.Conexao().close();
    db::shutdownClients();
    return z <= 2.0 ? 0 : 1;
}
