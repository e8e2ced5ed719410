#pragma once

#include <string>

#include "entry/ProviderKeys.h"
#include "platform/registry/Registry.h"

// What the tests of `zelvik check` run on: a desktop database source with
// Orders (Id INTEGER, Region VARCHAR(15)) whose one row has no Region, two
// configurations for it, and the result table as a host makes it.
namespace zelvik::test {

inline constexpr const char* kSampleOrders =
    "CREATE TABLE Orders (Id INTEGER, Region VARCHAR(15)); INSERT INTO Orders VALUES (1, NULL);";
inline constexpr const char* kSampleResultTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT, "
    "ErrInfo TEXT);";
// Three problems: Region holds a null, and the tables Gone and Lost are missing.
inline const std::string kFaultySample =
    "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
    "sourcetype=\"CHAR\" isnull=\"0\" length=\"15\"/></fact><fact OuterSourcetable=\"Gone\"/>"
    "<fact OuterSourcetable=\"Lost\"/></ETL>";
inline const std::string kMatchingSample =
    "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Id\" "
    "sourcetype=\"INT\" isnull=\"1\" length=\"\"/></fact></ETL>";

// Writes the keys that the provider probe finds for every source type into
// the registry that the settings name.
inline void InstallEveryProvider() {
  for (const entry::ProviderKeys& row : entry::ProviderKeyTable()) {
    registry::CreateKey(registry::HKEY_LOCAL_MACHINE, std::string(row.candidates.back()));
  }
}

}  // namespace zelvik::test
