#include "platform/ado/providers/jet_mdb/SpareReader.h"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "platform/ado/providers/jet_mdb/ReaderProgram.h"
#include "platform/ado/providers/jet_mdb/ReaderSettings.h"

namespace zelvik::ado::mdb {
namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A reader started under other settings must not serve.
std::string ReaderEnvironment() {
  std::string environment;
  const auto add = [&](const char* name) {
    const char* value = std::getenv(name);
    environment.append(value != nullptr ? value : "").push_back('\n');
  };
  add(kCodePageVariable);
  for (const char* name : kLocaleVariables) add(name);
  return environment + ReaderTimeLimit();
}

struct Spare {
  Spare(ReaderKey k, std::unique_ptr<ReaderProcess> r) : key(std::move(k)), reader(std::move(r)) {}
  Spare(const Spare&) = delete;
  Spare& operator=(const Spare&) = delete;
  ~Spare() {
    if (reader) reader->Kill();
  }

  ReaderKey key;
  std::unique_ptr<ReaderProcess> reader;
};

thread_local std::unique_ptr<Spare> spare;

}  // namespace

bool ReaderKey::operator==(const ReaderKey& other) const {
  return program == other.program && path == other.path && device == other.device &&
         inode == other.inode && size == other.size && SameTime(modified, other.modified) &&
         SameTime(changed, other.changed) && environment == other.environment;
}

std::optional<ReaderKey> KeyOf(const std::string& program, const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return ReaderKey{program,      path,         info.st_dev,  info.st_ino,
                   info.st_size, info.st_mtim, info.st_ctim, ReaderEnvironment()};
}

std::unique_ptr<ReaderProcess> TakeSpareReader(const std::optional<ReaderKey>& key) {
  std::unique_ptr<Spare> taken = std::move(spare);
  if (!taken || !key || !(taken->key == *key) || !taken->reader->OwnedHere()) return nullptr;
  return std::move(taken->reader);
}

void KeepSpareReader(ReaderKey key, std::unique_ptr<ReaderProcess> reader) {
  spare.reset();
  spare = std::make_unique<Spare>(std::move(key), std::move(reader));
}

}  // namespace zelvik::ado::mdb
