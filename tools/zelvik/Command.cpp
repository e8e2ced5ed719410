#include "tools/zelvik/Command.h"

#include <getopt.h>

#include <filesystem>

#include "hostkit/Catalogue.h"
#include "hostkit/LetterCase.h"
#include "zelvik/Settings.h"

namespace zelvik::tool {
namespace {

// A language identifier names a file of the catalogue folder, nothing else.
bool IsLanguageId(const std::string& id) {
  return !id.empty() && id.size() <= 35 &&
         id.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw"
             "xyz0123456789-_") == std::string::npos;
}

}  // namespace

std::optional<std::string> Options::Find(std::string_view name) const {
  auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::string Options::Required(std::string_view name) const {
  auto value = Find(name);
  if (!value) throw UsageError("--" + std::string(name) + " is required");
  return *value;
}

std::string Options::OneOf(std::string_view name, const std::vector<std::string>& choices) const {
  auto value = Find(name);
  if (!value) return choices.front();
  for (const std::string& choice : choices) {
    if (hostkit::EqualsIgnoringCase(choice, *value)) return choice;
  }
  std::string known;
  for (const std::string& choice : choices) known += (known.empty() ? "" : ", ") + choice;
  throw UsageError("--" + std::string(name) + " takes " + known + ", not '" + *value + "'");
}

Options ParseOptions(Arguments args, std::span<const OptionSpec> specs) {
  std::vector<std::string> names;
  names.reserve(specs.size());
  std::vector<option> table;
  std::string letters = ":";  // a missing value comes back as ':'
  for (size_t i = 0; i < specs.size(); ++i) {
    names.emplace_back(specs[i].name);
    table.push_back({names.back().c_str(), specs[i].takesValue ? required_argument : no_argument,
                     nullptr, static_cast<int>(256 + i)});
    if (specs[i].letter != 0) {
      letters += specs[i].letter;
      if (specs[i].takesValue) letters += ':';
    }
  }
  table.push_back({nullptr, 0, nullptr, 0});

  std::vector<std::string> words = {"zelvik"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Options options;
  opterr = 0;
  optind = 0;  // starts getopt afresh, also after an earlier parse
  const int argc = static_cast<int>(words.size());
  for (int code;
       (code = getopt_long(argc, argv.data(), letters.c_str(), table.data(), nullptr)) != -1;) {
    const std::string word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    if (code == '?') {
      if (optopt >= 256) throw UsageError("--" + names[optopt - 256] + " takes no value");
      throw UsageError(optopt != 0
                           ? "unknown option -" + std::string(1, static_cast<char>(optopt))
                           : "unknown or ambiguous option " + word.substr(0, word.find('=')));
    }
    if (code == ':') throw UsageError(word + " needs a value");
    size_t index = 0;
    if (code >= 256) {
      index = static_cast<size_t>(code - 256);
    } else {
      while (specs[index].letter != code) ++index;
    }
    if (specs[index].takesValue && options.values_.contains(names[index])) {
      throw UsageError("--" + names[index] + " is given twice");
    }
    options.values_.insert_or_assign(names[index], optarg != nullptr ? optarg : "");
  }
  // Permuted to the end: the words that are no options.
  if (optind < argc) throw UsageError("unexpected argument '" + std::string(argv[optind]) + "'");
  return options;
}

bool JsonAsked(Arguments args) {
  std::string format;
  for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const size_t equals = args[i].find('=');
    const std::string name = args[i].substr(0, equals);
    // getopt takes any unambiguous start, and no other option starts with f.
    if (name.size() < 3 || !std::string_view("--format").starts_with(name)) continue;
    if (equals != std::string::npos) {
      format = args[i].substr(equals + 1);
    } else if (i + 1 < args.size()) {
      format = args[++i];
    }
  }
  return hostkit::EqualsIgnoringCase(format, "json");
}

void ApplyDirectoryOptions(const Options& options) {
  if (auto directory = options.Find("registry-dir")) {
    Settings::Process().Override(Setting::RegistryDirectory, *directory);
  }
  if (auto directory = options.Find("system-dir")) {
    Settings::Process().Override(Setting::SystemDirectory, *directory);
  }
}

std::string ApplyLanguageOption(const Options& options, std::ostream& err,
                                const std::string& command) {
  const std::optional<std::string> id = options.Find("lang");
  if (id && !IsLanguageId(*id)) {
    throw UsageError("--lang takes a language identifier such as en-US, not '" + *id + "'");
  }
  if (id) Settings::Process().Override(Setting::MessageLanguage, *id);
  // Said once, whether --lang or the setting named the language.
  if (const auto missing = hostkit::MissingCatalogue(); missing && !options.Has("quiet")) {
    err << command << ": there is no message catalogue " << missing->string()
        << "; the texts stay zh-CN\n";
  }
  return id.value_or("zh-CN");
}

void ExplainUnregistered(std::ostream& err, const std::string& command, const Error& error) {
  if (error.Number() != errc::ClassNotRegistered) return;
  err << command
      << ": the message components are found through the registry; run `zelvik register` (with "
         "the same --registry-dir) first\n";
}

}  // namespace zelvik::tool
