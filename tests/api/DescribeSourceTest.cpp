#include <gtest/gtest.h>

#include <filesystem>

#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "zelvik/zelvik.h"

namespace zelvik {
namespace {

// A host that offers "accept the source as it is": it writes what
// DescribeSource returns, and its check then finds nothing.
TEST(DescribeSourceTest, WhatTheHostWritesPassesItsCheck) {
  test::RegisteredEnvironment environment;
  test::TempDir dir;
  test::ScopedSetting systemDirectory(Setting::SystemDirectory, dir.Path().string());
  test::CreateSqliteFile(dir / "source.db", test::kSampleOrders);
  DescribeOptions options;
  options.source = "Source;Data Source=" + (dir / "source.db").string();
  options.type = 1;
  DescribeReport report;
  const std::string configuration = DescribeSource(options, &report);
  EXPECT_NE(configuration.find("<field caltype=\"\" outersource=\"Region\" sourcetype=\"CHAR\" "
                               "isnull=\"1\" length=\"15\"/>"),
            std::string::npos)
      << configuration;
  EXPECT_EQ(report.tables, 1u);
  EXPECT_EQ(report.columns, 2u);
  dir.Write("ETLConfig.xml", configuration);

  ResultDocument document;
  ValidateDataSource validator;
  validator.InitializePara(options.source, "1", "zh-CN", document);
  EXPECT_TRUE(validator.JudgeDataSourceAndTable());
  EXPECT_EQ(document.Records().size(), 0u);

  // The library's own exception type reaches the host as itself.
  options.source = "Source;Data Source=" + (dir / "none.db").string();
  EXPECT_THROW(DescribeSource(options), SourceUnreadable);
}

}  // namespace
}  // namespace zelvik
