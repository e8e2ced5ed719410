#include <dlfcn.h>
#include <gtest/gtest.h>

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
#include "support/RunTool.h"

namespace zelvik::entry {
namespace {

namespace fs = std::filesystem;
using registry::HKEY_CLASSES_ROOT;

// The dynamic symbols a module defines, demangled, without the "typeinfo
// for " or "vtable for " in front.
std::set<std::string> ExportedNames(const fs::path& module) {
  const std::string symbols =
      test::RunCommand("nm -DC --defined-only --format=posix '" + module.string() +
                       "' | grep -v ' A ' | sed 's/ [A-Za-z] [0-9a-f]* *[0-9a-f]*$//'")
          .out;
  std::set<std::string> names;
  std::istringstream lines(symbols);
  for (std::string line; std::getline(lines, line);) {
    for (const char* prefix : {"typeinfo name for ", "typeinfo for ", "vtable for "}) {
      if (line.starts_with(prefix)) line.erase(0, std::string_view(prefix).size());
    }
    names.insert(line);
  }
  return names;
}

// The name's first component inside namespace zelvik: "Variant" for
// "zelvik::Variant::ToText() const".
std::string PublicComponent(const std::string& name) {
  // A symbol outside the namespace keeps its full name, so a stray export fails the comparison
  // under a name that can be searched for.
  if (!name.starts_with("zelvik::")) return name;
  const std::string rest = name.substr(8);
  // The bracket cuts off an ABI tag: "SoName[abi:cxx11]()" gives "SoName". Where none of the three
  // characters occurs, the whole rest is returned.
  return rest.substr(0, rest.find_first_of(":(["));
}

TEST(ExportsTest, ModulesExportTheServerFunctionsAndTheLibraryItsPublicClassesOnly) {
  const std::set<std::string> serverFunctions = {"DllCanUnloadNow", "DllGetClassObject",
                                                 "DllRegisterServer", "DllUnregisterServer"};
  EXPECT_EQ(ExportedNames(test::MakerModulePath()), serverFunctions);

  // What include/zelvik/ declares, and nothing of the namespaces behind it.
  const std::set<std::string> published = {"CallByName",
                                           "ComponentVersions",
                                           "ConnectionStringSecrets",
                                           "CreateObject",
                                           "CreateObjectByClsid",
                                           "DescribeSource",
                                           "Error",
                                           "GetProperty",
                                           "InvokeByName",
                                           "JudgeCheckOutcome",
                                           "MaskSecrets",
                                           "MaskedConnectionString",
                                           "Object",
                                           "PutProperty",
                                           "PutPropertyRef",
                                           "ReadBackCheck",
                                           "ReadStoredRows",
                                           "ResultDocument",
                                           "SoName",
                                           "SourceDescription",
                                           "SourceUnreadable",
                                           "ValidateDataSource",
                                           "Variant",
                                           "VariantArray",
                                           "Version",
                                           "WaitForWindows",
                                           "ZelvikDll",
                                           "detail"};
  std::set<std::string> components;
  for (const std::string& name : ExportedNames(test::LibraryPath())) {
    if (serverFunctions.contains(name)) continue;
    components.insert(PublicComponent(name));
    EXPECT_TRUE(published.contains(PublicComponent(name))) << name;
    if (name.starts_with("zelvik::detail::")) {
      EXPECT_NE(name.find("::Object"), std::string::npos) << name;
    }
  }
  EXPECT_EQ(components, published);
}

TEST(ExportsTest, LibraryCarriesItsTypeLibrary) {
  auto embedded = com::ReadEmbeddedTypeLibrary(test::LibraryPath());
  ASSERT_TRUE(embedded);
  // The expected text is made from the class table linked into this test, so a changed table fails
  // here until the description in the library is made anew.
  EXPECT_EQ(*embedded, com::DescribeTypeLibrary(TypeLibrary(), Classes()))
      << "the embedded description is out of date";
  EXPECT_NE(embedded->find("interface _ValidateDataSource\n"), std::string::npos);
  EXPECT_NE(embedded->find("method CreateErrorInfoNode 5\n"), std::string::npos);
  // One search over consecutive lines fixes the order and the numbers of the members, not merely
  // their presence.
  EXPECT_NE(embedded->find("interface _ZelvikDll\n"
                           "member 1 method ZelvikNoShow 4\n"
                           "member 2 method Zelvik 4\n"
                           "member 3 method ZelvikInner 4\n"
                           "member 4 method JudgeDataSourceProvider 0\n"
                           "member 5 method JudgeDataSourceAndTable 0\n"),
            std::string::npos)
      << *embedded;
  // A module without a description, a plain text file and a path that does not exist must each
  // give an empty result, not an exception.
  EXPECT_FALSE(com::ReadEmbeddedTypeLibrary(test::MakerModulePath()));
  EXPECT_FALSE(com::ReadEmbeddedTypeLibrary(fs::path(ZELVIK_SOURCE_DIR) / "CMakeLists.txt"));
  EXPECT_FALSE(com::ReadEmbeddedTypeLibrary("/nonexistent/libnone.so"));
}

TEST(ExportsTest, RegistrationWritesTheClassesAndTheTypeLibrary) {
  test::RegisteredEnvironment environment;
  // Follows the chain a client needs for each class: from the ProgID to the class id, and from
  // there to the library's path and the type library id.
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

  // Unregisters just the one library. The TypeLib key has to go with it, while CLSID must stay
  // because other classes still have keys below it.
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
  // The factory came back as a raw pointer, so its reference is given up by hand. After that the
  // validator is the one object this test still holds when canUnload is asked: 1 while it lives, 0
  // once it is reset.
  factory->Release();
  ASSERT_TRUE(validator);
  EXPECT_EQ(validator->ClassName(), "ValidateDataSource");
  EXPECT_EQ(canUnload(), 1);
  validator.Reset();
  EXPECT_EQ(canUnload(), 0);

  EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000000}", &factory),
            com::ClassNotAvailable);
  // The pointer still held the address of the released factory, so a null here shows that the
  // refused call cleared it.
  EXPECT_EQ(factory, nullptr);
}

}  // namespace
}  // namespace zelvik::entry
