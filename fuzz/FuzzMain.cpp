// The libFuzzer entry of one harness, chosen when the target is built.
#include <cstddef>
#include <cstdint>

#include "Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zelvik::fuzz::ZELVIK_FUZZ_HARNESS({data, size});
  return 0;
}
