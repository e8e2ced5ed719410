#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"

namespace zelvik::com {
namespace {

// A small late-bound class: a value property with a default member, a
// method that writes its by-reference argument, and a method of the same id
// as a property get of another id.
class Counter : public Dispatchable<Counter> {
 public:
  static const MemberTable<Counter>& Members() {
    static const MemberTable<Counter> table{
        "Counter",
        {
            {0, "Value", InvokeKind::PropertyGet, 0,
             [](Counter& self, std::span<Variant>) -> Variant { return self.value_; }},
            {0, "Value", InvokeKind::PropertyPut, 1,
             [](Counter& self, std::span<Variant> args) -> Variant {
               self.value_ = args[0].ToInt32();
               return {};
             }},
            {1, "AddTo", InvokeKind::Method, 1,
             [](Counter& self, std::span<Variant> args) -> Variant {
               args[0] = Variant(args[0].ToInt32() + self.value_);
               return Variant::Boolean(true);
             }},
            {2, "Twice", InvokeKind::PropertyGet, 0,
             [](Counter& self, std::span<Variant>) -> Variant { return self.value_ * 2; }},
        }};
    return table;
  }

 private:
  int32_t value_ = 0;
};

std::optional<int32_t> FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.Number();
  }
  return std::nullopt;
}

TEST(DispatchTest, FindsMembersByNameWithoutRegardToCase) {
  auto counter = MakeRef<Counter>();
  EXPECT_EQ(counter->ClassName(), "Counter");
  EXPECT_EQ(counter->GetIdOfName("Value"), 0);
  EXPECT_EQ(counter->GetIdOfName("ADDTO"), 1);
  EXPECT_EQ(counter->GetIdOfName("twice"), 2);
  EXPECT_EQ(FailureOf([&] { counter->GetIdOfName("AddToo"); }), errc::UnknownName);
  EXPECT_EQ(FailureOf([&] { counter->GetIdOfName(""); }), errc::UnknownName);
}

TEST(DispatchTest, InvokesByIdAndByName) {
  auto counter = MakeRef<Counter>();
  PutProperty(*counter, "value", Variant(5));
  EXPECT_EQ(GetProperty(*counter, "Value").ToInt32(), 5);
  // A property get may be called as a method and the other way round.
  EXPECT_EQ(counter->Invoke(2, InvokeKind::Method, {}).ToInt32(), 10);
  std::vector<Variant> args{Variant(3)};
  EXPECT_TRUE(counter->Invoke(1, InvokeKind::PropertyGet, args).ToBool());
  EXPECT_EQ(args[0].ToInt32(), 8) << "a by-reference argument comes back written";
  EXPECT_TRUE(CallByName(*counter, "AddTo", {Variant(1)}).ToBool());
}

TEST(DispatchTest, RefusesInvocationsTheTableDoesNotServe) {
  auto counter = MakeRef<Counter>();
  std::vector<Variant> one{Variant(1)};
  std::vector<Variant> two{Variant(1), Variant(2)};
  EXPECT_EQ(FailureOf([&] { counter->Invoke(9, InvokeKind::Method, {}); }), errc::MemberNotFound);
  EXPECT_EQ(FailureOf([&] { counter->Invoke(2, InvokeKind::PropertyPut, one); }),
            errc::MemberNotFound);
  EXPECT_EQ(FailureOf([&] { counter->Invoke(1, InvokeKind::Method, two); }),
            errc::BadParameterCount);
  EXPECT_EQ(FailureOf([&] { counter->Invoke(1, InvokeKind::Method, {}); }),
            errc::BadParameterCount);
}

TEST(DispatchTest, ObjectStandsForItsDefaultMember) {
  auto counter = MakeRef<Counter>();
  PutProperty(*counter, "Value", Variant(41));
  Variant held{Ref<Object>(counter)};
  EXPECT_EQ(held.ToInt32(), 41);
  EXPECT_EQ(held.ToText(), "41");
  EXPECT_EQ(FailureOf([] { Variant(Ref<Object>()).ToInt32(); }), errc::ObjectVariableNotSet);
}

TEST(DispatchTest, DescribesTheTableForTypeLibraries) {
  const auto& descriptions = Counter::Descriptions();
  ASSERT_EQ(descriptions.size(), 4u);
  EXPECT_EQ(descriptions[1].kind, InvokeKind::PropertyPut);
  EXPECT_EQ(descriptions[1].argumentCount, 1);
  EXPECT_EQ(descriptions[2].name, "AddTo");
}

}  // namespace
}  // namespace zelvik::com
