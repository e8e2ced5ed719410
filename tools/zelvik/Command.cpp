#include "tools/zelvik/Command.h"

#include "runtime/Settings.h"

namespace zelvik::tool {

std::map<std::string, std::string> ParseOptions(Arguments args,
                                                const std::set<std::string_view>& withValue,
                                                const std::set<std::string_view>& flags) {
  std::map<std::string, std::string> options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (flags.contains(word)) {
      options[word] = "";
    } else if (withValue.contains(word)) {
      if (i + 1 >= args.size()) throw UsageError(word + " needs a value");
      options[word] = args[++i];
    } else {
      throw UsageError("unknown option " + word);
    }
  }
  return options;
}

std::string RequiredOption(const std::map<std::string, std::string>& options,
                           const std::string& name) {
  auto found = options.find(name);
  if (found == options.end()) throw UsageError(name + " is required");
  return found->second;
}

std::string FormatOption(const std::map<std::string, std::string>& options,
                         const std::vector<std::string>& formats) {
  auto found = options.find("--format");
  if (found == options.end()) return formats.front();
  for (const std::string& format : formats) {
    if (format == found->second) return format;
  }
  throw UsageError("unknown format '" + found->second + "'");
}

void ExplainUnregistered(std::ostream& err, const std::string& command, const Error& error) {
  if (error.Number() != errc::ClassNotRegistered) return;
  err << command
      << ": the message components are found through the registry; run `zelvik register` (with "
         "the same --registry-dir) first\n";
}

void ApplyDirectoryOptions(const std::map<std::string, std::string>& options) {
  if (auto found = options.find("--registry-dir"); found != options.end()) {
    Settings::Process().Override(Setting::RegistryDirectory, found->second);
  }
  if (auto found = options.find("--system-dir"); found != options.end()) {
    Settings::Process().Override(Setting::SystemDirectory, found->second);
  }
}

}  // namespace zelvik::tool
