#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zelvik/Variant.h"

// Message texts, the message box and the values that the module keeps for
// each calling thread. The outside components are created on the thread's
// first use and kept until the thread ends.
namespace zelvik::support {

// Creates the resource text object unless this thread has one.
void EnsureResourceService();
// Creates the service wrapper and the context provider and sets the language.
void InitResourceService();
// Gives the thread's language context MessageLanguage() when it changed.
void ApplyMessageLanguage();
// The language whose texts the checks get: the language setting's, or
// zh-CN, the catalogue that is always installed, when it has no catalogue
// (its texts would all be empty).
std::string MessageLanguage();
// What the checks put at the end of a text they join themselves: "！"
// after Chinese texts, "!" after those of any other language.
std::string ExclamationMark();

// The text of a message key, the values filling its %1, %2, ... A failure
// to create the service passes to the caller (the next call tries again);
// a failed lookup gives the empty text.
std::string GetResString(std::string key, const std::vector<Variant>& values = {});

// A modal message box through the maker's component; returns its result.
int32_t ShowMessageBox(std::string prompt, int32_t style, std::string title, std::string helpFile,
                       int32_t helpContext);

// The module-wide result connection string of this thread.
const std::string& ResultConnectionString();
void SetResultConnectionString(std::string connectionString);

// The argument array that a lookup passes: indices 0 and 1 both empty when
// there are no values, otherwise 1..n holding the values.
Variant BuildArgumentArray(const std::vector<Variant>& values);

}  // namespace zelvik::support
