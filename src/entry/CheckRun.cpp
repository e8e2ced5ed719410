// The check run: its two entries, the run itself and its validation step.
#include "entry/MessageKeys.h"
#include "entry/ZelvikDll.h"
#include "support/StoppedCheck.h"
#include "support/modGlobal.h"
#include "validator/ValidateDataSource.h"
#include "windows/MessageForm.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::entry {
namespace {

const char* ProviderMissingKeyOf(const std::string& sourceType) {
  if (sourceType == "0") return keys::ProviderMissingServer;
  if (sourceType == "1") return keys::ProviderMissingDesktopDatabase;
  if (sourceType == "2") return keys::ProviderMissingWorkbook;
  return nullptr;
}

}  // namespace

bool ZelvikDll::ZelvikNoShow(const std::string& RConn, const std::string& SourceConn,
                             int16_t SourceType, const std::string& LanguangeID) {
  ShowProgress_ = false;
  return ZelvikInner(RConn, SourceConn, SourceType, LanguangeID);
}

bool ZelvikDll::Zelvik(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                       const std::string& LanguangeID) {
  ShowProgress_ = true;
  windows::MessageForm::Default().Show();
  // An error here leaves the progress window open and shows no error list.
  if (ZelvikInner(RConn, SourceConn, SourceType, LanguangeID)) return true;
  support::SetResultConnectionString(RConn);
  windows::MessageForm::Default().Unload();
  windows::ShowErrInfoForm::Default().ShowErrors();
  return false;
}

bool ZelvikDll::ZelvikInner(const std::string& RConn, const std::string& SourceConn,
                            int16_t SourceType, const std::string& LanguangeID) {
  return support::UnlessStopped(
      [&] { return RunCheck(RConn, SourceConn, SourceType, LanguangeID); });
}

bool ZelvikDll::RunCheck(const std::string& RConn, const std::string& SourceConn,
                         int16_t SourceType, const std::string& LanguangeID) {
  StoredRConn_ = RConn;
  StoredSourceConn_ = SourceConn;
  SourceTypeText_ = std::to_string(SourceType);
  StoredLanguangeID_ = LanguangeID;
  if (!ResultDoc_) ResultDoc_ = MakeRef<xml::Document>();
  ResultDoc_->LoadXml("<root></root>");
  ResultRoot_ = ResultDoc_->DocumentElement();
  RecordDetails_.clear();
  ResultWriteFailure_.clear();

  progress_->Step(
      {}, [] { return support::GetResString(keys::CheckStarting); }, ShowProgress_);
  bool verdict = false;
  if (JudgeDataSourceProvider()) {
    progress_->Step(
        {}, [] { return support::GetResString(keys::ProviderFound); }, ShowProgress_);
    verdict = JudgeDataSourceAndTable();
  } else {
    ProviderErrInfo_ = support::GetResString(keys::ProviderMissing);
    if (const char* key = ProviderMissingKeyOf(SourceTypeText_)) {
      ProviderErrInfo_ += support::GetResString(key);
    }
    auto validator = MakeRef<validator::ValidateDataSource>();
    validator->SetResultXmlDom(ResultDoc_);
    validator->CreateErrorInfoNode("P", SourceTypeText_, "", "", ProviderErrInfo_, ProbeDetail());
    ResultDoc_ = validator->ResultXmlDom();
    RecordDetails_.insert(RecordDetails_.end(), validator->RecordDetails().begin(),
                          validator->RecordDetails().end());
    progress_->Step(
        {}, [this] { return ProviderErrInfo_; }, ShowProgress_);
  }
  return ResultWrite(verdict);
}

bool ZelvikDll::JudgeDataSourceAndTable() {
  auto validator = MakeRef<validator::ValidateDataSource>();
  validator->SetIsShowForm(ShowProgress_);
  validator->SetProgressSink(*progress_);
  if (!ResultDoc_) ResultDoc_ = MakeRef<xml::Document>();
  validator->InitializePara(StoredSourceConn_, SourceTypeText_, StoredLanguangeID_, ResultDoc_);
  const bool verdict = validator->JudgeDataSourceAndTable();
  ResultDoc_ = validator->ResultXmlDom();
  RecordDetails_.insert(RecordDetails_.end(), validator->RecordDetails().begin(),
                        validator->RecordDetails().end());
  return verdict;
}

}  // namespace zelvik::entry
