#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvik::ado::excel::biff {

// The workbook stream ("Workbook" for BIFF8, "Book" for BIFF5) of an OLE2
// compound file, read into memory. Fails with the reason when the file is no
// compound file, holds no workbook stream, is an encrypted .xlsx package, or
// is a bare BIFF2-4 stream.
std::vector<uint8_t> ReadWorkbookStream(const std::string& path);

}  // namespace zelvik::ado::excel::biff
