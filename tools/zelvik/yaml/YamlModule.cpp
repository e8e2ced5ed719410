// The module that turns a run file's YAML into the tree its reader walks;
// the only code that links yaml-cpp.
#include <yaml-cpp/yaml.h>

#include "tools/zelvik/run/YamlTree.h"

namespace zelvik::tool {
namespace {

void Place(const YAML::Mark& mark, size_t& line, size_t& column) {
  if (mark.line < 0) return;
  line = static_cast<size_t>(mark.line) + 1;
  column = static_cast<size_t>(mark.column) + 1;
}

YamlNode Converted(const YAML::Node& node) {
  YamlNode converted;
  if (!node.IsDefined()) return converted;
  Place(node.Mark(), converted.line, converted.column);
  switch (node.Type()) {
    case YAML::NodeType::Scalar:
      converted.kind = YamlNode::Kind::Scalar;
      converted.scalar = node.Scalar();
      break;
    case YAML::NodeType::Sequence:
      converted.kind = YamlNode::Kind::Sequence;
      for (const YAML::Node& item : node) converted.items.push_back(Converted(item));
      break;
    case YAML::NodeType::Map:
      converted.kind = YamlNode::Kind::Map;
      for (const auto& pair : node) {
        converted.keys.push_back(Converted(pair.first));
        converted.values.push_back(Converted(pair.second));
      }
      break;
    default:
      converted.kind = YamlNode::Kind::Null;
  }
  return converted;
}

}  // namespace
}  // namespace zelvik::tool

// Nothing may leave the module as an exception: what fails is said in the document.
extern "C" __attribute__((visibility("default"))) void ZelvikParseYaml(
    const std::string& text, zelvik::tool::YamlDocument& document) noexcept {
  try {
    document.root = zelvik::tool::Converted(YAML::Load(text));
    document.parsed = true;
  } catch (const YAML::Exception& error) {
    zelvik::tool::Place(error.mark, document.errorLine, document.errorColumn);
    document.error = error.msg;
  } catch (const std::exception& error) {
    document.error = error.what();
  }
}
