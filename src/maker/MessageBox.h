#pragma once

#include <string>

#include "platform/com/Dispatch.h"

namespace zelvik::maker {

// A modal message box, shown by the window layer that the library uses too.
class MessageBox : public com::Dispatchable<MessageBox> {
 public:
  int32_t Show(const std::string& prompt, int32_t style, const std::string& title,
               const std::string& helpFile, int32_t helpContext);
  static const com::MemberTable<MessageBox>& Members();

 private:
  int32_t lastResult_ = 0;
};

}  // namespace zelvik::maker
