#include "generation/RemessaMensal.h"

#include "platform/Estacao.h"
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/Ret.h"
#include "shell/Sha256.h"
#include "shell/Texto.h"
#include "shell/TravaExecucao.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace voral::generation {

namespace {

std::string comSeparador(std::string p) {
    if (!p.empty() && p.back() != '/' && p.back() != '\\') p += platform::nativeSeparator();
    return p;
}

std::string prefixoTrabalho(const std::string& entidade) { return ".voral-" + entidade + "-"; }

// The working folder of a run: removed when the run ends, unless the ledger still needs it.
struct PastaTrabalho {
    std::string caminho;
    bool manter = false;
    ~PastaTrabalho() {
        if (manter || caminho.empty()) return;
        std::error_code ec;
        fs::remove_all(caminho, ec);
    }
};

// Moves finished files from the working folder into the destination, replacing what is there.
// A file already moved (a publication resumed after a stop) is skipped.
void publicar(const std::string& de, const std::string& para, const std::vector<std::string>& nomes) {
    for (const auto& nome : nomes) {
        std::error_code ec;
        if (!fs::exists(de + nome, ec)) {
            if (fs::exists(para + nome, ec)) continue;
            throw std::runtime_error("O arquivo " + nome + " não está na pasta de trabalho " + de + ".");
        }
        fs::rename(de + nome, para + nome, ec);
        if (ec) throw std::runtime_error("Não foi possível publicar " + nome + " em " + para + ": " + ec.message());
    }
}

std::vector<std::string> nomesDe(const std::vector<ArquivoEscrito>& escritos) {
    std::vector<std::string> r;
    for (const auto& e : escritos) r.push_back(e.nome);
    return r;
}

} // namespace

RemessaMensal::RemessaMensal(shell::TDM& dm, PortaLogErros& log, shell::MessagePort& mensagens)
    : dm_(dm), msg_(mensagens), gerar_(dm, log) {}

std::string RemessaMensal::IDPESSOA_RETORNAR(const std::string& codemp) {
    if (texto::vazio(codemp)) return {};
    const auto e = shell::Entidades(dm_.Conexao()).porNumero(codemp);
    return e ? e->idPessoa : std::string();
}

std::string RemessaMensal::TipoEntidade(const std::string& codemp) {
    const auto e = shell::Entidades(dm_.Conexao()).porNumero(codemp);
    return e ? e->tipo : std::string();
}

std::string RemessaMensal::GETPASTA(const std::string& entidade, const std::string& mes) {
    const char sep = platform::nativeSeparator();
    const std::string ano = shell::Ret("N", dm_.CadCli().Exercicio(), 4);
    const std::string pastaEntidade = dm_.VarLocalServidor + entidade + sep;
    // Year and both digits of the month: months never share a folder.
    const std::string pasta = pastaEntidade + ano + mes + sep;
    platform::makeDirs(dm_.VarLocalServidor);
    platform::makeDirs(pastaEntidade);
    if (!platform::makeDirs(pasta)) throw std::runtime_error("Não é possível criar o diretório: " + pasta);
    return pasta;
}

std::string RemessaMensal::subpastaDoPacote(Pacote p) {
    switch (p) {
    case Pacote::Abertura: return "Abertura";
    case Pacote::Encerramento: return "Encerramento";
    case Pacote::Reenvio: return "Reenvio";
    case Pacote::Mensal: break;
    }
    return {};
}

std::string RemessaMensal::nomeZip(const std::string& entidade, const std::string& mes, Pacote p) {
    const std::string sub = subpastaDoPacote(p);
    return "VORAL_" + entidade + "_" + mes + (sub.empty() ? "" : "_" + sub) + ".zip";
}

std::string RemessaMensal::destino(const OpcoesRemessa& o) {
    const std::string entidade = shell::numeroEntidade(o.entidade);
    std::string base = o.pastaAutomatica || o.pasta.empty() ? GETPASTA(entidade, o.mes) : comSeparador(o.pasta);
    const std::string sub = subpastaDoPacote(o.pacote);
    return sub.empty() ? base : base + sub + platform::nativeSeparator();
}

Selecao RemessaMensal::SelecaoDoPacote(const std::string& entidade, Pacote pacote) {
    Selecao s;
    switch (pacote) {
    case Pacote::Mensal: s.PacoteMensal(TipoEntidade(entidade)); break;
    case Pacote::Abertura: s.PacoteAbertura(); break;
    case Pacote::Encerramento: s.PacoteEncerramento(); break;
    case Pacote::Reenvio: s.PacoteReenvio(); break;
    }
    return s;
}

void RemessaMensal::parada(const std::string& etapa) {
    if (PontoDeParada) PontoDeParada(etapa);
}

int RemessaMensal::Recuperar(int empresa, const std::string& destino) {
    LivroRemessas livro(dm_.Conexao());
    int publicadas = 0;
    if (livro.existe()) {
        for (const RemessaRegistrada& r : livro.gravadas(empresa)) {
            std::vector<std::string> nomes;
            for (const auto& a : r.arquivos) nomes.push_back(a.arquivo);
            const std::string t = r.pastaTrabalho, d = r.pasta;
            std::error_code ec;
            const bool zipPronto = fs::exists(t + r.zip, ec) && shell::sha256Arquivo(t + r.zip) == r.zipSha256;
            const bool jaPublicado = fs::exists(d + r.zip, ec) && shell::sha256Arquivo(d + r.zip) == r.zipSha256;
            if (zipPronto) {
                publicar(t, d, nomes);
                publicar(t, d, {r.zip});
            }
            if (zipPronto || jaPublicado) {
                fs::remove_all(t, ec);
                livro.mudarSituacao(r.id, "PUBLICADA");
                ++publicadas;
            } else {
                // Its marks stay committed: the next generation of its month sends them again.
                livro.mudarSituacao(r.id, "PERDIDA");
            }
        }
    }
    // Working folders of runs that were stopped.
    char num[16];
    std::snprintf(num, sizeof num, "%03d", empresa);
    const std::string prefixo = prefixoTrabalho(num);
    std::error_code ec;
    if (fs::is_directory(destino, ec))
        for (const auto& e : fs::directory_iterator(destino, ec)) {
            const std::string nome = e.path().filename().string();
            if (e.is_directory(ec) && nome.rfind(prefixo, 0) == 0) fs::remove_all(e.path(), ec);
        }
    return publicadas;
}

ResultadoRemessa RemessaMensal::Executar(const OpcoesRemessa& opcoes, const Selecao& selecao) {
    return executar(opcoes, selecao, nullptr);
}

ResultadoRemessa RemessaMensal::Simular(const OpcoesRemessa& opcoes, const Selecao& selecao,
                                        const std::string& pastaTemporaria) {
    return executar(opcoes, selecao, &pastaTemporaria);
}

ResultadoRemessa RemessaMensal::executar(const OpcoesRemessa& o, const Selecao& selecao, const std::string* simulacao) {
    TDmGerar& g = gerar_;
    ResultadoRemessa r;
    const std::string entidade = shell::numeroEntidade(o.entidade);
    const std::string mes = texto::aparar(o.mes);
    if (mes.size() != 2 || !texto::soDigitos(mes) || mes < "01" || mes > "12")
        throw std::invalid_argument("Mês inválido: \"" + o.mes + "\". Informe de 01 a 12.");

    if (selecao.arquivosMarcados().empty()) {
        // Nothing to send: no archive, no log touched, no lock moved.
        r.situacao = SituacaoRemessa::SemSelecao;
        r.mensagem = "Nenhum arquivo selecionado. Marque em \"Selecionar Arquivos\" os arquivos a gerar.";
        msg_.showMessage(r.mensagem, shell::DialogType::Warning, "Atenção");
        return r;
    }
    const auto ent = shell::Entidades(dm_.Conexao()).porNumero(entidade);
    if (!ent || ent->idPessoa.empty()) {
        r.situacao = SituacaoRemessa::SemCodigoTce;
        r.mensagem = "Entidade não possui Código do Órgão do TCE cadastrado no sistema";
        msg_.showMessage(r.mensagem, shell::DialogType::Warning, "Atenção");
        return r;
    }
    // The month's biddings; their numbers come from the database and stay bound.
    std::vector<std::string> licitacoes;
    {
        db::Transaction tr = dm_.Conexao().begin({db::Isolation::ReadCommitted, true, -1, true});
        db::Cursor c = tr.query("SELECT NUMLIC FROM CADLIC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA WHERE "
                                "B.CODAUDESP = ? AND A.ENVIOTCE = ?",
                                {ent->idPessoa, mes});
        while (c.next()) licitacoes.push_back(c[0].asString());
        c.close();
        tr.commit();
    }
    if (o.pacote == Pacote::Reenvio && licitacoes.empty()) {
        r.situacao = SituacaoRemessa::SemLicitacao;
        r.mensagem = "Não existe licitação configurada para o Tipo de Pacote \"REENVIO DE LICITAÇÃO\" neste mês.";
        msg_.showMessage(r.mensagem, shell::DialogType::Error, "Aviso");
        return r;
    }
    const ParametrosGeracao p = ParametrosGeracao::criar(entidade, mes, dm_.CadCli().Exercicio(), ent->idPessoa, ent->tipo,
                                                         o.pacote, std::move(licitacoes));
    const std::string dest = simulacao ? comSeparador(*simulacao) : destino(o);
    if (!platform::makeDirs(dest)) throw std::runtime_error("Não é possível criar o diretório: " + dest);
    r.pasta = dest;

    shell::TravaExecucao trava(dm_.Conexao(), ent->empresa, platform::nomeEstacao());
    LivroRemessas livro(dm_.Conexao());
    livro.garantirTabelas();
    if (!simulacao) Recuperar(ent->empresa, dest);

    const auto agora = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    PastaTrabalho trabalho;
    trabalho.caminho = dest + prefixoTrabalho(entidade) + std::to_string(platform::idProcesso()) + "-" +
                       std::to_string(agora) + platform::nativeSeparator();
    if (!platform::makeDirs(trabalho.caminho))
        throw std::runtime_error("Não é possível criar a pasta de trabalho: " + trabalho.caminho);
    const std::string zipNome = nomeZip(entidade, mes, o.pacote);
    const db::Timestamp inicio = db::Timestamp::now();

    auto aguarde = [&](const std::string& op, const std::string& m2) {
        if (g.Aguarde) g.Aguarde(op, "", 0, m2);
    };
    aguarde("CRIAR", "Aguarde a conclusão da geração dos arquivos!");
    try {
        g.IniciarExecucao(p, trabalho.caminho, trabalho.caminho + zipNome);
        // What an undelivered remittance of this month and package marked goes out again.
        const auto anterior = livro.pendente(g.Transacao(), ent->empresa, p.ano(), mes, static_cast<char>(o.pacote));
        if (anterior) r.marcasReenviadas = livro.desfazerMarcas(g.Transacao(), anterior->id);
        if (AntesDaExecucao) AntesDaExecucao(g);
        g.DefinirSelecao(selecao.arquivosMarcados());
        g.GerarTodosModulos();

        if (g.PararProgresso) {
            g.ConcluirExecucao(false);
            aguarde("DESTRUIR", "");
            r.situacao = SituacaoRemessa::Parada;
            // Whoever stopped the run was told already; this is for the record of the run.
            r.mensagem = "Geração cancelada. Nenhum arquivo foi publicado e nada foi gravado na base.";
            return r;
        }
        if (g.ExisteErro()) {
            // Nothing the run marked or numbered is kept; its files are published to be read.
            g.ConcluirExecucao(false);
            publicar(trabalho.caminho, dest, nomesDe(g.Escritos()));
            aguarde("DESTRUIR", "");
            r.situacao = SituacaoRemessa::ComErros;
            r.mensagem = "Arquivo(s) gerado(s) com erro(s)! \rVerifique o relatório de Log de erros.";
            msg_.showMessage(r.mensagem, shell::DialogType::Error, "Atenção");
            return r;
        }
        r.noZip = g.ConcluirZip();
        if (simulacao) {
            g.ConcluirExecucao(false);
            publicar(trabalho.caminho, dest, nomesDe(g.Escritos()));
            publicar(trabalho.caminho, dest, {zipNome});
            aguarde("DESTRUIR", "");
            r.zip = dest + zipNome;
            r.situacao = SituacaoRemessa::Sucesso;
            return r;
        }
        RemessaRegistrada reg;
        reg.empresa = ent->empresa;
        reg.idPessoa = ent->idPessoa;
        reg.ano = p.ano();
        reg.mes = mes;
        reg.pacote = static_cast<char>(o.pacote);
        reg.inicio = inicio;
        reg.estacao = platform::nomeEstacao();
        reg.pasta = dest;
        reg.pastaTrabalho = trabalho.caminho;
        reg.zip = zipNome;
        reg.zipSha256 = shell::sha256Arquivo(trabalho.caminho + zipNome);
        reg.situacao = "GRAVADA";
        for (const auto& e : g.Escritos())
            reg.arquivos.push_back({e.nome, e.linhas, static_cast<std::int64_t>(e.bytes), e.sha256});
        if (TRAVA_DIARIO_ENTIDADE) TRAVA_DIARIO_ENTIDADE(g);
        r.idRemessa = livro.registrar(g.Transacao(), reg, g.Marcas());
        if (anterior) livro.mudarSituacao(g.Transacao(), anterior->id, "SUBSTITUIDA");
        parada("antes-da-gravacao");
        g.ConcluirExecucao(true);
        // From here the working folder belongs to the ledger entry until it is published.
        trabalho.manter = true;
        parada("antes-da-publicacao");
        r.zip = dest + zipNome;
        try {
            publicar(trabalho.caminho, dest, nomesDe(g.Escritos()));
            publicar(trabalho.caminho, dest, {zipNome});
            livro.mudarSituacao(r.idRemessa, "PUBLICADA");
        } catch (const std::exception& e) {
            aguarde("DESTRUIR", "");
            throw std::runtime_error(std::string("A remessa foi gravada, mas não foi possível publicar seus arquivos: ") +
                                     e.what() + "\rEla será publicada na próxima geração desta entidade.");
        }
        trabalho.manter = false;
        r.situacao = SituacaoRemessa::Sucesso;
        // The file to upload and where it is, as the user will look for it.
        r.mensagem = "Arquivos gerados com sucesso.\rArquivo para envio: " + zipNome + "\rPasta: " + dest;
        aguarde("DESTRUIR", "");
        msg_.showMessage(r.mensagem, shell::DialogType::Information, "Atenção");
        return r;
    } catch (const ParadaAbrupta&) {
        // As a killed process: the working folder stays where it was.
        trabalho.manter = true;
        throw;
    } catch (...) {
        if (!trabalho.manter) g.ConcluirExecucao(false);
        aguarde("DESTRUIR", "");
        throw;
    }
}

} // namespace voral::generation
