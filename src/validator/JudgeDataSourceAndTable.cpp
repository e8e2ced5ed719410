#include "support/modGlobal.h"
#include "validator/MessageKeys.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

bool ValidateDataSource::JudgeDataSourceAndTable() {
  ado::Connection connection;
  BuildConnectionString();
  if (SourceConnString_.empty()) return false;
  try {
    connection.Open(SourceConnString_, "", "", -1);
    connection.Close();
    if (!LoadEtlConfig()) return false;
    if (SourceTypeInput_ == "2") return CheckWorkbookSheets();
    return CheckDatabaseTables();
  } catch (const std::exception&) {
    std::string errInfo;
    if (SourceTypeInput_ == "0") {
      errInfo = support::GetResString(keys::ServerNotOpenedBefore) + SourceServer_;
      errInfo += support::GetResString(keys::ServerNotOpenedBetween) + SourceDatabase_ + "！";
    } else {
      errInfo = support::GetResString(keys::FileNotOpenedBefore) + SourceDatabase_;
      errInfo += support::GetResString(keys::FileNotOpenedAfter);
    }
    CreateErrorInfoNode("S", "conn", "", "", errInfo);
    return false;
  }
}

}  // namespace zelvik::validator
