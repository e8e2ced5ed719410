#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelvik::file {

// Why a file cannot be trusted to say what this process loads, as ssh and
// sudo judge their files: it, or a folder on the way to it from "/"
// (symbolic links followed, each where it lies), belongs to a user other
// than root and this process's user, or may be written by its group or by
// others; folders with the sticky bit, such as /tmp, may be written by
// others. Nothing when the file can be trusted; the reason when it cannot,
// also when it or a folder cannot be examined.
std::optional<std::string> WhyUntrusted(const std::filesystem::path& file);

}  // namespace zelvik::file
