/*
 * Turns an application error into the Portuguese message boxes the shell shows. AppException picks
 * a path by the error kind. Database client errors go first through TrataErroIB's fixed table of
 * codes, then through erroConhecidoDoBanco, and last through outroErro. Dataset errors are matched
 * against known English texts by erroDeDataset. Every path converts the text to UTF-8 first and
 * builds its answer with umaCaixa, so each result carries one box unless a case deliberately
 * returns an empty Traducao.
 */
#include "shell/AppException.h"

#include "db/Encoding.h"
#include "db/Errors.h"
#include "shell/Texto.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace voral::shell {
namespace {

// Short alias so the many searches below can test std::string::find results without spelling out
// the type.
constexpr auto npos = std::string::npos;

// Case-sensitive. Callers pass the upperLatin copy of a message when the case of the English text
// may vary.
bool contem(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

using texto::aparar;

// A name as the messages quote it: without surrounding spaces, a closing full stop or quotes.
std::string limparNome(std::string_view s) {
    // The full stops are stripped before the quotes, so "'X'." yields X.
    std::string n = aparar(s);
    while (!n.empty() && n.back() == '.') n = aparar(n.substr(0, n.size() - 1));
    if (n.size() >= 2 && (n.front() == '\'' || n.front() == '"') && n.back() == n.front()) n = n.substr(1, n.size() - 2);
    return n;
}

// Text that is not valid UTF-8 is taken as Windows-1252 and converted, so accented characters
// reach the box intact.
std::string emUtf8(const std::string& msg) { return db::isValidUtf8(msg) ? msg : db::cp1252ToUtf8(msg); }

// Every translation in this file is built here: one box, by default an information box titled
// "Atenção".
Traducao umaCaixa(std::string texto, DialogType icone = DialogType::Information, std::string titulo = "Atenção") {
    Traducao t;
    t.caixas.push_back({std::move(titulo), icone, std::move(texto)});
    return t;
}

const char kAtualizeEstrutura[] =
    "Atualize a estrutura dos arquivos!!!\r\r"
    "No KOVA, execute a atualização do banco de dados pelo menu "
    "Utilitários > Atualização do Banco de Dados.\r"
    "Atualize também as definições das tabelas (TABDEF) pelo atualizador automático "
    "ou baixando-as do site na internet.";

// Shared by the missing-table, missing-field and type-change messages, so they all show the same
// box kind and title.
Traducao erroDeEstrutura(const std::string& texto) { return umaCaixa(texto, DialogType::Information, "ERRO DE ESTRUTURA"); }

// The field named after "Field": between quotes, or the next word when it is not quoted.
std::string campoAposField(const std::string& msg) {
    // Only the first "Field" counts, and p then points just past its five letters.
    auto p = msg.find("Field");
    if (p == npos) return {};
    p += 5;
    // The quote may sit anywhere after "Field", and the name ends at the next copy of that same
    // quote character. Example: "CADCLI: Field 'NOME' not found" gives NOME.
    const auto q = msg.find_first_of("'\"", p);
    if (q != npos) {
        // An opening quote with no closing match falls back to the unquoted word.
        const auto f = msg.find(msg[q], q + 1);
        if (f != npos) return msg.substr(q + 1, f - q - 1);
    }
    const auto ini = msg.find_first_not_of(' ', p);
    if (ini == npos) return {};
    // With no space after the word, find returns npos and substr takes the rest of the message.
    return limparNome(msg.substr(ini, msg.find(' ', ini) - ini));
}

// The name on the line that follows a marker such as "Table unknown". Firebird writes it on
// the next line, behind a "-".
std::string nomeAposMarca(const std::string& msg, const std::string& maiusc, std::string_view marca) {
    const auto pos = maiusc.find(marca);
    if (pos == npos) return {};
    // The marker is found in the upper-case copy. Its position is valid in the original only if
    // upperLatin kept the length, so otherwise the name is taken from the upper-case text.
    const std::string& fonte = msg.size() == maiusc.size() ? msg : maiusc;
    auto p = pos + marca.size();
    auto fimLinha = fonte.find('\n', p);
    std::string nome = aparar(fonte.substr(p, fimLinha == npos ? npos : fimLinha - p));
    // Only one line further is tried. A name two lines down comes back empty.
    if (nome.empty() && fimLinha != npos) {
        p = fimLinha + 1;
        fimLinha = fonte.find('\n', p);
        nome = aparar(fonte.substr(p, fimLinha == npos ? npos : fimLinha - p));
    }
    while (!nome.empty() && nome.front() == '-') nome = aparar(nome.substr(1));
    return nome;
}

Traducao falhaDeConexao(const std::string& msg) {
    // The original text follows the Portuguese sentence directly. reconectar asks the caller to
    // open the connection again.
    Traducao t = umaCaixa("FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + msg);
    t.reconectar = true;
    return t;
}

// "150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"
Traducao foraDaFaixa(const std::string& msg) {
    // Callers reach this only after finding this phrase, so p below is never npos.
    static const std::string frase = "is not a valid value for field";
    static const std::string faixa = "The allowed range is";
    const auto p = msg.find(frase);
    // Example traced on the sample above: valor "150", campo "PercConsumo", inferior "0", superior
    // "100".
    const std::string valor = limparNome(msg.substr(0, p));
    const std::string resto = msg.substr(p + frase.size());
    const auto r = resto.find(faixa);
    std::string campo = limparNome(resto.substr(0, r));
    std::string inferior, superior;
    // Without the range sentence, both limits stay empty in the box.
    if (r != npos) {
        const std::string limites = resto.substr(r + faixa.size());
        const auto a = limites.find(" to ");
        inferior = limparNome(limites.substr(0, a));
        if (a != npos) superior = limparNome(limites.substr(a + 4));
    }
    // Only these two field names get a friendlier label. Any other field is shown under its own
    // name.
    if (campo == "PercConsumo") campo = "Percentual de Consumo";
    else if (campo == "PercPerda") campo = "Percentual da Perda";
    return umaCaixa("O Valor Informado de: <" + valor + "%> é Inválido!!  O Valor do Campo  <" + campo +
                    ">  deve estar entre  <" + inferior + ">  e  <" + superior + "%>");
}

Traducao erroDeDataset(const std::string& msg) {
    // Upper-case copy for case-insensitive tests. The exact-text tests below still use msg.
    const std::string m = db::upperLatin(msg);

    // The table is whatever precedes "Field", with trailing colons and spaces removed, so "CADCLI:
    // Field ..." names CADCLI. An empty prefix drops the table clause.
    if (contem(msg, "Field") && contem(m, "NOT FOUND")) {
        const std::string campo = campoAposField(msg);
        std::string tabela = aparar(msg.substr(0, msg.find("Field")));
        while (!tabela.empty() && (tabela.back() == ':' || tabela.back() == ' ')) tabela.pop_back();
        return erroDeEstrutura("O campo " + campo + " não foi encontrado" +
                               (tabela.empty() ? std::string() : " na tabela " + tabela) + ".\r\r" +
                               kAtualizeEstrutura);
    }
    if (contem(msg, "Field") && contem(m, "IS NOT OF THE EXPECTED TYPE")) {
        return erroDeEstrutura("O tipo do campo " + campoAposField(msg) +
                               " foi modificado na estrutura do banco de dados.\r\r"
                               "No KOVA, execute a correção pelo menu "
                               "Utilitários > Correção de Estrutura do Banco de Dados.");
    }
    // The exact "Key violation" must be tested before the looser "contains" test further down,
    // which gives a different box with the original text appended.
    if (msg == "Key violation")
        return umaCaixa("Não foi possível inserir este Registro. Violação de Chave!!", DialogType::Warning);
    if (msg == "Master has detail records. Cannot delete or modify.")
        return umaCaixa("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
                        "Verifique e tente novamente...");
    if (contem(msg, "a valid date")) return umaCaixa("Data inválida, favor redigitá-la.");
    // p > 6 guards the substring. A message starting with the phrase gives an empty name.
    if (const auto p = msg.find("must have a value"); p != npos) {
        // "Field 'NOME' must have a value": the name starts at the seventh character.
        const std::string campo = p > 6 ? aparar(msg.substr(6, p - 6)) : std::string();
        return umaCaixa("O Campo " + campo + " deve ser preenchido!!");
    }
    if (contem(msg, "Record locked by another user"))
        return umaCaixa("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                        "Verifique, ou tente mais tarde.");
    if (msg == "Record/Key deleted") return umaCaixa("Este registro foi excluído por outro usuário!!");
    if (contem(msg, "Field value required")) {
        const auto p = msg.find("Field:");
        // Everything after "Field:" is taken as the name, trimmed of spaces, a closing full stop
        // and quotes.
        const std::string campo = p == npos ? std::string() : limparNome(msg.substr(p + 6));
        return umaCaixa("O Campo " + campo + " deve ser preenchido!!");
    }
    if (msg == "Cannot perform this operation on a closed dataset")
        return umaCaixa("Um Arquivo utilizado por esta janela não está Aberto!!");
    if (contem(msg, "There is no default printer currently selected"))
        return umaCaixa("ATENÇÃO! Não existe impressora instala ou definida como padrão.");
    if (contem(msg, "Table does not exist")) {
        const auto p = msg.find("File:");
        return umaCaixa("O Arquivo não existe. -> " + (p == npos ? std::string() : aparar(msg.substr(p + 5))));
    }
    if (contem(msg, "Dataset not in edit or insert mode"))
        return umaCaixa("O Arquivo não está em modo edição ou inserção!!");
    if (contem(msg, "Cannot focus a disable"))
        return umaCaixa("Não é possível focar uma janela invisível ou inexistente!!");
    if (contem(msg, "empty dataset")) return umaCaixa("Operação inválida em uma tabela vazia!!");
    if (contem(msg, "Circular datalinks are not")) return umaCaixa("Ocorreu um Circular Datalink!!");
    if (contem(msg, "is not a valid floating point")) return umaCaixa("Número inválido favor redigitá-lo!");
    if (contem(msg, "Key violation"))
        return umaCaixa("Violação de chave primária! Código já existe! Verifique! \r" + msg);
    if (contem(msg, "Invalid input value."))
        return umaCaixa("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                        "conteúdo anterior");
    // Sent to foraDaFaixa only once the phrase is known to be present, which foraDaFaixa relies
    // on.
    if (contem(msg, "is not a valid value for field")) return foraDaFaixa(msg);
    if (contem(m, "UNABLE TO COMPLETE")) return falhaDeConexao(msg);
    // Unknown dataset texts are shown untranslated.
    return umaCaixa(msg);
}

// The file a Firebird message quotes: 'for file "X"' or 'file X is not'.
std::string arquivoCitado(const std::string& msg) {
    // Example: 'I/O error for file "C:\DADOS\X.FDB"' gives C:\DADOS\X.FDB. The ten skipped
    // characters are the marker itself.
    if (auto p = msg.find("for file \""); p != npos) {
        p += 10;
        return msg.substr(p, msg.find('"', p) - p);
    }
    // The second form is accepted only when the message starts with "file " and contains the
    // closing phrase. Otherwise the name is empty.
    if (msg.rfind("file ", 0) == 0) {
        const auto f = msg.find(" is not a valid database");
        if (f != npos) return msg.substr(5, f - 5);
    }
    return {};
}

const char kConfiraConfiguracao[] =
    "Confira, no arquivo de configuração (KOVA.INI), o Ano e o Caminho_Base_Dados (com um servidor, também o "
    "Servidor e o SO_Servidor).";

// Used both for the engine's "not a database" code and for a short read during an I/O error.
Traducao naoEBanco(const std::string& arquivo) {
    return umaCaixa("O arquivo " + arquivo +
                        " não é um banco de dados válido: pode ser de outro programa, estar danificado ou ser de "
                        "uma versão do Firebird que este servidor não lê.\r\r" + kConfiraConfiguracao,
                    DialogType::Error, "Erro na Base de Dados");
}

// Database errors outside the table of TrataErroIB whose English text would otherwise reach the
// user as it is.
std::optional<Traducao> erroConhecidoDoBanco(long codigo, const std::string& msg) {
    const std::string m = db::upperLatin(msg);
    // Tested before the code, so it applies even when outroErro passes code 0.
    if (contem(m, "LENGTH EXCEEDS PREDEFINED LIMIT"))
        return umaCaixa("Um texto enviado ao banco de dados passa do tamanho que ele aceita, como um caminho de "
                        "banco de dados longo demais no arquivo de configuração.\r\r" + std::string(kConfiraConfiguracao),
                        DialogType::Error, "Erro na Base de Dados");
    switch (codigo) {
    case 335544336: // deadlock
    case 335544345: // lock conflict
        return umaCaixa("Outro usuário ou outra estação está alterando os mesmos dados neste momento (conflito de "
                        "atualização no banco de dados).\rNada desta operação foi gravado: aguarde o término da outra "
                        "operação e tente novamente.",
                        DialogType::Warning);
    case 335544323: // not a database
        // An unquoted file leaves the name empty, and the sentence still reads.
        return naoEBanco(arquivoCitado(msg));
    case 335544344: { // I/O error
        // A text that does not start as the database writes it was already explained by us.
        if (msg.rfind("I/O error", 0) != 0) return umaCaixa(msg, DialogType::Error, "Erro na Base de Dados");
        const std::string arquivo = arquivoCitado(msg);
        // A read that returns fewer bytes than expected is treated as a file that is not a
        // database.
        if (contem(msg, "\"read\" operation") && contem(m, "LESS THAN EXPECTED")) return naoEBanco(arquivo);
        // I/O errors of other operations return nullopt, so AppException falls through to
        // outroErro.
        if (!contem(msg, "\"open\" operation")) return std::nullopt;
        return umaCaixa("Não foi possível abrir o arquivo do banco de dados " + arquivo + ".\r" +
                            motivoFalhaAbertura(msg) + "\r\r" + kConfiraConfiguracao,
                        DialogType::Error, "Erro na Base de Dados");
    }
    default: return std::nullopt;
    }
}

Traducao outroErro(const std::string& msg) {
    const std::string m = db::upperLatin(msg);
    // With code 0 the switch always hits default, so only the length-limit text can match here.
    if (auto t = erroConhecidoDoBanco(0, msg)) return *t;
    // "Table unknown" and "Column unknown" are told apart by the marker, and the name comes from
    // the line after it.
    if (contem(m, "TABLE UNKNOWN"))
        return erroDeEstrutura("A tabela " + nomeAposMarca(msg, m, "TABLE UNKNOWN") +
                               " não foi encontrada no banco de dados.\r\r" + kAtualizeEstrutura);
    if (contem(m, "COLUMN UNKNOWN"))
        return erroDeEstrutura("O campo " + nomeAposMarca(msg, m, "COLUMN UNKNOWN") +
                               " não foi encontrado no banco de dados.\r\r" + kAtualizeEstrutura);
    if (contem(m, "UNABLE TO COMPLETE")) return falhaDeConexao(msg);
    // Last resort: the raw text behind a generic prefix.
    return umaCaixa("O seguinte erro ocorreu...\rErro:" + msg);
}

} // namespace

// Known system reasons are matched case-insensitively. Anything else falls back to the text after
// the last '-'. Example: '... for file "X" -Some reason' gives "Some reason".
std::string motivoFalhaAbertura(const std::string& msg) {
    const std::string m = db::upperLatin(msg);
    if (contem(m, "NO SUCH FILE")) return "O arquivo não existe nessa pasta.";
    if (contem(m, "FILE NAME TOO LONG")) return "O caminho é longo demais.";
    if (contem(m, "PERMISSION DENIED")) return "O servidor de banco de dados não tem permissão para abrir o arquivo.";
    const auto p = msg.rfind('-');
    return "Motivo informado pelo banco de dados: " + aparar(p == npos ? msg : msg.substr(p + 1));
}

ErroApp classificar(const std::exception& e) {
    // FbError is checked first so its client code is kept. Only these three kinds come out of
    // classificar: ClienteBanco, Conversao and Outro.
    if (const auto* fb = dynamic_cast<const db::FbError*>(&e)) return {TipoErro::ClienteBanco, fb->what(), fb->gdsCode()};
    // dynamic_cast also matches subclasses, so any exception derived from these types counts as a
    // conversion error.
    if (dynamic_cast<const db::ConversionError*>(&e) || dynamic_cast<const std::invalid_argument*>(&e) ||
        dynamic_cast<const std::out_of_range*>(&e))
        return {TipoErro::Conversao, e.what(), 0};
    return {TipoErro::Outro, e.what(), 0};
}

Traducao AppException(const ErroApp& e, bool depuradorAtivo) {
    // Converted once here, so every branch below and the helpers receive UTF-8.
    const std::string msg = emUtf8(e.mensagem);
    switch (e.tipo) {
    case TipoErro::ClienteBanco: {
        Traducao t = TrataErroIB(e.codigo, msg);
        // TrataErroIB returns no boxes for codes outside its table, which is the signal to try the
        // next rule.
        if (!t.caixas.empty()) return t;
        if (auto c = erroConhecidoDoBanco(e.codigo, msg)) return *c;
        // A database error nothing above knows still ended the operation: the user must hear
        // of it, so it gets the rules of any other error.
        return outroErro(msg);
    }
    case TipoErro::Dataset:
        return erroDeDataset(msg);
    case TipoErro::Conversao:
        return umaCaixa("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! "
                        "O seguinte Erro Ocorreu:" +
                        msg);
    case TipoErro::AcessoInvalido:
        // Without a debugger an invalid access produces an empty Traducao, so no box is shown.
        if (depuradorAtivo) return umaCaixa(msg, DialogType::Error);
        return {};
    case TipoErro::Outro:
        break;
    }
    return outroErro(msg);
}

Traducao TrataErroIB(long codigo, const std::string& recebida) {
    // The received text is converted here too, since this function is also called on its own.
    const std::string msg = emUtf8(recebida);
    std::string texto;
    // When set, the converted message is appended directly after the Portuguese text with no
    // separator.
    bool acrescenta = false;
    switch (codigo) {
    case 335544321: texto = "Expressão numérica inválida ou string truncada. Contate Suporte"; break;
    case 335544324:
        texto = "Endereço inválido para o Banco de dados. Conexão não está Ativa";
        acrescenta = true;
        break;
    case 335544346: texto = "Tabelas de Sistema Corrompidas"; break;
    case 335544363: texto = "Operação inválida. Transação inválida ou Nula. Reinicie o Computador "; break;
    case 335544375:
        texto = "O serviço do servidor de banco de dados está parado ou não respondeu.\r\r"
                "Causas prováveis:\r"
                "1. O serviço do servidor de banco de dados não foi iniciado ou foi interrompido;\r"
                "2. O computador servidor está desligado ou fora da rede;\r"
                "3. Um antivírus ou firewall está bloqueando a comunicação com o servidor.\r\r"
                "Para verificar: no computador servidor, abra Painel de Controle > Ferramentas "
                "Administrativas > Serviços, localize o serviço do servidor de banco de dados e "
                "confira se o status é \"Em execução\"; se não estiver, clique em \"Iniciar\".";
        break;
    case 335544402:
    case 335544415:
        texto = "Internal ERROR. ";
        acrescenta = true;
        break;
    case 335544404:
        texto = "O Banco de Dados está corrompido!\r\r"
                "Anote o módulo do sistema que estava em uso quando este erro ocorreu e entre em "
                "contato com o Suporte antes de continuar.";
        break;
    case 335544451:
        texto = "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por "
                "outro Usuário";
        break;
    case 335544466:
        texto = "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos";
        break;
    case 335544472:
        texto = "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador";
        acrescenta = true;
        break;
    case 335544517:
        texto = "Exceção encontrata no banco de dados. ";
        acrescenta = true;
        break;
    case 335544531: texto = "Voce não pode entrar com um Registro NULO."; break;
    case 335544665: texto = "Chave Primária já existente. Regitro não pode ser duplicado"; break;
    case 335544676: texto = "Falta de Memória no Servidor Interbase"; break;
    case 335544706:
        texto = "O Nome do Servidor não foi Encontrado ";
        acrescenta = true;
        break;
    case 335544721:
        texto = "O servidor de rede selecionado no SetupServer não foi encontrado ";
        acrescenta = true;
        break;
    case 335544722:
        texto = "Erro na Conexão de Rede Local ";
        acrescenta = true;
        break;
    case 335544726: texto = "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"; break;
    case 335544741:
        texto = "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade "
                "selecionada ou tente mais tarde.";
        break;
    case 335544751: texto = "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"; break;
    case 335544753: texto = "Usuário Já Existente no Interbase"; break;
    case 335544754: texto = "Erro Adicionando Usuário"; break;
    case 335544755: texto = "Erro Modificando dados do Usuário"; break;
    case 335544756: texto = "Erro deletando Usuário do Servidor Interbase"; break;
    default: {
        // Unknown code: no box, and tratado false tells the caller that nothing was translated.
        Traducao nada;
        nada.tratado = false;
        return nada;
    }
    }
    return umaCaixa(acrescenta ? texto + msg : texto);
}

} // namespace voral::shell
