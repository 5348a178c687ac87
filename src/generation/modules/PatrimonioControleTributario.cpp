// The Patrimônio, Controle Interno and Tributário files of the monthly remittance: the assets
// acquired in the month (or, in the opening package, before the exercise), their write-offs and
// the vehicles among them; the vehicles' odometer readings, their fuel consumption and the fuel
// stock; the daily revenue collection and its reversals. The Folha files and the Patrimônio
// files the court does not ask for yet have no generator: they stay in the catalogue only.
#include "generation/DmGeraArquivos.h"
#include "generation/RegrasExecucao.h"
#include "generation/modules/Comum.h"
#include "generation/modules/Modulos.h"
#include "platform/Platform.h"
#include "shell/Caminhos.h"
#include "shell/Funcoes.h"
#include "validation/VerificacoesConjunto.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace voral::generation::modulos {

namespace {

std::string doMes(const ParametrosGeracao& p, const std::string& coluna) {
    return " AND EXTRACT(MONTH FROM " + coluna + ") = " + p.MES1() + " AND EXTRACT(YEAR FROM " + coluna + ") = " + p.MEXER;
}

// ---- Patrimônio ----

// The court's category of the asset's account and detail code.
void categoriaDoBem(ContextoArquivo&, Registro& r) {
    const auto detalhe = inteiro(texto(r, "TIPO_DETALHE"));
    r.definir("CATEGORIA", db::Value(shell::Retorna_TipoCategoriaBem(texto(r, "CONTA_PCASP"),
                                                                      detalhe ? static_cast<int>(*detalhe) : 0)));
    // The tag as the advice names it: the group in three digits, "/", the tag number.
    std::string grupo = aparar(texto(r, "GRUPO"));
    if (grupo.size() < 3) grupo.insert(0, 3 - grupo.size(), '0');
    r.definir("CHAPA_PAT", db::Value(grupo + "/" + aparar(texto(r, "CHAPA"))));
}

Gerador Bem() {
    Gerador g;
    g.arquivo = "Bem";
    g.titulo = "Bem";
    g.consulta = [](const ParametrosGeracao& p) {
        const std::string periodo = p._CkAbertura() ? " AND EXTRACT(YEAR FROM A.DATAE_PAT) < " + p.MEXER
                                                    : doMes(p, "A.DATAE_PAT");
        return " SELECT A.SEQ_TCE, A.CODIGO_PAT, A.DISCR_PAT AS \"DESCR\", A.datae_pat AS \"DT_AQUISICAO\", "
               "A.codigo_gru_pat AS \"GRUPO\", A.chapa_pat AS \"CHAPA\", A.codigo_cpl_pat AS \"CONTA_PCASP\", "
               "C.CODIGO_TCE_TIP AS \"TIPO_DETALHE\",    CASE WHEN A.orig_pat IN ('O','E') THEN '2' ELSE '1' END AS "
               "\"TIPO_PROPRIEDADE\",    CASE WHEN A.codigo_cpl_pat LIKE '1232101%' THEN '3'      WHEN "
               "A.codigo_cpl_pat LIKE '1232105%' OR A.codigo_cpl_pat LIKE '1232104%' THEN '2'      ELSE '1' END AS "
               "\"TIPO_UTIL\",    CASE WHEN A.codigo_cpl_pat LIKE '124%' THEN '3'      WHEN A.codigo_cpl_pat LIKE "
               "'1231%' THEN '1'      WHEN A.codigo_cpl_pat LIKE '1232%' THEN '2' END AS \"TIPO_NATUR\"  FROM PT_CADPAT "
               "A  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.empresa_pat  LEFT JOIN PT_CADTIP C ON C.CODIGO_TIP = "
               "A.CODIGO_TIP_PAT  WHERE B.codaudesp = " +
               p.IDPESSOA + periodo + " ORDER BY 1, 2";
    };
    g.campos = {entidade(),
                coluna("SEQ_TCE", S, 10),
                coluna("DESCR", S, 250),
                coluna("TIPO_PROPRIEDADE", S, 1),
                coluna("TIPO_NATUR", S, 4),
                coluna("CATEGORIA", S, 4),
                coluna("TIPO_DETALHE", S, 7),
                coluna("TIPO_UTIL", S, 1),
                coluna("DT_AQUISICAO", DTRACO, 10)};
    g.preparar = categoriaDoBem;
    // An account the court's category table does not have leaves the category empty (never the
    // previous asset's); the combination of the four codes must be one of the court's.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        bool achou = false;
        const std::string categoria = texto(r, "CATEGORIA");
        if (categoria.empty()) {
            c.erro("A Conta Contábil do Bem (" + aparar(texto(r, "CONTA_PCASP")) +
                       ") não existe no quadro ContaContabilXTipoCategoriaBem de relacionamento do TCE; a categoria "
                       "foi gravada em branco.",
                   r.linha,
                   "MÓDULO PATRIMÔNIO - CADASTRO DE BENS: corrija a conta contábil do bem (CHAPA Nº " +
                       texto(r, "CHAPA_PAT") + ", BEM Nº " + texto(r, "CODIGO_PAT") + ").");
            achou = true;
        }
        achou |= c.aplicar([categoria](RegrasTMSG& v, const LinhaRegra& l) { return v.Bem_MSG(l, categoria); }, r);
        return achou;
    };
    // The asset types without the court's detail code are checked first, as a whole; the court's
    // groupings are read again from TABDEF when the file is there (a missing file is no error:
    // the table read before stays).
    g.corpo = [](ContextoArquivo& c) {
        const bool tiposSemDetalhe =
            c.motor().Regras().Conjunto([](validation::VerificacoesConjunto& v) { return v.Bem_MSGDETALHE(); });
        if (tiposSemDetalhe) c.marcarErro();
        validation::TDM_TCE& tce = c.motor().Regras().DM_TCE();
        const std::string agrupamento = shell::CaminhoDB(tce.DM().Config(), "TD") + "PR_TipoAgrupamentoBem.XML";
        if (platform::fileExists(agrupamento)) tce.CarregarAgrupamentoBem(agrupamento);
        c.laco(c.gerador().consulta(c.p));
        if (tiposSemDetalhe && c.registros() == 0)
            c.erroDoArquivo("Tipos de bem sem o Tipo de Detalhamento do TCE: o arquivo não pode ser enviado sem eles.",
                            "MÓDULO VORAL - RELACIONAMENTO DE TIPO DE BEM: informe o detalhamento dos tipos apontados neste "
                            "log.");
    };
    return g;
}

Gerador BaixaBem() {
    Gerador g;
    g.arquivo = "BaixaBem";
    g.titulo = "Baixa Bem";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT A.SEQ_TCE, A.CODIGO_PAT, D.data_mov AS \"DTBAIXA\", E.descricao_bai AS \"MOTIVO\"  FROM "
               "pt_movbem D  INNER JOIN PT_CADPAT A ON A.CODIGO_PAT = D.codigo_pat_mov  INNER JOIN TABEMPRESA B ON "
               "B.EMPRESA = A.empresa_pat  LEFT JOIN pt_cadbai E ON E.codigo_bai = D.codigo_bai_mov  WHERE B.codaudesp = " +
               p.IDPESSOA + "   AND D.tipo_mov = 'B'" + doMes(p, "D.data_mov") + " ORDER BY 1, 2, 3";
    };
    g.campos = {entidade(), coluna("SEQ_TCE", S, 10), coluna("DTBAIXA", DTRACO, 10), coluna("MOTIVO", S, 250)};
    return g;
}

Gerador VeiculoEquipamento() {
    Gerador g;
    g.arquivo = "VeiculoEquipamento";
    g.titulo = "Veículo Equipamento";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT A.SEQ_TCE, C.codigo_bem_par, C.ano, C.renavam, C.placa, C.MODELO, C.fipe_codmodelo,    '1' AS "
               "\"CATEGORIA\",    CASE C.COMBUSTIVEL WHEN 'G' THEN '1' WHEN 'A' THEN '2' WHEN 'D' THEN '3' WHEN 'F' "
               "THEN '26' ELSE '99999' END AS \"COMBUSTIVEL\"  FROM VEICULO C  INNER JOIN PT_CADPAT A ON A.CODIGO_PAT = "
               "C.codigo_bem_par  INNER JOIN TABEMPRESA B ON B.EMPRESA = A.empresa_pat  WHERE B.codaudesp = " +
               p.IDPESSOA + "   AND ((EXTRACT(MONTH FROM A.DATAE_PAT) = " + p.MES1() +
               " AND EXTRACT(YEAR FROM A.DATAE_PAT) = " + p.MEXER + ")    OR ('01' = " + p.MES1() +
               " AND EXTRACT(YEAR FROM A.DATAE_PAT) < " + p.MEXER + ")) ORDER BY 1, 5";
    };
    g.campos = {entidade(),
                coluna("SEQ_TCE", S, 10),
                coluna("ANO", N, 4),
                coluna("CATEGORIA", S, 3),
                coluna("COMBUSTIVEL", S, 9),
                coluna("FIPE_CODMODELO", S, 12),
                coluna("PLACA", S, 12),
                coluna("RENAVAM", S, 20)};
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.VeiculoEquipamento_MSG(l); };
    return g;
}

// ---- Controle Interno ----

// The readings at the start and at the end of the month: in January the initial reading; else
// the lowest reading on the last day with readings before the month. At the end, the highest
// reading of the month, else the highest before it. A vehicle without readings keeps its
// initial reading.
void leiturasDoMes(ContextoArquivo& c, Registro& r) {
    const auto inteiroDe = [&](const char* coluna) -> std::int64_t {
        const db::Value& v = r[coluna];
        if (v.isNull()) return 0;
        const auto n = inteiro(v.asString());
        return n ? static_cast<std::int64_t>(*n) : 0;
    };
    const std::int64_t inicial = inteiroDe("KMINICIAL");
    const std::int64_t antes = inteiroDe("KM_ULTIMO_DIA_ANTES");
    const std::int64_t maiorMes = inteiroDe("KM_MAIOR_MES");
    const std::int64_t maiorAntes = inteiroDe("KM_MAIOR_ANTES");
    r.definir("HINICIAL", db::Value(c.p.mes() == 1 || antes == 0 ? inicial : antes));
    r.definir("HFINAL", db::Value(maiorMes != 0 ? maiorMes : maiorAntes != 0 ? maiorAntes : inicial));
}

Gerador HodometroHorimetro() {
    Gerador g;
    g.arquivo = "HodometroHorimetro";
    g.titulo = "Hodômetro Horímetro";
    g.consulta = [](const ParametrosGeracao& p) {
        // The vehicles' readings of the year up to the month, read once and grouped by plate
        // (a look-up per vehicle read every requisition of the year for each one): the highest
        // of the month, the highest before it, and the lowest on the last day before the month.
        const std::string doAno = "FROM ICADREQ I INNER JOIN REQUI R ON R.REQUI = I.REQUI WHERE R.said = 'S' AND "
                                  "EXTRACT(YEAR FROM R.DTPAG) = " + p.MEXER + " AND EXTRACT(MONTH FROM R.DTPAG) ";
        const std::string mes = std::to_string(p.mes());
        return " SELECT C.SEQ_TCE AS \"CDBEM\", B.PLACA, B.MODELO, B.codigo_bem_par,    CASE WHEN B.HORIMETRO = 'S' "
               "THEN '2' ELSE '1' END AS \"TIPOMEDIDOR\", B.KMINICIAL,    D.KM AS \"KM_ULTIMO_DIA_ANTES\",    "
               "L.KM_MAIOR_MES AS \"KM_MAIOR_MES\",    L.KM_MAIOR_ANTES AS \"KM_MAIOR_ANTES\"  FROM VEICULO B  "
               "INNER JOIN PT_CADPAT C ON C.CODIGO_PAT = B.codigo_bem_par  INNER JOIN TABEMPRESA T ON T.EMPRESA = "
               "C.EMPRESA_PAT  LEFT JOIN (SELECT I.PLACA, MAX(CASE WHEN EXTRACT(MONTH FROM R.DTPAG) = " + mes +
               " THEN I.KM END) AS KM_MAIOR_MES, MAX(CASE WHEN EXTRACT(MONTH FROM R.DTPAG) < " + mes +
               " THEN I.KM END) AS KM_MAIOR_ANTES, MAX(CASE WHEN EXTRACT(MONTH FROM R.DTPAG) < " + mes +
               " THEN R.DTPAG END) AS ULTIMO_DIA " + doAno + "<= " + mes +
               " GROUP BY I.PLACA) L ON L.PLACA = B.PLACA  LEFT JOIN (SELECT I.PLACA, R.DTPAG, MIN(I.KM) AS KM " + doAno +
               "< " + mes + " GROUP BY I.PLACA, R.DTPAG) D ON D.PLACA = B.PLACA AND D.DTPAG = L.ULTIMO_DIA  WHERE "
               "T.codaudesp = " + p.IDPESSOA + "   AND (B.BAIXADO = 'N' OR B.BAIXADO IS NULL)    AND ((EXTRACT(MONTH FROM "
               "C.DATAE_PAT) <= " + p.MES1() + " AND EXTRACT(YEAR FROM C.DATAE_PAT) = " + p.MEXER +
               ") OR (EXTRACT(YEAR FROM C.DATAE_PAT) < " + p.MEXER + ")) ORDER BY 1, 2";
    };
    g.campos = {entidade(),
                coluna("CDBEM", N, 10),
                constante(S, 9, "1"),
                Campo{"", N, 2, [](const ParametrosGeracao& p, const Registro&) { return db::Value(p._CbMes); }},
                exercicio(),
                coluna("TIPOMEDIDOR", S, 2),
                coluna("HINICIAL", V, 14),
                coluna("HFINAL", V, 14),
                constante(Livre, 0, "0.00"),
                constante(Livre, 0, "")};
    g.preparar = leiturasDoMes;
    g.regra = [](RegrasTMSG& v, const LinhaRegra& l) { return v.HodometroHorimetro_MSG(l); };
    return g;
}

// Fuel issued in the month to the vehicles of the entity (what the fuel family numbers).
Consulta combustivelDoMes(const ParametrosGeracao& p) {
    return " SELECT FIRST 1 1 FROM ICADREQ A  INNER JOIN VEICULO B ON B.PLACA = A.PLACA  INNER JOIN PT_CADPAT E ON "
           "E.CODIGO_PAT = B.codigo_bem_par  INNER JOIN TABEMPRESA T ON T.EMPRESA = E.EMPRESA_PAT  INNER JOIN REQUI C "
           "ON C.REQUI = A.REQUI  INNER JOIN CADEST D ON D.CADPRO = A.CADPRO  WHERE T.codaudesp = " +
           p.IDPESSOA +
           "   AND C.said = 'S' AND (C.COMP <> 'T' OR C.COMP IS NULL) AND D.TIPOPRO = 'C' AND D.TIPOCOMB IN "
           "('A','D','G')" +
           doMes(p, "C.DTPAG");
}

Gerador ConsumoCombustivel() {
    Gerador g;
    g.arquivo = "ConsumoCombustivel";
    g.titulo = "Consúmo combustível";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT * FROM PR_CONSUMOCOMBUSTIVEL  WHERE IDPESSOA = " + p.IDPESSOA + "   AND MES = " + p.MES1() +
               " AND ANO = " + p.MEXER + " ORDER BY CODIGO";
    };
    g.campos = {entidade(),
                coluna("CODIGO", N, 9),
                coluna("CDBEM", N, 10),
                coluna("CATEGDESP", S, 3),
                coluna("OBJETODESP", S, 9),
                coluna("MES", N, 2),
                coluna("ANO", N, 4),
                coluna("QTDE", Q, 10)};
    g.numeracao = Numeracao{"Consumo de Combustível", combustivelDoMes};
    return g;
}

Gerador vazio(const char* arquivo, const char* titulo) {
    Gerador g;
    g.arquivo = arquivo;
    g.titulo = titulo;
    g.vazio = true;
    return g;
}

// The fuel codes of the stock file, in the order of its lines.
constexpr int kCombustiveis[] = {1, 2, 3, 4, 5, 6, 26};

std::string consultaEstoque(const ParametrosGeracao& p) {
    const std::string dia = shell::PegaDia(p._CbMes, p.MEXER);
    return "SELECT '1' AS CATEGORIA, CASE P.TIPOCOMB WHEN 'G' THEN 1 WHEN 'A' THEN 2 WHEN 'D' THEN 3 WHEN 'F' THEN 26 "
           "ELSE 26 END AS COMBUSTIVEL, B.SALDO_ANTERIOR, B.SALDO_ATUAL FROM BALANCETE_COMPRAS(" +
           std::to_string(std::stoi(p._CbEnt)) + ", '01." + p._CbMes + "." + p.MEXER + "', '" + dia + "." + p._CbMes +
           "." + p.MEXER + "', '___.___.___') B INNER JOIN CADEST P ON P.CADPRO = B.PRODUTO WHERE P.TIPOPRO = 'C'";
}

// One line per fuel code whatever the data: the balances of the first product of that fuel
// (several products of one fuel are not added up), zeros for a fuel without products.
Gerador EstoqueCombustivel() {
    Gerador g;
    g.arquivo = "EstoqueCombustivel";
    g.titulo = "Estoque Combustível";
    g.consulta = consultaEstoque;
    g.corpo = [](ContextoArquivo& c) {
        const std::string sql = consultaEstoque(c.p);
        TDmGerar& m = c.motor();
        if (m.Memo) {
            m.Memo(" ");
            m.Memo("--############ (EstoqueCombustivel) ############");
            m.Memo(" ");
            m.Memo(sql);
            m.Memo(" ");
        }
        struct Saldo {
            std::int64_t combustivel;
            db::Value categoria, anterior, atual;
        };
        std::vector<Saldo> saldos;
        {
            db::Cursor cur = c.tr().query(sql);
            while (cur.next()) saldos.push_back({cur[1].asInt(), cur[0], cur[2], cur[3]});
        }
        if (m.Aguarde) m.Aguarde("TOTAL", "", static_cast<long>(std::size(kCombustiveis)), "");
        for (const int codigo : kCombustiveis) {
            if (m.PararProgresso) return;
            const Saldo* achado = nullptr;
            for (const auto& s : saldos)
                if (s.combustivel == codigo) {
                    achado = &s;
                    break;
                }
            const std::string categoria = achado ? aparar(achado->categoria.asString()) : std::string();
            c.escreverLinha({shell::Ret(S, db::Value(c.p.IDPESSOA), 7),
                             shell::Ret(S, db::Value(categoria.empty() ? std::string("1") : categoria), 3),
                             shell::Ret(S, db::Value(std::to_string(codigo)), 9), c.p._CbMes,
                             shell::Ret(N, db::Value(c.p.MEXER), 4),
                             shell::Ret(Q, achado ? achado->anterior : db::Value("0"), 10),
                             shell::Ret(Q, achado ? achado->atual : db::Value("0"), 10)});
        }
        c.registrosLidos(static_cast<int>(saldos.size()));
    };
    return g;
}

// ---- Tributário ----

// The revenue code's pieces: characters 1, 2, 3, 4, 6-7, 9, 11, 13-14, 16-17, 19-20, 22-23.
std::vector<Campo> niveisDaReceita() {
    static const std::pair<int, int> fatias[] = {{1, 1},  {2, 1},  {3, 1},  {4, 1},  {6, 2},  {9, 1},
                                                 {11, 1}, {13, 2}, {16, 2}, {19, 2}, {22, 2}};
    std::vector<Campo> c;
    for (const auto& [inicio, tamanho] : fatias) {
        Campo f = coluna("CODRECEITA", N, tamanho);
        f.fatiaInicio = inicio;
        f.fatiaTamanho = tamanho;
        c.push_back(std::move(f));
    }
    return c;
}

// Revenue entries of the entity's budget records in the month with `condicao` (what the revenue
// families number).
Consulta receitasDoMes(const ParametrosGeracao& p, const std::string& condicao) {
    return " SELECT FIRST 1 1 FROM RECEIT A  INNER JOIN RECDIS B ON B.FICHA = A.FICHA  INNER JOIN TABEMPRESA T ON "
           "T.EMPRESA = B.EMPRESA  WHERE T.codaudesp = " +
           p.IDPESSOA + "   AND B.EXTRA = 'N' AND " + condicao + doMes(p, "A.DTLAN");
}

Gerador DiarioArrecadacao() {
    Gerador g;
    g.arquivo = "DiarioArrecadacao";
    g.titulo = "Diário Arrecadação";
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT * FROM PR_DIARIOARRECADACAO  WHERE IDPESSOA = " + p.IDPESSOA + "   AND MES = " + p.MES1() +
               " AND ANO = " + p.MEXER + " ORDER BY CODIGO";
    };
    g.campos = juntar({
        {coluna("IDPESSOA", S, 7), coluna("CODIGO", N, 9), coluna("ANO", N, 4)},
        niveisDaReceita(),
        {constante(Livre, 0, "00"), exercicio(), constante(Livre, 0, "99"), comoLido("TIPOORIG"),
         constante(Livre, 0, ""), constante(Livre, 0, ""), coluna("TIPODOC", S, 2), coluna("DOC", S, 15),
         comoLido("TIPOARREC"), coluna("DTLAN", DTRACO, 10), coluna("VALOR", V, 16)},
    });
    // The code is read from the one column the numbering writes it to: a row without it would go
    // out as zeros.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        if (!texto::vazio(texto(r, "CODRECEITA"))) return false;
        c.erro("Arrecadação sem o código da receita.", r.linha,
               "MÓDULO VORAL - ATUALIZAR SEQUÊNCIAS: execute novamente a família \"Diário de Arrecadação\" do mês "
               "(LANÇAMENTO DE RECEITA Nº " +
                   texto(r, "RECEIT") + ").");
        return true;
    };
    g.numeracao = Numeracao{"Diário de Arrecadação", [](const ParametrosGeracao& p) {
                                return receitasDoMes(p, "A.VAREC > 0 AND B.CODRE NOT STARTING WITH '95'");
                            }};
    return g;
}

Gerador EstornoDiarioArrecadacao() {
    Gerador g;
    g.arquivo = "EstornoDiarioArrecadacao";
    g.titulo = "Estorno Diário Arrecadação";
    // The reversed collection is the entity's, of the same exercise: its number alone names it
    // only with them.
    g.consulta = [](const ParametrosGeracao& p) {
        return " SELECT A.*, DA.ANO AS \"ANOORIG\"  FROM PR_ESTORNODIARIOARRECADACAO A  LEFT JOIN PR_DIARIOARRECADACAO "
               "DA ON DA.IDPESSOA = A.IDPESSOA AND DA.ANO = A.ANO AND DA.CODIGO = A.CODORIG  WHERE A.IDPESSOA = " +
               p.IDPESSOA + "   AND A.MES = " + p.MES1() + "   AND A.ANO = " + p.MEXER +
               " ORDER BY A.IDPESSOA, A.CODIGO ";
    };
    g.campos = {coluna("IDPESSOA", S, 7),     coluna("CODIGO", N, 9),  coluna("ANO", N, 4),
                coluna("CODORIG", N, 9),      coluna("ANOORIG", N, 4), coluna("DTLAN", DTRACO, 10),
                coluna("VALOR", V, 16),       coluna("MOTIVO", S, 250)};
    // A reversal whose collection was not found would name collection 0, which the court refuses.
    g.regras = [](ContextoArquivo& c, const Registro& r) {
        if (!r["ANOORIG"].isNull()) return false;
        c.erro("Estorno de arrecadação sem a arrecadação estornada no Diário de Arrecadação.", r.linha,
               "MÓDULO CONTAS - LANÇAMENTOS DE RECEITA: informe o lançamento anulado pelo estorno e execute as famílias "
               "\"Diário de Arrecadação\" e \"Diário de Arrecadação (Estorno)\" do mês (LANÇAMENTO DE RECEITA Nº " +
                   texto(r, "RECEIT") + ", ANULA Nº " + texto(r, "RECEIT_ORIG") + ").");
        return true;
    };
    g.numeracao = Numeracao{"Diário de Arrecadação (Estorno)", [](const ParametrosGeracao& p) {
                                return receitasDoMes(p, "A.VAREC < 0 AND B.CODRE NOT STARTING WITH '95'");
                            }};
    return g;
}

} // namespace

std::vector<Gerador> geradoresPatrimonioControleTributario() {
    std::vector<Gerador> g;
    g.push_back(Bem());
    g.push_back(BaixaBem());
    g.push_back(VeiculoEquipamento());
    g.push_back(HodometroHorimetro());
    g.push_back(ConsumoCombustivel());
    g.push_back(vazio("EntradaExtraCombustivel", "Entrada Extra Combustível"));
    g.push_back(vazio("SaidaExtraCombustivel", "Saída Extra Combustível"));
    g.push_back(EstoqueCombustivel());
    g.push_back(DiarioArrecadacao());
    g.push_back(EstornoDiarioArrecadacao());
    return g;
}

} // namespace voral::generation::modulos
