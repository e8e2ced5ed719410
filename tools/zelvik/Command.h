#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zelvik/Error.h"

namespace zelvik::tool {

using Arguments = std::span<const std::string>;

// Wrong use of the command line; main reports it with the command's usage
// and exits with 64.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One option a command accepts: --name, with a value when takesValue
// (--name VALUE or --name=VALUE), and a one-letter form when letter is set.
struct OptionSpec {
  std::string_view name;
  bool takesValue = false;
  char letter = 0;
};

// The options every command accepts besides its own.
inline constexpr OptionSpec kHelpOption{"help", false, 'h'};
inline constexpr OptionSpec kQuietOption{"quiet", false, 'q'};
inline constexpr OptionSpec kVerboseOption{"verbose", false, 'v'};
inline constexpr OptionSpec kRegistryDirOption{"registry-dir", true};

// The options given, by name without the dashes; a flag has the value "".
class Options {
 public:
  bool Has(std::string_view name) const { return values_.contains(name); }
  std::optional<std::string> Find(std::string_view name) const;
  // The value of an option the command cannot do without, or a UsageError.
  std::string Required(std::string_view name) const;
  // One of `choices` (given in any letter case), the first when the option
  // is not given; else a UsageError.
  std::string OneOf(std::string_view name, const std::vector<std::string>& choices) const;

 private:
  friend Options ParseOptions(Arguments args, std::span<const OptionSpec> specs);
  std::map<std::string, std::string, std::less<>> values_;
};

// Reads the arguments with getopt_long: unambiguous abbreviations work. An
// unknown option, a missing or unwanted value, an option with a value given
// twice and a word that is no option are UsageErrors.
Options ParseOptions(Arguments args, std::span<const OptionSpec> specs);

// Whether the --format value among the arguments is json, in any letter
// case, before they are parsed (a usage error shows in that format too).
bool JsonAsked(Arguments args);

// Applies --registry-dir and --system-dir when given.
void ApplyDirectoryOptions(const Options& options);

// --lang ID: the language identifier a check is given, "zh-CN" without one;
// it also becomes the language of the texts. When that language (or the
// setting's, without --lang) has no catalogue, `err` hears once that the
// texts stay Chinese.
std::string ApplyLanguageOption(const Options& options, std::ostream& err,
                                const std::string& command);

// After a failure to create a registered class: that the components are
// found through the registry and `zelvik register` puts them there.
void ExplainUnregistered(std::ostream& err, const std::string& command, const Error& error);

}  // namespace zelvik::tool
