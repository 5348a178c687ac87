// Registers of the demo municipality: entities, municipalities, users, creditors (companies,
// self-employed people, civil servants), their partners, activities, certificates and bank
// accounts, expense authorisers, works inspectors, units of measure, financial documents.
#include "testdb/DemoGerador.h"

#include <array>
#include <cctype>
#include <set>

namespace voral::testdb::demo {
namespace {

struct Municipio {
    const char* ibge;
    const char* nome;
    const char* uf;
    const char* cep;
};

// São Jorge D'Oeste first: most creditors are local.
constexpr Municipio kMunicipios[] = {
    {"4125209", "São Jorge D'Oeste", "PR", "85575-000"},  {"4107207", "Dois Vizinhos", "PR", "85660-000"},
    {"4108403", "Francisco Beltrão", "PR", "85601-000"},  {"4118501", "Pato Branco", "PR", "85501-000"},
    {"4106902", "Curitiba", "PR", "80010-000"},           {"4104808", "Cascavel", "PR", "85801-000"},
    {"4108304", "Foz do Iguaçu", "PR", "85851-000"},      {"4113700", "Londrina", "PR", "86010-000"},
    {"4115200", "Maringá", "PR", "87013-000"},            {"4119905", "Ponta Grossa", "PR", "84010-000"},
    {"4109401", "Guarapuava", "PR", "85010-000"},         {"4127700", "Toledo", "PR", "85900-000"},
    {"4125506", "São José dos Pinhais", "PR", "83005-000"}, {"4105805", "Colombo", "PR", "83402-000"},
    {"4204202", "Chapecó", "SC", "89801-000"},            {"4205407", "Florianópolis", "SC", "88010-000"},
    {"3550308", "São Paulo", "SP", "01001-000"},
};

struct Ramo {
    const char* atividade;
    std::array<const char*, 2> prefixos;
};

// Trades of the companies; the execution picks creditors by what they sell.
constexpr Ramo kRamos[] = {
    {"Comércio varejista de mercadorias em geral, com predominância de produtos alimentícios",
     {"Supermercado", "Comercial de Alimentos"}},
    {"Comércio varejista de artigos de papelaria", {"Papelaria", "Livraria e Papelaria"}},
    {"Comércio varejista de combustíveis para veículos automotores", {"Auto Posto", "Posto de Combustíveis"}},
    {"Comércio atacadista de medicamentos e drogas de uso humano", {"Farmácia", "Distribuidora de Medicamentos"}},
    {"Construção de edifícios", {"Construtora", "Engenharia e Construções"}},
    {"Comércio varejista de materiais de construção em geral", {"Materiais de Construção", "Madeireira"}},
    {"Desenvolvimento e licenciamento de programas de computador", {"Informática", "Tecnologia e Sistemas"}},
    {"Impressão de material para uso publicitário", {"Gráfica e Editora", "Comunicação Visual"}},
    {"Transporte rodoviário coletivo de passageiros, sob regime de fretamento", {"Transportes", "Turismo e Transportes"}},
    {"Manutenção e reparação de máquinas e equipamentos", {"Peças e Serviços Automotivos", "Máquinas Agrícolas"}},
    {"Limpeza em prédios e em domicílios", {"Serviços de Limpeza e Conservação", "Conservadora"}},
    {"Atividade médica ambulatorial com recursos para realização de exames complementares",
     {"Clínica Médica", "Laboratório de Análises Clínicas"}},
};

constexpr const char* kNucleos[] = {"São Jorge",   "D'Oeste",   "Conceição", "Sudoeste",    "Iguaçu",
                                    "Chopim",      "Paraná",    "Três Barras", "Santa Luzia", "Pinheirão",
                                    "Vale Verde",  "Guarani",   "São Cristóvão", "Aparecida", "Araucária",
                                    "Boa Esperança", "Ipê Amarelo", "Cascata", "Monte Castelo", "Graciosa"};
constexpr const char* kSufixos[] = {"Ltda", "Ltda", "Ltda", "Eireli", "S.A.", "ME"};

constexpr const char* kNomes[] = {"João",   "José",    "Maria",     "Ana",     "Antônio", "Francisco", "Luís",
                                  "Márcia", "Lúcia",   "Fábio",     "Sebastião", "Cláudia", "Vânia",   "Rogério",
                                  "Édson",  "Inês",    "Jéssica",   "Caetano", "Renê",    "Élcio",     "Tânia",
                                  "Patrícia", "Gilmar", "Ivone",    "Valdir",  "Roseméri", "Adão",     "Célia",
                                  "Nádia",  "Joaquim", "Conceição", "Irani"};
constexpr const char* kSobrenomes[] = {"da Silva", "dos Santos", "Gonçalves", "Araújo",   "Simões",     "Magalhães",
                                       "Assunção", "Brandão",    "Falcão",    "D'Ávila",  "Conceição",  "Lopes",
                                       "Rodrigues", "Ribeiro",   "de Oliveira", "Pereira", "Alves",     "Camargo",
                                       "Zanella",  "Bortoluzzi", "Schneider", "Kovalski", "Sant'Ana",   "Fontoura"};
constexpr const char* kRuas[] = {"Rua Sete de Setembro", "Avenida Brasil",          "Rua Tiradentes",
                                 "Rua Dom Pedro II",     "Praça da Conceição",      "Rua São Cristóvão",
                                 "Avenida Iguaçu",       "Rua Marechal Floriano Peixoto", "Rua Santos Dumont",
                                 "Rua Duque de Caxias",  "Rua Pe. Anchieta",        "Linha São Roque"};
constexpr const char* kBairros[] = {"Centro", "Jardim Primavera", "São Cristóvão", "Vila Nova", "Interior", "Industrial"};

struct Agencia {
    const char* agencia;
    const char* nome;
    const char* banco;
    const char* ibge;
};
constexpr Agencia kAgencias[] = {
    {"0612-1", "Agência São Jorge D'Oeste", "001", "4125209"}, {"1453-8", "Agência Dois Vizinhos", "001", "4107207"},
    {"0724-1", "Agência Pato Branco", "104", "4118501"},       {"0730-0", "Sicredi Iguaçu – São Jorge D'Oeste", "748", "4125209"},
    {"4345-7", "Sicoob Sudoeste", "756", "4108403"},           {"3015-0", "Agência Francisco Beltrão", "341", "4108403"},
};

std::string nomePessoa(Aleatorio& r) {
    std::string n = r.um(kNomes);
    if (r.chance(400)) n += std::string(" ") + r.um(kNomes);
    std::string s1 = r.um(kSobrenomes), s2 = r.um(kSobrenomes);
    if (s1 == s2) return n + " " + s1;
    return n + " " + s1 + " " + s2;
}

void endereco(Aleatorio& r, Pessoa& p, bool local) {
    const Municipio& mu = local ? kMunicipios[0] : kMunicipios[r.entre(0, std::size(kMunicipios) - 1)];
    p.endereco = std::string(r.um(kRuas)) + ", " + std::to_string(r.entre(10, 2500));
    p.bairro = r.um(kBairros);
    p.cidade = mu.nome;
    p.uf = mu.uf;
    p.cep = mu.cep;
    p.ibge = mu.ibge;
    const Agencia& ag = kAgencias[r.entre(0, std::size(kAgencias) - 1)];
    p.banco = ag.banco;
    p.agencia = ag.agencia;
    p.conta = std::to_string(r.entre(10000, 99999)) + "-" + std::to_string(r.entre(0, 9));
}

int nova(Modelo& m, Pessoa p) {
    p.codif = static_cast<int>(m.pessoas.size()) + 1;
    m.pessoas.push_back(std::move(p));
    return m.pessoas.back().codif;
}

} // namespace

void montarCadastros(Modelo& m) {
    // Registers do not depend on the year: the same municipality every exercise.
    Aleatorio r(0, "cadastros");
    m.entidades = {
        {1, "1234567", "Prefeitura Municipal de São Jorge D'Oeste", "76.205.806/0001-88", "01", "1"},
        {2, "1234568", "Câmara Municipal de São Jorge D'Oeste", "01.612.092/0001-23", "02", "2"},
    };
    for (auto& e : m.entidades) {
        Pessoa p;
        p.nome = e.nome;
        p.doc = e.cnpj;
        p.codtip = 1;
        endereco(r, p, true);
        p.endereco = e.empresa == 1 ? "Praça da Conceição, 100" : "Rua Sete de Setembro, 45";
        e.codif = nova(m, p);
    }
    auto especial = [&](const std::string& nome, const std::string& fantasia, const std::string& doc, int munic) {
        Pessoa p;
        p.nome = nome;
        p.fantasia = fantasia;
        p.doc = doc.empty() ? cnpjValido(r) : doc;
        endereco(r, p, munic == 0);
        const Municipio& mu = kMunicipios[munic];
        p.cidade = mu.nome;
        p.uf = mu.uf;
        p.cep = mu.cep;
        p.ibge = mu.ibge;
        return nova(m, p);
    };
    m.inss = especial("Instituto Nacional do Seguro Social – INSS", "INSS", cnpjValido(r), 4);
    m.uniao = especial("Secretaria do Tesouro Nacional", "União", cnpjValido(r), 4);
    m.estado = especial("Estado do Paraná – Secretaria da Fazenda", "Estado do Paraná", cnpjValido(r), 4);
    m.orgaoOficial = especial("Associação dos Municípios do Paraná", "Diário Oficial dos Municípios do Paraná", "", 4);
    m.jornal = especial("Jornal Folha do Sudoeste Ltda", "Folha do Sudoeste", "", 2);
    m.apae = especial("Associação de Pais e Amigos dos Excepcionais", "APAE de São Jorge D'Oeste", "", 0);
    m.fomento = especial("Agência de Fomento do Paraná S.A.", "Fomento Paraná", "", 4);

    // Companies, by trade.
    std::set<std::string> usados;
    for (int i = 0; i < 96; ++i) {
        Pessoa p;
        p.ramo = i % static_cast<int>(std::size(kRamos));
        const Ramo& ramo = kRamos[p.ramo];
        std::string nome;
        do {
            nome = corta(std::string(ramo.prefixos[static_cast<std::size_t>(r.entre(0, 1))]) + " " + r.um(kNucleos) + " " +
                             r.um(kSufixos),
                         50);
        } while (!usados.insert(nome).second);
        p.nome = nome;
        p.fantasia = corta(nome.substr(0, nome.rfind(' ')), 50);
        p.doc = cnpjValido(r);
        p.codtip = 1;
        endereco(r, p, r.chance(600));
        p.email = "contato" + std::to_string(i + 1) + "@empresa.com.br";
        m.empresas.push_back(nova(m, p) - 1);
    }
    // Self-employed people who sell services.
    for (int i = 0; i < 24; ++i) {
        Pessoa p;
        p.nome = corta(nomePessoa(r), 50);
        p.doc = cpfValido(r);
        p.codtip = 2;
        endereco(r, p, r.chance(800));
        m.autonomos.push_back(nova(m, p) - 1);
    }
    // The creditor whose CPF has wrong check digits (a finding for the commitment detail rule).
    {
        Pessoa p;
        p.nome = "Sebastião Conceição D'Ávila";
        std::string doc = cpfValido(r);
        doc.back() = doc.back() == '9' ? '0' : static_cast<char>(doc.back() + 1);
        p.doc = doc;
        p.codtip = 2;
        endereco(r, p, true);
        m.credorInvalido = nova(m, p);
        m.autonomos.push_back(m.credorInvalido - 1);
    }
    // Civil servants: payroll beneficiaries, daily allowances, authorisers, officers.
    for (int i = 0; i < 60; ++i) {
        Pessoa p;
        p.nome = corta(nomePessoa(r), 50);
        p.doc = cpfValido(r);
        p.codtip = 2;
        endereco(r, p, true);
        m.servidores.push_back(nova(m, p) - 1);
    }
    // A placeholder creditor with the eleven nines the accounting product uses for "unknown".
    {
        Pessoa p;
        p.nome = "Consumidor Não Identificado";
        p.doc = "999.999.999-99";
        p.codtip = 2;
        endereco(r, p, true);
        nova(m, p);
    }
}

void gravarCadastros(Modelo& m, Carga& c) {
    Aleatorio r(0, "cadastros-gravacao");
    const auto& pf = [&](int i) -> const Pessoa& { return m.pessoas[static_cast<std::size_t>(m.servidores[static_cast<std::size_t>(i)])]; };

    // Entities' authorities (the rows themselves are inserted by preencherExercicio).
    auto& upd = c.tr();
    const std::string mandato = std::to_string(m.ano - (m.ano - 2021) % 4);
    const std::string fimMandato = std::to_string(m.ano - (m.ano - 2021) % 4 + 3);
    for (const auto& e : m.entidades) {
        const int b = e.empresa == 1 ? 0 : 6;
        const Pessoa &aut = pf(b), &cont = pf(b + 1), &tes = pf(b + 2), &ord = pf(b + 3), &fin = pf(b + 4);
        upd.execute("UPDATE TABEMPRESA SET ENDERECO = ?, BAIRRO = ?, CEP = ?, FONE = ?, CODIF = ?, "
                    "NOME_AUTORID = ?, CPF_AUTORID = ?, RG_AUTORID = ?, END_AUTORID = ?, CEP_AUTORID = ?, BAIRRO_AUTORID = ?, "
                    "CIDADE_AUTORID = ?, UF_AUTORID = ?, FONE_AUTORID = ?, EMAIL_AUTORID = ?, "
                    "NOME_CONT = ?, CPF_CONT = ?, RG_CONT = ?, END_CONT = ?, FONE_CONT = ?, FILIACAO_CONT = ?, "
                    "INIMANDATO_CONT = ?, FIMMANDATO_CONT = ?, "
                    "NOME_TESOU = ?, CPF_TESOU = ?, RG_TESOU = ?, END_TESOU = ?, FONE_TESOU = ?, FILIACAO_TESOU = ?, "
                    "INIMANDATO_TESOU = ?, FIMMANDATO_TESOU = ?, "
                    "NOME_ORDENA = ?, CPF_ORDENA = ?, NOME_FINAN = ?, CPF_FINAN = ? WHERE EMPRESA = ?",
                    {e.empresa == 1 ? "Praça da Conceição, 100" : "Rua Sete de Setembro, 45", "Centro", "85575-000",
                     e.empresa == 1 ? "4635341122" : "4635341280", e.codif, corta(aut.nome, 40), aut.doc, "4.512.778-0",
                     aut.endereco, aut.cep, aut.bairro, aut.cidade, "PR", "46999120034",
                     e.empresa == 1 ? "gabinete@saojorge.pr.gov.br" : "presidencia@camarasj.pr.gov.br", corta(cont.nome, 40),
                     cont.doc, "7.845.120-3", cont.endereco, "4635341150", "Filho de José e Maria", "2021", "2028",
                     corta(tes.nome, 40), tes.doc, "9.120.334-1", tes.endereco, "4635341160", "Filha de Antônio e Lúcia",
                     mandato, fimMandato, corta(ord.nome, 40), ord.doc, corta(fin.nome, 40), fin.doc, e.empresa});
    }

    auto& mun = c.tabela("TABMUNICIPIO", "CODIGO, NOMECIDADE, UF");
    for (const auto& mu : kMunicipios) mun({mu.ibge, mu.nome, mu.uf});

    auto& senha = c.tabela("SENHA", "LOGIN_NUMERO, LOGIN, NOME, CPF");
    senha({1, "ADMIN", "Administrador do Sistema", db::Value()});
    for (int i = 0; i < 4; ++i) {
        const Pessoa& p = pf(10 + i);
        std::string login;
        for (char ch : p.nome.substr(0, p.nome.find(' ')))
            if (static_cast<unsigned char>(ch) < 0x80) login += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        senha({i + 2, login + std::to_string(i + 2), p.nome, p.doc});
    }

    auto& desfor = c.tabela("DESFOR", "CODIF, NOME, NOM_FANT, CODTIP, INSMF, AUDESP_NUMERO, ENDER, COMPL, CEPCI, UF, CEP, "
                                      "CODCIDADE, EMAIL");
    for (const auto& p : m.pessoas)
        desfor({p.codif, corta(p.nome, 50), ou(corta(p.fantasia, 50)), p.codtip, p.doc, soDigitos(p.doc), p.endereco, p.bairro, p.cidade, p.uf,
                p.cep, p.ibge, ou(p.email)});

    auto& ativ = c.tabela("DESFOR_ATIV", "CODATIV, DESCRICAO");
    for (int i = 0; i < static_cast<int>(std::size(kRamos)); ++i) ativ({i + 1, kRamos[i].atividade});
    auto& ativs = c.tabela("DESFOR_ATIVIDADES", "CODIF, CODATIV");
    auto& socios = c.tabela("DESFOR_SOCIOS", "CODIF, CODIF_SOCIO, CARGOSOCIO, TIPOREGISTRO, DT_JUNTACOMER, NUMREGISTRO");
    auto& crc = c.tabela("DESFORCRC", "CODIF, SEQ, TIPOCERT_TCE, DOCNUMCRC, DATAEMICRC, DATAFIM");
    auto& fbanco = c.tabela("DESFOR_BANCO", "CODIF, BANCO, AGENCIA, CONTA, UF, CODCIDADE, PADRAO, SEQ_ORDCRO, ENVIADO_TCE");
    for (std::size_t k = 0; k < m.empresas.size(); ++k) {
        const Pessoa& p = m.pessoas[static_cast<std::size_t>(m.empresas[k])];
        ativs({p.codif, p.ramo + 1});
        // Partners: self-employed people and servants' relatives stand in as partners.
        const int nSocios = 1 + static_cast<int>(k % 2);
        std::set<int> ja;
        for (int s = 0; s < nSocios; ++s) {
            const int socio = m.autonomos[static_cast<std::size_t>(r.entre(0, static_cast<int>(m.autonomos.size()) - 2))] + 1;
            if (!ja.insert(socio).second) continue;
            socios({p.codif, socio, s == 0 ? 5 : 22, 1, data(dia(2010 + r.entre(0, 12), r.entre(1, 12), r.entre(1, 28))),
                    std::to_string(r.entre(41200000, 41299999))});
        }
        for (int s = 1; s <= 3; ++s) {
            const Dia emissao = dia(m.ano, 1, 1) + r.entre(-120, 200);
            crc({p.codif, s, std::to_string(s), zeros(r.entre(1, 999999), 6) + "/" + std::to_string(anoDe(emissao)),
                 data(emissao), data(emissao + 180)});
        }
    }
    for (const auto& p : m.pessoas)
        if (!p.banco.empty() && p.codif > 2)
            fbanco({p.codif, p.banco, p.agencia, p.conta, p.uf, p.ibge, "S", db::Value(), "N"});

    auto& ag = c.tabela("AGENCIA", "AGENCIA, NOMEAGENCIA, BANCO, UF, CODCIDADE");
    for (const auto& a : kAgencias) ag({a.agencia, a.nome, a.banco, "PR", a.ibge});

    // Expense authorisers, one per budget unit but the one left without (a finding for the
    // commitment detail). One secretary is replaced in March.
    auto& aut = c.tabela("TABAUTORIZADOR",
                         "CODIGO, PODER, ORGAO, UNIDADE, CODLO, NOME, CPF, PORT, DTPORT, DTINI, DTFIM, SEQ");
    // Those who started in earlier years were numbered by those years' runs.
    int codAut = 0, port = 3, seqAnterior = 0;
    for (std::size_t u = 0; u < m.unidades.size(); ++u) {
        const Unidade& un = m.unidades[u];
        if (un.semAutorizador) continue;
        const Pessoa& p = pf(20 + static_cast<int>(u % 30));
        const Dia inicio = u % 4 == 0 ? dia(m.ano, 1, 2) : dia(m.ano - 1 - static_cast<int>(u % 3), 1, 2);
        const bool trocado = u == 3;
        aut({++codAut, un.poder, un.orgao, un.unidade, un.poder + un.orgao + un.unidade, p.nome, p.doc,
             std::to_string(port), data(inicio - 3), data(inicio), trocado ? db::Value(data(dia(m.ano, 3, 10))) : db::Value(),
             u % 4 == 0 ? db::Value() : db::Value(++seqAnterior)});
        ++port;
        if (trocado) {
            const Pessoa& q = pf(52);
            aut({++codAut, un.poder, un.orgao, un.unidade, un.poder + un.orgao + un.unidade, q.nome, q.doc,
                 std::to_string(port++), data(dia(m.ano, 3, 9)), data(dia(m.ano, 3, 11)), db::Value(), db::Value()});
        }
    }

    auto& fiscal = c.tabela("CADFISCAL", "CODIGO, NOME, CPF, CREA");
    for (int i = 0; i < 4; ++i) {
        const Pessoa& p = pf(40 + i);
        fiscal({i + 1, p.nome, p.doc, "PR-" + std::to_string(r.entre(10000, 99999)) + "/D"});
    }

    auto& um = c.tabela("CADUNIMEDIDA", "SIGLA, DESCRICAO, TCEMT_COD");
    const char* unidades[][3] = {{"UN", "Unidade", "1"},  {"KG", "Quilograma", "2"}, {"L", "Litro", "3"},
                                 {"M", "Metro", "4"},     {"M2", "Metro Quadrado", "5"}, {"M3", "Metro Cúbico", "6"},
                                 {"CX", "Caixa", "7"},    {"PCT", "Pacote", "8"},   {"H", "Hora", "9"},
                                 {"KM", "Quilômetro", "10"}, {"T", "Tonelada", "11"}, {"SV", "Serviço", "12"},
                                 {"MES", "Mês", "13"},    {"DIA", "Diária", "999"}};
    for (const auto& u : unidades) um({u[0], u[1], u[2]});

    auto& ppaum = c.tabela("PPA_CADUNIMEDIDA", "CODIGO, SIGLA, DESCRICAO, TCE_COD");
    const char* ppaUnidades[][3] = {{"%", "Percentual", "1"},   {"UN", "Unidade", "2"},     {"ALUNO", "Aluno atendido", "3"},
                                    {"FAM", "Família atendida", "4"}, {"KM", "Quilômetro", "5"}, {"M2", "Metro quadrado", "6"},
                                    {"PESSOA", "Pessoa atendida", "7"}};
    for (int i = 0; i < static_cast<int>(std::size(ppaUnidades)); ++i)
        ppaum({i + 1, ppaUnidades[i][0], ppaUnidades[i][1], ppaUnidades[i][2]});

    auto& tdoc = c.tabela("TIPO_DOC_FINANCEIRO", "CODIGO, DESCR, REGPADRAO");
    const std::pair<int, const char*> tipos[] = {{1, "Cheque"}, {2, "Ordem Bancária"}, {3, "Débito Automático"},
                                                 {5, "Transferência Eletrônica Disponível – TED"}, {6, "Boleto de Cobrança"},
                                                 {7, "Guia de Recolhimento"}, {8, "Depósito em Espécie"}, {9, "Crédito em Conta"},
                                                 {10, "Dinheiro"}, {11, "Pix"}, {13, "Crédito/Depósito Recebido"},
                                                 {14, "Aplicação Financeira"}, {15, "Resgate de Aplicação Financeira"}};
    for (const auto& t : tipos) tdoc({t.first, t.second, t.first == 2 ? "S" : "N"});

    auto& cfg = c.tabela("CONFIG_KOVA", "MODULO, PARAMETRO, VALOR");
    cfg({"CONTAS", "DIGITOS_EMPENHO", "6"});
    cfg({"COMPRAS", "MASCARA_PRODUTO", "999.999.999"});
}

} // namespace voral::testdb::demo
