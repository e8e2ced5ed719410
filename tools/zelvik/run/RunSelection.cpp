#include "tools/zelvik/run/RunSelection.h"

#include <algorithm>
#include <set>

#include "tools/zelvik/Command.h"

namespace zelvik::tool {
namespace {

struct Shard {
  size_t index = 0;
  size_t count = 1;
};

size_t WholeNumber(const std::string& text, const std::string& shard) {
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    throw UsageError("--shard takes I/N, I from 0 to N-1, not '" + shard + "'");
  }
  return std::stoul(text);
}

Shard ShardOf(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) {
    throw UsageError("--shard takes I/N, I from 0 to N-1, not '" + text + "'");
  }
  const Shard shard{WholeNumber(text.substr(0, slash), text),
                    WholeNumber(text.substr(slash + 1), text)};
  if (shard.count == 0 || shard.index >= shard.count) {
    throw UsageError("--shard takes I/N, I from 0 to N-1, not '" + text + "'");
  }
  return shard;
}

}  // namespace

RunSelection SelectChecks(const RunFile& file, const std::string& only, const std::string& shard) {
  std::set<std::string> names;
  for (const RunFileCheck& check : file.checks) names.insert(check.name);
  std::set<std::string> wanted;
  if (!only.empty()) {
    for (size_t from = 0; from <= only.size();) {
      size_t comma = only.find(',', from);
      if (comma == std::string::npos) comma = only.size();
      const std::string name = only.substr(from, comma - from);
      if (!names.contains(name)) {
        throw UsageError("--only names '" + name + "', which is no check of " + file.path.string());
      }
      wanted.insert(name);
      from = comma + 1;
    }
  }
  RunSelection selection;
  for (const std::string& name : names) {
    if (wanted.empty() || wanted.contains(name)) selection.planned.push_back(name);
  }
  Shard part;
  if (!shard.empty()) {
    part = ShardOf(shard);
    selection.shard = shard;
  }
  for (size_t i = 0; i < selection.planned.size(); ++i) {
    if (i % part.count == part.index) selection.expected.push_back(selection.planned[i]);
  }
  for (const RunFileCheck& check : file.checks) {
    selection.selected.push_back(std::ranges::binary_search(selection.expected, check.name));
  }
  return selection;
}

}  // namespace zelvik::tool
