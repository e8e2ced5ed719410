#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionString.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kSource = "Connection";
// The data access layer's "operation is not allowed when the object is open".
constexpr int32_t kObjectOpen = static_cast<int32_t>(0x800A0E79);

}  // namespace

Connection::~Connection() = default;

void Connection::Open(const std::string& connectionString, const std::string& user,
                      const std::string& password, int32_t options) {
  if (IsOpen()) {
    throw Error(kObjectOpen, "The connection is already open", kSource);
  }
  ConnectionString parsed = ConnectionString::Parse(connectionString);
  if (!user.empty()) parsed.Set("User ID", user);
  if (!password.empty()) parsed.Set("Password", password);
  // Without Provider= the data access layer goes through ODBC.
  const std::string providerName = parsed.Get("Provider", "MSDASQL");
  description_ = parsed.MaskedText();
  if (!parsed.Find("Connect Timeout")) {
    parsed.Set("Connect Timeout", std::to_string(connectionTimeout_));
  }
  try {
    session_ = CreateProvider(providerName)->Open(parsed, *progress_);
  } catch (const Error& e) {
    description_.clear();
    // Providers put no secret into their descriptions; this keeps it so even
    // when one echoes a value it was given.
    throw Error(e.Number(), Masked(e.Description(), parsed.Secrets()), e.Source());
  }
}

void Connection::Close() {
  if (!IsOpen()) {
    throw Error(errc::ObjectClosed, "The connection is not open", kSource);
  }
  session_.reset();
  description_.clear();
}

ProviderSession& Connection::Session() {
  if (!IsOpen()) {
    throw Error(errc::ObjectClosed, "The connection is not open", kSource);
  }
  return *session_;
}

std::shared_ptr<Recordset> Connection::Execute(const std::string& commandText,
                                               const std::vector<Variant>& parameters,
                                               int32_t options) {
  ProviderSession& session = Session();
  session.SetCommandTimeout(commandTimeout_);
  return std::make_shared<Recordset>(session.Execute(commandText, parameters));
}

std::shared_ptr<Recordset> Connection::OpenSchema(int32_t schema,
                                                  const std::vector<Variant>& restrictions) {
  return std::make_shared<Recordset>(Session().OpenSchema(schema, restrictions));
}

}  // namespace zelvik::ado
