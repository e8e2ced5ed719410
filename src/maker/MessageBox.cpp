#include "maker/MessageBox.h"

#include "maker/MakerClasses.h"
#include "platform/gui/Backend.h"

namespace zelvik::maker {

int32_t MessageBox::Show(const std::string& prompt, int32_t style, const std::string& title,
                         const std::string& helpFile, int32_t helpContext) {
  lastResult_ = gui::ShowMessageBox(prompt, style, title);
  return lastResult_;
}

const com::MemberTable<MessageBox>& MessageBox::Members() {
  static const com::MemberTable<MessageBox> table{
      "MessageBox",
      {
          {message_box::LastResult, "LastResult", InvokeKind::PropertyGet, 0,
           [](MessageBox& self, std::span<Variant>) -> Variant { return self.lastResult_; }},
          {message_box::Show, "Show", InvokeKind::Method, 5,
           [](MessageBox& self, std::span<Variant> args) -> Variant {
             return self.Show(args[0].ToText(), args[1].ToInt32(), args[2].ToText(),
                              args[3].ToText(), args[4].ToInt32());
           }},
      }};
  return table;
}

}  // namespace zelvik::maker
