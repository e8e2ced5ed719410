#include "support/SqlServerDatabase.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "support/ReadFile.h"

extern char** environ;

namespace zelvik::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

// Prints each row as words: N for a NULL, else T and the value's UTF-8 as hex.
constexpr const char* kReader = R"(import os, sys, pytds
c = pytds.connect(os.environ['TDS_HOST'], os.environ['TDS_DATABASE'], os.environ['TDS_USER'],
                  os.environ['TDS_PASSWORD'], port=int(os.environ['TDS_PORT']), autocommit=True)
cursor = c.cursor()
cursor.execute(sys.argv[1])
for row in cursor.fetchall():
    print(' '.join('N' if v is None else 'T' + str(v).encode().hex() for v in row))
)";

fs::path ServerProgram() {
  if (const char* chosen = std::getenv("ZELVIK_TDS_SERVER"); chosen != nullptr && *chosen) {
    return chosen;
  }
  return fs::path(ZELVIK_SHARED_TOOLS_DIR) / "tds-server" / "tds-server";
}

std::string RandomPassword() {
  std::random_device random;
  std::string password = "Pw-";
  for (int i = 0; i < 12; ++i) password += "0123456789abcdef"[random() % 16];
  return password;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts `args` with standard output into `output` (when >= 0) or `outFile`,
// standard error into `errFile` and `extraEnvironment` added to ours. The
// child is killed should this process end first, so that no server
// outlives a test that crashed.
pid_t Spawn(std::vector<std::string> args, int output, const fs::path& outFile,
            const fs::path& errFile, std::vector<std::string> extraEnvironment = {}) {
  for (char** variable = environ; *variable != nullptr; ++variable) {
    extraEnvironment.emplace_back(*variable);
  }
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> envp = Pointers(extraEnvironment);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + args[0]);
  if (pid == 0) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    const int out =
        output >= 0 ? output : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
      _exit(127);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// The port of the "listening on 127.0.0.1:PORT" line, or "" when the server
// ended (or said nothing for a minute) before it listened.
std::string ListeningPort(int output) {
  std::string text;
  const std::string prefix = "listening on 127.0.0.1:";
  for (;;) {
    pollfd ready{output, POLLIN, 0};
    if (poll(&ready, 1, 60000) <= 0) return "";
    char buffer[256];
    const ssize_t n = read(output, buffer, sizeof buffer);
    if (n <= 0) return "";
    text.append(buffer, static_cast<size_t>(n));
    const size_t end = text.find('\n');
    if (end != std::string::npos) {
      return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size(), end - prefix.size()) : "";
    }
  }
}

std::string FromHex(const std::string& hex) {
  std::string text;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return text;
}

}  // namespace

std::string SqlServerProgramUnavailable() {
  if (access(ServerProgram().c_str(), X_OK) != 0) {
    return "no TDS test server program at " + ServerProgram().string() +
           " (ZELVIK_TDS_SERVER names another)";
  }
  if (access(kPython, X_OK) != 0) return std::string("the TDS test server needs ") + kPython;
  return "";
}

SqlServerDatabase::SqlServerDatabase(const std::string& fixture, const SqlServerLogin& login) {
  target_.database = login.database;
  target_.user = login.user;
  target_.password = login.password.empty() ? RandomPassword() : login.password;
  const fs::path fixtureFile = dir_.Write("fixture.sql", fixture);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the TDS test server");
  try {
    pid_ = Spawn({ServerProgram().string(), "--port", "0", "--database", target_.database, "--user",
                  target_.user, "--password", target_.password, "--fixture", fixtureFile.string(),
                  "--verbose"},
                 pipeEnds[1], {}, dir_ / "server.log");
  } catch (...) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    throw;
  }
  close(pipeEnds[1]);
  output_ = pipeEnds[0];
  target_.port = ListeningPort(output_);
  if (target_.port.empty()) {
    const std::string log = Log();
    Stop();
    throw std::runtime_error("the TDS test server did not start: " + log);
  }
}

SqlServerDatabase::~SqlServerDatabase() { Stop(); }

void SqlServerDatabase::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
}

std::vector<std::vector<std::optional<std::string>>> SqlServerDatabase::Query(
    const std::string& sql) const {
  const fs::path out = dir_ / "query.out";
  const fs::path err = dir_ / "query.err";
  const pid_t reader = Spawn(
      {kPython, "-c", kReader, sql}, -1, out, err,
      {"TDS_HOST=" + target_.host, "TDS_PORT=" + target_.port, "TDS_DATABASE=" + target_.database,
       "TDS_USER=" + target_.user, "TDS_PASSWORD=" + target_.password});
  int status = 0;
  if (waitpid(reader, &status, 0) != reader || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("pytds: " + ReadFile(err));
  }
  std::vector<std::vector<std::optional<std::string>>> rows;
  const std::string text = ReadFile(out);
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    auto& row = rows.emplace_back();
    for (size_t word = 0; word <= line.size();) {
      const size_t next = std::min(line.find(' ', word), line.size());
      const std::string value = line.substr(word, next - word);
      if (value == "N") {
        row.emplace_back(std::nullopt);
      } else {
        row.emplace_back(FromHex(value.substr(1)));
      }
      word = next + 1;
    }
  }
  return rows;
}

std::string SqlServerDatabase::Log() const { return ReadFile(dir_ / "server.log"); }

}  // namespace zelvik::test
