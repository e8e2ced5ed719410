// The backends this build has, the best first; a display backend joins here.
#include <array>
#include <mutex>
#include <string>

#include "platform/gui/Backend.h"
#include "platform/gui/Headless.h"
#include "zelvik/Settings.h"
#include "zelvik/Error.h"

namespace zelvik::gui {
namespace {

struct Entry {
  const char* name;
  bool (*available)();
  std::unique_ptr<Backend> (*make)();
};

constexpr std::array<Entry, 1> kBackends = {{
    {"headless", [] { return true; }, &MakeHeadlessBackend},
}};

Backend& Instance(const Entry& entry) {
  static std::mutex mutex;
  static std::array<std::unique_ptr<Backend>, kBackends.size()> made;
  std::lock_guard lock(mutex);
  auto& backend = made.at(static_cast<size_t>(&entry - kBackends.data()));
  if (!backend) backend = entry.make();
  return *backend;
}

}  // namespace

Backend& CurrentBackend() {
  const std::string wanted = Settings::Process().Get(Setting::WindowBackend);
  std::string known;
  for (const Entry& entry : kBackends) {
    if (wanted.empty() ? entry.available() : wanted == entry.name) return Instance(entry);
    known += known.empty() ? entry.name : std::string(", ") + entry.name;
  }
  throw Error(errc::InvalidArgument,
              "the window backend '" + wanted + "' is not in this build (it has: " + known + ")",
              "gui");
}

int32_t ShowMessageBox(const std::string& prompt, int32_t style, const std::string& title) {
  return CurrentBackend().ShowMessageBox(prompt, style, title);
}

void DrawNow() { CurrentBackend().DrawNow(); }

void RunUntilNoFormVisible() { CurrentBackend().RunUntilNoFormVisible(); }

}  // namespace zelvik::gui
