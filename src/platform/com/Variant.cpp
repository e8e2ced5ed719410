#include "zelvik/Variant.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/com/NumberText.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik {
namespace {

constexpr const char* kSource = "Zelvik";

[[noreturn]] void Fail(int32_t number, const std::string& description) {
  throw Error(number, description, kSource);
}

[[noreturn]] void FailOverflow() { Fail(errc::Overflow, "Overflow"); }
[[noreturn]] void FailTypeMismatch() { Fail(errc::TypeMismatch, "Type mismatch"); }

// The value of the object's default member, which the host language uses
// wherever an object stands for a plain value.
Variant DefaultValue(const Ref<Object>& object) {
  if (!object) Fail(errc::ObjectVariableNotSet, "Object variable not set");
  return object->Invoke(0, InvokeKind::PropertyGet, {});
}

template <class Integer>
Integer IntegerFromDouble(double value) {
  if (std::isnan(value)) FailOverflow();
  double rounded = com::RoundHalfEven(value);
  // The upper limit as a double is exact for 16 and 32 bits; for 64 bits
  // 2^63 itself is already out of range.
  if (rounded < static_cast<double>(std::numeric_limits<Integer>::min()) ||
      rounded >= -static_cast<double>(std::numeric_limits<Integer>::min())) {
    FailOverflow();
  }
  return static_cast<Integer>(rounded);
}

template <class Integer>
Integer IntegerFromInt64(int64_t value) {
  if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max()) {
    FailOverflow();
  }
  return static_cast<Integer>(value);
}

com::ParsedNumber NumberFromText(const std::string& text) {
  auto number = com::ParseNumber(text);
  if (!number) FailTypeMismatch();
  return *number;
}

// The conversions below serve the integer widths and double alike.
template <class Number>
Number NumberFromInt64(int64_t value) {
  if constexpr (std::is_floating_point_v<Number>) {
    return static_cast<Number>(value);
  } else {
    return IntegerFromInt64<Number>(value);
  }
}

template <class Number>
Number NumberFromDouble(double value) {
  if constexpr (std::is_floating_point_v<Number>) {
    return value;
  } else {
    return IntegerFromDouble<Number>(value);
  }
}

template <class Number>
Number NumberOf(const Variant& value) {
  if constexpr (std::is_same_v<Number, int16_t>) {
    return value.ToInt16();
  } else if constexpr (std::is_same_v<Number, int32_t>) {
    return value.ToInt32();
  } else if constexpr (std::is_same_v<Number, int64_t>) {
    return value.ToInt64();
  } else {
    return value.ToDouble();
  }
}

template <class Number>
Number ConvertToNumber(VariantKind kind, int64_t integer, double real, const std::string& text,
                       const Ref<Object>& object) {
  switch (kind) {
    case VariantKind::Empty:
      return 0;
    case VariantKind::Null:
      Fail(errc::InvalidUseOfNull, "Invalid use of Null");
    case VariantKind::Int16:
    case VariantKind::Int32:
    case VariantKind::Int64:
    case VariantKind::Boolean:
      return NumberFromInt64<Number>(integer);
    case VariantKind::Double:
    case VariantKind::Currency:
    case VariantKind::Date:
      return NumberFromDouble<Number>(real);
    case VariantKind::Text: {
      auto number = NumberFromText(text);
      if (auto* whole = std::get_if<int64_t>(&number)) return NumberFromInt64<Number>(*whole);
      // A text beyond the range of a double overflows whatever it converts to.
      const double parsed = std::get<double>(number);
      if (std::isinf(parsed)) FailOverflow();
      return NumberFromDouble<Number>(parsed);
    }
    case VariantKind::Object:
      return NumberOf<Number>(DefaultValue(object));
    case VariantKind::Binary:
    case VariantKind::Array:
      break;
  }
  FailTypeMismatch();
}

}  // namespace

Variant& VariantArray::At(int32_t index) {
  if (index < lowerBound || index > UpperBound()) {
    Fail(errc::SubscriptOutOfRange, "Subscript out of range");
  }
  return elements[static_cast<size_t>(index - lowerBound)];
}

const Variant& VariantArray::At(int32_t index) const {
  return const_cast<VariantArray*>(this)->At(index);
}

Variant::Variant(std::string text) : kind_(VariantKind::Text), text_(std::move(text)) {}
Variant::Variant(const char* text) : Variant(std::string(text)) {}
Variant::Variant(int16_t value) : kind_(VariantKind::Int16), integer_(value) {}
Variant::Variant(int32_t value) : kind_(VariantKind::Int32), integer_(value) {}
Variant::Variant(int64_t value) : kind_(VariantKind::Int64), integer_(value) {}
Variant::Variant(double value) : kind_(VariantKind::Double), real_(value) {}
Variant::Variant(Ref<Object> object) : kind_(VariantKind::Object), object_(std::move(object)) {}
Variant::Variant(std::shared_ptr<VariantArray> array)
    : kind_(VariantKind::Array),
      array_(array ? std::move(array) : std::make_shared<VariantArray>()) {}

Variant Variant::Null() {
  Variant value;
  value.kind_ = VariantKind::Null;
  return value;
}

Variant Variant::Boolean(bool value) {
  Variant result;
  result.kind_ = VariantKind::Boolean;
  result.integer_ = value ? VariantTrue : VariantFalse;
  return result;
}

Variant Variant::Date(double oleDate) {
  Variant value(oleDate);
  value.kind_ = VariantKind::Date;
  return value;
}

Variant Variant::Currency(double value) {
  Variant result(value);
  result.kind_ = VariantKind::Currency;
  return result;
}

Variant Variant::Binary(std::string bytes) {
  Variant value(std::move(bytes));
  value.kind_ = VariantKind::Binary;
  return value;
}

Variant Variant::MakeArray(int32_t lowerBound, int32_t upperBound) {
  auto array = std::make_shared<VariantArray>();
  array->lowerBound = lowerBound;
  if (upperBound >= lowerBound) {
    array->elements.resize(static_cast<size_t>(int64_t{upperBound} - lowerBound + 1));
  }
  return Variant(std::move(array));
}

int16_t Variant::ToInt16() const {
  return ConvertToNumber<int16_t>(kind_, integer_, real_, text_, object_);
}

int32_t Variant::ToInt32() const {
  return ConvertToNumber<int32_t>(kind_, integer_, real_, text_, object_);
}

int64_t Variant::ToInt64() const {
  return ConvertToNumber<int64_t>(kind_, integer_, real_, text_, object_);
}

double Variant::ToDouble() const {
  return ConvertToNumber<double>(kind_, integer_, real_, text_, object_);
}

bool Variant::ToBool() const {
  if (kind_ == VariantKind::Text) {
    std::string lowered;
    for (char c : text_) {
      if (c != ' ' && c != '\t') {
        lowered += text::LowerByte(c);
      }
    }
    if (lowered == "true") return true;
    if (lowered == "false") return false;
  }
  if (kind_ == VariantKind::Object) return DefaultValue(object_).ToBool();
  return ToDouble() != 0;
}

std::string Variant::ToText() const {
  switch (kind_) {
    case VariantKind::Empty:
      return "";
    case VariantKind::Null:
      Fail(errc::InvalidUseOfNull, "Invalid use of Null");
    case VariantKind::Int16:
    case VariantKind::Int32:
    case VariantKind::Int64:
      return std::to_string(integer_);
    case VariantKind::Boolean:
      return integer_ != 0 ? "True" : "False";
    case VariantKind::Double:
      return com::FormatDouble(real_);
    case VariantKind::Currency:
      // Currency holds four decimals; more in the double are noise.
      return com::FormatDouble(std::round(real_ * 10000.0) / 10000.0);
    case VariantKind::Date:
      return com::FormatOleDate(real_);
    case VariantKind::Text:
    case VariantKind::Binary:
      return text_;
    case VariantKind::Object:
      return DefaultValue(object_).ToText();
    case VariantKind::Array:
      break;
  }
  FailTypeMismatch();
}

const Ref<Object>& Variant::AsObject() const {
  if (kind_ != VariantKind::Object) Fail(errc::ObjectRequired, "Object required");
  return object_;
}

VariantArray& Variant::AsArray() const {
  if (kind_ != VariantKind::Array) FailTypeMismatch();
  return *array_;
}

const std::string& Variant::AsBytes() const {
  if (kind_ != VariantKind::Binary && kind_ != VariantKind::Text) FailTypeMismatch();
  return text_;
}

}  // namespace zelvik
