// The set rules: the shared machinery (progress, ledger totals, comparisons) and the budget
// rules of the Planejamento module and the Cadastrais rules. The movement rules of the plan,
// the Contábil rules and those of the other modules live in the sibling files.
#include "validation/VerificacoesConjunto.h"

#include "db/DataPacket.h"
#include "db/QueryDataset.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "validation/UMsgRegras.h"
#include "validation/VerificacoesComum.h"

#include <filesystem>
#include <set>

namespace voral::validation {

using namespace conjunto;

// Strips single quotes and then requires exactly two digits, so "'03'" and "03" both give "03",
// while "3" or "a3" throw std::invalid_argument. Callers pass the result through std::stoi, so
// "03" enters the query text as 3.
std::string MesSql(const std::string& mes) {
    std::string m = mes;
    m.erase(std::remove(m.begin(), m.end(), '\''), m.end());
    if (m.size() != 2 || !std::isdigit(static_cast<unsigned char>(m[0])) || !std::isdigit(static_cast<unsigned char>(m[1])))
        throw std::invalid_argument("Mês inválido: \"" + mes + "\".");
    return m;
}

// Prints a decimal with a comma and no thousands grouping, keeping only significant decimals.
// Traced: 12 gives "12.0000", then "12.", then "12"; -1234.5 gives "-1234.5000", then "-1234.5",
// then "-1234,5". Unlike FormatarValor, there is no grouping and no fixed two decimals.
std::string TextoMoeda(const db::Decimal& valor) {
    std::string t = valor.rescaled(4).toString(); // "-1234.5000"
    const auto ponto = t.find('.');
    if (ponto != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        else t[ponto] = ',';
    }
    // A value that prints as "-0.0000" is cut down to "-0" and is shown as "0".
    return t == "-0" ? "0" : t;
}

// The exercise year is read once from the shared TDM_TCE. Every query that embeds it goes through
// anoSql, which throws unless it is four digits.
VerificacoesConjunto::VerificacoesConjunto(TMSG& msg, shell::Aguarde aguarde) : msg_(msg), aguarde_(std::move(aguarde)) {
    exercicio = msg_.DM_TCE().MEXER;
}

void VerificacoesConjunto::aguarde(const std::string& op, const std::string& m, long total) {
    // Without a progress callback, every progress call is silently skipped. The rules still run
    // and still log.
    if (aguarde_) aguarde_(op, m, total, kTitulo);
}

void VerificacoesConjunto::aguardeTitulo(const std::string& op, const std::string& m, long total, const std::string& titulo) {
    // Same as aguarde, but with a caller-chosen window title instead of kTitulo.
    if (aguarde_) aguarde_(op, m, total, titulo);
}

db::Dataset VerificacoesConjunto::abrir(const std::string& sql, const std::vector<db::Value>& params) {
    // Every query of the set rules runs on the connection of the DM held by TDM_TCE, with `params`
    // bound to the `?` markers in order.
    return db::openDataset(msg_.DM_TCE().DM().Conexao(), sql, params);
}

db::Decimal VerificacoesConjunto::soma(const std::string& sql, const std::vector<db::Value>& params) {
    db::Dataset ds = abrir(sql, params);
    ds.first();
    // A query that returns no row at all also counts as zero, the same as a null sum.
    if (ds.eof()) return db::Decimal();
    return ds.value(0).asDecimal(); // a sum over no rows counts as 0 (null reads as 0)
}

db::Decimal VerificacoesConjunto::TotalDiario(const std::string& idpessoa, const std::vector<std::string>& prefixos,
                                              bool cMenosD, const std::string& mes, const std::string& extra) {
    // `cMenosD` picks the sign of the balance: true gives credits minus debits, false gives debits
    // minus credits. Each side is summed and cast to two decimals before the subtraction.
    const std::string valor = cMenosD ? "CAST(SUM(C.CREDI) AS NUMERIC(14,2)) - CAST(SUM(C.DEBIT) AS NUMERIC(14,2))"
                                      : "CAST(SUM(C.DEBIT) AS NUMERIC(14,2)) - CAST(SUM(C.CREDI) AS NUMERIC(14,2))";
    std::string contas;
    // The entity comes first among the parameters, because T.CODAUDESP = ? precedes the account
    // markers in the text. Each prefix then adds one `STARTING WITH ?` in the same order.
    std::vector<db::Value> params{idpessoa};
    for (const auto& p : prefixos) {
        contas += (contas.empty() ? "" : " OR ") + std::string("C.BALCO STARTING WITH ?");
        params.emplace_back(p);
    }
    // The entries are restricted to the exercise year, to rows with an account, to any of the
    // prefixes, and to IE codes outside the listed set. `extra` is appended verbatim after all of
    // this, so it must begin with " AND".
    std::string sql = "SELECT " + valor +
                      " AS TOTAL FROM CONDIA_TCE C INNER JOIN TABEMPRESA T ON T.EMPRESA = C.UG "
                      "WHERE T.CODAUDESP = ? AND EXTRACT(YEAR FROM C.DATAE) = " +
                      anoSql(exercicio) + " AND C.BALCO IS NOT NULL AND (" + contas +
                      ") AND C.IE NOT IN (0, 1, 31, 32, 33, 34)";
    // An empty `mes` sums the whole year. "07" adds "EXTRACT(MONTH FROM C.DATAE) = 7".
    if (!mes.empty()) sql += " AND EXTRACT(MONTH FROM C.DATAE) = " + std::to_string(std::stoi(MesSql(mes)));
    sql += extra;
    return soma(sql, params);
}

bool VerificacoesConjunto::comparar(const db::Decimal& modulo, const db::Decimal& diario, const Comparacao& c) {
    // Ticks the progress once per comparison, which is why each rule's TOTAL equals its number of
    // comparar calls.
    aguarde("INC");
    // Both sides are compared at four decimals, so 10.5 and 10.50 are equal. When they are equal,
    // nothing is logged and the answer is false.
    if (modulo.rescaled(4) == diario.rescaled(4)) return false;
    // The message is assembled from the Comparacao pieces in a fixed order: abertura, the module
    // total, depoisDoModulo, the account text, antesDoDiario, the ledger total, a fixed ledger
    // phrase and sufixo. Both totals are shown through FormatarValor.
    msg_.Log(c.arquivo,
             c.abertura + FormatarValor(db::Value(modulo)) + c.depoisDoModulo + CR + c.conta + CR + c.antesDoDiario +
                 FormatarValor(db::Value(diario)) + " contabilizado no módulo Diário." + c.sufixo,
             1,
             " 1 - Verifique os valores informados de Débito e Crédito para " + c.contasConselho +
                 " \r do módulo Diário Razão.\r 2 - Verifique " + c.passo2);
    return true;
}

bool VerificacoesConjunto::semSequencia(const db::Dataset& ds, const std::string& arquivo, const std::string& movimento,
                                        const std::string& tabela, const std::string& idpessoa, const std::string& mes,
                                        const std::string& fonteSql, const std::vector<db::Value>& fonteParams) {
    // A missing sequence is suspected only when the generator's dataset `ds` is empty. Any row
    // means the file has records, and nothing is logged.
    if (!ds.isEmpty()) return false;
    // The plan source query must itself have rows for the month. Otherwise emptiness is expected.
    if (abrir(fonteSql, fonteParams).isEmpty()) return false; // nothing moved in the plan this month
    // `tabela` is concatenated into the text, so it must be a table name. The month, e.g. "09",
    // becomes SEQ_ORDCRO = 9.
    const std::string carimbadas = "SELECT FIRST 1 1 FROM " + tabela + " WHERE IDPESSOA = ? AND SEQ_ORDCRO = " +
                                   std::to_string(std::stoi(MesSql(mes)));
    // A row already carrying the month's sequence means the numbering ran. Only when the plan
    // moved, the file is empty and no row is numbered for the month is the single finding logged.
    if (!abrir(carimbadas, {idpessoa}).isEmpty()) return false; // numbered, only not dated in the month
    msg_.Log(arquivo, "Atualização de código sequencial para o arquivo não foi realizado.", 0,
             "Execute o procedimento de atualização de sequência de códigos.\rMÓDULO VORAL - ATU. SEQUÊNCIAS - " + movimento);
    return true;
}

// ---- Planejamento: the budget against the ledger -------------------------------------------

bool VerificacoesConjunto::FonteReceita_MSG() {
    // Each application code is shown as group-code, next to the TCE source code it is linked to.
    db::Dataset ds = abrir("SELECT DISTINCT A.vingrupo||'-'||A.VINCODIGO AS \"VINCODIGO\", A.VINCODIGO_TCE2 FROM VINCODIGO A ");
    // The TCE source register is read whole into a set of trimmed codes, so each application code
    // is checked by a lookup instead of one query per row.
    db::Dataset fontes = abrir("SELECT CODIGO FROM PR_ASSOCIAFONTES");
    std::set<std::string> codigos;
    for (fontes.first(); !fontes.eof(); fontes.next()) codigos.insert(aparar(fontes.field("CODIGO").asString()));
    aguarde("CRIAR", "Fonte de Receita.");
    aguarde("TOTAL", "", ds.recordCount());
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        // The emptiness test uses the untrimmed value, while the register lookup below uses the
        // trimmed one.
        const std::string tce2 = ds.field("VINCODIGO_TCE2").asString();
        const std::string adv = "MÓDULO VORAL - FONTES \r(CÓDIGO DE APLICAÇÃO Nº " + texto(ds, "VINCODIGO") + ")";
        // There are two distinct findings: a code with no TCE source at all, and a code whose TCE
        // source is absent from PR_ASSOCIAFONTES. Each is logged under the dataset's record
        // number.
        if (tce2.empty()) {
            msg_.Log("FonteReceita", "Existe(m) código(s) de aplicação não relacionado com a fonte do TCE.\rO arquivo não pode ser gerado...",
                     ds.recNo(), adv);
            achou = true;
        } else if (!codigos.count(aparar(tce2))) {
            // Looked up in memory rather than concatenated into SQL: the code is data.
            msg_.Log("FonteReceita",
                     "Existe(m) código(s) de aplicação com informação relacionada que não existe no cadastro de fonte do TCE.",
                     ds.recNo(), adv);
            achou = true;
        }
    }
    aguarde("DESTRUIR");
    return achou;
}

std::string VerificacoesConjunto::ProgramacaoFinanceira_MSG271(const std::string& ano) {
    // CdsLeiAto is shared through TDM_TCE. Its index fields are saved here and restored after the
    // search, so that other users of the dataset keep their order.
    db::Dataset& atos = msg_.DM_TCE().CdsLeiAto();
    const std::string indice = atos.indexFields();
    std::string codigo;
    // The search is for the year's law with scope 7, from table CAD_LEISDIVERSAS, and not marked
    // as excluded. The first match supplies CODIGO.
    if (atos.locate("ANOINICIAL;ESCOPO_COD;TB;EXCLUIDO_SIMAM", {ano, 7, "CAD_LEISDIVERSAS", "N"}))
        codigo = atos.field("CODIGO").asString();
    atos.setIndexFields(indice);
    // An empty answer always comes with the ERRO 271 finding, so callers can test the returned
    // code for emptiness instead of reading the log.
    if (codigo.empty())
        msg_.Log("ProgramacaoFinanceira", "ERRO 271: Não foi criado a lei diversa de Instrumento de Programação Financeira.", 0,
                 "MÓDULO PPA - CADASTRO DE LEIS DIVERSAS - CRIAR A LEI DIVERSA UTILIZANDO O ESCOPO = \"Instrumento de "
                 "Programação Financeira\"");
    return codigo;
}

namespace {

// Step text shared by rules 5144, 5149 and 5150, which all point at the initial revenue forecast
// of the Contas module.
const char* kPasso5144 = "os valores da Previsão Inicial de Receita informado nas fichas do Módulo Contas. ";

// Revenue allocations of the entity (not extra-budgetary), by the first character of the
// revenue's origin code.
std::string receitasDaEntidade(const std::string& coluna, const std::string& condicaoOrigem) {
    // `condicaoOrigem` finishes the test on the first character of CODRE_ORIGEM. For example, "<>
    // '9'" selects gross revenue and "= '9'" selects deductions. The text has a single marker, for
    // the entity's CODAUDESP.
    return "SELECT COALESCE(SUM(" + coluna +
           "), 0) AS TOTAL FROM RECDIS R INNER JOIN RECTAB B ON B.CODRE = R.CODRE INNER JOIN TABEMPRESA T ON T.EMPRESA = "
           "R.EMPRESA WHERE T.CODAUDESP = ? AND R.EXTRA = 'N' AND SUBSTRING(B.CODRE_ORIGEM FROM 1 FOR 1) " +
           condicaoOrigem;
}

} // namespace

bool VerificacoesConjunto::ConsolidacaoLOA_MSG(const std::string& idpessoa) {
    aguarde("CRIAR", "Consolidação LOA.");
    aguarde("TOTAL", "", 1);
    // The module side sums TOTOR over RECORC for the entity. This is the only revenue query here
    // without the R.EXTRA = 'N' filter.
    const db::Decimal modulo = soma("SELECT COALESCE(SUM(R.TOTOR), 0) AS TOTAL FROM RECORC R INNER JOIN RECTAB B ON B.CODRE = "
                                    "R.CODRE INNER JOIN TABEMPRESA T ON T.EMPRESA = R.EMPRESA WHERE T.CODAUDESP = ?",
                                    {idpessoa});
    // Compares against January only: debits minus credits on accounts starting with 5211.
    const bool a =
        comparar(modulo, TotalDiario(idpessoa, "5211", false, "01"),
                 {"ConsolidacaoLOA", "REGRA 5144: A soma informada a Título da Previsão Inicial de Receita Orçamentária \r com o valor ",
                  " do total de (Débitos - Créditos) da conta 5.2.1.1 (PREVISÃO INICIAL DA RECEITA) ",
                  "a conta iniciada com 5.2.1.1", kPasso5144});
    aguarde("DESTRUIR");
    return a;
}

bool VerificacoesConjunto::PrevisaoInicialReceita_MSG(const std::string& idpessoa) {
    aguarde("CRIAR", "Previsão Inicial de Receita.");
    aguarde("TOTAL", "", 2);
    // Compares gross revenue, whose origin does not start with 9, against debits minus credits of
    // 52111 in January. Two comparisons here match the TOTAL of 2.
    bool achou = comparar(soma(receitasDaEntidade("R.TOTOR", "<> '9'"), {idpessoa}), TotalDiario(idpessoa, "52111", false, "01"),
                          {"PrevisaoInicialReceita", "REGRA 5149: A soma da Previsão Inicial de Receita Bruta \r com o valor ",
                           " do total de (Débitos - Créditos) da conta 5.2.1.1.1 (PREVISÃO INICIAL DA RECEITA BRUTA) ",
                           "a conta iniciada com 5.2.1.1.1", kPasso5144});
    // Deductions are kept with a negative forecast: their opposite is the credit balance.
    achou |= comparar(soma(receitasDaEntidade("R.TOTOR", "= '9'"), {idpessoa}).negated(),
                      TotalDiario(idpessoa, "52112", true, "01"),
                      {"PrevisaoInicialReceita", "REGRA 5150: A soma da Dedução de Previsão Inicial de Receita Bruta \r com o valor ",
                       " do total de (Créditos - Débitos) da conta 5.2.1.1.2 (PREVISÃO INICIAL DA RECEITA - DEDUÇÕES) ",
                       "a conta iniciada com 5.2.1.1.2", kPasso5144});
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::PrevisaoAtualizadaReceita_MSG(const std::string& idpessoa) {
    aguarde("CRIAR", "Previsão Atualizada de Receita.");
    aguarde("TOTAL", "", 2);
    // The forecast changes of the exercise year for the entity's budget revenues, skipping zero
    // entries. The origin condition splits them the same way as receitasDaEntidade.
    const auto alteracoes = [&](const std::string& origem) {
        return soma("SELECT COALESCE(SUM(A.VALOR), 0) AS TOTAL FROM RECALP A INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
                    "INNER JOIN RECTAB B ON B.CODRE = R.CODRE INNER JOIN TABEMPRESA T ON T.EMPRESA = R.EMPRESA "
                    "WHERE EXTRACT(YEAR FROM A.DTLAN) = " +
                        anoSql(exercicio) +
                        " AND A.VALOR <> 0 AND T.CODAUDESP = ? AND R.EXTRA = 'N' AND SUBSTRING(B.CODRE_ORIGEM FROM 1 FOR 1) " +
                        origem,
                    {idpessoa});
    };
    const char* passo = "os valores da Alteração de Previsão de Receita no Módulo Contas. ";
    // An empty month compares the whole year's ledger on 5212101 against every change of non-9
    // revenues.
    bool achou = comparar(alteracoes("<> '9'"), TotalDiario(idpessoa, "5212101", false, ""),
                          {"PrevisaoAtualizadaReceita",
                           "REGRA 5152: O total acumulado da Reestimativa de Receita (Alteração de Previsão de Receita do "
                           "KOVA), \r para receitas iniciadas diferente de 9, com o valor ",
                           " do total de (Débitos - Créditos) da conta 5.2.1.2.1.01 (REESTIMATIVA DA RECEITA) ",
                           "a conta iniciada com 5.2.1.2.1.01", passo});
    // The inflation correction of deductions counts by its size.
    achou |= comparar(alteracoes("= '9'").abs(), TotalDiario(idpessoa, "5212102", false, ""),
                      {"PrevisaoInicialReceita",
                       "REGRA 5153: O total acumulado da Correção Inflacionária de Reestimativa de Receita \r (Alteração de "
                       "Previsão de Receita do KOVA), \r para receitas iniciadas com 9, com o valor ",
                       " do total de (Débitos - Créditos) da conta 5.2.1.2.1.02 (CORREÇÃO INFLACIONÁRIA DA RECEITA) ",
                       "a conta iniciada com 5.2.1.2.1.02", passo});
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::PrevisaoInicialDespesa_MSG(const std::string& idpessoa) {
    aguarde("CRIAR", "Previsão Inicial de Despesa.");
    aguarde("TOTAL", "", 1);
    // Only budget allocations with a non-zero initial appropriation count. They are compared with
    // the whole year's 5221101 balance.
    const db::Decimal modulo = soma("SELECT COALESCE(SUM(D.DOTAC), 0) AS TOTAL FROM DESDIS D INNER JOIN TABEMPRESA T ON "
                                    "T.EMPRESA = D.EMPRESA WHERE T.CODAUDESP = ? AND D.EXTRA = 'N' AND D.DOTAC <> 0",
                                    {idpessoa});
    const bool a = comparar(modulo, TotalDiario(idpessoa, "5221101", false, ""),
                            {"PrevisaoInicialReceita", "REGRA 5154: A soma da Previsão Inicial de Despesa \r com o valor ",
                             " do total de (Débitos - Créditos) da conta 5.2.2.1.1.01 (CRÉDITO INICIAL - ORIGINÁRIO DO ORÇAMENTO) ",
                             "a conta iniciada com 5.2.2.1.1.01",
                             "os valores da Previsão Inicial de Despesa informado nas fichas do Módulo Contas. "});
    aguarde("DESTRUIR");
    return a;
}

bool VerificacoesConjunto::AlteracaoOrcamentaria_MSG(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    aguarde("CRIAR", "Alteração Orçamentária.");
    aguarde("TOTAL", "", 3);
    // The month is normalised once, so "05" enters both the module queries and TotalDiario as
    // month 5. `ano` is checked separately by anoSql and need not equal `exercicio`.
    const std::string m = std::to_string(std::stoi(MesSql(mes)));
    // Sums only positive additional credits whose decree was posted in the month and year.
    // `condicao` narrows them further by the allocation's kind.
    const auto adicionais = [&](const std::string& condicao) {
        return soma("SELECT COALESCE(SUM(A.VALOR), 0) AS TOTAL FROM DESALD A INNER JOIN DESDIS D ON D.FICHA = A.FICHA "
                    "INNER JOIN CADDECRETO C ON C.DECRETO = A.DECRETO INNER JOIN TABPROJATIV P ON P.PROJATIV = D.PROJATIV "
                    "INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA WHERE T.CODAUDESP = ? AND A.VALOR > 0 "
                    "AND EXTRACT(MONTH FROM C.DTLAN) = " +
                        m + " AND EXTRACT(YEAR FROM C.DTLAN) = " + anoSql(ano) + condicao,
                    {idpessoa});
    };
    const char* passo = "os valores de Suplementação no Módulo Contas. ";
    // The suffix shows the month exactly as the caller gave it, e.g. "05", not the normalised
    // number.
    const std::string sufixo = CR + " Mês: " + mes;
    // The first comparison takes every positive credit of the month, whatever its kind, against
    // 5221201.
    bool achou = comparar(adicionais(""), TotalDiario(idpessoa, "5221201", false, mes),
                          {"AlteracaoOrcamentaria", "REGRA 5160: O total acumulado dos Créditos Adicionais \r com o valor ",
                           " do total de (Débitos - Créditos) da conta 5.2.2.1.2.01 (CRÉDITO ADICIONAL SUPLEMENTAR) ",
                           "a conta iniciada com 5.2.2.1.2.01", passo, " é diferente ", " com o valor ", sufixo});
    // Special credits are those on allocations with no initial appropriation and CREDITO 'ES'. The
    // next comparison uses 'EX' for extraordinary credits against 5221203.
    achou |= comparar(adicionais(" AND D.DOTAC = 0 AND D.CREDITO = 'ES'"), TotalDiario(idpessoa, "5221202", false, mes),
                      {"AlteracaoOrcamentaria", "REGRA 5161: O total acumulado dos Créditos Adicionais Especiais\r com o valor ",
                       " do total de (Débitos - Créditos) da conta 5.2.2.1.2.02 (CRÉDITO ADICIONAL ESPECIAL) ",
                       "a conta iniciada com 5.2.2.1.2.02", passo, " é diferente ", " com o valor ", sufixo});
    achou |= comparar(adicionais(" AND D.DOTAC = 0 AND D.CREDITO = 'EX'"), TotalDiario(idpessoa, "5221203", false, mes),
                      {"AlteracaoOrcamentaria",
                       "REGRA 5162: O total acumulado dos Créditos Adicionais ExtraOrdinários\r com o valor ",
                       " do total de (Débitos - Créditos) da conta 5.2.2.1.2.03 (CRÉDITO ADICIONAL EXTRAORDINÁRIO) ",
                       "a conta iniciada com 5.2.2.1.2.03", passo, " é diferente ", " com o valor ", sufixo});
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::ProgramacaoFinanceira_MSG(const std::string& idpessoa, const std::string& mes) {
    aguarde("CRIAR", "Programação Financeira.");
    aguarde("TOTAL", "", 2);
    // The twelve monthly columns, each null read as zero, give a row's yearly schedule.
    const std::string doze =
        "COALESCE(P.VJANEIRO,0) + COALESCE(P.VFEVEREIRO,0) + COALESCE(P.VMARCO,0) + COALESCE(P.VABRIL,0) + "
        "COALESCE(P.VMAIO,0) + COALESCE(P.VJUNHO,0) + COALESCE(P.VJULHO,0) + COALESCE(P.VAGOSTO,0) + "
        "COALESCE(P.VSETEMBRO,0) + COALESCE(P.VOUTUBRO,0) + COALESCE(P.VNOVEMBRO,0) + COALESCE(P.vdezembro,0)";
    // The schedule rows of the entity's revenue codes. The allocations are an existence test:
    // a code split into several allocations must not count its schedule more than once.
    const db::Decimal receita = soma("SELECT COALESCE(SUM(" + doze +
                                         "), 0) AS TOTAL FROM PREREC P INNER JOIN TABEMPRESA T ON T.EMPRESA = P.EMPRESA "
                                         "WHERE T.CODAUDESP = ? AND EXISTS (SELECT 1 FROM RECDIS R WHERE R.CODRE = P.CODRE "
                                         "AND R.EMPRESA = P.EMPRESA)",
                                     {idpessoa});
    // The schedules are booked once for the whole year (in January): the ledger side is what the
    // year has accumulated up to the month checked, or every month but January would differ.
    const std::string ateMes = " AND EXTRACT(MONTH FROM C.DATAE) <= " + std::to_string(std::stoi(MesSql(mes)));
    // An empty month plus `ateMes` makes TotalDiario sum January up to the month checked. For
    // example, "04" gives months 1 to 4 of 7221101.
    bool achou = comparar(receita, TotalDiario(idpessoa, "7221101", false, "", ateMes),
                          {"ProgramacaoFinanceira",
                           "REGRA 5163: O total acumulado do Cronograma de Previsão de Arregadação do Módulo Orçamento \r com o "
                           "valor ",
                           " da conta 7.2.2.1.1.01 (COTAS DECORRENTE DO ORÇAMENTO - INICIAL) ", "a conta iniciada com 7.2.2.1.1.01",
                           "os valores apresentados no formulário de Previsão de Arrecadação no Módulo Orçamento. ",
                           " é diferente do total de (Débitos - Créditos) "});
    // Unlike the revenue side, the disbursement schedule has no allocation test: every CRODES row
    // of the entity counts.
    const db::Decimal despesa = soma("SELECT COALESCE(SUM(" + doze +
                                         "), 0) AS TOTAL FROM CRODES P INNER JOIN TABEMPRESA T ON T.EMPRESA = P.EMPRESA "
                                         "WHERE T.CODAUDESP = ?",
                                     {idpessoa});
    achou |= comparar(despesa, TotalDiario(idpessoa, "7231101", false, "", ateMes),
                      {"ProgramacaoFinanceira",
                       "REGRA 5166: O total acumulado do Cronograma de Desembolso do Módulo Orçamento \r com o valor ",
                       " da conta 7.2.3.1.1.01 (CRONOGRAMA DE DESEMBOLSO PREVISÃO INICIAL DA FIXAÇÃO DA DESPESA) ",
                       "a conta iniciada com 7.2.3.1.1.01",
                       "os valores apresentados no formulário de Cronograma de Desembolso do Módulo Orçamento. ",
                       " é diferente do total de (Débitos - Créditos) "});
    aguarde("DESTRUIR");
    return achou;
}

bool VerificacoesConjunto::LeiCreditoAdicionalSemLei_INCONS(const std::string& mes) {
    // The budget law of the year is the one decree law that needs no act of its own; read
    // apart, so that a second budget-parameter row is a finding rather than a failed query.
    db::Dataset param = abrir("SELECT LEI FROM PARAMORC");
    // More than one parameter row logs one finding and returns at once, so the decree query never
    // runs.
    if (param.recordCount() > 1) {
        msg_.Log("LeiCreditoAdicional", "A tabela de parâmetros do orçamento (PARAMORC) possui mais de um registro.", 0,
                 " MÓDULO CONTAS - PARÂMETROS DO ORÇAMENTO: mantenha um único registro com a Lei do Orçamento.");
        return true;
    }
    param.first();
    // With no parameter row, the bound budget law is null.
    const db::Value leiOrcamento = param.eof() ? db::Value() : param.field("LEI");
    // Selects the month's decrees in the exercise year, other than those under the budget law,
    // that no non-excluded PR_LEIATO row of table CADDECRETO and type 1 points to. They are
    // ordered by decree so the findings come in that order.
    const std::string sql =
        "SELECT D.DECRETO, D.DECRETONUM, D.LEI FROM CADDECRETO D WHERE D.LEI <> ? "
        "AND EXTRACT(MONTH FROM D.DTLAN) = " +
        std::to_string(std::stoi(MesSql(mes))) + " AND EXTRACT(YEAR FROM D.DTLAN) = " + anoSql(exercicio) +
        " AND NOT EXISTS (SELECT 1 FROM PR_LEIATO L WHERE L.KOVA_CODIGO = D.DECRETO AND L.TB = 'CADDECRETO' "
        "AND L.TIPO_COD = 1 AND COALESCE(L.EXCLUIDO_SIMAM, 'N') = 'N') ORDER BY D.DECRETO";
    db::Dataset ds = abrir(sql, {leiOrcamento});
    bool achou = false;
    // Each such decree is one finding, logged under its record number. This rule reports no
    // progress.
    for (ds.first(); !ds.eof(); ds.next()) {
        msg_.Log("LeiCreditoAdicional",
                 "A Lei Nº " + aparar(texto(ds, "LEI")) + " do Decreto Nº " + aparar(texto(ds, "DECRETONUM")) +
                     " não existe no Cadastro de Leis e Atos.",
                 ds.recNo(), " MÓDULO VORAL - CADASTRO DE LEIS E ATOS (DECRETO Nº " + texto(ds, "DECRETO") + ")");
        achou = true;
    }
    return achou;
}

// ---- Planning annex files -----------------------------------------------------------------

bool VerificacoesConjunto::anexoLdo(const std::string& nomeArquivo, const std::string& arquivoLog, db::Dataset& ds,
                                    bool& ilegivel) {
    // There are three outcomes: loaded with a COD column (true), absent (false with `ilegivel`
    // false), or unreadable (false with `ilegivel` true after one finding).
    ilegivel = false;
    // The annex name is appended directly to the configured "D" path.
    const std::string caminho = shell::CaminhoDB(msg_.DM_TCE().DM().Config(), "D") + nomeArquivo;
    if (!std::filesystem::exists(caminho)) return false;
    std::string problema;
    // A load failure becomes a finding carrying the exception text, instead of ending the check.
    try {
        db::loadDataPacket(ds, caminho);
        if (!ds.hasField("COD")) problema = "não possui a coluna COD";
    } catch (const std::exception& e) {
        problema = std::string("não pôde ser lido (") + e.what() + ")";
    }
    if (problema.empty()) return true;
    msg_.Log(arquivoLog, "O arquivo " + nomeArquivo + " dos anexos da LDO " + problema + ".", 0,
             "MÓDULO PPA - DIGIT. ANEXOS DA LDO: grave novamente os anexos para recriar o arquivo " + nomeArquivo + ".");
    ilegivel = true;
    return false;
}

bool VerificacoesConjunto::MetasAnuaisLDO_MSG() {
    db::Dataset ds;
    bool ilegivel = false;
    // Only the first row is read. A file with that row's COD blank counts the same as a missing
    // file.
    if (anexoLdo("LDOMETAS.XML", "MetasAnuaisLDO", ds, ilegivel)) {
        ds.first();
        if (!ds.eof() && !aparar(ds.field("COD").asString()).empty()) return false;
    }
    // An unreadable file was already logged by anexoLdo, so the "not informed" finding is not
    // added on top.
    if (ilegivel) return true;
    msg_.Log("MetasAnuaisLDO", "REGRA 5136: Não foi informado as Metas Anuais da LDO.", 0,
             "MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA METAS FISCAIS");
    return true;
}

bool VerificacoesConjunto::ExpansaoDespesaContinuada_MSG() {
    db::Dataset ds;
    bool ilegivel = false;
    // Same test as the annual targets, on the margin annex.
    if (anexoLdo("LDOMARGEM.XML", "ExpansaoDespesaContinuada", ds, ilegivel)) {
        ds.first();
        if (!ds.eof() && !aparar(ds.field("COD").asString()).empty()) return false;
    }
    // An unreadable margin file returns true with only anexoLdo's finding.
    if (ilegivel) return true;
    msg_.Log("ExpansaoDespesaContinuada",
             "REGRA 5143: Não foi declarada nenhuma Margem de Expansão das \rDespesas Obrigatórias de Caráter Continuado.", 0,
             "MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA MARGEM");
    return true;
}

bool VerificacoesConjunto::RenunciaReceitaLDO_MSG() {
    db::Dataset ds;
    bool ilegivel = false;
    // There are no per-type findings without a readable file: a missing file is one finding, and
    // an unreadable one keeps only anexoLdo's finding.
    if (!anexoLdo("LDORENUNCIA.XML", "RenunciaReceitaLDO", ds, ilegivel)) {
        if (ilegivel) return true;
        // Without the file there is nothing to compare per type: one finding.
        msg_.Log("RenunciaReceitaLDO", "Não foi informado as Renúncias de Receitas da LDO.", 0,
                 "MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA RENÚNCIA RECEITA.");
        return true;
    }
    // Codes are trimmed before the lookup, so " 3" counts as type 3.
    std::set<std::string> tipos;
    for (ds.first(); !ds.eof(); ds.next()) tipos.insert(aparar(ds.field("COD").asString()));
    struct Tipo {
        const char* cod;
        const char* regra;
        const char* descricao;
    };
    // Six types are required: 1 to 5 and 7. An empty file therefore yields six findings, one per
    // rule 5137 to 5142.
    const Tipo lista[] = {{"1", "REGRA 5137: ", "\"IPTU\""},  {"2", "REGRA 5138: ", "\"ITBI\""},
                          {"3", "REGRA 5139: ", "\"ISS\""},   {"4", "REGRA 5140: ", "\"CONTRIBUIÇÃO DE MELHORIA\""},
                          {"5", "REGRA 5141: ", "\"TAXAS\""}, {"7", "REGRA 5142: ", "\"COSIP\""}};
    bool achou = false;
    for (const auto& t : lista) {
        if (tipos.count(t.cod)) continue;
        msg_.Log("RenunciaReceitaLDO",
                 std::string(t.regra) + "Não foi informado as Renúncias de Receitas da LDO " + CR + "Tipo = " + t.cod +
                     " Descrição " + t.descricao,
                 0, "MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA RENÚNCIA RECEITA");
        achou = true;
    }
    return achou;
}

// ---- Cadastrais ----------------------------------------------------------------------------

bool VerificacoesConjunto::LeiAto_MSG(const std::string& ano) {
    // The shared dataset is re-indexed on scope and exclusion flag so findKey can search {scope,
    // "N"}. The original index fields are restored before returning.
    db::Dataset& atos = msg_.DM_TCE().CdsLeiAto();
    const std::string indice = atos.indexFields();
    atos.setIndexFields("ESCOPO_COD;EXCLUIDO_SIMAM");
    bool achou = false;
    // Each required scope with no non-excluded act is one finding, under the dataset's current
    // record number.
    const auto falta = [&](int escopo, const std::string& texto) {
        if (atos.findKey({escopo, "N"})) return;
        msg_.Log("LeiAto", texto, atos.recNo(), " MÓDULO VORAL/PPA - CADASTRO DE LEIS DIVERSAS.");
        achou = true;
    };
    // Scope 59 is required only when the year is "2013". Scopes 7 and 16 are required every year.
    if (ano == "2013")
        falta(59, "REGRAS 5389 e 5390: Ato de FIXAÇÃO/REFIXAÇÃO DOS SUBSÍDIOS DOS AGENTES POLÍTICOS não foi cadastrado.");
    falta(7, "REGRA 5113: O Ato que tratou da Programação Financeira e do Cronograma de Desembolso não foi cadastrada.");
    falta(16, "REGRA 5114: Ato do escopo \"Comissão de Recebimento de Bens\" não foi cadastrado.");
    atos.setIndexFields(indice);
    return achou;
}

bool VerificacoesConjunto::CadastroSecretario_MSG() {
    // The first branch lists allocation units whose CODLO has no authoriser. The second lists
    // units of PPA actions that exist in TABUNIDADE and have no allocation at all, keyed by
    // POWER||ORGAO||UNIDADE. Both skip power '99', and the second branch cannot repeat a unit the
    // first lists.
    db::Dataset ds = abrir(
        "SELECT DISTINCT A.poder, A.orgao, A.unidade FROM desdis A WHERE A.codlo NOT IN (SELECT Z.codlo FROM tabautorizador Z "
        "WHERE Z.codlo = A.codlo) AND A.poder <> '99'  UNION ALL  SELECT DISTINCT B.poder, B.ORGAO, B.UNIDADE FROM PPA_ACOES B "
        "INNER JOIN tabempresa A ON A.empresa = B.empresa INNER JOIN tabunidade C ON C.poder = B.poder AND C.orgao = B.orgao "
        "AND C.UNIDADE = B.UNIDADE WHERE  B.PODER <> '99' AND NOT EXISTS (SELECT Z.CODLO FROM DESDIS Z WHERE Z.PODER = "
        "B.PODER AND Z.ORGAO = B.ORGAO AND Z.unidade = B.UNIDADE) AND B.poder||B.ORGAO||B.UNIDADE NOT IN (SELECT Z.codlo "
        "FROM tabautorizador Z WHERE Z.codlo = B.poder||B.ORGAO||B.UNIDADE) ");
    aguarde("CRIAR", "Previsão Inicial de Receita.");
    aguarde("TOTAL", "", ds.recordCount());
    bool achou = false;
    for (ds.first(); !ds.eof(); ds.next()) {
        aguarde("INC");
        // Each unit returned is one finding naming its power, organ and unit.
        msg_.Log("CadastroSecretario",
                 "REGRA 5117: O Poder: " + texto(ds, "PODER") + " Órgão: " + texto(ds, "ORGAO") + " Unidade: " +
                     texto(ds, "UNIDADE") + " não possui Autorizador de Despesa informado.",
                 ds.recNo(), " MÓDULO CONTAS - CADASTRO DE AUTORIZADOR DE DESPESA POR UNIDADE.");
        achou = true;
    }
    aguarde("DESTRUIR");
    return achou;
}

} // namespace voral::validation
