#include "platform/library/OnDemandLibrary.h"

#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <stdlib.h>

#include <utility>

#include "zelvik/Error.h"

namespace zelvik::library {
namespace {

// Bound in its own dependencies first, a library would take libc's malloc
// even where the process has put another before it (a preloaded allocator,
// a sanitizer's runtime, which also refuses such a library): then it is
// bound as a linked one is.
bool MallocIsLibcs() {
  void* libc = dlopen(LIBC_SO, RTLD_NOW | RTLD_NOLOAD);
  if (libc == nullptr) return false;
  // Our own reference is bound as every library's is, to whichever came first.
  const bool same = dlsym(libc, "malloc") == reinterpret_cast<void*>(&::malloc);
  dlclose(libc);
  return same;
}

int OpenFlags(OnDemandLibrary::Binding binding) {
  if (binding == OnDemandLibrary::Binding::Global) return RTLD_LAZY | RTLD_GLOBAL;
  static const bool ownFirst = MallocIsLibcs();
  return RTLD_LAZY | RTLD_LOCAL | (ownFirst ? RTLD_DEEPBIND : 0);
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
