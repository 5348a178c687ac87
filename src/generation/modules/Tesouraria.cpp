// The Tesouraria files of the monthly remittance: the entity's bank accounts with their sources,
// deactivations and treasurers, the creditors' bank accounts, the opening balances of the bank
// accounts and of the cash, the daily cash and bank movements with their reversals, the monthly
// totals, the month-end statement balances, the compensations, the bank reconciliation and the
// regularisation of the bank movements' documents.
//
// The movement files read the tables the sequence update fills (the daily cash and bank
// movements, their reversals, the reconciliation items). A month whose entries were never
// numbered fails its file with a finding that names the numbering to run, instead of going out
// empty as if the month had no movement.
#include "generation/DmGeraArquivos.h"
#include "generation/RegrasExecucao.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "shell/FragmentosSql.h"
#include "validation/VerificacoesConjunto.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

// ---- Pieces of a line ----

// An account of the product ("12.345-6") as the court identifies it: without "-" and ".".
std::string idConta(std::string_view conta) {
    std::string r;
    // Only '-' and '.' are dropped, and the other characters keep their order. Spaces, slashes and
    // letters stay, so "12 345/6" gives "12 345/6". An empty input gives an empty string.
    for (char c : conta)
        if (c != '-' && c != '.') r += c;
    return r;
}

// Builds a text field `tamanho` characters wide (10 unless given) whose value is the column passed
// through idConta. The lambda captures the column name by value, so the Campo stays usable after
// the argument is gone.
Campo contaId(std::string coluna, int tamanho = 10) {
    return Campo{coluna, S, tamanho,
                 [coluna](const ParametrosGeracao&, const Registro& r) -> db::Value {
                     const db::Value& v = r[coluna];
                     // A null column is returned as a null value. It is not converted through
                     // asString into an empty text.
                     if (v.isNull()) return db::Value();
                     return db::Value(idConta(v.asString()));
                 }};
}

// The twelve levels of a court account code cut by the generator: characters 1 to 5 one by one,
// then seven pairs. With "S" a code too short for a level leaves it empty; with "N" it gives
// zeros.
std::vector<Campo> niveis(const std::string& coluna, TipoCampo tipo) {
    // Each pair is {first character, length}, 1-based. For a 19-character code, level 1 is
    // character 1, level 6 is characters 6–7 and level 12 is characters 18–19. The five single
    // characters plus seven pairs cover 5 + 14 = 19 characters.
    static const int partes[][2] = {{1, 1}, {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 2},
                                    {8, 2}, {10, 2}, {12, 2}, {14, 2}, {16, 2}, {18, 2}};
    std::vector<Campo> c;
    for (const auto& p : partes) {
        // All twelve fields read the same column, with type `tipo` and a width equal to the part's
        // length. The slice start and length tell the Campo which characters of the code to take.
        Campo campo{coluna, tipo, p[1]};
        campo.fatiaInicio = p[0];
        campo.fatiaTamanho = p[1];
        c.push_back(std::move(campo));
    }
    return c;
}

// The same twelve levels cut by the query (the balance files group by them).
const char* const kNomesNiveis[] = {"CLASSE", "GRUPO", "SUBGRUPO", "TITULO", "SUBTITULO", "ITEM",
                                    "SUBITEM", "N8",    "N9",       "N10",    "N11",       "N12"};

std::string niveisSql(const std::string& expr) {
    static const int partes[][2] = {{1, 1}, {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 2},
                                    {8, 2}, {10, 2}, {12, 2}, {14, 2}, {16, 2}, {18, 2}};
    std::string s;
    // The first piece has no leading comma, so callers splice the whole list between other select
    // items with ", " on each side. The balance queries count on those twelve columns when they
    // GROUP BY position.
    for (int i = 0; i < 12; ++i)
        s += std::string(i ? ", " : "") + "SUBSTRING(" + expr + " FROM " + std::to_string(partes[i][0]) + " FOR " +
             std::to_string(partes[i][1]) + ") AS \"" + kNomesNiveis[i] + "\"";
    return s;
}

std::vector<Campo> niveisDaConsulta() {
    std::vector<Campo> c;
    // Reads the twelve aliased columns back by name as numeric fields. The first five are one
    // digit wide and the other seven are two, matching the part lengths cut by niveisSql.
    for (int i = 0; i < 12; ++i) c.push_back(coluna(kNomesNiveis[i], N, i < 5 ? 1 : 2));
    return c;
}

Campo exercicio(TipoCampo tipo, int tamanho) {
    // The row is ignored and the run's exercise year p.MEXER is written. The balance files use it
    // twice in a row, so both year positions carry the same year.
    return Campo{"", tipo, tamanho, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }};
}

// A text that is empty or "0" counts as absent.
bool ausente(const Registro& r, std::string_view coluna) {
    // The test is made on the trimmed text, so " 0 " also counts as absent. "00" does not, because
    // only the exact text "0" is checked.
    const std::string t = aparar(texto(r, coluna));
    return t.empty() || t == "0";
}

// The column when present (neither empty nor "0"), else an empty field.
Campo seInformado(std::string coluna, TipoCampo tipo, int tamanho) {
    // When the column is absent, an empty db::Value is written. Otherwise the column's own value
    // is written, untrimmed and unconverted.
    return Campo{coluna, tipo, tamanho, [coluna](const ParametrosGeracao&, const Registro& r) {
                     return ausente(r, coluna) ? db::Value() : r[coluna];
                 }};
}

// The exercise year when `coluna` is present, else an empty field (not "0000": the year of an
// absent counterpart account is absent too).
Campo exercicioSe(std::string coluna, bool soEmBranco = false) {
    return Campo{"", Livre, 0, [coluna, soEmBranco](const ParametrosGeracao& p, const Registro& r) {
                     // soEmBranco narrows what counts as missing. Take a value of "0": with false
                     // it counts as absent and the year is empty, but with true only a blank
                     // counts, so "0" gets p.MEXER.
                     const bool falta = soEmBranco ? aparar(texto(r, coluna)).empty() : ausente(r, coluna);
                     return db::Value(falta ? std::string() : p.MEXER);
                 }};
}

// A column trimmed before it is formatted.
Campo aparado(std::string coluna, TipoCampo tipo, int tamanho) {
    return Campo{coluna, tipo, tamanho,
                 [coluna](const ParametrosGeracao&, const Registro& r) { return db::Value(aparar(texto(r, coluna))); }};
}

// A year kept as text ("2021") written as a date of that year: the year then `sufixo`. A blank
// year stays blank (its rule reports it) instead of going out as a date without year.
Campo anoComoData(std::string coluna, std::string sufixo) {
    // "2021" with the suffix "-01-01" gives "2021-01-01". The year is concatenated as read, and
    // trimming only decides whether it is blank.
    return Campo{coluna, Livre, 0, [coluna, sufixo](const ParametrosGeracao&, const Registro& r) {
                     const std::string ano = texto(r, coluna);
                     return db::Value(aparar(ano).empty() ? std::string() : ano + sufixo);
                 }};
}

// ---- Run parameters of this module ----

// The account is not closed, or was closed in the exercise year or later.
std::string contaAberta(const std::string& alias) {
    // The cut-off date is built in SQL from '01.01.' and the MEXER of the CADCLI table, giving for
    // example '01.01.2021'. The year comes from the database, not from the run parameters. The
    // text starts with AND, so it is appended after an existing WHERE.
    return "   AND (" + alias + ".DATA_ENCERRA IS NULL OR " + alias +
           ".DATA_ENCERRA >= '01.01.'||(SELECT CADCLI.MEXER FROM CADCLI)) ";
}

// The last day of the run's month as 'DD.MM.YYYY'.
std::string ultimoDiaDoMes(const ParametrosGeracao& p) {
    const int ano = p.ano(), mes = p.mes();
    // December rolls over to January 1 of the next year. One day is then subtracted through the
    // day count. For February 2024 this gives 01.03.2024 − 1 = 29.02.2024, with the leap day left
    // to the date arithmetic.
    const db::Date proximo = mes == 12 ? db::Date{ano + 1, 1, 1} : db::Date{ano, mes + 1, 1};
    return db::Date::fromDays(proximo.toDays() - 1).sql();
}

// The month of a date column as the run asks it, with the same month as a range of dates beside
// it (an index on the date serves the range).
std::string doMes(const std::string& coluna, const ParametrosGeracao& p) {
    const int ano = p.ano(), mes = p.mes();
    const db::Date de{ano, mes, 1};
    const db::Date ate = mes == 12 ? db::Date{ano + 1, 1, 1} : db::Date{ano, mes + 1, 1};
    // The range is half-open, since the first day of the next month is excluded. For March 2021 it
    // adds >= '2021-03-01' AND < '2021-04-01' beside the two EXTRACT tests. The text opens and
    // closes with a space so it can sit between ANDs.
    return " EXTRACT(MONTH FROM " + coluna + ") = " + p.MES1() + " AND EXTRACT(YEAR FROM " + coluna + ") = " + p.MEXER +
           " AND " + coluna + " >= '" + de.iso() + "' AND " + coluna + " < '" + ate.iso() + "' ";
}

// Pads only below 10: 3 gives "03" and 12 gives "12". mesSemNumeracao compares the numbered
// tables' MES with this two-character text.
std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// ---- The numbering the movement files read ----

struct LadoNumerado {
    const char* tabela;  // the table the family fills
    const char* familia; // caption of its box in the sequence update
    bool caixa;          // the cash side (else the bank)
};
// The lambdas built by lacoNumerado capture these objects by reference. Static storage keeps that
// reference valid for as long as the generators exist.
const LadoNumerado kNumeracaoCaixa{"PR_MOVIMENTODIARIOCAIXA", "Movimento Diário Caixa", true};
const LadoNumerado kNumeracaoBanco{"PR_MOVIMENTODIARIOBANCO", "Movimento Diário Conta Bancária", false};

void pedirNumeracao(ContextoArquivo& c, const std::string& familia, const std::string& mes, const std::string& oque) {
    // Raises a finding on the whole file, not on one line. The first text states the missing
    // numbering and the second names the family and month to run. Called with "Movimento
    // compensado" and "03", it reports that March was not numbered.
    c.erroDoArquivo(oque + " sem código sequencial para o mês " + mes + ": a Atualização de Sequências (" + familia +
                        ") não foi executada.",
                    "MÓDULO VORAL - ATUALIZAR SEQUÊNCIAS: execute a família \"" + familia + "\" do mês " + mes +
               " antes de gerar.");
}

// Whether month `mes` of the exercise has cash-book entries of the entity on that side (the
// transfers, receipts and payments the daily family numbers) and no numbered row.
bool mesSemNumeracao(ContextoArquivo& c, const LadoNumerado& n, int mes) {
    db::Transaction& tr = c.tr();
    const int ano = c.p.ano();
    // One numbered row of the entity, year and two-digit month is enough to call the month
    // numbered. The function then returns false without looking at the cash book.
    if (!tr.queryRow(std::string("SELECT FIRST 1 1 FROM ") + n.tabela + " WHERE IDPESSOA = ? AND ANO = ? AND MES = ?",
                     {c.p.IDPESSOA, ano, doisDigitos(mes)})
             .empty())
        return false;
    // The same half-open month range as doMes, built from the month given here rather than the
    // run's month. This lets CompensacaoMovimento ask about earlier months.
    const db::Date de{ano, mes, 1};
    const db::Date ate = mes == 12 ? db::Date{ano + 1, 1, 1} : db::Date{ano, mes + 1, 1};
    // Looks for cash-book entries of the entity's companies on this side. The cash side is a
    // BALCO_KOVA starting 3111; the bank side is anything else, null included through COALESCE.
    // Balance lines named SALDO DE BALANCO are skipped, and only entries with a cheque order,
    // receipt order or transfer are kept. Returns true only when such an entry exists.
    return !tr.queryRow(std::string("SELECT FIRST 1 1 FROM ORDCAI A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                                    "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
                                    "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
                                    "WHERE C.CODAUDESP = ? AND ") +
                            (n.caixa ? "DD.BALCO_KOVA LIKE '3111%'" : "COALESCE(DD.BALCO_KOVA, '') NOT LIKE '3111%'") +
                            " AND UPPER(COALESCE(A.NOME, '')) <> 'SALDO DE BALANCO' AND (A.CHEQORD IS NOT NULL OR "
                            "A.ORDCRE IS NOT NULL OR A.NTRANSF IS NOT NULL) AND A.DTLAN >= ? AND A.DTLAN < ?",
                            {c.p.IDPESSOA, db::Timestamp{de, {}}, db::Timestamp{ate, {}}})
                .empty();
}

// The standard loop over the description's query, then the check that a month without lines is
// not a month left unnumbered.
std::function<void(ContextoArquivo&)> lacoNumerado(const LadoNumerado& n, const char* oque) {
    // `n` is captured by reference and `oque` as a pointer. Both point at static objects or
    // literals, so they outlive the returned function.
    return [&n, oque](ContextoArquivo& c) {
        c.laco(c.gerador().consulta(c.p));
        // The check runs only when the loop wrote no line. The month tested is c.p.mes(), while
        // the finding names it with c.p._CbMes.
        if (c.registros() == 0 && mesSemNumeracao(c, n, c.p.mes())) pedirNumeracao(c, n.familia, c.p._CbMes, oque);
    };
}

// ---- 1. ContaBancariaBACEN ----

// Accounts opened before the exercise (opening package), or opened in the exercise from the
// month on and not yet sent.
std::string filtroAbertura(const ParametrosGeracao& p, bool semEnviadas) {
    // In the opening package, only accounts opened in years before the exercise are taken.
    // Otherwise the accounts opened in the exercise from the run's month to December are taken: a
    // March 2021 run takes DTLAN from March to December 2021.
    if (p._CkAbertura()) return " AND EXTRACT(YEAR FROM A.DTLAN) < " + p.MEXER;
    std::string s = " AND (EXTRACT(MONTH FROM A.DTLAN) >= " + p.MES1() + " AND EXTRACT(YEAR FROM A.DTLAN) = " + p.MEXER + ")";
    // Only the monthly case can drop accounts already marked as sent, and a null ENVIADO_TCE
    // counts as 'N'. The opening package lists every account of its years.
    if (semEnviadas) s += " AND COALESCE(A.ENVIADO_TCE,'N') <> 'S' ";
    return s;
}

Gerador ContaBancariaBACEN() {
    Gerador g;
    g.arquivo = "ContaBancariaBACEN";
    g.titulo = "Conta Bancaria BACEN";
    g.consulta = [](const ParametrosGeracao& p) {
        // Cash accounts (BALCO 3111) are left out. The agency loses '-' and keeps its first four
        // characters. UF falls back to the CADCLI state when the agency has none. IBGE takes five
        // characters of CODCIDADE from position 3, and TIPO is the constant '99'.
        return " SELECT DISTINCT A.CONTA, A.BANCO, SUBSTRING(REPLACE(A.AGENCIA,'-','') FROM 1 FOR 4) AS \"AGENCIA\", "
               "A.CONTAC, '99' AS \"TIPO\", COALESCE(C.UF, (SELECT FIRST 1 CADCLI.EST FROM CADCLI)) AS \"UF\", "
               "CAST(SUBSTRING(C.CODCIDADE FROM 3 FOR 5) AS VARCHAR(7)) AS \"IBGE\", CAST(A.DTLAN AS DATE) AS "
               "\"DTABERTURA\", A.NOME_COMPLETO AS \"NOME\"  FROM DESCON A  LEFT JOIN TABEMPRESA B ON B.EMPRESA = "
               "A.EMPRESA  LEFT JOIN AGENCIA C ON C.AGENCIA = A.AGENCIA  WHERE (A.BALCO NOT LIKE '3111%')   AND "
               "B.CODAUDESP = '" +
               p.IDPESSOA + "' " + filtroAbertura(p, true) + contaAberta("A") + " ORDER BY A.CONTA";
    };
    // The order of this list is the order of the line's fields. CONTA goes out through contaId,
    // and TIPO is written as the query returns it.
    g.campos = {
        entidade(),          contaId("CONTA"),         coluna("BANCO", N, 3), coluna("AGENCIA", S, 7),
        coluna("CONTAC", S, 14), coluna("IBGE", N, 5), coluna("UF", S, 2),    coluna("NOME", S, 80),
        comoLido("TIPO"),    coluna("DTABERTURA", DTRACO, 10),
    };
    // Every bank account and agency is checked once, before the first line; its findings fail
    // the file.
    g.corpo = [](ContextoArquivo& c) {
        if (c.motor().Regras().Conjunto([](validation::VerificacoesConjunto& v) { return v.ContaBancaria_MSG(); }))
            c.marcarErro();
        // Nothing above returns early: the line loop runs whether or not the set check marked the
        // file.
        c.laco(c.gerador().consulta(c.p));
    };
    // An account goes out once outside the opening package; the mark lands with the remittance.
    g.marca = MarcaEnviado{"DESCON", "CONTA", "CONTA"};
    return g;
}

// ---- 2. ContaBancariaBACENXFonteReceita ----

Gerador ContaBancariaBACENXFonteReceita() {
    Gerador g;
    g.arquivo = "ContaBancariaBACENXFonteReceita";
    g.titulo = "ContaBancariaBACENXFonteReceita";
    g.consulta = [](const ParametrosGeracao& p) {
        // One line per account detail (CONTAD) with its VINCODIGO as the source. Cash details are
        // excluded by BALCO_KOVA.
        return " SELECT DISTINCT DD.CONTA, DD.CONTAD, DD.VINCODIGO AS \"FONTE\"  FROM DESCON_DETALHE DD  INNER JOIN DESCON "
               "A ON A.CONTA = DD.CONTA  LEFT JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA  WHERE DD.BALCO_KOVA NOT LIKE "
               "'3111%'   AND B.CODAUDESP = '" +
               p.IDPESSOA + "' " + filtroAbertura(p, false) + contaAberta("A") + " ORDER BY DD.CONTA, DD.CONTAD";
    };
    g.campos = {entidade(), coluna("CONTAD", S, 10), contaId("CONTA"), coluna("FONTE", S, 5)};
    return g;
}

// ---- 3. SaldoAnteriorContaBancaria and 4. SaldoAnteriorCaixa ----

bool soAbertura(const ParametrosGeracao& p) { return p._CkAbertura(); }

// Debits and credits are each summed, cast to two decimals and subtracted, and the sign is then
// dropped. Debits of 1500.00 against credits of 2000.00 give 500.00. The nature column NATUR
// carries the side instead.
const char* const kSaldo = "ABS(CAST(SUM(A.DEBIT) AS NUMERIC(14,2)) - CAST(SUM(A.CREDI) AS NUMERIC(14,2))) AS \"SALDO\"";

Gerador SaldoAnteriorContaBancaria() {
    Gerador g;
    g.arquivo = "SaldoAnteriorContaBancaria";
    g.titulo = "Saldo Anterior Conta Bancária";
    // Made only in the run of the opening package.
    g.gerarSe = soAbertura;
    g.consulta = [](const ParametrosGeracao& p) {
        // GROUP BY 1..15 covers CONTAD, CONTA, NATUR and the twelve levels, leaving SALDO as the
        // only aggregate. Bank accounts are BALCO 1111 without 1111101, which SaldoAnteriorCaixa
        // takes. Only accounts opened before the exercise, IE 0 or 1 and the financial indicator
        // 'F' are kept. Rows are ordered by account, then detail.
        return " SELECT A.CONTAD, A.CONTA, C.D_C AS \"NATUR\", " + niveisSql("A.BALCO") + ", " + kSaldo +
               "  FROM CONDIA_TCE A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.UG  INNER JOIN CONPLA_TCE C ON C.BALCO = "
               "A.BALCO  INNER JOIN DESCON D ON D.CONTA = A.CONTA  LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA "
               "AND DD.CONTAD = A.CONTAD  WHERE B.CODAUDESP = '" +
               p.IDPESSOA +
               "'   AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)   AND EXTRACT(YEAR FROM "
               "D.DTLAN) < " +
               p.MEXER +
               "   AND A.IE IN (0,1)   AND (A.BALCO LIKE '1111%' AND A.BALCO NOT LIKE '1111101%') " + contaAberta("D") +
               "   AND C.IDENTIFICADOR_SUP_FINAN = 'F'  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15  ORDER BY 2,1";
    };
    // Field order: entity, detail, the twelve levels read back by name, the year twice, the nature
    // and the balance.
    g.campos = juntar({{entidade(), coluna("CONTAD", S, 10)},
                       niveisDaConsulta(),
                       {exercicio(N, 4), exercicio(N, 4), comoLido("NATUR"), coluna("SALDO", V, 16)}});
    return g;
}

Gerador SaldoAnteriorCaixa() {
    Gerador g;
    g.arquivo = "SaldoAnteriorCaixa";
    g.titulo = "Saldo Anterior Caixa";
    g.gerarSe = soAbertura;
    g.consulta = [](const ParametrosGeracao& p) {
        // The association of the source is compared as text: a source whose court code is blank
        // or not a number must not end the query.
        return " SELECT C.D_C AS \"NATUR\", A.VINCODIGO AS \"FONTE\", " + niveisSql("A.BALCO") + ", " + kSaldo +
               "  FROM CONDIA_TCE A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.UG  INNER JOIN CONPLA_TCE C ON C.BALCO = "
               "A.BALCO  INNER JOIN DESCON D ON D.CONTA = A.CONTA  INNER JOIN VINCODIGO VI ON VI.VINGRUPO = A.VINGRUPO "
               "AND VI.VINCODIGO = A.VINCODIGO  LEFT JOIN PR_ASSOCIAFONTES AF ON CAST(AF.CODIGO AS VARCHAR(11)) = "
               "TRIM(VI.VINCODIGO_TCE2)  WHERE B.CODAUDESP = '" +
               p.IDPESSOA +
               "'   AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)   AND A.IE IN (0,1)   AND "
               "A.BALCO LIKE '1111101%' " +
               contaAberta("D") + "  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14  ORDER BY 2";
    };
    // Same layout as the bank balance but without the detail, and with the source placed before
    // the nature.
    g.campos = juntar({{entidade()},
                       niveisDaConsulta(),
                       {exercicio(N, 4), exercicio(N, 4), coluna("FONTE", S, 5), comoLido("NATUR"), coluna("SALDO", V, 16)}});
    return g;
}

// ---- 5. MovimentoDiarioCaixa and 6. MovimentoDiarioContaBancaria ----

std::string doMesNumerado(const std::string& tabela, const ParametrosGeracao& p, const char* ano = "ANO") {
    // Takes every column of the numbered table's rows for the entity, the run's month and the
    // exercise. `ano` names the year column because VORAL_CONCILIACAO keeps it in EXERC. IDPESSOA
    // is written unquoted here, while the other queries quote it.
    return " SELECT * FROM " + tabela + "  WHERE IDPESSOA = " + p.IDPESSOA + "   AND MES = " + p.MES1() + "   AND " + ano +
           " = " + p.MEXER;
}

Gerador MovimentoDiarioCaixa() {
    Gerador g;
    g.arquivo = "MovimentoDiarioCaixa";
    g.titulo = "Movimento Diario Caixa";
    // CODIGO is the sequence number given by the sequence update, so lines go out in numbering
    // order.
    g.consulta = [](const ParametrosGeracao& p) { return doMesNumerado("PR_MOVIMENTODIARIOCAIXA", p) + " ORDER BY CODIGO"; };
    // CODIGO is nine digits wide in this file and fifteen in the bank one. Both the movement's
    // account and the counterpart account are cut into twelve text levels. The counterpart's year,
    // IDPESSOA_CONTRA and CONTACREDOR go out empty when blank or "0".
    g.campos = juntar({{entidade(), coluna("CODIGO", N, 9), coluna("ANO", N, 4)},
                       niveis("BALCO_TCE", S),
                       {coluna("ANOAPLIC", N, 4), coluna("VINCODIGO", S, 5), coluna("DTLAN", DTRACO, 10),
                        aparado("TIPOOPER", N, 2), coluna("TIPODOCFINAN", N, 2), coluna("NUMDOC", S, 20),
                        coluna("DTDOC", DTRACO, 10), seInformado("IDPESSOA_CONTRA", S, 7), coluna("CREDI", V, 16),
                        coluna("DEBIT", V, 16)},
                       niveis("BALCO_TCE_CONTRA", S),
                       {exercicioSe("BALCO_TCE_CONTRA"), seInformado("CONTACREDOR", S, 9)}});
    g.corpo = lacoNumerado(kNumeracaoCaixa, "Movimento Diário de Caixa");
    return g;
}

Gerador MovimentoDiarioContaBancaria() {
    Gerador g;
    g.arquivo = "MovimentoDiarioContaBancaria";
    g.titulo = "Movimento Diario Conta Bancária";
    g.consulta = [](const ParametrosGeracao& p) { return doMesNumerado("PR_MOVIMENTODIARIOBANCO", p) + " ORDER BY CODIGO"; };
    // The year beside the code comes from the run, not from the ANO column. The levels are
    // numeric, so a short code yields zeros instead of blanks.
    g.campos = juntar({{entidade(), coluna("CODIGO", N, 15), exercicio(N, 4), coluna("CONTAD", S, 10)},
                       niveis("BALCO_TCE", N),
                       {exercicio(N, 4), coluna("DTLAN", DTRACO, 10), aparado("TIPOOPER", N, 2), coluna("CREDI", V, 16),
                        coluna("DEBIT", V, 16)}});
    g.corpo = lacoNumerado(kNumeracaoBanco, "Movimento Diário de Conta Bancária");
    return g;
}

// ---- 7. ContaBancariaCredor ----

// Gives the creditors' bank accounts without a number the next numbers after the highest in use
// (numbers are of the database, not of one entity), in the order of creditor, bank, agency and
// account. Done in the run's transaction: kept only with a good remittance.
void numerarContasCredores(ContextoArquivo& c) {
    db::Transaction& tr = c.tr();
    // The maximum is taken over every creditor account of the database, not only this entity's. A
    // null maximum, when there are no rows, starts at 0.
    const db::Value maior = tr.queryValue("SELECT MAX(CAST(COALESCE(A.SEQ_ORDCRO, 0) AS INTEGER)) FROM DESFOR_BANCO A "
                                          "INNER JOIN DESFOR B ON B.CODIF = A.CODIF");
    // If the highest number is 41 and three accounts lack one, they get 42, 43 and 44.
    std::int64_t n = maior.isNull() ? 0 : maior.asInt();
    std::vector<std::vector<db::Value>> novas;
    {
        // All unnumbered keys are read into memory first, and the block ends the cursor before any
        // UPDATE runs against the same table.
        db::Cursor cur = tr.query("SELECT DISTINCT A.CODIF, A.BANCO, A.AGENCIA, A.CONTA FROM DESFOR_BANCO A INNER JOIN "
                                  "DESFOR B ON B.CODIF = A.CODIF WHERE A.SEQ_ORDCRO IS NULL ORDER BY 1, 2, 3, 4");
        while (cur.next()) novas.push_back(cur.row());
    }
    // One prepared statement serves every key. All DESFOR_BANCO rows sharing creditor, bank,
    // agency and account receive the same number.
    db::Statement& numerar = c.comando(
        "UPDATE DESFOR_BANCO Z SET Z.SEQ_ORDCRO = ? WHERE Z.CODIF = ? AND Z.BANCO = ? AND Z.AGENCIA = ? AND Z.CONTA = ?");
    // The pre-increment makes the first new number one above the maximum read.
    for (const auto& l : novas) numerar.execute({++n, l[0], l[1], l[2], l[3]});
}

Gerador ContaBancariaCredor() {
    Gerador g;
    g.arquivo = "ContaBancariaCredor";
    g.titulo = "Conta Bancária Credor";
    g.consulta = [](const ParametrosGeracao& p) {
        // Only the accounts of the entity's creditors: those of its commitments and payment
        // orders, and the entity's own accounts as a creditor (the transfers between entities).
        const std::string ent = "'" + p.IDPESSOA + "'";
        // IDCONTA is SEQ_ORDCRO. TIPODOC is 3 for CODTIP 1 and 2 for CODTIP 2, and null otherwise.
        // The CNPJ has its punctuation removed. Only accounts not yet marked as sent are listed,
        // ordered by their number.
        return " SELECT A.SEQ_ORDCRO AS \"IDCONTA\", A.CONTA, A.UF, B.CODIF, A.AGENCIA AS \"AGE\", A.BANCO, "
               "SUBSTRING(REPLACE(A.AGENCIA,'-','') FROM 1 FOR 4) AS \"AGENCIA\", " +
               shell::sql::semPontuacao("B.INSMF") +
               " AS \"CNPJCREDOR\", CAST(SUBSTRING(A.CODCIDADE FROM 3 FOR 5) AS VARCHAR(7)) AS \"IBGE\", CASE WHEN "
               "B.CODTIP = 1 THEN 3 WHEN B.CODTIP = 2 THEN 2 END AS \"TIPODOC\"  FROM DESFOR_BANCO A  INNER JOIN DESFOR "
               "B ON B.CODIF = A.CODIF  WHERE COALESCE(A.ENVIADO_TCE,'N') <> 'S'   AND (EXISTS (SELECT 1 FROM DESPES E "
               "INNER JOIN DESDIS F ON F.FICHA = E.FICHA INNER JOIN TABEMPRESA T ON T.EMPRESA = F.EMPRESA WHERE E.CODIF "
               "= A.CODIF AND T.CODAUDESP = " +
               ent +
               ")     OR EXISTS (SELECT 1 FROM ORDPAG O INNER JOIN TABEMPRESA T ON T.EMPRESA = O.EMPRESA WHERE O.CODIF = "
               "A.CODIF AND T.CODAUDESP = " +
               ent + ")     OR EXISTS (SELECT 1 FROM TABEMPRESA T WHERE T.CODIF = A.CODIF AND T.CODAUDESP = " + ent +
               "))  ORDER BY A.SEQ_ORDCRO";
    };
    g.campos = {entidade(),          comoLido("IDCONTA"),   coluna("BANCO", N, 3), comoLido("AGENCIA"),
                comoLido("CONTA"),   comoLido("TIPODOC"),   comoLido("CNPJCREDOR"), comoLido("IBGE"),
                coluna("UF", S, 2)};
    // Each line is checked by ContaBancariaCredor_MSG before it is written.
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.ContaBancariaCredor_MSG(l); };
    g.corpo = [](ContextoArquivo& c) {
        // Numbering must come first. The query then reads SEQ_ORDCRO as IDCONTA, and the mark uses
        // it as its key, so an unnumbered account would go out without an identifier.
        numerarContasCredores(c);
        c.laco(c.gerador().consulta(c.p));
    };
    // Each account goes out once. Every account has its own number by now, the key of its mark.
    g.marca = MarcaEnviado{"DESFOR_BANCO", "SEQ_ORDCRO", "IDCONTA"};
    return g;
}

// ---- 8. DesativacaoContaBancaria and 9. ReversaoDesativacaoContaBancaria ----

Gerador DesativacaoContaBancaria() {
    Gerador g;
    g.arquivo = "DesativacaoContaBancaria";
    g.titulo = "Desativa Conta Bancária";
    g.consulta = [](const ParametrosGeracao& p) {
        // Accounts closed in the run's month and year. IDCONTA is stripped of '.' and '-' in SQL,
        // the same rule as idConta.
        return " SELECT REPLACE(REPLACE(A.CONTA,'.',''),'-','') AS \"IDCONTA\", A.DATA_ENCERRA  FROM DESCON A  LEFT JOIN "
               "TABEMPRESA B ON B.EMPRESA = A.EMPRESA  LEFT JOIN AGENCIA C ON C.AGENCIA = A.AGENCIA  WHERE (A.BALCO NOT "
               "LIKE '3111%' AND A.BALCO NOT LIKE '3114')   AND B.CODAUDESP = '" +
               p.IDPESSOA + "'   AND EXTRACT(MONTH FROM A.DATA_ENCERRA) = " + p.MES1() +
               "   AND EXTRACT(YEAR FROM A.DATA_ENCERRA) = " + p.MEXER + " ORDER BY 1";
    };
    g.campos = {entidade(), coluna("IDCONTA", S, 10), coluna("DATA_ENCERRA", DTRACO, 10)};
    return g;
}

Gerador ReversaoDesativacaoContaBancaria() {
    Gerador g;
    g.arquivo = "ReversaoDesativacaoContaBancaria";
    g.titulo = "Reversão Desativação Conta Bancária";
    // Only the name, title and vazio are set: no query, fields or body are given.
    g.vazio = true;
    return g;
}

// ---- 10. ResponsavelContaBancaria and 11. BaixaResponsavelContaBancaria ----

std::string tesoureiro(const ParametrosGeracao& p) {
    // The shared FROM and WHERE of both treasurer files. It covers each non-cash account of the
    // entity still open in the exercise, joined to its company, which holds the treasurer's
    // columns. Both files therefore list the same accounts.
    return "  FROM DESCON A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA  WHERE A.BALCO NOT LIKE '3111%'   AND "
           "B.CODAUDESP = '" +
           p.IDPESSOA + "' " + contaAberta("A");
}

Gerador ResponsavelContaBancaria() {
    Gerador g;
    g.arquivo = "ResponsavelContaBancaria";
    g.titulo = "Responsável Conta Bancária";
    g.consulta = [](const ParametrosGeracao& p) {
        // DTINI is the start year of the mandate as kept by the company, and anoComoData turns it
        // into January 1 of that year.
        return " SELECT DISTINCT A.CONTA AS \"CONTA\", A.EMPRESA, " + shell::sql::semPontuacao("B.CPF_TESOU") +
               " AS \"CPF\", B.INIMANDATO_TESOU AS \"DTINI\"" + tesoureiro(p) + " ORDER BY 1";
    };
    g.campos = {entidade(), contaId("CONTA"), coluna("CPF", S, 15), anoComoData("DTINI", "-01-01")};
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.ResponsavelContaBancaria_MSG(l); };
    return g;
}

Gerador BaixaResponsavelContaBancaria() {
    Gerador g;
    g.arquivo = "BaixaResponsavelContaBancaria";
    g.titulo = "Baixa Responsável Conta Bancária";
    g.consulta = [](const ParametrosGeracao& p) {
        // '12' = MES1 holds only when the run's month is 12, so the release of treasurers has
        // lines only in December runs. TIPOBAIXA is the constant '1'.
        return " SELECT A.CONTA AS \"CONTA\", A.EMPRESA, REPLACE(REPLACE(A.CONTA,'.',''),'-','') AS \"IDCONTA\", " +
               shell::sql::semPontuacao("B.CPF_TESOU") +
               " AS \"CPF\", B.INIMANDATO_TESOU AS \"DTINI\", B.FIMMANDATO_TESOU AS \"DTFIM\", '1' AS \"TIPOBAIXA\"" +
               tesoureiro(p) + "   AND '12' = " + p.MES1() + " ORDER BY 1";
    };
    // The mandate's start goes out as January 1 and its end as December 31 of their years. The
    // last field is a 250-character text that is always empty.
    g.campos = {entidade(),
                coluna("IDCONTA", S, 10),
                coluna("CPF", S, 15),
                anoComoData("DTINI", "-01-01"),
                anoComoData("DTFIM", "-12-31"),
                coluna("TIPOBAIXA", N, 2),
                Campo{"", S, 250, [](const ParametrosGeracao&, const Registro&) { return db::Value(std::string()); }}};
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.BaixaResponsavelContaBancaria_MSG(l); };
    return g;
}

// ---- 12. MovimentoMensalContaBancaria ----

// An amount without its sign.
Campo semSinal(std::string coluna) {
    return Campo{coluna, Livre, 0, [coluna](const ParametrosGeracao&, const Registro& r) {
                     // The amount is formatted as a 16-wide value first. Every '-' is then removed
                     // from that text, so a negative total goes out as its magnitude.
                     std::string t = shell::Ret(V, r[coluna], 16);
                     std::erase(t, '-');
                     return db::Value(t);
                 }};
}

Gerador MovimentoMensalContaBancaria() {
    Gerador g;
    g.arquivo = "MovimentoMensalContaBancaria";
    g.titulo = "Movimento Mensal Conta Bancária";
    g.consulta = [](const ParametrosGeracao& p) {
        // Both halves share this filter: the entity, the month of the row's DTLAN and a non-cash
        // detail. In the reversal half, the detail and company come from the reversed movement MB,
        // while the month is the reversal's own.
        const std::string filtro = "  WHERE B.CODAUDESP = '" + p.IDPESSOA + "'   AND " + doMes("A.DTLAN", p) +
                                   "   AND DD.BALCO_KOVA NOT LIKE '3111%' ";
        // A reversal counts on the account of the movement it reverses: that one row (its year
        // and number), never every row that shares the movement's cash-book entry.
        return " SELECT X.CONTAD, X.MES, X.BALCO_TCE, SUM(X.DEBIT) AS \"DEBIT\", SUM(X.CREDI) AS \"CREDI\"  FROM (  "
               "SELECT A.CONTAD, A.MES, A.BALCO_TCE, SUM(A.DEBIT) AS DEBIT, SUM(A.CREDI) AS CREDI  FROM "
               "PR_MOVIMENTODIARIOBANCO A  LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD  "
               "LEFT JOIN DESCON D ON D.CONTA = A.CONTA  LEFT JOIN TABEMPRESA B ON B.EMPRESA = D.EMPRESA " +
               filtro +
               " GROUP BY A.CONTAD, A.MES, A.BALCO_TCE  UNION ALL  SELECT MB.CONTAD, A.MES, MB.BALCO_TCE, "
               "SUM(A.DEBIT), SUM(A.CREDI)  FROM PR_MOVIMENTODIARIOBANCOEST A  INNER JOIN PR_MOVIMENTODIARIOBANCO MB ON "
               "MB.IDPESSOA = A.IDPESSOA AND MB.ANO = A.ANOORIG AND MB.CODIGO = A.CODORIG  LEFT JOIN DESCON_DETALHE DD "
               "ON DD.CONTA = MB.CONTA AND DD.CONTAD = MB.CONTAD  LEFT JOIN DESCON D ON D.CONTA = MB.CONTA  LEFT JOIN "
               "TABEMPRESA B ON B.EMPRESA = D.EMPRESA " +
               filtro + " GROUP BY MB.CONTAD, A.MES, MB.BALCO_TCE ) X  GROUP BY X.CONTAD, X.MES, X.BALCO_TCE  ORDER BY 1, 3";
    };
    // Credit goes before debit, and both go out without sign through semSinal.
    g.campos = juntar({{entidade(), coluna("CONTAD", S, 10)},
                       niveis("BALCO_TCE", S),
                       {exercicio(N, 4), coluna("MES", N, 2), exercicio(N, 4), semSinal("CREDI"), semSinal("DEBIT")}});
    // The same empty-month check as the daily bank movements, since the totals come from the same
    // numbered table.
    g.corpo = lacoNumerado(kNumeracaoBanco, "Movimento Mensal de Conta Bancária");
    return g;
}

// ---- 13. EstornoMovimentoDiarioContaBancaria and 15. EstornoMovimentoDiarioCaixa ----

// A reversal that does not point at the movement it reverses cannot be matched by the court.
bool semOrigem(ContextoArquivo& c, const Registro& r, const char* familia) {
    // A CODORIG that is blank or "0" counts as missing. The finding is on the line, quoting at
    // most 60 characters of the trimmed reason and naming the cash-book entry ORDCAIREG. The month
    // of the reversed movement must be numbered before the reversal's.
    if (!ausente(r, "CODORIG")) return false;
    c.erro("Estorno sem o código sequencial do movimento estornado (" + aparar(texto(r, "MOTIVO")).substr(0, 60) + ").",
           r.linha,
           "MÓDULO VORAL - ATUALIZAR SEQUÊNCIAS: execute a família \"" + std::string(familia) +
               "\" do mês do movimento estornado e depois a do estorno (LANÇAMENTO Nº " + texto(r, "ORDCAIREG") + ").");
    return true;
}

// Both reversal files are built here; only the file name, title, table and sequence-update family
// differ.
Gerador estorno(const char* arquivo, const char* titulo, const char* tabela, const char* familia) {
    Gerador g;
    g.arquivo = arquivo;
    g.titulo = titulo;
    // tabela is a const char* captured by value. The callers pass string literals, which stay
    // valid after estorno returns.
    g.consulta = [tabela](const ParametrosGeracao& p) { return doMesNumerado(tabela, p) + " ORDER BY CODIGO"; };
    g.campos = {entidade(),
                coluna("CODIGO", S, 15),
                coluna("ANO", N, 4),
                coluna("CODORIG", S, 10),
                coluna("ANOORIG", N, 4),
                coluna("DTLAN", DTRACO, 10),
                coluna("CREDI", V, 16),
                coluna("DEBIT", V, 16),
                coluna("MOTIVO", S, 250)};
    // The check returns true when it raised a finding for the row. No corpo is set here, so an
    // empty month is not tested for numbering.
    g.regras = [familia](ContextoArquivo& c, const Registro& r) { return semOrigem(c, r, familia); };
    return g;
}

// ---- 14. SaldoMensalExtratoBancario ----

Gerador SaldoMensalExtratoBancario() {
    Gerador g;
    g.arquivo = "SaldoMensalExtratoBancario";
    g.titulo = "Saldo Mensal Extrato Bancário";
    g.consulta = [](const ParametrosGeracao& p) {
        // Rows of group 5 of CONCILIA at the month's last day, summed per account and kind.
        // TIPOSALDO is 2 for BALCO 3114% and 1 otherwise. A positive or zero sum is 'D' and a
        // negative one is 'C': −250.00 goes out as 'C' with 250.00.
        return " SELECT Z.CONTA, CASE WHEN A.BALCO LIKE '3114%' THEN '2' ELSE '1' END AS \"TIPOSALDO\", CASE WHEN "
               "SUM(Z.SALDOBANCO) > 0 THEN 'D' WHEN SUM(Z.SALDOBANCO) < 0 THEN 'C' ELSE 'D' END AS \"TIPONAT\", "
               "CAST(ABS(SUM(Z.SALDOBANCO)) AS NUMERIC(18,2)) AS \"SALDO\"  FROM CONCILIA('" +
               ultimoDiaDoMes(p) +
               "') Z  INNER JOIN DESCON A ON A.CONTA = Z.CONTA  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA  WHERE "
               "Z.GRUPO = 5    AND A.BALCO NOT LIKE '3111%'   AND B.CODAUDESP = '" +
               p.IDPESSOA + "' " + contaAberta("A") + " GROUP BY 1,2  ORDER BY 1";
    };
    // The month field writes p._CbMes as a two-digit number, and the year comes from the run.
    g.campos = {entidade(),
                contaId("CONTA"),
                coluna("TIPOSALDO", N, 2),
                Campo{"", N, 2, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p._CbMes); }},
                exercicio(N, 4),
                coluna("TIPONAT", S, 1),
                coluna("SALDO", V, 16)};
    return g;
}

// ---- 16. CompensacaoMovimento ----

Gerador CompensacaoMovimento() {
    Gerador g;
    g.arquivo = "CompensacaoMovimento";
    g.titulo = "compensação Movimento";
    g.consulta = [](const ParametrosGeracao& p) {
        // The joins shared by the four branches: the entry, its account detail, the account and
        // its company.
        const std::string de = "  FROM ORDCAI A  INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD  "
                               "INNER JOIN DESCON B ON B.CONTA = A.CONTA  INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA ";
        // The month is that of the reconciliation date (DTCONCILIA), not of the launch. An entry
        // launched in February and compensated in March goes out in March.
        const std::string onde = "  WHERE UPPER(A.NOME) <> 'SALDO DE BALANCO'   AND DD.BALCO_KOVA NOT LIKE '3111%'   AND "
                                 "C.CODAUDESP = '" +
                                 p.IDPESSOA + "'   AND " + doMes("A.DTCONCILIA", p);
        // Whether the entry's payment is of an allocation of consignments (2188): asked of the
        // entry once, however many instalments its order pays.
        const std::string consignacao = "EXISTS (SELECT 1 FROM CHEQORD D INNER JOIN SUBORD E ON E.ORDPG = D.ORDPG INNER "
                                        "JOIN DESPES F ON F.PKEMP = E.PKEMP INNER JOIN DESDIS G ON G.FICHA = F.FICHA WHERE "
                                        "D.CHEQORD = A.CHEQORD AND G.BALCO_TCE LIKE '2188%')";
        // valorA keeps the sign of the entry's amount and is used only by the reversal branch.
        // valorAbs drops it. valorMB takes the amount of the movement row itself, not of the
        // entry.
        const std::string valorA = "CAST(CASE WHEN COALESCE(A.DEBIT, 0) <> 0 THEN A.DEBIT ELSE A.CREDI END AS NUMERIC(18,2))";
        const std::string valorAbs = "CAST(ABS(CASE WHEN COALESCE(A.DEBIT, 0) <> 0 THEN A.DEBIT ELSE A.CREDI END) AS "
                                     "NUMERIC(18,2))";
        const std::string valorMB = "CAST(ABS(CASE WHEN COALESCE(MB.DEBIT, 0) <> 0 THEN MB.DEBIT ELSE MB.CREDI END) AS "
                                    "NUMERIC(18,2))";
        const std::string mes = "EXTRACT(MONTH FROM A.DTCONCILIA)";
        return
            // Reversals: on the movement they reverse.
            " SELECT CAST(COALESCE(" + mes + ", 0) + 1 AS INTEGER) AS \"SEQ\", A.DTCONCILIA, MB.CODIGO AS "
            "\"SEQ_CAIXABANCO\", " + valorA + " AS \"VALOR\"" + de +
            " INNER JOIN PR_MOVIMENTODIARIOBANCOEST MBE ON MBE.ORDCAIREG = A.REG  INNER JOIN PR_MOVIMENTODIARIOBANCO MB "
            "ON MB.IDPESSOA = MBE.IDPESSOA AND MB.ANO = MBE.ANOORIG AND MB.CODIGO = MBE.CODORIG " +
            onde + "   AND COALESCE(A.CHEQN,'X') NOT LIKE '%DESCON%'   AND NOT " + consignacao +
            "  UNION ALL "
            // Movements that are neither discounts nor consignments.
            " SELECT CAST(" + mes + " AS INTEGER), A.DTCONCILIA, MB.CODIGO, " + valorAbs + de +
            " INNER JOIN PR_MOVIMENTODIARIOBANCO MB ON MB.ORDCAIREG = A.REG AND MB.DESCONTO <> 'S' " + onde +
            "   AND COALESCE(A.CHEQN,'X') NOT LIKE '%DESCON%'   AND NOT " + consignacao +
            "  UNION ALL "
            // Payments of consignments.
            " SELECT CAST(" + mes + " AS INTEGER), A.DTCONCILIA, MB.CODIGO, " + valorAbs + de +
            " INNER JOIN PR_MOVIMENTODIARIOBANCO MB ON MB.ORDCAIREG = A.REG AND MB.DESCONTO = 'S' AND TRIM(MB.TIPOOPER) = '17' " +
            onde + "   AND COALESCE(A.CHEQN,'X') NOT LIKE '%DESCON%'   AND " + consignacao +
            "  UNION ALL "
            // Discount cheques: each of their movements with its own amount.
            " SELECT CAST(" + mes + " AS INTEGER), A.DTCONCILIA, MB.CODIGO, " + valorMB + de +
            " INNER JOIN PR_MOVIMENTODIARIOBANCO MB ON MB.ORDCAIREG = A.REG AND MB.DESCONTO = 'S' AND TRIM(MB.TIPOOPER) <> '17' " +
            onde + "   AND COALESCE(A.CHEQN,'X') LIKE '%DESCON%'  ORDER BY 2, 3";
    };
    // The bank movement's code, the exercise year, SEQ, the reconciliation date and the amount.
    g.campos = {entidade(),          coluna("SEQ_CAIXABANCO", S, 15), exercicio(Livre, 0),
                coluna("SEQ", S, 4), coluna("DTCONCILIA", DTRACO, 10),    coluna("VALOR", V, 16)};
    // The entries compensated this month come from earlier months too: each month of theirs
    // must have been numbered.
    g.corpo = [](ContextoArquivo& c) {
        // The lines are written first. The numbering check below runs even when lines were
        // written, because a compensated entry may come from another month.
        c.laco(c.gerador().consulta(c.p));
        std::vector<int> meses;
        {
            // Distinct launch months of the entries compensated in the run's month, limited to
            // entries launched in the exercise. An entry launched in an earlier year is not
            // checked here.
            db::Cursor cur = c.tr().query(
                "SELECT DISTINCT EXTRACT(MONTH FROM A.DTLAN) FROM ORDCAI A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND "
                "DD.CONTAD = A.CONTAD WHERE C.CODAUDESP = ? AND COALESCE(DD.BALCO_KOVA, '') NOT LIKE '3111%' AND "
                "UPPER(COALESCE(A.NOME, '')) <> 'SALDO DE BALANCO' AND " +
                    doMes("A.DTCONCILIA", c.p) + " AND EXTRACT(YEAR FROM A.DTLAN) = " + c.p.MEXER + " ORDER BY 1",
                {c.p.IDPESSOA});
            while (cur.next()) meses.push_back(static_cast<int>(cur[0].asInt()));
        }
        // Each month found is checked separately and gets its own finding. In a March run with
        // entries launched in January and March, both months are checked.
        for (int m : meses)
            if (mesSemNumeracao(c, kNumeracaoBanco, m))
                pedirNumeracao(c, kNumeracaoBanco.familia, doisDigitos(m), "Movimento compensado");
    };
    return g;
}

// ---- 17. ConciliacaoBancaria ----

Gerador ConciliacaoBancaria() {
    Gerador g;
    g.arquivo = "ConciliacaoBancaria";
    g.titulo = "Conciliação Bancária";
    // The reconciliation items of the month, read from VORAL_CONCILIACAO with its year in EXERC
    // and ordered by SEQ.
    g.consulta = [](const ParametrosGeracao& p) { return doMesNumerado("VORAL_CONCILIACAO", p, "EXERC") + " ORDER BY SEQ"; };
    g.campos = {entidade(),
                Campo{"SEQ", S, 9, [](const ParametrosGeracao&, const Registro& r) { return db::Value(r["SEQ"].asInt()); }},
                exercicio(Livre, 0),
                contaId("CONTA"),
                coluna("MES", N, 2),
                comoLido("TIPO"),
                coluna("DATAOPERACAO", DTRACO, 10),
                coluna("TIPODOCFINAN", S, 2),
                coluna("CHEQN", S, 15),
                seInformado("SEQ_CONTABANC", S, 15),
                exercicio(Livre, 0),
                coluna("VALOR", V, 16),
                coluna("DESCRICAO", S, 100)};
    // Each item is checked by Conciliacao_MSG before it is written.
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.Conciliacao_MSG(l); };
    // No item in the month: either nothing was pending at the month's end, or the reconciliation
    // was never numbered. The pending items of the month tell.
    g.corpo = [](ContextoArquivo& c) {
        c.laco(c.gerador().consulta(c.p));
        // Any line written settles the question, and the pending check below is skipped.
        if (c.registros() > 0) return;
        // In January, pending entries from earlier years count too, since they carry into the
        // exercise. In other months only entries launched in that month count. A May run looks at
        // DTLAN in May of the exercise.
        const std::string periodo =
            c.p.mes() == 1 ? " AND (EXTRACT(YEAR FROM A.DTLAN) < " + c.p.MEXER + " OR (EXTRACT(MONTH FROM A.DTLAN) = 1 AND "
                                                                                 "EXTRACT(YEAR FROM A.DTLAN) = " +
                                 c.p.MEXER + "))"
                           : " AND EXTRACT(MONTH FROM A.DTLAN) = " + std::to_string(c.p.mes()) +
                                 " AND EXTRACT(YEAR FROM A.DTLAN) = " + c.p.MEXER;
        // Any pending item of the entity's non-cash accounts at the month's end, outside groups 0
        // and 10, means there was something to reconcile. An empty file then means the family
        // "Conciliação" was not run.
        const auto r = c.tr().queryRow("SELECT FIRST 1 1 FROM CONCILIA_PR('" + ultimoDiaDoMes(c.p) +
                                           "') A INNER JOIN DESCON B ON B.CONTA = A.CONTA INNER JOIN TABEMPRESA T ON "
                                           "T.EMPRESA = B.EMPRESA WHERE T.CODAUDESP = ? AND B.BALCO NOT LIKE '3111%' AND "
                                           "A.GRUPO NOT IN (0,10)" +
                                           periodo,
                                       {c.p.IDPESSOA});
        if (!r.empty()) pedirNumeracao(c, "Conciliação", c.p._CbMes, "Conciliação Bancária");
    };
    return g;
}

// ---- 18. RegularizacaoMovimentoDiarioContaBancaria ----

// One branch of the regularisation: the entries A of the month with their bank movement CB and
// the document each kind of entry carries.
struct Ramo {
    // Each member holds the SQL expression for one select column, written "''" where the branch
    // has nothing. juncoes adds joins, and condicoes adds WHERE terms that start with AND.
    std::string lanc, idOrigemDestino, cheqn, tipoDocFinan, contaTransf, contabilTransf, seqBancoCredor, cnpjCredor,
        tipoDoc, juncoes, condicoes;
};

std::string ramo(const Ramo& r, const ParametrosGeracao& p) {
    // Every branch casts to the same types and aliases, so the five UNION ALL parts line up column
    // by column. DISTINCT acts within each branch, not across them.
    return " SELECT DISTINCT A.CONTA, CB.CODIGO AS \"SEQ\", DD.BALCO_TCE AS \"CONTACONTABIL\", CAST(" + r.lanc +
           " AS INTEGER) AS \"LANC\", CAST(" + r.idOrigemDestino + " AS VARCHAR(7)) AS \"IDORIGEMDESTINO\", A.NOME, CAST(" +
           r.cheqn + " AS VARCHAR(30)) AS \"CHEQN\", CAST(" + r.tipoDocFinan + " AS INTEGER) AS \"TIPODOCFINAN\", CAST(" +
           r.contaTransf + " AS VARCHAR(12)) AS \"CONTATRANSF\", CAST(" + r.contabilTransf +
           " AS VARCHAR(21)) AS \"CONTABILTRANSF\", CAST(A.DTLAN AS DATE) AS \"DTLAN\", CAST(" + r.seqBancoCredor +
           " AS VARCHAR(15)) AS \"SEQ_BANCOCREDOR\", CAST(" + r.cnpjCredor + " AS VARCHAR(18)) AS \"CNPJCREDOR\", CAST(" +
           r.tipoDoc + " AS VARCHAR(1)) AS \"TIPODOC\", CB.TIPOOPER AS \"TIPO_OPER\"  FROM ORDCAI A  INNER JOIN "
           "PR_MOVIMENTODIARIOBANCO CB ON CB.ORDCAIREG = A.REG  INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND "
           "DD.CONTAD = A.CONTAD  INNER JOIN DESCON B ON B.CONTA = A.CONTA  INNER JOIN TABEMPRESA C ON C.EMPRESA = "
           "B.EMPRESA " +
           r.juncoes + "  WHERE DD.BALCO_KOVA NOT LIKE '3111%'   AND UPPER(A.NOME) <> 'SALDO DE BALANCO'   AND "
                       "C.CODAUDESP = '" +
           p.IDPESSOA + "'   AND " + doMes("A.DTLAN", p) + r.condicoes;
}

std::string consultaRegularizacao(const ParametrosGeracao& p) {
    // The transfer's other account is the origin when this entry's account is the destination, and
    // the destination otherwise. DD2 is that account's detail. When its BALCO_KOVA starts with
    // 3111 it is a cash account, and the bank account goes out empty.
    Ramo transferencia{
        "A.NTRANSF", "''", "COALESCE(A.CHEQN, D.CHEQN)", "COALESCE(A.TIPODOCFINAN, D.TIPODOCFINAN)",
        // The other account of the transfer, and its court account; a cash account has no bank
        // account to name.
        "CASE WHEN COALESCE(DD2.BALCO_KOVA, '') NOT LIKE '3111%' THEN CASE WHEN A.CONTA = D.CONTADESTINO THEN "
        "D.CONTAORIGEM ELSE D.CONTADESTINO END ELSE '' END",
        "DD2.BALCO_TCE", "''", "''", "''",
        "  INNER JOIN TRANSFERENCIA D ON D.NTRANSF = A.NTRANSF  LEFT JOIN DESCON_DETALHE DD2 ON (A.CONTA = D.CONTADESTINO "
        "AND DD2.CONTA = D.CONTAORIGEM AND DD2.CONTAD = D.CONTADORIGEM) OR (A.CONTA <> D.CONTADESTINO AND DD2.CONTA = "
        "D.CONTADESTINO AND DD2.CONTAD = D.CONTADDESTINO) ",
        "   AND A.NTRANSF IS NOT NULL "};
    // Money received from another entity: LANC is the transfer between entities, and
    // IDORIGEMDESTINO is the court code of the origin entity.
    Ramo recebidoDeEntidade{"D.TRANSFENTIDADE", "EMPORIG.CODAUDESP", "COALESCE(A.CHEQN, E.CHEQUE)",
                            "COALESCE(A.TIPODOCFINAN, E.TIPODOCFINAN)", "''", "''", "''", "''", "''",
                            "  INNER JOIN ORDCRE D ON D.ORDCRE = A.ORDCRE  INNER JOIN TRANSFENTIDADE E ON E.TRANSFENTIDADE "
                            "= D.TRANSFENTIDADE  INNER JOIN TABEMPRESA EMPORIG ON EMPORIG.EMPRESA = E.ENTIDADEORIGEM ",
                            "   AND A.ORDCRE IS NOT NULL "};
    // Money paid to another entity, reached from the cheque through order, commitment and the
    // entity transfer. IDORIGEMDESTINO is the destination entity.
    Ramo pagoAEntidade{"F.TRANSFENTIDADE", "EMPDEST.CODAUDESP", "COALESCE(A.CHEQN, D.CHEQN)",
                       "COALESCE(A.TIPODOCFINAN, G.TIPODOCFINAN)", "''", "''", "''", "''", "''",
                       "  INNER JOIN CHEQORD D ON D.CHEQORD = A.CHEQORD  INNER JOIN SUBORD E ON E.ORDPG = D.ORDPG  INNER "
                       "JOIN DESPES F ON F.PKEMP = E.PKEMP  INNER JOIN TRANSFENTIDADE G ON G.TRANSFENTIDADE = "
                       "F.TRANSFENTIDADE  INNER JOIN TABEMPRESA EMPDEST ON EMPDEST.EMPRESA = G.ENTIDADEDESTINO ",
                       "   AND A.CHEQORD IS NOT NULL "};
    // Receipts that are not entity transfers. The document is 'DESCONTO' when the receipt has a
    // commitment (PKEMP), else the cheque or the receipt number. Receipts with a commitment on a
    // 2188 allocation are left out.
    Ramo receita{"E.NLANC", "''",
                 "CASE WHEN E.PKEMP IS NOT NULL THEN 'DESCONTO' ELSE COALESCE(E.CHEQUE, CAST(E.NLANC AS VARCHAR(30))) END",
                 "COALESCE(A.TIPODOCFINAN, E.TIPODOCFINAN)", "''", "''", "''", "''", "''",
                 "  INNER JOIN ORDCRE D ON D.ORDCRE = A.ORDCRE  INNER JOIN RECEIT E ON E.ORDCRE = D.ORDCRE  INNER JOIN "
                 "RECDIS F ON F.FICHA = E.FICHA ",
                 "   AND A.ORDCRE IS NOT NULL   AND D.TRANSFENTIDADE IS NULL   AND NOT (COALESCE(F.BALCO_TCE,'X') LIKE "
                 "'2188%' AND E.PKEMP IS NOT NULL) "};
    // Payments that are not entity transfers, with positive cheques only. A 'DESCON' cheque takes
    // the document type of the first other cheque of the same order by CHEQORD. The creditor's
    // bank number, CNPJ and type (3, 2 or '') come from DESFOR and DESFOR_BANCO.
    Ramo pagamento{"E.ORDPG", "''", "COALESCE(A.CHEQN, D.CHEQN)",
                   "CASE WHEN COALESCE(A.CHEQN,'X') <> 'DESCON' THEN COALESCE(A.TIPODOCFINAN, D.TIPODOCFINAN) ELSE "
                   "(SELECT FIRST 1 X.TIPODOCFINAN FROM CHEQORD X WHERE X.ORDPG = D.ORDPG AND COALESCE(X.CHEQN,'X') <> "
                   "'DESCON' ORDER BY X.CHEQORD) END",
                   "''", "''", "I.SEQ_ORDCRO", "COALESCE(" + shell::sql::semPontuacao("H.INSMF") + ", '')",
                   "CASE WHEN H.CODTIP = 1 THEN '3' WHEN H.CODTIP = 2 THEN '2' ELSE '' END",
                   "  INNER JOIN CHEQORD D ON D.CHEQORD = A.CHEQORD  INNER JOIN ORDPAG E ON E.ORDPG = D.ORDPG  INNER JOIN "
                   "SUBORD S ON S.ORDPG = E.ORDPG  INNER JOIN DESPES F ON F.PKEMP = S.PKEMP  INNER JOIN DESDIS G ON "
                   "G.FICHA = F.FICHA  LEFT JOIN DESFOR H ON H.CODIF = F.CODIF  LEFT JOIN DESFOR_BANCO I ON I.CODIF = "
                   "E.CODIF AND I.BANCO = D.DESFOR_BANCO AND I.AGENCIA = D.DESFOR_AGENCIA AND I.CONTA = D.DESFOR_CONTA ",
                   "   AND A.CHEQORD IS NOT NULL   AND D.VALOR > 0   AND F.TRANSFENTIDADE IS NULL "};
    // Lines are ordered by the movement's code, then by the branch's entry number.
    return ramo(transferencia, p) + "  UNION ALL " + ramo(recebidoDeEntidade, p) + "  UNION ALL " + ramo(pagoAEntidade, p) +
           "  UNION ALL " + ramo(receita, p) + "  UNION ALL " + ramo(pagamento, p) + "  ORDER BY 2, 4";
}

Gerador RegularizacaoMovimentoDiarioContaBancaria() {
    Gerador g;
    g.arquivo = "RegularizacaoMovimentoDiarioContaBancaria";
    g.titulo = "Regularização Movimento Diário Conta Bancária";
    g.consulta = consultaRegularizacao;
    // SEQ goes out twice, nine and fifteen digits wide, each followed by the run's year.
    g.campos = juntar({{entidade(), coluna("SEQ", N, 9), exercicio(N, 4), coluna("SEQ", N, 15), exercicio(N, 4),
                        coluna("TIPODOCFINAN", N, 2), coluna("CHEQN", S, 20), coluna("DTLAN", DTRACO, 10),
                        coluna("IDORIGEMDESTINO", S, 7),
                        Campo{"CONTATRANSF", S, 7,
                              [](const ParametrosGeracao&, const Registro& r) {
                                  const std::string t = texto(r, "CONTATRANSF");
                                  // A blank other account goes out empty, and any other value is
                                  // stripped of '.' and '-' like the account codes.
                                  return aparar(t).empty() ? db::Value() : db::Value(idConta(t));
                              }}},
                       niveis("CONTABILTRANSF", S),
                       {exercicioSe("CONTABILTRANSF", true), coluna("TIPODOC", S, 2), coluna("CNPJCREDOR", S, 15),
                        coluna("SEQ_BANCOCREDOR", S, 9), coluna("DTLAN", DTRACO, 10)}});
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        return c.aplicar(
            [&c](RegrasTMSG& v, const LinhaRegra& l) {
                // The rule also receives the run's TIPO_IDPESSOA. c is captured by reference and
                // used only during this call to aplicar.
                return v.RegularizacaoMovimentoDiarioContaBancaria_MSG(l, c.p.TIPO_IDPESSOA);
            },
            r);
    };
    g.corpo = lacoNumerado(kNumeracaoBanco, "Regularização do Movimento Diário de Conta Bancária");
    return g;
}

} // namespace

std::vector<Gerador> geradoresTesouraria() {
    // A fresh Gerador is built for each file, in the numbered order of the sections above. The two
    // reversal files come from estorno and sit at 13 and 15, around the statement balance at 14.
    std::vector<Gerador> g;
    g.push_back(ContaBancariaBACEN());
    g.push_back(ContaBancariaBACENXFonteReceita());
    g.push_back(SaldoAnteriorContaBancaria());
    g.push_back(SaldoAnteriorCaixa());
    g.push_back(MovimentoDiarioCaixa());
    g.push_back(MovimentoDiarioContaBancaria());
    g.push_back(ContaBancariaCredor());
    g.push_back(DesativacaoContaBancaria());
    g.push_back(ReversaoDesativacaoContaBancaria());
    g.push_back(ResponsavelContaBancaria());
    g.push_back(BaixaResponsavelContaBancaria());
    g.push_back(MovimentoMensalContaBancaria());
    g.push_back(estorno("EstornoMovimentoDiarioContaBancaria", "Estorno Movimento Diário Conta Bancária",
                        "PR_MOVIMENTODIARIOBANCOEST", "Movimento Diário Conta Bancária (Estorno)"));
    g.push_back(SaldoMensalExtratoBancario());
    g.push_back(estorno("EstornoMovimentoDiarioCaixa", "Estorno Movimento Diário Caixa", "PR_MOVIMENTODIARIOCAIXAEST",
                        "Movimento Diário Caixa (Estorno)"));
    g.push_back(CompensacaoMovimento());
    g.push_back(ConciliacaoBancaria());
    g.push_back(RegularizacaoMovimentoDiarioContaBancaria());
    return g;
}

} // namespace voral::generation::modulos
