// Times the sequence update of one month (liquidations, their reversals and the journal with
// its closing groups) with the engine on one installation and, in the same run, with the
// literal form on a copy of the same data: every statement a text with the values written in,
// one statement per row, each committed on its own (the closing groups, like the original cached
// updates, commit every 1,500 lines). Then compares what both left in the two databases and
// fails loudly when anything differs.
//
//   bench_sequencias MOTOR/KOVA.INI LITERAL/KOVA.INI ENTIDADE MES [--so-motor]
//
// Both installations must hold the same data, with the earlier months of the year already
// numbered (bench/sequencias.sh prepares them).
#include "db/Firebird.h"
#include "sequences/UDmAtualiza.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/Funcoes.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace voral;
using Clock = std::chrono::steady_clock;

namespace {

double cpuSegundos() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct Tempo {
    double parede = 0, cpu = 0;
};

Tempo medir(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    const double c0 = cpuSegundos();
    f();
    return {std::chrono::duration<double>(Clock::now() - t0).count(), cpuSegundos() - c0};
}

// A value written into SQL text the way the literal form writes it: texts and dates quoted,
// numbers bare with a decimal point, dates day.month.year.
std::string literal(const db::Value& v) {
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
    Literal(db::Connection& con, std::string ano, std::string mes, std::string idPessoa)
        : con_(con), ano_(std::move(ano)), mes_(std::move(mes)), id_(std::move(idPessoa)),
          mesInt_(std::to_string(std::stoi(mes_))) {}

    long liquidacao(bool anulacao) {
        const std::string chave = anulacao ? "ESTORNOLIQUIDACAO" : "LIQUIDACAO";
        const std::string base = " FROM VIEWLIQ A  INNER JOIN DESPES B ON B.pkemp = A.pkemp  INNER JOIN desdis C ON "
                                 "C.ficha = B.ficha  INNER JOIN tabempresa D ON D.empresa = C.empresa  WHERE ";
        const std::string despesa = anulacao ? "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%')) "
                                             : "   AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%' AND "
                                               "C.RPROC = 'N')) ";
        const std::string valor = anulacao ? "   AND A.vadem < 0 " : "   AND A.vadem > 0 ";
        const std::string entidade = "   AND D.codaudesp = '" + id_ + "' ";
        if (mes_ > "01" && !consulta("SELECT DISTINCT EXTRACT(MONTH FROM A.datae) AS \"MES\"" + base +
                                     " (EXTRACT(YEAR FROM A.datae) = " + ano_ + " AND EXTRACT(MONTH FROM A.datae) < " +
                                     mesInt_ + ") " + entidade + despesa + valor +
                                     "   AND COALESCE(A.LIQSEQ_ORDCRONOL, 0) = 0 ")
                                .empty())
            throw std::runtime_error("forma literal: mês anterior sem numeração (" + chave + ")");
        int n = retornaSeq(chave);
        if (n == 0)
            n = static_cast<int>(primeiro("SELECT MAX(CAST(COALESCE(A.liqseq_ordcronol,0) AS INTEGER))" + base +
                                          " (EXTRACT(YEAR FROM A.datae) = " + ano_ +
                                          " AND EXTRACT(MONTH FROM A.datae) < " + mesInt_ + ") " + entidade +
                                          despesa + valor)
                                     .asInt()) +
                1;
        const auto linhas = consulta(" SELECT A.numsub, A.pkemp " + base + " (EXTRACT(YEAR FROM A.datae) = " + ano_ +
                                     " AND EXTRACT(MONTH FROM A.datae) IN (" + mesInt_ + ")) " + entidade + despesa +
                                     valor + " ORDER BY A.datae, B.nempg, A.numsub, A.pkemp ");
        for (const auto& l : linhas) {
            con_.executeCommitted(" UPDATE viewliq Z SET Z.LIQSEQ_ORDCRONOL = " + std::to_string(n) +
                                  " WHERE Z.pkemp = " + literal(l[1]) + "   AND Z.numsub = " + literal(l[0]));
            ++n;
        }
        if (!linhas.empty()) seqGerencia(n - 1, mes_, chave);
        return static_cast<long>(linhas.size());
    }

    long diario() {
        const std::string entidadeLancto =
            " AND EXISTS (SELECT 'X' FROM TABEMPRESA Z WHERE Z.EMPRESA = A.UG "
            "             AND (Z.CODAUDESP = '" +
            id_ + "' OR (Z.CODAUDESP <> '" + id_ + "' AND A.BALCO LIKE '511%' OR A.BALCO LIKE '61111%'))) ";
        // Closing groups.
        con_.executeCommitted("update CONDIA_TCE A set A.SEQ_SAGRES = Null  WHERE  extract(MONTH FROM A.datae) = " +
                              mesInt_ + " AND EXTRACT(YEAR FROM a.datae) = " + ano_ + entidadeLancto +
                              " AND A.SEQ_SAGRES IS NOT NULL ");
        const std::int64_t maior = primeiro("SELECT COALESCE(MAX(A.SEQ_SAGRES),0) AS \"COD\" FROM CONDIA_TCE A").asInt();
        const std::int64_t atual = primeiro("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE").asInt();
        if (atual < maior)
            primeiro("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, " + std::to_string(maior - atual) + ") FROM RDB$DATABASE");
        const auto grupos = consulta("SELECT A.SEQUENCIA, A.evento, A.datae, CASE WHEN A.IE IN (0,1) THEN 1 WHEN A.IE "
                                     "BETWEEN 2 AND 29 THEN 2 ELSE 3 END AS TIPO FROM CONDIA_TCE A WHERE "
                                     "extract(MONTH FROM A.datae) = " +
                                     mesInt_ + " AND EXTRACT(YEAR FROM a.datae) = " + ano_ + entidadeLancto +
                                     " AND A.SEQ_SAGRES IS NULL AND A.IE BETWEEN 2 AND 29 ORDER BY 2,3,4,1");
        {
            db::Transaction tr = con_.begin();
            int pendentes = 0;
            std::string grupo;
            const std::vector<db::Value>* anterior = nullptr;
            for (const auto& l : grupos) {
                if (!anterior || (*anterior)[3] != l[3] || (*anterior)[2] != l[2] || (*anterior)[1] != l[1])
                    grupo = primeiro("SELECT CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1)AS INTEGER) AS COD FROM RDB$DATABASE")
                                .asString();
                tr.execute("UPDATE CONDIA_TCE SET SEQ_SAGRES = " + grupo + " WHERE SEQUENCIA = " + literal(l[0]));
                anterior = &l;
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
        int n = retornaSeq("DIARIOCONTABILIDADE");
        if (n == 0)
            n = static_cast<int>(primeiro("SELECT MAX(CODIGO) AS \"PROX\" FROM PR_DIARIOCONTABILIDADE  WHERE MES < '" +
                                          mes_ + "'  AND ANO = " + ano_ + " AND IDPESSOA = '" + id_ + "'")
                                     .asInt()) +
                1;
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
            const std::string histo = r[4].isNull() ? "" : shell::TIRACARACTER(r[4].asString());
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
    db::Value primeiro(const std::string& sql) {
        const auto r = consulta(sql);
        return r.empty() ? db::Value() : r[0][0];
    }
    int retornaSeq(const std::string& chave) {
        const db::Value v = primeiro("SELECT MAX(A.ultseq) AS \"ULTSEQ\" FROM PR_SEQGERENCIA A WHERE  A.IDPESSOA = " +
                                     id_ + " AND A.MES < '" + mes_ + "' AND A.ANO = '" + ano_ + "' AND A.TABELA = '" +
                                     chave + "' ");
        return v.isNull() || v.asInt() <= 0 ? 0 : static_cast<int>(v.asInt()) + 1;
    }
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

std::string textoLinha(const std::vector<db::Value>& l) {
    std::string s;
    for (const auto& v : l)
        s += (s.empty() ? "" : " | ") + (v.isNull() ? std::string("NULL") : v.asString());
    return s;
}

// Every value the two forms write, compared row by row.
bool comparar(db::Connection& a, db::Connection& b) {
    const char* consultas[] = {
        "SELECT PKEMP, NUMSUB, LIQSEQ_ORDCRONOL FROM VIEWLIQ ORDER BY PKEMP, NUMSUB",
        "SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY SEQUENCIA",
        "SELECT IDPESSOA, CODIGO, ANO, MES, DTLAN, TIPOMOV, ISF, BALCO, ANOAPLIC, TIPONATUR, DEBIT, CREDI, EVENTOTCE, "
        "EVENTOKOVA, LANC_FECHADO, HISTO, TIPOVARIA, SEQCONDIA_TCE FROM PR_DIARIOCONTABILIDADE "
        "ORDER BY IDPESSOA, ANO, CODIGO",
        "SELECT IDPESSOA, ANO, MES, TABELA, ULTSEQ FROM PR_SEQGERENCIA ORDER BY IDPESSOA, ANO, MES, TABELA",
        "SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE",
    };
    bool iguais = true;
    for (const char* sql : consultas) {
        const auto ra = ler(a, sql), rb = ler(b, sql);
        std::size_t diferentes = 0;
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "uso: bench_sequencias MOTOR/KOVA.INI LITERAL/KOVA.INI ENTIDADE MES [--so-motor]\n";
        return 2;
    }
    const std::string entidade = argv[3], mes = argv[4];
    const bool soMotor = argc > 5 && std::string(argv[5]) == "--so-motor";
    shell::RecordingMessagePort msgA, msgB;
    shell::TDM dmA(msgA, shell::ConfigKova::ler(std::string(argv[1])));
    dmA.DataModuleCreate();
    const std::string ano = dmA.CadCli().Exercicio();

    struct Familia {
        const char* chave;
        const char* caixa;
        Tempo motor, literal;
        long linhas = 0;
    };
    std::vector<Familia> familias = {{"LIQUIDACAO", "CkLiquidacao", {}, {}},
                                     {"ESTORNOLIQUIDACAO", "CkLiquidacaoAN", {}, {}},
                                     {"DIARIOCONTABILIDADE", "CkDiario", {}, {}}};

    for (auto& f : familias) {
        sequences::TDmAtualiza eng(dmA.Conexao(), msgA, ano);
        eng.Tela.checked = [&](const std::string& ck) { return ck == f.caixa; };
        long linhas = 0;
        eng.Aguarde = [&](const std::string& op, const std::string&, long, const std::string&) {
            if (op == "CRIAR") linhas = 0; // the family's own display comes last
            if (op == "INC") ++linhas;
        };
        msgA.shown.clear();
        f.motor = medir([&] { eng._Confirmar(mes + " - ", entidade + " - ", false, false, std::stoi(mes) - 1); });
        if (!eng.UltimaExecucaoOk()) {
            for (const auto& s : msgA.shown)
                std::cerr << "motor: " << s.text << "\n";
            return 1;
        }
        f.linhas = linhas;
    }

    if (!soMotor) {
        shell::TDM dmB(msgB, shell::ConfigKova::ler(std::string(argv[2])));
        dmB.DataModuleCreate();
        const std::string id = ler(dmB.Conexao(), "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = " +
                                                      std::to_string(std::stoi(entidade)))[0][0]
                                   .asString();
        Literal lit(dmB.Conexao(), ano, mes, id);
        familias[0].literal = medir([&] { lit.liquidacao(false); });
        familias[1].literal = medir([&] { lit.liquidacao(true); });
        familias[2].literal = medir([&] { lit.diario(); });
        const bool iguais = comparar(dmA.Conexao(), dmB.Conexao());
        dmB.Conexao().close();
        if (!iguais) {
            std::cerr << "FALHA: o motor e a forma literal deixaram resultados diferentes.\n";
            dmA.Conexao().close();
            db::shutdownClients();
            return 1;
        }
        std::printf("resultados: iguais (numeração, grupos de fechamento, diário, PR_SEQGERENCIA, gerador)\n");
    }

    std::printf("%-22s %8s %10s %10s %10s %10s %8s\n", "familia", "linhas", "motor s", "motor cpu", "literal s",
                "lit. cpu", "razao");
    Tempo tm, tl;
    long total = 0;
    for (const auto& f : familias) {
        std::printf("%-22s %8ld %10.3f %10.3f %10.3f %10.3f %8.1f\n", f.chave, f.linhas, f.motor.parede, f.motor.cpu,
                    f.literal.parede, f.literal.cpu, f.motor.parede > 0 ? f.literal.parede / f.motor.parede : 0.0);
        tm.parede += f.motor.parede;
        tm.cpu += f.motor.cpu;
        tl.parede += f.literal.parede;
        tl.cpu += f.literal.cpu;
        total += f.linhas;
    }
    std::printf("%-22s %8ld %10.3f %10.3f %10.3f %10.3f %8.1f\n", "total", total, tm.parede, tm.cpu, tl.parede, tl.cpu,
                tm.parede > 0 ? tl.parede / tm.parede : 0.0);
    dmA.Conexao().close();
    db::shutdownClients();
    return 0;
}
