#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ado/providers/desktop/access/ReaderProcess.h"
#include "platform/file/FileIdentity.h"

namespace zelvik::ado::mdb {

// What a reader that has read a file needs to see again before it may
// serve another connection: the same program, the same path, the same
// settings, and a file that is by every outward sign the one it read.
struct ReaderKey {
  std::string program;
  std::string path;
  file::FileIdentity file;
  std::string environment;  // what the reader was started under

  bool operator==(const ReaderKey& other) const = default;
};

// The key of `path` as it is now, or nothing when it cannot be read.
std::optional<ReaderKey> KeyOf(const std::string& program, const std::string& path);

// Each thread keeps at most one idle reader, the one its last connection
// closed, with its catalogue and tables loaded. Taking always empties the
// place: the spare comes back when `key` matches its own, and any other
// spare is ended. A spare also ends with its thread, and with the process,
// since a reader leaves when its socket closes.
std::unique_ptr<ReaderProcess> TakeSpareReader(const std::optional<ReaderKey>& key);
// Keeps `reader` as the thread's spare for `key`, ending the one before.
void KeepSpareReader(ReaderKey key, std::unique_ptr<ReaderProcess> reader);

}  // namespace zelvik::ado::mdb
