#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::xlsx {
namespace {

struct ParseState {
  XmlHandler* handler = nullptr;
  std::vector<XmlAttribute> attributes;
  xmlParserCtxtPtr context = nullptr;
  std::exception_ptr failure;
  bool doctype = false;
  std::string firstError;
};

ParseState& StateOf(void* user) {
  // With XML_SAX2_MAGIC, libxml2 passes the context; its _private is ours.
  return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(user)->_private);
}

// Exceptions must not cross libxml2's C frames: keep the first and stop.
template <typename Call>
void Guarded(void* user, Call call) {
  ParseState& state = StateOf(user);
  if (state.failure) return;
  try {
    call(*state.handler);
  } catch (...) {
    state.failure = std::current_exception();
    xmlStopParser(state.context);
  }
}

void OnStart(void* user, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
             const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
  Guarded(user, [&](XmlHandler& handler) {
    // libxml2 gives five pointers an attribute: local name, prefix, URI, value, its end.
    std::vector<XmlAttribute>& all = StateOf(user).attributes;
    all.clear();
    for (int i = 0; i < attributeCount; ++i) {
      const xmlChar** attribute = attributes + 5 * static_cast<std::ptrdiff_t>(i);
      all.push_back({reinterpret_cast<const char*>(attribute[0]),
                     std::string_view(reinterpret_cast<const char*>(attribute[3]),
                                      static_cast<size_t>(attribute[4] - attribute[3]))});
    }
    handler.StartElement(reinterpret_cast<const char*>(localName), XmlAttributes(all));
  });
}

void OnEnd(void* user, const xmlChar* localName, const xmlChar*, const xmlChar*) {
  Guarded(user, [&](XmlHandler& handler) {
    handler.EndElement(reinterpret_cast<const char*>(localName));
  });
}

void OnText(void* user, const xmlChar* text, int length) {
  Guarded(user, [&](XmlHandler& handler) {
    handler.Text(std::string_view(reinterpret_cast<const char*>(text), length));
  });
}

void OnDoctype(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
  ParseState& state = StateOf(user);
  state.doctype = true;
  xmlStopParser(state.context);
}

void OnError(void* user, xmlError* error) {
  auto* context = static_cast<xmlParserCtxtPtr>(user);
  if (context == nullptr || context->_private == nullptr || error == nullptr) return;
  ParseState& state = *static_cast<ParseState*>(context->_private);
  if (error->level >= XML_ERR_ERROR && state.firstError.empty() && error->message != nullptr) {
    state.firstError = error->message;
    while (!state.firstError.empty() && state.firstError.back() == '\n') {
      state.firstError.pop_back();
    }
    state.firstError += " (line " + std::to_string(error->line) + ")";
  }
}

[[noreturn]] void Fail(std::string_view part, const std::string& why) {
  throw Error(errc::DataAccess,
              "the workbook is damaged: the part '" + std::string(part) + "' " + why, "Workbook");
}

using Feed = std::function<void(const char* data, size_t size)>;

// Parses what `produce` hands to the feed it is given.
void Parse(std::string_view partName, XmlHandler& handler, uint64_t mostBytes,
           const std::function<void(const Feed&)>& produce) {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = OnStart;
  sax.endElementNs = OnEnd;
  sax.characters = OnText;
  sax.cdataBlock = OnText;
  sax.internalSubset = OnDoctype;
  sax.serror = OnError;

  ParseState state;
  state.handler = &handler;
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(
      xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr), &xmlFreeParserCtxt);
  if (!context) throw Error(errc::OutOfMemory, "the XML parser cannot start", "Workbook");
  state.context = context.get();
  context->_private = &state;
  xmlCtxtUseOptions(context.get(), XML_PARSE_NONET);

  bool stopped = false;
  uint64_t fed = 0;
  const auto feed = [&](const char* data, size_t size) {
    if (stopped) return;
    fed += size;
    if (fed > mostBytes) ThrowTooLarge("its part '" + std::string(partName) + "'", mostBytes);
    while (size > 0) {
      const int piece = static_cast<int>(std::min<size_t>(size, 1 << 20));
      if (xmlParseChunk(context.get(), data, piece, 0) != 0 || state.failure || state.doctype) {
        stopped = true;
        return;
      }
      data += piece;
      size -= piece;
    }
  };
  produce(feed);
  if (!stopped) xmlParseChunk(context.get(), nullptr, 0, 1);

  if (state.failure) std::rethrow_exception(state.failure);
  if (state.doctype) Fail(partName, "declares a document type, which a workbook never does");
  if (!context->wellFormed) {
    Fail(partName, "is no well-formed XML: " +
                       (state.firstError.empty() ? std::string("parse error") : state.firstError));
  }
}

}  // namespace

void ParseXmlPart(const ZipPackage& package, std::string_view partName, XmlHandler& handler,
                  uint64_t mostBytes) {
  Parse(partName, handler, mostBytes, [&](const Feed& feed) { package.Read(partName, feed); });
}

void ParseXml(std::string_view document, std::string_view name, XmlHandler& handler) {
  Parse(name, handler, UINT64_MAX,
        [&](const Feed& feed) { feed(document.data(), document.size()); });
}

std::string AsText(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (size_t at = 0; at < value.size();) {
    if (value.substr(at, 5) == "&#38;") {
      text += '&';
      at += 5;
    } else {
      text += value[at++];
    }
  }
  return text;
}

}  // namespace zelvik::ado::excel::xlsx
