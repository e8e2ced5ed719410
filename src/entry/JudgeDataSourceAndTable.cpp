#include "entry/ZelvikDll.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::entry {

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
