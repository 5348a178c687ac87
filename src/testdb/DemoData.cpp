#include "testdb/DemoData.h"

#include "testdb/DemoContabilOutros.h"
#include "testdb/DemoGerador.h"

namespace voral::testdb {

void preencherExercicio(db::Connection& con, int ano, int escala, bool completo,
                        const std::function<void(const std::string&)>& progresso) {
    auto passo = [&](const std::string& s) {
        if (progresso) progresso(s);
    };
    if (escala < 1) escala = 1;
    passo("Cadastros da entidade");
    {
        db::Transaction tr = con.begin();
        tr.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM, CGC) VALUES (?,?,?,?,?,?)",
                   {1, "Prefeitura Municipal de São Jorge D'Oeste", "1234567", "1", "01", "76.205.806/0001-88"});
        tr.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM, CGC) VALUES (?,?,?,?,?,?)",
                   {2, "Câmara Municipal de São Jorge D'Oeste", "1234568", "2", "02", "01.612.092/0001-23"});
        tr.execute("INSERT INTO CADCLI (EMPRESA, MEXER, EST, CGC, CLNT1, CID, ENDERE, SEMXML, CICLO_PPA, CONTROLE_RESERVA, "
                   "PCASP, CIDADE_IBGE, BLOQBANCO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   {1, std::to_string(ano), "PR", "76.205.806/0001-88", "PREFEITURA MUN. SÃO JORGE D'OESTE",
                    "São Jorge D'Oeste", "Praça da Conceição, 100", "N", ano - ((ano - 2022) % 4 + 4) % 4,
                    "N", "S", "4125209", "N"});
        tr.execute("INSERT INTO VERSAO (NROSCRIPT) VALUES (?)", {15344});
        tr.execute("INSERT INTO CONFIG_KOVA (MODULO, PARAMETRO, VALOR) VALUES (?,?,?)", {"CONTAS", "RECEITA_DETALHE", "S"});
        tr.execute("INSERT INTO CONFIG_KOVA (MODULO, PARAMETRO, VALOR) VALUES (?,?,?)", {"CONTAS", "CTA_PAG_DESCO", "S"});
        tr.commit();
    }

    // The whole exercise is planned in memory first (the budget depends on what is executed),
    // then written table by table in one long transaction.
    demo::Modelo m;
    m.ano = ano;
    m.escala = escala;
    m.completo = completo;
    demo::montarCadastros(m);
    demo::montarOrcamento(m);
    demo::Aleatorio compras(ano, "compras");
    demo::montarCompras(m, compras);
    passo("Planejando o movimento do exercício");
    demo::montarExecucao(m);

    demo::Carga carga(con);
    passo("Gravando cadastros");
    demo::gravarCadastros(m, carga);
    passo("Gravando planejamento e orçamento");
    demo::gravarPlanejamento(m, carga);
    demo::gravarPlanejamentoPPA(m, carga);
    demo::gravarPlanejamentoLOA(m, carga);
    passo("Gravando licitações, contratos, obras e patrimônio");
    demo::gravarCompras(m, carga);
    demo::gravarExecucao(m, carga, passo);
    demo::gravarTesouraria(m, carga);
    demo::gravarLicitacoes(m, carga);
    passo("Gravando cadastros do VORAL");
    demo::gravarRegistros(m, carga);
    demo::gravarContabilOutros(carga, ano);
    demo::completarLicitacoes(m, carga);
    demo::gravarAjustesLicitacao(m, carga);
    demo::gravarObras(m, carga);
    demo::gravarDiario(m, carga);
    carga.fim();
}

} // namespace voral::testdb
