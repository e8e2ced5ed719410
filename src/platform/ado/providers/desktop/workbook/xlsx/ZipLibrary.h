#pragma once

#include <minizip/unzip.h>

namespace zelvik::ado::excel::xlsx {

// The functions of minizip that the .xlsx reader calls. It is loaded with the
// first .xlsx rather than linked, and it reads the archive's directory and
// hands over each part's stored bytes: the reader inflates them and checks
// their size and checksum itself.
struct ZipLibrary {
  decltype(&fill_fopen64_filefunc) fileFunctions;
  decltype(&unzOpen2_64) open;
  decltype(&unzClose) close;
  decltype(&unzGoToFirstFile) goToFirstFile;
  decltype(&unzGoToNextFile) goToNextFile;
  decltype(&unzGetCurrentFileInfo64) currentFileInfo;
  decltype(&unzGetFilePos64) filePosition;
  decltype(&unzGoToFilePos64) goToFilePosition;
  decltype(&unzOpenCurrentFile2) openCurrentFile;
  decltype(&unzReadCurrentFile) readCurrentFile;
  decltype(&unzCloseCurrentFile) closeCurrentFile;
};

// Loaded once per process; fails with an Error when it cannot be.
const ZipLibrary& Zip();

// What a minizip status means, for an error's description.
const char* ZipStatusText(int status);

}  // namespace zelvik::ado::excel::xlsx
