#include "entry/ZelvikDll.h"

namespace zelvik::entry {
namespace {

using EntryMethod = bool (ZelvikDll::*)(const std::string&, const std::string&, int16_t,
                                        const std::string&);

// The four inputs of a late-bound call come by reference and are only read.
Variant CallEntry(ZelvikDll& self, EntryMethod method, std::span<Variant> args) {
  return Variant::Boolean(
      (self.*method)(args[0].ToText(), args[1].ToText(), args[2].ToInt16(), args[3].ToText()));
}

}  // namespace

const com::MemberTable<ZelvikDll>& ZelvikDll::Members() {
  using Self = ZelvikDll;
  static const com::MemberTable<Self> table{
      "ZelvikDll",
      {
          {1, "ZelvikNoShow", InvokeKind::Method, 4,
           [](Self& self, std::span<Variant> args) {
             return CallEntry(self, &Self::ZelvikNoShow, args);
           }},
          {2, "Zelvik", InvokeKind::Method, 4,
           [](Self& self, std::span<Variant> args) {
             return CallEntry(self, &Self::Zelvik, args);
           }},
          {3, "ZelvikInner", InvokeKind::Method, 4,
           [](Self& self, std::span<Variant> args) {
             return CallEntry(self, &Self::ZelvikInner, args);
           }},
          {4, "JudgeDataSourceProvider", InvokeKind::Method, 0,
           [](Self& self, std::span<Variant>) -> Variant {
             return Variant::Boolean(self.JudgeDataSourceProvider());
           }},
          {5, "JudgeDataSourceAndTable", InvokeKind::Method, 0,
           [](Self& self, std::span<Variant>) -> Variant {
             return Variant::Boolean(self.JudgeDataSourceAndTable());
           }},
      }};
  return table;
}

std::vector<ErrorRecord> ZelvikDll::RunRecords() const {
  if (!ResultDoc_) return {};
  return validator::ReadErrorRecords(*ResultDoc_, RecordDetails_);
}

}  // namespace zelvik::entry
