#include "platform/xml/DocumentData.h"

namespace zelvik::xml {

DocumentData::DocumentData(XmlDocPtr tree) : doc(std::move(tree)) {}

DocumentData::~DocumentData() {
  // Before the tree: detached nodes may use its dictionary of names.
  for (xmlNodePtr node : detached_) xmlFreeNode(node);
}

void DocumentData::LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before) {
  if (child->parent != nullptr) {
    xmlUnlinkNode(child);
  } else {
    Attached(child);
  }
  // Linked by hand: xmlAddChild and xmlAddPrevSibling would merge adjacent
  // text nodes and free the one that a Node may still refer to.
  child->parent = parent;
  child->next = before;
  child->prev = before != nullptr ? before->prev : parent->last;
  if (child->prev != nullptr) {
    child->prev->next = child;
  } else {
    parent->children = child;
  }
  if (before != nullptr) {
    before->prev = child;
  } else {
    parent->last = child;
  }
}

}  // namespace zelvik::xml
