#include "platform/ado/providers/odbc/OdbcValues.h"

#include <sqlext.h>

#include <cmath>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/providers/odbc/OdbcLibrary.h"
#include "platform/com/OleDate.h"

namespace zelvik::ado::odbc {
namespace {

double OleDate(const SQL_TIMESTAMP_STRUCT& t) {
  const int64_t day = com::OleDayNumber(t.year, t.month, t.day);
  const double time = (t.hour * 3600.0 + t.minute * 60.0 + t.second + t.fraction / 1e9) / 86400.0;
  // Before the epoch the day counts down while the time of day still counts up.
  return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

// Long values come in pieces: a piece that fills the buffer says so with
// SQL_SUCCESS_WITH_INFO, the last one with SQL_SUCCESS.
template <class Unit>
bool ReadPieces(const Handle& statement, SQLUSMALLINT column, SQLSMALLINT cType,
                std::basic_string<Unit>& out, bool& isNull) {
  constexpr size_t kUnits = 4096;
  constexpr size_t kTerminator = std::is_same_v<Unit, unsigned char> ? 0 : 1;
  Unit buffer[kUnits];
  isNull = false;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN result =
        Odbc().getData(statement.Get(), column, cType, buffer, sizeof buffer, &indicator);
    if (result == SQL_NO_DATA) return true;
    if (!SQL_SUCCEEDED(result)) return false;
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      return true;
    }
    const size_t room = kUnits - kTerminator;
    const size_t units = indicator == SQL_NO_TOTAL || indicator / sizeof(Unit) > room
                             ? room
                             : static_cast<size_t>(indicator) / sizeof(Unit);
    out.append(buffer, units);
    if (result == SQL_SUCCESS) return true;
  }
}

template <class T>
bool ReadFixed(const Handle& statement, SQLUSMALLINT column, SQLSMALLINT cType, T& out,
               bool& isNull) {
  SQLLEN indicator = 0;
  if (!SQL_SUCCEEDED(
          Odbc().getData(statement.Get(), column, cType, &out, sizeof out, &indicator))) {
    return false;
  }
  isNull = indicator == SQL_NULL_DATA;
  return true;
}

}  // namespace

bool ReadValue(const Handle& statement, SQLUSMALLINT column, int32_t type, Variant& value) {
  bool isNull = false;
  switch (type) {
    case adSmallInt:
    case adInteger:
    case adBigInt:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBoolean: {
      SQLBIGINT number = 0;
      if (!ReadFixed(statement, column, SQL_C_SBIGINT, number, isNull)) return false;
      if (isNull) break;
      if (type == adBoolean) {
        value = Variant::Boolean(number != 0);
      } else if (type == adBigInt) {
        value = Variant(static_cast<int64_t>(number));
      } else if (type == adInteger) {
        value = Variant(static_cast<int32_t>(number));
      } else {
        value = Variant(static_cast<int16_t>(number));
      }
      return true;
    }
    case adSingle:
    case adDouble:
    case adNumeric:
    case adDecimal:
    case adCurrency: {
      double number = 0;
      if (!ReadFixed(statement, column, SQL_C_DOUBLE, number, isNull)) return false;
      if (isNull) break;
      value = type == adCurrency ? Variant::Currency(number) : Variant(number);
      return true;
    }
    case adDate:
    case adDBDate:
    case adDBTimeStamp: {
      SQL_TIMESTAMP_STRUCT stamp{};
      if (!ReadFixed(statement, column, SQL_C_TYPE_TIMESTAMP, stamp, isNull)) return false;
      if (isNull) break;
      value = Variant::Date(OleDate(stamp));
      return true;
    }
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: {
      std::basic_string<unsigned char> bytes;
      if (!ReadPieces(statement, column, SQL_C_BINARY, bytes, isNull)) return false;
      if (isNull) break;
      value = Variant::Binary(std::string(bytes.begin(), bytes.end()));
      return true;
    }
    default: {
      WideText text;
      if (!ReadPieces(statement, column, SQL_C_WCHAR, text, isNull)) return false;
      if (isNull) break;
      value = Variant(Narrow(text.data(), text.size()));
      return true;
    }
  }
  value = Variant::Null();
  return true;
}

bool BoundParameters::Bind(const Handle& statement, const std::vector<Variant>& parameters,
                           size_t longTextAbove) {
  buffers_.clear();
  for (size_t i = 0; i < parameters.size(); ++i) {
    const Variant& parameter = parameters[i];
    auto buffer = std::make_unique<Buffer>();
    const auto number = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN result = SQL_SUCCESS;
    switch (parameter.Kind()) {
      case VariantKind::Int16:
      case VariantKind::Int32:
      case VariantKind::Int64:
        buffer->integer = parameter.ToInt64();
        result = Odbc().bindParameter(statement.Get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                      SQL_BIGINT, 0, 0, &buffer->integer, 0, nullptr);
        break;
      case VariantKind::Double:
        buffer->real = parameter.ToDouble();
        result = Odbc().bindParameter(statement.Get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE,
                                      SQL_DOUBLE, 0, 0, &buffer->real, 0, nullptr);
        break;
      default: {
        const bool isNull = parameter.IsNull() || parameter.IsEmpty();
        if (!isNull) buffer->text = Wide(parameter.ToText());
        buffer->indicator =
            isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(buffer->text.size() * sizeof(SQLWCHAR));
        // A column size of 0 is refused by some drivers, also for ''.
        const SQLULEN size = std::max<SQLULEN>(1, buffer->text.size());
        const bool isLong = longTextAbove > 0 && buffer->text.size() > longTextAbove;
        result = Odbc().bindParameter(statement.Get(), number, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                      isLong ? SQL_WLONGVARCHAR : SQL_WVARCHAR, size, 0,
                                      buffer->text.data(), buffer->indicator, &buffer->indicator);
        break;
      }
    }
    buffers_.push_back(std::move(buffer));
    if (!SQL_SUCCEEDED(result)) return false;
  }
  return true;
}

}  // namespace zelvik::ado::odbc
