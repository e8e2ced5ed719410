#include "platform/ado/providers/odbc/OdbcTargetText.h"

#include <charconv>

#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado::odbc {
namespace {

bool NeedsBraces(const std::string& value) {
  if (value.empty()) return false;
  return value.find_first_of(";{}=") != std::string::npos || value.front() == ' ' ||
         value.back() == ' ';
}

std::string Braced(const std::string& provider, const std::string& key, const std::string& value,
                   BraceRule braces) {
  if (braces == BraceRule::UpToBraceSemicolon) {
    // The pair is followed by ";", so a value holding "};" would end early.
    if (value.find("};") != std::string::npos) {
      throw Error(errc::InvalidArgument,
                  provider + ": the value of " + key +
                      " holds \"};\", which the ODBC driver cannot be given",
                  provider);
    }
    return "{" + value + "}";
  }
  std::string out = "{";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

int32_t LoginTimeoutSeconds(const std::string& provider, const ConnectionString& connection) {
  const std::string text = connection.Get("Connect Timeout", "15");
  int32_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || seconds < 0) {
    throw Error(
        errc::InvalidArgument,
        provider + ": Connect Timeout must be a whole number of seconds, not '" + text + "'",
        provider);
  }
  return seconds;
}

}  // namespace

bool IsDataAccessKey(const std::string& key) {
  for (const char* own : {"Provider", "Connect Timeout", "Persist Security Info"}) {
    if (text::EqualsIgnoringCase(key, own)) return true;
  }
  return false;
}

OdbcTarget MakeTarget(const std::string& provider, const ConnectionString& driverKeys,
                      const ConnectionString& connection, ColumnMapper mapper, BraceRule braces) {
  OdbcTarget target;
  target.provider = provider;
  for (const auto& [key, value] : driverKeys.Pairs()) {
    target.connectionText +=
        key + "=" + (NeedsBraces(value) ? Braced(provider, key, value, braces) : value) + ";";
  }
  target.description = driverKeys.MaskedText();
  target.secrets = driverKeys.Secrets();
  target.loginTimeoutSeconds = LoginTimeoutSeconds(provider, connection);
  target.mapper = std::move(mapper);
  return target;
}

}  // namespace zelvik::ado::odbc
