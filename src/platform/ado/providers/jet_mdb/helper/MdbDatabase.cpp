#include "helper/MdbDatabase.h"

#include "helper/Diagnostics.h"
#include "helper/FileHeader.h"
#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";
// libmdb's test for a system object in the catalogue's Flags.
constexpr uint32_t kSystemObjectFlags = 0x80000002;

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
  if (mdb_read_catalog(handle_, MDB_ANY) == nullptr || handle_->num_catalog == 0) {
    refuse("its catalogue of objects cannot be read");
  }
  const bool jet3 = handle_->f->jet_version == MDB_VER_JET3;
  text_ = std::make_unique<TextDecoder>(jet3);
  file_ = {handle_, text_.get(), jet3 ? 1 : 2, false};
}

MdbDatabase::~MdbDatabase() {
  engine_.reset();
  if (handle_ != nullptr) mdb_close(handle_);
}

jet::JetDatabase& MdbDatabase::Engine() {
  if (engine_) return *engine_;
  auto engine = std::make_unique<jet::JetDatabase>(kProvider);
  for (unsigned i = 0; i < handle_->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(handle_->catalog, i));
    if (entry->object_type != MDB_TABLE) continue;
    const bool system = (static_cast<uint32_t>(entry->flags) & kSystemObjectFlags) != 0;
    try {
      engine->AddTable(std::make_shared<MdbTable>(file_, entry, system));
    } catch (const Error&) {
      // A table whose definition is damaged, or whose name repeats another's
      // in other letter case, stays out; queries on the rest still run.
    }
  }
  engine_ = std::move(engine);
  return *engine_;
}

ado::ResultSet MdbDatabase::Execute(const std::string& sql,
                                    const std::vector<Variant>& parameters) {
  return Engine().Execute(sql, parameters);
}

ado::ResultSet MdbDatabase::OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) {
  return Engine().OpenSchema(schema, restrictions);
}

}  // namespace zelvik::ado::mdb
