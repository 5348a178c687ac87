#include "daily/DmEmpenhosWeb.h"

#include "daily/GeradoresDiarios.h"
#include "generation/DmGeraArquivos.h"
#include "generation/Gerador.h"
#include "generation/LogGeracao.h"
#include "platform/Estacao.h"
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/IniFile.h"
#include "shell/Texto.h"
#include "shell/TravaExecucao.h"
#include "validation/BaseDados_TCE.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace voral::daily {

std::string legendaModulo(int status) {
    switch (status) {
    case MODULO_GERADO: return "Gerado com Sucesso";
    case MODULO_COM_ERROS: return "Erros Encontrados";
    case MODULO_NAO_GERADO: return "Não Gerado";
    default: return "";
    }
}

namespace {

std::string comSeparador(std::string p) {
    if (!p.empty() && p.back() != '/' && p.back() != '\\') p += platform::nativeSeparator();
    return p;
}

std::string doisDigitos(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// The working folder of a run inside the destination: every file is written there and moved
// out when complete; whatever is left (a file cut by an error) goes with the folder.
struct PastaTrabalho {
    std::string caminho;
    ~PastaTrabalho() {
        if (caminho.empty()) return;
        std::error_code ec;
        fs::remove_all(caminho, ec);
    }
};

} // namespace

TDmEmpenhosWeb::TDmEmpenhosWeb(shell::TDM& dm, validation::TDM_TCE& tce, shell::MessagePort& mensagens)
    : dm_(dm), tce_(tce), msg_(mensagens) {
    CdsLista.createDataset({{"STATUS", db::FieldType::Int32}, {"DESCRICAO", db::FieldType::String, 30}});
}

TDmEmpenhosWeb::~TDmEmpenhosWeb() = default;

std::string TDmEmpenhosWeb::Executora(const std::vector<shell::Entidade>& entidades) {
    std::string r;
    for (const auto& e : entidades)
        if (e.tipo == "1") r = e.idPessoa;
    return r;
}

std::string TDmEmpenhosWeb::ArquivoParametros(const shell::ConfigKova& cfg) {
    return shell::CaminhoDB(cfg, "D") + "VORALPARAM.INI";
}

std::string TDmEmpenhosWeb::PastaLembrada(const shell::ConfigKova& cfg) {
    return shell::IniFile(ArquivoParametros(cfg)).readString("VORAL", "CAMINHOARQ");
}

void TDmEmpenhosWeb::LembrarPasta(const shell::ConfigKova& cfg, const std::string& pasta) {
    const std::string arquivo = ArquivoParametros(cfg);
    platform::makeDirs(platform::parentDir(arquivo));
    shell::IniFile ini(arquivo);
    if (ini.readString("VORAL", "CAMINHOARQ") == pasta && ini.hasKey("VORAL", "CAMINHOARQ")) return;
    ini.writeString("VORAL", "CAMINHOARQ", pasta);
    ini.save();
}

ResultadoDiario TDmEmpenhosWeb::recusar(const std::string& mensagem, shell::DialogType tipo, const std::string& titulo) {
    ResultadoDiario r;
    r.situacao = SituacaoDiario::Recusada;
    r.mensagem = mensagem;
    msg_.showMessage(mensagem, tipo, titulo);
    return r;
}

ResultadoDiario TDmEmpenhosWeb::_Gerar(const OpcoesDiario& o) {
    using shell::DialogType;
    CdsLista.createDataset({{"STATUS", db::FieldType::Int32}, {"DESCRICAO", db::FieldType::String, 30}});
    Parar = false;

    // ---- Checks: each refuses the run after its warning, with nothing done ----
    if (o.entidade.empty()) return recusar("Selecione uma Entidade.", DialogType::Warning, "Atenção");
    if (!o.ini) return recusar("Digite a Data Inicial.", DialogType::Warning, "Atenção");
    if (!o.fim) return recusar("Digite a Data Final.", DialogType::Warning, "Atenção");
    // A reversed period would select nothing and still mark the registers as sent.
    if (*o.ini > *o.fim)
        return recusar("A Data Inicial (" + o.ini->br() + ") é posterior à Data Final (" + o.fim->br() + ").",
                       DialogType::Warning, "Atenção");
    if (texto::aparar(o.pasta).empty())
        return recusar("Informe a pasta onde os arquivos serão salvos.", DialogType::Warning, "Atenção");
    for (const auto& a : o.arquivos)
        if (!arquivoDiario(a)) throw std::invalid_argument("Arquivo desconhecido no pacote diário: " + a);

    const std::vector<shell::Entidade> entidades = shell::Entidades(dm_.Conexao()).todas();
    std::optional<shell::Entidade> ent;
    {
        const std::string numero = shell::numeroEntidade(o.entidade);
        for (const auto& e : entidades)
            if (e.numero() == numero) ent = e;
    }
    if (!ent) return recusar("Selecione uma Entidade.", DialogType::Warning, "Atenção");
    if (ent->idPessoa.empty())
        return recusar("Entidade não possui Código do Órgão do TCE cadastrado no sistema", DialogType::Warning, "Atenção");

    // The biddings configured for re-sending in the month of the start date (bound when used).
    const std::string mes = doisDigitos(o.ini->month);
    std::vector<std::string> licitacoes;
    {
        db::Transaction tr = dm_.Conexao().begin({db::Isolation::ReadCommitted, true, -1, true});
        db::Cursor c = tr.query("SELECT NUMLIC FROM CADLIC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA WHERE "
                                "B.CODAUDESP = ? AND A.ENVIOTCE = ? ORDER BY NUMLIC",
                                {ent->idPessoa, mes});
        while (c.next()) licitacoes.push_back(c[0].asString());
        c.close();
        tr.commit();
    }
    if (o.reenvio && licitacoes.empty()) return recusar(kMsgSemLicitacao, DialogType::Error, "Aviso");

    const generation::ParametrosGeracao p = generation::ParametrosGeracao::criar(
        ent->numero(), mes, dm_.CadCli().Exercicio(), ent->idPessoa, ent->tipo,
        o.reenvio ? generation::Pacote::Reenvio : generation::Pacote::Mensal, std::move(licitacoes));
    auto periodo = std::make_shared<PeriodoDiario>();
    periodo->ini = *o.ini;
    periodo->fim = *o.fim;
    periodo->IDPESSOA_EXECUTORA = Executora(entidades);
    const auto geradores = geradoresDiarios(periodo);

    const std::string destino = comSeparador(texto::aparar(o.pasta));
    if (!platform::makeDirs(destino)) throw std::runtime_error("Não é possível criar o diretório: " + destino);

    // One generation or numbering per entity at a time: the marks are the entity's.
    shell::TravaExecucao trava(dm_.Conexao(), ent->empresa, platform::nomeEstacao());
    const auto agora =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    PastaTrabalho trabalho;
    trabalho.caminho = destino + ".voral-diario-" + ent->numero() + "-" + std::to_string(platform::idProcesso()) + "-" +
                       std::to_string(agora) + platform::nativeSeparator();
    if (!platform::makeDirs(trabalho.caminho))
        throw std::runtime_error("Não é possível criar a pasta de trabalho: " + trabalho.caminho);

    if (LimparMemo) LimparMemo();
    generation::LogGeracao log(tce_);
    generation::TDmGerar g(dm_, log);
    g.Aguarde = _Aguarde;
    g.Memo = Memo;
    g.ProcessarMensagens = [this, &g] {
        if (ProcessarMensagens) ProcessarMensagens();
        if (Parar) g.PararProgresso = true;
    };

    ResultadoDiario r;
    r.pasta = destino;
    const auto aguarde = [&](const std::string& op) {
        if (_Aguarde) _Aguarde(op, "", 0, "");
    };
    try {
        g.IniciarExecucao(p, trabalho.caminho);
        tce_.MEXER = p.MEXER;
        tce_.AbrirLeiAto();
        tce_.CdsLeiAto().setIndexFields("KOVA_CODIGO;TB;EXCLUIDO_SIMAM;ANOINICIAL");
        // The selection: the ticked daily files.
        g.CdsGerarArquivos.createDataset({{"Arquivo", db::FieldType::String, 50}, {"Gerar", db::FieldType::String, 1}});
        g.CdsGerarArquivos.setIndexFields("Arquivo");
        for (const auto& m : modulosDiarios())
            for (const auto& a : m.arquivos) g.CdsGerarArquivos.appendRecord({a.arquivo, o.arquivos.count(a.arquivo) ? "S" : "N"});

        for (const auto& m : modulosDiarios()) {
            // Re-sending biddings, only the biddings' module runs.
            if (o.reenvio && m.sigla != "LIC") continue;
            if (ProcessarMensagens) ProcessarMensagens();
            log.limpar();
            int contador = 0;
            for (const auto& a : m.arquivos) {
                if (!o.arquivos.count(a.arquivo)) continue;
                if (g.PararProgresso) break;
                const std::size_t antes = g.Escritos().size();
                g.Executar(geradores.at(a.arquivo), m.descricao);
                ++contador;
                if (g.Escritos().size() > antes) {
                    // Complete on disk: moved into the destination, replacing the last run's.
                    const std::string nome = g.Escritos().back().nome;
                    std::error_code ec;
                    fs::rename(trabalho.caminho + nome, destino + nome, ec);
                    if (ec)
                        throw std::runtime_error("Não foi possível gravar o arquivo " + nome + " na pasta " + destino + ": " +
                                                 ec.message());
                }
            }
            if (g.PararProgresso) break;
            const bool comAchados = tce_.CdsLogErros().active() && !tce_.CdsLogErros().isEmpty();
            const int status = contador == 0 ? MODULO_NAO_GERADO : comAchados ? MODULO_COM_ERROS : MODULO_GERADO;
            CdsLista.appendRecord({status, m.descricao});
            log.salvar(m.sigla);
            aguarde("DESTRUIR");
        }

        db::Dataset& res = g.CdsArquivos;
        for (res.first(); !res.eof(); res.next())
            r.arquivos.push_back({res.field("ARQUIVO").asString(), res.field("TIPO").asString(),
                                  static_cast<int>(res.field("STATUS").asInt()), static_cast<int>(res.field("LINHAS").asInt())});

        if (g.PararProgresso) {
            g.ConcluirExecucao(false);
            aguarde("DESTRUIR");
            r.situacao = SituacaoDiario::Parada;
            r.mensagem = "Geração interrompida. Os arquivos concluídos ficaram na pasta; nenhuma marca de envio foi gravada.";
            return r;
        }
        // The monthly rule: the marks stay only with a run without a file in error.
        const bool errado = g.ExisteErro();
        g.ConcluirExecucao(!errado);
        r.marcasGravadas = !errado;
        r.situacao = errado ? SituacaoDiario::ComErros : SituacaoDiario::Sucesso;
        r.mensagem = errado ? kMsgComErro : kMsgSucesso;
        aguarde("DESTRUIR");
        msg_.showMessage(r.mensagem, errado ? DialogType::Error : DialogType::Information, "Atenção");
        if (ProcessarMensagens) ProcessarMensagens();
        return r;
    } catch (...) {
        g.ConcluirExecucao(false);
        aguarde("DESTRUIR");
        throw;
    }
}

} // namespace voral::daily
