#include "shell/Entidades.h"

#include "shell/Texto.h"

#include <cstdio>
#include <stdexcept>

namespace voral::shell {

namespace {

constexpr const char* kSql =
    "SELECT T.EMPRESA, T.NOME, T.CODAUDESP, T.TIPO, T.CGC, "
    "CASE WHEN EXISTS (SELECT 1 FROM CADCLI C WHERE C.EMPRESA = T.EMPRESA) THEN 'S' ELSE 'N' END AS MINHA "
    "FROM TABEMPRESA T";

Entidade ler(const db::Cursor& c) {
    Entidade e;
    e.empresa = static_cast<int>(c.get("EMPRESA").asInt());
    e.nome = texto::apararDireita(c.get("NOME").asString());
    e.idPessoa = texto::aparar(c.get("CODAUDESP").asString());
    e.tipo = texto::aparar(c.get("TIPO").asString());
    e.cgc = c.get("CGC").asString();
    e.minha = c.get("MINHA").asString() == "S";
    return e;
}

std::invalid_argument invalida(const std::string& t) {
    return std::invalid_argument("Entidade inválida: \"" + t + "\". Informe o número da entidade, como 001.");
}

} // namespace

std::string Entidade::numero() const {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", empresa);
    return b;
}

std::string Entidade::rotulo() const { return numero() + " - " + nome; }

std::string numeroEntidade(const std::string& t) {
    const std::string s = texto::aparar(t);
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    if (n == 0 || n > 3) throw invalida(t);
    if (n < s.size()) {
        // Only the box's "001 - NAME" may follow the number.
        const std::string resto = s.substr(n);
        if (resto.size() < 2 || resto.rfind(" -", 0) != 0) throw invalida(t);
    }
    return std::string(3 - n, '0') + s.substr(0, n);
}

std::string mensagemSemCodigoTce(const Entidade& e) {
    return "A entidade " + e.nome +
           " não possui código do TCE informado em seu cadastro. \r Verifique em Parâmetros, Config. da Entidade!";
}

std::vector<Entidade> Entidades::todas() const {
    std::vector<Entidade> r;
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query(std::string(kSql) + " ORDER BY T.EMPRESA");
    while (c.next()) r.push_back(ler(c));
    c.close();
    tr.commit();
    return r;
}

std::optional<Entidade> Entidades::porNumero(const std::string& t) const {
    const int empresa = std::stoi(numeroEntidade(t));
    db::Transaction tr = con_.begin({db::Isolation::ReadCommitted, true, -1, true});
    db::Cursor c = tr.query(std::string(kSql) + " WHERE T.EMPRESA = ?", {empresa});
    std::optional<Entidade> r;
    if (c.next()) r = ler(c);
    c.close();
    tr.commit();
    return r;
}

Entidade Entidades::exigir(const std::string& t) const {
    auto e = porNumero(t);
    if (!e) throw std::invalid_argument("Entidade não encontrada: " + numeroEntidade(t) + ".");
    return *e;
}

const Entidade* Entidades::semCodigoTce(const std::vector<Entidade>& lista) {
    for (const auto& e : lista)
        if (e.idPessoa.empty()) return &e;
    return nullptr;
}

} // namespace voral::shell
