#include "platform/sysdir/SystemDirectory.h"

#include <cstring>

#include "zelvik/Settings.h"

namespace zelvik::sysdir {

std::string SystemDirectory() { return Settings::Process().Get(Setting::SystemDirectory); }

uint32_t GetSystemDirectoryA(char* buffer, uint32_t size) {
  std::string directory = SystemDirectory();
  auto length = static_cast<uint32_t>(directory.size());
  if (buffer == nullptr || size <= length) return length + 1;
  std::memcpy(buffer, directory.c_str(), length + 1);
  return length;
}

}  // namespace zelvik::sysdir
