#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/ado/providers/desktop/access/ReaderProcess.h"
#include "support/ReadFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zelvik::test {
namespace {

// The command may take its connection texts, passwords and all, from the
// environment; the reader it starts for an Access file gets neither.
TEST(ReaderEnvironmentTest, ConnectionTextsStayOutOfTheReadersEnvironment) {
  TempDir dir;
  const std::filesystem::path program =
      dir.Write("reader", "#!/bin/sh\nenv > \"$0.part\" && mv \"$0.part\" \"$0.env\"\n");
  chmod(program.c_str(), 0700);
  ScopedEnv source("ZELVIK_SOURCE", "S;Data Source=/a.mdb;Password=Src-secret");
  ScopedEnv result("ZELVIK_RESULT", "Provider=SQLite;Data Source=/r.db;Pwd=Res-secret");
  ScopedEnv other("ZELVIK_REGISTRY_DIR", "/kept/registry");
  const std::filesystem::path written = program.string() + ".env";
  {
    ado::mdb::ReaderProcess reader(program.string(), "");
    for (int waited = 0; waited < 500 && !std::filesystem::exists(written); ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const std::string environment = ReadFile(written);
  EXPECT_NE(environment.find("ZELVIK_REGISTRY_DIR=/kept/registry\n"), std::string::npos)
      << environment;
  EXPECT_EQ(environment.find("ZELVIK_SOURCE"), std::string::npos);
  EXPECT_EQ(environment.find("ZELVIK_RESULT"), std::string::npos);
  for (const char* secret : {"Src-secret", "Res-secret"}) {
    EXPECT_EQ(environment.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace zelvik::test
