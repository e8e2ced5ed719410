// Runs one query through the data access layer and prints the first field
// of every row, so that a whole process can be timed against a peer shell.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ado/Connection.h"
#include "zelvik/Error.h"

int main(int argc, char** argv) {
  std::string connection, sql;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--connection") == 0) connection = argv[i + 1];
    if (std::strcmp(argv[i], "--sql") == 0) sql = argv[i + 1];
  }
  if (connection.empty() || sql.empty()) {
    std::fprintf(stderr, "usage: %s --connection CONN --sql SQL\n", argv[0]);
    return 64;
  }
  try {
    zelvik::ado::Connection source;
    source.Open(connection);
    auto rows = source.Execute(sql);
    for (; !rows->EOF_(); rows->MoveNext()) {
      std::printf("%s\n", rows->GetFields().Item(0).Value().ToText().c_str());
    }
    source.Close();
    return 0;
  } catch (const zelvik::Error& error) {
    std::fprintf(stderr, "%s\n", error.Description().c_str());
  }
  return 2;
}
