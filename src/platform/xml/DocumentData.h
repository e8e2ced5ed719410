#pragma once

#include <libxml/tree.h>

#include <unordered_set>

#include "platform/xml/Parser.h"

namespace zelvik::xml {

// One libxml2 tree and the nodes of it that hang in no tree: made by the
// document and not attached yet, or taken out of the tree. Nodes are never
// freed while the data lives, so every Node reference stays valid.
struct DocumentData {
  explicit DocumentData(XmlDocPtr tree);
  ~DocumentData();
  DocumentData(const DocumentData&) = delete;
  DocumentData& operator=(const DocumentData&) = delete;

  // The node has left its tree (or never was in one); the data frees it.
  void Detached(xmlNodePtr node) { detached_.insert(node); }
  // The node now hangs in a tree, which frees it.
  void Attached(xmlNodePtr node) { detached_.erase(node); }
  // Takes `child` out of its tree, or of the nodes in none, and links it
  // under `parent` before `before`, or last when that is null.
  void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);

  XmlDocPtr doc;

 private:
  std::unordered_set<xmlNodePtr> detached_;
};

}  // namespace zelvik::xml
