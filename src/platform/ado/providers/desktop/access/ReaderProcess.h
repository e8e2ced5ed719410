#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "zelvik/Settings.h"

namespace zelvik::ado::mdb {

// The reader process of one connection: started by the constructor, ended
// by the destructor, spoken to one message at a time over a socket pair.
class ReaderProcess {
 public:
  // Fails with ProtocolError when the program cannot be started. An empty
  // time limit leaves the reader's own.
  ReaderProcess(const std::string& program, const std::string& timeLimit);
  ~ReaderProcess();
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;

  // Sends a framed request and returns the reply's body. How far the
  // reader says its reads have got goes to `progress` (which must not
  // throw) on this thread, in pages of the table. When the process has
  // stopped, sends something that is no message, or gives no answer within
  // `limit`, it is ended and reaped, and this fails with a ProtocolError
  // that says why ("signal 11 (...) while reading the table 'Orders'").
  std::string Exchange(const std::string& frame, std::chrono::seconds limit,
                       const ProgressCallback& progress = nullptr);
  // Ends the process after a reply that made no sense, and fails like
  // Exchange does.
  [[noreturn]] void Fail(const std::string& fault);
  // False once the process has stopped or been ended.
  bool Running() const { return socket_ >= 0; }
  // Ends the process at once, without waiting for it to leave by itself.
  void Kill();
  // A child of a fork holds a copy of the parent's reader: that is the
  // parent's to speak to and to end.
  bool OwnedHere() const;

 private:
  void End();
  std::string WhileReading() const;
  // Waits up to `milliseconds` for the process to end by itself, then kills
  // it. Returns its own exit status, or nothing when it had to be killed.
  std::optional<int> Reap(int milliseconds);

  int socket_ = -1;
  pid_t pid_ = -1;
  pid_t owner_ = -1;     // the process that started it
  std::string stopped_;  // why the process is gone, once it is
  std::string reading_;  // the table the current request last said it starts on
};

}  // namespace zelvik::ado::mdb
