// The Contábil files of the monthly remittance, first part: the court's accounting plan, the
// monthly totals and the journal, the balances carried over from the previous exercise, the
// realised revenue and its reversals, and the commitments (with their details, the COVID-19
// ones and the unpaid ones registered at the turn of the year). Each is described like its
// layout table.
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "validation/UMsgRegras.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

// ---- Pieces of a line ----

// A part of a code column: `tamanho` characters from position `inicio` (1-based), written as
// kind "N" with width `largura`. A code shorter than the part gives an empty part (zeros).
struct Fatia {
    // Alias given to the SUBSTRING built by niveisSql and read back by niveis. The revenue levels
    // leave it empty because fatiasDe cuts them from one named column instead.
    const char* nome; // column name when the query cuts the code itself
    // Start position counted from 1. It goes as the SQL FROM argument in niveisSql and as
    // Campo::fatiaInicio in fatiasDe.
    int inicio;
    int tamanho;
    // Output width; in every entry of both tables it equals tamanho.
    int largura;
};


// The twelve levels of an accounting account code: characters 1 to 5 one by one, then seven
// pairs from character 6 to 19.
const std::vector<Fatia>& niveisConta() {
    // Function-local static, built on the first call and shared by every later caller. The
    // entries' order is the order in which the level fields appear in each line, so niveisSql,
    // niveis and fatiasDe stay aligned only as long as they all read this same table.
    static const std::vector<Fatia> n = {
        {"CLASSE", 1, 1, 1}, {"GRUPO", 2, 1, 1},  {"SUBGRUPO", 3, 1, 1}, {"TITULO", 4, 1, 1},
        {"SUBTITULO", 5, 1, 1}, {"ITEM", 6, 2, 2}, {"SUBITEM", 8, 2, 2},  {"N8", 10, 2, 2},
        {"N9", 12, 2, 2},      {"N10", 14, 2, 2}, {"N11", 16, 2, 2},     {"N12", 18, 2, 2},
    };
    return n;
}

// The levels of a dotted revenue code ("1112.50.0.1.00.00.00.00").
const std::vector<Fatia>& niveisReceita() {
    // Positions skip the dots of the mask. For "1112.50.0.1.00.00.00.00", the entries take
    // characters 1, 2, 3 and 4 (the digits before the first dot), then 6-7 ("50"), 9 ("0") and 11
    // ("1"). They then take 13-14, 16-17, 19-20 and 22-23 ("00" each), giving eleven fields.
    static const std::vector<Fatia> n = {
        {"", 1, 1, 1},  {"", 2, 1, 1},  {"", 3, 1, 1},  {"", 4, 1, 1},  {"", 6, 2, 2},  {"", 9, 1, 1},
        {"", 11, 1, 1}, {"", 13, 2, 2}, {"", 16, 2, 2}, {"", 19, 2, 2}, {"", 22, 2, 2},
    };
    return n;
}

// The level columns cut by the query from the code `expr` ("SUBSTRING(A.balco FROM 1 FOR 1) AS
// CLASSE, ...").
std::string niveisSql(const std::string& expr) {
    // Builds one SUBSTRING item per account level and joins them with commas. The separator is
    // added only between items, so the result neither starts nor ends with a comma. Each caller
    // supplies the comma that joins it to the columns before it.
    std::string s;
    for (const Fatia& f : niveisConta()) {
        if (!s.empty()) s += ", ";
        s += "SUBSTRING(" + expr + " FROM " + std::to_string(f.inicio) + " FOR " + std::to_string(f.tamanho) + ") AS \"" +
             f.nome + "\"";
    }
    return s;
}

// The twelve level fields, read from the columns the query cut.
std::vector<Campo> niveis() {
    std::vector<Campo> c;
    // Reads the twelve aliases produced by niveisSql, so it only works with a query that includes
    // niveisSql's columns.
    for (const Fatia& f : niveisConta()) c.push_back(coluna(f.nome, N, f.largura));
    return c;
}

// Fields cut from the code column `col` by the generator.
std::vector<Campo> fatiasDe(const std::string& col, const std::vector<Fatia>& fatias) {
    std::vector<Campo> c;
    for (const Fatia& f : fatias) {
        // Every field reads the same column; the slice offsets set on the Campo tell the generator
        // which characters to take.
        Campo campo = coluna(col, N, f.largura);
        campo.fatiaInicio = f.inicio;
        campo.fatiaTamanho = f.tamanho;
        c.push_back(std::move(campo));
    }
    return c;
}




// ---- Run parameters of this module ----

// The journal's reference month: 00 with the opening package, 13 with the closing one, the
// quoted month otherwise.
std::string mesDoDiario(const ParametrosGeracao& p) {
    // Opening is tested before closing, so a run with both flags set reads month 00.
    if (p._CkAbertura()) return "00";
    if (p._CkEncerramento()) return "13";
    return p.MES1();
}

// Used as gerarSe by both previous-exercise balance files and by InscricaoRAP, so those three
// files are produced only in an opening run.
bool soAbertura(const ParametrosGeracao& p) { return p._CkAbertura(); }

// The journal's numbering: the month's entries of the accounting database (the opening and
// closing packages number entries of their own and are not checked here).
Numeracao numeracaoDoDiario() {
    return Numeracao{"Diário Contabilidade", [](const ParametrosGeracao& p) {
                         // Outside the monthly run, the returned query can never yield a row
                         // because of the 1 = 0 condition.
                         if (!p._CkMensal()) return Consulta("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0");
                         // The range is half-open: it runs from the 1st of the month up to, but
                         // not including, the 1st of the next month. December rolls into January
                         // of ano + 1, so month 12 of year A ends at month 1 of year A + 1. The
                         // parameters follow the placeholders' order: entity, start, end.
                         return Consulta("SELECT FIRST 1 1 FROM CONDIA_TCE A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.UG "
                                         "WHERE B.CODAUDESP = ? AND A.DATAE >= ? AND A.DATAE < ?",
                                         {p.IDPESSOA, db::Date{p.ano(), p.mes(), 1},
                                          p.mes() == 12 ? db::Date{p.ano() + 1, 1, 1} : db::Date{p.ano(), p.mes() + 1, 1}});
                     }};
}

// ---- 1. PlanoContabil ----

Gerador PlanoContabil() {
    Gerador g;
    g.arquivo = "PlanoContabil";
    g.titulo = "PlanoContábil";
    // Synthetic accounts (TIPO other than 'A') take the court columns D_C_T, GRUPO_T and ISF_T as
    // stored. Analytic accounts fall back to the product's own D_C, grupo and
    // identificador_sup_finan when the court column is null. USUARIO 'T' forces control type 'P'.
    // Only accounts not yet flagged ENVIADO_TCE = 'S' are read.
    g.consulta = [](const ParametrosGeracao&) {
        return " SELECT A.BALCO, " + niveisSql("A.balco") +
               ",    A.titco AS \"NOME\",    CASE WHEN A.USUARIO = 'T' THEN 'P' ELSE A.tipo_controle END AS "
               "\"TIPO_CONTROLE\",    CASE WHEN A.TIPO = 'A' THEN 'S' ELSE 'N' END AS \"ESCRITURACAO\",    CASE WHEN "
               "A.TIPO <> 'A' THEN A.D_C_T ELSE COALESCE(A.D_C_T, A.D_C) END AS \"D_C\",    CASE WHEN A.TIPO <> 'A' THEN "
               "A.GRUPO_T ELSE COALESCE(A.GRUPO_T, A.grupo) END AS \"NATUR_INFO\",    CASE WHEN A.TIPO <> 'A' THEN A.ISF_T "
               "ELSE COALESCE(A.ISF_T, A.identificador_sup_finan) END AS \"SUPFINAN\"  FROM conpla_tce A  WHERE "
               "COALESCE(A.ENVIADO_TCE,'N') <> 'S'  ORDER BY A.BALCO";
    };
    // Field order follows the layout: entity, then the twelve levels from the query's cut columns,
    // then exercise and the account's data.
    g.campos = juntar({
        {entidade()},
        niveis(),
        {exercicio(), coluna("NOME", S, 100), comoLido("D_C"), coluna("ESCRITURACAO", S, 1), comoLido("NATUR_INFO"),
         comoLido("SUPFINAN"), comoLido("TIPO_CONTROLE")},
    });
    // Each account goes out once: marked as sent with its line, in the run's transaction, so
    // that a run that fails leaves the accounts to be sent again.
    g.marca = MarcaEnviado{"CONPLA_TCE", "BALCO", "BALCO"};
    return g;
}

// ---- 2. MovimentoContabilMensal2014 ----

Gerador MovimentoContabilMensal2014() {
    Gerador g;
    g.arquivo = "MovimentoContabilMensal";
    // Shares the journal's numbering check with DiarioContabilidade2014, so both files consult
    // CONDIA_TCE for the same month.
    g.numeracao = numeracaoDoDiario();
    g.titulo = "MovimentoContabilMensal";
    // Sums debits and credits per account and movement attributes, cast to two decimals. The month
    // comes from mesDoDiario, so an opening run reads month 00 and a closing run month 13 of
    // exercise MEXER. The seven grouped columns are the non-aggregate ones.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT A.idpessoa, A.balco, A.ano, A.mes, A.tipomov, A.isf, A.tipovaria,    CAST(SUM(A.debit) AS "
               "NUMERIC(14,2)) AS \"DEBIT\", CAST(SUM(A.credi) AS NUMERIC(14,2)) AS \"CREDI\"  FROM PR_DIARIOCONTABILIDADE "
               "A  WHERE IDPESSOA = " +
               p.IDPESSOA + "   AND MES = " + mesDoDiario(p) + "   AND ANO = " + p.MEXER + " GROUP BY 1,2,3,4,5,6,7";
    };
    // The query selects BALCO but no level columns, so the generator cuts the twelve levels from
    // BALCO itself.
    g.campos = juntar({
        {entidade()},
        fatiasDe("BALCO", niveisConta()),
        {exercicio(), coluna("MES", N, 2), comoLido("TIPOMOV"), comoLido("ISF"), comoLido("TIPOVARIA"),
         coluna("DEBIT", V, 16), coluna("CREDI", V, 16)},
    });
    return g;
}

// ---- 3 and 4. Balances carried over from the previous exercise ----

std::string consultaSaldoAnterior(const ParametrosGeracao& p, const std::string& condicaoConta) {
    // The condition '01' = MES1 returns rows only when the run's month is January. The year is
    // taken from CADCLI.MEXER, and ie must be 0 or 1. SALDO is the absolute difference of the
    // summed debits and credits, so debits 100.00 and credits 250.00 give 150.00. TIPODOC is null
    // for supplier types other than 1 and 2. The GROUP BY covers the sixteen non-aggregate
    // columns: four named ones plus the twelve levels.
    return " SELECT A.VINCODIGO AS \"FONTE\", A.BALCO,    REPLACE(REPLACE(REPLACE(A.forn_ident,'.',''),'-',''),'/','') AS "
           "\"CNPJCREDOR\",    CASE WHEN A.forn_tipo = 1 THEN 3 WHEN A.forn_tipo = 2 THEN 2 END AS \"TIPODOC\",    " +
           niveisSql("A.balco") +
           ",    ABS(CAST(SUM(A.debit) AS NUMERIC(14,2)) - CAST(SUM(A.credi) AS NUMERIC(14,2))) AS \"SALDO\"  FROM "
           "condia_tce a  INNER JOIN tabempresa b ON b.empresa = a.ug  INNER JOIN conpla_tce C ON C.balco = A.balco  "
           "WHERE b.codaudesp = " +
           p.IDPESSOA + "   AND '01' = " + p.MES1() + "   AND EXTRACT(YEAR FROM a.datae) = (SELECT cadcli.mexer FROM cadcli) " +
           "   AND A.ie IN (0,1) " + condicaoConta + " GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16 ";
}

// The second field carries the record's line number. The fifth is one less than MEXER, computed
// with std::stoi, which throws on a non-numeric MEXER. The source field is passed in by the
// caller: a constant for deposits, the FONTE column for realisable balances.
std::vector<Campo> camposSaldoAnterior(Campo fonte) {
    return juntar({
        {entidade(),
         Campo{"", S, 9, [](const ParametrosGeracao&, const Registro& r) { return db::Value(r.linha); }},
         exercicio(), std::move(fonte),
         Campo{"", N, 4, [](const ParametrosGeracao& p, const Registro&) { return db::Value(std::to_string(std::stoi(p.MEXER) - 1)); }}},
        niveis(),
        {exercicio(), coluna("TIPODOC", S, 2), coluna("CNPJCREDOR", S, 15), coluna("SALDO", V, 16)},
    });
}

Gerador SaldoExercicioAnteriorContaDeposito() {
    Gerador g;
    g.arquivo = "SaldoExercicioAnteriorContaDeposito";
    g.titulo = "Saldo Exercício Anterior Conta Depósito";
    // Produced only in an opening run; within it, the query's January condition still applies.
    g.gerarSe = soAbertura;
    g.consulta = [](const ParametrosGeracao& p) {
        // Liability accounts under 2188 whose plan entry has financial-surplus indicator 'F'.
        return consultaSaldoAnterior(p, "   AND A.balco LIKE '2188%' " + std::string("   AND C.identificador_sup_finan = 'F' "));
    };
    // Every line carries the same constant source instead of the query's FONTE column.
    g.campos = camposSaldoAnterior(constante(S, 5, "094"));
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) {
        return t.SaldoExercicioAnteriorContaDeposito_MSG(r);
    };
    return g;
}

Gerador SaldoExercicioAnteriorRealizavel() {
    Gerador g;
    g.arquivo = "SaldoExercicioAnteriorRealizavel";
    g.titulo = "Saldo Exercício Anterior Realizável";
    g.gerarSe = soAbertura;
    g.consulta = [](const ParametrosGeracao& p) {
        // Class 1 accounts outside groups 111 and 114, with financial-surplus indicator 'F'.
        return consultaSaldoAnterior(p, "   AND (SUBSTRING(A.balco FROM 1 FOR 1) = '1' AND SUBSTRING(A.balco FROM 1 FOR 3) NOT "
                                         "IN ('111',114) AND C.identificador_sup_finan = 'F') ");
    };
    g.campos = camposSaldoAnterior(coluna("FONTE", S, 5));
    g.regra = [](RegrasTMSG& t, const LinhaRegra& r) {
        return t.SaldoExercicioAnteriorRealizavel_MSG(r);
    };
    return g;
}

// ---- 5. DiarioContabilidade2014 ----

std::string selectDiario(const ParametrosGeracao& p, const std::string& valor, const std::string& natureza) {
    // One half of the journal. The caller's amount column (debit or credi) becomes VALOR, and only
    // rows whose tiponatur equals the caller's nature are taken. Each journal row therefore
    // appears once, in the half matching its nature. The month follows mesDoDiario, like the
    // monthly totals.
    return "    SELECT A.idpessoa, A.codigo, A.ano, A.dtlan, A.tipomov, A.isf, A.balco, A.anoaplic,      A.tiponatur, "
           "A.eventotce, A.eventokova, A.lanc_fechado, A.histo, A.tipovaria,      CAST(A." +
           valor + " AS NUMERIC(14,2)) AS \"VALOR\"    FROM PR_DIARIOCONTABILIDADE A    WHERE A.IDPESSOA = " + p.IDPESSOA +
           "     AND A.MES = " + mesDoDiario(p) + "     AND A.ANO = " + p.MEXER + "     AND A.tiponatur = '" + natureza + "' ";
}

// The court's accounting events of the exercise year: the entity's event code by the
// product's event (read once per run; every journal line looks one up).
using EventosPcasp = std::unordered_map<std::string, db::Value>;

// Opens its own transaction on the PCASP connection and reads the events of the run's year for UF
// 'PR'. The map's key is the trimmed EVENTO and its value is the first four characters of
// CODIGOAUDESP. If an EVENTO repeats, emplace keeps the first one, which under ORDER BY EVENTO is
// arbitrary among equals.
std::shared_ptr<EventosPcasp> eventosPcasp(TDmGerar& g) {
    auto m = std::make_shared<EventosPcasp>();
    db::Transaction tr = g.DM().ConexaoPCASP().begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT A.EVENTO, A.EVENTO_TCE, SUBSTRING(A.CODIGOAUDESP FROM 1 FOR 4) AS EVENTOENTIDADE "
                            "FROM EVENTO A WHERE A.UF = 'PR' AND A.ANO = ? ORDER BY A.EVENTO",
                            {g.Parametros().ano()});
    while (c.next()) m->emplace(aparar(c[0].asString()), c[2]);
    // The cursor is closed before the commit, and the map is returned after the transaction ends.
    c.close();
    tr.commit();
    return m;
}

Gerador DiarioContabilidade2014() {
    Gerador g;
    g.arquivo = "DiarioContabilidade";
    g.numeracao = numeracaoDoDiario();
    g.titulo = "DiárioContabilidade";
    g.consulta = [](const ParametrosGeracao& p) {
        // UNION ALL keeps both halves unfiltered, and the outer ORDER BY sorts the debit and
        // credit lines together by entry code.
        return "SELECT * FROM (" + selectDiario(p, "debit", "D") + " UNION ALL " + selectDiario(p, "credi", "C") +
               " ) AS \"TB\" ORDER BY CODIGO";
    };
    // EVENTOENTIDADE is not a query column; preparar sets it on each record.
    g.campos = juntar({
        {coluna("IDPESSOA", S, 7), coluna("CODIGO", N, 9), coluna("ANO", N, 4), coluna("DTLAN", DTRACO, 10),
         comoLido("TIPOMOV"), comoLido("ISF")},
        fatiasDe("BALCO", niveisConta()),
        {coluna("ANOAPLIC", N, 4), comoLido("TIPONATUR"), coluna("VALOR", V, 16), coluna("EVENTOTCE", N, 4),
         coluna("EVENTOENTIDADE", N, 4), coluna("LANC_FECHADO", N, 15), coluna("HISTO", S, 500),
         comoLido("TIPOVARIA")},
    });
    // A product event without the court's code fails the file; a blank event only gets zeros.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        // Gets the event map through the context's loader, eventosPcasp.
        auto& eventos = c.objeto(eventosPcasp);
        const db::Value& evento = r["EVENTOKOVA"];
        // A null or blank event yields an empty key. The lookup is then skipped and EVENTOENTIDADE
        // is set to null without an error. A key such as " 123 " is trimmed to "123" before the
        // lookup.
        const std::string chave = evento.isNull() ? std::string() : aparar(evento.asString());
        const auto it = chave.empty() ? eventos.end() : eventos.find(chave);
        r.definir("EVENTOENTIDADE", it != eventos.end() ? it->second : db::Value());
        // The error is raised only for a non-empty key missing from the map. It is logged with the
        // record's line and the untrimmed event text.
        if (it == eventos.end() && !chave.empty())
            c.erro("Evento Contábil da Entidade não informado ou não configurado nos Eventos Contábeis. ", r.linha,
                   "ENTRE EM CONTATO COM O SUPORTE KOVA. (EVENTO KOVA Nº " + evento.asString() + ")");
    };
    return g;
}

// ---- 6 and 7. Realised revenue per code and source, and its reversals ----

std::string receitaRealizada(const ParametrosGeracao& p, const std::string& valor, const std::string& sinal) {
    // When the revenue's origin code is a synthetic ('S') entry, the allocation's own CODRE is
    // used; otherwise the origin code CODRE_ORIGEM is used. The sign condition chosen by the
    // caller picks positive entries for realisation and negative ones for reversals. Codes
    // starting with 95 and extra-budget allocations are excluded. Rows are grouped by code,
    // source, STN complement and month.
    return " SELECT CASE WHEN Z.CODRE IS NOT NULL THEN B.CODRE ELSE C.CODRE_ORIGEM END AS \"CODRE\",    B.VINCODIGO AS "
           "\"FONTE\", B.COMPFR_STN, EXTRACT(MONTH FROM A.DTLAN) AS \"MES\",    " +
           valor +
           " AS \"VAREC\"  FROM RECEIT A  INNER JOIN RECDIS B ON B.FICHA = A.FICHA  INNER JOIN RECTAB C ON C.CODRE = "
           "B.CODRE  INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA  LEFT JOIN RECTAB Z ON Z.CODRE = C.CODRE_ORIGEM AND "
           "Z.TIPO = 'S'  WHERE D.CODAUDESP = " +
           p.IDPESSOA + "   AND B.EXTRA = 'N'   AND A.VAREC " + sinal +
           "   AND SUBSTRING(B.CODRE FROM 1 FOR 2) <> '95'   AND EXTRACT(MONTH FROM A.DTLAN) = " + p.MES1() +
           "  GROUP BY 1,2,3,4";
}

std::vector<Campo> camposReceita() {
    // The eleven revenue levels are cut from CODRE by position. They are followed by the constant
    // "00", the exercise, the constant "99", the month and the amount.
    return juntar({
        {entidade(), coluna("FONTE", S, 5), coluna("COMPFR_STN", N, 4)},
        fatiasDe("CODRE", niveisReceita()),
        {constante(Livre, 0, "00"), exercicio(), constante(Livre, 0, "99"), coluna("MES", N, 2), coluna("VAREC", V, 16)},
    });
}

Gerador RealizacaoMensalReceitaFonte() {
    Gerador g;
    g.arquivo = "RealizacaoMensalReceitaFonte";
    g.titulo = "Realização Mensal Receita Fonte";
    // Example of a deduction code: 1112.50.0.1.00.00.00.00 becomes 9112.50.0.1.00.00.00.00. The
    // dotted positions cut by niveisReceita stay in place, so both branches share camposReceita.
    g.consulta = [](const ParametrosGeracao& p) {
        // Deductions: the deducted allocation gives the code, with 9 in its first character,
        // and the entry's own allocation its source; the amount is negated.
        return receitaRealizada(p, "CAST(SUM(A.VAREC) AS NUMERIC(18,2))", "> 0") +
               " UNION ALL  SELECT '9'||SUBSTRING(B.CODRE FROM 2 FOR strlen(B.CODRE)) AS \"CODRE\",    C.VINCODIGO AS "
               "\"FONTE\", C.COMPFR_STN, EXTRACT(MONTH FROM A.DTLAN) AS \"MES\",    CAST((SUM(A.VAREC) * -1) AS "
               "NUMERIC(18,2)) AS \"VAREC\"  FROM RECEIT A  INNER JOIN RECDIS B ON B.FICHA = A.FICHADEDUZ  INNER JOIN "
               "RECDIS C ON C.FICHA = A.FICHA  INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA  WHERE D.CODAUDESP = " +
               p.IDPESSOA + "   AND B.EXTRA = 'N'   AND EXTRACT(MONTH FROM A.DTLAN) = " + p.MES1() + "  GROUP BY 1,2,3,4";
    };
    g.campos = camposReceita();
    return g;
}

Gerador EstornoRealizacaoMensalReceitaFonte() {
    Gerador g;
    g.arquivo = "EstornoRealizacaoMensalReceitaFonte";
    g.titulo = "Estorno Realização Mensal Receita Fonte";
    // Reuses the realisation query for negative entries and negates the sum, so entries totalling
    // -30.00 go out as 30.00.
    g.consulta = [](const ParametrosGeracao& p) { return receitaRealizada(p, "CAST((SUM(A.VAREC) * -1) AS NUMERIC(18,2))", "< 0"); };
    g.campos = camposReceita();
    return g;
}

// ---- 8 and 10. Commitments of the month ----

std::string consultaEmpenho(const ParametrosGeracao& p, const std::string& juncaoFonte) {
    // Yields one row per commitment number and year, summing the positive amounts of budget
    // allocations (extra 'N') dated in the run's month and exercise. juncaoFonte is inserted
    // before WHERE, so an INNER JOIN passed there narrows the rows.
    return " SELECT EXTRACT(YEAR FROM A.datae) AS ANOEMPENHO, A.nempg, SUM(A.vadem) AS VADEM  FROM DESPES A  INNER JOIN desdis "
           "B ON B.FICHA = A.ficha  INNER JOIN TABEMPRESA C ON C.EMPRESA  = B.EMPRESA  INNER JOIN DESFOR D ON D.CODIF = "
           "A.CODIF " +
           juncaoFonte + " WHERE B.extra = 'N'    AND A.vadem > 0    AND EXTRACT(MONTH FROM A.DATAE) = " + p.MES1() +
           "   AND EXTRACT(YEAR FROM A.DATAE) = " + p.MEXER + "   AND C.codaudesp = " + p.IDPESSOA +
           " GROUP BY EXTRACT(YEAR FROM A.datae), A.nempg ";
}

Gerador Empenho() {
    Gerador g;
    g.arquivo = "Empenho";
    g.titulo = "Empenho";
    // No extra join, so every commitment of the month is included.
    g.consulta = [](const ParametrosGeracao& p) { return consultaEmpenho(p, ""); };
    // The entity appears twice, in the commitment's key and again after the year.
    g.campos = {entidade(), coluna("NEMPG", N, 9), coluna("ANOEMPENHO", N, 4), entidade(), coluna("VADEM", V, 16)};
    return g;
}

Gerador EmpenhoCOVID() {
    Gerador g;
    g.arquivo = "EmpenhoCOVID";
    g.titulo = "EmpenhoCOVID";
    // The court stopped asking for this file from September 2020.
    g.gerarSe = [](const ParametrosGeracao& p) {
        // For MEXER "2020", any month from 9 on gives false. Any other year, or months up to 8,
        // give true.
        return !(p.MEXER == "2020" && p.mes() > 8);
    };
    g.consulta = [](const ParametrosGeracao& p) {
        // Keeps only commitments whose source row has COVID19 in FILTROPADRAO.
        return consultaEmpenho(p, " INNER JOIN VINCODIGO VC ON VC.VINGRUPO = A.VINGRUPO AND VC.VINCODIGO = A.VINCODIGO AND "
                                   "VC.FILTROPADRAO LIKE '%COVID19%' ");
    };
    // Has no amount position, although the shared query sums VADEM.
    g.campos = {entidade(), coluna("NEMPG", N, 9), coluna("ANOEMPENHO", N, 4), entidade()};
    return g;
}

// ---- 9. DetalheEmpenho ----

// The expense authorisers, read once per run with their terms of office.
std::shared_ptr<validation::AutorizadoresDespesa> autorizadores(TDmGerar& g) {
    // Read on the run's transaction, ordered by code, with the CPF stripped of dots, hyphens and
    // slashes.
    return std::make_shared<validation::AutorizadoresDespesa>(db::openDataset(
        g.Transacao(), "SELECT A.CODIGO, A.PODER, A.ORGAO, A.UNIDADE, A.DTINI, A.DTFIM, "
                       "REPLACE(REPLACE(REPLACE(A.CPF,'.',''),'-',''),'/','') AS CPF "
                       "FROM TABAUTORIZADOR A ORDER BY A.CODIGO"));
}

Gerador DetalheEmpenho() {
    Gerador g;
    g.arquivo = "DetalheEmpenho";
    g.titulo = "Detalhe Empenho";
    g.consulta = [](const ParametrosGeracao& p) {
        // TIPOEMPENHO maps OR, GL and ES to 4, 5 and 6 when the source is COVID-tagged, and maps
        // GL and ES to 2 and 3 otherwise. Anything else is 1, including OR without a COVID source.
        // SALDO_EMPENHADO_ANT is the summed VADEM plus the summed SATUA: 1000.00 and -200.00 give
        // 800.00. AFETOU_PAT is 'S' for elements 71 and 91. The GROUP BY lists every column except
        // the two sums (positions 5 and 6). Rows are ordered by date, then number.
        return " SELECT B.FICHA, EXTRACT(YEAR FROM A.datae) AS \"ANOEMPENHO\", A.nempg, A.datae,    SUM(A.vadem) AS \"VADEM\", "
               "(SUM(A.VADEM) + SUM(A.SATUA)) AS \"SALDO_EMPENHADO_ANT\",    CASE      WHEN A.tpem = 'OR' AND VC.VINCODIGO IS "
               "NOT NULL THEN 4      WHEN A.tpem = 'GL' AND VC.VINCODIGO IS NOT NULL THEN 5      WHEN A.tpem = 'ES' AND "
               "VC.VINCODIGO IS NOT NULL THEN 6      WHEN A.tpem = 'GL' THEN 2      WHEN A.tpem = 'ES' THEN 3      ELSE 1    "
               "END AS \"TIPOEMPENHO\",    B.poder, B.orgao, B.unidade, B.funcao, B.subfuncao, B.programa, B.projativ,    "
               "A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, A.SUBDESDOBRO AS \"DETALHE\",    CASE      WHEN "
               "D.codtip = 1 THEN 3      WHEN D.CODTIP = 2 THEN 2    END AS \"TIPODOC\",    "
               "REPLACE(REPLACE(REPLACE(D.insmf,'.',''),'-',''),'/','') AS \"CNPJCREDOR\",    A.CODIF, A.VINCODIGO AS "
               "\"FONTE\",    (SELECT MEXER FROM CADCLI) AS \"ANO_APLIC\",    CASE WHEN A.ELEMENTO IN ('71','91') THEN 'S' "
               "ELSE 'N' END AS \"AFETOU_PAT\",    SUBSTRING(A.produ FROM 1 FOR 255) AS \"HISTORICO\",    EXTRACT(MONTH FROM "
               "A.datae) AS \"MESCOMPETENCIA\", EXTRACT(YEAR FROM A.datae) AS \"ANOCOMPETENCIA\",    B.COMPFR_STN  FROM DESPES "
               "A  INNER JOIN desdis B ON B.FICHA = A.ficha  INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA  INNER JOIN "
               "DESFOR D ON D.CODIF = A.CODIF  LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = A.VINGRUPO AND VC.VINCODIGO = "
               "A.VINCODIGO AND VC.FILTROPADRAO LIKE '%COVID19%'  WHERE B.extra = 'N'    AND A.vadem > 0    AND EXTRACT(MONTH "
               "FROM A.DATAE) = " +
               p.MES1() + "   AND EXTRACT(YEAR FROM A.DATAE) = " + p.MEXER + "   AND C.codaudesp = " + p.IDPESSOA +
               " GROUP BY 1,2,3,4,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30 order by 4,3";
    };
    // CPF_AUTORIZADOR is not a query column; preparar fills it for each record.
    g.campos = {
        entidade(),
        coluna("NEMPG", N, 9),
        coluna("ANOEMPENHO", N, 4),
        entidade(),
        coluna("DATAE", DTRACO, 10),
        coluna("TIPODOC", S, 2),
        coluna("CNPJCREDOR", S, 15),
        coluna("FONTE", S, 5),
        constante(Livre, 0, "1"),
        coluna("COMPFR_STN", N, 4),
        coluna("CATEGORIA", N, 1),
        coluna("GRUPO", N, 1),
        coluna("MODALIDADE", N, 2),
        coluna("ELEMENTO", N, 2),
        coluna("DESDOBRO", N, 2),
        coluna("DETALHE", N, 2),
        coluna("ANO_APLIC", N, 4),
        coluna("ORGAO", N, 2),
        coluna("ANO_APLIC", N, 4),
        coluna("UNIDADE", N, 3),
        coluna("FUNCAO", N, 2),
        coluna("SUBFUNCAO", N, 3),
        coluna("PROGRAMA", N, 4),
        coluna("PROJATIV", N, 4),
        constante(Livre, 0, "2"),
        coluna("CPF_AUTORIZADOR", S, 15),
        coluna("HISTORICO", S, 1000),
        coluna("TIPOEMPENHO", S, 1),
        constante(Livre, 0, "N"),
        coluna("AFETOU_PAT", S, 1),
        coluna("SALDO_EMPENHADO_ANT", V, 16),
        constante(Livre, 0, "N"),
        constante(Livre, 0, "N"),
        coluna("MESCOMPETENCIA", N, 1),
        coluna("ANOCOMPETENCIA", N, 1),
    };
    // The authoriser in office on the commitment's date; a commitment whose unit has none gets
    // an empty field (its own value), never the previous commitment's authoriser, and the rule
    // logs the missing authoriser.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        // The authoriser list comes through the context's loader, autorizadores.
        auto& lista = c.objeto(autorizadores);
        validation::ResultadoAutorizador res;
        // aplicar runs the authoriser rule on this record and fills res.
        const bool falta = c.aplicar(
            [&](RegrasTMSG& t, const LinhaRegra& l) { return t.AutorizadorDespesa_MSG(l, "DetalheEmpenho", lista, res); }, r);
        // Only flag "F" puts res.cpf in the field. Any other flag writes null, so nothing is
        // carried over from an earlier record.
        r.definir("CPF_AUTORIZADOR", res.flag == "F" ? db::Value(res.cpf) : db::Value());
        // When aplicar returns true, the context's marcarErro is called.
        if (falta) c.marcarErro();
    };
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.DetalheEmpenho_MSG(l); };
    return g;
}

// ---- 11. InscricaoRAP_2018 ----

Gerador InscricaoRAP_2018() {
    Gerador g;
    g.arquivo = "InscricaoRAP";
    g.titulo = "Inscrição RAP";
    g.gerarSe = soAbertura;
    g.consulta = [](const ParametrosGeracao& p) {
        // calcula_apagar is evaluated as of 1 January of MEXER. Only extra-budget allocations
        // under 3211 of the entity are kept. The processed and unprocessed parts are summed per
        // commitment number and residual year.
        return " SELECT A.NEMPG, B.ano_resto, (SELECT MEXER FROM CADCLI) AS \"ANOINSCR\",    SUM(A.processado) AS \"PROC\",    "
               "SUM(A.nprocessado) AS \"NPROC\"  FROM calcula_apagar('01.01." +
               p.MEXER +
               "') A  INNER JOIN DESPES B ON B.pkemp = A.pkemp  INNER JOIN DESDIS C ON C.ficha = B.ficha  INNER JOIN "
               "tabempresa ENT ON ENT.empresa = C.empresa  WHERE (C.extra = 'S' AND C.balco LIKE '3211%')   AND "
               "ENT.codaudesp = " +
               p.IDPESSOA + " GROUP BY 1,2,3 ";
    };
    g.campos = {entidade(),
                coluna("NEMPG", N, 9),
                coluna("ANO_RESTO", N, 4),
                entidade(),
                coluna("ANOINSCR", N, 4),
                coluna("PROC", V, 16),
                coluna("NPROC", V, 16)};
    return g;
}

} // namespace

// The list order differs from the section numbers: EmpenhoCOVID (10) comes after DetalheEmpenho
// (9).
std::vector<Gerador> geradoresContabil() {
    std::vector<Gerador> g;
    g.push_back(PlanoContabil());
    g.push_back(MovimentoContabilMensal2014());
    g.push_back(SaldoExercicioAnteriorContaDeposito());
    g.push_back(SaldoExercicioAnteriorRealizavel());
    g.push_back(DiarioContabilidade2014());
    g.push_back(RealizacaoMensalReceitaFonte());
    g.push_back(EstornoRealizacaoMensalReceitaFonte());
    g.push_back(Empenho());
    g.push_back(DetalheEmpenho());
    g.push_back(EmpenhoCOVID());
    g.push_back(InscricaoRAP_2018());
    return g;
}

} // namespace voral::generation::modulos
