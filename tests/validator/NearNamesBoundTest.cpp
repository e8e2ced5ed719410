#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validator/Detail.h"

namespace zelvik::validator {
namespace {

// A hostile name against many long ones. Unbounded, this search took
// minutes; the test's time-out (see CMakeLists.txt) catches a return of that.
TEST(NearNamesBoundTest, HugeNameAgainstManyLongNamesEndsAtOnce) {
  // One letter repeated makes containment tests and edit distances as
  // costly as they get.
  std::vector<std::string> names;
  for (size_t i = 0; i < 1000; ++i) names.push_back(std::string(190 + i % 20, 'a') + "b");
  const NearNames near(names);
  EXPECT_EQ(near.To(std::string(size_t{1} << 20, 'a')), "");
  // A long name that a source may really hold is still compared with all of
  // them: each of the first three is one letter away.
  EXPECT_EQ(near.To(std::string(190, 'a')),
            "; the nearest: '" + names[0] + "', '" + names[20] + "', '" + names[40] + "'");
}

}  // namespace
}  // namespace zelvik::validator
