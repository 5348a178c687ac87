// Purchases of the demo municipality: biddings with their sessions, participants, items,
// quotes, winners, publications, legal opinions and commissions; contracts and amendments;
// public works with inspectors and measurements; assets, vehicles and fuel requisitions.
#include "testdb/DemoGerador.h"

#include <algorithm>
#include <set>

namespace voral::testdb::demo {
namespace {

// The modality code of the accounting product (CADLIC.MODLIC), as the bidding lists name it.
std::string modalidadeKova(const Licitacao& l) {
    // Maps the two-letter modality to the code the bidding lists expect. DL, TP and CC get a
    // different code for works than for other purchases, so a works TP gives "TOM6" and any other
    // TP gives "TOM3". Any modality not listed here passes through unchanged.
    if (l.modlic == "PP") return "PP01";
    if (l.modlic == "PE") return "PE01";
    if (l.modlic == "IN") return "IN01";
    if (l.modlic == "DL") return l.obra ? "DI02" : "DI01";
    if (l.modlic == "TP") return l.obra ? "TOM6" : "TOM3";
    if (l.modlic == "CC") return l.obra ? "CON7" : "CON4";
    return l.modlic;
}

// One catalogue product. ramo ties it to a trade: items of a bidding are the products whose ramo
// matches the trade of its participants.
struct Produto {
    const char *codigo, *nome, *unidade;
    int ramo;
    const char* tipo;     // 'C' fuel, 'M' material, 'S' service
    const char* comb;     // fuel kind
    // The price is kept in cents. The bidding items multiply it by 100 to get unit prices with
    // four decimals.
    std::int64_t preco;   // cents
};

// Order matters. Entries 5, 6 and 7 are the three fuels, and the fuel requisitions index them by
// position (kProdutos[5 + p], prod 5/6/7). Each trade 0–11 has at least one product here, so every
// bidding gets items.
constexpr Produto kProdutos[] = {
    {"007.001.001", "Arroz tipo 1 – pacote de 5 kg", "PCT", 0, "M", "", 2690},
    {"007.001.002", "Feijão carioca tipo 1", "KG", 0, "M", "", 799},
    {"007.001.003", "Óleo de soja refinado 900 ml", "UN", 0, "M", "", 689},
    {"016.001.001", "Papel sulfite A4 75 g – resma com 500 folhas", "PCT", 1, "M", "", 2590},
    {"016.001.002", "Caneta esferográfica azul – caixa com 50", "CX", 1, "M", "", 3990},
    {"001.001.001", "Gasolina comum", "L", 2, "C", "G", 619},
    {"001.001.002", "Óleo diesel S10", "L", 2, "C", "D", 609},
    {"001.001.003", "Etanol hidratado", "L", 2, "C", "A", 429},
    {"009.001.001", "Dipirona sódica 500 mg – caixa com 100 comprimidos", "CX", 3, "M", "", 2150},
    {"009.001.002", "Amoxicilina 500 mg – caixa com 21 cápsulas", "CX", 3, "M", "", 1890},
    {"051.001.001", "Execução de pavimentação poliédrica", "M2", 4, "S", "", 9850},
    {"051.001.002", "Construção de salas de aula em alvenaria", "M2", 4, "S", "", 245000},
    {"024.001.001", "Cimento CP II – saco de 50 kg", "UN", 5, "M", "", 3590},
    {"024.001.002", "Areia média lavada", "M3", 5, "M", "", 14500},
    {"052.001.001", "Microcomputador desktop com monitor de 21,5\"", "UN", 6, "M", "", 389000},
    {"052.001.002", "Impressora multifuncional laser", "UN", 6, "M", "", 189000},
    {"063.001.001", "Impressão de folders em papel couchê", "UN", 7, "S", "", 85},
    {"063.001.002", "Publicação de atos oficiais em jornal – cm/coluna", "UN", 7, "S", "", 1450},
    {"039.001.001", "Transporte escolar – linha rural", "KM", 8, "S", "", 590},
    {"039.002.001", "Manutenção mecânica de veículos leves", "H", 9, "S", "", 12000},
    {"052.002.001", "Roçadeira costal a gasolina", "UN", 9, "M", "", 215000},
    {"039.003.001", "Limpeza e conservação predial", "MES", 10, "S", "", 1250000},
    {"039.004.001", "Consulta médica especializada", "UN", 11, "S", "", 18000},
    {"039.004.002", "Exame laboratorial – hemograma completo", "UN", 11, "S", "", 2500},
};

// Gives the prefix of the expense classification for a trade. Allocations are matched with
// rfind(prefix, 0), which is a starts-with test. Trades 7 to 11 share one prefix, and trades 0, 1,
// 2, 3 and 5 fall to the default.
const char* elementoDoRamo(int ramo) {
    switch (ramo) {
    case 4: return "4.4.90.51";
    case 6: return "4.4.90.52";
    case 7: case 8: case 10: case 11: return "3.3.90.39";
    case 9: return "3.3.90.39";
    default: return "3.3.90.30";
    }
}

// Indexes the array directly, so ramo must lie in 0..11. The caller guarantees this with i % 12.
std::string objetoDoRamo(int ramo) {
    static const char* objetos[] = {
        "Aquisição de gêneros alimentícios para a merenda escolar e os programas sociais",
        "Aquisição de material de expediente para as secretarias municipais",
        "Aquisição de combustíveis para a frota municipal",
        "Aquisição de medicamentos para a farmácia básica do Fundo Municipal de Saúde",
        "Execução de obras de pavimentação e de construção de prédios públicos",
        "Aquisição de materiais de construção para a manutenção de prédios e vias",
        "Aquisição de equipamentos de informática para as secretarias",
        "Contratação de serviços gráficos e de publicação de atos oficiais",
        "Contratação de transporte escolar das linhas do interior",
        "Contratação de manutenção mecânica de veículos e máquinas",
        "Contratação de serviços de limpeza e conservação predial",
        "Contratação de consultas e exames especializados para o SUS municipal",
    };
    return objetos[ramo];
}

} // namespace

// Builds in memory the year's biddings, their contracts and the public works, drawing from r.
// gravarCompras later reads m.licitacoes, m.contratos and m.obras to write the tables.
void montarCompras(Modelo& m, Aleatorio& r) {
    const int ano = m.ano;
    // Number of biddings. In full mode with escala 2 this is 6 + 28 = 34; otherwise it is 4.
    const int n = m.completo ? 6 + 14 * m.escala : 4;
    std::vector<std::vector<int>> porRamo(12);
    // Groups the company indices by trade. Each is stored one above its position in m.pessoas,
    // which is the form used for participants and contract creditors.
    for (int idx : m.empresas) porRamo[static_cast<std::size_t>(m.pessoas[static_cast<std::size_t>(idx)].ramo)].push_back(idx + 1);
    std::vector<Dia> datas;
    // Opening dates fall 0–280 days after January 10, moved to a business day. They are sorted so
    // that bidding numbers grow with the date.
    for (int i = 0; i < n; ++i) datas.push_back(diaUtil(dia(ano, 1, 10) + r.entre(0, 280)));
    std::sort(datas.begin(), datas.end());
    int contrato = 0;
    for (int i = 0; i < n; ++i) {
        Licitacao l;
        l.numlic = i + 1;
        l.numpro = i + 1;
        // The process number followed by the last two digits of the year, so the year 2024 gives
        // the suffix "/24".
        l.proclic = zeros(l.numpro, 6) + "/" + std::to_string(ano).substr(2);
        // Trades cycle with the bidding number. With only 4 biddings, trades 0–3 appear, so there
        // is no works bidding and no works contract.
        const int ramo = i % 12;
        l.data = datas[static_cast<std::size_t>(i)];
        // Realisation comes 10–25 days after opening, and homologation 2–7 days after that. Each
        // date is moved to a business day.
        l.dataReal = diaUtil(l.data + r.entre(10, 25));
        l.dataHom = diaUtil(l.dataReal + r.entre(2, 7));
        l.obra = ramo == 4;
        // The checks run in order: works first, then trade 11 on odd numbers, then dispensation
        // when i % 7 == 5, else pregão. So i = 5 (trade 5) becomes DL, and i = 4 (works, 4 % 3 =
        // 1) becomes CC.
        if (l.obra) {
            l.licit = i % 3 ? "CONCORRÊNCIA" : "TOMADA DE PREÇOS";
            l.modlic = i % 3 ? "CC" : "TP";
        } else if (ramo == 11 && i % 2) {
            l.licit = "INEXIGIBILIDADE DE LICITAÇÃO";
            l.modlic = "IN";
        } else if (i % 7 == 5) {
            l.licit = "DISPENSA DE LICITAÇÃO";
            l.modlic = "DL";
        } else {
            // i % 4 == 1 chooses the in-person pregão. For example, i = 1 gives PP and i = 2 gives
            // PE.
            l.licit = i % 4 == 1 ? "PREGÃO PRESENCIAL" : "PREGÃO ELETRÔNICO";
            l.modlic = i % 4 == 1 ? "PP" : "PE";
        }
        // Price registration applies only to electronic pregões in trades 0–3.
        l.registroPreco = l.modlic == "PE" && ramo <= 3;
        l.objeto = objetoDoRamo(ramo);
        // Status "3" is what gravarCompras tests before writing the homologation date.
        l.comp = "3";
        auto candidatos = porRamo[static_cast<std::size_t>(ramo)];
        // Inexigibility and dispensation have a single participant; the others draw 3–5. The count
        // is capped by the trade's companies, and the code assumes the trade has at least one
        // company.
        const int np = std::min<int>(static_cast<int>(candidatos.size()), l.modlic == "IN" || l.modlic == "DL" ? 1 : r.entre(3, 5));
        // Steps through the candidates by 3 from offset i, wrapping around, so small trades repeat
        // picks. Sorting and unique then drop the repeats: with 2 candidates and i = 0, indexes 0,
        // 1, 0 leave two participants.
        for (int k = 0; k < np; ++k) l.participantes.push_back(candidatos[static_cast<std::size_t>((i + k * 3) % candidatos.size())]);
        std::sort(l.participantes.begin(), l.participantes.end());
        l.participantes.erase(std::unique(l.participantes.begin(), l.participantes.end()), l.participantes.end());
        // The winner is drawn at random from the deduplicated participants.
        l.vencedores.push_back(l.participantes[static_cast<std::size_t>(r.entre(0, static_cast<int>(l.participantes.size()) - 1))]);
        // With more than two participants, r.chance(300) may add a second winner. That winner is
        // the first participant in sorted order that is not already the winner.
        if (l.participantes.size() > 2 && r.chance(300))
            for (int p : l.participantes)
                if (p != l.vencedores[0]) {
                    l.vencedores.push_back(p);
                    break;
                }
        // The prefeitura's allocations of what it buys (the council buys on its own).
        for (const auto& f : m.fichas)
            if (!f.extra && f.empresa == 1 && f.catec().rfind(elementoDoRamo(ramo), 0) == 0 && f.ficha != m.fichaDefeito &&
                static_cast<int>(l.fichas.size()) < 3)
                l.fichas.push_back(f.ficha);
        // The base value is multiplied by the number of winners. The split at contract creation
        // then gives each contract a value in the base range.
        l.valor = (l.obra ? r.entre64(30000000, 90000000) : r.entre64(2000000, 30000000)) * static_cast<std::int64_t>(l.vencedores.size());
        l.enviotce = mes2(mesDe(l.dataHom));
        // In full mode the last bidding is deserted. Its winners are cleared before it is stored,
        // so it gets no contract. Status "-1" also makes gravarCompras write no homologation date.
        if (i == n - 1 && m.completo) { // a bidding given up: disposed of, no winner
            l.comp = "-1";
            l.motivo = "Licitação deserta: nenhum interessado compareceu à sessão pública.";
            l.vencedores.clear();
        }
        m.licitacoes.push_back(l);
        for (int v : l.vencedores) {
            Contrato c;
            // Contract numbers run across all biddings of the year. The counter feeds both the
            // "n/year" code and the numero built from zeros(contrato, 4) and the year.
            ++contrato;
            c.codigo = std::to_string(contrato) + "/" + std::to_string(ano);
            c.numero = zeros(contrato, 4) + std::to_string(ano);
            c.numlic = l.numlic;
            c.credor = v;
            c.empresa = 1;
            // Signature comes 2–8 days after homologation. The term lasts 240 days for works and
            // 365 otherwise.
            c.assinatura = diaUtil(l.dataHom + r.entre(2, 8));
            c.inicio = c.assinatura;
            c.fim = c.assinatura + (l.obra ? 240 : 365);
            // An even integer split among the winners, which undoes the multiplication when the
            // value was drawn.
            c.valor = l.valor / static_cast<std::int64_t>(l.vencedores.size());
            c.objeto = l.objeto;
            // The contract takes the bidding's allocations; gravarCompras splits its value over
            // them as budget rows.
            c.fichas = l.fichas;
            m.contratos.push_back(c);
        }
    }
    // Public works on the allocations of works.
    const int nObras = m.completo ? 3 + 2 * m.escala : 1;
    // Allocations of element "51". Works pick from them modulo their count, so at least one such
    // allocation must exist.
    std::vector<int> fichasObra;
    for (const auto& f : m.fichas)
        if (!f.extra && f.elemento == "51") fichasObra.push_back(f.ficha);
    // Six descriptions. Works beyond the sixth reuse them with a stage suffix of i / 6 + 1, so i =
    // 7 gives the second description with "etapa 2".
    const char* descricoes[] = {"Pavimentação poliédrica da Rua São Cristóvão", "Ampliação da Escola Municipal Conceição Aparecida",
                                "Pavimentação da Linha São Roque", "Construção do Centro de Educação Infantil Pingo D'Água",
                                "Recapeamento da Avenida Iguaçu", "Reforma da Unidade Básica de Saúde do Centro"};
    // Pointers into m.contratos. They stay valid because nothing below adds contracts. Each
    // contract is matched to its bidding to keep only works contracts.
    std::vector<const Contrato*> contratosObra;
    for (const auto& c : m.contratos)
        for (const auto& l : m.licitacoes)
            if (l.numlic == c.numlic && l.obra) contratosObra.push_back(&c);
    for (int i = 0; i < nObras; ++i) {
        Obra o;
        o.sequencial = i + 1;
        o.numero = std::to_string(i + 1) + "/" + std::to_string(ano);
        o.descricao = std::string(descricoes[i % 6]) + (i >= 6 ? " – etapa " + std::to_string(i / 6 + 1) : "");
        o.empresa = 1;
        o.data = diaUtil(dia(ano, 1, 20) + r.entre(0, 240));
        o.inicio = o.data + r.entre(5, 30);
        o.ano = ano;
        o.valor = r.entre64(20000000, 120000000);
        o.ficha = fichasObra[static_cast<std::size_t>(i) % fichasObra.size()];
        // The allocation's action index plus one.
        o.acao = m.ficha(o.ficha).acao + 1;
        // Without works contracts, as in short mode, the work keeps an empty contract.
        // gravarCompras then writes direct execution and no CONTRATOS_OBRA row.
        if (!contratosObra.empty()) {
            // Works cycle over the works contracts. With three works and two contracts, the third
            // work shares the first contract.
            const Contrato* c = contratosObra[static_cast<std::size_t>(i) % contratosObra.size()];
            o.contrato = c->codigo;
            o.numlic = c->numlic;
        }
        m.obras.push_back(o);
    }
}

// Writes the catalogue, the commissions, each bidding with its sessions, items, quotes and
// opinions, then contracts, works, assets and fuel requisitions. It uses its own Aleatorio built
// from the year and a label, separate from the one montarCompras drew from.
void gravarCompras(Modelo& m, Carga& c) {
    Aleatorio r(m.ano, "compras-gravacao");
    const int ano = m.ano;
    // Maps the i-th server to its person. The indices used below (0, 31–38 and 44–48) need at
    // least 49 servers.
    const auto& servidor = [&](int i) -> const Pessoa& { return m.pessoas[static_cast<std::size_t>(m.servidores[static_cast<std::size_t>(i)])]; };

    // Each call of the returned table appends one row whose values follow the column list.
    auto& cadest = c.tabela("CADEST", "CADPRO, DISC1, UNID1, TIPOPRO, TIPOCOMB");
    for (const auto& p : kProdutos) cadest({p.codigo, p.nome, p.unidade, p.tipo, ou(p.comb)});

    auto& comissao = c.tabela("COMISSAO", "CODCOMISS, NOME, TIPO, PORTARIA, DATA, DTLEI, DTPUBLIC_ATODESIG");
    auto& membros = c.tabela("MEMBROS", "CODCOMISS, SEQ, NOME, CPF, CARGO, CARGOTP");
    // Commission 1 handles the other modalities and commission 2 the pregões, as LICITCOMISS links
    // them below.
    comissao({1, "Comissão Permanente de Licitação", "P", "7", data(dia(ano, 1, 3)), data(dia(ano, 1, 3)), data(dia(ano, 1, 5))});
    comissao({2, "Pregoeiro e Equipe de Apoio", "G", "8", data(dia(ano, 1, 3)), data(dia(ano, 1, 3)), data(dia(ano, 1, 5))});
    for (int k = 1; k <= 3; ++k) {
        // Commission 1 takes servers 31–33 and commission 2 servers 35–37. The first member of
        // each is its head.
        membros({1, k, servidor(30 + k).nome, servidor(30 + k).doc, k == 1 ? "Presidente" : "Membro", k == 1 ? "1" : "2"});
        membros({2, k, servidor(34 + k).nome, servidor(34 + k).doc, k == 1 ? "Pregoeiro" : "Equipe de Apoio", k == 1 ? "3" : "2"});
    }

    auto& cadlic = c.tabela("CADLIC", "NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, LICIT, DATAE, DTENV, DTREAL, DTHOM, COMP, MOTIVO, "
                                      "DISCR, DISCR7, DISCR9, VALOR, PROCESSO, REGISTROPRECO, EXECUCAO_OBRA, OBRA, CHAMADAPUB, "
                                      "PRAZOEX, ENVIOTCE, EMPRESA");
    auto& cadlicitacao = c.tabela("CADLICITACAO", "NLICITACAO, NUMLIC");
    auto& sessao = c.tabela("CADLIC_SESSAO", "NUMLIC, SESSAO, DATA");
    auto& prolic = c.tabela("PROLIC", "NUMLIC, CODIF, STATUS");
    auto& prolics = c.tabela("PROLICS", "NUMLIC, SESSAO, CODIF, STATUS, HABILITADO");
    auto& cadprolic = c.tabela("CADPROLIC", "NUMLIC, ITEM, LOTELIC, CADPRO, FICHA, ELEMENTO, DESDOBRO");
    auto& cadpro = c.tabela("CADPRO", "NUMLIC, CODIF, ITEMORCPED, CADPRO, QUAN1, VAUN1, VATO1, SUBEM, STATUS");
    auto& proposta = c.tabela("CADPRO_PROPOSTA", "NUMLIC, SESSAO, CODIF, ITEM, STATUS, VALOR");
    auto& publiclic = c.tabela("PUBLICLIC", "NUMLIC, SEQ, TIPOPUBL, DTPUB, NOMPUBL, CODIF");
    auto& parecer = c.tabela("PARECERLIC", "NUMLIC, SESSAO, CODPARECER, PARECER, PARECERDT, PARECERRESP, PARECERRESPDOC, "
                                           "PARECERRESPTPDOC");
    auto& licitcomiss = c.tabela("LICITCOMISS", "NUMLIC, CODCOMISS");
    for (const auto& l : m.licitacoes) {
        // The trade is read back from the first participant, who came from that trade's companies.
        // This needs at least one participant.
        const int ramo = m.pessoa(l.participantes.front()).ramo;
        // The homologation date is written only for status "3". The sending date is two days after
        // opening. The process is 100 plus the number, so bidding 3 of 2024 gets "103/2024". Works
        // get an execution code of 1 + numlic % 7.
        cadlic({l.numlic, l.proclic, l.numpro, std::to_string(ano), modalidadeKova(l), l.licit, data(l.data), data(l.data + 2),
                data(l.dataReal), l.comp == "3" ? db::Value(data(l.dataHom)) : db::Value(), l.comp, ou(l.motivo), l.objeto,
                corta(l.objeto, 100), l.objeto, reais(l.valor), std::to_string(100 + l.numlic) + "/" + std::to_string(ano),
                l.registroPreco ? "S" : "N", l.obra ? 1 + l.numlic % 7 : 0, l.obra ? "S" : "N", "N", l.obra ? 240 : 365,
                l.enviotce, 1});
        cadlicitacao({l.numlic, l.numlic});
        // Both pregão kinds get two sessions on consecutive days from the realisation date, and
        // commission 2.
        const bool pregao = l.modlic == "PE" || l.modlic == "PP";
        const int sessoes = pregao ? 2 : 1;
        for (int s = 1; s <= sessoes; ++s) sessao({l.numlic, s, data(l.dataReal + s - 1)});
        licitcomiss({l.numlic, pregao ? 2 : 1});
        // Items: the trade's products.
        std::vector<const Produto*> itens;
        for (const auto& p : kProdutos)
            if (p.ramo == ramo) itens.push_back(&p);
        int item = 0;
        for (const Produto* p : itens) {
            ++item;
            // Items cycle over the bidding's allocations. With none, ficha is 0 and both ficha and
            // element are written as null.
            const int ficha = l.fichas.empty() ? 0 : l.fichas[static_cast<std::size_t>(item - 1) % l.fichas.size()];
            // With two winners, items alternate between lots 1 and 2 (item 1 lot 1, item 2 lot 2,
            // item 3 lot 1). Otherwise every item is in lot 1.
            const int lote = l.vencedores.size() > 1 ? 1 + (item - 1) % 2 : 1;
            cadprolic({l.numlic, item, std::to_string(lote), p->codigo, ficha ? db::Value(ficha) : db::Value(),
                       ficha ? db::Value(m.ficha(ficha).elemento) : db::Value(), "00"});
            // The quantity is 10 to 409. For bidding 1, item 1: 37 + 11 = 48, giving 58.
            const std::int64_t quant = 10 + (l.numlic * 37 + item * 11) % 400;
            // With no winners, as in the deserted bidding, this is 0. No participant code equals
            // 0, so every quote is a loser.
            const int vencedorDoLote = l.vencedores.empty() ? 0 : l.vencedores[static_cast<std::size_t>(lote - 1) % l.vencedores.size()];
            int ordem = 1;
            for (int part : l.participantes) {
                const bool vence = part == vencedorDoLote;
                // The winner quotes the catalogue price and the others quote 103–117 % of it. For
                // a price of 799 with (part*7+item) % 15 = 4, the unit is 799 × 100 × 107 / 100 =
                // 85493, which is 8.5493.
                const std::int64_t unit = p->preco * 100 * (vence ? 100 : 103 + (part * 7 + item) % 15) / 100; // 4 decimals
                // Quantity has three decimals. Unit × quantity / 100 brings four decimals down to
                // cents: 85493 × 58 / 100 = 49585. The winner ranks 1 and the others 2, 3, … in
                // participant order. In a two-lot bidding, the other lot's winner ranks as a loser
                // here.
                cadpro({l.numlic, part, item, p->codigo, db::Decimal(quant * 1000, 3), db::Decimal(unit, 4),
                        reais(unit * quant / 100), vence ? 1 : ++ordem, vence ? "V" : "P"});
                if (pregao)
                    for (int s = 1; s <= 2; ++s)
                        proposta({l.numlic, s, part, item, vence && s == 2 ? "V" : "A", db::Decimal(unit * (s == 1 ? 105 : 100) / 100, 4)});
            }
        }
        // At most one participant is disqualified per bidding: the first non-winner, and only when
        // there are more than three participants.
        bool inabilitou = false;
        for (int part : l.participantes) {
            const bool vence = std::find(l.vencedores.begin(), l.vencedores.end(), part) != l.vencedores.end();
            const bool inabilitado = !vence && !inabilitou && l.participantes.size() > 3;
            inabilitou = inabilitou || inabilitado;
            prolic({l.numlic, part, inabilitado ? "I" : "A"});
            for (int s = 1; s <= sessoes; ++s) prolics({l.numlic, s, part, inabilitado ? "I" : "A", inabilitado ? "N" : "S"});
        }
        // The official gazette and the notice board are dated the day after opening. A newspaper
        // notice follows on the second day only for values above the threshold at the third
        // notice.
        publiclic({l.numlic, 1, "DIÁRIO OFICIAL DOS MUNICÍPIOS", data(l.data + 1), "Diário Oficial dos Municípios do Paraná",
                   m.orgaoOficial});
        publiclic({l.numlic, 2, "QUADRO DE AVISOS DA PREFEITURA", data(l.data + 1), "Mural da Prefeitura", db::Value()});
        if (l.valor > 5000000)
            publiclic({l.numlic, 3, "JORNAL DE GRANDE CIRCULAÇÃO", data(l.data + 2), "Folha do Sudoeste", m.jornal});
        // Server 38 signs the legal opinion two days before realisation. Works also get an
        // external opinion one day before.
        const Pessoa& procurador = servidor(38);
        parecer({l.numlic, 1, 1, "F", data(l.dataReal - 2), procurador.nome, procurador.doc, "C"});
        if (l.obra) parecer({l.numlic, 1, 2, "F", data(l.dataReal - 1), "Escritório Jurídico Conceição & Sant'Ana", "OAB/PR 12.345", "O"});
    }

    auto& contratos = c.tabela("CONTRATOS", "CODIGO, CONTRATONUM, ANO, EMPRESA, CODIF, NUMLIC, DTASSI, OBJETO, VIGENI, VIGENF, "
                                            "REGEXE, SUBCON, TIPOCO, TIPOFORPAG, MULTA_RESCISORIA, MULTA_INADIMPLENCIA, GARANT, "
                                            "VALCON, ATAREGPRECO, TCE_CODORGAOOFICIAL, DTPUBL");
    auto& aditamento = c.tabela("CONTRATOSADITAMENTO", "CONTRATO, TERMO, DTLAN, TIPOHIST, VALOR, DATAENCERRAMENTO, DESCRICAO, "
                                                       "TCE_CODORGAOOFICIAL, DTPUBLICACAO");
    auto& dotacao = c.tabela("CONTRATOS_DOTACAO", "CONTRATO, FICHA, CATEC, CODLO, CFPRO, VALOR");
    auto& cpfs = c.tabela("CPFCONTRATOS", "CONTRATO, CPF, NOME");
    // Amendment terms are numbered across all contracts of the year.
    int termo = 0;
    for (std::size_t k = 0; k < m.contratos.size(); ++k) {
        const Contrato& ct = m.contratos[k];
        bool ata = false, obra = false;
        // Finds the contract's bidding to take its price-registration and works flags.
        for (const auto& l : m.licitacoes)
            if (l.numlic == ct.numlic) {
                ata = l.registroPreco;
                obra = l.obra;
            }
        contratos({ct.codigo, ct.numero, ano, ct.empresa, ct.credor, ct.numlic, data(ct.assinatura), ct.objeto, data(ct.inicio),
                   data(ct.fim), obra ? "02" : "01", "N", obra ? "3" : "1", "1", "10% do valor remanescente do contrato",
                   "0,5% por dia de atraso, limitada a 10%", obra ? "1" : "0", reais(ct.valor), ata ? "S" : "N", "1",
                   data(ct.assinatura + 2)});
        // Each allocation gets an equal share and the last takes what remains, so the rows add up
        // to the contract value. For 100001 over three: 33333, 33333 and 33335. A contract without
        // allocations gets no budget rows.
        std::int64_t resto = ct.valor;
        for (std::size_t f = 0; f < ct.fichas.size(); ++f) {
            const Ficha& fi = m.ficha(ct.fichas[f]);
            const Acao& a = m.acoes[static_cast<std::size_t>(fi.acao)];
            const Unidade& un = m.unidades[static_cast<std::size_t>(fi.unidade)];
            const std::int64_t v = f + 1 == ct.fichas.size() ? resto : ct.valor / static_cast<std::int64_t>(ct.fichas.size());
            resto -= v;
            // The budget location joins the unit's poder, órgão and unidade. The functional code
            // is function.subfunction.programa.projativ of the allocation's action.
            dotacao({ct.codigo, fi.ficha, fi.catec(), un.poder + un.orgao + un.unidade,
                     a.funcao + "." + a.subfuncao + "." + a.programa + "." + a.projativ, reais(v)});
        }
        const Pessoa& prefeito = servidor(0);
        cpfs({ct.codigo, prefeito.doc, prefeito.nome});
        // The representative cycles over all freelancers except the last, so at least two are
        // needed. They are skipped when they share the mayor's document, which would repeat a CPF
        // on the contract.
        const Pessoa& rep = m.pessoas[static_cast<std::size_t>(m.autonomos[k % (m.autonomos.size() - 1)])];
        if (rep.doc != prefeito.doc) cpfs({ct.codigo, rep.doc, rep.nome});
        // Every third contract (k = 0, 3, 6, …) signed more than 90 days before December 31 gets
        // an amendment dated 90–150 days after signature. The type cycles with k / 3: k = 0 is an
        // increase, k = 3 an extension, k = 6 a decrease, and k = 9 an increase again.
        if (k % 3 == 0 && ct.assinatura + 90 < dia(ano, 12, 31)) {
            const Dia d = diaUtil(ct.assinatura + 90 + r.entre(0, 60));
            static const char* tipos[] = {"1 - ACRÉSCIMO DE VALOR (25%)", "5 - PRORROGAÇÃO DE PRAZO", "6 - DIMINUIÇÃO DE VALOR"};
            const int t = static_cast<int>((k / 3) % 3);
            ++termo;
            // An increase adds a quarter of the value and a decrease takes off a tenth. An
            // extension keeps the value and moves the end 180 days.
            aditamento({ct.codigo, std::to_string(termo) + "/" + std::to_string(ano), data(d), tipos[t],
                        reais(t == 0 ? ct.valor / 4 : t == 2 ? -ct.valor / 10 : 0), data(t == 1 ? ct.fim + 180 : ct.fim),
                        t == 1 ? "Prorrogação da vigência por mais 180 dias, mantidas as condições." : "Alteração do valor contratual conforme art. 125 da Lei 14.133/2021.",
                        "1", data(d + 2)});
        }
    }

    // Public works.
    auto& cadobra = c.tabela("CADOBRA", "SEQUENCIAL, NUMERO, EMPRESA, DATA, DATAINI, ANO, SEQ_ORDCRO, DESCRICAO, QUANT, UNIDADE, "
                                        "VALOR, PRAZO, CATEGORIA, TIPO, REG_EXEC, COD_TCE, CODBEM, INTERVENCAO_ANT, CODLEI_DIVERSAS");
    auto& obraFiscal = c.tabela("CADOBRAFISCAL", "NUMOBRA, NUMFISCAL, ART");
    auto& medicao = c.tabela("CADOBRAMEDICAO", "MEDICAO, NUMOBRA, DTMED, SEQMEDOBRA, TIPOMED, NUMFISCAL1, OBS, PERCMED, "
                                               "TIPOPARALISACAO");
    auto& obraAcoes = c.tabela("CADOBRA_ACOES", "CODOBRA, CODACAO, CODLEI");
    auto& contratosObra = c.tabela("CONTRATOS_OBRA", "CODOBRA, CONTRATO");
    int nMedicao = 0;
    for (const auto& o : m.obras) {
        // Paving and resurfacing, found by substring in the description, take the infrastructure
        // unit, term, category and type. Everything else is a building.
        const bool pav = o.descricao.find("Paviment") != std::string::npos || o.descricao.find("Recape") != std::string::npos;
        // Works with no contract are written as direct execution.
        cadobra({o.sequencial, o.numero, o.empresa, data(o.data), data(o.inicio), o.ano, db::Value(), o.descricao,
                 reais(r.entre64(50000, 900000)), pav ? "02 - Metro quadrado" : "01 - Metro quadrado construído", reais(o.valor),
                 pav ? 180 : 240, pav ? "2 - Infraestrutura" : "1 - Edificação", pav ? "05|1|01" : "01|2|03",
                 o.contrato.empty() ? "01 - Execução direta" : "02 - Empreitada preço unitário", "4125209",
                 db::Value(), db::Value(), o.sequencial == 1 ? db::Value(3) : db::Value()});
        // The inspector number 1 + sequencial % 4 is the same one the measurements name below.
        obraFiscal({o.sequencial, 1 + o.sequencial % 4, "PR" + std::to_string(2024000 + o.sequencial * 17)});
        obraAcoes({o.sequencial, o.acao, 1});
        if (!o.contrato.empty()) contratosObra({o.sequencial, o.contrato});
        int seq = 0;
        // Measurements are taken every 30 days from a month after the start, while before December
        // 31. nMedicao numbers them across all works.
        for (Dia d = o.inicio + 30; d < dia(ano, 12, 31); d += 30) {
            ++seq;
            // The third measurement of works whose sequencial is a multiple of 3 records a
            // stoppage instead of progress.
            const bool parada = seq == 3 && o.sequencial % 3 == 0;
            // Grows by 1500 per measurement and is capped at 10000. Measurement 7 gives 10500,
            // which is capped to 10000.
            medicao({++nMedicao, o.sequencial, data(d), seq, parada ? "P" : "M", 1 + o.sequencial % 4,
                     parada ? "Obra paralisada por chuvas intensas no período." : "Medição dos serviços executados no período.",
                     reais(std::min<std::int64_t>(10000, seq * 1500)), parada ? db::Value("01") : db::Value()});
        }
    }
    // A work begun before 2013, reported once with its former code in the opening package.
    cadobra({static_cast<int>(m.obras.size()) + 1, "7/2012", 1, data(dia(2012, 5, 14)), data(dia(2012, 6, 1)), 2012, db::Value(),
             "Construção do Ginásio de Esportes da Vila Nova", reais(120000), "01 - Metro quadrado construído", reais(98000000),
             540, "1 - Edificação", "01|2|07", "02 - Empreitada preço global", "4125209", db::Value(), "345", db::Value()});

    // Assets.
    auto& patd = c.tabela("PT_CADPATD", "CODIGO_DES, DESCRICAO_DES, EMPRESA_DES");
    auto& pats = c.tabela("PT_CADPATS", "CODIGO_SET, DESCRICAO_SET, CODIGO_DES_SET, RESPONSA_SET, CPF_SET");
    // Holder 1 is the prefeitura and holder 2 the council. Sector 5 and the assets with i % 9 == 8
    // belong to holder 2.
    patd({1, "Patrimônio da Prefeitura", 1});
    patd({2, "Patrimônio da Câmara", 2});
    const char* setores[] = {"Garagem Municipal", "Secretaria de Administração", "Escolas Municipais", "Unidade Básica de Saúde",
                             "Secretaria da Câmara"};
    // Sectors 1–5 have servers 44–48 as their responsible persons.
    for (int s = 0; s < 5; ++s) pats({s + 1, setores[s], s == 4 ? 2 : 1, servidor(44 + s).nome, servidor(44 + s).doc});
    auto& tip = c.tabela("PT_CADTIP", "CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP");
    const char* tipos[] = {"Veículos", "Mobiliário em geral", "Equipamentos de processamento de dados", "Máquinas e equipamentos",
                           "Edificações", "Bens a classificar"};
    // The last type, the assets to classify, has no court code.
    for (int t = 0; t < 6; ++t) tip({t + 1, tipos[t], t == 5 ? db::Value() : db::Value(10 + t)});
    auto& bai = c.tabela("PT_CADBAI", "CODIGO_BAI, DESCRICAO_BAI");
    bai({1, "Bem inservível ao serviço público"});
    bai({2, "Furto ou roubo, com boletim de ocorrência"});
    bai({3, "Alienação em leilão público"});
    auto& pat = c.tabela("PT_CADPAT", "CODIGO_PAT, SEQ_TCE, DISCR_PAT, DATAE_PAT, CODIGO_GRU_PAT, CHAPA_PAT, CODIGO_CPL_PAT, "
                                      "ORIG_PAT, EMPRESA_PAT, CODIGO_TIP_PAT, CODIGO_SET_PAT");
    auto& mov = c.tabela("PT_MOVBEM", "CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, CODIGO_BAI_MOV, VALOR_MOV");
    const char* veiculos[][5] = {
        {"BCX1D23", "Fiat Strada Freedom 1.3 Flex", "001572-0", "F", "N"}, {"AZT4E56", "Volkswagen Gol 1.0", "005340-1", "F", "N"},
        {"BDA7F89", "Mercedes-Benz Sprinter 416 – ambulância", "022170-3", "D", "N"},
        {"AYH2G34", "Volare W9 – ônibus escolar", "509070-7", "D", "N"},
        {"BBE5H67", "Volkswagen 24.280 – caminhão caçamba", "509103-7", "D", "N"},
        {"RET0001", "Retroescavadeira JCB 3CX", "809001-2", "D", "S"},
        {"BEF8J90", "Toyota Hilux 2.8 Diesel 4x4", "002180-0", "D", "N"},
        {"AXL3K12", "Renault Master – van de passageiros", "025102-6", "D", "N"},
    };
    int codPat = 0, codMov = 0;
    // The first 8 assets are the vehicles of the table above. Both counts (full and short) are at
    // least 12, so all eight are always written.
    const int nBens = m.completo ? 30 + 10 * m.escala : 12;
    const char* moveis[] = {"Mesa de escritório em MDF", "Cadeira giratória com braços", "Armário de aço com duas portas",
                            "Microcomputador desktop", "Impressora multifuncional", "Roçadeira costal",
                            "Geladeira frost free 400 litros", "Aparelho de ar-condicionado split 12.000 BTU"};
    auto& veic = c.tabela("VEICULO", "PLACA, CODIGO_BEM_PAR, ANO, RENAVAM, MODELO, FIPE_CODMODELO, COMBUSTIVEL, HORIMETRO, "
                                     "KMINICIAL, BAIXADO");
    // Cleared and refilled with the vehicles' asset codes, so a second call does not pile up
    // entries.
    m.bensVeiculos.clear();
    for (int i = 0; i < nBens; ++i) {
        ++codPat;
        const bool veiculo = i < 8;
        // Non-vehicles take type 6 when i % 13 == 12 (for example i = 12 or 25), else 2 + i % 3.
        const int tipo = veiculo ? 1 : i % 13 == 12 ? 6 : 2 + i % 3;
        // When i % 5 == 0, the acquisition falls in the current year. Otherwise it is day 10 of a
        // fixed earlier month: i = 3 gives April 10, 2013.
        const Dia aquis = i % 5 == 0 ? dia(ano, 1, 15) + r.entre(0, 300) : dia(2010 + i % 14, 1 + i % 12, 10);
        const std::string conta = veiculo ? "1231103010000000000" : tipo == 3 ? "1231101010000000000" : "1231102010000000000";
        const std::string descr = veiculo ? veiculos[i][1] : std::string(moveis[i % 8]) + " – patrimônio " + zeros(codPat, 5);
        // Vehicles go to sector 1, council assets to sector 5, and the rest to sectors 2–4 by i %
        // 3.
        pat({codPat, std::to_string(codPat), descr, data(aquis), tipo, zeros(codPat, 6), conta, "C", i % 9 == 8 ? 2 : 1, tipo,
             veiculo ? 1 : i % 9 == 8 ? 5 : 2 + i % 3});
        // Only assets acquired in the current year get an incorporation move.
        if (anoDe(aquis) == ano) mov({++codMov, codPat, data(aquis), "I", db::Value(), reais(r.entre64(80000, 9000000))});
        // Assets 11 and 17 are disposed of on September 15, for reasons 1 and 3. Asset 17 exists
        // only when there are more than 17 assets.
        if (i == 11 || i == 17) mov({++codMov, codPat, data(dia(ano, 9, 15)), "B", i == 11 ? 1 : 3, reais(r.entre64(10000, 90000))});
        if (veiculo) {
            // The model year is 2012 + i. The remainder added to 10000000000 is below 89999999999,
            // so the number always has 11 digits. The initial km is 10000 × (i + 1).
            veic({veiculos[i][0], codPat, 2012 + i, std::to_string(10000000000LL + 7919LL * (i + 3) * 104729LL % 89999999999LL),
                  veiculos[i][1], veiculos[i][2], veiculos[i][3], veiculos[i][4], 10000 * (i + 1), "N"});
            m.bensVeiculos.push_back(codPat);
        }
    }

    // Fuel: monthly purchases into stock and issues to the vehicles.
    auto& requi = c.tabela("REQUI", "REQUI, EMPRESA, DTPAG, SAID, COMP");
    auto& icadreq = c.tabela("ICADREQ", "REQUI, ITEM, CADPRO, QUAN2, PLACA, KM");
    int nReq = 0;
    // Each odometer starts 25000 above its vehicle's initial km. It then grows 300–1500 per issue,
    // so readings only rise.
    std::vector<int> km(8);
    for (int v = 0; v < 8; ++v) km[static_cast<std::size_t>(v)] = 10000 * (v + 1) + 25000;
    // Issues per vehicle per month: 2 per escala step in full mode, else one.
    const int porMes = m.completo ? 2 * m.escala : 1;
    for (int mes = 1; mes <= 12; ++mes) {
        // On each month's second day an entry requisition stocks the three fuels. Diesel gets 6000
        // units and the others 2500, all scaled by porMes.
        requi({++nReq, 1, data(dia(ano, mes, 2)), "E", "N"});
        for (int p = 0; p < 3; ++p)
            icadreq({nReq, p + 1, kProdutos[5 + p].codigo, db::Decimal((p == 1 ? 6000 : 2500) * 1000LL * porMes, 3), db::Value(),
                     db::Value()});
        for (int k = 0; k < porMes; ++k)
            for (int v = 0; v < 8; ++v) {
                // Issues spread over the month by k × 27 / porMes plus v % 3 days from the 3rd,
                // then move to a business day. The date is capped at the month's last day. With
                // porMes 4 and k = 3 the offset is 20 days.
                const Dia d = diaUtil(dia(ano, mes, 3) + (k * 27) / porMes + v % 3);
                requi({++nReq, 1, data(std::min(d, ultimoDia(ano, mes))), "S", "N"});
                const char* comb = veiculos[v][3];
                // Diesel vehicles draw product 6. Flex vehicles alternate, with odd v drawing
                // gasoline (5) and even v ethanol (7), so vehicle 0 takes ethanol and vehicle 1
                // gasoline.
                const int prod = std::string(comb) == "D" ? 6 : (v % 2 ? 5 : 7);
                km[static_cast<std::size_t>(v)] += r.entre(300, 1500);
                icadreq({nReq, 1, kProdutos[prod].codigo, db::Decimal(r.entre64(30, 180) * 1000, 3), veiculos[v][0],
                         km[static_cast<std::size_t>(v)]});
            }
    }
    requi({++nReq, 1, data(dia(ano, 6, 20)), "S", "T"}); // transfer between stocks: not consumption
    // The transfer moves 500.000 of diesel, product 6, with no vehicle or km.
    icadreq({nReq, 1, kProdutos[6].codigo, db::Decimal(500000, 3), db::Value(), db::Value()});
}

} // namespace voral::testdb::demo
