#include "platform/gui/DisplayModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "runtime/InstalledTree.h"

namespace zelvik::gui {
namespace {

void Anchor() {}

constexpr const char* kModuleFile = "libzelvik-gui-fltk.so";

struct Opened {
  Backend* backend = nullptr;
  std::string failure;
  std::thread::id owner;
};

// With the maker's module in an installed tree; beside libzelvik-runtime.so
// in the build tree.
std::filesystem::path ModulePath() {
  if (auto modules =
          FindInstalledFolder(InstalledFolder::Modules, reinterpret_cast<void*>(&Anchor))) {
    return *modules / kModuleFile;
  }
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Anchor), &info) == 0 || info.dli_fname == nullptr) {
    return kModuleFile;
  }
  return std::filesystem::path(info.dli_fname).parent_path() / kModuleFile;
}

Opened Open() {
  Opened opened;
  opened.owner = std::this_thread::get_id();
  const std::filesystem::path path = ModulePath();
  // Kept loaded: its windows and FLTK's own state live until the process ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    opened.failure = "cannot load " + path.string() + ": " + (reason ? reason : "unknown reason");
    return opened;
  }
  auto entry = reinterpret_cast<DisplayModuleEntry>(dlsym(module, kDisplayModuleEntry));
  if (entry == nullptr) {
    opened.failure = path.string() + " has no " + kDisplayModuleEntry;
    return opened;
  }
  opened.backend = entry(&opened.failure);
  return opened;
}

}  // namespace

Backend* OpenFltkBackend(std::string& whyNot) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    whyNot = "no display is set (DISPLAY is empty)";
    return nullptr;
  }
  static std::once_flag once;
  static Opened opened;
  std::call_once(once, [] { opened = Open(); });
  if (opened.backend == nullptr) {
    whyNot = opened.failure;
    return nullptr;
  }
  if (std::this_thread::get_id() != opened.owner) {
    whyNot = "the display's windows belong to the thread that opened it";
    return nullptr;
  }
  return opened.backend;
}

}  // namespace zelvik::gui
