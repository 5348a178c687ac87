/*
 * Runs the numbering of sequence families for one entity and month. _Confirmar checks the month
 * and the entity, takes the entity's run lock, and calls executar for each chosen, available
 * family in number order. executar opens one transaction per family, locks the entity's TABEMPRESA
 * row, numbers the run's month and every later month the family had already numbered, then commits
 * or rolls back and restores MesRef and the package flags. numerarTabela is the common body of the
 * table families: it picks a starting number from PR_SEQGERENCIA, inserts the numbered rows and
 * records the last number. Colunas and Selecao give rows by column name.
 */
#include "sequences/UDmAtualiza.h"

#include "db/Errors.h"
#include "platform/Estacao.h"
#include "sequences/Comum.h"
#include "sequences/UTrava.h"
#include "shell/Entidades.h"
#include "shell/Texto.h"
#include "shell/TravaExecucao.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <set>

namespace voral::sequences {

namespace {

// Firebird codes of a row held by another transaction.
bool eConflitoDeTrava(const db::FbError& e) {
    // Any code not listed here counts as an ordinary error, which iniciarFamilia rethrows
    // unchanged.
    switch (e.gdsCode()) {
    case 335544336: // deadlock
    case 335544345: // lock_conflict
    case 335544451: // update_conflict
    case 335544510: // lock_timeout
    case 335544878: // concurrent_transaction
        return true;
    default:
        return false;
    }
}

using texto::aparar;
using texto::maiusculas;
using texto::soDigitos;

// 3 gives "03" and 13 gives "13"; callers pass months from 0 to 13.
std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Rows of a table family written per execution of the insertion block.
constexpr std::size_t kLinhasPorBloco = 32;

} // namespace

// ---- Rows by column name ----------------------------------------------------------------

Colunas::Colunas(const std::vector<db::Column>& cs) {
    // Keys are upper-cased so that lookups ignore case. emplace keeps the first position when two
    // names differ only in case, and nomes_ keeps the spelling as received.
    for (const auto& c : cs) {
        indice_.emplace(maiusculas(c.name), nomes_.size());
        nomes_.push_back(c.name);
    }
}

// Same indexing as the cursor-column constructor, for a list of names.
Colunas::Colunas(const std::vector<std::string>& nomes) {
    for (const auto& n : nomes) {
        indice_.emplace(maiusculas(n), nomes_.size());
        nomes_.push_back(n);
    }
}

// Throws instead of returning a sentinel, so a misspelt column fails its family before any row is
// written.
std::size_t Colunas::indice(std::string_view nome) const {
    const auto it = indice_.find(maiusculas(nome));
    if (it == indice_.end()) throw std::out_of_range("Coluna ausente da seleção: " + std::string(nome) + ".");
    return it->second;
}

// Reads every row into memory before returning; the index comes from the cursor's own columns, so
// positions match row().
Selecao Selecao::ler(db::Transaction& tr, const std::string& sql, const std::vector<db::Value>& p) {
    Selecao s;
    db::Cursor c = tr.query(sql, p);
    s.colunas = Colunas(c.columns());
    while (c.next())
        s.linhas.push_back(c.row());
    return s;
}

// Looks up every key name before sorting, so an unknown name throws and leaves the rows unsorted.
void ordenar(Selecao& s, const std::vector<std::string>& ordem) {
    std::vector<std::size_t> idx;
    for (const auto& o : ordem)
        idx.push_back(s.colunas.indice(o));
    std::sort(s.linhas.begin(), s.linhas.end(), [&](const std::vector<db::Value>& a, const std::vector<db::Value>& b) {
        for (std::size_t i : idx)
            if (const int c = db::Value::compare(a[i], b[i])) return c < 0;
        // Rows equal on the keys are ordered by all their columns from the first, so the order
        // does not depend on the order the server returned them.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (const int c = db::Value::compare(a[i], b[i])) return c < 0;
        return false;
    });
}

// ---- The engine -------------------------------------------------------------------------

TDmAtualiza::TDmAtualiza(db::Connection& conexao, shell::MessagePort& mensagens, std::string exercicio)
    : con_(conexao), msg_(mensagens), exercicio_(std::move(exercicio)) {
    // The exercise must be exactly four digits, such as "2024"; "24" or "20a4" throws.
    if (exercicio_.size() != 4 || !soDigitos(exercicio_))
        throw std::invalid_argument("Exercício inválido: \"" + exercicio_ + "\".");
}

// Aguarde may be empty, in which case nothing is shown. With three of five families running, the
// title on CRIAR gets " (3 de 5)". The stop is checked only on INC, so it interrupts between rows.
void TDmAtualiza::progresso(const std::string& op, const std::string& msg, long n, const std::string& titulo) {
    if (Aguarde) {
        // The overall progress rides on the title: which family of how many.
        if (op == "CRIAR" && TotalFamilias > 1)
            Aguarde(op, msg, n,
                    titulo + " (" + std::to_string(FamiliaCorrente) + " de " + std::to_string(TotalFamilias) + ")");
        else
            Aguarde(op, msg, n, titulo);
    }
    // A stop asked for while the wait window processed the click.
    if (Parar && op == "INC") throw Interrompida();
}

// Each screen callback is optional, and any other kind or operation is ignored.
void TDmAtualiza::GerenciaObjeto(const std::string& tipo, const std::string& op, const std::string& valor) {
    if (tipo == "LABEL" && op == "ATRIBUIR") {
        if (Tela.lbTravaDiario) Tela.lbTravaDiario(valor);
    } else if (tipo == "MEMO" && op == "LIMPAR") {
        if (Tela.memoLimpar) Tela.memoLimpar();
    } else if (tipo == "MEMO" && op == "ADD") {
        if (Tela.memoAdd) Tela.memoAdd(valor);
    }
}

// The first argument is not used; "1.1.2-3" becomes "1123".
std::string TDmAtualiza::Retorna_ContaCMovimento(const std::string&, const std::string& conta) {
    std::string r;
    for (char c : conta)
        if (c != '-' && c != '.') r += c;
    return r;
}

// Writes a blank line, a header with the name and another blank line, then the note only when it
// is not blank after trimming, and finally the SQL.
void TDmAtualiza::SQL_MEMO(const std::string& sql, const std::string& nome, const std::string& obs) {
    GerenciaObjeto("MEMO", "ADD", " ");
    GerenciaObjeto("MEMO", "ADD", "--***** (" + nome + ") ****************************");
    GerenciaObjeto("MEMO", "ADD", " ");
    if (!aparar(obs).empty()) {
        GerenciaObjeto("MEMO", "ADD", obs);
        GerenciaObjeto("MEMO", "ADD", " ");
    }
    GerenciaObjeto("MEMO", "ADD", sql);
}

// Runs in its own committed transaction. Text that starts with SELECT after trimming, in any case,
// returns its first row; anything else is executed and returns an empty vector.
std::vector<db::Value> TDmAtualiza::SQL(const std::string& texto) {
    db::Transaction tr = con_.begin();
    std::vector<db::Value> linha;
    if (maiusculas(aparar(texto)).rfind("SELECT", 0) == 0)
        linha = tr.queryRow(texto);
    else
        tr.execute(texto);
    tr.commit();
    return linha;
}

// An unknown code, or one that Entidades rejects with invalid_argument, gives an empty string.
std::string TDmAtualiza::IDPESSOA_RETORNAR(const std::string& codemp) {
    try {
        const auto e = shell::Entidades(con_).porNumero(codemp);
        return e ? e->idPessoa : std::string();
    } catch (const std::invalid_argument&) {
        return "";
    }
}

// Also shows the returned lock text on the screen label.
std::string TDmAtualiza::_PREENCHE_TRAVA(const std::string& cod) {
    const std::string t = sequences::_PREENCHE_TRAVA(con_, cod);
    GerenciaObjeto("LABEL", "ATRIBUIR", t);
    return t;
}

bool TDmAtualiza::TRAVA_ENTIDADE(const std::string& idpessoa, const std::string& mes, const std::string& ano) {
    return sequences::TRAVA_ENTIDADE(con_, msg_, idpessoa, mes, ano);
}

// Returns the largest ULTSEQ recorded for earlier months of the same year and table, plus one.
// With months "01" and "02" holding 120 and 250, month "03" starts at 251.
int TDmAtualiza::RETORNA_SEQ(db::Transaction& tr, const std::string& idpessoa, const std::string& ano,
                             const std::string& mes, const std::string& tabela) {
    // MES is text: "02" < "10" as the months are always two digits.
    const db::Value v = tr.queryValue("SELECT MAX(A.ULTSEQ) AS \"ULTSEQ\" FROM PR_SEQGERENCIA A "
                                      "WHERE A.IDPESSOA = ? AND A.MES < ? AND A.ANO = ? AND A.TABELA = ?",
                                      {db::Value(idpessoa), mes, ano, tabela});
    // A null MAX (no earlier month) or a last number of zero gives 0, which numerarTabela treats
    // as "ask the family".
    if (v.isNull() || v.asInt() <= 0) return 0;
    return static_cast<int>(v.asInt()) + 1;
}

// Same as the transaction overload, but in its own committed transaction.
int TDmAtualiza::RETORNA_SEQ(const std::string& idpessoa, const std::string& ano, const std::string& mes,
                             const std::string& tabela) {
    db::Transaction tr = con_.begin();
    const int r = RETORNA_SEQ(tr, idpessoa, ano, mes, tabela);
    tr.commit();
    return r;
}

// Upsert keyed by IDPESSOA, ANO, MES and TABELA: the month's row is updated when present,
// otherwise inserted.
void TDmAtualiza::SEQ_GERENCIA(db::Transaction& tr, const std::string& idpessoa, const std::string& ano, int ultseq,
                               const std::string& mes, const std::string& tabela) {
    const std::vector<db::Value> chave{db::Value(idpessoa), ano, mes, tabela};
    const auto existe = tr.queryRow("SELECT 'X' FROM PR_SEQGERENCIA A WHERE A.IDPESSOA = ? AND A.ANO = ? "
                                    "AND A.MES = ? AND A.TABELA = ?",
                                    chave);
    if (!existe.empty())
        tr.execute("UPDATE PR_SEQGERENCIA A SET A.ULTSEQ = ? WHERE A.IDPESSOA = ? AND A.ANO = ? AND A.MES = ? "
                   "AND A.TABELA = ?",
                   {ultseq, db::Value(idpessoa), ano, mes, tabela});
    else
        tr.execute("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (?, ?, ?, ?, ?)",
                   {db::Value(idpessoa), ano, mes, tabela, ultseq});
}

// Same as the transaction overload, but in its own committed transaction.
void TDmAtualiza::SEQ_GERENCIA(const std::string& idpessoa, const std::string& ano, int ultseq,
                               const std::string& mes, const std::string& tabela) {
    db::Transaction tr = con_.begin();
    SEQ_GERENCIA(tr, idpessoa, ano, ultseq, mes, tabela);
    tr.commit();
}

std::vector<std::string> TDmAtualiza::_Ajuda() const { return {kTituloAjuda, kTextoAjuda, ""}; }

// Returns an empty list when no discount lacks a revenue record. The heading is added only before
// the first row, then two lines per row. ANO is selected but not printed, so the same month in two
// years shows twice.
std::vector<std::string> TDmAtualiza::_VERIFICA_RATEIO_PAGAMENTO_DESCONTO() {
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT DISTINCT A.EMPRESA, EXTRACT(YEAR FROM A.dtlan) AS \"ANO\", "
                            "EXTRACT(MONTH FROM A.dtlan) AS \"MES\" FROM RATEIO_PAGAMENTO A WHERE "
                            "    A.cheqn LIKE '%DESCON%'     AND A.ficharec IS NULL ");
    std::vector<std::string> linhas;
    while (c.next()) {
        // The heading is filled only while the list is still empty, so it appears once.
        if (linhas.empty())
            linhas = {"ERRO: Desconto de rateio de pagamento sem vínculo com ficha de receita. (Módulo Contas)",
                      "",
                      "",
                      "SOLUÇÃO: Acesse o módulo Contas",
                      "          Conta Corrente >> Ordem de Pagamento >> 8 - Efetuar rateio dos cheques p/ os empenhos",
                      "          e execute a rotina para o(s) seguinte(s) mes(es):",
                      ""};
        linhas.push_back("Empresa: " + c.get("EMPRESA").asString() + " e Mês: " + c.get("MES").asString());
        linhas.push_back("");
    }
    tr.commit();
    return linhas;
}

// Starts a family's transaction and takes the entity's row lock, so that two workstations
// never number the same entity at once.
db::Transaction TDmAtualiza::iniciarFamilia() {
    // Waits up to EsperaTravaSegundos for another transaction's lock instead of failing at once.
    db::TransactionOptions op;
    op.wait = true;
    op.lockTimeoutSeconds = EsperaTravaSegundos;
    db::Transaction tr = con_.begin(op);
    try {
        // Firebird takes WITH LOCK row locks as rows are fetched, so the loop fetches them all;
        // the locks last until the family's commit or rollback.
        db::Cursor c = tr.query("SELECT A.EMPRESA FROM TABEMPRESA A WHERE A.CODAUDESP = ? WITH LOCK", {IdPessoa});
        while (c.next()) {
        }
    } catch (const db::FbError& e) {
        // Lock conflicts become the other-workstation message; any other error is rethrown.
        if (eConflitoDeTrava(e)) throw std::runtime_error(kMsgOutraEstacao);
        throw;
    }
    return tr;
}

// Closes the progress display and marks the run as failed. With abortar it throws EAbort, which
// ends the whole run in _Confirmar; otherwise it warns, and the run goes on with the next family.
void TDmAtualiza::recusar(const std::string& aviso, bool abortar) {
    progresso("DESTRUIR");
    Erros = 1;
    if (abortar) throw EAbort(aviso);
    msg_.showMessage(aviso, shell::DialogType::Warning, "");
}

// Finds the highest month after codigo that the family's table or its PR_SEQGERENCIA rows hold for
// this entity and year. It returns the months in between, each as two digits. With codigo "03" and
// the table reaching "05", it returns {"04","05"}. Values that are null or not numbers are
// ignored.
std::vector<std::string> TDmAtualiza::mesesPosteriores(db::Transaction& tr, const Familia& f,
                                                         const std::string& codigo) {
    int ultimo = 0;
    auto maior = [&](const db::Value& v) {
        const auto n = v.isNull() ? std::nullopt : texto::inteiro(v.asString());
        if (n && *n > ultimo) ultimo = static_cast<int>(*n);
    };
    // Families with an empty table name number in place and skip this check.
    if (*f.tabela) {
        const std::string mes = f.mesDaTabela ? f.mesDaTabela : "MES";
        const std::string colAno = f.anoDaTabela ? f.anoDaTabela : "ANO";
        maior(tr.queryValue("SELECT MAX(" + mes + ") FROM " + f.tabela + " WHERE IDPESSOA = ? AND " + colAno + " = ? AND " + mes +
                                " > ?",
                            {IdPessoa, std::stoi(ano()), codigo}));
    }
    // The journal's last number of January and December also stands for its opening and
    // closing packages: its own table says which months it numbered.
    if (*f.chave && !f.pacotes)
        maior(tr.queryValue("SELECT MAX(MES) FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = ? AND TABELA = ? "
                            "AND MES > ? AND ULTSEQ > 0",
                            {IdPessoa, ano(), f.chave, codigo}));
    // For the opening package, codigo "00" makes every month from "01" later.
    std::vector<std::string> r;
    // The cap is 12 for ordinary families and 13 for package families, so "13" is renumbered only
    // for families that number the closing package.
    for (int m = std::stoi(codigo) + 1; m <= std::min(ultimo, f.pacotes ? 13 : 12); ++m)
        r.push_back(doisDigitos(m));
    return r;
}

// Deletes the month's earlier rows, chooses the first number, reads the selection, inserts the
// rows with consecutive numbers, and records the last one under the family's key. It uses the
// family set in atual_ by executar.
long TDmAtualiza::numerarTabela(db::Transaction& tr, const FamiliaTabela& f) {
    const Familia& fam = *atual_;
    const std::string mes = detail::mesValido(MesRef);
    // The delete comes first, so a renumbered month never keeps rows from its previous run.
    if (!f.apagar.empty()) tr.execute(f.apagar, f.pApagar);
    int n = RETORNA_SEQ(tr, IdPessoa, ano(), mes, fam.chave);
    // With no earlier month recorded, the family's own query gives the starting number.
    if (n == 0) n = static_cast<int>(tr.queryValue(f.proximo, f.pProximo).asInt());
    // A query that yields 0 or a negative number still starts at 1.
    if (n < 1) n = 1;
    if (f.registrar)
        SQL_MEMO(f.selecao, fam.procedimento,
                 f.observacao.empty() ? "-- Salva na tabela " + std::string(fam.tabela) : f.observacao);
    // A family with its own row builder bypasses the SQL selection.
    const Selecao s = f.linhas ? f.linhas(tr) : Selecao::ler(tr, f.selecao, f.pSelecao);
    progresso("ZERAR");
    progresso("TOTAL", "", static_cast<long>(s.size()));
    // The rows go to the server kLinhasPorBloco at a time, in one block of INSERTs, so that the
    // round trips do not outweigh the writes; the rest one by one.
    const std::string tabela = fam.tabela;
    std::string colunas, marcas;
    for (std::size_t c = 0; c < f.gravar.size(); ++c) {
        colunas += (c ? ", " : "") + f.gravar[c].destino;
        marcas += c ? ", ?" : "?";
    }
    // Used for the rows left over after the blocks, and for every row when there are fewer than
    // 32.
    db::Statement umaLinha = tr.prepare("INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + marcas + ")");
    db::Statement bloco;
    // The block declares 32 times as many parameters as there are columns, each typed as its
    // target column: 3 columns give 96 parameters, P0_0 to P31_2.
    if (s.size() >= kLinhasPorBloco) {
        std::string declara, corpo;
        for (std::size_t k = 0; k < kLinhasPorBloco; ++k) {
            std::string valores;
            for (std::size_t c = 0; c < f.gravar.size(); ++c) {
                const std::string nome = "P" + std::to_string(k) + "_" + std::to_string(c);
                declara += std::string(declara.empty() ? "" : ", ") + nome + " TYPE OF COLUMN " + tabela + "." +
                           f.gravar[c].destino + " = ?";
                valores += (c ? ", :" : ":") + nome;
            }
            corpo += "INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + valores + "); ";
        }
        bloco = tr.prepare("EXECUTE BLOCK (" + declara + ") AS BEGIN " + corpo + "END");
    }
    std::vector<db::Value> p;
    p.reserve(f.gravar.size() * kLinhasPorBloco);
    std::size_t i = 0;
    // With 70 rows, two blocks write rows 0 to 63 with numbers n to n+63, and the single-row loop
    // writes the last 6.
    for (; i + kLinhasPorBloco <= s.size() && bloco.isValid(); i += kLinhasPorBloco) {
        p.clear();
        for (std::size_t k = 0; k < kLinhasPorBloco; ++k) {
            const Linha l = s[i + k];
            for (const auto& c : f.gravar)
                p.push_back(c.valor(l, n + static_cast<int>(k)));
        }
        bloco.execute(p);
        n += static_cast<int>(kLinhasPorBloco);
        // Progress advances one step per row, so a stop can come right after a block.
        for (std::size_t k = 0; k < kLinhasPorBloco; ++k)
            progresso("INC");
    }
    // Also handles every row when no block was prepared.
    for (; i < s.size(); ++i, ++n) {
        const Linha l = s[i];
        p.clear();
        for (const auto& c : f.gravar)
            p.push_back(c.valor(l, n));
        umaLinha.execute(p);
        progresso("INC");
    }
    // Records n-1, the last number used. An empty selection records nothing, so an existing month
    // row keeps its old value.
    if (s.size() > 0) SEQ_GERENCIA(tr, IdPessoa, ano(), n - 1, mes, fam.chave);
    return static_cast<long>(s.size());
}

// One family: its transaction with the entity's lock, the run's month and the later months it
// had numbered, then the commit. A refusal or an error rolls everything back.
void TDmAtualiza::executar(const Familia& f) {
    // Later months overwrite MesRef and the package flags, so the run's values are saved here and
    // restored on every exit.
    const std::string mesRun = MesRef;
    const bool abertura = CkAbertura, encerramento = CkEncerramento;
    auto restaurar = [&] {
        MesRef = mesRun;
        CkAbertura = abertura;
        CkEncerramento = encerramento;
        atual_ = nullptr;
    };
    atual_ = &f;
    progresso("CRIAR", f.progresso, 0, kTituloAguarde);
    db::Transaction tr;
    std::string mes;
    std::size_t passo = 0;
    try {
        tr = iniciarFamilia();
        // A package family with the opening flag starts at "00", and with the closing flag at
        // "13"; all other families start at the run's month.
        const std::string codigo = f.pacotes && CkAbertura ? "00" : f.pacotes && CkEncerramento ? "13" : MesRef;
        std::vector<std::string> meses{codigo};
        for (auto& m : mesesPosteriores(tr, f, codigo))
            meses.push_back(std::move(m));
        for (passo = 0; passo < meses.size(); ++passo) {
            mes = meses[passo];
            // Later months run as plain months, except "13", which runs as the closing package
            // with MesRef "12".
            if (passo > 0) {
                CkAbertura = false;
                CkEncerramento = mes == "13";
                MesRef = mes == "13" ? "12" : mes;
            } else if (f.pacotes && (mes == "00" || mes == "13")) {
                MesRef = mes == "00" ? "01" : "12";
            }
            const auto t0 = std::chrono::steady_clock::now();
            // Every month shares the one transaction, so a failure in a later month also undoes
            // the run's month.
            const long linhas = f.numerar(*this, tr);
            Resultados.push_back(
                {f.numero, mes, linhas, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()});
        }
        tr.commit();
    } catch (const Recusa& r) {
        // For a refusal in a later month (run "03", failing "05"), the message names both months.
        if (tr.isActive()) tr.rollback();
        restaurar();
        // A later month renumbered with the run's names itself.
        recusar(passo > 0 ? std::string(r.what()) + "\r(mês " + mes + ", renumerado junto com o mês " + mesRun + ")"
                          : std::string(r.what()),
                r.abortar());
        return;
    } catch (...) {
        // Any other failure is rolled back and rethrown to _Confirmar after the state is restored.
        if (tr.isActive()) tr.rollback();
        restaurar();
        progresso("DESTRUIR");
        throw;
    }
    restaurar();
    progresso("DESTRUIR");
}

// An unknown number, or a family that is not built, throws invalid_argument.
void TDmAtualiza::executarFamilia(int numero) {
    const Familia* f = FamiliaPorNumero(numero);
    if (!f || !f->disponivel()) throw std::invalid_argument(kMsgNaoDisponivel);
    executar(*f);
}

// Only the first two characters of mes and the first three of entidade are read: "012 - ..." gives
// code "012". The month must be "01" to "12".
void TDmAtualiza::_Confirmar(const std::string& mes, const std::string& entidade, bool ckEncerramento,
                             bool ckAbertura, int indexMes, const std::set<int>& familias) {
    ultimaOk_ = false;
    Erros = 0;
    Resultados.clear();
    MesRef = mes.substr(0, 2);
    const std::string cod = entidade.substr(0, 3);
    std::optional<shell::Entidade> ent;
    if (soDigitos(cod) && soDigitos(MesRef) && MesRef >= "01" && MesRef <= "12")
        ent = shell::Entidades(con_).porNumero(cod);
    else {
        msg_.showMessage("Entidade ou mês inválido.", shell::DialogType::Warning, "");
        return;
    }
    TipoEntidade = ent ? ent->tipo : std::string();
    IdPessoa = ent ? ent->idPessoa : std::string();
    if (IdPessoa.empty()) {
        msg_.showMessage(kMsgSemCodigoTce, shell::DialogType::Warning, "");
        return;
    }
    // A true result means the month is locked for the entity, and the run stops without a message
    // of its own.
    if (TRAVA_ENTIDADE(IdPessoa, MesRef, ano())) return;
    // Selected numbers that are unknown or not built are skipped; the run needs at least one it
    // can execute.
    const bool algum = std::any_of(familias.begin(), familias.end(), [](int n) {
        const Familia* f = FamiliaPorNumero(n);
        return f && f->disponivel();
    });
    if (!algum) {
        msg_.showMessage(kMsgSelecioneOpcao, shell::DialogType::Warning, "");
        return;
    }
    // One numbering or generation of the entity at a time, on any workstation.
    std::optional<shell::TravaExecucao> trava;
    // The run lock is held for the rest of the call, covering every family of this run.
    try {
        trava.emplace(con_, ent->empresa, platform::nomeEstacao());
    } catch (const shell::OutraEstacaoExecutando& e) {
        msg_.showMessage(e.what(), shell::DialogType::Warning, "");
        return;
    }
    try {
        GerenciaObjeto("MEMO", "LIMPAR", "");
        CbEnt = cod;
        CbMes = mes.substr(0, 2);
        CbMes_Index = indexMes;
        CkAbertura = ckAbertura;
        CkEncerramento = ckEncerramento;
        Parar = false;
        TotalFamilias = FamiliaCorrente = 0;
        // Counted first so that each progress title can show "i de total".
        for (const auto& f : Familias())
            if (f.disponivel() && familias.count(f.numero)) ++TotalFamilias;
        for (const auto& f : Familias())
            if (f.disponivel() && familias.count(f.numero)) {
                // Parar is also checked between families, so a stop asked for after a family's
                // last row ends the run here.
                if (Parar) throw Interrompida();
                ++FamiliaCorrente;
                executar(f);
            }
    } catch (const Interrompida& e) {
        // Stopped by the user: said once, and not as an error of the data.
        Erros = 1;
        Parar = false;
        msg_.showMessage(e.what(), shell::DialogType::Information, "");
        return;
    } catch (const EAbort& e) {
        // The refusal and the run's failure in one box.
        Erros = 1;
        msg_.showMessage(e.motivo().empty() ? std::string(kMsgErroAtualizacao)
                                            : e.motivo() + "\r\r" + kMsgErroAtualizacao,
                         shell::DialogType::Warning, "");
        return;
    } catch (const std::exception& e) {
        // A run that ended in an exception is never reported as a success.
        Erros = 1;
        msg_.showMessage(e.what(), shell::DialogType::Warning, "");
    }
    // Erros is set by recusar or by the handlers. After a plain exception, the generic failure
    // message follows the exception's own message.
    if (Erros < 1) {
        ultimaOk_ = true;
        msg_.showMessage(kMsgSucesso, shell::DialogType::Information, "");
    } else {
        msg_.showMessage(kMsgErroAtualizacao, shell::DialogType::Warning, "");
    }
}

} // namespace voral::sequences
