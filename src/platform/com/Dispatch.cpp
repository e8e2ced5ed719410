#include "platform/com/Dispatch.h"

#include <algorithm>

#include "platform/text/LetterCase.h"

namespace zelvik::com {
namespace {

bool ServesKind(InvokeKind member, InvokeKind requested) {
  auto isCall = [](InvokeKind kind) {
    return kind == InvokeKind::Method || kind == InvokeKind::PropertyGet;
  };
  return member == requested || (isCall(member) && isCall(requested));
}

}  // namespace

DispId FindDispId(std::string_view className, std::span<const MemberDescription> members,
                  std::string_view name) {
  for (const auto& member : members) {
    if (text::EqualsIgnoringCase(member.name, name)) return member.id;
  }
  throw Error(errc::UnknownName,
              std::string(className) + " has no member named \"" + std::string(name) + "\"",
              std::string(className));
}

size_t FindMember(std::string_view className, std::span<const MemberDescription> members, DispId id,
                  InvokeKind kind, size_t argumentCount) {
  // An exact kind wins over a stand-in, so a get and a method of one id stay apart.
  auto found = std::ranges::find_if(members, [&](const MemberDescription& member) {
    return member.id == id && member.kind == kind;
  });
  if (found == members.end()) {
    found = std::ranges::find_if(members, [&](const MemberDescription& member) {
      return member.id == id && ServesKind(member.kind, kind);
    });
  }
  if (found == members.end()) {
    throw Error(errc::MemberNotFound,
                std::string(className) + " has no member " + std::to_string(id) +
                    " that can be invoked this way",
                std::string(className));
  }
  if (static_cast<size_t>(found->argumentCount) != argumentCount) {
    throw Error(errc::BadParameterCount,
                std::string(className) + "." + std::string(found->name) + " takes " +
                    std::to_string(found->argumentCount) + " arguments, not " +
                    std::to_string(argumentCount),
                std::string(className));
  }
  return static_cast<size_t>(found - members.begin());
}

}  // namespace zelvik::com

namespace zelvik {

Variant InvokeByName(Object& object, std::string_view name, InvokeKind kind,
                     std::span<Variant> args) {
  return object.Invoke(object.GetIdOfName(name), kind, args);
}

Variant CallByName(Object& object, std::string_view name, std::vector<Variant> args) {
  return InvokeByName(object, name, InvokeKind::Method, args);
}

Variant GetProperty(Object& object, std::string_view name) {
  return InvokeByName(object, name, InvokeKind::PropertyGet, {});
}

void PutProperty(Object& object, std::string_view name, Variant value) {
  InvokeByName(object, name, InvokeKind::PropertyPut, std::span<Variant>(&value, 1));
}

void PutPropertyRef(Object& object, std::string_view name, Variant value) {
  InvokeByName(object, name, InvokeKind::PropertyPutRef, std::span<Variant>(&value, 1));
}

}  // namespace zelvik
