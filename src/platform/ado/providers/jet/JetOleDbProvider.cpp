#include "platform/ado/providers/jet/JetOleDbProvider.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/ado/providers/jet_excel/WorkbookSession.h"
#include "platform/ado/providers/jet_mdb/MdbSession.h"
#include "platform/ado/providers/sqlite/SqliteFile.h"
#include "platform/ado/providers/sqlite/SqliteJetSession.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw Error(errc::DataAccess,
              std::string(kProvider) + ": the file '" + path + "' cannot be opened: " + reason,
              kProvider);
}

class JetOleDbProvider : public Provider {
 public:
  std::unique_ptr<ProviderSession> Open(const ConnectionString& connection) override {
    const std::string path = connection.Get("Data Source");
    if (path.empty()) Fail(path, "the connection string names no Data Source");
    std::ifstream probe(path, std::ios::binary);
    if (!probe) Fail(path, std::strerror(errno));
    probe.close();

    if (text::Uppered(connection.Get("Extended Properties")).find("EXCEL 8.0") !=
        std::string::npos) {
      return excel::OpenWorkbookSession(connection);
    }
    if (sqlite::HasSqliteHeader(path)) return OpenSqliteJetSession(connection);
    if (HasJetHeader(path)) return OpenMdbSession(connection);
    Fail(path, "it is not a database file");
  }
};

}  // namespace

std::unique_ptr<Provider> MakeJetOleDbProvider() { return std::make_unique<JetOleDbProvider>(); }

// Access files carry their engine's name at bytes 4 to 19.
bool HasJetHeader(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[19] = {};
  if (!file.read(header, sizeof header)) return false;
  const std::string_view name(header + 4, 15);
  return name == "Standard Jet DB" || name == "Standard ACE DB";
}

}  // namespace zelvik::ado
