#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "entry/ClassTable.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/CreateObject.h"
#include "platform/com/TypeLibrary.h"
#include "platform/registry/Registry.h"
#include "support/RegisteredEnvironment.h"

namespace zelvik::entry {
namespace {

namespace fs = std::filesystem;
using registry::HKEY_CLASSES_ROOT;

std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  pclose(pipe);
  return output;
}

TEST(ExportsTest, ModulesExportTheFourServerFunctionsAndNothingElse) {
  const std::set<std::string> expected = {"DllCanUnloadNow", "DllGetClassObject",
                                          "DllRegisterServer", "DllUnregisterServer"};
  for (const auto& module : {test::LibraryPath(), test::MakerModulePath()}) {
    std::string symbols =
        RunCommand("nm -D --defined-only --format=posix '" + module.string() + "' | grep -v ' A '");
    std::set<std::string> exported;
    std::istringstream lines(symbols);
    for (std::string name, type, rest; lines >> name >> type && std::getline(lines, rest);) {
      exported.insert(name);
      EXPECT_EQ(type, "T") << name;
    }
    EXPECT_EQ(exported, expected) << module;
  }
}

TEST(ExportsTest, LibraryCarriesItsTypeLibrary) {
  auto embedded = com::ReadEmbeddedTypeLibrary(test::LibraryPath());
  ASSERT_TRUE(embedded);
  EXPECT_EQ(*embedded, com::DescribeTypeLibrary(TypeLibrary(), Classes()))
      << "the embedded description is out of date";
  EXPECT_NE(embedded->find("interface _ValidateDataSource\n"), std::string::npos);
  EXPECT_NE(embedded->find("method CreateErrorInfoNode 5\n"), std::string::npos);
  EXPECT_NE(embedded->find("interface _ZelvikDll\n"
                           "member 1 method ZelvikNoShow 4\n"
                           "member 2 method Zelvik 4\n"
                           "member 3 method ZelvikInner 4\n"
                           "member 4 method JudgeDataSourceProvider 0\n"
                           "member 5 method JudgeDataSourceAndTable 0\n"),
            std::string::npos)
      << *embedded;
  EXPECT_FALSE(com::ReadEmbeddedTypeLibrary(test::MakerModulePath()));
  EXPECT_FALSE(com::ReadEmbeddedTypeLibrary(fs::path(ZELVIK_SOURCE_DIR) / "CMakeLists.txt"));
  EXPECT_FALSE(com::ReadEmbeddedTypeLibrary("/nonexistent/libnone.so"));
}

TEST(ExportsTest, RegistrationWritesTheClassesAndTheTypeLibrary) {
  test::RegisteredEnvironment environment;
  for (const auto& entry : Classes()) {
    SCOPED_TRACE(entry.progId);
    std::string classKey = "CLSID\\" + std::string(entry.clsid);
    EXPECT_EQ(registry::GetValue(HKEY_CLASSES_ROOT, std::string(entry.progId) + "\\CLSID"),
              std::string(entry.clsid));
    EXPECT_EQ(registry::GetValue(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32"),
              test::LibraryPath().string());
    EXPECT_EQ(registry::GetValue(HKEY_CLASSES_ROOT, classKey + "\\TypeLib"),
              std::string(kTypeLibraryId));
  }
  std::string library = "TypeLib\\" + std::string(kTypeLibraryId) + "\\1.0";
  EXPECT_EQ(registry::GetValue(HKEY_CLASSES_ROOT, library), "Zelvik");
  EXPECT_EQ(registry::GetValue(HKEY_CLASSES_ROOT, library + "\\0\\linux64"),
            test::LibraryPath().string());

  test::UnregisterModule(test::LibraryPath());
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, "Zelvik.ValidateDataSource"));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, "TypeLib"));
  EXPECT_TRUE(registry::KeyExists(HKEY_CLASSES_ROOT, "CLSID"))
      << "the maker's classes are still registered";
}

TEST(ExportsTest, ClassObjectsOfTheLibrary) {
  void* library = dlopen(test::LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto getClassObject =
      reinterpret_cast<com::DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
  auto canUnload =
      reinterpret_cast<com::DllCanUnloadNowFunction>(dlsym(library, "DllCanUnloadNow"));
  ASSERT_NE(getClassObject, nullptr);
  ASSERT_NE(canUnload, nullptr);

  Object* factory = nullptr;
  ASSERT_EQ(getClassObject(std::string(kValidateDataSourceClsid).c_str(), &factory), 0);
  Ref<Object> validator =
      factory->Invoke(com::kCreateInstanceId, InvokeKind::Method, {}).AsObject();
  factory->Release();
  ASSERT_TRUE(validator);
  EXPECT_EQ(validator->ClassName(), "ValidateDataSource");
  EXPECT_EQ(canUnload(), 1);
  validator.Reset();
  EXPECT_EQ(canUnload(), 0);

  EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000000}", &factory),
            com::ClassNotAvailable);
  EXPECT_EQ(factory, nullptr);
}

}  // namespace
}  // namespace zelvik::entry
