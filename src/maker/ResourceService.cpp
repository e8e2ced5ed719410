#include "maker/ResourceService.h"

#include "maker/MakerClasses.h"

namespace zelvik::maker {
namespace {

std::string& ThreadLanguage() {
  thread_local std::string language = "zh-CN";
  return language;
}

}  // namespace

const std::string& CurrentLanguage() { return ThreadLanguage(); }

const com::MemberTable<ResourceServiceWrapper>& ResourceServiceWrapper::Members() {
  static const com::MemberTable<ResourceServiceWrapper> table{
      "ResourceServiceWrapper",
      {
          {wrapper::Init, "Init", InvokeKind::Method, 1,
           [](ResourceServiceWrapper& self, std::span<Variant> args) -> Variant {
             self.Init(args[0].ToText());
             return {};
           }},
      }};
  return table;
}

void LanguageContext::SetLanguage(const std::string& language) { ThreadLanguage() = language; }

const com::MemberTable<LanguageContext>& LanguageContext::Members() {
  static const com::MemberTable<LanguageContext> table{
      "LanguageContext",
      {
          {language_context::SetLanguage, "SetLanguage", InvokeKind::Method, 1,
           [](LanguageContext& self, std::span<Variant> args) -> Variant {
             self.SetLanguage(args[0].ToText());
             return {};
           }},
          {language_context::Language, "Language", InvokeKind::PropertyGet, 0,
           [](LanguageContext&, std::span<Variant>) -> Variant { return CurrentLanguage(); }},
      }};
  return table;
}

const Ref<LanguageContext>& ContextProvider::Language() {
  if (!language_) language_ = MakeRef<LanguageContext>();
  return language_;
}

const com::MemberTable<ContextProvider>& ContextProvider::Members() {
  static const com::MemberTable<ContextProvider> table{
      "ContextProvider",
      {
          {context_provider::Initialize, "Initialize", InvokeKind::Method, 1,
           [](ContextProvider& self, std::span<Variant> args) -> Variant {
             self.Initialize(args[0].ToInt32());
             return {};
           }},
          {context_provider::ApplicationName, "ApplicationName", InvokeKind::PropertyGet, 0,
           [](ContextProvider&, std::span<Variant>) -> Variant { return "Zelvik"; }},
          {context_provider::Reset, "Reset", InvokeKind::Method, 0,
           [](ContextProvider& self, std::span<Variant>) -> Variant {
             self.language_.Reset();
             return {};
           }},
          {context_provider::LanguageContext, "LanguageContext", InvokeKind::PropertyGet, 0,
           [](ContextProvider& self, std::span<Variant>) -> Variant {
             return Variant(Ref<Object>(self.Language()));
           }},
      }};
  return table;
}

}  // namespace zelvik::maker
