#include "platform/ado/providers/desktop/workbook/biff/BiffError.h"

#include "zelvik/Error.h"

namespace zelvik::ado::excel::biff {

void ThrowUnreadable(const std::string& why) {
  throw Error(errc::DataAccess, why, "Microsoft JET Database Engine");
}

void ThrowDamaged(const char* what) {
  ThrowUnreadable(std::string("the workbook is damaged (") + what + ")");
}

}  // namespace zelvik::ado::excel::biff
