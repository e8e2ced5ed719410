#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "desktop/access/MdbTestSupport.h"
#include "platform/text/SqlText.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every table of a file, each read whole, its values as text; a table that
// fails to read holds its error's description instead.
std::map<std::string, Rows> ReadEveryTable(ado::ProviderSession& session) {
  std::map<std::string, Rows> tables;
  const ado::ResultSet listed = session.OpenSchema(ado::adSchemaTables, {});
  for (const auto& row : listed.rows) {
    const std::string name = row[2].ToText();
    Rows& rows = tables[name];
    try {
      for (const auto& values :
           session.Execute("SELECT * FROM " + text::BracketedName(name), {}).rows) {
        rows.emplace_back();
        for (const Variant& value : values) {
          rows.back().push_back(value.IsNull() ? "<null>" : value.ToText());
        }
      }
    } catch (const Error& e) {
      rows = {{"error: " + e.Description()}};
    }
  }
  return tables;
}

bool Failed(const Rows& rows) {
  return rows.size() == 1 && rows[0].size() == 1 && rows[0][0].starts_with("error: ");
}

class MdbDamage : public ::testing::Test {
 protected:
  void SetUp() override { ZELVIK_SKIP_WITHOUT_TESTDATA("mdb"); }
};

// What the strict page walk refuses, a healthy file never has.
TEST_F(MdbDamage, EveryTableOfEveryTestFileReadsWhole) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Testdata("mdb"))) {
    std::unique_ptr<ado::ProviderSession> session;
    try {
      session = OpenMdb(entry.path().string());
    } catch (const Error& e) {
      EXPECT_NE(e.Description().find("password"), std::string::npos) << e.Description();
      continue;
    }
    ++files;
    for (const auto& [table, rows] : ReadEveryTable(*session)) {
      if (Failed(rows)) {
        ADD_FAILURE() << entry.path().filename() << " " << table << ": " << rows[0][0];
      }
    }
  }
  EXPECT_GT(files, 0);
}

// A file cut at any page: it does not open, or each table fails to read
// or reads as in the whole file.
TEST_F(MdbDamage, EveryTruncationIsRefusedOrReadsAsTheWhole) {
  struct File {
    const char* name;
    size_t pageSize;
  };
  const File files[] = {{"mdb/test2V2000.mdb", 4096}, {"mdb/test2V1997.mdb", 2048}};
  for (const File& file : files) ZELVIK_SKIP_WITHOUT_TESTDATA(file.name);
  for (const File& file : files) {
    const std::string whole = ReadFile(Testdata(file.name));
    ASSERT_EQ(whole.size() % file.pageSize, 0u) << file.name;
    TempDir dir;
    OnOwnThread([&] {
      const std::map<std::string, Rows> expected = ReadEveryTable(*OpenMdb(Testdata(file.name)));
      int opened = 0;
      for (size_t pages = 1; pages * file.pageSize < whole.size(); ++pages) {
        const auto path = dir.Write("cut.mdb", whole.substr(0, pages * file.pageSize));
        std::unique_ptr<ado::ProviderSession> session;
        try {
          session = OpenMdb(path.string());
        } catch (const Error&) {
          continue;
        }
        ++opened;
        for (const auto& [table, rows] : ReadEveryTable(*session)) {
          if (Failed(rows)) continue;
          const auto intact = expected.find(table);
          if (intact == expected.end()) {
            ADD_FAILURE() << file.name << " cut to " << pages << " pages lists " << table;
          } else {
            EXPECT_TRUE(rows == intact->second)
                << file.name << " cut to " << pages << " pages: " << table << " " << rows.size()
                << " vs " << intact->second.size();
          }
        }
      }
      EXPECT_GT(opened, 0) << file.name;
    });
  }
}

constexpr size_t kJet4Page = 4096;
// test2V2000.mdb keeps the definition of MSP_PROJECTS on pages 15 and 19,
// its usage map in row 0 of page 16, its one row on page 60 and its memo
// values on pages 53 to 59.
const char* const kProjects = "mdb/test2V2000.mdb";
constexpr size_t kProjectsRowPage = 60;

void SetBytes(std::string& file, size_t at, std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

void ZeroPages(std::string& file, size_t first, size_t count) {
  SetBytes(file, first * kJet4Page, std::string(count * kJet4Page, '\0'));
}

struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* query;
  const char* cause;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class MdbDamagedPage : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override { ZELVIK_SKIP_WITHOUT_TESTDATA(kProjects); }
};

// A page the table refers to but cannot have is an error of the query
// that reads the table, never the end of its rows.
TEST_P(MdbDamagedPage, FailsTheQueryThatReadsIt) {
  const DamageCase& c = GetParam();
  std::string file = ReadFile(Testdata(kProjects));
  ASSERT_EQ(file.size(), 64 * kJet4Page);
  c.damage(file);
  TempDir dir;
  const auto path = dir.Write("damaged.mdb", file);
  OnOwnThread([&] {
    auto session = OpenMdb(path.string());
    try {
      const ado::ResultSet result = session->Execute(c.query, {});
      ADD_FAILURE() << "read " << result.rows.size() << " rows";
    } catch (const Error& e) {
      EXPECT_NE(e.Description().find(c.cause), std::string::npos) << e.Description();
    }
  });
}

const char* const kNullDates =
    "SELECT COUNT(*) FROM [MSP_PROJECTS] WHERE [PROJ_CHECKEDOUTDATE] IS NULL";

INSTANTIATE_TEST_SUITE_P(
    Test2V2000, MdbDamagedPage,
    ::testing::Values(
        DamageCase{"cut_after_half", [](std::string& f) { f.resize(32 * kJet4Page); }, kNullDates,
                   "the table 'MSP_PROJECTS' cannot be read: page 60, which holds some of its "
                   "rows, lies beyond the end of the file (32 pages)"},
        DamageCase{"second_half_zeroed", [](std::string& f) { ZeroPages(f, 32, 32); }, kNullDates,
                   "page 60, which holds some of its rows, is a page of kind 0, not a data page"},
        DamageCase{"definition_page_zeroed", [](std::string& f) { ZeroPages(f, 19, 1); },
                   kNullDates,
                   "the table 'MSP_PROJECTS' cannot be read: page 19, which holds part of its "
                   "definition, is a page of kind 0, not a definition page"},
        DamageCase{"definition_in_a_circle",
                   [](std::string& f) { SetBytes(f, 19 * kJet4Page + 4, "\x0f"); }, kNullDates,
                   "page 15, which holds part of its definition, leads round in a circle"},
        DamageCase{"usage_map_row_gone",
                   [](std::string& f) { SetBytes(f, 16 * kJet4Page + 12, std::string(2, '\0')); },
                   kNullDates, "page 16, which holds its usage map, has no row 0"},
        DamageCase{"row_page_of_another_table",
                   [](std::string& f) { SetBytes(f, kProjectsRowPage * kJet4Page + 4, "\x3d"); },
                   kNullDates,
                   "page 60, which holds some of its rows, is a data page of another table"},
        DamageCase{
            "row_outside_its_page",
            [](std::string& f) { SetBytes(f, kProjectsRowPage * kJet4Page + 14, "\xff\x1f"); },
            kNullDates, "row 0 of page 60 lies outside its page"},
        DamageCase{"long_values_zeroed", [](std::string& f) { ZeroPages(f, 53, 7); },
                   "SELECT * FROM [MSP_PROJECTS]",
                   "the table 'MSP_PROJECTS' cannot be read: a memo or OLE value of its column "
                   "'PROJ_PROP_AUTHOR' cannot be read: page 59, which holds it, is a page of kind "
                   "0, not a long-value page"},
        // The first record of an OLE value's chain, on page 53, names itself as the next.
        DamageCase{
            "long_value_chain_in_a_circle",
            [](std::string& f) { SetBytes(f, 53 * kJet4Page + 20, std::string("\0\x35\0\0", 4)); },
            "SELECT * FROM [MSP_PROJECTS]",
            "its column 'RESERVED_BINARY_DATA' cannot be read: its page chain leads round "
            "in a circle"}));

}  // namespace
}  // namespace zelvik::test
