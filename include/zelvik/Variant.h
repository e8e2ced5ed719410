#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelvik/Api.h"
#include "zelvik/Object.h"

namespace zelvik {

// The kinds carry the numbers of the platform's variant type tags, so that a
// kind read back through a type library or a log means what it meant there.
enum class VariantKind : uint16_t {
  Empty = 0,
  Null = 1,
  Int16 = 2,
  Int32 = 3,
  Double = 5,
  Currency = 6,
  Date = 7,
  Text = 8,
  Object = 9,
  Boolean = 11,
  Int64 = 20,
  Binary = 0x2011,  // an array of bytes
  Array = 0x200C,   // an array of variants
};

// A 16-bit Boolean: True has all bits set.
inline constexpr int16_t VariantTrue = -1;
inline constexpr int16_t VariantFalse = 0;

class Variant;

// One-dimensional array of variants with its lower bound.
struct ZELVIK_API VariantArray {
  int32_t lowerBound = 0;
  std::vector<Variant> elements;

  int32_t UpperBound() const;
  // Fails with errc::SubscriptOutOfRange outside the bounds.
  Variant& At(int32_t index);
  const Variant& At(int32_t index) const;
};

class ZELVIK_API Variant {
 public:
  Variant() = default;
  Variant(std::string text);                     // NOLINT(google-explicit-constructor)
  Variant(const char* text);                     // NOLINT(google-explicit-constructor)
  Variant(int16_t value);                        // NOLINT(google-explicit-constructor)
  Variant(int32_t value);                        // NOLINT(google-explicit-constructor)
  Variant(int64_t value);                        // NOLINT(google-explicit-constructor)
  Variant(double value);                         // NOLINT(google-explicit-constructor)
  Variant(Ref<Object> object);                   // NOLINT(google-explicit-constructor)
  Variant(std::shared_ptr<VariantArray> array);  // NOLINT(google-explicit-constructor)

  static Variant Null();
  static Variant Boolean(bool value);
  static Variant Date(double oleDate);
  static Variant Currency(double value);
  static Variant Binary(std::string bytes);
  // A fresh array with the given bounds, every element empty.
  static Variant MakeArray(int32_t lowerBound, int32_t upperBound);

  VariantKind Kind() const noexcept { return kind_; }
  bool IsEmpty() const noexcept { return kind_ == VariantKind::Empty; }
  bool IsNull() const noexcept { return kind_ == VariantKind::Null; }
  bool IsObject() const noexcept { return kind_ == VariantKind::Object; }

  // Conversions with the host language's rules: text is parsed as a number
  // (blanks around it allowed), fractions round half to even, a value out of
  // range fails with errc::Overflow and one that is no number with
  // errc::TypeMismatch; Null converts to nothing and fails.
  int16_t ToInt16() const;
  int32_t ToInt32() const;
  int64_t ToInt64() const;
  double ToDouble() const;
  bool ToBool() const;
  // Empty gives "", numbers their shortest decimal text, Booleans "True"/"False".
  std::string ToText() const;

  // The held object; fails with errc::ObjectRequired for other kinds.
  const Ref<Object>& AsObject() const;
  // The held array; fails with errc::TypeMismatch for other kinds.
  VariantArray& AsArray() const;
  // The raw bytes of a Binary or the text of a Text.
  const std::string& AsBytes() const;

 private:
  VariantKind kind_ = VariantKind::Empty;
  int64_t integer_ = 0;
  double real_ = 0;
  std::string text_;
  Ref<Object> object_;
  std::shared_ptr<VariantArray> array_;
};

// Defined here rather than in the struct: sizing the vector needs Variant complete.
inline int32_t VariantArray::UpperBound() const {
  return lowerBound + static_cast<int32_t>(elements.size()) - 1;
}

}  // namespace zelvik
