#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RegisteredEnvironment.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "zelvik/zelvik.h"

namespace zelvik {
namespace {

// A missing column (whose text the check ends itself) and a missing table.
constexpr const char* kConfiguration =
    "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Colour\" "
    "sourcetype=\"CHAR\" isnull=\"1\" length=\"15\"/></fact>"
    "<fact OuterSourcetable=\"Gone\"/></ETL>";

// The texts of a language, or zh-CN's where it has no catalogue: never the
// empty texts of a catalogue that is not there.
TEST(MessageLanguageTest,
     ALanguageWithoutItsCatalogueKeepsChineseAndOnlyChineseEndsInAFullWidthMark) {
  test::RegisteredEnvironment environment(ZELVIK_SOURCE_DIR "/src/maker/messages");
  test::TempDir dir;
  test::CreateSqliteFile(dir / "source.db", "CREATE TABLE Orders (Id INTEGER);");
  const std::vector<std::string> chinese = {"表 Orders 中缺少列 Colour！",
                                            "数据源中的表 Gone 不存在！"};
  struct Case {
    const char* language;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"zh-CN", chinese},
      {"en-US", {"Table Orders has no column Colour!", "The source table Gone does not exist!"}},
      {"fr-FR", chinese},
  };
  for (const Case& c : cases) {
    CallSettings settings;
    settings.configurationText = kConfiguration;
    settings.Set(Setting::MessageLanguage, c.language);
    ResultDocument document;
    ValidateDataSource validator;
    validator.InitializePara("S;Data Source=" + (dir / "source.db").string(), "1", c.language,
                             document);
    EXPECT_FALSE(validator.JudgeDataSourceAndTable(settings)) << c.language;
    std::vector<std::string> texts;
    for (const ErrorRecord& record : document.Records()) texts.push_back(record.errInfo);
    EXPECT_EQ(texts, c.texts) << c.language;
  }
}

}  // namespace
}  // namespace zelvik
