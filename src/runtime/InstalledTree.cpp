#include "runtime/InstalledTree.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <iterator>

#include "zelvik/Settings.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// Relative to the prefix, as the build configured them.
fs::path RelativeFolder(InstalledFolder folder) {
  switch (folder) {
    case InstalledFolder::Libraries:
      return ZELVIK_INSTALL_LIBDIR;
    case InstalledFolder::Modules:
      return fs::path(ZELVIK_INSTALL_LIBDIR) / "zelvik";
    case InstalledFolder::Programs:
      return ZELVIK_INSTALL_BINDIR;
    case InstalledFolder::Helpers:
      return fs::path(ZELVIK_INSTALL_LIBEXECDIR) / "zelvik";
    case InstalledFolder::Messages:
      return fs::path(ZELVIK_INSTALL_DATADIR) / "zelvik" / "messages";
  }
  return {};
}

std::optional<fs::path> ModuleFile(const void* address) {
  Dl_info info{};
  link_map* module = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
      module == nullptr) {
    return std::nullopt;
  }
  std::error_code error;
  // The program itself has no name in the link map (dladdr would give argv[0]).
  fs::path file = module->l_name[0] == '\0' ? fs::read_symlink("/proc/self/exe", error)
                                            : fs::path(module->l_name);
  if (error) return std::nullopt;
  file = fs::canonical(file, error);
  if (error) return std::nullopt;
  return file;
}

// The prefix when the folder ends with the relative one, component by component.
std::optional<fs::path> PrefixOf(const fs::path& folder, const fs::path& relative) {
  auto at = std::distance(relative.begin(), relative.end());
  auto depth = std::distance(folder.begin(), folder.end());
  if (relative.empty() || relative.is_absolute() || at >= depth) return std::nullopt;
  fs::path prefix;
  auto part = folder.begin();
  for (auto i = depth - at; i > 0; --i) prefix /= *part++;
  for (const auto& expected : relative) {
    if (*part++ != expected) return std::nullopt;
  }
  return prefix;
}

}  // namespace

fs::path CatalogueDirectory() {
  std::string configured = Settings::Process().Get(Setting::MessagesDirectory);
  if (!configured.empty()) return configured;
  if (auto installed = FindInstalledFolder(InstalledFolder::Messages,
                                           reinterpret_cast<void*>(&CatalogueDirectory))) {
    return *installed;
  }
  return ZELVIK_SOURCE_MESSAGES_DIR;
}

std::optional<fs::path> FindInstalledFolder(InstalledFolder folder, const void* address) {
  const std::optional<fs::path> module = ModuleFile(address);
  if (!module) return std::nullopt;
  constexpr std::array kModuleFolders = {InstalledFolder::Libraries, InstalledFolder::Modules,
                                         InstalledFolder::Programs, InstalledFolder::Helpers};
  for (InstalledFolder holder : kModuleFolders) {
    const std::optional<fs::path> prefix = PrefixOf(module->parent_path(), RelativeFolder(holder));
    if (!prefix) continue;
    fs::path wanted = *prefix / RelativeFolder(folder);
    std::error_code error;
    if (fs::is_directory(wanted, error)) return wanted;
  }
  return std::nullopt;
}

}  // namespace zelvik
