#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"

namespace zelvik::ado::excel::biff {

// What a built-in number format shows regardless of the format text a file
// stores for it; nothing for the ids whose meaning depends on that text.
std::optional<CellValue::Format> BuiltInFormat(uint16_t formatId);

// Classifies a number format code: a date when it shows a date or time part
// (d, m, y, h, s outside quoted text, brackets and escapes), currency when it
// shows a currency symbol or a [$symbol-locale] tag, otherwise general.
CellValue::Format ClassifyFormatCode(std::string_view code);

}  // namespace zelvik::ado::excel::biff
