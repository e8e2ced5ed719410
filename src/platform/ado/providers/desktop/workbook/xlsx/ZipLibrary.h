#pragma once

#include <zip.h>

namespace zelvik::ado::excel::xlsx {

// The functions of libzip that the .xlsx reader calls. It is loaded with the
// first .xlsx rather than linked: with the cryptography library it links, it
// was about as much of the dynamic loader's work at start as all the rest.
struct ZipLibrary {
  decltype(&zip_open) open;
  decltype(&zip_discard) discard;
  decltype(&zip_get_num_entries) getNumEntries;
  decltype(&zip_get_name) getName;
  decltype(&zip_stat_init) statInit;
  decltype(&zip_stat_index) statIndex;
  decltype(&zip_fopen_index) fopenIndex;
  decltype(&zip_fread) fread;
  decltype(&zip_fclose) fclose;
  decltype(&zip_strerror) strerror;
  decltype(&zip_file_strerror) fileStrerror;
  decltype(&zip_error_init_with_code) errorInitWithCode;
  decltype(&zip_error_strerror) errorStrerror;
  decltype(&zip_error_fini) errorFini;
  decltype(&zip_libzip_version) libzipVersion;
};

// Loaded once per process; fails with an Error when it cannot be.
const ZipLibrary& Zip();

}  // namespace zelvik::ado::excel::xlsx
