#include "platform/ado/providers/desktop/access/helper/ReadingNotice.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/ado/providers/desktop/access/Protocol.h"

namespace zelvik::ado::mdb {
namespace {

constexpr size_t kReportsPerScan = 100;

int host = -1;
bool progressWanted = false;
// A join scans its inner tables again and again: each is named once.
std::set<std::string> named;

}  // namespace

void SendReadingNoticesTo(int socket) { host = socket; }

void NoticeReading(const std::string& table) {
  if (host < 0 || !named.insert(table).second) return;
  MessageWriter notice(MessageKind::Reading);
  notice.PutText(table);
  SendFrame(host, notice.Frame());
}

void ForgetReading() {
  named.clear();
  progressWanted = false;
}

void WantReadProgress(bool wanted) { progressWanted = wanted; }

void ScanProgress::Start(const std::string& table, size_t pages) {
  if (host < 0 || !progressWanted || pages == 0 ||
      pages > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return;
  }
  table_ = &table;
  total_ = pages;
  Send(0);
}

void ScanProgress::Reached(size_t pages) {
  if (table_ == nullptr || pages < next_) return;
  Send(pages);
}

void ScanProgress::Send(size_t pages) {
  MessageWriter notice(MessageKind::ReadProgress);
  notice.PutText(*table_);
  notice.PutInt32(static_cast<int32_t>(pages));
  notice.PutInt32(static_cast<int32_t>(total_));
  SendFrame(host, notice.Frame());
  // Past the end nothing more is due.
  next_ = pages == total_ ? total_ + 1
                          : std::min(total_, pages + std::max<size_t>(1, total_ / kReportsPerScan));
}

}  // namespace zelvik::ado::mdb
