#include "registers/Entidade.h"

#include "db/QueryDataset.h"
#include "shell/Texto.h"

#include <algorithm>

namespace voral::registers {

namespace {

using texto::aparar;

const std::vector<CampoCpf> kCpfs = {
    {"CPF_AUTORID", "Campo CPF DA AUTORIDADE Inválido!"},
    {"CPF_CONT", "Campo CPF DO CONTADOR Inválido!"},
    {"CPF_TESOU", "Campo CPF DO TESOUREIRO Inválido!"},
    {"CPF_ORDENA", "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
    {"CPF_FINAN", "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"},
};

const std::vector<std::pair<std::string, std::string>> kModalidades = {
    {"PP01", "PREGÃO PRESENCIAL"},
    {"PE01", "PREGÃO ELETRÔNICO"},
    {"CON4", "MAT / SERV - CONCORRENCIA"},
    {"DI01", "DISPENSA"},
    {"CCO2", "MAT / SERV - CONVITE"},
    {"TOM3", "MAT / SERV - TOMADA"},
    {"DI02", "OBRA DISPENSA"},
    {"CCO5", "OBRA CONVITE"},
    {"TOM6", "OBRA TOMADA"},
    {"CON7", "OBRA CONCORRENCIA"},
    {"IN01", "INEXIGIBILIDADE"},
    {"LEIL", "LEILÃO"},
};

} // namespace

const std::vector<CampoCpf>& CamposCpfEntidade() { return kCpfs; }

bool cpfEntidadeValido(const std::string& t) {
    const std::string d = texto::digitos(t);
    if (d.size() != 11) return false;
    if (std::all_of(d.begin(), d.end(), [&](char c) { return c == d[0]; })) return false;
    return shell::cpf(d);
}

// ---- CadastroEntidade ----

CadastroEntidade::CadastroEntidade(db::Connection& conexao, shell::MessagePort& mensagens,
                                   shell::ConsultaParametros* consulta)
    : CadastroTabela(conexao, mensagens, consulta,
                     Tabela{"TABEMPRESA",
                            {"EMPRESA"},
                            {"CGC",          "ENDERECO",       "BAIRRO",          "CEP",             "FONE",
                             "FAX",          "CODAUDESP",      "NOME_AUTORID",    "CPF_AUTORID",     "RG_AUTORID",
                             "END_AUTORID",  "CEP_AUTORID",    "BAIRRO_AUTORID",  "CIDADE_AUTORID",  "UF_AUTORID",
                             "FONE_AUTORID", "EMAIL_AUTORID",  "NOME_CONT",       "CPF_CONT",        "RG_CONT",
                             "END_CONT",     "FONE_CONT",      "FILIACAO_CONT",   "INIMANDATO_CONT", "FIMMANDATO_CONT",
                             "NOME_TESOU",   "CPF_TESOU",      "RG_TESOU",        "END_TESOU",       "FONE_TESOU",
                             "FILIACAO_TESOU", "INIMANDATO_TESOU", "FIMMANDATO_TESOU", "NOME_ORDENA", "CPF_ORDENA",
                             "RG_ORDENA",    "END_ORDENA",     "FONE_ORDENA",     "FILIACAO_ORDENA", "NOME_FINAN",
                             "CPF_FINAN",    "RG_FINAN",       "END_FINAN",       "FONE_FINAN",      "FILIACAO_FINAN"},
                            true}) {}

void CadastroEntidade::Abrir() { abrir("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"); }

void CadastroEntidade::Alterar() { editarLinha(); }

bool CadastroEntidade::VerificarCpf(const std::string& campo) {
    const std::string v = aparar(cds_.field(campo).asString());
    if (v.empty() || cpfEntidadeValido(v)) return true;
    for (const auto& c : kCpfs)
        if (campo == c.campo) msg_.showMessage(c.mensagem, shell::DialogType::Warning, "Atenção");
    return false;
}

bool CadastroEntidade::Confirmar(std::string* campoRecusado) {
    if (!Editando()) return false;
    // A box left without being checked is checked now: the generators read these numbers.
    for (const auto& c : kCpfs)
        if (!VerificarCpf(c.campo)) {
            if (campoRecusado) *campoRecusado = c.campo;
            return false;
        }
    const std::string codigo = aparar(cds_.field("CODAUDESP").asString());
    if (!codigo.empty() && !texto::soDigitos(codigo)) {
        msg_.showMessage("Código da Entidade TCE deve conter somente números.", shell::DialogType::Warning, "Atenção");
        if (campoRecusado) *campoRecusado = "CODAUDESP";
        return false;
    }
    for (const char* ano : {"INIMANDATO_CONT", "FIMMANDATO_CONT", "INIMANDATO_TESOU", "FIMMANDATO_TESOU"}) {
        const std::string a = aparar(cds_.field(ano).asString());
        if (!a.empty() && (a.size() != 4 || !texto::soDigitos(a))) {
            msg_.showMessage("O ano do mandato deve ter 4 dígitos.", shell::DialogType::Warning, "Atenção");
            if (campoRecusado) *campoRecusado = ano;
            return false;
        }
    }
    if (!cds_.field("UF_AUTORID").isNull()) cds_.setField("UF_AUTORID", texto::maiusculas(cds_.field("UF_AUTORID").asString()));
    return gravar();
}

// ---- LocalizaFornec ----

DocumentoDigitado documentoDigitado(const std::string& t) {
    DocumentoDigitado d;
    d.digitos = texto::digitos(t);
    const std::string& s = d.digitos;
    if (s.empty()) return d;
    d.cnpj = s.size() >= 14;
    if (!d.cnpj) {
        d.valido = s.size() == 11 && shell::cpf(s);
        const auto parte = [&](std::size_t a, std::size_t n) { return a < s.size() ? s.substr(a, n) : std::string(); };
        d.formatado = parte(0, 3) + "." + parte(3, 3) + "." + parte(6, 3) + "-" + parte(9, 2);
    } else {
        d.valido = s.size() == 14 && shell::cgc(s);
        d.formatado = s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 3) + "/" + s.substr(8, 4) + "-" + s.substr(12, 2);
    }
    return d;
}

std::pair<std::string, std::vector<db::Value>> LocalizaFornec::Consulta(const FiltroFornecedor& f) {
    std::vector<std::string> cond;
    std::vector<db::Value> params;
    std::string joins;
    const auto pesquisa = [&](const char* coluna, const std::string& texto) {
        const shell::Filtro p = pesquisaSemAcento(coluna, texto);
        cond.push_back(p.sql);
        for (const auto& v : p.params) params.emplace_back(v);
    };
    if (!aparar(f.nome).empty()) pesquisa("D.NOME", f.nome);
    if (const DocumentoDigitado d = documentoDigitado(f.documento); !d.digitos.empty()) {
        cond.push_back("(D.INSMF = ? OR REPLACE(REPLACE(REPLACE(D.INSMF,'.',''),'-',''),'/','') = ? OR D.AUDESP_NUMERO LIKE ?)");
        params.emplace_back(d.formatado);
        params.emplace_back(d.digitos);
        params.emplace_back(d.digitos + "%");
    }
    if (const std::string c = aparar(f.codigo); !c.empty()) {
        const auto n = inteiroDe(c);
        if (!n) throw Recusado("O código do fornecedor deve ser um número.");
        cond.push_back("D.CODIF = ?");
        params.emplace_back(*n);
    }
    if (!aparar(f.fantasia).empty()) pesquisa("D.NOM_FANT", f.fantasia);
    if (f.vinculo == 1) cond.push_back("D.CODIF IN (SELECT CODIF FROM CONTRATOS)");
    if (f.vinculo == 2)
        cond.push_back("(D.CODIF IN (SELECT CODIF FROM CADCONV) OR D.CODIF IN (SELECT CODIF_CONC FROM CADCONV))");
    if (!aparar(f.atividade).empty()) {
        pesquisa("DA.DESCRICAO", f.atividade);
        joins = "LEFT JOIN DESFOR_ATIVIDADES DAS ON DAS.CODIF = D.CODIF LEFT JOIN DESFOR_ATIV DA ON DA.CODATIV = DAS.CODATIV ";
    }
    std::string sql = "SELECT DISTINCT D.CODIF, D.NOME, D.INSMF, D.ENDER, D.COMPL, D.CEPCI, D.UF, D.CEP, D.NOM_FANT, D.EMAIL "
                      "FROM DESFOR D " +
                      joins;
    for (std::size_t i = 0; i < cond.size(); ++i) sql += (i ? " AND " : " WHERE ") + cond[i];
    sql += " ORDER BY 2, 1";
    return {sql, params};
}

void LocalizaFornec::Pesquisar(const FiltroFornecedor& f) {
    const auto [sql, params] = Consulta(f);
    db::Dataset ds = db::openDataset(con_, sql, params);
    cds_ = std::move(ds);
    cds_.first();
}

// ---- SelecLicitacao ----

const std::vector<std::pair<std::string, std::string>>& ModalidadesLicitacao() { return kModalidades; }

void SelecLicitacao::Abrir() {
    std::string caso = "CASE L.MODLIC";
    for (const auto& [cod, nome] : kModalidades) caso += " WHEN '" + cod + "' THEN '" + nome + "'";
    caso += " END";
    db::Dataset ds = db::openDataset(con_, "SELECT L.PROCLIC, L.NUMLIC, L.NUMPRO, L.ANO AS ANOLIC, L.DISCR, CAST(" + caso +
                                               " AS VARCHAR(30)) AS MODALIDADE, L.ENVIOTCE FROM CADLIC L ORDER BY "
                                               "L.ANO DESC, L.PROCLIC, L.NUMLIC");
    cds_ = std::move(ds);
    cds_.first();
}

void SelecLicitacao::Filtrar(const FiltroLicitacao& f) {
    if (!cds_.active()) return;
    const std::string proc = aparar(f.proclic), ano = aparar(f.ano), mod = aparar(f.modalidade), num = aparar(f.numpro);
    if ((proc.empty() || proc == "/") && ano.empty() && mod.empty() && num.empty()) {
        cds_.clearFilter();
        return;
    }
    cds_.setFilter([=](const db::RowRef& r) {
        if (!proc.empty() && proc != "/" && aparar(r["PROCLIC"].asString()).compare(0, proc.size(), proc) != 0) return false;
        if (!ano.empty() && aparar(r["ANOLIC"].asString()) != ano) return false;
        if (!mod.empty() && aparar(r["MODALIDADE"].asString()) != mod) return false;
        if (!num.empty() && aparar(r["NUMPRO"].asString()) != num) return false;
        return true;
    });
}

void SelecLicitacao::Limpar() { Abrir(); }

} // namespace voral::registers
