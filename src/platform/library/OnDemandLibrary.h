#pragma once

#include <string>

namespace zelvik::library {

// A system library opened by its soname the first time a caller needs it,
// rather than linked. Every library linked is mapped and relocated at every
// start, with all it links in turn; most processes never call these.
class OnDemandLibrary {
 public:
  // How the library's own references are bound.
  enum class Binding {
    // In the libraries it links before anything the process loaded: each of
    // its references to itself or its dependencies no longer walks every
    // library of the process first. As Global, but local, where the process
    // has put a malloc other than libc's first.
    OwnFirst,
    // Into the process's global scope, as a linked library is: for one that
    // loads modules of its own (an ODBC driver manager and its drivers).
    Global,
  };

  // Opens it, once; fails with an Error (errc::DataAccess, from `source`)
  // that names `role` ("the library that reads .xls files") and the loader's
  // reason. Never closed, as a linked library is never unloaded.
  OnDemandLibrary(const char* soname, Binding binding, std::string role, std::string source);
  OnDemandLibrary(const OnDemandLibrary&) = delete;
  OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

  // The address of `name` in the library or what it links; nullptr if absent.
  void* Address(const char* name) const noexcept;

  // Sets `function` to the library's `name`; fails with an Error when absent.
  template <typename Function>
  void Bind(Function& function, const char* name) const {
    function = reinterpret_cast<Function>(Required(name));
  }

 private:
  void* Required(const char* name) const;
  [[noreturn]] void Fail(const std::string& why) const;

  std::string soname_;
  std::string role_;
  std::string source_;
  void* handle_ = nullptr;
};

}  // namespace zelvik::library
