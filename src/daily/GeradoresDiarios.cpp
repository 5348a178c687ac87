/*
 * Builds the daily remittance's catalogue of modules and files, finds a file by its layout name,
 * and assembles the generator descriptions for one period. Most daily generators are copies of the
 * monthly description whose query text is rewritten by exact substitution, so the month filter
 * becomes a BETWEEN on the period's two dates, which are then bound. LeiAto, NumeroLicitacao and
 * Licitacao are written whole instead. Every lambda captures the shared period pointer, so the
 * dates are read when each query runs and the period lives as long as any copy of a generator. A
 * rewrite throws std::logic_error when the monthly text no longer holds its piece exactly once.
 */
#include "daily/GeradoresDiarios.h"

#include "generation/modules/Comum.h"
#include "shell/FragmentosSql.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace voral::daily {

using namespace generation;
using namespace generation::modulos;

// Built once, on the first call, and returned by reference, so the pointers that arquivoDiario
// hands out stay valid for the rest of the program.
const std::vector<ModuloDiario>& modulosDiarios() {
    static const std::vector<ModuloDiario> m = {
        {"CkTabCad",
         "TABELAS CADASTRAIS",
         "Tabelas Cadastrais",
         "CAD",
         {{"CkPessoaAM", "Cadastro das pessoas não jurisdicionadsa pelo TCE", "PessoaAM"},
          {"CkLeiAto", "Leis e atos vinculados com os respectivos escopos", "LeiAto"},
          {"CkInexDocPessoa", "Cadastros de estrangeiros e contribuintes sem documentos da pessoa",
           "InexistenciaDocumentoPessoa"}}},
        {"CkPlanOrc",
         "MÓDULO PLANEJAMENTO E ORÇAMENTO",
         "Módulo Planejamento",
         "PLA",
         {{"CkFonteReceita", "Fontes de Recursos da Entidade", "FonteReceita"},
          {"CkConsLOA", "Consolidação da receita orçamentária anual - LOA", "ConsolidacaoLOA"},
          {"CkOrgao", "Órgãos", "Orgao"},
          {"CkUnidade", "Unidades", "Unidade"},
          {"CkProgramaLOA", "Programas da lei orçamentária anual - LOA", "ProgramaLOA"},
          {"CkProjAtividade", "Projetos, atividades e operações especiais", "ProjetoAtividade"},
          {"CkPlanDespOrc", "Plano de contas da despesa orçamentária das entidades", "PlanoDespOrcamentaria"},
          {"CkPrevInicialDesp", "Previsão inicial da despesa orçamentária", "PrevisaoInicialDespesa"},
          {"CkAtualPrevDesp", "Atualização monetária da previsão inicial da despesa orçamentária",
           "AtualizacaoPrevisaoDespesa"},
          {"CkLeiCreditoAd",
           "Leis e atos específicos autorizatórios para abertura de créditos adicionais, exceto LOA  e LDO",
           "LeiCreditoAdicional"},
          {"CkAtoAltOrc", "Atos de alterações orçamentárias", "AtoAlteracaoOrcamentaria"},
          {"CkAltOrc", "Alterações orçamentárias", "AlteracaoOrcamentaria"},
          {"CkAutCrAd", "Autorização para abertura de créditos adicionais na lei orçamentária e LDO",
           "AutorizacaoCreditoAdicional"},
          {"CkExclusaoCrAD",
           "Autorização para abertura de créditos adicionais aut. na lei orçamentária e LDO - excluídos dos limites",
           "ExclusaoCreditoAdicional"}}},
        {"CkContabil",
         "MÓDULO CONTÁBIL",
         "Módulo Contábil",
         "CON",
         {{"CkEmpenho", "Empenhos", "Empenho"}, {"CkDetEmp", "Detalhes empenhos emitidos no exercício", "DetalheEmpenho"}}},
        {"CkLicitacoes",
         "MÓDULO LICITAÇÕES",
         "Módulo Licitação",
         "LIC",
         {{"CkNumLicit", "Cadastro de números de licitações", "NumeroLicitacao"},
          {"CkLicitacao", "Cadastros dos editais de licitações", "Licitacao"},
          {"CkDescarteLicitacao", "Cadastros de números de licitações descartados", "DescarteLicitacao"}}},
    };
    return m;
}

// Case-insensitive search across every module, in list order; the first match wins and nullptr
// comes back when no layout has that name, e.g. "leiato" finds the LeiAto entry.
const ArquivoDiario* arquivoDiario(const std::string& nome) {
    const auto igual = [&](const std::string& a) {
        // Comparing sizes first keeps std::equal from reading past the end of nome.
        return a.size() == nome.size() && std::equal(a.begin(), a.end(), nome.begin(), [](char x, char y) {
                   // The cast to unsigned char keeps bytes above 127 (accented letters) valid for
                   // std::tolower; only single bytes are folded, so multibyte text must match byte
                   // for byte.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& m : modulosDiarios())
        for (const auto& a : m.arquivos)
            if (igual(a.arquivo)) return &a;
    return nullptr;
}

namespace {

using Periodo = std::shared_ptr<const PeriodoDiario>;

// Replaces the one place of the monthly query that the daily file changes. The monthly text is
// the contract: when it no longer holds the piece, the daily file must be looked at again, so
// this fails loudly instead of sending the month's rows.
void trocar(std::string& sql, const std::string& de, const std::string& para, const std::string& arquivo) {
    const auto pos = sql.find(de);
    // The second find, starting one past the first hit, rejects a piece that occurs twice,
    // overlapping copies included, so a rewrite never lands in the wrong one of two places.
    if (pos == std::string::npos || sql.find(de, pos + 1) != std::string::npos)
        throw std::logic_error("A consulta mensal de " + arquivo + " mudou; o arquivo diário não encontra o trecho \"" + de +
                               "\".");
    sql.replace(pos, de.size(), para);
}

// The monthly description of a file, renamed for the daily progress.
Gerador mensal(const std::string& arquivo) {
    // at() throws std::out_of_range for a name that has no monthly description; the copy drops the
    // monthly condition (gerarSe) and numbering so neither carries over to the daily file.
    Gerador g = geradores().at(arquivo);
    g.titulo = "Aguarde: Gerando arquivo " + arquivo + ".txt";
    g.gerarSe = {};
    g.numeracao.reset();
    return g;
}

// A monthly file whose query changes only by the pieces `trocas` makes, with the period's two
// dates bound to the "?" they write (in the query's order).
using Trocas = std::function<void(std::string&, const ParametrosGeracao&)>;
// The monthly query is captured by value and run each time, then rewritten, so changes in the
// monthly text reach the daily file or make trocar throw.
Gerador comPeriodo(const std::string& arquivo, const Periodo& d, Trocas trocas) {
    Gerador g = mensal(arquivo);
    g.consulta = [arquivo, d, trocas = std::move(trocas), doMes = g.consulta](const ParametrosGeracao& p) {
        Consulta q = doMes(p);
        // The rewritten query binds only the period's dates, so any bound parameter of the monthly
        // query would be lost; refusing it here keeps the binding in step with the text.
        if (!q.params.empty())
            throw std::logic_error("A consulta mensal de " + arquivo + " passou a ter parâmetros; revise o arquivo diário.");
        trocas(q.sql, p);
        // Dates are bound only when a rewrite wrote the pair; files that change joins or casts
        // alone (ProjetoAtividade, PrevisaoInicialDespesa) run with no parameters.
        if (q.sql.find(" BETWEEN ? AND ?") != std::string::npos) q.params = {d->ini, d->fim};
        return q;
    };
    return g;
}

// The month of the monthly query, on the column `coluna`, becomes the period.
std::string mesDe(const std::string& coluna, const ParametrosGeracao& p) {
    // Rebuilds the monthly filter text character for character, so it must match the way the
    // monthly query writes the month.
    return "EXTRACT(MONTH FROM " + coluna + ") = " + p.MES1();
}
// Ends in " BETWEEN ? AND ?", the text comPeriodo looks for before binding the two dates.
std::string periodoDe(const std::string& coluna) { return coluna + " BETWEEN ? AND ?"; }

// Only allocations whose source exists in the sources register.
const char* const kFonteExiste = " INNER JOIN VINCODIGO VF ON VF.VINGRUPO = C.VINGRUPO AND VF.VINCODIGO = C.VINCODIGO ";

// ---- Cadastros ----

// Act types whose number goes to the last number field.
bool tipo304(const Registro& r) {
    // A null TIPO counts as not 304; the value is trimmed before comparing.
    const db::Value& t = r["TIPO"];
    return !t.isNull() && aparar(t.asString()) == "304";
}

Gerador LeiAtoDiario(const Periodo& d) {
    Gerador g;
    g.arquivo = "LeiAto";
    g.titulo = "Aguarde: Gerando arquivo LeiAto.txt";
    // Every act not yet sent, whatever its date.
    g.consulta = [](const ParametrosGeracao&) {
        // No placeholder in this text, so nothing is bound and the period never narrows the acts.
        return std::string(
            " SELECT DISTINCT CAST(A.CODIGO AS INTEGER) AS \"COD\", CAST(A.KOVA_LEIATO AS VARCHAR(7)) AS \"LEI\",    "
            "A.TIPO_COD AS \"TIPO\", A.ESCOPO_COD AS \"ESCOPO\",    A.ANOLEI AS \"ANO_LEI\", CAST(A.DTLEI as date) AS "
            "\"DTLEI\",    A.ANOINICIAL AS \"ANO_APLIC\"  FROM PR_LEIATO A WHERE COALESCE(A.EXCLUIDO_SIMAM,'N') = 'N' AND "
            "COALESCE(A.ENVIADO_TCE,'N') <> 'S' ");
    };
    // Yields a null value for type 304 rows, leaving that field empty, and the named column
    // otherwise.
    const auto seNao304 = [](const char* col) {
        return [col = std::string(col)](const ParametrosGeracao&, const Registro& r) {
            return tipo304(r) ? db::Value() : r[col];
        };
    };
    g.campos = {
        entidade(),
        coluna("COD", S, 7),
        Campo{"", S, 7, [d](const ParametrosGeracao&, const Registro&) { return db::Value(d->IDPESSOA_EXECUTORA); }},
        coluna("TIPO", S, 3),
        coluna("ESCOPO", S, 4),
        Campo{"LEI", S, 7, seNao304("LEI")},
        Campo{"ANO_LEI", Livre, 0,
              [](const ParametrosGeracao&, const Registro& r) {
                  // Free-width field whose text is built here: empty for type 304, otherwise the
                  // year passed through shell::Ret with N and 4.
                  return db::Value(tipo304(r) ? std::string() : shell::Ret(N, r["ANO_LEI"], 4));
              }},
        Campo{"DTLEI", DTRACO, 10, seNao304("DTLEI")},
        Campo{"LEI", S, 7, [](const ParametrosGeracao&, const Registro& r) { return tipo304(r) ? r["LEI"] : db::Value(); }},
        coluna("ANO_APLIC", N, 4),
    };
    // Each record goes through LeiAto_MSG with the entity type, MEXER and today's date.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        return c.aplicar([&](RegrasTMSG& v, const LinhaRegra& l) {
            return v.LeiAto_MSG(l, c.p.TIPO_IDPESSOA, c.p.MEXER, db::Date::today());
        }, r);
    };
    // An act goes out once, in the daily or the monthly package, whichever runs first.
    g.marca = MarcaEnviado{"PR_LEIATO", "CODIGO", "COD"};
    return g;
}

// ---- Planejamento ----

Gerador ConsolidacaoLOADiario() {
    Gerador g = mensal("ConsolidacaoLOA");
    // Field 3 is the consolidated entity of each row.
    g.campos.at(2) = coluna("CODAUDESP", S, 7);
    return g;
}

Gerador ProjetoAtividadeDiario(const Periodo& d) {
    // Only the entity's own projects and activities (the monthly file sends every entity's).
    return comPeriodo("ProjetoAtividade", d, [](std::string& sql, const ParametrosGeracao& p) {
        // The entity code is quoted straight into the SQL text, not bound, which keeps the query
        // free of parameters for comPeriodo's check.
        const std::string ent = "'" + p.IDPESSOA + "'";
        // Both branches of the monthly query need the TABEMPRESA join and the entity filter;
        // either piece missing or doubled throws.
        trocar(sql, "INNER JOIN tabprojativ B ON B.projativ = A.projativ  WHERE COALESCE(B.ENVIADO_TCE,'N') <> 'S'",
               "INNER JOIN tabprojativ B ON B.projativ = A.projativ  INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA  "
               "WHERE COALESCE(B.ENVIADO_TCE,'N') <> 'S'    AND C.CODAUDESP = " + ent,
               "ProjetoAtividade");
        trocar(sql, "INNER JOIN tabprojativ B ON B.projativ = A.projativ  WHERE NOT EXISTS",
               "INNER JOIN tabprojativ B ON B.projativ = A.projativ  INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA  "
               "WHERE C.CODAUDESP = " + ent + "    AND NOT EXISTS",
               "ProjetoAtividade");
    });
}

Gerador PrevisaoInicialDespesaDiario(const Periodo& d) {
    return comPeriodo("PrevisaoInicialDespesa", d, [](std::string& sql, const ParametrosGeracao&) {
        // The sum is cast to NUMERIC(18,2) and the VINCODIGO join is added; no date filter
        // changes, so no dates are bound.
        trocar(sql, "SUM(C.DOTAC) AS \"DOTAC\"", "CAST(SUM(C.DOTAC) AS NUMERIC(18,2)) AS \"DOTAC\"", "PrevisaoInicialDespesa");
        trocar(sql, "FROM DESDIS C  INNER JOIN", std::string("FROM DESDIS C ") + kFonteExiste + " INNER JOIN",
               "PrevisaoInicialDespesa");
    });
}

Gerador AtualizacaoPrevisaoDespesaDiario(const Periodo& d) {
    return comPeriodo("AtualizacaoPrevisaoDespesa", d, [](std::string& sql, const ParametrosGeracao& p) {
        // Every change of the period (the monthly file takes only the month's first entries).
        trocar(sql, mesDe("Z.DTLAN", p), periodoDe("Z.DTLAN"), "AtualizacaoPrevisaoDespesa");
        // The leading spaces are part of the matched text; the replacement is empty, dropping the
        // condition altogether.
        trocar(sql, "            AND Z.NLANC = -1", "", "AtualizacaoPrevisaoDespesa");
        trocar(sql, "INNER JOIN DESDIS C ON C.FICHA = D.FICHA ",
               std::string("INNER JOIN DESDIS C ON C.FICHA = D.FICHA ") + kFonteExiste, "AtualizacaoPrevisaoDespesa");
    });
}

// The budget law of the parameters, as the monthly file checks it: none, or more than one row,
// leaves no way to tell the specific laws apart, and the file goes without lines.
bool leiDoOrcamentoUnica(ContextoArquivo& c) {
    // Counts every row; informada reflects the last row read, which only matters when there is
    // exactly one.
    db::Cursor cur = c.tr().query("SELECT P.LEI FROM PARAMORC P");
    int n = 0;
    bool informada = false;
    while (cur.next()) {
        ++n;
        informada = !vazio(cur[0].asString());
    }
    if (n == 1 && informada) return true;
    // Zero rows and one row without a law both give the second message; two or more rows give the
    // first.
    c.erro(n > 1 ? "A tabela de parâmetros do orçamento (PARAMORC) possui mais de um registro; o arquivo foi gerado sem "
                   "linhas."
                 : "A Lei do Orçamento não foi informada nos parâmetros do orçamento (PARAMORC); o arquivo foi gerado sem "
                   "linhas.",
           0, " MÓDULO CONTAS - PARÂMETROS DO ORÇAMENTO: mantenha um único registro com a Lei do Orçamento.");
    return false;
}

Gerador LeiCreditoAdicionalDiario(const Periodo& d) {
    Gerador g = mensal("LeiCreditoAdicional");
    g.consulta = [d, doMes = g.consulta](const ParametrosGeracao& p) {
        Consulta q = doMes(p);
        // Month filter becomes the period and the bound law becomes a subquery on PARAMORC, so the
        // monthly parameter is no longer needed.
        trocar(q.sql, mesDe("D.DTLAN", p), periodoDe("D.DTLAN"), "LeiCreditoAdicional");
        trocar(q.sql, "AND D.LEI <> ?", "AND D.LEI <> (SELECT PARAMORC.LEI FROM PARAMORC)", "LeiCreditoAdicional");
        // The parameter list is replaced whole, so only the two dates are bound, in the order of
        // the BETWEEN.
        q.params = {d->ini, d->fim};
        return q;
    };
    // The record loop runs only after PARAMORC was found with one row and a law, the row the
    // subquery reads; otherwise the file is written without lines.
    g.corpo = [](ContextoArquivo& c) {
        if (leiDoOrcamentoUnica(c)) c.laco(c.gerador().consulta(c.p));
    };
    // Field 3 is the executive entity.
    g.campos.at(2) = Campo{"", S, 7, [d](const ParametrosGeracao&, const Registro&) { return db::Value(d->IDPESSOA_EXECUTORA); }};
    return g;
}

// Shared by the two decree files; fonteExiste adds the source join, passed true only for
// AlteracaoOrcamentaria.
Gerador DecretosDoPeriodo(const std::string& arquivo, const Periodo& d, bool fonteExiste) {
    return comPeriodo(arquivo, d, [arquivo, fonteExiste](std::string& sql, const ParametrosGeracao& p) {
        trocar(sql, mesDe("D.DTLAN", p), periodoDe("D.DTLAN"), arquivo);
        if (fonteExiste)
            trocar(sql, "INNER JOIN DESDIS C ON C.FICHA = B.FICHA ",
                   std::string("INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") + kFonteExiste, arquivo);
    });
}

Gerador AutorizacaoCreditoAdicionalDiario() {
    Gerador g = mensal("AutorizacaoCreditoAdicional");
    // The authorisations go in the package of January only.
    g.consulta = [](const ParametrosGeracao& p) {
        // The condition compares the literal with the package month as MES1 writes it, so it keeps
        // every row or none; no date is bound.
        return " SELECT DISTINCT A.tipolei, A.tipocredito, A.artigo, COALESCE(A.autperc,0) AS AUTPERC, "
               "CAST(A.justificativa AS VARCHAR(1000)) AS \"JUSTIFICATIVA\" FROM autorcam A  WHERE '01' = " +
               p.MES1();
    };
    // Field 7 becomes the constant "3" and field 9 the justification cast to VARCHAR(1000),
    // matching its width of 1000.
    g.campos.at(6) = constante(Livre, 0, "3");
    g.campos.at(8) = coluna("JUSTIFICATIVA", S, 1000);
    return g;
}

Gerador ExclusaoCreditoAdicionalDiario() {
    Gerador g = mensal("ExclusaoCreditoAdicional");
    // Same January-only condition with its own column list; the monthly fields stay as they are.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT A.CODIGO, A.TIPOEXCLU, A.tipolei, A.tipocredito,    A.artigo, A.autperc, "
               "CAST(A.justificativa AS VARCHAR(1000)) AS \"JUSTIFICATIVA\"  FROM autorcam A  WHERE '01' = " +
               p.MES1();
    };
    return g;
}

// ---- Contábil ----

Gerador EmpenhoDiario(const Periodo& d) {
    return comPeriodo("Empenho", d, [](std::string& sql, const ParametrosGeracao& p) {
        trocar(sql, mesDe("A.DATAE", p), periodoDe("A.DATAE"), "Empenho");
        trocar(sql, "SUM(A.vadem) AS VADEM", "CAST(SUM(A.vadem) AS NUMERIC(18,2)) AS VADEM", "Empenho");
        // Appended after the rewrites, at the very end of the text, sorting by the first two
        // selected columns.
        sql += " ORDER BY 1, 2";
    });
}

Gerador DetalheEmpenhoDiario(const Periodo& d) {
    Gerador g = comPeriodo("DetalheEmpenho", d, [](std::string& sql, const ParametrosGeracao& p) {
        trocar(sql, mesDe("A.DATAE", p), periodoDe("A.DATAE"), "DetalheEmpenho");
        // No distinction of the COVID-19 sources.
        trocar(sql,
               "WHEN A.tpem = 'OR' AND VC.VINCODIGO IS NOT NULL THEN 4      WHEN A.tpem = 'GL' AND VC.VINCODIGO IS NOT NULL "
               "THEN 5      WHEN A.tpem = 'ES' AND VC.VINCODIGO IS NOT NULL THEN 6      ",
               "", "DetalheEmpenho");
    });
    return g;
}

// ---- Licitações ----

// The biddings of the entity: those of the period (or, re-sending, none of them) and those
// configured for re-sending in the month of the start date. The list is bound.
Consulta selecaoLicitacoes(const ParametrosGeracao& p, const PeriodoDiario& d, const std::string& inicio,
                           const std::string& fim) {
    // One "?" per configured bidding number, e.g. two numbers give "?, ?", bound after any dates
    // in the same order as written.
    std::string lista;
    std::vector<db::Value> numeros;
    for (const auto& n : p.licitacoes) {
        lista += lista.empty() ? "?" : ", ?";
        numeros.emplace_back(n);
    }
    Consulta q;
    // The entity code is written into the text; dates and bidding numbers are bound.
    q.sql = inicio + " WHERE B.CODAUDESP = '" + p.IDPESSOA + "' ";
    if (p.REENVIO()) {
        // Re-sending with no configured bidding writes "1 = 0", so the file has no rows.
        q.sql += lista.empty() ? " AND 1 = 0 " : " AND (A.NUMLIC IN (" + lista + ")) ";
    } else {
        // Inclusive date range, widened by the configured list when there is one, e.g. two numbers
        // give "AND ((A.DATAE >= ? AND A.DATAE <= ?) OR A.NUMLIC IN (?, ?))" with parameters ini,
        // fim, n1, n2.
        q.sql += " AND ((A.DATAE >= ? AND A.DATAE <= ?)" + (lista.empty() ? std::string() : " OR A.NUMLIC IN (" + lista + ")") + ") ";
        q.params = {d.ini, d.fim};
    }
    q.params.insert(q.params.end(), numeros.begin(), numeros.end());
    q.sql += fim;
    return q;
}

// Both bidding files select this expression as MODALI and sort on it by column position.
std::string modalidade() { return shell::sql::modalidadeLicitacao("A.LICIT") + " AS \"MODALI\""; }

Gerador NumeroLicitacao(const Periodo& d) {
    Gerador g;
    g.arquivo = "NumeroLicitacao";
    g.titulo = "Aguarde: Gerando arquivo NumeroLicitacao.txt";
    // STATUS is always '1'; ORDER BY 2,4,1 sorts by year, modality and number.
    g.consulta = [d](const ParametrosGeracao& p) {
        return selecaoLicitacoes(p, *d,
                                 " SELECT A.numpro, A.ano,    '1' AS \"STATUS\", " + modalidade() +
                                     " FROM cadlic A  INNER JOIN TABEMPRESA B ON B.empresa = A.empresa ",
                                 " ORDER BY 2,4,1 ");
    };
    // Five fields, in the order of the layout, each taken from a column of the query.
    g.campos = {entidade(), coluna("NUMPRO", S, 9), coluna("ANO", N, 4), coluna("MODALI", S, 2), coluna("STATUS", N, 1)};
    return g;
}

Gerador Licitacao(const Periodo& d) {
    Gerador g;
    g.arquivo = "Licitacao";
    g.titulo = "Aguarde: Gerando arquivo Licitacao.txt";
    g.consulta = [d](const ParametrosGeracao& p) {
        // A null process is treated as '0', which has no slash, so its year comes from
        // CADCLI.MEXER; e.g. "123/2024" gives number before the slash and year "2024".
        const std::string processo = "COALESCE(A.PROCESSO, '0')";
        const std::string temBarra = "POSITION('/' IN " + processo + ") > 0";
        const std::string primeiroLote =
            "COALESCE((SELECT FIRST 1 Z.LOTELIC FROM CADPROLIC Z WHERE Z.NUMLIC = A.NUMLIC ORDER BY Z.ITEM), '')";
        const std::string avaliacao = "UPPER(A.DISCR7)";
        // TIPOAVAL takes the first WHEN that holds: "MENOR PRECO" with a non-empty lot on the
        // first item gives 1, with items but an empty lot 2, with no items it falls through the
        // other tests to 8. ORDER BY 9,3,2 sorts by MODALI, year and number.
        return selecaoLicitacoes(
            p, *d,
            " SELECT A.PROCLIC, A.NUMPRO, A.ANO, A.DATAE AS \"DTEDITAL\", A.DTENV AS \"DTABERTURA\", A.DISCR AS \"OBJETO\", "
            "A.LICIT, A.VALOR, " +
                modalidade() + ",    CASE      WHEN " + avaliacao + " LIKE '%MENOR PRECO%' AND " + primeiroLote +
                " <> '' THEN 1      WHEN " + avaliacao +
                " LIKE '%MENOR PRECO%' AND EXISTS (SELECT 1 FROM CADPROLIC Z WHERE Z.NUMLIC = A.NUMLIC) THEN 2      WHEN " +
                avaliacao + " LIKE '%MELHOR TECNICA%' THEN 4      WHEN " + avaliacao +
                " LIKE '%TECNICA E PRECO%' THEN 6      ELSE 8    END AS \"TIPOAVAL\",    CASE      WHEN A.EXECUCAO_OBRA IN "
                "(1,2,3,4) THEN 2      WHEN A.EXECUCAO_OBRA IN (5,6,7) THEN 1      WHEN A.EXECUCAO_OBRA IN (8,9) THEN 3      "
                "WHEN A.EXECUCAO_OBRA = 10 THEN 5      WHEN A.EXECUCAO_OBRA = 11 THEN 4      ELSE -1    END AS "
                "\"CLASSIF_OBJETO\",    CASE      WHEN A.OBRA = 'S' AND COALESCE(A.EXECUCAO_OBRA, 0) = 0 THEN '1'      WHEN "
                "COALESCE(A.OBRA,'N') <> 'S' AND COALESCE(A.EXECUCAO_OBRA, 0) = 0 THEN '6'      ELSE CAST(A.EXECUCAO_OBRA AS "
                "VARCHAR(5))    END AS \"REGIME_EXEC\",    CASE      WHEN A.REGISTROPRECO = 'S' THEN 2      WHEN "
                "COALESCE(A.CHAMADAPUB,'N') = 'S' THEN 3      ELSE 1    END AS \"NATUREZA\",    " +
                shell::sql::antesDaBarra(processo) + " AS \"NUM_PROCESSO\",    CASE WHEN " + temBarra +
                " THEN SUBSTRING(" + processo + " FROM POSITION('/' IN " + processo +
                ") + 1) ELSE (SELECT MEXER FROM CADCLI) END AS \"ANO_PROCESSO\"  FROM cadlic A  INNER JOIN TABEMPRESA B ON "
                "B.empresa = A.empresa ",
            " ORDER BY 9,3,2 ");
    };
    // Sixteen fields; the eleventh is the constant "N" and the twelfth a blank of width 250.
    g.campos = {entidade(),
                coluna("NUMPRO", S, 9),
                coluna("ANO", N, 4),
                coluna("MODALI", S, 2),
                coluna("DTEDITAL", DTRACO, 10),
                coluna("DTABERTURA", DTRACO, 10),
                coluna("TIPOAVAL", S, 2),
                coluna("CLASSIF_OBJETO", S, 2),
                coluna("REGIME_EXEC", S, 2),
                coluna("OBJETO", S, 1500),
                constante(Livre, 0, "N"),
                constante(S, 250, ""),
                coluna("NATUREZA", S, 2),
                coluna("NUM_PROCESSO", S, 10),
                coluna("ANO_PROCESSO", N, 4),
                coluna("VALOR", V, 16)};
    // Each line is checked by Licitacao_MSG alone, through regra rather than the record-level
    // regras.
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.Licitacao_MSG(l); };
    return g;
}

Gerador DescarteLicitacaoDiario(const Periodo& d) {
    // The period, without the year; the package does not change it.
    return comPeriodo("DescarteLicitacao", d, [](std::string& sql, const ParametrosGeracao& p) {
        // Month and year of the monthly filter, as MES1 and MEXER write them, become one BETWEEN,
        // which comPeriodo then binds.
        trocar(sql, " AND EXTRACT(MONTH FROM A.DATAE) = " + p.MES1() + " AND EXTRACT(YEAR FROM A.DATAE) = " + p.MEXER,
               " AND A.DATAE BETWEEN ? AND ?", "DescarteLicitacao");
    });
}

} // namespace

std::map<std::string, Gerador> geradoresDiarios(std::shared_ptr<const PeriodoDiario> periodo) {
    // Every generator captures this same pointer, so all read one period.
    const Periodo& d = periodo;
    std::vector<Gerador> v = {
        mensal("PessoaAM"),
        LeiAtoDiario(d),
        mensal("InexistenciaDocumentoPessoa"),
        mensal("FonteReceita"),
        ConsolidacaoLOADiario(),
        mensal("Orgao"),
        mensal("Unidade"),
        mensal("ProgramaLOA"),
        ProjetoAtividadeDiario(d),
        mensal("PlanoDespOrcamentaria"),
        PrevisaoInicialDespesaDiario(d),
        AtualizacaoPrevisaoDespesaDiario(d),
        LeiCreditoAdicionalDiario(d),
        DecretosDoPeriodo("AtoAlteracaoOrcamentaria", d, false),
        DecretosDoPeriodo("AlteracaoOrcamentaria", d, true),
        AutorizacaoCreditoAdicionalDiario(),
        ExclusaoCreditoAdicionalDiario(),
        EmpenhoDiario(d),
        DetalheEmpenhoDiario(d),
        NumeroLicitacao(d),
        Licitacao(d),
        DescarteLicitacaoDiario(d),
    };
    // ConsolidacaoLOA exists only in a package that ends in January.
    for (auto& g : v)
        if (g.arquivo == "ConsolidacaoLOA") g.gerarSe = [d](const ParametrosGeracao&) { return d->fim.month == 1; };
    std::map<std::string, Gerador> r;
    for (auto& g : v) {
        // The name is copied out first so the key does not depend on g, which is moved in the same
        // call; emplace keeps the first generator if two share a name.
        std::string nome = g.arquivo;
        r.emplace(std::move(nome), std::move(g));
    }
    return r;
}

} // namespace voral::daily
