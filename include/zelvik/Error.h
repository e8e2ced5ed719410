#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "zelvik/Api.h"

namespace zelvik {

// Error numbers follow the HRESULT convention so that a failure keeps its
// meaning when it crosses the COM-style boundary.
namespace errc {
inline constexpr int32_t Fail = static_cast<int32_t>(0x80004005);
inline constexpr int32_t InvalidArgument = static_cast<int32_t>(0x80070057);
inline constexpr int32_t NotImplemented = static_cast<int32_t>(0x80004001);
// A check stopped by its caller (CallSettings::stop).
inline constexpr int32_t Aborted = static_cast<int32_t>(0x80004004);
inline constexpr int32_t OutOfMemory = static_cast<int32_t>(0x8007000E);
inline constexpr int32_t ClassNotRegistered = static_cast<int32_t>(0x80040154);
inline constexpr int32_t UnknownName = static_cast<int32_t>(0x80020006);
inline constexpr int32_t MemberNotFound = static_cast<int32_t>(0x80020003);
inline constexpr int32_t BadParameterCount = static_cast<int32_t>(0x8002000E);
// Runtime errors of the Windows host language's runtime, as they surface
// through dispatch.
inline constexpr int32_t Overflow = static_cast<int32_t>(0x800A0006);
inline constexpr int32_t SubscriptOutOfRange = static_cast<int32_t>(0x800A0009);
inline constexpr int32_t TypeMismatch = static_cast<int32_t>(0x800A000D);
inline constexpr int32_t ObjectRequired = static_cast<int32_t>(0x800A01A8);
inline constexpr int32_t ObjectVariableNotSet = static_cast<int32_t>(0x800A005B);
inline constexpr int32_t InvalidUseOfNull = static_cast<int32_t>(0x800A005E);
// Data access failures.
inline constexpr int32_t DataAccess = static_cast<int32_t>(0x80004005);
inline constexpr int32_t ObjectClosed = static_cast<int32_t>(0x800A0E78);
inline constexpr int32_t CantConvertValue = static_cast<int32_t>(0x80040E07);
inline constexpr int32_t NoSuchTable = static_cast<int32_t>(0x80040E37);
inline constexpr int32_t ItemNotFound = static_cast<int32_t>(0x800A0CC1);
inline constexpr int32_t NoCurrentRecord = static_cast<int32_t>(0x800A0BCD);
// XML document failures.
inline constexpr int32_t XmlParse = static_cast<int32_t>(0xC00CE500);
}  // namespace errc

// The one failure type of the library: a number, a description for people
// and the component that raised it.
class ZELVIK_API Error : public std::runtime_error {
 public:
  Error(int32_t number, const std::string& description, std::string source)
      : std::runtime_error(description), number_(number), source_(std::move(source)) {}

  int32_t Number() const noexcept { return number_; }
  std::string Description() const { return what(); }
  const std::string& Source() const noexcept { return source_; }

 private:
  int32_t number_;
  std::string source_;
};

}  // namespace zelvik
