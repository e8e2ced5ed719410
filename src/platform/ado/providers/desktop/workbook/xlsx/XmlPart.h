#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

struct XmlAttribute {
  std::string_view localName;
  // Entities and character references replaced, but for "&", which comes
  // as "&#38;" (libxml2 leaves it so for its tree builder): see AsText.
  std::string_view value;
};

// An attribute's value as the text it stands for.
std::string AsText(std::string_view value);

// The attributes of one element in document order, by local name: prefixes
// are ignored, since writers differ in the prefixes they bind (ns:id for r:id).
class XmlAttributes {
 public:
  explicit XmlAttributes(std::span<const XmlAttribute> all) : all_(all) {}
  std::span<const XmlAttribute> All() const { return all_; }
  // The first attribute of that local name.
  std::optional<std::string_view> Find(std::string_view localName) const {
    for (const XmlAttribute& attribute : all_) {
      if (attribute.localName == localName) return attribute.value;
    }
    return std::nullopt;
  }

 private:
  std::span<const XmlAttribute> all_;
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

// The same over a document in memory, `name` standing for the part.
void ParseXml(std::string_view document, std::string_view name, XmlHandler& handler);

}  // namespace zelvik::ado::excel::xlsx
