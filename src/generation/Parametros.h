#pragma once
// The run parameters of a remittance, checked once when the run starts: everything here may be
// written into the SQL text of the generators, so nothing here comes unchecked from data.
#include "generation/Catalogo.h"

#include <string>
#include <vector>

namespace voral::generation {

struct ParametrosGeracao {
    std::string _CbEnt = "001";      // entity number, three digits
    std::string _CbMes = "01";       // "01".."12"
    int _CbMes_Index = 0;            // 0 for January
    std::string IDPESSOA = "0";      // the entity's court code (digits)
    std::string TIPO_IDPESSOA;       // the entity's type (never written into SQL)
    std::string MEXER = "2000";      // exercise year, four digits
    Pacote pacote = Pacote::Mensal;
    // Numbers of the biddings assigned to this month (CADLIC.NUMLIC): bound, never written in.
    std::vector<std::string> licitacoes;

    // Checks every value and derives the month's index. Throws std::invalid_argument with a
    // Portuguese message naming the value that is wrong.
    static ParametrosGeracao criar(const std::string& entidade, const std::string& mes, const std::string& exercicio,
                                   const std::string& idPessoa, const std::string& tipoEntidade, Pacote pacote,
                                   std::vector<std::string> licitacoes = {});

    // The month between single quotes, as the queries compare it ('03').
    std::string MES1() const { return "'" + _CbMes + "'"; }
    int mes() const { return _CbMes_Index + 1; }
    int ano() const { return std::stoi(MEXER); }
    bool _CkMensal() const { return pacote == Pacote::Mensal || pacote == Pacote::Reenvio; }
    bool _CkAbertura() const { return pacote == Pacote::Abertura; }
    bool _CkEncerramento() const { return pacote == Pacote::Encerramento; }
    bool REENVIO() const { return pacote == Pacote::Reenvio; }
};

} // namespace voral::generation
