#pragma once

#include <string>

namespace zelvik::ado::mdb {

// The reader tells the host which table it starts on, so that a reader
// that dies inside a damaged table can be named with it.
void SendReadingNoticesTo(int socket);
// Sends the table's name unless this request has named it before.
void NoticeReading(const std::string& table);
// A new request: the next table is named again.
void ForgetReading();

}  // namespace zelvik::ado::mdb
