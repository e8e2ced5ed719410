#include "platform/ado/providers/desktop/access/helper/MdbTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ado/providers/desktop/access/helper/ColumnDescription.h"
#include "platform/ado/providers/desktop/access/helper/LongValue.h"
#include "platform/ado/providers/desktop/access/helper/ReadingNotice.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

[[noreturn]] void Damaged(const std::string& table, const std::string& why) {
  throw Error(errc::DataAccess,
              std::string(kProvider) + ": the table '" + table + "' cannot be read: " + why,
              kProvider);
}

template <typename T>
T Get(const unsigned char* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

std::string GuidText(const unsigned char* b) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                Get<uint32_t>(b), Get<uint16_t>(b + 4), Get<uint16_t>(b + 6), b[8], b[9], b[10],
                b[11], b[12], b[13], b[14], b[15]);
  return text;
}

// The stored size of a fixed-size column type; 0 for variable ones.
size_t FixedSize(int type) {
  switch (type) {
    case MDB_BYTE:
      return 1;
    case MDB_INT:
      return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
      return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case kBigIntColumn:
      return 8;
    case MDB_REPID:
      return 16;
    case MDB_NUMERIC:
      return 17;
    default:
      return 0;
  }
}

}  // namespace

class MdbTable::Cursor : public jet::TableCursor {
 public:
  explicit Cursor(const MdbTable& table)
      : file_(table.file_),
        table_(table),
        definition_(table.TakeDefinition()),
        name_(table.name_),
        fields_(definition_->num_cols),
        fieldOfColumn_(definition_->num_cols, -1),
        text_(definition_->num_cols) {}
  // Over the rows at `only`, in their order.
  Cursor(const MdbTable& table, const std::vector<RowPosition>& only) : Cursor(table) {
    only_ = &only;
    listed_ = true;
  }
  ~Cursor() override { table_.ReturnDefinition(definition_); }

  RowPosition Position() const { return {page_, row_ - 1}; }

  bool Next() override {
    try {
      return NextRow();
    } catch (const PageDamage& e) {
      Damaged(name_, e.what());
    }
  }

  jet::Cell Value(int column) override {
    LoadOwnPage();
    const auto* mdbColumn =
        static_cast<MdbColumn*>(g_ptr_array_index(definition_->columns, column));
    const int index = fieldOfColumn_.at(column);
    if (index < 0) return jet::Cell::Null();
    const MdbField& field = fields_[index];
    // Yes/No values live in the null flags: a set flag is Yes.
    if (mdbColumn->col_type == MDB_BOOL) return jet::Cell::Integer(field.is_null ? 0 : 1);
    if (field.is_null) return jet::Cell::Null();
    MdbHandle* mdb = file_.handle;
    if (field.start < 0 || field.siz < 0 ||
        static_cast<size_t>(field.start) + static_cast<size_t>(field.siz) >
            static_cast<size_t>(mdb->fmt->pg_size)) {
      Damaged(name_, "a value lies outside its page");
    }
    const unsigned char* data = mdb->pg_buf + field.start;
    const auto size = static_cast<size_t>(field.siz);
    const int type = mdbColumn->col_type;
    if (size < FixedSize(type)) Damaged(name_, "a value is shorter than its type");
    switch (type) {
      case MDB_BYTE:
        return jet::Cell::Integer(data[0]);
      case MDB_INT:
        return jet::Cell::Integer(Get<int16_t>(data));
      case MDB_LONGINT:
        return jet::Cell::Integer(Get<int32_t>(data));
      case kBigIntColumn:
        return jet::Cell::Integer(Get<int64_t>(data));
      case MDB_MONEY:
        return jet::Cell::Real(static_cast<double>(Get<int64_t>(data)) / 10000.0);
      case MDB_FLOAT:
        return jet::Cell::Real(Get<float>(data));
      case MDB_DOUBLE:
      case MDB_DATETIME:
        return jet::Cell::Real(Get<double>(data));
      case MDB_NUMERIC: {
        char* text =
            mdb_numeric_to_string(mdb, field.start, mdbColumn->col_scale, mdbColumn->col_prec);
        const double value = text != nullptr ? std::strtod(text, nullptr) : 0;
        g_free(text);
        return jet::Cell::Real(value);
      }
      case MDB_REPID:
        return Keep(column, GuidText(data), false);
      case MDB_TEXT:
        return Keep(column, file_.text->Decode({reinterpret_cast<const char*>(data), size}), false);
      case MDB_MEMO:
        return Keep(column, file_.text->Decode(LongValue(*mdbColumn, data, size)), false);
      case MDB_OLE:
        return Keep(column, LongValue(*mdbColumn, data, size), true);
      default:
        return Keep(column, std::string(reinterpret_cast<const char*>(data), size), true);
    }
  }

 private:
  // The pages come from the usage map, each checked before its rows are
  // read: a page the map names but the file lacks, or one that is not this
  // table's, is damage, not the end of the table.
  bool NextRow() {
    if (!listed_) {
      MdbPageSource pages(file_);
      pages_ = UsageMapPages(table_.usageMap_, file_.format, pages);
      listed_ = true;
      progress_.Start(name_, pages_.size());
    }
    if (only_ != nullptr) {
      while (nextOnly_ < only_->size()) {
        const RowPosition& at = (*only_)[nextOnly_++];
        page_ = at.page;
        rows_ = CheckDataPage(LoadOwnPage(), file_.format, page_,
                              static_cast<uint32_t>(definition_->entry->table_pg));
        row_ = at.row + 1;
        if (at.row < rows_ && ReadRow(at.row)) return true;
      }
      return false;
    }
    for (;;) {
      if (row_ == rows_) {
        progress_.Reached(next_);
        if (next_ == pages_.size()) return false;
        page_ = pages_[next_++];
        rows_ = CheckDataPage(LoadOwnPage(), file_.format, page_,
                              static_cast<uint32_t>(definition_->entry->table_pg));
        row_ = 0;
        continue;
      }
      if (ReadRow(row_++)) return true;
    }
  }

  // Cracks row `row` of the current page; false when it is deleted.
  bool ReadRow(size_t row) {
    const std::optional<RowSlot> slot = RowSlotAt(LoadOwnPage(), file_.format, row);
    if (!slot) {
      throw PageDamage("row " + std::to_string(row) + " of page " + std::to_string(page_) +
                       " lies outside its page");
    }
    if (slot->deleted) return false;
    if (mdb_crack_row(definition_, static_cast<int>(slot->start), slot->size, fields_.data()) < 0) {
      Damaged(name_, "a row does not match the table definition");
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
      const int column = fields_[i].colnum;
      if (column >= 0 && static_cast<size_t>(column) < fieldOfColumn_.size()) {
        fieldOfColumn_[column] = static_cast<int>(i);
      }
    }
    return true;
  }

  // Another scan may have read its own page into the shared buffer since;
  // libmdb reads nothing when the page is already there.
  std::string_view LoadOwnPage() {
    if (mdb_read_pg(file_.handle, page_) != file_.handle->fmt->pg_size) {
      Damaged(name_, "page " + std::to_string(page_) + " cannot be read");
    }
    return {reinterpret_cast<const char*>(file_.handle->pg_buf), file_.format.pageSize};
  }

  std::string LongValue(const MdbColumn& column, const unsigned char* header, size_t size) const {
    MdbPageSource pages(file_);
    try {
      return ReadLongValue(pages, file_.format, header, size);
    } catch (const PageDamage& e) {
      Damaged(name_, std::string("a memo or OLE value of its column '") + column.name +
                         "' cannot be read: " + e.what());
    }
  }

  jet::Cell Keep(int column, std::string value, bool blob) {
    text_[column] = std::move(value);
    return blob ? jet::Cell::Blob(text_[column]) : jet::Cell::Text(text_[column]);
  }

  MdbFileContext& file_;
  const MdbTable& table_;
  MdbTableDef* definition_;
  const std::string& name_;
  std::vector<MdbField> fields_;
  std::vector<int> fieldOfColumn_;
  std::vector<std::string> text_;  // keeps the current row's texts alive
  std::vector<uint32_t> pages_;
  bool listed_ = false;
  size_t next_ = 0;  // in pages_
  uint32_t page_ = 0;
  size_t rows_ = 0;  // on page_
  size_t row_ = 0;   // the next on page_
  const std::vector<RowPosition>* only_ = nullptr;
  size_t nextOnly_ = 0;
  ScanProgress progress_;  // of a scan of the whole table
};

namespace {

MdbTableDef* ReadDefinition(MdbCatalogEntry* entry, const std::string& name) {
  MdbTableDef* definition = mdb_read_table(entry);
  if (definition == nullptr) Damaged(name, "its definition is damaged");
  if (mdb_read_columns(definition) == nullptr) {
    mdb_free_tabledef(definition);
    Damaged(name, "its columns cannot be read");
  }
  return definition;
}

}  // namespace

MdbTable::MdbTable(MdbFileContext& file, MdbCatalogEntry* entry, bool systemTable)
    : file_(file), entry_(entry), name_(entry->object_name), systemTable_(systemTable) {
  NoticeReading(name_);
  // libmdb reads a missing page of the definition as zeros and a missing
  // usage map as an empty one.
  try {
    MdbPageSource pages(file_);
    usageMap_ = TableUsageMap(static_cast<uint32_t>(entry->table_pg), file_.format, pages);
  } catch (const PageDamage& e) {
    Damaged(name_, e.what());
  }
  definition_ = ReadDefinition(entry, name_);
  idle_.push_back(definition_);
  for (unsigned i = 0; i < definition_->num_cols; ++i) {
    const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(definition_->columns, i));
    columns_.push_back(DescribeColumn(column->name, column->col_type, column->col_size,
                                      column->col_prec, column->col_scale, file.characterWidth));
  }
}

MdbTable::~MdbTable() {
  for (MdbTableDef* definition : idle_) mdb_free_tabledef(definition);
}

MdbTableDef* MdbTable::TakeDefinition() const {
  if (idle_.empty()) {
    MdbTableDef* definition = ReadDefinition(entry_, name_);
    if (definition->num_cols != definition_->num_cols) {
      mdb_free_tabledef(definition);
      Damaged(name_, "its definition reads differently a second time");
    }
    return definition;
  }
  MdbTableDef* definition = idle_.back();
  idle_.pop_back();
  return definition;
}

void MdbTable::ReturnDefinition(MdbTableDef* definition) const { idle_.push_back(definition); }

std::unique_ptr<jet::TableCursor> MdbTable::Scan(const std::vector<int>&) const {
  NoticeReading(name_);
  return std::make_unique<Cursor>(*this);
}

namespace {

// A text as an index of texts keys it: A to Z folded, up to its first NUL,
// as the engine's own equality hint compares.
std::string IndexKey(std::string_view text) {
  return text::Lowered(std::string(text.substr(0, text.find('\0'))));
}

}  // namespace

void MdbTable::IndexTextColumn(int column) {
  index_.clear();
  Cursor cursor(*this);
  while (cursor.Next()) {
    const jet::Cell value = cursor.Value(column);
    if (value.kind == jet::Cell::Kind::Text) {
      index_[IndexKey(value.bytes)].push_back(cursor.Position());
    }
  }
  indexedColumn_ = column;
}

std::unique_ptr<jet::TableCursor> MdbTable::ScanFiltered(const std::vector<int>& columns,
                                                         const jet::ScanFilter& filter) const {
  for (const jet::ScanFilter::Condition& condition : filter.conditions) {
    if (condition.test != jet::ScanFilter::Test::EqualsText || condition.column != indexedColumn_) {
      continue;
    }
    NoticeReading(name_);
    static const std::vector<RowPosition> kNone;
    const auto found = index_.find(IndexKey(condition.text));
    return std::make_unique<Cursor>(*this, found != index_.end() ? found->second : kNone);
  }
  return Scan(columns);
}

}  // namespace zelvik::ado::mdb
