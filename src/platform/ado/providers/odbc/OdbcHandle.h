#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>
#include <vector>

namespace zelvik::ado::odbc {

// One ODBC handle, freed when it goes; a connection handle is disconnected
// first when it was connected.
class Handle {
 public:
  // Fails with errc::OutOfMemory when the driver manager gives no handle.
  Handle(SQLSMALLINT type, SQLHANDLE parent);
  ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  SQLHANDLE Get() const noexcept { return handle_; }
  SQLSMALLINT Type() const noexcept { return type_; }
  void MarkConnected() noexcept { connected_ = true; }

 private:
  SQLSMALLINT type_;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
  bool connected_ = false;
};

// The environment handle, declared to speak ODBC 3 before anything is done
// on it.
SQLHANDLE AsOdbc3(const Handle& environment);

// What went wrong, from the diagnostic records of the handle: each
// "message (SQLSTATE)", joined by "; ". The driver's texts carry no
// password, and each of `secrets` is masked should one echo it.
std::string Diagnostics(const Handle& handle, const std::vector<std::string>& secrets);

// Texts cross the wide-character interfaces as UTF-16.
using WideText = std::basic_string<SQLWCHAR>;
WideText Wide(std::string_view utf8);
std::string Narrow(const SQLWCHAR* text, size_t length);

// Whether the call went through (SQL_NO_DATA counts: a statement that
// touched no row has succeeded).
inline bool Succeeded(SQLRETURN result) {
  return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO || result == SQL_NO_DATA;
}

}  // namespace zelvik::ado::odbc
