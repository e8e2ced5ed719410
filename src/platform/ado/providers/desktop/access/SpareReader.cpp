#include "platform/ado/providers/desktop/access/SpareReader.h"

#include <cstdlib>
#include <utility>

#include "platform/ado/providers/desktop/access/ReaderProgram.h"
#include "platform/ado/providers/desktop/access/ReaderSettings.h"

namespace zelvik::ado::mdb {
namespace {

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

std::optional<ReaderKey> KeyOf(const std::string& program, const std::string& path) {
  const std::optional<file::FileIdentity> identity = file::IdentityOf(path);
  if (!identity) return std::nullopt;
  return ReaderKey{program, path, *identity, ReaderEnvironment()};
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
