#include "platform/ado/providers/jet_mdb/ReaderProgram.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ado/providers/jet_mdb/ReaderSettings.h"
#include "runtime/Settings.h"

namespace zelvik::ado::mdb {

std::string ReaderProgramPath() {
  if (std::string configured = Settings::Process().Get(Setting::ReaderProgram);
      !configured.empty()) {
    return configured;
  }
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ReaderProgramPath), &info) != 0 &&
      info.dli_fname != nullptr) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, error);
    if (!error) {
      const std::filesystem::path beside = self.parent_path() / kReaderProgramName;
      if (access(beside.c_str(), X_OK) == 0) return beside.string();
    }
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
