#pragma once

#include <minizip/unzip.h>

namespace zelvik::ado::excel::xlsx {

// The functions of minizip that the .xlsx reader calls. It is loaded with the
// first .xlsx rather than linked, and it reads the archive's directory and
// finds where each part's stored bytes begin: the reader reads, inflates and
// checks them itself.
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
  decltype(&unzGetCurrentFileZStreamPos64) dataPosition;
  decltype(&unzCloseCurrentFile) closeCurrentFile;
};

// Loaded once per process; fails with an Error when it cannot be.
const ZipLibrary& Zip();

// What a minizip status means, for an error's description.
const char* ZipStatusText(int status);

}  // namespace zelvik::ado::excel::xlsx
