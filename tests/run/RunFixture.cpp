#include "RunFixture.h"

#include "support/CheckSamples.h"
#include "support/SqliteFile.h"

namespace zelvik::test {
namespace {

// A Jet header before pages of noise: the reader refuses it as damaged.
std::string DamagedMdb() {
  std::string bytes(size_t{4096} * 6, '\0');
  const std::string header = std::string("\x00\x01\x00\x00", 4) + "Standard Jet DB";
  bytes.replace(0, header.size(), header);
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
  return bytes;
}

}  // namespace

RunFixture::RunFixture()
    : environment_(std::filesystem::path(ZELVIK_SOURCE_DIR) / "src/maker/messages") {
  InstallEveryProvider();
  CreateSqliteFile(dir_ / "orders.db", kSampleOrders);
  dir_.Write("faulty/ETLConfig.xml", kFaultySample);
  dir_.Write("matching/ETLConfig.xml", kMatchingSample);
  dir_.Write("damaged.mdb", DamagedMdb());
}

std::vector<RunEntry> RunFixture::Entries() const {
  const std::string orders =
      "    source: \"S;Data Source=" + (dir_ / "orders.db").string() + "\"\n";
  auto result = [&](const std::string& name) {
    return "    result: \"Provider=SQLite;Data Source=" + ResultFile(name).string() + "\"\n";
  };
  return {
      {"matching", "    type: 1\n" + orders + "    config: matching/ETLConfig.xml\n"},
      {"faulty",
       "    type: 1\n" + orders + "    config: faulty/ETLConfig.xml\n" + result("faulty")},
      {"faulty-too",
       "    type: 1\n" + orders + "    config: faulty/ETLConfig.xml\n" + result("faulty-too")},
      {"damaged", "    type: 1\n    source: \"S;Data Source=" + (dir_ / "damaged.mdb").string() +
                      "\"\n    config: faulty/ETLConfig.xml\n"},
      {"stalled", "    type: 0\n    source: \"S;Server=127.0.0.1," +
                      std::to_string(stalled_.Port()) +
                      ";Database=Sales;User=sa;Password=never-shown\"\n"
                      "    config: faulty/ETLConfig.xml\n    timeout: 2\n"},
      {"in-workbook", "    type: 2\n" + orders + "    config: matching/ETLConfig.xml\n"},
  };
}

std::filesystem::path RunFixture::WriteRunFile(const std::vector<RunEntry>& entries) const {
  std::string yaml = "checks:\n";
  for (const RunEntry& entry : entries) yaml += "  - name: " + entry.name + "\n" + entry.body;
  return dir_.Write("run.yaml", yaml);
}

ToolRun RunFixture::Zelvik(const std::vector<std::string>& args) const {
  return RunTool(environment_.CommandPrefix(), args, dir_);
}

std::filesystem::path RunFixture::ResultFile(const std::string& name) const {
  return dir_ / (name + "-results.db");
}

ToolRun RunFixture::Alone(const std::string& name) const {
  const std::string orders = "S;Data Source=" + (dir_ / "orders.db").string();
  auto run = [&](std::vector<std::string> args, const std::string& config) {
    args.insert(args.end(), {"--system-dir", (dir_ / config).string(), "--format", "json"});
    return Zelvik(args);
  };
  if (name == "matching") return run({"validate", "--source", orders, "--type", "1"}, "matching");
  if (name == "in-workbook") {
    return run({"validate", "--source", orders, "--type", "2"}, "matching");
  }
  if (name == "damaged") {
    return run(
        {"validate", "--source", "S;Data Source=" + (dir_ / "damaged.mdb").string(), "--type", "1"},
        "faulty");
  }
  return run({"check", "--result", "Provider=SQLite;Data Source=" + (dir_ / "alone.db").string(),
              "--source", orders, "--type", "1"},
             "faulty");
}

Json RunFixture::Comparable(Json document) {
  if (!document.is_object()) return document;
  document.erase("configuration");
  document.erase("result");
  if (document.contains("summary")) document["summary"].erase("seconds");
  return document;
}

}  // namespace zelvik::test
