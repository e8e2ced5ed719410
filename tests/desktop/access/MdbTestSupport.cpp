#include "MdbTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/desktop/access/MdbSession.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::test {

std::unique_ptr<ado::ProviderSession> OpenMdb(const std::string& path) {
  return ado::OpenMdbSession(
      ado::ConnectionString::Parse("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path),
      progress::SettingsListener());
}

std::unique_ptr<ado::ProviderSession> OpenTestdataMdb(const std::string& relative) {
  return OpenMdb(Testdata(relative).string());
}

int64_t QueryCount(ado::ProviderSession& session, const std::string& sql,
                   const std::vector<Variant>& parameters) {
  const ado::ResultSet result = session.Execute(sql, parameters);
  if (result.rows.size() != 1 || result.rows[0].empty()) {
    ADD_FAILURE() << sql << " gave " << result.rows.size() << " rows";
    return -1;
  }
  return result.rows[0][0].ToInt64();
}

std::string OpenFailure(const std::string& path) {
  try {
    OpenMdb(path);
  } catch (const Error& e) {
    return e.Description();
  }
  return {};
}

namespace {

// The children there were when the last OnOwnThread began.
std::vector<pid_t>& Earlier() {
  static std::vector<pid_t> pids;
  return pids;
}

std::vector<pid_t> AllChildren() {
  std::vector<pid_t> children;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    pid_t pid;
    while (list >> pid) children.push_back(pid);
  }
  return children;
}

}  // namespace

std::vector<pid_t> Children() {
  std::vector<pid_t> children = AllChildren();
  std::erase_if(children, [](pid_t pid) {
    return std::find(Earlier().begin(), Earlier().end(), pid) != Earlier().end();
  });
  return children;
}

bool NoChildLeft() {
  if (!Children().empty()) return false;
  // 0: the earlier children, still running; none is waiting to be reaped.
  errno = 0;
  const pid_t reaped = waitpid(-1, nullptr, WNOHANG);
  return reaped == 0 || (reaped == -1 && errno == ECHILD);
}

void OnOwnThread(const std::function<void()>& body) {
  Earlier() = AllChildren();
  std::thread([&] {
    try {
      body();
    } catch (const Error& e) {
      ADD_FAILURE() << e.Description();
    }
  }).join();
}

}  // namespace zelvik::test
