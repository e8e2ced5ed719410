#include "describe/DescribeFixtures.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/xml/Document.h"
#include "support/ReadFile.h"
#include "support/SqliteFile.h"

namespace zelvik::test {

std::filesystem::path CasesDatabase(const TempDir& dir) {
  return CreateSqliteFile(dir / "cases.db", R"sql(
    CREATE TABLE Prices (Amount DECIMAL(12,3), Rate NUMERIC(5), Ratio REAL, Code VARCHAR(8),
      Fixed CHAR(3), Note TEXT, Day DATE, Count INTEGER, Small SMALLINT, Flag BOOLEAN,
      Big BIGINT, Cost MONEY, Raw BLOB);
    INSERT INTO Prices VALUES (1.5, 2, 0.5, 'a', 'abc', 'n', '2024-01-02', 1, 1, 1, 1, 1, x'00');
    INSERT INTO Prices VALUES (2.5, 3, 0.25, 'b', 'def', 'm', '2024-01-03', 2, 2, 0, 2, 2, x'01');
    CREATE TABLE Holes (WithNull VARCHAR(10), OnlyEmpty VARCHAR(10), Full VARCHAR(10),
      NumberNull INTEGER, EmptyInNumber INTEGER);
    INSERT INTO Holes VALUES (NULL, '', 'x', NULL, '');
    INSERT INTO Holes VALUES ('y', '', 'z', 1, 2);
    CREATE TABLE "odd]name" ("it's" VARCHAR(5), "a<b&""c""" INTEGER, "smile😀" INTEGER);
    INSERT INTO "odd]name" VALUES ('q', 1, 2);
    CREATE TABLE "客户 表" ("姓名" VARCHAR(20));
    INSERT INTO "客户 表" VALUES ('张三');
    CREATE TABLE LateNull (v INTEGER, t VARCHAR(10), w INTEGER);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)
      INSERT INTO LateNull SELECT CASE WHEN i = 1200 THEN NULL ELSE i END,
        CASE WHEN i = 1100 THEN '' ELSE 'x' END, CASE WHEN i = 1150 THEN '' ELSE i END FROM n;
    CREATE VIEW Cheap AS SELECT Code, Amount FROM Prices WHERE Amount < 2;
  )sql");
}

std::filesystem::path MadeByScript(const std::string& script, const std::filesystem::path& path) {
  const std::string command = std::string("/usr/bin/python3 ") + ZELVIK_SOURCE_DIR + "/" + script +
                              " '" + path.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
  return path;
}

std::filesystem::path CasesWorkbook(const TempDir& dir) {
  return MadeByScript("tests/describe/make_cases_workbook.py", dir / "cases.xlsx");
}

std::filesystem::path DemoSalesDatabase(const TempDir& dir) {
  const std::filesystem::path folder =
      std::filesystem::path(ZELVIK_SOURCE_DIR) / "samples/demo/sales";
  return CreateSqliteFile(dir / "sales.db",
                          ReadFile(folder / "1-schema.sql") + ReadFile(folder / "2-data.sql"));
}

std::map<std::string, WrittenFields> WrittenFacts(const std::string& configuration) {
  auto document = MakeRef<xml::Document>();
  if (!document->LoadBytes(configuration)) {
    throw std::runtime_error("not a configuration: " + document->ParseErrorReason());
  }
  std::map<std::string, WrittenFields> facts;
  for (const xml::Node& node :
       document->DocumentElement().SelectNodes("//fact|//facts/comment()")) {
    if (node.Type() == xml::NodeType::Comment) {
      facts[""].emplace_back("", node.Text());
      continue;
    }
    WrittenFields& fields = facts[node.GetAttribute("OuterSourcetable")];
    for (const xml::Node& child : node.ChildNodes()) {
      if (child.Type() == xml::NodeType::Comment) {
        fields.emplace_back("", "comment:" + child.Text());
      } else if (child.Type() == xml::NodeType::Element) {
        fields.emplace_back(child.GetAttribute("outersource"),
                            child.GetAttribute("sourcetype") + "|" + child.GetAttribute("isnull") +
                                "|" + child.GetAttribute("length"));
      }
    }
  }
  return facts;
}

}  // namespace zelvik::test
