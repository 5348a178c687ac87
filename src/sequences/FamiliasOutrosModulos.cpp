// Families of the registers module: the expense authorisers.
#include "sequences/Comum.h"
#include "sequences/Registro.h"
#include "sequences/UDmAtualiza.h"

#include <string>
#include <vector>

namespace voral::sequences {

namespace {

using detail::anoValido;
using detail::doMes;
using detail::mesesAnteriores;
using detail::mesValido;

// 23. Expense authorisers: one number per budget unit (power, body, unit) whose authoriser
// started in the month, in code order; every authoriser row of the unit, of any date, takes the
// number, so a unit with rows of several months carries the number of the last month numbered.
// The table has no entity: the numbers are the entity's only through PR_SEQGERENCIA.
long autorizador(TDmAtualiza& e, db::Transaction& tr) {
    const std::string mes = mesValido(e.MesRef);
    const int m = std::stoi(mes);
    const int ano = anoValido(e.Exercicio());
    const std::string chave = e.FamiliaAtual()->chave;
    if (e.CbMes_Index >= 0 && mes > "01") {
        const auto linha = tr.queryRow("SELECT DISTINCT EXTRACT(MONTH FROM A.DTINI) AS \"MES\" FROM TABAUTORIZADOR A "
                                       "WHERE " +
                                       mesesAnteriores("A.DTINI", ano, m) + " AND COALESCE(A.SEQ, 0) = 0 ORDER BY 1");
        if (!linha.empty())
            throw Recusa("Registro de autorizador de despesa com código sequencial nulo para o mês " +
                             linha[0].asString(),
                         true);
    }
    int n = e.RETORNA_SEQ(tr, e.IdPessoa, e.Exercicio(), mes, chave);
    if (n == 0)
        n = static_cast<int>(
                tr.queryValue("SELECT MAX(A.SEQ) FROM TABAUTORIZADOR A WHERE " + mesesAnteriores("A.DTINI", ano, m))
                    .asInt()) +
            1;
    const std::string selecao = " SELECT DISTINCT A.PODER, A.ORGAO, A.UNIDADE  FROM tabautorizador A  WHERE " +
                                doMes("A.DTINI", ano, m) + " ORDER BY 1,2,3 ";
    const Selecao s = Selecao::ler(tr, selecao);
    e.progresso("TOTAL", "", static_cast<long>(s.size()));
    db::Statement upd = tr.prepare("UPDATE TABAUTORIZADOR Z SET Z.SEQ = ? WHERE Z.PODER IS NOT DISTINCT FROM ? AND "
                                   "Z.ORGAO IS NOT DISTINCT FROM ? AND Z.UNIDADE IS NOT DISTINCT FROM ?");
    for (std::size_t i = 0; i < s.size(); ++i, ++n) {
        const Linha l = s[i];
        upd.execute({n, l["PODER"], l["ORGAO"], l["UNIDADE"]});
        e.progresso("INC");
    }
    if (s.size() > 0) e.SEQ_GERENCIA(tr, e.IdPessoa, e.Exercicio(), n - 1, mes, chave);
    return static_cast<long>(s.size());
}

} // namespace

const std::vector<Familia>& FamiliasOutrosModulos() {
    using M = ModuloFamilia;
    static const std::vector<Familia> k = {
        {23, "CADASTROSECRETARIO", "Autorizador Despesa", "ATUALIZA_AUTORIZADOR", "Autorizador de Despesa.",
         M::Cadastros, "", autorizador},
    };
    return k;
}

} // namespace voral::sequences
