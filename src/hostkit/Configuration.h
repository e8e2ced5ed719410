#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelvik::hostkit {

// A configured table or sheet and the columns the checks look at.
struct ConfiguredTable {
  std::string name;
  std::vector<std::string> columns;
};

// What the ETL configuration of the system directory asks to be checked,
// read as the checks read it; for the summary, the JUnit report and the
// --verbose notes only.
struct Configuration {
  std::string path;
  // Empty when the file cannot be read as a configuration, or unasked.
  std::optional<std::vector<ConfiguredTable>> tables;
};

// The tables only `withTables`: reading them parses the file once more than
// the check does.
Configuration ReadConfiguration(bool withTables);
// The same for a configuration file anywhere.
Configuration ReadConfigurationFile(const std::string& path, bool withTables);

}  // namespace zelvik::hostkit
