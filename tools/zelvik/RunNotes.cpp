#include "tools/zelvik/RunNotes.h"

#include <filesystem>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/desktop/JetOleDbProvider.h"
#include "platform/ado/providers/desktop/access/ReaderProgram.h"
#include "platform/ado/sqlite/SqliteFile.h"
#include "runtime/InstalledTree.h"
#include "tools/zelvik/Credentials.h"
#include "zelvik/Settings.h"

namespace zelvik::tool {
namespace {

// The file of a type 1 or 2 description: piece 1's value, as the validator reads it.
std::string SourceFile(const std::string& description) {
  const size_t first = description.find(';');
  if (first == std::string::npos) return {};
  std::string piece = description.substr(first + 1, description.find(';', first + 1) - first - 1);
  const size_t equals = piece.find('=');
  if (equals == std::string::npos) return {};
  piece = piece.substr(equals + 1);
  return piece.substr(0, piece.find('='));
}

std::string DesktopFileKind(const std::string& file) {
  if (ado::sqlite::HasSqliteHeader(file)) return "an SQLite file";
  if (ado::HasJetHeader(file)) {
    return "an Access file, read by " + ado::mdb::ReaderProgramPath();
  }
  return "no database file this build reads";
}

std::string ProviderOf(const std::string& description, int16_t type) {
  switch (type) {
    case 0:
      return "SQLOLEDB.1 through the ODBC driver " +
             Settings::Process().Get(Setting::SqlServerOdbcDriver);
    case 1:
      return "Microsoft.Jet.OLEDB.4.0; " + SourceFile(description) + " is " +
             DesktopFileKind(SourceFile(description));
    case 2:
      return "Microsoft.Jet.OLEDB.4.0 with Extended Properties=Excel 8.0 (a workbook)";
    default:
      return "none: no source type " + std::to_string(type);
  }
}

}  // namespace

void NoteWhatIsOpened(VerboseLog& log, const std::string& maskedSource,
                      const std::string& sourceDescription, int16_t type,
                      const Configuration& configuration, const std::string& resultConnection) {
  // Finding the catalogue's folder and the kind of the source file reads the disk.
  if (!log.Verbose()) return;
  const Settings& settings = Settings::Process();
  log.Note("registry " + settings.Get(Setting::RegistryDirectory));
  log.Note("messages " +
           (CatalogueDirectory() / (settings.Get(Setting::MessageLanguage) + ".txt")).string());
  std::string counts = " (not readable)";
  if (configuration.tables) {
    size_t columns = 0;
    for (const ConfiguredTable& table : *configuration.tables) columns += table.columns.size();
    counts = " (" + std::to_string(configuration.tables->size()) + " facts, " +
             std::to_string(columns) + " columns)";
  }
  log.Note("configuration " + configuration.path + counts);
  log.Note("source " + maskedSource + " of type " + std::to_string(type) + ", provider " +
           ProviderOf(sourceDescription, type));
  if (resultConnection.empty()) return;
  std::string provider = "MSDASQL";
  try {
    provider = ado::ConnectionString::Parse(resultConnection).Get("Provider", provider);
  } catch (const std::exception&) {
  }
  log.Note("result database " + MaskedConnectionString(resultConnection) + ", provider " +
           provider);
}

}  // namespace zelvik::tool
