#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sysdir/SystemDirectory.h"
#include "support/ScopedEnv.h"
#include "support/ScopedSetting.h"

namespace zelvik::sysdir {
namespace {

TEST(SystemDirectoryTest, FollowsThePlatformBufferContract) {
  test::ScopedSetting directory(Setting::SystemDirectory, "/srv/etl");
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 8u);
  EXPECT_STREQ(buffer, "/srv/etl");
  // Exactly the length leaves no room for the zero: the size needed comes back.
  char tight[8];
  std::memset(tight, 'x', sizeof tight);
  EXPECT_EQ(GetSystemDirectoryA(tight, sizeof tight), 9u);
  EXPECT_EQ(tight[0], 'x');
  EXPECT_EQ(GetSystemDirectoryA(nullptr, 0), 9u);
  char exact[9];
  EXPECT_EQ(GetSystemDirectoryA(exact, sizeof exact), 8u);
  EXPECT_STREQ(exact, "/srv/etl");
}

TEST(SystemDirectoryTest, DefaultsWhenUnsetOrEmpty) {
  test::ScopedEnv unset("ZELVIK_SYSTEM_DIR", std::nullopt);
  EXPECT_EQ(SystemDirectory(), "/etc/zelvik");
  test::ScopedEnv empty("ZELVIK_SYSTEM_DIR", "");
  EXPECT_EQ(SystemDirectory(), "/etc/zelvik");
  test::ScopedSetting emptyOverride(Setting::SystemDirectory, "");
  EXPECT_EQ(SystemDirectory(), "/etc/zelvik");
}

}  // namespace
}  // namespace zelvik::sysdir
