#include "platform/ado/providers/desktop/sqlite_file/SqliteJetSession.h"

#include <unistd.h>

#include <optional>
#include <utility>

#include "platform/ado/providers/desktop/sqlite_file/SqliteSource.h"
#include "platform/file/FileIdentity.h"

namespace zelvik::ado {
namespace {

// What a source read earlier must still be for a new connection to use it:
// the same path to the same unchanged file and log.
struct SourceKey {
  std::string path;
  file::FileIdentity file;
  std::optional<file::FileIdentity> log;

  bool operator==(const SourceKey& other) const = default;
};

std::optional<SourceKey> KeyOf(const std::string& path) {
  const std::optional<file::FileIdentity> identity = file::IdentityOf(path);
  if (!identity) return std::nullopt;
  return SourceKey{path, *identity, file::IdentityOf(path + "-wal")};
}

// Each thread keeps the source its last connection closed, so that the
// checks, which open a connection or two per table, read a file's schema
// once and not once per connection. Taking always empties the place.
struct Spare {
  SourceKey key;
  std::unique_ptr<sqlite::SqliteSource> source;
  pid_t owner = getpid();
};
thread_local std::optional<Spare> spare;

// A child of a fork holds a copy of its parent's spare, whose connection
// SQLite forbids it to use or close: it is let go untouched.
std::optional<Spare> TakeSpareOfThisProcess() {
  std::optional<Spare> taken = std::exchange(spare, std::nullopt);
  if (taken && taken->owner != getpid()) {
    static_cast<void>(taken->source.release());
    return std::nullopt;
  }
  return taken;
}

std::unique_ptr<sqlite::SqliteSource> TakeSpare(const std::optional<SourceKey>& key) {
  std::optional<Spare> taken = TakeSpareOfThisProcess();
  if (!taken || !key || !(taken->key == *key)) return nullptr;
  return std::move(taken->source);
}

class SqliteJetSession : public ProviderSession {
 public:
  explicit SqliteJetSession(const std::string& path) : key_(KeyOf(path)) {
    source_ = TakeSpare(key_);
    if (!source_) source_ = std::make_unique<sqlite::SqliteSource>(path);
  }

  ~SqliteJetSession() override {
    TakeSpareOfThisProcess();
    if (key_) spare = Spare{std::move(*key_), std::move(source_)};
  }

  void SetCommandTimeout(int32_t seconds) override { source_->SetCommandTimeout(seconds); }

  ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters) override {
    return source_->Execute(sql, parameters);
  }

  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) override {
    return source_->OpenSchema(schema, restrictions);
  }

 private:
  // Taken before the file is opened: a file that changes while it is read
  // then differs from its key, and its source is not used again.
  std::optional<SourceKey> key_;
  std::unique_ptr<sqlite::SqliteSource> source_;
};

}  // namespace

std::unique_ptr<ProviderSession> OpenSqliteJetSession(const ConnectionString& connection) {
  return std::make_unique<SqliteJetSession>(connection.Get("Data Source"));
}

}  // namespace zelvik::ado
