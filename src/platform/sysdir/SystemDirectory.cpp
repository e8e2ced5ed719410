#include "platform/sysdir/SystemDirectory.h"

#include <cstdlib>
#include <cstring>

namespace zelvik::sysdir {

std::string SystemDirectory() {
  const char* configured = std::getenv("ZELVIK_SYSTEM_DIR");
  if (configured != nullptr && *configured != '\0') return configured;
  return "/etc/zelvik";
}

uint32_t GetSystemDirectoryA(char* buffer, uint32_t size) {
  std::string directory = SystemDirectory();
  auto length = static_cast<uint32_t>(directory.size());
  if (buffer == nullptr || size <= length) return length + 1;
  std::memcpy(buffer, directory.c_str(), length + 1);
  return length;
}

}  // namespace zelvik::sysdir
