#include "platform/ado/providers/jet_excel/xlsx/CellReference.h"

namespace zelvik::ado::excel::xlsx {
namespace {

constexpr uint32_t kRows = 1048576;
constexpr uint32_t kColumns = 16384;

}  // namespace

std::optional<CellReference> ParseCellReference(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  uint64_t column = 0;
  size_t letters = 0;
  for (; i < text.size() && letters < 4; ++i, ++letters) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + static_cast<uint64_t>(c - 'A' + 1);
  }
  if (i < text.size() && text[i] == '$') ++i;
  uint64_t row = 0;
  size_t digits = 0;
  for (; i < text.size() && digits < 8; ++i, ++digits) {
    const char c = text[i];
    if (c < '0' || c > '9') break;
    row = row * 10 + static_cast<uint64_t>(c - '0');
  }
  if (i != text.size() || (letters == 0 && digits == 0)) return std::nullopt;
  CellReference reference;
  if (letters > 0) {
    if (column > kColumns) return std::nullopt;
    reference.column = static_cast<uint32_t>(column - 1);
  }
  if (digits > 0) {
    if (row == 0 || row > kRows) return std::nullopt;
    reference.row = static_cast<uint32_t>(row - 1);
  }
  return reference;
}

}  // namespace zelvik::ado::excel::xlsx
