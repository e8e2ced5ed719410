#include "describe/ConfigurationEditor.h"

#include <utility>

#include "validator/StringFunctions.h"
#include "zelvik/Error.h"

namespace zelvik::describe {

namespace {

constexpr const char* kSource = "zelvik.describe";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlankText(const xml::Node& node) {
  if (node.IsEmpty() || node.Type() != xml::NodeType::Text) return false;
  return node.Text().find_first_not_of(" \t\r\n") == std::string::npos;
}

// The line break and blanks that put the node on its own line; empty when
// it shares its line.
std::string IndentBefore(const xml::Node& node) {
  const xml::Node previous = node.PreviousSibling();
  if (!IsBlankText(previous)) return {};
  const std::string text = previous.Text();
  const size_t lineStart = text.rfind('\n');
  return lineStart == std::string::npos ? std::string() : text.substr(lineStart);
}

}  // namespace

ConfigurationEditor::ConfigurationEditor() : document_(MakeRef<xml::Document>()) {
  document_->LoadXml("<ETLConfig>\n  <facts>\n  </facts>\n</ETLConfig>");
}

ConfigurationEditor::ConfigurationEditor(std::string_view bytes)
    : document_(MakeRef<xml::Document>()) {
  if (!document_->LoadBytes(bytes)) {
    throw Error(errc::XmlParse, "it is no XML document: " + document_->ParseErrorReason(), kSource);
  }
  // The parser reads a CRLF as LF and passes over the mark; the file keeps both.
  byteOrderMark_ = bytes.starts_with(kUtf8ByteOrderMark);
  const size_t lineBreak = bytes.find('\n');
  crlf_ = lineBreak != std::string_view::npos && lineBreak > 0 && bytes[lineBreak - 1] == '\r';
}

std::vector<xml::Node> ConfigurationEditor::Facts() const {
  return document_->DocumentElement().SelectNodes("//fact");
}

xml::Node ConfigurationEditor::FactsParent() const {
  std::vector<xml::Node> facts = document_->DocumentElement().SelectNodes("facts");
  return facts.empty() ? document_->DocumentElement() : facts.front();
}

std::string ConfigurationEditor::Encoding() const {
  std::string encoding = document_->DeclaredEncoding();
  return encoding.empty() ? "UTF-8" : encoding;
}

xml::Node ConfigurationEditor::AppendElement(xml::Node parent, const std::string& name) {
  xml::Node element = document_->CreateElement(name);
  Append(std::move(parent), element);
  return element;
}

void ConfigurationEditor::AppendComment(xml::Node parent, const std::string& text) {
  Append(std::move(parent), document_->CreateComment(" " + text + " "));
}

void ConfigurationEditor::Append(xml::Node parent, const xml::Node& child) {
  std::string indent;
  bool hasElements = false;
  for (const xml::Node& node : parent.ChildNodes()) {
    if (node.Type() != xml::NodeType::Element) continue;
    indent = IndentBefore(node);
    hasElements = true;
    break;
  }
  const std::string parentIndent = IndentBefore(parent);
  if (!hasElements && !parentIndent.empty()) indent = parentIndent + "  ";
  std::vector<xml::Node> children = parent.ChildNodes();
  if (!children.empty() && IsBlankText(children.back())) {
    // Before the line break that closes the parent.
    if (!indent.empty()) parent.InsertBefore(document_->CreateTextNode(indent), children.back());
    parent.InsertBefore(child, children.back());
    return;
  }
  if (!indent.empty()) parent.AppendChild(document_->CreateTextNode(indent));
  parent.AppendChild(child);
  if (!indent.empty()) parent.AppendChild(document_->CreateTextNode(parentIndent));
}

void ConfigurationEditor::SetAttribute(xml::Node element, const std::string& name,
                                       const std::string& value) {
  for (xml::Node attribute : element.Attributes()) {
    if (attribute.NodeName() == name) {
      attribute.SetText(value);
      return;
    }
  }
  xml::Node attribute = document_->CreateAttribute(name);
  attribute.SetText(value);
  element.SetAttributeNode(attribute);
}

void ConfigurationEditor::Remove(const xml::Node& node) {
  xml::Node parent = node.ParentNode();
  xml::Node previous = node.PreviousSibling();
  if (!IndentBefore(node).empty()) parent.RemoveChild(previous);
  parent.RemoveChild(node);
}

void ConfigurationEditor::ReplaceWithComment(const xml::Node& node, const std::string& text) {
  xml::Node parent = node.ParentNode();
  parent.InsertBefore(document_->CreateComment(" " + text + " "), node);
  parent.RemoveChild(node);
}

std::string ConfigurationEditor::Encoded(const std::string& encoding) const {
  std::string bytes = document_->Encoded(encoding);
  const std::string upper = validator::UpperCase(encoding);
  // In these a byte 0x0A is a line feed wherever it stands.
  if (upper.starts_with("UTF-16") || upper.starts_with("UTF-32") || upper.starts_with("UCS")) {
    return bytes;
  }
  std::string kept(byteOrderMark_ && upper == "UTF-8" ? kUtf8ByteOrderMark : std::string_view());
  kept.reserve(kept.size() + bytes.size() * (crlf_ ? 2 : 1));
  for (char c : bytes) {
    if (c == '\n' && crlf_) kept += '\r';
    kept += c;
  }
  return kept;
}

}  // namespace zelvik::describe
