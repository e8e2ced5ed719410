#include "Bridge.h"

#include "zelvik/Error.h"

namespace zelvik::python {

Bridge::Bridge(py::object progress, const Secrets& secrets)
    : progress_(std::move(progress)), secrets_(secrets) {
  const py::module_ threading = py::module_::import("threading");
  mainThread_ = threading.attr("current_thread")().is(threading.attr("main_thread")());
}

CallSettings Bridge::Settings() const {
  CallSettings settings;
  // Elsewhere than on the main thread signals are not ours to look at: only
  // a Python listener needs the steps there.
  if (mainThread_ || !progress_.is_none()) {
    settings.progress = [this](const Progress& step) { Hear(step); };
  }
  return settings;
}

void Bridge::Hear(const Progress& step) const {
  py::gil_scoped_acquire held;
  if (mainThread_ && PyErr_CheckSignals() != 0) {
    pending_.emplace();
    throw Stopped{};
  }
  if (progress_.is_none()) return;
  try {
    progress_(step);
  } catch (py::error_already_set& raised) {
    pending_.emplace(std::move(raised));
    throw Stopped{};
  }
}

void Bridge::RaisePending() {
  py::error_already_set raised = std::move(*pending_);
  pending_.reset();
  throw raised;
}

void Bridge::RaiseLibraryFailure(const std::exception& failure, const std::string& cause) const {
  const std::string because = cause.empty() ? "" : " (" + cause + ")";
  if (const auto* error = dynamic_cast<const Error*>(&failure)) {
    RaiseError(error->Number(), error->Description() + because, error->Source(), secrets_);
  }
  RaiseError(errc::Fail, failure.what() + because, "zelvik", secrets_);
}

void RaiseError(int32_t number, const std::string& description, const std::string& source,
                const Secrets& secrets) {
  const py::object type = py::module_::import("zelvik").attr("Error");
  PyErr_SetObject(
      type.ptr(),
      py::make_tuple(number, secrets.Masked(description), secrets.Masked(source)).ptr());
  throw py::error_already_set();
}

}  // namespace zelvik::python
