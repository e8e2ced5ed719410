#include "support/ReadFile.h"

#include <fstream>
#include <sstream>

namespace zelvik::test {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace zelvik::test
