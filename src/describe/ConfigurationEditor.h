#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Document.h"

namespace zelvik::describe {

// A configuration document that is changed in place: what is not changed
// keeps its order, attributes, comments and layout, and what is added is
// indented as its neighbours are.
class ConfigurationEditor {
 public:
  // A new configuration without facts.
  ConfigurationEditor();
  // The bytes of an existing one; an Error naming the line and column where
  // they stop being a configuration.
  explicit ConfigurationEditor(std::string_view bytes);

  // The facts the checks select, in document order.
  std::vector<xml::Node> Facts() const;
  // The element new facts go into.
  xml::Node FactsParent() const;
  // The encoding the file declared, "UTF-8" when it declared none.
  std::string Encoding() const;

  xml::Node AppendElement(xml::Node parent, const std::string& name);
  void AppendComment(xml::Node parent, const std::string& text);
  // Sets the attribute where it stands, or adds it after the others.
  void SetAttribute(xml::Node element, const std::string& name, const std::string& value);
  // Takes the node out with the line it stood on.
  static void Remove(const xml::Node& node);
  // Puts a comment in the node's place.
  void ReplaceWithComment(const xml::Node& node, const std::string& text);

  // The file's bytes in `encoding`, with the line breaks and the UTF-8 byte
  // order mark of the bytes it was made from.
  std::string Encoded(const std::string& encoding) const;

 private:
  void Append(xml::Node parent, const xml::Node& child);

  Ref<xml::Document> document_;
  bool crlf_ = false;
  bool byteOrderMark_ = false;
};

}  // namespace zelvik::describe
