#include "entry/ZelvikDll.h"

namespace zelvik::entry {

bool ZelvikDll::ZelvikNoShow(const std::string& RConn, const std::string& SourceConn,
                             int16_t SourceType, const std::string& LanguangeID) {
  ShowProgress_ = false;
  return ZelvikInner(RConn, SourceConn, SourceType, LanguangeID);
}

}  // namespace zelvik::entry
