#include "entry/CheckRunHarness.h"

#include "entry/ProviderKeys.h"
#include "platform/gui/Headless.h"
#include "platform/registry/Registry.h"
#include "support/CheckSamples.h"
#include "support/SqliteFile.h"
#include "support/modGlobal.h"
#include "windows/MessageForm.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::test {

CheckRunHarness::CheckRunHarness()
    : systemDirectory_(Setting::SystemDirectory, (dir_ / "system").string()) {
  CreateSqliteFile(dir_ / "source.db", kSampleOrders);
}

void CheckRunHarness::InstallProviders(const std::vector<std::string>& sourceTypes) const {
  for (const std::string& type : sourceTypes) {
    registry::CreateKey(registry::HKEY_LOCAL_MACHINE,
                        std::string(entry::CandidateKeys(type).back()));
  }
}

void CheckRunHarness::WriteConfig(const std::string& facts) const {
  dir_.Write("system/ETLConfig.xml", "<ETL>" + facts + "</ETL>");
}

std::string CheckRunHarness::SourceConn() const {
  return "Source;Data Source=" + (dir_ / "source.db").string();
}

std::string CheckRunHarness::ResultConn(const std::string& script) const {
  CreateSqliteFile(ResultFile(), script);
  return "Provider=SQLite;Data Source=" + ResultFile().string();
}

std::vector<std::string> CheckRunHarness::StoredRows() const {
  return SqliteRows(ResultFile(),
                    "SELECT Type, TypeValue, TableName, ColumnName, ErrInfo FROM Zelvik_ErrInfo");
}

void ForgetWindows() {
  windows::MessageForm::Default().Unload();
  windows::ShowErrInfoForm::Default().Unload();
  support::SetResultConnectionString("");
  gui::ForgetHeadlessMessageBoxes();
}

std::string Field(const std::string& column, const std::string& type, const std::string& isNull,
                  const std::string& length) {
  return "<field caltype=\"\" outersource=\"" + column + "\" sourcetype=\"" + type +
         "\" isnull=\"" + isNull + "\" length=\"" + length + "\"/>";
}

std::string Fact(const std::string& table, const std::string& fields) {
  return "<fact OuterSourcetable=\"" + table + "\">" + fields + "</fact>";
}

std::vector<std::string> RunRows(const entry::ZelvikDll& object) {
  std::vector<std::string> rows;
  for (const auto& record : object.RunRecords()) {
    rows.push_back(record.type + "|" + record.typeValue + "|" + record.tableName + "|" +
                   record.columnName + "|" + record.errInfo);
  }
  return rows;
}

}  // namespace zelvik::test
