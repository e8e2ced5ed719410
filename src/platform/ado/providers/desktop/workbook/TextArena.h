#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace zelvik::ado::excel {

// Copies of texts in large chunks that never move, so that the views it
// hands out stay valid for its life.
class TextArena {
 public:
  // A copy of `text`; an empty text is still a text, never a null pointer.
  std::string_view Keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> chunks_;
  size_t used_ = 0;
  size_t size_ = 0;
};

}  // namespace zelvik::ado::excel
