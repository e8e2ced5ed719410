#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <optional>
#include <string>

#include "Masking.h"
#include "zelvik/CallSettings.h"

namespace zelvik::python {

namespace py = pybind11;

// One call into the library from Python: the GIL is released while it
// runs, the Python listener hears each step on the calling thread with the
// GIL held, and on the main thread a pending signal (Ctrl-C) stops the
// check at its next step. What the listener or the signal raised is raised
// again once the call has ended, in place of a verdict.
class Bridge {
 public:
  Bridge(py::object progress, const Secrets& secrets);

  // Settings for the call with the bridge's listener.
  CallSettings Settings() const;

  // Runs `call` without the GIL; a zelvik::Error becomes zelvik.Error with
  // the passwords masked, and with the cause that `cause` gives, if any.
  template <typename Call>
  void Run(Call call, const std::function<std::string()>& cause = {}) {
    try {
      py::gil_scoped_release released;
      try {
        call();
      } catch (const CheckStopped& stopped) {
        // From a call that hands its stop on as it is.
        std::rethrow_exception(stopped.reason);
      }
    } catch (const Stopped&) {
      RaisePending();
    } catch (const std::exception& failure) {
      RaiseLibraryFailure(failure, cause ? cause() : std::string());
    }
    // A reader that kept the listener's stop to itself still ends the call.
    if (pending_) RaisePending();
  }

 private:
  // Thrown by the listener once it holds a Python error.
  struct Stopped {};

  void Hear(const Progress& step) const;
  [[noreturn]] void RaisePending();
  [[noreturn]] void RaiseLibraryFailure(const std::exception& failure,
                                        const std::string& cause) const;

  py::object progress_;
  const Secrets& secrets_;
  bool mainThread_;
  // Set by the listener, which the library calls as a const function.
  mutable std::optional<py::error_already_set> pending_;
};

// zelvik.Error(number, description, source), masked.
[[noreturn]] void RaiseError(int32_t number, const std::string& description,
                             const std::string& source, const Secrets& secrets);

}  // namespace zelvik::python
