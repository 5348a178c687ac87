/*
 * Keeps two registers that feed the law-and-act import: CadastroLeisDiversas edits rows of the
 * database table CAD_LEISDIVERSAS through the CadastroTabela base, and CadastroLeiDiarias edits a
 * data-packet file held whole in memory. The database register checks fields in Confirmar and
 * numbers new rows inside the saving transaction. Its Excluir refuses rows that PR_LEIATO already
 * points to, checking once before asking the user and again inside the delete transaction. The
 * file register reads the file into cds_ in Abrir, changes only the in-memory dataset through
 * Incluir, Editar and ExcluirLinha while setting pendente_, and writes the file back whole only in
 * Salvar; Cancelar reads it again.
 */
#include "registers/LeisDiversas.h"

#include "db/DataPacket.h"
#include "db/Errors.h"
#include "shell/Texto.h"

#include <filesystem>

namespace voral::registers {

namespace {

using texto::aparar;
using texto::vazio;

// Pairs of shown label and stored TIPO_ANEXO code, with a blank pair first so the field can stay
// empty. Codes are not positions in the list (the second item stores "1" but the sixth stores
// "104"), so a caller has to map by the pair's second member, not by index. Trailing spaces in
// some labels are part of the strings as kept.
const std::vector<std::pair<std::string, std::string>> kTiposDocumento = {
    {"", ""},
    {"Lei Ordinária", "1"},
    {"Decreto ", "2"},
    {"Resolução ", "9"},
    {"Portaria", "6"},
    {"Orçamento base (execução direta) ou do edital (execução indireta)", "104"},
    {"Planilha Orçamentária Contratada", "105"},
    {"Planilha Orçamentária Aditivo", "106"},
    {"Termo de Paralisação", "107"},
    {"Termo(s) de Recebimento Definitivo", "108"},
};

// Label and stored MODULO code, blank pair first; as above, the codes are not in list order ("55"
// comes before "16"), so lookups go by the pair.
const std::vector<std::pair<std::string, std::string>> kEscopos = {
    {"", ""},
    {"LOA", "3"},
    {"PMS", "4"},
    {"ECA/FMDCA", "5"},
    {"Fundo Especial - Legislativo", "6"},
    {"Instrumento de Programação Financeira", "7"},
    {"Plano PLACIC", "9"},
    {"Orçamento Anual de Consórcios Públicos", "55"},
    {"Comissão de Recebimento de Bens", "16"},
    {"Ato de Fixação/Refixação dos Subsídios dos Agentes Políticos", "59"},
    {"Descarte de Número de Licitação", "57"},
    {"Orçamentos de Obras Públicas", "38"},
};

} // namespace

// Both return references to the static tables, so every caller sees the same vectors.
const std::vector<std::pair<std::string, std::string>>& TiposDocumentoDiversas() { return kTiposDocumento; }
const std::vector<std::pair<std::string, std::string>>& EscoposDiversas() { return kEscopos; }

// ---- CadastroLeisDiversas ----

CadastroLeisDiversas::CadastroLeisDiversas(db::Connection& conexao, shell::MessagePort& mensagens,
                                           shell::ConsultaParametros* consulta)
    : CadastroTabela(conexao, mensagens, consulta,
                     Tabela{"CAD_LEISDIVERSAS",
                            {"CODLEI"},
                            {"CODLEI", "LEI", "DTLEI", "ANOLEI", "DTPUB", "ANOINI", "ANOFIM", "DTENVIO", "DTAPROV",
                             "VEICPUB", "JUSTIFICA", "MODULO", "DESCR_ANEXO", "TIPO_ANEXO"}}) {}

// Rows come in CODLEI order, the same order in which Confirmar hands out new codes.
void CadastroLeisDiversas::Abrir() { abrir("SELECT * FROM CAD_LEISDIVERSAS ORDER BY CODLEI"); }

void CadastroLeisDiversas::Incluir() { novaLinha(); }

// On an empty dataset only the warning is shown and false returned; otherwise the current row is
// put in edit mode.
bool CadastroLeisDiversas::Alterar() {
    if (Vazio()) {
        msg_.showMessage("Não há Registros para Alterar!", shell::DialogType::Warning, "Atenção");
        return false;
    }
    editarLinha();
    return true;
}

// Checks run in order and stop at the first failure, naming the field through campoRecusado so the
// caller can focus it. Once they pass, the save goes to gravar, whose callback receives the write
// transaction.
bool CadastroLeisDiversas::Confirmar(std::string* campoRecusado) {
    if (!Editando()) return false;
    const auto recusa = [&](const char* m, const char* campo) {
        msg_.showMessage(m, shell::DialogType::Warning, "Campo Vazio");
        if (campoRecusado) *campoRecusado = campo;
        return false;
    };
    if (vazio(cds_.field("LEI").asString())) return recusa("Campo Número da Lei Obrigatório!", "LEI");
    if (dataVazia(cds_.field("DTLEI"))) return recusa("Campo Data da Lei Obrigatório!", "DTLEI");
    if (vazio(cds_.field("JUSTIFICA").asString())) return recusa("Campo Justificativa Obrigatório!", "JUSTIFICA");
    // The year the act applies from is part of its key in the law-and-act register.
    const std::string anoIni = aparar(cds_.field("ANOINI").asString());
    // An empty year passes; otherwise it must be exactly four digits after trimming, so "12" or
    // "12a4" is refused.
    if (!anoIni.empty() && (anoIni.size() != 4 || !texto::soDigitos(anoIni))) {
        msg_.showMessage("Ano Inicial deve ter 4 dígitos.", shell::DialogType::Warning, "Aviso");
        if (campoRecusado) *campoRecusado = "ANOINI";
        return false;
    }
    // ANOFIM is overwritten with "0000" on every confirm, whatever it held.
    cds_.setField("ANOFIM", "0000");
    // ANOLEI is derived from the year of DTLEI only while it is null, so a year already stored is
    // kept; if DTLEI yields no date, ANOLEI stays null.
    if (cds_.field("ANOLEI").isNull())
        if (const auto d = cds_.field("DTLEI").asDate()) cds_.setField("ANOLEI", std::to_string(d->year));
    // Read before gravar, so the callback uses this copy rather than the dataset's state at the
    // time it runs.
    const bool novo = Inserindo();
    return gravar([&](db::Transaction& tr) {
        if (!novo) return;
        // The maximum is cast to DOUBLE PRECISION and truncated back to an integer: an empty table
        // (null) or a maximum of 0 or less gives code 1, and a maximum of 41 gives 42. It is read
        // inside the write transaction that inserts the row.
        const db::Value maior =
            tr.queryValue("select cast(max(CODLEI) as DOUBLE PRECISION) as Valor from CAD_LEISDIVERSAS");
        const std::int64_t n = maior.isNull() ? 0 : static_cast<std::int64_t>(maior.asDouble());
        cds_.setField("CODLEI", n <= 0 ? 1 : n + 1);
    });
}

// The first PR_LEIATO lookup lets the message show the control code and, when ENVIADO_TCE trimmed
// is "S", that it was sent. The callback below repeats the check and throws Recusado, which also
// catches a link added between that lookup and the delete.
bool CadastroLeisDiversas::Excluir() {
    if (Vazio()) {
        msg_.showMessage("Não há Registros para Excluir!", shell::DialogType::Warning, "Atenção");
        return false;
    }
    // A pending edit is cancelled first, so CODLEI is read with the row outside edit mode.
    if (Editando()) Cancelar();
    const db::Value codlei = cds_.field("CODLEI");
    std::vector<db::Value> ato;
    {
        // Opened inside a block so the read transaction goes out of scope before any dialog is
        // shown.
        db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
        ato = tr.queryRow("SELECT FIRST 1 CODIGO, ENVIADO_TCE FROM PR_LEIATO WHERE TB = 'CAD_LEISDIVERSAS' AND KOVA_CODIGO = ? "
                          "ORDER BY CODIGO",
                          {codlei});
    }
    if (!ato.empty()) {
        // "\r" separates lines in the dialog; ato[0] is the lowest PR_LEIATO code found, and
        // ato[1] is trimmed before it is compared with "S".
        msg_.showMessage("Registro não pode ser excluído!\rEsta lei/ato já está no Cadastro de Leis e Atos (código de controle " +
                             ato[0].asString() + (aparar(ato[1].asString()) == "S" ? ", já enviado ao TCE" : "") +
                             ").\rExclua-a primeiro no Cadastro de Leis e Atos.",
                         shell::DialogType::Warning, "Atenção");
        return false;
    }
    if (msg_.ask("Deseja realmente Excluir o Registro?", shell::DialogType::Confirmation,
                 {shell::Button::Yes, shell::Button::No}, shell::Button::No, "Atenção") != shell::Button::Yes)
        return false;
    // excluirAtual passes the delete's transaction to this callback, and a Recusado thrown here
    // stops the delete with its message.
    return excluirAtual([&](db::Transaction& tr) {
        if (!tr.queryRow("SELECT FIRST 1 CODIGO FROM PR_LEIATO WHERE TB = 'CAD_LEISDIVERSAS' AND KOVA_CODIGO = ?", {codlei})
                 .empty())
            throw Recusado("Registro não pode ser excluído!\rEsta lei/ato já está no Cadastro de Leis e Atos.");
        // The attached document rows are found by CODLEI as text in NUMERO, together with the
        // fixed TIPO and CHAVE values shown.
        tr.execute("DELETE FROM DOCUMENTOS_RTF WHERE TIPO = '4' AND CHAVE = '9999/99' AND NUMERO = ?", {codlei.asString()});
    });
}

// ---- CadastroLeiDiarias ----

CadastroLeiDiarias::CadastroLeiDiarias(std::string arquivo, shell::MessagePort& mensagens)
    : arquivo_(std::move(arquivo)), msg_(mensagens) {}

// Field layout of the diárias file. It is used both to create an empty file in Abrir and to build
// the dataset Salvar writes, so a change here changes the file format in both places.
db::Dataset CadastroLeiDiarias::Estrutura() {
    using db::FieldType;
    return db::Dataset({{"Lei", FieldType::String, 10},
                        {"AnoLei", FieldType::String, 4},
                        {"DataPubLei", FieldType::DateTime},
                        {"NumeroAto", FieldType::String, 10},
                        {"AnoAto", FieldType::String, 4},
                        {"Data", FieldType::DateTime},
                        {"TipoLei", FieldType::String, 50},
                        {"TipoDocumento", FieldType::String, 50}});
}

// When no file exists, an empty one with the Estrutura layout is written first, so loadDataPacket
// always has a file to read. mergeChangeLog makes the loaded rows the baseline, and pendente_ is
// cleared, so Pendente reports nothing to save.
void CadastroLeiDiarias::Abrir() {
    if (!std::filesystem::exists(arquivo_)) {
        db::Dataset vazio = Estrutura();
        db::saveDataPacket(vazio, arquivo_);
    }
    db::Dataset ds;
    db::loadDataPacket(ds, arquivo_);
    cds_ = std::move(ds);
    cds_.mergeChangeLog();
    cds_.first();
    pendente_ = false;
}

// Posts any open edit, then appends an empty row and posts it at once, so the dataset stays in
// Browse and pendente_ alone marks the change.
void CadastroLeiDiarias::Incluir() {
    if (cds_.state() != db::DatasetState::Browse) cds_.post();
    cds_.append();
    cds_.post();
    pendente_ = true;
}

// Converts the typed text by field type. Date fields go through lerData; other fields are trimmed,
// checked for length and, for AnoLei and AnoAto, for four digits. Blank text stores null. Any
// exception on the way, Recusado included, cancels a pending edit, is shown as a warning and makes
// the method return false.
bool CadastroLeiDiarias::Editar(const std::string& campo, const std::string& valor) {
    if (!cds_.active() || cds_.isEmpty()) return false;
    try {
        const db::FieldDef& f = cds_.fieldDef(campo);
        db::Value v;
        if (f.type == db::FieldType::DateTime || f.type == db::FieldType::Date) {
            v = lerData(valor);
            // DateTime fields get the parsed date with an empty time part.
            if (!v.isNull() && f.type == db::FieldType::DateTime) v = db::Value(db::Timestamp{*v.asDate(), {}});
        } else {
            const std::string t = aparar(valor);
            // Length is measured with texto::caracteres against the field size; a size of 0 or
            // less means no limit is checked.
            if (f.size > 0 && texto::caracteres(t) > static_cast<std::size_t>(f.size))
                throw Recusado("O campo " + f.name + " aceita no máximo " + std::to_string(f.size) + " caracteres.");
            if ((campo == "AnoLei" || campo == "AnoAto") && !t.empty() && (t.size() != 4 || !texto::soDigitos(t)))
                throw Recusado("O ano deve ter 4 dígitos.");
            v = t.empty() ? db::Value() : db::Value(t);
        }
        cds_.edit();
        cds_.setField(campo, v);
        cds_.post();
        pendente_ = true;
        return true;
    } catch (const std::exception& e) {
        if (cds_.state() != db::DatasetState::Browse) cds_.cancel();
        msg_.showMessage(e.what(), shell::DialogType::Warning, "Erro de Digitação");
        return false;
    }
}

// After confirmation the row is removed only from cds_; the file keeps it until Salvar writes the
// dataset.
bool CadastroLeiDiarias::ExcluirLinha() {
    if (!cds_.active() || cds_.isEmpty()) return false;
    if (msg_.ask("Deseja realmente excluir esse registro", shell::DialogType::Confirmation,
                 {shell::Button::Yes, shell::Button::No}, shell::Button::No, "Deseja Excluir:") != shell::Button::Yes)
        return false;
    cds_.deleteRecord();
    pendente_ = true;
    return true;
}

// Validation stops at the first bad row and nothing is written. TipoLei and TipoDocumento are
// compared only by their first character after trimming, so a TipoLei starting with "2" together
// with a TipoDocumento starting with "1" is refused. Lei may be blank but otherwise must parse as
// an integer; linha counts rows from 1 for the message.
bool CadastroLeiDiarias::Salvar() {
    if (cds_.state() != db::DatasetState::Browse) cds_.post();
    // Every row is checked, not only the one in view: the file is written whole.
    int linha = 0;
    for (cds_.first(); !cds_.eof(); cds_.next()) {
        ++linha;
        const std::string tipoLei = aparar(cds_.field("TipoLei").asString());
        const std::string tipoDoc = aparar(cds_.field("TipoDocumento").asString());
        if (tipoLei.rfind('2', 0) == 0 && tipoDoc.rfind('1', 0) == 0) {
            msg_.showMessage("O ato de concessão de Diária não pode existir com o Tipo de Documento igual a 1",
                             shell::DialogType::Error, "Erro de Digitação");
            return false;
        }
        const std::string lei = aparar(cds_.field("Lei").asString());
        if (!lei.empty() && !inteiroDe(lei)) {
            msg_.showMessage("Número da Lei deve ser um número inteiro (linha " + std::to_string(linha) + ": \"" + lei + "\").",
                             shell::DialogType::Error, "Erro de Digitação");
            return false;
        }
    }
    try {
        // Rows are copied into a fresh dataset with the Estrutura layout, so the file gets only
        // the current values. If writing throws, cds_ and pendente_ are left as they were, so
        // saving can be tried again.
        db::Dataset gravar = Estrutura();
        for (cds_.first(); !cds_.eof(); cds_.next()) gravar.appendRecord(cds_.currentValues());
        gravar.mergeChangeLog();
        db::saveDataPacket(gravar, arquivo_);
    } catch (const std::exception& e) {
        msg_.showMessage(std::string("Erro ao gravar o arquivo de leis de diárias.\r\r") + e.what(), shell::DialogType::Error,
                         "Erro");
        return false;
    }
    // The change log is merged and pendente_ cleared only after a successful write.
    cds_.mergeChangeLog();
    cds_.first();
    pendente_ = false;
    msg_.showMessage("Dados Salvos com Sucesso", shell::DialogType::Information, "OK");
    return true;
}

// With nothing pending, true is returned without asking. Otherwise a Yes reads the file again
// through Abrir, dropping the in-memory rows and clearing pendente_; a No returns false and keeps
// them.
bool CadastroLeiDiarias::Cancelar() {
    if (!Pendente()) return true;
    if (msg_.ask("Deseja realmente cancelar a digitação sem salvar", shell::DialogType::Confirmation,
                 {shell::Button::Yes, shell::Button::No}, shell::Button::No, "Deseja Cancelar?") != shell::Button::Yes)
        return false;
    Abrir();
    return true;
}

} // namespace voral::registers
