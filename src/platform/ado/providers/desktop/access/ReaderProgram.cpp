#include "platform/ado/providers/desktop/access/ReaderProgram.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ado/providers/desktop/access/ReaderSettings.h"
#include "runtime/InstalledTree.h"
#include "zelvik/Settings.h"

namespace zelvik::ado::mdb {

std::string ReaderProgramPath() {
  if (std::string configured = Settings::Process().Get(Setting::ReaderProgram);
      !configured.empty()) {
    return configured;
  }
  if (auto helpers = FindInstalledFolder(InstalledFolder::Helpers,
                                         reinterpret_cast<void*>(&ReaderProgramPath))) {
    const std::filesystem::path installed = *helpers / kReaderProgramName;
    if (access(installed.c_str(), X_OK) == 0) return installed.string();
  }
  return ZELVIK_MDB_READER_BUILD_PATH;
}

std::string ReaderTimeLimit() {
  const std::string configured = Settings::Process().Get(Setting::ReaderTimeLimit);
  const long seconds = std::atol(configured.c_str());
  return seconds > 0 ? std::to_string(seconds) : std::string();
}

std::chrono::seconds ReaderAnswerLimit(int64_t fileBytes) {
  const long configured = std::atol(ReaderTimeLimit().c_str());
  return std::chrono::seconds(ReaderTimeBudget(fileBytes, configured));
}

}  // namespace zelvik::ado::mdb
