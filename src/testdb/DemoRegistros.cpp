// The system's own registers inside the demo database, as if the user had already imported
// them: the court's revenue-source classification, persons, laws and acts with their
// publications, official bodies and module officers.
#include "shell/Funcoes.h"
#include "registers/FontePadraoDados.h"
#include "testdb/DemoContabilOutros.h"
#include "testdb/DemoGerador.h"

#include <set>

namespace voral::testdb::demo {
namespace {

struct Ato {
    std::string tb;
    std::int64_t cod;
    std::string lei;
    int tipoCod, escopoCod;
    std::string anoLei;
    db::Value dtlei;
    std::string anoAplic, tipo, escopo, cad;
    db::Value dtpubl;
    int orgao = 1; // official body of the publication (0: none yet)
};

std::string ano4(const db::Value& v) {
    auto d = v.asDate();
    return d ? std::to_string(d->year) : std::string();
}

} // namespace

void gravarRegistros(Modelo& m, Carga& c) {
    auto& tr = c.tr();
    const std::string ano = std::to_string(m.ano);

    // The court's classification of revenue sources, which VINCODIGO_TCE2 points into.
    auto& origem = c.tabela("PR_ORIGEM", "ORIGEM, NOME_ORIGEM");
    for (const auto& x : registers::origens()) origem({std::string(x.codigo), std::string(x.nome)});
    auto& aplicacao = c.tabela("PR_APLICACAO", "APLICACAO, NOME_APLICACAO");
    for (const auto& x : registers::aplicacoes()) aplicacao({std::string(x.codigo), std::string(x.nome)});
    auto& desd = c.tabela("PR_DESDOBRAMENTO", "DESDOBRAMENTO, NOME_DESDOBRAMENTO");
    for (const auto& x : registers::desdobramentos()) desd({std::string(x.codigo), std::string(x.nome)});
    auto& det = c.tabela("PR_DETALHAMENTO", "DETALHAMENTO, NOME_DETALHAMENTO");
    for (const auto& x : registers::detalhamentos()) det({std::string(x.codigo), std::string(x.nome)});
    auto& fonte = c.tabela("PR_FONTEPADRAO", "FONTE, NOME_FONTE, PERM_DESDOBR");
    for (const auto& x : registers::fontesPadrao()) fonte({std::string(x.fonte), std::string(x.nome), std::string(1, x.permDesdobr)});
    auto& assoc = c.tabela("PR_ASSOCIAFONTES", "CODIGO, FONTE, ORIGEM, APLICACAO, DESDOBRAMENTO, DETALHAMENTO, FONTE_STN");
    for (const auto& x : registers::associacoesFontes())
        assoc({x.codigo, std::string(x.fonte), std::string(x.origem), std::string(x.aplicacao), std::string(x.desdobramento),
               std::string(x.detalhamento), std::string(x.fonteStn)});

    // Persons: every creditor that is not an entity, partners included (the import's sources
    // "Fornecedores" and "Sócios" together cover them, and servants, authorisers, inspectors and
    // users are creditors too), plus the legal-opinion author identified by another document.
    auto& pessoa = c.tabela("PR_PESSOAAM", "TIPODOC, DOC, NOME, ENDERECO, IBGE, UF, CEP, ENVIADO, DTENVIO, EXCLUIDO_SIMAM, DTCAD, "
                                           "FOLHA_INCORP");
    std::set<std::pair<int, std::string>> ja;
    int n = 0;
    for (const auto& p : m.pessoas) {
        const std::string doc = soDigitos(p.doc);
        if (p.codif <= 2 || doc == "99999999999") continue;
        const int tipo = p.codtip == 1 ? 3 : 2;
        // The person import refuses documents that fail their check digits: the creditor with
        // the deliberate fault stays only in the accounting product's register.
        if (tipo == 2 ? !shell::cpf(doc) : !shell::cgc(doc)) continue;
        if (!ja.insert({tipo, doc}).second) continue;
        const bool enviado = ++n % 4 == 0;
        pessoa({tipo, doc, p.nome, p.endereco, std::stoi(p.ibge), p.uf, soDigitos(p.cep), enviado ? "S" : "N",
                enviado ? db::Value(momento(dia(m.ano - 1, 12, 10), 14, 30)) : db::Value(), "N",
                momento(dia(m.ano - 1, 3, 1) + n % 200, 9, 0), "N"});
    }
    pessoa({4, "OABPR 12345", "Escritório Jurídico Conceição & Sant'Ana", "Rua Sete de Setembro, 45", 4125209, "PR", "85575000",
            "N", db::Value(), "N", momento(dia(m.ano, 1, 10), 10, 0), "N"});

    // Official bodies of publication and module officers.
    auto& orgao = c.tabela("PR_ORGAOOFICIAL", "IDPESSOA, CODIGO, CODIF, DTINI, NUMLIC, PROCLIC, TIPOORGAO, LEI, DTLEI, ANOLEI, OBS, "
                                              "DTBAIXA, MOTIVOBAIXA");
    const Licitacao* licJornal = nullptr;
    for (const auto& l : m.licitacoes)
        if (m.pessoa(l.participantes.front()).ramo == 7 && l.comp == "3") {
            licJornal = &l;
            break;
        }
    for (const auto& e : m.entidades) {
        const int id = std::stoi(e.codaudesp);
        orgao({id, 1, m.orgaoOficial, momento(dia(2019, 2, 1)), db::Value(), db::Value(), 3, 1502, momento(dia(2019, 1, 15)),
               "2019", "Diário Oficial Eletrônico dos Municípios do Paraná, adotado por lei municipal.", db::Value(), db::Value()});
        if (e.empresa == 1)
            orgao({id, 2, m.jornal, momento(licJornal ? licJornal->dataHom + 5 : dia(m.ano, 2, 1)),
                   licJornal ? db::Value(licJornal->numlic) : db::Value(), licJornal ? db::Value(licJornal->proclic) : db::Value(),
                   1, 1530, momento(dia(2020, 3, 2)), "2020", "Jornal de circulação regional contratado para publicações legais.",
                   db::Value(), db::Value()});
    }
    auto& resp = c.tabela("PR_RESPONSAVELMODULO", "IDPESSOA, CODIGO, TIPOMODULO, TIPORESP, DATAINI, DTBAIXA, MOTIVO, CODIF");
    int codResp = 0;
    for (int modulo = 1; modulo <= 11; ++modulo) {
        const int codif = m.servidores[static_cast<std::size_t>(12 + modulo)] + 1;
        const bool trocado = modulo == 3;
        resp({1234567, ++codResp, modulo, 1, data(dia(m.ano - 1 - modulo % 3, 1, 2)),
              trocado ? db::Value(data(dia(m.ano, 3, 10))) : db::Value(),
              trocado ? db::Value("Exoneração a pedido do servidor") : db::Value(), codif});
        if (trocado)
            resp({1234567, ++codResp, modulo, 3, data(dia(m.ano, 3, 11)), db::Value(), db::Value(),
                  m.autonomos[0] + 1});
    }
    for (int modulo = 1; modulo <= 4; ++modulo)
        resp({1234568, ++codResp, modulo, 1, data(dia(m.ano, 1, 2)), db::Value(), db::Value(),
              m.servidores[static_cast<std::size_t>(6 + modulo)] + 1});

    // Laws and acts, in the order of the register's import; the authorising law of the special
    // credit is left out (a law the generators will not find).
    std::vector<Ato> atos;
    auto ler = [&](const std::string& sql, auto&& monta) {
        db::Cursor cur = tr.query(sql);
        while (cur.next()) monta(cur);
    };
    ler("SELECT DISTINCT PORT, DTPORT FROM TABAUTORIZADOR WHERE PORT IS NOT NULL ORDER BY 1", [&](db::Cursor& r) {
        atos.push_back({"TABAUTORIZADOR", std::stoll(r[0].asString()), r[0].asString(), 6, 62, ano4(r[1]), r[1], ano, "Portaria",
                        "Nomeação/Designação ou Baixa dos Secretários Municipais", "Cadastro de Autorizador de Despesa por Unidade",
                        db::Value(), 0});
    });
    ler("SELECT LEI, DTLEI, DTPUBLICACAO FROM PARAMORC", [&](db::Cursor& r) {
        atos.push_back({"PARAMORC", std::stoll(r[0].asString()), r[0].asString(), 1, 3, ano4(r[1]), r[1], ano, "Lei Ordinária", "LOA",
                        "Cadastro de Lei do Orçamento", r[2]});
    });
    ler("SELECT CODLEI, LEI, MODULO, TIPO_LANC, ANOINI, DTINIALT, DTLEI, DTPUBL FROM PPA_CADASTRO ORDER BY CODLEI",
        [&](db::Cursor& r) {
            const std::string modulo = r[2].asString();
            const std::string aplic = r[3].asString() == "AL" ? ano4(r[5]) : r[4].asString();
            atos.push_back({"PPA_CADASTRO", r[0].asInt(), r[1].asString(), 1, modulo == "LDO" ? 2 : 1, ano4(r[6]), r[6], aplic,
                            "Lei Ordinária", modulo, "Cadastro do PPA/LDO", r[7]});
        });
    ler("SELECT D.DECRETO, D.LEI, D.DTLEI, D.DATAPUB FROM CADDECRETO D WHERE D.LEI <> (SELECT LEI FROM PARAMORC) ORDER BY 1",
        [&](db::Cursor& r) {
            if (r[0].asInt() == m.decretoSemLei) return;
            atos.push_back({"CADDECRETO", r[0].asInt(), r[1].asString(), 1, 21, ano4(r[2]), r[2], ano, "Lei Ordinária",
                            "Créditos Adicionais", "Suplementação", r[3]});
        });
    ler("SELECT DECRETO, DECRETONUM, DECRETOTIPO, DTLAN, DATAPUB FROM CADDECRETO ORDER BY 1", [&](db::Cursor& r) {
        const bool portaria = r[2].asString() == "P";
        atos.push_back({"CADDECRETO", r[0].asInt(), r[1].asString(), portaria ? 6 : 3, 21, ano4(r[3]), r[3], ano,
                        portaria ? "Portaria" : "Decreto", "Créditos Adicionais", "Suplementação", r[4]});
    });
    ler("SELECT CODLEI, LEI, TIPO_ANEXO, MODULO, ANOINI, DTLEI, DTPUB, DESCR_ANEXO FROM CAD_LEISDIVERSAS ORDER BY 1",
        [&](db::Cursor& r) {
            int tipo = static_cast<int>(r[2].asInt());
            const std::string nomeTipo = tipo == 1 ? "Lei" : tipo == 2 ? "Decreto" : tipo == 104 ? "Orçamento base" : "Documento";
            if (tipo == 9) tipo = 5;
            if (tipo == 2) tipo = 3;
            atos.push_back({"CAD_LEISDIVERSAS", r[0].asInt(), r[1].asString(), tipo, static_cast<int>(std::stoi(r[3].asString())),
                            ano4(r[5]), r[5], r[4].asString(), nomeTipo, r[7].asString(), "Documentos Diversos", r[6]});
        });
    ler("SELECT CODCOMISS, PORTARIA, TIPO, DATA, DTPUBLIC_ATODESIG FROM COMISSAO ORDER BY 1", [&](db::Cursor& r) {
        const std::string t = r[2].asString();
        const int escopo = t == "E" ? 12 : t == "S" ? 15 : t == "L" ? 13 : t == "G" ? 14 : 11;
        const char* nome = t == "G" ? "Designação de Pregoeiro" : "Comissão Permanente de Licitações";
        atos.push_back({"COMISSAO", r[0].asInt(), r[1].asString(), 6, escopo, ano4(r[3]), r[3], ano, "Portaria", nome,
                        "Comissão de Licitação", r[4]});
    });
    ler("SELECT LEI, LEI_DATA FROM DIVIDA ORDER BY PKDIV", [&](db::Cursor& r) {
        const std::string lei = r[0].asString().substr(0, r[0].asString().find('/'));
        atos.push_back({"CADDIVIDA_FUNDADA", std::stoll(lei), lei, 1, 64, ano4(r[1]), r[1], ano, "Lei Ordinária",
                        "Empréstimos/Financiamentos e Parcelamentos", "Cadastro de Divida Fundada", db::Value(), 0});
    });
    ler("SELECT DISTINCT F.NUMDOC, F.DATADOC FROM VIEWLIQ_DOCFISCAL F JOIN DESPES E ON E.PKEMP = F.PKEMP "
        "WHERE E.ELEMENTO = '14' AND F.VALORDOC > 0 ORDER BY 2, 1",
        [&](db::Cursor& r) {
            atos.push_back({"VIEWLIQ_DOCFISCAL", std::stoll(r[0].asString()), r[0].asString(), 304, 19, ano4(r[1]), r[1], ano,
                            "Ato Administrativo", "Diárias", "Documentos Fiscais de Liquidação (Concessão)", r[1], 0});
        });
    ler("SELECT CODIGO, LEI, DTLEI, ANOLEI FROM PR_ORGAOOFICIAL WHERE IDPESSOA = 1234567 ORDER BY 1", [&](db::Cursor& r) {
        atos.push_back({"PR_ORGAOOFICIAL", r[0].asInt(), r[1].asString(), 1, 17, r[3].asString(), r[2], ano, "Lei", "Órgão Oficial",
                        "Cadastro Órgão Oficial", r[2]});
    });
    ler("SELECT MEDICAO, SEQMEDOBRA, DTMED FROM CADOBRAMEDICAO WHERE EXTRACT(YEAR FROM DTMED) = " + ano + " ORDER BY 1",
        [&](db::Cursor& r) {
            atos.push_back({"CADOBRAMEDICAO", r[0].asInt(), r[1].asString(), 109, 39, ano4(r[2]), r[2], ano, "Medição",
                            "Boletins de Medição de Obras Públicas", "Cadastro de Medição de Obra", r[2], 0});
        });

    // The daily-allowance law of the law file beside the database (DemoContabilOutros), last so
    // that the codes of the other acts stay as they were.
    {
        const db::Value dtlei = momento(dia(m.ano - 1, 11, 25));
        atos.push_back({"VORAL_DIARIAS", kLeiDiariasDemo, std::to_string(kLeiDiariasDemo), 1, 19,
                        std::to_string(m.ano - 1), dtlei, ano, "Lei Ordinária", "Diárias", "Lei de Diárias",
                        db::Value(), 0});
    }

    auto& leiato = c.tabela("PR_LEIATO", "CODIGO, KOVA_CODIGO, KOVA_LEIATO, KOVA_CAD, TB, TIPO, ESCOPO, TIPO_COD, ESCOPO_COD, DTLEI, "
                                         "ANOLEI, ANOINICIAL, EXCLUIDO_SIMAM, ENVIADO_TCE");
    auto& publ = c.tabela("PR_PUBLICACAO_ORGAO_OFICIAL", "CODIGO, IDPESSOA, COD_LEIATO, DT_PUBL, COD_ORGAO");
    int codigo = 0, codPubl = 0;
    for (const auto& a : atos) {
        ++codigo;
        const auto d = a.dtlei.asDate();
        // Acts of the plan (scopes 1, 4 and 5) apply from the first year of its four-year cycle.
        const bool doPlano = a.escopoCod == 1 || a.escopoCod == 4 || a.escopoCod == 5;
        const std::string anoInicial = doPlano ? std::to_string(m.ppaInicio) : a.anoAplic;
        leiato({codigo, a.cod, a.lei, a.cad, a.tb, a.tipo, corta(a.escopo, 100), a.tipoCod, a.escopoCod,
                d ? db::Value(momento(d->toDays())) : db::Value(), a.anoLei, anoInicial, "N",
                a.tb == "PPA_CADASTRO" && a.anoAplic != ano ? "S" : "N"});
        if (a.dtpubl.isNull()) continue;
        // A publication without its official body is one of April's deliberate faults; the
        // first quarter's go to the official body.
        const auto dp = a.dtpubl.asDate();
        const int orgaoPubl = a.orgao ? a.orgao : (dp && dp->month < 4 ? 1 : 0);
        publ({++codPubl, 1234567, codigo, a.dtpubl, orgaoPubl ? db::Value(orgaoPubl) : db::Value()});
    }
}

} // namespace voral::testdb::demo
