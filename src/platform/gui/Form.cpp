#include "platform/gui/Form.h"

#include <map>
#include <string>

#include "zelvik/Error.h"

namespace zelvik::gui {

Form::Form(FormLayout layout) : layout_(std::move(layout)) {
  for (size_t i = 0; i < layout_.controls.size(); ++i) controls_.push_back(MakeControl(*this, i));
}

Form::~Form() = default;

void Form::Load() {
  if (IsLoaded()) return;
  window_ = CurrentBackend().CreateWindow(*this);
  OnLoad();
}

void Form::Show() {
  Load();
  visible_ = true;
  window_->Show();
}

void Form::Unload() {
  window_.reset();
  visible_ = false;
  for (const auto& control : controls_) control->Reset();
}

Control& Form::ControlNamed(std::string_view name) const {
  for (const auto& control : controls_) {
    if (control->Name() == name) return *control;
  }
  throw Error(errc::ItemNotFound,
              layout_.name + " has no control named '" + std::string(name) + "'", layout_.name);
}

void Form::Click(std::string_view control) {
  ControlNamed(control);
  OnClick(control);
}

NativeWindow& Form::Window() {
  Load();
  return *window_;
}

Form& DefaultInstanceOf(std::string_view formName, Form* (*make)()) {
  thread_local std::map<std::string, std::unique_ptr<Form>, std::less<>> forms;
  auto found = forms.find(formName);
  if (found == forms.end()) {
    found = forms.emplace(std::string(formName), std::unique_ptr<Form>(make())).first;
  }
  return *found->second;
}

}  // namespace zelvik::gui
