#pragma once

#include <string>

#include "platform/com/Dispatch.h"

namespace zelvik::maker {

// The language the resource texts of this thread are looked up in.
const std::string& CurrentLanguage();

// Keeps the service initialised for an application.
class ResourceServiceWrapper : public com::Dispatchable<ResourceServiceWrapper> {
 public:
  void Init(std::string applicationName) { applicationName_ = std::move(applicationName); }
  static const com::MemberTable<ResourceServiceWrapper>& Members();

 private:
  std::string applicationName_;
};

// Sets the language of the thread's texts.
class LanguageContext : public com::Dispatchable<LanguageContext> {
 public:
  void SetLanguage(const std::string& language);
  static const com::MemberTable<LanguageContext>& Members();
};

// Hands out the language context of the service.
class ContextProvider : public com::Dispatchable<ContextProvider> {
 public:
  void Initialize(int32_t mode) { mode_ = mode; }
  const Ref<LanguageContext>& Language();
  static const com::MemberTable<ContextProvider>& Members();

 private:
  int32_t mode_ = 0;
  Ref<LanguageContext> language_;
};

}  // namespace zelvik::maker
