#include "entry/ZelvikDll.h"
#include "support/modGlobal.h"
#include "windows/MessageForm.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::entry {

bool ZelvikDll::Zelvik(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                       const std::string& LanguangeID) {
  ShowProgress_ = true;
  windows::MessageForm::Default().Show();
  // An error here leaves the progress window open and shows no error list.
  if (ZelvikInner(RConn, SourceConn, SourceType, LanguangeID)) return true;
  support::SetResultConnectionString(RConn);
  windows::MessageForm::Default().Unload();
  windows::ShowErrInfoForm::Default().ShowErrors();
  return false;
}

}  // namespace zelvik::entry
