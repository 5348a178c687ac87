#include "generation/RemessaMensal.h"

#include "generation/Zip.h"
#include "platform/Platform.h"
#include "shell/BaseDados.h"
#include "shell/Entidades.h"
#include "shell/Ret.h"
#include "shell/Texto.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace voral::generation {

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
    // Year and both digits of the month: months never share a folder, so the zip of one month
    // never picks up another month's files.
    const std::string pasta = pastaEntidade + ano + mes + sep;
    platform::makeDirs(dm_.VarLocalServidor);
    platform::makeDirs(pastaEntidade);
    if (!platform::makeDirs(pasta)) throw std::runtime_error("Não é possível criar o diretório: " + pasta);
    return pasta;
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

ResultadoRemessa RemessaMensal::Executar(const OpcoesRemessa& o, const Selecao& selecao) {
    TDmGerar& g = gerar_;
    ResultadoRemessa r;
    const std::string entidade = shell::numeroEntidade(o.entidade);
    if (o.mes.size() != 2 || !std::isdigit(static_cast<unsigned char>(o.mes[0])) ||
        !std::isdigit(static_cast<unsigned char>(o.mes[1])) || std::stoi(o.mes) < 1 || std::stoi(o.mes) > 12)
        throw std::invalid_argument("Mês inválido: \"" + o.mes + "\". Informe de 01 a 12.");
    auto aguarde = [&](const std::string& op, const std::string& msg, const std::string& msg2) {
        if (g.Aguarde) g.Aguarde(op, msg, 0, msg2);
    };

    aguarde("CRIAR", "", "Aguarde a conclusão da geração dos arquivos!");
    try {
        g.IniciarExecucao();
        g.MEXER = dm_.CadCli().Exercicio();
        g.IDPESSOA = IDPESSOA_RETORNAR(entidade);
        g.MES1 = "'" + o.mes + "'";
        g._CbEnt = entidade;
        g._CbMes = o.mes;
        g._CbMes_Index = std::stoi(o.mes) - 1;
        g._CkMensal = o.pacote == Pacote::Mensal || o.pacote == Pacote::Reenvio;
        g._CkAbertura = o.pacote == Pacote::Abertura;
        g._CkEncerramento = o.pacote == Pacote::Encerramento;
        g.REENVIO = o.pacote == Pacote::Reenvio;
        if (g.IDPESSOA.empty()) {
            g.ConcluirExecucao(false);
            aguarde("DESTRUIR", "", "");
            r.situacao = SituacaoRemessa::SemCodigoTce;
            r.mensagem = "Entidade não possui Código do Órgão do TCE cadastrado no sistema";
            msg_.showMessage(r.mensagem, shell::DialogType::Warning, "Atenção");
            return r;
        }
        g._EdPasta = o.pastaAutomatica || o.pasta.empty() ? GETPASTA(entidade, o.mes) : o.pasta;
        if (g._EdPasta.back() != '/' && g._EdPasta.back() != '\\') g._EdPasta += platform::nativeSeparator();
        if (!platform::makeDirs(g._EdPasta)) throw std::runtime_error("Não é possível criar o diretório: " + g._EdPasta);
        r.pasta = g._EdPasta;
        g.TIPO_IDPESSOA = TipoEntidade(entidade);

        // The month's biddings; the code comes from the database, so it is bound.
        g.LICITACAO_SEL = "0";
        {
            db::Cursor c = g.Transacao().query(
                "SELECT NUMLIC FROM CADLIC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA WHERE B.CODAUDESP = ? AND "
                "A.ENVIOTCE = ?",
                {g.IDPESSOA, o.mes});
            bool primeiro = true;
            while (c.next()) {
                std::string numero = c[0].asString();
                for (char& ch : numero)
                    if (ch == '\'') ch = ' '; // the list is written into later queries
                if (primeiro) g.LICITACAO_SEL = " '" + numero + "' ";
                else g.LICITACAO_SEL += ", '" + numero + "' ";
                primeiro = false;
            }
        }
        if (g.REENVIO && g.LICITACAO_SEL == "0") {
            g.ConcluirExecucao(false);
            aguarde("DESTRUIR", "", "");
            r.situacao = SituacaoRemessa::SemLicitacao;
            r.mensagem = "Não existe licitação configurada para o Tipo de Pacote \"REENVIO DE LICITAÇÃO\" neste mês.";
            msg_.showMessage(r.mensagem, shell::DialogType::Error, "Aviso");
            return r;
        }

        if (AntesDaExecucao) AntesDaExecucao(g);
        g.DefinirSelecao(selecao.arquivosMarcados());
        g.GerarTodosModulos();

        if (g.ExisteErro || g.PararProgresso) {
            // Nothing the run marked or numbered is kept: the month must be generated again.
            g.ConcluirExecucao(false);
            r.situacao = SituacaoRemessa::ComErros;
            r.mensagem = "Arquivo(s) gerado(s) com erro(s)! \rVerifique o relatório de Log de erros.";
            aguarde("DESTRUIR", "", "");
            msg_.showMessage(r.mensagem, shell::DialogType::Error, "Atenção");
            return r;
        }
        r.zip = g._EdPasta + "VORAL_" + entidade + "_" + o.mes + ".zip";
        r.noZip = Zipar(g._EdPasta, r.zip);
        try {
            if (TRAVA_DIARIO_ENTIDADE) TRAVA_DIARIO_ENTIDADE(g);
            g.ConcluirExecucao(true);
        } catch (...) {
            // An archive whose marks were not kept would be sent once and lost the next month.
            std::error_code ec;
            std::filesystem::remove(r.zip, ec);
            throw;
        }
        r.situacao = SituacaoRemessa::Sucesso;
        r.mensagem = "Arquivos gerados com sucesso.";
        aguarde("DESTRUIR", "", "");
        msg_.showMessage(r.mensagem, shell::DialogType::Information, "Atenção");
        return r;
    } catch (...) {
        g.ConcluirExecucao(false);
        aguarde("DESTRUIR", "", "");
        throw;
    }
}

} // namespace voral::generation
