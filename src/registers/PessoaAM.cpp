/*
 * Keeps the register of persons in PR_PESSOAAM and fills it from the accounting product's people
 * registers. CadastroPessoas edits one row at a time: Inserir or Alterar, then Confirmar, which
 * trims the fields, runs validar and writes; Excluir refuses rows already sent. LocalizaPessoa
 * filters its own copy of the table in memory. ImportacaoPessoas follows a fixed order: Carregar
 * runs one source's query into an in-memory grid sorted by document and marks problem rows,
 * AlternarImportar or MarcarTodos choose rows, and Importar inserts the chosen rows in one
 * transaction and then closes the grid. The grid and the set of repeated documents are shared by
 * these steps.
 */
#include "registers/PessoaAM.h"

#include "db/Encoding.h"
#include "db/QueryDataset.h"
#include "shell/Texto.h"

#include <algorithm>

namespace voral::registers {

const char* const kMsgPessoaDuplicada = "Tipo de documento e Nº de documento já existe na base de dados!";
const char* const kMsgPessoaExcluida = "Registro Excluído com Sucesso";
const char* const kMsgSemImportacao = "Não existe registro para importação.";
const char* const kMsgPessoaJaImportada =
    "Cadastro de Pessoa já importado.\rAcesse a página do cadastro da pessoa e altere os dados manualmente.";
const char* const kMsgAnalisandoDuplicidade = "Analisando inconsistência de duplicidade de documento.";
const char* const kMsgMarcandoRegistrosPessoas = "Marcando/Desmarcando Registros.";
const char* const kMsgImportandoRegistros = "Importando Registros.";

namespace {

using texto::aparar;
using texto::vazio;

// Also the whole list that validar accepts for UF: a value not found here exactly, after trimming,
// is refused.
const std::vector<std::string> kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

const std::vector<OrigemPessoa> kOrigens = {
    {"DE", "Fornecedores"},        {"AU", "Autorizadores"},    {"PA", "Parecer de Licitação"},
    {"SO", "Sócios (Fornecedores)"}, {"FI", "Fiscal de Obras"}, {"TE", "Tesoureiro"},
    {"SE", "Cadastro de Usuário"}, {"ST", "Setor Patrimonial"}, {"FE", "Folha x Empenho"},
};

// The document without ".", "-" and "/", as every source query cleans it.
std::string limpo(const std::string& col) { return "REPLACE(REPLACE(REPLACE(" + col + ",'.',''),'-',''),'/','')"; }

// Gives 'S' when any register row has this document, whatever its TIPODOC; the candidate's own
// type is not compared.
std::string importado(const std::string& doc) {
    return "CASE WHEN EXISTS (SELECT 1 FROM PR_PESSOAAM P WHERE P.DOC = " + doc + ") THEN 'S' ELSE 'N' END";
}

// The entity's own address, given to the people its registers hold without one.
const char* const kEnderecoEntidade =
    " CROSS JOIN (SELECT FIRST 1 ENDERE, CEP, EST, CIDADE_IBGE FROM CADCLI) C ";

// Candidates in document order, then by name: the first of two rows of one document is the
// one that keeps its mark.
const char* const kOrdem = " ORDER BY 2, 3";

// One source whose address is the entity's: the document column, the name expression, the
// FROM clause, the conditions and the document type.
std::string fonteComEndereco(const char* codigo, const std::string& doc, const std::string& nome, const std::string& de,
                             const std::string& onde, const std::string& tipodoc) {
    // The cleaned document is used both as the shown column and inside importado, so the register
    // is matched on digits and letters only; "12.345.678/0001-90" is compared as "12345678000190".
    const std::string d = limpo(doc);
    // ORIGEM, CNPJCREDOR and NOME come first so that kOrdem's "2, 3" sorts by document, then name;
    // an empty condition adds no WHERE at all.
    return "SELECT DISTINCT '" + std::string(codigo) + "' AS ORIGEM, " + d + " AS CNPJCREDOR, " + nome +
           " AS NOME, C.ENDERE AS ENDER, C.CEP, C.EST AS UF, C.CIDADE_IBGE AS IBGE, " + tipodoc + " AS TIPODOC, " +
           importado(d) + " AS IMPORTADO FROM " + de + kEnderecoEntidade + (onde.empty() ? "" : " WHERE " + onde) + kOrdem;
}

// A supplier is an entity when some TABEMPRESA row names it.
const char* const kNaoEntidade = "D.CODIF NOT IN (SELECT E.CODIF FROM TABEMPRESA E WHERE E.CODIF IS NOT NULL)";
// Partners are left out of the "DE" source and given only by "SO", where kSocio selects them
// instead.
const char* const kNaoSocio = "D.CODIF NOT IN (SELECT S.CODIF_SOCIO FROM DESFOR_SOCIOS S WHERE S.CODIF_SOCIO IS NOT NULL)";
const char* const kSocio = "D.CODIF IN (SELECT S.CODIF_SOCIO FROM DESFOR_SOCIOS S WHERE S.CODIF_SOCIO IS NOT NULL)";

db::Dataset gradeImportacao() {
    using db::FieldType;
    // The column order is fixed: AlternarImportar and Importar read stored rows by position (3
    // IMPORTAR, 4 CNPJCREDOR, 10 TIPODOC, and so on), so adding or moving a column shifts those
    // indexes.
    return db::Dataset({{"ORIGEM", FieldType::String, 2},
                        {"PROBLEMA", FieldType::String, 1},
                        {"IMPORTADO", FieldType::String, 1},
                        {"IMPORTAR", FieldType::String, 1},
                        {"CNPJCREDOR", FieldType::String, 20},
                        {"NOME", FieldType::String, 100},
                        {"ENDER", FieldType::String, 250},
                        {"CEP", FieldType::String, 10},
                        {"UF", FieldType::String, 2},
                        {"IBGE", FieldType::Int32},
                        {"TIPODOC", FieldType::Int32}});
}

// The municipal code as the register keeps it: a number, or nothing.
db::Value codigoIbge(const db::Value& v) {
    // A null, numeric or readable text code becomes an integer; anything else becomes null.
    // Municipios then skips the row, and marcarProblemas marks it blank.
    if (v.isNull()) return {};
    if (v.isNumeric()) return db::Value(v.asInt());
    if (const auto n = inteiroDe(v.asString())) return db::Value(*n);
    return {};
}

// Types 2 and 3 must pass the check-digit test and also have exactly 11 or 14 digits. Every other
// type, including 4, passes here.
bool documentoValido(std::int64_t tipo, const std::string& doc) {
    if (tipo == 2) return shell::cpf(doc) && texto::digitos(doc).size() == 11;
    if (tipo == 3) return shell::cgc(doc) && texto::digitos(doc).size() == 14;
    return true;
}

} // namespace

// Both lists are fixed at start-up and never change, so callers may keep the references.
const std::vector<std::string>& UFs() { return kUFs; }
const std::vector<OrigemPessoa>& OrigensPessoa() { return kOrigens; }

// ---- CadastroPessoas ----

CadastroPessoas::CadastroPessoas(db::Connection& conexao, shell::MessagePort& mensagens,
                                 shell::ConsultaParametros* consulta)
    : CadastroTabela(conexao, mensagens, consulta,
                     Tabela{"PR_PESSOAAM",
                            {"TIPODOC", "DOC"},
                            {"TIPODOC", "DOC", "NOME", "ENDERECO", "IBGE", "UF", "CEP", "ENVIADO", "DTENVIO",
                             "EXCLUIDO_SIMAM", "DTCAD", "FOLHA_INCORP"}}) {}

// Ordered by name, then by key, so two people with the same name keep a stable order.
void CadastroPessoas::Abrir() { abrir("SELECT * FROM PR_PESSOAAM ORDER BY NOME, TIPODOC, DOC"); }

// Reads the first CADCLI row only; a blank EST gives an empty text.
std::string CadastroPessoas::UfDaEntidade() {
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    return aparar(tr.queryValue("SELECT FIRST 1 EST FROM CADCLI").asString());
}

// The state is trimmed first, so a blank or spaces-only UF falls back to the entity's own state.
std::vector<Municipio> CadastroPessoas::Municipios(const std::string& uf) {
    std::string estado = aparar(uf);
    if (estado.empty()) estado = UfDaEntidade();
    std::vector<Municipio> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query("SELECT CODIGO, NOMECIDADE FROM TABMUNICIPIO WHERE UF = ? ORDER BY NOMECIDADE", {estado});
    while (c.next()) {
        const db::Value codigo = codigoIbge(c[0]);
        // Rows whose CODIGO cannot be read as a number are dropped, not returned as zero.
        if (!codigo.isNull()) r.push_back({static_cast<int>(codigo.asInt()), c[1].asString()});
    }
    return r;
}

// The defaults are set after novaLinha, so they fill the new row rather than the one that was
// current before.
void CadastroPessoas::Inserir() {
    novaLinha();
    cds_.setField("FOLHA_INCORP", "N");
    cds_.setField("ENVIADO", "N");
    cds_.setField("EXCLUIDO_SIMAM", "N");
    cds_.setField("DTCAD", db::Timestamp::now());
}

void CadastroPessoas::Alterar() { editarLinha(); }

// Works in three rounds, and each round stops before the next if anything failed: blank fields,
// then format rules, then database checks. Each refusal shows its own warning box, so a row with
// three blank fields shows three boxes.
bool CadastroPessoas::validar() {
    bool ok = true;
    const auto recusa = [&](const std::string& m) {
        msg_.showMessage(m, shell::DialogType::Warning, "Aviso");
        ok = false;
    };
    const auto branco = [&](const char* campo) { return vazio(cds_.field(campo).asString()); };
    if (branco("TIPODOC")) recusa("Tipo de documento não pode ser vazio");
    if (branco("DOC")) recusa("Documento não pode ser vazio");
    if (branco("ENDERECO")) recusa("Endereço não pode ser vazio");
    if (branco("NOME")) recusa("Nome não pode ser vazio");
    if (branco("UF")) recusa("UF não pode ser vazio");
    if (branco("CEP")) recusa("CEP não pode ser vazio");
    if (branco("IBGE")) recusa("IBGE não pode ser vazio");
    // The format checks below would only repeat these refusals for blank fields.
    if (!ok) return false;

    // What the remittance's file cannot carry is refused here rather than found by the court.
    const std::int64_t tipo = cds_.field("TIPODOC").asInt();
    const std::string doc = aparar(cds_.field("DOC").asString());
    // The checks run as an else-if chain, so a document gets at most one complaint: the type
    // first, then digits only, then the check digits.
    if (tipo != 2 && tipo != 3 && tipo != 4) recusa("Tipo de documento deve ser 2 (CPF), 3 (CNPJ) ou 4 (outro documento).");
    else if ((tipo == 2 || tipo == 3) && !texto::soDigitos(doc)) recusa("Documento deve conter somente números.");
    else if (tipo == 2 && !documentoValido(2, doc)) recusa("CPF inválido! Confira o número e os dígitos verificadores.");
    else if (tipo == 3 && !documentoValido(3, doc)) recusa("CNPJ inválido! Confira o número e os dígitos verificadores.");
    const std::string uf = aparar(cds_.field("UF").asString());
    if (std::find(kUFs.begin(), kUFs.end(), uf) == kUFs.end()) recusa("UF inválida: " + uf + ".");
    // Confirmar has already reduced CEP to digits, so "12.345-678" arrives here as "12345678" and
    // passes.
    if (texto::digitos(cds_.field("CEP").asString()).size() != 8) recusa("CEP deve ter 8 dígitos.");
    if (!ok) return false;
    {
        // Both lookups run in a transaction of their own, separate from the row being edited.
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
        const db::Value ibge = cds_.field("IBGE");
        // The municipality must exist and belong to the chosen UF, so a valid code from another
        // state is refused.
        if (tr.queryRow("SELECT CODIGO FROM TABMUNICIPIO WHERE CODIGO = ? AND UF = ?", {ibge.asString(), uf}).empty())
            recusa("O código IBGE " + ibge.asString() + " não é de um município de " + uf + ".");
        // A new person, or one whose document was changed, must not take another's place.
        const bool chaveMudou = Inserindo() || lidos_.empty() ||
                                !(lidos_[static_cast<std::size_t>(cds_.fieldIndex("TIPODOC"))] == cds_.field("TIPODOC")) ||
                                aparar(lidos_[static_cast<std::size_t>(cds_.fieldIndex("DOC"))].asString()) != doc;
        // When the key is unchanged, the row would find itself, so the duplicate lookup is
        // skipped. It also runs only when nothing above has failed.
        if (ok && chaveMudou &&
            !tr.queryRow("SELECT A.TIPODOC FROM PR_PESSOAAM A WHERE A.TIPODOC = ? AND A.DOC = ?", {tipo, doc}).empty())
            recusa(kMsgPessoaDuplicada);
    }
    return ok;
}

// Trimming happens before validation, so the rules see exactly what will be stored.
bool CadastroPessoas::Confirmar() {
    if (!Editando()) return false;
    // The stored forms: the document and the postal code as digits, names trimmed.
    for (const char* c : {"NOME", "ENDERECO", "DOC", "UF"})
        if (!cds_.field(c).isNull()) cds_.setField(c, aparar(cds_.field(c).asString()));
    // CEP is kept as digits only; a null stays null and is then refused by validar as blank.
    if (!cds_.field("CEP").isNull()) cds_.setField("CEP", texto::digitos(cds_.field("CEP").asString()));
    if (!validar()) return false;
    // When validation or the write fails, the row stays in edit so the user can correct it.
    if (!gravar()) return false;
    msg_.showMessage(kMsgSalvoSucesso, shell::DialogType::Information, "Aviso");
    return true;
}

bool CadastroPessoas::Excluir() {
    if (Vazio()) return false;
    // A pending edit is dropped first, so the sent check and the delete use the row as it is
    // stored.
    if (Editando()) Cancelar();
    // A row counts as sent when either ENVIADO is "S" or DTENVIO holds a date.
    const auto enviado = [](const db::Value& marca, const db::Value& data) {
        return aparar(marca.asString()) == "S" || !dataVazia(data);
    };
    if (enviado(cds_.field("ENVIADO"), cds_.field("DTENVIO"))) {
        msg_.showMessage(kMsgNaoExcluiEnviado, shell::DialogType::Warning, "Atenção");
        return false;
    }
    // No is the default button, so pressing Enter does not delete.
    if (msg_.ask(kMsgConfirmaExclusao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "Estornar") != shell::Button::Yes)
        return false;
    // The key is copied before the delete, because the callback runs after the row may have moved.
    const db::Value tipodoc = cds_.field("TIPODOC"), doc = cds_.field("DOC");
    const bool ok = excluirAtual([&](db::Transaction& tr) {
        // A remittance of another workstation may have marked it since it was read.
        const auto linha = tr.queryRow("SELECT ENVIADO, DTENVIO FROM PR_PESSOAAM WHERE TIPODOC = ? AND DOC = ?",
                                       {tipodoc, doc});
        // Throwing Recusado with the same message refuses the delete inside its transaction; a row
        // that has already vanished is not refused here.
        if (!linha.empty() && enviado(linha[0], linha[1])) throw Recusado(kMsgNaoExcluiEnviado);
    });
    if (ok) msg_.showMessage(kMsgPessoaExcluida, shell::DialogType::Information, "Aviso");
    return ok;
}

// TIPODOC is passed as the caller gave it; the document is compared as given, without trimming.
bool CadastroPessoas::Posicionar(const db::Value& tipodoc, const std::string& doc) {
    if (Vazio()) return false;
    return cds_.locate("TIPODOC;DOC", {tipodoc, doc});
}

// ---- LocalizaPessoa ----

void LocalizaPessoa::Abrir() {
    // The copy is separate from CadastroPessoas, so it does not show edits made there until it is
    // opened again.
    cds_ = db::openDataset(con_, "SELECT * FROM PR_PESSOAAM ORDER BY NOME, TIPODOC, DOC");
    cds_.first();
}

// Each call replaces the previous filter; it does not narrow it further.
void LocalizaPessoa::Filtrar(Campo campo, const std::string& texto) {
    if (!cds_.active()) return;
    if (texto.empty()) {
        cds_.clearFilter();
        return;
    }
    const char* coluna = campo == Campo::Documento ? "DOC"
                         : campo == Campo::Nome    ? "NOME"
                         : campo == Campo::Endereco ? "ENDERECO"
                                                    : "CEP";
    // Example: with Documento, "123" matches "12345" but not "0123"; with Nome, "silva" matches
    // anywhere in the name.
    const bool inicio = campo == Campo::Documento || campo == Campo::Cep;
    const std::string busca = chaveBusca(texto);
    cds_.setFilter([coluna, inicio, busca](const db::RowRef& r) {
        const std::string v = chaveBusca(r[coluna].asString());
        // An empty search key would match every row, but the empty text has already cleared the
        // filter above.
        return inicio ? v.compare(0, busca.size(), busca) == 0 : v.find(busca) != std::string::npos;
    });
}

// ---- ImportacaoPessoas ----

ImportacaoPessoas::ImportacaoPessoas(db::Connection& conexao, shell::MessagePort& mensagens,
                                     shell::ConsultaParametros* consulta)
    : con_(conexao), msg_(mensagens), consulta_(consulta) {}

// Every branch returns the same nine columns in the same order: Carregar reads them by name, and
// kOrdem sorts on columns 2 and 3.
std::string ImportacaoPessoas::Consulta(const std::string& origem) {
    if (origem == "DE") {
        const std::string d = limpo("D.INSMF");
        // CODTIP 1 becomes type 3 and CODTIP 2 becomes type 2; other CODTIP values are excluded by
        // the WHERE.
        return "SELECT DISTINCT 'DE' AS ORIGEM, " + d +
               " AS CNPJCREDOR, D.NOME, D.ENDER, D.CEP, D.UF, D.CODCIDADE AS IBGE, CASE D.CODTIP WHEN 1 THEN 3 WHEN 2 THEN 2 "
               "END AS TIPODOC, " +
               importado(d) + " AS IMPORTADO FROM DESFOR D WHERE D.CODTIP IN (1, 2) AND " + kNaoEntidade +
               " AND COALESCE(" + d + ", '') <> '99999999999' AND " + kNaoSocio + kOrdem;
    }
    if (origem == "SO") {
        const std::string d = limpo("D.INSMF");
        return "SELECT DISTINCT 'SO' AS ORIGEM, " + d +
               " AS CNPJCREDOR, D.NOME, D.ENDER, D.CEP, D.UF, D.CODCIDADE AS IBGE, 2 AS TIPODOC, " + importado(d) +
               " AS IMPORTADO FROM DESFOR D WHERE " + kSocio + " AND " + kNaoEntidade + kOrdem;
    }
    if (origem == "AU") return fonteComEndereco("AU", "A.CPF", "A.NOME", "TABAUTORIZADOR A", "", "2");
    // The name comes from the first opinion for the document by NUMLIC, SESSAO and CODPARECER, so
    // DISTINCT gives one row per document even when its names differ. The type is 4 when
    // PARECERRESPTPDOC is 'O' and 2 otherwise.
    if (origem == "PA")
        return fonteComEndereco("PA", "Z.PARECERRESPDOC",
                                "(SELECT FIRST 1 Y.PARECERRESP FROM PARECERLIC Y WHERE Y.PARECERRESPDOC = "
                                "Z.PARECERRESPDOC ORDER BY Y.NUMLIC, Y.SESSAO, Y.CODPARECER)",
                                "PARECERLIC Z INNER JOIN CADLIC L ON L.NUMLIC = Z.NUMLIC", "",
                                "CASE WHEN Z.PARECERRESPTPDOC = 'O' THEN 4 ELSE 2 END");
    if (origem == "FI") return fonteComEndereco("FI", "F.CPF", "F.NOME", "CADFISCAL F", "", "2");
    if (origem == "TE")
        return fonteComEndereco("TE", "T.CPF_TESOU", "T.NOME_TESOU", "TABEMPRESA T", "COALESCE(TRIM(T.CPF_TESOU), '') <> ''",
                                "2");
    if (origem == "SE")
        return fonteComEndereco("SE", "U.CPF",
                                "(SELECT FIRST 1 X.NOME FROM SENHA X WHERE X.CPF = U.CPF ORDER BY X.LOGIN_NUMERO)",
                                "SENHA U", "COALESCE(TRIM(U.CPF), '') <> ''", "2");
    if (origem == "ST")
        return fonteComEndereco("ST", "S.CPF_SET",
                                "(SELECT FIRST 1 X.RESPONSA_SET FROM PT_CADPATS X WHERE X.CPF_SET = S.CPF_SET ORDER BY "
                                "X.CODIGO_SET)",
                                "PT_CADPATS S", "", "2");
    // This source has no address, so every one of its rows is marked "B" by marcarProblemas;
    // Importar also flags these persons as payroll ones.
    if (origem == "FE") {
        const std::string d = limpo("F.DOC");
        return "SELECT DISTINCT 'FE' AS ORIGEM, " + d +
               " AS CNPJCREDOR, F.NOME, CAST(NULL AS VARCHAR(1)) AS ENDER, CAST(NULL AS VARCHAR(1)) AS CEP, "
               "CAST(NULL AS VARCHAR(1)) AS UF, CAST(NULL AS VARCHAR(1)) AS IBGE, 2 AS TIPODOC, " +
               importado(d) + " AS IMPORTADO FROM DESPES_SERVPUB F" + kOrdem;
    }
    // Only the nine codes above are accepted; any other code reaches the caller as an exception.
    throw std::invalid_argument("Origem de importação desconhecida: " + origem);
}

// Duplicates are cleared first, so a failed or empty load leaves no stale "D" keys behind.
bool ImportacaoPessoas::Carregar(const std::string& origem, const shell::Aguarde& aguarde) {
    duplicados_.clear();
    const std::string sql = Consulta(origem);
    db::Dataset ds = gradeImportacao();
    {
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
        db::Cursor c = tr.query(sql);
        while (c.next()) {
            const auto txt = [&](const char* col) {
                const db::Value& v = c.get(col);
                return v.isNull() ? db::Value() : db::Value(aparar(v.asString()));
            };
            // The values follow gradeImportacao's order: PROBLEMA starts null and IMPORTAR "N".
            // Text columns are trimmed, but nulls stay null.
            ds.appendRecord({c.get("ORIGEM"), db::Value(), c.get("IMPORTADO"), db::Value("N"), txt("CNPJCREDOR"),
                             txt("NOME"), txt("ENDER"), txt("CEP"), txt("UF"), codigoIbge(c.get("IBGE")), c.get("TIPODOC")});
        }
    }
    // The loaded rows become the grid's stored data rather than pending inserts, which is what
    // forEachStoredRow reads later.
    ds.mergeChangeLog();
    // The source is recorded even when it is empty; Importar reads it to set FOLHA_INCORP.
    origem_ = origem;
    if (ds.isEmpty()) {
        cds_ = db::Dataset();
        msg_.showMessage(kMsgSemImportacao, shell::DialogType::Information, "Aviso");
        return false;
    }
    cds_ = std::move(ds);
    // Sorting by document puts equal documents next to each other, which is what marcarProblemas
    // relies on when it compares each row with the one before.
    cds_.setIndexFields("CNPJCREDOR");
    marcarProblemas(aguarde);
    cds_.first();
    return true;
}

// Marks are overwritten in order, so the last matching rule wins: "B" for any blank column, then
// "D" for a repeated document, then "I" for a bad CPF or CNPJ. A repeated row with a bad check
// digit therefore shows "I", though its key is still stored as a duplicate.
void ImportacaoPessoas::marcarProblemas(const shell::Aguarde& aguarde) {
    const auto aviso = [&](const char* op, long total) {
        if (aguarde) aguarde(op, kMsgAnalisandoDuplicidade, total, "Aguarde...");
    };
    aviso("CRIAR", 0);
    aviso("TOTAL", cds_.recordCount());
    // With logging off, the marks are not kept as pending changes of the grid.
    cds_.setLogChanges(false);
    std::string anterior;
    bool primeira = true;
    for (cds_.first(); !cds_.eof(); cds_.next()) {
        const std::string doc = cds_.field("CNPJCREDOR").asString();
        std::string marca;
        for (const char* c : {"CNPJCREDOR", "NOME", "ENDER", "CEP", "UF", "IBGE"})
            if (vazio(cds_.field(c).asString())) marca = "B";
        // Only the document is compared, not the type. The first row of a repeated document stays
        // unmarked, and only the later rows get "D".
        if (!primeira && doc == anterior) {
            marca = "D";
            duplicados_.insert({cds_.field("TIPODOC").asInt(), doc});
        }
        const std::int64_t tipo = cds_.field("TIPODOC").asInt();
        if (!vazio(doc) && (tipo == 2 || tipo == 3) && !documentoValido(tipo, doc)) marca = "I";
        if (!marca.empty()) {
            cds_.edit();
            cds_.setField("PROBLEMA", marca);
            cds_.post();
        }
        anterior = doc;
        primeira = false;
        aviso("INC", 0);
    }
    cds_.setLogChanges(true);
    aviso("DESTRUIR", 0);
}

bool ImportacaoPessoas::AlternarImportar() {
    if (!cds_.active() || cds_.isEmpty()) return false;
    // Clearing a mark is always allowed; only setting one is checked.
    const bool marcar = cds_.field("IMPORTAR").asString() != "S";
    if (marcar) {
        if (cds_.field("IMPORTADO").asString() == "S") {
            msg_.showMessage(kMsgPessoaJaImportada, shell::DialogType::Warning, "IMPORTANTE!");
            return false;
        }
        const std::string doc = cds_.field("CNPJCREDOR").asString();
        if (vazio(doc)) {
            msg_.showMessage("Registro sem CPF/CNPJ não pode ser importado.", shell::DialogType::Warning, "Aviso");
            return false;
        }
        // Two rows of the same person would collide in the register: only one may be chosen.
        const db::Value tipo = cds_.field("TIPODOC");
        // The scan may move the cursor, so the position is saved here and restored before the
        // edit.
        const auto atual = cds_.bookmark();
        bool outro = false;
        cds_.forEachStoredRow([&](const std::vector<db::Value>& v, db::RowStatus, const std::vector<db::Value>&, std::uint64_t) {
            // Example: a second row with document "123" and TIPODOC 2, while another row with
            // "123" and type 2 is already "S", is refused. The same document with type 3 is
            // allowed.
            if (v[3].asString() == "S" && v[4].asString() == doc && v[10] == tipo) outro = true;
        });
        cds_.gotoBookmark(atual);
        if (outro) {
            msg_.showMessage("Já existe outro registro marcado para importação com este Tipo e Nº de documento.",
                             shell::DialogType::Warning, "Aviso");
            return false;
        }
    }
    cds_.edit();
    cds_.setField("IMPORTAR", marcar ? "S" : "N");
    cds_.post();
    return true;
}

// Rows already in the register are never touched, whether marking or clearing.
void ImportacaoPessoas::MarcarTodos(bool marcar, const shell::Aguarde& aguarde) {
    if (!cds_.active()) return;
    const auto aviso = [&](const char* op, long total) {
        if (aguarde) aguarde(op, kMsgMarcandoRegistrosPessoas, total, "Aguarde...");
    };
    aviso("CRIAR", 0);
    aviso("TOTAL", cds_.recordCount());
    std::vector<db::Dataset::Bookmark> linhas;
    // All positions are gathered before any row is edited, and each is then visited by bookmark.
    for (cds_.first(); !cds_.eof(); cds_.next()) linhas.push_back(cds_.bookmark());
    std::set<std::pair<std::int64_t, std::string>> escolhidos;
    for (auto b : linhas) {
        cds_.gotoBookmark(b);
        aviso("INC", 0);
        if (cds_.field("IMPORTADO").asString() == "S") continue;
        const std::string doc = cds_.field("CNPJCREDOR").asString();
        const std::int64_t tipo = cds_.field("TIPODOC").asInt();
        // Marking leaves the rows it does not choose as they were (one of two repeated rows may
        // have been chosen by hand); unmarking clears every row.
        if (marcar && (vazio(doc) || duplicados_.count({tipo, doc}) || !escolhidos.insert({tipo, doc}).second)) continue;
        cds_.edit();
        cds_.setField("IMPORTAR", marcar ? "S" : "N");
        cds_.post();
    }
    aviso("DESTRUIR", 0);
    cds_.first();
}

// An empty box matches every row, because a zero-length prefix compares equal and find("") returns
// 0. So filling one box alone filters on that column only.
void ImportacaoPessoas::Filtrar(const std::string& documento, const std::string& nome) {
    if (!cds_.active()) return;
    if (documento.empty() && nome.empty()) {
        cds_.clearFilter();
        return;
    }
    const std::string d = chaveBusca(documento), n = chaveBusca(nome);
    cds_.setFilter([d, n](const db::RowRef& r) {
        return chaveBusca(r["CNPJCREDOR"].asString()).compare(0, d.size(), d) == 0 &&
               chaveBusca(r["NOME"].asString()).find(n) != std::string::npos;
    });
}

int ImportacaoPessoas::Importar(const shell::Aguarde& aguarde) {
    if (!cds_.active()) return 0;
    // A pending edit is posted first, so the scan below sees the latest IMPORTAR value.
    if (cds_.state() != db::DatasetState::Browse) cds_.post();
    const auto aviso = [&](const char* op, long total) {
        if (aguarde) aguarde(op, kMsgImportandoRegistros, total, "Aguarde...");
    };
    std::vector<std::vector<db::Value>> escolhidos;
    long total = 0;
    // The total counts every stored row that is not deleted; it only sizes the progress display. A
    // row is chosen when IMPORTAR is "S" and it is not marked as already imported.
    cds_.forEachStoredRow([&](const std::vector<db::Value>& v, db::RowStatus s, const std::vector<db::Value>&, std::uint64_t) {
        if (s == db::RowStatus::Deleted) return;
        ++total;
        if (v[3].asString() == "S" && v[2].asString() != "S") escolhidos.push_back(v);
    });
    // Rows imported from the payroll source get FOLHA_INCORP "S"; every other source gets "N".
    const bool folha = origem_ == "FE";
    int n = 0;
    aviso("CRIAR", 0);
    aviso("TOTAL", total);
    const bool ok = emTransacao(con_, msg_, consulta_, [&](db::Transaction& tr) {
        db::Statement st = tr.prepare("INSERT INTO PR_PESSOAAM (TIPODOC, DOC, NOME, ENDERECO, IBGE, UF, CEP, FOLHA_INCORP, DTCAD) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const db::Value agora(db::Timestamp::now());
        for (const auto& v : escolhidos) {
            std::string cep = v[7].asString();
            // Only dots and dashes are removed from CEP; an empty result is stored as null.
            cep.erase(std::remove_if(cep.begin(), cep.end(), [](char c) { return c == '.' || c == '-'; }), cep.end());
            st.execute({v[10], v[4], v[5], v[6], v[9], v[8], cep.empty() ? db::Value() : db::Value(cep),
                        db::Value(folha ? "S" : "N"), agora});
            ++n;
            aviso("INC", 0);
        }
    });
    aviso("DESTRUIR", 0);
    // On failure, -1 is returned and the grid stays open with its marks, so the user can try
    // again.
    if (!ok) return -1;
    msg_.showMessage(kMsgSalvoSucesso, shell::DialogType::Information, "Aviso");
    // On success the grid is closed, so the IMPORTADO column must be reloaded through Carregar
    // before another import.
    Fechar();
    return n;
}

// origem_ is kept; only the grid and the duplicate keys are discarded.
void ImportacaoPessoas::Fechar() {
    cds_ = db::Dataset();
    duplicados_.clear();
}

} // namespace voral::registers
