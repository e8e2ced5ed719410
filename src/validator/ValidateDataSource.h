#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/com/Dispatch.h"
#include "platform/progress/ProgressSink.h"
#include "platform/xml/Document.h"
#include "validator/TypeClassMap.h"
#include "zelvik/Object.h"
#include "zelvik/Variant.h"

namespace zelvik::describe {
class SourceReader;
}

namespace zelvik::validator {

// Validates one outside source against the ETL configuration during one
// check run. Every problem found becomes an error record in the result
// document; the private checks share their state through the members below.
class ValidateDataSource : public com::Dispatchable<ValidateDataSource> {
 public:
  ValidateDataSource() = default;

  // The public members in slot order: ResultXmlDom get / set by reference,
  // IsShowForm get / let, InitializePara, JudgeDataSourceAndTable,
  // CreateErrorInfoNode.
  static const com::MemberTable<ValidateDataSource>& Members();

  // Creates an empty document on first read when none is held.
  Ref<xml::Document> ResultXmlDom();
  // Holds the caller's document itself, not a copy.
  void SetResultXmlDom(Ref<xml::Document> document);
  bool IsShowForm() const noexcept { return IsShowForm_; }
  void SetIsShowForm(bool value) noexcept { IsShowForm_ = value; }
  // Where the steps of the checks go, and how far the readers have got; the
  // progress window shows them only while IsShowForm is set. The settings'
  // listener alone until a sink is given; it must outlive the checks.
  void SetProgressSink(progress::ProgressSink& sink) noexcept { progress_ = &sink; }

  void InitializePara(const std::string& DSourceConn, const std::string& DSourceType,
                      const std::string& LType, Ref<xml::Document> XmlDom);
  bool JudgeDataSourceAndTable();
  // Appends one error record with its six attributes in their fixed order.
  // The detail, what caused the record, goes beside the document, not into it.
  void CreateErrorInfoNode(const std::string& ErrType, const std::string& TypeValue,
                           const std::string& TableName, const std::string& ColumnName,
                           const std::string& ErrInfo, const std::string& Detail = {});
  // One per record this object appended, in order; never a password.
  const std::vector<std::string>& RecordDetails() const noexcept { return RecordDetails_; }

 private:
  friend class ValidateDataSourcePeer;  // tests reach the private checks through it
  // Describes a source with the checks' own connection string and queries.
  friend class describe::SourceReader;

  // JudgeDataSourceAndTable within the stop of the caller's settings.
  bool JudgeSourceAndTables();
  void BuildConnectionString();
  void BuildTableQueries(const std::string& tableName);
  static TypeClassMap CreateTypeClassMap();
  bool LoadEtlConfig();
  bool CheckDatabaseTables();
  bool CheckDatabaseColumns(const std::string& tableName, const xml::Node& fact,
                            const ado::Recordset& sample, ado::Connection& connection);
  bool CheckWorkbookSheets();
  // The sheet as configured, for the records, and as the workbook lists it,
  // for the queries.
  bool CheckWorkbookColumns(const std::string& sheetName, const std::string& tableName,
                            const xml::Node& fact, ado::Recordset& columns,
                            ado::Connection& connection, bool hasRows);
  // Runs `sql`, a count of the column's nulls (and empty texts), as
  // NullCheckSql_; where it finds any, records that the column of `table`
  // holds what the configuration forbids, and is false.
  bool CheckForbiddenNulls(ado::Connection& connection, const std::string& sql,
                           const std::string& table, const std::string& column, bool alsoEmptyText);

  Ref<xml::Document> ResultXmlDom_;
  bool IsShowForm_ = false;
  progress::ProgressSink* progress_ = &progress::SettingsListener();
  std::string ConfigFilePath_;
  std::string SourceConnInput_;
  std::string SourceTypeInput_;
  std::string LanguageInput_;
  std::string SourceConnString_;
  std::string SourceServer_;
  std::string SourceDatabase_;
  std::string TableExistsSql_;
  std::string TableSampleSql_;
  std::string NullCheckSql_;
  std::vector<xml::Node> FactNodes_;
  xml::Node RootNode_;
  xml::Node ErrorNode_;
  xml::Node ErrorAttribute_;
  std::vector<std::string> RecordDetails_;
  // The fact, table and column being checked, for the description of a failure.
  std::string CheckContext_;
};

}  // namespace zelvik::validator
