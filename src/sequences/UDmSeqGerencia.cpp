/*
 * Keeps PR_SEQGERENCIA, the last number each sequence key reached per entity, year and month, and
 * lets a user view, fill and correct it. Iniciar loads the client's year and the entities, builds
 * the key list, reads PR_SEQGERENCIA into CdsSeq and runs a first refresh over every key. Later
 * refreshes, saves and cancels all end by reopening CdsSeq, which reapplies the entity and table
 * filter. A refresh makes sure rows 00 to 12 exist for each key and fills months still at 0 with
 * the highest number in the key's source table, up to the entity's lock month. Hand edits pass the
 * lock check, wait in CdsSeq until Salvar writes them under an optimistic check, and Corrigir
 * applies one correction directly.
 */
#include "sequences/UDmSeqGerencia.h"

#include "sequences/Registro.h"

#include "db/QueryDataset.h"
#include "sequences/UTrava.h"
#include "shell/Entidades.h"
#include "shell/Texto.h"

#include <algorithm>
#include <stdexcept>

namespace voral::sequences {

namespace {

using texto::aparar;

using texto::soDigitos;


// Pads to two digits as the MES column holds them: 5 gives "05", 12 gives "12".
std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The court code as PR_SEQGERENCIA.IDPESSOA holds it (an integer); null when it is not one.
db::Value codigoInteiro(const std::string& idpessoa) {
    const std::string c = aparar(idpessoa);
    // Nine digits at most, so the value always fits in an int. "0012" becomes 12, while "12A" or a
    // ten-digit code gives null, and Filtrar then matches no row.
    if (!soDigitos(c) || c.size() > 9) return {};
    return db::Value(static_cast<std::int64_t>(std::stoll(c)));
}

// The lock is checked by month; the opening month "00" comes before January, so it is locked
// exactly when January is.
std::string mesDaTrava(const std::string& mes) { return mes == "00" ? "01" : mes; }

// Accepts "00" to "12". The comparison is textual, but both sides have two digits, so "09" passes
// and the closing month "13" is refused.
bool mesValido(const std::string& mes) { return mes.size() == 2 && soDigitos(mes) && mes <= "12"; }

} // namespace

// The keys PR_SEQGERENCIA.TABELA is kept for, in the order the key list is built from; Corrigir
// refuses any key outside it.
const std::vector<std::string>& ChavesGerenciadas() {
    static const std::vector<std::string> k = {
        "DIARIOCONTABILIDADE", "ESTORNOEMPENHO", "ESTORNOMOVIMENTODIARIOCAIXA", "ESTORNOMOVIMENTODIARIOCONTABANCARIA",
        "LIQUIDACAOQUANTITATIVAEMPENHO", "ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO", "MOVIMENTODIARIOCAIXA",
        "MOVIMENTODIARIOCONTABANCARIA", "DIARIOARRECADACAO", "ESTORNODIARIOARRECADACAO", "PAGAMENTO",
        "ESTORNOPAGAMENTO", "DEPOSITORESTITUIVELPASSIVO", "ESTORNODEPOSITORESTITUIVELPASSIVO",
        "TRANSFERENCIAFINANCEIRA", "LIQUIDACAO", "ESTORNOLIQUIDACAO", "MOVIMENTOREALIZAVEL", "BAIXADIVIDA",
        "ESTORNOBAIXADIVIDA", "ADITIVOCONVENIO", "INTERVENCAO", "CADASTROSECRETARIO", "CONSUMOCOMBUSTIVEL",
        "CONCILIACAO", "ESTORNODOCUMENTOFISCALLIQUIDACAO"};
    return k;
}

// The same keys as ChavesGerenciadas, in the order the first refresh fills them.
const std::vector<std::string>& OrdemAtualizacao() {
    static const std::vector<std::string> k = {
        "DIARIOCONTABILIDADE", "LIQUIDACAOQUANTITATIVAEMPENHO", "ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO",
        "MOVIMENTODIARIOCONTABANCARIA", "MOVIMENTODIARIOCAIXA", "ESTORNOEMPENHO", "ESTORNOMOVIMENTODIARIOCONTABANCARIA",
        "ESTORNOMOVIMENTODIARIOCAIXA", "DIARIOARRECADACAO", "ESTORNODIARIOARRECADACAO", "PAGAMENTO",
        "ESTORNOPAGAMENTO", "DEPOSITORESTITUIVELPASSIVO", "ESTORNODEPOSITORESTITUIVELPASSIVO",
        "TRANSFERENCIAFINANCEIRA", "LIQUIDACAO", "ESTORNOLIQUIDACAO", "MOVIMENTOREALIZAVEL", "BAIXADIVIDA",
        "ESTORNOBAIXADIVIDA", "ADITIVOCONVENIO", "INTERVENCAO", "CADASTROSECRETARIO", "CONSUMOCOMBUSTIVEL",
        "CONCILIACAO", "ESTORNODOCUMENTOFISCALLIQUIDACAO"};
    return k;
}

// Linear search that returns nullptr for an unlisted key, which atualizar skips and
// AtualizarChaves refuses. An entry with an empty table name gets its month rows but has no
// numbers read for it.
const FonteChave* FonteDaChave(const std::string& chave) {
    // The fuel and reconciliation tables carry no DTLAN: their lock limit is on MES.
    static const FonteChave fontes[] = {
        {"DIARIOCONTABILIDADE", "DiarioContabilidade2014", "PR_DIARIOCONTABILIDADE", "CODIGO", false, false, "ANO"},
        {"LIQUIDACAOQUANTITATIVAEMPENHO", "LiquidacaoQuantitativaEmpenho", "PR_VIEWLIQ_QUANT", "SEQ", false, false,
         "ANO"},
        {"ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO", "EstornoLiquidacaoQuantitativaEmpenho", "PR_VIEWLIQ_QUANTEST", "SEQ",
         false, false, "ANO"},
        {"MOVIMENTODIARIOCONTABANCARIA", "MovimentoDiarioContaBancaria", "PR_MOVIMENTODIARIOBANCO", "CODIGO", false,
         false, "ANO"},
        {"MOVIMENTODIARIOCAIXA", "MovimentoDiarioCaixa", "PR_MOVIMENTODIARIOCAIXA", "CODIGO", false, false, "ANO"},
        {"ESTORNOEMPENHO", "EstornoEmpenho", "", "", false, false, ""},
        {"ESTORNOMOVIMENTODIARIOCONTABANCARIA", "EstornoMovimentoDiarioContaBancaria", "PR_MOVIMENTODIARIOBANCOEST",
         "CODIGO", false, false, "ANO"},
        {"ESTORNOMOVIMENTODIARIOCAIXA", "EstornoMovimentoDiarioCaixa", "PR_MOVIMENTODIARIOCAIXAEST", "CODIGO", false,
         false, "ANO"},
        {"DIARIOARRECADACAO", "DiarioArrecadacao", "PR_DIARIOARRECADACAO", "CODIGO", false, true, "ANO"},
        {"ESTORNODIARIOARRECADACAO", "EstornoDiarioArrecadacao", "PR_ESTORNODIARIOARRECADACAO", "CODIGO", false, true,
         "ANO"},
        {"PAGAMENTO", "Pagamento", "PR_PAGAMENTOS", "CODIGO", false, true, "ANO"},
        {"ESTORNOPAGAMENTO", "EstornoPagamento", "PR_PAGAMENTOS_EST", "CODIGO", false, true, "ANO"},
        {"DEPOSITORESTITUIVELPASSIVO", "DepositoRestituivelPassivo", "PR_DEPOSRESTITU", "CODIGO", true, true, "ANO"},
        {"ESTORNODEPOSITORESTITUIVELPASSIVO", "EstornoDepositoRestituivelPassivo", "PR_DEPOSRESTITU_EST", "CODIGO",
         true, true, "ANO"},
        {"TRANSFERENCIAFINANCEIRA", "TransferenciaFinanceira", "PR_TRANSFERENCIAFINANCEIRA", "CODIGO", false, true,
         "ANO"},
        {"LIQUIDACAO", "Liquidacao", "", "", false, false, ""},
        {"ESTORNOLIQUIDACAO", "EstornoLiquidacao", "", "", false, false, ""},
        {"MOVIMENTOREALIZAVEL", "MovimentoRealizavel", "PR_MOVIMENTOREALIZAVEL", "CODIGO", true, true, "ANO"},
        {"BAIXADIVIDA", "BaixaDivida", "PR_BAIXADIVIDA", "CODIGO", false, true, "ANO"},
        {"ESTORNOBAIXADIVIDA", "EstornoBaixaDivida", "PR_ESTORNOBAIXADIVIDA", "CODIGO", false, true, "ANO"},
        {"ADITIVOCONVENIO", "AditivoConvenio", "", "", false, false, ""},
        {"INTERVENCAO", "Intervencao", "", "", false, false, ""},
        {"CADASTROSECRETARIO", "CadastroSecretario", "", "", false, false, ""},
        {"CONSUMOCOMBUSTIVEL", "ConsumoCombustivel", "PR_CONSUMOCOMBUSTIVEL", "CODIGO", false, false, "ANO"},
        {"CONCILIACAO", "Conciliacao", "VORAL_CONCILIACAO", "SEQ", false, false, "EXERC"},
        {"ESTORNODOCUMENTOFISCALLIQUIDACAO", "EstornoDocumentoFiscalLiquidacao", "PR_ESTORNODOCUMENTOFISCALLIQUID",
         "CODIGO", false, false, "ANO"},
    };
    for (const auto& f : fontes)
        if (chave == f.chave) return &f;
    return nullptr;
}

// Two in-memory lists: CdsEnt holds the entities, and CdsTabela holds the sequence keys shown for
// the chosen entity.
TDmSeqGerencia::TDmSeqGerencia(db::Connection& conexao, shell::MessagePort& mensagens)
    : CdsEnt({{"NomeEnt", db::FieldType::String, 100},
              {"IdPessoa", db::FieldType::Int32},
              {"Empresa", db::FieldType::Int32},
              {"CGC", db::FieldType::String, 18},
              {"TipoEnt", db::FieldType::Int32}}),
      CdsTabela({{"Tabela", db::FieldType::String, 100}, {"IdPessoa", db::FieldType::Int32},
                 {"Legenda", db::FieldType::String, 100}}),
      con_(conexao),
      msg_(mensagens) {
    // Both lists are filled by code and never saved, so they keep no change log. CdsSeq does keep
    // one, because Salvar reads its changes.
    CdsEnt.setLogChanges(false);
    CdsTabela.setLogChanges(false);
}

// ---- Creation -------------------------------------------------------------------------------

bool TDmSeqGerencia::Iniciar() {
    // Ano and the client's CNPJ stay empty when CADCLI has no row; an empty Ano later keeps
    // atualizar from reading any numbers.
    std::string cnpj;
    {
        const db::Dataset cli = db::openDataset(con_, " SELECT MEXER, CGC FROM CADCLI ");
        if (!cli.isEmpty()) {
            Ano = aparar(cli.field("MEXER").asString());
            cnpj = texto::digitos(cli.field("CGC").asString());
        }
    }
    CdsEnt.emptyDataset();
    // The entities in order, up to the first one without the court's code.
    for (const auto& ent : shell::Entidades(con_).todas()) {
        if (ent.idPessoa.empty()) {
            msg_.showMessage(shell::mensagemSemCodigoTce(ent), shell::DialogType::Warning, "Atenção");
            return false;
        }
        CdsEnt.append();
        CdsEnt.setField("NomeEnt", ent.nome);
        CdsEnt.setField("IdPessoa", ent.idPessoa);
        CdsEnt.setField("Empresa", ent.empresa);
        CdsEnt.setField("CGC", texto::digitos(ent.cgc));
        CdsEnt.setField("TipoEnt", soDigitos(ent.tipo) ? db::Value(std::stoi(ent.tipo)) : db::Value());
        CdsEnt.post();
    }
    CdsEnt.first();
    // Makes the client's own entity current when its digits match an entity's CGC.
    if (!cnpj.empty()) CdsEnt.locate("CGC", {cnpj});
    // Must come before Preenche_Tabelas, which stores the integer form of IdPessoa in each row,
    // and before the first refresh, which works on that entity.
    IdPessoa = CdsEnt.isEmpty() ? std::string() : CdsEnt.field("IdPessoa").asString();
    Preenche_Tabelas();
    abrirSeq();
    // While this is set, Atualizar ignores its argument and fills every key.
    PrimeiraAtualizacao = true;
    Atualizar(TabelaSelecionada());
    Filtrar();
    return true;
}

void TDmSeqGerencia::Preenche_Tabelas() {
    CdsTabela.emptyDataset();
    for (const auto& t : ChavesGerenciadas()) {
        // The caption the user knows the family by, beside the key the court's system uses.
        std::string legenda;
        // The caption comes from the registry family with the same key and stays empty when none
        // matches.
        for (const auto& f : Familias())
            if (t == f.chave) {
                legenda = f.legenda;
                break;
            }
        CdsTabela.appendRecord({t, codigoInteiro(IdPessoa), legenda});
    }
    // Orders the key list by key.
    CdsTabela.setIndexFields("Tabela");
    CdsTabela.first();
}

void TDmSeqGerencia::SEQ_GERENCIA(db::Transaction& tr, const std::string& idpessoa, const std::string& ano,
                                  const std::string& tabela) {
    db::Statement existe = tr.prepare("SELECT 'X' FROM PR_SEQGERENCIA A WHERE  A.IDPESSOA = ? AND A.ANO = ? AND "
                                      "A.MES = ? AND A.TABELA = ?");
    db::Statement inserir =
        tr.prepare("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (?, ?, ?, ?, 0)");
    // Creates each missing month row from 00 to 12 with ULTSEQ 0 and leaves existing rows alone,
    // so a second call adds nothing; month 13 is never created here. Both statements are prepared
    // once and reused for every month.
    for (int m = 0; m <= 12; ++m) {
        const std::vector<db::Value> chave{idpessoa, ano, doisDigitos(m), tabela};
        db::Cursor c = existe.open(chave);
        const bool achou = c.next();
        // Closed before the insert that may follow on the same transaction.
        c.close();
        if (!achou) inserir.execute(chave);
    }
}

// Runs in its own transaction, committed at once; an exception leaves before the commit.
void TDmSeqGerencia::SEQ_GERENCIA(const std::string& idpessoa, const std::string& ano, const std::string& tabela) {
    db::Transaction tr = con_.begin();
    SEQ_GERENCIA(tr, idpessoa, ano, tabela);
    tr.commit();
}

// ---- Selection ------------------------------------------------------------------------------

std::string TDmSeqGerencia::TabelaSelecionada() const {
    // An empty result means no table filter in Filtrar.
    if (!CdsTabela.active() || CdsTabela.isEmpty()) return {};
    return aparar(CdsTabela.field("Tabela").asString());
}

void TDmSeqGerencia::EntidadeSelecionada() {
    // The filter captures the entity when it is built, so a new entity takes effect only through
    // this fresh Filtrar call.
    IdPessoa = CdsEnt.isEmpty() ? std::string() : CdsEnt.field("IdPessoa").asString();
    Filtrar();
}

std::string TDmSeqGerencia::PREENCHE_TRAVA() const {
    // Without a current entity or its company code, returns the "lock not used" text instead of
    // asking the database.
    if (CdsEnt.isEmpty() || CdsEnt.field("Empresa").isNull()) return kMsgTravaNaoUtilizada;
    return _PREENCHE_TRAVA(con_, CdsEnt.field("Empresa").asString());
}

std::string TDmSeqGerencia::MesTrava() const {
    if (aparar(IdPessoa).empty()) return {};
    // Runs in a transaction of its own, committed right after the query.
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    // An entity with several rows is held back by the latest lock among them, as the lock
    // check does.
    const db::Value v = tr.queryValue("SELECT MAX(EXTRACT(MONTH FROM A.TRAVADIARIO)) FROM TABEMPRESA A WHERE "
                                      "A.CODAUDESP = CAST(? AS VARCHAR(1000))",
                                      {aparar(IdPessoa)});
    tr.commit();
    // No TABEMPRESA row or no lock date gives "", meaning no lock limit; a lock date in March
    // gives "03".
    if (v.isNull()) return {};
    return doisDigitos(static_cast<int>(v.asInt()));
}

void TDmSeqGerencia::Filtrar() {
    // Before the first abrirSeq there is nothing to filter.
    if (!CdsSeq.active()) return;
    const db::Value id = codigoInteiro(IdPessoa);
    const bool porEntidade = !aparar(IdPessoa).empty();
    const std::string tabela = TabelaSelecionada();
    // With neither an entity nor a table chosen, every row is shown.
    if (!porEntidade && tabela.empty()) {
        CdsSeq.clearFilter();
        return;
    }
    // Field positions are looked up once, outside the filter, which runs for every row.
    const int iId = CdsSeq.requireField("IDPESSOA");
    const int iTabela = CdsSeq.requireField("TABELA");
    CdsSeq.setFilter([=](const db::RowRef& r) {
        // When an entity is chosen but its code is not an integer, id is null and every row is
        // hidden.
        if (porEntidade && (id.isNull() || r.at(iId).isNull() || r.at(iId).asInt() != id.asInt())) return false;
        if (!tabela.empty() && aparar(r.at(iTabela).asString()) != tabela) return false;
        return true;
    });
}

void TDmSeqGerencia::abrirSeq() {
    // Reloads the whole table, replacing the dataset along with any change not yet saved; the
    // index and filter are then set on the new data.
    CdsSeq = db::openDataset(con_, "SELECT * FROM PR_SEQGERENCIA");
    CdsSeq.setIndexFields("MES");
    Filtrar();
    CdsSeq.first();
}

// ---- Refresh --------------------------------------------------------------------------------

bool TDmSeqGerencia::Atualizar(const std::string& tabela) {
    // The first refresh covers every key but skips keys whose month rows already exist. Later
    // calls cover only the chosen table, and an empty name still runs the year cleanup and the
    // reload.
    if (PrimeiraAtualizacao) return atualizar(OrdemAtualizacao(), true);
    std::vector<std::string> chaves;
    if (!aparar(tabela).empty()) chaves.push_back(aparar(tabela));
    return atualizar(chaves, false);
}

bool TDmSeqGerencia::AtualizarChaves(const std::vector<std::string>& chaves) {
    // Every key is checked before any work, so an unknown key throws with nothing changed.
    for (const auto& c : chaves)
        if (!FonteDaChave(c)) throw std::invalid_argument("Tabela de sequência desconhecida: " + c + ".");
    return atualizar(chaves, false);
}

bool TDmSeqGerencia::atualizar(const std::vector<std::string>& chaves, bool deixarCompletas) {
    bool ok = true;
    try {
        db::Transaction tr = con_.begin();
        // Removes the rows of every entity whose year is before the client's current year. It runs
        // on each refresh, even when no entity is chosen.
        tr.execute("DELETE FROM pr_seqgerencia A WHERE A.ano < (SELECT MEXER FROM CADCLI) ");
        // No numbers are read without an integer entity code and a year, but the cleanup above is
        // still committed.
        if (!codigoInteiro(IdPessoa).isNull() && !aparar(Ano).empty()) {
            // Read once for all keys of this refresh, in a transaction apart from tr.
            const std::string trava = MesTrava();
            for (const auto& chave : chaves)
                if (FonteDaChave(chave)) atualizarChave(tr, chave, deixarCompletas, trava);
        }
        tr.commit();
    } catch (const db::FbError&) {
        // The transaction went out of scope: rolled back.
        ok = false;
        msg_.showMessage(kMsgErroGravarRegistro, shell::DialogType::Error, "Erro");
    }
    // Cleared after success or a database error, so first-refresh mode runs at most once per
    // Iniciar.
    PrimeiraAtualizacao = false;
    abrirSeq();
    return ok;
}

void TDmSeqGerencia::atualizarChave(db::Transaction& tr, const std::string& chave, bool deixarCompleta,
                                    const std::string& mesTrava) {
    const FonteChave& f = *FonteDaChave(chave);
    const std::string id = aparar(IdPessoa);
    const std::string ano = aparar(Ano);
    // A key with 12 or more month rows is left untouched. SEQ_GERENCIA creates 13 rows (00 to 12),
    // so a key already prepared for this year is skipped on every later first refresh.
    if (deixarCompleta) {
        const db::Value n = tr.queryValue("SELECT COUNT(A.MES) AS \"QTDE\" FROM PR_SEQGERENCIA A WHERE  A.IDPESSOA = ? "
                                          "AND A.ANO = ? AND A.TABELA = ?",
                                          {id, ano, chave});
        if (!n.isNull() && n.asInt() >= 12) return;
    }
    SEQ_GERENCIA(tr, id, ano, chave);
    // Keys without a source table keep their rows at 0 here.
    if (*f.tabela == '\0') return; // numbered in the accounting tables themselves

    const std::string mesDtlan = "LPAD(EXTRACT(MONTH FROM A.DTLAN), 2, '0')";
    // The month comes either from the launch date, padded to two digits, or from the table's own
    // MES column.
    const std::string mes = f.mesDeDtlan ? mesDtlan : std::string("A.MES");
    std::string sql = "SELECT " + mes + " AS \"MES\", MAX(A." + f.coluna + ") AS \"ULTIMO\" FROM " + f.tabela +
                      " A WHERE A.IDPESSOA = ? AND A." + f.colunaAno + " = (SELECT cadcli.mexer FROM cadcli) ";
    std::vector<db::Value> params{id};
    // With a lock month, only records up to that month count. For mesTrava "03" this means date
    // month <= 3, or MES <= '03', which as text also includes "00".
    if (!mesTrava.empty()) {
        if (f.travaPorDtlan) {
            sql += " AND EXTRACT(MONTH FROM A.DTLAN) <= ? ";
            params.emplace_back(std::stoi(mesTrava));
        } else {
            sql += " AND A.MES <= ? ";
            params.emplace_back(mesTrava);
        }
    }
    sql += " GROUP BY A.IDPESSOA, " + mes + ", A." + f.colunaAno;

    // Writes only months still at 0 or null, so a number already set by hand or by an earlier fill
    // is never replaced.
    db::Statement gravar = tr.prepare("UPDATE PR_SEQGERENCIA A SET A.ULTSEQ = ? WHERE A.IDPESSOA = ? AND A.ANO = ? "
                                      "AND A.TABELA = ? AND A.MES = ? AND COALESCE(A.ULTSEQ, 0) = 0");
    // Collects every month first and closes the cursor before writing. Months with no month value
    // or with a highest number of 0 are skipped and stay at 0.
    const auto preencher = [&](const std::string& consulta, const std::vector<db::Value>& p) {
        std::vector<std::pair<std::string, std::int64_t>> meses;
        db::Cursor c = tr.query(consulta, p);
        while (c.next()) {
            const db::Value m = c.get("MES");
            const db::Value u = c.get("ULTIMO");
            if (m.isNull() || u.isNull() || u.asInt() == 0) continue;
            meses.emplace_back(aparar(m.asString()), u.asInt());
        }
        c.close();
        for (const auto& [m, u] : meses)
            gravar.execute({u, id, ano, chave, m});
    };
    preencher(sql, params);

    if (chave == "TRANSFERENCIAFINANCEIRA") {
        // The numbers given before this table existed live in the cash book itself; they fill
        // only the months the table left at 0, without the lock limit.
        const db::Value tipo = tr.queryValue("SELECT FIRST 1 A.TIPO FROM TABEMPRESA A WHERE A.CODAUDESP = "
                                             "CAST(? AS VARCHAR(1000)) ORDER BY A.EMPRESA",
                                             {id});
        const bool pagadora = aparar(tipo.asString()) == "1";
        // Takes the highest SEQ_TRANSF_FINAN of each launch month in the client's current year,
        // leaving out rows named 'SALDO DE BALANCO'.
        std::string antigo = "SELECT LPAD(EXTRACT(MONTH FROM A.DTLAN), 2, '0') AS \"MES\", MAX(A.SEQ_TRANSF_FINAN) AS "
                             "\"ULTIMO\" FROM ordcai A INNER JOIN DESCON B ON B.CONTA = A.CONTA INNER JOIN TABEMPRESA "
                             "C ON C.EMPRESA = B.EMPRESA ";
        if (pagadora)
            antigo += "INNER JOIN CHEQORD D ON D.CHEQORD = A.CHEQORD INNER JOIN SUBORD E ON E.ORDPG = D.ORDPG "
                      "INNER JOIN DESPES F ON F.PKEMP = E.PKEMP INNER JOIN TRANSFENTIDADE G ON G.TRANSFENTIDADE = "
                      "F.TRANSFENTIDADE WHERE G.VALOR > 0 AND A.DEBIT <> 0 ";
        else
            antigo += "INNER JOIN ORDCRE D ON D.ORDCRE = A.ORDCRE INNER JOIN TRANSFENTIDADE E ON E.TRANSFENTIDADE = "
                      "D.TRANSFENTIDADE WHERE E.VALOR <> 0 ";
        antigo += " AND C.CODAUDESP = CAST(? AS VARCHAR(1000)) AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT cadcli.mexer "
                  "FROM cadcli) AND UPPER(A.NOME) <> 'SALDO DE BALANCO' GROUP BY "
                  "LPAD(EXTRACT(MONTH FROM A.DTLAN), 2, '0')";
        preencher(antigo, {id});
    }
}

// ---- Editing --------------------------------------------------------------------------------

bool TDmSeqGerencia::travado(const db::Value& idpessoa, const std::string& ano, const std::string& mes,
                             const std::string& tabela) {
    // Reads the row's current number. A month still at 0, or with no row, is never locked and can
    // be edited freely.
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    const db::Value atual = tr.queryValue("SELECT A.ULTSEQ FROM PR_SEQGERENCIA A WHERE  A.IDPESSOA = ? AND A.ANO = ? "
                                          "AND A.MES = ? AND A.TABELA = ? AND A.ULTSEQ <> 0",
                                          {idpessoa, ano, mes, tabela});
    tr.commit();
    if (atual.isNull()) return false;
    // Only a month that already has a number is checked against the entity lock, with "00" checked
    // as January; a true result refuses the change.
    return TRAVA_ENTIDADE(con_, msg_, idpessoa.asString(), mesDaTrava(mes), ano);
}

bool TDmSeqGerencia::EditarUltSeq(const std::string& texto) {
    if (!CdsSeq.active() || CdsSeq.isEmpty()) return false;
    const std::string t = aparar(texto);
    // The length check runs first, so stoll never sees more than ten digits. The bound is the
    // largest 32-bit int: "2147483647" passes and "2147483648" is refused.
    if (!soDigitos(t) || t.size() > 10 || std::stoll(t) > 2147483647LL) {
        msg_.showMessage(kMsgUltSeqInvalido, shell::DialogType::Warning, "Atenção");
        return false;
    }
    const std::string mes = aparar(CdsSeq.field("MES").asString());
    // Months outside "00" to "12", such as "13", skip the lock check.
    if (mesValido(mes) && travado(CdsSeq.field("IDPESSOA"), aparar(CdsSeq.field("ANO").asString()), mes,
                                  aparar(CdsSeq.field("TABELA").asString())))
        return false;
    // The value stays in CdsSeq until Salvar writes it.
    if (CdsSeq.state() == db::DatasetState::Browse) CdsSeq.edit();
    CdsSeq.setField("ULTSEQ", static_cast<std::int64_t>(std::stoll(t)));
    CdsSeq.post();
    return true;
}

bool TDmSeqGerencia::Salvar() {
    Erros = 0;
    // A pending edit is posted so that it counts among the changes.
    if (CdsSeq.active() && CdsSeq.state() != db::DatasetState::Browse) CdsSeq.post();
    const auto mudancas = CdsSeq.active() ? CdsSeq.changes() : std::vector<db::Change>{};
    try {
        db::Transaction tr = con_.begin();
        if (!mudancas.empty()) {
            const auto i = [&](const char* campo) { return static_cast<std::size_t>(CdsSeq.requireField(campo)); };
            const std::size_t iId = i("IDPESSOA"), iAno = i("ANO"), iMes = i("MES"), iTab = i("TABELA"),
                              iUlt = i("ULTSEQ");
            // Written only where the row still holds the number that was read (another
            // workstation or the sequence update may have changed it since).
            db::Statement st = tr.prepare("UPDATE PR_SEQGERENCIA A SET A.ULTSEQ = ? WHERE A.IDPESSOA = ? AND A.ANO = ? "
                                          "AND A.MES = ? AND A.TABELA = ? AND A.ULTSEQ IS NOT DISTINCT FROM ?");
            // Each row is found by its original key and number, and IS NOT DISTINCT FROM also
            // matches a null number. Example: two workstations read 10 and the first saves 15; the
            // second's update then finds no row and counts an error.
            for (const auto& m : mudancas) {
                if (m.status != db::RowStatus::Modified) continue; // the grid neither inserts nor deletes
                // When no original values were kept, the current values are used as the key.
                const auto& o = m.original.empty() ? m.values : m.original;
                try {
                    // A row count other than 1 counts as an error, because the row changed or
                    // vanished in the meantime.
                    if (st.execute({m.values[iUlt], o[iId], o[iAno], o[iMes], o[iTab], o[iUlt]}) != 1) ++Erros;
                } catch (const db::FbError&) {
                    ++Erros;
                }
            }
        }
        // Either all changed rows are written or none are. After any error the transaction stays
        // uncommitted and rolls back when it leaves scope.
        if (Erros == 0) tr.commit();
    } catch (const db::FbError&) {
        ++Erros;
    }
    if (Erros != 0)
        msg_.showMessage(kMsgErroGravarRegistro, shell::DialogType::Error, "Erro");
    else
        msg_.showMessage(kMsgSalvoSucessoSeq, shell::DialogType::Information, "");
    // Reloads from the database after either outcome, so failed edits are discarded and must be
    // typed again.
    Cancelar();
    return Erros == 0;
}

void TDmSeqGerencia::Cancelar() {
    // Drops the edit in progress; the reload also discards posted changes that were not saved.
    if (CdsSeq.active() && CdsSeq.state() != db::DatasetState::Browse) CdsSeq.cancel();
    abrirSeq();
}

// ---- Command line ---------------------------------------------------------------------------

std::vector<LinhaSeqGerencia> TDmSeqGerencia::Listar() {
    // Lists the rows of the current entity and year only, ordered by key and month; a null number
    // is listed as 0.
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT TABELA, MES, ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = ? "
                            "ORDER BY TABELA, MES",
                            {IdPessoa, Ano});
    std::vector<LinhaSeqGerencia> r;
    while (c.next())
        r.push_back({c[0].asString(), c[1].asString(), c[2].isNull() ? 0 : c[2].asInt()});
    c.close();
    tr.commit();
    return r;
}

bool TDmSeqGerencia::Corrigir(const std::string& tabela, const std::string& mes, long long ultseq) {
    // Validates everything before touching the database; an invalid argument throws rather than
    // showing a message.
    if (std::find(ChavesGerenciadas().begin(), ChavesGerenciadas().end(), tabela) == ChavesGerenciadas().end())
        throw std::invalid_argument("Tabela de sequência desconhecida: " + tabela + ".");
    if (!mesValido(mes)) throw std::invalid_argument("Mês inválido: " + mes + ".");
    if (ultseq < 0 || ultseq > 2147483647LL) throw std::invalid_argument("Último número inválido.");
    // Makes sure the month rows exist, in a transaction committed on its own, so they remain even
    // if the lock refuses the change below.
    SEQ_GERENCIA(IdPessoa, Ano, tabela);
    if (travado(codigoInteiro(IdPessoa), Ano, mes, tabela)) return false;
    try {
        db::Transaction tr = con_.begin();
        // Unlike Salvar, this overwrites whatever number the row holds, with no check against a
        // value read earlier.
        tr.execute("UPDATE PR_SEQGERENCIA A SET A.ULTSEQ = ? WHERE A.IDPESSOA = ? AND A.ANO = ? AND A.MES = ? AND "
                   "A.TABELA = ?",
                   {static_cast<std::int64_t>(ultseq), IdPessoa, Ano, mes, tabela});
        tr.commit();
    } catch (const db::FbError&) {
        msg_.showMessage(kMsgErroGravarRegistro, shell::DialogType::Error, "Erro");
        return false;
    }
    msg_.showMessage(kMsgSalvoSucessoSeq, shell::DialogType::Information, "");
    return true;
}

} // namespace voral::sequences
