#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ado/ColumnInfo.h"
#include "zelvik/Variant.h"

namespace zelvik::ado {

class Recordset;

// One field of a recordset: the description of its column and the value on
// the recordset's current row.
class Field {
 public:
  Field(const Recordset& owner, int32_t position) : owner_(&owner), position_(position) {}

  const std::string& Name() const;
  int32_t Type() const;
  int32_t DefinedSize() const;
  uint8_t Precision() const;
  uint8_t NumericScale() const;
  // Fails with errc::NoCurrentRecord when the recordset is at EOF.
  const Variant& Value() const;

 private:
  const ColumnInfo& Column() const;
  const Recordset* owner_;
  int32_t position_;
};

class Fields {
 public:
  explicit Fields(const Recordset& owner) : owner_(&owner) {}
  int32_t Count() const;
  // By position from 0; fails with errc::ItemNotFound outside the range.
  Field Item(int32_t position) const;
  // By name without regard to letter case; fails with errc::ItemNotFound.
  Field Item(const std::string& name) const;

 private:
  const Recordset* owner_;
};

}  // namespace zelvik::ado
