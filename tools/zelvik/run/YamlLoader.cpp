#include "tools/zelvik/run/YamlLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace zelvik::tool {
namespace {

namespace fs = std::filesystem;

// With the library's modules where the command is installed, else where the
// build made it.
fs::path ModulePath() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    fs::path installed =
        (program.parent_path() / ZELVIK_RUN_YAML_MODULE_FROM_PROGRAM).lexically_normal();
    if (fs::exists(installed, error)) return installed;
  }
  return ZELVIK_BUILT_RUN_YAML_MODULE;
}

ParseYamlFunction Load() {
  const fs::path path = ModulePath();
  // Kept loaded to the end: it is loaded once, for the run file alone.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error("cannot load " + path.string() + ": " + (why ? why : "?"));
  }
  auto parse = reinterpret_cast<ParseYamlFunction>(dlsym(module, kParseYamlFunction));
  if (parse == nullptr) {
    throw std::runtime_error(path.string() + " does not export " + kParseYamlFunction);
  }
  return parse;
}

}  // namespace

ParseYamlFunction LoadYamlParser() {
  static const ParseYamlFunction parse = Load();
  return parse;
}

}  // namespace zelvik::tool
