#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The run file: the checks of a run, read from YAML and refused whole,
// before anything runs, when any entry is wrong.
namespace zelvik::tool {

// Where in the run file something stands, counted from 1.
struct FilePlace {
  size_t line = 0;
  size_t column = 0;
};

// A run file that cannot be run; what() is "FILE:LINE:COLUMN: why".
class RunFileError : public std::runtime_error {
 public:
  RunFileError(const std::string& file, FilePlace place, const std::string& why);
};

// A connection text given in the file itself, through an environment
// variable, or in the first line of a file, so that a password can stay out
// of the run file.
struct ConnectionText {
  enum class From { Text, Environment, File } from = From::Text;
  std::string value;  // the text, the variable's name, or the file's path
  FilePlace place;
};

struct RunFileCheck {
  std::string name;
  int16_t type = 0;
  ConnectionText source;
  std::filesystem::path config;
  int timeoutSeconds = 600;
  std::optional<ConnectionText> result;  // without it the source is only validated
  std::optional<std::string> registryDir;
  std::optional<std::string> language;
  FilePlace place;        // the entry
  FilePlace configPlace;  // its config key
};

struct RunFile {
  std::filesystem::path path;
  std::vector<RunFileCheck> checks;  // in the file's order
};

// Reads and checks the file's structure: the known keys only, each once per
// mapping, every field a check needs, unique names. Paths in it (config,
// source-file, result-file) are taken from the run file's folder.
RunFile ReadRunFile(const std::filesystem::path& path);

// The connection text itself, read from the environment or the file; a
// RunFileError when the variable is not set or the file cannot be read.
std::string ResolveConnectionText(const RunFile& file, const ConnectionText& text);

// Refuses two checks that store into the same result table: for SQLite the
// same file (device and inode, or the same path while it does not exist),
// otherwise the same connection string with key case and order ignored. A
// connection text that cannot be resolved here is compared only when
// `mustResolve` holds for its check, which then fails with its error.
void RefuseSharedResultTables(const RunFile& file, const std::vector<bool>& mustResolve);

}  // namespace zelvik::tool
