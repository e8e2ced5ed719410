#include "platform/ado/providers/desktop/access/ReaderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/access/Protocol.h"

extern char** environ;

namespace zelvik::ado::mdb {
namespace {

// The reader's end of the socket pair is always this descriptor.
constexpr int kReaderSocket = 3;

std::string DescribeStatus(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGVTALRM) {
      return "it spent more than its time limit on the file, signal " + std::to_string(signal);
    }
    const char* name = strsignal(signal);
    return "signal " + std::to_string(signal) +
           (name != nullptr ? std::string(" (") + name + ")" : "");
  }
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

// A progress notice's step; fails with ProtocolError when its numbers make
// no sense.
Progress ReadProgressOf(MessageReader& notice) {
  Progress step;
  step.item = notice.GetText();
  step.done = notice.GetInt32();
  step.total = notice.GetInt32();
  notice.ExpectEnd();
  if (step.total <= 0 || step.done < 0 || step.done > step.total) {
    throw ProtocolError("the message holds an impossible read progress");
  }
  return step;
}

// The host's environment without the connection texts that the command
// takes from it: they may hold passwords, and the reader needs neither.
std::vector<char*> ReaderEnvironment() {
  std::vector<char*> kept;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (variable.starts_with("ZELVIK_SOURCE=") || variable.starts_with("ZELVIK_RESULT=")) continue;
    kept.push_back(*entry);
  }
  kept.push_back(nullptr);
  return kept;
}

}  // namespace

ReaderProcess::ReaderProcess(const std::string& program, const std::string& timeLimit) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    throw ProtocolError(std::string("no socket pair: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // dup2 clears close-on-exec on the copy, so only this end reaches the reader.
  posix_spawn_file_actions_adddup2(&actions, pair[1], kReaderSocket);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The host may ignore or block signals; the reader starts with defaults.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGSEGV);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGVTALRM);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string socketArgument = std::to_string(kReaderSocket);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--socket"),
                             socketArgument.data()};
  if (!timeLimit.empty()) {
    argv.push_back(const_cast<char*>("--time-limit"));
    argv.push_back(const_cast<char*>(timeLimit.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> environment = ReaderEnvironment();
  const int rc =
      posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pair[1]);
  if (rc != 0) {
    close(pair[0]);
    pid_ = -1;
    throw ProtocolError("the reader program '" + program +
                        "' cannot be started: " + std::strerror(rc));
  }
  socket_ = pair[0];
  owner_ = getpid();
}

ReaderProcess::~ReaderProcess() { End(); }

bool ReaderProcess::OwnedHere() const { return owner_ == getpid(); }

std::optional<int> ReaderProcess::Reap(int milliseconds) {
  // A process descriptor turns readable when the process ends, so a reader
  // that leaves at once is reaped at once.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (process >= 0) {
    pollfd ended{process, POLLIN, 0};
    while (poll(&ended, 1, milliseconds) < 0 && errno == EINTR) {
    }
    close(process);
  }
  int status = 0;
  for (int waited = 0;; waited += 2) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return status;
    }
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      return std::nullopt;
    }
    if (process >= 0 || waited >= milliseconds) break;
    usleep(2000);
  }
  kill(pid_, SIGKILL);
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return std::nullopt;
}

void ReaderProcess::End() {
  if (socket_ >= 0) {
    close(socket_);  // the reader sees the end of its input and leaves
    socket_ = -1;
  }
  // A reader busy in a long read would not notice the closed socket soon.
  if (pid_ > 0 && OwnedHere()) Reap(100);
  pid_ = -1;
}

void ReaderProcess::Kill() {
  if (socket_ >= 0) {
    close(socket_);
    socket_ = -1;
  }
  if (pid_ > 0 && OwnedHere()) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

void ReaderProcess::Fail(const std::string& fault) {
  if (socket_ >= 0) {
    close(socket_);
    socket_ = -1;
  }
  // A reader that died explains itself by its status; one still running
  // after breaking the protocol is ended and explained by the fault.
  std::optional<int> status;
  if (pid_ > 0) status = Reap(100);
  stopped_ = (status ? DescribeStatus(*status) : fault) + WhileReading();
  throw ProtocolError(stopped_);
}

std::string ReaderProcess::WhileReading() const {
  return reading_.empty() ? "" : " while reading the table '" + reading_ + "'";
}

std::string ReaderProcess::Exchange(const std::string& frame, std::chrono::seconds limit,
                                    const ProgressCallback& progress) {
  if (socket_ < 0) throw ProtocolError(stopped_.empty() ? "it is not running" : stopped_);
  reading_.clear();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string reply;
  try {
    SendFrame(socket_, frame);
    while (ReceiveMessage(socket_, reply, deadline)) {
      MessageReader message(reply);
      if (message.Kind() == MessageKind::Reading) {
        reading_ = message.GetText();
      } else if (message.Kind() == MessageKind::ReadProgress) {
        const Progress step = ReadProgressOf(message);
        if (progress) progress(step);
      } else {
        return reply;
      }
    }
  } catch (const NoAnswer&) {
    Kill();
    stopped_ = "it gave no answer within its time limit of " + std::to_string(limit.count()) +
               " s and was ended" + WhileReading();
    throw ProtocolError(stopped_);
  } catch (const ProtocolError& e) {
    // A dead reader explains itself by its status; a live one by the fault.
    Fail(std::string("it sent no proper answer: ") + e.what());
  } catch (...) {
    // The listener stopped the check with the answer half read: the reader
    // can serve no other request.
    Kill();
    stopped_ = "the check was stopped while it answered";
    throw;
  }
  Fail("it ended without an answer");
}

}  // namespace zelvik::ado::mdb
