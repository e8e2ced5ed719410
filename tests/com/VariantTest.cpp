#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelvik/Error.h"
#include "zelvik/Variant.h"

namespace zelvik {
namespace {

// Runs a conversion and returns the error number it failed with, if any.
template <class F>
std::optional<int32_t> FailureOf(F&& conversion) {
  try {
    conversion();
  } catch (const Error& error) {
    return error.Number();
  }
  return std::nullopt;
}

struct IntegerCase {
  const char* name;
  Variant input;
  std::optional<int32_t> expected;  // nullopt: the conversion fails
  int32_t error = 0;
};

TEST(VariantTest, ToInt16FollowsHostLanguageRules) {
  const std::vector<IntegerCase> cases = {
      {"empty is zero", Variant(), 0},
      {"half rounds to even below", Variant(2.5), 2},
      {"half rounds to even above", Variant(3.5), 4},
      {"negative half to even", Variant(-2.5), -2},
      {"fraction above half", Variant(2.51), 3},
      {"text with blanks", Variant("  42 "), 42},
      {"text with fraction", Variant("0.5"), 0},
      {"text with sign and exponent", Variant("-1.5e1"), -15},
      {"hex literal", Variant("&HFFFF"), -1},
      {"true is minus one", Variant::Boolean(true), -1},
      {"largest", Variant(32767), 32767},
      {"smallest by rounding", Variant(-32768.5), -32768},
      {"rounds past the top", Variant(32767.5), std::nullopt, errc::Overflow},
      {"int32 too large", Variant(int32_t{40000}), std::nullopt, errc::Overflow},
      {"text too large", Variant("32768"), std::nullopt, errc::Overflow},
      {"no number", Variant("12a"), std::nullopt, errc::TypeMismatch},
      {"empty text", Variant(""), std::nullopt, errc::TypeMismatch},
      {"comma list", Variant("18,2"), std::nullopt, errc::TypeMismatch},
      {"null", Variant::Null(), std::nullopt, errc::InvalidUseOfNull},
      {"array", Variant::MakeArray(0, 1), std::nullopt, errc::TypeMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.expected) {
      EXPECT_EQ(c.input.ToInt16(), *c.expected);
    } else {
      EXPECT_EQ(FailureOf([&] { c.input.ToInt16(); }), c.error);
    }
  }
}

TEST(VariantTest, WiderIntegersHaveTheirOwnRange) {
  EXPECT_EQ(Variant(int32_t{40000}).ToInt32(), 40000);
  EXPECT_EQ(Variant("2147483647").ToInt32(), 2147483647);
  EXPECT_EQ(FailureOf([] { Variant(2147483647.5).ToInt32(); }), errc::Overflow);
  EXPECT_EQ(FailureOf([] { Variant(int64_t{1} << 40).ToInt32(); }), errc::Overflow);
  // Whole-number text converts exactly, beyond what a double holds.
  EXPECT_EQ(Variant("9007199254740993").ToInt64(), 9007199254740993LL);
  EXPECT_EQ(FailureOf([] { Variant(9.3e18).ToInt64(); }), errc::Overflow);
  EXPECT_EQ(FailureOf([] { Variant("1e400").ToDouble(); }), errc::Overflow);
}

TEST(VariantTest, ToBoolAcceptsNumbersAndTruthWords) {
  EXPECT_TRUE(Variant(" TRUE ").ToBool());
  EXPECT_FALSE(Variant("false").ToBool());
  EXPECT_TRUE(Variant("-1").ToBool());
  EXPECT_FALSE(Variant(0.0).ToBool());
  EXPECT_FALSE(Variant().ToBool());
  EXPECT_EQ(FailureOf([] { Variant("yes").ToBool(); }), errc::TypeMismatch);
}

TEST(VariantTest, ToTextGivesShortDecimalText) {
  const std::vector<std::pair<Variant, std::string>> cases = {
      {Variant(), ""},
      {Variant(int16_t{-7}), "-7"},
      {Variant(int64_t{1234567890123}), "1234567890123"},
      {Variant(0.1), "0.1"},
      {Variant(0.1 + 0.2), "0.3"},
      {Variant(1.0 / 3.0), "0.333333333333333"},
      {Variant(1e15), "1E+15"},
      {Variant(0.00001), "1E-05"},
      {Variant(-2.5), "-2.5"},
      {Variant::Boolean(true), "True"},
      {Variant::Boolean(false), "False"},
      {Variant::Currency(12.34), "12.34"},
      {Variant::Date(45292.0), "2024-01-01"},
      {Variant::Date(45292.75), "2024-01-01 18:00:00"},
      {Variant::Date(0.5), "12:00:00"},
      {Variant("text"), "text"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(input.ToText(), expected);
  EXPECT_EQ(FailureOf([] { Variant::Null().ToText(); }), errc::InvalidUseOfNull);
}

TEST(VariantTest, AccessorsRefuseOtherKinds) {
  EXPECT_EQ(FailureOf([] { Variant("x").AsObject(); }), errc::ObjectRequired);
  EXPECT_EQ(FailureOf([] { Variant(1).AsArray(); }), errc::TypeMismatch);
  EXPECT_EQ(FailureOf([] { Variant(1).AsBytes(); }), errc::TypeMismatch);
  EXPECT_EQ(Variant::Binary(std::string("\0\1", 2)).AsBytes(), std::string("\0\1", 2));
}

TEST(VariantTest, ArraysKeepTheirBounds) {
  Variant array = Variant::MakeArray(1, 2);
  auto& elements = array.AsArray();
  EXPECT_EQ(elements.lowerBound, 1);
  EXPECT_EQ(elements.UpperBound(), 2);
  elements.At(2) = Variant("b");
  EXPECT_EQ(elements.At(2).ToText(), "b");
  EXPECT_TRUE(elements.At(1).IsEmpty());
  EXPECT_EQ(FailureOf([&] { elements.At(0); }), errc::SubscriptOutOfRange);
  EXPECT_EQ(FailureOf([&] { elements.At(3); }), errc::SubscriptOutOfRange);
  EXPECT_EQ(Variant::MakeArray(0, -1).AsArray().UpperBound(), -1);
}

}  // namespace
}  // namespace zelvik
