#pragma once

#include <string>
#include <string_view>

namespace zelvik::fuzz {

// The bytes as a file of this process's own under $TMPDIR, rewritten for
// every input, since the readers under test take paths.
const std::string& ScratchFile(std::string_view name, std::string_view bytes);

}  // namespace zelvik::fuzz
