#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvik::tool {

// The bytes of a regular file of at most `limit` bytes. Anything else (a
// FIFO, a device, a folder, a larger file) is refused without waiting on
// it. Fails with zelvik::Error.
std::string ReadWholeFile(const std::string& path, size_t limit);

// Writes the bytes to a new file in the folder of `path` and renames it
// over `path`, so that whoever reads `path` finds the old file or the new
// one whole, never a part. The new file keeps the old one's permissions
// (a new one: 0666 less the umask). Fails with zelvik::Error; `path` is
// then as it was.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace zelvik::tool
