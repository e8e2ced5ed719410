#pragma once

#include <string>
#include <vector>

#include "tools/zelvik/run/RunFile.h"

namespace zelvik::tool {

// Which checks of a run file one process runs.
struct RunSelection {
  std::vector<std::string> planned;   // after --only, over every shard
  std::vector<std::string> expected;  // this shard's share of them
  std::vector<bool> selected;         // by the file's order
  std::string shard;                  // "I/N", or empty
};

// --only NAME,... (every name one of the file's) and --shard I/N (I from 0):
// the planned names sorted, the Ith of every N goes to shard I, so that each
// machine given the same file and --only gets the same share. UsageErrors.
RunSelection SelectChecks(const RunFile& file, const std::string& only, const std::string& shard);

}  // namespace zelvik::tool
