// The Planejamento files of the budget: the annexes of the guidelines law (LDO), the entity's
// sources, the bodies, units and programmes of the budget law (LOA), the plans of accounts of
// expense and revenue, the initial and updated forecasts, the budget changes with their acts
// and laws, the authorisations of additional credits, the consolidation of the budget and the
// financial programming. Each is described like its layout table.
//
// Laws and decrees are written as the code the law and act register gives them. The register
// of the exercise is read once per run; a law that is not there leaves its field empty with a
// finding that fails the file, never the code of another row.
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "validation/UMsgRegras.h"
#include "validation/VerificacoesConjunto.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

const char* const kModuloLeis = " MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar ";

// ---- The law and act register of the exercise ----

struct Ato {
    db::Value codigo;
    std::optional<long long> kovaCodigo, tipoCod, escopoCod;
    std::string kovaLeiato, tb, escopo, excluido;
};

// The acts whose first year of application is the exercise, by CODIGO, read once per run. The
// look-ups of this module search it; a search that finds nothing answers null.
class RegistroLeis {
public:
    std::vector<Ato> atos;
    // Subjects already reported in a file of this run (each file is written once per run).
    std::set<std::string> avisados;

    const Ato* primeiro(const std::function<bool(const Ato&)>& condicao) const {
        for (const Ato& a : atos)
            if (condicao(a)) return &a;
        return nullptr;
    }
    static bool ativo(const Ato& a) { return a.excluido == "N"; }
    // The guidelines law: scope 'LDO'.
    const Ato* diretrizes() const {
        return primeiro([](const Ato& a) { return ativo(a) && a.escopo == "LDO"; });
    }
    // The budget-parameter law: the act imported from PARAMORC.
    const Ato* parametros() const {
        return primeiro([](const Ato& a) { return ativo(a) && a.tb == "PARAMORC"; });
    }
    // The budget law: scope code 3.
    const Ato* orcamento() const {
        return primeiro([](const Ato& a) { return ativo(a) && a.escopoCod == 3; });
    }
    // The act of a decree of budget changes. The register gives a decree the type 3 and an
    // ordinance the type 6; either is the act of the change.
    const Ato* decreto(long long decreto) const {
        const auto de = [&](long long tipo) {
            return primeiro([&](const Ato& a) {
                return ativo(a) && a.kovaCodigo == decreto && a.tb == "CADDECRETO" && a.tipoCod == tipo;
            });
        };
        const Ato* a = de(3);
        return a ? a : de(6);
    }
    // The law the register imported for a decree (type 1).
    const Ato* decretoComoLei(long long decreto) const {
        return primeiro([&](const Ato& a) {
            return ativo(a) && a.kovaCodigo == decreto && a.tb == "CADDECRETO" && a.tipoCod == 1;
        });
    }
    // The decree's authorising law by its number.
    const Ato* leiDoDecreto(const std::string& lei) const {
        return primeiro([&](const Ato& a) {
            return ativo(a) && a.kovaLeiato == lei && a.tb == "CADDECRETO" && a.tipoCod == 1 && a.escopoCod == 21;
        });
    }
    const Ato* porEscopo(const std::string& escopo) const {
        return primeiro([&](const Ato& a) { return ativo(a) && a.escopo == escopo; });
    }
    // Any budget law of the exercise that is not excluded (an act without the exclusion flag
    // counts): the law of the authorisations whose own scope is not registered.
    const Ato* orcamentoNaoExcluido() const {
        return primeiro([](const Ato& a) { return a.escopoCod == 3 && a.excluido != "S"; });
    }
};

std::optional<long long> inteiroDe(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.type() == db::Value::Type::Integer) return v.asInt();
    return inteiro(v.asString());
}

std::shared_ptr<RegistroLeis> registroLeis(TDmGerar& g) {
    auto r = std::make_shared<RegistroLeis>();
    db::Cursor c = g.Transacao().query("SELECT A.CODIGO, A.KOVA_CODIGO, A.KOVA_LEIATO, A.TB, A.TIPO_COD, A.ESCOPO, "
                                       "A.ESCOPO_COD, A.EXCLUIDO_SIMAM FROM PR_LEIATO A WHERE A.ANOINICIAL = ? "
                                       "ORDER BY A.CODIGO",
                                       {g.Parametros().MEXER});
    while (c.next()) {
        Ato a;
        a.codigo = c[0];
        a.kovaCodigo = inteiroDe(c[1]);
        a.kovaLeiato = aparar(c[2].asString());
        a.tb = aparar(c[3].asString());
        a.tipoCod = inteiroDe(c[4]);
        a.escopo = aparar(c[5].asString());
        a.escopoCod = inteiroDe(c[6]);
        a.excluido = aparar(c[7].asString());
        r->atos.push_back(std::move(a));
    }
    return r;
}

RegistroLeis& leis(ContextoArquivo& c) { return c.objeto(registroLeis); }

db::Value codigoDe(const Ato* a) { return a ? a->codigo : db::Value(); }

// A finding that fails the file, logged once per file and subject.
void erroUmaVez(ContextoArquivo& c, const std::string& assunto, const std::string& descricao, int linha,
                const std::string& resolver) {
    if (!leis(c).avisados.insert(c.arquivo() + "|" + assunto).second) {
        c.marcarErro();
        return;
    }
    c.erro(descricao, linha, resolver);
}

// The guidelines law of the exercise, as the LDO annexes write it.
db::Value leiDiretrizes(ContextoArquivo& c, int linha) {
    const Ato* a = leis(c).diretrizes();
    if (!a)
        erroUmaVez(c, "LDO",
                   "A Lei de Diretrizes Orçamentárias (LDO) de " + c.p.MEXER +
                       " não está no cadastro de Leis e Atos; o código da lei foi gravado em branco.",
                   linha, kModuloLeis + std::string("a LDO do exercício (escopo LDO)."));
    return codigoDe(a);
}

// The budget-parameter law; a missing one is reported once, by the first line that needs it.
const Ato* leiParametros(ContextoArquivo& c, int linha, const std::string& consequencia) {
    const Ato* a = leis(c).parametros();
    if (!a)
        erroUmaVez(c, "PARAMORC",
                   "A Lei do Orçamento (LOA) de " + c.p.MEXER +
                       " dos Parâmetros do Orçamento não está no cadastro de Leis e Atos; " + consequencia,
                   linha, kModuloLeis + std::string("a lei dos Parâmetros do Orçamento."));
    return a;
}

// The act of the record's decree (column DECRETO), put beside the record as CODDECRETO.
void buscarDecreto(ContextoArquivo& c, Registro& r) {
    const std::string decreto = aparar(texto(r, "DECRETO"));
    const auto n = inteiro(decreto);
    const Ato* a = n ? leis(c).decreto(*n) : nullptr;
    r.definir("CODDECRETO", codigoDe(a));
    if (!a)
        c.erro("O Decreto Nº " + decreto + " não está no cadastro de Leis e Atos de " + c.p.MEXER +
                   "; o código do ato foi gravado em branco.",
               r.linha, kModuloLeis + std::string("os decretos de suplementação (DECRETO Nº ") + decreto + ").");
}

// ---- Running the validation module's rules outside the record loop ----

// Runs `f` on the run's rules and hands what it logged to the run's log of errors.
bool relatar(ContextoArquivo& c, const std::function<bool(validation::RegrasTMSG&)>& f) {
    validation::RegrasTMSG& regras = c.regras();
    const bool achou = f(regras);
    validation::TDM_TCE& tce = regras.Msg().DM_TCE();
    db::Dataset& log = tce.CdsLogErros();
    if (log.active() && !log.isEmpty()) {
        for (log.first(); !log.eof(); log.next())
            c.motor().Log(log.field("ARQUIVO").asString(), log.field("DESCRICAO").asString(),
                          static_cast<int>(log.field("LINHA").asInt()), log.field("RESOLVER").asString());
        tce.ReiniciarLog();
    }
    return achou;
}

// ---- Pieces of the files of their own shape ----

// The query in the run's SQL log, as the record loop logs its own.
void registrarConsulta(ContextoArquivo& c, const std::string& sql) {
    const auto& memo = c.motor().Memo;
    if (!memo) return;
    memo(" ");
    memo("--############ (" + c.arquivo() + ") ############");
    memo(" ");
    memo(sql);
    memo(" ");
}

// One field of a line written by the file itself: a value the kind cannot hold fails the file
// and leaves the field empty; a "|" or a line break is written as a blank and noted.
std::string formatar(ContextoArquivo& c, TipoCampo tipo, const db::Value& v, int tamanho, const std::string& nome) {
    bool saneado = false;
    std::string s;
    try {
        s = shell::Ret(tipo, v, tamanho, &saneado);
    } catch (const db::ConversionError& e) {
        c.erro("Campo " + nome + " com valor inválido: " + e.what(), c.linha(),
               "Verifique o registro de origem desta linha no sistema contábil.");
        return {};
    }
    if (saneado)
        c.nota("Campo " + nome + " tinha \"|\" ou quebra de linha no texto; foi gravado com espaço no lugar.", c.linha(),
               "Corrija o texto no cadastro de origem desta linha.");
    return s;
}

// The rows of an annex of the exercise by their item code. The annex screens keep the code
// with or without leading zeros ("001" or "1"): both are item 1.
std::map<std::string, int> porCodigo(db::Dataset& ds) {
    std::map<std::string, int> m;
    for (ds.first(); !ds.eof(); ds.next()) {
        std::string cod = aparar(ds.field("COD").asString());
        if (const auto n = inteiro(cod)) cod = std::to_string(*n);
        m.emplace(std::move(cod), ds.recNo());
    }
    return m;
}

bool parado(ContextoArquivo& c) { return c.motor().PararProgresso; }

// ---- Budget classification and revenue codes ----

// The six classification fields of an expense.
std::vector<Campo> classificacao() {
    return {coluna("CATEGORIA", N, 1), coluna("GRUPO", N, 1),    coluna("MODALIDADE", N, 2),
            coluna("ELEMENTO", N, 2),  coluna("DESDOBRO", N, 2), coluna("DETALHE", N, 2)};
}

// The eleven levels of a dotted revenue code ("1112.50.0.1.00.00.00.00").
std::vector<Campo> niveisReceita(const std::string& col) {
    struct Parte {
        int inicio, tamanho;
    };
    static const Parte partes[] = {{1, 1},  {2, 1},  {3, 1},  {4, 1},  {6, 2}, {9, 1},
                                   {11, 1}, {13, 2}, {16, 2}, {19, 2}, {22, 2}};
    std::vector<Campo> c;
    for (const Parte& p : partes) {
        Campo campo = coluna(col, N, p.tamanho);
        campo.fatiaInicio = p.inicio;
        campo.fatiaTamanho = p.tamanho;
        c.push_back(std::move(campo));
    }
    return c;
}

// The kind of revenue operation by the first two characters of the code.
std::string tipoOperacaoReceita(const std::string& codre) {
    const std::string d = codre.substr(0, 2);
    if (d == "91") return "2";
    if (d == "92") return "3";
    if (d == "93") return "4";
    if (d == "94") return "99";
    if (d == "95" || d == "97") return "5";
    if (d == "96" || d == "98") return "99";
    return "1";
}

// Fields 1 to 16 of the revenue forecast lines: the entity, the code's levels, the year and
// the kind of operation.
std::vector<Campo> camposReceita() {
    return juntar({
        {entidade()},
        niveisReceita("CODRE"),
        {constante(Livre, 0, "00"), exercicio(), constante(Livre, 0, "99"),
         Campo{"", S, 2,
               [](const ParametrosGeracao&, const Registro& r) { return db::Value(tipoOperacaoReceita(aparar(texto(r, "CODRE")))); }}},
    });
}

std::string entidadeSql(const ParametrosGeracao& p) { return "'" + p.IDPESSOA + "'"; }

// ---- 1. MetasAnuaisLDO ----

Gerador MetasAnuaisLDO() {
    Gerador g;
    g.arquivo = "MetasAnuaisLDO";
    g.titulo = "Metas Anuais LDO";
    g.consulta = [](const ParametrosGeracao& p) { return "SELECT * FROM LDO_META WHERE ANO = '" + p.MEXER + "' "; };
    // Three lines, for the exercise and the two following years; each item keeps its place in
    // the line, so that an item that was not typed cannot move the next item's values into its
    // fields: its fields go empty and the file fails. The primary result (item 5) is not
    // written: the court computes it.
    g.corpo = [](ContextoArquivo& c) {
        const std::string sql = c.gerador().consulta(c.p).sql;
        registrarConsulta(c, sql);
        db::Dataset ds = db::openDataset(c.tr(), sql);
        const auto itens = porCodigo(ds);
        if (itens.empty()) {
            c.erro("Não foram informadas as Metas Anuais da LDO de " + c.p.MEXER + ": o arquivo foi gerado sem linhas.", 0,
                   "MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA METAS FISCAIS");
            return;
        }
        static const char* const codigos[] = {"1", "2", "3", "4", "6", "7", "8"};
        for (const char* cod : codigos)
            if (!itens.count(cod))
                c.erro(std::string("O item ") + cod + " das Metas Anuais da LDO de " + c.p.MEXER +
                           " não foi informado; os seus valores foram gravados em branco.",
                       0, std::string("MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA METAS FISCAIS (ITEM ") + cod + ")");
        const db::Value lei = leiDiretrizes(c, 1);
        const char sufixos[] = {'A', 'B', 'C'};
        for (int k = 0; k < 3; ++k) {
            if (parado(c)) return;
            std::vector<std::string> campos{formatar(c, S, c.p.IDPESSOA, 7, "1"), formatar(c, S, lei, 7, "2"),
                                            formatar(c, N, std::to_string(c.p.ano() + k), 4, "3")};
            for (const char* cod : codigos) {
                const auto it = itens.find(cod);
                for (const char* valor : {"VCRR", "VCST", "VPIB"}) {
                    const std::string col = valor + std::string(1, sufixos[k]);
                    if (it == itens.end()) {
                        campos.emplace_back();
                        continue;
                    }
                    ds.moveTo(it->second);
                    campos.push_back(formatar(c, V, ds.field(col), 16, col + " do item " + cod));
                }
            }
            for (int i = 0; i < 6; ++i) campos.emplace_back("0.000");
            c.escreverLinha(campos);
        }
    };
    return g;
}

// ---- 2. RenunciaReceitaLDO ----

Gerador RenunciaReceitaLDO() {
    Gerador g;
    g.arquivo = "RenunciaReceitaLDO";
    g.titulo = "Renuncia Receita LDO";
    g.consulta = [](const ParametrosGeracao& p) { return "SELECT * FROM LDO_RENUNCIA WHERE ANO = '" + p.MEXER + "' "; };
    // Every waiver once for each of the three years, with that year's value.
    g.corpo = [](ContextoArquivo& c) {
        const std::string sql = c.gerador().consulta(c.p).sql;
        registrarConsulta(c, sql);
        db::Dataset ds = db::openDataset(c.tr(), sql);
        ds.setIndexFields("COD");
        if (ds.isEmpty()) return;
        const db::Value lei = leiDiretrizes(c, 1);
        const char* const valores[] = {"VANO1", "VANO2", "VANO3"};
        for (int k = 0; k < 3; ++k)
            for (ds.first(); !ds.eof(); ds.next()) {
                if (parado(c)) return;
                const db::Value valor = ds.field(valores[k]);
                if (relatar(c, [&](validation::RegrasTMSG& r) {
                        return r.RenunciaReceitaLDO_MSG(validation::LinhaDataset(ds, c.linha()), valor);
                    }))
                    c.marcarErro();
                c.escreverLinha({formatar(c, S, c.p.IDPESSOA, 7, "1"), formatar(c, S, lei, 7, "2"),
                                 formatar(c, N, std::to_string(c.p.ano() + k), 4, "3"), formatar(c, N, "999", 3, "4"),
                                 formatar(c, S, ds.field("COD"), 3, "5 (COD)"), formatar(c, S, ds.field("SETOR"), 250, "6 (SETOR)"),
                                 formatar(c, V, valor, 16, std::string("7 (") + valores[k] + ")"),
                                 formatar(c, S, ds.field("COMPE"), 250, "8 (COMPE)")});
            }
    };
    return g;
}

// ---- 3. ExpansaoDespesaContinuada ----

Gerador ExpansaoDespesaContinuada() {
    Gerador g;
    g.arquivo = "ExpansaoDespesaContinuada";
    g.titulo = "Expansão Despesa Continuada";
    g.consulta = [](const ParametrosGeracao& p) { return "SELECT * FROM LDO_MARGEM WHERE ANO = '" + p.MEXER + "' "; };
    // One line: the first-year values of items 3, 5 and 8, an empty field, items 1 and 2. The
    // line is a record like any other (every field followed by "|", CR LF), and an item that
    // was not typed keeps its place with an empty value and fails the file.
    g.corpo = [](ContextoArquivo& c) {
        const std::string sql = c.gerador().consulta(c.p).sql;
        registrarConsulta(c, sql);
        db::Dataset ds = db::openDataset(c.tr(), sql);
        const auto itens = porCodigo(ds);
        if (itens.empty()) {
            c.erro("Não foi declarada nenhuma Margem de Expansão das Despesas Obrigatórias de Caráter Continuado na LDO de " +
                       c.p.MEXER + ": o arquivo foi gerado sem linhas.",
                   0, "MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA MARGEM");
            return;
        }
        const db::Value lei = leiDiretrizes(c, 1);
        std::vector<std::string> campos{formatar(c, S, c.p.IDPESSOA, 7, "1"), formatar(c, S, lei, 7, "2")};
        const auto item = [&](const char* cod) {
            const auto it = itens.find(cod);
            if (it == itens.end()) {
                c.erro(std::string("O item ") + cod + " da Margem de Expansão das Despesas Obrigatórias da LDO de " + c.p.MEXER +
                           " não foi informado; o seu valor foi gravado em branco.",
                       1, std::string("MÓDULO PPA - DIGIT. ANEXOS DA LDO - ABA MARGEM (ITEM ") + cod + ")");
                campos.emplace_back();
                return;
            }
            ds.moveTo(it->second);
            campos.push_back(formatar(c, V, ds.field("VANO1"), 16, std::string("VANO1 do item ") + cod));
        };
        item("3");
        item("5");
        item("8");
        campos.emplace_back();
        item("1");
        item("2");
        c.escreverLinha(campos);
    };
    return g;
}

// ---- 4. FonteReceita ----

Gerador FonteReceita() {
    Gerador g;
    g.arquivo = "FonteReceita";
    g.titulo = "Fonte Receita";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string filtro =
            p._CkAbertura() ? " WHERE COALESCE(A.TIPOREENVIO,'') <> (SELECT MEXER FROM CADCLI) AND "
                              "COALESCE(NULLIF(A.ENVIADO_TCE,''),'N') <> 'S' AND COALESCE(NULLIF(A.VINCODIGO_TCE2,''),'') <> '' "
                            : " WHERE  COALESCE(NULLIF(A.ENVIADO_TCE,''),'N') <> 'S' AND "
                              "COALESCE(NULLIF(A.VINCODIGO_TCE2,''),'') <> '' ";
        return "SELECT DISTINCT A.VINCODIGO AS \"FONTE\",    PR.fonte AS \"FONTEPADRAO\", PR.origem, PR.aplicacao, "
               "PR.desdobramento, PR.detalhamento, F.nome_fonte, F.Fonte_STN FROM VINCODIGO A INNER JOIN pr_associafontes PR "
               "ON PR.codigo = CAST(A.vincodigo_tce2 AS INTEGER) INNER JOIN pr_fontepadrao F ON F.fonte = PR.fonte " +
               filtro;
    };
    g.campos = {entidade(),
                coluna("FONTE", S, 5),
                coluna("FONTEPADRAO", S, 5),
                coluna("ORIGEM", N, 2),
                coluna("APLICACAO", N, 2),
                coluna("DESDOBRAMENTO", N, 2),
                coluna("DETALHAMENTO", N, 2),
                coluna("FONTE_STN", N, 3),
                coluna("NOME_FONTE", S, 250)};
    // Sources not related to the court's sources stop the file before its query: it goes
    // empty and failed.
    g.corpo = [](ContextoArquivo& c) {
        if (relatar(c, [](validation::RegrasTMSG& r) { return validation::VerificacoesConjunto(r.Msg()).FonteReceita_MSG(); })) {
            c.marcarErro();
            return;
        }
        c.laco(c.gerador().consulta(c.p));
    };
    // Each source goes out once (every group of the code), marked in the run's transaction.
    g.marca = MarcaEnviado{"VINCODIGO", "VINCODIGO", "FONTE"};
    return g;
}

// ---- 5 and 6. Orgao and Unidade ----

// The bodies and units of the entity's allocations and of its plan actions without allocation,
// in the January remittance. Only the entity's own: the same code under another power (the
// legislature's body 01 beside the executive's) would otherwise go out twice with two names.
Gerador Orgao() {
    Gerador g;
    g.arquivo = "Orgao";
    g.titulo = "Orgão";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string mes = p.MES1(), ent = entidadeSql(p);
        return " SELECT DISTINCT B.orgao AS \"CODORGAO\", C.nome  FROM DESDIS B  INNER JOIN taborgao C ON C.poder = B.poder "
               "AND C.orgao = B.orgao  INNER JOIN TABEMPRESA T ON T.EMPRESA = B.EMPRESA  WHERE B.PODER <> '99'    AND "
               "T.CODAUDESP = " + ent + "    AND '01' = " + mes +
               "  UNION  SELECT DISTINCT A.orgao AS \"CODORGAO\", C.nome  FROM PPA_ACOES A  INNER JOIN taborgao C ON "
               "C.poder = A.poder AND C.orgao = A.orgao  INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA  WHERE "
               "T.CODAUDESP = " + ent + "    AND NOT EXISTS (SELECT Z.FICHA FROM DESDIS Z WHERE Z.PODER = A.PODER AND "
               "Z.ORGAO = A.ORGAO)    AND '01' = " + mes + "  ORDER BY 1";
    };
    g.campos = {entidade(), coluna("CODORGAO", N, 2), exercicio(), coluna("NOME", S, 80)};
    return g;
}

Gerador Unidade() {
    Gerador g;
    g.arquivo = "Unidade";
    g.titulo = "Unidade";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string mes = p.MES1(), ent = entidadeSql(p);
        return " SELECT DISTINCT B.orgao AS \"CODORGAO\", B.unidade AS \"CODUNID\", C.nome  FROM DESDIS B  INNER JOIN "
               "tabunidade C ON C.poder = B.poder AND C.orgao = B.orgao AND C.unidade = B.unidade  INNER JOIN TABEMPRESA T "
               "ON T.EMPRESA = B.EMPRESA  WHERE B.PODER <> '99'    AND T.CODAUDESP = " + ent + "    AND '01' = " + mes +
               "  UNION  SELECT DISTINCT A.orgao AS \"CODORGAO\", A.unidade AS \"CODUNID\", C.nome  FROM PPA_ACOES A  INNER "
               "JOIN tabunidade C ON C.poder = A.poder AND C.orgao = A.orgao AND C.unidade = A.unidade  INNER JOIN "
               "TABEMPRESA T ON T.EMPRESA = A.EMPRESA  WHERE T.CODAUDESP = " + ent +
               "    AND NOT EXISTS (SELECT Z.FICHA FROM DESDIS Z WHERE Z.PODER = A.PODER AND Z.ORGAO = A.ORGAO AND "
               "Z.UNIDADE = A.UNIDADE)    AND '01' = " + mes + "  ORDER BY 1, 2";
    };
    g.campos = {entidade(), coluna("CODORGAO", N, 2), coluna("CODUNID", N, 3), exercicio(), coluna("NOME", S, 80)};
    return g;
}

// ---- 7. ProgramaLOA ----

Gerador ProgramaLOA() {
    Gerador g;
    g.arquivo = "ProgramaLOA";
    g.titulo = "Programa LOA";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string ent = entidadeSql(p);
        return " SELECT DISTINCT A.programa  FROM tabprograma A  INNER JOIN DESDIS B ON B.programa = A.programa  INNER JOIN "
               "TABEMPRESA T ON T.EMPRESA = B.EMPRESA  WHERE T.CODAUDESP = " + ent +
               "  UNION  SELECT DISTINCT A.programa  FROM tabprograma A  INNER JOIN PPA_PROGRAMA P ON P.programa = A.programa "
               " INNER JOIN PPA_ACOES C ON C.codprog = P.codprog  INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA  WHERE "
               "T.CODAUDESP = " + ent +
               "    AND NOT EXISTS (SELECT Z.FICHA FROM DESDIS Z WHERE Z.programa = A.programa AND Z.EMPRESA = C.EMPRESA) "
               " ORDER BY 1";
    };
    g.campos = {entidade(), coluna("PROGRAMA", N, 4), exercicio()};
    return g;
}

// ---- 8 and 9. The initial expense forecast and its monetary updates ----

const char* const kColunasDespesa = "C.UNIDADE, C.ORGAO, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.VINCODIGO AS "
                                    "\"FONTE\", C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, '00' AS \"DESDOBRO\", '00' AS "
                                    "\"DETALHE\", C.COMPFR_STN";
const char* const kGrupoDespesa = "C.UNIDADE, C.ORGAO, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.VINCODIGO, C.CATEGORIA, "
                                  "C.GRUPO, C.MODALIDADE, C.ELEMENTO, C.COMPFR_STN";

// The fields of the allocation, between the year and the amount.
std::vector<Campo> dotacao() {
    return {coluna("ORGAO", N, 2),    coluna("UNIDADE", N, 3),  coluna("FUNCAO", N, 2),     coluna("SUBFUNCAO", N, 3),
            coluna("PROGRAMA", N, 4), coluna("PROJATIV", N, 4), coluna("COMPFR_STN", N, 4), constante(Livre, 0, "1"),
            coluna("FONTE", S, 5),    coluna("DOTAC", V, 16)};
}

Gerador PrevisaoInicialDespesa() {
    Gerador g;
    g.arquivo = "PrevisaoInicialDespesa";
    g.titulo = "Previsão Inicial Despesa";
    g.consulta = [](const ParametrosGeracao& p) {
        return std::string(" SELECT DISTINCT ") + kColunasDespesa +
               ", SUM(C.DOTAC) AS \"DOTAC\"  FROM DESDIS C  INNER JOIN TABEMPRESA B ON B.EMPRESA = C.EMPRESA  WHERE "
               "B.CODAUDESP = " + entidadeSql(p) + "    AND C.EXTRA = 'N'    AND C.DOTAC <> 0  GROUP BY B.CODAUDESP, " +
               kGrupoDespesa;
    };
    g.campos = juntar({{entidade()}, classificacao(), {exercicio(), constante(Livre, 0, "1")}, dotacao()});
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        return c.aplicar([&](RegrasTMSG& v, const LinhaRegra& l) { return v.PrevisaoInicialDespesa_MSG(l, c.p.TIPO_IDPESSOA); },
                         r);
    };
    return g;
}

// The updates of the month are summed per allocation before they meet it, so that an
// allocation updated twice in a month counts its initial amount once.
Gerador AtualizacaoPrevisaoDespesa() {
    Gerador g;
    g.arquivo = "AtualizacaoPrevisaoDespesa";
    g.titulo = "Atualização Previsão Despesa";
    g.consulta = [](const ParametrosGeracao& p) {
        return std::string(" SELECT DISTINCT ") + kColunasDespesa +
               ", D.MESLANC, D.ANOLANC, C.CATEC, (SUM(C.DOTAC) + SUM(D.VALOR)) AS \"DOTAC\"  FROM (SELECT Z.FICHA, "
               "EXTRACT(MONTH FROM Z.DTLAN) AS \"MESLANC\", EXTRACT(YEAR FROM Z.DTLAN) AS \"ANOLANC\", SUM(Z.VALOR) AS "
               "\"VALOR\"          FROM DESALD Z          WHERE EXTRACT(MONTH FROM Z.DTLAN) = " +
               p.MES1() + "            AND EXTRACT(YEAR FROM Z.DTLAN) = " + p.MEXER +
               "            AND Z.NLANC = -1          GROUP BY 1, 2, 3) D  INNER JOIN DESDIS C ON C.FICHA = D.FICHA  INNER "
               "JOIN TABEMPRESA B ON B.EMPRESA = C.EMPRESA  WHERE B.CODAUDESP = " + entidadeSql(p) +
               "    AND C.EXTRA = 'N'    AND C.DOTAC <> 0  GROUP BY B.CODAUDESP, " + kGrupoDespesa +
               ", D.MESLANC, D.ANOLANC, C.CATEC";
    };
    g.campos = juntar({{entidade()},
                       classificacao(),
                       {exercicio(), constante(Livre, 0, "5"), constante(Livre, 0, "1")},
                       dotacao(),
                       {coluna("MESLANC", N, 2), coluna("ANOLANC", N, 4)}});
    return g;
}

// ---- 10 to 12. Budget changes, their acts and the laws of additional credits ----

std::string doMesDoDecreto(const ParametrosGeracao& p) {
    return " EXTRACT(MONTH FROM D.DTLAN) = " + p.MES1() + "    AND EXTRACT(YEAR FROM D.DTLAN) = " + p.MEXER;
}

const char* const kTipoRecurso = "CASE WHEN B.IE > 5 THEN 1 ELSE B.IE END";

// The kind of credit of the acts: type 3 only for a positive amount of a kind of resource
// above 5.
const char* const kTipoCreditoAto = "CASE      WHEN B.ie > 5 AND B.valor > 0 THEN 3      WHEN C.DOTAC = 0 AND C.CREDITO = "
                                    "'ES' THEN 2      WHEN C.DOTAC = 0 AND C.CREDITO = 'EX' THEN 6      ELSE 1    END";

Gerador AlteracaoOrcamentaria() {
    Gerador g;
    g.arquivo = "AlteracaoOrcamentaria";
    g.titulo = "Alteração Orçamentária";
    g.consulta = [](const ParametrosGeracao& p) {
        return std::string(" SELECT DISTINCT D.LEI, D.DECRETO, C.ORGAO, C.UNIDADE, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, "
                           "C.PROJATIV,    C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, '00' AS \"DESDOBRO\", '00' AS "
                           "\"DETALHE\",    C.VINCODIGO AS \"FONTE\", E.EXCLULIM, C.COMPFR_STN,    "
                           "COALESCE(F.CODIGO,'NC') AS \"EXCECAO_JUST\",    ") +
               kTipoRecurso +
               " AS \"TIPORECURSO\",    CASE      WHEN B.ie > 5 AND B.valor <> 0 THEN 3      WHEN C.DOTAC = 0 AND C.CREDITO "
               "= 'ES' THEN 2      WHEN C.DOTAC = 0 AND C.CREDITO = 'EX' THEN 6      ELSE 1    END AS \"TIPOCREDITO\",    "
               "CASE WHEN SUM(B.VALOR) < 0 THEN 2 ELSE 1 END AS \"TIPOALT\",    CASE      WHEN C.reabertura = 'S' AND B.ie "
               "<= 5 THEN 3      WHEN C.reabertura = 'S' AND B.ie > 5 THEN 2      ELSE 1    END AS "
               "\"TIPOOPERACAOCREDITOADICIONAL\",    ABS(SUM(B.VALOR)) AS \"VALOR\"  FROM DESALD B  INNER JOIN DESDIS C ON "
               "C.FICHA = B.FICHA  INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO  INNER JOIN TABPROJATIV A ON A.PROJATIV = "
               "C.PROJATIV  INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA  LEFT JOIN DESALD_EXCECAO_JUST E ON E.CODJUST = "
               "B.EXCECAO_JUST  LEFT JOIN AUTORCAM F ON F.TIPOEXCLU = E.TIPOEXCLU  WHERE T.CODAUDESP = " +
               entidadeSql(p) + "    AND" + doMesDoDecreto(p) +
               "  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,22  ORDER BY 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12";
    };
    g.campos = juntar({
        {entidade(), coluna("CODDECRETO", S, 7), coluna("TIPOCREDITO", S, 2), coluna("TIPORECURSO", S, 2),
         coluna("TIPOALT", S, 2), coluna("ORGAO", N, 2), coluna("UNIDADE", N, 3), coluna("FUNCAO", N, 2),
         coluna("SUBFUNCAO", N, 3), coluna("PROGRAMA", N, 4), coluna("PROJATIV", N, 4), exercicio()},
        classificacao(),
        {exercicio(), coluna("COMPFR_STN", N, 4), constante(Livre, 0, "1"), coluna("FONTE", S, 5), constante(Livre, 0, ""),
         coluna("TIPOOPERACAOCREDITOADICIONAL", N, 2), coluna("VALOR", V, 16), comoLido("CODEXCECAO")},
    });
    // The exception code goes with the changes under the budget law whose justification
    // excludes them from the limits. Without the budget-parameter law in the register no change
    // can be told to be under it: the code goes empty and the file fails.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        buscarDecreto(c, r);
        const Ato* param = leiParametros(c, r.linha, "o código de exceção aos limites foi gravado em branco.");
        const std::string excecao = aparar(texto(r, "EXCECAO_JUST"));
        const bool excluida = param && aparar(texto(r, "LEI")) == param->kovaLeiato && excecao != "NC" &&
                              aparar(texto(r, "EXCLULIM")) == "S";
        r.definir("CODEXCECAO", excluida ? db::Value(excecao) : db::Value(""));
    };
    return g;
}

Gerador AtoAlteracaoOrcamentaria() {
    Gerador g;
    g.arquivo = "AtoAlteracaoOrcamentaria";
    g.titulo = "Ato Alteração Orçamentária";
    g.consulta = [](const ParametrosGeracao& p) {
        return std::string(" SELECT D.LEI, D.DECRETO, B.EXCECAO_JUST AS \"EXCECAO\",    ") + kTipoRecurso +
               " AS \"TIPORECURSO\",    " + kTipoCreditoAto +
               " AS \"TIPOCREDITO\",    ABS(SUM(B.VALOR)) AS \"VALOR\"  FROM DESALD B  INNER JOIN DESDIS C ON C.FICHA = "
               "B.FICHA  INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO  INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
               " WHERE T.CODAUDESP = " + entidadeSql(p) + "    AND" + doMesDoDecreto(p) +
               "    AND COALESCE(B.VALOR, 0) > 0  GROUP BY 1,2,3,4,5  HAVING CAST(SUM(COALESCE(B.VALOR,0)) AS "
               "NUMERIC(18,2)) <> 0  ORDER BY 2, 3, 4, 5";
    };
    g.campos = {entidade(),
                coluna("CODDECRETO", S, 7),
                coluna("TIPOCREDITO", S, 2),
                coluna("TIPORECURSO", S, 2),
                coluna("CODLEI", S, 7),
                coluna("VALOR", V, 16)};
    // The authorising law: the budget law for a change with an exception to the limits and for
    // a decree under the budget law itself (the register keeps no decree law for it), else the
    // decree's own law.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        buscarDecreto(c, r);
        const std::string lei = aparar(texto(r, "LEI"));
        const Ato* a = nullptr;
        if (!vazio(texto(r, "EXCECAO"))) {
            a = leiParametros(c, r.linha, "a lei autorizativa das alterações com exceção aos limites foi gravada em branco.");
        } else if ((a = leis(c).leiDoDecreto(lei)) == nullptr) {
            const Ato* param = leis(c).parametros();
            if (param && param->kovaLeiato == lei) a = param;
        }
        r.definir("CODLEI", codigoDe(a));
        if (!a && vazio(texto(r, "EXCECAO")))
            c.erro("A Lei Nº " + lei + " do Decreto Nº " + aparar(texto(r, "DECRETO")) +
                       " não está no cadastro de Leis e Atos de " + c.p.MEXER + "; o código da lei foi gravado em branco.",
                   r.linha, kModuloLeis + std::string("a lei autorizativa do decreto (DECRETO Nº ") + aparar(texto(r, "DECRETO")) + ").");
    };
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.AtoAlteracaoOrcamentaria_MSG(l); };
    return g;
}

// The budget law of the parameters, read once before the query: none, or more than one row,
// leaves no way to tell the specific laws apart.
std::optional<db::Value> leiDoOrcamento(ContextoArquivo& c) {
    db::Cursor cur = c.tr().query("SELECT P.LEI FROM PARAMORC P");
    std::vector<db::Value> leisOrc;
    while (cur.next()) leisOrc.push_back(cur[0]);
    if (leisOrc.size() == 1 && !vazio(leisOrc[0].asString())) return leisOrc[0];
    c.erro(leisOrc.size() > 1 ? "A tabela de parâmetros do orçamento (PARAMORC) possui mais de um registro; o arquivo foi "
                                "gerado sem linhas."
                              : "A Lei do Orçamento não foi informada nos parâmetros do orçamento (PARAMORC); o arquivo foi "
                                "gerado sem linhas.",
           0, " MÓDULO CONTAS - PARÂMETROS DO ORÇAMENTO: mantenha um único registro com a Lei do Orçamento.");
    return std::nullopt;
}

Gerador LeiCreditoAdicional() {
    Gerador g;
    g.arquivo = "LeiCreditoAdicional";
    g.titulo = "LeiCreditoAdicional";
    // The budget law is the bound parameter.
    g.consulta = [](const ParametrosGeracao& p) {
        return std::string(" SELECT D.DECRETO,    ") + kTipoRecurso + " AS \"TIPORECURSO\",    " + kTipoCreditoAto +
               " AS \"TIPOCREDITO\",    ABS(SUM(B.VALOR)) AS \"VALOR\"  FROM DESALD B  INNER JOIN DESDIS C ON C.FICHA = "
               "B.FICHA  INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO  INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
               " WHERE T.CODAUDESP = " + entidadeSql(p) + "    AND" + doMesDoDecreto(p) +
               "   AND D.LEI <> ?  GROUP BY 1,2,3  HAVING CAST(SUM(COALESCE(B.VALOR,0)) AS NUMERIC(18,2)) <> 0  ORDER BY 1, "
               "2, 3";
    };
    // IDPESSOA_EXECUTORA, the executing entity, is never set in this system: its field keeps the
    // empty value the layout's kind gives it (zeros).
    g.campos = {entidade(),
                coluna("CODLEI", S, 7),
                constante(N, 7, ""),
                coluna("TIPOCREDITO", S, 2),
                coluna("TIPORECURSO", S, 2),
                coluna("VALOR", V, 16)};
    g.corpo = [](ContextoArquivo& c) {
        const auto lei = leiDoOrcamento(c);
        if (!lei) return;
        Consulta q = c.gerador().consulta(c.p);
        q.params = {*lei};
        c.laco(q);
    };
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        const std::string decreto = aparar(texto(r, "DECRETO"));
        const auto n = inteiro(decreto);
        const Ato* a = n ? leis(c).decretoComoLei(*n) : nullptr;
        r.definir("CODLEI", codigoDe(a));
        if (!a)
            c.erro("A lei autorizativa do Decreto Nº " + decreto + " não está no cadastro de Leis e Atos de " + c.p.MEXER +
                       "; o código da lei foi gravado em branco.",
                   r.linha, kModuloLeis + std::string("a lei autorizativa do decreto (DECRETO Nº ") + decreto + ").");
    };
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.LeiCreditoAdicional_MSG(l); };
    return g;
}

// ---- 13. PlanoDespOrcamentaria ----

Gerador PlanoDespOrcamentaria() {
    Gerador g;
    g.arquivo = "PlanoDespOrcamentaria";
    g.titulo = "PlanoDespOrçamentaria";
    g.consulta = [](const ParametrosGeracao&) {
        return std::string("SELECT A.* FROM tabcatec_sub A WHERE A.VALIDO = 'S' AND COALESCE(A.ENVIADO_TCE,'N') <> 'S' ");
    };
    g.campos = {entidade(),
                coluna("CATEGORIA", N, 1),
                coluna("GRUPO", N, 1),
                coluna("MODALIDADE", N, 2),
                coluna("ELEMENTO", N, 2),
                coluna("DESDOBRO", N, 2),
                coluna("SUBDESDOBRO", N, 2),
                exercicio(),
                coluna("NOME", S, 250),
                coluna("TIPO_CAT", S, 1)};
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.PlanoDespOrcamentaria_MSG(l); };
    g.marca = MarcaEnviado{"tabcatec_sub", "CATECSUB", "CATECSUB"};
    return g;
}

// ---- 14. ConsolidacaoLOA ----

Gerador ConsolidacaoLOA() {
    Gerador g;
    g.arquivo = "ConsolidacaoLOA";
    g.titulo = "Consolidação LOA";
    g.gerarSe = [](const ParametrosGeracao& p) { return p._CkAbertura(); };
    // The executive (type 1) consolidates every entity of the database.
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string filtro = p.TIPO_IDPESSOA == "1" ? std::string() : " WHERE B.codaudesp = " + entidadeSql(p);
        return " SELECT B.CODAUDESP, CASE WHEN POSITION('REPASSAR',A.status) > 0 THEN 4 ELSE 3 END AS \"OPER\",    SUM(A.total) "
               "AS \"TOTAL\"  FROM crotran A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA " + filtro +
               " GROUP BY 1,2  UNION ALL  SELECT B.CODAUDESP, 2 AS \"OPER\", SUM(A.DOTAC) AS \"TOTAL\"  FROM desorc A  INNER "
               "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA " + filtro +
               " GROUP BY 1,2  UNION ALL  SELECT B.CODAUDESP, 1 AS \"OPER\", SUM(A.TOTOR) AS \"TOTAL\"  FROM RECORC A  INNER "
               "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA " + filtro + " GROUP BY 1,2  ORDER BY 1, 2";
    };
    // IDPESSOA_EXECUTORA, the executing entity, is never set in this system: its field stays
    // empty where the layout expects it.
    g.campos = {entidade(), coluna("CODLEI", S, 7), constante(S, 7, ""), coluna("OPER", S, 2), coluna("TOTAL", V, 16)};
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        const Ato* a = leis(c).orcamento();
        if (!a)
            erroUmaVez(c, "LOA",
                       "A Lei do Orçamento (LOA) de " + c.p.MEXER +
                           " não está no cadastro de Leis e Atos; o código da lei foi gravado em branco.",
                       r.linha, kModuloLeis + std::string("a Lei do Orçamento do exercício."));
        r.definir("CODLEI", codigoDe(a));
    };
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.ConsolidacaoLOA_MSG(l); };
    return g;
}

// ---- 15. PlanoRecOrcamentaria ----

Gerador PlanoRecOrcamentaria() {
    Gerador g;
    g.arquivo = "PlanoRecOrcamentaria";
    g.titulo = "PlanoRecOrçamentária";
    g.consulta = [](const ParametrosGeracao&) {
        return std::string(" SELECT DISTINCT CASE WHEN z.codre IS NOT NULL THEN A.codre ELSE A.CODRE_ORIGEM END AS "
                           "\"CODRE_ORIGEM\"  FROM RECTAB A  LEFT JOIN RECTAB Z ON Z.codre = A.codre_origem AND Z.tipo = 'S' "
                           " WHERE A.VALIDO = 'S'    AND COALESCE(A.ENVIADO_TCE,'N') <> 'S'    AND (SUBSTRING(A.CODRE FROM 1 "
                           "FOR 4) NOT IN ('9999') AND SUBSTRING(A.CODRE FROM 1 FOR 2) NOT IN ('95')) ");
    };
    g.campos = juntar({{entidade()},
                       niveisReceita("CODRE_ORIGEM"),
                       {constante(Livre, 0, "00"), exercicio(), coluna("NOMRE", S, 250), coluna("TIPO", S, 1)}});
    // The name and kind of the code written.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        db::Cursor cur = c.comando("SELECT NOMRE, TIPO FROM RECTAB WHERE CODRE = ?").open({r["CODRE_ORIGEM"]});
        if (cur.next()) {
            r.definir("NOMRE", cur[0]);
            r.definir("TIPO", cur[1]);
            return;
        }
        r.definir("NOMRE", db::Value());
        r.definir("TIPO", db::Value());
        c.erro("A receita " + texto(r, "CODRE_ORIGEM") +
                   " (código de origem de uma receita do plano) não existe no plano de contas da receita; o nome e o tipo "
                   "foram gravados em branco.",
               r.linha, "MÓDULO CONTAS - CADASTRO DE PLANO DE RECEITA (RECEITA Nº " + texto(r, "CODRE_ORIGEM") + ")");
    };
    // A code written in place of the product's own codes (their origin, when it is not a
    // synthetic code) is sent for them too: they are marked with it, or it would go out again
    // in every later remittance.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        if (aparar(texto(r, "TIPO")) != "S") c.marcar(MarcaEnviado{"RECTAB", "CODRE_ORIGEM", "CODRE_ORIGEM"}, r["CODRE_ORIGEM"]);
        return false;
    };
    g.marca = MarcaEnviado{"RECTAB", "CODRE", "CODRE_ORIGEM"};
    return g;
}

// ---- 16 to 18. The revenue forecast ----

Gerador PrevisaoInicialReceita() {
    Gerador g;
    g.arquivo = "PrevisaoInicialReceita";
    g.titulo = "Previsão Inicial Receita";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string condicoes = " WHERE T.CODAUDESP = " + entidadeSql(p) +
                                      "      AND A.EXTRA = 'N'      AND A.TOTOR <> 0      AND SUBSTRING(A.CODRE FROM 1 FOR 2) "
                                      "<> '95' ";
        return " SELECT X.FONTE, X.GRUPOFONTE, X.CODRE, SUM(X.TOTAL) AS \"TOTAL\"  FROM (    SELECT A.VINCODIGO AS \"FONTE\", "
               "'1' AS \"GRUPOFONTE\",      CASE WHEN Z.CODRE IS NOT NULL THEN A.codre ELSE C.CODRE_ORIGEM END AS \"CODRE\", "
               "     SUM(A.TOTOR) AS \"TOTAL\"    FROM RECDIS A    INNER JOIN RECTAB C ON C.CODRE = A.CODRE    INNER JOIN "
               "TABEMPRESA T ON T.EMPRESA = A.EMPRESA    LEFT JOIN RECTAB Z ON Z.CODRE = C.CODRE_ORIGEM AND Z.TIPO = 'S' " +
               condicoes +
               "    GROUP BY 1,2,3    UNION ALL    SELECT A.VINCODIGO AS \"FONTE\", '1' AS \"GRUPOFONTE\",      "
               "'9'||SUBSTRING(A.CODRE FROM 2 FOR strlen(A.CODRE)) AS \"CODRE\",      SUM(D.VALOR) * -1 AS \"TOTAL\"    FROM "
               "RECORC_DEDUCOES D    INNER JOIN RECDIS A ON A.FICHA = D.FICHA    INNER JOIN TABEMPRESA T ON T.EMPRESA = "
               "A.EMPRESA " + condicoes + "    GROUP BY 1,2,3  ) X  GROUP BY 1,2,3  ORDER BY 3, 1";
    };
    g.campos = juntar({camposReceita(), {constante(Livre, 0, "1"), coluna("FONTE", S, 5), coluna("TOTAL", V, 16)}});
    return g;
}

Gerador RevisaoPrevisaoInicialReceita() {
    Gerador g;
    g.arquivo = "RevisaoPrevisaoInicialReceita";
    g.titulo = "Revisão Previsão Inicial Receita";
    g.vazio = true;
    return g;
}

Gerador PrevisaoAtualizadaReceita() {
    Gerador g;
    g.arquivo = "PrevisaoAtualizadaReceita";
    g.titulo = "Previsão Atualizada Receita";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT CASE WHEN W.CODRE IS NOT NULL THEN A.CODRE ELSE C.CODRE_ORIGEM END AS \"CODRE\", Z.TIPO_TCE,    "
               "A.VINCODIGO AS \"FONTE\", EXTRACT(MONTH FROM Z.DTLAN) AS \"MES\", EXTRACT(YEAR FROM Z.DTLAN) AS \"ANO\",    "
               "ABS(CAST(SUM(Z.VALOR) AS NUMERIC(14,2))) AS \"VALOR\"  FROM RECALP Z  INNER JOIN RECDIS A ON A.FICHA = "
               "Z.FICHA  INNER JOIN RECTAB C ON C.CODRE = A.CODRE  INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA  LEFT "
               "JOIN RECTAB W ON W.CODRE = C.CODRE_ORIGEM AND W.TIPO = 'S'  WHERE T.CODAUDESP = " +
               entidadeSql(p) + "    AND EXTRACT(YEAR FROM Z.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)    AND "
               "EXTRACT(MONTH FROM Z.dtlan) = " + p.MES1() +
               "    AND Z.VALOR <> 0    AND A.EXTRA = 'N'  GROUP BY 1,2,3,4,5  ORDER BY 1, 2, 3";
    };
    g.campos = juntar({camposReceita(),
                       {coluna("TIPO_TCE", N, 2), constante(Livre, 0, "1"), coluna("FONTE", S, 5), coluna("VALOR", V, 16),
                        coluna("MES", N, 2), coluna("ANO", N, 4)}});
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.PrevisaoAtualizadaReceita_MSG(l); };
    return g;
}

// ---- 19 and 20. Authorisations of additional credits ----

// The law of the authorisation's scope (TIPOLEI).
const Ato* leiDoEscopo(ContextoArquivo& c, const Registro& r) { return leis(c).porEscopo(aparar(texto(r, "TIPOLEI"))); }

void semLeiDoEscopo(ContextoArquivo& c, const Registro& r) {
    c.erro("A lei de escopo " + aparar(texto(r, "TIPOLEI")) + " de " + c.p.MEXER +
               " não está no cadastro de Leis e Atos; o código da lei foi gravado em branco.",
           r.linha, kModuloLeis + std::string("a lei que autoriza os créditos adicionais (") + aparar(texto(r, "TIPOLEI")) + ").");
}

Gerador AutorizacaoCreditoAdicional() {
    Gerador g;
    g.arquivo = "AutorizacaoCreditoAdicional";
    g.titulo = "Autorização Crédito Adicional";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT A.tipolei, A.tipocredito, A.artigo, coalesce(A.autperc,0) as autperc,    CASE      WHEN "
               "BASE_CALCULO IS NULL THEN 1      ELSE BASE_CALCULO    END AS BASE_CALCULO,    CAST(SUBSTRING(A.justificativa "
               "FROM 1 FOR 255) AS VARCHAR(255)) AS \"JUSTIFICATIVA\"  FROM autorcam A  WHERE '01' = " +
               p.MES1();
    };
    g.campos = {entidade(),
                coluna("CODLEI", S, 7),
                entidade(),
                coluna("TIPOCREDITO", S, 2),
                coluna("ARTIGO", S, 20),
                constante(Livre, 0, "9"),
                coluna("BASE_CALCULO", S, 2),
                coluna("AUTPERC", V, 16),
                comoLido("JUSTIFICATIVA")};
    // A scope without its law in the register falls back on the budget law of the exercise.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        const Ato* a = leiDoEscopo(c, r);
        if (!a) a = leis(c).orcamentoNaoExcluido();
        r.definir("CODLEI", codigoDe(a));
        if (!a) semLeiDoEscopo(c, r);
    };
    return g;
}

Gerador ExclusaoCreditoAdicional() {
    Gerador g;
    g.arquivo = "ExclusaoCreditoAdicional";
    g.titulo = "PlanoDespOrçamentaria";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT A.CODIGO, A.TIPOEXCLU, A.tipolei, A.tipocredito, A.artigo, A.autperc,    "
               "CAST(SUBSTRING(A.justificativa FROM 1 FOR 255) AS VARCHAR(255)) AS \"JUSTIFICATIVA\"  FROM autorcam A  WHERE "
               "'01' = " +
               p.MES1() + "   AND A.TIPOEXCLU IS NOT NULL ";
    };
    g.campos = {entidade(),
                coluna("CODIGO", N, 4),
                coluna("CODLEI", S, 7),
                entidade(),
                coluna("TIPOCREDITO", S, 2),
                coluna("ARTIGO", S, 20),
                coluna("TIPOEXCLU", N, 2),
                // Written whole (the query cuts it to 255 characters) and trimmed.
                coluna("JUSTIFICATIVA", S, 255)};
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        const Ato* a = leiDoEscopo(c, r);
        r.definir("CODLEI", codigoDe(a));
        if (!a) semLeiDoEscopo(c, r);
    };
    return g;
}

// ---- 21. ProgramacaoFinanceira ----

// The act of the financial programming, found once per run before the file's queries.
struct LeiProgramacao {
    std::string codigo;
};
std::shared_ptr<LeiProgramacao> leiProgramacao(TDmGerar&) { return std::make_shared<LeiProgramacao>(); }

std::string somenteComValor(const std::string& sql) { return " SELECT * FROM (" + sql + " ) X WHERE X.VALOR <> 0"; }

// The monthly schedule of an entity's table: one branch per month, `colunas` in month order.
std::string cronograma(const ParametrosGeracao& p, const std::string& tabela, const std::string& tipo,
                       const std::string& fonte, const std::vector<std::string>& colunas) {
    std::string sql;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        if (i) sql += " UNION ALL ";
        const std::string mes = (i < 9 ? "0" : "") + std::to_string(i + 1);
        sql += " SELECT '" + tipo + "' AS \"TIPOOPER\", '" + mes + "' AS \"MES\", " + fonte + " AS \"FONTE\", SUM(A." +
               colunas[i] + ") AS \"VALOR\"  FROM " + tabela + " A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA  WHERE "
               "B.CODAUDESP = " + entidadeSql(p) + "  GROUP BY 1,2,3";
    }
    return somenteComValor(sql);
}

std::string cronogramaDesembolso(const ParametrosGeracao& p) {
    return cronograma(p, "crodes", "4", "A.VINCODIGO",
                      {"vjaneiro", "vfevereiro", "vmarco", "vabril", "vmaio", "vjunho", "vjulho", "vagosto", "vsetembro",
                       "voutubro", "vnovembro", "vdezembro"});
}

std::string cronogramaTransferencias(const ParametrosGeracao& p) {
    return cronograma(p, "CROTRAN", "1", "'001'",
                      {"TJAN", "TFEV", "TMAR", "TABR", "TMAI", "TJUN", "TJUL", "TAGO", "TSET", "TOUT", "TNOV", "TDEZ"});
}

std::string programacaoDoDiario(const ParametrosGeracao& p) {
    return somenteComValor(
        " SELECT CASE WHEN A.BALCO LIKE '7231102%' THEN '5' ELSE '6' END AS \"TIPOOPER\",    EXTRACT(MONTH FROM A.DATAE) AS "
        "\"MES\", A.VINCODIGO AS \"FONTE\",    ABS(CAST(SUM(A.debit) AS NUMERIC(14,2)) - CAST(SUM(A.credi) AS NUMERIC(14,2))) "
        "AS \"VALOR\"  FROM CONDIA_TCE A  INNER JOIN TABEMPRESA T ON T.EMPRESA = A.UG  INNER JOIN CONPLA_TCE P ON P.BALCO = "
        "A.BALCO  WHERE T.CODAUDESP = " +
        entidadeSql(p) + "    AND EXTRACT(MONTH FROM A.DATAE) = " + p.MES1() +
        "    AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)    AND A.IE = 4    AND (A.BALCO LIKE "
        "'7231102%' OR A.BALCO LIKE '7231103%')  GROUP BY 1,2,3");
}

Gerador ProgramacaoFinanceira() {
    Gerador g;
    g.arquivo = "ProgramacaoFinanceira";
    g.titulo = "Programação Financeira";
    g.consulta = programacaoDoDiario;
    g.campos = {entidade(),          comoLido("LEI_PROGRAMACAO"), coluna("TIPOOPER", N, 2), coluna("MES", N, 2),
                exercicio(),         coluna("FONTE", S, 5),       coluna("VALOR", V, 16)};
    // The schedules of expense and transfers go out with January; the journal's quotas of the
    // month, every month. Without the act of the financial programming the file fails.
    g.corpo = [](ContextoArquivo& c) {
        LeiProgramacao& lei = c.objeto(leiProgramacao);
        relatar(c, [&](validation::RegrasTMSG& r) {
            lei.codigo = validation::VerificacoesConjunto(r.Msg()).ProgramacaoFinanceira_MSG271(c.p.MEXER);
            return false;
        });
        if (vazio(lei.codigo)) c.marcarErro();
        if (c.p._CbMes == "01") {
            c.laco(cronogramaDesembolso(c.p));
            if (parado(c)) return;
            c.laco(cronogramaTransferencias(c.p));
            if (parado(c)) return;
        }
        c.laco(programacaoDoDiario(c.p));
    };
    g.preparar = [](ContextoArquivo& c, Registro& r) { r.definir("LEI_PROGRAMACAO", c.objeto(leiProgramacao).codigo); };
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.ProgramacaoFinanceira_MSG(l); };
    return g;
}

} // namespace

std::vector<Gerador> geradoresPlanejamentoLOA() {
    std::vector<Gerador> g;
    g.push_back(MetasAnuaisLDO());
    g.push_back(RenunciaReceitaLDO());
    g.push_back(ExpansaoDespesaContinuada());
    g.push_back(FonteReceita());
    g.push_back(Orgao());
    g.push_back(Unidade());
    g.push_back(ProgramaLOA());
    g.push_back(PrevisaoInicialDespesa());
    g.push_back(AtualizacaoPrevisaoDespesa());
    g.push_back(AlteracaoOrcamentaria());
    g.push_back(AtoAlteracaoOrcamentaria());
    g.push_back(LeiCreditoAdicional());
    g.push_back(PlanoDespOrcamentaria());
    g.push_back(ConsolidacaoLOA());
    g.push_back(PlanoRecOrcamentaria());
    g.push_back(PrevisaoInicialReceita());
    g.push_back(RevisaoPrevisaoInicialReceita());
    g.push_back(PrevisaoAtualizadaReceita());
    g.push_back(AutorizacaoCreditoAdicional());
    g.push_back(ExclusaoCreditoAdicional());
    g.push_back(ProgramacaoFinanceira());
    return g;
}

} // namespace voral::generation::modulos
