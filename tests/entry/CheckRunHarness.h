#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "entry/ZelvikDll.h"
#include "support/RegisteredEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/TempDir.h"

namespace zelvik::test {

// The result table as a host creates it.
inline constexpr const char* kResultTable =
    "CREATE TABLE Zelvik_ErrInfo (Type VARCHAR(1), TypeValue VARCHAR(10), TableName "
    "VARCHAR(255), ColumnName VARCHAR(255), ErrInfo VARCHAR(4000));";

// A machine for check runs: a registry with the library and the maker's
// components (marked texts), a system directory, a desktop database source
// and a result database, all in a folder of the test's own.
class CheckRunHarness {
 public:
  CheckRunHarness();

  const TempDir& Dir() const { return dir_; }
  const RegisteredEnvironment& Environment() const { return environment_; }
  // Writes the provider keys that the probe finds for these source types.
  void InstallProviders(const std::vector<std::string>& sourceTypes) const;
  void WriteConfig(const std::string& facts) const;
  // The source: Orders (Id INTEGER, Region VARCHAR(15)) with one row whose
  // Region is null.
  std::string SourceConn() const;
  // The result database, made by the script, and its connection string.
  std::string ResultConn(const std::string& script = kResultTable) const;
  std::filesystem::path ResultFile() const { return dir_ / "result.db"; }
  // Type|TypeValue|TableName|ColumnName|ErrInfo of each stored row.
  std::vector<std::string> StoredRows() const;

 private:
  RegisteredEnvironment environment_;
  TempDir dir_;
  ScopedSetting systemDirectory_;
};

// As on a thread that has shown nothing: both windows unloaded, no
// module-wide result connection string, no message box remembered.
void ForgetWindows();

// A configured column, and a fact holding such columns.
std::string Field(const std::string& column, const std::string& type, const std::string& isNull,
                  const std::string& length);
std::string Fact(const std::string& table, const std::string& fields);

// The records of the last run as Type|TypeValue|TableName|ColumnName|ErrInfo.
std::vector<std::string> RunRows(const entry::ZelvikDll& object);

}  // namespace zelvik::test
