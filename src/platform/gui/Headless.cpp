#include "platform/gui/Headless.h"

#include <algorithm>
#include <cstdio>

#include "platform/gui/Form.h"
#include "platform/gui/MessageBoxStyle.h"
#include "zelvik/Error.h"

namespace zelvik::gui {
namespace {

class Window;

// Windows and message boxes of one thread. A window that goes after its
// thread's list has gone (both die with the thread) has nothing to leave.
struct ThreadState {
  std::vector<Window*> windows;
  std::vector<HeadlessMessageBox> messageBoxes;
  ~ThreadState() { ended = true; }
  static thread_local bool ended;
};
thread_local bool ThreadState::ended = false;

ThreadState& State() {
  thread_local ThreadState state;
  return state;
}

class Window : public NativeWindow {
 public:
  explicit Window(const Form& form) {
    const FormLayout& layout = form.Layout();
    shown_.form = layout.name;
    shown_.clientArea = ToPixels(layout.clientArea, kHeadlessDpi);
    for (const ControlLayout& control : layout.controls) {
      shown_.controls.push_back(
          {control.name, control.caption, {}, ToPixels(control.area, kHeadlessDpi)});
    }
    State().windows.push_back(this);
  }

  ~Window() override {
    if (ThreadState::ended) return;
    std::erase(State().windows, this);
  }

  void Show() override { shown_.visible = true; }
  void SetCaption(size_t control, const std::string& caption) override {
    shown_.controls.at(control).caption = caption;
  }
  void AddItem(size_t control, const std::string& text) override {
    shown_.controls.at(control).items.push_back(text);
  }
  void Clear(size_t control) override { shown_.controls.at(control).items.clear(); }

  const HeadlessWindow& Shown() const { return shown_; }

 private:
  HeadlessWindow shown_;
};

class HeadlessBackend : public Backend {
 public:
  std::string_view Name() const override { return "headless"; }
  int32_t Dpi() const override { return kHeadlessDpi; }
  std::unique_ptr<NativeWindow> CreateWindow(Form& form) override {
    return std::make_unique<Window>(form);
  }
  int32_t ShowMessageBox(const std::string& prompt, int32_t style,
                         const std::string& title) override {
    State().messageBoxes.push_back({prompt, style, title});
    std::fprintf(stderr, "%s: %s\n", title.c_str(), prompt.c_str());
    std::fflush(stderr);
    const MessageBoxStyle parsed = ParseMessageBoxStyle(style);
    return parsed.buttons.at(parsed.defaultButton).result;
  }
  void DrawNow() override {}
  void RunUntilNoFormVisible() override {}
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

const HeadlessControl& HeadlessWindow::Control(std::string_view name) const {
  for (const auto& control : controls) {
    if (control.name == name) return control;
  }
  throw Error(errc::ItemNotFound, form + " has no control named '" + std::string(name) + "'",
              "gui");
}

std::optional<HeadlessWindow> FindHeadlessWindow(std::string_view form) {
  for (const Window* window : State().windows) {
    if (window->Shown().form == form) return window->Shown();
  }
  return std::nullopt;
}

std::vector<HeadlessMessageBox> HeadlessMessageBoxes() { return State().messageBoxes; }

void ForgetHeadlessMessageBoxes() { State().messageBoxes.clear(); }

}  // namespace zelvik::gui
