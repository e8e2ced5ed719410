#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>

namespace zelvik::xml {

struct FreeXmlDoc {
  void operator()(xmlDocPtr doc) const noexcept { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, FreeXmlDoc>;

// A complete document, or no document and the reason.
struct ParseResult {
  XmlDocPtr doc;
  std::string error;
};

// Safe parses: no network, no DTD loading, no entity substitution, and a
// document that declares a DTD internal subset is refused as a whole, so
// that no entity of the input is ever expanded.
//
// File bytes are decoded by the encoding the document declares (or its byte
// order mark); GB2312 is read as GBK, as the documents' writers mean it.
// Only a regular file of at most 16 MiB is read; anything else (a FIFO, a
// device, a larger file) is refused without waiting.
ParseResult ParseFile(const std::string& path);
// The bytes of a file already read.
ParseResult ParseBytes(std::string_view bytes);
// Text is UTF-8 already, whatever encoding its declaration names.
ParseResult ParseText(std::string_view text);

// Prepares libxml2 once per process; every use of it in this folder calls it.
void InitializeLibxml();

}  // namespace zelvik::xml
