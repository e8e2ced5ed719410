#include "platform/ado/providers/desktop/workbook/xlsx/ZipLibrary.h"

#include "platform/ado/providers/desktop/workbook/xlsx/ZipVersion.h"
#include "platform/library/OnDemandLibrary.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::xlsx {
namespace {

ZipLibrary Load() {
  static const library::OnDemandLibrary library(ZELVIK_ZIP_LIBRARY,
                                                library::OnDemandLibrary::Binding::OwnFirst,
                                                "the library that reads .xlsx files", "Workbook");
  ZipLibrary zip{};
  library.Bind(zip.open, "zip_open");
  library.Bind(zip.discard, "zip_discard");
  library.Bind(zip.getNumEntries, "zip_get_num_entries");
  library.Bind(zip.getName, "zip_get_name");
  library.Bind(zip.statInit, "zip_stat_init");
  library.Bind(zip.statIndex, "zip_stat_index");
  library.Bind(zip.fopenIndex, "zip_fopen_index");
  library.Bind(zip.fread, "zip_fread");
  library.Bind(zip.fclose, "zip_fclose");
  library.Bind(zip.strerror, "zip_strerror");
  library.Bind(zip.fileStrerror, "zip_file_strerror");
  library.Bind(zip.errorInitWithCode, "zip_error_init_with_code");
  library.Bind(zip.errorStrerror, "zip_error_strerror");
  library.Bind(zip.errorFini, "zip_error_fini");
  library.Bind(zip.libzipVersion, "zip_libzip_version");
  return zip;
}

}  // namespace

const ZipLibrary& Zip() {
  static const ZipLibrary zip = Load();
  return zip;
}

std::string ZipVersion() {
  try {
    return Zip().libzipVersion();
  } catch (const Error& error) {
    return error.Description();
  }
}

}  // namespace zelvik::ado::excel::xlsx
