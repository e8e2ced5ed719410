#include "SettingsLayer.h"

#include "Bridge.h"
#include "zelvik/Error.h"

namespace zelvik::python {
namespace {

// How many layers this module holds open on the calling thread.
thread_local size_t openLayers = 0;

}  // namespace

SettingsLayer::SettingsLayer(const std::optional<std::string>& registryDir,
                             const std::optional<std::string>& systemDir,
                             const std::optional<std::string>& language)
    : thread_(std::this_thread::get_id()), depth_(openLayers + 1) {
  CallSettings settings;
  settings.values.at(static_cast<size_t>(Setting::RegistryDirectory)) = registryDir;
  settings.values.at(static_cast<size_t>(Setting::SystemDirectory)) = systemDir;
  settings.values.at(static_cast<size_t>(Setting::MessageLanguage)) = language;
  layer_ = std::make_unique<ThreadSettings>(std::move(settings));
  ++openLayers;
}

SettingsLayer::~SettingsLayer() {
  if (!layer_) return;
  if (std::this_thread::get_id() != thread_ || openLayers != depth_) {
    static_cast<void>(layer_.release());
    return;
  }
  layer_.reset();
  --openLayers;
}

void SettingsLayer::Close() {
  if (!layer_) return;
  const Secrets none;
  if (std::this_thread::get_id() != thread_) {
    RaiseError(errc::Fail, "zelvik.settings() ended on another thread than it began", "zelvik",
               none);
  }
  if (openLayers != depth_) {
    RaiseError(errc::Fail, "zelvik.settings() ended before one opened within it", "zelvik", none);
  }
  layer_.reset();
  --openLayers;
}

}  // namespace zelvik::python
