#pragma once

#include <string>

#include "platform/com/Dispatch.h"

namespace zelvik::maker {

inline constexpr int32_t kResultOk = 1;

// The message box without a display: one line on standard error, answered OK.
class MessageBox : public com::Dispatchable<MessageBox> {
 public:
  int32_t Show(const std::string& prompt, int32_t style, const std::string& title,
               const std::string& helpFile, int32_t helpContext);
  static const com::MemberTable<MessageBox>& Members();

 private:
  int32_t lastResult_ = 0;
};

}  // namespace zelvik::maker
