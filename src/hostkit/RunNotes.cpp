#include "hostkit/RunNotes.h"

#include "hostkit/Catalogue.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/desktop/JetOleDbProvider.h"
#include "platform/ado/providers/desktop/access/ReaderProgram.h"
#include "platform/ado/sqlite/SqliteFile.h"
#include "zelvik/Error.h"
#include "zelvik/Settings.h"

namespace zelvik::hostkit {
namespace {

// The file of a type 1 or 2 description; the check itself says when it has none.
std::string SourceFile(const SourceDescription& source) {
  try {
    return source.File();
  } catch (const Error&) {
    return {};
  }
}

std::string DesktopFileKind(const std::string& file) {
  if (ado::sqlite::HasSqliteHeader(file)) return "an SQLite file";
  if (ado::HasJetHeader(file)) {
    return "an Access file, read by " + ado::mdb::ReaderProgramPath();
  }
  return "no database file this build reads";
}

std::string ProviderOf(const SourceDescription& source, int16_t type) {
  switch (type) {
    case 0:
      return "SQLOLEDB.1 through the ODBC driver " +
             Settings::Process().Get(Setting::SqlServerOdbcDriver);
    case 1:
      return "Microsoft.Jet.OLEDB.4.0; " + SourceFile(source) + " is " +
             DesktopFileKind(SourceFile(source));
    case 2:
      return "Microsoft.Jet.OLEDB.4.0 with Extended Properties=Excel 8.0 (a workbook)";
    default:
      return "none: no source type " + std::to_string(type);
  }
}

}  // namespace

std::vector<std::string> WhatIsOpened(const SourceDescription& source, int16_t type,
                                      const Configuration& configuration,
                                      const std::string& resultConnection) {
  const Settings& settings = Settings::Process();
  std::vector<std::string> notes = {"registry " + settings.Get(Setting::RegistryDirectory),
                                    "messages " + CatalogueInUse().string()};
  std::string counts = " (not readable)";
  if (configuration.tables) {
    size_t columns = 0;
    for (const ConfiguredTable& table : *configuration.tables) columns += table.columns.size();
    counts = " (" + std::to_string(configuration.tables->size()) + " facts, " +
             std::to_string(columns) + " columns)";
  }
  notes.push_back("configuration " + configuration.path + counts);
  notes.push_back("source " + source.Masked() + " of type " + std::to_string(type) + ", provider " +
                  ProviderOf(source, type));
  if (resultConnection.empty()) return notes;
  std::string provider = "MSDASQL";
  try {
    provider = ado::ConnectionString::Parse(resultConnection).Get("Provider", provider);
  } catch (const std::exception&) {
  }
  notes.push_back("result database " + MaskedConnectionString(resultConnection) + ", provider " +
                  provider);
  return notes;
}

}  // namespace zelvik::hostkit
