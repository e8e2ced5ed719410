#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelvik/Error.h"
#include "zelvik/LateBinding.h"
#include "zelvik/Object.h"
#include "zelvik/Variant.h"

namespace zelvik::com {

// What a type library says about one member of a dispatch interface.
struct MemberDescription {
  DispId id;
  std::string_view name;
  InvokeKind kind;
  // Arguments in call order; a property put counts its value.
  int argumentCount;
};

// One member of a class's dispatch table. A property with a getter and a
// setter has two rows with the same id and name.
template <class T>
struct Member {
  DispId id;
  std::string_view name;
  InvokeKind kind;
  int argumentCount;
  Variant (*handler)(T& self, std::span<Variant> args);
};

template <class T>
struct MemberTable {
  std::string_view className;
  std::vector<Member<T>> members;
};

// Finds the dispatch id of a member name without regard to letter case;
// fails with errc::UnknownName.
DispId FindDispId(std::string_view className, std::span<const MemberDescription> members,
                  std::string_view name);
// Finds the row that serves an invocation: a method call and a property get
// stand in for one another, as late-bound callers use them interchangeably.
// Fails with errc::MemberNotFound or errc::BadParameterCount.
size_t FindMember(std::string_view className, std::span<const MemberDescription> members, DispId id,
                  InvokeKind kind, size_t argumentCount);

// Base for a class whose members are late bound through its table. The class
// declares, for example:
//
//   class Thing : public com::Dispatchable<Thing> {
//    public:
//     static const com::MemberTable<Thing>& Members() {
//       static const com::MemberTable<Thing> table{"Thing", {
//           {1, "Name", InvokeKind::PropertyGet, 0,
//            [](Thing& self, std::span<Variant>) -> Variant { return self.name_; }},
//       }};
//       return table;
//     }
//   };
//
// A class that shares state with others of its kind names their base second:
// Dispatchable<Thing, Widget>, where Widget derives from Object.
template <class T, class Base = Object>
class Dispatchable : public Base {
 public:
  using Base::Base;

  std::string_view ClassName() const override { return T::Members().className; }

  DispId GetIdOfName(std::string_view name) const override {
    return FindDispId(ClassName(), Descriptions(), name);
  }

  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> args) override {
    size_t row = FindMember(ClassName(), Descriptions(), id, kind, args.size());
    return T::Members().members[row].handler(static_cast<T&>(*this), args);
  }

  // The table as a type library describes it.
  static const std::vector<MemberDescription>& Descriptions() {
    static const std::vector<MemberDescription> descriptions = [] {
      std::vector<MemberDescription> result;
      for (const auto& member : T::Members().members) {
        result.push_back({member.id, member.name, member.kind, member.argumentCount});
      }
      return result;
    }();
    return descriptions;
  }
};

// Late-bound calls by member name, as a host language without the class's
// declaration makes them; public for hosts.
using zelvik::CallByName;
using zelvik::GetProperty;
using zelvik::InvokeByName;
using zelvik::PutProperty;
using zelvik::PutPropertyRef;

}  // namespace zelvik::com
