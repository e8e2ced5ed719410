#include "platform/ado/sqlite/SourceStatementLimits.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "zelvik/Settings.h"

namespace zelvik::ado::sqlite {
namespace {

constexpr int64_t kMegabyte = int64_t{1} << 20;
constexpr int64_t kDefaultMemoryMegabytes = 1024;

// A positive number given to the setting, or nothing.
std::optional<double> Configured(Setting setting) {
  const std::string text = Settings::Process().Get(setting);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != '\0' || !(value > 0)) return std::nullopt;
  return value;
}

}  // namespace

StatementLimits SourceStatementLimits(int32_t commandTimeoutSeconds, int64_t fileBytes) {
  StatementLimits limits;
  if (const std::optional<double> seconds = Configured(Setting::StatementTimeLimit)) {
    limits.time = std::chrono::milliseconds(static_cast<int64_t>(*seconds * 1000));
  } else {
    const int64_t bySize = 5 + std::max<int64_t>(fileBytes, 0) / kMegabyte;
    limits.time = std::chrono::seconds(std::max<int64_t>(commandTimeoutSeconds, bySize));
  }
  const std::optional<double> megabytes = Configured(Setting::StatementMemoryLimit);
  limits.memoryBytes = static_cast<int64_t>(megabytes.value_or(kDefaultMemoryMegabytes) *
                                            static_cast<double>(kMegabyte));
  return limits;
}

}  // namespace zelvik::ado::sqlite
