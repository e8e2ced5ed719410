#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "validator/ErrorRecords.h"
#include "zelvik/Error.h"

// What `check` and `validate` print, and the exit status they end with.
namespace zelvik::tool {

inline constexpr int kExitTrue = 0;
inline constexpr int kExitDiffers = 1;
inline constexpr int kExitError = 2;
inline constexpr int kExitIncomplete = 3;

// 1 when the source only differs from its configuration (at least one
// record, every one "T" or "C"), else 3; 0 for True.
int ExitStatusOf(bool verdict, const std::vector<validator::ErrorRecord>& records);

// A JSON string; bytes that are no UTF-8 (a file name may hold any) become
// U+FFFD, so that the document is always valid UTF-8.
std::string JsonString(const std::string& text);

// {"verdict": ..., "errors": [...]}: each record's attributes (ErrID first
// when withErrId), and "Detail" when it has one.
void PrintJson(std::ostream& out, bool verdict, const std::vector<validator::ErrorRecord>& records,
               bool withErrId);
// {"verdict": null, "error": {"number": ..., "description": ..., "detail": ...}};
// the detail only when there is one.
void PrintJsonError(std::ostream& out, const Error& error, const std::string& detail);
// "[C] Orders.Region: <message>", the detail indented below it, then the verdict.
void PrintText(std::ostream& out, bool verdict, const std::vector<validator::ErrorRecord>& records);

// The type as the decimal text of a 16-bit integer, or a UsageError.
int16_t SourceTypeOption(const std::string& text);

}  // namespace zelvik::tool
