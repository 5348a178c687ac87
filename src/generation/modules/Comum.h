#pragma once
// Pieces every module's generators share: the run parameters as the queries write them
// (checked, never taken from data), small text helpers, and field builders.
#include "generation/DmGeraArquivos.h"
#include "generation/Gerador.h"
#include "validation/BaseDados_TCE.h"
#include "validation/RegrasGerador.h"
#include "validation/UMsg.h"
#include "validation/UMsgRegras.h"

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

// ---- Run parameters written into the SQL text (checked, never taken from data) ----

inline bool soDigitos(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The accounting year, as the queries write it.
inline std::string ano(const TDmGerar& g) {
    if (g.MEXER.size() != 4 || !soDigitos(g.MEXER))
        throw std::invalid_argument("Exercício inválido: \"" + g.MEXER + "\". O exercício deve ter quatro dígitos.");
    return g.MEXER;
}

// The month between single quotes ('03').
inline std::string mes(const TDmGerar& g) {
    if (g.MES1.size() != 4 || g.MES1.front() != '\'' || g.MES1.back() != '\'' || !soDigitos(g.MES1.substr(1, 2)))
        throw std::invalid_argument("Mês inválido: " + g.MES1 + ". Informe de 01 a 12.");
    return g.MES1;
}

// The entity's court code, compared with integer columns.
inline std::string idPessoa(const TDmGerar& g) {
    if (!soDigitos(g.IDPESSOA))
        throw std::invalid_argument("Código da entidade no TCE inválido: \"" + g.IDPESSOA +
                                    "\". Corrija o Código da Entidade TCE no cadastro de entidades.");
    return g.IDPESSOA;
}

// ---- Small helpers for the descriptions and the rules ----

inline std::string texto(const Registro& r, std::string_view coluna) { return r[coluna].asString(); }

inline bool vazio(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

inline std::string aparado(const std::string& s) {
    const auto i = s.find_first_not_of(' ');
    if (i == std::string::npos) return {};
    return s.substr(i, s.find_last_not_of(' ') - i + 1);
}

inline std::size_t caracteres(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

inline std::optional<long long> inteiro(const std::string& s) {
    const std::string t = aparado(s);
    if (t.empty() || t.size() > 18) return std::nullopt;
    std::size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size() || !soDigitos(t.substr(i))) return std::nullopt;
    return std::stoll(t);
}

inline Campo coluna(std::string nome, std::string tipo, int tamanho) { return Campo{std::move(nome), std::move(tipo), tamanho}; }

inline Campo entidade() {
    return Campo{"", "S", 7, [](TDmGerar& g, const Registro&) { return db::Value(g.IDPESSOA); }};
}

inline Campo constante(std::string tipo, int tamanho, std::string valor) {
    return Campo{"", std::move(tipo), tamanho, [v = std::move(valor)](TDmGerar&, const Registro&) { return db::Value(v); }};
}

// A statement or dataset that lives while one file is written and is dropped when it ends,
// even when the file ends with an exception.
template <class T>
struct DuranteArquivo {
    std::shared_ptr<std::optional<T>> p = std::make_shared<std::optional<T>>();
    T& operator*() const { return **p; }
    T* operator->() const { return &**p; }
};

template <class T>
struct Liberar {
    std::shared_ptr<std::optional<T>> p;
    ~Liberar() { p->reset(); }
};

// A body that keeps something ready for the whole file and runs the common record loop.
template <class T>
inline std::function<std::pair<int, bool>(TDmGerar&, const Gerador&)> comRecurso(DuranteArquivo<T> recurso,
                                                                          std::function<T(TDmGerar&)> abrir) {
    return [recurso, abrir](TDmGerar& g, const Gerador& self) {
        *recurso.p = abrir(g);
        Liberar<T> fim{recurso.p};
        bool erro = false;
        const std::string sql = self.consulta(g);
        const int n = g.LacoPadrao(self, sql, self.parametros ? self.parametros(g) : std::vector<db::Value>{}, erro);
        return std::pair{n, erro};
    };
}

// ---- Record rules of the validation module ----

// The record rules (RegrasTMSG) for the records of one file. What they find reaches the run's
// log through TDmGerar::Log, like every other finding of a generator: nothing is added after
// a stop, and the run knows it found errors. Their look-up datasets are read once per file.
class RegrasDoArquivo {
public:
    using Regra = std::function<bool(validation::RegrasTMSG&, const validation::LinhaRegra&)>;

    explicit RegrasDoArquivo(TDmGerar& g) : g_(g), tce_(g.DM()), msg_(tce_), regras_(msg_) {}
    RegrasDoArquivo(const RegrasDoArquivo&) = delete;
    RegrasDoArquivo& operator=(const RegrasDoArquivo&) = delete;

    // Runs `regra` on the record; true when it logged a finding.
    bool aplicar(const Registro& r, const Regra& regra) {
        const validation::LinhaRegistro linha(r);
        const bool achou = regra(regras_, linha);
        repassar();
        return achou;
    }
    validation::RegrasTMSG& Regras() { return regras_; }
    validation::TDM_TCE& DM_TCE() { return tce_; }

private:
    void repassar() {
        db::Dataset& log = tce_.CdsLogErros();
        if (!log.active() || log.isEmpty()) return;
        for (log.first(); !log.eof(); log.next())
            g_.Log(log.field("ARQUIVO").asString(), log.field("DESCRICAO").asString(),
                   static_cast<int>(log.field("LINHA").asInt()), log.field("RESOLVER").asString());
        tce_.ReiniciarLog();
    }

    TDmGerar& g_;
    validation::TDM_TCE tce_;
    validation::TMSG msg_;
    validation::RegrasTMSG regras_;
};

// Gives the generator its record rule: `regra` judges every record, with one RegrasDoArquivo
// kept for the whole file (the generator's body runs the common record loop).
inline void regraDoArquivo(Gerador& g, RegrasDoArquivo::Regra regra) {
    DuranteArquivo<std::shared_ptr<RegrasDoArquivo>> regras;
    g.corpo = comRecurso<std::shared_ptr<RegrasDoArquivo>>(
        regras, [](TDmGerar& gg) { return std::make_shared<RegrasDoArquivo>(gg); });
    g.regras = [regras, regra = std::move(regra)](TDmGerar&, const Registro& r) { return (*regras)->aplicar(r, regra); };
}

} // namespace voral::generation::modulos
