#include <dlfcn.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "maker/MakerClasses.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"
#include "support/RegisteredEnvironment.h"
#include "zelvik/Error.h"

namespace zelvik::com {
namespace {

struct Failure {
  int32_t number;
  std::string description;
};

std::optional<Failure> FailureOf(std::string_view progId) {
  try {
    CreateObject(progId);
  } catch (const Error& error) {
    return Failure{error.Number(), error.Description()};
  }
  return std::nullopt;
}

TEST(CreateObjectTest, CreatesRegisteredClassesByProgIdAndClsid) {
  test::RegisteredEnvironment environment;
  auto validator = CreateObject("Zelvik.ValidateDataSource");
  ASSERT_TRUE(validator);
  EXPECT_EQ(validator->ClassName(), "ValidateDataSource");
  // The registry matches key names without regard to case.
  EXPECT_EQ(CreateObject("zelvik.validatedatasource")->ClassName(), "ValidateDataSource");
  EXPECT_EQ(CreateObject("Zelvik.ZelvikDll")->ClassName(), "ZelvikDll");
  auto text = CreateObjectByClsid(maker::kResourceTextClsid);
  EXPECT_EQ(text->ClassName(), "ResourceText");
  EXPECT_NO_THROW(text->GetIdOfName("GetString"));
}

TEST(CreateObjectTest, ReportsWhatIsMissing) {
  test::RegisteredEnvironment environment;
  auto unknown = FailureOf("Nobody.Registered");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->number, errc::ClassNotRegistered);
  EXPECT_NE(unknown->description.find("Nobody.Registered"), std::string::npos);

  using registry::HKEY_CLASSES_ROOT;
  registry::SetValue(HKEY_CLASSES_ROOT, "Gone.Module\\CLSID", "", "{00000000-0000-0000-0000-1}");
  registry::SetValue(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-1}\\InprocServer32", "",
                     "/nonexistent/libgone.so");
  auto gone = FailureOf("Gone.Module");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->number, errc::ClassNotRegistered);
  EXPECT_NE(gone->description.find("/nonexistent/libgone.so"), std::string::npos);

  // A module that is there but does not serve the class.
  registry::SetValue(HKEY_CLASSES_ROOT, "Wrong.Module\\CLSID", "", "{00000000-0000-0000-0000-2}");
  registry::SetValue(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-2}\\InprocServer32", "",
                     test::MakerModulePath().string());
  auto wrong = FailureOf("Wrong.Module");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->number, ClassNotAvailable);
}

// The maker's module is loaded only by this test's creations, so its counts
// are this test's.
TEST(CreateObjectTest, ModuleCanUnloadOnlyWithoutObjectsAndLocks) {
  test::RegisteredEnvironment environment;
  void* module = dlopen(test::MakerModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr);
  auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(dlsym(module, "DllCanUnloadNow"));
  auto getClassObject =
      reinterpret_cast<DllGetClassObjectFunction>(dlsym(module, "DllGetClassObject"));
  ASSERT_NE(canUnload, nullptr);
  ASSERT_NE(getClassObject, nullptr);
  EXPECT_EQ(canUnload(), 0);

  auto box = CreateObjectByClsid(maker::kMessageBoxClsid);
  EXPECT_EQ(canUnload(), 1);
  box.Reset();
  EXPECT_EQ(canUnload(), 0);

  Object* factory = nullptr;
  ASSERT_EQ(getClassObject(std::string(maker::kMessageBoxClsid).c_str(), &factory), 0);
  Variant lock = Variant::Boolean(true);
  factory->Invoke(kLockServerId, InvokeKind::Method, {&lock, 1});
  factory->Release();
  EXPECT_EQ(canUnload(), 1) << "a lock outlives the factory";
  Variant unlock = Variant::Boolean(false);
  ASSERT_EQ(getClassObject("{a27bec62-66a5-44e4-bf9a-5aab20ae057b}", &factory), 0)
      << "identifiers match without regard to case";
  factory->Invoke(kLockServerId, InvokeKind::Method, {&unlock, 1});
  factory->Release();
  EXPECT_EQ(canUnload(), 0);

  factory = reinterpret_cast<Object*>(1);
  EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000000}", &factory), ClassNotAvailable);
  EXPECT_EQ(factory, nullptr);
}

}  // namespace
}  // namespace zelvik::com
