#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zelvik::test {

// One unit of the layer map that the build writes (cmake/LayerMap.cmake).
struct LayerUnit {
  std::string kind;  // component, binary or headers
  std::string name;
  std::vector<std::string> folders;  // relative to the top directory
  std::set<std::string> uses;
};

class LayerMap {
 public:
  // One unit a line: kind name folder... : unit...
  static LayerMap Parse(const std::string& text);

  const std::vector<LayerUnit>& Units() const { return units_; }
  // The unit that owns the folder (relative to the top directory), or null.
  const LayerUnit* OwnerOf(const std::string& folder) const;
  // What is wrong with the map itself: a use that names no unit, a folder
  // that two units of one kind claim, a cycle of uses.
  std::vector<std::string> Faults() const;

 private:
  std::vector<LayerUnit> units_;
  std::map<std::string, size_t> owners_;  // folder → unit
  std::vector<std::string> claimFaults_;
};

// What the includes of the files under `roots` (folders relative to `top`)
// say against the map, each fault as one line.
struct IncludeReport {
  // "file:line: why": a file of no unit, an include of no file of the tree,
  // or of a unit that the includer neither is nor declares. Every unit may
  // include the public headers; they include only each other.
  std::vector<std::string> undeclared;
  // A declared use that no file of the unit includes.
  std::vector<std::string> unused;
};
IncludeReport CheckIncludes(const LayerMap& map, const std::filesystem::path& top,
                            const std::vector<std::string>& roots);

}  // namespace zelvik::test
