#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Dispatch.h"
#include "zelvik/Object.h"
#include "zelvik/Variant.h"

struct _xmlNode;

namespace zelvik::xml {

enum class NodeType {
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  Comment = 8,
  Document = 9,
  Other = 0
};

struct DocumentData;  // the parsed tree; shared by the document and its nodes
struct ParseResult;

// A reference to a node of a document. Copies refer to the same node; a
// node keeps its document's tree alive. A default node is the empty
// reference, and using it fails with errc::ObjectVariableNotSet.
class Node {
 public:
  Node() = default;

  bool IsEmpty() const noexcept { return node_ == nullptr; }
  NodeType Type() const;
  std::string NodeName() const;
  std::vector<Node> ChildNodes() const;
  // The empty node where there is none.
  Node ParentNode() const;
  Node PreviousSibling() const;

  // Elements: attribute text by exact name; a missing attribute fails with
  // errc::InvalidArgument (callers rely on that failure).
  std::string GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const;
  // Attributes in creation (or document) order.
  std::vector<Node> Attributes() const;
  // Appends an attribute node made by Document::CreateAttribute.
  void SetAttributeNode(const Node& attribute);
  // Appends a child (an element made by CreateElement, or moved within the
  // document).
  void AppendChild(const Node& child);
  // Puts a new or moved node just before `reference`, a child of this node.
  void InsertBefore(const Node& child, const Node& reference);
  // Takes a child out of the tree; the reference stays usable.
  void RemoveChild(const Node& child);
  // "//fact" and other XPath 1.0 expressions, evaluated from this node,
  // in document order.
  std::vector<Node> SelectNodes(std::string_view xpath) const;

  // Attributes: the value; elements: the text content.
  std::string Text() const;
  void SetText(std::string_view text);
  // The node's own markup, UTF-8.
  std::string Markup() const;

  bool operator==(const Node& other) const noexcept { return node_ == other.node_; }

 private:
  friend class Document;
  Node(std::shared_ptr<DocumentData> data, void* node) : data_(std::move(data)), node_(node) {}
  // The libxml2 node; fails when the reference is empty (or not an element).
  _xmlNode* Raw() const;
  _xmlNode* RawElement() const;
  std::shared_ptr<DocumentData> data_;
  void* node_ = nullptr;  // xmlNodePtr or xmlAttrPtr
};

// An XML document shared by reference between its holders. Loading is
// complete and synchronous. Parsing is safe: no network, no external
// entities or DTDs, and a document with an internal DTD subset is refused as
// unreadable. A document declared GB2312 is read as code page 936 (GBK).
class Document : public com::Dispatchable<Document> {
 public:
  Document();
  ~Document() override;

  // Late bound: "xml" (get), "loadXML" and "load".
  static const com::MemberTable<Document>& Members();

  // Both replace the current tree on success; false (with ParseErrorReason
  // set) leaves the document empty.
  bool Load(const std::string& path);
  bool LoadXml(std::string_view text);
  // The bytes of a file, decoded by the encoding they declare.
  bool LoadBytes(std::string_view bytes);
  const std::string& ParseErrorReason() const noexcept { return parseError_; }

  // The empty node when the document has none.
  Node DocumentElement() const;
  Node CreateElement(std::string_view name);
  Node CreateAttribute(std::string_view name);
  Node CreateTextNode(std::string_view text);
  // A "--" in the text, which a comment cannot hold, is written "- -", and
  // what no XML text can hold is shown as WithNonXmlCharactersShown shows it.
  Node CreateComment(std::string_view text);
  // The encoding the loaded bytes declared; empty when they declared none.
  std::string DeclaredEncoding() const;
  // Serialisation of the whole document; markup in values is escaped.
  std::string Xml() const;
  // The whole document as the bytes of a file in `encoding` ("UTF-8",
  // "GB2312", "GBK"), declared in its first line; a character the encoding
  // lacks is written as a character reference.
  std::string Encoded(const std::string& encoding) const;

 private:
  // Holds the parsed tree, or an empty one and the reason.
  bool Take(ParseResult parsed);

  std::shared_ptr<DocumentData> data_;
  std::string parseError_;
};

}  // namespace zelvik::xml
