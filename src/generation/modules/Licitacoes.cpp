// The Licitações files of the monthly remittance: the situation and the disposal of each bidding,
// its budget classification, the price map of its notice, the notice's publications, the
// participants, invitees, their situation, partners and proposals, the legal opinions, the
// links to agreements, the winners, the suppliers' certificates and the members of the
// commission. Each is described like its layout table.
//
// Which biddings a file reports: those whose notice falls in the month, and those the bidding
// adjustments assigned to the month (CADLIC.ENVIOTCE); with the re-send package only the
// assigned ones. The assignment is read from the bidding row itself, so nothing read from the
// database is ever written into the query text.
#include "db/QueryDataset.h"
#include "generation/DmGeraArquivos.h"
#include "generation/RegrasExecucao.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "shell/FragmentosSql.h"
#include "validation/VerificacoesConjunto.h"

#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

using shell::sql::modalidadeLicitacao;
using shell::sql::semPontuacao;
using shell::sql::tipoDocumento;

// ---- Pieces of the queries ----

// The biddings of the run: those whose notice is dated in the month, or those assigned to the
// month; only the assigned ones with the re-send package. `extra` repeats, for the assigned
// ones, the conditions of the file that the month's ones already have. Bracketed as a whole, so
// that the entity and the file's own conditions hold for both.
std::string selecao(const ParametrosGeracao& p, const std::string& alias, const std::string& extra = {},
                    bool mesEmLista = false) {
    // marcadas is the assignment test, with extra inside the same brackets. selecao(p, "A",
    // "B.STATUS <> 'N'") gives (A.ENVIOTCE = m AND B.STATUS <> 'N'), where m is the text that
    // MES1() returns.
    const std::string marcadas =
        "(" + alias + ".ENVIOTCE = " + p.MES1() + (extra.empty() ? std::string() : " AND " + extra) + ")";
    // With the re-send package the notice month is not tested at all.
    if (p.REENVIO()) return " AND " + marcadas + " ";
    // mesEmLista wraps MES1() in IN (...) instead of using =. Only the non-SIT agreement query
    // asks for it.
    const std::string mes = mesEmLista ? "EXTRACT(MONTH FROM " + alias + ".DATAE) IN (" + p.MES1() + ")"
                                       : "EXTRACT(MONTH FROM " + alias + ".DATAE) = " + p.MES1();
    // The assigned branch has no year test, so a bidding of any year whose ENVIOTCE matches the
    // month is taken. The piece opens with AND and must follow a WHERE.
    return " AND ((" + mes + " AND EXTRACT(YEAR FROM " + alias + ".DATAE) = " + p.MEXER + ") OR " + marcadas + ") ";
}

// The month of the notice only (the files that never take the assigned biddings).
std::string doMes(const ParametrosGeracao& p, const std::string& coluna) {
    // Unlike selecao, it ignores REENVIO, so a file built on it reports the notice month even with
    // the re-send package.
    return " AND EXTRACT(MONTH FROM " + coluna + ") = " + p.MES1() + " AND EXTRACT(YEAR FROM " + coluna + ") = " + p.MEXER +
           " ";
}

// The participant row of the bidding's last session.
std::string ultimaSessao(const std::string& participante, const std::string& licitacao) {
    // A correlated subquery runs per row. A bidding with no row in CADLIC_SESSAO gets a null MAX,
    // so the equality is never true and the bidding has no participants in any file that joins
    // through here.
    return participante + ".SESSAO = (SELECT MAX(SE.SESSAO) FROM CADLIC_SESSAO SE WHERE SE.NUMLIC = " + licitacao +
           ".NUMLIC)";
}

std::string modali(const std::string& alias) { return modalidadeLicitacao(alias + ".LICIT") + " AS MODALI"; }

// The firm's document type and number as the files write them.
std::string documento(const std::string& alias, const std::string& tipo = "TIPODOC",
                      const std::string& numero = "CNPJCREDOR") {
    // The default aliases TIPODOC and CNPJCREDOR are the field names most layouts here write.
    // QuadroSocietario passes its own pair for the firm and another for the partner.
    return tipoDocumento(alias + ".CODTIP") + " AS " + tipo + ", " + semPontuacao(alias + ".INSMF") + " AS " + numero;
}

// The quantity of a bid: 1 when it has none.
const char* const kQuantidade =
    "CASE WHEN COALESCE(L.QUAN1, 0) = 0 THEN '1' ELSE CAST(L.QUAN1 AS NUMERIC(18,3)) END AS QTD";

// The fields that open every line of a bidding.
std::vector<Campo> cabecalho() {
    // Every query feeding these fields must alias NUMPRO, ANO and MODALI. The agreement files
    // write their own list because their year is ANOLIC.
    return {entidade(), coluna("NUMPRO", S, 9), coluna("ANO", N, 4), coluna("MODALI", S, 2)};
}

// ---- Look-ups ----

// The law and act register as the commission members' search reads it.
db::Dataset atosPorCodigo(TDmGerar& g) {
    // Loads all of PR_LEIATO and indexes it on four columns. findKey on this dataset takes its
    // values in the same order: KOVA_CODIGO, TB, EXCLUIDO_SIMAM, then ANOINICIAL.
    db::Dataset ds = db::openDataset(g.Transacao(), "SELECT * FROM PR_LEIATO");
    ds.setIndexFields("KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
    return ds;
}

// ... and as the disposal's search reads it.
db::Dataset atosPorEscopo(TDmGerar& g) {
    // The same table, indexed for the disposal act. findKey here takes TB, ESCOPO_COD,
    // EXCLUIDO_SIMAM and ANOINICIAL, in that order.
    db::Dataset ds = db::openDataset(g.Transacao(), "SELECT * FROM PR_LEIATO");
    ds.setIndexFields("TB;ESCOPO_COD;EXCLUIDO_SIMAM;ANOINICIAL");
    return ds;
}

// An agreement linked without the court's sequence number would go out as zeros, which the
// court cannot match with the agreement.
bool semSequenciaConvenio(ContextoArquivo& c, const Registro& r) {
    // SEQ_CONV comes from CADCONV.SEQ_ORDCRO. A blank, non-numeric, zero or negative value is
    // reported and true is returned, while a positive integer returns false.
    const auto seq = inteiro(texto(r, "SEQ_CONV"));
    if (seq && *seq > 0) return false;
    // Unlike the contract files' copy, the message names only the agreement, because convenios
    // selects no contract.
    c.erro("Convênio sem o código sequencial do SIM-AM: a vinculação não pode ser enviada.", r.linha,
           "MÓDULO CONTAS - CADASTRO DE CONVÊNIOS: informe o código sequencial do convênio no SIM-AM (CONVÊNIO Nº " +
               aparar(texto(r, "CONVENIO")) + ").");
    return true;
}

// ---- 1. SituacaoLicitacao ----

Gerador SituacaoLicitacao() {
    Gerador g;
    g.arquivo = "SituacaoLicitacao";
    g.titulo = "Situação Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        // The opening package reports the earlier years' biddings still open that were marked
        // for it and never sent.
        const std::string filtro = p._CkAbertura() ? " AND A.ENVIOTCE = '00' AND A.COMP IN ('0','1','2','3') AND "
                                                     "EXTRACT(YEAR FROM A.DATAE) < " + p.MEXER + " "
                                                   : selecao(p, "A");
        // SITUACAO maps COMP as follows: '0', '1' and '2' give 1, '4' gives 2, '7' gives 3, '5'
        // gives 4, '6' gives 5, '3' gives 6, and any other value, null included, gives 1.
        // DOC_PARECER is the document of the first opinion by session and code, or null when the
        // bidding has none; TIPODOC_PARECER is '2' either way.
        return " SELECT A.PROCLIC, A.NUMPRO, A.ANO, A.DATAE AS DTEDITAL, A.LICIT, A.DTREAL, " + modali("A") +
               ", '2' AS TIPODOC_PARECER,    (SELECT FIRST 1 " + semPontuacao("P.PARECERRESPDOC") +
               " FROM PARECERLIC P WHERE P.NUMLIC = A.NUMLIC ORDER BY P.NUMLIC, P.SESSAO, P.CODPARECER) AS DOC_PARECER,  "
               "  SUBSTRING(A.MOTIVO FROM 1 FOR 250) AS MOTIVO,    CASE A.COMP WHEN '0' THEN '1' WHEN '1' THEN '1' WHEN "
               "'2' THEN '1' WHEN '4' THEN '2' WHEN '7' THEN '3' WHEN '5' THEN '4' WHEN '6' THEN '5' WHEN '3' THEN '6' ELSE "
               "'1' END AS SITUACAO  FROM CADLIC A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA  WHERE B.CODAUDESP = " +
               p.IDPESSOA + filtro;
    };
    g.campos = juntar({cabecalho(),
                       {coluna("SITUACAO", N, 1), coluna("TIPODOC_PARECER", S, 2), coluna("DOC_PARECER", S, 15),
                        coluna("DTREAL", DTRACO, 10), coluna("MOTIVO", S, 250)}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.SituacaoLicitacao_MSG(l); };
    return g;
}

// ---- 2. DescarteLicitacao ----

Gerador DescarteLicitacao() {
    Gerador g;
    g.arquivo = "DescarteLicitacao";
    g.titulo = "Descarte Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        // Takes only disposed biddings (COMP '-1') whose notice is in the month. Because it uses
        // doMes, assigned biddings are never taken, with or without the re-send package.
        return " SELECT A.PROCLIC, A.LICIT, A.NUMPRO, A.ANO, SUBSTRING(A.MOTIVO FROM 1 FOR 250) AS MOTIVO, " + modali("A") +
               "  FROM CADLIC A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA  WHERE B.CODAUDESP = " + p.IDPESSOA +
               "   AND A.COMP = '-1' " + doMes(p, "A.DATAE");
    };
    // ATO is filled by preparar, not by the query.
    g.campos = juntar({cabecalho(), {coluna("ATO", S, 7), coluna("MOTIVO", S, 250)}});
    // The act of disposal is the exercise's one of scope 57 among the miscellaneous laws; a
    // bidding disposed of without it goes out with the field empty and a note.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        db::Dataset& atos = c.dados("PR_LEIATO por TB;ESCOPO_COD;EXCLUIDO_SIMAM;ANOINICIAL", atosPorEscopo);
        // The key follows atosPorEscopo's index: TB 'CAD_LEISDIVERSAS', ESCOPO_COD 57,
        // EXCLUIDO_SIMAM 'N', and the exercise year as ANOINICIAL.
        if (atos.findKey({"CAD_LEISDIVERSAS", 57, "N", c.p.MEXER})) {
            r.definir("ATO", atos.field("CODIGO"));
            return;
        }
        // The note names the year searched and the bidding by PROCLIC and LICIT.
        r.definir("ATO", db::Value());
        c.nota("O ato de descarte de licitações (Leis Diversas, escopo 57) de " + c.p.MEXER +
                   " não está no cadastro de Leis e Atos; o código do ato foi gravado em branco.",
               r.linha,
               "MÓDULO VORAL - CADASTRO DE LEIS E ATOS \r(LICITAÇÃO Nº " + aparar(texto(r, "PROCLIC")) + " MODALIDADE " +
                   aparar(texto(r, "LICIT")) + ")");
    };
    return g;
}

// ---- 3. LicitacaoXFuncionalProgramatica ----

Gerador LicitacaoXFuncionalProgramatica() {
    Gerador g;
    g.arquivo = "LicitacaoXFuncionalProgramatica";
    g.titulo = "Licitação X Funcional Programática";
    g.consulta = [](const ParametrosGeracao& p) {
        // Price-registration biddings are left out unless EXECUCAO_OBRA is one of 1 to 7. The
        // joins are LEFT, but the test on B.CODAUDESP drops any item whose bidding or entity is
        // missing, since a null never equals IDPESSOA. ORDER BY 3, 1, 2 sorts by year, MODALI,
        // then NUMPRO, and DESDOBRO and DETALHE are always '00'.
        return " SELECT DISTINCT " + modali("L") +
               ", L.NUMPRO, L.ANO, I.FICHA, L.PROCLIC, L.LICIT,    C.UNIDADE, C.ORGAO, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, "
               "C.PROJATIV,    C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, '00' AS DESDOBRO, '00' AS DETALHE  FROM "
               "CADPROLIC I  LEFT JOIN CADLIC L ON L.NUMLIC = I.NUMLIC  LEFT JOIN DESDIS C ON C.FICHA = I.FICHA  LEFT JOIN "
               "TABEMPRESA B ON B.EMPRESA = L.EMPRESA  WHERE B.CODAUDESP = " +
               p.IDPESSOA +
               "   AND (COALESCE(L.REGISTROPRECO, 'N') <> 'S' OR TRIM(L.EXECUCAO_OBRA) IN (1,2,3,4,5,6,7)) " +
               selecao(p, "L") + " ORDER BY 3, 1, 2";
    };
    // exercicio() fills two positions: after PROJATIV and at the end.
    g.campos = juntar({cabecalho(),
                       {coluna("ORGAO", N, 2), coluna("UNIDADE", N, 3), coluna("FUNCAO", S, 2), coluna("SUBFUNCAO", S, 3),
                        coluna("PROGRAMA", S, 4), coluna("PROJATIV", S, 4), exercicio(), coluna("CATEGORIA", S, 1),
                        coluna("GRUPO", S, 1), coluna("MODALIDADE", S, 2), coluna("ELEMENTO", S, 2),
                        coluna("DESDOBRO", S, 2), coluna("DETALHE", S, 2), exercicio()}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.LicitacaoXFuncionalProgramatica_MSG(l); };
    return g;
}

// ---- 4. MapaEditalLicitacao ----

// An amount of the item's classified bids of active participants of the last session: the
// winner's (rank 1) or the highest ranked one's; 0 when there is none.
std::string precoDoItem(const std::string& valor, const std::string& condicao, const std::string& ordem,
                        const std::string& nome) {
    // Reads columns of the outer query's A and Z, so it fits only MapaEditalLicitacao. A bid
    // counts when its status is 'C' or null and its participant's status is 'A' or null in the
    // last session. FIRST 1 keeps one row; without ordem, which of several matching rows it keeps
    // is unspecified. When nothing matches, COALESCE gives 0.
    return "COALESCE((SELECT FIRST 1 CAST(CA." + valor +
           " AS NUMERIC(18,2)) FROM CADPRO CA INNER JOIN PROLICS PR ON PR.NUMLIC = CA.NUMLIC AND PR.CODIF = CA.CODIF AND " +
           ultimaSessao("PR", "CA") +
           " WHERE CA.NUMLIC = A.NUMLIC AND CA.ITEMORCPED = Z.ITEM AND COALESCE(CA.STATUS, 'C') = 'C' AND "
           "COALESCE(PR.STATUS, 'A') = 'A' AND " +
           condicao + ordem + "), 0) AS " + nome;
}

Gerador MapaEditalLicitacao() {
    Gerador g;
    g.arquivo = "MapaEditalLicitacao";
    g.titulo = "Mapa Edital Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        // Bids ranked 1, 2 and 3 at 10.00, 12.00 and 15.00 give VALUNI_MENOR 10.00 and
        // VALUNI_MAIOR 15.00. If the rank 3 bid were 0, it would be skipped and MAIOR would be
        // 12.00. QTD is the quantity of the rank 1 bid, or 0 when no bid is ranked 1. LOTELIC
        // defaults to 1, and CATEG_DESP and OBJ_DESP are fixed texts.
        return " SELECT DISTINCT A.PROCLIC, A.NUMPRO, A.ANO, U.TCEMT_COD AS MEDIDA, A.NUMLIC, " + modali("A") +
               ",    Z.ITEM AS ITEMLIC, COALESCE(Z.LOTELIC, 1) AS LOTELIC, A.LICIT, A.PRAZOEX, '999' AS CATEG_DESP,   "
               " '999999999' AS OBJ_DESP, SUBSTRING(X.DISC1 FROM 1 FOR 250) AS DESCRICAO,    SUBSTRING(A.DISCR9 FROM 1 FOR "
               "75) AS PAGAMENTO,    " +
               precoDoItem("QUAN1", "CA.SUBEM = 1", "", "QTD") + ",    " +
               precoDoItem("VAUN1", "CA.SUBEM = 1", "", "VALUNI_MENOR") + ",    " +
               precoDoItem("VATO1", "CA.SUBEM = 1", "", "VALTOT_MENOR") + ",    " +
               precoDoItem("VAUN1", "CA.SUBEM > 0 AND CA.VAUN1 <> 0", " ORDER BY CA.SUBEM DESC", "VALUNI_MAIOR") + ",    " +
               precoDoItem("VATO1", "CA.SUBEM > 0 AND CA.VATO1 <> 0", " ORDER BY CA.SUBEM DESC", "VALTOT_MAIOR") +
               "  FROM CADLIC A  INNER JOIN CADPROLIC Z ON Z.NUMLIC = A.NUMLIC  INNER JOIN CADEST X ON X.CADPRO = Z.CADPRO  "
               "LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = X.UNID1  INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA  WHERE "
               "T.CODAUDESP = " +
               p.IDPESSOA + selecao(p, "A");
    };
    // The list ends with constante writing "2", which no column feeds.
    g.campos = juntar({cabecalho(),
                       {coluna("LOTELIC", N, 9), coluna("ITEMLIC", N, 9), coluna("QTD", Q, 14), coluna("MEDIDA", S, 3),
                        coluna("VALUNI_MENOR", V, 16), coluna("VALTOT_MENOR", V, 16), coluna("VALUNI_MAIOR", V, 16),
                        coluna("VALTOT_MAIOR", V, 16), coluna("CATEG_DESP", S, 3),
                        Campo{"OBJ_DESP", S, 9, {}, 1, 5}, coluna("DESCRICAO", S, 250), coluna("PAGAMENTO", S, 75),
                        coluna("PRAZOEX", N, 3), constante(Livre, 0, "2")}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.MapaEditalLicitacao_MSG(l); };
    return g;
}

// ---- 5 and 6. Publications of the notice ----

// The firm's document only when the publisher is not a registered official body.
Campo senaoOrgao(std::string nome, int tamanho) {
    // nome and tamanho are captured by value, so the field stays valid after senaoOrgao returns. A
    // non-empty CODOPER means the publisher matched a body in PR_ORGAOOFICIAL, and it blanks the
    // value. Otherwise the value goes through shell::Ret with the given size.
    return Campo{"", Livre, 0, [nome, tamanho](const ParametrosGeracao&, const Registro& r) {
                     if (!vazio(texto(r, "CODOPER"))) return db::Value(std::string());
                     return db::Value(shell::Ret(S, r[nome], tamanho));
                 }};
}

Gerador PublicacaoEditalLicitacao() {
    Gerador g;
    g.arquivo = "PublicacaoEditalLicitacao";
    g.titulo = "Publicação Edital Licitação";
    // A publisher with no current body of this entity still gets TIPO_ORGAOOFICIAL 'S', because a
    // null TIPOORGAO fails the '4' test; only TIPOORGAO '4' gives 'N'. naoMural appears both in
    // the WHERE and as extra for the assigned branch.
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string naoMural = "SUBSTRING(UPPER(B.TIPOPUBL) FROM 1 FOR 6) <> 'QUADRO'";
        // The publisher is an official body of this entity (each entity numbers its own).
        return " SELECT DISTINCT A.PROCLIC, A.NUMPRO, A.ANO,    CASE WHEN E.TIPOORGAO = '4' THEN 'N' ELSE 'S' END AS "
               "TIPO_ORGAOOFICIAL,    B.DTPUB, A.LICIT, E.CODIGO AS CODOPER, " +
               modali("A") + ",    " + documento("C") +
               "  FROM PUBLICLIC B  INNER JOIN CADLIC A ON A.NUMLIC = B.NUMLIC  INNER JOIN TABEMPRESA D ON D.EMPRESA = "
               "A.EMPRESA  LEFT JOIN DESFOR C ON C.CODIF = B.CODIF  LEFT JOIN PR_ORGAOOFICIAL E ON E.CODIF = C.CODIF AND "
               "E.DTBAIXA IS NULL AND E.IDPESSOA = " +
               p.IDPESSOA + "  WHERE " + naoMural + "   AND D.CODAUDESP = " + p.IDPESSOA + selecao(p, "A", naoMural);
    };
    // TIPODOC and CNPJCREDOR go through senaoOrgao instead of coluna, so a publication by a
    // registered body writes them empty.
    g.campos = juntar({cabecalho(),
                       {coluna("TIPO_ORGAOOFICIAL", S, 2), coluna("CODOPER", S, 7), senaoOrgao("TIPODOC", 2),
                        senaoOrgao("CNPJCREDOR", 15), coluna("DTPUB", DTRACO, 10)}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.PublicacaoEditalLicitacao_MSG(l); };
    return g;
}

Gerador PublicacaoEditalLicitacaoMural() {
    Gerador g;
    g.arquivo = "PublicacaoEditalLicitacaoMural";
    g.titulo = "Publicação Edital Licitação Mural";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string mural = "SUBSTRING(UPPER(B.TIPOPUBL) FROM 1 FOR 6) = 'QUADRO'";
        // Takes only publications whose upper-cased TIPOPUBL begins with QUADRO. A null TIPOPUBL
        // satisfies neither this test nor the one in PublicacaoEditalLicitacao, so such a
        // publication is in neither file. DESCR holds the first 250 characters of NOMPUBL.
        return " SELECT DISTINCT A.PROCLIC, A.NUMPRO, A.ANO, " + modali("A") +
               ", B.DTPUB, SUBSTRING(B.NOMPUBL FROM 1 FOR 250) AS DESCR, A.LICIT  FROM PUBLICLIC B  INNER JOIN CADLIC A ON "
               "A.NUMLIC = B.NUMLIC  INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA  WHERE " +
               mural + "   AND D.CODAUDESP = " + p.IDPESSOA + selecao(p, "A", mural);
    };
    g.campos = juntar({cabecalho(), {coluna("DTPUB", DTRACO, 10), coluna("DESCR", S, 250)}});
    g.regra = [](RegrasTMSG& t, const LinhaRegra& l) { return t.PublicacaoEditalLicitacaoMural_MSG(l); };
    return g;
}

// ---- 7, 8 and 9. Participants ----

std::string participantes(const ParametrosGeracao& p, const std::string& colunas, const std::string& condicao,
                          const std::string& extra) {
    // colunas must supply MODALI. condicao is pasted before selecao, so it limits both the month's
    // biddings and the assigned ones, while extra goes only into the assigned branch.
    return " SELECT DISTINCT A.NUMPRO, A.ANO, " + colunas + ", " + documento("C") +
           "  FROM CADLIC A  INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA  INNER JOIN PROLICS E ON E.NUMLIC = A.NUMLIC "
           "AND " +
           ultimaSessao("E", "A") + "  INNER JOIN DESFOR C ON C.CODIF = E.CODIF  WHERE D.CODAUDESP = " + p.IDPESSOA +
           "   AND E.STATUS <> 'N' " + condicao + selecao(p, "A", extra);
}

Gerador ParticipanteLicitacao() {
    Gerador g;
    g.arquivo = "ParticipanteLicitacao";
    g.titulo = "Participante Licitação";
    g.consulta = [](const ParametrosGeracao& p) { return participantes(p, modali("A"), "", "E.STATUS <> 'N'"); };
    g.campos = juntar({cabecalho(), {coluna("TIPODOC", S, 2), coluna("CNPJCREDOR", S, 15)}});
    return g;
}

Gerador ConvidadoLicitacao() {
    Gerador g;
    g.arquivo = "ConvidadoLicitacao";
    g.titulo = "Convidado Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        // MODALI is the fixed 1 rather than modali(), and only biddings whose LICIT contains
        // CONVITE are taken.
        return participantes(p, "1 AS MODALI, A.DTREAL", "   AND A.LICIT LIKE '%CONVITE%' ", "A.LICIT LIKE '%CONVITE%'");
    };
    g.campos = juntar({cabecalho(), {coluna("TIPODOC", S, 2), coluna("CNPJCREDOR", S, 15), coluna("DTREAL", DTRACO, 10)}});
    return g;
}

Gerador SituacaoParticipanteLicitacao() {
    Gerador g;
    g.arquivo = "SituacaoParticipanteLicitacao";
    g.titulo = "Situação Participante Licitação";
    // Two branches are joined by UNION ALL, without DISTINCT, and base excludes status 'N' from
    // both. In other modalities, STATUS 'I' gives TIPO 4 and anything else gives 3. Pregões get
    // MODALI 6: HABILITADO 'N' gives 4, no 'C' proposal from that firm in that session gives 2,
    // and otherwise 3.
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string base = "  FROM CADLIC A  INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA  INNER JOIN PROLICS F ON "
                                 "F.NUMLIC = A.NUMLIC AND " +
                                 ultimaSessao("F", "A") +
                                 "  INNER JOIN DESFOR C ON C.CODIF = F.CODIF  WHERE D.CODAUDESP = " + p.IDPESSOA +
                                 "   AND F.STATUS <> 'N' ";
        // Reverse auctions judge the participant by its qualification and by its classified
        // proposals in the last session; they follow the notice's month only.
        return " SELECT A.NUMPRO, A.ANO, " + modali("A") + ", " + documento("C") +
               ",    CASE WHEN F.STATUS = 'I' THEN 4 WHEN F.STATUS = 'N' THEN 2 ELSE 3 END AS TIPO, A.DTREAL" + base +
               "   AND A.LICIT NOT LIKE '%PREGÃO%' " + selecao(p, "A", "F.STATUS <> 'N'") +
               " UNION ALL  SELECT A.NUMPRO, A.ANO, 6 AS MODALI, " + documento("C") +
               ",    CASE WHEN F.HABILITADO = 'N' THEN 4 WHEN NOT EXISTS (SELECT 1 FROM CADPRO_PROPOSTA PP WHERE PP.NUMLIC = "
               "A.NUMLIC AND PP.SESSAO = F.SESSAO AND PP.CODIF = F.CODIF AND PP.STATUS = 'C') THEN 2 ELSE 3 END AS TIPO, "
               "A.DTREAL" +
               base + "   AND A.LICIT LIKE '%PREGÃO%' " + doMes(p, "A.DATAE");
    };
    g.campos = juntar({cabecalho(),
                       {coluna("TIPODOC", S, 2), coluna("CNPJCREDOR", S, 15), comoLido("TIPO"), coluna("DTREAL", DTRACO, 10)}});
    return g;
}

// ---- 10. ParecerLicitacao ----

Gerador ParecerLicitacao() {
    Gerador g;
    g.arquivo = "ParecerLicitacao";
    g.titulo = "Parecer Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT DISTINCT A.NUMPRO, A.ANO, " + modali("A") + ", C.CODPARECER AS SEQ, '2' AS TIPODOC, " +
               semPontuacao("C.PARECERRESPDOC") +
               " AS CPF,    CASE WHEN A.COMP IN ('4','5','6','7') THEN '99' WHEN C.PARECER = 'T' THEN '1' WHEN C.PARECER = "
               "'E' THEN '2' WHEN C.PARECER = 'J' THEN '3' WHEN C.PARECER = 'D' THEN '4' WHEN C.PARECER = 'I' THEN '5' "
               "WHEN C.PARECER = 'O' THEN '99' WHEN C.PARECER = 'C' THEN '0' ELSE '99' END AS TIPOPARECER, C.PARECERDT  "
               "FROM CADLIC A  INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA  INNER JOIN CADLIC_SESSAO B ON B.NUMLIC = "
               "A.NUMLIC  INNER JOIN PARECERLIC C ON C.NUMLIC = B.NUMLIC AND C.SESSAO = B.SESSAO  WHERE D.CODAUDESP = " +
               p.IDPESSOA + selecao(p, "A");
    };
    g.campos = juntar({cabecalho(),
                       {coluna("SEQ", N, 4), coluna("TIPODOC", S, 2), coluna("CPF", S, 15), coluna("TIPOPARECER", S, 2),
                        coluna("PARECERDT", DTRACO, 10)}});
    return g;
}

// ---- 11. QuadroSocietario ----

Gerador QuadroSocietario() {
    Gerador g;
    g.arquivo = "QuadroSocietario";
    g.titulo = "Quadro Societário";
    g.consulta = [](const ParametrosGeracao& p) {
        // The partner is joined with LEFT, yet C.INSMF <> D.INSMF in the WHERE drops a row whose
        // partner is missing and any firm listed as its own partner. ORDER BY 3, 13 sorts by year,
        // then by NOME_SOCIO, the thirteenth column, so a column added before it shifts that
        // position. NOME_SOCIO serves only the ordering and is not written.
        return " SELECT DISTINCT A.PROCLIC, A.NUMPRO, A.ANO, " + modalidadeLicitacao("UPPER(A.LICIT)") + " AS MODALI,    " +
               documento("C", "TIPODOC_EMPRESA", "DOC_EMPRESA") + ",    " + documento("D", "TIPODOC_SOCIO", "DOC_SOCIO") +
               ",    S.CARGOSOCIO, S.TIPOREGISTRO, S.DT_JUNTACOMER, S.NUMREGISTRO, D.NOME AS NOME_SOCIO  FROM CADLIC A  "
               "INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA  INNER JOIN PROLICS B ON B.NUMLIC = A.NUMLIC AND " +
               ultimaSessao("B", "A") +
               "  INNER JOIN DESFOR C ON C.CODIF = B.CODIF  INNER JOIN DESFOR_SOCIOS S ON S.CODIF = C.CODIF  LEFT JOIN "
               "DESFOR D ON D.CODIF = S.CODIF_SOCIO  WHERE C.INSMF <> D.INSMF   AND B.STATUS <> 'N'   AND E.CODAUDESP = " +
               p.IDPESSOA + selecao(p, "A", "B.STATUS <> 'N'") + "   ORDER BY 3, 13 ";
    };
    g.campos = juntar({cabecalho(),
                       {coluna("TIPODOC_EMPRESA", S, 2), coluna("DOC_EMPRESA", S, 15), coluna("TIPODOC_SOCIO", S, 2),
                        coluna("DOC_SOCIO", S, 15), coluna("CARGOSOCIO", N, 2), coluna("TIPOREGISTRO", N, 1),
                        coluna("DT_JUNTACOMER", DTRACO, 10), coluna("NUMREGISTRO", N, 15)}});
    return g;
}

// ---- 12. PropostaLicitacao ----

Gerador PropostaLicitacao() {
    Gerador g;
    g.arquivo = "PropostaLicitacao";
    g.titulo = "Proposta Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        // Takes only participants with STATUS 'A' in the last session, which is stricter than the
        // <> 'N' of the other participant files. There is one line per bid row, with no DISTINCT.
        // QTD is '1' when QUAN1 is null or 0, and otherwise QUAN1 with three decimals.
        return " SELECT A.NUMPRO, A.ANO, " + modali("A") +
               ", A.DTENV AS DTVALIDADE, A.DTREAL AS DTENTREGA,    Z.ITEM AS ITEMLIC, COALESCE(Z.LOTELIC, 1) AS LOTELIC, " +
               documento("C") + ",    " + kQuantidade +
               ", L.VAUN1 AS VALOR_UNIT  FROM CADLIC A  INNER JOIN PROLICS B ON B.NUMLIC = A.NUMLIC AND " +
               ultimaSessao("B", "A") +
               "  INNER JOIN DESFOR C ON C.CODIF = B.CODIF  INNER JOIN CADPRO L ON L.NUMLIC = A.NUMLIC AND L.CODIF = "
               "B.CODIF  INNER JOIN CADPROLIC Z ON Z.NUMLIC = L.NUMLIC AND Z.ITEM = L.ITEMORCPED  INNER JOIN TABEMPRESA T ON "
               "T.EMPRESA = A.EMPRESA  WHERE B.STATUS = 'A'   AND T.CODAUDESP = " +
               p.IDPESSOA + selecao(p, "A", "B.STATUS = 'A'");
    };
    g.campos = juntar({cabecalho(),
                       {coluna("LOTELIC", N, 9), coluna("ITEMLIC", N, 9), coluna("TIPODOC", S, 2),
                        coluna("CNPJCREDOR", S, 15), comoLido("QTD"), coluna("VALOR_UNIT", V, 16),
                        coluna("DTVALIDADE", DTRACO, 10), coluna("DTENTREGA", DTRACO, 10)}});
    return g;
}

// ---- 13 and 19. Biddings financed by agreements ----

std::string convenios(const ParametrosGeracao& p, bool sit) {
    // The link runs from the item to its allocation (FICHA), then to a resource whose VINCULADO is
    // 'S', then to the agreement with the same group, code and entity. The entity filter uses the
    // allocation's entity C, not the bidding's. The COALESCE conditions are complementary, so each
    // link falls in one file; the SIT file follows the notice month only.
    const std::string codigo = sit ? "COALESCE(F.PR_CODSIT, '') <> ''" : "COALESCE(F.PR_CODSIT, '') = ''";
    return " SELECT DISTINCT B.PROCLIC, B.LICIT, B.NUMPRO, B.ANO AS ANOLIC, " + modali("B") + ", F.CONVENIO, " +
           (sit ? "F.PR_CODSIT AS SEQ" : "F.SEQ_ORDCRO AS SEQ_CONV") +
           "  FROM CADPROLIC A  INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC  INNER JOIN DESDIS C ON C.FICHA = A.FICHA  "
           "INNER JOIN VINCODIGO D ON D.VINGRUPO = C.VINGRUPO AND D.VINCODIGO = C.VINCODIGO  INNER JOIN TABEMPRESA E ON "
           "E.EMPRESA = C.EMPRESA  INNER JOIN CADCONV F ON F.VINGRUPO = C.VINGRUPO AND F.VINCODIGO = C.VINCODIGO AND "
           "F.EMPRESA = C.EMPRESA  WHERE D.VINCULADO = 'S'   AND E.CODAUDESP = " +
           p.IDPESSOA + "   AND " + codigo +
           (sit ? doMes(p, "B.DATAE") : selecao(p, "B", "D.VINCULADO = 'S' AND " + codigo, true));
}

Gerador LicitacaoXConvenio() {
    Gerador g;
    g.arquivo = "LicitacaoXConvenio";
    g.titulo = "Licitação X Convênio";
    g.consulta = [](const ParametrosGeracao& p) { return convenios(p, false); };
    // It has its own field list because the year here is ANOLIC. PROCLIC and LICIT are selected
    // but not written.
    g.campos = {entidade(), coluna("NUMPRO", S, 9), coluna("ANOLIC", N, 4), coluna("MODALI", S, 2), coluna("SEQ_CONV", N, 9)};
    g.regras = semSequenciaConvenio;
    return g;
}

Gerador LicitacaoXConvenioSIT() {
    Gerador g;
    g.arquivo = "LicitacaoXConvenioSIT";
    g.titulo = "Licitação X Convênio SIT";
    g.consulta = [](const ParametrosGeracao& p) { return convenios(p, true); };
    // It sets no rules, so PR_CODSIT goes out as SEQ without being checked.
    g.campos = {entidade(), coluna("NUMPRO", S, 9), coluna("ANOLIC", N, 4), coluna("MODALI", S, 2), coluna("SEQ", S, 9)};
    return g;
}

// ---- 14 and 16. Files the system never fills ----

Gerador arquivoVazio(const char* arquivo, const char* titulo) {
    // Both files define their own arquivoVazio. Inside an unnamed namespace each copy has internal
    // linkage, so the two do not clash.
    Gerador g;
    g.arquivo = arquivo;
    g.titulo = titulo;
    g.vazio = true;
    return g;
}

// ---- 15. VencedorLicitacao ----

std::string consultaVencedores(const ParametrosGeracao& p) {
    // Takes every bid ranked 1 or higher, not only rank 1, and writes the rank as CLASSIF. ORDER
    // BY 2, 3, 4 sorts by NUMPRO, ANO, then MODALI. The same text serves as the file's consulta
    // and as the query that corpo loops over.
    return " SELECT A.NUMLIC, A.NUMPRO, A.ANO, " + modali("A") +
           ", A.PROCLIC, A.LICIT,    COALESCE(D.LOTELIC, '1') AS LOTELIC, D.ITEM AS ITEMLIC, " + documento("C") + ",    " +
           kQuantidade +
           ", L.VAUN1 AS VALOR_UNIT, L.SUBEM AS CLASSIF, A.DTHOM AS DTHOMOLOGADO  FROM CADLIC A  INNER JOIN PROLICS B ON "
           "B.NUMLIC = A.NUMLIC AND " +
           ultimaSessao("B", "A") +
           "  INNER JOIN DESFOR C ON C.CODIF = B.CODIF  INNER JOIN CADPRO L ON L.NUMLIC = A.NUMLIC AND L.CODIF = B.CODIF  "
           "INNER JOIN CADEST P ON P.CADPRO = L.CADPRO  INNER JOIN CADPROLIC D ON D.NUMLIC = A.NUMLIC AND D.ITEM = "
           "L.ITEMORCPED  INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA  WHERE E.CODAUDESP = " +
           p.IDPESSOA + " AND (L.SUBEM >= 1) " + selecao(p, "A", "(L.SUBEM >= 1)") + " ORDER BY 2,3,4";
}

std::string licitacaoDoRegistro(const Registro& r) {
    // Formats the bidding for messages, with a carriage return between the number and the
    // modality.
    return "(LICITAÇÃO Nº " + aparar(texto(r, "PROCLIC")) + "\r MODALIDADE " + aparar(texto(r, "LICIT")) + ")";
}

Gerador VencedorLicitacao() {
    Gerador g;
    g.arquivo = "VencedorLicitacao";
    g.titulo = "Vencedor Licitação";
    g.consulta = consultaVencedores;
    g.campos = juntar({cabecalho(),
                       {coluna("LOTELIC", N, 9), coluna("ITEMLIC", N, 9), coluna("TIPODOC", S, 2),
                        coluna("CNPJCREDOR", S, 15), comoLido("QTD"), coluna("VALOR_UNIT", V, 16), coluna("CLASSIF", S, 3),
                        coluna("DTHOMOLOGADO", DTRACO, 10)}});
    // The lot goes out as a number: a lot with letters (of a bidding the month's check did not
    // see, one assigned to the month) fails the file instead of going out garbled.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        // inteiro yields nothing for a lot it cannot read as a number. LOTELIC 2 passes, while 2A
        // is reported and returns true. A null lot has already come out as '1' from the query.
        if (inteiro(texto(r, "LOTELIC"))) return false;
        c.erro("CAMPO \"NÚMERO DO LOTE\" NÃO PODE SER DIFERENTE DE NÚMERO", r.linha,
               "MÓDULO COMPRAS - CADASTRO DE LICITAÇÕES \r" + licitacaoDoRegistro(r));
        return true;
    };
    // The month's lots are checked first; when one is not a number nothing is written and the
    // file fails, so the remittance is not taken for complete without its winners.
    g.corpo = [](ContextoArquivo& c) {
        // Conjunto runs VencedorLicitacao_INCON with the entity, the month and the exercise year.
        // A true result is taken to mean a non-numeric lot among the month's winners.
        const bool achou = c.motor().Regras().Conjunto([&](validation::VerificacoesConjunto& v) {
            return v.VencedorLicitacao_INCON(c.p.IDPESSOA, c.p.MES1(), c.p.MEXER);
        });
        if (achou) {
            c.erroDoArquivo("Nenhum vencedor foi gravado: há lote que não é número entre os vencedores do mês.",
                            "Corrija o número do lote no cadastro da licitação e gere o arquivo novamente.");
            return;
        }
        // The loop runs only when the check found nothing, and it runs over the same query that
        // consulta returns.
        c.laco(consultaVencedores(c.p));
    };
    return g;
}

// ---- 17. Certidao ----

Gerador Certidao() {
    Gerador g;
    g.arquivo = "Certidao";
    g.titulo = "Certidão";
    // gerarSe returns false under the re-send package, so the file is skipped then.
    g.gerarSe = [](const ParametrosGeracao& p) { return !p.REENVIO(); };
    // Certificates are picked by the month of DATAEMICRC through doMes, and only those with a
    // TIPOCERT_TCE; TIPODOC is always '3'. The participation or contract that qualifies the firm
    // may be of any date.
    g.consulta = [](const ParametrosGeracao& p) {
        // The certificates of the entity's suppliers: firms taking part in its biddings or
        // holding its contracts.
        return " SELECT A.TIPOCERT_TCE, '3' AS TIPODOC, " + semPontuacao("B.INSMF") +
               " AS CNPJCREDOR, A.DOCNUMCRC, A.DATAEMICRC, A.DATAFIM  FROM DESFORCRC A  INNER JOIN DESFOR B ON B.CODIF = "
               "A.CODIF  WHERE A.TIPOCERT_TCE IS NOT NULL " +
               doMes(p, "A.DATAEMICRC") +
               "   AND (EXISTS (SELECT 1 FROM PROLIC PL INNER JOIN CADLIC LC ON LC.NUMLIC = PL.NUMLIC INNER JOIN TABEMPRESA "
               "TL ON TL.EMPRESA = LC.EMPRESA WHERE PL.CODIF = A.CODIF AND TL.CODAUDESP = " +
               p.IDPESSOA +
               ")     OR EXISTS (SELECT 1 FROM CONTRATOS CT INNER JOIN TABEMPRESA TC ON TC.EMPRESA = CT.EMPRESA WHERE "
               "CT.CODIF = A.CODIF AND TC.CODAUDESP = " +
               p.IDPESSOA + "))";
    };
    g.campos = {entidade(),
                coluna("TIPOCERT_TCE", S, 2),
                coluna("TIPODOC", S, 2),
                coluna("CNPJCREDOR", S, 15),
                coluna("DOCNUMCRC", S, 30),
                coluna("DATAEMICRC", DTRACO, 10),
                coluna("DATAFIM", DTRACO, 10)};
    return g;
}

// ---- 18. ComponenteComissaoLicitacao ----

Gerador ComponenteComissaoLicitacao() {
    Gerador g;
    g.arquivo = "ComponenteComissaoLicitacao";
    g.titulo = "Componente Comissão Licitação";
    g.consulta = [](const ParametrosGeracao& p) {
        // CARGO is written only when CARGOTP holds OUTRA. ATRIBUICAO takes the first matching word
        // in the order tested: 'SECRETARIO E MEMBRO' gives 2, because MEMBR is tested before
        // SECRE, and no matching word gives 6. CARGONAT has no ELSE, so an unlisted CARGOTP yields
        // null. CPF drops dots and dashes. ORDER BY 3, 1, 2 sorts by year, member name, then
        // NUMPRO.
        return " SELECT DISTINCT B.NOME, A.NUMPRO, A.ANO, A.PROCLIC, A.LICIT, C.CODCOMISS, '2' AS TIPODOC,    CASE WHEN "
               "UPPER(B.CARGOTP) LIKE '%OUTRA%' THEN B.CARGO ELSE '' END AS CARGO, " +
               modalidadeLicitacao("UPPER(A.LICIT)") +
               " AS MODALI,    REPLACE(REPLACE(B.CPF,'.',''),'-','') AS CPF,    CASE WHEN UPPER(B.CARGO) LIKE '%LEILO%' "
               "THEN 1 WHEN UPPER(B.CARGO) LIKE '%MEMBR%' THEN 2 WHEN UPPER(B.CARGO) LIKE '%PRESI%' THEN 3 WHEN "
               "UPPER(B.CARGO) LIKE '%SECRE%' THEN 4 WHEN UPPER(B.CARGO) LIKE '%DESIG%' THEN 5 ELSE 6 END AS ATRIBUICAO,    "
               "CASE WHEN UPPER(B.CARGOTP) LIKE '%SERVIDOR EFETIVO%' THEN 1 WHEN UPPER(B.CARGOTP) LIKE '%EMPREGO TEMP%' THEN "
               "2 WHEN UPPER(B.CARGOTP) LIKE '%CARGO COMISS%' THEN 3 WHEN UPPER(B.CARGOTP) LIKE '%AGENTE POL%' THEN 4 WHEN "
               "UPPER(B.CARGOTP) LIKE '%OUTRA%' THEN 99 END AS CARGONAT  FROM CADLIC A  INNER JOIN LICITCOMISS D ON "
               "D.NUMLIC = A.NUMLIC  INNER JOIN COMISSAO C ON C.CODCOMISS = D.CODCOMISS  INNER JOIN MEMBROS B ON "
               "B.CODCOMISS = C.CODCOMISS  INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA  WHERE B.NOME IS NOT NULL   AND "
               "E.CODAUDESP = " +
               p.IDPESSOA + selecao(p, "A") + " ORDER BY 3, 1, 2 ";
    };
    // ATO comes from preparar. CODCOMISS, PROCLIC and LICIT are selected for preparar and its
    // message but are not written.
    g.campos = juntar({cabecalho(),
                       {coluna("ATO", S, 7), coluna("TIPODOC", S, 2), coluna("CPF", S, 15), coluna("ATRIBUICAO", S, 1),
                        coluna("CARGONAT", S, 2), coluna("CARGO", S, 50)}});
    // The act that designated the commission; a member whose commission's act is not in the
    // register goes out with the field empty and fails the file.
    g.preparar = [](ContextoArquivo& c, Registro& r) {
        db::Dataset& atos = c.dados("PR_LEIATO por KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL", atosPorCodigo);
        const db::Value& comissao = r["CODCOMISS"];
        // A null CODCOMISS skips findKey and goes to the error. The key follows atosPorCodigo's
        // index: the commission code, TB 'COMISSAO', EXCLUIDO_SIMAM 'N' and the exercise year.
        if (!comissao.isNull() && atos.findKey({comissao, "COMISSAO", "N", c.p.MEXER})) {
            r.definir("ATO", atos.field("CODIGO"));
            return;
        }
        r.definir("ATO", db::Value());
        c.erro("O código de controle do ato de designação da comissão de licitações não foi importado no cadastro de Leis "
               "e Atos do VORAL\r ou não foi informado no cadastro da licitação.",
               r.linha,
               "MÓDULO VORAL - CADASTRO DE LEIS E ATOS \rMÓDULO COMPRAS - CADASTRO DE LICITAÇÕES (LICITAÇÃO Nº " +
                   texto(r, "PROCLIC") + " MODALIDADE " + texto(r, "LICIT") + ")");
    };
    return g;
}

} // namespace

std::vector<Gerador> geradoresLicitacoes() {
    // There is one generator per file, in this order. LicitacaoXAcao and
    // CancelamentoVencedorLicitacao come from arquivoVazio, and LicitacaoXConvenioSIT is last.
    std::vector<Gerador> g;
    g.push_back(SituacaoLicitacao());
    g.push_back(DescarteLicitacao());
    g.push_back(LicitacaoXFuncionalProgramatica());
    g.push_back(MapaEditalLicitacao());
    g.push_back(PublicacaoEditalLicitacao());
    g.push_back(PublicacaoEditalLicitacaoMural());
    g.push_back(ParticipanteLicitacao());
    g.push_back(ConvidadoLicitacao());
    g.push_back(SituacaoParticipanteLicitacao());
    g.push_back(ParecerLicitacao());
    g.push_back(QuadroSocietario());
    g.push_back(PropostaLicitacao());
    g.push_back(LicitacaoXConvenio());
    g.push_back(arquivoVazio("LicitacaoXAcao", "Licitação X Ação"));
    g.push_back(VencedorLicitacao());
    g.push_back(arquivoVazio("CancelamentoVencedorLicitacao", "Cancelamento Vencedor Licitação"));
    g.push_back(Certidao());
    g.push_back(ComponenteComissaoLicitacao());
    g.push_back(LicitacaoXConvenioSIT());
    return g;
}

} // namespace voral::generation::modulos
