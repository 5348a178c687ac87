// What the demo's purchases lack for the bidding and contract files of the first quarter: an
// invitation (carta-convite) and a bidding given up, each a copy of a bidding already written;
// the act of disposal of biddings (written after the register of acts); amendments of the
// quarter's contracts (value and term together, another kind, value alone); the court's
// sequence of the agreement a contract carries. April keeps a deliberate fault: a bidding
// judged by a commission whose act was never imported.
#include "testdb/DemoGerador.h"

#include <algorithm>
#include <string>
#include <vector>

namespace voral::testdb::demo {
namespace {

// Every row of a bidding copied under another number; the bidding's own changes follow.
void copiar(Carga& c, int de, int para, bool comParticipantes) {
    const std::vector<std::pair<const char*, const char*>> tabelas = {
        {"CADLIC", "PROCLIC, NUMPRO, ANO, MODLIC, LICIT, DATAE, DTENV, DTREAL, DTHOM, COMP, MOTIVO, DISCR, DISCR7, DISCR9, "
                   "VALOR, PROCESSO, REGISTROPRECO, EXECUCAO_OBRA, OBRA, CHAMADAPUB, PRAZOEX, ENVIOTCE, EMPRESA"},
        {"CADLIC_SESSAO", "SESSAO, DATA"},
        {"LICITCOMISS", "CODCOMISS"},
        {"PUBLICLIC", "SEQ, TIPOPUBL, DTPUB, NOMPUBL, CODIF"},
        {"PARECERLIC", "SESSAO, CODPARECER, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC"},
        {"CADPROLIC", "ITEM, LOTELIC, CADPRO, FICHA, ELEMENTO, DESDOBRO"},
        {"PROLIC", "CODIF, STATUS"},
        {"PROLICS", "SESSAO, CODIF, STATUS, HABILITADO"},
        {"CADPRO", "CODIF, ITEMORCPED, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS"},
        {"CADPRO_PROPOSTA", "SESSAO, CODIF, ITEM, STATUS, VALOR"},
    };
    for (const auto& [tabela, colunas] : tabelas) {
        const std::string t = tabela;
        if (!comParticipantes && (t == "PROLIC" || t == "PROLICS" || t == "CADPRO" || t == "CADPRO_PROPOSTA")) continue;
        c.executa("INSERT INTO " + t + " (NUMLIC, " + colunas + ") SELECT ?, " + colunas + " FROM " + t + " WHERE NUMLIC = ?",
                  {para, de});
    }
    c.executa("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (?, ?)", {para, para});
}

// The entity's first bidding with a notice of the month (and winners, when asked).
const Licitacao* doMes(const Modelo& m, int mes, bool comVencedor) {
    for (const auto& l : m.licitacoes)
        if (mesDe(l.data) == mes && anoDe(l.data) == m.ano && (!comVencedor || !l.vencedores.empty()) && l.comp == "3")
            return &l;
    return nullptr;
}

} // namespace

void gravarLicitacoes(Modelo& m, Carga& c) {
    const std::string ano = std::to_string(m.ano);
    int ultimo = 0;
    for (const auto& l : m.licitacoes) ultimo = std::max(ultimo, l.numlic);

    // An invitation of January: the month's first bidding again, as a carta-convite.
    if (const Licitacao* l = doMes(m, 1, true)) {
        const int n = ultimo + 1;
        copiar(c, l->numlic, n, true);
        c.executa("UPDATE CADLIC SET NUMPRO = ?, PROCLIC = ?, LICIT = 'CONVITE', MODLIC = 'CV01' WHERE NUMLIC = ?",
                  {900, "000900/" + ano.substr(2), n});
    }
    // A bidding of January given up before its session: no participant, no winner.
    if (const Licitacao* l = doMes(m, 1, false)) {
        const int n = ultimo + 2;
        copiar(c, l->numlic, n, false);
        c.executa("UPDATE CADLIC SET NUMPRO = ?, PROCLIC = ?, COMP = '-1', DTHOM = NULL, ENVIOTCE = '00', MOTIVO = ? "
                  "WHERE NUMLIC = ?",
                  {901, "000901/" + ano.substr(2), "Licitação fracassada: as propostas excederam o preço de referência.", n});
    }
    // Amendments of March to contracts signed earlier in the quarter.
    std::vector<const Contrato*> doTrimestre;
    for (const auto& ct : m.contratos)
        if (ct.empresa == 1 && anoDe(ct.assinatura) == m.ano && mesDe(ct.assinatura) <= 2) doTrimestre.push_back(&ct);
    const char* const tipos[] = {"98 - ACRÉSCIMO DE VALOR E PRORROGAÇÃO DE PRAZO", "99 - OUTROS",
                                 "1 - ACRÉSCIMO DE VALOR (25%)"};
    auto& aditamento = c.tabela("CONTRATOSADITAMENTO", "CONTRATO, TERMO, DTLAN, TIPOHIST, VALOR, DATAENCERRAMENTO, DESCRICAO, "
                                                       "TCE_CODORGAOOFICIAL, DTPUBLICACAO");
    for (std::size_t k = 0; k < doTrimestre.size() && k < 3; ++k) {
        const Contrato& ct = *doTrimestre[k];
        const Dia d = diaUtil(dia(m.ano, 3, 10 + static_cast<int>(k) * 5));
        aditamento({ct.codigo, std::to_string(91 + k) + "/" + ano, data(d), tipos[k],
                    k == 1 ? db::Value() : db::Value(reais(ct.valor / 10)), data(k == 0 ? ct.fim + 90 : ct.fim),
                    k == 0   ? "Acréscimo de 10% do valor e prorrogação da vigência por 90 dias."
                    : k == 1 ? "Substituição do fiscal do contrato."
                             : "Acréscimo de 10% do valor contratado.",
                    "1", data(d + 2)});
    }
    // The agreement whose number a contract of the year carries is registered at the court.
    c.executa("UPDATE CADCONV SET SEQ_ORDCRO = 1 WHERE NUMERO = ? AND SEQ_ORDCRO IS NULL AND COALESCE(PR_CODSIT, '') = ''",
              {"3/" + ano});
}

void completarLicitacoes(Modelo& m, Carga& c) {
    // The act that disposes of biddings, after the register of acts so that the codes of the
    // others stay as they were; published in the official body like the quarter's other laws.
    const std::string ano = std::to_string(m.ano);
    const Dia dLei = dia(m.ano, 1, 12);
    c.executa("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, DTLEI, ANOLEI, DTPUB, ANOINI, ANOFIM, DTENVIO, DTAPROV, VEICPUB, "
              "JUSTIFICA, MODULO, DESCR_ANEXO, TIPO_ANEXO) VALUES (570, '57', ?, ?, ?, ?, '0000', ?, ?, "
              "'Diário Oficial dos Municípios do Paraná', ?, '57', 'Descarte de processos licitatórios', 2)",
              {data(dLei), ano, data(dLei + 3), ano, data(dLei - 20), data(dLei - 2),
               db::BlobText{"Regulamenta o descarte dos processos licitatórios fracassados ou desertos."}});
    const db::Value codigo = c.tr().queryValue("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM PR_LEIATO");
    c.executa("INSERT INTO PR_LEIATO (CODIGO, KOVA_CODIGO, KOVA_LEIATO, KOVA_CAD, TB, TIPO, ESCOPO, TIPO_COD, ESCOPO_COD, DTLEI, "
              "ANOLEI, ANOINICIAL, EXCLUIDO_SIMAM, ENVIADO_TCE) VALUES (?, 570, '57', 'Documentos Diversos', "
              "'CAD_LEISDIVERSAS', 'Decreto', 'Descarte de processos licitatórios', 3, 57, ?, ?, ?, 'N', 'N')",
              {codigo, momento(dLei), ano, ano});
    c.executa("INSERT INTO PR_PUBLICACAO_ORGAO_OFICIAL (CODIGO, IDPESSOA, COD_LEIATO, DT_PUBL, COD_ORGAO) SELECT "
              "COALESCE(MAX(CODIGO), 0) + 1, 1234567, ?, ?, 1 FROM PR_PUBLICACAO_ORGAO_OFICIAL",
              {codigo, data(dLei + 3)});

    // April: a bidding judged by a commission whose act of designation was never imported.
    const Licitacao* l = doMes(m, 4, false);
    if (!l) return;
    c.executa("INSERT INTO COMISSAO (CODCOMISS, NOME, TIPO, PORTARIA, DATA) VALUES (3, 'Comissão Especial de Licitação', "
              "'E', '41', ?)",
              {data(dia(m.ano, 4, 1))});
    c.executa("INSERT INTO MEMBROS (CODCOMISS, SEQ, NOME, CPF, CARGO, CARGOTP) SELECT 3, SEQ, NOME, CPF, CARGO, CARGOTP "
              "FROM MEMBROS WHERE CODCOMISS = 1");
    c.executa("UPDATE LICITCOMISS SET CODCOMISS = 3 WHERE NUMLIC = ?", {l->numlic});
}

} // namespace voral::testdb::demo
