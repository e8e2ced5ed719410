#pragma once

#include <glib.h>
// glib first: mdbtools.h includes it inside extern "C".
#include <mdbtools.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/jet_engine/JetDatabase.h"
#include "platform/ado/providers/desktop/access/helper/MdbTable.h"
#include "platform/ado/providers/desktop/access/helper/SavedQueries.h"
#include "platform/ado/providers/desktop/access/helper/TextDecoder.h"

namespace zelvik::ado::mdb {

// One Access file opened read-only with libmdb, answering Jet SQL over its
// tables (user and system ones; `msysobjects` is the file's own
// MSysObjects table, with the full Type values of its rows).
class MdbDatabase {
 public:
  // Fails with a zelvik::Error that says why the file cannot be opened.
  explicit MdbDatabase(const std::string& path);
  ~MdbDatabase();
  MdbDatabase(const MdbDatabase&) = delete;
  MdbDatabase& operator=(const MdbDatabase&) = delete;

  ado::ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters);
  ado::ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions);
  int64_t FileBytes() const { return fileBytes_; }
  const std::string& Path() const { return path_; }
  // Readies the database for the next connection: the tables read so far
  // stay, but it gets an engine of its own, so nothing that one
  // connection's statements set there (a transaction, a setting, an
  // attached database) reaches the next.
  void Reuse();

 private:
  // The catalogue comes from the rows of MSysObjects itself: libmdb's own
  // reader also parses every object's properties, which costs time at each
  // open and can loop without end on a damaged file.
  void ReadCatalogue();
  MdbCatalogEntry* NewEntry(const std::string& name, uint32_t page, int flags);
  // The engine starts with MSysObjects alone; a statement that names a
  // table it does not have brings that table in, and one that names no
  // table at all the saved queries: a connection's work grows with the
  // tables it reads, not with those the file holds.
  jet::JetDatabase& Engine();
  bool AddNamed(jet::JetDatabase& engine, const std::string& name);
  void AddAllTables();
  // Catalogue table `i`, its definition read on first use; null when it
  // cannot be read (its reason is then kept).
  std::shared_ptr<MdbTable> TableAt(size_t i);
  bool AddToEngine(size_t i);
  // The saved queries become views when a statement names something that
  // no table is: their definitions cost nothing until then.
  void AddSavedQueries();
  // Fails clearly when `sql` names a table or saved query that cannot be
  // read.
  void RefuseUnreadable(const std::string& sql) const;

  std::string path_;
  int64_t fileBytes_ = 0;
  MdbHandle* handle_ = nullptr;
  std::unique_ptr<TextDecoder> text_;
  MdbFileContext file_;
  std::vector<std::unique_ptr<MdbCatalogEntry>> entries_;
  std::vector<MdbCatalogEntry*> tables_;
  std::vector<std::shared_ptr<MdbTable>> read_;  // by position in tables_, once read
  std::vector<bool> tried_;                      // reading attempted
  std::vector<bool> added_;                      // to the engine as it is now
  std::vector<SavedQueryName> queries_;
  std::shared_ptr<MdbTable> systemObjects_;
  bool savedQueriesAdded_ = false;
  std::vector<UnreadableQuery> unreadableQueries_;
  std::vector<UnreadableQuery> unreadableTables_;  // reason: the whole description
  std::unique_ptr<jet::JetDatabase> engine_;
};

}  // namespace zelvik::ado::mdb
