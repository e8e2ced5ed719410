#pragma once

#include <string>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/odbc/OdbcSession.h"

namespace zelvik::ado::odbc {

// How a driver reads a braced value: as ODBC says ("}}" stands for "}"), or
// up to the first "};" with nothing doubled, as FreeTDS does.
enum class BraceRule { DoubledClosingBrace, UpToBraceSemicolon };

// The target of `provider` from the driver's own keys (`driverKeys`) and the
// data access layer's connection string (`connection`), which gives the
// login time-out through "Connect Timeout". Values that could end their
// pair early are braced, so that no value can add a key of its own; one that
// the driver cannot read back whole fails with errc::InvalidArgument.
OdbcTarget MakeTarget(const std::string& provider, const ConnectionString& driverKeys,
                      const ConnectionString& connection, ColumnMapper mapper,
                      BraceRule braces = BraceRule::DoubledClosingBrace);

// Keys that belong to the data access layer and never reach a driver.
bool IsDataAccessKey(const std::string& key);

}  // namespace zelvik::ado::odbc
