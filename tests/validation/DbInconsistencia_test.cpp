/*
 * Tests the inconsistency checks against named copies of a demo database. Each test builds a data
 * module over its own copy, runs TInconsistencia for an entity, a month and a list of modules, and
 * collects every logged finding through the per-module completion callback. Findings are reduced
 * to module, file, description and resolution text, so tests can assert a finding is present or
 * absent by file and substring. Other tests call single rule sets (VerificacoesConjunto,
 * RegrasTMSG) directly and read the shared error log of TDM_TCE, resetting it with ReiniciarLog so
 * counts start from zero. One test also generates the monthly submission and compares the
 * commitment-detail check with that file's own findings, line by line.
 */
#include "generation/LogGeracao.h"
#include "generation/RemessaMensal.h"
#include "generation/Selecao.h"
#include "shell/BaseDados.h"
#include "support/Arquivos.h"
#include "support/Demo.h"
#include "support/TestDb.h"
#include "validation/BaseDados_TCE.h"
#include "validation/UInconsistencia.h"
#include "validation/UMsg.h"
#include "validation/UMsgRegras.h"
#include "validation/VerificacoesConjunto.h"
#include "db/DataPacket.h"
#include "shell/Caminhos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using namespace voral;

namespace {

// A finding as the tests see it: the module's sigla, the file named in the log, and the
// description and resolution texts that tem searches.
struct Achado {
    std::string modulo, arquivo, descricao, resolver;
};

// msg and dm are declared before tce, so they are constructed first, which the dm initialiser and
// tce{dm} rely on; each test passes its own copy name.
struct Demo {
    shell::RecordingMessagePort msg;
    shell::TDM dm;
    validation::TDM_TCE tce{dm};
    explicit Demo(const std::string& nome) : dm(msg, test::demoCopy(nome)) {
        // The module is created before CadCli is read. MEXER then holds its Exercicio, which later
        // queries use as the year (see the EXTRACT(YEAR ...) query below).
        dm.DataModuleCreate();
        tce.MEXER = dm.CadCli().Exercicio();
    }
};

// Runs the given modules for entity 001 and month mes. Findings are returned in the order the
// callback reports them, and when res is given it also receives the per-module results of
// Verificar.
std::vector<Achado> verificar(Demo& d, const std::string& mes, const std::vector<std::string>& modulos,
                              std::vector<validation::ResultadoModulo>* res = nullptr) {
    validation::TInconsistencia inc(d.tce);
    inc.DefinirEntidade("001");
    inc.mes = mes;
    std::vector<Achado> r;
    // Called with each module's log once that module finishes. Every row is tagged with the
    // module's sigla, so findings from several modules can be told apart.
    inc.AoConcluirModulo = [&](const validation::ResultadoModulo& m, const db::Dataset& log) {
        db::Dataset c = log;
        for (c.first(); !c.eof(); c.next())
            r.push_back({m.sigla, c.field("ARQUIVO").asString(), c.field("DESCRICAO").asString(), c.field("RESOLVER").asString()});
    };
    auto rs = inc.Verificar(modulos);
    if (res) *res = rs;
    return r;
}

// True when a finding for exactly this file contains the fragment in either its description or its
// resolution. The same fragment logged under another file does not count.
bool tem(const std::vector<Achado>& as, const std::string& arquivo, const std::string& trecho) {
    for (const auto& a : as)
        if (a.arquivo == arquivo && (a.descricao.find(trecho) != std::string::npos || a.resolver.find(trecho) != std::string::npos))
            return true;
    return false;
}

} // namespace

TEST(DbInconsistencia, TheDemosDeliberateFaultsAreFound) {
    Demo d("verificar-defeitos");
    // April with CAD, PLA and CON is the month in which the three planted faults are expected to
    // appear.
    const auto achados = verificar(d, "04", {"CAD", "PLA", "CON"});
    // The creditor with a wrong CPF check digit, committed on April 22.
    EXPECT_TRUE(tem(achados, "DetalheEmpenho", "O CPF do Credor do Empenho é Inválido.")) << "credor de CPF inválido";
    // The unit 02.07.02 without an authoriser.
    EXPECT_TRUE(tem(achados, "CadastroSecretario",
                    "REGRA 5117: O Poder: 02 Órgão: 07 Unidade: 02 não possui Autorizador de Despesa informado."));
    // The special-credit decree of April 7, whose law is not in the register.
    EXPECT_TRUE(tem(achados, "LeiCreditoAdicional", "A Lei Nº 2135 "));
}

TEST(DbInconsistencia, TheFirstQuarterIsCleanOfTheDemosFaults) {
    Demo d("verificar-trimestre");
    // One Demo serves all three first-quarter months in turn, and neither April-only finding may
    // appear in any of them.
    for (const char* mes : {"01", "02", "03"}) {
        const auto achados = verificar(d, mes, {"PLA", "CON"});
        EXPECT_FALSE(tem(achados, "DetalheEmpenho", "O CPF do Credor do Empenho é Inválido.")) << mes;
        EXPECT_FALSE(tem(achados, "LeiCreditoAdicional", "A Lei Nº 2135 ")) << mes;
    }
}

TEST(DbInconsistencia, EachModuleSavesItsLogAndAMonthWithoutTheFaultsIsCleanOfThem) {
    Demo d("verificar-logs");
    std::vector<validation::ResultadoModulo> res;
    // "con" is asked in lower case and after CAD. It is still accepted and reported back as "CON".
    const auto achados = verificar(d, "01", {"con", "CAD"}, &res);
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0].sigla, "CAD"); // the fixed order, whatever order they were asked in
    EXPECT_EQ(res[1].sigla, "CON");
    EXPECT_FALSE(tem(achados, "DetalheEmpenho", "O CPF do Credor do Empenho é Inválido."));
    for (const char* s : {"CAD", "CON"}) {
        // Each module that ran writes a log at CaminhoLogModulo that CarregarLogModulo can load
        // back. PLA was not requested, so its path must not exist.
        EXPECT_TRUE(std::filesystem::exists(validation::CaminhoLogModulo(d.dm.Config(), s))) << s;
        ASSERT_TRUE(validation::CarregarLogModulo(d.tce, s));
    }
    EXPECT_FALSE(std::filesystem::exists(validation::CaminhoLogModulo(d.dm.Config(), "PLA")));
}

TEST(DbInconsistencia, OpeningMonthRunsNoCadastraisRulesButStillSavesTheEmptyLog) {
    Demo d("verificar-abertura");
    std::vector<validation::ResultadoModulo> res;
    // Month "00" is the opening: CAD reports no errors, and its saved log loads back with no rows.
    verificar(d, "00", {"CAD"}, &res);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_FALSE(res[0].erros);
    ASSERT_TRUE(validation::CarregarLogModulo(d.tce, "CAD"));
    EXPECT_TRUE(d.tce.CdsLogErros().isEmpty());
}

TEST(DbInconsistencia, UnknownEntityOrMonthAreRefused) {
    Demo d("verificar-entidade");
    validation::TInconsistencia inc(d.tce);
    // An empty entity code and the unknown code 999 both throw.
    EXPECT_THROW(inc.DefinirEntidade(""), std::runtime_error);
    EXPECT_THROW(inc.DefinirEntidade("999"), std::runtime_error);
    // Text that is not a month is refused, while a month wrapped in quotes comes back as its bare
    // digits.
    EXPECT_THROW(validation::MesSql("3'; DROP"), std::invalid_argument);
    EXPECT_EQ(validation::MesSql("'05'"), "05");
}

TEST(DbInconsistencia, MissingPlanningAnnexFilesAreFindingsAndPresentOnesPass) {
    Demo d("verificar-anexos");
    d.tce.ReiniciarLog();
    validation::TMSG msg(d.tce);
    validation::VerificacoesConjunto v(msg);
    // The LDO annex files live in the "D" database folder. With both removed, each check returns
    // true and logs one finding, for two rows in total.
    const std::string pasta = shell::CaminhoDB(d.dm.Config(), "D");
    std::filesystem::remove(pasta + "LDOMETAS.XML");
    std::filesystem::remove(pasta + "LDORENUNCIA.XML");
    EXPECT_TRUE(v.MetasAnuaisLDO_MSG());
    EXPECT_TRUE(v.RenunciaReceitaLDO_MSG());
    EXPECT_EQ(d.tce.CdsLogErros().recordCount(), 2);

    // Waivers for types 1..5 and 7 (type 6 absent) log nothing.
    db::Dataset ren({{"COD", db::FieldType::String, 5}});
    for (const char* c : {"1", "2", "3", "4", "5", "7"}) ren.appendRecord({c});
    db::saveDataPacket(ren, pasta + "LDORENUNCIA.XML");
    // The log is reset so the waiver check is judged on an empty log. No reset follows before the
    // next run, so the count of 1 below depends on this run having logged nothing.
    d.tce.ReiniciarLog();
    EXPECT_FALSE(v.RenunciaReceitaLDO_MSG());
    // Without type 3, one finding naming it.
    db::Dataset sem3({{"COD", db::FieldType::String, 5}});
    for (const char* c : {"1", "2", "4", "5", "6", "7"}) sem3.appendRecord({c});
    db::saveDataPacket(sem3, pasta + "LDORENUNCIA.XML");
    EXPECT_TRUE(v.RenunciaReceitaLDO_MSG());
    ASSERT_EQ(d.tce.CdsLogErros().recordCount(), 1);
    d.tce.CdsLogErros().first();
    // The \r in the description separates the rule text from the missing type and its description.
    EXPECT_EQ(d.tce.CdsLogErros().field("DESCRICAO").asString(),
              "REGRA 5139: Não foi informado as Renúncias de Receitas da LDO \rTipo = 3 Descrição \"ISS\"");
}

TEST(DbInconsistencia, CommitmentCreditorRuleAgainstThePersonRegister) {
    Demo d("verificar-credor");
    d.tce.ReiniciarLog();
    validation::TMSG msg(d.tce);
    validation::RegrasTMSG regras(msg);
    db::Dataset& p = d.tce.CdsPessoa();
    // The first person is read with no index. Then NOME is set, so the test can check that
    // DetalheEmpenho_MSG restores the caller's index after its own lookup.
    p.setIndexFields("");
    p.first();
    const std::string tipo = p.field("TIPODOC").asString(), doc = p.field("DOC").asString();
    p.setIndexFields("NOME");
    // Builds a row accessor from a name→value map. Looking up a field not in the map returns
    // false; otherwise it sets the value and returns true.
    const auto linha = [](std::map<std::string, db::Value> m) {
        return validation::LinhaFuncao(
            [m](std::string_view n, db::Value& v) {
                auto it = m.find(std::string(n));
                if (it == m.end()) return false;
                v = it->second;
                return true;
            },
            1);
    };
    const std::map<std::string, db::Value> base = {{"NEMPG", "1"}, {"FICHA", "2"}, {"CODIF", "3"}};
    auto registrado = base;
    registrado["TIPODOC"] = tipo;
    registrado["CNPJCREDOR"] = doc;
    // With the first person's own TIPODOC and document, the creditor is found and the rule logs
    // nothing.
    EXPECT_FALSE(regras.DetalheEmpenho_MSG(linha(registrado)));
    EXPECT_EQ(p.indexFields(), "NOME") << "the caller's index is restored";

    auto vazio = base;
    vazio["TIPODOC"] = "2";
    vazio["CNPJCREDOR"] = "";
    // An empty document with TIPODOC "2" logs two findings, in order: creditor not in the
    // register, then empty CPF/CNPJ.
    EXPECT_TRUE(regras.DetalheEmpenho_MSG(linha(vazio)));
    std::vector<std::string> d1;
    db::Dataset& l = d.tce.CdsLogErros();
    for (l.first(); !l.eof(); l.next()) d1.push_back(l.field("DESCRICAO").asString());
    EXPECT_EQ(d1, (std::vector<std::string>{"O Credor vinculado ao Empenho não existe no Cadastro de Pessoas.",
                                            "O CPF/CNPJ do Credor do Empenho não pode ser vazio."}));
}

// Which rules each module runs, and in which order, seen through the progress subjects the
// rules show. Rules without a progress window (the act, annex and bank-account checks) do not
// appear; the municipality (001) runs the plan's movement rules, the council (002) does not.
TEST(DbInconsistencia, EachModuleRunsItsRulesInOrderForTheMonthAndTheOpening) {
    Demo d("verificar-ordem");
    // Collects the subject of every "CRIAR" progress call, giving the order in which rules open
    // their progress windows. Each call builds a fresh TInconsistencia for its entity and month.
    const auto subjects = [&](const std::string& entidade, const std::string& mes, const std::string& modulo) {
        std::vector<std::string> r;
        validation::TInconsistencia inc(d.tce, [&](const std::string& op, const std::string& m, long, const std::string&) {
            if (op == "CRIAR") r.push_back(m);
        });
        inc.DefinirEntidade(entidade);
        inc.mes = mes;
        inc.Verificar({modulo});
        return r;
    };
    using L = std::vector<std::string>;
    const L movimentos = {"Movimento de Indicador.", "Movimento de Programa.", "Movimento de Ação."};
    L pla03 = {"Fonte de Receita.",           "Consolidação LOA.",      "Previsão Inicial de Receita.",
               "Previsão Atualizada de Receita.", "Previsão Inicial de Despesa.", "Alteração Orçamentária.",
               "Programação Financeira."};
    EXPECT_EQ(subjects("002", "03", "PLA"), pla03);
    // Entity 001 runs the same seven PLA subjects as 002, followed by the three movement rules.
    pla03.insert(pla03.end(), movimentos.begin(), movimentos.end());
    EXPECT_EQ(subjects("001", "03", "PLA"), pla03);
    L pla00 = {"Fonte de Receita."};
    pla00.insert(pla00.end(), movimentos.begin(), movimentos.end());
    // The opening keeps only "Fonte de Receita." from the monthly list, then the movements, then
    // three rules seen only in the opening.
    pla00.insert(pla00.end(), {"Movimento das Ações Anuais.", "Medida Esperada do Objetivo do Milênio.", "Programa X Indicador."});
    EXPECT_EQ(subjects("001", "00", "PLA"), pla00);
    EXPECT_EQ(subjects("001", "03", "CON"),
              (L{"Convênios", "Empenho", "Detalhe do Empenho.", "Liquidação", "Estorno de Liquidação", "Pagamento"}));
    EXPECT_EQ(subjects("001", "00", "CON"), L{"Movimento Contábil Mensal."});
    EXPECT_EQ(subjects("001", "03", "PAT"), (L{"Saldo Anterior dos Bens.", "Bem Patrimonial."}));
    EXPECT_EQ(subjects("001", "03", "LIC"), L{"Vencedor de Licitação."});
    EXPECT_EQ(subjects("001", "03", "OBR"), L{"Responsabilidade Técnica (Intervenções)"});
    // The opening runs no CAD rules at all, which matches the empty-log opening test above.
    EXPECT_EQ(subjects("001", "00", "CAD"), L{});
}

// The commitment check judges the records of "DetalheEmpenho": it must read exactly the file's
// rows in the file's order, so that its findings name the file's lines. With every creditor's
// document removed, each line of March's file is a finding of the file's own run and of the
// check alike; the month's extra-budgetary commitments, which have no detail, are neither.
TEST(DbInconsistencia, CommitmentDetailCheckReportsTheLinesOfTheFile) {
    Demo d("verificar-detalhe");
    // Committed before generation, so both the file generation and the later check read the nulled
    // documents.
    d.dm.Conexao().executeCommitted("UPDATE DESFOR SET INSMF = NULL");
    // CODAUDESP of company 1 is passed to the check as its first argument.
    const std::string idpessoa =
        d.dm.Conexao().begin().queryValue("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1").asString();

    generation::LogGeracao logGeracao(d.tce);
    generation::RemessaMensal remessa(d.dm, logGeracao, d.msg);
    generation::Selecao selecao;
    selecao.marcar("DetalheEmpenho", true);
    // Only DetalheEmpenho is generated, for 001 in March, into a fixed temp folder instead of the
    // automatic one, so the written file can be read back.
    generation::OpcoesRemessa o;
    o.entidade = "001";
    o.mes = "03";
    o.pastaAutomatica = false;
    o.pasta = test::tempDir() + "verificar-detalhe-saida/";
    remessa.Executar(o, selecao);
    const auto linhas = test::separar(test::ler(o.pasta + "DetalheEmpenho.txt"));
    ASSERT_GT(linhas.size(), 5u);

    // The creditor findings (the file also logs missing expense authorisers, which the check
    // leaves to the register checks).
    const auto doCredor = [](validation::TDM_TCE& tce) {
        std::vector<test::Achado> r;
        db::Dataset l = tce.CdsLogErros();
        for (l.first(); !l.eof(); l.next())
            if (l.field("ARQUIVO").asString() == "DetalheEmpenho" &&
                l.field("DESCRICAO").asString().find("Credor") != std::string::npos)
                r.push_back({l.field("ARQUIVO").asString(), l.field("DESCRICAO").asString(), l.field("RESOLVER").asString(),
                             static_cast<int>(l.field("LINHA").asInt())});
        return r;
    };
    // The generation's findings are read back from the CON module's saved log before they are
    // collected.
    ASSERT_TRUE(validation::CarregarLogModulo(d.tce, "CON"));
    const auto doArquivo = doCredor(d.tce);

    // Reset so the check's own findings are not mixed with the ones just loaded.
    d.tce.ReiniciarLog();
    validation::TMSG msg(d.tce);
    validation::VerificacoesConjunto v(msg);
    EXPECT_TRUE(v.DetalheEmpenho_INCONS(idpessoa, "'03'", d.tce.MEXER));
    const auto daVerificacao = doCredor(d.tce);
    // Vector equality requires the same findings, texts, line numbers and order.
    EXPECT_EQ(daVerificacao, doArquivo);

    // Line N of the check is the commitment written on line N of the file.
    std::set<int> linhasAchadas;
    for (const auto& a : daVerificacao) {
        ASSERT_GE(a.linha, 1);
        ASSERT_LE(a.linha, static_cast<int>(linhas.size()));
        const std::string& l = linhas[static_cast<std::size_t>(a.linha - 1)];
        // The commitment number is the second '|'-separated field. stoi and to_string drop leading
        // zeros, e.g. "000123" becomes "123", the form the resolution text uses.
        const auto campo2 = l.find('|') + 1;
        const std::string nempg = std::to_string(std::stoi(l.substr(campo2, l.find('|', campo2) - campo2)));
        EXPECT_NE(a.resolver.find("(EMPENHO Nº " + nempg + "\r"), std::string::npos) << a;
        linhasAchadas.insert(a.linha);
    }
    // Every finding's line lies in 1..N, so a set of size N means each line of the file has at
    // least one finding.
    EXPECT_EQ(linhasAchadas.size(), linhas.size()) << "every line of the file is judged";

    db::Transaction tr = d.dm.Conexao().begin();
    // Extra-budgetary commitments of company 1 with positive VADEM dated in March of the exercise
    // year. None of their numbers may appear in any finding's resolution.
    db::Cursor extra = tr.query("SELECT E.NEMPG FROM DESPES E INNER JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.EMPRESA = 1 "
                                "AND D.EXTRA = 'S' AND E.VADEM > 0 AND EXTRACT(MONTH FROM E.DATAE) = 3 "
                                "AND EXTRACT(YEAR FROM E.DATAE) = " +
                                d.tce.MEXER);
    int extras = 0;
    while (extra.next()) {
        ++extras;
        const std::string nempg = extra[0].asString();
        for (const auto& a : daVerificacao)
            EXPECT_EQ(a.resolver.find("(EMPENHO Nº " + nempg + "\r"), std::string::npos) << "extra-budgetary " << nempg;
    }
    // Guards against the absence check above passing with nothing to check.
    EXPECT_GT(extras, 0) << "the demo's March has extra-budgetary commitments";
}

// The demo's March books its payment reversals and holds extra-budgetary commitments: none of
// that is a Contábil finding. February's plan moved nothing, so nothing is missing a sequence;
// March's alteration law (in effect from March 15) moved it, and no update has stamped it.
TEST(DbInconsistencia, TheDemosMarchIsCleanInContabilAndOnlyMovedPlanMonthsMissSequences) {
    Demo d("verificar-marco");
    // A whole CON run for March logs no findings at all.
    EXPECT_TRUE(verificar(d, "03", {"CON"}).empty());

    const std::string falta = "Atualização de código sequencial para o arquivo não foi realizado.";
    // Files whose finding is the missing-sequence text, sorted so the comparison does not depend
    // on log order.
    const auto sequencias = [&](const std::vector<Achado>& as) {
        std::vector<std::string> r;
        for (const auto& a : as)
            if (a.descricao == falta) r.push_back(a.arquivo);
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_TRUE(sequencias(verificar(d, "02", {"PLA"})).empty());
    // March's PLA run names exactly the three movement files, listed in sorted order.
    EXPECT_EQ(sequencias(verificar(d, "03", {"PLA"})),
              (std::vector<std::string>{"MovimentoAcao", "MovimentoIndicador", "MovimentoPrograma"}));
}
