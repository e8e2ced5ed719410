#include "hostkit/Configuration.h"

#include "platform/sysdir/SystemDirectory.h"
#include "platform/xml/Document.h"
#include "validator/ColumnDefinition.h"

namespace zelvik::hostkit {

Configuration ReadConfiguration(bool withTables) {
  return ReadConfigurationFile(sysdir::SystemDirectory() + "/ETLConfig.xml", withTables);
}

Configuration ReadConfigurationFile(const std::string& path, bool withTables) {
  Configuration configuration{path, std::nullopt};
  if (!withTables) return configuration;
  try {
    auto document = MakeRef<xml::Document>();
    if (!document->Load(configuration.path)) return configuration;
    std::vector<ConfiguredTable> tables;
    for (const xml::Node& fact : document->DocumentElement().SelectNodes("//fact")) {
      ConfiguredTable table{fact.GetAttribute("OuterSourcetable"), {}};
      for (const xml::Node& node : fact.ChildNodes()) {
        if (validator::IsCheckedColumn(node)) {
          table.columns.push_back(validator::ReadColumnDefinition(node).name);
        }
      }
      tables.push_back(std::move(table));
    }
    configuration.tables = std::move(tables);
  } catch (const std::exception&) {
    // The check itself says what is wrong with the file.
  }
  return configuration;
}

}  // namespace zelvik::hostkit
