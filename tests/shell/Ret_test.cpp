#include "shell/Ret.h"

#include "db/Errors.h"

#include <gtest/gtest.h>

#include <vector>

using voral::db::ConversionError;
using voral::db::Date;
using voral::db::Decimal;
using voral::db::Time;
using voral::db::Timestamp;
using voral::db::Value;
using voral::shell::Ret;

namespace {

struct Case {
    const char* tipo;
    Value valor;
    int tamanho;
    std::string esperado;
};

void expectAll(const std::vector<Case>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(Ret(c.tipo, c.valor, c.tamanho), c.esperado)
            << c.tipo << " [" << c.valor.asString() << "] " << c.tamanho;
}

Decimal dec(const char* s) { return *Decimal::parse(s); }

} // namespace

TEST(Ret, DocumentedExamples) {
    expectAll({
        {"V", "1234,5", 10, "0001234.50"},
        {"V", "-12,5", 8, "-0012.50"},
        {"N", 7, 4, "0007"},
        {"S", "Câmara Municipal", 6, "Câmara"},
        {"V", 0, 6, "000.00"},
    });
}

TEST(Ret, TextKeepsCharactersAndNeverPads) {
    expectAll({
        {"S", "Prefeitura", 4, "Pref"},
        {"S", "ab", 5, "ab"},
        {"S", "  abcdef", 4, "ab"},        // leading blanks count towards the width
        {"S", "ab   cd", 4, "ab"},         // trailing blanks of the cut are trimmed
        {"S", "ÁÉÍÓÚ", 3, "ÁÉÍ"},          // characters, not bytes
        {"S", "São João", 0, ""},
        {"S", Value(), 10, ""},
        {"S", dec("12.50"), 10, "12.50"},
        {"S", Date{2024, 3, 5}, 10, "05/03/2024"},
        {"S", Timestamp{{2024, 3, 5}, {}}, 20, "05/03/2024"},
        {"S", Timestamp{{2024, 3, 5}, {14, 30, 0, 0}}, 20, "05/03/2024 14:30:00"},
    });
}

TEST(Ret, NumberFieldsPadWithZerosAndNeverCut) {
    expectAll({
        {"N", "12.345,6", 4, "123456"},
        {"N", "123456", 3, "123456"},
        {"N", " 42 ", 5, "00042"},
        {"N", Value(), 3, "000"},
        {"N", dec("12.50"), 6, "001250"}, // a decimal's text keeps its scale
        {"N", "0001", 4, "0001"},
        {"NDIR", "7", 4, "7000"},
        {"NDIR", "1.5", 4, "1500"},
        {"NDIR", "123456", 2, "123456"},
        {"CPFSemPontos", "111.444.777-35", 11, "11144477735"},
        {"CPFSemPontos", "1.234-5", 11, "00000012345"},
        {"CPFSemPontos", "11.222.333/0001-81", 14, "11222333000181"},
        {"CPFSemPontos", "12,3", 5, "00123"},
    });
}

TEST(Ret, AmountsRoundExactly) {
    expectAll({
        {"V", dec("12.3456"), 0, "12.35"},
        {"V", dec("2.345"), 0, "2.35"},          // half away from zero, never through a double
        {"V", dec("-2.345"), 6, "-02.35"},
        {"V", dec("1.00495"), 0, "1.01"},        // first to 4 decimals (1.0050), then to 2
        {"V", dec("1.00494"), 0, "1.00"},
        {"V", dec("-0.004"), 6, "000.00"},       // rounds to zero: no sign left
        {"V", Value(std::int64_t{1500}), 10, "0001500.00"},
        {"V", Value(2.675), 0, "2.68"},          // a double is taken at 4 decimals first
        {"V", Value(0.125), 5, "00.13"},
        {"V", "1.234,56", 0, "1234.56"},          // with "," the dots group thousands
        {"V", "1234.56", 0, "1234.56"},           // without "," the dot is the decimal mark
        {"V", " 12,5 ", 6, "012.50"},
        {"V", "-1.234,5", 9, "-01234.50"},
        {"Q", "1.234.567,891", 0, "1234567.891"},
        {"Q", "0,0005", 7, "000.001"},
        {"Q", dec("3"), 7, "003.000"},
        {"Q_1", "2,25", 0, "2.3"},
        {"Q_1", "-2,25", 5, "-02.3"},
        {"Q_1", dec("0.04"), 3, "0.0"},
    });
}

TEST(Ret, NegativeAmountThatFillsTheWidthKeepsEveryDigit) {
    expectAll({
        {"V", "-1234,5", 8, "-1234.50"},   // one padding zero: the sign takes its place
        {"V", "-12345,5", 8, "-12345.50"}, // no padding zero: the sign goes in front
        {"V", "-123456,5", 8, "-123456.50"},
        {"Q", dec("-1.5"), 5, "-1.500"},
        {"Q_1", -7, 3, "-7.0"},
    });
}

TEST(Ret, EmptyOrBadNumbersAreConversionErrors) {
    for (const Value& v : {Value(), Value(""), Value("   "), Value("abc"), Value("12,3,4"), Value("1.234.567"),
                           Value("R$ 10,00"), Value(Date{2024, 1, 1})}) {
        for (const char* tipo : {"V", "Q", "Q_1"})
            EXPECT_THROW(Ret(tipo, v, 10), ConversionError) << tipo << " [" << v.asString() << "]";
    }
    try {
        Ret("V", "abc", 10);
        FAIL() << "sem exceção";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("não é um número válido"), std::string::npos) << e.what();
    }
}

TEST(Ret, Dates) {
    expectAll({
        {"D", Date{2024, 3, 5}, 10, "05/03/2024"},
        {"D", Timestamp{{2024, 3, 5}, {23, 59, 0, 0}}, 10, "05/03/2024"},
        {"D", "5/3/2024", 10, "05/03/2024"},
        {"D", " 05.03.2024 ", 10, "05/03/2024"},
        {"DTRACO", Date{2024, 3, 5}, 10, "2024-03-05"},
        {"DTRACO", "05/03/2024", 10, "2024-03-05"},
        {"DTRACO", "", 10, ""},
        {"DTRACO", "   ", 10, ""},
        {"DTRACO", Value(), 10, ""},
        {"DSBarra", Date{2024, 3, 5}, 8, "05032024"},
        {"DSBarra", "31/12/2023", 8, "31122023"},
    });
    for (const char* tipo : {"D", "DSBarra"}) {
        for (const Value& v : {Value(), Value(""), Value("  "), Value("31/02/2024"), Value("ontem"), Value(20240305)})
            EXPECT_THROW(Ret(tipo, v, 10), ConversionError) << tipo << " [" << v.asString() << "]";
    }
    EXPECT_THROW(Ret("DTRACO", "31/02/2024", 10), ConversionError);
}

TEST(Ret, LineBreakPairsGoInEveryKind) {
    expectAll({
        {"S", "Rua A\r\nNúmero 5", 30, "Rua ANúmero 5"},
        {"S", "ab\r\ncd", 4, "abcd"},          // removed before the cut
        {"N", "1\r\n2", 4, "0012"},
        {"NDIR", "1\r\n2", 4, "1200"},
        {"V", "1\r\n2,5", 6, "012.50"},
        {"Q", "1\r\n2,5", 0, "12.500"},
        {"Q_1", "1\r\n2,5", 0, "12.5"},
        {"D", "05/03/\r\n2024", 10, "05/03/2024"},
        {"DTRACO", "05/03/\r\n2024", 10, "2024-03-05"},
        {"DTRACO", "\r\n", 10, ""},
        {"DSBarra", "05/03/\r\n2024", 8, "05032024"},
        {"CPFSemPontos", "111.444\r\n.777-35", 11, "11144477735"},
        {"X", "a\r\nb", 0, "ab"},
        // A lone break or a "|" would split the record or add a field: it becomes a blank.
        {"X", "a\rb\nc", 0, "a b c"},
        {"S", "Rua A | 12", 30, "Rua A   12"},
        {"S", "linha\n", 30, "linha"},
    });
}

TEST(Ret, OtherKindsCopyTheValue) {
    expectAll({
        {"", "  livre  ", 3, "  livre  "},
        {"s", "  Câmara Municipal  ", 6, "  Câmara Municipal  "}, // kinds are case-sensitive
        {"v", "1,5", 10, "1,5"},
        {"X", 42, 10, "42"},
    });
}

// A sign has no place among the zeros of a digits-only field: such a value is refused rather
// than written as "000000000-1000".
TEST(Ret, DigitsOnlyKindsRefuseASign) {
    for (const auto& [tipo, valor] : std::vector<std::pair<const char*, Value>>{
             {"N", Value("-1000")}, {"N", Value(std::int64_t{-5})}, {"NDIR", Value("+7")}, {"N", Value(dec("-1.000"))}})
        EXPECT_THROW(Ret(tipo, valor, 14), voral::db::ConversionError) << tipo << " " << valor.asString();
    expectAll({
        {"N", "1-2", 4, "01-2"},                   // a hyphen inside a code is not a sign
        {"CPFSemPontos", "111.444.777-35", 11, "11144477735"}, // punctuation, not a sign
    });
}
