#include "platform/ado/providers/odbc/OdbcSession.h"

#include <sqlext.h>

#include "platform/ado/providers/odbc/OdbcHandle.h"
#include "platform/ado/providers/odbc/OdbcLibrary.h"
#include "platform/ado/providers/odbc/OdbcValues.h"
#include "zelvik/Error.h"

namespace zelvik::ado::odbc {
namespace {

SQLPOINTER Seconds(int32_t seconds) {
  return reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(seconds < 0 ? 0 : seconds));
}

class OdbcSession : public ProviderSession {
 public:
  explicit OdbcSession(OdbcTarget target)
      : target_(std::move(target)),
        environment_(SQL_HANDLE_ENV, SQL_NULL_HANDLE),
        connection_(SQL_HANDLE_DBC, AsOdbc3(environment_)) {
    Odbc().setConnectAttrW(connection_.Get(), SQL_ATTR_LOGIN_TIMEOUT,
                           Seconds(target_.loginTimeoutSeconds), 0);
    const WideText text = Wide(target_.connectionText);
    SQLSMALLINT used = 0;
    const SQLRETURN result =
        Odbc().driverConnectW(connection_.Get(), nullptr, const_cast<SQLWCHAR*>(text.c_str()),
                              SQL_NTS, nullptr, 0, &used, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result)) {
      throw Error(errc::DataAccess,
                  target_.provider + ": the connection to " + target_.description +
                      " cannot be opened: " + Diagnostics(connection_, target_.secrets),
                  target_.provider);
    }
    connection_.MarkConnected();
  }

  void SetCommandTimeout(int32_t seconds) override { commandTimeoutSeconds_ = seconds; }

  ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters) override {
    Handle statement(SQL_HANDLE_STMT, connection_.Get());
    Odbc().setStmtAttrW(statement.Get(), SQL_ATTR_QUERY_TIMEOUT, Seconds(commandTimeoutSeconds_),
                        0);
    BoundParameters bound;
    if (!bound.Bind(statement, parameters, target_.longTextAbove)) {
      Fail(statement, "a parameter cannot be bound");
    }
    const WideText text = Wide(sql);
    if (!Succeeded(Odbc().execDirectW(statement.Get(), const_cast<SQLWCHAR*>(text.c_str()),
                                      static_cast<SQLINTEGER>(text.size())))) {
      Fail(statement, "the statement failed");
    }
    return ReadResult(statement);
  }

  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>&) override {
    throw Error(
        errc::NotImplemented,
        target_.provider + ": schema rowset " + std::to_string(schema) + " is not supported",
        target_.provider);
  }

 private:
  [[noreturn]] void Fail(const Handle& statement, const std::string& what) const {
    throw Error(errc::DataAccess,
                target_.provider + ": " + what + ": " + Diagnostics(statement, target_.secrets),
                target_.provider);
  }

  // Statements before the first one that yields rows (a count, a SET) are
  // stepped over; a batch without rows gives an empty result.
  ResultSet ReadResult(const Handle& statement) const {
    SQLSMALLINT count = 0;
    for (;;) {
      if (!SQL_SUCCEEDED(Odbc().numResultCols(statement.Get(), &count))) {
        Fail(statement, "the result cannot be described");
      }
      if (count > 0) break;
      const SQLRETURN more = Odbc().moreResults(statement.Get());
      if (more == SQL_NO_DATA) return {};
      if (!SQL_SUCCEEDED(more)) Fail(statement, "the statement failed");
    }
    ResultSet result;
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
      result.columns.push_back(target_.mapper(Describe(statement, column)));
    }
    for (;;) {
      const SQLRETURN fetched = Odbc().fetch(statement.Get());
      if (fetched == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(fetched)) Fail(statement, "a row cannot be read");
      std::vector<Variant>& row = result.rows.emplace_back(result.columns.size());
      for (SQLUSMALLINT column = 1; column <= count; ++column) {
        if (!ReadValue(statement, column, result.columns[column - 1].type, row[column - 1])) {
          Fail(statement, "the value of '" + result.columns[column - 1].name + "' cannot be read");
        }
      }
    }
    return result;
  }

  OdbcColumn Describe(const Handle& statement, SQLUSMALLINT column) const {
    const auto number = [&](SQLUSMALLINT field) {
      SQLLEN value = 0;
      if (!SQL_SUCCEEDED(
              Odbc().colAttributeW(statement.Get(), column, field, nullptr, 0, nullptr, &value))) {
        Fail(statement, "a result column cannot be described");
      }
      return value;
    };
    const auto text = [&](SQLUSMALLINT field) {
      SQLWCHAR buffer[512] = {};
      SQLSMALLINT bytes = 0;
      if (!SQL_SUCCEEDED(Odbc().colAttributeW(statement.Get(), column, field, buffer, sizeof buffer,
                                              &bytes, nullptr))) {
        Fail(statement, "a result column cannot be described");
      }
      const size_t units = std::min<size_t>(bytes / sizeof(SQLWCHAR), std::size(buffer) - 1);
      return Narrow(buffer, units);
    };
    OdbcColumn described;
    described.name = text(SQL_DESC_NAME);
    described.conciseType = number(SQL_DESC_CONCISE_TYPE);
    described.length = number(SQL_DESC_LENGTH);
    described.octetLength = number(SQL_DESC_OCTET_LENGTH);
    described.precision = number(SQL_DESC_PRECISION);
    described.scale = number(SQL_DESC_SCALE);
    described.isUnsigned = number(SQL_DESC_UNSIGNED) == SQL_TRUE;
    described.typeName = text(SQL_DESC_TYPE_NAME);
    return described;
  }

  OdbcTarget target_;
  Handle environment_;
  Handle connection_;
  int32_t commandTimeoutSeconds_ = 30;
};

}  // namespace

std::unique_ptr<ProviderSession> OpenOdbcSession(OdbcTarget target) {
  return std::make_unique<OdbcSession>(std::move(target));
}

}  // namespace zelvik::ado::odbc
