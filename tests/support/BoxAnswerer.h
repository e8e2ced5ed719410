#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/Layout.h"
#include "support/Image.h"

namespace zelvik::test {

// What a message box showed before it was answered.
struct SeenBox {
  std::string title;
  gui::Rect area;
  Image shot;
};

// Answers every message box that appears on the test display, from a
// thread of its own, as a user at the screen would, while the thread that
// shows the box waits in it.
class BoxAnswerer {
 public:
  // Gets the box's window and its size; answers it with clicks or keys.
  using Answer = std::function<void(uint64_t window, const gui::Rect& area)>;

  explicit BoxAnswerer(Answer answer);
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  // The boxes answered; call once whatever showed them has returned.
  std::vector<SeenBox> Seen();

 private:
  void Stop();
  void Run(const Answer& answer);

  std::atomic<bool> done_ = false;
  std::vector<SeenBox> seen_;
  std::thread thread_;
};

}  // namespace zelvik::test
