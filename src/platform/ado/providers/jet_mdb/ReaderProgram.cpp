#include "platform/ado/providers/jet_mdb/ReaderProgram.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace zelvik::ado::mdb {

std::string ReaderProgramPath() {
  if (const char* configured = std::getenv("ZELVIK_MDB_HELPER");
      configured != nullptr && *configured != '\0') {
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

}  // namespace zelvik::ado::mdb
