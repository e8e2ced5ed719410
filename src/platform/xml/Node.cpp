#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "platform/xml/Document.h"
#include "platform/xml/DocumentData.h"
#include "platform/xml/ErrorCapture.h"
#include "zelvik/Error.h"

namespace zelvik::xml {

namespace {

constexpr const char* kSource = "zelvik.xml";

const xmlChar* AsXml(std::string_view text) {
  return reinterpret_cast<const xmlChar*>(text.data());
}

std::string AsText(const xmlChar* text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
  if (ns != nullptr && ns->prefix != nullptr) return AsText(ns->prefix) + ":" + AsText(name);
  return AsText(name);
}

[[noreturn]] void Fail(int32_t number, const std::string& description) {
  throw Error(number, description, kSource);
}

// QualifiedName(name, ns) == wanted, without building the name: records are
// written and read by the thousand.
bool HasName(const xmlChar* name, const xmlNs* ns, std::string_view wanted) {
  std::string_view local(reinterpret_cast<const char*>(name));
  if (ns == nullptr || ns->prefix == nullptr) return local == wanted;
  std::string_view prefix(reinterpret_cast<const char*>(ns->prefix));
  return wanted.size() == prefix.size() + 1 + local.size() && wanted.starts_with(prefix) &&
         wanted[prefix.size()] == ':' && wanted.ends_with(local);
}

xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view name) {
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    if (HasName(attribute->name, attribute->ns, name)) return attribute;
  }
  return nullptr;
}

struct FreeXPathContext {
  void operator()(xmlXPathContextPtr context) const noexcept { xmlXPathFreeContext(context); }
};
struct FreeXPathObject {
  void operator()(xmlXPathObjectPtr object) const noexcept { xmlXPathFreeObject(object); }
};

}  // namespace

xmlNodePtr Node::Raw() const {
  if (node_ == nullptr) Fail(errc::ObjectVariableNotSet, "the XML node reference is not set");
  return static_cast<xmlNodePtr>(node_);
}

xmlNodePtr Node::RawElement() const {
  xmlNodePtr node = Raw();
  if (node->type != XML_ELEMENT_NODE) {
    Fail(errc::InvalidArgument, "the XML node '" + NodeName() + "' is not an element");
  }
  return node;
}

NodeType Node::Type() const {
  switch (Raw()->type) {
    case XML_ELEMENT_NODE:
      return NodeType::Element;
    case XML_ATTRIBUTE_NODE:
      return NodeType::Attribute;
    case XML_TEXT_NODE:
      return NodeType::Text;
    case XML_CDATA_SECTION_NODE:
      return NodeType::CData;
    case XML_COMMENT_NODE:
      return NodeType::Comment;
    case XML_DOCUMENT_NODE:
      return NodeType::Document;
    default:
      return NodeType::Other;
  }
}

std::string Node::NodeName() const {
  xmlNodePtr node = Raw();
  switch (node->type) {
    case XML_ELEMENT_NODE:
      return QualifiedName(node->name, node->ns);
    case XML_ATTRIBUTE_NODE:
      return QualifiedName(node->name, reinterpret_cast<xmlAttrPtr>(node)->ns);
    case XML_TEXT_NODE:
      return "#text";
    case XML_CDATA_SECTION_NODE:
      return "#cdata-section";
    case XML_COMMENT_NODE:
      return "#comment";
    case XML_DOCUMENT_NODE:
      return "#document";
    default:
      return AsText(node->name);
  }
}

std::vector<Node> Node::ChildNodes() const {
  xmlNodePtr node = Raw();
  std::vector<Node> children;
  if (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE &&
      node->type != XML_DOCUMENT_NODE) {
    return children;
  }
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    children.push_back(Node(data_, child));
  }
  return children;
}

std::string Node::GetAttribute(std::string_view name) const {
  xmlNodePtr element = RawElement();
  xmlAttrPtr attribute = FindAttribute(element, name);
  if (attribute == nullptr) {
    Fail(errc::InvalidArgument,
         "the element '" + NodeName() + "' has no attribute '" + std::string(name) + "'");
  }
  return Node(data_, attribute).Text();
}

bool Node::HasAttribute(std::string_view name) const {
  return FindAttribute(RawElement(), name) != nullptr;
}

std::vector<Node> Node::Attributes() const {
  xmlNodePtr node = Raw();
  std::vector<Node> attributes;
  if (node->type != XML_ELEMENT_NODE) return attributes;
  for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
    attributes.push_back(Node(data_, attribute));
  }
  return attributes;
}

void Node::SetAttributeNode(const Node& attribute) {
  xmlNodePtr element = RawElement();
  if (attribute.IsEmpty() || attribute.Raw()->type != XML_ATTRIBUTE_NODE) {
    Fail(errc::InvalidArgument, "only an attribute node can be set as an attribute");
  }
  if (attribute.data_ != data_) {
    Fail(errc::InvalidArgument, "the attribute belongs to another document");
  }
  auto* added = static_cast<xmlAttrPtr>(attribute.node_);
  if (added->parent == element) return;
  if (added->parent != nullptr) {
    Fail(errc::InvalidArgument,
         "the attribute '" + attribute.NodeName() + "' already belongs to another element");
  }

  added->parent = element;
  added->next = nullptr;
  added->prev = nullptr;
  xmlAttrPtr replaced = FindAttribute(element, attribute.NodeName());
  if (replaced != nullptr) {
    // Takes the place of the attribute of the same name, as the DOM does.
    added->prev = replaced->prev;
    added->next = replaced->next;
    if (replaced->prev != nullptr) {
      replaced->prev->next = added;
    } else {
      element->properties = added;
    }
    if (replaced->next != nullptr) replaced->next->prev = added;
    replaced->parent = nullptr;
    replaced->next = nullptr;
    replaced->prev = nullptr;
    data_->Detached(reinterpret_cast<xmlNodePtr>(replaced));
  } else if (element->properties == nullptr) {
    element->properties = added;
  } else {
    xmlAttrPtr last = element->properties;
    while (last->next != nullptr) last = last->next;
    last->next = added;
    added->prev = last;
  }
  data_->Attached(reinterpret_cast<xmlNodePtr>(added));
}

std::vector<Node> Node::SelectNodes(std::string_view xpath) const {
  xmlNodePtr node = Raw();
  ErrorCapture errors;
  std::unique_ptr<xmlXPathContext, FreeXPathContext> context(xmlXPathNewContext(node->doc));
  if (context == nullptr) Fail(errc::OutOfMemory, "cannot create an XPath context");
  context->node = node;
  std::string expression(xpath);
  std::unique_ptr<xmlXPathObject, FreeXPathObject> result(
      xmlXPathEvalExpression(AsXml(expression), context.get()));
  if (result == nullptr) {
    Fail(errc::InvalidArgument,
         "the XPath expression '" + expression + "' cannot be evaluated: " + errors.FirstError());
  }
  if (result->type != XPATH_NODESET) {
    Fail(errc::InvalidArgument, "the XPath expression '" + expression + "' selects no nodes");
  }
  std::vector<Node> nodes;
  if (result->nodesetval == nullptr) return nodes;
  nodes.reserve(result->nodesetval->nodeNr);
  for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
    xmlNodePtr selected = result->nodesetval->nodeTab[i];
    // Namespace nodes of a result are copies that die with it.
    if (selected->type == XML_NAMESPACE_DECL) continue;
    nodes.push_back(Node(data_, selected));
  }
  return nodes;
}

std::string Node::Text() const {
  xmlChar* content = xmlNodeGetContent(Raw());
  std::string text = AsText(content);
  xmlFree(content);
  return text;
}

void Node::SetText(std::string_view text) {
  xmlNodePtr node = Raw();
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      // Set by hand: libxml2's setter would read "&" in the text as markup.
      while (node->children != nullptr) {
        xmlNodePtr old = node->children;
        xmlUnlinkNode(old);
        data_->Detached(old);
      }
      if (text.empty()) return;
      xmlNodePtr textNode = xmlNewDocTextLen(node->doc, AsXml(text), static_cast<int>(text.size()));
      if (textNode == nullptr) Fail(errc::OutOfMemory, "cannot create a text node");
      data_->LinkChild(node, textNode, nullptr);
      return;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      xmlNodeSetContentLen(node, AsXml(text), static_cast<int>(text.size()));
      return;
    default:
      Fail(errc::InvalidArgument, "the text of a node '" + NodeName() + "' cannot be set");
  }
}

}  // namespace zelvik::xml
