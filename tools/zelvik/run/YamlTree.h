#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A YAML document as the run file's reader walks it. yaml-cpp makes it in a
// module of its own (YamlModule.cpp), loaded by `zelvik run` alone, so that
// no other command loads yaml-cpp.
namespace zelvik::tool {

struct YamlNode {
  enum class Kind { Undefined, Null, Scalar, Sequence, Map };
  Kind kind = Kind::Undefined;
  std::string scalar;
  size_t line = 0;  // counted from 1; 0 where yaml-cpp knows no place
  size_t column = 0;
  std::vector<YamlNode> items;   // a sequence's
  std::vector<YamlNode> keys;    // a map's, in the file's order, repeats kept
  std::vector<YamlNode> values;  // the value of each key
};

// The document of `text`, or where and why it is no YAML.
struct YamlDocument {
  YamlNode root;
  bool parsed = false;
  size_t errorLine = 0;
  size_t errorColumn = 0;
  std::string error;
};

// The module's one function, by this name.
using ParseYamlFunction = void (*)(const std::string& text, YamlDocument& document);
constexpr const char* kParseYamlFunction = "ZelvikParseYaml";

}  // namespace zelvik::tool
