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
  library.Bind(zip.fileFunctions, "fill_fopen64_filefunc");
  library.Bind(zip.open, "unzOpen2_64");
  library.Bind(zip.close, "unzClose");
  library.Bind(zip.goToFirstFile, "unzGoToFirstFile");
  library.Bind(zip.goToNextFile, "unzGoToNextFile");
  library.Bind(zip.currentFileInfo, "unzGetCurrentFileInfo64");
  library.Bind(zip.filePosition, "unzGetFilePos64");
  library.Bind(zip.goToFilePosition, "unzGoToFilePos64");
  library.Bind(zip.openCurrentFile, "unzOpenCurrentFile2");
  library.Bind(zip.dataPosition, "unzGetCurrentFileZStreamPos64");
  library.Bind(zip.closeCurrentFile, "unzCloseCurrentFile");
  return zip;
}

}  // namespace

const ZipLibrary& Zip() {
  static const ZipLibrary zip = Load();
  return zip;
}

const char* ZipStatusText(int status) {
  switch (status) {
    case UNZ_ERRNO:
      return "the file cannot be read";
    case UNZ_EOF:
      return "the archive ends early";
    case UNZ_BADZIPFILE:
      return "the archive's records are inconsistent";
    case UNZ_CRCERROR:
      return "CRC error";
    default:
      return "the archive cannot be read";
  }
}

std::string ZipVersion() {
  try {
    Zip();
    return ZELVIK_ZIP_VERSION;
  } catch (const Error& error) {
    return error.Description();
  }
}

}  // namespace zelvik::ado::excel::xlsx
