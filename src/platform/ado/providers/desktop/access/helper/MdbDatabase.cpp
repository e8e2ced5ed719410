#include "platform/ado/providers/desktop/access/helper/MdbDatabase.h"

#include "platform/ado/providers/desktop/access/helper/Diagnostics.h"
#include "platform/ado/providers/desktop/access/helper/FileHeader.h"
#include "platform/ado/providers/desktop/access/helper/TextDecoder.h"
#include "platform/text/SqlText.h"
#include "platform/text/Unicode.h"
#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";
// libmdb's test for a system object in the catalogue's Flags.
constexpr uint32_t kSystemObjectFlags = 0x80000002;
constexpr int64_t kQueryType = 5;

}  // namespace

MdbDatabase::MdbDatabase(const std::string& path) : path_(path) {
  fileBytes_ = CheckFileHeader(path);
  auto refuse = [&](const std::string& why) {
    throw Error(errc::DataAccess,
                std::string(kProvider) + ": the database file '" + path +
                    "' cannot be opened: " + why + LibraryMessages(),
                kProvider);
  };
  handle_ = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (handle_ == nullptr) refuse("it is not an Access database file or it is damaged");
  const bool jet3 = handle_->f->jet_version == MDB_VER_JET3;
  text_ = std::make_unique<TextDecoder>(jet3);
  const PageFormat format{static_cast<size_t>(handle_->fmt->pg_size),
                          handle_->fmt->row_count_offset, handle_->fmt->tab_usage_map_offset};
  file_ = {handle_, text_.get(), jet3 ? 1 : 2, format,
           static_cast<uint32_t>(fileBytes_ / handle_->fmt->pg_size)};
  try {
    ReadCatalogue();
  } catch (const Error& e) {
    refuse(std::string("its catalogue of objects cannot be read (") + e.what() + ")");
  }
}

MdbDatabase::~MdbDatabase() {
  engine_.reset();
  read_.clear();
  systemObjects_.reset();
  if (handle_ != nullptr) mdb_close(handle_);
}

MdbCatalogEntry* MdbDatabase::NewEntry(const std::string& name, uint32_t page, int flags) {
  auto entry = std::make_unique<MdbCatalogEntry>();
  entry->mdb = handle_;
  g_strlcpy(entry->object_name, name.c_str(), sizeof entry->object_name);
  entry->object_type = MDB_TABLE;
  entry->table_pg = page;
  entry->flags = flags;
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

void MdbDatabase::ReadCatalogue() {
  // MSysObjects always has its definition on page 2.
  systemObjects_ = std::make_shared<MdbTable>(file_, NewEntry("MSysObjects", 2, 0), true);
  const std::vector<ado::ColumnInfo>& columns = systemObjects_->Columns();
  auto position = [&](const char* name) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (g_ascii_strcasecmp(columns[i].name.c_str(), name) == 0) return static_cast<int>(i);
    }
    throw Error(errc::DataAccess, std::string("MSysObjects has no column ") + name, kProvider);
  };
  const int id = position("Id");
  const int name = position("Name");
  const int type = position("Type");
  const int flags = position("Flags");
  auto cursor = systemObjects_->Scan({id, name, type, flags});
  while (cursor->Next()) {
    const jet::Cell kind = cursor->Value(type);
    if (kind.kind != jet::Cell::Kind::Integer) continue;
    // As libmdb does: the low seven bits of Type say what the object is.
    const bool table = (kind.integer & 0x7F) == MDB_TABLE;
    if (!table && kind.integer != kQueryType) continue;
    const jet::Cell objectId = cursor->Value(id);
    const jet::Cell objectName = cursor->Value(name);
    if (objectId.kind != jet::Cell::Kind::Integer || objectName.kind != jet::Cell::Kind::Text) {
      continue;
    }
    if (!table) {
      queries_.push_back({std::string(objectName.bytes), objectId.integer});
      continue;
    }
    const jet::Cell objectFlags = cursor->Value(flags);
    const auto page = static_cast<uint32_t>(objectId.integer) & 0x00FFFFFF;
    const int flagBits =
        objectFlags.kind == jet::Cell::Kind::Integer ? static_cast<int>(objectFlags.integer) : 0;
    if (page == 2) continue;  // MSysObjects itself
    tables_.push_back(NewEntry(std::string(objectName.bytes), page, flagBits));
  }
  systemObjects_->IndexTextColumn(name);
  read_.resize(tables_.size());
  tried_.assign(tables_.size(), false);
  added_.assign(tables_.size(), false);
}

std::shared_ptr<MdbTable> MdbDatabase::TableAt(size_t i) {
  if (!tried_[i]) {
    tried_[i] = true;
    MdbCatalogEntry* entry = tables_[i];
    const bool system = (static_cast<uint32_t>(entry->flags) & kSystemObjectFlags) != 0;
    try {
      read_[i] = std::make_shared<MdbTable>(file_, entry, system);
    } catch (const Error& e) {
      // A table whose definition is damaged stays out, so that queries on
      // the rest still run; one that names it learns why it is missing.
      unreadableTables_.push_back({entry->object_name, e.Description()});
    }
  }
  return read_[i];
}

bool MdbDatabase::AddToEngine(size_t i) {
  if (added_[i]) return false;
  added_[i] = true;
  const std::shared_ptr<MdbTable> table = TableAt(i);
  if (!table) return false;
  try {
    engine_->AddTable(table);
  } catch (const Error&) {
    return false;  // its name repeats another's in other letter case
  }
  return true;
}

bool MdbDatabase::AddNamed(jet::JetDatabase&, const std::string& name) {
  for (size_t i = 0; i < tables_.size(); ++i) {
    if (text::UnicodeEqualsIgnoringCase(tables_[i]->object_name, name) && AddToEngine(i)) {
      return true;
    }
  }
  if (savedQueriesAdded_) return false;
  AddSavedQueries();
  return true;
}

void MdbDatabase::AddAllTables() {
  Engine();
  for (size_t i = 0; i < tables_.size(); ++i) AddToEngine(i);
}

void MdbDatabase::Reuse() {
  engine_.reset();
  added_.assign(tables_.size(), false);
  savedQueriesAdded_ = false;
  unreadableQueries_.clear();
}

jet::JetDatabase& MdbDatabase::Engine() {
  if (!engine_) {
    engine_ = std::make_unique<jet::JetDatabase>(kProvider);
    engine_->AddTable(systemObjects_);
    engine_->FindMissingTablesWith([this](jet::JetDatabase& engine, const std::string& name) {
      return AddNamed(engine, name);
    });
    added_.assign(tables_.size(), false);
  }
  return *engine_;
}

void MdbDatabase::AddSavedQueries() {
  savedQueriesAdded_ = true;
  if (queries_.empty()) return;
  std::shared_ptr<MdbTable> definitions;
  for (size_t i = 0; i < tables_.size(); ++i) {
    // Every query says that its definition cannot be read when this cannot.
    if (g_ascii_strcasecmp(tables_[i]->object_name, "MSysQueries") == 0) {
      definitions = TableAt(i);
      break;
    }
  }
  unreadableQueries_ = mdb::AddSavedQueries(Engine(), definitions.get(), queries_);
}

void MdbDatabase::RefuseUnreadable(const std::string& sql) const {
  const std::string folded = CaseFolded(sql);
  for (const UnreadableQuery& table : unreadableTables_) {
    if (folded.find(CaseFolded(text::BracketedName(table.name))) != std::string::npos) {
      throw Error(errc::DataAccess, table.reason, kProvider);
    }
  }
  for (const UnreadableQuery& query : unreadableQueries_) {
    if (folded.find(CaseFolded(text::BracketedName(query.name))) == std::string::npos) continue;
    throw Error(
        errc::DataAccess,
        std::string(kProvider) + ": the query '" + query.name + "' cannot be read: " + query.reason,
        kProvider);
  }
}

ado::ResultSet MdbDatabase::Execute(const std::string& sql,
                                    const std::vector<Variant>& parameters) {
  try {
    return Engine().Execute(sql, parameters);
  } catch (const Error& e) {
    if (e.Number() == errc::NoSuchTable) RefuseUnreadable(sql);
    throw;
  }
}

ado::ResultSet MdbDatabase::OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) {
  AddAllTables();
  return Engine().OpenSchema(schema, restrictions);
}

}  // namespace zelvik::ado::mdb
