#pragma once

#include <cstddef>
#include <string>

namespace zelvik::ado::mdb {

// The reader tells the host which table it starts on, so that a reader
// that dies inside a damaged table can be named with it.
void SendReadingNoticesTo(int socket);
// Sends the table's name unless this request has named it before.
void NoticeReading(const std::string& table);
// A new request: the next table is named again, and no progress is
// reported until the request asks for it.
void ForgetReading();
// Whether the host listens to how far this request's reads get.
void WantReadProgress(bool wanted);

// How far one scan of a table has got, in its pages: the host hears of
// the start, of about every hundredth of the way and of the end, while
// the request wants it. A table without pages says nothing.
class ScanProgress {
 public:
  void Start(const std::string& table, size_t pages);
  void Reached(size_t pages);

 private:
  void Send(size_t pages);

  const std::string* table_ = nullptr;  // none: nothing to report
  size_t total_ = 0;
  size_t next_ = 0;  // the next report, once this many pages are read
};

}  // namespace zelvik::ado::mdb
