#include "api/ResultDocumentShared.h"
#include "validator/ErrorRecords.h"
#include "zelvik/Error.h"

namespace zelvik {

ResultDocument::ResultDocument() : shared_(std::make_shared<Shared>()) {
  shared_->document = MakeRef<xml::Document>();
  shared_->document->LoadXml("<root></root>");
}

ResultDocument::ResultDocument(const Ref<Object>& document) : shared_(std::make_shared<Shared>()) {
  shared_->document = RefCast<xml::Document>(document);
  if (!shared_->document) {
    throw Error(errc::TypeMismatch, "Type mismatch: not an XML document", "Zelvik");
  }
}

std::vector<ErrorRecord> ResultDocument::Records() const {
  return validator::ReadErrorRecords(*shared_->document, shared_->details);
}

std::string ResultDocument::Xml() const { return shared_->document->Xml(); }

Ref<Object> ResultDocument::AsObject() const { return shared_->document; }

}  // namespace zelvik
