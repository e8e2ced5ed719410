#include "support/StoppedCheck.h"
#include "support/modGlobal.h"
#include "validator/MessageKeys.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

bool ValidateDataSource::JudgeDataSourceAndTable() {
  return support::UnlessStopped([this] { return JudgeSourceAndTables(); });
}

bool ValidateDataSource::JudgeSourceAndTables() {
  ado::Connection connection(*progress_);
  BuildConnectionString();
  if (SourceConnString_.empty()) return false;
  // Where the failure arose, for its description; the record is the same.
  const char* stage = "the source did not open";
  try {
    connection.Open(SourceConnString_, "", "", -1);
    connection.Close();
    stage = "reading the configuration failed";
    if (!LoadEtlConfig()) return false;
    stage = "the table checks failed while they handled a failure";
    if (SourceTypeInput_ == "2") return CheckWorkbookSheets();
    return CheckDatabaseTables();
  } catch (const std::exception& failure) {
    std::string errInfo;
    if (SourceTypeInput_ == "0") {
      errInfo = support::GetResString(keys::ServerNotOpenedBefore) + SourceServer_;
      errInfo += support::GetResString(keys::ServerNotOpenedBetween) + SourceDatabase_ +
                 support::ExclamationMark();
    } else {
      errInfo = support::GetResString(keys::FileNotOpenedBefore) + SourceDatabase_;
      errInfo += support::GetResString(keys::FileNotOpenedAfter);
    }
    CreateErrorInfoNode("S", "conn", "", "", errInfo, std::string(stage) + ": " + failure.what());
    return false;
  }
}

}  // namespace zelvik::validator
