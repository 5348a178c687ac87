#include "Emissao.h"
#include "sequences/ChaveLiberacao.h"
#include "sequences/UTrava.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

using namespace voral;
using namespace voral::sequences;

namespace {

// One throwaway key pair for the suite; the real private key never leaves support.
const chave::ParDeChaves& par() {
    static const chave::ParDeChaves p = chave::GerarPar();
    return p;
}

} // namespace

// The ID carries the request and the key sealed for the public key; the holder of the private
// key reads both back, and the installation checks the typed key against the one it drew.
TEST(ChaveTrava, SupportReadsTheRequestAndTheKeyFromTheId) {
    struct Caso {
        PedidoLiberacao pedido;
    };
    const Caso casos[] = {
        {{1, 6, 5, {2025, 6, 30}}},
        {{1, 6, 0, {2025, 12, 31}}},  // remove the lock
        {{999, 12, 12, {2099, 1, 1}}}, // the same month counts as moving back
        {{2, 1, 0, {2024, 2, 29}}},
    };
    for (const auto& c : casos) {
        const DesafioLiberacao d = CriarDesafio(par().publica, c.pedido);
        ASSERT_EQ(d.chave.size(), 8u);
        const ConteudoLiberacao lido = chave::Liberar(par().privadaPem, d.id);
        EXPECT_EQ(lido.chave, d.chave);
        EXPECT_EQ(lido.pedido.empresa, c.pedido.empresa);
        EXPECT_EQ(lido.pedido.mesAtual, c.pedido.mesAtual);
        EXPECT_EQ(lido.pedido.mesNovo, c.pedido.mesNovo);
        EXPECT_EQ(lido.pedido.dia, c.pedido.dia);
        EXPECT_TRUE(ChaveConfere(d.chave, lido.chave));
    }
}

TEST(ChaveTrava, EachIdHasItsOwnKeyAndTheIdHidesIt) {
    std::set<std::string> ids, chaves;
    const PedidoLiberacao p{1, 6, 5, {2025, 6, 30}};
    for (int i = 0; i < 50; ++i) {
        const DesafioLiberacao d = CriarDesafio(par().publica, p);
        ids.insert(d.id);
        chaves.insert(d.chave);
        EXPECT_EQ(d.id.find(d.chave), std::string::npos);
    }
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_GT(chaves.size(), 45u) << "eight random digits each time";

    // Another key pair cannot read the ID: an installation that swapped in a public key of its
    // own gets IDs that support's key rejects, and support's IDs are closed to anyone else.
    const chave::ParDeChaves outro = chave::GerarPar();
    const DesafioLiberacao d = CriarDesafio(par().publica, p);
    EXPECT_THROW(chave::Liberar(outro.privadaPem, d.id), std::invalid_argument);
}

TEST(ChaveTrava, IdsCopiedWrongAreNoticed) {
    const DesafioLiberacao d = CriarDesafio(par().publica, {1, 6, 5, {2025, 6, 30}});
    // Case, blanks and hyphens do not matter; O for 0 and I or L for 1 are read as meant.
    std::string minusculas = d.id;
    for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string semHifens;
    for (char c : d.id)
        if (c != '-') semHifens += c;
    for (const std::string& forma : {minusculas, semHifens, " " + d.id + "\n"})
        EXPECT_EQ(chave::Liberar(par().privadaPem, forma).chave, d.chave) << forma;

    std::string trocado = d.id;
    const auto p = trocado.find_first_of("23456789");
    trocado[p] = trocado[p] == '2' ? '3' : '2';
    const std::string cases[] = {trocado, d.id.substr(0, d.id.size() - 2), d.id + "AB", "", "não é um ID"};
    for (const auto& c : cases) EXPECT_THROW(chave::Liberar(par().privadaPem, c), std::invalid_argument) << c;
    EXPECT_THROW(chave::Liberar("não é uma chave", d.id), std::invalid_argument);
}

TEST(ChaveTrava, TypedKeysAreComparedAsNumbers) {
    EXPECT_TRUE(ChaveConfere("01234567", "01234567"));
    EXPECT_TRUE(ChaveConfere("01234567", "1234567"));
    EXPECT_TRUE(ChaveConfere("01234567", " 0123-4567 "));
    EXPECT_TRUE(ChaveConfere("00000000", "0"));
    EXPECT_FALSE(ChaveConfere("01234567", "01234568"));
    EXPECT_FALSE(ChaveConfere("01234567", "123456"));
    EXPECT_FALSE(ChaveConfere("01234567", ""));
    EXPECT_FALSE(ChaveConfere("01234567", "0123456A"));
    EXPECT_FALSE(ChaveConfere("", "0")) << "no key drawn, nothing accepted";
}

TEST(ChaveTrava, PublicKeysAndOutOfRangeRequests) {
    EXPECT_EQ(lerChavePublica(hexadecimal(par().publica)), par().publica);
    EXPECT_EQ(chave::PublicaDe(par().privadaPem), par().publica);
    EXPECT_FALSE(lerChavePublica("abc"));
    EXPECT_FALSE(lerChavePublica(std::string(64, 'g')));
    EXPECT_THROW(CriarDesafio("curta", {1, 6, 5, {2025, 6, 30}}), std::invalid_argument);
    EXPECT_THROW(CriarDesafio(par().publica, {1, 13, 5, {2025, 6, 30}}), std::invalid_argument);
    EXPECT_THROW(CriarDesafio(par().publica, {70000, 6, 5, {2025, 6, 30}}), std::invalid_argument);
    EXPECT_THROW(CriarDesafio(par().publica, {1, 6, 5, {1999, 12, 31}}), std::invalid_argument);
}

TEST(ChaveTrava, LockDatesAndLabels) {
    EXPECT_EQ(DataTrava("00", "2025"), std::nullopt);
    EXPECT_EQ(DataTrava("06", "2025"), (db::Date{2025, 6, 30}));
    EXPECT_EQ(DataTrava("02", "2024"), (db::Date{2024, 2, 29}));
    EXPECT_EQ(DataTrava("02", "2025"), (db::Date{2025, 2, 28}));
    EXPECT_EQ(DataTrava("12", "2025"), (db::Date{2025, 12, 31}));
    EXPECT_THROW(DataTrava("13", "2025"), std::invalid_argument);
    EXPECT_THROW(DataTrava("06", "25"), std::invalid_argument);

    EXPECT_EQ(TextoTrava(db::Value()), "Trava não Utilizada.");
    EXPECT_EQ(TextoTrava(db::Date{2025, 3, 31}), "Travado até: 03 - Março");
    EXPECT_EQ(TextoTrava(db::Date{2025, 12, 31}), "Travado até: 12 - Dezembro");

    const auto& itens = ItensMesTrava();
    ASSERT_EQ(itens.size(), 13u);
    EXPECT_EQ(itens[0].texto, "00 - SEM TRAVA");
    EXPECT_EQ(itens[3].texto, "03 - MARÇO");
    EXPECT_EQ(itens[12].valor, "12");
}
