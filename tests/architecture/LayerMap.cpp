#include "architecture/LayerMap.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

namespace zelvik::test {
namespace fs = std::filesystem;
namespace {

constexpr const char* kPublicHeaders = "zelvik_public_headers";

bool IsSourceFile(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".c" || extension == ".hpp";
}

std::string Relative(const fs::path& path, const fs::path& top) {
  return path.lexically_normal().lexically_relative(top).generic_string();
}

// Where the compiler finds a quoted include: beside the includer, then in
// src/, include/ and the top directory, the include paths of the tree.
std::optional<fs::path> Resolve(const std::string& included, const fs::path& includer,
                                const fs::path& top) {
  for (const fs::path& base : {includer.parent_path(), top / "src", top / "include", top}) {
    const fs::path candidate = (base / included).lexically_normal();
    if (fs::is_regular_file(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

LayerMap LayerMap::Parse(const std::string& text) {
  LayerMap map;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    LayerUnit unit;
    if (!(words >> unit.kind >> unit.name)) continue;
    bool afterColon = false;
    for (std::string word; words >> word;) {
      if (word == ":") {
        afterColon = true;
      } else if (afterColon) {
        unit.uses.insert(word);
      } else {
        unit.folders.push_back(word);
      }
    }
    map.units_.push_back(std::move(unit));
  }
  for (size_t i = 0; i < map.units_.size(); ++i) {
    for (const std::string& folder : map.units_[i].folders) {
      auto [at, added] = map.owners_.emplace(folder, i);
      if (added) continue;
      const LayerUnit& held = map.units_[at->second];
      const LayerUnit& claimer = map.units_[i];
      if (held.kind == claimer.kind) {
        map.claimFaults_.push_back(folder + ": owned by both " + held.name + " and " +
                                   claimer.name);
      } else if (claimer.kind == "component") {
        at->second = i;
      }
    }
  }
  return map;
}

const LayerUnit* LayerMap::OwnerOf(const std::string& folder) const {
  const auto found = owners_.find(folder);
  return found == owners_.end() ? nullptr : &units_[found->second];
}

std::vector<std::string> LayerMap::Faults() const {
  std::vector<std::string> faults = claimFaults_;
  std::map<std::string, const LayerUnit*> byName;
  for (const LayerUnit& unit : units_) byName[unit.name] = &unit;
  for (const LayerUnit& unit : units_) {
    for (const std::string& used : unit.uses) {
      if (!byName.contains(used)) faults.push_back(unit.name + " uses " + used + ", no unit");
    }
  }
  // A walk along the uses that comes back to a unit on its own path is a cycle.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const LayerUnit&)> walk = [&](const LayerUnit& unit) {
    state[unit.name] = 1;
    path.push_back(unit.name);
    for (const std::string& used : unit.uses) {
      const auto next = byName.find(used);
      if (next == byName.end()) continue;
      if (state[used] == 1) {
        std::string cycle;
        for (auto at = std::find(path.begin(), path.end(), used); at != path.end(); ++at) {
          cycle += *at + " -> ";
        }
        cycle += used;
        faults.push_back("a cycle of uses: " + cycle);
      } else if (state[used] == 0) {
        walk(*next->second);
      }
    }
    path.pop_back();
    state[unit.name] = 2;
  };
  for (const LayerUnit& unit : units_) {
    if (state[unit.name] == 0) walk(unit);
  }
  return faults;
}

IncludeReport CheckIncludes(const LayerMap& map, const fs::path& top,
                            const std::vector<std::string>& roots) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<fs::path> files;
  for (const std::string& root : roots) {
    for (const auto& entry : fs::recursive_directory_iterator(top / root)) {
      if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());

  IncludeReport report;
  std::vector<std::string>& faults = report.undeclared;
  std::set<std::pair<std::string, std::string>> used;  // includer's unit, included unit
  for (const fs::path& file : files) {
    const std::string name = Relative(file, top);
    const LayerUnit* owner = map.OwnerOf(Relative(file.parent_path(), top));
    if (owner == nullptr) {
      faults.push_back(name + ": in no unit's folder (no component or binary has sources there)");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kInclude)) continue;
      const std::string included = match[1].str();
      std::string fault = name + ":" + std::to_string(number) + ": ";
      const std::optional<fs::path> target = Resolve(included, file, top);
      if (!target) {
        faults.push_back(
            fault.append("\"").append(included).append("\" names no file of the tree"));
        continue;
      }
      const LayerUnit* of = map.OwnerOf(Relative(target->parent_path(), top));
      if (of != nullptr) used.emplace(owner->name, of->name);
      if (of == nullptr) {
        faults.push_back(fault.append("\"").append(included).append("\" is in no unit's folder"));
      } else if (of != owner && !owner->uses.contains(of->name) &&
                 !(of->name == kPublicHeaders && owner->kind != "headers")) {
        faults.push_back(fault.append(owner->name)
                             .append(" includes \"")
                             .append(included)
                             .append("\" of ")
                             .append(of->name)
                             .append(", which it does not declare in USES"));
      }
    }
  }
  for (const LayerUnit& unit : map.Units()) {
    for (const std::string& declared : unit.uses) {
      if (!used.contains({unit.name, declared})) {
        report.unused.push_back(unit.name + " declares " + declared +
                                " in USES but includes none of its headers");
      }
    }
  }
  return report;
}

}  // namespace zelvik::test
