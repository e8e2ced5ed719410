#pragma once

#include <cstdint>
#include <string>

namespace zelvik::sysdir {

// The system directory: the SystemDirectory setting, read at every call.
std::string SystemDirectory();

// Copies the system directory with its terminating zero into buffer and
// returns its length without the zero. When size is too small, nothing is
// copied and the result is the size needed, the zero included.
uint32_t GetSystemDirectoryA(char* buffer, uint32_t size);

}  // namespace zelvik::sysdir
