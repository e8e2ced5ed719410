#pragma once

#include <string>

namespace zelvik::windows {

class MessageForm;

// The progress label. Touching it loads its window, as a control of an
// unloaded window does.
class Label {
 public:
  Label(MessageForm& form, std::string initialCaption)
      : form_(&form), initialCaption_(initialCaption), caption_(std::move(initialCaption)) {}

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string caption);

 private:
  friend class MessageForm;
  MessageForm* form_;
  std::string initialCaption_;
  std::string caption_;
};

// The progress window of an interactive check. Headless for now: it keeps
// its state and shows nothing.
class MessageForm {
 public:
  // The one instance of the calling thread.
  static MessageForm& Default();

  MessageForm() = default;
  MessageForm(const MessageForm&) = delete;
  MessageForm& operator=(const MessageForm&) = delete;

  // Modeless, without an owner; loads the window first when needed.
  void Show();
  // Back to the stored layout: hidden, the label's caption as first loaded.
  void Unload();
  void Load() noexcept { loaded_ = true; }
  bool IsLoaded() const noexcept { return loaded_; }
  bool IsVisible() const noexcept { return visible_; }

  Label lblMessage{*this, "Label1"};

 private:
  bool loaded_ = false;
  bool visible_ = false;
};

}  // namespace zelvik::windows
