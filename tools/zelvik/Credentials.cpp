#include "tools/zelvik/Credentials.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zelvik::tool {
namespace {

std::string ReadFirstLine(const std::string& path, std::ostream& err, const std::string& command,
                          bool quiet) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    throw UsageError("cannot read " + path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) throw UsageError(path + " is not a regular file");
  if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0 && !quiet) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    err << command << ": warning: other users may read " << path << " (mode " << mode
        << "); chmod 600 it\n";
  }
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) {
    throw UsageError("cannot read " + path + ": " + (errno != 0 ? std::strerror(errno) : "empty"));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Every later step would end the text at the NUL, silently.
  if (line.find('\0') != std::string::npos) {
    throw UsageError("the first line of " + path + " holds a NUL byte");
  }
  return line;
}

}  // namespace

std::string ConnectionOption(const Options& options, const std::string& name, const char* variable,
                             std::ostream& err, const std::string& command) {
  const std::optional<std::string> text = options.Find(name);
  const std::optional<std::string> file = options.Find(name + "-file");
  if (text && file) throw UsageError("give --" + name + " or --" + name + "-file, not both");
  if (text) return *text;
  if (file) return ReadFirstLine(*file, err, command, options.Has("quiet"));
  const char* fromEnvironment = std::getenv(variable);
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  throw UsageError("--" + name + ", --" + name + "-file or " + variable + " is required");
}

}  // namespace zelvik::tool
