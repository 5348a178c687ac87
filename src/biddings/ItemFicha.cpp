/*
 * Lists bidding items with their expense allocation and writes a corrected allocation to one item.
 * Listar reads every qualifying item in a read-only transaction, trims the text columns and turns
 * the modality code into its name. DefinirFicha trims and checks the typed text, then looks the
 * allocation up in DESDIS. It then updates the item by its bidding number and item number. The
 * caller's ItemLicitacao changes only after a commit, so a refused or failed change leaves it as
 * it was read.
 */
#include "biddings/ItemFicha.h"

#include "biddings/EnvioLicitacao.h"
#include "biddings/Falhas.h"
#include "shell/Texto.h"

namespace voral::biddings {

const char* const kMsgFichaInexistente = "Número de Ficha não Existe";

namespace {

// NULL reads as an empty string; any other value loses its trailing blanks before it is stored in
// the item.
std::string textoDe(const db::Value& v) { return v.isNull() ? std::string() : texto::apararDireita(v.asString()); }

} // namespace

LicitacaoItemFicha::LicitacaoItemFicha(db::Connection& conexao, shell::MessagePort& mensagens)
    : con_(conexao), msg_(mensagens) {}

std::vector<ItemLicitacao> LicitacaoItemFicha::Listar() {
    std::vector<ItemLicitacao> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    // A bidding without the price-registration flag is not one.
    db::Cursor c = tr.query(
        "SELECT L.EMPRESA, L.PROCLIC, L.ANO, L.LICIT, L.NUMPRO, I.FICHA, I.ELEMENTO, I.DESDOBRO, I.NUMLIC, I.LOTELIC, I.ITEM, "
        "I.CADPRO, P.DISC1, L.DISCR, L.MODLIC FROM CADPROLIC I LEFT JOIN CADLIC L ON L.NUMLIC = I.NUMLIC "
        "LEFT JOIN CADEST P ON P.CADPRO = I.CADPRO "
        "WHERE COALESCE(L.REGISTROPRECO, 'N') <> 'S' OR L.EXECUCAO_OBRA BETWEEN 1 AND 7 "
        "ORDER BY L.PROCLIC, I.NUMLIC, I.ITEM");
    while (c.next()) {
        ItemLicitacao i;
        // EMPRESA may be NULL because CADLIC is left-joined: an item whose bidding row is missing
        // still passes the COALESCE filter and lists with company 0 and empty bidding texts.
        i.empresa = c[0].isNull() ? 0 : static_cast<int>(c[0].asInt());
        i.proclic = textoDe(c[1]);
        i.ano = textoDe(c[2]);
        i.licit = textoDe(c[3]);
        i.numpro = textoDe(c[4]);
        // A NULL allocation stays nullopt rather than 0, so an item without one is told apart from
        // allocation 0.
        if (!c[5].isNull()) i.ficha = static_cast<int>(c[5].asInt());
        i.elemento = textoDe(c[6]);
        i.desdobro = textoDe(c[7]);
        i.numlic = static_cast<int>(c[8].asInt());
        i.lote = textoDe(c[9]);
        i.item = static_cast<int>(c[10].asInt());
        i.cadpro = textoDe(c[11]);
        i.produto = textoDe(c[12]);
        i.objeto = textoDe(c[13]);
        i.modalidade = nomeModalidade(textoDe(c[14]));
        r.push_back(std::move(i));
    }
    c.close();
    tr.commit();
    return r;
}

LicitacaoItemFicha::Resultado LicitacaoItemFicha::DefinirFicha(ItemLicitacao& item, const std::string& digitado) {
    const std::string t = texto::aparar(digitado);
    std::optional<int> ficha;
    if (!t.empty()) {
        const auto n = texto::inteiro(t);
        // Only digits are accepted, and the bound keeps the cast to int from overflowing:
        // "2147483648" is refused with the same message as an allocation that does not exist.
        if (!texto::soDigitos(t) || !n || *n > 2147483647) {
            msg_.showMessage(kMsgFichaInexistente, shell::DialogType::Warning, "Aviso");
            return Resultado::Recusada;
        }
        ficha = static_cast<int>(*n);
    }
    try {
        // Without waiting: an item someone else is changing is reported at once, not hung on.
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, false, -1, false});
        // Only a filled allocation is looked up; an empty one goes straight to the update and
        // writes NULL.
        if (ficha && tr.queryRow("SELECT FICHA FROM DESDIS WHERE FICHA = ?", {*ficha}).empty()) {
            tr.rollback();
            msg_.showMessage(kMsgFichaInexistente, shell::DialogType::Warning, "Aviso");
            return Resultado::Recusada;
        }
        const std::int64_t n = tr.execute("UPDATE CADPROLIC SET FICHA = ? WHERE NUMLIC = ? AND ITEM = ?",
                                          {ficha ? db::Value(*ficha) : db::Value(), item.numlic, item.item});
        // Zero rows means no item has this bidding and item number any more; the rollback leaves
        // nothing pending before the message.
        if (n == 0) {
            tr.rollback();
            msg_.showMessage("O item não foi encontrado: pode ter sido excluído por outro usuário. Pesquise novamente.",
                             shell::DialogType::Warning, "Aviso");
            return Resultado::Falhou;
        }
        tr.commit();
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível gravar a ficha do item: ") + motivoFalha(e), shell::DialogType::Error,
                         "Erro");
        return Resultado::Falhou;
    }
    // The caller's item takes the new value only after the commit, so the screen matches what is
    // stored.
    item.ficha = ficha;
    return Resultado::Gravada;
}

} // namespace voral::biddings
