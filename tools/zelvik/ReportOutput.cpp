#include "tools/zelvik/ReportOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

#include "tools/zelvik/Command.h"
#include "tools/zelvik/Output.h"
#include "tools/zelvik/WholeFile.h"
#include "zelvik/Error.h"

namespace zelvik::tool {

ReportOutput::ReportOutput(const std::optional<std::string>& path, std::string command)
    : path_(path && *path != "-" ? *path : ""), command_(std::move(command)) {
  if (path_.empty()) return;
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (folder.empty()) folder = ".";
  struct stat status {};
  if (stat(path_.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    throw UsageError("--output " + path_ + " is a folder");
  }
  // Found now rather than after a long run.
  int cause = 0;
  if (stat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
    cause = ENOTDIR;
  } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
    cause = errno;
  }
  if (cause != 0) {
    throw UsageError("--output " + path_ + ": cannot write in " + folder.string() + ": " +
                     std::strerror(cause));
  }
}

std::ostream& ReportOutput::Stream() { return path_.empty() ? std::cout : buffer_; }

int ReportOutput::Deliver(int status) {
  if (path_.empty()) {
    std::cout.flush();
    return status;
  }
  try {
    ReplaceFile(path_, std::move(buffer_).str());
  } catch (const Error& error) {
    std::cerr << command_ << ": " << TerminalText(error.what()) << "\n";
    return kExitError;
  }
  return status;
}

}  // namespace zelvik::tool
