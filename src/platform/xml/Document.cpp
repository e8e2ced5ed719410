#include "platform/xml/Document.h"

#include <libxml/xmlsave.h>
#include <strings.h>

#include <cstring>

#include "platform/xml/DocumentData.h"
#include "platform/xml/ErrorCapture.h"
#include "platform/xml/Parser.h"
#include "zelvik/Error.h"

namespace zelvik::xml {

namespace {

constexpr const char* kSource = "zelvik.xml";

std::shared_ptr<DocumentData> EmptyData() {
  InitializeLibxml();
  XmlDocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  if (doc == nullptr) throw Error(errc::OutOfMemory, "cannot create an XML document", kSource);
  return std::make_shared<DocumentData>(std::move(doc));
}

// A name the document can serialise and read back as one element or attribute.
std::string CheckedName(std::string_view name) {
  std::string text(name);
  if (text.empty() || xmlValidateName(reinterpret_cast<const xmlChar*>(text.c_str()), 0) != 0) {
    throw Error(errc::InvalidArgument, "'" + text + "' is not a valid XML name", kSource);
  }
  return text;
}

// Members reachable by late binding.
enum Member : DispId { kXml = 1, kLoadXml = 2, kLoad = 3 };

struct MemberName {
  const char* name;
  Member id;
};
constexpr MemberName kMembers[] = {{"xml", kXml}, {"loadXML", kLoadXml}, {"load", kLoad}};

// Callers may combine the kinds, as late-bound calls of property gets do.
bool Includes(InvokeKind kind, InvokeKind wanted) {
  return (static_cast<uint16_t>(kind) & static_cast<uint16_t>(wanted)) != 0;
}

void ExpectArguments(std::span<Variant> args, size_t count) {
  if (args.size() != count) {
    throw Error(errc::BadParameterCount, "wrong number of arguments", "DOMDocument");
  }
}

}  // namespace

Document::Document() : data_(EmptyData()) {}

Document::~Document() = default;

bool Document::Load(const std::string& path) { return Take(ParseFile(path)); }

bool Document::LoadXml(std::string_view text) { return Take(ParseText(text)); }

bool Document::Take(ParseResult parsed) {
  if (parsed.doc == nullptr) {
    data_ = EmptyData();
    parseError_ = std::move(parsed.error);
    return false;
  }
  data_ = std::make_shared<DocumentData>(std::move(parsed.doc));
  parseError_.clear();
  return true;
}

Node Document::DocumentElement() const {
  xmlNodePtr root = xmlDocGetRootElement(data_->doc.get());
  return root == nullptr ? Node() : Node(data_, root);
}

Node Document::CreateElement(std::string_view name) {
  std::string checked = CheckedName(name);
  xmlNodePtr element = xmlNewDocNode(data_->doc.get(), nullptr,
                                     reinterpret_cast<const xmlChar*>(checked.c_str()), nullptr);
  if (element == nullptr) throw Error(errc::OutOfMemory, "cannot create an element", kSource);
  data_->Detached(element);
  return Node(data_, element);
}

Node Document::CreateAttribute(std::string_view name) {
  std::string checked = CheckedName(name);
  xmlAttrPtr attribute =
      xmlNewDocProp(data_->doc.get(), reinterpret_cast<const xmlChar*>(checked.c_str()), nullptr);
  if (attribute == nullptr) throw Error(errc::OutOfMemory, "cannot create an attribute", kSource);
  data_->Detached(reinterpret_cast<xmlNodePtr>(attribute));
  return Node(data_, attribute);
}

std::string Document::Xml() const {
  ErrorCapture errors;
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
  if (buffer == nullptr) throw Error(errc::OutOfMemory, "cannot serialise the document", kSource);
  // No declaration: the text is UTF-8 whatever encoding the source file had.
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL);
  if (save == nullptr) throw Error(errc::OutOfMemory, "cannot serialise the document", kSource);
  long written = xmlSaveDoc(save, data_->doc.get());
  xmlSaveClose(save);
  if (written < 0) {
    throw Error(errc::Fail, "cannot serialise the document: " + errors.FirstError(), kSource);
  }
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<size_t>(xmlBufferLength(buffer.get())));
}

DispId Document::GetIdOfName(std::string_view name) const {
  for (const MemberName& member : kMembers) {
    if (name.size() == std::strlen(member.name) &&
        strncasecmp(name.data(), member.name, name.size()) == 0) {
      return member.id;
    }
  }
  throw Error(errc::UnknownName, "DOMDocument has no member '" + std::string(name) + "'",
              "DOMDocument");
}

Variant Document::Invoke(DispId id, InvokeKind kind, std::span<Variant> args) {
  switch (id) {
    case kXml:
      if (!Includes(kind, InvokeKind::PropertyGet)) break;
      ExpectArguments(args, 0);
      return Variant(Xml());
    case kLoadXml:
      if (!Includes(kind, InvokeKind::Method)) break;
      ExpectArguments(args, 1);
      return Variant::Boolean(LoadXml(args[0].ToText()));
    case kLoad:
      if (!Includes(kind, InvokeKind::Method)) break;
      ExpectArguments(args, 1);
      return Variant::Boolean(Load(args[0].ToText()));
  }
  throw Error(errc::MemberNotFound, "DOMDocument has no such member", "DOMDocument");
}

}  // namespace zelvik::xml
