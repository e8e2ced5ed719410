#include "platform/ado/providers/desktop/access/helper/Diagnostics.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace zelvik::ado::mdb {
namespace {

int captured = -1;
off_t consumed = 0;

}  // namespace

void CaptureLibraryMessages() {
  captured = memfd_create("libmdb-messages", MFD_CLOEXEC);
  if (captured < 0) return;
  std::fflush(stderr);
  dup2(captured, STDERR_FILENO);
}

std::string LibraryMessages() {
  if (captured < 0) return {};
  std::fflush(stderr);
  const off_t end = lseek(captured, 0, SEEK_END);
  std::string text;
  if (end > consumed) {
    text.resize(static_cast<size_t>(end - consumed));
    const ssize_t got = pread(captured, text.data(), text.size(), consumed);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  // Start afresh so that a long session does not keep every message.
  ftruncate(captured, 0);
  lseek(captured, 0, SEEK_SET);
  consumed = 0;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty()) return {};
  const size_t line = text.find_last_of('\n');
  return " (libmdb: " + text.substr(line == std::string::npos ? 0 : line + 1) + ")";
}

}  // namespace zelvik::ado::mdb
