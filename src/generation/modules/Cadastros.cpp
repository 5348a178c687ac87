// The Cadastros files of the monthly remittance: the registers the other modules refer to
// (persons, laws and acts, other documents, publications, secretaries, official bodies and the
// officers of the court's modules), each described like its layout table.
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "shell/FragmentosSql.h"
#include "shell/Funcoes.h"

#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

// ---- Look-up of a secretary's act of appointment ----

// The law and act register, indexed as the secretaries' search reads it.
db::Dataset registroDeAtos(TDmGerar& g) {
    db::Dataset ds = db::openDataset(g.Transacao(), "SELECT * FROM PR_LEIATO");
    ds.setIndexFields("KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    return ds;
}

// Puts the act's code beside the record as ATO; a secretary whose ordinance is not in the
// register gets an empty field (never another act's code) and a note in the log that does
// not fail the file.
void buscarAto(ContextoArquivo& c, Registro& r) {
    db::Dataset& atos = c.dados("PR_LEIATO por KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL", registroDeAtos);
    const std::string port = texto(r, "PORT");
    long long chave = -1;
    if (const auto n = inteiro(port); n.has_value()) chave = *n;
    // Source keys of acts are positive integers: anything else is not in the register.
    const bool valida = chave > 0 && chave <= INT32_MAX;
    const std::string& exercicio = c.p.MEXER;
    if (valida && atos.findKey({db::Value(static_cast<std::int64_t>(chave)), "TABAUTORIZADOR", "N", exercicio})) {
        r.definir("ATO", atos.field("CODIGO"));
        return;
    }
    r.definir("ATO", db::Value());
    if (vazio(port))
        c.nota("Portaria de nomeação do secretário não informada; o código do ato foi gravado em branco.", r.linha,
               " MÓDULO CONTAS - CADASTRO DE AUTORIZADOR DE DESPESA (SEQ Nº " + texto(r, "SEQ") + ")");
    else
        c.nota("O ato de nomeação do secretário (Portaria Nº " + aparar(port) + ") não está no cadastro de Leis e Atos de " +
                   exercicio + "; o código do ato foi gravado em branco.",
               r.linha,
               " MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar a portaria do autorizador de "
               "despesa.");
}

// A secretary without the number of the expense authorisers' sequence family would go out as
// 0000000, which the court cannot match with the secretary's other records.
const auto semSequencia = exigirNumero("SEQ", "Autorizador de Despesa", [](const Registro& r) {
    return "PORTARIA DO SECRETÁRIO Nº " + aparar(texto(r, "PORT"));
});

// The act code as a number field, or an empty field when it was not found.
Campo codigoDoAto() {
    return Campo{"", Livre, 0, [](const ParametrosGeracao&, const Registro& r) {
                     const db::Value& v = r["ATO"];
                     return db::Value(v.isNull() ? std::string() : shell::Ret(N, v, 7));
                 }};
}

// ---- The twelve files ----

Gerador PessoaAM() {
    Gerador g;
    g.arquivo = "PessoaAM";
    g.titulo = "PessoaAM";
    g.consulta = [](const ParametrosGeracao&) {
        return std::string(
            " SELECT A.ENVIADO, A.DTENVIO, A.EXCLUIDO_SIMAM,    REPLACE(REPLACE(REPLACE(A.DOC,'.',''),'-',''),'/','') AS "
            "\"DOC\" ,   A.TIPODOC, A.NOME, A.ENDERECO, A.IBGE, A.UF,    REPLACE(REPLACE(A.cep,'-',''),'.','') AS \"CEP\"  "
            "FROM PR_PESSOAAM A  WHERE A.TIPODOC IN (2,3)");
    };
    g.campos = {
        coluna("TIPODOC", N, 2),
        coluna("DOC", S, 15),
        coluna("NOME", S, 100),
        coluna("ENDERECO", S, 250),
        // The first eight characters of the postal code.
        Campo{"CEP", N, 8, [](const ParametrosGeracao&, const Registro& r) { return db::Value(aparar(texto(r, "CEP")).substr(0, 8)); }},
        // The municipality without the state's two digits.
        Campo{"IBGE", N, 5,
              [](const ParametrosGeracao&, const Registro& r) {
                  const std::string ibge = texto(r, "IBGE");
                  return db::Value(ibge.size() > 2 ? ibge.substr(2, 5) : std::string());
              }},
        coluna("UF", S, 2),
    };
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.PessoaAM_MSG(l); };
    return g;
}

// Act types whose number goes to the last number field (administrative acts and the works'
// documents).
bool numeroNoFim(const Registro& r) {
    const db::Value& t = r["TIPO"];
    if (t.isNull()) return false;
    const auto tipo = inteiro(t.asString());
    return tipo && (*tipo == 304 || (*tipo >= 104 && *tipo <= 109));
}

Gerador LeiAto() {
    Gerador g;
    g.arquivo = "LeiAto";
    g.titulo = "LeiAto";
    g.consulta = [](const ParametrosGeracao&) {
        return std::string(
            " SELECT DISTINCT CAST(A.CODIGO AS INTEGER) AS \"COD\", CAST(A.KOVA_LEIATO AS VARCHAR(7)) AS \"LEI\",    "
            "A.TIPO_COD AS \"TIPO\", A.ESCOPO_COD AS \"ESCOPO\",    A.ANOLEI AS \"ANO_LEI\", CAST(A.DTLEI as date) AS "
            "\"DTLEI\",    A.ANOINICIAL AS \"ANO_APLIC\"  FROM PR_LEIATO A WHERE COALESCE(A.EXCLUIDO_SIMAM,'N') = 'N' AND "
            "COALESCE(A.ENVIADO_TCE,'N') <> 'S'  ");
    };
    g.campos = {
        entidade(),
        coluna("COD", S, 7),
        entidade(),
        coluna("TIPO", S, 3),
        coluna("ESCOPO", S, 4),
        Campo{"LEI", S, 7, [](const ParametrosGeracao&, const Registro& r) { return numeroNoFim(r) ? db::Value() : r["LEI"]; }},
        Campo{"ANO_LEI", Livre, 0,
              [](const ParametrosGeracao&, const Registro& r) {
                  return db::Value(numeroNoFim(r) ? std::string() : shell::Ret(N, r["ANO_LEI"], 4));
              }},
        Campo{"DTLEI", DTRACO, 10, [](const ParametrosGeracao&, const Registro& r) { return numeroNoFim(r) ? db::Value() : r["DTLEI"]; }},
        Campo{"LEI", S, 7, [](const ParametrosGeracao&, const Registro& r) { return numeroNoFim(r) ? r["LEI"] : db::Value(); }},
        coluna("ANO_APLIC", N, 4),
    };
    // Acts of the plan apply from the plan's first year; some scopes are the municipality's.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        return c.aplicar([&](RegrasTMSG& v, const LinhaRegra& l) {
            return v.LeiAto_MSG(l, c.p.TIPO_IDPESSOA, c.p.MEXER, db::Date::today());
        }, r);
    };
    // Each act goes out once: marked as sent with its line, in the run's transaction, so that a
    // run that fails leaves the acts to be sent again.
    g.marca = MarcaEnviado{"PR_LEIATO", "CODIGO", "COD"};
    return g;
}

Gerador InexistenciaDocumentoPessoa() {
    Gerador g;
    g.arquivo = "InexistenciaDocumentoPessoa";
    g.titulo = "InexistenciaDocumentoPessoa";
    g.vazio = true;
    return g;
}

Gerador DocumentoPessoaAM() {
    Gerador g;
    g.arquivo = "DocumentoPessoaAM";
    g.titulo = "DocumentoPessoaAM";
    g.consulta = [](const ParametrosGeracao&) {
        return std::string(" SELECT DISTINCT 2 AS \"TIPODOC\", REPLACE(REPLACE(REPLACE(A.cpf,'.',''),'-',''),'/','') AS "
                           "\"CPF\",    5 AS \"TIPOOUTRO\", REPLACE(REPLACE(REPLACE(A.CREA,'.',''),'-',''),'/','') AS "
                           "\"DOC\"  FROM cadfiscal A ");
    };
    g.campos = {coluna("TIPODOC", S, 2), coluna("CPF", S, 15), coluna("TIPOOUTRO", S, 2), coluna("DOC", S, 15)};
    return g;
}

Gerador PublicacaoOrgaoOficial() {
    Gerador g;
    g.arquivo = "PublicacaoOrgaoOficial";
    g.titulo = "PublicacaoOrgaoOficial";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT A.*  FROM PR_PUBLICACAO_ORGAO_OFICIAL A  WHERE (EXTRACT(MONTH FROM A.DT_PUBL) = " + p.MES1() +
               " AND EXTRACT(YEAR FROM A.DT_PUBL) = " + p.MEXER + ")";
    };
    g.campos = {entidade(), coluna("COD_LEIATO", N, 7), coluna("DT_PUBL", DTRACO, 10), coluna("COD_ORGAO", N, 7)};
    // Zeros are no act and no body at the court: a publication without them is refused.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        bool achou = false;
        const std::string data = texto(r, "DT_PUBL");
        if (vazio(texto(r, "COD_ORGAO"))) {
            c.erro("Publicação sem o Órgão Oficial em que foi publicada.", r.linha,
                   "MÓDULO VORAL - PUBLICAÇÕES DE LEIS E ATOS: informe o órgão oficial da publicação de " + data +
                       " (LEI/ATO Nº " + texto(r, "COD_LEIATO") + ").");
            achou = true;
        }
        if (vazio(texto(r, "COD_LEIATO"))) {
            c.erro("Publicação sem a Lei/Ato publicada.", r.linha,
                   "MÓDULO VORAL - PUBLICAÇÕES DE LEIS E ATOS: informe a lei ou ato da publicação de " + data + ".");
            achou = true;
        }
        return achou;
    };
    return g;
}

Gerador CadastroSecretario() {
    Gerador g;
    g.arquivo = "CadastroSecretario";
    g.titulo = "CadastroSecretario";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string m = p.MES1();
        return " SELECT DISTINCT A.seq, A.orgao, A.PORT,    REPLACE(REPLACE(REPLACE(A.cpf,'.',''),'-',''),'/','') AS \"CPF\",  "
               "  A.dtini  FROM tabautorizador A  WHERE '01' = " +
               m + "   OR (EXTRACT(MONTH FROM A.DTINI) = " + m + " AND EXTRACT(YEAR FROM A.DTINI) = " + p.MEXER + ")";
    };
    g.campos = {
        entidade(),
        coluna("SEQ", N, 7),
        coluna("ORGAO", N, 2),
        Campo{"", Livre, 0, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p.MEXER); }},
        coluna("CPF", S, 15),
        coluna("DTINI", DTRACO, 10),
        codigoDoAto(),
    };
    g.preparar = buscarAto;
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.CadastroSecretario_MSG(l); };
    // January lists the whole register, even a secretary who starts later in the year: the
    // family numbers him in his own month, so he has no number to miss yet.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        const ParametrosGeracao& p = c.motor().Parametros();
        std::optional<db::Date> inicio;
        try {
            inicio = r["DTINI"].asDate();
        } catch (const std::exception&) {
        }
        if (inicio && (inicio->year > p.ano() || (inicio->year == p.ano() && inicio->month > p.mes()))) return false;
        return semSequencia(c, r);
    };
    return g;
}

Gerador BaixaSecretario() {
    Gerador g;
    g.arquivo = "BaixaSecretario";
    g.titulo = "BaixaSecretario";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string m = p.MES1();
        return " SELECT DISTINCT A.seq, A.PORT, A.DTFIM, 'BAIXA DE SECRETÁRIO' AS \"MOTIVO\"  FROM tabautorizador A  WHERE "
               "EXTRACT(MONTH FROM A.DTFIM) = " +
               m + "   AND EXTRACT(YEAR FROM A.DTFIM) = " + p.MEXER;
    };
    g.campos = {entidade(), coluna("SEQ", N, 7), coluna("DTFIM", DTRACO, 10), codigoDoAto(), coluna("MOTIVO", S, 250)};
    // The end of an appointment carries neither start date nor tax number: the secretary's
    // rule has nothing to check on these rows.
    g.preparar = buscarAto;
    g.regras = semSequencia;
    return g;
}

Gerador OrgaoOficial() {
    Gerador g;
    g.arquivo = "OrgaoOficial";
    g.titulo = "OrgaoOficial";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string exercicio = p.MEXER;
        // The body's own law: the act the register imported from this body (its code is the
        // act's source key), preferring the act of this year's application.
        return " SELECT A.CODIGO,    CASE      WHEN C.codtip = 1 THEN 3      WHEN C.codtip = 2 THEN 2    END AS TIPODOC,  "
               "  REPLACE(REPLACE(REPLACE(C.insmf,'.',''),'-',''),'/','') AS \"DOC\",    A.DTINI,    CASE WHEN A.numlic IS "
               "NOT NULL THEN 'S' ELSE 'N' END AS TEMLICIT,    D.codaudesp AS IDPESSOA_LIC,    B.NUMPRO,    B.ano AS "
               "ANO_LIC,    " + shell::sql::modalidadeLicitacao("B.LICIT") + " AS MODALI,    A.TIPOORGAO,    CASE WHEN COALESCE(A.tipoorgao, "
               "0) <> 4 THEN (SELECT FIRST 1 L.codigo FROM pr_leiato L WHERE L.tb = 'PR_ORGAOOFICIAL' AND L.escopo_cod = "
               "17 AND L.kova_codigo = A.codigo AND COALESCE(L.excluido_simam,'N') = 'N' ORDER BY CASE WHEN L.anoinicial "
               "= '" +
               exercicio +
               "' THEN 0 ELSE 1 END, L.anoinicial DESC, L.codigo) END AS CODLEI,    A.OBS  FROM pr_orgaooficial A  LEFT "
               "JOIN cadlic B ON B.numlic = A.numlic  LEFT JOIN desfor C ON C.codif = A.codif  LEFT JOIN TABEMPRESA D ON "
               "D.empresa = B.empresa  WHERE A.dtbaixa IS NULL    AND A.IDPESSOA = " +
               p.IDPESSOA + "  ORDER BY A.CODIGO";
    };
    g.campos = {
        entidade(),
        coluna("CODIGO", N, 7),
        coluna("TIPODOC", S, 2),
        coluna("DOC", S, 15),
        coluna("DTINI", DTRACO, 10),
        coluna("TEMLICIT", S, 1),
        coluna("IDPESSOA_LIC", S, 7),
        coluna("NUMPRO", S, 9),
        coluna("ANO_LIC", S, 4),
        coluna("MODALI", S, 2),
        coluna("TIPOORGAO", S, 2),
        coluna("CODLEI", S, 7),
        coluna("OBS", S, 250),
    };
    return g;
}

Gerador BaixaOrgaoOficial() {
    Gerador g;
    g.arquivo = "BaixaOrgaoOficial";
    g.titulo = "BaixaOrgaoOficial";
    g.vazio = true;
    return g;
}

Gerador InexistenciaOrgaoOficial() {
    Gerador g;
    g.arquivo = "InexistenciaOrgaoOficial";
    g.titulo = "InexistenciaOrgaoOficial";
    g.vazio = true;
    return g;
}

Gerador ResponsavelModulo() {
    Gerador g;
    g.arquivo = "ResponsavelModulo";
    g.titulo = "ResponsavelModulo";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string m = p.MES1();
        return " SELECT CODIGO AS \"CODIGO\",   CASE      WHEN D.codtip = 1 THEN 3      WHEN D.CODTIP = 2 THEN 2    END AS "
               "TIPODOC,    REPLACE(REPLACE(REPLACE(D.insmf,'.',''),'-',''),'/','') AS \"CPF\",    DATAINI AS \"DTINI\",  "
               "  A.TIPORESP AS \"TIPOPESSOA\"  FROM PR_RESPONSAVELMODULO A  INNER JOIN DESFOR D ON D.CODIF = A.CODIF  "
               "WHERE A.IDPESSOA = " +
               p.IDPESSOA + "   AND EXTRACT(MONTH FROM A.DATAINI) =  " + m + "   AND EXTRACT(YEAR FROM A.DATAINI) =  " +
               p.MEXER;
    };
    g.campos = {
        entidade(),
        coluna("CODIGO", S, 7),
        coluna("TIPODOC", S, 2),
        coluna("CPF", S, 15),
        constante(S, 2, "0"),
        coluna("DTINI", DTRACO, 10),
        coluna("TIPOPESSOA", Livre, 0),
    };
    // The officer rows carry no entity number: the advice names the entity of the run.
    g.preparar = [](ContextoArquivo& c, Registro& r) { r.definir("EMPRESA", c.p._CbEnt); };
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.ResponsavelModulo_MSG(l); };
    return g;
}

Gerador BaixaResponsavelModulo() {
    Gerador g;
    g.arquivo = "BaixaResponsavelModulo";
    g.titulo = "BaixaResponsavelModulo";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string m = p.MES1();
        return " SELECT CODIGO,   A.MOTIVO, A.DTBAIXA AS DTFIM  FROM PR_RESPONSAVELMODULO A  INNER JOIN DESFOR D ON "
               "D.CODIF = A.CODIF  WHERE A.IDPESSOA = " +
               p.IDPESSOA + "   AND EXTRACT(MONTH FROM A.DTBAIXA) =  " + m + "   AND EXTRACT(YEAR FROM A.DTBAIXA) =  " +
               p.MEXER;
    };
    g.campos = {entidade(), coluna("CODIGO", S, 7), coluna("DTFIM", DTRACO, 10), coluna("MOTIVO", S, 250)};
    return g;
}

} // namespace

std::vector<Gerador> geradoresCadastros() {
    std::vector<Gerador> g;
    g.push_back(PessoaAM());
    g.push_back(LeiAto());
    g.push_back(InexistenciaDocumentoPessoa());
    g.push_back(DocumentoPessoaAM());
    g.push_back(PublicacaoOrgaoOficial());
    g.push_back(CadastroSecretario());
    g.push_back(BaixaSecretario());
    g.push_back(OrgaoOficial());
    g.push_back(BaixaOrgaoOficial());
    g.push_back(InexistenciaOrgaoOficial());
    g.push_back(ResponsavelModulo());
    g.push_back(BaixaResponsavelModulo());
    return g;
}

} // namespace voral::generation::modulos
