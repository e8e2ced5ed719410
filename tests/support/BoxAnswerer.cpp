#include "support/BoxAnswerer.h"

#include <chrono>

#include "support/Screen.h"

namespace zelvik::test {

BoxAnswerer::BoxAnswerer(Answer answer)
    : thread_([this, answer = std::move(answer)] { Run(answer); }) {}

BoxAnswerer::~BoxAnswerer() { Stop(); }

std::vector<SeenBox> BoxAnswerer::Seen() {
  Stop();
  return seen_;
}

void BoxAnswerer::Stop() {
  done_ = true;
  if (thread_.joinable()) thread_.join();
}

void BoxAnswerer::Run(const Answer& answer) {
  while (!done_) {
    const std::vector<uint64_t> boxes = VisibleWindows("MessageBox");
    if (boxes.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    const uint64_t box = boxes.front();
    SeenBox seen{WindowTitle(box), WindowArea(box), Screenshot(box)};
    // Mapped is not yet drawn: the buttons in the lower half show once it is.
    const gui::Rect lower{0, seen.area.height / 2, seen.area.width, seen.area.height / 2};
    if (seen.shot.Crop(lower).InkBounds().width == 0) continue;
    seen_.push_back(seen);
    answer(box, seen.area);
    while (!done_ && !VisibleWindows("MessageBox").empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

}  // namespace zelvik::test
