// The Planejamento files of the multi-year plan: its programmes and indicators with their
// expected measures, its actions and their yearly data, the links between actions, programmes,
// indicators and projects or activities, the correlation of actions between laws, the
// movements the sequence update stamps month by month, the fiscal risks of the guidelines law,
// the yearly evaluation of actions and indicators and the revenue projection. Each is described
// like its layout table.
//
// Every law a line carries is the court code under which the law sits in the register of laws
// and acts (PR_LEIATO), found by the law's own code, its table of origin and the year. A law of
// the plan applies from its first year on, so a law the register holds only for an earlier year
// is found there; a law the register does not hold at all leaves its field empty and a note
// naming the record, never another law's code.
#include "generation/DmGeraArquivos.h"
#include "generation/RegrasExecucao.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "sequences/SelecoesPlanejamento.h"
#include "validation/VerificacoesConjunto.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

namespace pl = sequences::planejamento;
using texto::maiusculas;

// ---- The register of laws and acts ----

struct LeiRegistrada {
    // Table and scope are stored trimmed and upper-cased so that lookups can compare them
    // directly. The first year stays text, and every year comparison below is a string comparison,
    // which puts four-digit years in numeric order.
    std::string tb, escopo, anoInicial;
    // codigo is the register's CODIGO, the court code the lines write; escopoCod is ESCOPO_COD.
    // Both are kept as raw values, so a null in the register passes through as an empty field.
    db::Value codigo, escopoCod;
};

// The register's rows not excluded at the court, read once per run, by law and table.
class RegistroLeis {
public:
    // Rows come in ascending CODIGO, so each index list below holds its law's rows in that order;
    // "first registered" in porLei and primeira means the lowest CODIGO.
    explicit RegistroLeis(db::Transaction& tr) {
        db::Cursor c = tr.query("SELECT CODIGO, KOVA_CODIGO, TB, ESCOPO, ESCOPO_COD, ANOINICIAL, EXCLUIDO_SIMAM "
                                "FROM PR_LEIATO ORDER BY CODIGO");
        while (c.next()) {
            // Only rows whose exclusion flag trims to exactly "N" are kept.
            if (aparar(c[6].asString()) != "N") continue;
            LeiRegistrada l{maiusculas(aparar(c[2].asString())), maiusculas(aparar(c[3].asString())),
                             aparar(c[5].asString()), c[0], c[4]};
            // The position is taken before push_back, so linhas_.size() is the index the row is
            // about to get. A row without KOVA_CODIGO is still stored, where porEscopo can find
            // it, but no law code can reach it.
            if (!c[1].isNull()) porLei_[chave(c[1].asInt(), l.tb)].push_back(linhas_.size());
            linhas_.push_back(std::move(l));
        }
    }

    // The row of the law for the year; without one, the row of the latest earlier year (the law
    // is still in force). With several rows for a year, the first registered.
    const LeiRegistrada* porLei(long long codigo, std::string_view tb, std::string_view ano) const {
        // The table is normalized the same way as in the constructor, so a table of " ppa_cadastro
        // " and code 12 finds the key "12|PPA_CADASTRO".
        const auto it = porLei_.find(chave(codigo, maiusculas(aparar(tb))));
        if (it == porLei_.end()) return nullptr;
        const LeiRegistrada* melhor = nullptr;
        // A row of exactly the year returns at once, so among rows of that year the lowest CODIGO
        // wins. Otherwise the latest earlier year is kept; because the test is strict, a tie keeps
        // the first row. Example: rows for 2020 and 2022 with ano "2023" give the 2022 row; with
        // ano "2019" they give nullptr.
        for (std::size_t i : it->second) {
            const LeiRegistrada& l = linhas_[i];
            if (l.anoInicial == ano) return &l;
            if (l.anoInicial < ano && (!melhor || l.anoInicial > melhor->anoInicial)) melhor = &l;
        }
        return melhor;
    }
    // The first row of the law, whatever its year.
    const LeiRegistrada* primeira(long long codigo, std::string_view tb) const {
        const auto it = porLei_.find(chave(codigo, maiusculas(aparar(tb))));
        // The front of the list is the row with the lowest CODIGO, because rows were indexed in
        // query order.
        return it == porLei_.end() || it->second.empty() ? nullptr : &linhas_[it->second.front()];
    }
    // The law of a scope (and table, when given) for the year; with `anterior`, the latest
    // earlier year when the year has none.
    const LeiRegistrada* porEscopo(std::string_view escopo, std::string_view tb, std::string_view ano, bool anterior) const {
        // This scans every stored row, including rows without KOVA_CODIGO. An empty tb matches any
        // table. Without `anterior`, only an exact year counts and the result can be nullptr even
        // when earlier years exist.
        const LeiRegistrada* melhor = nullptr;
        for (const LeiRegistrada& l : linhas_) {
            if (l.escopo != escopo || (!tb.empty() && l.tb != tb)) continue;
            if (l.anoInicial == ano) return &l;
            if (anterior && l.anoInicial < ano && (!melhor || l.anoInicial > melhor->anoInicial)) melhor = &l;
        }
        return melhor;
    }

private:
    // The key is the decimal code, a bar and the table; for example, 45 and PPA_CADASTRO give
    // "45|PPA_CADASTRO".
    static std::string chave(long long codigo, const std::string& tb) { return std::to_string(codigo) + "|" + tb; }
    std::vector<LeiRegistrada> linhas_;
    std::unordered_map<std::string, std::vector<std::size_t>> porLei_;
};

// This factory is handed to ContextoArquivo::objeto by every caller in this module that needs the
// register.
std::shared_ptr<RegistroLeis> registroLeis(TDmGerar& g) { return std::make_shared<RegistroLeis>(g.Transacao()); }

// The law code of a column: a whole number, or nothing.
std::optional<long long> codigoLei(const db::Value& v) {
    // A null column gives nullopt without parsing. Otherwise the trimmed text goes through
    // inteiro, so spaces around a code do not matter.
    if (v.isNull()) return std::nullopt;
    return inteiro(aparar(v.asString()));
}

// How a line finds one of its laws.
struct BuscaLei {
    // Brace lists fill these fields in declaration order. {"CODLEI", "", "TB", "LEI"} sets coluna,
    // tb, colunaTb and destino; the seven-item form used by AcaoXAcao2012 also sets colunaAno,
    // semAno and destinoEscopo.
    std::string coluna;          // the law's code
    // When colunaTb is set, tb is ignored.
    std::string tb;              // its table, a constant...
    std::string colunaTb = {};   // ...or a column
    std::string destino = {};    // the name the court code takes on the record ("" → "LEI_" + coluna)
    std::string colunaAno = {};  // the year key from a column instead of the exercise year
    // When set, colunaAno and the exercise year play no part in the lookup; they only shape the
    // note text.
    bool semAno = false;         // the first row of the law, whatever its year
    std::string destinoEscopo = {}; // also the law's scope code, under this name
};

// With an empty destino the field is named after the column, so coluna "CODLEI" gives
// "LEI_CODLEI".
std::string destinoDe(const BuscaLei& b) { return b.destino.empty() ? "LEI_" + b.coluna : b.destino; }

// Puts the court code of each law beside the record. A law the register does not hold gets an
// empty field and a note naming the record (`quem`).
void buscarLeis(ContextoArquivo& c, Registro& r, const std::vector<BuscaLei>& buscas,
                const std::function<std::string(const Registro&)>& quem) {
    // The same register object serves every search of every line, so the register is not queried
    // again per line.
    const RegistroLeis& leis = c.objeto(registroLeis);
    for (const BuscaLei& b : buscas) {
        const db::Value& v = r[b.coluna];
        // A per-row table lets each branch of a UNION state which table its law belongs to, so one
        // generator can look up laws of PPA_CADASTRO and CAD_LEISDIVERSAS side by side.
        const std::string tb = b.colunaTb.empty() ? b.tb : aparar(r[b.colunaTb].asString());
        // By default the law is looked up for the exercise year (MEXER). A colunaAno such as
        // "ANOINI" uses the row's own first year instead.
        const std::string ano = b.colunaAno.empty() ? c.p.MEXER : aparar(r[b.colunaAno].asString());
        const auto codigo = codigoLei(v);
        const LeiRegistrada* l =
            !codigo ? nullptr : b.semAno ? leis.primeira(*codigo, tb) : leis.porLei(*codigo, tb, ano);
        // The destination is defined on every search, set to null when nothing was found, so the
        // lei(...) field of the line writes an empty value rather than reading a column that is
        // not there.
        r.definir(destinoDe(b), l ? l->codigo : db::Value());
        // The scope code follows the same rule: it is null when the law is not found.
        if (!b.destinoEscopo.empty()) r.definir(b.destinoEscopo, l ? l->escopoCod : db::Value());
        if (l) continue;
        const std::string resolver =
            "MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar a lei (" + quem(r) + ").";
        // The two notes separate a line with no law code from a code the register lacks. The year
        // is named only for year-based searches. Example: code 45, table PPA_CADASTRO and year
        // 2024 give "A Lei de código 45 (PPA_CADASTRO) não está no cadastro de Leis e Atos de
        // 2024; …".
        if (!codigo)
            c.nota("Lei não informada no registro de origem (" + tb + "); o código da lei foi gravado em branco.", r.linha,
                   resolver);
        else
            c.nota("A Lei de código " + std::to_string(*codigo) + " (" + tb + ") não está no cadastro de Leis e Atos" +
                       (b.semAno ? std::string() : " de " + ano) + "; o código da lei foi gravado em branco.",
                   r.linha, resolver);
    }
}

// Turns a list of searches into a preparar callback. The searches and the namer are moved into the
// lambda, so the Gerador owns copies that outlive the call that built it.
std::function<void(ContextoArquivo&, Registro&)> leis(std::vector<BuscaLei> buscas,
                                                      std::function<std::string(const Registro&)> quem) {
    return [buscas = std::move(buscas), quem = std::move(quem)](ContextoArquivo& c, Registro& r) {
        buscarLeis(c, r, buscas, quem);
    };
}

// Names of the record for the notes.
std::function<std::string(const Registro&)> nomeado(std::string rotulo, std::string coluna) {
    // Example: nomeado("AÇÃO", "CODACAO") on a row whose CODACAO is " 12" gives "AÇÃO Nº 12", the
    // text the law notes quote.
    return [rotulo = std::move(rotulo), coluna = std::move(coluna)](const Registro& r) {
        return rotulo + " Nº " + aparar(texto(r, coluna));
    };
}
// Each call builds a fresh namer, so each generator holds its own copy.
const auto kAcao = [] { return nomeado("AÇÃO", "CODACAO"); };
const auto kPrograma = [] { return nomeado("PROGRAMA", "PROGRAMA"); };
const auto kIndicador = [] { return nomeado("INDICADOR", "CODMETA"); };

// The court code of a law as the lines write it.
Campo lei(const std::string& destino) { return coluna(destino, S, 7); }

// The law of a movement line, sent again only for the movements that change the record under a
// new law (types other than 1, first registration, and 3, correction of data).
Campo leiDoMovimento(std::string destino, std::string tipo) {
    // The field has no source column; its value is computed per line. A type that trims to "1" or
    // "3" gives null, an empty field; any other type repeats the law placed under `destino`.
    // Example: type "2" writes the law a second time, while type "1" leaves the field empty.
    return Campo{"", S, 7, [destino = std::move(destino), tipo = std::move(tipo)](const ParametrosGeracao&, const Registro& r) {
                     const std::string t = aparar(texto(r, tipo));
                     return t == "1" || t == "3" ? db::Value() : r[destino];
                 }};
}

// A value written as the query gives it, computed.
Campo calculado(std::function<db::Value(const ParametrosGeracao&, const Registro&)> f) {
    // A field with type Livre and width 0 whose value comes entirely from `f`.
    return Campo{"", Livre, 0, std::move(f)};
}

// ---- Run parameters and conditions of this module ----

// The registration month: rows only in January's remittance.
std::string registro(const ParametrosGeracao& p) { return " '01' = " + p.MES1() + " "; }
// An alteration law (D) starting in the month, whatever its year.
std::string alteracao(const ParametrosGeracao& p, const std::string& d = "D") {
    // Only the alteration's month is tested. Callers that also need the year add an EXTRACT(YEAR
    // …) condition themselves.
    return " EXTRACT(MONTH FROM " + d + ".DTINIALT) = " + p.MES1() + " ";
}
// The movements of the month of the exercise.
std::string movimento(const ParametrosGeracao& p, const std::string& a = "A") {
    // Both month and year of DTMOV must match, so a movement dated in the same month of another
    // year is left out.
    return " EXTRACT(MONTH FROM " + a + ".DTMOV) = " + p.MES1() + " AND EXTRACT(YEAR FROM " + a + ".DTMOV) = " + p.MEXER + " ";
}
// The entity of the run.
std::string daEntidade(const ParametrosGeracao& p, const std::string& c = "C") { return " " + c + ".CODAUDESP = " + p.IDPESSOA + " "; }

// A movement file whose family did not run for the month writes nothing: when the plan has
// movements of the month (the family's own selection finds them), the file fails.
void semNumeracao(ContextoArquivo& c, const std::string& esperados, const std::string& movimento) {
    // The expected selection is wrapped as a derived table and counted. Zero means the month truly
    // had nothing and the empty file stands; any count marks the file in error with the procedure
    // to run. Every caller reaches this only after its own loop wrote no line.
    if (c.tr().queryValue("SELECT COUNT(*) FROM (" + esperados + ") X").asInt() == 0) return;
    c.erroDoArquivo("Atualização de código sequencial para o arquivo não foi realizado.",
           "Execute o procedimento de atualização de sequência de códigos.\rMÓDULO VORAL - ATU. SEQUÊNCIAS - " + movimento);
}

// The action movements the family would stamp for the entity in the month (those dated in it,
// for the yearly rows).
std::string selecaoAcoesDaEntidade(const ParametrosGeracao& p, bool datadas) {
    // The numbering's action selection for the run's month and year is narrowed to the run's
    // entity. With `datadas`, only rows whose DTMOV falls in the month are kept; MovimentoAcao
    // passes false and MovimentoAcaoAno passes true.
    return "SELECT * FROM (" + pl::selecaoAcoes(p.mes(), p.ano()) + ") Y WHERE Y.IDPESSOA = '" + p.IDPESSOA + "'" +
           (datadas ? " AND EXTRACT(MONTH FROM Y.DTMOV) = " + std::to_string(p.mes()) : std::string());
}

// ---- 1. PROGRAMA ----

Gerador Programa() {
    Gerador g;
    g.arquivo = "Programa";
    g.titulo = "Programa";
    g.consulta = [](const ParametrosGeracao& p) {
        // There are three branches. The first gives each programme's guidelines law in January.
        // The second gives the programme's own law in January when the exercise is the first year
        // of a new plan (ANOINI of a PPA row with TIPO_LANC 'NV'). The third gives the
        // CAD_LEISDIVERSAS law of each programme's actions and has no month condition. The TB
        // column tells the lookup which table each law comes from.
        return " SELECT 'PPA_CADASTRO' AS \"TB\", A.PROGRAMA, A.CODLEI_LDO AS \"CODLEI\"  FROM ppa_programa A  WHERE" +
               registro(p) + "   AND A.CODLEI_LDO IS NOT NULL  UNION ALL  SELECT 'PPA_CADASTRO' AS \"TB\", A.PROGRAMA, "
               "A.CODLEI  FROM ppa_programa A  WHERE" +
               registro(p) + "   AND " + p.MEXER +
               " IN (SELECT ANOINI FROM PPA_CADASTRO WHERE MODULO = 'PPA' AND TIPO_LANC = 'NV')  UNION ALL  SELECT "
               "DISTINCT 'CAD_LEISDIVERSAS' AS \"TB\", A.PROGRAMA, B.codlei_diversas AS \"CODLEI\"  FROM ppa_programa A  "
               "INNER JOIN ppa_acoes B ON B.codprog = A.codprog  WHERE B.codlei_diversas IS NOT NULL";
    };
    // Each line holds the entity, the programme (N, 4) and its law.
    g.campos = {entidade(), coluna("PROGRAMA", N, 4), lei("LEI")};
    // The table comes from the row's TB column, and the court code lands in LEI.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI"}}, kPrograma());
    return g;
}

// ---- 2. MOVIMENTOPROGRAMA ----

Gerador MovimentoPrograma() {
    Gerador g;
    g.arquivo = "MovimentoPrograma";
    g.titulo = "MovimentoPrograma";
    g.consulta = [](const ParametrosGeracao& p) {
        // The query reads the programme movements the sequence update stamped for the entity in
        // the exercise's month and year. TABELA is renamed TB, so the law lookup can read each
        // row's table.
        return " SELECT A.TABELA AS \"TB\", A.PROGRAMA, A.CODLEI, A.IDPESSOA, A.SEQ_ORDCRO AS \"SEQ\", A.FINALISTICO, "
               "A.OBJETIVO, A.TIPOMOV AS \"IDTipoMovimento\", A.DESCRICAO AS \"NOMEPROGRAMA\", A.DTMOV AS \"DATA\", "
               "A.NOTA  FROM pr_movimentoprograma A  WHERE A.IDPESSOA = " +
               p.IDPESSOA + "   AND" + movimento(p);
    };
    // The law is written twice: once as the record's law, and again in the tenth field only for
    // movement types other than 1 and 3.
    g.campos = {entidade(),
                coluna("PROGRAMA", N, 4),
                lei("LEI"),
                constante(S, 2, "1"),
                coluna("IDTipoMovimento", N, 1),
                coluna("DATA", DTRACO, 10),
                coluna("NOMEPROGRAMA", S, 250),
                coluna("FINALISTICO", S, 1),
                coluna("OBJETIVO", S, 250),
                leiDoMovimento("LEI", "IDTipoMovimento"),
                coluna("NOTA", S, 250)};
    // A movement without law: its line goes out all the same, with the law empty, and the log
    // says which programme lacks it.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        // A row with a law code takes the normal lookup and leaves right away, so the note below
        // is given only for a row without a code.
        if (!vazio(texto(r, "CODLEI"))) {
            buscarLeis(c, r, {{"CODLEI", "", "TB", "LEI"}}, kPrograma());
            return;
        }
        // LEI is defined as null explicitly, because the lei("LEI") and leiDoMovimento fields read
        // it even though no lookup ran.
        r.definir("LEI", db::Value());
        c.nota("Informe a meta para o programa.\rMÓDULO PPA - CADASTRO DE METAS/PROGRAMAS DO PPA (PROGRAMA Nº " +
                   texto(r, "PROGRAMA") + ")",
               r.linha, ". ");
    };
    // Only when the month produced no line does the file check whether the numbering's programme
    // selection for the month and year has rows. If it has, the file fails, since the movements
    // exist but were not stamped.
    g.corpo = [](ContextoArquivo& c) {
        if (c.laco(c.gerador().consulta(c.p)) == 0)
            semNumeracao(c, pl::selecaoProgramas(c.p.mes(), c.p.ano()), "MOVIMENTO PROGRAMA");
    };
    return g;
}

// ---- 3. INDICADOR ----

Gerador Indicador() {
    Gerador g;
    g.arquivo = "Indicador";
    g.titulo = "Indicador";
    g.consulta = [](const ParametrosGeracao&) {
        // There is no month condition: every indicator whose law is a PPA-module row of
        // ppa_cadastro goes out on each run.
        return std::string(" SELECT A.codmeta AS \"INDICADOR\", A.CODLEI FROM ppa_metas A  INNER JOIN ppa_cadastro B ON "
                           "B.codlei = A.codlei  WHERE B.modulo = 'PPA' ");
    };
    g.campos = {entidade(), coluna("INDICADOR", S, 4), lei("LEI")};
    // The table is fixed as PPA_CADASTRO. Notes name the indicator by the INDICADOR alias, because
    // the query does not return CODMETA under that name.
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}}, nomeado("INDICADOR", "INDICADOR"));
    return g;
}

// ---- 4. MOVIMENTOINDICADOR ----

Gerador MovimentoIndicador() {
    Gerador g;
    g.arquivo = "MovimentoIndicador";
    g.titulo = "MovimentoIndicador";
    g.consulta = [](const ParametrosGeracao& p) {
        // The indicator is joined to its goal row and programme to bring PROGRAMA. The expected
        // measure is cast to NUMERIC(18,2) and written as the initial measure.
        return " SELECT C.PROGRAMA, A.CODMETA, A.CODLEI, A.IDPESSOA, A.SEQ_ORDCRO AS \"SEQ\", A.TIPOINDICADOR AS "
               "\"TIPOINDIC\",    A.TIPONATUREZA AS \"NATURINDIC\", A.PUBLICOALVO AS \"TCE_PUBLICO\", A.TIPOMOV AS "
               "\"IDTipoMovimento\",    A.DESCRICAO AS \"NOMEINDICADOR\", A.DTMOV AS \"DTMOVIMENTO\", A.NOTA AS "
               "\"JUSTIFICA\", A.DTBASE,    CAST(A.MEDIDAESPERADA AS NUMERIC(18,2)) AS \"MEDIDAINICIAL\", A.MEDIDA, "
               "A.CODLEI_MOV  FROM PR_MOVIMENTOINDICADOR A  INNER JOIN ppa_metas B ON B.codmeta = A.codmeta  INNER JOIN "
               "ppa_programa C ON C.codprog = B.codprog  WHERE A.IDPESSOA = " +
               p.IDPESSOA + "   AND" + movimento(p);
    };
    g.campos = {entidade(),
                coluna("CODMETA", S, 4),
                lei("LEI"),
                constante(S, 2, "1"),
                coluna("IDTipoMovimento", N, 1),
                coluna("DTMOVIMENTO", DTRACO, 10),
                coluna("TIPOINDIC", S, 3),
                coluna("NATURINDIC", S, 1),
                coluna("NOMEINDICADOR", S, 250),
                coluna("TCE_PUBLICO", S, 3),
                coluna("DTBASE", DTRACO, 10),
                coluna("MEDIDA", S, 3),
                coluna("MEDIDAINICIAL", V, 14),
                leiDoMovimento("LEI", "IDTipoMovimento"),
                coluna("JUSTIFICA", S, 250)};
    // The law lookup uses the exercise year and the fixed table PPA_CADASTRO.
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}}, kIndicador());
    // This follows the same rule as MovimentoPrograma, checked against the numbering's indicator
    // selection for the month and year.
    g.corpo = [](ContextoArquivo& c) {
        if (c.laco(c.gerador().consulta(c.p)) == 0)
            semNumeracao(c, pl::selecaoIndicadores(c.p.mes(), c.p.ano()), "MOVIMENTO INDICADOR");
    };
    return g;
}

// ---- 5. MEDIDAESPERADAINDICADOR ----

Gerador MedidaEsperadaIndicador() {
    Gerador g;
    g.arquivo = "MedidaEsperadaIndicador";
    g.titulo = "MedidaEsperadaIndicador";
    g.consulta = [](const ParametrosGeracao& p) {
        // The query is built as eight SELECTs: the base goals (alt 0, PPA_METAS) and the altered
        // goals (alt 1, PPA_METAALT), each once per plan year. Year k+1's column becomes the row
        // for ANOINI + k. Example: ANOINI 2022 with k = 2 reads ANO3 and labels it 2024.
        const std::string m = p.MES1();
        std::string s;
        for (int alt = 0; alt < 2; ++alt)
            for (int k = 0; k < 4; ++k) {
                // Only SELECTs after the first get the UNION ALL separator.
                if (!s.empty()) s += " UNION ALL ";
                // Base goals are included in January for PPA-module laws, or in the month an
                // included goal's (TIPO_LANC 'IN') alteration starts. Altered goals are included
                // in the month their alteration law starts.
                s += " SELECT A.CODMETA, A.CODLEI, CAST((B.ANOINI + " + std::to_string(k) +
                     ") AS INTEGER) AS \"ANOINI\", CAST(A.ANO" + std::to_string(k + 1) +
                     " AS NUMERIC(18,2)) AS \"MEDIDA_ESPERADA\"  FROM " + (alt ? "PPA_METAALT" : "PPA_METAS") +
                     " A  INNER JOIN PPA_CADASTRO B ON B.CODLEI = A.CODLEI  WHERE " +
                     (alt ? "EXTRACT(MONTH FROM B.DTINIALT) = " + m
                          : "((B.MODULO = 'PPA' AND '01' = " + m + ") OR (A.TIPO_LANC = 'IN' AND EXTRACT(MONTH FROM "
                                                                   "B.DTINIALT) = " + m + ")) ");
            }
        // Positions 1 and 3 are CODMETA and ANOINI, so each indicator's four years come out
        // together and in order.
        return s + " ORDER BY 1,3 ";
    };
    // Each line holds the indicator, its law, the year (N, 4) and the expected measure (V, 14).
    g.campos = {entidade(), coluna("CODMETA", S, 4), lei("LEI"), coluna("ANOINI", N, 4), coluna("MEDIDA_ESPERADA", V, 14)};
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}}, kIndicador());
    return g;
}

// ---- 6. PROGRAMAXINDICADOR ----

Gerador ProgramaXIndicador() {
    Gerador g;
    g.arquivo = "ProgramaXIndicador";
    g.titulo = "ProgramaXIndicador";
    g.consulta = [](const ParametrosGeracao& p) {
        // The first branch gives January's goals of PPA-module laws. The second gives altered
        // goals whose alteration law starts in the run's month of the exercise year.
        return " SELECT B.PROGRAMA, A.codmeta, A.codlei AS \"LEI_META\", A.codprog, B.codlei AS \"LEI_PROG\"  FROM "
               "ppa_metas A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER JOIN ppa_cadastro C ON C.codlei = "
               "A.codlei  WHERE" +
               registro(p) +
               "   AND C.MODULO = 'PPA'  UNION ALL  SELECT B.PROGRAMA, A.codmeta, A.codlei AS \"LEI_META\", A.codprog, "
               "B.codlei AS \"LEI_PROG\"  FROM ppa_metaalt A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER "
               "JOIN ppa_cadastro C ON C.codlei = A.codlei  WHERE" +
               alteracao(p, "C") + "   AND EXTRACT(YEAR FROM C.dtinialt) = " + p.MEXER;
    };
    g.campos = {entidade(), coluna("PROGRAMA", N, 4), lei("LEI_PROG"), coluna("CODMETA", S, 4), lei("LEI_META")};
    // Two lookups fill LEI_META and LEI_PROG from PPA_CADASTRO for the exercise year. Notes name
    // the row as an indicator in both cases.
    g.preparar = leis({{"LEI_META", "PPA_CADASTRO", "", "LEI_META"}, {"LEI_PROG", "PPA_CADASTRO", "", "LEI_PROG"}},
                      kIndicador());
    // The finalistic programmes of the month's movements without goals, checked once.
    g.corpo = [](ContextoArquivo& c) {
        // The check runs before any line is read. When it reports a problem the file is marked in
        // error, and the lines are still read afterwards.
        if (c.motor().Regras().Conjunto([&](validation::VerificacoesConjunto& v) {
                return v.ProgramaXIndicador_MSG_FECHAMENTO(c.p.IDPESSOA, c.p.MES1(), c.p.MEXER);
            }))
            c.marcarErro();
        c.laco(c.gerador().consulta(c.p));
    };
    return g;
}

// ---- 7. CancelamentoProgramaXIndicador ----

Gerador CancelamentoProgramaXIndicador() {
    Gerador g;
    g.arquivo = "CancelamentoProgramaXIndicador";
    g.titulo = "CancelamentoProgramaXIndicador";
    g.consulta = [](const ParametrosGeracao& p) {
        // The query reads goal alterations marked 'EX' whose alteration law starts in the run's
        // month of the exercise year. The justification is cut to its first 250 characters in the
        // query itself.
        return " SELECT A.codmeta, A.codlei AS \"LEI_META\", B.PROGRAMA, B.codlei AS \"LEI_PROG\", C.dtinialt AS "
               "\"DTCANC\",    SUBSTRING(C.JUSTIFICA FROM 1 FOR 250) AS \"JUSTIFICA\"  FROM ppa_metaalt A  INNER JOIN "
               "ppa_programa B ON B.codprog = A.codprog  INNER JOIN ppa_cadastro C ON C.codlei = A.codlei  WHERE "
               "A.situacao = 'EX'   AND" +
               alteracao(p, "C") + "   AND EXTRACT(YEAR FROM C.dtinialt) = " + p.MEXER;
    };
    // The line ends with an empty field of type S, width 7.
    g.campos = {entidade(),
                coluna("PROGRAMA", N, 4),
                lei("LEI_PROG"),
                coluna("CODMETA", N, 4),
                lei("LEI_META"),
                coluna("DTCANC", DTRACO, 10),
                coluna("JUSTIFICA", S, 250),
                constante(S, 7, "")};
    g.preparar = leis({{"LEI_META", "PPA_CADASTRO", "", "LEI_META"}, {"LEI_PROG", "PPA_CADASTRO", "", "LEI_PROG"}},
                      kIndicador());
    return g;
}

// ---- 8. Acao ----

Gerador Acao() {
    Gerador g;
    g.arquivo = "Acao";
    g.titulo = "Ação";
    g.consulta = [](const ParametrosGeracao& p) {
        // There are five branches joined by UNION, which removes duplicates across branches. They
        // cover the programme's guidelines law, the action's CAD_LEISDIVERSAS law and the action's
        // PPA law (all three in January only), included actions ('IN') whose alteration starts in
        // the month, and altered actions whose alteration starts in the month. In every branch the
        // entity comes from TABEMPRESA.CODAUDESP.
        const std::string reg = registro(p);
        const std::string acao = "  FROM ppa_acoes A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA ";
        return " SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", B.CODAUDESP AS \"IDPESSOA\", A.codacao, C.CODLEI_LDO AS "
               "\"CODLEI\"" +
               acao +
               " INNER JOIN ppa_programa C ON C.codprog = A.codprog  INNER JOIN ppa_cadastro D ON D.codlei = C.CODLEI_LDO  "
               "WHERE D.MODULO IN ('LDO')   AND" +
               reg + " UNION  SELECT DISTINCT 'CAD_LEISDIVERSAS' AS \"TB\", B.CODAUDESP AS \"IDPESSOA\", A.codacao, "
                     "A.CODLEI_DIVERSAS AS \"CODLEI\"" +
               acao + " WHERE" + reg +
               "   AND A.CODLEI_DIVERSAS IS NOT NULL  UNION  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", B.CODAUDESP AS "
               "\"IDPESSOA\", A.codacao, A.CODLEI" +
               acao + " INNER JOIN ppa_cadastro D ON D.codlei = A.CODLEI  WHERE D.MODULO IN ('PPA')   AND" + reg +
               " UNION  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", B.CODAUDESP AS \"IDPESSOA\", A.codacao, A.CODLEI" + acao +
               " INNER JOIN ppa_cadastro D ON D.codlei = A.CODLEI  WHERE A.tipo_lanc = 'IN'   AND" + alteracao(p) +
               " UNION  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", B.CODAUDESP AS \"IDPESSOA\", A.codacao, A.CODLEI  FROM "
               "ppa_acaoalt A  INNER JOIN PPA_ACOES C ON C.CODACAO = A.CODACAO  INNER JOIN TABEMPRESA B ON B.EMPRESA = "
               "C.EMPRESA  INNER JOIN ppa_cadastro D ON D.codlei = A.CODLEI  WHERE" +
               alteracao(p);
    };
    // Each line holds the entity, the action (N, 4) and its law.
    g.campos = {entidade(), coluna("CODACAO", N, 4), lei("LEI")};
    // The table comes from each row's TB column, and the law is found for the exercise year.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI"}}, kAcao());
    return g;
}

// ---- 9. MovimentoAcao ----

// The movements of the month or of the action's resend month. The numbering stamps the actions
// of every entity, each row with its action's own entity: only the run's entity's go out here.
std::string ramoMovimentoAcao(const ParametrosGeracao& p, const std::string& lei, const std::string& tabela) {
    // `lei` is the SQL expression for the row's law and `tabela` the TABELA value the branch
    // keeps. A movement is taken when it is dated in the month and year, or when its ENVIOTCE
    // equals the month. The LEFT JOINs keep a movement whose action, programme or unit row is
    // gone; those columns then come back null.
    return " SELECT A.TABELA AS \"TB\", A.IDPESSOA, C.programa, B.projativ, D.unidade, A.codacao, " + lei +
           " AS \"CODLEI\",    A.seq_ordcro as \"SEQ\", A.funcao, A.subfuncao,    A.tipomov AS \"IDTIPOMOVIMENTO\", A.dtmov "
           "AS \"DTMOVIMENTO\", A.natureza AS \"NATUREZAACAO\",    A.tipoexecucao AS \"TIPOEXEC\", A.tipoacao, "
           "A.acaocontinua AS \"ACAO_CONTINUA\", A.descricao AS \"DESCR_ACAO\",    A.codproduto, A.medida, A.dtinicio AS "
           "\"INICIO\", A.dtfim AS \"FIM\", A.nota AS \"JUSTIFICA\"  FROM pr_movimentoacao A  LEFT JOIN ppa_acoes B ON "
           "B.codacao = A.codacao  LEFT JOIN ppa_programa C ON C.codprog = B.codprog  LEFT JOIN tabprojativ D ON "
           "D.projativ = B.projativ  WHERE A.TABELA = '" +
           tabela + "'    AND ((EXTRACT(MONTH FROM A.DTMOV) = " + p.MES1() + " AND EXTRACT(YEAR FROM A.DTMOV) = " +
           p.MEXER + ") OR A.ENVIOTCE = " + p.MES1() + ")    AND A.IDPESSOA = '" + p.IDPESSOA + "'";
}

Gerador MovimentoAcao() {
    Gerador g;
    g.arquivo = "MovimentoAcao";
    g.titulo = "Movimento Ação";
    g.consulta = [](const ParametrosGeracao& p) {
        // Movements of CAD_LEISDIVERSAS take the action's CODLEI_DIVERSAS. Movements of
        // PPA_CADASTRO take the movement's own codlei.
        return ramoMovimentoAcao(p, "B.CODLEI_DIVERSAS", "CAD_LEISDIVERSAS") + " UNION ALL " +
               ramoMovimentoAcao(p, "A.codlei", "PPA_CADASTRO");
    };
    // The entity is written twice, first as the sender and again after the movement type. The
    // exercise year sits between subfunction and nature.
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                constante(N, 2, "1"),
                coluna("DTMOVIMENTO", DTRACO, 10),
                coluna("IDTIPOMOVIMENTO", N, 1),
                entidade(),
                coluna("FUNCAO", N, 2),
                coluna("SUBFUNCAO", N, 3),
                exercicio(),
                coluna("NATUREZAACAO", N, 2),
                coluna("TIPOEXEC", N, 2),
                coluna("TIPOACAO", N, 1),
                coluna("ACAO_CONTINUA", N, 1),
                coluna("DESCR_ACAO", S, 250),
                coluna("CODPRODUTO", S, 3),
                coluna("MEDIDA", S, 3),
                coluna("INICIO", DTRACO, 10),
                coluna("FIM", DTRACO, 10),
                leiDoMovimento("LEI", "IDTIPOMOVIMENTO"),
                coluna("JUSTIFICA", S, 250)};
    // The TB column, taken from TABELA, decides which table each law is searched in.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI"}}, kAcao());
    // The check uses the entity's stamped action movements of any date, since this file also takes
    // rows by their resend month.
    g.corpo = [](ContextoArquivo& c) {
        if (c.laco(c.gerador().consulta(c.p)) == 0)
            semNumeracao(c, selecaoAcoesDaEntidade(c.p, false), "MOVIMENTO AÇÃO");
    };
    return g;
}

// ---- 10. AcaoXPrograma ----

Gerador AcaoXPrograma() {
    Gerador g;
    g.arquivo = "AcaoXPrograma";
    g.titulo = "Ação X Programa";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string reg = registro(p);
        const std::string acao = "  FROM ppa_acoes A  INNER JOIN ppa_programa B ON B.codprog = A.codprog ";
        // There are four branches joined by UNION ALL. In the first two, the programme law
        // (LEI_PROG) is the same law as the action's. In the last two, it is the programme's own
        // law. The last branch reads alterations starting in the month.
        return " SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, B.CODLEI_LDO AS \"CODLEI\", B.PROGRAMA, "
               "B.CODLEI_LDO AS \"LEI_PROG\"" +
               acao + " INNER JOIN ppa_cadastro D ON D.codlei = B.CODLEI_LDO  WHERE D.MODULO = 'LDO'   AND" + reg +
               " UNION ALL  SELECT DISTINCT 'CAD_LEISDIVERSAS' AS \"TB\", A.CODACAO, A.CODLEI_DIVERSAS AS \"CODLEI\", "
               "B.PROGRAMA, A.CODLEI_DIVERSAS AS \"LEI_PROG\"" +
               acao + " WHERE" + reg +
               "   AND A.CODLEI_DIVERSAS IS NOT NULL  UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, "
               "A.codlei AS \"CODLEI\", B.PROGRAMA, B.codlei AS \"LEI_PROG\"" +
               acao + " INNER JOIN ppa_cadastro D ON D.codlei = A.codlei  WHERE D.MODULO = 'PPA'   AND" + reg +
               " UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, A.codlei AS \"CODLEI\", B.PROGRAMA, "
               "B.codlei AS \"LEI_PROG\"  FROM ppa_acaoalt A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER "
               "JOIN ppa_cadastro D ON D.codlei = A.codlei  WHERE" +
               alteracao(p);
    };
    g.campos = {entidade(), coluna("CODACAO", N, 4), lei("LEI"), coluna("PROGRAMA", N, 4), lei("LEI_PROG")};
    // Both lookups read the row's TB, so in each branch the action's and the programme's laws are
    // searched in the same table.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI"}, {"LEI_PROG", "", "TB", "LEI_PROG"}}, kAcao());
    return g;
}

// ---- 11. CancelamentoAcaoXPrograma ----

Gerador CancelamentoAcaoXPrograma() {
    Gerador g;
    g.arquivo = "CancelamentoAcaoXPrograma";
    g.titulo = "Cancelamento Ação X Programa";
    // The laws of the first branch are the actions' own laws of CAD_LEISDIVERSAS: each branch
    // names its table, so that they are looked up where they are.
    g.consulta = [](const ParametrosGeracao& p) {
        // Shared joins: the alteration, its programme, its law in ppa_cadastro, and the base
        // action that holds CODLEI_DIVERSAS.
        const std::string juncoes = "  FROM ppa_acaoalt A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER JOIN "
                                    "ppa_cadastro C ON C.codlei = A.codlei  INNER JOIN PPA_ACOES D ON D.CODACAO = "
                                    "A.CODACAO ";
        // The first branch takes, in January, the alterations of actions with a CAD_LEISDIVERSAS
        // law. The second takes excluded alterations ('EX') whose law starts in the month. Both
        // cut the justification to 250 characters.
        return " SELECT DISTINCT 'CAD_LEISDIVERSAS' AS \"TB\", A.CODACAO, D.CODLEI_DIVERSAS AS \"CODLEI\", "
               "D.CODLEI_DIVERSAS AS \"LEI_PROG\", B.PROGRAMA, C.DTINIALT,    SUBSTRING(C.JUSTIFICA FROM 1 FOR 250) AS "
               "\"JUSTIFICA\"" +
               juncoes + " WHERE" + registro(p) +
               "   AND D.CODLEI_DIVERSAS IS NOT NULL  UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, "
               "A.codlei AS \"CODLEI\", B.codlei AS \"LEI_PROG\", B.PROGRAMA, C.DTINIALT,    SUBSTRING(C.JUSTIFICA FROM 1 "
               "FOR 250) AS \"JUSTIFICA\"" +
               juncoes + " WHERE" + alteracao(p, "C") + "   AND A.SITUACAO = 'EX'";
    };
    // The action's law is written again as the last field.
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                coluna("PROGRAMA", N, 4),
                lei("LEI_PROG"),
                coluna("DTINIALT", DTRACO, 10),
                coluna("JUSTIFICA", S, 250),
                lei("LEI")};
    // Both laws are searched in the row's TB table for the exercise year.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI"}, {"LEI_PROG", "", "TB", "LEI_PROG"}}, kAcao());
    return g;
}

// ---- 12. AcaoAno and 22. CorrelacaoAcaoAno: four lines per row, one per year of the plan ----

// The row's first year plus the pass being written.
Campo anoDoPasso(std::shared_ptr<int> passo, TipoCampo tipo, int tamanho) {
    // The shared pass counter is read when each line is written. Example: ANOINI 2022 in pass 3
    // gives "2025". A row without a numeric ANOINI writes null.
    return Campo{"", tipo, tamanho, [passo](const ParametrosGeracao&, const Registro& r) {
                     const auto ano = inteiro(aparar(texto(r, "ANOINI")));
                     return ano ? db::Value(std::to_string(*ano + *passo)) : db::Value();
                 }};
}

// Reads the query four times, all rows of the first year first.
std::function<void(ContextoArquivo&)> quatroPassos(std::shared_ptr<int> passo) {
    // The query is built once and read once per pass, so each row yields four lines, grouped by
    // pass rather than by row. A stop request ends the remaining passes.
    return [passo](ContextoArquivo& c) {
        const Consulta q = c.gerador().consulta(c.p);
        // The counter goes back to 0 after the passes, so anything that reads it outside the loop
        // sees the first year.
        for (*passo = 0; *passo < 4 && !c.motor().PararProgresso; ++*passo) c.laco(q);
        *passo = 0;
    };
}

Gerador AcaoAno() {
    Gerador g;
    g.arquivo = "AcaoAno";
    g.titulo = "Ação Ano";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string reg = registro(p);
        // There are four branches. The guidelines-law branch and the CAD_LEISDIVERSAS branch are
        // joined by UNION; the PPA-law branch and the alterations branch (alteration starting in
        // the month) are joined by UNION ALL. Each row's first year comes from the table of its
        // law.
        return " SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, CAST(D.ANOINI AS INTEGER) AS \"ANOINI\", "
               "C.CODLEI_LDO AS \"CODLEI\"  FROM ppa_acoes A  INNER JOIN ppa_programa C ON C.codprog = A.codprog  INNER "
               "JOIN ppa_cadastro D ON D.codlei = C.codlei_ldo  WHERE D.MODULO IN ('LDO')   AND" +
               reg +
               " UNION  SELECT DISTINCT 'CAD_LEISDIVERSAS' AS \"TB\", A.CODACAO, CAST(E.ANOINI AS INTEGER) AS "
               "\"ANOINI\", A.CODLEI_DIVERSAS AS \"CODLEI\"  FROM ppa_acoes A  INNER JOIN cad_leisdiversas E ON E.codlei = "
               "A.CODLEI_DIVERSAS  WHERE" +
               reg +
               " UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, CAST(D.ANOINI AS INTEGER) AS "
               "\"ANOINI\", A.codlei AS \"CODLEI\"  FROM ppa_acoes A  INNER JOIN PPA_CADASTRO D ON D.codlei = A.codlei  "
               "WHERE D.MODULO IN ('PPA')   AND" +
               reg +
               " UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, CAST(D.ANOINI AS INTEGER) AS "
               "\"ANOINI\", A.codlei AS \"CODLEI\"  FROM ppa_acaoalt A  INNER JOIN PPA_CADASTRO D ON D.codlei = A.codlei  "
               "WHERE" +
               alteracao(p);
    };
    // One counter is shared by this generator's year field and its body, which moves the counter
    // through the four passes.
    auto passo = std::make_shared<int>(0);
    g.campos = {entidade(), coluna("CODACAO", N, 4), lei("LEI"), anoDoPasso(passo, S, 4)};
    // The law of the plan's year the row starts in.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI", "ANOINI"}}, kAcao());
    g.corpo = quatroPassos(passo);
    return g;
}

// ---- 13. MovimentoAcaoAno ----

Gerador MovimentoAcaoAno() {
    Gerador g;
    g.arquivo = "MovimentoAcaoAno";
    g.titulo = "Movimento Ação Ano";
    g.consulta = [](const ParametrosGeracao& p) {
        // The query reads all columns of the entity's movements dated in the month and year. The
        // ORDER BY keeps each action's laws, years and sequences together.
        return " SELECT A.* FROM PR_MOVIMENTOACAOANO A  WHERE" + movimento(p) + "  AND A.IDPESSOA = '" + p.IDPESSOA +
               "' ORDER BY A.IDPESSOA, A.CODACAO, A.CODLEI, A.ANO, A.SEQ_ORDCRO";
    };
    // The column names here are the table's own (ANO, SEQ_ORDCRO, DTMOV, TIPOMOV), since the query
    // selects A.*.
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                coluna("ANO", N, 4),
                coluna("SEQ_ORDCRO", N, 2),
                coluna("DTMOV", DTRACO, 10),
                coluna("TIPOMOV", N, 1),
                coluna("METAFISICA", V, 14),
                coluna("RECURSO", V, 16),
                leiDoMovimento("LEI", "TIPOMOV"),
                coluna("NOTA", S, 250)};
    // The rule names the goal META and the note JUSTIFICA.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        // The copies are made before the law lookup, so the per-line rule sees META and JUSTIFICA
        // as well as the law.
        r.definir("META", r["METAFISICA"]);
        r.definir("JUSTIFICA", r["NOTA"]);
        // The table comes straight from the TABELA column, since this query has no TB alias.
        buscarLeis(c, r, {{"CODLEI", "", "TABELA", "LEI"}}, kAcao());
    };
    // Each written line is also checked by the MovimentoAcaoAno_MSG rule.
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.MovimentoAcaoAno_MSG(l); };
    g.corpo = [](ContextoArquivo& c) {
        // The plan's amounts against the approved plan in the ledger, with the opening package.
        if (c.p._CkAbertura() && c.motor().Regras().Conjunto([&](validation::VerificacoesConjunto& v) {
                return v.MovimentoAcaoAno_INCONS(c.p.IDPESSOA, c.p.MES1(), c.p.MEXER);
            }))
            c.marcarErro();
        // Because of the datadas flag, only the entity's action movements dated in the month count
        // when deciding whether the empty file fails.
        if (c.laco(c.gerador().consulta(c.p)) == 0) semNumeracao(c, selecaoAcoesDaEntidade(c.p, true), "MOVIMENTO AÇÃO");
    };
    return g;
}

// ---- 14. ProjetoAtividade ----

Gerador ProjetoAtividade() {
    Gerador g;
    g.arquivo = "ProjetoAtividade";
    g.titulo = "Projeto Atividade";
    g.consulta = [](const ParametrosGeracao&) {
        // The first branch gives the projects and activities of allocations in desdis. The second
        // gives those of plan actions that no allocation with the same unit, body, function,
        // subfunction, programme and project matches. Both skip rows already flagged ENVIADO_TCE =
        // 'S', and UNION writes each project only once.
        return std::string(
            " SELECT DISTINCT A.projativ, B.nome  FROM desdis A  INNER JOIN tabprojativ B ON B.projativ = A.projativ  "
            "WHERE COALESCE(B.ENVIADO_TCE,'N') <> 'S'   UNION   SELECT DISTINCT A.projativ, B.nome  FROM PPA_ACOES A  "
            "INNER JOIN PPA_PROGRAMA D ON D.CODPROG = A.CODPROG  INNER JOIN tabprojativ B ON B.projativ = A.projativ  "
            "WHERE NOT EXISTS (SELECT Z.CFPRO FROM DESDIS Z WHERE Z.UNIDADE = A.UNIDADE AND Z.ORGAO = A.ORGAO           "
            "         AND Z.FUNCAO = A.FUNCAO AND Z.SUBFUNCAO = A.SUBFUNCAO AND Z.programa = D.PROGRAMA                   "
            " AND Z.projativ = A.PROJATIV)    AND COALESCE(B.ENVIADO_TCE,'N') <> 'S' ");
    };
    // The exercise year sits between the project code and its name.
    g.campos = {entidade(), coluna("PROJATIV", N, 4), exercicio(), coluna("NOME", S, 250)};
    // Each project or activity goes out once: marked with its line, in the run's transaction.
    g.marca = MarcaEnviado{"TABPROJATIV", "PROJATIV", "PROJATIV"};
    return g;
}

// ---- 15. CorrelacaoAcaoXProjetoAtividade ----

Gerador CorrelacaoAcaoXProjetoAtividade() {
    Gerador g;
    g.arquivo = "CorrelacaoAcaoXProjetoAtividade";
    g.titulo = "Correlação Ação X Projeto Atividade";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string reg = registro(p);
        // The action's year and the origin entity come from scalar subqueries on CADCLI and on the
        // TABEMPRESA row of TIPO 1. They are the same on every row.
        const std::string comum = ", (SELECT MEXER FROM CADCLI) AS \"ANO_ACAO\", A.projativ, (SELECT CODAUDESP FROM "
                                  "TABEMPRESA WHERE TIPO = 1) AS \"ORIGEM\", E.programa, A.funcao, A.subfuncao, A.orgao, "
                                  "A.unidade ";
        const std::string acao = "  FROM PPA_ACOES A  INNER JOIN PPA_PROGRAMA E ON E.codprog = A.codprog ";
        // There are four branches joined by UNION ALL. The guidelines law, the CAD_LEISDIVERSAS
        // law and the PPA law are taken in January; alterations are taken in the month their law
        // starts. In the alteration branch, the programme comes from the alteration row
        // (X.codprog), not from the action.
        return " SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, E.CODLEI_LDO AS \"CODLEI\"" + comum + acao +
               " INNER JOIN PPA_CADASTRO D ON D.codlei = E.CODLEI_LDO  WHERE D.MODULO = 'LDO'   AND" + reg +
               " UNION ALL  SELECT DISTINCT 'CAD_LEISDIVERSAS' AS \"TB\", A.CODACAO, A.CODLEI_DIVERSAS AS \"CODLEI\"" +
               comum + acao + " INNER JOIN CAD_LEISDIVERSAS L ON L.codlei = A.CODLEI_DIVERSAS  WHERE" + reg +
               "   AND A.CODLEI_DIVERSAS IS NOT NULL  UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", A.CODACAO, "
               "A.codlei AS \"CODLEI\"" +
               comum + acao + " INNER JOIN PPA_CADASTRO D ON D.codlei = A.codlei  WHERE D.MODULO = 'PPA'   AND" + reg +
               " UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", X.CODACAO, X.codlei AS \"CODLEI\"" + comum +
               "  FROM ppa_acaoalt X  INNER JOIN PPA_ACOES A ON A.CODACAO = X.CODACAO  INNER JOIN PPA_PROGRAMA E ON "
               "E.codprog = X.codprog  INNER JOIN PPA_CADASTRO D ON D.codlei = X.codlei  WHERE" +
               alteracao(p);
    };
    // ORIGEM (S, 7) follows the entity. The exercise year sits between the project and the body.
    g.campos = {entidade(),
                coluna("ORIGEM", S, 7),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                coluna("ANO_ACAO", N, 4),
                coluna("PROJATIV", N, 4),
                exercicio(),
                coluna("ORGAO", N, 2),
                coluna("UNIDADE", N, 3),
                coluna("FUNCAO", N, 2),
                coluna("SUBFUNCAO", N, 3),
                coluna("PROGRAMA", N, 4)};
    // Each law is searched in its row's TB table for the exercise year.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI"}}, kAcao());
    return g;
}

// ---- 16. CancelamentoCorrelacaoAcaoXProjetoAtividade ----

Gerador CancelamentoCorrelacaoAcaoXProjetoAtividade() {
    Gerador g;
    g.arquivo = "CancelamentoCorrelacaoAcaoXProjetoAtividade";
    g.titulo = "Cancelamento Correlação Ação X Projeto Atividade";
    g.consulta = [](const ParametrosGeracao& p) {
        // Both branches require the entity, an alteration starting in the month of the exercise
        // year, and an excluded alteration ('EX').
        const std::string condicoes = " WHERE" + daEntidade(p) + "  AND" + alteracao(p) +
                                      "  AND EXTRACT(YEAR FROM D.DTINIALT) = " + p.MEXER + "  AND A.SITUACAO = 'EX' ";
        const std::string juncoes = "  FROM ppa_acaoalt A  INNER JOIN ppa_acoes B ON B.codacao = A.codacao  INNER JOIN "
                                    "PPA_CADASTRO D ON D.codlei = A.codlei ";
        // ANO_ACAO is the first year of the alteration's law, not the exercise year.
        const std::string resto = ", D.anoini AS \"ANO_ACAO\", B.projativ, D.DTINIALT,    SUBSTRING(D.JUSTIFICA FROM 1 FOR "
                                  "250) AS \"NOTA\"";
        // The action's own law (first branch) is a law of CAD_LEISDIVERSAS: the branch names it.
        return " SELECT DISTINCT 'CAD_LEISDIVERSAS' AS \"TB\", A.CODACAO, B.CODLEI_DIVERSAS AS \"CODLEI\"" + resto + juncoes +
               " INNER JOIN CAD_LEISDIVERSAS E ON E.codlei = B.CODLEI_DIVERSAS  INNER JOIN TABEMPRESA C ON C.empresa = "
               "B.empresa " +
               condicoes + "  AND B.CODLEI_DIVERSAS IS NOT NULL  UNION ALL  SELECT DISTINCT 'PPA_CADASTRO' AS \"TB\", "
                           "A.CODACAO, A.codlei AS \"CODLEI\"" +
               resto + juncoes + " INNER JOIN TABEMPRESA C ON C.empresa = B.empresa " + condicoes;
    };
    // The action's law is written again as the last field.
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                coluna("ANO_ACAO", N, 4),
                coluna("PROJATIV", N, 4),
                exercicio(),
                coluna("DTINIALT", DTRACO, 10),
                coluna("NOTA", S, 250),
                lei("LEI")};
    g.preparar = leis({{"CODLEI", "", "TB", "LEI"}}, kAcao());
    return g;
}

// ---- 17. RiscosFiscaisLDO ----

Gerador RiscosFiscaisLDO() {
    Gerador g;
    g.arquivo = "RiscosFiscaisLDO";
    g.titulo = "Riscos Fiscais LDO";
    // ANO is compared as a quoted text literal.
    g.consulta = [](const ParametrosGeracao& p) { return "SELECT * FROM LDO_RISCOS WHERE ANO = '" + p.MEXER + "' "; };
    // The body fills this value before reading the lines. The second field returns it on each
    // line, so all lines carry the same law.
    auto leiDoAno = std::make_shared<db::Value>();
    g.campos = {entidade(),
                Campo{"", S, 7, [leiDoAno](const ParametrosGeracao&, const Registro&) { return *leiDoAno; }},
                coluna("TIPO", N, 2),
                calculado([](const ParametrosGeracao&, const Registro& r) { return db::Value(r.linha); }),
                coluna("ANO", N, 4),
                coluna("VANO1", V, 16),
                coluna("DESC2", S, 250),
                coluna("VANO2", V, 16)};
    // Sets semBarraFinal for this file; no other generator in this module sets it.
    g.semBarraFinal = true;
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.RiscosFiscaisLDO_MSG(l); };
    // The guidelines law of the year, the same on every line.
    g.corpo = [leiDoAno](ContextoArquivo& c) {
        // Any table is accepted, but only the exercise year itself counts: an LDO registered only
        // for an earlier year is not used. ProjecaoReceita, by contrast, accepts an earlier year.
        const LeiRegistrada* l = c.objeto(registroLeis).porEscopo("LDO", "", c.p.MEXER, false);
        *leiDoAno = l ? l->codigo : db::Value();
        if (!l)
            c.nota("A Lei de Diretrizes Orçamentárias de " + c.p.MEXER +
                       " não está no cadastro de Leis e Atos; o código da lei foi gravado em branco.",
                   0, "MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar a LDO.");
        c.laco(c.gerador().consulta(c.p));
    };
    return g;
}

// ---- 18. AcaoXAcao2012 ----

Gerador AcaoXAcao2012() {
    Gerador g;
    g.arquivo = "AcaoXAcao2012";
    g.titulo = "Ação X Ação 2012";
    // This file is generated only when the opening package is checked.
    g.gerarSe = [](const ParametrosGeracao& p) { return p._CkAbertura(); };
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string m = p.MES1();
        const std::string juncoes = "  FROM ppa_acoes A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER JOIN "
                                    "tabacao C ON C.projativ = A.projativ  INNER JOIN TABEMPRESA E ON E.EMPRESA = "
                                    "A.EMPRESA ";
        // ANOINI is the literal '2010' in both branches. The first branch writes its January test
        // as the month compared with '01'; the second uses registro. The second branch reads the
        // law of CAD_LEISDIVERSAS through the action's codlei_diversas.
        return " SELECT 'PPA_CADASTRO' AS \"TB\", '2010' AS \"ANOINI\",    A.codacao, B.codlei, B.programa, A.FUNCAO, "
               "A.subfuncao,    A.acao2012_pr, A.versao2012_pr, E.CODAUDESP AS \"IDEXEC\"" +
               juncoes + " WHERE " + m +
               " = '01'  UNION ALL  SELECT 'CAD_LEISDIVERSAS' AS \"TB\", '2010' AS \"ANOINI\",    A.codacao, D.codlei, "
               "B.programa, A.FUNCAO, A.subfuncao,    A.acao2012_pr, A.versao2012_pr, E.CODAUDESP AS \"IDEXEC\"" +
               juncoes + " INNER JOIN cad_leisdiversas D ON D.codlei = A.codlei_diversas  WHERE A.codlei_diversas IS NOT "
                         "NULL   AND" +
               registro(p);
    };
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                coluna("ESCOPO", S, 10),
                coluna("ANOINI", N, 4),
                coluna("VERSAO2012_PR", N, 2),
                coluna("PROGRAMA", N, 4),
                coluna("ACAO2012_PR", N, 4),
                coluna("IDEXEC", S, 7),
                coluna("FUNCAO", N, 2),
                coluna("SUBFUNCAO", N, 3)};
    // The seventh item puts the found law's scope code under ESCOPO, which the line writes right
    // after LEI. A law not found leaves both empty.
    g.preparar = leis({{"CODLEI", "", "TB", "LEI", "", false, "ESCOPO"}}, kAcao());
    return g;
}

// ---- 19. CorrelacaoAcao ----

Gerador CorrelacaoAcao() {
    Gerador g;
    g.arquivo = "CorrelacaoAcao";
    g.titulo = "Correlação";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string reg = registro(p), ent = daEntidade(p);
        const std::string acao = "  FROM ppa_acoes A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER JOIN "
                                 "TABEMPRESA C ON C.empresa = A.empresa  LEFT JOIN ppa_cadastro D ON D.codlei = A.codlei ";
        // The correlated action is the action itself (CDACAOCOR = codacao); only the correlated
        // law differs per branch.
        const std::string colunas = ", A.codacao, A.CODLEI, A.codacao AS \"CDACAOCOR\", ";
        // Every branch is the entity's: the alternatives of the correlated law stay inside their
        // brackets.
        return " SELECT DISTINCT CAST('CAD_LEISDIVERSAS' AS VARCHAR(20)) AS \"TIPO\"" + colunas +
               "CAST(A.CODLEI_DIVERSAS AS VARCHAR(10)) AS \"LEI_DIVERSA\"" + acao +
               " WHERE A.CODLEI_DIVERSAS IS NOT NULL   AND D.modulo IN ('PPA','LDO')   AND" + reg + "  AND" + ent +
               " UNION  SELECT DISTINCT 'PPA_CADASTRO'" + colunas + "CAST(B.codlei_ldo AS VARCHAR(10))" + acao +
               " WHERE B.ppa = B.ldo   AND A.tipo_lanc = 'NV'   AND D.modulo IN ('PPA','LDO')   AND" + reg + "  AND" +
               ent + " UNION  SELECT DISTINCT 'PPA_CADASTRO'" + colunas + "CAST(B.codlei_ldo AS VARCHAR(10))" + acao +
               " WHERE B.ppa = B.ldo   AND A.tipo_lanc = 'IN'   AND D.modulo IN ('PPA','LDO')   AND" + alteracao(p) +
               "  AND" + ent +
               " UNION  SELECT DISTINCT CASE WHEN B.ppa = B.ldo THEN 'PPA_CADASTRO' ELSE 'CAD_LEISDIVERSAS' END, "
               "A.codacao, A.CODLEI, A.codacao AS \"CDACAOCOR\", CASE WHEN B.ppa = B.ldo THEN CAST(B.codlei_ldo AS "
               "VARCHAR(10)) ELSE CAST(E.CODLEI AS VARCHAR(10)) END  FROM ppa_acaoalt A  INNER JOIN ppa_programa B ON "
               "B.codprog = A.codprog  INNER JOIN ppa_acoes H ON H.codacao = A.codacao  INNER JOIN TABEMPRESA C ON "
               "C.empresa = H.empresa  INNER JOIN ppa_cadastro D ON D.codlei = A.codlei  LEFT JOIN cad_leisdiversas E ON "
               "E.codlei = B.codlei_subtipo  WHERE (B.ppa = B.ldo OR B.codlei_subtipo IS NOT NULL)   AND A.situacao <> "
               "'EX'   AND" +
               alteracao(p) + "  AND" + ent;
    };
    g.campos = {entidade(), coluna("CODACAO", N, 4), lei("LEI"), coluna("CDACAOCOR", N, 4), lei("LEI_DIVERSA")};
    // The action's own law is searched in PPA_CADASTRO. The correlated law uses the table named in
    // the TIPO column.
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}, {"LEI_DIVERSA", "", "TIPO", "LEI_DIVERSA"}}, kAcao());
    return g;
}

// ---- 20. CancelamentoCorrelacaoAcao and 23. CancelamentoCorrelacaoAcaoAno ----

// The excluded alterations of the entity's correlated actions. The correlated law is the
// guidelines law when the programme is in both plan and guidelines, else the action's law of
// CAD_LEISDIVERSAS; `internas` joins the plan law and that law as required.
std::string cancelamentoCorrelacao(const ParametrosGeracao& p, bool internas) {
    // With `internas`, the INNER JOINs drop alterations that lack a ppa_cadastro law or a
    // CAD_LEISDIVERSAS law. The correlated law is then always E.CODLEI, from table
    // CAD_LEISDIVERSAS, even for programmes in both plan and guidelines. Without it, the LEFT
    // JOINs keep those rows and the CASE chooses the guidelines law when ppa = ldo.
    const std::string j = internas ? " INNER JOIN " : " LEFT JOIN ";
    return " SELECT DISTINCT A.codacao, A.CODLEI, A.codacao AS \"CDACAOCOR\", " +
           std::string(internas ? "CAST(E.CODLEI AS VARCHAR(10))" : "CASE WHEN B.ppa = B.ldo THEN CAST(B.codlei_ldo AS "
                                                                    "VARCHAR(10)) ELSE CAST(E.CODLEI AS VARCHAR(10)) END") +
           " AS \"LEI_DIVERSA\", " +
           (internas ? "CAST('CAD_LEISDIVERSAS' AS VARCHAR(20))"
                     : "CAST(CASE WHEN B.ppa = B.ldo THEN 'PPA_CADASTRO' ELSE 'CAD_LEISDIVERSAS' END AS VARCHAR(20))") +
           " AS \"TB_CORR\", D.DTINIALT,    SUBSTRING(D.JUSTIFICA FROM 1 FOR 250) AS \"JUSTIFICA\"  FROM ppa_acaoalt A  "
           "INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER JOIN ppa_acoes H ON H.codacao = A.codacao  INNER JOIN "
           "tabempresa C ON C.empresa = H.empresa " +
           j + "ppa_cadastro D ON D.codlei = A.codlei " + j +
           "cad_leisdiversas E ON E.codlei = H.CODLEI_DIVERSAS  WHERE (B.ppa = B.ldo OR H.CODLEI_DIVERSAS IS NOT NULL)   "
           "AND A.situacao = 'EX'   AND" +
           alteracao(p) + "  AND" + daEntidade(p);
}

Gerador CancelamentoCorrelacaoAcao() {
    Gerador g;
    g.arquivo = "CancelamentoCorrelacaoAcao";
    g.titulo = "Cancelamento Correlação Ação";
    g.consulta = [](const ParametrosGeracao& p) { return cancelamentoCorrelacao(p, false); };
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                coluna("CDACAOCOR", N, 4),
                lei("LEI_DIVERSA"),
                coluna("DTINIALT", DTRACO, 10),
                coluna("JUSTIFICA", S, 250)};
    // The correlated law's table comes from TB_CORR, which the query sets to match the law it
    // chose.
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}, {"LEI_DIVERSA", "", "TB_CORR", "LEI_DIVERSA"}}, kAcao());
    return g;
}

Gerador CancelamentoCorrelacaoAcaoAno() {
    Gerador g;
    g.arquivo = "CancelamentoCorrelacaoAcaoAno";
    g.titulo = "Cancelamento Correlação Ação Ano";
    g.consulta = [](const ParametrosGeracao& p) { return cancelamentoCorrelacao(p, true); };
    // The exercise year is written twice, once after each law, and the line ends with an empty
    // Livre constant.
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                calculado([](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }),
                coluna("CDACAOCOR", N, 4),
                lei("LEI_DIVERSA"),
                calculado([](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }),
                coluna("DTINIALT", DTRACO, 10),
                coluna("JUSTIFICA", S, 250),
                constante(Livre, 0, "")};
    // The lookups are the same as in CancelamentoCorrelacaoAcao; here TB_CORR is always
    // CAD_LEISDIVERSAS.
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}, {"LEI_DIVERSA", "", "TB_CORR", "LEI_DIVERSA"}}, kAcao());
    return g;
}

// ---- 21. AcaoNaoCorrelacionada and 24. AcaoAnoNaoCorrelacionada ----

std::string naoCorrelacionadas(const ParametrosGeracao& p) {
    // There are three branches from the planning selections for the entity. First registrations in
    // January are type '1'; included actions whose alteration starts in the month are type '1';
    // other alterations starting in the month are '2' when excluded and '1' otherwise. UNION
    // removes exact duplicates, and ORDER BY 1 sorts by the action-without-correlation number.
    const std::string ent = p.IDPESSOA;
    const std::string colunas = " SELECT DISTINCT A.SEQ_ORDCRO_NCORR, A.codacao, A.CODLEI, ";
    return colunas + "CAST('1' AS VARCHAR(1)) AS \"TIPOACAO\"" + pl::ncorrPrimeiroRegistro(ent) + "   AND" + registro(p) +
           " UNION " + colunas + "'1'" + pl::ncorrIncluidas(ent) + "   AND" + alteracao(p) + " UNION " + colunas +
           "CASE WHEN A.situacao = 'EX' THEN '2' ELSE '1' END" + pl::ncorrAlteracoes(ent) + "   AND" + alteracao(p) +
           " ORDER BY 1";
}

// The number the action-without-correlation family gives: a row without it would go out as
// 0000, which the court cannot tell from another; the field is left empty and the file fails.
Campo sequenciaNcorr() {
    return calculado([](const ParametrosGeracao&, const Registro& r) {
        const db::Value& v = r["SEQ_ORDCRO_NCORR"];
        // A null or zero number yields an empty string. Any other number is formatted by
        // shell::Ret as type N, width 4.
        return db::Value(v.isNull() || v.asInt() == 0 ? std::string() : shell::Ret(N, v, 4));
    });
}

// Builds the rule set that demands SEQ_ORDCRO_NCORR on each line. It names the file and the action
// for the messages, and each generator gets its own copy.
const auto semSequenciaNcorr = [] { return exigirNumero("SEQ_ORDCRO_NCORR", "Ação Não Correlacionada", kAcao()); };

Gerador AcaoNaoCorrelacionada() {
    Gerador g;
    g.arquivo = "AcaoNaoCorrelacionada";
    g.titulo = "Ação Não Correlacionada";
    g.consulta = naoCorrelacionadas;
    // TIPOACAO is written as read ('1' or '2'), followed by the fixed text "NÃO CORRELACIONADO".
    g.campos = {entidade(),         sequenciaNcorr(), coluna("CODACAO", N, 4), lei("LEI"), comoLido("TIPOACAO"),
                constante(S, 250, "NÃO CORRELACIONADO")};
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}}, kAcao());
    g.regras = semSequenciaNcorr();
    return g;
}

Gerador AcaoAnoNaoCorrelacionada() {
    Gerador g;
    g.arquivo = "AcaoAnoNaoCorrelacionada";
    g.titulo = "Ação Ano Não Correlacionada";
    g.consulta = naoCorrelacionadas;
    g.campos = {entidade(),
                sequenciaNcorr(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                calculado([](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }),
                comoLido("TIPOACAO"),
                constante(S, 250, "NÃO CORRELACIONADO")};
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}}, kAcao());
    g.regras = semSequenciaNcorr();
    return g;
}

// ---- 22. CorrelacaoAcaoAno ----

Gerador CorrelacaoAcaoAno() {
    Gerador g;
    g.arquivo = "CorrelacaoAcaoAno";
    g.titulo = "Correlação Ação Ano";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string reg = registro(p);
        const std::string acao = "  FROM ppa_acoes A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  LEFT JOIN "
                                 "ppa_cadastro D ON D.codlei = A.codlei ";
        // D is LEFT JOINed, so an action whose law has no ppa_cadastro row has a null ANOINI, and
        // its year fields come out empty.
        const std::string colunas = " SELECT A.codacao, A.CODLEI, D.ANOINI, A.codacao AS \"CDACAOCOR\", ";
        // There are four branches joined by UNION. The first two give guidelines laws of new
        // (January) and included (alteration month) actions in programmes with ppa = ldo. The
        // third gives alterations that are not excluded, with the law and table chosen per row.
        // The fourth gives CAD_LEISDIVERSAS laws in January.
        return colunas +
               "CAST(B.codlei_ldo AS VARCHAR(10)) AS \"LEI_DIVERSA\", CAST('PPA_CADASTRO' AS VARCHAR(20)) AS \"TB_CORR\"" +
               acao + " WHERE B.ppa = B.ldo   AND A.tipo_lanc = 'NV'   AND D.modulo IN ('PPA','LDO')   AND" + reg +
               " UNION " + colunas + "CAST(B.codlei_ldo AS VARCHAR(10)), 'PPA_CADASTRO'" + acao +
               " WHERE B.ppa = B.ldo   AND A.tipo_lanc = 'IN'   AND D.modulo IN ('PPA','LDO')   AND" + alteracao(p) +
               " UNION " +
               " SELECT A.codacao, A.CODLEI, D.ANOINI, A.codacao, CASE WHEN B.ppa = B.ldo THEN CAST(B.codlei_ldo AS "
               "VARCHAR(10)) ELSE CAST(E.CODLEI AS VARCHAR(10)) END, CASE WHEN B.ppa = B.ldo THEN 'PPA_CADASTRO' ELSE "
               "'CAD_LEISDIVERSAS' END  FROM ppa_acaoalt A  INNER JOIN ppa_programa B ON B.codprog = A.codprog  INNER "
               "JOIN ppa_acoes H ON H.codacao = A.codacao  LEFT JOIN ppa_cadastro D ON D.codlei = A.codlei  LEFT JOIN "
               "cad_leisdiversas E ON E.codlei = H.CODLEI_DIVERSAS  WHERE (B.ppa = B.ldo OR H.CODLEI_DIVERSAS IS NOT "
               "NULL)   AND A.situacao <> 'EX'   AND" +
               alteracao(p) + " UNION " + colunas + "CAST(A.CODLEI_DIVERSAS AS VARCHAR(10)), 'CAD_LEISDIVERSAS'" + acao +
               " WHERE A.CODLEI_DIVERSAS IS NOT NULL   AND D.modulo IN ('PPA','LDO')   AND" + reg;
    };
    // One counter drives both year fields, so the action's year and the correlated action's year
    // on a line are always equal.
    auto passo = std::make_shared<int>(0);
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                anoDoPasso(passo, Livre, 0),
                coluna("CDACAOCOR", N, 4),
                lei("LEI_DIVERSA"),
                anoDoPasso(passo, Livre, 0)};
    // The correlated law is searched in the TB_CORR table, and both laws use the exercise year
    // rather than ANOINI.
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI"}, {"LEI_DIVERSA", "", "TB_CORR", "LEI_DIVERSA"}}, kAcao());
    // As in AcaoAno, the query is read four times, giving each row four lines, one per plan year.
    g.corpo = quatroPassos(passo);
    return g;
}

// ---- 25. AvaliacaoAcaoAno ----

// What was liquidated per budget classification (the classification carried over from an
// earlier year wins over the allocation's), read once per run.
struct Liquidado {
    // The map goes from a key made of the ten classification parts to the summed liquidated value
    // of that classification.
    std::unordered_map<std::string, db::Value> valor;
    // Each part is trimmed and followed by a bar; for example, {"1", "02"} gives "1|02|". Trimming
    // lets a padded column on one side match the same value on the other.
    static std::string chave(const std::vector<std::string>& v) {
        std::string k;
        for (const auto& s : v) k += aparar(s) + "|";
        return k;
    }
};

// Both the liquidation rows and the action rows build their keys in this order, so any change to
// the list applies to both sides.
const char* const kClassificacao[] = {"PODER",    "ORGAO",    "UNIDADE",  "FUNCAO",  "SUBFUNCAO",
                                      "PROGRAMA", "PROJATIV", "CATEGORIA", "FONGRUPO", "FONCODIGO"};

std::shared_ptr<Liquidado> liquidado(TDmGerar& g) {
    auto l = std::make_shared<Liquidado>();
    // The query groups liquidations by classification. The carried-over classification is cut from
    // fixed positions: CODLO_ANT 1-2, 3-4 and 5-6 give power, body and unit; CFPRO_ANT 1-2, 4-6,
    // 8-11 and 13-16 give function, subfunction, programme and project. COALESCE falls back to the
    // allocation's own columns when a carried-over part is null. Extra-budget allocations count
    // only when their BALCO starts with 3211.
    db::Cursor c = g.Transacao().query(
        " SELECT COALESCE(SUBSTRING(BB.CODLO_ANT FROM 1 FOR 2), CC.PODER) AS \"PODER\",    COALESCE(SUBSTRING(BB.CODLO_ANT "
        "FROM 3 FOR 2), CC.ORGAO) AS \"ORGAO\",    COALESCE(SUBSTRING(BB.CODLO_ANT FROM 5 FOR 2), CC.UNIDADE) AS "
        "\"UNIDADE\",    COALESCE(SUBSTRING(BB.CATEC_ANT FROM 1 FOR 1), CC.CATEGORIA) AS \"CATEGORIA\",    "
        "COALESCE(SUBSTRING(BB.CFPRO_ANT FROM 1 FOR 2), CC.FUNCAO) AS \"FUNCAO\",    COALESCE(SUBSTRING(BB.CFPRO_ANT FROM "
        "4 FOR 3), CC.SUBFUNCAO) AS \"SUBFUNCAO\",    COALESCE(SUBSTRING(BB.CFPRO_ANT FROM 8 FOR 4), CC.PROGRAMA) AS "
        "\"PROGRAMA\",    COALESCE(SUBSTRING(BB.CFPRO_ANT FROM 13 FOR 4), CC.PROJATIV) AS \"PROJATIV\",    "
        "COALESCE(BB.FRG, CC.FONGRUPO) AS \"FONGRUPO\",    COALESCE(BB.FRC, CC.FONCODIGO) AS \"FONCODIGO\",    "
        "CAST(SUM(AA.VADEM) AS NUMERIC(18,2)) AS \"VALORREALIZADO\"  FROM VIEWLIQ AA  INNER JOIN DESPES BB ON BB.PKEMP = "
        "AA.PKEMP  INNER JOIN DESDIS CC ON CC.FICHA = BB.FICHA  INNER JOIN TABEMPRESA DD ON DD.EMPRESA = CC.EMPRESA  "
        "WHERE (CC.EXTRA = 'N' OR (CC.EXTRA = 'S' AND CC.BALCO LIKE '3211%'))  GROUP BY 1,2,3,4,5,6,7,8,9,10 ");
    while (c.next()) {
        std::vector<std::string> k;
        // Columns are read by name, so their position in the SELECT does not matter.
        for (const char* col : kClassificacao) k.push_back(c.get(col).asString());
        // If a key is already present, emplace keeps the value stored first.
        l->valor.emplace(Liquidado::chave(k), c.get("VALORREALIZADO"));
    }
    return l;
}

Gerador AvaliacaoAcaoAno() {
    Gerador g;
    g.arquivo = "AvaliacaoAcaoAno";
    g.titulo = "Avaliação Ação Ano";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string colunas = " SELECT DISTINCT A.CODACAO, B.CODLEI, A.PODER, A.ORGAO, A.UNIDADE, A.categoria, "
                                    "A.funcao, A.subfuncao, D.programa, A.projativ, A.fongrupo, A.foncodigo, ";
        // After 2014, the actions come from PPA_LISTA_ACOES as of 31 December of the exercise,
        // with the achieved goal taken from PPA_ACOES_EXEC.INDICEDEZ. Earlier years sum
        // ppa_acoes_apura per action. Either way, rows appear only in the December run.
        if (p.ano() > 2014)
            return colunas + "COALESCE(E.INDICEDEZ, 0) AS \"METAREALIZADA\"  FROM PPA_LISTA_ACOES('A', '31.12." + p.MEXER +
                   "') A  INNER JOIN PPA_ACOES B ON B.CODACAO = A.CODACAO  INNER JOIN PPA_CADASTRO F ON F.CODLEI = "
                   "B.CODLEI AND F.MODULO IN ('PPA')  INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA  INNER JOIN "
                   "ppa_programa D ON D.codprog = B.codprog  LEFT JOIN PPA_ACOES_EXEC E ON E.CODACAO = A.CODACAO  WHERE " +
                   p.MES1() + " = '12'  ORDER BY A.CODACAO";
        return " SELECT DISTINCT A.CODACAO, A.CODLEI, A.PODER, A.ORGAO, A.UNIDADE, A.categoria, A.funcao, A.subfuncao, "
               "D.programa, A.projativ, A.fongrupo, A.foncodigo, COALESCE((SELECT SUM(X.METAREALIZADA) FROM "
               "ppa_acoes_apura X WHERE X.CODACAO = A.CODACAO), 0) AS \"METAREALIZADA\"  FROM PPA_ACOES A  INNER JOIN "
               "PPA_CADASTRO B ON B.CODLEI = A.CODLEI  INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA  INNER JOIN "
               "ppa_programa D ON D.codprog = A.codprog  WHERE B.MODULO IN ('PPA')   AND " +
               p.MES1() + " = '12'  ORDER BY A.CODACAO";
    };
    // The achieved goal has type Q, width 14. The value liquidated is filled in by preparar and is
    // not read from the query.
    g.campos = {entidade(),
                coluna("CODACAO", N, 4),
                lei("LEI"),
                exercicio(),
                coluna("METAREALIZADA", Q, 14),
                coluna("VALORREALIZADO", V, 16)};
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        // semAno takes the law's first registered row whatever its year, so an action of a plan
        // law registered for another year still finds its code.
        buscarLeis(c, r, {{"CODLEI", "PPA_CADASTRO", "", "LEI", "", true}}, kAcao());
        std::vector<std::string> k;
        // The key is built from the row's own classification columns, in the same order and with
        // the same trimming as the liquidation key.
        for (const char* col : kClassificacao) k.push_back(texto(r, col));
        // The liquidation map is built on first use through ContextoArquivo::objeto and reused for
        // every action.
        const auto& valores = c.objeto(liquidado).valor;
        const auto it = valores.find(Liquidado::chave(k));
        // An action without liquidations of its classification spent nothing.
        r.definir("VALORREALIZADO", it != valores.end() ? it->second : db::Value("0"));
    };
    return g;
}

// ---- 26. AvaliacaoIndicadorAno ----

Gerador AvaliacaoIndicadorAno() {
    Gerador g;
    g.arquivo = "AvaliacaoIndicadorAno";
    g.titulo = "Avaliação Indicador Ano";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string m = p.MES1();
        // After 2014, goals come from PPA_LISTA_METAS as of 31 December, with
        // PPA_METAS_EXEC.INDICEDEZ, only in December. Earlier years also take included goals whose
        // alteration law starts in the month. Through the INNER JOIN, they take only goals that
        // have a ppa_metas_apura row.
        if (p.ano() > 2014)
            return " SELECT A.CODMETA, A.CODLEI, COALESCE(D.INDICEDEZ, 0) AS \"METAREALIZADA\"  FROM PPA_LISTA_METAS('A', "
                   "'31.12." +
                   p.MEXER +
                   "') LM  INNER JOIN PPA_METAS A ON A.CODMETA = LM.CODMETA  INNER JOIN PPA_CADASTRO B ON B.CODLEI = "
                   "A.CODLEI AND B.MODULO = 'PPA'  LEFT JOIN PPA_METAS_EXEC D ON D.codmeta = A.codmeta  WHERE " +
                   m + " = '12' ";
        return " SELECT A.CODMETA, A.CODLEI, COALESCE(C.METAREALIZADA, 0) AS \"METAREALIZADA\"  FROM ppa_metas A  INNER "
               "JOIN ppa_cadastro B ON B.codlei = A.codlei  INNER JOIN ppa_metas_apura C ON C.CODMETA = A.CODMETA  WHERE "
               "((B.modulo = 'PPA' AND " +
               m + " = '12') OR (A.tipo_lanc = 'IN' AND EXTRACT(MONTH FROM B.dtinialt) = " + m + ")) ";
    };
    g.campos = {entidade(), coluna("CODMETA", S, 4), lei("LEI"), exercicio(), coluna("METAREALIZADA", V, 14)};
    // As for actions, the indicator's law is searched without a year.
    g.preparar = leis({{"CODLEI", "PPA_CADASTRO", "", "LEI", "", true}}, kIndicador());
    return g;
}

// ---- 27. ProjecaoReceita ----

std::string projecaoReceita() {
    std::string s;
    // There are four SELECTs, one per plan year. Column ano(k+1) becomes the year MEXER − (3 − k).
    // Example: with MEXER 2024, ano1 is labelled 2021 and ano4 is labelled 2024.
    for (int k = 0; k < 4; ++k) {
        if (k) s += "  UNION ALL ";
        // The origin revenue code is preferred, its dots are removed, and it is cut to 12
        // characters. AREA is 6 for codes starting 9510 or 9710 and 3 otherwise. Each SELECT has
        // one placeholder for the administration.
        s += " SELECT SUBSTRING(REPLACE(COALESCE(C.codre_origem,B.CODRECEITA),'.','') FROM 1 FOR 12) AS \"CODRECEITA\", "
             "A.adm,    CASE      WHEN SUBSTRING(B.codreceita FROM 1 FOR 4) IN ('9510','9710') THEN 6      ELSE 3    END "
             "AS \"AREA\",    (CAST((SELECT MEXER FROM CADCLI) AS INTEGER) - " +
             std::to_string(3 - k) + ")  AS \"ANOPROJ\",    SUM(A.ano" + std::to_string(k + 1) +
             ") AS \"VALOR\"  FROM ppa_receita A  INNER JOIN ppa_cadrec B ON B.codigo = A.codigo  INNER JOIN rectab C ON "
             "C.codre = B.codreceita  WHERE A.adm = ?  GROUP BY 1,2,3,4 ";
    }
    // Positions 1 and 4 are the revenue code and the projected year, so each revenue's four years
    // come out together.
    return s + " ORDER BY 1,4 ";
}

Gerador ProjecaoReceita() {
    Gerador g;
    g.arquivo = "ProjecaoReceita";
    g.titulo = "Projeção Receita";
    // The body fills this value before reading the lines; every line's second field returns it.
    auto leiDoPlano = std::make_shared<db::Value>();
    // juntar joins three groups in order: the entity and the plan law, the eleven slices of the
    // revenue code, and the remaining fields.
    g.campos = juntar({
        {entidade(), Campo{"", S, 7, [leiDoPlano](const ParametrosGeracao&, const Registro&) { return *leiDoPlano; }}},
        [] {
            // The revenue code's levels: characters 1 to 4, 5-6, 7, 8, 9-10, 11-12, 13-14, 15-16.
            std::vector<Campo> c;
            // Each pair is {start, length}, and each slice becomes a field of type N with the
            // slice's length as width. Example: {9, 2} writes characters 9 and 10 of CODRECEITA as
            // a two-digit field.
            const int niveis[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {7, 1}, {8, 1}, {9, 2}, {11, 2}, {13, 2}, {15, 2}};
            for (const auto& n : niveis) {
                Campo f = coluna("CODRECEITA", N, n[1]);
                f.fatiaInicio = n[0];
                f.fatiaTamanho = n[1];
                c.push_back(std::move(f));
            }
            return c;
        }(),
        {constante(Livre, 0, "00"), exercicio(), constante(Livre, 0, "99"), constante(S, 7, ""), coluna("AREA", S, 2),
         coluna("ANOPROJ", N, 4), coluna("VALOR", V, 16)},
    });
    // The body does not read this query; it builds its own query with bound values.
    g.consulta = [](const ParametrosGeracao&) { return Consulta{projecaoReceita()}; };
    g.corpo = [leiDoPlano](ContextoArquivo& c) {
        // The plan law of the year, the same on every line.
        const LeiRegistrada* l = c.objeto(registroLeis).porEscopo("PPA", "PPA_CADASTRO", c.p.MEXER, true);
        *leiDoPlano = l ? l->codigo : db::Value();
        if (!l)
            c.nota("A Lei do Plano Plurianual de " + c.p.MEXER +
                       " não está no cadastro de Leis e Atos; o código da lei foi gravado em branco.",
                   0, "MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar o PPA.");
        // The administration of the chosen entity: read from the database, so bound.
        const db::Value adm =
            c.tr().queryValue("SELECT ADM FROM TABEMPRESA WHERE EMPRESA = ?", {static_cast<std::int64_t>(std::stoi(c.p._CbEnt))});
        // The administration is bound four times, once for each placeholder in the four SELECTs.
        c.laco(Consulta{projecaoReceita(), std::vector<db::Value>(4, adm)});
    };
    return g;
}

// ---- 28 and 29. Always empty ----

Gerador vazio(const std::string& arquivo, const std::string& titulo) {
    // A generator with only a name, a title and vazio set. It has no query, fields or body.
    Gerador g;
    g.arquivo = arquivo;
    g.titulo = titulo;
    g.vazio = true;
    return g;
}

} // namespace

// The files are returned in the order of their section numbers, 1 to 29, with the two always-empty
// files last.
std::vector<Gerador> geradoresPlanejamentoPPA() {
    std::vector<Gerador> g;
    g.push_back(Programa());
    g.push_back(MovimentoPrograma());
    g.push_back(Indicador());
    g.push_back(MovimentoIndicador());
    g.push_back(MedidaEsperadaIndicador());
    g.push_back(ProgramaXIndicador());
    g.push_back(CancelamentoProgramaXIndicador());
    g.push_back(Acao());
    g.push_back(MovimentoAcao());
    g.push_back(AcaoXPrograma());
    g.push_back(CancelamentoAcaoXPrograma());
    g.push_back(AcaoAno());
    g.push_back(MovimentoAcaoAno());
    g.push_back(ProjetoAtividade());
    g.push_back(CorrelacaoAcaoXProjetoAtividade());
    g.push_back(CancelamentoCorrelacaoAcaoXProjetoAtividade());
    g.push_back(RiscosFiscaisLDO());
    g.push_back(AcaoXAcao2012());
    g.push_back(CorrelacaoAcao());
    g.push_back(CancelamentoCorrelacaoAcao());
    g.push_back(AcaoNaoCorrelacionada());
    g.push_back(CorrelacaoAcaoAno());
    g.push_back(CancelamentoCorrelacaoAcaoAno());
    g.push_back(AcaoAnoNaoCorrelacionada());
    g.push_back(AvaliacaoAcaoAno());
    g.push_back(AvaliacaoIndicadorAno());
    g.push_back(ProjecaoReceita());
    g.push_back(vazio("RevisaoPrevisaoInicialDespesa", "Revisão Previsão Inicial Despesa"));
    g.push_back(vazio("RevisaoAlteracaoOrcamentaria", "Revisão Alteração Orçamentária"));
    return g;
}

} // namespace voral::generation::modulos
