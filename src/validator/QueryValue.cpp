#include "validator/QueryValue.h"

namespace zelvik::validator {

Variant FirstValue(ado::Connection& connection, const std::string& sql) {
  auto result = connection.Execute(sql);
  return result->GetFields().Item(0).Value();
}

}  // namespace zelvik::validator
