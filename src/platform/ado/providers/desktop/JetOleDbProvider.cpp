#include "platform/ado/providers/desktop/JetOleDbProvider.h"

#include <string_view>

#include "platform/ado/providers/desktop/access/MdbSession.h"
#include "platform/ado/providers/desktop/sqlite_file/SqliteJetSession.h"
#include "platform/ado/providers/desktop/workbook/WorkbookSession.h"
#include "platform/ado/sqlite/SqliteFile.h"
#include "platform/file/RegularFile.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";
constexpr size_t kHeadBytes = 32;  // enough to tell every kind of file apart

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw Error(errc::DataAccess,
              std::string(kProvider) + ": the file '" + path + "' cannot be opened: " + reason,
              kProvider);
}

// Access files carry their engine's name at bytes 4 to 19.
bool StartsAsAccessFile(std::string_view head) {
  if (head.size() < 19) return false;
  const std::string_view name = head.substr(4, 15);
  return name == "Standard Jet DB" || name == "Standard ACE DB";
}

class JetOleDbProvider : public Provider {
 public:
  std::unique_ptr<ProviderSession> Open(const ConnectionString& connection,
                                        progress::ProgressSink& progress) override {
    const std::string path = connection.Get("Data Source");
    if (path.empty()) Fail(path, "the connection string names no Data Source");
    // The file is looked at before any reader opens it by name, so that a
    // FIFO or a device fails here instead of blocking or reading on.
    std::string head;
    try {
      head = file::RegularFile(path).ReadHead(kHeadBytes);
    } catch (const file::FileRefused& e) {
      Fail(path, e.what());
    }

    if (text::Uppered(connection.Get("Extended Properties")).find("EXCEL 8.0") !=
        std::string::npos) {
      return excel::OpenWorkbookSession(connection, progress);
    }
    if (sqlite::StartsAsSqliteFile(head)) return OpenSqliteJetSession(connection);
    if (StartsAsAccessFile(head)) return OpenMdbSession(connection, progress);
    Fail(path, "it is not a database file");
  }
};

}  // namespace

std::unique_ptr<Provider> MakeJetOleDbProvider() { return std::make_unique<JetOleDbProvider>(); }

bool HasJetHeader(const std::string& path) {
  try {
    return StartsAsAccessFile(file::RegularFile(path).ReadHead(kHeadBytes));
  } catch (const file::FileRefused&) {
    return false;
  }
}

}  // namespace zelvik::ado
