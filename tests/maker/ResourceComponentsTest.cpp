#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "maker/MakerClasses.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"
#include "support/RegisteredEnvironment.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::maker {
namespace {

// The components as a host reaches them: through the registry, late bound.
class ResourceComponentsTest : public ::testing::Test {
 protected:
  ResourceComponentsTest() {
    catalogue_.Write("zh-CN.txt", "K.1=中文 %1\nK.2=只有中文\n");
    catalogue_.Write("en-US.txt", "K.1=English %1\n");
  }

  void SetLanguage(const std::string& language) {
    auto provider = com::CreateObject(kContextProviderProgId);
    Variant mode(int32_t{0});
    provider->Invoke(context_provider::Initialize, InvokeKind::Method, {&mode, 1});
    Variant context = com::GetProperty(*provider, "LanguageContext");
    com::CallByName(*context.AsObject(), "SetLanguage", {Variant(language)});
  }

  std::string Lookup(const std::string& key, Variant arguments) {
    auto text = com::CreateObject(kResourceTextProgId);
    Variant args[2] = {Variant(key), std::move(arguments)};
    return text->Invoke(resource_text::GetString, InvokeKind::Method, args).ToText();
  }

  test::TempDir catalogue_;
  test::RegisteredEnvironment environment_{catalogue_.Path()};
};

TEST_F(ResourceComponentsTest, LooksTextsUpInTheLanguageSet) {
  Variant one = Variant::MakeArray(1, 1);
  one.AsArray().At(1) = Variant("x");
  SetLanguage("zh-CN");
  EXPECT_EQ(Lookup("K.1", one), "中文 x");
  SetLanguage("en-US");
  EXPECT_EQ(Lookup("K.1", one), "English x");
  try {
    Lookup("K.2", one);
    ADD_FAILURE() << "a key the language lacks is a failed lookup";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), errc::ItemNotFound);
  }
  SetLanguage("fr-FR");
  EXPECT_THROW(Lookup("K.1", one), Error) << "no catalogue for the language";
  SetLanguage("zh-CN");
}

TEST_F(ResourceComponentsTest, WrapperTakesItsInitByName) {
  auto wrapper = com::CreateObject(kWrapperProgId);
  EXPECT_NO_THROW(com::CallByName(*wrapper, "Init", {Variant("")}));
  EXPECT_THROW(com::CallByName(*wrapper, "Init", {}), Error);
}

TEST_F(ResourceComponentsTest, MessageBoxWritesOneLineAndAnswersOk) {
  auto box = com::CreateObject(kMessageBoxProgId);
  std::vector<Variant> args{Variant("不能打开"), Variant(int32_t{16}), Variant("标题"), Variant(""),
                            Variant(int32_t{0})};
  testing::internal::CaptureStderr();
  Variant result = box->Invoke(message_box::Show, InvokeKind::Method, args);
  std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.ToInt32(), 1);
  EXPECT_EQ(written, "标题: 不能打开\n");
}

}  // namespace
}  // namespace zelvik::maker
