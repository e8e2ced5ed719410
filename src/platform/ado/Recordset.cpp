#include "platform/ado/Recordset.h"

#include "platform/ado/Connection.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kSource = "Recordset";
constexpr int32_t kObjectOpen = static_cast<int32_t>(0x800A0E79);

}  // namespace

Recordset::Recordset(ResultSet result) : result_(std::move(result)), open_(true) {}

void Recordset::Open(const std::string& source, Connection& connection, int32_t cursorType,
                     int32_t lockType, int32_t options) {
  if (open_) throw Error(kObjectOpen, "The recordset is already open", kSource);
  *this = std::move(*connection.Execute(source));
}

void Recordset::Close() {
  RequireOpen();
  open_ = false;
  result_ = {};
  position_ = 0;
}

void Recordset::RequireOpen() const {
  if (!open_) throw Error(errc::ObjectClosed, "The recordset is closed", kSource);
}

int32_t Recordset::RecordCount() const {
  RequireOpen();
  return static_cast<int32_t>(result_.rows.size());
}

bool Recordset::EOF_() const {
  RequireOpen();
  return position_ >= static_cast<int64_t>(result_.rows.size());
}

bool Recordset::BOF() const {
  RequireOpen();
  return result_.rows.empty() || position_ < 0;
}

void Recordset::MoveFirst() {
  RequireOpen();
  position_ = 0;
}

void Recordset::MoveNext() {
  if (EOF_()) {
    throw Error(errc::NoCurrentRecord, "The recordset is at its end: there is no next row",
                kSource);
  }
  ++position_;
}

const ResultSet& Recordset::Result() const {
  RequireOpen();
  return result_;
}

}  // namespace zelvik::ado
