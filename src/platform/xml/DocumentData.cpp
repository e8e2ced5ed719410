#include "platform/xml/DocumentData.h"

namespace zelvik::xml {

DocumentData::DocumentData(XmlDocPtr tree) : doc(std::move(tree)) {}

DocumentData::~DocumentData() {
  // Before the tree: detached nodes may use its dictionary of names.
  for (xmlNodePtr node : detached_) xmlFreeNode(node);
}

}  // namespace zelvik::xml
