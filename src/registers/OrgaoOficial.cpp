/*
 * Backs supplier and bidding lookups by code and two registers kept per entity (IDPESSOA): the
 * official publication bodies (PR_ORGAOOFICIAL) and the officers responsible for each module
 * (PR_RESPONSAVELMODULO). Both registers derive from CadastroTabela with the key IDPESSOA plus
 * CODIGO, and work on its cds_ dataset, msg_ port and lidos_, which they index by field to get the
 * key a row had when it was read. Typed codes go through the Informar methods, which also fill the
 * display column NOME, or through the Escolher methods for a pick from a search. Confirmar checks
 * fields in a fixed order and names the refused field before saving. Excluir asks the user, then
 * checks references and the court lock inside the delete transaction.
 */
#include "registers/OrgaoOficial.h"

#include "shell/Texto.h"

namespace voral::registers {

// "\r" marks a line break inside the dialog text.
const char* const kMsgFornecedorInexistente = "Fornecedor não existe!";
const char* const kMsgResponsavelInexistente = "Responsável não existe!";
const char* const kMsgLicitacaoNaoEncerrada = "Licitação Não Encerrada.";
const char* const kMsgOrgaoDuplicado = "Já existe registro de Órgão Oficial para este Fornecedor.";
const char* const kMsgCodigoExistente = "Código já existente!\rO sistema vai atualizar o código para um valor disponível.";

namespace {

using texto::aparar;
using texto::vazio;

// Stored TIPOORGAO code and label. Confirmar accepts only codes 1 to 4, and only code 4 may omit
// the law data.
const std::vector<std::pair<int, std::string>> kTiposOrgao = {
    {1, "1 - Empresa Contratada - Órgão Oficial"},
    {2, "2 - Órgão Oficial Próprio"},
    {3, "3 - Órgão Oficial Eletrônico"},
    {4, "4 - Veículo de Publicação Não Oficial"},
};

// Codes 1 to 3, the range Confirmar accepts for TIPORESP.
const std::vector<std::pair<int, std::string>> kTiposResponsavel = {
    {1, "1 - Servidor do Quadro da Entidade "},
    {2, "2 - Empresa Contratada "},
    {3, "3 - Pessoa Física Contratada"},
};

// Module codes 1 to 11, the range Confirmar accepts for TIPOMODULO; Filtrar takes 0 for all
// modules, and Inserir presets a module only when given one above 0.
const std::vector<std::pair<int, std::string>> kModulos = {
    {1, "Tabelas Cadastrais"}, {2, "Planejamento e Orçamento"}, {3, "Contábil"},          {4, "Tesouraria"},
    {5, "Licitação"},          {6, "Contrato"},                 {7, "Controle Interno"}, {8, "Patrimônio"},
    {9, "Folha de Pagamento"}, {10, "Tributário"},              {11, "Obras Públicas"},
};

// Read-committed transaction for lookups; each caller holds it in a local variable, so it ends
// when that variable goes out of scope.
db::Transaction leitura(db::Connection& con) { return con.begin({db::Isolation::ReadCommitted, true, -1, true}); }

std::string textoData(const db::Date& d) { return d.br(); }

// The entity box: the court code of an entity of the database.
bool entidadeValida(db::Connection& con, shell::MessagePort& msg, const db::Value& id) {
    // On failure the warning is shown here, so callers only need to set the field to focus.
    if (entidadeDoTce(con, id.asInt())) return true;
    msg.showMessage("Entidade TCE " + id.asString() +
                        " não encontrada no cadastro de entidades.\rInforme o Código da Entidade TCE de uma das entidades "
                        "(Configurações >> Entidades).",
                    shell::DialogType::Warning, "Aviso");
    return false;
}

} // namespace

const std::vector<std::pair<int, std::string>>& TiposOrgao() { return kTiposOrgao; }
const std::vector<std::pair<int, std::string>>& TiposResponsavel() { return kTiposResponsavel; }
const std::vector<std::pair<int, std::string>>& ModulosTce() { return kModulos; }

// Returns an empty optional when DESFOR has no such CODIF; otherwise the name with trailing spaces
// removed.
std::optional<std::string> nomeFornecedor(db::Connection& con, std::int64_t codif) {
    db::Transaction tr = leitura(con);
    const auto r = tr.queryRow("SELECT NOME FROM DESFOR WHERE CODIF = ?", {db::Value(codif)});
    if (r.empty()) return std::nullopt;
    return texto::apararDireita(r[0].asString());
}

// When several biddings share a process number, ORDER BY makes the one with the lowest NUMLIC win.
// The bidding counts as closed (encerrada) when COMP is "3" after trimming.
std::optional<LicitacaoProcesso> licitacaoPorProcesso(db::Connection& con, const std::string& proclic) {
    db::Transaction tr = leitura(con);
    const auto r = tr.queryRow("SELECT A.NUMLIC, A.PROCLIC, A.COMP FROM CADLIC A WHERE (A.PROCLIC = ?) ORDER BY A.NUMLIC",
                               {aparar(proclic)});
    if (r.empty()) return std::nullopt;
    return LicitacaoProcesso{r[0].asInt(), aparar(r[1].asString()), aparar(r[2].asString()) == "3"};
}

// ---- CadastroOrgaoOficial ----

CadastroOrgaoOficial::CadastroOrgaoOficial(db::Connection& conexao, shell::MessagePort& mensagens,
                                           shell::ConsultaParametros* consulta)
    : CadastroTabela(conexao, mensagens, consulta,
                     Tabela{"PR_ORGAOOFICIAL",
                            {"IDPESSOA", "CODIGO"},
                            {"IDPESSOA", "CODIGO", "CODIF", "DTINI", "NUMLIC", "PROCLIC", "TIPOORGAO", "LEI", "DTLEI",
                             "ANOLEI", "OBS", "DTBAIXA", "MOTIVOBAIXA"}}) {}

// NOME comes from DESFOR through a LEFT JOIN, so a body whose supplier is missing is still listed,
// with a null NOME.
void CadastroOrgaoOficial::Abrir() {
    abrir("SELECT A.*, B.NOME FROM PR_ORGAOOFICIAL A LEFT JOIN DESFOR B ON B.CODIF = A.CODIF ORDER BY A.IDPESSOA, A.CODIGO");
}

// CODIGO starts at 0 and gets its real value inside the save transaction in Confirmar; IDPESSOA is
// preset only when idPessoaPadrao returns nonzero.
void CadastroOrgaoOficial::Inserir() {
    novaLinha();
    cds_.setField("CODIGO", 0);
    if (const std::int64_t id = idPessoaPadrao(con_)) cds_.setField("IDPESSOA", id);
}

void CadastroOrgaoOficial::Alterar() { editarLinha(); }

// Blank input clears supplier and name and is accepted. A code that is not an integer or not in
// DESFOR also clears both, warns and returns false, so the row never keeps a code without its
// name.
bool CadastroOrgaoOficial::InformarFornecedor(const std::string& codigo) {
    const std::string t = aparar(codigo);
    if (t.empty()) {
        cds_.setField("CODIF", db::Value());
        cds_.setField("NOME", db::Value());
        return true;
    }
    const auto n = inteiroDe(t);
    const auto nome = n ? nomeFornecedor(con_, *n) : std::nullopt;
    if (!nome) {
        msg_.showMessage(kMsgFornecedorInexistente, shell::DialogType::Warning, "Aviso");
        cds_.setField("CODIF", db::Value());
        cds_.setField("NOME", db::Value());
        return false;
    }
    cds_.setField("CODIF", *n);
    cds_.setField("NOME", *nome);
    return true;
}

// Sets the pair chosen in a search as given, with no database lookup.
void CadastroOrgaoOficial::EscolherFornecedor(std::int64_t codif, const std::string& nome) {
    cds_.setField("CODIF", codif);
    cds_.setField("NOME", nome);
}

// Blank input or a lone "/" clears both fields. An unknown process keeps the typed PROCLIC with a
// null NUMLIC and is accepted; a known bidding that is not closed keeps both values but warns and
// returns false.
bool CadastroOrgaoOficial::InformarLicitacao(const std::string& proclic) {
    const std::string t = aparar(proclic);
    if (t.empty() || t == "/") {
        cds_.setField("NUMLIC", db::Value());
        cds_.setField("PROCLIC", db::Value());
        return true;
    }
    const auto lic = licitacaoPorProcesso(con_, t);
    // The bidding's number goes with its process number: the remittance joins by the number.
    cds_.setField("NUMLIC", lic ? db::Value(lic->numlic) : db::Value());
    cds_.setField("PROCLIC", t);
    if (lic && !lic->encerrada) {
        msg_.showMessage(kMsgLicitacaoNaoEncerrada, shell::DialogType::Warning, "Aviso");
        return false;
    }
    return true;
}

void CadastroOrgaoOficial::EscolherLicitacao(std::int64_t numlic, const std::string& proclic) {
    cds_.setField("NUMLIC", numlic);
    cds_.setField("PROCLIC", aparar(proclic));
}

// Local field checks come first, then the entity lookup, the duplicate-body query and the law
// fields. Each refusal shows a warning, names the field through campoRecusado and stops before
// anything is written.
bool CadastroOrgaoOficial::Confirmar(std::string* campoRecusado) {
    if (!Editando()) return false;
    const auto recusa = [&](const std::string& m, const char* campo) {
        msg_.showMessage(m, shell::DialogType::Warning, "Aviso");
        if (campoRecusado) *campoRecusado = campo;
        return false;
    };
    // What the OrgaoOficial file needs of every body.
    if (cds_.field("IDPESSOA").isNull()) return recusa("Número da Entidade TCE não pode ser vazio.", "IDPESSOA");
    // entidadeValida has already shown its message, so only the focus field is set here.
    if (!entidadeValida(con_, msg_, cds_.field("IDPESSOA"))) {
        if (campoRecusado) *campoRecusado = "IDPESSOA";
        return false;
    }
    if (cds_.field("CODIF").isNull()) return recusa("Fornecedor não pode ser vazio.", "CODIF");
    if (dataVazia(cds_.field("DTINI"))) return recusa("Data de Início não pode ser vazia.", "DTINI");
    // Only codes 1 to 4 from the body-type list pass.
    const std::int64_t tipo = cds_.field("TIPOORGAO").asInt();
    if (tipo < 1 || tipo > 4) return recusa("Selecione o Tipo de Órgão.", "TIPOORGAO");

    // A supplier has at most one active body in the entity.
    const db::Value id = cds_.field("IDPESSOA"), codif = cds_.field("CODIF"), codigo = cds_.field("CODIGO");
    // A body with no DTBAIXA counts as active, and only then is checked for duplicates.
    const bool ativo = dataVazia(cds_.field("DTBAIXA"));
    if (ativo) {
        db::Transaction tr = leitura(con_);
        // Looks for another active body of the same supplier in the same entity. The row being
        // edited is left out by the key it had when read (from lidos_), so a row whose IDPESSOA or
        // CODIGO was changed still does not match itself. A new row passes -1 for both key values.
        const bool outro = !tr.queryRow("SELECT FIRST 1 CODIGO FROM PR_ORGAOOFICIAL WHERE DTBAIXA IS NULL AND CODIF = ? AND "
                                        "IDPESSOA = ? AND NOT (IDPESSOA = ? AND CODIGO = ?)",
                                        {codif, id,
                                         Inserindo() ? db::Value(-1) : lidos_[static_cast<std::size_t>(cds_.fieldIndex("IDPESSOA"))],
                                         Inserindo() ? db::Value(-1) : lidos_[static_cast<std::size_t>(cds_.fieldIndex("CODIGO"))]})
                                .empty();
        if (outro) return recusa(kMsgOrgaoDuplicado, "CODIF");
    }
    // Only type 4 may omit the law number, year and date; the three messages share the same
    // opening.
    if (tipo != 4) {
        const std::string inicio = "Tipo de Órgão é diferente de \"4 - Veículo de Publicação Não Oficial\", portanto, \r";
        if (cds_.field("LEI").isNull()) return recusa(inicio + " é necessário digitar o Número da Lei", "LEI");
        if (vazio(cds_.field("ANOLEI").asString())) return recusa(inicio + " é necessário digitar o Ano da Lei", "ANOLEI");
        if (dataVazia(cds_.field("DTLEI"))) return recusa(inicio + " é necessário digitar a Data da Lei", "DTLEI");
    }
    // The four-digit rule also applies to type 4 when a year was typed.
    const std::string anoLei = aparar(cds_.field("ANOLEI").asString());
    if (!anoLei.empty() && (anoLei.size() != 4 || !texto::soDigitos(anoLei)))
        return recusa("Ano da Lei deve ter 4 dígitos.", "ANOLEI");
    // Checked only for an inactive body whose two dates both read as dates; an equal date passes,
    // and only a Baixa date earlier than the start date is refused.
    if (!ativo) {
        const auto ini = cds_.field("DTINI").asDate(), fim = cds_.field("DTBAIXA").asDate();
        if (ini && fim && *fim < *ini) return recusa("Data da Baixa anterior à Data de Início.", "DTBAIXA");
    }
    const bool novo = Inserindo();
    // A new body's code is the entity's highest CODIGO plus 1, or 1 when the entity has none, read
    // inside the write transaction.
    return gravar([&](db::Transaction& tr) {
        // A new body takes the next code of its entity.
        if (novo)
            cds_.setField("CODIGO",
                          tr.queryValue("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM PR_ORGAOOFICIAL WHERE IDPESSOA = ?", {id}));
    });
}

// Refuses, inside the delete transaction, when publications in PR_PUBLICACAO_ORGAO_OFICIAL point
// to the body, when a contract of the same entity names its CODIGO, or when the court lock reaches
// the start date.
bool CadastroOrgaoOficial::Excluir() {
    if (Vazio()) return false;
    if (Editando()) Cancelar();
    if (msg_.ask(kMsgConfirmaExclusao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "Exclusão") != shell::Button::Yes)
        return false;
    // Key and start date are read once after the question, and the callback uses these copies.
    const db::Value id = cds_.field("IDPESSOA"), codigo = cds_.field("CODIGO"), dtini = cds_.field("DTINI");
    const bool ok = excluirAtual([&](db::Transaction& tr) {
        const std::string nao = "Registro não pode ser excluído!\r";
        if (!tr.queryRow("SELECT FIRST 1 CODIGO FROM PR_PUBLICACAO_ORGAO_OFICIAL WHERE IDPESSOA = ? AND COD_ORGAO = ?",
                         {id, codigo})
                 .empty())
            throw Recusado(nao + "Existem publicações de leis e atos neste Órgão Oficial (Cadastro de Leis e Atos).");
        // Contracts match on TCE_CODORGAOOFICIAL trimmed against CODIGO as text. A contract
        // refuses the delete when its company's CODAUDESP is this entity, or when CODAUDESP is
        // blank or not an integer, because value_or then falls back to this entity's id. With
        // entity 5, a CODAUDESP of "7" is skipped and "" refuses.
        db::Cursor c = tr.query("SELECT C.CONTRATONUM, C.ANO, E.CODAUDESP FROM CONTRATOS C LEFT JOIN TABEMPRESA E ON "
                                "E.EMPRESA = C.EMPRESA WHERE TRIM(C.TCE_CODORGAOOFICIAL) = ?",
                                {codigo.asString()});
        while (c.next())
            if (inteiroDe(c[2].asString()).value_or(id.asInt()) == id.asInt())
                throw Recusado(nao + "O contrato " + aparar(c[0].asString()) + "/" + aparar(c[1].asString()) +
                               " refere-se a este Órgão Oficial.");
        // The cursor is closed before further queries run in the same transaction.
        c.close();
        // An active body goes out in every month's remittance: once a month is locked the
        // court has it, and only its end (Data da Baixa) may be reported.
        if (const auto trava = travaDoTce(tr, id.asInt())) {
            // A start date that does not read as a date also refuses. Otherwise, with a lock on
            // day L, a body starting on L refuses and one starting on the day after L may be
            // deleted.
            const auto ini = dtini.asDate();
            if (!ini || *ini <= *trava)
                throw Recusado(nao + "O Órgão Oficial já foi enviado ao TCE (remessas travadas até " + textoData(*trava) +
                               ").\rInforme a Data da Baixa em vez de excluí-lo.");
        }
    });
    if (ok) msg_.showMessage("Registro Excluído com Sucesso!", shell::DialogType::Information, "Excluído");
    return ok;
}

// ---- CadastroRespModulo ----

CadastroRespModulo::CadastroRespModulo(db::Connection& conexao, shell::MessagePort& mensagens,
                                       shell::ConsultaParametros* consulta)
    : CadastroTabela(conexao, mensagens, consulta,
                     Tabela{"PR_RESPONSAVELMODULO",
                            {"IDPESSOA", "CODIGO"},
                            {"IDPESSOA", "CODIGO", "TIPOMODULO", "TIPORESP", "DATAINI", "DTBAIXA", "MOTIVO", "CODIF"}}) {}

// Ordered by module, entity, start date and code; NOME is joined from DESFOR for display and for
// Filtrar's name test.
void CadastroRespModulo::Abrir() {
    abrir("SELECT A.*, D.NOME FROM PR_RESPONSAVELMODULO A LEFT JOIN DESFOR D ON D.CODIF = A.CODIF ORDER BY A.TIPOMODULO, "
          "A.IDPESSOA, A.DATAINI, A.CODIGO");
}

// Module 0 with blank id and name removes the filter. The predicate captures its values by copy.
// An idPessoa that is not an integer hides every row, and the name matches as a substring after
// chaveBusca is applied to both sides.
void CadastroRespModulo::Filtrar(int modulo, const std::string& idPessoa, const std::string& nome) {
    if (!cds_.active()) return;
    const std::string id = aparar(idPessoa), n = chaveBusca(nome);
    const auto idNum = inteiroDe(id);
    if (modulo == 0 && id.empty() && n.empty()) {
        cds_.clearFilter();
        return;
    }
    cds_.setFilter([=](const db::RowRef& r) {
        if (modulo != 0 && r["TIPOMODULO"].asInt() != modulo) return false;
        if (!id.empty() && (!idNum || r["IDPESSOA"].asInt() != *idNum)) return false;
        if (!n.empty() && chaveBusca(r["NOME"].asString()).find(n) == std::string::npos) return false;
        return true;
    });
}

// Highest CODIGO over the whole table plus 1, not per entity.
std::int64_t CadastroRespModulo::proximoCodigo() {
    db::Transaction tr = leitura(con_);
    return tr.queryValue("SELECT MAX(CODIGO) AS CODIGO FROM PR_RESPONSAVELMODULO").asInt() + 1;
}

// The code is taken at insert time through proximoCodigo, and VerificarCodigo checks it again on
// confirm; a module above 0 presets TIPOMODULO.
void CadastroRespModulo::Inserir(int modulo) {
    novaLinha();
    cds_.setField("CODIGO", proximoCodigo());
    if (modulo > 0) cds_.setField("TIPOMODULO", modulo);
    if (const std::int64_t id = idPessoaPadrao(con_)) cds_.setField("IDPESSOA", id);
}

void CadastroRespModulo::Alterar() { editarLinha(); }

// Same rules as InformarFornecedor, with the responsible-officer message.
bool CadastroRespModulo::InformarResponsavel(const std::string& codigo) {
    const std::string t = aparar(codigo);
    if (t.empty()) {
        cds_.setField("CODIF", db::Value());
        cds_.setField("NOME", db::Value());
        return true;
    }
    const auto n = inteiroDe(t);
    const auto nome = n ? nomeFornecedor(con_, *n) : std::nullopt;
    if (!nome) {
        msg_.showMessage(kMsgResponsavelInexistente, shell::DialogType::Warning, "Aviso");
        cds_.setField("CODIF", db::Value());
        cds_.setField("NOME", db::Value());
        return false;
    }
    cds_.setField("CODIF", *n);
    cds_.setField("NOME", *nome);
    return true;
}

void CadastroRespModulo::EscolherResponsavel(std::int64_t codif, const std::string& nome) {
    cds_.setField("CODIF", codif);
    cds_.setField("NOME", nome);
}

// Queries only when the row is new, lidos_ is empty, or CODIGO or IDPESSOA differ from the values
// read. If that (CODIGO, IDPESSOA) pair already exists, it warns, replaces CODIGO with the
// table-wide highest code plus 1 and returns false, so Confirmar stops with focus on CODIGO.
bool CadastroRespModulo::VerificarCodigo() {
    if (!Editando()) return true;
    const db::Value codigo = cds_.field("CODIGO"), id = cds_.field("IDPESSOA");
    if (codigo.isNull() || id.isNull()) return true;
    const bool mudou = Inserindo() || lidos_.empty() ||
                       lidos_[static_cast<std::size_t>(cds_.fieldIndex("CODIGO"))].asInt() != codigo.asInt() ||
                       lidos_[static_cast<std::size_t>(cds_.fieldIndex("IDPESSOA"))].asInt() != id.asInt();
    if (!mudou) return true;
    db::Transaction tr = leitura(con_);
    if (tr.queryRow("SELECT A.CODIGO FROM PR_RESPONSAVELMODULO A WHERE A.CODIGO = ? AND IDPESSOA = ?", {codigo, id}).empty())
        return true;
    msg_.showMessage(kMsgCodigoExistente, shell::DialogType::Warning, "Aviso");
    cds_.setField("CODIGO", tr.queryValue("SELECT MAX(CODIGO) FROM PR_RESPONSAVELMODULO").asInt() + 1);
    return false;
}

// Presence and range checks on the row come first, then the entity lookup, the date order and the
// code check against the database; only the missing-responsible warning has an empty dialog title.
bool CadastroRespModulo::Confirmar(std::string* campoRecusado) {
    if (!Editando()) return false;
    const auto recusa = [&](const std::string& m, const char* campo, const char* titulo = "Aviso") {
        msg_.showMessage(m, shell::DialogType::Warning, titulo);
        if (campoRecusado) *campoRecusado = campo;
        return false;
    };
    if (cds_.field("CODIGO").isNull()) return recusa("Campo Código não pode ser vazio", "CODIGO");
    if (cds_.field("IDPESSOA").isNull()) return recusa("Número da Entidade TCE não pode ser vazio.", "IDPESSOA");
    if (cds_.field("CODIF").isNull()) return recusa("Campo do Responsável não pode ser vazio", "CODIF", "");
    const std::int64_t tipo = cds_.field("TIPORESP").asInt();
    if (tipo < 1 || tipo > 3) return recusa("Selecione o Tipo de Responsável pelo Módulo", "TIPORESP");
    if (dataVazia(cds_.field("DATAINI"))) return recusa("Data de Início não pode ser vazia.", "DATAINI");
    const std::int64_t modulo = cds_.field("TIPOMODULO").asInt();
    if (modulo < 1 || modulo > 11) return recusa("Selecione o Módulo do responsável.", "TIPOMODULO");
    if (!entidadeValida(con_, msg_, cds_.field("IDPESSOA"))) {
        if (campoRecusado) *campoRecusado = "IDPESSOA";
        return false;
    }
    const auto ini = cds_.field("DATAINI").asDate(), fim = cds_.field("DTBAIXA").asDate();
    if (ini && fim && *fim < *ini) return recusa("Data da Baixa anterior à Data de Início.", "DTBAIXA");
    // A clash has already replaced CODIGO, so Confirmar must be called again to save with the new
    // code.
    if (!VerificarCodigo()) {
        if (campoRecusado) *campoRecusado = "CODIGO";
        return false;
    }
    return gravar();
}

// Only the court lock is checked: a start date on or before the lock refuses. With no lock, or a
// start date that does not read as a date, the delete goes ahead.
bool CadastroRespModulo::Excluir() {
    if (Vazio()) return false;
    if (Editando()) Cancelar();
    if (msg_.ask(kMsgConfirmaExclusao, shell::DialogType::Confirmation, {shell::Button::Yes, shell::Button::No},
                 shell::Button::No, "Exclusão") != shell::Button::Yes)
        return false;
    const db::Value id = cds_.field("IDPESSOA"), ini = cds_.field("DATAINI");
    const bool ok = excluirAtual([&](db::Transaction& tr) {
        // The officer went out in the remittance of the month they started in.
        const auto trava = travaDoTce(tr, id.asInt());
        const auto d = ini.asDate();
        if (trava && d && *d <= *trava)
            throw Recusado("Registro não pode ser excluído!\rO responsável já foi enviado ao TCE (remessas travadas até " +
                           textoData(*trava) + ").\rInforme a Data da Baixa e o Motivo em vez de excluí-lo.");
    });
    if (ok) msg_.showMessage("Registro Excluído com Sucesso!", shell::DialogType::Information, "Excluído");
    return ok;
}

} // namespace voral::registers
