// The backends this build has, the best first.
#include <array>
#include <string>

#include "platform/gui/Backend.h"
#include "platform/gui/DisplayModule.h"
#include "platform/gui/Headless.h"
#include "zelvik/Error.h"
#include "zelvik/Settings.h"

namespace zelvik::gui {
namespace {

struct Entry {
  const char* name;
  // The process's backend for the calling thread, or nullptr and why not.
  Backend* (*open)(std::string& whyNot);
};

Backend* OpenHeadlessBackend(std::string&) {
  static const std::unique_ptr<Backend> backend = MakeHeadlessBackend();
  return backend.get();
}

constexpr std::array<Entry, 2> kBackends = {{
    {"fltk", &OpenFltkBackend},
    {"headless", &OpenHeadlessBackend},
}};

}  // namespace

Backend& CurrentBackend() {
  const std::string wanted = Settings::Process().Get(Setting::WindowBackend);
  std::string known;
  for (const Entry& entry : kBackends) {
    known += known.empty() ? entry.name : std::string(", ") + entry.name;
    if (!wanted.empty() && wanted != entry.name) continue;
    std::string whyNot;
    if (Backend* backend = entry.open(whyNot)) return *backend;
    if (!wanted.empty()) {
      std::string description = "the window backend '" + wanted + "' cannot be used: ";
      throw Error(errc::Fail, description += whyNot, "gui");
    }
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
