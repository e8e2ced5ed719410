#include "platform/library/OnDemandLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "zelvik/Error.h"

namespace zelvik::library {
namespace {

// The address sanitizer's runtime must come first for malloc and the rest it
// replaces, and refuses a library opened to look past it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

int OpenFlags(OnDemandLibrary::Binding binding) {
  if (binding == OnDemandLibrary::Binding::Global) return RTLD_NOW | RTLD_GLOBAL;
  return RTLD_NOW | RTLD_LOCAL | (kAddressSanitizer ? 0 : RTLD_DEEPBIND);
}

}  // namespace

OnDemandLibrary::OnDemandLibrary(const char* soname, Binding binding, std::string role,
                                 std::string source)
    : soname_(soname), role_(std::move(role)), source_(std::move(source)) {
  handle_ = dlopen(soname, OpenFlags(binding));
  if (handle_ == nullptr) {
    const char* why = dlerror();
    Fail("cannot be loaded: " + std::string(why != nullptr ? why : "unknown error"));
  }
}

void* OnDemandLibrary::Address(const char* name) const noexcept { return dlsym(handle_, name); }

void* OnDemandLibrary::Required(const char* name) const {
  void* address = Address(name);
  if (address == nullptr) Fail(std::string("lacks ") + name);
  return address;
}

void OnDemandLibrary::Fail(const std::string& why) const {
  throw Error(errc::DataAccess, role_ + " (" + soname_ + ") " + why, source_);
}

}  // namespace zelvik::library
