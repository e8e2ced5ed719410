#include "zelvik/ZelvikDll.h"

#include "entry/ZelvikDll.h"
#include "platform/gui/Backend.h"

namespace zelvik {
namespace {

entry::ZelvikDll& Dll(const Ref<Object>& object) { return static_cast<entry::ZelvikDll&>(*object); }

}  // namespace

ZelvikDll::ZelvikDll() : dll_(MakeRef<entry::ZelvikDll>()) {}

bool ZelvikDll::ZelvikNoShow(const std::string& RConn, const std::string& SourceConn,
                             int16_t SourceType, const std::string& LanguangeID) {
  return Dll(dll_).ZelvikNoShow(RConn, SourceConn, SourceType, LanguangeID);
}

bool ZelvikDll::Zelvik(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                       const std::string& LanguangeID) {
  return Dll(dll_).Zelvik(RConn, SourceConn, SourceType, LanguangeID);
}

bool ZelvikDll::ZelvikNoShow(const std::string& RConn, const std::string& SourceConn,
                             int16_t SourceType, const std::string& LanguangeID,
                             const CallSettings& settings) {
  const ThreadSettings layer(settings);
  return ZelvikNoShow(RConn, SourceConn, SourceType, LanguangeID);
}

bool ZelvikDll::Zelvik(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                       const std::string& LanguangeID, const CallSettings& settings) {
  const ThreadSettings layer(settings);
  return Zelvik(RConn, SourceConn, SourceType, LanguangeID);
}

bool ZelvikDll::ZelvikInner(const std::string& RConn, const std::string& SourceConn,
                            int16_t SourceType, const std::string& LanguangeID) {
  return Dll(dll_).ZelvikInner(RConn, SourceConn, SourceType, LanguangeID);
}

bool ZelvikDll::JudgeDataSourceProvider() { return Dll(dll_).JudgeDataSourceProvider(); }

bool ZelvikDll::JudgeDataSourceAndTable() { return Dll(dll_).JudgeDataSourceAndTable(); }

std::vector<ErrorRecord> ZelvikDll::RunRecords() const { return Dll(dll_).RunRecords(); }

std::string ZelvikDll::ResultWriteFailure() const { return Dll(dll_).ResultWriteFailure(); }

Ref<Object> ZelvikDll::AsObject() const { return dll_; }

void WaitForWindows() { gui::RunUntilNoFormVisible(); }

}  // namespace zelvik
