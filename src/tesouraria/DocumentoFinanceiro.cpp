#include "tesouraria/DocumentoFinanceiro.h"

#include "biddings/Falhas.h"
#include "shell/Texto.h"

#include <algorithm>

namespace voral::tesouraria {

const char* const kMsgTipoInexistente = "O tipo de documento financeiro não existe na tabela de tipos do KOVA";

namespace {

const char* const kMsgNumeroLongo = "O número do documento deve ter no máximo 30 caracteres.";
const char* const kMsgSumiu =
    "O registro foi alterado ou excluído por outro usuário depois de lido. Feche e abra a janela para ler novamente.";

// Each list reads: its keys, TIPODOCFINAN, the number (or null), DTLAN, the memo, then the
// shown columns in the order of DescricaoLista::colunas.
struct Leitura {
    DescricaoLista desc;
    std::string sql;
};

const std::vector<Leitura>& leituras() {
    using F = Formato;
    static const std::vector<Leitura> l{
        {{Lista::Transferencia, "TRANSFERÊNCIA ENTRE CONTAS", "TRANSFERENCIA", "CHEQN", "Nº Doc.", {"NTRANSF"},
          {{"Cód. Transf.", F::Inteiro}, {"CTA Destino", F::Texto}, {"CTA Origem", F::Texto}, {"Data", F::Data},
           {"Tipo", F::Texto}, {"Valor", F::Valor}}},
         "SELECT NTRANSF, TIPODOCFINAN, CHEQN, DTLAN, NOME, NTRANSF, CONTADESTINO, CONTAORIGEM, DTLAN, TIPO, VALOR "
         "FROM TRANSFERENCIA ORDER BY 1"},
        // A cheque without number is listed: only the discounts ("DESCON") are not cheques.
        {{Lista::ChequeOP, "CHEQUE DE ORDEM DE PAGAMENTO", "CHEQORD", "CHEQN", "Nº Doc.", {"ORDPG", "CHEQORD", "CONTA"},
          {{"OP", F::Inteiro}, {"Conta Corrente", F::Texto}, {"Data", F::Data}, {"Valor", F::Valor}}},
         "SELECT ORDPG, CHEQORD, CONTA, TIPODOCFINAN, CHEQN, DTLAN, CAST(NULL AS VARCHAR(1)), ORDPG, CONTA, DTLAN, VALOR "
         "FROM CHEQORD WHERE CHEQN IS DISTINCT FROM 'DESCON' ORDER BY 1, 2"},
        {{Lista::ReceitaDesconto, "DESCONTO DE ORDEM DE PAGAMENTO", "RECEIT", "", "", {"NLANC"},
          {{"Nº Lançto", F::Inteiro}, {"Ficha", F::Inteiro}, {"Empenho", F::Inteiro}, {"Data Rec.", F::Data},
           {"Data Lançto", F::Data}, {"Conta C.", F::Texto}, {"Valor Receita", F::Valor}, {"Nº Documento", F::Texto}}},
         "SELECT R.NLANC, R.TIPODOCFINAN, CAST(NULL AS VARCHAR(1)), R.DTLAN, R.HISTO, R.NLANC, R.FICHA, D.NEMPG, R.DTREC, "
         "R.DTLAN, R.CONTA, R.VAREC, R.CHEQUE FROM RECEIT R LEFT JOIN DESPES D ON D.PKEMP = R.PKEMP "
         "WHERE R.PKEMP IS NOT NULL AND R.VAREC <> 0 ORDER BY 1"},
        {{Lista::ReceitaManual, "LANÇAMENTOS MANUAIS", "RECEIT", "CHEQUE", "Nº Documento", {"NLANC"},
          {{"Nº Lançto", F::Inteiro}, {"Ficha", F::Inteiro}, {"Data Rec.", F::Data}, {"Data Lançto", F::Data},
           {"Conta C.", F::Texto}, {"Valor Receita", F::Valor}}},
         "SELECT NLANC, TIPODOCFINAN, CHEQUE, DTLAN, HISTO, NLANC, FICHA, DTREC, DTLAN, CONTA, VAREC FROM RECEIT "
         "WHERE PKEMP IS NULL AND TRANSFENTIDADE IS NULL AND VAREC <> 0 ORDER BY 1"},
    };
    return l;
}

const Leitura& leitura(Lista l) {
    for (const auto& x : leituras())
        if (x.desc.lista == l) return x;
    return leituras().front();
}

std::string textoDe(const db::Value& v) { return v.isNull() ? std::string() : texto::apararDireita(v.asString()); }

std::string formatar(const db::Value& v, Formato f) {
    if (v.isNull()) return {};
    switch (f) {
    case Formato::Valor: return formatarValor(v.asDecimal());
    case Formato::Data: {
        const auto d = v.asDate();
        if (!d) return {};
        char b[16];
        std::snprintf(b, sizeof b, "%02d/%02d/%04d", d->day, d->month, d->year);
        return b;
    }
    default: return textoDe(v);
    }
}

std::size_t caracteres(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

const std::vector<int>& tiposAceitos() {
    static const std::vector<int> t{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    return t;
}

bool tipoAceito(const std::optional<int>& tipo) {
    return tipo && std::find(tiposAceitos().begin(), tiposAceitos().end(), *tipo) != tiposAceitos().end();
}

std::vector<TipoDocFinanceiro> lerTiposDocumento(db::Connection& con) {
    std::vector<TipoDocFinanceiro> r;
    db::Transaction tr = con.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT CODIGO, DESCR, REGPADRAO FROM TIPO_DOC_FINANCEIRO ORDER BY CODIGO");
    while (c.next()) r.push_back({static_cast<int>(c[0].asInt()), textoDe(c[1]), textoDe(c[2])});
    c.close();
    tr.commit();
    return r;
}

const DescricaoLista& descricao(Lista l) { return leitura(l).desc; }

std::string formatarValor(const db::Decimal& d) {
    const std::string s = d.rescaled(2).toString();
    const bool negativo = !s.empty() && s[0] == '-';
    const std::string abs = negativo ? s.substr(1) : s;
    const auto ponto = abs.find('.');
    const std::string inteira = abs.substr(0, ponto);
    std::string r;
    for (std::size_t i = 0; i < inteira.size(); ++i) {
        if (i > 0 && (inteira.size() - i) % 3 == 0) r += '.';
        r += inteira[i];
    }
    r += ',';
    r += ponto == std::string::npos ? "00" : abs.substr(ponto + 1);
    return negativo ? "-" + r : r;
}

DocumentosFinanceiros::DocumentosFinanceiros(db::Connection& conexao, shell::MessagePort& mensagens, Lista lista)
    : con_(conexao), msg_(mensagens), desc_(&leitura(lista).desc) {}

std::vector<LinhaDocumento> DocumentosFinanceiros::Listar() {
    const Leitura& l = leitura(desc_->lista);
    const std::size_t k = l.desc.chaves.size();
    std::vector<LinhaDocumento> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query(l.sql);
    while (c.next()) {
        LinhaDocumento x;
        for (std::size_t i = 0; i < k; ++i) x.chave.push_back(c[i]);
        if (!c[k].isNull()) x.tipo = static_cast<int>(c[k].asInt());
        x.numero = textoDe(c[k + 1]);
        if (const auto d = c[k + 2].isNull() ? std::nullopt : c[k + 2].asDate()) {
            char b[4];
            std::snprintf(b, sizeof b, "%02d", d->month);
            x.mes = b;
        }
        x.memo = textoDe(c[k + 3]);
        for (std::size_t i = 0; i < l.desc.colunas.size(); ++i) x.textos.push_back(formatar(c[k + 4 + i], l.desc.colunas[i].formato));
        r.push_back(std::move(x));
    }
    c.close();
    tr.commit();
    return r;
}

DocumentosFinanceiros::Resultado DocumentosFinanceiros::Gravar(LinhaDocumento& linha, const std::string& tipoDigitado,
                                                               const std::string& numeroDigitado) {
    const std::string t = texto::aparar(tipoDigitado);
    std::optional<int> tipo;
    if (!t.empty()) {
        const auto n = texto::soDigitos(t) && t.size() <= 9 ? texto::inteiro(t) : std::nullopt;
        if (n) tipo = static_cast<int>(*n);
        if (!tipoAceito(tipo)) {
            msg_.showMessage(kMsgTipoInexistente, shell::DialogType::Warning, "Aviso");
            return Resultado::Recusada;
        }
    }
    const bool comNumero = !desc_->colunaNumero.empty();
    const std::string numero = comNumero ? texto::apararDireita(numeroDigitado) : linha.numero;
    if (comNumero && caracteres(numero) > 30) {
        msg_.showMessage(kMsgNumeroLongo, shell::DialogType::Warning, "Aviso");
        return Resultado::Recusada;
    }
    const bool mudaTipo = tipo != linha.tipo;
    const bool mudaNumero = comNumero && numero != linha.numero;
    if (!mudaTipo && !mudaNumero) return Resultado::Gravada;

    // Table and column names come from the list's description, never from what was typed. The
    // row must still hold what was read: a change made meanwhile elsewhere is not overwritten.
    std::string sql = "UPDATE " + desc_->tabela + " SET TIPODOCFINAN = ?";
    std::vector<db::Value> p{tipo ? db::Value(*tipo) : db::Value()};
    if (mudaNumero) {
        sql += ", " + desc_->colunaNumero + " = ?";
        p.push_back(numero.empty() ? db::Value() : db::Value(numero));
    }
    sql += " WHERE ";
    for (std::size_t i = 0; i < desc_->chaves.size(); ++i) {
        sql += (i ? " AND " : "") + desc_->chaves[i] + " IS NOT DISTINCT FROM ?";
        p.push_back(linha.chave[i]);
    }
    sql += " AND TIPODOCFINAN IS NOT DISTINCT FROM ?";
    p.push_back(linha.tipo ? db::Value(*linha.tipo) : db::Value());
    if (comNumero) {
        sql += " AND COALESCE(" + desc_->colunaNumero + ", '') = ?";
        p.push_back(linha.numero);
    }
    try {
        // Without waiting: a row someone else is changing is reported at once, not hung on.
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, false, -1, false});
        const std::int64_t n = tr.execute(sql, p);
        if (n != 1) {
            tr.rollback();
            msg_.showMessage(kMsgSumiu, shell::DialogType::Warning, "Aviso");
            return Resultado::Falhou;
        }
        tr.commit();
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Não foi possível gravar o documento financeiro: ") + biddings::motivoFalha(e),
                         shell::DialogType::Error, "Erro");
        return Resultado::Falhou;
    }
    linha.tipo = tipo;
    linha.numero = numero;
    return Resultado::Gravada;
}

} // namespace voral::tesouraria
