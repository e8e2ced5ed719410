#include "zelvik/ValidateDataSource.h"

#include "api/ResultDocumentShared.h"
#include "validator/ValidateDataSource.h"
#include "windows/WindowProgress.h"

namespace zelvik {
namespace {

validator::ValidateDataSource& Validator(const Ref<Object>& object) {
  return static_cast<validator::ValidateDataSource&>(*object);
}

}  // namespace

ValidateDataSource::ValidateDataSource() : validator_(MakeRef<validator::ValidateDataSource>()) {
  Validator(validator_).SetProgressSink(windows::WindowAndListener());
}

ResultDocument ValidateDataSource::ResultXmlDom() {
  Ref<xml::Document> held = Validator(validator_).ResultXmlDom();
  if (!document_ || document_->shared_->document != held) {
    document_ = ResultDocument(Ref<Object>(held));
  }
  return *document_;
}

void ValidateDataSource::SetResultXmlDom(const ResultDocument& document) {
  Validator(validator_).SetResultXmlDom(document.shared_->document);
  document_ = document;
}

bool ValidateDataSource::IsShowForm() const { return Validator(validator_).IsShowForm(); }

void ValidateDataSource::SetIsShowForm(bool value) { Validator(validator_).SetIsShowForm(value); }

void ValidateDataSource::InitializePara(const std::string& DSourceConn,
                                        const std::string& DSourceType, const std::string& LType,
                                        const ResultDocument& XmlDom) {
  Validator(validator_).InitializePara(DSourceConn, DSourceType, LType, XmlDom.shared_->document);
  document_ = XmlDom;
}

bool ValidateDataSource::JudgeDataSourceAndTable() {
  const size_t mark = Validator(validator_).RecordDetails().size();
  const bool verdict = Validator(validator_).JudgeDataSourceAndTable();
  KeepDetailsSince(mark);
  return verdict;
}

bool ValidateDataSource::JudgeDataSourceAndTable(const CallSettings& settings) {
  const ThreadSettings layer(settings);
  return JudgeDataSourceAndTable();
}

void ValidateDataSource::CreateErrorInfoNode(const std::string& ErrType,
                                             const std::string& TypeValue,
                                             const std::string& TableName,
                                             const std::string& ColumnName,
                                             const std::string& ErrInfo) {
  const size_t mark = Validator(validator_).RecordDetails().size();
  Validator(validator_).CreateErrorInfoNode(ErrType, TypeValue, TableName, ColumnName, ErrInfo);
  KeepDetailsSince(mark);
}

Ref<Object> ValidateDataSource::AsObject() const { return validator_; }

void ValidateDataSource::KeepDetailsSince(size_t mark) {
  const std::vector<std::string>& details = Validator(validator_).RecordDetails();
  ResultDocument held = ResultXmlDom();
  held.shared_->details.insert(held.shared_->details.end(),
                               details.begin() + static_cast<std::ptrdiff_t>(mark), details.end());
}

}  // namespace zelvik
