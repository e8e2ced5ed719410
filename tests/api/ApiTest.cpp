#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "zelvik/zelvik.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// Two problems: a column with a forbidden null and a missing table.
const std::vector<std::string> kRows = {"C||Orders|Region|<S00099>Orders<00015>Region<00042>",
                                        "T||Missing||<00010>Missing<00011>"};

std::vector<std::string> Rows(const std::vector<ErrorRecord>& records) {
  std::vector<std::string> rows;
  for (const ErrorRecord& record : records) {
    EXPECT_EQ(record.errId, "");
    rows.push_back(record.type + "|" + record.typeValue + "|" + record.tableName + "|" +
                   record.columnName + "|" + record.errInfo);
  }
  return rows;
}

// What a host has: the components registered, a system directory with its
// configuration, a desktop database file and a result database.
class ApiTest : public testing::Test {
 protected:
  ApiTest() : systemDirectory_(Setting::SystemDirectory, (dir_ / "system").string()) {
    fs::create_directories(environment_.RegistryDirectory() /
                           "HKEY_LOCAL_MACHINE/software/microsoft/office/9.0/Access");
    dir_.Write("system/ETLConfig.xml",
               "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
               "sourcetype=\"CHAR\" isnull=\"0\" length=\"15\"/></fact>"
               "<fact OuterSourcetable=\"Missing\"/></ETL>");
    test::CreateSqliteFile(dir_ / "source.db", test::kSampleOrders);
  }

  std::string SourceConn() const { return "Source;Data Source=" + (dir_ / "source.db").string(); }
  std::string ResultConn(const std::string& script, const std::string& file = "result.db") const {
    test::CreateSqliteFile(dir_ / file, script);
    return "Provider=SQLite;Data Source=" + (dir_ / file).string();
  }
  std::vector<std::string> StoredRows() const {
    return test::SqliteRows(dir_ / "result.db",
                            "SELECT Type, TypeValue, TableName, ColumnName, ErrInfo "
                            "FROM Zelvik_ErrInfo");
  }

  test::RegisteredEnvironment environment_;
  test::TempDir dir_;
  test::ScopedSetting systemDirectory_;
};

constexpr const char* kResultTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT, "
    "ErrInfo TEXT);";

TEST_F(ApiTest, CheckRunStoresTheRowsAndHandsTheHostRecordsWithDetails) {
  ZelvikDll check;
  EXPECT_FALSE(check.ZelvikNoShow(ResultConn(kResultTable), SourceConn(), 1, "en-US"));
  const std::vector<ErrorRecord> records = check.RunRecords();
  EXPECT_EQ(Rows(records), kRows);
  EXPECT_EQ(StoredRows(), kRows);
  EXPECT_EQ(check.ResultWriteFailure(), "");
  for (const ErrorRecord& record : records) EXPECT_NE(record.detail, "") << record.errInfo;

  // A result database without the table: False, and why.
  EXPECT_FALSE(
      check.ZelvikNoShow(ResultConn("CREATE TABLE Other (x);", "other.db"), SourceConn(), 1, ""));
  EXPECT_NE(check.ResultWriteFailure().find("Zelvik_ErrInfo"), std::string::npos)
      << check.ResultWriteFailure();

  // One that never opens ends the call with an error the host can catch.
  try {
    check.ZelvikNoShow("Provider=SQLite;Data Source=" + (dir_ / "none/result.db").string(),
                       SourceConn(), 1, "");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(error.Number(), 0);
    EXPECT_NE(error.Description(), "");
  }
}

TEST_F(ApiTest, ValidatorWritesIntoTheHostsDocumentAndEveryCopySeesTheDetails) {
  ResultDocument document;
  ValidateDataSource validator;
  validator.InitializePara(SourceConn(), "1", "zh-CN", document);
  EXPECT_FALSE(validator.JudgeDataSourceAndTable());
  validator.CreateErrorInfoNode("S", "file", "", "", "a \"<&>\" 'text'");

  std::vector<std::string> expected = kRows;
  expected.push_back("S|file|||a \"<&>\" 'text'");
  EXPECT_EQ(Rows(document.Records()), expected);
  EXPECT_EQ(Rows(validator.ResultXmlDom().Records()), expected);
  const std::vector<ErrorRecord> records = document.Records();
  EXPECT_NE(records[0].detail, "");
  EXPECT_EQ(records[2].detail, "");
  EXPECT_EQ(validator.ResultXmlDom().AsObject(), document.AsObject());
  EXPECT_NE(
      document.Xml().find("<error ErrID=\"\" Type=\"T\" TypeValue=\"\" TableName=\"Missing\""),
      std::string::npos)
      << document.Xml();
}

TEST_F(ApiTest, LateBoundHostDrivesBothClassesByProgIdNameAndDispatchId) {
  Ref<Object> validator = CreateObject("Zelvik.ValidateDataSource");
  Variant document = GetProperty(*validator, "ResultXmlDom");
  CallByName(*document.AsObject(), "loadXML", {"<root></root>"});
  CallByName(*validator, "initializepara", {SourceConn(), "1", "zh-CN", document});
  const DispId judge = validator->GetIdOfName("JudgeDataSourceAndTable");
  Variant verdict = validator->Invoke(judge, InvokeKind::Method, {});
  EXPECT_EQ(verdict.Kind(), VariantKind::Boolean);
  EXPECT_FALSE(verdict.ToBool());
  EXPECT_EQ(Rows(ResultDocument(document.AsObject()).Records()), kRows);

  Ref<Object> check = CreateObject("Zelvik.ZelvikDll");
  Variant result = CallByName(*check, "ZelvikNoShow",
                              {ResultConn(kResultTable), SourceConn(), int16_t{1}, "zh-CN"});
  EXPECT_FALSE(result.ToBool());
  EXPECT_EQ(StoredRows(), kRows);

  struct Failure {
    std::function<void()> call;
    int32_t number;
  };
  const Failure failures[] = {
      {[&] { CallByName(*check, "NoSuchMember"); }, errc::UnknownName},
      {[] { CreateObject("Zelvik.NoSuchClass"); }, errc::ClassNotRegistered},
      {[&] { ResultDocument{check}; }, errc::TypeMismatch},
  };
  for (const Failure& failure : failures) {
    try {
      failure.call();
      ADD_FAILURE() << "no error, expected " << failure.number;
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), failure.number) << error.what();
    }
  }
}

TEST_F(ApiTest, ProgressReachesTheHostsListenerOnTheCallingThread) {
  std::vector<Progress> steps;
  const std::thread::id caller = std::this_thread::get_id();
  Settings::Process().SetProgressCallback([&](const Progress& step) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    steps.push_back(step);
  });
  ZelvikDll check;
  check.ZelvikNoShow(ResultConn(kResultTable), SourceConn(), 1, "");
  Settings::Process().SetProgressCallback(nullptr);

  std::vector<std::string> items;
  for (const Progress& step : steps) {
    if (step.count > 0) {
      items.push_back(step.item + " " + std::to_string(step.index) + "/" +
                      std::to_string(step.count));
    }
  }
  EXPECT_EQ(items, (std::vector<std::string>{"Orders 1/2", "Missing 2/2"}));
}

TEST(ApiVersionTest, NamesTheLoadedLibraryAndItsComponents) {
  EXPECT_EQ(Version(), "1.0.0");
  // This program loaded the library under that name.
  void* loaded = dlopen(SoName().c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr) << SoName();
  if (loaded != nullptr) dlclose(loaded);

  std::vector<std::string> names;
  for (const ComponentVersion& component : ComponentVersions()) {
    names.push_back(component.name);
    EXPECT_NE(component.version, "") << component.name;
    if (component.name == "SQLite") {
      EXPECT_EQ(component.version, sqlite3_libversion());
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"libxml2", "SQLite", "libgsf", "minizip", "libmdb",
                                             "unixODBC"}));
}

// A host shows what it passes the library as the library masks it.
TEST(ApiSecretsTest, TheHostsTextsAreShownWithTheirSecretsMasked) {
  const SourceDescription source("S;Server=h;Database=d;User=u;Password=p1", 0);
  EXPECT_EQ(source.Masked(), "S;Server=h;Database=d;User=u;Password=***");
  EXPECT_EQ(source.Server(), "h");
  EXPECT_EQ(MaskedConnectionString("Provider=SQLite;Data Source=/r.db;Pwd=p2"),
            "Provider=SQLite;Data Source=/r.db;Pwd=***");
  // A message that echoes a braced secret, as the library reads it.
  const std::vector<std::string> secrets =
      ConnectionStringSecrets("Driver={x};UID=u;Database Password={p;3}};q}");
  EXPECT_EQ(secrets, std::vector<std::string>{"p;3};q"});
  EXPECT_EQ(MaskSecrets("login p;3};q refused", secrets), "login *** refused");
}

}  // namespace
}  // namespace zelvik
