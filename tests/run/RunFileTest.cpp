#include <gtest/gtest.h>

#include <string>

#include "support/RunTool.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"

namespace zelvik::test {
namespace {

struct RefusedCase {
  const char* what;
  std::string yaml;
  std::string expected;  // "LINE:COLUMN: part of the reason"
};

// Each file is refused before anything runs, saying where and why.
TEST(RunFileTest, RefusesAWrongFileWithItsLineAndColumn) {
  const TempDir dir;
  dir.Write("sales/ETLConfig.xml", "<ETL/>");
  CreateSqliteFile(dir / "source.db", "CREATE TABLE t (c INTEGER);");
  const std::string source = "    source: \"S;Data Source=" + (dir / "source.db").string() + "\"\n";
  const std::string check =
      "  - name: a\n    type: 1\n" + source + "    config: sales/ETLConfig.xml\n";
  const std::string db = (dir / "results.db").string();
  const RefusedCase cases[] = {
      {"an unknown key", "checks:\n" + check + "    tiemout: 5\n", "6:5: unknown key 'tiemout'"},
      {"a key given twice", "checks:\n" + check + "    type: 2\n",
       "6:5: the key 'type' is given twice in a check (first at line 3)"},
      {"a key twice in defaults", "defaults:\n  timeout: 5\n  timeout: 6\nchecks:\n" + check,
       "3:3: the key 'timeout' is given twice in defaults"},
      {"a name given twice", "checks:\n" + check + check, "6:5: a second check named 'a'"},
      {"no config", "checks:\n  - name: a\n    type: 1\n" + source,
       "2:5: the check has no 'config'"},
      {"no source", "checks:\n  - name: a\n    type: 1\n    config: sales/ETLConfig.xml\n",
       "2:5: the check has no source"},
      {"no type", "checks:\n  - name: a\n" + source + "    config: sales/ETLConfig.xml\n",
       "2:5: the check has no 'type'"},
      {"two sources", "checks:\n" + check + "    source-env: SOURCE\n", "6:5: give only one of"},
      {"a name in defaults", "defaults:\n  name: x\nchecks:\n" + check,
       "2:3: unknown key 'name' in defaults"},
      {"an unknown top key", "check:\n" + check, "1:1: unknown key 'check' in the run file"},
      {"no checks", "checks: []\n", "1:1: 'checks' must be a list"},
      {"a timeout of words", "checks:\n" + check + "    timeout: soon\n",
       "6:14: timeout takes whole seconds"},
      {"a type of words", "checks:\n  - name: a\n    type: one\n" + source + "    config: x\n",
       "3:11: type takes a whole number"},
      {"a YAML error", "checks:\n  - name: [a\n", "3:1: "},
      {"a missing configuration",
       "checks:\n  - name: a\n    type: 1\n" + source + "    config: gone.xml\n",
       "5:5: cannot read the configuration"},
      {"an unset variable",
       "checks:\n  - name: a\n    type: 1\n    source-env: ZELVIK_TEST_UNSET_SOURCE\n    config: "
       "sales/ETLConfig.xml\n",
       "4:5: the environment variable ZELVIK_TEST_UNSET_SOURCE is not set"},
      {"one SQLite file, two spellings",
       "checks:\n" + check + "    result: \"Provider=SQLite;Data Source=" + db + "\"\n" +
           "  - name: b\n    type: 1\n" + source + "    config: sales/ETLConfig.xml\n" +
           "    result: \"provider=sqlite;data source=" + (dir / "." / "results.db").string() +
           "\"\n",
       "11:5: check 'b' stores into the same result table as 'a' (line 2)"},
      {"one database, keys in another case and order",
       "checks:\n" + check +
           "    result: \"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=db;Database=etl\"\n" +
           "  - name: b\n    type: 1\n" + source + "    config: sales/ETLConfig.xml\n" +
           "    result: \"DATABASE=etl;server=db;provider=MSDASQL;driver={PostgreSQL Unicode}\"\n",
       "11:5: check 'b' stores into the same result table as 'a'"},
  };
  for (const RefusedCase& refused : cases) {
    const std::string file = dir.Write("run.yaml", refused.yaml).string();
    const ToolRun run = RunTool("", {"run", file, "--format", "json"}, dir);
    EXPECT_EQ(run.status, 64) << refused.what << ": " << run.err;
    EXPECT_NE(run.err.find(file + ":" + refused.expected), std::string::npos)
        << refused.what << ": " << run.err;
    EXPECT_EQ(run.out, "") << refused.what;
  }
}

// The same SQLite file behind a second name (a hard link) is the same
// result table; nothing runs, so no check stores its missing table.
TEST(RunFileTest, KnowsAnSqliteResultFileByItsInode) {
  const TempDir dir;
  dir.Write("sales/ETLConfig.xml", "<ETL><fact OuterSourcetable=\"Gone\"/></ETL>");
  CreateSqliteFile(dir / "source.db", "CREATE TABLE t (c INTEGER);");
  CreateSqliteFile(dir / "results.db", "CREATE TABLE Zelvik_ErrInfo (Type TEXT);");
  std::filesystem::create_hard_link(dir / "results.db", dir / "other-name.db");
  std::string yaml =
      "defaults:\n  type: 1\n  config: sales/ETLConfig.xml\n  source: \"S;Data Source=" +
      (dir / "source.db").string() + "\"\nchecks:\n";
  for (const char* name : {"a", "b"}) {
    yaml += std::string("  - name: ") + name + "\n    result: \"Provider=SQLite;Data Source=" +
            (dir / (name == std::string("a") ? "results.db" : "other-name.db")).string() + "\"\n";
  }
  const std::string file = dir.Write("run.yaml", yaml).string();
  const ToolRun run = RunTool("", {"run", file}, dir);
  EXPECT_EQ(run.status, 64) << run.err;
  EXPECT_NE(run.err.find(":9:5: check 'b' stores into the same result table as 'a'"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(SqliteRows(dir / "results.db", "SELECT COUNT(*) FROM Zelvik_ErrInfo"),
            std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace zelvik::test
