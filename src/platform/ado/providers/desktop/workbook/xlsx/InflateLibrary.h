#pragma once

#include <isa-l/igzip_lib.h>

namespace zelvik::ado::excel::xlsx {

// The functions of ISA-L that inflate a part and compute its CRC as they
// go. Its inflater took less than half of zlib's processor time on a large
// sheet, and its CRC a third of zlib's: together they were a third of a
// large workbook's check. Loaded with the first part inflated, as libzip is.
struct InflateLibrary {
  decltype(&isal_inflate_init) init;
  decltype(&isal_inflate) inflate;
};

// Loaded once per process; fails with an Error when it cannot be.
const InflateLibrary& Isal();

}  // namespace zelvik::ado::excel::xlsx
