#include "platform/ado/providers/odbc/OdbcHandle.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/odbc/OdbcLibrary.h"
#include "platform/text/Unicode.h"
#include "zelvik/Error.h"

namespace zelvik::ado::odbc {

WideText Wide(std::string_view utf8) {
  const std::u16string wide = text::Utf16FromUtf8(utf8);
  return {wide.begin(), wide.end()};
}

std::string Narrow(const SQLWCHAR* text, size_t length) {
  return text::Utf8FromUtf16(std::u16string(text, text + length));
}

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  if (!SQL_SUCCEEDED(Odbc().allocHandle(type, parent, &handle_))) {
    handle_ = SQL_NULL_HANDLE;
    throw Error(errc::OutOfMemory, "The ODBC driver manager gave no handle", "ODBC");
  }
}

Handle::~Handle() {
  if (connected_) Odbc().disconnect(handle_);
  Odbc().freeHandle(type_, handle_);
}

SQLHANDLE AsOdbc3(const Handle& environment) {
  Odbc().setEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION,
                    reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  return environment.Get();
}

std::string Diagnostics(const Handle& handle, const std::vector<std::string>& secrets) {
  std::string text;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN result = Odbc().getDiagRecW(handle.Type(), handle.Get(), record, state, &native,
                                                message, SQL_MAX_MESSAGE_LENGTH, &length);
    if (!SQL_SUCCEEDED(result)) break;
    const std::string line =
        Masked(Narrow(message, std::char_traits<SQLWCHAR>::length(message)), secrets);
    if (!text.empty()) text += "; ";
    text += line + " (" + Narrow(state, 5) + ")";
  }
  return text.empty() ? "the driver gave no reason" : text;
}

}  // namespace zelvik::ado::odbc
