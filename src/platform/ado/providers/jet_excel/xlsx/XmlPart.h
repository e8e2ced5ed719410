#pragma once

#include <optional>
#include <string_view>

#include "platform/ado/providers/jet_excel/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

// The attributes of one element, by local name: prefixes are ignored, since
// writers differ in the prefixes they bind (ns:id for r:id).
class XmlAttributes {
 public:
  XmlAttributes(const unsigned char** raw, int count) : raw_(raw), count_(count) {}
  std::optional<std::string_view> Find(std::string_view localName) const;

 private:
  const unsigned char** raw_;  // libxml2's five pointers per attribute
  int count_;
};

// Receives a part's elements by local name while it streams. A handler may
// throw; the parse then stops and the exception reaches the caller.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void StartElement(std::string_view name, const XmlAttributes& attributes) {}
  virtual void EndElement(std::string_view name) {}
  // Character data in pieces; entities already replaced.
  virtual void Text(std::string_view text) {}
};

// Streams the part through a SAX parser without holding it in memory. A
// document type declaration is refused, so no entity can expand; a part
// that is no well-formed XML fails with an Error naming it, and one that
// inflates to more than `mostBytes` fails as too large.
void ParseXmlPart(const ZipPackage& package, std::string_view partName, XmlHandler& handler,
                  uint64_t mostBytes = UINT64_MAX);

}  // namespace zelvik::ado::excel::xlsx
