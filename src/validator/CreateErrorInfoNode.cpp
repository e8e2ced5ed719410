#include "platform/ado/ConnectionString.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {
namespace {

// A description never shows the source's password, not even one that a
// provider's message echoes.
std::string WithoutPassword(std::string detail, const std::string& connectionString) {
  std::string password;
  try {
    password = ado::ConnectionString::Parse(connectionString).Get("Password");
  } catch (const std::exception&) {
    return detail;
  }
  if (password.empty()) return detail;
  for (size_t at = detail.find(password); at != std::string::npos; at = detail.find(password, at)) {
    detail.replace(at, password.size(), "****");
  }
  return detail;
}

}  // namespace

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
  RecordDetails_.push_back(WithoutPassword(Detail, SourceConnString_));
}

}  // namespace zelvik::validator
