// Says which window backend this process gets, so that a test can watch
// the choice, and the libraries it loads, from outside.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/gui/Backend.h"

int main() {
  try {
    const std::string name(zelvik::gui::CurrentBackend().Name());
    std::printf("%s\n", name.c_str());
  } catch (const std::exception& failure) {
    std::printf("error: %s\n", failure.what());
  }
  return 0;
}
