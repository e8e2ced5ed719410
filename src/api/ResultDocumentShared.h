#pragma once

#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "zelvik/ResultDocument.h"

namespace zelvik {

// What the copies of one ResultDocument share: the document and the details
// of the records that validators wrote into it, in record order.
struct ResultDocument::Shared {
  Ref<xml::Document> document;
  std::vector<std::string> details;
};

}  // namespace zelvik
