#include "entry/ProviderKeys.h"

#include <array>

namespace zelvik::entry {
namespace {

// The paths exactly as the probe passes them; the registry ignores case.
constexpr std::array<std::string_view, 1> kServer = {
    "software\\microsoft\\microsoft sql server\\8.00.000"};
constexpr std::array<std::string_view, 2> kDesktopDatabase = {
    "software\\microsoft\\office\\8.0\\Access", "software\\microsoft\\office\\9.0\\Access"};
constexpr std::array<std::string_view, 2> kWorkbook = {"software\\microsoft\\office\\8.0\\Excel",
                                                       "software\\microsoft\\office\\9.0\\Excel"};

constexpr std::array<ProviderKeys, 3> kTable = {{
    {"0", "SQLOLEDB.1", kServer},
    {"1", "Microsoft.Jet.OLEDB.4.0", kDesktopDatabase},
    {"2", "Microsoft.Jet.OLEDB.4.0", kWorkbook},
}};

}  // namespace

std::span<const ProviderKeys> ProviderKeyTable() { return kTable; }

std::span<const std::string_view> CandidateKeys(std::string_view sourceType) {
  for (const ProviderKeys& row : kTable) {
    if (row.sourceType == sourceType) return row.candidates;
  }
  return {};
}

}  // namespace zelvik::entry
