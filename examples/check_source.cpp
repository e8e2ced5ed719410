// A host of the library: checks one source against ETLConfig.xml in the
// system directory and stores the records in the result database's
// Zelvik_ErrInfo, which the host has created.
//
//   check_source RCONN SOURCECONN TYPE
//   check_source "Provider=SQLite;Data Source=results.db" \
//                "Source;Data Source=/data/sales.db" 1
#include <zelvik/zelvik.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: check_source RCONN SOURCECONN TYPE\n";
    return 64;
  }
  // Progress arrives on this thread, one call per step of the check.
  zelvik::Settings::Process().SetProgressCallback([](const zelvik::Progress& step) {
    if (step.count > 0) std::cerr << step.index << "/" << step.count << " " << step.item << "\n";
  });
  try {
    zelvik::ZelvikDll check;
    const auto type = static_cast<int16_t>(std::atoi(argv[3]));
    const bool matches = check.ZelvikNoShow(argv[1], argv[2], type, "zh-CN");
    for (const zelvik::ErrorRecord& record : check.RunRecords()) {
      std::cout << "[" << record.type << "] " << record.tableName
                << (record.columnName.empty() ? "" : "." + record.columnName) << ": "
                << record.errInfo << "\n";
      if (!record.detail.empty()) std::cout << "    " << record.detail << "\n";
    }
    if (!check.ResultWriteFailure().empty()) {
      std::cerr << "the records were not stored: " << check.ResultWriteFailure() << "\n";
    }
    std::cout << "verdict: " << (matches ? "True" : "False") << "\n";
    return matches ? 0 : 1;
  } catch (const zelvik::Error& error) {
    std::cerr << "error " << error.Number() << ": " << error.Description() << "\n";
    return 2;
  }
}
