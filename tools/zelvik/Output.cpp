#include "tools/zelvik/Output.h"

#include <algorithm>

#include "tools/zelvik/Command.h"

namespace zelvik::tool {
namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are none (overlong, a surrogate, beyond U+10FFFF, cut short).
size_t Utf8SequenceAt(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  uint32_t lowest = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

const char* const kAttributeNames[6] = {"ErrID",     "Type",       "TypeValue",
                                        "TableName", "ColumnName", "ErrInfo"};

}  // namespace

int ExitStatusOf(bool verdict, const std::vector<validator::ErrorRecord>& records) {
  if (verdict) return kExitTrue;
  const bool onlyDiffers =
      !records.empty() && std::ranges::all_of(records, [](const validator::ErrorRecord& record) {
        return record.type == "T" || record.type == "C";
      });
  return onlyDiffers ? kExitDiffers : kExitIncomplete;
}

std::string JsonString(const std::string& text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = Utf8SequenceAt(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text, i, length);
        i += length;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void PrintJson(std::ostream& out, bool verdict, const std::vector<validator::ErrorRecord>& records,
               bool withErrId) {
  out << "{\"verdict\": " << (verdict ? "true" : "false") << ", \"errors\": [";
  for (size_t r = 0; r < records.size(); ++r) {
    const validator::ErrorRecord& record = records[r];
    const std::string* values[6] = {&record.errId,     &record.type,       &record.typeValue,
                                    &record.tableName, &record.columnName, &record.errInfo};
    out << (r > 0 ? ", " : "") << "{";
    for (size_t i = withErrId ? 0 : 1; i < 6; ++i) {
      out << (i > (withErrId ? 0 : 1) ? ", " : "") << JsonString(kAttributeNames[i]) << ": "
          << JsonString(*values[i]);
    }
    if (!record.detail.empty()) out << ", \"Detail\": " << JsonString(record.detail);
    out << "}";
  }
  out << "]}\n";
}

void PrintJsonError(std::ostream& out, const Error& error, const std::string& detail) {
  out << "{\"verdict\": null, \"error\": {\"number\": " << error.Number()
      << ", \"description\": " << JsonString(error.Description());
  if (!detail.empty()) out << ", \"detail\": " << JsonString(detail);
  out << "}}\n";
}

void PrintText(std::ostream& out, bool verdict,
               const std::vector<validator::ErrorRecord>& records) {
  for (const validator::ErrorRecord& record : records) {
    out << "[" << record.type << (record.typeValue.empty() ? "" : " " + record.typeValue) << "] ";
    if (!record.tableName.empty()) {
      out << record.tableName << (record.columnName.empty() ? "" : "." + record.columnName) << ": ";
    }
    out << record.errInfo << "\n";
    if (!record.detail.empty()) out << "    " << record.detail << "\n";
  }
  out << "verdict: " << (verdict ? "True" : "False") << "\n";
}

int16_t SourceTypeOption(const std::string& text) {
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < -32768 || value > 32767) {
    throw UsageError("--type needs a whole number, not '" + text + "'");
  }
  return static_cast<int16_t>(value);
}

}  // namespace zelvik::tool
