#include "platform/ado/Field.h"

#include "platform/ado/Recordset.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
const ColumnInfo& Field::Column() const { return owner_->Result().columns.at(position_); }
const std::string& Field::Name() const { return Column().name; }
int32_t Field::Type() const { return Column().type; }
int32_t Field::DefinedSize() const { return Column().definedSize; }
uint8_t Field::Precision() const { return Column().precision; }
uint8_t Field::NumericScale() const { return Column().numericScale; }

const Variant& Field::Value() const {
  const ResultSet& result = owner_->Result();
  if (owner_->EOF_() || owner_->Position() < 0) {
    throw Error(errc::NoCurrentRecord,
                "The field '" + Column().name + "' has no value: the recordset has no current row",
                "Field");
  }
  return result.rows[owner_->Position()][position_];
}

int32_t Fields::Count() const { return static_cast<int32_t>(owner_->Result().columns.size()); }

Field Fields::Item(int32_t position) const {
  if (position < 0 || position >= Count()) {
    throw Error(errc::ItemNotFound,
                "The recordset has no field at position " + std::to_string(position), "Fields");
  }
  return Field(*owner_, position);
}

Field Fields::Item(const std::string& name) const {
  const auto& columns = owner_->Result().columns;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (text::EqualsIgnoringCase(columns[i].name, name)) {
      return Field(*owner_, static_cast<int32_t>(i));
    }
  }
  throw Error(errc::ItemNotFound, "The recordset has no field named '" + name + "'", "Fields");
}

}  // namespace zelvik::ado
