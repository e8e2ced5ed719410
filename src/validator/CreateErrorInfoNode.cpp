#include "platform/ado/ConnectionString.h"
#include "validator/ValidateDataSource.h"
#include "zelvik/SourceDescription.h"

namespace zelvik::validator {
void ValidateDataSource::CreateErrorInfoNode(
    const std::string& ErrType, const std::string& TypeValue, const std::string& TableName,
    const std::string& ColumnName, const std::string& ErrInfo, const std::string& Detail) {
  Ref<xml::Document> document = ResultXmlDom();
  // Fetched afresh: a document set through the property alone must work.
  RootNode_ = document->DocumentElement();
  ErrorNode_ = document->CreateElement("error");
  // Readers take the attributes by position, so the order is the format.
  const std::pair<const char*, const std::string*> attributes[] = {
      {"ErrID", nullptr},        {"Type", &ErrType},          {"TypeValue", &TypeValue},
      {"TableName", &TableName}, {"ColumnName", &ColumnName}, {"ErrInfo", &ErrInfo},
  };
  for (const auto& [name, value] : attributes) {
    ErrorAttribute_ = document->CreateAttribute(name);
    ErrorAttribute_.SetText(value == nullptr ? std::string() : *value);
    ErrorNode_.SetAttributeNode(ErrorAttribute_);
  }
  RootNode_.AppendChild(ErrorNode_);
  // A detail never shows a secret of the source, not even one that a
  // provider's message echoes.
  RecordDetails_.push_back(
      ado::Masked(Detail, SourceDescription(SourceConnInput_, SourceTypeInput_).Secrets()));
}

}  // namespace zelvik::validator
