#include "support/modGlobal.h"

#include <filesystem>
#include <span>

#include "maker/MakerClasses.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"
#include "runtime/InstalledTree.h"
#include "zelvik/Error.h"
#include "zelvik/Settings.h"

namespace zelvik::support {
namespace {

struct ModuleValues {
  Ref<Object> resourceServiceWrapper;
  Ref<Object> contextProvider;
  Ref<Object> resourceText;
  Ref<Object> messageBox;
  std::string resultConnectionString;
  // The language context and the language it was last given.
  Ref<Object> languageContext;
  std::string language;
};

// Once per calling thread, as each thread of the host gets its own set.
thread_local ModuleValues moduleValues;

constexpr const char* kChinese = "zh-CN";

}  // namespace

void InitResourceService() {
  moduleValues.resourceServiceWrapper = com::CreateObject(maker::kWrapperProgId);
  com::CallByName(*moduleValues.resourceServiceWrapper, "Init", {Variant("")});

  Ref<Object> provider = com::CreateObjectByClsid(maker::kContextProviderClsid);
  Variant mode(int32_t{0});
  provider->Invoke(maker::context_provider::Initialize, InvokeKind::Method, {&mode, 1});
  moduleValues.contextProvider = provider;

  Variant languageContext =
      provider->Invoke(maker::context_provider::LanguageContext, InvokeKind::PropertyGet, {});
  moduleValues.languageContext = languageContext.AsObject();
  if (!moduleValues.languageContext) {
    throw Error(errc::ObjectVariableNotSet, "no language context", "modGlobal");
  }
  moduleValues.language.clear();
  ApplyMessageLanguage();
}

std::string MessageLanguage() {
  std::string wanted = Settings::Process().Get(Setting::MessageLanguage);
  if (wanted == kChinese) return wanted;
  std::error_code error;
  if (!std::filesystem::is_regular_file(CatalogueDirectory() / (wanted + ".txt"), error)) {
    return kChinese;
  }
  return wanted;
}

std::string ExclamationMark() { return MessageLanguage() == kChinese ? "！" : "!"; }

// Chinese unless the host set another language: never the caller's language
// identifier. Read at each text, as a call's own settings may name another.
void ApplyMessageLanguage() {
  std::string wanted = MessageLanguage();
  if (wanted == moduleValues.language) return;
  Variant language(wanted);
  moduleValues.languageContext->Invoke(maker::language_context::SetLanguage, InvokeKind::Method,
                                       {&language, 1});
  moduleValues.language = std::move(wanted);
}

void EnsureResourceService() {
  if (moduleValues.resourceText) {
    ApplyMessageLanguage();
    return;
  }
  InitResourceService();
  moduleValues.resourceText = com::CreateObjectByClsid(maker::kResourceTextClsid);
}

Variant BuildArgumentArray(const std::vector<Variant>& values) {
  if (values.empty()) return Variant::MakeArray(0, 1);
  Variant array = Variant::MakeArray(1, static_cast<int32_t>(values.size()));
  auto& elements = array.AsArray();
  for (size_t i = 0; i < values.size(); ++i) elements.elements[i] = values[i];
  return array;
}

std::string GetResString(std::string key, const std::vector<Variant>& values) {
  EnsureResourceService();
  // From here on a failure only costs the text: the caller gets "".
  try {
    Variant args[2] = {Variant(std::move(key)), BuildArgumentArray(values)};
    return moduleValues.resourceText
        ->Invoke(maker::resource_text::GetString, InvokeKind::Method, args)
        .ToText();
  } catch (...) {
    return "";
  }
}

int32_t ShowMessageBox(std::string prompt, int32_t style, std::string title, std::string helpFile,
                       int32_t helpContext) {
  if (!moduleValues.messageBox) {
    moduleValues.messageBox = com::CreateObjectByClsid(maker::kMessageBoxClsid);
  }
  Variant args[5] = {Variant(std::move(prompt)), Variant(style), Variant(std::move(title)),
                     Variant(std::move(helpFile)), Variant(helpContext)};
  return moduleValues.messageBox->Invoke(maker::message_box::Show, InvokeKind::Method, args)
      .ToInt32();
}

const std::string& ResultConnectionString() { return moduleValues.resultConnectionString; }

void SetResultConnectionString(std::string connectionString) {
  moduleValues.resultConnectionString = std::move(connectionString);
}

}  // namespace zelvik::support
