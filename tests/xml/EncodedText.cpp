#include "xml/EncodedText.h"

#include <iconv.h>

#include <stdexcept>

namespace zelvik::test {

std::string Encode(std::string_view utf8, const char* encoding) {
  iconv_t converter = iconv_open(encoding, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv has no ") + encoding);
  }
  std::string input(utf8);
  std::string output(input.size() * 4 + 16, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) {
    throw std::runtime_error(std::string("cannot encode the text as ") + encoding);
  }
  output.resize(output.size() - outLeft);
  return output;
}

}  // namespace zelvik::test
