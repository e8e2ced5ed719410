#include "tools/zelvik/Credentials.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/ado/ConnectionString.h"
#include "platform/text/LetterCase.h"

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

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1) {
    pieces.push_back(text.substr(start, end - start));
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

bool IsPasswordLabel(std::string label) {
  while (!label.empty() && label.front() == ' ') label.erase(0, 1);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return text::EqualsIgnoringCase(label, "Password") || text::EqualsIgnoringCase(label, "Pwd");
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

std::string MaskedSourceDescription(const std::string& description, int16_t type) {
  std::vector<std::string> pieces = Split(description);
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string& piece = pieces[i];
    const size_t equals = piece.find('=');
    if (equals != std::string::npos &&
        ((type == 0 && i == 4) || IsPasswordLabel(piece.substr(0, equals)))) {
      piece = piece.substr(0, equals + 1) + "***";
    }
    out += (i > 0 ? ";" : "") + piece;
  }
  return out;
}

std::string MaskedConnectionString(const std::string& connection) {
  ado::ConnectionString parsed;
  try {
    parsed = ado::ConnectionString::Parse(connection);
  } catch (const std::exception&) {
    return "(a connection string that cannot be read)";
  }
  std::string out;
  for (const auto& [key, value] : parsed.Pairs()) {
    out += (out.empty() ? "" : ";") + key + "=" +
           (IsPasswordLabel(key) ? "***" : ado::ConnectionString::Value(value));
  }
  return out;
}

}  // namespace zelvik::tool
