// Prints the library's type library; the build embeds the output in libzelvik.so.
#include <cstdio>

#include "entry/ClassTable.h"
#include "platform/com/TypeLibrary.h"

int main() {
  std::string text =
      zelvik::com::DescribeTypeLibrary(zelvik::entry::TypeLibrary(), zelvik::entry::Classes());
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
