// Moving nodes within a document and writing one node's markup.
#include <libxml/xmlsave.h>

#include "platform/xml/Document.h"
#include "platform/xml/DocumentData.h"
#include "platform/xml/ErrorCapture.h"
#include "zelvik/Error.h"

namespace zelvik::xml {

namespace {

constexpr const char* kSource = "zelvik.xml";

[[noreturn]] void Fail(int32_t number, const std::string& description) {
  throw Error(number, description, kSource);
}

bool IsChildKind(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return true;
    default:
      return false;
  }
}

bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
  for (; node != nullptr; node = node->parent) {
    if (node == candidate) return true;
  }
  return false;
}

}  // namespace

Node Node::ParentNode() const {
  xmlNodePtr node = Raw();
  if (node->type == XML_ATTRIBUTE_NODE || node->parent == nullptr) return Node();
  return Node(data_, node->parent);
}

Node Node::PreviousSibling() const {
  xmlNodePtr node = Raw();
  if (node->type == XML_ATTRIBUTE_NODE || node->prev == nullptr) return Node();
  return Node(data_, node->prev);
}

void Node::InsertBefore(const Node& child, const Node& reference) {
  xmlNodePtr parent = Raw();
  if (child.IsEmpty() || reference.IsEmpty()) Fail(errc::InvalidArgument, "the node is not set");
  if (child.data_ != data_ || reference.data_ != data_) {
    Fail(errc::InvalidArgument, "the node belongs to another document");
  }
  xmlNodePtr node = child.Raw();
  xmlNodePtr before = reference.Raw();
  if (before->parent != parent) {
    Fail(errc::InvalidArgument, "the reference is no child of the node");
  }
  if (!IsChildKind(node)) {
    Fail(errc::InvalidArgument, "a node '" + child.NodeName() + "' cannot be a child element");
  }
  if (node == before) return;
  if (IsAncestorOrSelf(node, parent)) {
    Fail(errc::InvalidArgument, "a node cannot be inserted inside itself");
  }
  data_->LinkChild(parent, node, before);
}

void Node::AppendChild(const Node& child) {
  xmlNodePtr parent = RawElement();
  if (child.IsEmpty()) Fail(errc::InvalidArgument, "the node to append is not set");
  if (child.data_ != data_) Fail(errc::InvalidArgument, "the node belongs to another document");
  xmlNodePtr node = child.Raw();
  if (!IsChildKind(node)) {
    Fail(errc::InvalidArgument, "a node '" + child.NodeName() + "' cannot be a child element");
  }
  if (IsAncestorOrSelf(node, parent)) {
    Fail(errc::InvalidArgument, "a node cannot be appended inside itself");
  }
  data_->LinkChild(parent, node, nullptr);
}

void Node::RemoveChild(const Node& child) {
  xmlNodePtr parent = Raw();
  if (child.IsEmpty() || child.data_ != data_ || child.Raw()->parent != parent) {
    Fail(errc::InvalidArgument, "the node to remove is no child of the node");
  }
  xmlNodePtr node = child.Raw();
  xmlUnlinkNode(node);
  data_->Detached(node);
}

std::string Node::Markup() const {
  xmlNodePtr node = Raw();
  ErrorCapture errors;
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
  if (buffer == nullptr) Fail(errc::OutOfMemory, "cannot serialise a node");
  if (xmlNodeDump(buffer.get(), node->doc, node, 0, 0) < 0) {
    Fail(errc::Fail, "cannot serialise a node: " + errors.FirstError());
  }
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace zelvik::xml
