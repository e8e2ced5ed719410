#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Provider.h"
#include "platform/ado/providers/odbc/OdbcColumn.h"

namespace zelvik::ado::odbc {

// What a provider hands to the ODBC layer to open one connection.
struct OdbcTarget {
  std::string provider;              // names the provider in every failure
  std::string connectionText;        // for the driver manager, password included
  std::string description;           // the same with the secrets masked, for messages
  std::vector<std::string> secrets;  // masked should a driver echo one
  int32_t loginTimeoutSeconds = 15;  // 0: no limit
  // Texts longer than this many UTF-16 units are bound as long texts, for a
  // driver that cuts a longer varchar parameter; 0: never.
  size_t longTextAbove = 0;
  ColumnMapper mapper;
};

// Connects through the driver manager without prompting. A failure names
// the provider, the target (without password) and the driver's reasons.
std::unique_ptr<ProviderSession> OpenOdbcSession(OdbcTarget target);

}  // namespace zelvik::ado::odbc
