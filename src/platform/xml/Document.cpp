#include "platform/xml/Document.h"

#include <libxml/xmlsave.h>

#include "platform/xml/Characters.h"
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

}  // namespace

Document::Document() : data_(EmptyData()) {}

Document::~Document() = default;

bool Document::Load(const std::string& path) { return Take(ParseFile(path)); }

bool Document::LoadXml(std::string_view text) { return Take(ParseText(text)); }

bool Document::LoadBytes(std::string_view bytes) { return Take(ParseBytes(bytes)); }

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

Node Document::CreateTextNode(std::string_view text) {
  xmlNodePtr node =
      xmlNewDocTextLen(data_->doc.get(), reinterpret_cast<const xmlChar*>(text.data()),
                       static_cast<int>(text.size()));
  if (node == nullptr) throw Error(errc::OutOfMemory, "cannot create a text node", kSource);
  data_->Detached(node);
  return Node(data_, node);
}

Node Document::CreateComment(std::string_view text) {
  // A comment may hold neither "--" nor a last '-': a blank goes between.
  const std::string shown = WithNonXmlCharactersShown(text);
  std::string content;
  content.reserve(shown.size());
  for (const char c : shown) {
    if (c == '-' && !content.empty() && content.back() == '-') content += ' ';
    content += c;
  }
  if (!content.empty() && content.back() == '-') content += ' ';
  xmlNodePtr node =
      xmlNewDocComment(data_->doc.get(), reinterpret_cast<const xmlChar*>(content.c_str()));
  if (node == nullptr) throw Error(errc::OutOfMemory, "cannot create a comment", kSource);
  data_->Detached(node);
  return Node(data_, node);
}

std::string Document::DeclaredEncoding() const {
  const xmlChar* encoding = data_->doc->encoding;
  return encoding == nullptr ? std::string() : reinterpret_cast<const char*>(encoding);
}

std::string Document::Encoded(const std::string& encoding) const {
  ErrorCapture errors;
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
  if (buffer == nullptr) throw Error(errc::OutOfMemory, "cannot serialise the document", kSource);
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), encoding.c_str(), 0);
  if (save == nullptr) {
    throw Error(errc::InvalidArgument, "cannot write a document in the encoding " + encoding,
                kSource);
  }
  long written = xmlSaveDoc(save, data_->doc.get());
  xmlSaveClose(save);
  if (written < 0) {
    throw Error(errc::Fail, "cannot serialise the document: " + errors.FirstError(), kSource);
  }
  std::string bytes(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                    static_cast<size_t>(xmlBufferLength(buffer.get())));
  // A file ends its last line.
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  return bytes;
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

const com::MemberTable<Document>& Document::Members() {
  static const com::MemberTable<Document> table{
      "DOMDocument",
      {
          {1, "xml", InvokeKind::PropertyGet, 0,
           [](Document& self, std::span<Variant>) { return Variant(self.Xml()); }},
          {2, "loadXML", InvokeKind::Method, 1,
           [](Document& self, std::span<Variant> args) {
             return Variant::Boolean(self.LoadXml(args[0].ToText()));
           }},
          {3, "load", InvokeKind::Method, 1,
           [](Document& self, std::span<Variant> args) {
             return Variant::Boolean(self.Load(args[0].ToText()));
           }},
      }};
  return table;
}

}  // namespace zelvik::xml
