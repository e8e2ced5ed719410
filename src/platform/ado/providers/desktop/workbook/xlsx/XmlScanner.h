#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/ado/providers/desktop/workbook/xlsx/PartReader.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"

namespace zelvik::ado::excel::xlsx {

// Gives the next piece of a document with the last `carry` bytes of the
// previous piece in front of it.
using NextPiece = std::function<PartPiece(size_t carry)>;

// A reader made for the XML of worksheet parts, many times quicker than a
// general parser on their millions of small elements. It hands the handler
// what ParseXmlPart would: elements by local name, attributes in document
// order without namespace declarations, text with line ends normalised and
// the predefined entities and character references replaced, as XML has
// them. It checks what it reads as XML requires, and reads only what it is
// sure of: a document type, CDATA, a processing instruction, an encoding
// other than UTF-8, a name beyond ASCII, an unbound or doubly bound prefix,
// markup longer than a piece may carry, or anything not well-formed makes
// it stop and return false. The caller then forgets what was handed over
// and parses the document with libxml2, which reads such documents (or
// says why they are broken). A handler's exception passes through.
bool ScanXml(const NextPiece& next, XmlHandler& handler);

// The same over a whole document in memory, handed over in pieces of
// `pieceSize` bytes.
bool ScanXml(std::string_view document, XmlHandler& handler, size_t pieceSize = SIZE_MAX);

}  // namespace zelvik::ado::excel::xlsx
