// Budget execution of the demo municipality, planned in memory before anything is written:
// commitments with their liquidations, payments, retained discounts, annulments and reversals,
// the transfers to the council and the payment of retained social security, the revenue each
// source needs, the opening balances, the allocations and the decrees that supplement them,
// and the previous year's unpaid commitments that this year carries.
#include "testdb/DemoGerador.h"

#include <algorithm>
#include <array>

namespace voral::testdb::demo {
namespace {

// ---- planning ----

std::int64_t pct(std::int64_t v, int p) { return v * p / 100; }

// The source of the SUS transfers for the COVID-19 emergency (its commitments go to EmpenhoCOVID).
constexpr const char* kFonteCovid = "511";

const char* desdobroDe(const std::string& elemento, Aleatorio& r) {
    static const char* d30[] = {"01", "07", "09", "16", "24", "39"};
    static const char* d39[] = {"05", "17", "50", "63"};
    static const char* d36[] = {"06", "35"};
    if (elemento == "30") return r.um(d30);
    if (elemento == "39") return r.um(d39);
    if (elemento == "36") return r.um(d36);
    return "00";
}

std::string produDe(const Ficha& f, const Modelo& m, const Empenho& e) {
    const std::string unidade = f.unidade >= 0 ? m.unidades[static_cast<std::size_t>(f.unidade)].nome : "Prefeitura";
    const std::string& el = f.elemento;
    if (e.tipo == TipoEmpenho::Folha) return "Folha de pagamento dos servidores – " + unidade + ", competência " + mes2(mesDe(e.data)) + "/" + std::to_string(anoDe(e.data));
    if (e.tipo == TipoEmpenho::Diaria) return "Diárias para viagem a serviço a Curitiba – " + unidade;
    if (e.tipo == TipoEmpenho::Divida) return el == "71" ? "Amortização do contrato de financiamento com a Fomento Paraná" : "Juros do contrato de financiamento com a Fomento Paraná";
    if (el == "30") return "Aquisição de material de consumo para o " + unidade + " de São Jorge D'Oeste";
    if (el == "32") return "Aquisição de cestas básicas para distribuição às famílias atendidas";
    if (el == "36") return "Serviços prestados por pessoa física ao " + unidade;
    if (el == "40") return "Locação de sistema de gestão pública e suporte técnico";
    if (el == "43") return "Subvenção social à APAE de São Jorge D'Oeste, conforme termo de colaboração";
    if (el == "51") return "Execução de obra: pavimentação e construção – " + unidade;
    if (el == "52") return "Aquisição de equipamentos e material permanente para o " + unidade;
    return "Contratação de serviços de terceiros para o " + unidade;
}

std::vector<int> candidatos(const Modelo& m, const std::string& elemento) {
    std::vector<int> out;
    auto porRamo = [&](std::initializer_list<int> ramos) {
        for (int idx : m.empresas)
            for (int rr : ramos)
                if (m.pessoas[static_cast<std::size_t>(idx)].ramo == rr) out.push_back(idx + 1);
    };
    if (elemento == "30") porRamo({0, 1, 2, 3, 5, 9});
    else if (elemento == "32") porRamo({0});
    else if (elemento == "36") {
        for (std::size_t i = 0; i + 1 < m.autonomos.size(); ++i) out.push_back(m.autonomos[i] + 1);
    } else if (elemento == "51") porRamo({4});
    else if (elemento == "52") porRamo({6, 9});
    else if (elemento == "40") porRamo({6});
    else if (elemento == "43") out.push_back(m.apae);
    else porRamo({4, 6, 7, 8, 9, 10, 11});
    return out;
}

// The trade (index of the creditors' trades) that sells what an element and breakdown buy; -1
// when no bidding buys it.
int ramoDoGasto(const std::string& elemento, const std::string& desdobro) {
    if (elemento == "51") return 4;
    if (elemento == "52") return 6;
    static const std::pair<const char*, int> d30[] = {{"07", 0}, {"16", 1}, {"01", 2}, {"09", 3}, {"24", 5}};
    static const std::pair<const char*, int> d39[] = {{"63", 7}, {"17", 9}, {"50", 11}};
    if (elemento == "30")
        for (const auto& [d, ramo] : d30)
            if (desdobro == d) return ramo;
    if (elemento == "39")
        for (const auto& [d, ramo] : d39)
            if (desdobro == d) return ramo;
    return -1;
}

// The latest bidding homologated before `d` that bought what the commitment buys.
const Licitacao* licitacaoDoGasto(const Modelo& m, const std::string& elemento, const std::string& desdobro, Dia d) {
    const int ramo = ramoDoGasto(elemento, desdobro);
    const Licitacao* achada = nullptr;
    if (ramo < 0) return achada;
    for (const auto& l : m.licitacoes)
        if (l.comp == "3" && !l.vencedores.empty() && l.dataHom < d && m.pessoa(l.participantes.front()).ramo == ramo &&
            (!achada || l.dataHom > achada->dataHom))
            achada = &l;
    return achada;
}

// The commitment buys under the bidding: from its winner (the first lot's), under its contract
// once signed.
void comprarPela(const Modelo& m, Empenho& e, const Licitacao& l) {
    e.credor = l.vencedores.front();
    e.numlic = l.numlic;
    e.licit = l.licit;
    for (const auto& c : m.contratos)
        if (c.numlic == l.numlic && c.credor == e.credor && c.assinatura <= e.data) e.contrato = c.codigo;
}

std::int64_t valorDe(const std::string& elemento, Aleatorio& r) {
    if (elemento == "14") return r.entre64(15000, 180000);
    if (elemento == "30") return r.chance(700) ? r.entre64(30000, 800000) : r.entre64(800000, 4000000);
    if (elemento == "32") return r.entre64(50000, 800000);
    if (elemento == "36") return r.entre64(80000, 900000);
    if (elemento == "40") return r.entre64(200000, 1500000);
    if (elemento == "43") return r.entre64(1000000, 3000000);
    if (elemento == "51") return r.entre64(4000000, 60000000);
    if (elemento == "52") return r.entre64(250000, 12000000);
    return r.chance(700) ? r.entre64(100000, 1500000) : r.entre64(1500000, 6000000);
}

int fichaInss(const Modelo& m, int empresa) {
    for (const auto& r : m.receitas)
        if (r.extra && r.empresa == empresa) return r.ficha;
    return 0;
}

std::vector<Desconto> descontosDe(const Modelo& m, const Empenho& e, const Ficha& f, std::int64_t bruto) {
    std::vector<Desconto> d;
    const int inss = fichaInss(m, e.empresa);
    if (f.elemento == "11") {
        d.push_back({inss, pct(bruto, 11)});
        if (e.empresa == 1) d.push_back({m.recIRRF, bruto * 75 / 1000});
    } else if (f.elemento == "36") {
        d.push_back({inss, pct(bruto, 11)});
        if (e.empresa == 1) d.push_back({m.recIRRF, bruto * 15 / 1000});
    } else if (f.elemento == "39" && e.empresa == 1 && e.tipo == TipoEmpenho::Comum) {
        d.push_back({m.recISS, pct(bruto, 3)});
    }
    d.erase(std::remove_if(d.begin(), d.end(), [](const Desconto& x) { return x.valor <= 0 || x.fichaRec == 0; }), d.end());
    return d;
}

void planejarPagamentos(Modelo& m, Empenho& e, Liquidacao& l, Aleatorio& r, Dia fim, bool caixa) {
    const Ficha& f = m.ficha(e.ficha);
    const std::int64_t liquido = l.valor - l.estorno;
    if (liquido <= 0) return;
    Dia base = std::max(l.data, l.dataEstorno);
    if (e.tipo == TipoEmpenho::Folha || e.tipo == TipoEmpenho::Repasse || e.tipo == TipoEmpenho::Recolhimento ||
        e.tipo == TipoEmpenho::Divida)
        base = l.data;
    const bool dividido = e.tipo == TipoEmpenho::Comum && r.chance(100) && liquido > 20000;
    const int partes = dividido ? 2 : 1;
    std::int64_t resto = liquido;
    Dia d = base;
    for (int k = 0; k < partes; ++k) {
        d = diaUtil(d + (e.tipo == TipoEmpenho::Comum || e.tipo == TipoEmpenho::Resto ? r.entre(2, 20) : 0));
        if (d > fim) return;
        Pagamento p;
        p.data = d;
        p.bruto = k + 1 == partes ? resto : pct(liquido, 50);
        resto -= p.bruto;
        p.caixa = caixa;
        p.descontos = descontosDe(m, e, f, p.bruto);
        if (e.tipo == TipoEmpenho::Comum && r.chance(25)) {
            p.estornado = true;
            p.dataEstorno = diaUtil(d + r.entre(1, 6));
            if (p.dataEstorno > fim) p.estornado = false;
        }
        l.pagamentos.push_back(p);
        if (p.estornado && r.chance(500)) {
            Pagamento q = p;
            q.estornado = false;
            q.data = diaUtil(p.dataEstorno + r.entre(1, 6));
            if (q.data <= fim) l.pagamentos.push_back(q);
        }
    }
}

void planejarLiquidacoes(Empenho& e, Aleatorio& r, Dia fim) {
    std::int64_t restante = e.valor;
    int k = 1;
    if (e.tpem == "GL") k = r.entre(2, 4);
    if (e.tpem == "ES") k = r.entre(2, 3);
    Dia d = e.data;
    const bool fixo = e.tipo != TipoEmpenho::Comum && e.tipo != TipoEmpenho::Resto;
    for (int i = 0; i < k && restante > 0; ++i) {
        d = diaUtil(d + (fixo ? 3 : i == 0 ? r.entre(1, 25) : r.entre(15, 45)));
        if (d > fim) break;
        std::int64_t v = i + 1 == k ? restante : pct(restante, r.entre(30, 60));
        if (!fixo && e.tpem == "ES" && i + 1 == k) v = pct(restante, r.entre(60, 100));
        if (!fixo && e.tpem == "OR" && r.chance(60)) v = pct(restante, r.entre(60, 95));
        if (v <= 0) break;
        Liquidacao l;
        l.data = d;
        l.valor = v;
        restante -= v;
        if (!fixo && r.chance(30) && d + 5 <= fim) {
            l.estorno = pct(v, r.entre(10, 50));
            l.dataEstorno = diaUtil(d + r.entre(1, 4));
            if (l.dataEstorno > fim || l.estorno <= 0) l.estorno = 0;
        }
        e.liquidacoes.push_back(l);
    }
}

} // namespace

// Monthly pay of the k-th servant of payroll group g of an allocation.
std::int64_t salario(int ficha, int g, int k) { return 250000 + ((ficha * 37 + g * 17 + k * 53) % 60) * 11000; }

namespace {

// Liquidation and instalment numbers in date order within each commitment.
void numerar(Empenho& e) {
    struct Item {
        Dia data;
        int ordem;
        int* alvo;
    };
    std::vector<Item> liqs, parcelas;
    for (auto& l : e.liquidacoes) {
        liqs.push_back({l.data, 0, &l.numsub});
        if (l.estorno > 0) liqs.push_back({l.dataEstorno, 1, &l.numsubEstorno});
        for (auto& p : l.pagamentos) {
            parcelas.push_back({p.data, 0, &p.parcela});
            if (p.estornado) parcelas.push_back({p.dataEstorno, 1, &p.parcelaEstorno});
        }
    }
    auto ordena = [](std::vector<Item>& v) {
        std::stable_sort(v.begin(), v.end(), [](const Item& a, const Item& b) {
            return a.data != b.data ? a.data < b.data : a.ordem < b.ordem;
        });
        int n = 0;
        for (auto& it : v) *it.alvo = ++n;
    };
    ordena(liqs);
    ordena(parcelas);
}

} // namespace

void montarExecucao(Modelo& m) {
    Aleatorio r(m.ano, m.completo ? "execucao" : "execucao-resumida");
    const int ano = m.ano;
    const Dia fim = dia(ano, 12, 31);
    auto& E = m.empenhos;
    auto novo = [&](int ficha, Dia d, std::int64_t valor, int credor, TipoEmpenho t) -> Empenho& {
        Empenho e;
        e.ficha = ficha;
        e.empresa = m.ficha(ficha).empresa;
        e.data = d;
        e.valor = valor;
        e.credor = credor;
        e.tipo = t;
        E.push_back(e);
        return E.back();
    };
    const auto servidor = [&](int i) { return m.servidores[static_cast<std::size_t>(i) % m.servidores.size()] + 1; };

    // Payroll: per payroll allocation and month one commitment for each group of ten servants
    // (a larger municipality has more groups), with its beneficiaries.
    const int grupos = m.completo ? m.escala : 1;
    for (const auto& f : m.fichas)
        if (!f.extra && f.elemento == "11")
            for (int mes = 1; mes <= 12; ++mes)
                for (int g = 0; g < grupos; ++g) {
                    std::int64_t total = 0;
                    for (int k = 0; k < 10; ++k) total += salario(f.ficha, g, k);
                    Empenho& e = novo(f.ficha, diaUtil(dia(ano, mes, 18)), total, servidor(f.ficha + g), TipoEmpenho::Folha);
                    e.folha = mes * 10000000 + f.ficha * 10000 + g;
                    e.tpem = "OR";
                }
    // Funded debt: monthly principal and interest.
    for (const auto& f : m.fichas)
        if (!f.extra && (f.elemento == "71" || f.elemento == "21"))
            for (int mes = 1; mes <= 12; ++mes)
                novo(f.ficha, diaUtil(dia(ano, mes, 8)), f.elemento == "71" ? 1850000 : 420000 - mes * 9000, m.fomento,
                     TipoEmpenho::Divida);

    // Ordinary commitments.
    std::vector<int> comuns[3];
    for (const auto& f : m.fichas)
        if (!f.extra && f.ficha != m.fichaDefeito && f.elemento != "11" && f.elemento != "71" && f.elemento != "21")
            comuns[f.empresa].push_back(f.ficha);
    std::vector<std::vector<int>> credores(m.fichas.size() + 1);
    const int quantos[3] = {0, (m.completo ? 150 : 40) * m.escala, (m.completo ? 12 : 4) * m.escala};
    for (int empresa = 1; empresa <= 2; ++empresa)
        for (int i = 0; i < quantos[empresa]; ++i) {
            const int ficha = r.um(comuns[empresa]);
            Ficha& f = m.ficha(ficha);
            const Dia d = diaUtil(dia(ano, 1, 2) + r.entre(0, 340));
            TipoEmpenho t = f.elemento == "14" ? TipoEmpenho::Diaria : TipoEmpenho::Comum;
            int credor;
            if (t == TipoEmpenho::Diaria) credor = servidor(r.entre(0, 59));
            else {
                auto& cand = credores[static_cast<std::size_t>(ficha)];
                if (cand.empty()) cand = candidatos(m, f.elemento);
                credor = r.um(cand);
            }
            Empenho& e = novo(ficha, d, valorDe(f.elemento, r), credor, t);
            e.tpem = t == TipoEmpenho::Diaria ? "OR" : r.chance(700) ? "OR" : r.chance(600) ? "GL" : "ES";
            e.desdobro = desdobroDe(f.elemento, r);
            // What a bidding of the prefeitura homologated before the commitment bought is bought
            // from its winner (the first lot's), under the bidding and, once signed, its contract.
            if (e.empresa == 1 && t == TipoEmpenho::Comum)
                if (const Licitacao* l = licitacaoDoGasto(m, f.elemento, e.desdobro, d)) comprarPela(m, e, *l);
            if (f.elemento == "51")
                for (const auto& o : m.obras)
                    if (o.ficha == ficha && o.data <= d) e.codobra = o.sequencial;
            if (f.vincodigo == "500") e.convenio = 1;
            if (f.elemento == "43") e.convenio = 2;
        }
    // Fuel for the rural roads' machines and food for the pre-school lunches are bought every
    // month by estimate, once the price-registration bidding of each is homologated.
    if (m.completo) {
        struct Mensal {
            const char *chave, *desdobro;
            std::int64_t base;
        };
        const Mensal mensais[] = {{"9|2016|3.3.90.30|000", "01", 1450000}, {"4|2006|3.3.90.30|101", "07", 980000}};
        for (const auto& x : mensais) {
            const auto it = m.fichaPorChave.find(x.chave);
            if (it == m.fichaPorChave.end()) continue;
            for (int mes = 1; mes <= 12; ++mes) {
                const Dia d = diaUtil(dia(ano, mes, 3));
                const Licitacao* l = licitacaoDoGasto(m, "30", x.desdobro, d);
                if (!l) continue;
                Empenho& e = novo(it->second, d, x.base + mes * 12300, 0, TipoEmpenho::Comum);
                e.tpem = "ES";
                e.desdobro = x.desdobro;
                comprarPela(m, e, *l);
            }
        }
    }

    // The deliberate faults fall from April on, so that the first quarter's remittance is clean
    // and checking April finds them all.
    if (m.completo) {
        // The commitment of the budget unit that has no expense authoriser.
        Empenho& d = novo(m.fichaDefeito, diaUtil(dia(ano, 4, 14)), 1250000, candidatos(m, "39").front(), TipoEmpenho::Comum);
        d.desdobro = "05";
        // Commitments to the creditor whose CPF has wrong check digits.
        int fichaPF = 0;
        for (int f : comuns[1])
            if (m.ficha(f).elemento == "36") fichaPF = f;
        novo(fichaPF, diaUtil(dia(ano, 4, 22)), 380000, m.credorInvalido, TipoEmpenho::Comum).desdobro = "35";
        novo(fichaPF, diaUtil(dia(ano, 5, 19)), 420000, m.credorInvalido, TipoEmpenho::Comum).desdobro = "35";
    }
    // A March purchase of medicines on the source of the COVID-19 transfers, when the budget has
    // an allocation of it.
    if (m.completo)
        for (const auto& f : m.fichas)
            if (!f.extra && f.empresa == 1 && f.vincodigo == kFonteCovid && f.elemento == "30") {
                int farmacia = 0;
                for (int idx : m.empresas)
                    if (!farmacia && m.pessoas[static_cast<std::size_t>(idx)].ramo == 3) farmacia = idx + 1;
                novo(f.ficha, diaUtil(dia(ano, 3, 11)), 1875000, farmacia, TipoEmpenho::Comum).desdobro = "09";
                break;
            }
    for (auto& e : E) planejarLiquidacoes(e, r, fim);
    for (auto& e : E)
        for (auto& l : e.liquidacoes)
            planejarPagamentos(m, e, l, r, fim, e.tipo == TipoEmpenho::Diaria && e.empresa == 1 && r.chance(600));
    // Part of what was never liquidated is annulled.
    for (auto& e : E) {
        if (e.tipo != TipoEmpenho::Comum) continue;
        std::int64_t liq = 0;
        Dia ultima = e.data;
        for (const auto& l : e.liquidacoes) {
            liq += l.valor;
            ultima = std::max(ultima, std::max(l.data, l.dataEstorno));
        }
        const std::int64_t resto = e.valor - liq;
        if (resto > 0 && r.chance(400) && ultima + 10 <= fim) {
            e.anulado = pct(resto, r.entre(50, 100));
            e.dataAnulacao = diaUtil(ultima + r.entre(5, 60));
            if (e.dataAnulacao > fim || e.anulado <= 0) e.anulado = 0;
        }
    }

    // The previous year ends with a purchase liquidated and left to pay: the processed unpaid
    // commitment the next year carries, whatever the draw gave.
    if (!m.completo)
        for (int ficha : comuns[1])
            if (m.ficha(ficha).elemento == "30") {
                Empenho& e = novo(ficha, diaUtil(dia(ano, 12, 9)), 865000, candidatos(m, "30").front(), TipoEmpenho::Comum);
                e.desdobro = "16";
                Liquidacao l;
                l.data = diaUtil(dia(ano, 12, 17));
                l.valor = e.valor;
                e.liquidacoes.push_back(l);
                break;
            }

    // A partial annulment in March, for the first quarter's remittance: part of what is left to
    // liquidate of the prefeitura's commitment of February or early March with most left.
    if (m.completo) {
        Empenho* alvo = nullptr;
        std::int64_t maior = 0;
        for (auto& e : E) {
            if (e.tipo != TipoEmpenho::Comum || e.empresa != 1 || e.anulado > 0 || e.data < dia(ano, 2, 1) ||
                e.data > dia(ano, 3, 14))
                continue;
            std::int64_t liq = 0;
            for (const auto& l : e.liquidacoes) liq += l.valor;
            if (e.valor - liq > maior) {
                maior = e.valor - liq;
                alvo = &e;
            }
        }
        if (alvo) {
            alvo->anulado = pct(maior, 40);
            alvo->dataAnulacao = diaUtil(dia(ano, 3, 24));
        }
    }

    // Unpaid commitments of the previous year.
    if (m.completo) {
        for (Empenho rp : restosDoAnoAnterior(ano)) {
            rp.ficha = rp.liquidacoes.empty() ? m.fichaRPNP[rp.empresa] : m.fichaRPP[rp.empresa];
            if (rp.liquidacoes.empty()) {
                if (r.chance(750)) {
                    Empenho tmp = rp;
                    tmp.data = dia(ano, 1, 2);
                    tmp.tipo = TipoEmpenho::Comum;
                    tmp.tpem = "OR";
                    planejarLiquidacoes(tmp, r, dia(ano, 6, 30));
                    rp.liquidacoes = tmp.liquidacoes;
                    for (auto& l : rp.liquidacoes) planejarPagamentos(m, rp, l, r, fim, false);
                }
            } else if (r.chance(850)) {
                Liquidacao& l = rp.liquidacoes.front();
                Pagamento p;
                p.data = diaUtil(dia(ano, 1, 10) + r.entre(0, 90));
                p.bruto = l.valor;
                l.pagamentos.push_back(p);
            }
            E.push_back(rp);
        }
    }

    // Monthly transfer to the council: what the council pays in the month, plus a margin.
    {
        std::int64_t camara[13] = {};
        for (const auto& e : E)
            if (e.empresa == 2)
                for (const auto& l : e.liquidacoes)
                    for (const auto& p : l.pagamentos) camara[mesDe(p.data)] += p.bruto;
        for (int mes = 1; mes <= 12; ++mes) {
            const std::int64_t v = (pct(camara[mes], 106) / 10000 + 500) * 10000;
            Empenho& e = novo(m.fichaRepasse, diaUtil(dia(ano, mes, 5)), v, m.entidades[1].codif, TipoEmpenho::Repasse);
            e.transfentidade = mes;
            planejarLiquidacoes(e, r, fim);
            for (auto& l : e.liquidacoes) planejarPagamentos(m, e, l, r, fim, false);
        }
    }
    // Retained social security paid to the INSS in the following month.
    for (int empresa = 1; empresa <= 2; ++empresa) {
        const int fr = fichaInss(m, empresa);
        std::int64_t retido[13] = {};
        for (const auto& e : E)
            if (e.empresa == empresa)
                for (const auto& l : e.liquidacoes)
                    for (const auto& p : l.pagamentos)
                        for (const auto& d : p.descontos)
                            if (d.fichaRec == fr) retido[mesDe(p.data)] += d.valor;
        int fichaExtra = 0;
        for (const auto& f : m.fichas)
            if (f.extra && f.empresa == empresa && f.elemento == "47") fichaExtra = f.ficha;
        for (int mes = 1; mes <= 11; ++mes) {
            if (retido[mes] <= 0) continue;
            Empenho& e = novo(fichaExtra, diaUtil(dia(ano, mes + 1, 12)), retido[mes], m.inss, TipoEmpenho::Recolhimento);
            e.parcelaRecolhida = mes;
            planejarLiquidacoes(e, r, fim);
            for (auto& l : e.liquidacoes) planejarPagamentos(m, e, l, r, fim, false);
        }
    }

    // Reversed payments in the last month of each quarter, so that the cash book has both kinds:
    // the first ordinary payment of the month without discounts is made in cash and comes back
    // the next business day; the first one with discounts, made by the bank, is reversed the next
    // business day (its discounts with it). Only in the exercise itself: the previous year, and
    // the commitments it carries, stay as they were.
    for (int mes : {3, 6, 9, 12}) {
        if (!m.completo) break;
        bool caixa = false, banco = false;
        for (auto& e : E) {
            if (e.tipo != TipoEmpenho::Comum || e.empresa != 1) continue;
            for (auto& l : e.liquidacoes)
                for (auto& p : l.pagamentos) {
                    if (p.estornado || p.caixa || mesDe(p.data) != mes) continue;
                    const Dia volta = diaUtil(p.data + 1);
                    if (mesDe(volta) != mes) continue;
                    if (!caixa && p.descontos.empty()) {
                        caixa = p.caixa = true;
                    } else if (!banco && !p.descontos.empty()) {
                        banco = true;
                    } else {
                        continue;
                    }
                    p.estornado = true;
                    p.dataEstorno = volta;
                }
        }
    }

    // Date order; commitment numbers per entity in that order (carried ones keep theirs).
    std::stable_sort(E.begin(), E.end(), [](const Empenho& a, const Empenho& b) {
        if (a.data != b.data) return a.data < b.data;
        return a.ficha < b.ficha;
    });
    int nempg[3] = {0, 0, 0};
    for (auto& e : E) {
        if (e.tipo != TipoEmpenho::Resto) e.nempg = ++nempg[e.empresa];
        numerar(e);
        if (e.produ.empty()) e.produ = produDe(m.ficha(e.ficha), m, e);
    }

    // Revenue sized by what each source pays out each month.
    std::map<std::string, std::array<std::int64_t, 13>> saida;
    for (const auto& e : E) {
        if (e.empresa != 1) continue;
        const std::string fonte = e.frc.empty() ? m.ficha(e.ficha).vincodigo : e.frc;
        const std::string chave = m.contas[static_cast<std::size_t>(m.contaDe(1, fonte))].vincodigo;
        for (const auto& l : e.liquidacoes)
            for (const auto& p : l.pagamentos) saida[p.caixa ? "000" : chave][static_cast<std::size_t>(mesDe(p.data))] += p.bruto;
    }
    struct Parte {
        const char* codre;
        const char* fonte;
        int pct;
        int vezes; // entries a month (per unit of scale for taxes)
        bool imposto;
    };
    const Parte partes[] = {
        {"1711", "000", 40, 3, false}, {"1721", "000", 30, 4, false}, {"1114", "000", 12, 3, true}, {"1112", "000", 10, 2, true},
        {"1121", "000", 8, 1, true},   {"1711", "101", 50, 3, false}, {"1721", "101", 35, 4, false}, {"1112", "101", 15, 2, true},
        {"1711", "303", 50, 3, false}, {"1721", "303", 35, 4, false}, {"1114", "303", 15, 3, true},
        {"1751", "103", 100, 3, false}, {"1714", "510", 100, 2, false}, {"1716", "504", 100, 1, false},
        {"1240", "494", 100, 1, false}, {"1759", "516", 100, 1, false}, {"1714", kFonteCovid, 100, 1, false},
    };
    auto fichaDe = [&](const std::string& prefixo, const std::string& fonte) {
        for (const auto& fr : m.receitas)
            if (!fr.extra && !fr.deduz && fr.codre.rfind(prefixo, 0) == 0 && fr.vincodigo == fonte) return fr.ficha;
        return 0;
    };
    auto pagador = [&](const std::string& codre, bool imposto) {
        if (!imposto) return codre.rfind("1721", 0) == 0 || codre.rfind("2421", 0) == 0 ? m.estado : m.uniao;
        if (codre.rfind("1112", 0) == 0) return r.chance(300) ? 0 : servidor(r.entre(0, 59));
        return m.empresas[static_cast<std::size_t>(r.entre(0, static_cast<int>(m.empresas.size()) - 1))] + 1;
    };
    for (int mes = 1; mes <= 12; ++mes)
        for (const auto& p : partes) {
            const std::int64_t necessidade = saida[p.fonte][static_cast<std::size_t>(mes)];
            std::int64_t alvo = pct(pct(necessidade, 106) + 2000000, p.pct);
            const int ficha = fichaDe(p.codre, p.fonte);
            if (ficha == 0 || alvo <= 0) continue;
            const bool deduz = m.receita(ficha).fichaDeducao != 0;
            if (deduz) alvo = alvo * 100 / 80; // the gross amount, of which 20% goes to the FUNDEB
            const int vezes = p.vezes * (m.completo ? m.escala : 1);
            for (int k = 0; k < vezes; ++k) {
                const Dia d = diaUtil(dia(ano, mes, 1) + (k * 27) / vezes + (p.imposto ? r.entre(0, 2) : 1));
                const std::int64_t v = k + 1 == vezes ? alvo - (alvo / vezes) * (vezes - 1) : alvo / vezes;
                Receita rc{ficha, std::min(d, ultimoDia(ano, mes)), v, pagador(m.receita(ficha).codre, p.imposto), "", -1};
                const FichaReceita& fr = m.receita(ficha);
                rc.historico = "Arrecadação de " + fr.nome.substr(0, fr.nome.find(" –")) + " – " + mes2(mes) + "/" + std::to_string(ano);
                m.arrecadacao.push_back(rc);
                if (p.imposto && r.chance(12)) {
                    Receita est = rc;
                    est.data = std::min(diaUtil(rc.data + r.entre(1, 5)), fim);
                    est.valor = -rc.valor;
                    est.estornoDe = static_cast<int>(m.arrecadacao.size()) - 1;
                    est.historico = "Estorno de arrecadação lançada em duplicidade";
                    m.arrecadacao.push_back(est);
                }
            }
        }
    // Agreement money from the State arrives in two parts, before the works are paid.
    std::int64_t convenio = 0;
    for (int mes = 1; mes <= 12; ++mes) convenio += saida["500"][static_cast<std::size_t>(mes)];
    if (convenio > 0) {
        const int ficha = fichaDe("2421", "500");
        m.arrecadacao.push_back({ficha, diaUtil(dia(ano, 1, 5)), pct(convenio, 55) + 1000000, m.estado,
                                 "Primeira parcela do convênio de pavimentação com o Estado do Paraná", -1});
        m.arrecadacao.push_back({ficha, diaUtil(dia(ano, 6, 10)), pct(convenio, 55), m.estado,
                                 "Segunda parcela do convênio de pavimentação com o Estado do Paraná", -1});
    }
    for (int mes = 1; mes <= 12; ++mes)
        m.arrecadacao.push_back({m.recRendimentos, diaUtil(ultimoDia(ano, mes) - 3), 180000 + mes * 7000, 0,
                                 "Rendimentos da aplicação financeira – " + mes2(mes) + "/" + std::to_string(ano), -1});
    std::stable_sort(m.arrecadacao.begin(), m.arrecadacao.end(), [](const Receita& a, const Receita& b) { return a.data < b.data; });
    // indexes of reversed entries changed with the sort: find them again by amount and record
    for (std::size_t i = 0; i < m.arrecadacao.size(); ++i)
        if (m.arrecadacao[i].valor < 0)
            for (std::size_t j = i; j-- > 0;)
                if (m.arrecadacao[j].ficha == m.arrecadacao[i].ficha && m.arrecadacao[j].valor == -m.arrecadacao[i].valor) {
                    m.arrecadacao[i].estornoDe = static_cast<int>(j);
                    break;
                }

    // Opening balances: enough for a month and a half of each account's payments.
    for (auto& ct : m.contas) {
        if (ct.encerrada.size()) continue;
        std::int64_t anual = 0;
        if (ct.empresa == 1 && !ct.caixa && !ct.aplicacao)
            for (const auto& [fonte, meses] : saida)
                if (fonte == ct.vincodigo)
                    for (auto v : meses) anual += v;
        ct.saldoInicial = ct.caixa ? 250000 : ct.aplicacao ? 30000000 : std::max<std::int64_t>(anual / 8, 2000000);
        if (ct.empresa == 2 && !ct.caixa) ct.saldoInicial = 4000000;
    }

    // Budget: allocations a little above what was committed; supplements by decree.
    for (const auto& e : E)
        if (e.tipo != TipoEmpenho::Resto) m.ficha(e.ficha).empenhado += e.valor;
    for (auto& f : m.fichas) {
        if (f.extra) continue;
        f.dotacaoFinal = ((f.empenhado * (105 + r.entre(0, 20)) / 100 + r.entre64(100000, 2000000)) / 10000) * 10000;
    }
    for (const auto& rc : m.arrecadacao) m.receita(rc.ficha).arrecadado += rc.valor;
    for (const auto& e : E)
        for (const auto& l : e.liquidacoes)
            for (const auto& p : l.pagamentos)
                for (const auto& d : p.descontos) m.receita(d.fichaRec).arrecadado += d.valor;
    for (auto& fr : m.receitas)
        if (!fr.extra && !fr.deduz) fr.previsto = (fr.arrecadado * (95 + r.entre(0, 10)) / 100 / 10000) * 10000;
    for (auto& fr : m.receitas)
        if (fr.deduz) fr.previsto = m.receita(fr.deduz).previsto / 5;

    std::vector<int> orcamentarias;
    for (const auto& f : m.fichas)
        if (!f.extra) orcamentarias.push_back(f.ficha);
    struct Credito {
        int ficha;
        std::int64_t valor;
        int reduz; // 0: funded by excess revenue or surplus
    };
    std::vector<Credito> creditos;
    for (int fnum : orcamentarias) {
        Ficha& f = m.ficha(fnum);
        if (fnum == m.fichaDefeito) {
            creditos.push_back({fnum, f.dotacaoFinal, 0}); // special credit of the programme the plan included in March
            f.suplementado = f.dotacaoFinal;
        } else if (r.chance(250)) {
            const std::int64_t s = std::max<std::int64_t>(10000, pct(f.dotacaoFinal, r.entre(10, 30)) / 10000 * 10000);
            f.suplementado = s;
            int reduz = 0;
            if (r.chance(600)) {
                reduz = r.um(orcamentarias);
                if (reduz == fnum || reduz == m.fichaDefeito) reduz = 0;
            }
            creditos.push_back({fnum, s, reduz});
            if (reduz) m.ficha(reduz).reduzido += s;
        }
    }
    for (auto& f : m.fichas)
        if (!f.extra) f.dotacaoInicial = f.dotacaoFinal - f.suplementado + f.reduzido;
    // Decrees: a few credits each, in date order from February to November.
    int nDecreto = 0;
    std::size_t i = 0;
    while (i < creditos.size()) {
        Decreto d;
        d.decreto = ++nDecreto;
        d.numero = std::to_string(8 + nDecreto * 3);
        d.lei = m.leiOrcamento;
        d.data = diaUtil(dia(ano, 2, 3) + (nDecreto - 1) * 21);
        if (d.data > dia(ano, 11, 28)) d.data = diaUtil(dia(ano, 11, 20));
        d.ie = 1;
        const std::size_t ate = std::min(creditos.size(), i + static_cast<std::size_t>(r.entre(1, 4)));
        bool algumSemReducao = false;
        for (; i < ate; ++i) {
            const Credito& c = creditos[i];
            d.itens.push_back({c.ficha, c.valor});
            if (c.reduz) d.itens.push_back({c.reduz, -c.valor});
            else algumSemReducao = true;
            if (c.ficha == m.fichaDefeito) {
                // The special credit is authorised by a law of its own, which the register of
                // laws and acts does not hold.
                d.lei = std::to_string(2135 + (ano - 2025) * 11);
                d.ie = 3;
                d.data = diaUtil(dia(ano, 4, 7)); // after the plan's change of March, before the unit's commitment
                m.decretoSemLei = d.decreto;
            }
        }
        if (algumSemReducao && d.ie == 1) d.ie = 2;
        if (nDecreto == 2) d.tipo = "P";
        m.decretos.push_back(d);
    }
    std::stable_sort(m.decretos.begin(), m.decretos.end(), [](const Decreto& a, const Decreto& b) { return a.data < b.data; });
}

std::vector<Empenho> restosDoAnoAnterior(int ano) {
    Modelo p;
    p.ano = ano - 1;
    p.escala = 1;
    p.completo = false;
    montarCadastros(p);
    montarOrcamento(p);
    Aleatorio rc(p.ano, "compras");
    montarCompras(p, rc);
    montarExecucao(p);
    std::vector<Empenho> out;
    for (const auto& e : p.empenhos) {
        if (e.tipo == TipoEmpenho::Repasse || e.tipo == TipoEmpenho::Recolhimento) continue;
        std::int64_t liquidado = 0, liquido = 0, pago = 0;
        Dia ultima = e.data;
        for (const auto& l : e.liquidacoes) {
            liquidado += l.valor;
            liquido += l.valor - l.estorno;
            ultima = std::max(ultima, l.data);
            for (const auto& pg : l.pagamentos)
                if (!pg.estornado) pago += pg.bruto;
        }
        const Ficha& f = p.ficha(e.ficha);
        auto base = [&](std::int64_t valor) {
            Empenho rp;
            rp.tipo = TipoEmpenho::Resto;
            rp.nempg = e.nempg;
            rp.empresa = e.empresa;
            rp.data = e.data;
            rp.valor = valor;
            rp.credor = e.credor;
            rp.produ = e.produ;
            rp.tpem = e.tpem;
            rp.desdobro = e.desdobro;
            rp.anoResto = std::to_string(p.ano);
            const Unidade& un = p.unidades[static_cast<std::size_t>(f.unidade)];
            const Acao& a = p.acoes[static_cast<std::size_t>(f.acao)];
            rp.codloAnt = un.poder + un.orgao + un.unidade;
            rp.cfproAnt = a.funcao + "." + a.subfuncao + "." + a.programa + "." + a.projativ;
            rp.catecAnt = f.categoria + "." + f.grupo + "." + f.modalidade + "." + f.elemento;
            rp.frc = f.vincodigo;
            return rp;
        };
        if (liquido - pago > 0) {
            Empenho rp = base(liquido - pago);
            Liquidacao l;
            l.anterior = true;
            l.data = ultima;
            l.valor = liquido - pago;
            l.numsub = 1;
            rp.liquidacoes.push_back(l);
            out.push_back(rp);
        }
        // Reversed liquidations are again to be liquidated.
        const std::int64_t naoLiquidado = e.valor - e.anulado - liquido;
        if (naoLiquidado > 0) out.push_back(base(naoLiquidado));
    }
    return out;
}

} // namespace voral::testdb::demo
