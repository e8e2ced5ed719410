#pragma once

#include <string>

namespace zelvik::ado::excel::biff {

// Every failure of the reader: a zelvik::Error saying why the workbook cannot
// be read. The entry point adds the file's path.
[[noreturn]] void ThrowUnreadable(const std::string& why);

// A record or string that does not fit the stream it sits in.
[[noreturn]] void ThrowDamaged(const char* what);

}  // namespace zelvik::ado::excel::biff
