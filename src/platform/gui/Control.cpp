#include "platform/gui/Control.h"

#include "platform/gui/Form.h"
#include "zelvik/Error.h"

namespace zelvik::gui {
namespace {

template <class T>
com::Member<T> CaptionGet() {
  return {control_member::Caption, "Caption", InvokeKind::PropertyGet, 0,
          [](T& self, std::span<Variant>) -> Variant { return self.Caption(); }};
}

template <class T>
com::Member<T> CaptionPut() {
  return {control_member::Caption, "Caption", InvokeKind::PropertyPut, 1,
          [](T& self, std::span<Variant> args) -> Variant {
            self.SetCaption(args[0].ToText());
            return {};
          }};
}

// The label, the command button and the form caption manager offer their
// caption; the list box its items.
template <const char* kName>
class CaptionControl : public com::Dispatchable<CaptionControl<kName>, Control> {
 public:
  using com::Dispatchable<CaptionControl<kName>, Control>::Dispatchable;
  static const com::MemberTable<CaptionControl>& Members() {
    static const com::MemberTable<CaptionControl> table{
        kName, {CaptionGet<CaptionControl>(), CaptionPut<CaptionControl>()}};
    return table;
  }
};

constexpr char kLabel[] = "KivLabel";
constexpr char kCommandButton[] = "KivCommandButton";
constexpr char kFormCaption[] = "KivFrmCaption";

class ListBox : public com::Dispatchable<ListBox, Control> {
 public:
  using Dispatchable::Dispatchable;
  static const com::MemberTable<ListBox>& Members() {
    static const com::MemberTable<ListBox> table{
        "KivListBox",
        {
            {control_member::AddItem, "AddItem", InvokeKind::Method, 1,
             [](ListBox& self, std::span<Variant> args) -> Variant {
               self.AddItem(args[0].ToText());
               return {};
             }},
            {control_member::Clear, "Clear", InvokeKind::Method, 0,
             [](ListBox& self, std::span<Variant>) -> Variant {
               self.Clear();
               return {};
             }},
            {control_member::ListCount, "ListCount", InvokeKind::PropertyGet, 0,
             [](ListBox& self, std::span<Variant>) -> Variant {
               return static_cast<int32_t>(self.Items().size());
             }},
        }};
    return table;
  }
};

}  // namespace

Control::Control(Form& form, size_t index)
    : form_(&form), index_(index), caption_(Layout().caption) {}

const ControlLayout& Control::Layout() const { return form_->Layout().controls.at(index_); }

void Control::SetCaption(std::string caption) {
  NativeWindow& window = form_->Window();
  caption_ = std::move(caption);
  window.SetCaption(index_, caption_);
}

void Control::AddItem(std::string text) {
  NativeWindow& window = form_->Window();
  items_.push_back(std::move(text));
  window.AddItem(index_, items_.back());
}

void Control::Clear() {
  NativeWindow& window = form_->Window();
  items_.clear();
  window.Clear(index_);
}

void Control::Reset() {
  caption_ = Layout().caption;
  items_.clear();
}

Ref<Control> MakeControl(Form& form, size_t index) {
  const std::string& className = form.Layout().controls.at(index).className;
  if (className == kLabel) return MakeRef<CaptionControl<kLabel>>(form, index);
  if (className == kCommandButton) return MakeRef<CaptionControl<kCommandButton>>(form, index);
  if (className == kFormCaption) return MakeRef<CaptionControl<kFormCaption>>(form, index);
  if (className == "KivListBox") return MakeRef<ListBox>(form, index);
  throw Error(errc::ClassNotRegistered,
              "the window layer has no control of class '" + className + "'", "gui");
}

}  // namespace zelvik::gui
