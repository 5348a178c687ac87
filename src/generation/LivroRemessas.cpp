/*
 * Keeps the ledger of remittances in three tables: PR_REMESSA has one row per run with its status,
 * PR_REMESSA_ARQUIVO the files written with lines, size and hash, and PR_REMESSA_MARCA each sent
 * mark made, so a run's marks can be set back to 'N'. Methods that take a Transaction work inside
 * the caller's one; the others open and commit their own, the read-only ones as read committed.
 * listar and ultima check existe first, so a database without the tables yields nothing instead of
 * an error.
 */
#include "generation/LivroRemessas.h"

#include "shell/Texto.h"
#include "shell/TravaExecucao.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace voral::generation {

namespace {

// Shared select list ending in a space; each query appends its WHERE, and ler reads the columns by
// these names.
constexpr const char* kColunas =
    "SELECT R.ID, R.EMPRESA, R.IDPESSOA, R.ANO, R.MES, R.PACOTE, R.INICIO, R.FIM, R.ESTACAO, R.USUARIO, R.PASTA, "
    "R.PASTA_TRABALHO, R.ZIP, R.ZIP_SHA256, R.SITUACAO, R.ENTREGUE_EM FROM PR_REMESSA R ";

} // namespace

// Any other letter, 'M' included, is the monthly package.
std::string nomePacote(char pacote) {
    switch (pacote) {
    case 'A': return "Abertura";
    case 'E': return "Encerramento";
    case 'R': return "Reenvio";
    default: return "Mensal";
    }
}

LivroRemessas::LivroRemessas(db::Connection& con) : con_(con) {}

// Each call gets a table name and its creation script; scripts with several statements separate
// them with ';'.
void LivroRemessas::garantirTabelas() {
    shell::garantirTabela(con_, "PR_REMESSA",
                          "CREATE TABLE PR_REMESSA (ID INTEGER NOT NULL, EMPRESA INTEGER NOT NULL, IDPESSOA VARCHAR(7), "
                          "ANO INTEGER NOT NULL, MES CHAR(2) NOT NULL, PACOTE CHAR(1) NOT NULL, INICIO TIMESTAMP, FIM "
                          "TIMESTAMP, ESTACAO VARCHAR(100), USUARIO VARCHAR(63), PASTA VARCHAR(1000), PASTA_TRABALHO "
                          "VARCHAR(1000), ZIP VARCHAR(255), ZIP_SHA256 CHAR(64), SITUACAO VARCHAR(12) NOT NULL, "
                          "ENTREGUE_EM TIMESTAMP, CONSTRAINT PK_PR_REMESSA PRIMARY KEY (ID));"
                          "CREATE INDEX IX_PR_REMESSA_MES ON PR_REMESSA (EMPRESA, ANO, MES, PACOTE);"
                          "CREATE GENERATOR GEN_PR_REMESSA");
    shell::garantirTabela(con_, "PR_REMESSA_ARQUIVO",
                          "CREATE TABLE PR_REMESSA_ARQUIVO (ID_REMESSA INTEGER NOT NULL, ARQUIVO VARCHAR(80) NOT NULL, "
                          "LINHAS INTEGER, BYTES BIGINT, SHA256 CHAR(64), CONSTRAINT PK_PR_REMESSA_ARQUIVO PRIMARY KEY "
                          "(ID_REMESSA, ARQUIVO))");
    shell::garantirTabela(con_, "PR_REMESSA_MARCA",
                          "CREATE TABLE PR_REMESSA_MARCA (ID_REMESSA INTEGER NOT NULL, TABELA VARCHAR(63) NOT NULL, "
                          "CHAVE VARCHAR(63) NOT NULL, COLUNA VARCHAR(63) NOT NULL, VALOR VARCHAR(200) NOT NULL);"
                          "CREATE INDEX IX_PR_REMESSA_MARCA ON PR_REMESSA_MARCA (ID_REMESSA)");
}

// CHAR columns come padded, so codes are trimmed; paths and the station name are kept as read.
RemessaRegistrada LivroRemessas::ler(const db::Cursor& c) {
    RemessaRegistrada r;
    r.id = static_cast<int>(c.get("ID").asInt());
    r.empresa = static_cast<int>(c.get("EMPRESA").asInt());
    r.idPessoa = texto::aparar(c.get("IDPESSOA").asString());
    r.ano = static_cast<int>(c.get("ANO").asInt());
    r.mes = texto::aparar(c.get("MES").asString());
    const std::string pacote = texto::aparar(c.get("PACOTE").asString());
    // An empty PACOTE is read as 'M', the monthly package.
    r.pacote = pacote.empty() ? 'M' : pacote[0];
    r.inicio = c.get("INICIO");
    r.fim = c.get("FIM");
    r.estacao = c.get("ESTACAO").asString();
    r.usuario = texto::aparar(c.get("USUARIO").asString());
    r.pasta = c.get("PASTA").asString();
    r.pastaTrabalho = c.get("PASTA_TRABALHO").asString();
    r.zip = c.get("ZIP").asString();
    r.zipSha256 = texto::aparar(c.get("ZIP_SHA256").asString());
    r.situacao = texto::aparar(c.get("SITUACAO").asString());
    r.entregueEm = c.get("ENTREGUE_EM");
    return r;
}

// Appends to r.arquivos, so a second call would list the files twice.
void LivroRemessas::lerArquivos(db::Transaction& tr, RemessaRegistrada& r) {
    db::Cursor c = tr.query("SELECT ARQUIVO, LINHAS, BYTES, SHA256 FROM PR_REMESSA_ARQUIVO WHERE ID_REMESSA = ? ORDER BY "
                            "ARQUIVO",
                            {r.id});
    while (c.next())
        r.arquivos.push_back({c[0].asString(), static_cast<int>(c[1].asInt()), c[2].asInt(), texto::aparar(c[3].asString())});
}

// r is taken by value, so the caller's copy keeps its old id; FIM and USUARIO are filled by the
// database, and ENTREGUE_EM stays null.
int LivroRemessas::registrar(db::Transaction& tr, RemessaRegistrada r, const std::set<MarcaFeita>& marcas) {
    r.id = static_cast<int>(tr.queryValue("SELECT GEN_ID(GEN_PR_REMESSA, 1) FROM RDB$DATABASE").asInt());
    tr.execute("INSERT INTO PR_REMESSA (ID, EMPRESA, IDPESSOA, ANO, MES, PACOTE, INICIO, FIM, ESTACAO, USUARIO, PASTA, "
               "PASTA_TRABALHO, ZIP, ZIP_SHA256, SITUACAO) VALUES (?,?,?,?,?,?,?,CURRENT_TIMESTAMP,?,CURRENT_USER,?,?,?,?,?)",
               {r.id, r.empresa, r.idPessoa, r.ano, r.mes, std::string(1, r.pacote), r.inicio, r.estacao.substr(0, 100),
                r.pasta, r.pastaTrabalho, r.zip, r.zipSha256, r.situacao});
    db::Statement arq = tr.prepare("INSERT INTO PR_REMESSA_ARQUIVO (ID_REMESSA, ARQUIVO, LINHAS, BYTES, SHA256) VALUES (?,?,?,?,?)");
    for (const auto& a : r.arquivos) arq.execute({r.id, a.arquivo, a.linhas, a.bytes, a.sha256});
    db::Statement marca = tr.prepare("INSERT INTO PR_REMESSA_MARCA (ID_REMESSA, TABELA, CHAVE, COLUNA, VALOR) VALUES (?,?,?,?,?)");
    // marcas is a set, so a mark made twice is recorded once.
    for (const auto& m : marcas) marca.execute({r.id, m.tabela, m.chave, m.coluna, m.valor});
    return r.id;
}

// Only the newest row (highest ID) among GRAVADA, PUBLICADA and PERDIDA is returned.
std::optional<RemessaRegistrada> LivroRemessas::pendente(db::Transaction& tr, int empresa, int ano, const std::string& mes,
                                                          char pacote) {
    db::Cursor c = tr.query(std::string(kColunas) +
                                "WHERE R.EMPRESA = ? AND R.ANO = ? AND R.MES = ? AND R.PACOTE = ? AND R.SITUACAO IN "
                                "('GRAVADA','PUBLICADA','PERDIDA') ORDER BY R.ID DESC",
                            {empresa, ano, mes, std::string(1, pacote)});
    if (!c.next()) return std::nullopt;
    return ler(c);
}

int LivroRemessas::desfazerMarcas(db::Transaction& tr, int id) {
    std::vector<MarcaFeita> marcas;
    {
        // All marks are read and the cursor closed before any update runs.
        db::Cursor c = tr.query("SELECT TABELA, CHAVE, COLUNA, VALOR FROM PR_REMESSA_MARCA WHERE ID_REMESSA = ?", {id});
        while (c.next()) marcas.push_back({c[0].asString(), c[1].asString(), c[2].asString(), c[3].asString()});
    }
    int n = 0;
    std::map<std::string, db::Statement> comandos;
    for (const auto& m : marcas) {
        // Names of tables and columns were written by this program's descriptions; they are
        // still checked before they reach the statement's text.
        for (const std::string* nome : {&m.tabela, &m.chave, &m.coluna})
            for (char ch : *nome)
                if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$'))
                    throw std::runtime_error("Registro de marca inválido no livro de remessas: " + *nome);
        const std::string sql = "UPDATE " + m.tabela + " SET " + m.coluna + " = 'N' WHERE " + m.chave + " = ?";
        auto it = comandos.find(sql);
        // Prepared once per distinct statement text; three marks on the same table, key and column
        // share one statement.
        if (it == comandos.end()) it = comandos.emplace(sql, tr.prepare(sql)).first;
        // Adds up the rows each update changed, so the result counts source rows, not marks.
        n += static_cast<int>(it->second.execute({m.valor}));
    }
    return n;
}

void LivroRemessas::mudarSituacao(db::Transaction& tr, int id, const std::string& situacao) {
    // Only ENTREGUE also stamps the delivery time.
    tr.execute(situacao == "ENTREGUE" ? "UPDATE PR_REMESSA SET SITUACAO = ?, ENTREGUE_EM = CURRENT_TIMESTAMP WHERE ID = ?"
                                      : "UPDATE PR_REMESSA SET SITUACAO = ? WHERE ID = ?",
               {situacao, id});
}

void LivroRemessas::mudarSituacao(int id, const std::string& situacao) {
    db::Transaction tr = con_.begin();
    mudarSituacao(tr, id, situacao);
    tr.commit();
}

// PR_REMESSA_MARCA is the last table garantirTabelas creates, so its presence stands for all
// three.
bool LivroRemessas::existe() {
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    const db::Value n = tr.queryValue("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PR_REMESSA_MARCA'");
    tr.commit();
    return n.asInt() > 0;
}

std::vector<RemessaRegistrada> LivroRemessas::listar(int empresa, const std::optional<std::string>& mes, bool comArquivos) {
    std::vector<RemessaRegistrada> r;
    if (!existe()) return r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    {
        // Without a month, every month of every year of the company is listed, newest first.
        db::Cursor c = mes ? tr.query(std::string(kColunas) + "WHERE R.EMPRESA = ? AND R.MES = ? ORDER BY R.ID DESC",
                                      {empresa, *mes})
                           : tr.query(std::string(kColunas) + "WHERE R.EMPRESA = ? ORDER BY R.ID DESC", {empresa});
        while (c.next()) r.push_back(ler(c));
    }
    if (comArquivos)
        for (auto& x : r) lerArquivos(tr, x);
    tr.commit();
    return r;
}

std::optional<RemessaRegistrada> LivroRemessas::ultima(int empresa, int ano, const std::string& mes, char pacote) {
    if (!existe()) return std::nullopt;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    std::optional<RemessaRegistrada> r;
    {
        db::Cursor c = tr.query(std::string(kColunas) +
                                    "WHERE R.EMPRESA = ? AND R.ANO = ? AND R.MES = ? AND R.PACOTE = ? AND R.SITUACAO <> "
                                    "'SUBSTITUIDA' ORDER BY R.ID DESC",
                                {empresa, ano, mes, std::string(1, pacote)});
        if (c.next()) r = ler(c);
    }
    if (r) lerArquivos(tr, *r);
    tr.commit();
    return r;
}

int LivroRemessas::confirmarEntrega(int empresa, int ano, const std::string& mes, char pacote) {
    // Creates the tables first, so on a database that never had them the call ends in the message
    // below, not in a missing-table error.
    garantirTabelas();
    db::Transaction tr = con_.begin();
    db::Cursor c = tr.query(std::string(kColunas) +
                                "WHERE R.EMPRESA = ? AND R.ANO = ? AND R.MES = ? AND R.PACOTE = ? AND R.SITUACAO IN "
                                "('PUBLICADA','ENTREGUE') ORDER BY R.ID DESC",
                            {empresa, ano, mes, std::string(1, pacote)});
    if (!c.next())
        throw std::invalid_argument("Não há remessa publicada de " + mes + "/" + std::to_string(ano) + " (" +
                                    nomePacote(pacote) + ") para confirmar a entrega.");
    const RemessaRegistrada r = ler(c);
    // The cursor is closed before the update runs in the same transaction.
    c.close();
    // A remittance already ENTREGUE keeps its first delivery time; the call just returns its id.
    if (r.situacao != "ENTREGUE") mudarSituacao(tr, r.id, "ENTREGUE");
    tr.commit();
    return r.id;
}

std::vector<RemessaRegistrada> LivroRemessas::gravadas(int empresa) {
    std::vector<RemessaRegistrada> r;
    db::Transaction tr = con_.begin();
    {
        // Ascending ID, so the oldest recorded remittance comes first.
        db::Cursor c = tr.query(std::string(kColunas) + "WHERE R.EMPRESA = ? AND R.SITUACAO = 'GRAVADA' ORDER BY R.ID",
                                {empresa});
        while (c.next()) r.push_back(ler(c));
    }
    for (auto& x : r) lerArquivos(tr, x);
    tr.commit();
    return r;
}

} // namespace voral::generation
