// The Contábil files of the movements around the budget: realisable assets, restitutable
// deposits and their reversals, financial transfers between entities, the daily allowances paid
// and the commitments under contracts. Each is described like its layout table.
//
// Realisable assets, deposits, their reversals and transfers come from the tables the sequence
// update fills before a remittance (their CODIGO is the court's number).
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "platform/Platform.h"
#include "registers/LeiAto.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/FragmentosSql.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

// Every record gets the same value here, the run's MEXER, because the field reads no column;
// ano(N, 4) only changes the type and size passed to Campo.
Campo ano(TipoCampo tipo = Livre, int tamanho = 0) {
    return Campo{"", tipo, tamanho, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }};
}

// MES1() and MEXER are spliced in unquoted, so both must be numeric text; for coluna "A.DTLAN" and
// a month of 3 the text reads "EXTRACT(MONTH FROM A.DTLAN) = 3 AND EXTRACT(YEAR FROM A.DTLAN) = "
// followed by MEXER.
std::string doMes(const ParametrosGeracao& p, const std::string& coluna) {
    return " EXTRACT(MONTH FROM " + coluna + ") = " + p.MES1() + "   AND EXTRACT(YEAR FROM " + coluna + ") = " + p.MEXER;
}

// A field written only when the record's `condicao` column holds `valor`; empty otherwise.
Campo somenteSe(std::string coluna, TipoCampo tipo, int tamanho, std::string condicao, std::string valor) {
    // The Campo itself is Livre with size 0, and the formatting by tipo and tamanho happens inside
    // the lambda through shell::Ret, so the empty case is never formatted.
    return Campo{coluna, Livre, 0,
                 [coluna, tipo, tamanho, condicao, valor](const ParametrosGeracao&, const Registro& r) {
                     // A NULL in the condition column counts as a mismatch, so for TIPOMOV NULL
                     // the field goes out empty, just as it does for TIPOMOV "3".
                     const db::Value& c = r[condicao];
                     if (c.isNull() || aparar(c.asString()) != valor) return db::Value(std::string());
                     return db::Value(shell::Ret(tipo, r[coluna], tamanho));
                 }};
}

// ---- Where the rows the sequence update numbers come from ----

// Entries of the cash book on the entity's accounts in the month, without the opening balances.
std::string livroDoMes(const ParametrosGeracao& p, const std::string& juncoes, const std::string& condicao) {
    // "SELECT FIRST 1 1" is only an existence probe for the EXISTS that numeracao wraps around it.
    // Aliases A, D and B are taken by the fixed joins; juncoes is placed before WHERE so that
    // condicao can use the aliases it adds. A NULL NOME becomes '' through COALESCE, so only
    // entries named 'SALDO DE BALANCO' (in any case) are dropped.
    return "SELECT FIRST 1 1 FROM ORDCAI A INNER JOIN DESCON D ON D.CONTA = A.CONTA INNER JOIN TABEMPRESA B ON "
           "B.EMPRESA = D.EMPRESA " +
           juncoes + " WHERE B.CODAUDESP = " + p.IDPESSOA + " AND " + doMes(p, "A.DTLAN") +
           " AND UPPER(COALESCE(A.NOME, '')) <> 'SALDO DE BALANCO' AND " + condicao;
}

// A NULL CHEQN becomes 'X', so entries without a CHEQN are kept; only those whose CHEQN contains
// DESCON are excluded.
const char* const kNaoDesconto = " COALESCE(A.CHEQN, 'X') NOT LIKE '%DESCON%' ";
// Follows the receipt order to the revenue and its record; alias P is what fontesRealizavel tests
// through P.BALCO_TCE.
const char* const kRecebimento = " LEFT JOIN RECEIT O ON O.ORDCRE = A.ORDCRE LEFT JOIN RECDIS P ON P.FICHA = O.FICHA ";
// Follows the cheque order through the sub-order to the expense (alias E, used by
// fontesTransferencia) and its record (alias I, used for BALCO_TCE and EXTRA).
const char* const kCheque = " LEFT JOIN CHEQORD F ON F.CHEQORD = A.CHEQORD LEFT JOIN SUBORD G ON G.ORDPG = F.ORDPG LEFT "
                            "JOIN DESPES E ON E.PKEMP = G.PKEMP LEFT JOIN DESDIS I ON I.FICHA = E.FICHA ";

// A court account of the financial realisable assets: class 1 outside 111 and 114, financial.
std::string realizavel(const std::string& conta, const std::string& plano) {
    // For conta "P.BALCO_TCE" and plano "KP", an account 1131... passes the prefix tests, while
    // 1111... and 1141... fail them; the plan row must also carry IDENTIFICADOR_SUP_FINAN 'F'.
    return conta + " LIKE '1%' AND " + conta + " NOT LIKE '111%' AND " + conta + " NOT LIKE '114%' AND " + plano +
           ".IDENTIFICADOR_SUP_FINAN = 'F'";
}

// There are two sources: receipts (ORDCRE set, credit above zero or debit below zero) and cheque
// payments (CHEQORD set, debit above zero or credit below zero). Each reaches CONPLA_TCE by a LEFT
// JOIN, so an account missing from the plan yields a NULL identifier that fails = 'F' and is left
// out.
std::vector<std::string> fontesRealizavel(const ParametrosGeracao& p) {
    return {livroDoMes(p, std::string(kRecebimento) + " LEFT JOIN CONPLA_TCE KP ON KP.BALCO = P.BALCO_TCE ",
                       std::string(kNaoDesconto) + " AND A.ORDCRE IS NOT NULL AND (A.CREDI > 0 OR A.DEBIT < 0) AND " +
                           realizavel("P.BALCO_TCE", "KP")),
            livroDoMes(p, std::string(kCheque) + " LEFT JOIN CONPLA_TCE KI ON KI.BALCO = I.BALCO_TCE ",
                       std::string(kNaoDesconto) + " AND A.CHEQORD IS NOT NULL AND (A.DEBIT > 0 OR A.CREDI < 0) AND " +
                           realizavel("I.BALCO_TCE", "KI"))};
}

// Revenue entries of the month on the entity's records of restitutable deposits.
std::string depositosDoMes(const ParametrosGeracao& p, const std::string& sinal) {
    // sinal is spliced after A.VAREC: "> 0" picks deposits and "< 0" picks their reversals. A NULL
    // CODRE becomes '' and is kept; only codes starting with 95 are excluded.
    return "SELECT FIRST 1 1 FROM RECEIT A INNER JOIN RECDIS R ON R.FICHA = A.FICHA INNER JOIN TABEMPRESA T ON "
           "T.EMPRESA = R.EMPRESA WHERE T.CODAUDESP = " +
           p.IDPESSOA + " AND R.BALCO_TCE LIKE '2188%' AND COALESCE(R.CODRE, '') NOT LIKE '95%' AND A.VAREC " + sinal +
           " AND " + doMes(p, "A.DTLAN");
}

std::vector<std::string> fontesDeposito(const ParametrosGeracao& p) {
    // The first source is a revenue deposit whose FICHA_EXTRA has a row in EXTRA. The second is a
    // cheque payment on an extra-budget expense record (I.EXTRA = 'S') on a 2188 account.
    return {depositosDoMes(p, "> 0") + " AND EXISTS (SELECT 1 FROM EXTRA J WHERE J.EXTRA = R.FICHA_EXTRA)",
            livroDoMes(p, kCheque,
                       std::string(kNaoDesconto) + " AND A.CHEQORD IS NOT NULL AND (A.DEBIT > 0 OR A.CREDI < 0) AND "
                                                   "I.EXTRA = 'S' AND I.BALCO_TCE LIKE '2188%'")};
}

std::vector<std::string> fontesTransferencia(const ParametrosGeracao& p) {
    // With TIPO_IDPESSOA "1" the transfers are taken from cheque payments through the expense's
    // TRANSFENTIDADE; for any other value they are taken from receipt orders. X.VALOR <> 0 is not
    // true when the LEFT JOIN finds no transfer, so those entries are dropped too.
    if (p.TIPO_IDPESSOA == "1")
        return {livroDoMes(p, std::string(kCheque) + " LEFT JOIN TRANSFENTIDADE X ON X.TRANSFENTIDADE = E.TRANSFENTIDADE ",
                           "A.CHEQORD IS NOT NULL AND X.VALOR <> 0")};
    return {livroDoMes(p,
                       " LEFT JOIN ORDCRE R ON R.ORDCRE = A.ORDCRE LEFT JOIN TRANSFENTIDADE X ON X.TRANSFENTIDADE = "
                       "R.TRANSFENTIDADE ",
                       "A.ORDCRE IS NOT NULL AND X.VALOR <> 0")};
}

// The numbering a file of the sequence update's tables is written from: the month has rows for
// it when any of the source queries `fontes` finds one.
Numeracao numeracao(std::string familia, std::function<std::vector<std::string>(const ParametrosGeracao&)> fontes) {
    // fontes is moved into the lambda and called again on each evaluation with that run's
    // parameters.
    return Numeracao{std::move(familia), [fontes = std::move(fontes)](const ParametrosGeracao& p) {
                         // RDB$DATABASE has one row and 1 = 0 is false, so the query returns a row
                         // only through an OR EXISTS. An empty source list therefore always means
                         // no rows; two sources give "... WHERE 1 = 0 OR EXISTS (a) OR EXISTS
                         // (b)".
                         std::string sql = "SELECT 1 FROM RDB$DATABASE WHERE 1 = 0";
                         for (const auto& f : fontes(p)) sql += " OR EXISTS (" + f + ")";
                         return Consulta(sql);
                     }};
}

// ---- 11. MovimentoRealizavel ----

Gerador MovimentoRealizavel() {
    Gerador g;
    g.arquivo = "MovimentoRealizavel";
    g.titulo = "Movimento Realizável";
    // Ordering by CODIGO writes the records in the order of the court numbers the sequence update
    // assigned.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT A.* FROM PR_MOVIMENTOREALIZAVEL A  WHERE A.IDPESSOA = " + p.IDPESSOA +
               "   AND EXTRACT(MONTH FROM A.DTLAN) = " + p.MES1() + "   AND EXTRACT(YEAR FROM A.DTLAN) = " + p.MEXER +
               " ORDER BY A.CODIGO";
    };
    // juntar joins the groups in order, and the resulting field order is the layout order. Both
    // ano() fields and ano(N, 4) all carry the run's MEXER.
    g.campos = juntar({
        {entidade(), coluna("CODIGO", N, 9), ano(), coluna("TIPOMOV", N, 2), coluna("FONTE", S, 5)},
        niveisDaConta("BALCO"),
        {ano(N, 4), entidade(), coluna("TIPODOCDEV", S, 2), coluna("DOCDEV", S, 15), coluna("DTLAN", DTRACO, 10),
         coluna("VALOR", V, 16), coluna("NOTAS", S, 250), coluna("SEQ_BANCOCAIXA", S, 9), ano(),
         // The commitment only for a movement of type 8.
         somenteSe("NEMPG", N, 9, "TIPOMOV", "8"), somenteSe("ANO_NEMPG", N, 4, "TIPOMOV", "8"), entidade()},
    });
    // Each line is checked by the matching RegrasTMSG method.
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.MovimentoRealizavel_MSG(l); };
    // The month has realisable movements to number when either fontesRealizavel source finds a
    // cash-book entry.
    g.numeracao = numeracao("Movimento Realizável", fontesRealizavel);
    return g;
}

// ---- 12. DepositoRestituivelPassivo ----

Gerador DepositoRestituivelPassivo() {
    Gerador g;
    g.arquivo = "DepositoRestituivelPassivo";
    g.titulo = "Deposito Restituível Passivo";
    g.consulta = [](const ParametrosGeracao& p) {
        // The LEFT JOIN keeps a deposit whose RECEIT has no revenue entry; its FICHA then comes
        // back NULL.
        return " SELECT RECEIT.FICHA, PR_DEPOSRESTITU.* FROM PR_DEPOSRESTITU  LEFT JOIN RECEIT ON RECEIT.NLANC = "
               "PR_DEPOSRESTITU.RECEIT  WHERE PR_DEPOSRESTITU.IDPESSOA = " +
               p.IDPESSOA + "   AND EXTRACT(MONTH FROM PR_DEPOSRESTITU.DTLAN) = " + p.MES1() +
               "   AND EXTRACT(YEAR FROM PR_DEPOSRESTITU.DTLAN) = " + p.MEXER + " ORDER BY PR_DEPOSRESTITU.CODIGO";
    };
    // The three somenteSe fields are written only for TIPO_DEPOSRESTITU "1"; for any other type
    // they go out empty.
    g.campos = juntar({
        {entidade(), coluna("CODIGO", N, 9), ano(), coluna("TIPO_DEPOSRESTITU", S, 2), coluna("FONTE", S, 5)},
        niveisDaConta("BALCO"),
        {ano(N, 4), entidade(), coluna("TIPODOCCREDOR", S, 2), coluna("DOCCREDOR", S, 15), coluna("DTLAN", DTRACO, 10),
         coluna("VALOR", V, 16), coluna("NOTAS", S, 250), coluna("SEQ_BANCOCAIXA", S, 9), ano(),
         // The commitment whose retention made the deposit, for an entry of type 1 only.
         somenteSe("NEMPG", N, 9, "TIPO_DEPOSRESTITU", "1"), somenteSe("ANO_NEMPG", N, 4, "TIPO_DEPOSRESTITU", "1"),
         somenteSe("IDPESSOA_NEMPG", S, 7, "TIPO_DEPOSRESTITU", "1")},
    });
    // The line check is delegated to DepositoRestituivelPassivo_MSG.
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.DepositoRestituivelPassivo_MSG(l); };
    // The deposits' numbering exists for the month when either fontesDeposito source finds a row.
    g.numeracao = numeracao("Depósitos e Valores Restituíveis do Passivo", fontesDeposito);
    return g;
}

// ---- 13. EstornoDepositoRestituivelPassivo ----

Gerador EstornoDepositoRestituivelPassivo() {
    Gerador g;
    g.arquivo = "EstornoDepositoRestituivelPassivo";
    g.titulo = "Estorno Deposito Restituível Passivo";
    g.consulta = [](const ParametrosGeracao& p) {
        // The entity's reversals only: another entity's would go out under this one's code.
        return " SELECT A.* FROM PR_DEPOSRESTITU_EST A  LEFT JOIN RECEIT B ON B.NLANC = A.RECEIT  LEFT JOIN DESPES C ON "
               "C.PKEMP = A.PKEMP  WHERE A.IDPESSOA = " +
               p.IDPESSOA + "   AND EXTRACT(MONTH FROM A.DTLAN) = " + p.MES1() + "   AND EXTRACT(YEAR FROM A.DTLAN) = " +
               p.MEXER + " ORDER BY A.CODIGO";
    };
    // Both year fields are filled by ano(), so the reversal's year and the deposit's year both
    // carry the run's MEXER.
    g.campos = {entidade(), coluna("CODIGO", N, 9),  ano(), coluna("CODDEP", N, 9), ano(), coluna("DTLAN", DTRACO, 10),
                coluna("VALOR", V, 16), coluna("MOTIVO", S, 250)};
    // A reversal of a deposit this exercise did not number goes out without its origin; the log
    // names it.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        // A NULL CODDEP only adds a note naming the revenue entry, taken from RECEIT. The lambda
        // returns false in both cases, the same value Diaria's regras gives a record that passes.
        if (r["CODDEP"].isNull())
            c.nota("Estorno sem o depósito estornado: o depósito não foi numerado neste exercício; o código de origem "
                   "foi gravado em branco.",
                   r.linha, "MÓDULO CONTAS - RECEITA (LANÇAMENTO Nº " + texto(r, "RECEIT") + ")");
        return false;
    };
    g.numeracao = numeracao("Depósitos e Valores Restituíveis do Passivo (Estorno)", [](const ParametrosGeracao& p) {
        // Reversals are numbered only from revenue entries of the month with a negative VAREC on
        // 2188 accounts.
        return std::vector<std::string>{depositosDoMes(p, "< 0")};
    });
    return g;
}

// ---- 14. TransferenciaFinanceira ----

Gerador TransferenciaFinanceira() {
    Gerador g;
    g.arquivo = "TransferenciaFinanceira";
    g.titulo = "Transferência Financeira";
    g.consulta = [](const ParametrosGeracao& p) {
        // Unlike the other files, this one filters on the MES and ANO columns rather than
        // extracting them from DTLAN.
        return " SELECT * FROM PR_TRANSFERENCIAFINANCEIRA  WHERE IDPESSOA = " + p.IDPESSOA + "   AND MES = " + p.MES1() +
               " AND ANO = " + p.MEXER + " ORDER BY CODIGO";
    };
    // No regra or regras is set here, so these records get no per-line check in this code.
    g.campos = {entidade(),
                coluna("CODIGO", N, 9),
                ano(),
                coluna("IDPESSOA_ORIGDEST", S, 7),
                coluna("TIPOOPER", S, 1),
                coluna("TIPOFLUXO", S, 1),
                coluna("TIPONATUR", S, 1),
                coluna("VALOR", V, 16),
                coluna("DTLAN", DTRACO, 10),
                coluna("SEQ_CAIXABANCO", N, 10),
                ano()};
    // The sources depend on TIPO_IDPESSOA, so the same family name is numbered from payments or
    // from receipts.
    g.numeracao = numeracao("Transferência Financeira", fontesTransferencia);
    return g;
}

// ---- 18. Diaria ----

// The daily-allowance queries: advance requests (the newer handling of advances) or the
// allowances entered on the liquidation.
std::string consultaDiaria(const ParametrosGeracao& p, bool adiantamentos) {
    // In the advances branch, DTINICIO is the earliest departure and DTFIM the latest arrival.
    // QUANTIDADE and VLR_TOTAL are 0 when there are no expense lines. VLR_UNI is the allowance
    // type's value from the first line that has an IDDIAVLR, and otherwise VALORLIBERADO. UF comes
    // from the first trip by SEQ; IBGE comes from the last trip whose destination matches a
    // municipality name, case-insensitively, in the same UF. The INNER JOIN on DESFOR drops a
    // request whose LEFT JOIN found no expense.
    if (adiantamentos)
        return " SELECT FS.NUMDOC AS \"ATOCONC\", E.NEMPG, AD.NUMSUB, D.liqseq_ordcronol AS \"SEQ\", EXTRACT(YEAR FROM "
               "E.DATAE) AS \"ANO\", '99' AS \"TIPO\",    (SELECT MIN(V.DTSAIDA) FROM ADIANT_SOLIC_VIAGEM V WHERE V.IDSOLIC "
               "= AD.IDSOLIC) AS \"DTINICIO\",    (SELECT MAX(V.DTCHEGADA) FROM ADIANT_SOLIC_VIAGEM V WHERE V.IDSOLIC = "
               "AD.IDSOLIC) AS \"DTFIM\",    COALESCE((SELECT SUM(X.QUANT) FROM ADIANT_SOLIC_DESPESA X WHERE X.IDSOLIC = "
               "AD.IDSOLIC), 0) AS \"QUANTIDADE\",    COALESCE((SELECT SUM(X.VLRLIBER) FROM ADIANT_SOLIC_DESPESA X WHERE "
               "X.IDSOLIC = AD.IDSOLIC), 0) AS \"VLR_TOTAL\",    CASE WHEN EXISTS (SELECT 1 FROM ADIANT_SOLIC_DESPESA X WHERE "
               "X.IDSOLIC = AD.IDSOLIC AND X.IDDIAVLR IS NOT NULL) THEN COALESCE((SELECT FIRST 1 T.VALOR FROM "
               "ADIANT_SOLIC_DESPESA X INNER JOIN DIARIA_VALOR DV ON DV.IDDIAVLR = X.IDDIAVLR INNER JOIN DIARIA_TIPO T ON "
               "T.IDDIATIPO = DV.IDDIATIPO WHERE X.IDSOLIC = AD.IDSOLIC ORDER BY X.SEQ), 0) ELSE AD.VALORLIBERADO END AS "
               "\"VLR_UNI\",    (SELECT FIRST 1 V.UF FROM ADIANT_SOLIC_VIAGEM V WHERE V.IDSOLIC = AD.IDSOLIC ORDER BY "
               "V.SEQ) AS \"UF\",    (SELECT FIRST 1 M.CODIGO FROM ADIANT_SOLIC_VIAGEM V INNER JOIN TABMUNICIPIO M ON "
               "UPPER(M.NOMECIDADE) = UPPER(V.DESTINO) AND M.UF = V.UF WHERE V.IDSOLIC = AD.IDSOLIC ORDER BY V.SEQ DESC) "
               "AS \"IBGE\",    SUBSTRING(AD.FINALIDADE FROM 1 FOR 250) AS \"OBJETIVO\"  FROM ADIANT_SOLICITACAO AD  LEFT "
               "JOIN VIEWLIQ D ON D.IDSOLIC = AD.IDSOLIC  LEFT JOIN DESPES E ON E.PKEMP = D.PKEMP  INNER JOIN DESFOR F ON "
               "F.CODIF = E.CODIF  INNER JOIN DESDIS S ON S.FICHA = E.FICHA  INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = "
               "S.EMPRESA  LEFT JOIN VIEWLIQ_DOCFISCAL FS ON FS.PKEMP = D.PKEMP AND FS.NUMSUB = D.NUMSUB AND FS.TIPODOC = "
               "'23'  WHERE AD.TIPOSOLIC IN ('DM','DS')    AND ENT.CODAUDESP = " +
               p.IDPESSOA + "   AND " + doMes(p, "AD.DATASOLIC") + " ORDER BY E.NEMPG, AD.NUMSUB";
    // In the liquidation branch, only budget records (EXTRA 'N') with VADEM above zero are read,
    // each with its TCMCE_DIARIA row matched by PKEMP and NUMSUB. ATOCONC comes from the fiscal
    // document of type '23'; when none exists it is NULL and preparar leaves ATO empty.
    return " SELECT F.NUMDOC AS \"ATOCONC\", B.NEMPG, A.NUMSUB, EXTRACT(YEAR FROM B.DATAE) AS \"ANO\", A.liqseq_ordcronol "
           "AS \"SEQ\",    E.DT_SAIDA AS \"DTINICIO\", E.DT_CHEGADA AS \"DTFIM\", E.QTD AS \"QUANTIDADE\", E.vlr_total, "
           "E.vlr_uni, E.uf,    E.CODCIDADE AS \"IBGE\", SUBSTRING(E.MOTIVO FROM 1 FOR 250) AS \"OBJETIVO\", '99' AS "
           "\"TIPO\"  FROM VIEWLIQ A  INNER JOIN DESPES B ON B.PKEMP = A.PKEMP  INNER JOIN DESDIS C ON C.FICHA = B.FICHA  "
           "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA  INNER JOIN TCMCE_DIARIA E ON E.PKEMP = A.PKEMP AND E.NUMSUB = "
           "A.NUMSUB  LEFT JOIN VIEWLIQ_DOCFISCAL F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB AND F.TIPODOC = '23'  "
           "WHERE C.EXTRA = 'N'    AND A.VADEM > 0    AND D.CODAUDESP = " +
           p.IDPESSOA + "   AND " + doMes(p, "A.DATAE") + " ORDER BY B.NEMPG, A.NUMSUB";
}

// What every allowance of a run shares: where its law file is, whether it exists, the
// allowance law's code in the register, and which query the database takes.
struct LeiDeDiarias {
    // This holds the full path of the law file. When the path cannot be built, it holds the file
    // name followed by the exception text in parentheses, which corpo's error then shows.
    std::string arquivo;
    // This stays false both when the path could not be built and when fileExists denies the file.
    bool existe = false;
    // This is the register CODIGO of the law; it is left unset when neither type 1 nor type 5 is
    // found.
    db::Value lei;
    // This is true only when GETNOVOADIANTAMENTO answers "S" after aparar.
    bool adiantamentos = false;
};

// The index fields fix the findKey order in preparar: number, "VIEWLIQ_DOCFISCAL", "N", then year.
db::Dataset atosPorCodigo(TDmGerar& g) {
    db::Dataset ds = db::openDataset(g.Transacao(), "SELECT * FROM PR_LEIATO");
    ds.setIndexFields("KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    return ds;
}

// The same table indexed for leiDeDiarias: type, "VORAL_DIARIAS", "N", then year.
db::Dataset leisPorTipo(TDmGerar& g) {
    db::Dataset ds = db::openDataset(g.Transacao(), "SELECT * FROM PR_LEIATO");
    ds.setIndexFields("TIPO_COD;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    return ds;
}

// Both preparar and corpo read this through c.objeto, so the path, existence flag, law code and
// branch choice come from one construction.
std::shared_ptr<LeiDeDiarias> leiDeDiarias(TDmGerar& g) {
    auto l = std::make_shared<LeiDeDiarias>();
    try {
        // An exception here is caught below, and existe keeps its false default.
        l->arquivo = shell::CaminhoDB(g.DM().Config(), "D") + registers::kArquivoLeiDiarias;
        l->existe = platform::fileExists(l->arquivo);
    } catch (const std::exception& e) {
        // A data folder the configuration cannot name has no law file either.
        l->arquivo = std::string(registers::kArquivoLeiDiarias) + " (" + e.what() + ")";
    }
    // An authorising law (type 1), or else a resolution (type 5).
    db::Dataset& leis = g.Dados("PR_LEIATO por TIPO_COD;TB;EXCLUIDO_SIMAM;ANOINICIAL", leisPorTipo);
    const std::string& ano = g.Parametros().MEXER;
    // Type 1 is tried first and the loop breaks on a hit, so when both a law and a resolution
    // exist for the year, the law's code is used.
    for (int tipo : {1, 5})
        if (leis.findKey({db::Value(tipo), "VORAL_DIARIAS", "N", ano})) {
            l->lei = leis.field("CODIGO");
            break;
        }
    const db::Value novo = g.Transacao().queryValue("SELECT VALOR FROM GETNOVOADIANTAMENTO ");
    // A NULL answer or anything other than "S" selects the liquidation query.
    l->adiantamentos = !novo.isNull() && aparar(novo.asString()) == "S";
    return l;
}

const char* const kLeiDiariasAusente =
    "Arquivo de Lei de Diárias não encontrado!\rAcesse o menu Cadastros> Orçamento Financeiro> Lei Diárias e informe os "
    "dados necessários.";

// preparar fills LEI and ATO before regras checks SEQ; corpo runs the query chosen by the run's
// advances setting and reports the missing law file once.
Gerador Diaria() {
    Gerador g;
    g.arquivo = "Diaria";
    g.titulo = "Diária";
    g.consulta = [](const ParametrosGeracao& p) { return consultaDiaria(p, false); };
    g.campos = {entidade(),
                coluna("SEQ", N, 9),
                coluna("ANO", N, 4),
                entidade(),
                coluna("LEI", S, 7),
                coluna("ATO", S, 7),
                coluna("DTINICIO", DTRACO, 10),
                coluna("DTFIM", DTRACO, 10),
                coluna("QUANTIDADE", Q_1, 3),
                coluna("VLR_UNI", V, 16),
                coluna("VLR_TOTAL", V, 16),
                Campo{"IBGE", N, 5, {}, 3, 5},
                coluna("UF", S, 2),
                coluna("TIPO", N, 2),
                comoLido("OBJETIVO")};
    // The law and the concession act: what is not in the register leaves its field empty (never
    // another allowance's), and the log names the allowance.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        // The shared object is used here, so every allowance gets the same law code.
        const LeiDeDiarias& l = c.objeto(leiDeDiarias);
        // diaria names the allowance by commitment and liquidation in every message about it.
        const std::string diaria =
            "(EMPENHO Nº " + texto(r, "NEMPG") + " E LIQUIDAÇÃO Nº " + texto(r, "NUMSUB") + ")";
        // LEI is always set, even to an empty law code, so no value from a previous record can
        // remain.
        r.definir("LEI", l.lei);
        // The error is raised only when the file exists but the law is missing from the register;
        // when the file is missing, corpo reports that once instead of once per allowance.
        if (l.lei.isNull() && l.existe)
            c.erro("Lei de Diárias do exercício " + c.p.MEXER +
                       " não encontrada no cadastro de Leis e Atos; o código da lei foi gravado em branco.",
                   r.linha,
                   "MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar o arquivo de Lei de "
                   "Diárias " + diaria + ".");
        const db::Value& ato = r["ATOCONC"];
        const std::string numero = ato.isNull() ? std::string() : aparar(ato.asString());
        // codigo is created fresh for each record, so a failed lookup leaves ATO empty rather than
        // reusing another allowance's act.
        db::Value codigo;
        // An empty or NULL ATOCONC skips the lookup with no error, and ATO goes out empty.
        if (!numero.empty()) {
            db::Dataset& atos = c.dados("PR_LEIATO por KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL", atosPorCodigo);
            const auto n = inteiro(numero);
            // The number must be above zero and fit in 32 bits: "0" fails and "3000000000" exceeds
            // 2147483647, so both are logged without a lookup. The key is then searched as a
            // 64-bit value.
            if (n && *n > 0 && *n <= std::numeric_limits<std::int32_t>::max() &&
                atos.findKey({db::Value(static_cast<std::int64_t>(*n)), "VIEWLIQ_DOCFISCAL", "N", c.p.MEXER}))
                codigo = atos.field("CODIGO");
            else
                c.erro("O ato de concessão da Diária (documento Nº " + numero + ") não está no cadastro de Leis e Atos de " +
                           c.p.MEXER + "; o código do ato foi gravado em branco.",
                       r.linha,
                       "MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar os atos de "
                       "concessão " + diaria + ".");
        }
        r.definir("ATO", codigo);
    };
    // Each line is checked by Diaria_MSG.
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.Diaria_MSG(l); };
    // The allowance's number is the liquidation's.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        // SEQ must read as an integer above zero. A NULL, a non-number or "0" logs the error and
        // returns true, while a valid SEQ returns false.
        const db::Value& seq = r["SEQ"];
        const auto n = seq.isNull() ? std::nullopt : inteiro(seq.asString());
        if (n && *n > 0) return false;
        c.erro("Diária sem código sequencial: a Atualização de Sequências (Liquidação) não foi executada.", r.linha,
               "MÓDULO VORAL - ATUALIZAR SEQUÊNCIAS: execute a família \"Liquidação\" do mês antes de gerar (EMPENHO Nº " +
                   texto(r, "NEMPG") + " E LIQUIDAÇÃO Nº " + texto(r, "NUMSUB") + ").");
        return true;
    };
    // Without the law file no allowance can name its law: the month's allowances go out with the
    // field empty and the file fails with the warning; a month without allowances needs no law
    // and closes normally.
    g.corpo = [](ContextoArquivo& c) {
        // The law is needed only when c.laco reports allowances; with zero the missing file raises
        // no error.
        const LeiDeDiarias& l = c.objeto(leiDeDiarias);
        // The branch comes from the run's setting, independent of g.consulta, which always passes
        // false.
        const int n = c.laco(consultaDiaria(c.p, l.adiantamentos));
        if (n > 0 && !l.existe)
            c.erro(kLeiDiariasAusente, 1, "Arquivo esperado: " + l.arquivo);
    };
    return g;
}

// ---- 19. EmpenhoXContrato ----

Gerador EmpenhoXContrato() {
    Gerador g;
    g.arquivo = "EmpenhoXContrato";
    g.titulo = "Empenho X Contrato";
    g.consulta = [](const ParametrosGeracao& p) {
        // DISTINCT removes repeats from the joins. TIPOATO is '2' only when ATAREGPRECO is 'S'; a
        // NULL gives '1'. CGC is taken from the contract's company F, not from the supplier D,
        // which only has to exist for the INNER JOIN. Extra-budget records pass only on BALCO 3211
        // accounts; "order by 1,2" sorts by the commitment's year, then by its number.
        return " SELECT DISTINCT EXTRACT(YEAR FROM A.datae) AS ANOEMPENHO, A.nempg, " +
               shell::sql::semPontuacao("TRIM(F.cgc)") +
               " AS \"CGC_EMPR_CONTR\",    CASE WHEN E.ATAREGPRECO = 'S' THEN '2' ELSE '1' END AS \"TIPOATO\", '1' AS "
               "\"TIPOORIG\", E.ANO, A.CONTRATO, E.CONTRATONUM  FROM DESPES A  INNER JOIN desdis B ON B.ficha = A.ficha  "
               "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA  INNER JOIN DESFOR D ON D.CODIF = A.CODIF  INNER JOIN "
               "contratos E ON E.codigo = A.contrato  INNER JOIN TABEMPRESA F ON F.EMPRESA = E.empresa  WHERE (B.extra = "
               "'N' OR (B.EXTRA = 'S' AND B.BALCO LIKE '3211%'))    AND A.vadem > 0    AND " +
               doMes(p, "A.DATAE") + "   AND C.codaudesp = " + p.IDPESSOA + " order by 1,2";
    };
    // CGC_EMPR_CONTR is written after semPontuacao removes its punctuation in the query.
    g.campos = {entidade(),
                coluna("NEMPG", N, 9),
                coluna("ANOEMPENHO", N, 4),
                entidade(),
                coluna("TIPOATO", N, 1),
                coluna("TIPOORIG", N, 1),
                coluna("CONTRATONUM", S, 9),
                coluna("ANO", N, 4),
                coluna("CGC_EMPR_CONTR", S, 15)};
    // The contracts signed before 2013 are written without the check.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        // A NULL or non-numeric ANO, or any year up to 2012, skips the check: 2012 goes out
        // unchecked, while 2013 is passed to EmpenhoXContrato_MSG through c.aplicar, whose result
        // is returned.
        const db::Value& a = r["ANO"];
        const auto ano = a.isNull() ? std::nullopt : inteiro(a.asString());
        if (!ano || *ano <= 2012) return false;
        return c.aplicar([](RegrasTMSG& t, const LinhaRegra& l) { return t.EmpenhoXContrato_MSG(l); }, r);
    };
    return g;
}

} // namespace

// Returns the six generators of this file in a fixed order, each built fresh on every call.
std::vector<Gerador> geradoresContabilOutrosMovimentos() {
    std::vector<Gerador> g;
    g.push_back(MovimentoRealizavel());
    g.push_back(DepositoRestituivelPassivo());
    g.push_back(EstornoDepositoRestituivelPassivo());
    g.push_back(TransferenciaFinanceira());
    g.push_back(Diaria());
    g.push_back(EmpenhoXContrato());
    return g;
}

} // namespace voral::generation::modulos
