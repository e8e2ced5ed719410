#include "tools/zelvik/run/RunFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include "hostkit/ResultDatabase.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/Output.h"
#include "tools/zelvik/run/YamlLoader.h"

namespace zelvik::tool {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCheckKeys[] = {
    "name",    "type",   "source",     "source-env",  "source-file",  "config",
    "timeout", "result", "result-env", "result-file", "registry-dir", "language"};
constexpr std::string_view kTopKeys[] = {"defaults", "checks"};
constexpr std::string_view kSourceKeys[] = {"source", "source-env", "source-file"};
constexpr std::string_view kResultKeys[] = {"result", "result-env", "result-file"};
constexpr int kLongestTimeout = 7 * 24 * 3600;

FilePlace PlaceOf(const YamlNode& node) { return {node.line, node.column}; }

bool IsScalar(const YamlNode& node) { return node.kind == YamlNode::Kind::Scalar; }

std::string Listed(std::span<const std::string_view> words) {
  std::string text;
  for (std::string_view word : words) text += (text.empty() ? "" : ", ") + std::string(word);
  return text;
}

// A key of one mapping: where the key stands and its value.
struct Entry {
  const YamlNode* key;
  const YamlNode* value;
};
using Entries = std::map<std::string, Entry, std::less<>>;

class Reader {
 public:
  explicit Reader(fs::path path)
      : path_(std::move(path)), folder_(fs::absolute(path_).parent_path()) {}

  [[noreturn]] void Fail(FilePlace place, const std::string& why) const {
    throw RunFileError(path_.string(), place, why);
  }

  // The keys of a mapping, each given once and each one of `known`. yaml-cpp
  // keeps a key given twice as two pairs, so the second one is seen here.
  Entries Mapping(const YamlNode& node, std::span<const std::string_view> known,
                  const std::string& what) const {
    if (node.kind != YamlNode::Kind::Map) Fail(PlaceOf(node), what + " must be a mapping");
    Entries entries;
    for (size_t i = 0; i < node.keys.size(); ++i) {
      const YamlNode& keyNode = node.keys[i];
      if (!IsScalar(keyNode)) Fail(PlaceOf(keyNode), "a key must be a plain word");
      const std::string& key = keyNode.scalar;
      if (std::ranges::find(known, key) == std::end(known)) {
        std::string why = "unknown key '" + key;
        why += "' in " + what + " (known: ";
        why += Listed(known) + ")";
        Fail(PlaceOf(keyNode), why);
      }
      auto [at, added] = entries.try_emplace(key, Entry{&keyNode, &node.values[i]});
      if (!added) {
        const FilePlace first = PlaceOf(*at->second.key);
        std::string why = "the key '" + key;
        why += "' is given twice in " + what + " (first at line ";
        why += std::to_string(first.line) + ")";
        Fail(PlaceOf(keyNode), why);
      }
    }
    return entries;
  }

  std::string Scalar(const Entry& entry) const {
    const YamlNode& value = *entry.value;
    if (!IsScalar(value) || value.scalar.empty()) {
      const bool given =
          value.kind != YamlNode::Kind::Undefined && value.kind != YamlNode::Kind::Null;
      Fail(PlaceOf(given ? value : *entry.key), "'" + entry.key->scalar + "' needs a text value");
    }
    return value.scalar;
  }

  fs::path PathIn(const Entry& entry) const {
    const fs::path given = Scalar(entry);
    return given.is_absolute() ? given : (folder_ / given).lexically_normal();
  }

 private:
  fs::path path_;
  fs::path folder_;
};

// The check's own keys over the defaults; a group (source, result) given in
// the check replaces the group of the defaults whole.
Entries Overlay(const Reader& reader, const Entries& defaults, const Entries& own) {
  Entries merged = defaults;
  for (std::span<const std::string_view> group : {std::span(kSourceKeys), std::span(kResultKeys)}) {
    const Entry* given = nullptr;
    for (std::string_view key : group) {
      auto found = own.find(key);
      if (found == own.end()) continue;
      if (given != nullptr) {
        reader.Fail(PlaceOf(*found->second.key),
                    "give only one of " + Listed(group) + " (also '" + given->key->scalar + "')");
      }
      given = &found->second;
    }
    if (given != nullptr) {
      for (std::string_view key : group) merged.erase(std::string(key));
    }
  }
  for (const auto& [key, entry] : own) merged.insert_or_assign(key, entry);
  return merged;
}

std::optional<ConnectionText> GroupText(const Reader& reader, const Entries& entries,
                                        std::span<const std::string_view> group) {
  for (std::string_view key : group) {
    auto found = entries.find(key);
    if (found == entries.end()) continue;
    const Entry& entry = found->second;
    ConnectionText text;
    text.place = PlaceOf(*entry.key);
    if (key.ends_with("-env")) {
      text.from = ConnectionText::From::Environment;
      text.value = reader.Scalar(entry);
    } else if (key.ends_with("-file")) {
      text.from = ConnectionText::From::File;
      text.value = reader.PathIn(entry).string();
    } else {
      text.value = reader.Scalar(entry);
    }
    return text;
  }
  return std::nullopt;
}

int TimeoutOf(const Reader& reader, const Entry& entry) {
  const std::string text = reader.Scalar(entry);
  if (text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(text) <= 0 || std::stoi(text) > kLongestTimeout) {
    reader.Fail(PlaceOf(*entry.value), "timeout takes whole seconds from 1 to " +
                                           std::to_string(kLongestTimeout) + ", not '" + text +
                                           "'");
  }
  return std::stoi(text);
}

RunFileCheck CheckOf(const Reader& reader, const YamlNode& node, const Entries& defaults) {
  const Entries own = reader.Mapping(node, kCheckKeys, "a check");
  const Entries entries = Overlay(reader, defaults, own);
  RunFileCheck check;
  check.place = PlaceOf(node);
  auto required = [&](std::string_view key) -> const Entry& {
    auto found = entries.find(key);
    if (found == entries.end()) {
      reader.Fail(check.place, "the check has no '" + std::string(key) + "'");
    }
    return found->second;
  };
  check.name = reader.Scalar(required("name"));
  if (std::ranges::any_of(check.name, [](char c) {
        return c == ',' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F;
      })) {
    reader.Fail(PlaceOf(*required("name").value), "a name holds no comma and no control character");
  }
  const Entry& type = required("type");
  try {
    check.type = SourceTypeOption(reader.Scalar(type));
  } catch (const UsageError&) {
    reader.Fail(PlaceOf(*type.value),
                "type takes a whole number (0, 1 or 2), not '" + reader.Scalar(type) + "'");
  }
  auto source = GroupText(reader, entries, kSourceKeys);
  if (!source) reader.Fail(check.place, "the check has no source, source-env or source-file");
  check.source = *source;
  check.result = GroupText(reader, entries, kResultKeys);
  check.config = reader.PathIn(required("config"));
  check.configPlace = PlaceOf(*required("config").key);
  if (auto found = entries.find("timeout"); found != entries.end()) {
    check.timeoutSeconds = TimeoutOf(reader, found->second);
  }
  if (auto found = entries.find("registry-dir"); found != entries.end()) {
    check.registryDir = reader.PathIn(found->second).string();
  }
  if (auto found = entries.find("language"); found != entries.end()) {
    check.language = reader.Scalar(found->second);
  }
  return check;
}

}  // namespace

RunFileError::RunFileError(const std::string& file, FilePlace place, const std::string& why)
    : std::runtime_error(file +
                         (place.line == 0 ? std::string()
                                          : ":" + std::to_string(place.line) + ":" +
                                                std::to_string(place.column)) +
                         ": " + why) {}

RunFile ReadRunFile(const fs::path& path) {
  const Reader reader(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) reader.Fail({}, "cannot read the run file");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  YamlDocument parsed;
  try {
    LoadYamlParser()(text, parsed);
  } catch (const std::runtime_error& error) {
    reader.Fail({}, error.what());
  }
  if (!parsed.parsed) reader.Fail({parsed.errorLine, parsed.errorColumn}, parsed.error);
  const YamlNode& document = parsed.root;
  if (document.kind == YamlNode::Kind::Undefined || document.kind == YamlNode::Kind::Null) {
    reader.Fail({}, "the run file holds no checks");
  }
  const Entries top = reader.Mapping(document, kTopKeys, "the run file");
  Entries defaults;
  if (auto found = top.find("defaults"); found != top.end()) {
    constexpr std::span<const std::string_view> kDefaultKeys = std::span(kCheckKeys).subspan(1);
    defaults = reader.Mapping(*found->second.value, kDefaultKeys, "defaults");
  }
  auto checks = top.find("checks");
  if (checks == top.end()) reader.Fail(PlaceOf(document), "the run file has no 'checks'");
  const YamlNode& list = *checks->second.value;
  if (list.kind != YamlNode::Kind::Sequence || list.items.empty()) {
    reader.Fail(PlaceOf(*checks->second.key), "'checks' must be a list of one check or more");
  }
  RunFile file{path, {}};
  std::map<std::string, FilePlace> names;
  for (const YamlNode& node : list.items) {
    RunFileCheck check = CheckOf(reader, node, defaults);
    auto [at, added] = names.try_emplace(check.name, check.place);
    if (!added) {
      reader.Fail(check.place, "a second check named '" + check.name + "' (the first at line " +
                                   std::to_string(at->second.line) + ")");
    }
    file.checks.push_back(std::move(check));
  }
  return file;
}

std::string ResolveConnectionText(const RunFile& file, const ConnectionText& text) {
  switch (text.from) {
    case ConnectionText::From::Text:
      return text.value;
    case ConnectionText::From::Environment: {
      const char* value = std::getenv(text.value.c_str());
      if (value == nullptr || *value == '\0') {
        throw RunFileError(file.path.string(), text.place,
                           "the environment variable " + text.value + " is not set");
      }
      return value;
    }
    case ConnectionText::From::File: {
      std::ifstream in(text.value);
      std::string line;
      if (!in || !std::getline(in, line)) {
        throw RunFileError(file.path.string(), text.place, "cannot read " + text.value);
      }
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
  }
  return {};
}

void RefuseSharedResultTables(const RunFile& file, const std::vector<bool>& mustResolve) {
  std::map<std::string, const RunFileCheck*> owners;
  for (size_t i = 0; i < file.checks.size(); ++i) {
    const RunFileCheck& check = file.checks[i];
    if (!check.result) continue;
    std::string connection;
    try {
      connection = ResolveConnectionText(file, *check.result);
    } catch (const RunFileError&) {
      if (mustResolve[i]) throw;
      continue;
    }
    auto [at, added] = owners.try_emplace(hostkit::ResultTableIdentity(connection), &check);
    if (!added) {
      throw RunFileError(file.path.string(), check.result->place,
                         "check '" + check.name + "' stores into the same result table as '" +
                             at->second->name + "' (line " +
                             std::to_string(at->second->place.line) +
                             "), whose rows its own would replace");
    }
  }
}

}  // namespace zelvik::tool
