// Families of the accounting module: quantitative liquidations and their reversals, commitment
// reversals, reversed fiscal documents, payments and payment reversals; and the skeleton shared
// by every family that rebuilds a PR_ table.
//
// Every selection orders its rows completely (dates first, then the keys of the rows), so that
// a month run again gets the same numbers and the numbers follow the dates.
#include "sequences/Comum.h"
#include "sequences/UDmAtualiza.h"

#include <string>
#include <vector>

namespace voral::sequences {

namespace {

using detail::mesValido;

// Budget expense: the allocation is in the budget, or is an extra-budget allocation on 3211.
std::string despesa(const std::string& c) {
    return " (" + c + ".EXTRA = 'N' OR (" + c + ".EXTRA = 'S' AND " + c + ".BALCO LIKE '3211%')) ";
}

// A document with its ".", "-" and "/" removed.
std::string digitos(const std::string& expr) {
    return "REPLACE(REPLACE(REPLACE(" + expr + ", '.', ''), '-', ''), '/', '')";
}

// The month of a date as two digits.
std::string mes2(const std::string& data) {
    return "LPAD(CAST(EXTRACT(MONTH FROM " + data + ") AS VARCHAR(2)), 2, '0')";
}

std::string legenda(int numero) {
    for (const auto& f : CatalogoFamilias())
        if (f.numero == numero) return f.progresso;
    return "";
}

} // namespace

// Pre-check, deletion, first number, selection, one INSERT per row and the month's last number,
// all in the family's transaction: a failure leaves the table as it was.
void TDmAtualiza::familiaTabela(const FamiliaTabela& f) {
    const std::string mes = mesValido(MesRef);
    aguarde("CRIAR", f.progresso, 0, kTituloAguarde);
    db::Transaction tr;
    try {
        tr = iniciarFamilia();
        if (f.preCheck) {
            const std::string aviso = f.preCheck(tr);
            if (!aviso.empty()) {
                tr.rollback();
                recusar(aviso, f.abortaRun);
                return;
            }
        }
        tr.execute(f.apagar, f.pApagar);
        int n = RETORNA_SEQ(tr, IdPessoa, ano(), mes, f.chave);
        if (n == 0) n = static_cast<int>(tr.queryValue(f.proximo, f.pProximo).asInt());
        if (n < 1) n = 1;
        if (!f.tabela.empty()) SQL_MEMO(f.selecao, f.procedimento, "-- Salva na tabela " + f.tabela);
        std::vector<std::vector<db::Value>> linhas;
        {
            db::Cursor c = tr.query(f.selecao, f.pSelecao);
            while (c.next())
                linhas.push_back(c.row());
        }
        aguarde("TOTAL", "", static_cast<long>(linhas.size()));
        db::Statement ins = tr.prepare(f.inserir);
        for (const auto& l : linhas) {
            ins.execute(f.valores(l, n));
            aguarde("INC");
            ++n;
        }
        if (!linhas.empty()) SEQ_GERENCIA(tr, IdPessoa, ano(), n - 1, mes, f.chave);
        tr.commit();
    } catch (const EAbort&) {
        throw; // the refusal already closed the display
    } catch (...) {
        if (tr.isActive()) tr.rollback();
        aguarde("DESTRUIR");
        throw;
    }
    aguarde("DESTRUIR");
}

// 1. Items of the month's positive liquidations, one row per liquidation and item attributes.
void TDmAtualiza::ATUALIZA_VIEWLIQQUANT() {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    FamiliaTabela f;
    f.procedimento = "ATUALIZA_VIEWLIQQUANT";
    f.progresso = legenda(1);
    f.chave = "LIQUIDACAOQUANTITATIVAEMPENHO";
    f.apagar = "DELETE FROM PR_VIEWLIQ_QUANT WHERE MES >= ?  AND IDPESSOA = ? AND ANO = ?";
    f.pApagar = {mes, IdPessoa, anoInt};
    f.proximo = "SELECT COALESCE(MAX(A.SEQ),0) + 1 AS PROX FROM PR_VIEWLIQ_QUANT A  WHERE A.MES < ? AND A.IDPESSOA = ? "
                "AND A.ANO = ?";
    f.pProximo = {mes, IdPessoa, anoInt};
    f.selecao =
        "SELECT A.PKEMP, A.NUMSUB, B.NEMPG, A.DATAE, " + mes2("A.DATAE") +
        " AS MESLIQ, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQ, H.CODAUDESP AS EMPRESA_LICIT, G.NUMPRO, G.ANO AS ANO_LICIT, "
        "E.CATEG_DESP_TCE, SUBSTRING(E.OBJ_DESP_TCE FROM 1 FOR 5) AS OBJ_DESP_TCE, E.ITEMLIC, E.LOTELIC, " +
        digitos("K.INSMF") +
        " AS DOC_VENCEDOR, CASE K.CODTIP WHEN 1 THEN 3 WHEN 2 THEN 2 END AS TIPODOC_VENCEDOR, "
        "CASE WHEN G.LICIT LIKE '%CONVITE%' THEN 1 WHEN G.LICIT LIKE '%TOMADA%' THEN 2 "
        "WHEN G.LICIT LIKE '%CONCORR%' THEN 3 WHEN G.LICIT LIKE '%CONCURSO%' THEN 4 "
        "WHEN G.LICIT LIKE '%LEILÃO%' THEN 5 WHEN G.LICIT LIKE '%PREGÃO%' THEN 6 "
        "WHEN G.LICIT LIKE '%DISPEN%' THEN 7 WHEN G.LICIT LIKE '%INEXIGIB%' THEN 8 END AS MODALI, "
        "COALESCE(I.TCEMT_COD, '0') AS MEDIDA, SUBSTRING(A.PRODU FROM 1 FOR 1000) AS PRODU, "
        "CAST(COALESCE(SUM(E.QTD), 0) AS NUMERIC(10,3)) AS QTDE, "
        "CAST(COALESCE(SUM(E.VLUNIT), 0) AS NUMERIC(18,2)) AS VALOR "
        "FROM VIEWLIQ A "
        "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
        "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
        "INNER JOIN VIEWLIQ_ITEM E ON E.PKEMP = A.PKEMP AND E.NUMLIQ = A.NUMSUB "
        "LEFT JOIN CADLICITACAO F ON F.NLICITACAO = B.NUMLIC "
        "LEFT JOIN CADLIC G ON G.NUMLIC = F.NUMLIC "
        "LEFT JOIN TABEMPRESA H ON H.EMPRESA = G.EMPRESA "
        "LEFT JOIN CADUNIMEDIDA I ON I.SIGLA = E.UND "
        "LEFT JOIN PROLIC J ON J.NUMLIC = G.NUMLIC AND J.CODIF = B.CODIF "
        "LEFT JOIN DESFOR K ON K.CODIF = J.CODIF "
        "WHERE EXTRACT(YEAR FROM A.DATAE) = " +
        ano() + " AND EXTRACT(MONTH FROM A.DATAE) = " + m + " AND D.CODAUDESP = ? AND" + despesa("C") +
        "AND A.VADEM > 0 "
        "GROUP BY A.PKEMP, A.NUMSUB, B.NEMPG, A.DATAE, H.CODAUDESP, G.NUMPRO, G.ANO, E.CATEG_DESP_TCE, "
        "E.OBJ_DESP_TCE, E.ITEMLIC, E.LOTELIC, K.INSMF, K.CODTIP, G.LICIT, I.TCEMT_COD, A.PRODU "
        "ORDER BY 4, 3, 2, 1, 10, 11, 13, 12, 17, 8, 9, 7, 15, 14, 16";
    f.pSelecao = {IdPessoa};
    f.inserir = "INSERT INTO PR_VIEWLIQ_QUANT (IDPESSOA, SEQ, ANO, PKEMP, NUMSUB, MES, CATEG_DESP, OBJETO_DESP, "
                "IDPESSOA_LIC, NUMPRO_LIC, ANO_LIC, MODALI_LIC, LOTE_LIC, ITEM_LIC, TIPODOC_VENCEDOR, DOC_VENCEDOR, "
                "UNIDMED, QTDE, VLITEM, VLDESCO, HISTO_ITEM, SEQ_ENTRADA, ANO_ENTRADA, QTDE_ENTRADA) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        return {IdPessoa, n,     r[5],  r[0],  r[1],  r[4],  r[9],  r[10],
                r[6],     r[7],  r[8],  r[15], r[12], r[11], r[14], r[13],
                r[16],    r[18], r[19], db::Decimal(0, 2), r[17], "", "", db::Decimal(0, 3)};
    };
    familiaTabela(f);
}

// 2. Items of the month's reversals, once for each quantitative row of the liquidation reversed.
void TDmAtualiza::ATUALIZA_VIEWLIQQUANTEST() {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    FamiliaTabela f;
    f.procedimento = "ATUALIZA_VIEWLIQQUANTEST";
    f.progresso = legenda(2);
    f.chave = "ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO";
    f.apagar = "DELETE FROM PR_VIEWLIQ_QUANTEST WHERE MES >= ? AND IDPESSOA = ? AND ANO = ?";
    f.pApagar = {mes, IdPessoa, anoInt};
    f.proximo = "SELECT COALESCE(MAX(A.SEQ),0) + 1 AS PROX FROM PR_VIEWLIQ_QUANTEST A  WHERE A.MES < ? AND "
                "A.IDPESSOA = ? AND A.ANO = ?";
    f.pProximo = {mes, IdPessoa, anoInt};
    f.selecao = "SELECT B.NEMPG, A.PKEMP, A.NUMSUB, E.ITEM, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQ, I.SEQ AS SEQORIG, "
                "I.ANO AS ANOORIG, " +
                mes2("A.DATAE") +
                " AS MES, SUBSTRING(A.PRODU FROM 1 FOR 1000) AS PRODU, "
                "CAST(COALESCE(SUM(E.QTD), 0) AS NUMERIC(10,3)) AS QTDE, "
                "CAST(COALESCE(SUM(E.VLUNIT), 0) AS NUMERIC(18,2)) AS VALOR, A.DATAE "
                "FROM VIEWLIQ A "
                "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                "INNER JOIN VIEWLIQ_ITEM E ON E.PKEMP = A.PKEMP AND E.NUMLIQ = A.NUMSUB "
                "INNER JOIN VIEWLIQ J ON J.PKEMP = A.PKEMP AND J.NUMSUB = A.NUMSUBA "
                "INNER JOIN PR_VIEWLIQ_QUANT I ON I.PKEMP = J.PKEMP AND I.NUMSUB = J.NUMSUB "
                "WHERE EXTRACT(YEAR FROM A.DATAE) = " +
                ano() + " AND EXTRACT(MONTH FROM A.DATAE) = " + m + " AND D.CODAUDESP = ? AND" + despesa("C") +
                "AND A.VADEM < 0 "
                "GROUP BY B.NEMPG, A.PKEMP, A.NUMSUB, E.ITEM, A.DATAE, I.SEQ, I.ANO, A.PRODU "
                "ORDER BY 12, 1, 3, 2, 4, 7, 6";
    f.pSelecao = {IdPessoa};
    f.inserir = "INSERT INTO PR_VIEWLIQ_QUANTEST (IDPESSOA, SEQ, ANO, SEQORIG, ANOORIG, PKEMP, NUMSUB, ITEM, MES, "
                "QTDE, VLITEM, VLDESCO, MOTIVO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        return {IdPessoa, n, r[4], r[5], r[6], r[1], r[2], r[3], r[7], r[9], r[10], db::Decimal(0, 2), r[8]};
    };
    familiaTabela(f);
}

// 3. Annulments of commitments, numbered in place in DESPES.ESTORNOSEQ_ORDCRONOL.
void TDmAtualiza::ATUALIZA_ESTORNOEMPENHO_ORDCRON() {
    const std::string chave = "ESTORNOEMPENHO";
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const std::string base = " FROM DESPES A INNER JOIN DESDIS C ON C.FICHA = A.FICHA INNER JOIN TABEMPRESA D ON "
                             "D.EMPRESA = C.EMPRESA WHERE A.VADEM < 0 AND A.TPEM IN ('AN','DA') AND D.CODAUDESP = ? "
                             "AND" +
                             despesa("C") + " AND EXTRACT(YEAR FROM A.DATAE) = " + ano();
    aguarde("CRIAR", legenda(3), 0, kTituloAguarde);
    db::Transaction tr;
    try {
        tr = iniciarFamilia();
        if (CbMes_Index >= 0 && mes > "01") {
            const auto linha =
                tr.queryRow("SELECT DISTINCT EXTRACT(MONTH FROM A.DATAE) AS \"MES\"" + base +
                                " AND EXTRACT(MONTH FROM A.DATAE) < " + m +
                                " AND COALESCE(A.ESTORNOSEQ_ORDCRONOL, 0) = 0 ORDER BY 1",
                            {IdPessoa});
            if (!linha.empty()) {
                tr.rollback();
                recusar("Anulação de Empenho com código sequencial nulo para o mês " + linha[0].asString(), true);
            }
        }
        int n = RETORNA_SEQ(tr, IdPessoa, ano(), mes, chave);
        if (n == 0)
            n = static_cast<int>(tr.queryValue("SELECT MAX(CAST(COALESCE(A.EstornoSeq_OrdCronol,0) AS INTEGER))" +
                                                   base + " AND EXTRACT(MONTH FROM A.DATAE) < " + m,
                                               {IdPessoa})
                                     .asInt()) +
                1;
        std::vector<db::Value> chaves;
        {
            db::Cursor c = tr.query("SELECT A.PKEMP" + base + " AND EXTRACT(MONTH FROM A.DATAE) = " + m +
                                        " ORDER BY A.DATAE, A.NEMPG, A.PKEMP",
                                    {IdPessoa});
            while (c.next())
                chaves.push_back(c[0]);
        }
        aguarde("TOTAL", "", static_cast<long>(chaves.size()));
        db::Statement upd = tr.prepare("UPDATE DESPES Z SET Z.ESTORNOSEQ_ORDCRONOL = ? WHERE Z.PKEMP = ?");
        for (const auto& pkemp : chaves) {
            upd.execute({n, pkemp});
            aguarde("INC");
            ++n;
        }
        if (!chaves.empty()) SEQ_GERENCIA(tr, IdPessoa, ano(), n - 1, mes, chave);
        tr.commit();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        if (tr.isActive()) tr.rollback();
        aguarde("DESTRUIR");
        throw;
    }
    aguarde("DESTRUIR");
}

// 6. Invoices and fiscal documents of the month's liquidation reversals.
void TDmAtualiza::ATUALIZA_DOCUMENTOFISCAL_EST() {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    const std::string juncoes = "LEFT JOIN VIEWLIQ F ON F.PKEMP = D.PKEMP AND F.NUMSUB = D.NUMSUBA "
                                "INNER JOIN DESPES B ON B.PKEMP = D.PKEMP "
                                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                                "INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA ";
    const std::string filtro = " AND E.CODAUDESP = ? AND" + despesa("C") + "AND EXTRACT(MONTH FROM D.DATAE) = " + m +
                               " AND EXTRACT(YEAR FROM D.DATAE) = " + ano() + " ";
    const std::string comuns = "D.PKEMP, D.NUMSUB, B.NEMPG, D.DATAE, COALESCE(F.LIQSEQ_ORDCRONOL, 0) AS SEQ_ORIG, "
                               "EXTRACT(YEAR FROM F.DATAE) AS ANO_ORIG, EXTRACT(YEAR FROM D.DATAE) AS ANO_LIQ, "
                               "A.TIPOSERIE, CASE WHEN COALESCE(TRIM(A.SERIE), '') = '' THEN CAST('NINF' AS "
                               "VARCHAR(10)) ELSE A.SERIE END AS SERIE, ";
    FamiliaTabela f;
    f.procedimento = "ATUALIZA_DOCUMENTOFISCAL_EST";
    f.progresso = legenda(6);
    f.chave = "ESTORNODOCUMENTOFISCALLIQUIDACAO";
    f.tabela = "PR_ESTORNODOCUMENTOFISCALLIQUID";
    f.apagar = "DELETE FROM PR_ESTORNODOCUMENTOFISCALLIQUID WHERE MES >= ? AND ANO = ? AND IDPESSOA = ?";
    f.pApagar = {mes, anoInt, IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(A.CODIGO), 0) + 1 FROM PR_ESTORNODOCUMENTOFISCALLIQUID A WHERE A.MES < ? AND "
                "A.ANO = ? AND A.IDPESSOA = ?";
    f.pProximo = {mes, anoInt, IdPessoa};
    f.selecao = "SELECT CAST('NOTA' AS VARCHAR(20)) AS TABELA, CAST('01' AS VARCHAR(2)) AS TIPODOCUMENTO, "
                "CAST(A.NOTA AS VARCHAR(20)) AS NUMDOC, CAST(A.DTLAN AS DATE) AS DATA, " +
                comuns + "A.VALOR * -1 AS VALORNOTA, 1 AS RAMO, A.SEQ FROM NOTA A " +
                "INNER JOIN VIEWLIQ D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB " + juncoes +
                "WHERE A.VALOR < 0" + filtro +
                "UNION ALL "
                "SELECT CAST('VIEWLIQ_DOCFISCAL' AS VARCHAR(20)), A.TIPODOC, CAST(A.NUMDOC AS VARCHAR(20)), "
                "A.DATADOC, " +
                comuns + "A.VALORDOC * -1, 2, A.SEQ FROM VIEWLIQ_DOCFISCAL A " +
                "INNER JOIN VIEWLIQ D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB " + juncoes +
                "WHERE A.VALORDOC < 0 AND A.TIPODOC <> 1" + filtro + "ORDER BY 8, 7, 6, 5, 15, 16";
    f.pSelecao = {IdPessoa, IdPessoa};
    f.inserir = "INSERT INTO PR_ESTORNODOCUMENTOFISCALLIQUID (IDPESSOA, CODIGO, ANO, MES, LIQSEQ, ANOLIQSEQ, "
                "IDPESSOAORIGEM, TIPODOC, NRDOCUMENTO, TIPOSERIE, DESCR_TIPOSERIE, VLESTORNO, PKEMP, NUMSUB, TABELA) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this, mes](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        return {IdPessoa, n, r[10], mes, r[8], r[9], IdPessoa, r[1], r[2], r[11], r[12], r[13], r[4], r[5], r[0]};
    };
    familiaTabela(f);
}

namespace {

// The CODIGO of the entity's daily cash or bank row of the apportionment's instalment; the row
// of the apportionment's own cash-book entry first.
std::string seqDiario(const std::string& tabela, const std::string& condicao, const std::string& ano) {
    return "(SELECT FIRST 1 X.CODIGO FROM " + tabela +
           " X WHERE X.IDPESSOA = F.CODAUDESP AND X.ANO = " + ano +
           " AND X.PKEMP = A.PKEMP AND X.NUMSUB = A.NUMSUB AND " + condicao +
           " AND X.TIPOOPER IN ('3','6') ORDER BY IIF(EXISTS(SELECT 1 FROM ORDCAI O WHERE O.REG = X.ORDCAIREG AND "
           "O.CHEQORD = A.CHEQORDR), 0, 1), X.CODIGO)";
}

std::string seqCaixaBanco(const std::string& condicao, const std::string& ano) {
    return "COALESCE(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN " +
           seqDiario("PR_MOVIMENTODIARIOCAIXA", condicao, ano) + " ELSE " +
           seqDiario("PR_MOVIMENTODIARIOBANCO", condicao, ano) + " END, 0)";
}

} // namespace

// 15. Payments, their retained discounts and the discounts retained into deposits.
void TDmAtualiza::ATUALIZA_PAGAMENTOS_ORDCRON_2013() {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    const std::string caixa = "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END AS VARCHAR(2))";
    const std::string comuns =
        "SELECT D.NEMPG, EXTRACT(YEAR FROM A.DTLAN) AS ANO_PAG, COALESCE(J.LIQSEQ_ORDCRONOL, 0) AS SEQ_LIQ, "
        "EXTRACT(YEAR FROM J.DATAE) AS ANO_LIQ, A.DTLAN, CAST('2' AS VARCHAR(2)) AS TIPODOC, "
        "(SELECT FIRST 1 " +
        digitos("T.CPF_CONT") +
        " FROM TABEMPRESA T WHERE T.CODAUDESP = F.CODAUDESP ORDER BY T.EMPRESA) AS CPF_CONTADOR, "
        "A.ID, A.PKEMP, A.NUMSUB, COALESCE(A.CHEQORDR, 0) AS CHEQORDR, ";
    const std::string origem = " FROM RATEIO_PAGAMENTO A "
                               "INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                               "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
                               "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
                               "INNER JOIN DESDIS E ON E.FICHA = D.FICHA "
                               "INNER JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA "
                               "LEFT JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUB = A.NUMSUB "
                               "LEFT JOIN VIEWLIQ J ON J.PKEMP = I.PKEMP AND J.NUMSUB = I.NUMLIQ ";
    const std::string filtro = " WHERE A.VALOR > 0 AND F.CODAUDESP = ? AND" + despesa("E") +
                               "AND EXTRACT(MONTH FROM A.DTLAN) = " + m + " AND EXTRACT(YEAR FROM A.DTLAN) = " +
                               ano() + " ";
    const std::string desconto = "X.DESCONTO = 'S' AND COALESCE(X.CONSIGNA, 'N') <> 'S'";
    FamiliaTabela f;
    f.procedimento = "ATUALIZA_PAGAMENTOS_ORDCRON_2013";
    f.progresso = legenda(15);
    f.chave = "PAGAMENTO";
    f.tabela = "PR_PAGAMENTOS";
    f.preCheck = [this, mes, m](db::Transaction& tr) -> std::string {
        if (tr.queryRow("SELECT FIRST 1 1 FROM PR_MOVIMENTODIARIOBANCO WHERE IDPESSOA = ? AND MES = ? AND ANO = ?",
                        {IdPessoa, mes, std::stoi(ano())})
                .empty())
            return "Execute a atualização de sequência de Movimento Diário de Conta Bancária para o mês.";
        if (!tr.queryRow("SELECT FIRST 1 1 FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C "
                         "ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA WHERE "
                         "EXTRACT(YEAR FROM A.DATAE) = " +
                             ano() + " AND EXTRACT(MONTH FROM A.DATAE) = " + m +
                             " AND D.CODAUDESP = ? AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%' AND "
                             "C.RPROC = 'N')) AND A.VADEM > 0 AND COALESCE(A.LIQSEQ_ORDCRONOL, 0) = 0",
                         {IdPessoa})
                 .empty())
            return "Execute a atualização de sequência de Liquidação para o mês.";
        return "";
    };
    f.apagar = "DELETE FROM PR_PAGAMENTOS WHERE MES >= ? AND ANO = ? AND IDPESSOA = ?";
    f.pApagar = {mes, anoInt, IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(A.CODIGO), 0) + 1 FROM PR_PAGAMENTOS A WHERE A.MES < ? AND A.ANO = ? AND "
                "A.IDPESSOA = ?";
    f.pProximo = {mes, anoInt, IdPessoa};
    f.selecao =
        // Payments.
        comuns + "0 AS FICHADESCO, " + caixa + " AS TIPO_OPER, " +
        seqCaixaBanco("COALESCE(X.DESCONTO, 'N') <> 'S'", ano()) + " AS SEQ_CONCILIA, A.VALOR" + origem + filtro +
        "AND COALESCE(A.CHEQN, 'X') NOT LIKE '%DESCON%' "
        // Discounts retained as revenue.
        "UNION ALL " +
        comuns + "A.FICHAREC, " + caixa + ", " + seqCaixaBanco(desconto, ano()) + ", A.VALOR" + origem +
        "LEFT JOIN RECDIS N ON N.FICHA = A.FICHAREC" + filtro +
        "AND COALESCE(A.CHEQN, 'X') LIKE '%DESCON%' AND COALESCE(N.BALCO_TCE, '') NOT LIKE '2188%' "
        // Discounts retained into deposits.
        "UNION ALL " +
        comuns + "A.FICHAREC, CAST('3' AS VARCHAR(2)), 0, A.VALOR" + origem +
        "INNER JOIN RECDIS N ON N.FICHA = A.FICHAREC" + filtro +
        "AND COALESCE(A.CHEQN, 'X') LIKE '%DESCON%' AND N.BALCO_TCE LIKE '2188%' "
        "ORDER BY 5, 1, 10, 8";
    f.pSelecao = {IdPessoa, IdPessoa, IdPessoa};
    f.inserir = "INSERT INTO PR_PAGAMENTOS (CODIGO, ANO, TIPOOPER, IDPESSOA, SEQLIQ, ANOLIQ, IDPESSOALIQ, DTLAN, VALOR, "
                "SEQ_CAIXABANCO, ANO_CAIXABANCO, TIPODOCRESP, DOCRESP, MES, IDRATEIO, PKEMP, NUMSUB, CHEQORDR, "
                "FICHADESCO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this, mes, anoInt](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        return {n,     r[1],  r[12], IdPessoa, r[2], r[3], IdPessoa, r[4], r[14], r[13],
                anoInt, r[5], r[6],  mes,      r[7], r[8], r[9],     r[10], r[11]};
    };
    familiaTabela(f);
}

// 16. Reversals of payments and of their discounts, each pointing at the payment it reverses.
void TDmAtualiza::ATUALIZA_PAGAMENTOS_ORDCRON_AN2013() {
    const std::string mes = mesValido(MesRef);
    const std::string m = std::to_string(std::stoi(mes));
    const int anoInt = std::stoi(ano());
    const std::string filtro = " AND A.VALOR < 0 AND T.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DTLAN) = " + m +
                               " AND EXTRACT(YEAR FROM A.DTLAN) = " + ano() + " ";
    const std::string pagamento = "(SELECT FIRST 1 P.CODIGO FROM PR_PAGAMENTOS P WHERE P.IDPESSOA = T.CODAUDESP AND "
                                  "P.PKEMP = A.PKEMP AND P.NUMSUB = C.NUMSUBA AND P.FICHADESCO = ";
    FamiliaTabela f;
    f.procedimento = "ATUALIZA_PAGAMENTOS_ORDCRON_AN2013";
    f.progresso = legenda(16);
    f.chave = "ESTORNOPAGAMENTO";
    f.tabela = "PR_PAGAMENTOS_EST";
    // The entity's own payments of the month: another entity's run says nothing about this one.
    f.preCheck = [this, mes, anoInt](db::Transaction& tr) -> std::string {
        if (tr.queryRow("SELECT FIRST 1 1 FROM PR_PAGAMENTOS WHERE MES = ? AND ANO = ? AND IDPESSOA = ?",
                        {mes, anoInt, IdPessoa})
                .empty())
            return "Execute a atualização de sequência de Pagamentos para o mês.";
        return "";
    };
    f.apagar = " DELETE FROM PR_PAGAMENTOS_EST A  WHERE A.MES >= ? AND A.ANO = ? AND A.IDPESSOA = ?";
    f.pApagar = {mes, anoInt, IdPessoa};
    f.proximo = "SELECT COALESCE(MAX(A.CODIGO), 0) + 1 FROM PR_PAGAMENTOS_EST A WHERE A.MES < ? AND A.ANO = ? AND "
                "A.IDPESSOA = ?";
    f.pProximo = {mes, anoInt, IdPessoa};
    f.selecao =
        "SELECT Z.* FROM ("
        // Reversed payments and reversed discounts of ordinary commitments.
        "SELECT A.ID, A.PKEMP, A.NUMSUB, A.DTLAN, C.NUMSUBA, E.ID AS IDRATEIO_PAG, "
        "EXTRACT(YEAR FROM E.DTLAN) AS ANO_ORIG, "
        "CASE WHEN A.CHEQN = 'DESCONTO' THEN " +
        pagamento + "J.FICHA ORDER BY P.CODIGO) ELSE " + pagamento +
        "0 ORDER BY P.CODIGO) END AS SEQ_PAG, "
        "CAST(CASE WHEN N.BALCO_TCE LIKE '2188%' THEN '3' WHEN DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END AS "
        "VARCHAR(2)) AS TIPO_OPER, "
        "CASE WHEN A.CHEQN = 'DESCONTO' THEN J.VALOR * -1 ELSE A.VALOR * -1 END AS VALOR, "
        "EXTRACT(YEAR FROM A.DTLAN) AS ANO "
        "FROM RATEIO_PAGAMENTO A "
        "INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
        "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS G ON G.FICHA = B.FICHA "
        "LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
        "INNER JOIN DESSUB C ON C.PKEMP = A.PKEMP AND C.NUMSUB = A.NUMSUB "
        // The reversed instalment's first payment row: a reversal is numbered once, however
        // many rows the payment was apportioned over.
        "INNER JOIN RATEIO_PAGAMENTO E ON E.ID = (SELECT FIRST 1 R.ID FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = A.PKEMP "
        "AND R.NUMSUB = C.NUMSUBA AND COALESCE(R.CHEQN, 'X') NOT LIKE '%DESCONTO%' ORDER BY R.ID) "
        "LEFT JOIN DESCSUB J ON J.PKEMP = A.PKEMP AND J.NUMSUB = A.NUMSUB AND J.COMP = 'S' AND J.FICHA = A.FICHAREC "
        "LEFT JOIN RECDIS N ON N.FICHA = J.FICHA "
        "WHERE COALESCE(B.TPEM, '') <> 'DA' AND" +
        despesa("G") + filtro +
        "UNION ALL "
        // Payments of annulled commitments.
        "SELECT A.ID, A.PKEMP, A.NUMSUB, A.DTLAN, B.PKEMPA, D.ID, EXTRACT(YEAR FROM D.DTLAN), P.CODIGO, "
        "CAST(CASE WHEN DD.BALCO_KOVA LIKE '3111%' THEN '1' ELSE '2' END AS VARCHAR(2)), A.VALOR * -1, "
        "EXTRACT(YEAR FROM A.DTLAN) "
        "FROM RATEIO_PAGAMENTO A "
        "INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
        "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP AND B.TPEM = 'DA' "
        "INNER JOIN DESDIS G ON G.FICHA = B.FICHA AND G.EXTRA = 'N' "
        "LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
        "INNER JOIN RATEIO_PAGAMENTO D ON D.ID = (SELECT FIRST 1 R.ID FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = "
        "B.PKEMPA AND R.VALOR > 0 ORDER BY R.ID) "
        "INNER JOIN PR_PAGAMENTOS P ON P.IDRATEIO = D.ID AND P.IDPESSOA = T.CODAUDESP "
        "WHERE 1 = 1" +
        filtro + ") Z ORDER BY Z.DTLAN, Z.ID";
    f.pSelecao = {IdPessoa, IdPessoa};
    f.inserir = "INSERT INTO PR_PAGAMENTOS_EST (IDPESSOA, ANO, CODIGO, CODPAG, TIPOOPER, DTLAN, VALOR, MES, IDRATEIO, "
                "PKEMP, NUMSUB, NUMSUBA, IDRATEIO_PAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    f.valores = [this, mes](const std::vector<db::Value>& r, int n) -> std::vector<db::Value> {
        return {IdPessoa, r[10], n, r[7], r[8], r[3], r[9], mes, r[0], r[1], r[2], r[4], r[5]};
    };
    familiaTabela(f);
}

} // namespace voral::sequences
