#include "helper/ReadingNotice.h"

#include <set>

#include "platform/ado/providers/jet_mdb/Protocol.h"

namespace zelvik::ado::mdb {
namespace {

int host = -1;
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

void ForgetReading() { named.clear(); }

}  // namespace zelvik::ado::mdb
