#pragma once
// The ledger of remittances, kept in tables of this system in the accounting database: every
// generation that publishes a zip is recorded in the same transaction as its sent marks and
// the sequence lock, with its files (lines, SHA-256), its zip and the marks it made.
//
// A remittance moves through these situations:
//   GRAVADA     committed; its zip still waits in the working folder to be published
//   PUBLICADA   its files and zip are in the month's folder
//   ENTREGUE    the user confirmed that the court received it
//   SUBSTITUIDA a new generation of the same month and package replaced it before delivery
//   PERDIDA     committed, but its working folder was lost before publishing
// GRAVADA, PUBLICADA and PERDIDA are "not delivered": the next generation of the same month
// and package sends again what they marked.
#include "db/Firebird.h"
#include "generation/DmGeraArquivos.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace voral::generation {

struct ArquivoDaRemessa {
    std::string arquivo;
    int linhas = 0;
    std::int64_t bytes = 0;
    std::string sha256;
};

struct RemessaRegistrada {
    int id = 0;
    int empresa = 0;
    std::string idPessoa;
    int ano = 0;
    std::string mes;     // "01".."12"
    char pacote = 'M';   // M, A, E, R
    db::Value inicio, fim;
    std::string estacao, usuario;
    std::string pasta;          // where its files are published
    std::string pastaTrabalho;  // where they were written
    std::string zip;            // the archive's name
    std::string zipSha256;
    std::string situacao;
    db::Value entregueEm;
    std::vector<ArquivoDaRemessa> arquivos;
};

// Name of a package code: "Mensal", "Abertura", "Encerramento", "Reenvio".
std::string nomePacote(char pacote);

class LivroRemessas {
public:
    explicit LivroRemessas(db::Connection& con);
    // Creates the ledger's tables when the database does not have them.
    void garantirTabelas();
    // Whether the database has the ledger's tables (a listing never creates them).
    bool existe();

    // Records a remittance inside the run's transaction and answers its number.
    int registrar(db::Transaction& tr, RemessaRegistrada r, const std::set<MarcaFeita>& marcas);
    // The latest remittance of the month and package that was not delivered nor replaced.
    std::optional<RemessaRegistrada> pendente(db::Transaction& tr, int empresa, int ano, const std::string& mes,
                                              char pacote);
    // Undoes, in `tr`, the sent marks of a remittance, so that its rows are selected again.
    int desfazerMarcas(db::Transaction& tr, int id);
    void mudarSituacao(db::Transaction& tr, int id, const std::string& situacao);
    void mudarSituacao(int id, const std::string& situacao);

    // The entity's remittances, newest first (one month, or all).
    std::vector<RemessaRegistrada> listar(int empresa, const std::optional<std::string>& mes = {}, bool comArquivos = true);
    // The latest remittance of the month and package that was not replaced; nothing when none.
    std::optional<RemessaRegistrada> ultima(int empresa, int ano, const std::string& mes, char pacote);
    // Confirms the delivery of the latest published remittance of the month and package;
    // returns its number. Throws std::invalid_argument (Portuguese) when there is none.
    int confirmarEntrega(int empresa, int ano, const std::string& mes, char pacote);
    // Remittances committed whose zip was not published yet (GRAVADA).
    std::vector<RemessaRegistrada> gravadas(int empresa);

private:
    RemessaRegistrada ler(const db::Cursor& c);
    void lerArquivos(db::Transaction& tr, RemessaRegistrada& r);

    db::Connection& con_;
};

} // namespace voral::generation
