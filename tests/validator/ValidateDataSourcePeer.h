#pragma once

#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

// Reaches the validator's private state and operations for the tests.
class ValidateDataSourcePeer {
 public:
  explicit ValidateDataSourcePeer(ValidateDataSource& validator) : v_(validator) {}

  const std::string& SourceConnString() const { return v_.SourceConnString_; }
  const std::string& SourceServer() const { return v_.SourceServer_; }
  const std::string& SourceDatabase() const { return v_.SourceDatabase_; }
  const std::string& TableExistsSql() const { return v_.TableExistsSql_; }
  const std::string& TableSampleSql() const { return v_.TableSampleSql_; }
  const std::string& NullCheckSql() const { return v_.NullCheckSql_; }
  const std::string& ConfigFilePath() const { return v_.ConfigFilePath_; }
  const std::vector<xml::Node>& FactNodes() const { return v_.FactNodes_; }
  const xml::Node& RootNode() const { return v_.RootNode_; }

  void BuildConnectionString() { v_.BuildConnectionString(); }
  void BuildTableQueries(const std::string& tableName) { v_.BuildTableQueries(tableName); }
  static TypeClassMap CreateTypeClassMap() { return ValidateDataSource::CreateTypeClassMap(); }
  bool LoadEtlConfig() { return v_.LoadEtlConfig(); }

 private:
  ValidateDataSource& v_;
};

}  // namespace zelvik::validator
