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

void ApplyDirectoryOptions(const std::map<std::string, std::string>& options) {
  if (auto found = options.find("--registry-dir"); found != options.end()) {
    Settings::Process().Override(Setting::RegistryDirectory, found->second);
  }
  if (auto found = options.find("--system-dir"); found != options.end()) {
    Settings::Process().Override(Setting::SystemDirectory, found->second);
  }
}

}  // namespace zelvik::tool
