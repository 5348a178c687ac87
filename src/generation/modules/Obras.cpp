// The Obras Públicas files of the monthly remittance: the entity's public works registered in
// the month (with their technical responsibility, budget sheets, links to commitments, assets,
// contracts and planning actions), the follow-ups and measurements of the month, and, in the
// opening package, the works begun in earlier years. Each is described like its layout table.
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/RegrasExecucao.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "shell/FragmentosSql.h"
#include "validation/VerificacoesConjunto.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

using shell::sql::semPontuacao;

// ---- Pieces of the queries ----

// The works ("A") with their entity ("B"), of the run's entity, in the month of the run.
const std::string kObras = " FROM cadobra A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA ";
// Appends the month and year filter on `coluna`, using the run's month (MES1) and exercise (MEXER)
// as they are. It begins with AND, so it must follow a WHERE, such as the one daEntidade opens.
std::string doMes(const ParametrosGeracao& p, const std::string& coluna) {
    return " AND EXTRACT(MONTH FROM " + coluna + ") = " + p.MES1() + " AND EXTRACT(YEAR FROM " + coluna + ") = " + p.MEXER;
}
// Opens the WHERE clause on B, the TABEMPRESA alias of kObras, for the run's entity. Every " AND
// ..." piece, doMes included, must be appended after it.
std::string daEntidade(const ParametrosGeracao& p) { return " WHERE B.codaudesp = " + p.IDPESSOA; }

// The inspector's CPF without punctuation, and the constant kind of technical responsible.
const std::string kResponsavel = "2 AS \"TIPORESP\", " + semPontuacao("D.cpf") + " AS \"CPFRESP\"";

// The kind of a follow-up; the measurement file knows two more kinds.
std::string tipoAcompanhamento(bool medicao) {
    return std::string("CASE C.tipomed WHEN 'M' THEN '1' WHEN 'P' THEN '2' WHEN 'C' THEN '3' ") +
           (medicao ? "WHEN 'O' THEN '4' WHEN 'I' THEN '5' " : "") + "ELSE 'NINF' END AS \"TIPOACOMP\"";
}

// The follow-ups ("C") of the works.
const std::string kAcompanhamentos = kObras + " INNER JOIN cadobramedicao C ON C.numobra = A.SEQUENCIAL ";

// ---- Checks shared by the files ----

// A work without the number of the interventions' family would go out as 0000, which the court
// cannot match with the work's other records. Works of earlier years are numbered by the opening
// package.
std::function<bool(ContextoArquivo&, const Registro&)> semSequencia(const char* coluna) {
    // Passes exigirNumero the column and the label "Intervenção", with a text naming the work. For
    // example, NUMERO " 12 " gives "OBRA Nº 12; para obras de exercícios anteriores, …". A query
    // without NUMERO gives just "OBRA".
    return exigirNumero(coluna, "Intervenção", [](const Registro& r) {
        const std::string obra = r.tem("NUMERO") ? "OBRA Nº " + aparar(texto(r, "NUMERO")) : "OBRA";
        return obra + "; para obras de exercícios anteriores, gere antes a remessa de Abertura de Exercício";
    });
}

// Runs every check of `regras`, all of them even after a finding.
std::function<bool(ContextoArquivo&, const Registro&)>
todas(std::vector<std::function<bool(ContextoArquivo&, const Registro&)>> regras) {
    // The rules are moved into the lambda, so the returned check owns them and the caller's vector
    // is not needed afterwards.
    return [regras = std::move(regras)](ContextoArquivo& c, const Registro& r) {
        bool achou = false;
        // Uses |= rather than || so that no rule is skipped once another has found something.
        // IntervencaoXBem depends on this: its asset note still appears when the sequence check
        // fails. The result is true if any rule returned true.
        for (const auto& f : regras) achou |= f(c, r);
        return achou;
    };
}

// ---- Law and act look-up ----

db::Dataset registroDeAtos(TDmGerar& g) {
    // Reads the whole laws-and-acts register in the run's transaction, so data the run has just
    // written is visible.
    db::Dataset ds = db::openDataset(g.Transacao(), "SELECT * FROM PR_LEIATO");
    // The index order (code, source table, deletion flag, first year) is the order of the key that
    // buscarLei passes to findKey. The two must be changed together.
    ds.setIndexFields("KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    return ds;
}

// Puts the register's code of the law in column `coluna` (of table of origin `tabela`) beside
// the record as LEI. A law the register does not hold for the exercise gives an empty field
// (never another law's code) and a note naming the work.
std::function<void(ContextoArquivo&, Registro&)> buscarLei(const char* coluna, const char* tabela, const char* oQue) {
    return [coluna, tabela, oQue](ContextoArquivo& c, Registro& r) {
        // The name passed to c.dados spells out the same index as registroDeAtos, which builds the
        // dataset.
        db::Dataset& atos = c.dados("PR_LEIATO por KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL", registroDeAtos);
        const std::string codigo = aparar(texto(r, coluna));
        // Only a positive integer that fits in 32 bits is looked up. For example, "0", "-3", "ABC"
        // or "3000000000" go straight to the blank-law path without touching the register.
        const auto n = inteiro(codigo);
        if (n && *n > 0 && *n <= INT32_MAX &&
            atos.findKey({db::Value(static_cast<std::int64_t>(*n)), tabela, "N", c.p.MEXER})) {
            // On a hit, LEI gets the register's own CODIGO, not the source code, and no note is
            // written.
            r.definir("LEI", atos.field("CODIGO"));
            return;
        }
        // LEI is set to null rather than left out, so lei() writes an empty field. It never falls
        // back to the source code.
        r.definir("LEI", db::Value());
        // Names the work by NUMERO when the query carries that column, and otherwise by SEQ, the
        // work's sequence in its year.
        const std::string obra = r.tem("NUMERO") ? "OBRA Nº " + aparar(texto(r, "NUMERO")) + ", "
                                                 : "OBRA SEQUENCIAL " + aparar(texto(r, "SEQ")) + ", ";
        // An empty code points the user to the works register. A code missing from the register
        // points to the laws register and names the exercise. Both are notes through c.nota, not
        // errors, unlike tipoPlanilha's failure.
        if (codigo.empty())
            c.nota(std::string(oQue) + " não informado; o código da lei/ato foi gravado em branco.", r.linha,
                   "MÓDULO CONTAS - CADASTRO DE OBRAS (" + obra + "ANO " + texto(r, "ANO") + ")");
        else
            c.nota(std::string(oQue) + " (código " + codigo + " de " + tabela +
                       ") não está no cadastro de Leis e Atos de " + c.p.MEXER +
                       "; o código da lei/ato foi gravado em branco.",
                   r.linha,
                   "MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar a lei/ato (" + obra +
                       "ANO " + texto(r, "ANO") + ").");
    };
}

// The law code found, as a field of the line.
Campo lei() {
    // A nameless free field that reads LEI, which a preparar step must have filled through
    // buscarLei beforehand. Each generator here that lists lei() sets one. A null LEI is written
    // as an empty string, and any other value is formatted by shell::Ret as S with width 7.
    return Campo{"", Livre, 0, [](const ParametrosGeracao&, const Registro& r) {
                     const db::Value& v = r["LEI"];
                     return db::Value(v.isNull() ? std::string() : shell::Ret(S, v, 7));
                 }};
}

// The kind of budget sheet: the first two characters of the execution regime as an integer. A
// regime that does not start with a number gives an empty field and fails the file.
void tipoPlanilha(ContextoArquivo& c, Registro& r) {
    // TIPOPLANIL arrives as the first two characters of REG_EXEC. For example, "01" gives integer
    // 1 and is rewritten as "1", so the leading zero is dropped.
    const std::string t = aparar(texto(r, "TIPOPLANIL"));
    const auto n = inteiro(t);
    if (n) {
        r.definir("TIPOPLANIL", db::Value(std::to_string(*n)));
        return;
    }
    // A regime such as "A1" leaves the field null and raises an error through c.erro, not a note.
    // This is the one check in this file that fails the file from preparar.
    r.definir("TIPOPLANIL", db::Value());
    c.erro("Regime de Execução da obra não começa pelo código do tipo de planilha (\"" + t + "\").", r.linha,
           "MÓDULO CONTAS - CADASTRO DE OBRAS (OBRA SEQUENCIAL " + aparar(texto(r, "SEQ")) + ", ANO " + texto(r, "ANO") +
               "): informe o Regime de Execução com o código do TCE no início (\"01 - ...\").");
}

// Used as gerarSe, so the files that carry it are produced only when the opening-of-exercise
// option is checked.
bool soAbertura(const ParametrosGeracao& p) { return p._CkAbertura(); }

// Builds a file entry that has only a name, a title and the vazio flag. It has no query, fields or
// rules, which is how geradoresObras lists the layouts this module never fills.
Gerador vazio(const char* arquivo, const char* titulo) {
    Gerador g;
    g.arquivo = arquivo;
    g.titulo = titulo;
    g.vazio = true;
    return g;
}

// ---- The files ----

Gerador EmpenhoXIntervencao() {
    // Links each commitment of the month to the work it pays for.
    Gerador g;
    g.arquivo = "EmpenhoXIntervencao";
    g.titulo = "Empenho X Intervenção";
    g.consulta = [](const ParametrosGeracao& p) {
        // The commitments are those of element '51' with a positive vadem, from ordinary
        // allocations or from extra-budgetary ones whose BALCO starts with 3211. The entity filter
        // uses the allocation's entity (C), not kObras. DISTINCT keeps one line per commitment and
        // work, ordered by commitment year and number.
        return " SELECT DISTINCT EXTRACT(YEAR FROM A.datae) AS \"ANOEMPENHO\", A.nempg, D.seq_ordcro AS \"SEQOBRA\", "
               "D.ano AS \"ANOOBRA\", D.NUMERO  FROM DESPES A  INNER JOIN desdis B ON B.FICHA = A.FICHA  INNER JOIN "
               "TABEMPRESA C ON C.EMPRESA = B.EMPRESA  INNER JOIN cadobra D ON D.SEQUENCIAL = A.codobra  WHERE (B.extra "
               "= 'N' OR (B.extra = 'S' AND B.BALCO LIKE '3211%'))    AND A.vadem > 0    AND EXTRACT(MONTH FROM A.DATAE) "
               "= " +
               p.MES1() + "   AND EXTRACT(YEAR FROM A.DATAE) = " + p.MEXER + "   AND C.codaudesp = " + p.IDPESSOA +
               "   AND A.elemento = '51'  ORDER BY 1, 2";
    };
    // The entity field is written twice: once before the commitment's number and year, and once
    // before the work's sequence and year.
    g.campos = {entidade(), coluna("NEMPG", N, 9), coluna("ANOEMPENHO", N, 4), entidade(), coluna("SEQOBRA", N, 4),
                coluna("ANOOBRA", N, 4)};
    // SEQOBRA comes from seq_ordcro, the number that the opening package assigns to works of
    // earlier years.
    g.regras = semSequencia("SEQOBRA");
    return g;
}

// Opening package only: the locality and asset pairs of works whose registration year is before
// the exercise, once each.
Gerador AssociacaoLocalidadeAnterior() {
    Gerador g;
    g.arquivo = "AssociacaoLocalidadeAnterior";
    g.titulo = "Associação Localidade Anterior";
    g.gerarSe = soAbertura;
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT A.cod_tce AS \"CODLOCALIDADE\", A.codbem" + kObras + daEntidade(p) +
               "   AND A.ANO < " + p.MEXER + " ORDER BY 1, 2";
    };
    g.campos = {entidade(), coluna("CODLOCALIDADE", S, 7), coluna("CODBEM", N, 10)};
    return g;
}

// The works begun in each earlier year, numbered 1, 2, 3 ... in the order of their key,
// restarting every year; then the file lists them by start year and new number. The numbers
// are written in the run's transaction: they stay only with a good remittance.
Gerador AssociacaoIntervencaoAnterior() {
    // Renumbers earlier works in corpo first, and only then writes the file from its own query.
    Gerador g;
    g.arquivo = "AssociacaoIntervencaoAnterior";
    g.titulo = "Intervenção Anterior";
    g.gerarSe = soAbertura;
    // Sorts by start year (column 5) and SEQ_OBRA (column 4). SEQ_OBRA is the seq_ordcro that
    // corpo rewrites just before this query runs, so the order follows the new numbers.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT A.NUMERO, A.cod_tce AS \"CODLOCALIDADE\", A.intervencao_ant, A.seq_ordcro AS "
               "\"SEQ_OBRA\", EXTRACT(YEAR FROM A.dataini) AS \"ANOINI\"" +
               kObras + daEntidade(p) + "   AND EXTRACT(YEAR FROM A.dataini) < " + p.MEXER +
               " ORDER BY 5, 4";
    };
    g.campos = {entidade(), coluna("CODLOCALIDADE", S, 7), coluna("INTERVENCAO_ANT", S, 3), coluna("SEQ_OBRA", S, 4),
                coluna("ANOINI", N, 4)};
    // Each written line is also checked by the per-line rule for this layout.
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.AssociacaoIntervencaoAnterior_MSG(l); };
    g.corpo = [](ContextoArquivo& c) {
        TDmGerar& m = c.motor();
        // Progress reporting is optional: without an Aguarde handler, each call is skipped.
        const auto aguarde = [&](const char* op, const std::string& msg, long n, const std::string& titulo) {
            if (m.Aguarde) m.Aguarde(op, msg, n, titulo);
        };
        aguarde("CRIAR", "Intervenção Anterior.", 0,
                "Aguarde: Atualizando sequência de dados para a remessa de Abertura de Exercício.");
        std::vector<std::pair<std::int64_t, db::Value>> obras;
        {
            // Collects the start year and SEQUENCIAL of each earlier work, sorted by year and then
            // key. The cursor is closed at the end of the block, before any UPDATE runs.
            db::Cursor cur = c.tr().query(" SELECT DISTINCT EXTRACT(YEAR FROM A.dataini) AS \"ANOINI\", A.SEQUENCIAL" +
                                          kObras + daEntidade(c.p) +
                                          "   AND EXTRACT(YEAR FROM A.dataini) < " + c.p.MEXER + " ORDER BY 1,2");
            while (cur.next()) obras.emplace_back(cur[0].asInt(), cur[1]);
        }
        aguarde("TOTAL", "", static_cast<long>(obras.size()), "");
        db::Statement& upd = c.comando("UPDATE CADOBRA Z SET Z.SEQ_ORDCRO = ? WHERE Z.SEQUENCIAL = ?");
        // Setting anoAnterior to -1 makes the first row always restart the count. For example,
        // rows (X,10), (X,14) and (Y,7) get 1, 2 and 1.
        std::int64_t contador = 0, anoAnterior = -1;
        for (const auto& [ano, sequencial] : obras) {
            contador = ano == anoAnterior ? contador + 1 : 1;
            anoAnterior = ano;
            // Writes the new number to the work whose key was read, through one prepared statement
            // reused for every row.
            upd.execute({contador, sequencial});
            aguarde("INC", "", 0, "");
        }
        aguarde("DESTRUIR", "", 0, "");
        // Runs the file's query only after every update, so the lines carry the new numbers.
        c.laco(c.gerador().consulta(c.p));
    };
    return g;
}

// One line for each work registered in the month (by A.data), ordered by its year sequence and
// key.
Gerador Intervencao() {
    Gerador g;
    g.arquivo = "Intervencao";
    g.titulo = "Intervenção";
    g.consulta = [](const ParametrosGeracao& p) {
        // TIPO maps categoria 1→2, 2→1, 4→3, and anything else to 4. CLASSOBRA takes two
        // characters starting two places after the '|' in tipo: "01 | 03 - …" gives "03". UNID
        // defaults to '0'. REGIME is 1 only when REG_EXEC starts with "01".
        return " SELECT A.NUMERO, A.DATA, A.SEQ_ORDCRO AS \"SEQ\", A.ano, A.descricao AS \"NOME\", A.descricao AS "
               "\"OBJETO\",    COALESCE(A.quant,0) AS \"DIMENSAO\", CAST(COALESCE(A.valor,0) AS NUMERIC(18,2)) AS "
               "\"VALOR\", A.dataini,    COALESCE(A.prazo,0) AS \"PRAZO\",    CASE      WHEN SUBSTRING(A.categoria FROM "
               "1 FOR 2) = '1' THEN '2'      WHEN SUBSTRING(A.categoria FROM 1 FOR 2) = '2' THEN '1'      WHEN "
               "SUBSTRING(A.categoria FROM 1 FOR 2) = '4' THEN '3'      ELSE '4'    END AS \"TIPO\",    SUBSTRING(A.tipo "
               "FROM 1 FOR 2) AS \"TIPOOBRA\",    SUBSTRING(A.tipo FROM POSITION('|' IN A.tipo) + 2 FOR 2) AS "
               "\"CLASSOBRA\",    COALESCE(SUBSTRING(A.unidade FROM 1 FOR 2), '0') AS \"UNID\",    CASE WHEN "
               "SUBSTRING(A.REG_EXEC FROM 1 FOR 2) = '01' THEN 1 ELSE 2 END AS \"REGIME\"" +
               kObras + daEntidade(p) + doMes(p, "A.data") + " ORDER BY A.SEQ_ORDCRO, A.SEQUENCIAL";
    };
    // NOME and OBJETO both come from descricao, with widths 100 and 250. The constant "1" follows
    // ANO.
    g.campos = {
        entidade(),
        coluna("SEQ", N, 4),
        coluna("ANO", N, 4),
        constante(Livre, 0, "1"),
        coluna("TIPO", S, 1),
        coluna("NOME", S, 100),
        coluna("TIPOOBRA", S, 1),
        coluna("CLASSOBRA", S, 2),
        coluna("OBJETO", S, 250),
        coluna("DIMENSAO", V, 8),
        coluna("UNID", S, 3),
        coluna("VALOR", V, 16),
        coluna("DATA", DTRACO, 10),
        coluna("PRAZO", N, 4),
        coluna("DATAINI", DTRACO, 10),
        coluna("REGIME", S, 1),
    };
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.Intervencao_MSG(l); };
    // A work without SEQ_ORDCRO is reported through semSequencia.
    g.regras = semSequencia("SEQ");
    return g;
}

// One line per work of the month with its asset code.
Gerador IntervencaoXBem() {
    Gerador g;
    g.arquivo = "IntervencaoXBem";
    g.titulo = "Intervenção X Bem";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT A.NUMERO, A.SEQ_ORDCRO AS \"SEQ\", A.ano, A.CODBEM" + kObras + daEntidade(p) +
               doMes(p, "A.data") + " ORDER BY A.SEQ_ORDCRO, A.SEQUENCIAL";
    };
    g.campos = {entidade(), coluna("SEQ", N, 4), coluna("ANO", N, 4), coluna("CODBEM", N, 10)};
    // A work without its asset goes out with zeros: noted, so that the register is completed.
    g.regras = todas({semSequencia("SEQ"), [](ContextoArquivo& c, const Registro& r) {
                          // A work with an asset passes without comment. One without an asset only
                          // gets a note: both paths return false, so a missing asset is never a
                          // finding.
                          if (!r["CODBEM"].isNull()) return false;
                          c.nota("Obra sem o Bem Patrimonial informado; o código do bem foi gravado com zeros.", r.linha,
                                 "MÓDULO CONTAS - CADASTRO DE OBRAS (OBRA Nº " + aparar(texto(r, "NUMERO")) + ")");
                          return false;
                      }});
    return g;
}

// The technical responsible of the works of the month: one line per inspector of a work.
std::string fiscaisDasObras(const ParametrosGeracao& p, const std::string& colunas) {
    // The inner joins to cadobrafiscal and cadfiscal leave out works that have no inspector and
    // give one line per inspector. `colunas` goes between kResponsavel and FROM, so it must not
    // end with a comma.
    return " SELECT A.NUMERO, A.SEQ_ORDCRO AS \"SEQ\", A.ano, " + kResponsavel + ", " + colunas + kObras +
           " INNER JOIN cadobrafiscal C ON C.numobra = A.SEQUENCIAL  INNER JOIN cadfiscal D ON D.codigo = C.numfiscal" +
           daEntidade(p) + doMes(p, "A.data") + " ORDER BY A.SEQ_ORDCRO, A.SEQUENCIAL, C.numfiscal";
}

Gerador ResponsabilidadeTecnica() {
    Gerador g;
    g.arquivo = "ResponsabilidadeTecnica";
    g.titulo = "Responsabilidade Técnica";
    g.consulta = [](const ParametrosGeracao& p) {
        // ART and TIPOTEC are constants ('1' and '5'), and NUMART is the ART number without
        // punctuation. Both constants are written as read through comoLido.
        return fiscaisDasObras(p, "'1' AS \"ART\", '5' AS \"TIPOTEC\", " + semPontuacao("C.ART") + " AS \"NUMART\"");
    };
    g.campos = {entidade(),          coluna("SEQ", N, 4),      coluna("ANO", N, 4),    coluna("TIPORESP", S, 2),
                coluna("CPFRESP", S, 15), comoLido("ART"), coluna("NUMART", S, 20), comoLido("TIPOTEC")};
    g.regras = semSequencia("SEQ");
    // The inspectors of the month's works are checked first, as a whole; their findings decide the
    // file's error whatever its lines.
    g.corpo = [](ContextoArquivo& c) {
        // Checks the inspectors of the entity's works for the month as a whole, before any line is
        // written.
        const bool achou = c.motor().Regras().Conjunto([&](validation::VerificacoesConjunto& v) {
            return v.ResponsabilidadeTecnica_MSG(c.p.IDPESSOA, c.p.MES1(), c.p.MEXER);
        });
        // Any finding marks the file as failed, however many lines go out.
        if (achou) c.marcarErro();
        c.laco(c.gerador().consulta(c.p));
        // A work left out for want of inspectors must not make the file look merely empty.
        if (achou && c.registros() == 0)
            c.erroDoArquivo("Obras do mês com pendências nos fiscais: o arquivo não pode ser enviado sem eles.",
                            "MÓDULO CONTAS - CADASTRO DE OBRAS - FISCAIS: corrija as obras apontadas neste log.");
    };
    return g;
}

// One line per inspector of each work of the month, with the work's value, date, budget law and
// sheet kind.
Gerador PlanilhaOrcamento() {
    Gerador g;
    g.arquivo = "PlanilhaOrcamento";
    g.titulo = "Planilha Orçamento";
    g.consulta = [](const ParametrosGeracao& p) {
        return fiscaisDasObras(p, "A.data, SUBSTRING(A.REG_EXEC FROM 1 FOR 2) AS \"TIPOPLANIL\", A.CODLEI_DIVERSAS AS "
                                  "\"CODLEI\", CAST(A.valor AS NUMERIC(18,2)) AS \"VALOR\"");
    };
    g.campos = {entidade(),          coluna("SEQ", N, 4), coluna("ANO", N, 4),       coluna("TIPORESP", S, 2),
                coluna("CPFRESP", S, 15), lei(),          coluna("VALOR", V, 16),    coluna("DATA", DTRACO, 10),
                coluna("TIPOPLANIL", S, 2)};
    // The law lookup is built once when the Gerador is made and is captured by the lambda.
    g.preparar = [lei = buscarLei("CODLEI", "CAD_LEISDIVERSAS", "Lei da planilha de orçamento da obra")](
                     ContextoArquivo& c, Registro& r) {
        // Both steps always run, so one record can get a law note and a regime error together.
        lei(c, r);
        tipoPlanilha(c, r);
    };
    g.regras = semSequencia("SEQ");
    return g;
}

// One line per follow-up dated in the month.
Gerador Acompanhamento() {
    Gerador g;
    g.arquivo = "Acompanhamento";
    g.titulo = "Acompanhamento";
    g.consulta = [](const ParametrosGeracao& p) {
        // The inspector is joined through numfiscal1 with LEFT JOIN, so a follow-up without one
        // still goes out. OBS is cut to 250 characters in SQL, even though the field is 800 wide.
        return " SELECT A.NUMERO, A.SEQ_ORDCRO AS \"SEQ\", A.ano, '1' AS \"TIPOORIG\", C.MEDICAO AS \"SEQ_MEDICAO\", "
               "C.dtmed, C.SEQMEDOBRA,    " +
               tipoAcompanhamento(false) + ",    " + kResponsavel +
               ", SUBSTRING(C.obs FROM 1 FOR 250) AS \"OBS\"" + kAcompanhamentos +
               " LEFT JOIN cadfiscal D ON D.codigo = C.numfiscal1" + daEntidade(p) + doMes(p, "C.DTMED") +
               " ORDER BY A.SEQ_ORDCRO, C.SEQMEDOBRA, C.MEDICAO";
    };
    g.campos = {entidade(),
                coluna("SEQ", N, 4),
                coluna("ANO", N, 4),
                comoLido("TIPOORIG"),
                coluna("SEQMEDOBRA", N, 4),
                coluna("DTMED", DTRACO, 10),
                coluna("TIPOACOMP", S, 1),
                coluna("TIPORESP", S, 2),
                coluna("CPFRESP", S, 15),
                coluna("OBS", S, 800)};
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.Acompanhamento_MSG(l); };
    g.regras = semSequencia("SEQ");
    return g;
}

// One line per follow-up of the month with its measured percentage, filtered on C.DTMED.
Gerador Medicao() {
    Gerador g;
    g.arquivo = "Medicao";
    g.titulo = "Medição";
    g.consulta = [](const ParametrosGeracao& p) {
        // TIPOMEDICAO is the constant '3'. PERCMED turns a null percentage into 0 and keeps 2
        // decimals.
        return " SELECT A.NUMERO, A.SEQ_ORDCRO AS \"SEQ\", A.ano, '1' AS \"TIPOORIG\", C.MEDICAO AS \"SEQ_MEDICAO\", '3' "
               "AS \"TIPOMEDICAO\", C.SEQMEDOBRA,    " +
               tipoAcompanhamento(true) + ",    CAST(COALESCE(C.percmed,0) AS NUMERIC(18,2)) AS \"PERCMED\"" +
               kAcompanhamentos + daEntidade(p) + doMes(p, "C.DTMED") +
               " ORDER BY A.SEQ_ORDCRO, C.SEQMEDOBRA, C.MEDICAO";
    };
    g.campos = {entidade(),           coluna("SEQ", N, 4),        coluna("ANO", N, 4),
                comoLido("TIPOORIG"), coluna("SEQMEDOBRA", S, 4), comoLido("TIPOMEDICAO"),
                coluna("PERCMED", V, 6)};
    g.regras = semSequencia("SEQ");
    return g;
}

// One line per work of the month linked to a contract. The inner joins to CONTRATOS_OBRA and
// contratos leave out works without one.
Gerador PlanilhaExecucaoIndiretaContrato() {
    Gerador g;
    g.arquivo = "PlanilhaExecucaoIndiretaContrato";
    g.titulo = "Planilha Execução Indireta Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        // The inspector is joined with LEFT JOIN, so a work without one still appears. TIPOATO is
        // 2 for a price-registry ata and 1 otherwise. IDPESSOA_CONTR is the contracting entity's
        // code. ORDER BY 3, 2, 13, 12, 8 sorts by SEQ, key, contract number, contract year and
        // CPFRESP.
        return " SELECT DISTINCT A.NUMERO, A.sequencial, A.SEQ_ORDCRO AS \"SEQ\", A.ano, A.data, SUBSTRING(A.REG_EXEC "
               "FROM 1 FOR 2) AS \"TIPOPLANIL\",    " +
               kResponsavel +
               ", A.CODLEI_DIVERSAS AS \"CODLEI\",    CASE WHEN F.ATAREGPRECO = 'S' THEN '2' ELSE '1' END AS "
               "\"TIPOATO\", '1' AS \"TIPOORIG\",    F.ANO AS \"ANO_CONTR\", F.CONTRATONUM, G.codaudesp AS "
               "\"IDPESSOA_CONTR\"" +
               kObras +
               " LEFT JOIN cadobrafiscal C ON C.numobra = A.SEQUENCIAL  LEFT JOIN cadfiscal D ON D.codigo = C.numfiscal "
               " INNER JOIN CONTRATOS_OBRA E ON E.codobra = A.SEQUENCIAL  INNER JOIN contratos F ON F.codigo = "
               "E.contrato  INNER JOIN TABEMPRESA G ON G.EMPRESA = F.empresa" +
               daEntidade(p) + doMes(p, "A.data") + " ORDER BY 3, 2, 13, 12, 8";
    };
    g.campos = {entidade(),
                coluna("SEQ", N, 4),
                coluna("ANO", N, 4),
                coluna("TIPORESP", S, 2),
                coluna("CPFRESP", S, 15),
                lei(),
                coluna("TIPOATO", N, 1),
                coluna("TIPOORIG", N, 1),
                coluna("CONTRATONUM", S, 9),
                coluna("ANO_CONTR", N, 4),
                coluna("IDPESSOA_CONTR", S, 7)};
    // Only the law is prepared here; the sheet kind is not checked, unlike in PlanilhaOrcamento.
    g.preparar = buscarLei("CODLEI", "CAD_LEISDIVERSAS", "Lei da planilha de orçamento da obra");
    g.regras = semSequencia("SEQ");
    return g;
}

// The follow-ups of the month with the columns the stoppages and documents share.
std::string documentos(const ParametrosGeracao& p, const std::string& condicao) {
    // `condicao` is placed between the entity filter and the month filter, so it must start with
    // AND.
    return " SELECT A.NUMERO, A.SEQ_ORDCRO AS \"SEQ\", A.ano, '1' AS \"TIPOORIG\", C.MEDICAO AS \"SEQ_MEDICAO\", "
           "C.SEQMEDOBRA, C.TIPOPARALISACAO" +
           kAcompanhamentos + daEntidade(p) + condicao + doMes(p, "C.DTMED") +
           " ORDER BY A.SEQ_ORDCRO, C.SEQMEDOBRA, C.MEDICAO";
}

// Only follow-ups of kind 'P', the kind that tipoAcompanhamento codes as '2'.
Gerador Paralisacao() {
    Gerador g;
    g.arquivo = "Paralisacao";
    g.titulo = "Paralisação";
    g.consulta = [](const ParametrosGeracao& p) { return documentos(p, "   AND C.tipomed = 'P'"); };
    g.campos = {entidade(),           coluna("SEQ", N, 4),        coluna("ANO", N, 4),
                comoLido("TIPOORIG"), coluna("SEQMEDOBRA", S, 4), comoLido("TIPOPARALISACAO")};
    g.regras = semSequencia("SEQ");
    return g;
}

// Only follow-ups that have a SEQMEDOBRA.
Gerador DocumentoAcompanhamento() {
    Gerador g;
    g.arquivo = "DocumentoAcompanhamento";
    g.titulo = "Documento Acompanhamento";
    g.consulta = [](const ParametrosGeracao& p) { return documentos(p, "   AND C.SEQMEDOBRA IS NOT NULL"); };
    g.campos = {entidade(),           coluna("SEQ", N, 4),        coluna("ANO", N, 4),
                comoLido("TIPOORIG"), coluna("SEQMEDOBRA", S, 4), lei()};
    // The follow-up's MEDICAO number is looked up as a law code registered under table
    // CADOBRAMEDICAO.
    g.preparar = buscarLei("SEQ_MEDICAO", "CADOBRAMEDICAO", "Documento do acompanhamento da obra");
    g.regras = semSequencia("SEQ");
    return g;
}

// One line per action of the multi-year plan linked to a work of the month.
Gerador AcaoXIntervencao() {
    Gerador g;
    g.arquivo = "AcaoXIntervencao";
    g.titulo = "Ação X Intervenção";
    g.consulta = [](const ParametrosGeracao& p) {
        // B is the work here, not the entity. The run's entity is checked on the work's entity
        // (C), while CODAUDESP is the entity of the plan action (E). The lines are ordered by
        // SEQOBRA, CODACAO and CODLEI.
        return " SELECT DISTINCT E.CODAUDESP, B.NUMERO, B.seq_ordcro AS \"SEQOBRA\", B.ANO, A.CODACAO, A.CODLEI  FROM "
               "cadobra_acoes A  INNER JOIN cadobra B ON B.sequencial = A.codobra  INNER JOIN TABEMPRESA C ON C.EMPRESA = "
               "B.EMPRESA  INNER JOIN PPA_ACOES D ON D.CODACAO = A.CODACAO AND D.CODLEI = A.CODLEI  INNER JOIN "
               "TABEMPRESA E ON E.EMPRESA = D.EMPRESA  WHERE C.codaudesp = " +
               p.IDPESSOA + doMes(p, "B.data") + " ORDER BY 3, 5, 6";
    };
    g.campos = {entidade(), coluna("CODAUDESP", S, 7), coluna("CODACAO", N, 4), lei(), coluna("SEQOBRA", N, 4),
                coluna("ANO", S, 4)};
    // The plan's law code is looked up under PPA_CADASTRO.
    g.preparar = buscarLei("CODLEI", "PPA_CADASTRO", "Lei do plano da ação da obra");
    g.regras = semSequencia("SEQOBRA");
    return g;
}

} // namespace

// Lists the module's files in a fixed order. The vazio entries hold their place among the others
// without any query.
std::vector<Gerador> geradoresObras() {
    std::vector<Gerador> g;
    g.push_back(EmpenhoXIntervencao());
    g.push_back(AssociacaoLocalidadeAnterior());
    g.push_back(AssociacaoIntervencaoAnterior());
    g.push_back(Intervencao());
    g.push_back(IntervencaoXBem());
    g.push_back(ResponsabilidadeTecnica());
    g.push_back(PlanilhaOrcamento());
    g.push_back(vazio("MatriculaINSS", "Obras Públicas"));
    g.push_back(vazio("CancelamentoMatriculaINSS", "Cancelamento Matricula INSS"));
    g.push_back(vazio("CNDObra", "CNDObra"));
    g.push_back(Acompanhamento());
    g.push_back(Medicao());
    g.push_back(PlanilhaExecucaoIndiretaContrato());
    g.push_back(vazio("PlanilhaExecucaoIndiretaAditivo", "Planilha Execução Indireta Aditivo"));
    g.push_back(vazio("ExecucaoIndiretaContrato", "Execução INdireta Contrato"));
    g.push_back(vazio("ExecucaoIndiretaAditivo", "Execução Indireta Aditivo"));
    g.push_back(Paralisacao());
    g.push_back(DocumentoAcompanhamento());
    g.push_back(AcaoXIntervencao());
    return g;
}

} // namespace voral::generation::modulos
