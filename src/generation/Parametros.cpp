#include "generation/Parametros.h"

#include "shell/Entidades.h"
#include "shell/Texto.h"

#include <stdexcept>

namespace voral::generation {

ParametrosGeracao ParametrosGeracao::criar(const std::string& entidade, const std::string& mes,
                                           const std::string& exercicio, const std::string& idPessoa,
                                           const std::string& tipoEntidade, Pacote pacote,
                                           std::vector<std::string> licitacoes) {
    ParametrosGeracao p;
    p._CbEnt = shell::numeroEntidade(entidade);
    const std::string m = texto::aparar(mes);
    if (m.size() != 2 || !texto::soDigitos(m) || m < "01" || m > "12")
        throw std::invalid_argument("Mês inválido: \"" + mes + "\". Informe de 01 a 12.");
    p._CbMes = m;
    p._CbMes_Index = std::stoi(m) - 1;
    const std::string ano = texto::aparar(exercicio);
    if (ano.size() != 4 || !texto::soDigitos(ano))
        throw std::invalid_argument("Exercício inválido: \"" + exercicio + "\". O exercício deve ter quatro dígitos.");
    p.MEXER = ano;
    const std::string id = texto::aparar(idPessoa);
    if (!texto::soDigitos(id) || id.size() > 7)
        throw std::invalid_argument("Código da entidade no TCE inválido: \"" + idPessoa +
                                    "\". Corrija o Código da Entidade TCE no cadastro de entidades.");
    p.IDPESSOA = id;
    p.TIPO_IDPESSOA = texto::aparar(tipoEntidade);
    p.pacote = pacote;
    p.licitacoes = std::move(licitacoes);
    return p;
}

} // namespace voral::generation
