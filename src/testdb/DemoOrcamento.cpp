// Planning and budget of the demo municipality: sources of resources, organs and units,
// programmes and actions, the multi-year plan and the guidelines law, revenue forecasts,
// expense allocations, budget changes by decree, disbursement schedules and the bank and cash
// accounts.
#include "testdb/DemoGerador.h"
#include "testdb/DemoPrevisao.h"

#include <algorithm>
#include <array>

namespace voral::testdb::demo {
namespace {

// A source of resources: the code written to VINCODIGO.VINCODIGO, its name, and in tce2 the value
// written to VINCODIGO_TCE2, which points at the court's combination of sources.
struct Fonte {
    const char* codigo;
    const char* nome;
    const char* tce2; // PR_ASSOCIAFONTES.CODIGO of the court's combination
};

// Eleven sources; gravarPlanejamento writes one VINCODIGO row for each. The codes are the ones
// acoesDef, receitasDef and the account table in montarOrcamento refer to, so a code used there
// and missing here produces allocations and accounts whose source has no register row.
constexpr Fonte kFontes[] = {
    {"000", "Recursos Ordinários (Livres)", "1"},        {"101", "Educação – Receitas de Impostos 25%", "9"},
    {"103", "FUNDEB – Remuneração do Magistério 70%", "11"}, {"303", "Saúde – Receitas Vinculadas 15%", "15"},
    {"494", "Iluminação Pública – COSIP", "19"}, {"500", "Convênio Estadual – Pavimentação", "25"},
    {"504", "Assistência Social – FNAS", "42"},          {"510", "Saúde – SUS Bloco de Manutenção", "64"},
    {"516", "FMDCA – Criança e Adolescente", "70"}, {"094", "Valores Restituíveis", "7"},
    {"511", "Saúde – SUS Enfrentamento da COVID-19", "150"},
};

// A budget unit as montarOrcamento copies it into Modelo::unidades; empresa 2 is the council and 1
// the executive, the same numbers the allocations and accounts carry.
struct UnidadeDef {
    const char *poder, *orgao, *unidade, *nome;
    int empresa;
};

// The position in this table becomes the index in Modelo::unidades, which AcaoDef::unidade and
// Ficha::unidade hold. Reordering it moves every action to another unit and breaks
// montarOrcamento's fixed index 11 (the children's fund, marked without authoriser and supplying
// fichaDefeito). Only index 0, the council, belongs to entity 2.
constexpr UnidadeDef kUnidades[] = {
    {"01", "01", "01", "Câmara Municipal", 2},
    {"02", "01", "01", "Gabinete do Prefeito", 1},
    {"02", "02", "01", "Departamento de Administração Geral", 1},
    {"02", "03", "01", "Departamento de Contabilidade e Tesouraria", 1},
    {"02", "04", "01", "Departamento de Educação", 1},
    {"02", "04", "02", "Fundo de Manutenção e Desenvolvimento da Educação Básica – FUNDEB", 1},
    {"02", "04", "03", "Departamento de Cultura e Esporte", 1},
    {"02", "05", "01", "Fundo Municipal de Saúde", 1},
    {"02", "06", "01", "Departamento de Obras e Serviços Urbanos", 1},
    {"02", "06", "02", "Departamento de Estradas Municipais", 1},
    {"02", "07", "01", "Fundo Municipal de Assistência Social", 1},
    {"02", "07", "02", "Fundo Municipal dos Direitos da Criança e do Adolescente", 1},
    {"02", "08", "01", "Departamento de Agricultura e Meio Ambiente", 1},
};

// Organs as (poder, órgão, name) rows of TABORGAO; every poder/órgão pair that kUnidades uses
// appears here once, so each unit has its organ.
constexpr const char* kOrgaos[][3] = {
    {"01", "01", "Câmara Municipal de São Jorge D'Oeste"},
    {"02", "01", "Gabinete do Prefeito"},
    {"02", "02", "Secretaria Municipal de Administração"},
    {"02", "03", "Secretaria Municipal de Finanças"},
    {"02", "04", "Secretaria Municipal de Educação, Cultura e Esporte"},
    {"02", "05", "Secretaria Municipal de Saúde"},
    {"02", "06", "Secretaria Municipal de Obras, Viação e Urbanismo"},
    {"02", "07", "Secretaria Municipal de Assistência Social"},
    {"02", "08", "Secretaria Municipal de Agricultura e Meio Ambiente"},
};

// A programme of the plan; classif goes unchanged into PPA_PROGRAMA.CLASSIF.
struct ProgramaDef {
    const char *codigo, *nome, *objetivo, *publico;
    int classif; // 1 finalístico, 2 apoio
};

// Position + 1 is the programme's CODPROG in PPA_PROGRAMA, the number progDe returns and the
// CODPROG of the goal with the same position in the indicator list of gravarPlanejamento. "0013"
// is the programme the first plan alteration includes, and position 5 ("0005") is the one written
// with LDO 'N'.
constexpr ProgramaDef kProgramas[] = {
    {"0001", "Processo Legislativo", "Exercer as funções legislativa e fiscalizadora do Município.", "Sociedade", 2},
    {"0002", "Gestão Governamental", "Coordenar as ações de governo e a relação com a comunidade.", "Sociedade", 2},
    {"0003", "Gestão Administrativa", "Manter a estrutura administrativa e os servidores do Município.", "Servidores", 2},
    {"0004", "Gestão Fiscal e Financeira", "Arrecadar, controlar e aplicar os recursos com transparência.", "Sociedade", 2},
    {"0005", "Encargos Especiais", "Honrar os compromissos da dívida fundada.", "Sociedade", 2},
    {"0006", "Educação de Qualidade", "Garantir o acesso e a permanência dos alunos na rede municipal.", "Alunos", 1},
    {"0007", "Cultura, Esporte e Lazer", "Promover a cultura, o esporte e o lazer da população.", "Sociedade", 1},
    {"0008", "Saúde Para Todos", "Ampliar a atenção básica e a vigilância em saúde.", "Usuários do SUS", 1},
    {"0009", "Cidade Bem Cuidada", "Conservar vias, praças e a iluminação pública.", "Moradores", 1},
    {"0010", "Estradas Rurais", "Manter trafegáveis as estradas do interior.", "Produtores rurais", 1},
    {"0011", "Proteção Social", "Atender famílias em situação de vulnerabilidade.", "Famílias", 1},
    {"0012", "Desenvolvimento Rural Sustentável", "Apoiar o pequeno produtor e preservar o meio ambiente.", "Agricultores", 1},
    {"0013", "Infância Protegida", "Garantir os direitos da criança e do adolescente.", "Crianças e adolescentes", 1},
};

// An action: the index of its unit in kUnidades, its functional classification, and the (element,
// source) pairs that each become one expense allocation.
struct AcaoDef {
    int unidade;
    const char *funcao, *subfuncao, *programa, *projativ, *nome;
    std::vector<std::pair<const char*, const char*>> elementos; // "3.3.90.30", source
};

const std::vector<AcaoDef>& acoesDef() {
    static const std::vector<AcaoDef> v = {
        {0, "01", "031", "0001", "2001", "Manutenção das Atividades Legislativas",
         {{"3.1.90.11", "000"}, {"3.3.90.30", "000"}, {"3.3.90.39", "000"}, {"3.3.90.14", "000"}, {"3.3.90.36", "000"}}},
        {0, "01", "031", "0001", "1001", "Aquisição de Equipamentos para a Câmara", {{"4.4.90.52", "000"}}},
        {1, "04", "122", "0002", "2002", "Manutenção do Gabinete do Prefeito",
         {{"3.1.90.11", "000"}, {"3.3.90.30", "000"}, {"3.3.90.39", "000"}, {"3.3.90.14", "000"}}},
        {2, "04", "122", "0003", "2003", "Manutenção da Secretaria de Administração",
         {{"3.1.90.11", "000"}, {"3.3.90.30", "000"}, {"3.3.90.39", "000"}, {"3.3.90.36", "000"}, {"3.3.90.40", "000"}}},
        {2, "04", "122", "0003", "1002", "Modernização Administrativa", {{"4.4.90.52", "000"}}},
        {3, "04", "123", "0004", "2004", "Manutenção da Secretaria de Finanças",
         {{"3.1.90.11", "000"}, {"3.3.90.30", "000"}, {"3.3.90.39", "000"}}},
        {3, "28", "843", "0005", "0001", "Amortização e Encargos da Dívida Fundada", {{"4.6.90.71", "000"}, {"3.2.90.21", "000"}}},
        {4, "12", "361", "0006", "2005", "Manutenção do Ensino Fundamental",
         {{"3.1.90.11", "101"}, {"3.3.90.30", "101"}, {"3.3.90.39", "101"}}},
        {4, "12", "365", "0006", "2006", "Manutenção da Educação Infantil", {{"3.3.90.30", "101"}, {"3.3.90.39", "101"}}},
        {4, "12", "361", "0006", "2007", "Transporte Escolar", {{"3.3.90.39", "101"}, {"3.3.90.30", "101"}}},
        {4, "12", "361", "0006", "1003", "Construção e Ampliação de Escolas", {{"4.4.90.51", "101"}}},
        {5, "12", "361", "0006", "2008", "Remuneração dos Profissionais do Magistério – FUNDEB",
         {{"3.1.90.11", "103"}, {"3.3.90.30", "103"}}},
        {6, "13", "392", "0007", "2009", "Promoção de Eventos Culturais", {{"3.3.90.39", "000"}, {"3.3.90.30", "000"}}},
        {6, "27", "812", "0007", "2010", "Fomento ao Esporte Amador", {{"3.3.90.30", "000"}, {"3.3.90.39", "000"}}},
        {7, "10", "301", "0008", "2011", "Manutenção da Atenção Básica",
         {{"3.1.90.11", "303"}, {"3.3.90.30", "510"}, {"3.3.90.39", "303"}, {"3.3.90.36", "303"}, {"3.3.90.14", "303"}}},
        {7, "10", "302", "0008", "2012", "Assistência Hospitalar e Ambulatorial", {{"3.3.90.39", "510"}, {"3.3.90.30", "303"}}},
        {7, "10", "305", "0008", "2013", "Vigilância em Saúde", {{"3.3.90.30", "510"}, {"3.3.90.39", "510"}}},
        {8, "15", "452", "0009", "2014", "Manutenção dos Serviços Urbanos",
         {{"3.1.90.11", "000"}, {"3.3.90.30", "000"}, {"3.3.90.39", "000"}}},
        {8, "15", "451", "0009", "1004", "Pavimentação de Vias Urbanas", {{"4.4.90.51", "500"}, {"4.4.90.51", "000"}}},
        {8, "25", "752", "0009", "2015", "Iluminação Pública", {{"3.3.90.39", "494"}, {"3.3.90.30", "494"}}},
        {9, "26", "782", "0010", "2016", "Conservação de Estradas Rurais",
         {{"3.3.90.30", "000"}, {"3.3.90.39", "000"}, {"3.3.90.36", "000"}}},
        {10, "08", "244", "0011", "2017", "Manutenção do CRAS e Proteção Social Básica",
         {{"3.1.90.11", "000"}, {"3.3.90.30", "504"}, {"3.3.90.39", "504"}, {"3.3.90.32", "000"}, {"3.3.50.43", "000"}}},
        {11, "08", "243", "0013", "2018", "Apoio às Ações dos Direitos da Criança e do Adolescente", {{"3.3.90.39", "516"}}},
        {12, "20", "606", "0012", "2019", "Apoio ao Pequeno Produtor Rural", {{"3.3.90.30", "000"}, {"3.3.90.39", "000"}}},
        {12, "18", "541", "0012", "2020", "Preservação Ambiental", {{"3.3.90.30", "000"}}},
        {7, "10", "305", "0008", "2021", "Enfrentamento da Emergência de Saúde Pública – COVID-19",
         {{"3.3.90.30", "511"}, {"3.3.90.39", "511"}}},
    };
    // The same vector is returned on every call, so callers may keep references to its entries.
    return v;
}

// An expense element: its code in category.group.modality.element form and its name.
struct ElementoDef {
    const char *codigo, *nome;
};
constexpr ElementoDef kElementos[] = {
    {"3.1.90.11", "Vencimentos e Vantagens Fixas – Pessoal Civil"},
    {"3.2.90.21", "Juros sobre a Dívida por Contrato"},
    {"3.3.50.43", "Subvenções Sociais"},
    {"3.3.90.14", "Diárias – Civil"},
    {"3.3.90.30", "Material de Consumo"},
    {"3.3.90.32", "Material, Bem ou Serviço para Distribuição Gratuita"},
    {"3.3.90.36", "Outros Serviços de Terceiros – Pessoa Física"},
    {"3.3.90.39", "Outros Serviços de Terceiros – Pessoa Jurídica"},
    {"3.3.90.40", "Serviços de Tecnologia da Informação e Comunicação – Pessoa Jurídica"},
    {"4.4.90.51", "Obras e Instalações"},
    {"4.4.90.52", "Equipamentos e Material Permanente"},
    {"4.6.90.71", "Principal da Dívida Contratual Resgatado"},
};

const char* nomeElemento(const std::string& catec) {
    for (const auto& e : kElementos)
        if (catec.rfind(e.codigo, 0) == 0) return e.nome;
    return "Despesa";
}

// Element-plus-detail codes written as analytical ('A') TABCATEC_SUB rows; ".00" is appended, so
// "3.3.90.30.01" becomes "3.3.90.30.01.00" and characters 10–11 ("01") are its DESDOBRO.
constexpr const char* kDesdobros[][2] = {
    {"3.3.90.30.01", "Combustíveis e Lubrificantes Automotivos"}, {"3.3.90.30.07", "Gêneros de Alimentação"},
    {"3.3.90.30.09", "Material Farmacológico"},                  {"3.3.90.30.16", "Material de Expediente"},
    {"3.3.90.30.24", "Material para Manutenção de Bens Imóveis"}, {"3.3.90.30.39", "Material para Manutenção de Veículos"},
    {"3.3.90.39.05", "Serviços Técnicos Profissionais"},          {"3.3.90.39.17", "Manutenção e Conservação de Máquinas e Equipamentos"},
    {"3.3.90.39.50", "Serviço Médico-Hospitalar, Odontológico e Laboratorial"}, {"3.3.90.39.63", "Serviços Gráficos e Editoriais"},
    {"3.3.90.36.06", "Serviços de Consultoria"},                  {"3.3.90.36.35", "Serviços de Apoio Administrativo, Técnico e Operacional"},
};

// A revenue nature: vpa is copied to each record as FichaReceita::vpa, fontes yields one revenue
// record per source in the order given, and deducao asks montarOrcamento for a FUNDEB deduction
// record for each of those records.
struct ReceitaDef {
    const char *codre, *nome, *vpa;
    std::vector<const char*> fontes;
    bool deducao; // FUNDEB deduction of 20%
};

// The order here fixes the record numbers: IPTU takes 1–3, ISS 4–6, IRRF 7, fees 8, FPM 9–11, ICMS
// 12–14, FUNDEB 15, SUS 16–17, FNAS 18, COSIP 19, deposit earnings 20, agreement 21, children's
// fund 22; the six deductions then take 23–28 and the two INSS consignments 29–30.
const std::vector<ReceitaDef>& receitasDef() {
    static const std::vector<ReceitaDef> v = {
        {"1112.50.0.1.00.00.00.00", "Imposto sobre a Propriedade Predial e Territorial Urbana – Principal", "4112101010000000000",
         {"000", "101", "303"}, false},
        {"1114.51.1.1.00.00.00.00", "Imposto sobre Serviços de Qualquer Natureza – Principal", "4113101010000000000",
         {"000", "101", "303"}, false},
        {"1113.03.1.1.00.00.00.00", "Imposto sobre a Renda – Retido na Fonte – Trabalho", "4111301010000000000", {"000"}, false},
        {"1121.01.0.1.00.00.00.00", "Taxas pelo Exercício do Poder de Polícia – Principal", "4121101010000000000", {"000"}, false},
        {"1711.51.1.1.00.00.00.00", "Cota-Parte do Fundo de Participação dos Municípios – Cota Mensal", "4521101010000000000",
         {"000", "101", "303"}, true},
        {"1721.50.0.1.00.00.00.00", "Cota-Parte do ICMS – Principal", "4521201010000000000", {"000", "101", "303"}, true},
        {"1751.50.0.1.00.00.00.00", "Transferências do FUNDEB – Principal", "4521301010000000000", {"103"}, false},
        {"1714.50.0.1.00.00.00.00", "Transferências do SUS – Bloco de Manutenção", "4521401010000000000", {"510", "511"}, false},
        {"1716.50.0.1.00.00.00.00", "Transferências do Fundo Nacional de Assistência Social", "4521401010000000000", {"504"}, false},
        {"1240.00.0.1.00.00.00.00", "Contribuição para o Custeio do Serviço de Iluminação Pública", "4121201010000000000", {"494"},
         false},
        {"1321.00.1.1.00.00.00.00", "Remuneração de Depósitos Bancários – Principal", "4411101010000000000", {"000"}, false},
        {"2421.50.0.1.00.00.00.00", "Transferências de Convênios dos Estados – Principal", "4522101010000000000", {"500"}, false},
        {"1759.99.0.1.00.00.00.00", "Outras Transferências ao Fundo da Criança e do Adolescente", "4521601010000000000", {"516"},
         false},
    };
    return v;
}

Ficha novaFicha(Modelo& m, int empresa, const std::string& catec, const std::string& fonte) {
    Ficha f;
    f.ficha = static_cast<int>(m.fichas.size()) + 1;
    f.empresa = empresa;
    f.categoria = catec.substr(0, 1);
    f.grupo = catec.substr(2, 1);
    f.modalidade = catec.substr(4, 2);
    f.elemento = catec.substr(7, 2);
    f.desdobro = "00";
    f.vincodigo = fonte;
    return f;
}

// The local code is the three two-character parts joined: poder "02", órgão "04", unidade "01"
// give "020401", written as DESDIS.CODLO.
std::string codloDe(const Unidade& u) { return u.poder + u.orgao + u.unidade; }

// Deductions are kept with a negative forecast in the revenue registers; the model keeps their size.
std::int64_t previstoNaFicha(const FichaReceita& fr) { return fr.deduz ? -fr.previsto : fr.previsto; }

} // namespace

// One reestimate for each budget revenue record (not a deduction, not extra-budget) whose
// arrecadado exceeds its previsto, numbered in record order. It reads whatever amounts the model
// holds when called, so calls before and after the execution is filled give different lists. The
// amount raises the forecast by the excess plus 10000 cents.
std::vector<AlteracaoPrevisao> alteracoesDaPrevisao(const Modelo& m) {
    std::vector<AlteracaoPrevisao> v;
    // n is both the entry's NLANC and what spreads the dates and court types over the records.
    int n = 0;
    for (const auto& fr : m.receitas)
        if (!fr.extra && !fr.deduz && fr.arrecadado > fr.previsto) {
            // The first qualifying record gets n = 1, so the March date below always goes to the
            // lowest-numbered one.
            ++n;
            // The first reestimate falls in March, so that the quarter's remittances carry one.
            const auto quando = n == 1 ? dia(m.ano, 3, 14) : dia(m.ano, 6 + n % 5, 15);
            // Later dates fall on the 15th of month 6 + n % 5: n = 2 gives August, 3 September, 4
            // October, 5 June, 6 July. The court type 1 + n % 4 cycles 2, 3, 4, 1 for n = 1…4.
            v.push_back({n, fr.ficha, quando, fr.arrecadado - fr.previsto + 10000, 1 + n % 4});
        }
    return v;
}

// Builds the structure of the budget in the model: units, actions with their allocations,
// extra-budget allocations, revenue records with their deductions and consignments, and the
// accounts. Amounts (allocations, forecasts) are not set here and keep the zero their fields start
// with.
void montarOrcamento(Modelo& m) {
    for (const auto& u : kUnidades) m.unidades.push_back({u.poder, u.orgao, u.unidade, u.nome, u.empresa, false});
    // Index 11 of kUnidades is the children's fund; the same index selects fichaDefeito below, so
    // both must change together.
    m.unidades[11].semAutorizador = true; // Fundo da Criança: no expense authoriser registered

    // codacao counts from 1 and doubles as the action's position + 1, which is why each allocation
    // stores codacao − 1 as its index in m.acoes.
    int codacao = 0;
    for (const auto& a : acoesDef()) {
        m.acoes.push_back({++codacao, a.unidade, a.funcao, a.subfuncao, a.programa, a.projativ, a.nome});
        const Unidade& un = m.unidades[static_cast<std::size_t>(a.unidade)];
        for (const auto& [el, fonte] : a.elementos) {
            Ficha f = novaFicha(m, un.empresa, el, fonte);
            f.unidade = a.unidade;
            f.acao = codacao - 1;
            f.nome = nomeElemento(el);
            m.fichaPorChave[std::to_string(a.unidade) + "|" + a.projativ + "|" + el + "|" + fonte] = f.ficha;
            // Unit 11 has one action with one element, so this keeps exactly that allocation's
            // number.
            if (a.unidade == 11) m.fichaDefeito = f.ficha;
            // Pushed after novaFicha and before the next one, keeping ficha number = position + 1.
            m.fichas.push_back(f);
        }
    }
    // Extra-budget allocations: unpaid commitments carried over (processed and not), the
    // payment of retained social security, and the monthly transfer to the council.
    auto extra = [&](int empresa, const std::string& catec, const std::string& nome, const std::string& balco,
                     const std::string& balcoTce, const std::string& rproc, const std::string& fonte) {
        // Extra-budget allocations keep unidade and acao at −1; gravarPlanejamento tests extra
        // before using either as an index.
        Ficha f = novaFicha(m, empresa, catec, fonte);
        f.extra = true;
        f.nome = nome;
        f.balco = balco;
        f.balcoTce = balcoTce;
        f.rproc = rproc;
        m.fichas.push_back(f);
        // The number is returned so the caller can remember the special allocations in the model.
        return f.ficha;
    };
    // Entities 1 and 2 each get a processed and a not processed carry-over allocation; index 0 of
    // fichaRPP and fichaRPNP is never filled.
    for (int empresa = 1; empresa <= 2; ++empresa) {
        m.fichaRPP[empresa] = extra(empresa, "3.3.90.39", "Restos a Pagar Processados", "321101", "6321101010000000000", "S", "000");
        m.fichaRPNP[empresa] =
            extra(empresa, "3.3.90.39", "Restos a Pagar Não Processados", "321102", "6311101010000000000", "N", "000");
    }
    // Element 47 and source 094 (restitutable values) match the INSS consignment revenue records
    // created further down.
    m.fichaINSS = extra(1, "3.3.90.47", "Consignações – INSS Retido de Servidores e Prestadores", "218801",
                        "2188101010000000000", "", "094");
    // The council's INSS allocation is written to the database but its number is not kept in the
    // model.
    extra(2, "3.3.90.47", "Consignações – INSS Retido da Câmara", "218801", "2188101010000000000", "", "094");
    m.fichaRepasse = extra(1, "3.3.90.41", "Transferência Financeira à Câmara Municipal – Duodécimo", "351101",
                           "3511101010000000000", "", "000");

    // Revenue records.
    int fr = 0;
    // fr numbers revenue records from 1 across all natures and sources, continuing through
    // deductions and consignments below.
    for (const auto& rd : receitasDef()) {
        for (const char* fonte : rd.fontes) {
            FichaReceita r;
            r.ficha = ++fr;
            r.empresa = 1;
            r.codre = rd.codre;
            r.nome = rd.nome;
            r.vincodigo = fonte;
            r.vpa = rd.vpa;
            m.receitas.push_back(r);
            // Only one nature starts with "1113" and it has a single source, so recIRRF is unique;
            // recISS is the ISS record of source 000, not the earmarked ones.
            if (std::string(rd.codre).rfind("1113", 0) == 0) m.recIRRF = r.ficha;
            if (std::string(rd.codre).rfind("1114", 0) == 0 && std::string(fonte) == "000") m.recISS = r.ficha;
            if (std::string(rd.codre).rfind("1321", 0) == 0) m.recRendimentos = r.ficha;
        }
    }
    // FUNDEB deductions: "95" followed by the deducted code without its first two characters.
    const std::size_t nOrc = m.receitas.size();
    // nOrc is taken before the loop appends, so deduction records are never themselves examined;
    // m.receitas[i] is read only before push_back, which may move the vector.
    for (std::size_t i = 0; i < nOrc; ++i) {
        const auto& def = receitasDef();
        bool deduz = false;
        for (const auto& d : def)
            if (d.codre == m.receitas[i].codre) deduz = d.deducao;
        if (!deduz) continue;
        FichaReceita d;
        d.ficha = ++fr;
        d.empresa = 1;
        // "1711.51.1.1.00.00.00.00" becomes "9511.51.1.1.00.00.00.00".
        d.codre = "95" + m.receitas[i].codre.substr(2);
        // The name keeps the text before the first " –", e.g. "Cota-Parte do ICMS"; a name without
        // it is kept whole since find returns npos.
        d.nome = "Dedução para o FUNDEB – " + m.receitas[i].nome.substr(0, m.receitas[i].nome.find(" –"));
        d.vincodigo = m.receitas[i].vincodigo;
        d.vpa = m.receitas[i].vpa;
        // The link is kept in both directions: deduz on the deduction, fichaDeducao on the
        // deducted record.
        d.deduz = m.receitas[i].ficha;
        m.receitas[i].fichaDeducao = d.ficha;
        m.receitas.push_back(d);
    }
    // One extra-budget INSS consignment per entity; extraCod equals the entity number and becomes
    // the EXTRA row, and only entity 1's record is remembered as recINSS.
    for (int empresa = 1; empresa <= 2; ++empresa) {
        FichaReceita r;
        r.ficha = ++fr;
        r.empresa = empresa;
        r.codre = "9999.01.0.1.00.00.00.00";
        r.nome = "Consignações – INSS";
        r.vincodigo = "094";
        r.extra = true;
        r.balcoTce = "2188101010000000000";
        r.extraCod = empresa;
        m.receitas.push_back(r);
        if (empresa == 1) m.recINSS = r.ficha;
    }

    // Bank and cash accounts.
    struct ContaDef {
        int empresa;
        const char *conta, *banco, *agencia, *contac, *fonte, *nome;
        int tipo; // 0 bank, 1 cash, 2 investment, 3 closed
    };
    // CONTAD is the position + 1 in this table, so inserting a row renumbers every later account's
    // CONTAD and BALCO_KOVA.
    const ContaDef contas[] = {
        {1, "00.001-0", "", "", "", "000", "Caixa Geral da Prefeitura", 1},
        {1, "12.345-6", "001", "0612-1", "12345-6", "000", "Banco do Brasil – Movimento Livre", 0},
        {1, "23.456-7", "001", "0612-1", "23456-7", "101", "Banco do Brasil – Educação 25%", 0},
        {1, "34.567-8", "001", "0612-1", "34567-8", "303", "Banco do Brasil – Saúde 15%", 0},
        {1, "45.678-9", "001", "0612-1", "45678-9", "103", "Banco do Brasil – FUNDEB", 0},
        {1, "56.789-0", "104", "0724-1", "56789-0", "510", "Caixa Econômica Federal – Fundo Municipal de Saúde", 0},
        {1, "67.890-1", "104", "0724-1", "67890-1", "504", "Caixa Econômica Federal – Assistência Social", 0},
        {1, "78.901-2", "748", "0730-0", "78901-2", "494", "Sicredi – Iluminação Pública", 0},
        {1, "89.012-3", "001", "0612-1", "89012-3", "500", "Banco do Brasil – Convênio Pavimentação", 0},
        {1, "90.123-4", "748", "0730-0", "90123-4", "516", "Sicredi – Fundo da Criança e do Adolescente", 0},
        {1, "11.223-3", "001", "0612-1", "11223-3", "000", "Banco do Brasil – Aplicação Financeira", 2},
        {1, "19.876-5", "756", "4345-7", "19876-5", "000", "Sicoob – Conta Encerrada", 3},
        {2, "00.002-9", "", "", "", "000", "Caixa da Câmara Municipal", 1},
        {2, "31.415-9", "748", "0730-0", "31415-9", "000", "Sicredi – Câmara Municipal", 0},
        {1, "56.790-4", "104", "0724-1", "56790-4", "511", "Caixa Econômica Federal – SUS COVID-19", 0},
    };
    int contad = 0;
    for (const auto& d : contas) {
        Conta c;
        c.conta = d.conta;
        c.contad = std::to_string(++contad);
        c.banco = d.banco;
        c.agencia = d.agencia;
        c.contac = d.contac;
        c.nome = d.nome;
        c.empresa = d.empresa;
        c.vincodigo = d.fonte;
        c.caixa = d.tipo == 1;
        c.aplicacao = d.tipo == 2;
        c.balco = d.tipo == 1 ? "311101" : d.tipo == 2 ? "311401" : "311201";
        // The Kova account is the cash, investment or bank group account followed by the account's
        // sequence number passed through zeros with width 3.
        c.balcoKova = c.balco + zeros(contad, 3);
        c.balcoTce = d.tipo == 1 ? "1111101010000000000" : d.tipo == 2 ? "1111150010000000000" : "1111119010000000000";
        if (d.tipo == 3) c.encerrada = std::to_string(m.ano - 1) + "-06-30";
        const int idx = static_cast<int>(m.contas.size());
        m.contas.push_back(c);
        // Only ordinary bank accounts enter the source map, and the first one listed for a source
        // wins; the investment and closed accounts, also of source 000, never do, so contaDe finds
        // "Movimento Livre" for the executive's free resources.
        if (d.tipo == 0 && !m.contaPorFonte[d.empresa].count(d.fonte)) m.contaPorFonte[d.empresa][d.fonte] = idx;
        // One cash account per entity, stored at the entity's index; caixa[0] stays −1.
        if (d.tipo == 1) m.caixa[d.empresa] = idx;
        if (d.tipo == 2) m.aplicacao = idx;
    }
    // Source 094 (withheld amounts) has no account of its own and is moved through each entity's
    // source-000 account: the free movement account for the executive and the Sicredi account for
    // the council.
    m.contaPorFonte[1]["094"] = m.contaPorFonte[1]["000"];
    m.contaPorFonte[2]["094"] = m.contaPorFonte[2]["000"];
    // The budget law number grows by 7 per year from 2000: for 2024, 1900 + 24 × 7 = 2068.
    m.leiOrcamento = std::to_string(1900 + (m.ano - 2000) * 7);
    // The first year of the four-year plan cycle counted from 2022; the double modulo keeps years
    // before 2022 right: 2024 gives 2022, 2026 gives 2026, 2021 gives (−1 % 4 + 4) % 4 = 3 and so
    // 2018.
    m.ppaInicio = m.ano - ((m.ano - 2022) % 4 + 4) % 4;
}

// Writes the planning and budget tables from the model. It reads amounts (dotations, forecasts,
// collections) and the council transfer commitments, so whatever fills those must run before it;
// with none filled, the schedules and plan values come out as zeros.
void gravarPlanejamento(Modelo& m, Carga& c) {
    const int ano = m.ano;
    const std::string sAno = std::to_string(ano);

    auto& vin = c.tabela("VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2, VINCODIGO_TCE, TIPOREENVIO, "
                                      "ENVIADO_TCE, FILTROPADRAO, VINCULADO");
    // Source 000 is the only one sent to the court ('S') and the only one not earmarked; sources
    // with "COVID-19" in the name get the filter tag instead of an equality filter.
    for (const auto& f : kFontes)
        vin({"01", f.codigo, f.nome, f.tce2, db::Value(), db::Value(), std::string(f.codigo) == "000" ? "S" : "N",
             // The sources of the COVID-19 emergency are marked in the standard filter.
             std::string(f.nome).find("COVID-19") != std::string::npos ? std::string("COVID19")
                                                                       : std::string("VINCODIGO = '") + f.codigo + "'",
             std::string(f.codigo) == "000" ? "N" : "S"});

    auto& org = c.tabela("TABORGAO", "PODER, ORGAO, NOME");
    for (const auto& o : kOrgaos) org({o[0], o[1], o[2]});
    auto& uni = c.tabela("TABUNIDADE", "PODER, ORGAO, UNIDADE, NOME");
    for (const auto& u : m.unidades) uni({u.poder, u.orgao, u.unidade, u.nome});
    auto& prog = c.tabela("TABPROGRAMA", "PROGRAMA, NOME, OBJETIVO, PUBLICO");
    for (const auto& p : kProgramas) prog({p.codigo, p.nome, p.objetivo, p.publico});
    auto& pa = c.tabela("TABPROJATIV", "PROJATIV, NOME, TIPO, UNIDADE, PRODUTO_TCE, ENVIADO_TCE");
    auto& acao = c.tabela("TABACAO", "PROJATIV, NOME");
    for (const auto& a : m.acoes) {
        // TIPO is the first digit of projativ; projects ('1…') are measured in M2 with court
        // product 12, activities in UN with product 1; only 2001 is flagged as sent.
        pa({a.projativ, a.nome, a.projativ.substr(0, 1), a.projativ[0] == '1' ? "M2" : "UN",
            a.projativ[0] == '1' ? "12" : "1", a.projativ == "2001" ? "S" : "N"});
        acao({a.projativ, a.nome});
    }

    auto& cat = c.tabela("TABCATEC_SUB", "CATECSUB, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, SUBDESDOBRO, NOME, "
                                         "TIPO_CAT, VALIDO, IMPORTADO, CATECSUB_ORIGEM, ENVIADO_TCE");
    // Synthetic rows are their own origin (CATECSUB_ORIGEM = CATECSUB) and are valid and not
    // imported.
    for (const auto& e : kElementos) {
        const std::string cod = std::string(e.codigo) + ".00.00";
        cat({cod, cod.substr(0, 1), cod.substr(2, 1), cod.substr(4, 2), cod.substr(7, 2), "00", "00", e.nome, "S", "S", "N", cod,
             "N"});
    }
    // Elements 41 and 47 are used only by the extra-budget allocations and are not in kElementos,
    // so they are written here by hand.
    cat({"3.3.90.41.00.00", "3", "3", "90", "41", "00", "00", "Contribuições", "S", "S", "N", "3.3.90.41.00.00", "N"});
    cat({"3.3.90.47.00.00", "3", "3", "90", "47", "00", "00", "Obrigações Tributárias e Contributivas", "S", "S", "N",
         "3.3.90.47.00.00", "N"});
    // Detail rows take DESDOBRO from the fifth group of the code and are analytical ('A').
    for (const auto& d : kDesdobros) {
        const std::string cod = std::string(d[0]) + ".00";
        cat({cod, cod.substr(0, 1), cod.substr(2, 1), cod.substr(4, 2), cod.substr(7, 2), cod.substr(10, 2), "00", d[1], "A",
             "S", "N", cod, "N"});
    }

    // The budget law is dated 12 December of the previous year and published three days later.
    c.tabela("PARAMORC", "LEI, DTLEI, DTPUBLICACAO")({m.leiOrcamento, data(dia(ano - 1, 12, 12)), data(dia(ano - 1, 12, 15))});

    // Multi-year plan: the law of the cycle, this year's guidelines law and two alteration laws.
    const int ini = m.ppaInicio;
    // Plan laws get CODLEI 1–4: the cycle's plan, the year's guidelines law (2) and two
    // alterations (3 in March, 4 in August); PPA_PROGRAMA, PPA_ACOES, PPA_ACAOALT and PPA_METAS
    // refer to these numbers.
    auto& cad = c.tabela("PPA_CADASTRO", "CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI, ANOFIM, DTINIALT, DTENVIO, DTPUBL, "
                                         "JUSTIFICA");
    // The plan law number also grows by 7 per cycle year from 2022, and its period is ini to ini +
    // 3.
    cad({1, std::to_string(1750 + (ini - 2022) * 7), data(dia(ini - 1, 11, 28)), "PPA", "NV", ini, ini + 3, db::Value(),
         data(dia(ini - 1, 8, 30)), data(dia(ini - 1, 12, 1)),
         "Plano Plurianual do quadriênio " + std::to_string(ini) + "–" + std::to_string(ini + 3) +
             ", elaborado com participação popular nas audiências públicas da Câmara."});
    cad({2, std::to_string(1890 + (ano - 2022) * 7), data(dia(ano - 1, 7, 10)), "LDO", "NV", ano, ano, db::Value(),
         data(dia(ano - 1, 4, 15)), data(dia(ano - 1, 7, 12)),
         "Diretrizes para a elaboração e a execução da Lei Orçamentária de " + sAno + "."});
    cad({3, std::to_string(1895 + (ano - 2022) * 7), data(dia(ano, 3, 10)), "PPA", "AL", ini, ini + 3,
         data(dia(ano, 3, 15)), data(dia(ano, 2, 20)), data(dia(ano, 3, 12)),
         "Inclusão do programa de proteção à infância e ajuste das metas da educação."});
    cad({4, std::to_string(1899 + (ano - 2022) * 7), data(dia(ano, 8, 5)), "PPA", "AL", ini, ini + 3, data(dia(ano, 8, 10)),
         data(dia(ano, 7, 20)), data(dia(ano, 8, 7)), "Alteração dos valores da pavimentação em razão do convênio estadual."});

    auto& leis = c.tabela("CAD_LEISDIVERSAS", "CODLEI, LEI, DTLEI, ANOLEI, DTPUB, ANOINI, ANOFIM, DTENVIO, DTAPROV, VEICPUB, "
                                              "JUSTIFICA, MODULO, DESCR_ANEXO, TIPO_ANEXO");
    // anoRel shifts the law's year from the exercise (−1 the previous year); every law falls on
    // day 5 of mes.
    struct LeiDiv {
        const char *lei, *modulo, *descr;
        int tipoAnexo, mes, anoRel;
    };
    const LeiDiv leisDiv[] = {
        {"1912", "4", "Plano Municipal de Saúde", 1, 2, -1},
        {"1918", "5", "Plano de Ação dos Direitos da Criança e do Adolescente", 1, 2, 0},
        {"31", "38", "Orçamento base da pavimentação da Rua São Cristóvão", 104, 3, 0},
        {"1874", "59", "Fixação dos subsídios do Prefeito, do Vice-Prefeito e dos Secretários", 1, 9, -1},
        {"12", "7", "Instrumento de Programação Financeira e Cronograma de Desembolso", 2, 1, 0},
    };
    // These laws take CODLEI 1–5; PPA_ACOES refers to 1 (health plan) and 2 (children's plan) as
    // CODLEI_DIVERSAS.
    int codLei = 0;
    for (const auto& l : leisDiv) {
        // Dates around the law day d: published d + 3, sent d − 20, approved d − 2; the health
        // plan falls on 5 February of the previous year.
        const Dia d = dia(ano + l.anoRel, l.mes, 5);
        leis({++codLei, l.lei, data(d), std::to_string(anoDe(d)), data(d + 3), std::to_string(ano + l.anoRel), "0000",
              data(d - 20), data(d - 2), "Diário Oficial dos Municípios do Paraná",
              db::BlobText{std::string(l.descr) + ", aprovado pelo Conselho Municipal e publicado no órgão oficial."}, l.modulo,
              l.descr, l.tipoAnexo});
    }
    // An RTF body stored as a blob; the doubled backslashes are C++ escapes, so the database
    // receives single backslashes.
    c.tabela("DOCUMENTOS_RTF", "TIPO, CHAVE, NUMERO, DOCUMENTO")(
        {"4", "9999/99", "1", db::BlobText{"{\\rtf1\\ansi Plano Municipal de Sa\\'fade de S\\'e3o Jorge D'Oeste\\par}"}});

    // CODPROG is the programme's position + 1, matching progDe; "0013" enters by alteration law 3
    // with TIPO_LANC "IN", the rest by the plan law with "NV".
    auto& pprog = c.tabela("PPA_PROGRAMA", "CODPROG, PROGRAMA, CODLEI, CODLEI_LDO, CODLEI_SUBTIPO, PPA, LDO, TIPO_LANC, CLASSIF, "
                                           "OBJETIVO, JUSTIF, PUBLICO, TCE_PUBLICO");
    int codprog = 0;
    for (const auto& p : kProgramas) {
        const bool incluido = std::string(p.codigo) == "0013";
        ++codprog;
        // CODLEI_LDO is always the guidelines law 2; codprog 5 is the programme left out of the
        // guidelines (LDO 'N'); TCE_PUBLICO cycles 2, 3, 4, 5, 1.
        pprog({codprog, p.codigo, incluido ? 3 : 1, 2, db::Value(), "S", codprog == 5 ? "N" : "S", incluido ? "IN" : "NV",
               p.classif, p.objetivo, std::string("Programa necessário para ") + p.objetivo, p.publico,
               std::to_string(1 + codprog % 5)});
    }
    // Law 3 alters programme 6 ("0006", education).
    c.tabela("PPA_PROGALT", "CODALT, CODPROG, CODLEI, SITUACAO, CLASSIF, OBJETIVO, JUSTIF")(
        {1, 6, 3, "AL", 1, "Garantir o acesso, a permanência e a aprendizagem dos alunos.", "Ajuste do objetivo da educação."});

    // Returns the programme's position + 1; an unknown code falls back to programme 1.
    auto progDe = [&](const std::string& programa) {
        for (int i = 0; i < static_cast<int>(std::size(kProgramas)); ++i)
            if (programa == kProgramas[i].codigo) return i + 1;
        return 1;
    };
    auto& pac = c.tabela("PPA_ACOES", "CODACAO, CODPROG, CODLEI, CODLEI_DIVERSAS, EMPRESA, PODER, ORGAO, UNIDADE, CATEGORIA, "
                                      "FUNCAO, SUBFUNCAO, PROJATIV, FONGRUPO, FONCODIGO, TIPO_LANC, SEQ_ORDCRO_NCORR, "
                                      "ACAO2012_PR, VERSAO2012_PR, ENVIOTCE, TIPOMOVTCE, NATUREZA, META1, META2, META3, "
                                      "META4, ANO1, ANO2, ANO3, ANO4");
    auto& exec = c.tabela("PPA_ACOES_EXEC", "CODACAO, INDICEDEZ");
    auto& apura = c.tabela("PPA_ACOES_APURA", "CODACAO, MES, METAREALIZADA");
    // The action's source and category come from the last of its allocations in m.fichas order,
    // and the total from the sum of their final dotations; an action without allocations keeps
    // "000", "3" and zero.
    for (const auto& a : m.acoes) {
        const Unidade& un = m.unidades[static_cast<std::size_t>(a.unidade)];
        std::string fonte = "000", categoria = "3";
        std::int64_t total = 0;
        for (const auto& f : m.fichas)
            if (f.acao == a.codacao - 1) {
                fonte = f.vincodigo;
                categoria = f.categoria;
                total += f.dotacaoFinal;
            }
        // Action 2018 enters by law 3, like its programme "0013".
        const bool incluida = a.projativ == "2018";
        const int codDiv = a.projativ == "2011" ? 1 : a.projativ == "2018" ? 2 : 0;
        // meta is in reais and reais takes cents, hence the × 100: codacao 1 gives meta 15, so
        // META1 15.00, META2 15.75, META3 16.50, META4 17.25. The yearly values are 95 %, 102 %,
        // 100 % and 106 % of the dotation total.
        const std::int64_t meta = 10 + a.codacao * 5;
        pac({a.codacao, progDe(a.programa), incluida ? 3 : 1, codDiv ? db::Value(codDiv) : db::Value(), un.empresa, un.poder,
             un.orgao, un.unidade, categoria, a.funcao, a.subfuncao, a.projativ, "01", fonte, incluida ? "IN" : "NV",
             db::Value(), db::Value(), db::Value(), "00", db::Value(), a.projativ[0] == '1' ? 2 : 1, reais(meta * 100),
             reais(meta * 105), reais(meta * 110), reais(meta * 115), reais(total * 95 / 100), reais(total * 102 / 100),
             reais(total), reais(total * 106 / 100)});
        // December's index is 80 % to 99 % of the goal: codacao 1 gives 15 × 100 × 81 / 100 = 1215
        // cents.
        exec({a.codacao, reais(meta * 100 * (80 + a.codacao % 20) / 100)});
        // The goal achieved in month 12 is 90 % of meta, passed as a double, not a Decimal.
        apura({a.codacao, "12", static_cast<double>(meta) * 0.9});
    }
    auto& aalt = c.tabela("PPA_ACAOALT", "CODALT, CODACAO, CODPROG, CODLEI, SITUACAO, SEQ_ORDCRO_NCORR, META1, META2, META3, "
                                         "META4, ANO1, ANO2, ANO3, ANO4");
    // Law 4 alters the paving action (1004), raising META3 and ANO3; law 3 excludes action 2020
    // with all values zero.
    for (const auto& a : m.acoes)
        if (a.projativ == "1004")
            aalt({1, a.codacao, progDe(a.programa), 4, "AL", db::Value(), reais(0), reais(0), reais(50000), reais(0), reais(0),
                  reais(0), reais(35000000), reais(0)});
        else if (a.projativ == "2020")
            aalt({2, a.codacao, progDe(a.programa), 3, "EX", db::Value(), reais(0), reais(0), reais(0), reais(0), reais(0),
                  reais(0), reais(0), reais(0)});

    auto& metas = c.tabela("PPA_METAS", "CODMETA, CODLEI, CODPROG, TIPO_LANC, DESCRICAO, UNIDADE, CODCADUNIMEDIDA, INDICER, "
                                        "INDICEF, ANO1, ANO2, ANO3, ANO4, TIPOINDIC, NATURINDIC, OBJET_MILENIO");
    auto& mexec = c.tabela("PPA_METAS_EXEC", "CODMETA, INDICEDEZ");
    auto& mapura = c.tabela("PPA_METAS_APURA", "CODMETA, MES, METAREALIZADA");
    // Thirteen indicators, one per programme: position i + 1 is both CODMETA and CODPROG, and the
    // last is included by law 3 like programme "0013".
    const char* indicadores[] = {"Índice de aprovação das leis enviadas", "Índice de satisfação com o atendimento",
                                 "Percentual da folha sobre a receita corrente líquida", "Índice de arrecadação própria",
                                 "Percentual da dívida sobre a receita", "Taxa de aprovação escolar",
                                 "Público atendido nos eventos", "Cobertura da atenção básica",
                                 "Percentual de vias conservadas", "Quilômetros de estradas conservadas",
                                 "Famílias acompanhadas pelo CRAS", "Produtores atendidos",
                                 "Crianças e adolescentes atendidos"};
    for (int i = 0; i < static_cast<int>(std::size(indicadores)); ++i) {
        const bool incluida = i == 12;
        // Units alternate UN and %, measure codes cycle 1–7, indicator kinds 1–3, nature Q and P,
        // millennium goals 1–8.
        metas({i + 1, incluida ? 3 : 1, i + 1, incluida ? "IN" : "NV", indicadores[i], i % 2 ? "%" : "UN", 1 + i % 7,
               reais(5000 + i * 150), reais(8000 + i * 100), reais(6000 + i * 100), reais(6500 + i * 100),
               reais(7000 + i * 100), reais(8000 + i * 100), std::to_string(1 + i % 3), i % 2 ? "P" : "Q", 1 + i % 8});
        mexec({i + 1, reais(6800 + i * 90)});
        mapura({i + 1, "12", 68.0 + i});
    }
    // Law 3 alters the goal of programme 6, matching the programme alteration above.
    c.tabela("PPA_METAALT", "CODALT, CODMETA, CODPROG, CODLEI, SITUACAO, TIPO_LANC, INDICER, INDICEF, ANO1, ANO2, ANO3, ANO4")(
        {1, 6, 6, 3, "AL", "AL", reais(0), reais(500), reais(0), reais(0), reais(300), reais(0)});

    auto& cadrec = c.tabela("PPA_CADREC", "CODIGO, CODRECEITA, DESCRICAO");
    auto& pprec = c.tabela("PPA_RECEITA", "CODIGO, ADM, ANO1, ANO2, ANO3, ANO4");
    int codrec = 0;
    // One plan revenue per nature; the total adds previsto over all its sources (deductions have
    // another code and are not counted), and years one to four take 88 %, 93 %, 97 % and 100 % of
    // it.
    for (const auto& rd : receitasDef()) {
        std::int64_t total = 0;
        for (const auto& fr : m.receitas)
            if (fr.codre == rd.codre) total += fr.previsto;
        cadrec({++codrec, rd.codre, rd.nome});
        pprec({codrec, "01", reais(total * 88 / 100), reais(total * 93 / 100), reais(total * 97 / 100), reais(total)});
    }

    // Guidelines law annexes.
    auto& lm = c.tabela("LDO_META", "ANO, COD, DESCRICAO, VCRRA, VCSTA, VPIBA, VCRRB, VCSTB, VPIBB, VCRRC, VCSTC, VPIBC");
    const char* metasFiscais[] = {"Receita Total", "Receitas Primárias", "Despesa Total", "Despesas Primárias",
                                  "Resultado Primário", "Dívida Consolidada"};
    // v is in cents and halves, thirds and so on with i: 4,200,000,000 cents for revenue,
    // 2,100,000,000 for primary revenue; the other columns are 96 %, 104 %, 108 % and 103 % of v.
    for (int i = 0; i < 6; ++i) {
        const std::int64_t v = 4200000000LL / (i + 1);
        lm({sAno, zeros(i + 1, 3), metasFiscais[i], reais(v), reais(v * 96 / 100), db::Decimal(1200 - i * 100, 3),
            reais(v * 104 / 100), reais(v), db::Decimal(1150 - i * 100, 3), reais(v * 108 / 100), reais(v * 103 / 100),
            db::Decimal(1100 - i * 100, 3)});
    }
    auto& ren = c.tabela("LDO_RENUNCIA", "ANO, COD, SETOR, VANO1, VANO2, VANO3, COMPE");
    ren({sAno, "001", "Isenção de IPTU para aposentados de baixa renda", reais(4500000), reais(4700000), reais(4900000),
         "Crescimento da arrecadação do ISS"});
    ren({sAno, "002", "Anistia de multas e juros da dívida ativa", reais(2000000), reais(1500000), reais(1000000),
         "Recuperação de créditos inscritos"});
    auto& mar = c.tabela("LDO_MARGEM", "ANO, COD, DESCRICAO, VANO1, VANO2, VANO3");
    mar({sAno, "001", "Aumento permanente da receita", reais(150000000), reais(160000000), reais(170000000)});
    mar({sAno, "002", "Saldo final do aumento permanente de receita", reais(90000000), reais(95000000), reais(99000000)});
    auto& ris = c.tabela("LDO_RISCOS", "ANO, SEQ, TIPO, VANO1, VANO2, DESC2");
    ris({sAno, 1, "1", reais(25000000), reais(0), "Demandas judiciais trabalhistas"});
    ris({sAno, 2, "3", reais(18000000), reais(0), "Frustração da arrecadação de transferências"});
    ris({sAno, 3, "99", reais(5000000), reais(2000000), "Outros riscos e passivos contingentes"});

    // Revenue plan.
    auto& rectab = c.tabela("RECTAB", "CODRE, CODRE_ORIGEM, NOMRE, TIPO, VALIDO, ENVIADO_TCE");
    // Synthetic revenue codes keep the first four characters and zero the rest
    // ("1112.50.0.1.00.00.00.00" gives "1112.00.0.0.00.00.00.00"); each is written once, in the
    // order first seen, and skipped if equal to the record's own code.
    std::vector<std::string> sinteticos;
    for (const auto& fr : m.receitas) {
        const std::string sint = fr.codre.substr(0, 4) + ".00.0.0.00.00.00.00";
        if (std::find(sinteticos.begin(), sinteticos.end(), sint) == sinteticos.end() && sint != fr.codre) {
            sinteticos.push_back(sint);
            // Codes starting with '9' (deductions "95…" and consignments "9999…") share one
            // synthetic name; other names keep the part before " –", cut to 60 characters.
            rectab({sint, sint, fr.codre[0] == '9' ? "Deduções e Consignações" : corta(fr.nome.substr(0, fr.nome.find(" –")), 60),
                    "S", "S", "N"});
        }
    }
    std::vector<std::string> analiticos;
    // Natures with several sources appear once in RECTAB although they have one RECDIS row per
    // record.
    for (const auto& fr : m.receitas)
        if (std::find(analiticos.begin(), analiticos.end(), fr.codre) == analiticos.end()) {
            analiticos.push_back(fr.codre);
            std::string nome = fr.nome;
            // size counts bytes, so a name over 60 bytes is first cut at the last blank up to
            // position 59 and then by corta to 60 characters; without a blank, rfind gives npos
            // and the whole name goes to corta.
            if (nome.size() > 60) nome = corta(nome.substr(0, nome.rfind(' ', 59)), 60);
            // Extra-budget natures are marked invalid for the budget, and only IPTU ("1112") is
            // flagged as sent.
            rectab({fr.codre, fr.codre, nome, "A", fr.extra ? "N" : "S", fr.codre.rfind("1112", 0) == 0 ? "S" : "N"});
        }
    auto& recdis = c.tabela("RECDIS", "FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, COMPFR_STN, TOTOR, EXTRA, BALCO, BALCO_TCE, "
                                      "FICHA_EXTRA");
    auto& recorc = c.tabela("RECORC", "FICHA, EMPRESA, CODRE, TOTOR");
    auto& prerec = c.tabela("PREREC", "FICHA, EMPRESA, CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, "
                                      "VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO");
    auto& deducoes = c.tabela("RECORC_DEDUCOES", "FICHA, SEQ, DESCRICAO, VALOR");
    auto& extraTab = c.tabela("EXTRA", "EXTRA, NOME, CODIF");
    for (const auto& fr : m.receitas) {
        // Extra-budget records get no forecast, account 218801 and their own court account and
        // EXTRA row; budget records get COMPFR_STN "1" + source and the fixed court account of the
        // forecast.
        recdis({fr.ficha, fr.empresa, fr.codre, "01", fr.vincodigo, fr.extra ? db::Value() : db::Value("1" + fr.vincodigo),
                reais(fr.extra ? 0 : previstoNaFicha(fr)), fr.extra ? "S" : "N", fr.extra ? db::Value("218801") : db::Value(),
                fr.extra ? db::Value(fr.balcoTce) : db::Value("6211101010000000000"),
                fr.extra ? db::Value(fr.extraCod) : db::Value()});
        if (fr.extra) {
            // An extra-budget record has no forecast, so after its EXTRA row (creditor m.inss) it
            // skips the budget tables.
            extraTab({fr.extraCod, fr.nome + (fr.empresa == 2 ? " – Câmara" : " – Prefeitura"), m.inss});
            continue;
        }
        recorc({fr.ficha, fr.empresa, fr.codre, reais(previstoNaFicha(fr))});
        std::vector<db::Value> linha{fr.ficha, fr.empresa, fr.codre};
        // Eleven months get previsto / 12 truncated and December the remainder, so the months add
        // up to the total: 100000 gives 8333 eleven times and 8337 in December. Deductions are
        // negative and split the same way.
        std::int64_t resto = previstoNaFicha(fr);
        for (int mes = 1; mes <= 12; ++mes) {
            const std::int64_t v = mes == 12 ? resto : previstoNaFicha(fr) / 12;
            resto -= v;
            linha.push_back(reais(v));
        }
        prerec(linha);
        // The deduction is listed under the deducted record's number, with its size as a positive
        // amount.
        if (fr.deduz) deducoes({fr.deduz, 1, "Dedução de 20% para a formação do FUNDEB", reais(fr.previsto)});
    }
    auto& recalp = c.tabela("RECALP", "NLANC, FICHA, DTLAN, VALOR, TIPO_TCE");
    // Reestimates use the amounts collected at the time of this call.
    for (const auto& a : alteracoesDaPrevisao(m)) recalp({a.nlanc, a.ficha, data(a.data), reais(a.valor), a.tipoTce});

    // Expense allocations.
    auto& desdis = c.tabela("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CFPRO, "
                                      "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, VINGRUPO, VINCODIGO, FONGRUPO, "
                                      "FONCODIGO, COMPFR_STN, DOTAC, CREDITO, REABERTURA, EXTRA, BALCO, BALCO_TCE, RPROC, "
                                      "FICHA_EXTRA");
    auto& desorc = c.tabela("DESORC", "FICHA, EMPRESA, DOTAC");
    auto& crodes = c.tabela("CRODES", "FICHA, EMPRESA, VINGRUPO, VINCODIGO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, "
                                      "VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO");
    // Extra-budget allocations go out with the placeholder classification 99/999/9999, zero
    // dotation, EXTRA 'S', their own accounts and the carry-over flag (null when empty, through
    // ou).
    for (const auto& f : m.fichas) {
        if (f.extra) {
            const std::string poder = "99";
            desdis({f.ficha, f.empresa, poder, "99", "99", "999999", "99", "999", "9999", "9999", db::Value(), f.categoria,
                    f.grupo, f.modalidade, f.elemento, f.desdobro, f.catec(), "01", f.vincodigo, "01", f.vincodigo, db::Value(),
                    reais(0), db::Value(), "N", "S", f.balco, f.balcoTce, ou(f.rproc), db::Value()});
            continue;
        }
        const Acao& a = m.acoes[static_cast<std::size_t>(f.acao)];
        const Unidade& un = m.unidades[static_cast<std::size_t>(f.unidade)];
        // CFPRO joins function, subfunction, programme and action with dots, e.g.
        // "12.361.0006.2005"; DOTAC is the initial dotation.
        desdis({f.ficha, f.empresa, un.poder, un.orgao, un.unidade, codloDe(un), a.funcao, a.subfuncao, a.programa, a.projativ,
                a.funcao + "." + a.subfuncao + "." + a.programa + "." + a.projativ, f.categoria, f.grupo, f.modalidade,
                f.elemento, f.desdobro, f.catec(), "01", f.vincodigo, "01", f.vincodigo, "1" + f.vincodigo,
                reais(f.dotacaoInicial), "OR", "N", "N", db::Value(), "6221101010000000000", db::Value(), db::Value()});
        desorc({f.ficha, f.empresa, reais(f.dotacaoInicial)});
        // The disbursement schedule splits the final dotation, not the initial one, with December
        // taking the remainder as in PREREC.
        std::vector<db::Value> linha{f.ficha, f.empresa, "01", f.vincodigo};
        std::int64_t resto = f.dotacaoFinal;
        for (int mes = 1; mes <= 12; ++mes) {
            const std::int64_t v = mes == 12 ? resto : f.dotacaoFinal / 12;
            resto -= v;
            linha.push_back(reais(v));
        }
        crodes(linha);
    }

    // Budget changes.
    auto& just = c.tabela("DESALD_EXCECAO_JUST", "CODJUST, DESCRICAO, TIPOEXCLU, EXCLULIM");
    // Justification 1 is attached below to the supplements of decrees of kind 2 (excess revenue).
    just({1, "Suplementação com recursos de convênio, excluída do limite da LOA", 1, "S"});
    just({2, "Suplementação de despesas com pessoal e encargos", 2, "S"});
    auto& decreto = c.tabela("CADDECRETO", "DECRETO, DECRETONUM, DECRETOTIPO, LEI, DTLEI, DTLAN, DATAPUB");
    auto& desald = c.tabela("DESALD", "SEQ, FICHA, DECRETO, IE, VALOR, DTLAN, NLANC, EXCECAO_JUST");
    int seqAlt = 0;
    // A decree's law is dated 15 days before it and its publication one day after; SEQ counts
    // items across all decrees and doubles as NLANC, and negative amounts are reductions.
    for (const auto& d : m.decretos) {
        decreto({d.decreto, d.numero, d.tipo, d.lei, data(d.data - 15), data(d.data), data(d.data + 1)});
        for (const auto& [ficha, valor] : d.itens)
            desald({++seqAlt, ficha, d.decreto, d.ie, reais(valor), data(d.data), seqAlt,
                    d.ie == 2 && valor > 0 ? db::Value(1) : db::Value()});
    }
    // Authorisation 2 is the one excluded from the limit (TIPOEXCLU 1), matching the
    // agreement-funded supplement justification.
    auto& aut = c.tabela("AUTORCAM", "CODIGO, TIPOEXCLU, TIPOLEI, TIPOCREDITO, ARTIGO, AUTPERC, BASE_CALCULO, JUSTIFICATIVA");
    aut({"1", db::Value(), "LOA", "1", "Art. 6º, inciso I", reais(2000), "1",
         db::BlobText{"Abertura de créditos suplementares até o limite de 20% da despesa fixada."}});
    aut({"2", 1, "LOA", "1", "Art. 6º, inciso II", reais(0), "2",
         db::BlobText{"Créditos suplementares com recursos de convênios, excluídos do limite."}});
    aut({"3", db::Value(), "LDO", "2", "Art. 41", reais(500), db::Value(),
         db::BlobText{"Créditos especiais para programas incluídos no Plano Plurianual."}});

    // Monthly transfer schedule to the council (the same amounts on both sides).
    auto& crotran = c.tabela("CROTRAN", "CODIGO, EMPRESA, STATUS, TOTAL, TJAN, TFEV, TMAR, TABR, TMAI, TJUN, TJUL, TAGO, TSET, "
                                        "TOUT, TNOV, TDEZ");
    // Indexed by month 1–12 (index 0 stays unused); only council transfer commitments count, by
    // their full value and the month of their date.
    std::int64_t repasse[13] = {};
    for (const auto& e : m.empenhos)
        if (e.tipo == TipoEmpenho::Repasse) repasse[mesDe(e.data)] += e.valor;
    std::int64_t totalRepasse = 0;
    for (int i = 1; i <= 12; ++i) totalRepasse += repasse[i];
    // Both entities get the same amounts: the executive as REPASSAR and the council as RECEBER,
    // CODIGO equal to the entity.
    for (int empresa = 1; empresa <= 2; ++empresa) {
        std::vector<db::Value> linha{empresa, empresa, empresa == 1 ? "REPASSAR" : "RECEBER", reais(totalRepasse)};
        for (int i = 1; i <= 12; ++i) linha.push_back(reais(repasse[i]));
        crotran(linha);
    }

    // Bank and cash accounts.
    auto& descon = c.tabela("DESCON", "CONTA, BANCO, AGENCIA, CONTAC, RECUR, NOME_COMPLETO, DTLAN, TIPO, VINGRUPO, VINCODIGO, "
                                      "BALCO, BALCO_TCE, DATA_ENCERRA, EMPRESA, ENVIADO_TCE");
    auto& detalhe = c.tabela("DESCON_DETALHE", "CONTA, CONTAD, VINGRUPO, VINCODIGO, BALCO_KOVA, BALCO_TCE");
    for (const auto& ct : m.contas) {
        // Empty bank fields of cash accounts go out as null through ou; closed accounts go out as
        // "CC" with 30 June of the previous year as closing date, the same date montarOrcamento
        // put in encerrada; only 12.345-6 is flagged as sent.
        descon({ct.conta, ou(ct.banco), ou(ct.agencia), ou(ct.contac), "1" + ct.vincodigo, ct.nome,
                momento(dia(2018, 3, 2)), ct.caixa ? "CX" : ct.aplicacao ? "AP" : "CC",
                "01", ct.vincodigo, ct.balco, ct.balcoTce,
                ct.encerrada.empty() ? db::Value() : db::Value(data(dia(ano - 1, 6, 30))), ct.empresa,
                ct.conta == "12.345-6" ? "S" : "N"});
        // One detail row per account, carrying the CONTAD and Kova account montarOrcamento
        // numbered.
        detalhe({ct.conta, ct.contad, "01", ct.vincodigo, ct.balcoKova, ct.balcoTce});
    }
}

} // namespace voral::testdb::demo
