#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "support/ScopedSetting.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "validator/ValidateDataSourcePeer.h"

namespace zelvik::test {

// A record as "Type|TypeValue|TableName|ColumnName|ErrInfo"; ErrID must be
// empty and the six attributes in their fixed order, else the record reads
// "bad record: ...".
std::vector<std::string> Records(const xml::Document& document);

struct Validation {
  bool verdict;
  std::vector<std::string> records;
  std::vector<std::string> details;  // one per record
};

// A system directory of its own holding ETLConfig.xml, the marked message
// catalogue, and a fresh result document per run.
class ValidatorHarness {
 public:
  ValidatorHarness();

  const TempDir& Dir() const { return dir_; }
  void WriteConfig(const std::string& xml) const;
  // InitializePara with a fresh "<root></root>" document, then the driver.
  Validation Run(const std::string& sourceConn, const std::string& sourceType,
                 bool showForm = false) const;

 private:
  TempDir dir_;
  ScopedSetting systemDir_;
};

// The text with every "{dir}" replaced by `dir`.
std::string WithDir(std::string text, const std::string& dir);

// "<ETL>" + facts + "</ETL>".
std::string Config(const std::string& facts);
// <fact OuterSourcetable="table">columns</fact>, the name written as XML text.
std::string Fact(const std::string& table, const std::string& columns);
// <field outersource=... sourcetype=... isnull=... length=... />.
std::string FieldXml(const std::string& column, const std::string& sourceType,
                     const std::string& isNull, const std::string& length);

}  // namespace zelvik::test
