#include "Harnesses.h"
#include "ProbeSource.h"
#include "ScratchFile.h"
#include "platform/ado/Connection.h"
#include "zelvik/Error.h"

namespace zelvik::fuzz {

void FuzzSqliteFile(Input input) {
  const std::string& path =
      ScratchFile("source.db", {reinterpret_cast<const char*>(input.data()), input.size()});
  std::string connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
                                 ";Mode=ReadWrite;Persist Security Info=False";
  ProbeSource(connectionString);
  // The table checks look tables up in the catalogue by name and type.
  ado::Connection connection;
  try {
    connection.Open(connectionString);
    connection.Execute(
        "SELECT COUNT(*) FROM msysobjects WHERE name = 'Orders' AND Type IN (1, 4, 5, 6)");
  } catch (const Error&) {
  }
}

}  // namespace zelvik::fuzz
