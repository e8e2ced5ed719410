#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/SqliteFixture.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/desktop/sqlite_file/SqliteJetSession.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

// Each table read whole, its values as text; a table that fails to read
// holds "error" instead.
std::vector<std::string> ReadTables(const std::string& path) {
  std::vector<std::string> tables;
  const auto session = OpenSqliteJetSession(
      ConnectionString::Parse("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path));
  for (const char* table : {"small", "wide", "[long texts]"}) {
    std::string text = table;
    try {
      for (const auto& row : session->Execute(std::string("SELECT * FROM ") + table, {}).rows) {
        for (const Variant& value : row) text += "|" + (value.IsNull() ? "<null>" : value.ToText());
      }
    } catch (const Error&) {
      text += " error";
    }
    tables.push_back(text);
  }
  return tables;
}

// A file cut at any byte does not open, or each table fails to read or
// reads as in the whole file. SQLite itself reads the cut end of a page as
// zeros.
TEST(SqliteTruncation, EveryCutIsRefusedOrReadsAsTheWhole) {
  test::TempDir dir;
  // Small pages spread a few rows over many pages; a text over several
  // pages needs overflow pages.
  std::string script =
      "PRAGMA page_size = 512; CREATE TABLE small(a INTEGER, b TEXT);"
      "CREATE TABLE wide(x TEXT, y REAL, z BLOB); CREATE TABLE \"long texts\"(t TEXT);";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    script += "INSERT INTO small VALUES (" + n + ", " + (i % 7 ? "'row " + n + "'" : "NULL") + ");";
    script += "INSERT INTO wide VALUES (printf('%.*c', 60, 'w'), " + n + ".5, x'00ff');";
  }
  script += "INSERT INTO \"long texts\" VALUES (printf('%.*c', 3000, 'L'));";
  const auto whole = test::ReadFile(test::CreateSqliteFile(dir / "whole.db", script));
  const std::vector<std::string> expected = ReadTables((dir / "whole.db").string());
  ASSERT_GE(whole.size() / 512, 16u);
  for (const std::string& table : expected) ASSERT_FALSE(table.ends_with(" error")) << table;
  for (size_t size = 0; size < whole.size(); ++size) {
    const auto path = dir.Write("cut.db", whole.substr(0, size));
    std::vector<std::string> tables;
    try {
      tables = ReadTables(path.string());
    } catch (const Error&) {
      continue;
    }
    for (size_t i = 0; i < tables.size(); ++i) {
      if (!tables[i].ends_with(" error")) {
        EXPECT_EQ(tables[i], expected[i]) << "cut to " << size << " bytes";
      }
    }
  }
}

}  // namespace
}  // namespace zelvik::ado
