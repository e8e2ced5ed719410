#include "platform/xml/Parser.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <mutex>

#include "platform/file/RegularFile.h"
#include "platform/xml/ErrorCapture.h"

namespace zelvik::xml {

namespace {

constexpr int kSafeOptions = XML_PARSE_NONET;
// Far above any configuration, and low enough that the tree stays well
// below a gigabyte.
constexpr size_t kLargestFile = 16 << 20;

struct ParserState {
  bool refused = false;
};

void Refuse(xmlParserCtxtPtr parser) {
  static_cast<ParserState*>(parser->_private)->refused = true;
  xmlStopParser(parser);
}

// Called for every DOCTYPE, just before its internal subset (if any) is read.
void OnInternalSubset(void* context, const xmlChar* name, const xmlChar* externalId,
                      const xmlChar* systemId) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  if (parser->input != nullptr && parser->input->cur != nullptr && *parser->input->cur == '[') {
    Refuse(parser);
    return;
  }
  xmlSAX2InternalSubset(context, name, externalId, systemId);
}

// A backstop: no entity declaration is ever taken, wherever it comes from.
void OnEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*,
                         xmlChar*) {
  Refuse(static_cast<xmlParserCtxtPtr>(context));
}

struct FreeParser {
  void operator()(xmlParserCtxtPtr parser) const noexcept { xmlFreeParserCtxt(parser); }
};

ParseResult Parse(std::string_view bytes, bool textIsUtf8) {
  InitializeLibxml();
  if (bytes.empty()) return {nullptr, "the document is empty"};
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return {nullptr, "the document is too large"};

  ErrorCapture errors;
  std::unique_ptr<xmlParserCtxt, FreeParser> parser(
      xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
  if (parser == nullptr) return {nullptr, "cannot create an XML parser"};
  ParserState state;
  parser->_private = &state;
  parser->sax->internalSubset = &OnInternalSubset;
  parser->sax->entityDecl = &OnEntityDeclaration;
  int options = kSafeOptions;
  if (textIsUtf8) {
    options |= XML_PARSE_IGNORE_ENC;
    xmlSwitchEncoding(parser.get(), XML_CHAR_ENCODING_UTF8);
  }
  xmlCtxtUseOptions(parser.get(), options);

  xmlParseDocument(parser.get());
  XmlDocPtr doc(parser->myDoc);
  parser->myDoc = nullptr;
  if (state.refused) return {nullptr, "a document with a DTD internal subset is not accepted"};
  if (!parser->wellFormed || doc == nullptr) {
    const std::string& reason = errors.FirstError();
    return {nullptr, reason.empty() ? "the document is not well-formed" : reason};
  }
  return {std::move(doc), {}};
}

}  // namespace

void InitializeLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // iconv's GB2312 refuses the GBK characters that such documents hold.
    xmlAddEncodingAlias("GBK", "GB2312");
  });
}

ParseResult ParseFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = file::RegularFile(path).ReadAll(kLargestFile);
  } catch (const file::FileRefused& e) {
    return {nullptr, "cannot read '" + path + "': " + e.what()};
  }
  return Parse(bytes, false);
}

ParseResult ParseBytes(std::string_view bytes) { return Parse(bytes, false); }

ParseResult ParseText(std::string_view text) { return Parse(text, true); }

}  // namespace zelvik::xml
