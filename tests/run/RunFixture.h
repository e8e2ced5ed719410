#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SilentPeer.h"
#include "support/TempDir.h"

// Sources of every outcome for `zelvik run`, with the zh-CN catalogue: one
// that matches its configuration (validated), one that differs (checked,
// into a result database), a damaged desktop database file, and a SQL
// Server that accepts the connection and never answers.
namespace zelvik::test {

using Json = nlohmann::json;

struct RunEntry {
  std::string name;
  std::string body;  // the check's keys after its name, each line indented by four
};

class RunFixture : public testing::Test {
 protected:
  RunFixture();

  // The entries of the sources above, and a run file of them.
  std::vector<RunEntry> Entries() const;
  std::filesystem::path WriteRunFile(const std::vector<RunEntry>& entries) const;
  ToolRun Zelvik(const std::vector<std::string>& args) const;
  // `zelvik check` or `zelvik validate` alone on the entry's source and
  // configuration (check into a result database of its own).
  ToolRun Alone(const std::string& name) const;
  std::filesystem::path ResultFile(const std::string& name) const;
  // Without what differs from run to run: times, the system directory, the
  // result database's name.
  static Json Comparable(Json document);

  RegisteredEnvironment environment_;
  TempDir dir_;
  SilentPeer stalled_;
};

}  // namespace zelvik::test
