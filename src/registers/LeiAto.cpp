#include "registers/LeiAto.h"

#include "db/DataPacket.h"
#include "db/Errors.h"
#include "db/QueryDataset.h"
#include "shell/Texto.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace voral::registers {

const char* const kMsgConfirmaAlterarCodigoLei = "Deseja realmente alterar o Código de Controle da Lei";
const char* const kMsgConfirmaExcluirLei = "Confirma a Exclusão do Registro Selecionado e suas publicações?";
const char* const kMsgOrgaoInexistente = "Órgão Oficial não existe!\rInforme no VORAL >> Módulo Cadastros >> Órgão Oficial";
const char* const kMsgInformeOrgao =
    "Informe o código do Órgão Oficial!\rO Cadastro fica em VORAL >> Módulo Cadastros >> Órgão Oficial";
const char* const kMsgInformeDataPublicacao =
    "Informe a Data de Publicação!\rO Cadastro fica em VORAL >> Módulo Cadastros >> Órgão Oficial";
const char* const kMsgMarcarTodosEnvio = "Você está prestes a modificar a condição de envio dos registros para o SIM AM\r"
                                         "Deseja realmente executar o procedimento?";
const char* const kArquivoLeiDiarias = "LeiDiarias2013.xml";

namespace {

using texto::aparar;
using texto::vazio;

const Tabela kTabelaAtos{"PR_LEIATO",
                         {"CODIGO"},
                         {"CODIGO", "KOVA_CODIGO", "KOVA_LEIATO", "KOVA_CAD", "TB", "TIPO", "ESCOPO", "TIPO_COD",
                          "ESCOPO_COD", "DTLEI", "ANOLEI", "ANOINICIAL", "EXCLUIDO_SIMAM", "ENVIADO_TCE"}};
// IDPESSOA goes with the body chosen: without it the publication names no body.
const Tabela kTabelaPublicacoes{"PR_PUBLICACAO_ORGAO_OFICIAL",
                                {"CODIGO"},
                                {"CODIGO", "IDPESSOA", "COD_LEIATO", "DT_PUBL", "COD_ORGAO"}};

const char* const kSelectAtos = "SELECT * FROM PR_LEIATO ORDER BY CODIGO, ANOINICIAL";
const char* const kSelectPublicacoes =
    "SELECT P.*, F.NOME FROM PR_PUBLICACAO_ORGAO_OFICIAL P LEFT JOIN PR_ORGAOOFICIAL O ON O.IDPESSOA = P.IDPESSOA AND "
    "O.CODIGO = P.COD_ORGAO LEFT JOIN DESFOR F ON F.CODIF = O.CODIF ORDER BY P.COD_LEIATO, P.DT_PUBL, P.CODIGO";

// Texts of the miscellaneous acts by their document type and scope.
std::string tipoDiversas(std::int64_t t) {
    switch (t) {
    case 1: return "Lei";
    case 2: return "Decreto";
    case 6: return "Portaria";
    case 9: return "Resolução";
    case 104: return "Orçamento base (execução direta) ou do edital (execução indireta)";
    case 105: return "Planilha Orçamentária Contratada";
    case 106: return "Planilha Orçamentária Aditivo";
    case 107: return "Termo de Paralisação";
    case 108: return "Termo(s) de Recebimento Definitivo";
    default: return {};
    }
}

std::string escopoDiversas(const std::string& m) {
    static const std::map<std::string, std::string> k = {
        {"4", "PMS - Plano Municipal de Saúde"},
        {"5", "ECA - Plano de Ação dos Direitos da Criança e Adolescente"},
        {"6", "Fundo Especial - Poder Legislativo"},
        {"9", "Plano PLACIC"},
        {"3", "Lei Orçamentária Anual - LOA"},
        {"55", "Orçamento Anual de Consórcios Públicos"},
        {"59", "Ato de Fixação/Refixação dos Subsídios dos Agentes Políticos"},
        {"57", "Descarte de Número de Licitação"},
        {"16", "Comissão de Recebimento de Bens"},
        {"38", "Orçamentos de Obras Públicas"},
        {"7", "IPF - Instrumento de Programação Financeira"},
    };
    const auto i = k.find(m);
    return i == k.end() ? std::string() : i->second;
}

std::pair<int, std::string> escopoComissao(const std::string& t) {
    if (t == "E") return {12, "Comissão Especial de Licitações"};
    if (t == "S") return {15, "Servidor Designado"};
    if (t == "L") return {13, "Designação de Leiloeiro"};
    if (t == "G") return {14, "Designação de Pregoeiro"};
    return {11, "Comissão Permanente de Licitações"};
}

std::string anoDe(const db::Value& v) {
    if (v.isNull()) return {};
    const auto d = v.asDate();
    return d ? std::to_string(d->year) : std::string();
}

// The act number as the register keeps it (text of 10).
std::string numero(const db::Value& v) {
    std::string s = aparar(v.asString());
    std::size_t n = 0, i = 0;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++n > 10) break;
    return s.substr(0, i);
}

// UTF-8 characters from position `ini` (0-based), at most `n`.
std::string caracteresDe(const std::string& s, std::size_t ini, std::size_t n) {
    std::size_t c = 0, a = std::string::npos, b = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (c == ini) a = i;
        if (c == ini + n) {
            b = i;
            break;
        }
        ++c;
    }
    return a == std::string::npos ? std::string() : s.substr(a, b - a);
}

using Chave = std::tuple<std::int64_t, std::string, std::string, std::string>; // KOVA_CODIGO, KOVA_LEIATO, TB, ANOINICIAL

Chave chaveDe(const AtoFonte& a) { return {a.cod, a.lei, a.tb, a.anoAplic}; }

// The source key of an act: a whole number. Anything else cannot be looked up by the
// generators and is reported instead of imported.
bool codigoFonte(const db::Value& v, const std::string& onde, std::vector<std::string>& ignorados, std::int64_t& cod) {
    if (v.isNumeric()) {
        cod = v.asInt();
        return true;
    }
    const auto n = inteiroDe(v.asString());
    if (n && *n > 0 && *n <= 2147483647) {
        cod = *n;
        return true;
    }
    ignorados.push_back(onde + ": \"" + aparar(v.asString()) + "\" não é um número inteiro.");
    return false;
}

db::Value timestampDe(const db::Value& v) {
    if (v.isNull()) return {};
    if (const auto d = v.asDate()) return db::Value(db::Timestamp{*d, {}});
    return {};
}

} // namespace

std::vector<AtoFonte> lerAtosFonte(db::Transaction& tr, const std::string& exercicio, const std::string& arquivoDiarias,
                                   std::vector<std::string>& ignorados) {
    std::vector<AtoFonte> r;
    const auto ler = [&](const std::string& sql, const std::vector<db::Value>& params, auto&& monta) {
        db::Cursor c = tr.query(sql, params);
        while (c.next()) monta(c);
    };
    const auto ato = [&](const char* tb, std::int64_t cod, const db::Value& lei, int tipo, int escopo, const db::Value& dtlei,
                         const std::string& anoAplic, std::string tipoTxt, std::string escopoTxt, const char* cad,
                         const db::Value& dtpubl) {
        AtoFonte a;
        a.tb = tb;
        a.cod = cod;
        a.lei = numero(lei);
        a.tipoCod = tipo;
        a.escopoCod = escopo;
        a.dtlei = timestampDe(dtlei);
        a.anoLei = anoDe(dtlei);
        a.anoAplic = anoAplic;
        a.tipo = std::move(tipoTxt);
        a.escopo = std::move(escopoTxt);
        a.kovaCad = cad;
        a.dtpubl = dtpubl;
        r.push_back(std::move(a));
    };
    std::int64_t cod = 0;

    ler("SELECT DISTINCT A.PORT, A.DTPORT FROM TABAUTORIZADOR A WHERE COALESCE(TRIM(A.PORT), '') <> '' ORDER BY 1, 2", {},
        [&](db::Cursor& c) {
            if (!codigoFonte(c[0], "Portaria do autorizador de despesa", ignorados, cod)) return;
            ato("TABAUTORIZADOR", cod, c[0], 6, 62, c[1], exercicio, "Portaria",
                "Nomeação/Designação ou Baixa dos Secretários Municipais", "Cadastro de Autorizador de Despesa por Unidade",
                db::Value());
        });
    ler("SELECT DISTINCT P.LEI, P.DTLEI, P.DTPUBLICACAO FROM PARAMORC P WHERE COALESCE(TRIM(P.LEI), '') <> '' ORDER BY 1",
        {}, [&](db::Cursor& c) {
            if (!codigoFonte(c[0], "Lei do orçamento", ignorados, cod)) return;
            ato("PARAMORC", cod, c[0], 1, 3, c[1], exercicio, "Lei Ordinária", "LOA", "Cadastro de Lei do Orçamento", c[2]);
        });
    ler("SELECT DISTINCT P.CODLEI, P.LEI, P.MODULO, P.TIPO_LANC, P.ANOINI, P.DTINIALT, P.DTLEI, P.DTPUBL FROM PPA_CADASTRO P "
        "WHERE COALESCE(TRIM(P.LEI), '') <> '' ORDER BY 1",
        {}, [&](db::Cursor& c) {
            const std::string modulo = aparar(c[2].asString());
            const std::string aplic = aparar(c[3].asString()) == "AL" ? anoDe(c[5]) : aparar(c[4].asString());
            ato("PPA_CADASTRO", c[0].asInt(), c[1], 1, modulo == "LDO" ? 2 : 1, c[6], aplic, "Lei Ordinária", modulo,
                "Cadastro do PPA/LDO", c[7]);
        });
    // The law that authorised each credit (the budget law itself excepted), then the decree.
    ler("SELECT DISTINCT D.DECRETO, D.LEI, D.DTLEI, D.DATAPUB FROM CADDECRETO D WHERE COALESCE(TRIM(D.LEI), '') <> '' "
        "AND NOT EXISTS (SELECT 1 FROM PARAMORC P WHERE P.LEI = D.LEI) ORDER BY 1",
        {}, [&](db::Cursor& c) {
            ato("CADDECRETO", c[0].asInt(), c[1], 1, 21, c[2], exercicio, "Lei Ordinária", "Créditos Adicionais",
                "Suplementação", c[3]);
        });
    ler("SELECT DISTINCT D.DECRETO, D.DECRETONUM, D.DECRETOTIPO, D.DTLEI, D.DATAPUB FROM CADDECRETO D ORDER BY 1", {},
        [&](db::Cursor& c) {
            const bool portaria = aparar(c[2].asString()) == "P";
            ato("CADDECRETO", c[0].asInt(), c[1], portaria ? 6 : 3, 21, c[3], exercicio, portaria ? "Portaria" : "Decreto",
                "Créditos Adicionais", "Suplementação", c[4]);
        });
    ler("SELECT DISTINCT L.CODLEI, L.LEI, L.TIPO_ANEXO, L.MODULO, L.ANOINI, L.DTLEI, L.DTPUB FROM CAD_LEISDIVERSAS L "
        "ORDER BY 1",
        {}, [&](db::Cursor& c) {
            const std::int64_t anexo = c[2].asInt();
            const int tipo = anexo == 9 ? 5 : anexo == 2 ? 3 : static_cast<int>(anexo);
            const std::string modulo = aparar(c[3].asString());
            const auto escopo = inteiroDe(modulo);
            ato("CAD_LEISDIVERSAS", c[0].asInt(), c[1], tipo, escopo ? static_cast<int>(*escopo) : 0, c[5],
                aparar(c[4].asString()), tipoDiversas(anexo), escopoDiversas(modulo), "Documentos Diversos", c[6]);
        });
    ler("SELECT DISTINCT C.CODCOMISS, C.PORTARIA, C.TIPO, C.DATA, C.DTPUBLIC_ATODESIG FROM COMISSAO C ORDER BY 1", {},
        [&](db::Cursor& c) {
            const auto [escopo, nome] = escopoComissao(aparar(c[2].asString()));
            ato("COMISSAO", c[0].asInt(), c[1], 6, escopo, c[3], exercicio, "Portaria", nome, "Comissão de Licitação", c[4]);
        });
    ler("SELECT DISTINCT D.LEI, D.LEI_DATA FROM DIVIDA D WHERE COALESCE(TRIM(D.LEI), '') <> '' ORDER BY 1, 2", {},
        [&](db::Cursor& c) {
            // "123/2019" is law 123.
            const std::string lei = aparar(c[0].asString());
            const db::Value numeroLei(aparar(lei.substr(0, lei.find('/'))));
            if (!codigoFonte(numeroLei, "Lei da dívida fundada " + lei, ignorados, cod)) return;
            ato("CADDIVIDA_FUNDADA", cod, numeroLei, 1, 64, c[1], exercicio, "Lei Ordinária",
                "Empréstimos/Financiamentos e Parcelamentos", "Cadastro de Divida Fundada", db::Value());
        });
    ler("SELECT DISTINCT F.NUMDOC, F.DATADOC FROM VIEWLIQ_DOCFISCAL F INNER JOIN VIEWLIQ L ON L.PKEMP = F.PKEMP AND "
        "L.NUMSUB = F.NUMSUB INNER JOIN DESPES E ON E.PKEMP = L.PKEMP WHERE E.ELEMENTO = '14' ORDER BY 2, 1",
        {}, [&](db::Cursor& c) {
            if (!codigoFonte(c[0], "Documento fiscal de diárias", ignorados, cod)) return;
            ato("VIEWLIQ_DOCFISCAL", cod, c[0], 304, 19, c[1], exercicio, "Ato Administrativo", "Diárias",
                "Documentos Fiscais de Liquidação (Concessão)", c[1]);
        });
    ler("SELECT DISTINCT O.CODIGO, O.LEI, O.DTLEI, O.ANOLEI FROM PR_ORGAOOFICIAL O WHERE O.LEI IS NOT NULL ORDER BY 1, 2",
        {}, [&](db::Cursor& c) {
            ato("PR_ORGAOOFICIAL", c[0].asInt(), c[1], 1, 17, c[2], exercicio, "Lei", "Órgão Oficial", "Cadastro Órgão Oficial",
                c[2]);
            r.back().anoLei = aparar(c[3].asString());
        });
    ler("SELECT DISTINCT M.MEDICAO, M.SEQMEDOBRA, M.DTMED FROM CADOBRAMEDICAO M WHERE M.SEQMEDOBRA IS NOT NULL AND "
        "EXTRACT(YEAR FROM M.DTMED) = ? ORDER BY 1",
        {db::Value(inteiroDe(exercicio).value_or(0))}, [&](db::Cursor& c) {
            ato("CADOBRAMEDICAO", c[0].asInt(), c[1], 109, 39, c[2], exercicio, "Medição",
                "Boletins de Medição de Obras Públicas", "Cadastro de Medição de Obra", c[2]);
        });

    // The daily-allowance laws kept in the local file.
    if (!arquivoDiarias.empty() && std::filesystem::exists(arquivoDiarias)) {
        db::Dataset ds;
        db::loadDataPacket(ds, arquivoDiarias);
        ds.setIndexFields("AnoLei");
        for (ds.first(); !ds.eof(); ds.next()) {
            const std::string lei = aparar(ds.field("Lei").asString());
            if (lei.empty()) continue;
            if (!codigoFonte(db::Value(lei), "Lei de diárias", ignorados, cod)) continue;
            const std::string tipoDoc = ds.field("TipoDocumento").asString();
            const auto tipo = inteiroDe(tipoDoc.substr(0, 1));
            ato("VORAL_DIARIAS", cod, db::Value(lei), tipo ? static_cast<int>(*tipo) : 0, 19, ds.field("Data"), exercicio,
                caracteresDe(tipoDoc, 4, 50), "Diárias", "Lei de Diárias", ds.field("DataPubLei"));
            r.back().anoLei = aparar(ds.field("AnoLei").asString());
        }
    }
    return r;
}

CadastroLeiAto::CadastroLeiAto(db::Connection& conexao, shell::MessagePort& mensagens,
                               shell::ConsultaParametros* consulta, std::string arquivoDiarias)
    : con_(conexao), msg_(mensagens), consulta_(consulta), arquivoDiarias_(std::move(arquivoDiarias)) {}

void CadastroLeiAto::carregar() {
    db::Dataset atos = db::openDataset(con_, kSelectAtos);
    db::Dataset publ = db::openDataset(con_, kSelectPublicacoes);
    atos_ = std::move(atos);
    publ_ = std::move(publ);
    Filtrar(filtro_);
    if (!atoAtual_.isNull()) atos_.locate("CODIGO", {atoAtual_});
    AtoMudou();
}

void CadastroLeiAto::Abrir(const shell::Aguarde& aguarde) {
    carregar();
    if (atos_.isEmpty()) Atualizar(aguarde, false);
}

void CadastroLeiAto::AtoMudou() {
    atoAtual_ = (atos_.active() && !atos_.isEmpty()) ? atos_.field("CODIGO") : db::Value();
    filtrarPublicacoes();
}

void CadastroLeiAto::filtrarPublicacoes() {
    if (!publ_.active()) return;
    const db::Value ato = atoAtual_;
    publ_.setFilter([ato](const db::RowRef& r) { return !ato.isNull() && r["COD_LEIATO"] == ato; });
}

namespace {

std::vector<OpcaoFiltro> opcoes(const db::Dataset& ds, const char* codigo, const char* texto, int digitos) {
    std::map<std::pair<std::int64_t, std::string>, bool> vistos;
    ds.forEachStoredRow([&](const std::vector<db::Value>& v, db::RowStatus s, const std::vector<db::Value>&, std::uint64_t) {
        if (s == db::RowStatus::Deleted) return;
        const db::Value& c = v[static_cast<std::size_t>(ds.fieldIndex(codigo))];
        if (c.isNull()) return;
        vistos[{c.asInt(), aparar(v[static_cast<std::size_t>(ds.fieldIndex(texto))].asString())}] = true;
    });
    std::vector<OpcaoFiltro> r{{"Todos", ""}};
    for (const auto& [k, _] : vistos) {
        std::string n = std::to_string(k.first);
        if (static_cast<int>(n.size()) < digitos) n.insert(0, static_cast<std::size_t>(digitos) - n.size(), '0');
        r.push_back({n + " - " + k.second, std::to_string(k.first)});
    }
    return r;
}

} // namespace

std::vector<OpcaoFiltro> CadastroLeiAto::Tipos() const { return opcoes(atos_, "TIPO_COD", "TIPO", 3); }
std::vector<OpcaoFiltro> CadastroLeiAto::Escopos() const { return opcoes(atos_, "ESCOPO_COD", "ESCOPO", 2); }

std::vector<OpcaoFiltro> CadastroLeiAto::Cadastros() const {
    std::map<std::string, std::string> porTb;
    atos_.forEachStoredRow([&](const std::vector<db::Value>& v, db::RowStatus s, const std::vector<db::Value>&, std::uint64_t) {
        if (s == db::RowStatus::Deleted) return;
        const std::string tb = aparar(v[static_cast<std::size_t>(atos_.fieldIndex("TB"))].asString());
        if (!tb.empty() && !porTb.count(tb)) porTb[tb] = aparar(v[static_cast<std::size_t>(atos_.fieldIndex("KOVA_CAD"))].asString());
    });
    std::vector<OpcaoFiltro> r{{"Todos", ""}};
    for (const auto& [tb, cad] : porTb) r.push_back({cad.empty() ? tb : cad, tb});
    return r;
}

void CadastroLeiAto::Filtrar(const FiltroAtos& f) {
    filtro_ = f;
    if (!atos_.active()) return;
    if (atos_.state() != db::DatasetState::Browse) atos_.post();
    const auto tipo = inteiroDe(f.tipo), escopo = inteiroDe(f.escopo);
    const std::string tb = aparar(f.tb), kovaLei = aparar(f.kovaLeiAto), kovaCodTxt = aparar(f.kovaCodigo);
    const auto kovaCod = inteiroDe(kovaCodTxt);
    if (!tipo && !escopo && tb.empty() && kovaLei.empty() && kovaCodTxt.empty()) {
        atos_.clearFilter();
        AtoMudou();
        return;
    }
    atos_.setFilter([=](const db::RowRef& r) {
        if (tipo && (r["TIPO_COD"].isNull() || r["TIPO_COD"].asInt() != *tipo)) return false;
        if (escopo && (r["ESCOPO_COD"].isNull() || r["ESCOPO_COD"].asInt() != *escopo)) return false;
        if (!tb.empty() && aparar(r["TB"].asString()) != tb) return false;
        if (!kovaCodTxt.empty() && (!kovaCod || r["KOVA_CODIGO"].isNull() || r["KOVA_CODIGO"].asInt() != *kovaCod)) return false;
        if (!kovaLei.empty() && aparar(r["KOVA_LEIATO"].asString()) != kovaLei) return false;
        return true;
    });
    AtoMudou();
}

int CadastroLeiAto::importar(db::Transaction& tr, bool publicacoes, const shell::Aguarde& aguarde) {
    ultima_ = {};
    const std::string exercicio = aparar(tr.queryValue("SELECT FIRST 1 MEXER FROM CADCLI").asString());
    // Plan acts whose plan law no longer exists; one the court already has is kept, or its
    // code would be given again to another act.
    const char* const orfaos = "SELECT A.CODIGO FROM PR_LEIATO A WHERE A.TB = 'PPA_CADASTRO' AND "
                               "COALESCE(A.ENVIADO_TCE, 'N') <> 'S' AND NOT EXISTS (SELECT 1 FROM PPA_CADASTRO Z WHERE "
                               "Z.CODLEI = A.KOVA_CODIGO)";
    tr.execute(std::string("DELETE FROM PR_PUBLICACAO_ORGAO_OFICIAL P WHERE P.COD_LEIATO IN (") + orfaos + ")");
    ultima_.removidos = static_cast<int>(tr.execute(std::string("DELETE FROM PR_LEIATO WHERE CODIGO IN (") + orfaos + ")"));

    const std::vector<AtoFonte> fontes = lerAtosFonte(tr, exercicio, arquivoDiarias_, ultima_.ignorados);

    std::map<Chave, std::int64_t> existentes;
    {
        db::Cursor c = tr.query("SELECT CODIGO, KOVA_CODIGO, KOVA_LEIATO, TB, ANOINICIAL FROM PR_LEIATO");
        while (c.next())
            existentes[{c[1].isNull() ? 0 : c[1].asInt(), aparar(c[2].asString()), aparar(c[3].asString()),
                        aparar(c[4].asString())}] = c[0].asInt();
    }
    std::int64_t proximo = tr.queryValue("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM PR_LEIATO").asInt();

    const auto aviso = [&](const char* op, long total) {
        if (aguarde) aguarde(op, "Atualizando Leis e Atos.", total, "Aguarde...");
    };
    aviso("CRIAR", 0);
    aviso("TOTAL", static_cast<long>(fontes.size() * (publicacoes ? 2 : 1)));
    try {
        db::Statement upd = tr.prepare(
            "UPDATE PR_LEIATO SET KOVA_CODIGO = ?, KOVA_LEIATO = ?, KOVA_CAD = ?, TIPO = ?, ESCOPO = ?, TIPO_COD = ?, "
            "ESCOPO_COD = ?, DTLEI = ?, ANOLEI = ?, ANOINICIAL = ?, EXCLUIDO_SIMAM = COALESCE(NULLIF(TRIM(EXCLUIDO_SIMAM), "
            "''), 'N') WHERE CODIGO = ?");
        db::Statement ins = tr.prepare(
            "INSERT INTO PR_LEIATO (CODIGO, KOVA_CODIGO, KOVA_LEIATO, KOVA_CAD, TB, TIPO, ESCOPO, TIPO_COD, ESCOPO_COD, "
            "DTLEI, ANOLEI, ANOINICIAL, EXCLUIDO_SIMAM, ENVIADO_TCE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N')");
        const auto txt = [](const std::string& s) { return s.empty() ? db::Value() : db::Value(s); };
        const auto cortar = [](const std::string& s, std::size_t n) { return caracteresDe(s, 0, n); };
        for (const auto& a : fontes) {
            const Chave k = chaveDe(a);
            const std::vector<db::Value> dados = {db::Value(a.cod), txt(a.lei), txt(cortar(a.kovaCad, 60)),
                                                  txt(cortar(a.tipo, 60)), txt(cortar(a.escopo, 100)), db::Value(a.tipoCod),
                                                  db::Value(a.escopoCod), a.dtlei, txt(cortar(a.anoLei, 4)),
                                                  txt(cortar(a.anoAplic, 4))};
            if (const auto i = existentes.find(k); i != existentes.end()) {
                auto p = dados;
                p.push_back(db::Value(i->second));
                upd.execute(p);
                ++ultima_.atualizados;
            } else {
                const std::int64_t codigo = proximo++;
                std::vector<db::Value> p = {db::Value(codigo), dados[0], dados[1], dados[2], txt(a.tb), dados[3],
                                            dados[4],          dados[5], dados[6], dados[7], dados[8], dados[9]};
                ins.execute(p);
                existentes[k] = codigo;
                ++ultima_.novos;
            }
            aviso("INC", 0);
        }

        if (publicacoes) {
            std::map<std::int64_t, std::int64_t> primeira; // act -> its first publication
            {
                db::Cursor c = tr.query("SELECT COD_LEIATO, MIN(CODIGO) FROM PR_PUBLICACAO_ORGAO_OFICIAL WHERE COD_LEIATO "
                                        "IS NOT NULL GROUP BY COD_LEIATO");
                while (c.next()) primeira[c[0].asInt()] = c[1].asInt();
            }
            db::Statement pubUpd = tr.prepare("UPDATE PR_PUBLICACAO_ORGAO_OFICIAL SET DT_PUBL = ? WHERE CODIGO = ?");
            db::Statement pubIns = tr.prepare(
                "INSERT INTO PR_PUBLICACAO_ORGAO_OFICIAL (CODIGO, COD_LEIATO, DT_PUBL) VALUES (0, ?, ?) RETURNING CODIGO");
            for (const auto& a : fontes) {
                aviso("INC", 0);
                // An act without a publication date has nothing to publish.
                if (a.dtpubl.isNull()) continue;
                const auto d = a.dtpubl.asDate();
                if (!d) continue;
                const std::int64_t ato = existentes.at(chaveDe(a));
                if (const auto i = primeira.find(ato); i != primeira.end()) {
                    pubUpd.execute({db::Value(*d), db::Value(i->second)});
                    ++ultima_.publicacoesAtualizadas;
                } else {
                    const auto novo = pubIns.executeReturning({db::Value(ato), db::Value(*d)});
                    primeira[ato] = novo.at(0).asInt();
                    ++ultima_.publicacoesNovas;
                }
            }
        }
    } catch (...) {
        aviso("DESTRUIR", 0);
        throw;
    }
    aviso("DESTRUIR", 0);
    return ultima_.novos;
}

bool CadastroLeiAto::Atualizar(const shell::Aguarde& aguarde, bool publicacoes) {
    if (Pendentes() > 0 && msg_.ask(kMsgDescartarEdicao, shell::DialogType::Confirmation,
                                    {shell::Button::Yes, shell::Button::No}, shell::Button::No, "Atenção") != shell::Button::Yes)
        return false;
    const bool ok = emTransacao(con_, msg_, consulta_, [&](db::Transaction& tr) { importar(tr, publicacoes, aguarde); });
    carregar();
    if (!ok) return false;
    std::string m = "Leis e atos atualizados.\rNovos: " + std::to_string(ultima_.novos) +
                    "\rAtualizados: " + std::to_string(ultima_.atualizados) +
                    "\rRemovidos (lei do PPA excluída): " + std::to_string(ultima_.removidos);
    if (publicacoes)
        m += "\rPublicações novas: " + std::to_string(ultima_.publicacoesNovas) +
             "\rPublicações atualizadas: " + std::to_string(ultima_.publicacoesAtualizadas);
    if (!ultima_.ignorados.empty()) {
        m += "\r\rNão importados (o código de origem deve ser um número inteiro):";
        for (const auto& i : ultima_.ignorados) m += "\r- " + i;
    }
    msg_.showMessage(m, ultima_.ignorados.empty() ? shell::DialogType::Information : shell::DialogType::Warning, "Aviso");
    return true;
}

namespace {

// The value typed in a cell, as its field takes it; throws a Portuguese message otherwise.
db::Value valorDoCampo(const db::FieldDef& f, const std::string& digitado) {
    const std::string t = texto::apararDireita(digitado);
    switch (f.type) {
    case db::FieldType::Int16:
    case db::FieldType::Int32:
    case db::FieldType::Int64: {
        if (aparar(t).empty()) return {};
        const auto n = inteiroDe(t);
        if (!n) throw Recusado("O campo " + f.name + " aceita somente números inteiros.");
        return db::Value(*n);
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        const db::Value d = lerData(t);
        if (d.isNull() || f.type == db::FieldType::Date) return d;
        return db::Value(db::Timestamp{*d.asDate(), {}});
    }
    default:
        if (f.size > 0 && texto::caracteres(t) > static_cast<std::size_t>(f.size))
            throw Recusado("O campo " + f.name + " aceita no máximo " + std::to_string(f.size) + " caracteres.");
        return t.empty() ? db::Value() : db::Value(t);
    }
}

} // namespace

bool CadastroLeiAto::EditarAto(const std::string& campo, const std::string& valor) {
    if (!atos_.active() || atos_.isEmpty()) return false;
    if (campo == "EXCLUIDO_SIMAM" || campo == "ENVIADO_TCE") return false;
    try {
        const db::Value novo = valorDoCampo(atos_.fieldDef(campo), valor);
        if (campo == "CODIGO") {
            const db::Value antigo = atos_.field("CODIGO");
            if (novo.isNull()) throw Recusado("O Código de Controle da Lei não pode ser vazio.");
            if (novo.asInt() <= 0) throw Recusado("O Código de Controle da Lei deve ser maior que zero.");
            if (novo.asInt() == antigo.asInt()) return true;
            bool usado = false;
            atos_.forEachStoredRow(
                [&](const std::vector<db::Value>& v, db::RowStatus, const std::vector<db::Value>& orig, std::uint64_t) {
                    const auto i = static_cast<std::size_t>(atos_.fieldIndex("CODIGO"));
                    if (v[i].asInt() == novo.asInt() || (!orig.empty() && orig[i].asInt() == novo.asInt())) usado = true;
                });
            if (usado) throw Recusado("O Código de Controle " + novo.asString() + " já pertence a outra lei ou ato.");
            if (msg_.ask(kMsgConfirmaAlterarCodigoLei, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                         shell::Button::No, "IMPORTANTE") != shell::Button::Yes)
                return false;
            atos_.edit();
            atos_.setField("CODIGO", novo);
            atos_.post();
            // The publications follow their act.
            publ_.clearFilter();
            std::vector<db::Dataset::Bookmark> deste;
            for (publ_.first(); !publ_.eof(); publ_.next())
                if (publ_.field("COD_LEIATO") == antigo) deste.push_back(publ_.bookmark());
            for (auto b : deste) {
                publ_.gotoBookmark(b);
                publ_.edit();
                publ_.setField("COD_LEIATO", novo);
                publ_.post();
            }
            AtoMudou();
            return true;
        }
        atos_.edit();
        atos_.setField(campo, novo);
        atos_.post();
        return true;
    } catch (const std::exception& e) {
        if (atos_.state() != db::DatasetState::Browse) atos_.cancel();
        msg_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

void CadastroLeiAto::AlternarFlag(const std::string& campo) {
    if (!atos_.active() || atos_.isEmpty() || (campo != "EXCLUIDO_SIMAM" && campo != "ENVIADO_TCE")) return;
    const bool era = aparar(atos_.field(campo).asString()) == "S";
    atos_.edit();
    atos_.setField(campo, era ? "N" : "S");
    atos_.post();
}

bool CadastroLeiAto::MarcarTodosEnviado(bool marcar, const shell::Aguarde& aguarde) {
    if (msg_.ask(kMsgMarcarTodosEnvio, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "IMPORTANTE") != shell::Button::Yes)
        return false;
    const auto aviso = [&](const char* op, long total) {
        if (aguarde) aguarde(op, "Marcando/Desmarcando Registros.", total, "Aguarde...");
    };
    std::vector<db::Dataset::Bookmark> linhas;
    for (atos_.first(); !atos_.eof(); atos_.next()) linhas.push_back(atos_.bookmark());
    aviso("CRIAR", 0);
    aviso("TOTAL", static_cast<long>(linhas.size()));
    const db::Value valor(marcar ? "S" : "N");
    for (auto b : linhas) {
        if (atos_.gotoBookmark(b) && !(atos_.field("ENVIADO_TCE") == valor)) {
            atos_.edit();
            atos_.setField("ENVIADO_TCE", valor);
            atos_.post();
        }
        aviso("INC", 0);
    }
    aviso("DESTRUIR", 0);
    atos_.first();
    AtoMudou();
    return true;
}

bool CadastroLeiAto::InserirPublicacao() {
    if (atoAtual_.isNull()) {
        msg_.showMessage("Selecione a lei ou ato da publicação.", shell::DialogType::Warning, "Aviso");
        return false;
    }
    publ_.append();
    publ_.setField("CODIGO", 0);
    publ_.setField("COD_LEIATO", atoAtual_);
    publ_.post();
    return true;
}

bool CadastroLeiAto::EditarPublicacao(const std::string& campo, const std::string& valor) {
    if (!publ_.active() || publ_.isEmpty()) return false;
    try {
        if (campo == "DT_PUBL") {
            const db::Value d = lerData(valor);
            publ_.edit();
            publ_.setField("DT_PUBL", d);
            publ_.post();
            return true;
        }
        if (campo == "COD_ORGAO") {
            const std::string t = aparar(valor);
            if (t.empty()) {
                publ_.edit();
                publ_.setField("COD_ORGAO", db::Value());
                publ_.setField("NOME", db::Value());
                publ_.post();
                return true;
            }
            const auto codigo = inteiroDe(t);
            if (!codigo) throw Recusado(kMsgOrgaoInexistente);
            std::vector<db::Value> orgao;
            {
                db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
                // Bodies are numbered per entity: the publication's own entity comes first.
                orgao = tr.queryRow("SELECT F.NOME, O.IDPESSOA FROM PR_ORGAOOFICIAL O INNER JOIN DESFOR F ON F.CODIF = "
                                    "O.CODIF WHERE O.CODIGO = ? ORDER BY CASE WHEN O.IDPESSOA IS NOT DISTINCT FROM ? THEN 0 "
                                    "ELSE 1 END, O.IDPESSOA",
                                    {db::Value(*codigo), publ_.field("IDPESSOA")});
            }
            if (orgao.empty()) throw Recusado(kMsgOrgaoInexistente);
            publ_.edit();
            publ_.setField("COD_ORGAO", db::Value(*codigo));
            publ_.setField("IDPESSOA", orgao[1]);
            publ_.setField("NOME", orgao[0]);
            publ_.post();
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        if (publ_.state() != db::DatasetState::Browse) publ_.cancel();
        msg_.showMessage(e.what(), shell::DialogType::Warning, "Aviso");
        return false;
    }
}

bool CadastroLeiAto::ExcluirPublicacao() {
    if (!publ_.active() || publ_.isEmpty()) return false;
    publ_.deleteRecord();
    return true;
}

bool CadastroLeiAto::Confirmar() {
    if (atos_.state() != db::DatasetState::Browse) atos_.post();
    if (publ_.state() != db::DatasetState::Browse) publ_.post();
    if (Pendentes() == 0) {
        msg_.showMessage("Não há alterações para confirmar.", shell::DialogType::Information, "Aviso");
        return true;
    }
    // A publication typed in the grid must name its body and its date before it is written
    // (one that only follows its act's new code is left as the import made it).
    const auto iOrgao = static_cast<std::size_t>(publ_.fieldIndex("COD_ORGAO"));
    const auto iData = static_cast<std::size_t>(publ_.fieldIndex("DT_PUBL"));
    for (const auto& m : publ_.changes()) {
        if (m.status != db::RowStatus::Inserted && m.status != db::RowStatus::Modified) continue;
        const auto& v = m.values;
        if (m.status == db::RowStatus::Modified && !m.original.empty() && v[iOrgao] == m.original[iOrgao] &&
            v[iData] == m.original[iData])
            continue;
        const char* falta = v[iOrgao].isNull() ? kMsgInformeOrgao : dataVazia(v[iData]) ? kMsgInformeDataPublicacao : nullptr;
        if (falta) {
            atoAtual_ = v[static_cast<std::size_t>(publ_.fieldIndex("COD_LEIATO"))];
            atos_.clearFilter();
            filtro_ = {};
            atos_.locate("CODIGO", {atoAtual_});
            AtoMudou();
            msg_.showMessage(falta, shell::DialogType::Warning, "Aviso");
            return false;
        }
    }
    const bool ok = emTransacao(con_, msg_, consulta_, [&](db::Transaction& tr) {
        Escrita(kTabelaAtos, atos_).aplicar(tr, atos_);
        Escrita(kTabelaPublicacoes, publ_).aplicar(tr, publ_);
    });
    if (!ok) return false;
    msg_.showMessage(kMsgSalvoSucesso, shell::DialogType::Information, "Aviso");
    carregar();
    return true;
}

void CadastroLeiAto::Cancelar() { carregar(); }

bool CadastroLeiAto::Excluir() {
    if (!atos_.active() || atos_.isEmpty()) return false;
    if (Pendentes() > 0) {
        msg_.showMessage("Confirme ou cancele as alterações pendentes antes de excluir.", shell::DialogType::Warning,
                         "Aviso");
        return false;
    }
    if (aparar(atos_.field("ENVIADO_TCE").asString()) == "S") {
        msg_.showMessage(kMsgNaoExcluiEnviado, shell::DialogType::Warning, "Atenção");
        return false;
    }
    if (msg_.ask(kMsgConfirmaExcluirLei, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "Excluir") != shell::Button::Yes)
        return false;
    const db::Value codigo = atos_.field("CODIGO");
    const bool ok = emTransacao(
        con_, msg_, consulta_,
        [&](db::Transaction& tr) {
            const auto linha = tr.queryRow("SELECT ENVIADO_TCE FROM PR_LEIATO WHERE CODIGO = ?", {codigo});
            if (linha.empty()) throw RegistroAusente("A lei ou ato já não existe: foi excluído por outro usuário.");
            if (aparar(linha[0].asString()) == "S") throw Recusado(kMsgNaoExcluiEnviado);
            tr.execute("DELETE FROM PR_PUBLICACAO_ORGAO_OFICIAL WHERE COD_LEIATO = ?", {codigo});
            tr.execute("DELETE FROM PR_LEIATO WHERE CODIGO = ?", {codigo});
        },
        kMsgErroExcluir);
    if (!ok) return false;
    msg_.showMessage("Registro Excluído com Sucesso", shell::DialogType::Information, "Atenção");
    atoAtual_ = db::Value();
    carregar();
    return true;
}

} // namespace voral::registers
