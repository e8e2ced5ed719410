#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "zelvik/CallSettings.h"

namespace zelvik::python {

// What zelvik.settings() holds while its block runs: the library's settings
// for the calling thread over the process's, until Close on the same thread.
class SettingsLayer {
 public:
  SettingsLayer(const std::optional<std::string>& registryDir,
                const std::optional<std::string>& systemDir,
                const std::optional<std::string>& language);
  // Ends the layer; a layer ended on another thread, or under one opened
  // after it and still open, is a zelvik.Error.
  void Close();
  // One never closed ends with its thread's next call here, or never: a
  // layer must not be taken off another thread's stack.
  ~SettingsLayer();

 private:
  std::unique_ptr<ThreadSettings> layer_;
  std::thread::id thread_;
  size_t depth_;
};

}  // namespace zelvik::python
