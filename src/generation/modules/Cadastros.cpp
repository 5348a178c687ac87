// The Cadastros files of the monthly remittance: the registers the other modules refer to
// (persons, laws and acts, other documents, publications, secretaries, official bodies and the
// officers of the court's modules), each described like its layout table.
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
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

// ---- Record rules ----
// The shared record rules of the validation module judge each record; what they find reaches
// the run's log through TDmGerar::Log (RegrasDoArquivo), so a finding fails the file. They are
// bound per record because some of these files keep a body of their own for the whole file.
using Regra = std::function<bool(TDmGerar&, validation::RegrasTMSG&, const validation::LinhaRegra&)>;

std::function<bool(TDmGerar&, const Registro&)> regra(Regra r) {
    return [r = std::move(r)](TDmGerar& g, const Registro& reg) {
        RegrasDoArquivo regras(g);
        return regras.aplicar(reg, [&](validation::RegrasTMSG& v, const validation::LinhaRegra& l) { return r(g, v, l); });
    };
}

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
void buscarAto(TDmGerar& g, Registro& r, db::Dataset& atos, const std::string& arquivo) {
    const std::string port = texto(r, "PORT");
    long long chave = -1;
    if (const auto n = inteiro(port); n.has_value()) chave = *n;
    // Source keys of acts are positive integers: anything else is not in the register.
    const bool valida = chave > 0 && chave <= INT32_MAX;
    const std::string exercicio = ano(g);
    if (valida && atos.findKey({db::Value(static_cast<std::int64_t>(chave)), "TABAUTORIZADOR", "N", exercicio})) {
        r.definir("ATO", atos.field("CODIGO"));
        return;
    }
    r.definir("ATO", db::Value());
    const int e = g.Error, e2 = g.Error2;
    if (vazio(port))
        g.Log(arquivo, "Portaria de nomeação do secretário não informada; o código do ato foi gravado em branco.", r.linha,
              " MÓDULO CONTAS - CADASTRO DE AUTORIZADOR DE DESPESA (SEQ Nº " + texto(r, "SEQ") + ")");
    else
        g.Log(arquivo,
              "O ato de nomeação do secretário (Portaria Nº " + aparado(port) + ") não está no cadastro de Leis e Atos de " +
                  exercicio + "; o código do ato foi gravado em branco.",
              r.linha,
              " MÓDULO VORAL - CADASTRO DE LEIS E ATOS: use \"Atualizar Dados\" para importar a portaria do autorizador de "
              "despesa.");
    g.Error = e;
    g.Error2 = e2;
}

// The act code as a number field, or an empty field when it was not found.
Campo codigoDoAto() {
    return Campo{"", "", 0, [](TDmGerar&, const Registro& r) {
                     const db::Value& v = r["ATO"];
                     return db::Value(v.isNull() ? std::string() : TDmGerar::Ret("N", v, 7));
                 }};
}

// ---- The twelve files ----

Gerador PessoaAM() {
    Gerador g;
    g.arquivo = "PessoaAM";
    g.titulo = "PessoaAM";
    g.consulta = [](TDmGerar&) {
        return std::string(
            " SELECT A.ENVIADO, A.DTENVIO, A.EXCLUIDO_SIMAM,    REPLACE(REPLACE(REPLACE(A.DOC,'.',''),'-',''),'/','') AS "
            "\"DOC\" ,   A.TIPODOC, A.NOME, A.ENDERECO, A.IBGE, A.UF,    REPLACE(REPLACE(A.cep,'-',''),'.','') AS \"CEP\"  "
            "FROM PR_PESSOAAM A  WHERE A.TIPODOC IN (2,3)");
    };
    g.campos = {
        coluna("TIPODOC", "N", 2),
        coluna("DOC", "S", 15),
        coluna("NOME", "S", 100),
        coluna("ENDERECO", "S", 250),
        // The first eight characters of the postal code.
        Campo{"CEP", "N", 8, [](TDmGerar&, const Registro& r) { return db::Value(aparado(texto(r, "CEP")).substr(0, 8)); }},
        // The municipality without the state's two digits.
        Campo{"IBGE", "N", 5,
              [](TDmGerar&, const Registro& r) {
                  const std::string ibge = texto(r, "IBGE");
                  return db::Value(ibge.size() > 2 ? ibge.substr(2, 5) : std::string());
              }},
        coluna("UF", "S", 2),
    };
    g.regras = regra([](TDmGerar&, validation::RegrasTMSG& v, const validation::LinhaRegra& l) { return v.PessoaAM_MSG(l); });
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
    g.consulta = [](TDmGerar&) {
        return std::string(
            " SELECT DISTINCT CAST(A.CODIGO AS INTEGER) AS \"COD\", CAST(A.KOVA_LEIATO AS VARCHAR(7)) AS \"LEI\",    "
            "A.TIPO_COD AS \"TIPO\", A.ESCOPO_COD AS \"ESCOPO\",    A.ANOLEI AS \"ANO_LEI\", CAST(A.DTLEI as date) AS "
            "\"DTLEI\",    A.ANOINICIAL AS \"ANO_APLIC\"  FROM PR_LEIATO A WHERE COALESCE(A.EXCLUIDO_SIMAM,'N') = 'N' AND "
            "COALESCE(A.ENVIADO_TCE,'N') <> 'S'  ");
    };
    g.campos = {
        entidade(),
        coluna("COD", "S", 7),
        entidade(),
        coluna("TIPO", "S", 3),
        coluna("ESCOPO", "S", 4),
        Campo{"LEI", "S", 7, [](TDmGerar&, const Registro& r) { return numeroNoFim(r) ? db::Value() : r["LEI"]; }},
        Campo{"ANO_LEI", "", 0,
              [](TDmGerar&, const Registro& r) {
                  return db::Value(numeroNoFim(r) ? std::string() : TDmGerar::Ret("N", r["ANO_LEI"], 4));
              }},
        Campo{"DTLEI", "DTRACO", 10, [](TDmGerar&, const Registro& r) { return numeroNoFim(r) ? db::Value() : r["DTLEI"]; }},
        Campo{"LEI", "S", 7, [](TDmGerar&, const Registro& r) { return numeroNoFim(r) ? r["LEI"] : db::Value(); }},
        coluna("ANO_APLIC", "N", 4),
    };
    // Acts of the plan apply from the plan's first year; some scopes are the municipality's.
    g.regras = regra([](TDmGerar& gg, validation::RegrasTMSG& v, const validation::LinhaRegra& l) {
        return v.LeiAto_MSG(l, gg.TIPO_IDPESSOA, gg.MEXER, db::Date::today());
    });
    // Each act goes out once: marked as sent before its line is written, in the run's
    // transaction, so that a run that fails leaves the acts to be sent again.
    DuranteArquivo<db::Statement> marca;
    g.corpo = comRecurso<db::Statement>(marca, [](TDmGerar& gg) {
        return gg.Transacao().prepare("UPDATE PR_LEIATO Z SET Z.ENVIADO_TCE = 'S' WHERE Z.CODIGO = ?");
    });
    g.antesDaLinha = [marca](TDmGerar&, const Registro& r) { marca->execute({r["COD"]}); };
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
    g.consulta = [](TDmGerar&) {
        return std::string(" SELECT DISTINCT 2 AS \"TIPODOC\", REPLACE(REPLACE(REPLACE(A.cpf,'.',''),'-',''),'/','') AS "
                           "\"CPF\",    5 AS \"TIPOOUTRO\", REPLACE(REPLACE(REPLACE(A.CREA,'.',''),'-',''),'/','') AS "
                           "\"DOC\"  FROM cadfiscal A ");
    };
    g.campos = {coluna("TIPODOC", "S", 2), coluna("CPF", "S", 15), coluna("TIPOOUTRO", "S", 2), coluna("DOC", "S", 15)};
    return g;
}

Gerador PublicacaoOrgaoOficial() {
    Gerador g;
    g.arquivo = "PublicacaoOrgaoOficial";
    g.titulo = "PublicacaoOrgaoOficial";
    g.consulta = [](TDmGerar& gg) {
        return " SELECT A.*  FROM PR_PUBLICACAO_ORGAO_OFICIAL A  WHERE (EXTRACT(MONTH FROM A.DT_PUBL) = " + mes(gg) +
               " AND EXTRACT(YEAR FROM A.DT_PUBL) = " + ano(gg) + ")";
    };
    g.campos = {entidade(), coluna("COD_LEIATO", "N", 7), coluna("DT_PUBL", "DTRACO", 10), coluna("COD_ORGAO", "N", 7)};
    return g;
}

Gerador CadastroSecretario() {
    Gerador g;
    g.arquivo = "CadastroSecretario";
    g.titulo = "CadastroSecretario";
    g.consulta = [](TDmGerar& gg) {
        const std::string m = mes(gg);
        return " SELECT DISTINCT A.seq, A.orgao, A.PORT,    REPLACE(REPLACE(REPLACE(A.cpf,'.',''),'-',''),'/','') AS \"CPF\",  "
               "  A.dtini  FROM tabautorizador A  WHERE '01' = " +
               m + "   OR (EXTRACT(MONTH FROM A.DTINI) = " + m + " AND EXTRACT(YEAR FROM A.DTINI) = " + ano(gg) + ")";
    };
    g.campos = {
        entidade(),
        coluna("SEQ", "N", 7),
        coluna("ORGAO", "N", 2),
        Campo{"", "", 0, [](TDmGerar& gg, const Registro&) { return db::Value(gg.MEXER); }},
        coluna("CPF", "S", 15),
        coluna("DTINI", "DTRACO", 10),
        codigoDoAto(),
    };
    DuranteArquivo<db::Dataset> atos;
    g.corpo = comRecurso<db::Dataset>(atos, registroDeAtos);
    g.preparar = [atos](TDmGerar& gg, Registro& r) { buscarAto(gg, r, *atos, "CadastroSecretario"); };
    g.regras = regra(
        [](TDmGerar&, validation::RegrasTMSG& v, const validation::LinhaRegra& l) { return v.CadastroSecretario_MSG(l); });
    return g;
}

Gerador BaixaSecretario() {
    Gerador g;
    g.arquivo = "BaixaSecretario";
    g.titulo = "BaixaSecretario";
    g.consulta = [](TDmGerar& gg) {
        const std::string m = mes(gg);
        return " SELECT DISTINCT A.seq, A.PORT, A.DTFIM, 'BAIXA DE SECRETÁRIO' AS \"MOTIVO\"  FROM tabautorizador A  WHERE "
               "EXTRACT(MONTH FROM A.DTFIM) = " +
               m + "   AND EXTRACT(YEAR FROM A.DTFIM) = " + ano(gg);
    };
    g.campos = {entidade(), coluna("SEQ", "N", 7), coluna("DTFIM", "DTRACO", 10), codigoDoAto(), coluna("MOTIVO", "S", 250)};
    // The end of an appointment carries neither start date nor tax number: the secretary's
    // rule has nothing to check on these rows.
    DuranteArquivo<db::Dataset> atos;
    g.corpo = comRecurso<db::Dataset>(atos, registroDeAtos);
    g.preparar = [atos](TDmGerar& gg, Registro& r) { buscarAto(gg, r, *atos, "BaixaSecretario"); };
    return g;
}

Gerador OrgaoOficial() {
    Gerador g;
    g.arquivo = "OrgaoOficial";
    g.titulo = "OrgaoOficial";
    g.consulta = [](TDmGerar& gg) {
        const std::string exercicio = ano(gg);
        // The body's own law: the act the register imported from this body (its code is the
        // act's source key), preferring the act of this year's application.
        return " SELECT A.CODIGO,    CASE      WHEN C.codtip = 1 THEN 3      WHEN C.codtip = 2 THEN 2    END AS TIPODOC,  "
               "  REPLACE(REPLACE(REPLACE(C.insmf,'.',''),'-',''),'/','') AS \"DOC\",    A.DTINI,    CASE WHEN A.numlic IS "
               "NOT NULL THEN 'S' ELSE 'N' END AS TEMLICIT,    D.codaudesp AS IDPESSOA_LIC,    B.NUMPRO,    B.ano AS "
               "ANO_LIC,    CASE      WHEN B.LICIT LIKE '%CONVITE%' THEN 1      WHEN B.LICIT LIKE '%TOMADA%' THEN 2      "
               "WHEN B.LICIT LIKE '%CONCORR%' THEN 3      WHEN B.LICIT LIKE '%CONCURSO%' THEN 4      WHEN B.LICIT LIKE "
               "'%LEILÃO%' THEN 5      WHEN B.LICIT LIKE '%PREGÃO%' THEN 6      WHEN B.LICIT LIKE '%DISPEN%' THEN 7      "
               "WHEN B.LICIT LIKE '%INEXIGIB%' THEN 8    END AS MODALI,    A.TIPOORGAO,    CASE WHEN COALESCE(A.tipoorgao, "
               "0) <> 4 THEN (SELECT FIRST 1 L.codigo FROM pr_leiato L WHERE L.tb = 'PR_ORGAOOFICIAL' AND L.escopo_cod = "
               "17 AND L.kova_codigo = A.codigo AND COALESCE(L.excluido_simam,'N') = 'N' ORDER BY CASE WHEN L.anoinicial "
               "= '" +
               exercicio +
               "' THEN 0 ELSE 1 END, L.anoinicial DESC, L.codigo) END AS CODLEI,    A.OBS  FROM pr_orgaooficial A  LEFT "
               "JOIN cadlic B ON B.numlic = A.numlic  LEFT JOIN desfor C ON C.codif = A.codif  LEFT JOIN TABEMPRESA D ON "
               "D.empresa = B.empresa  WHERE A.dtbaixa IS NULL    AND A.IDPESSOA = " +
               idPessoa(gg) + "  ORDER BY A.CODIGO";
    };
    g.campos = {
        entidade(),
        coluna("CODIGO", "N", 7),
        coluna("TIPODOC", "S", 2),
        coluna("DOC", "S", 15),
        coluna("DTINI", "DTRACO", 10),
        coluna("TEMLICIT", "S", 1),
        coluna("IDPESSOA_LIC", "S", 7),
        coluna("NUMPRO", "S", 9),
        coluna("ANO_LIC", "S", 4),
        coluna("MODALI", "S", 2),
        coluna("TIPOORGAO", "S", 2),
        coluna("CODLEI", "S", 7),
        coluna("OBS", "S", 250),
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
    g.consulta = [](TDmGerar& gg) {
        const std::string m = mes(gg);
        return " SELECT CODIGO AS \"CODIGO\",   CASE      WHEN D.codtip = 1 THEN 3      WHEN D.CODTIP = 2 THEN 2    END AS "
               "TIPODOC,    REPLACE(REPLACE(REPLACE(D.insmf,'.',''),'-',''),'/','') AS \"CPF\",    DATAINI AS \"DTINI\",  "
               "  A.TIPORESP AS \"TIPOPESSOA\"  FROM PR_RESPONSAVELMODULO A  INNER JOIN DESFOR D ON D.CODIF = A.CODIF  "
               "WHERE A.IDPESSOA = " +
               idPessoa(gg) + "   AND EXTRACT(MONTH FROM A.DATAINI) =  " + m + "   AND EXTRACT(YEAR FROM A.DATAINI) =  " +
               ano(gg);
    };
    g.campos = {
        entidade(),
        coluna("CODIGO", "S", 7),
        coluna("TIPODOC", "S", 2),
        coluna("CPF", "S", 15),
        constante("S", 2, "0"),
        coluna("DTINI", "DTRACO", 10),
        coluna("TIPOPESSOA", "", 0),
    };
    // The officer rows carry no entity number: the advice names the entity of the run.
    g.preparar = [](TDmGerar& gg, Registro& r) { r.definir("EMPRESA", gg._CbEnt); };
    g.regras = regra(
        [](TDmGerar&, validation::RegrasTMSG& v, const validation::LinhaRegra& l) { return v.ResponsavelModulo_MSG(l); });
    return g;
}

Gerador BaixaResponsavelModulo() {
    Gerador g;
    g.arquivo = "BaixaResponsavelModulo";
    g.titulo = "BaixaResponsavelModulo";
    g.consulta = [](TDmGerar& gg) {
        const std::string m = mes(gg);
        return " SELECT CODIGO,   A.MOTIVO, A.DTBAIXA AS DTFIM  FROM PR_RESPONSAVELMODULO A  INNER JOIN DESFOR D ON "
               "D.CODIF = A.CODIF  WHERE A.IDPESSOA = " +
               idPessoa(gg) + "   AND EXTRACT(MONTH FROM A.DTBAIXA) =  " + m + "   AND EXTRACT(YEAR FROM A.DTBAIXA) =  " +
               ano(gg);
    };
    g.campos = {entidade(), coluna("CODIGO", "S", 7), coluna("DTFIM", "DTRACO", 10), coluna("MOTIVO", "S", 250)};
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
