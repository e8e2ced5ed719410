#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "desktop/access/MdbTestSupport.h"
#include "support/ReadFile.h"
#include "support/ScopedSetting.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::test {
namespace {

// Every query either answers or fails with a zelvik::Error; the host goes on.
void QueryEverything(ado::ProviderSession& session) {
  const char* queries[] = {
      "SELECT COUNT(*) FROM msysobjects WHERE name = 'Orders'",
      "SELECT TOP 1 * FROM [Orders]",
      "SELECT COUNT(*) FROM [Orders] WHERE [ShipRegion] IS NULL OR [ShipRegion] = ''",
      "SELECT COUNT(*) FROM [Employees] WHERE [Notes] IS NULL OR [Notes] = ''",
      "SELECT COUNT(*) FROM [Categories] WHERE [Picture] IS NULL",
  };
  for (const char* sql : queries) {
    try {
      session.Execute(sql, {});
    } catch (const Error&) {
    }
  }
}

// Every test here reads nwind.mdb of the shared test files, which a user's
// clone lacks.
class MdbReader : public ::testing::Test {
 protected:
  void SetUp() override { ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb"); }
};

TEST_F(MdbReader, DamagedCopiesNeverBringTheHostDown) {
  // libmdb loops without end on some of these; a short limit keeps it quick.
  ScopedSetting limit(Setting::ReaderTimeLimit, "2");
  TempDir dir;
  const std::string original = ReadFile(Testdata("mdb/nwind.mdb"));
  ASSERT_FALSE(original.empty()) << "nwind.mdb is missing or empty";
  // Catalogue and table-definition pages sit near the start of the file.
  const size_t start = std::min<size_t>(size_t{64} * 2048, original.size());
  int opened = 0;
  int refused = 0;
  OnOwnThread([&] {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      std::mt19937 random(seed);
      std::string damaged = original;
      std::uniform_int_distribution<size_t> where(0, (seed % 2 ? start : damaged.size()) - 1);
      std::uniform_int_distribution<int> bits(1, 255);
      for (int flip = 0; flip < 200; ++flip) {
        auto& byte = reinterpret_cast<unsigned char&>(damaged[where(random)]);
        byte = static_cast<unsigned char>(byte ^ bits(random));
      }
      const auto path = dir.Write("damaged-" + std::to_string(seed) + ".mdb", damaged);
      try {
        auto session = OpenMdb(path.string());
        ++opened;
        QueryEverything(*session);
      } catch (const Error& e) {
        ++refused;
        EXPECT_NE(e.Description().find(path.string()), std::string::npos) << e.Description();
      }
      EXPECT_LE(Children().size(), 1u) << "seed " << seed;
    }
  });
  EXPECT_EQ(opened + refused, 40);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(MdbReader, OneReaderPerConnectionOneSpareAfterClose) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testV2000.mdb");
  OnOwnThread([] {
    {
      auto first = OpenTestdataMdb("mdb/nwind.mdb");
      EXPECT_EQ(Children().size(), 1u);
      auto second = OpenTestdataMdb("mdb/testV2000.mdb");
      EXPECT_EQ(Children().size(), 2u);
      QueryCount(*first, "SELECT COUNT(*) FROM [Orders]");
      QueryCount(*first, "SELECT COUNT(*) FROM [Customers]");
      EXPECT_EQ(Children().size(), 2u);
    }
    EXPECT_EQ(Children().size(), 1u);
  });
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(MdbReader, KilledReaderFailsTheNextQueryClearly) {
  OnOwnThread([] {
    auto session = OpenTestdataMdb("mdb/nwind.mdb");
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Shippers]"), 3);
    const std::vector<pid_t> children = Children();
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(kill(children[0], SIGKILL), 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        session->Execute("SELECT COUNT(*) FROM [Shippers]", {});
        ADD_FAILURE() << "the query ran without a reader";
      } catch (const Error& e) {
        EXPECT_NE(e.Description().find("the reader stopped: signal 9"), std::string::npos)
            << e.Description();
      }
    }
  });
  EXPECT_TRUE(NoChildLeft());
}

// Stand-ins for a reader that dies, talks nonsense or says nothing at the
// first request, with or without progress notices before.
TEST_F(MdbReader, BrokenReaderProgramsFailOpen) {
  ScopedSetting limit(Setting::ReaderTimeLimit, "1");
  TempDir dir;
  struct Program {
    std::string script;
    const char* reason;
  };
  const Program programs[] = {
      {"exit 0", "the reader stopped: exit status 0"},
      {"kill -SEGV $$", "the reader stopped: signal 11"},
      {"printf '\\377\\377\\377\\377' >&3; exec sleep 5", "no proper answer"},
      {"printf '\\001\\000\\000\\000\\014' >&3; exec sleep 5", "no proper answer"},
      {"exec sleep 60",
       "the reader stopped: it gave no answer within its time limit of 1 s and was ended"},
      // Once the request is in, it says which table it starts on, then dies.
      {"head -c 5 <&3 >/dev/null; printf '\\013\\000\\000\\000\\015\\006\\000\\000\\000Orders' "
       ">&3; kill -SEGV $$",
       "the reader stopped: signal 11 (Segmentation fault) while reading the table 'Orders'"},
      // Of a table of 2 pages, it claims to have read 5.
      {"head -c 5 <&3 >/dev/null; printf "
       "'\\016\\000\\000\\000\\016\\001\\000\\000\\000T\\005\\000\\000\\000\\002\\000\\000\\000' "
       ">&3; exec sleep 5",
       "no proper answer: the message holds an impossible read progress"},
      // It reports progress without end and never answers.
      {"head -c 5 <&3 >/dev/null; while printf "
       "'\\016\\000\\000\\000\\016\\001\\000\\000\\000T\\001\\000\\000\\000\\002\\000\\000\\000'; "
       "do :; done >&3",
       "the reader stopped: it gave no answer within its time limit of 1 s and was ended"},
  };
  for (const Program& program : programs) {
    const auto path = dir.Write("reader.sh", "#!/bin/sh\n" + program.script + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    ScopedSetting reader(Setting::ReaderProgram, path.string());
    const std::string description = OpenFailure(Testdata("mdb/nwind.mdb").string());
    EXPECT_NE(description.find(program.reason), std::string::npos)
        << program.script << ": " << description;
    EXPECT_TRUE(NoChildLeft()) << program.script;
  }
  ScopedSetting missing(Setting::ReaderProgram, (dir / "no-such-reader").string());
  EXPECT_NE(OpenFailure(Testdata("mdb/nwind.mdb").string()).find("cannot be started"),
            std::string::npos);
}

// A reader that stops answering, here one stopped by a signal, does not
// keep the host waiting: it is ended and reaped, and the query fails.
TEST_F(MdbReader, StoppedReaderIsEndedAndTheQueryFails) {
  ScopedSetting limit(Setting::ReaderTimeLimit, "1");
  OnOwnThread([] {
    auto session = OpenTestdataMdb("mdb/nwind.mdb");
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Shippers]"), 3);
    const std::vector<pid_t> children = Children();
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(kill(children[0], SIGSTOP), 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        session->Execute("SELECT COUNT(*) FROM [Shippers]", {});
        ADD_FAILURE() << "the query ran on a stopped reader";
      } catch (const Error& e) {
        EXPECT_NE(e.Description().find("the reader stopped: it gave no answer within its time "
                                       "limit of 1 s and was ended"),
                  std::string::npos)
            << e.Description();
      }
      EXPECT_TRUE(NoChildLeft());
    }
  });
}

// A reader that the kernel or the host ends inside a table says which: here
// a join too large for a time limit of a second.
TEST_F(MdbReader, ReaderEndedInATableNamesIt) {
  ScopedSetting limit(Setting::ReaderTimeLimit, "1");
  OnOwnThread([] {
    auto session = OpenTestdataMdb("mdb/nwind.mdb");
    try {
      session->Execute("SELECT COUNT(*) FROM [Order Details], [Orders], [Customers]", {});
      ADD_FAILURE() << "a join of 160 million rows ran within the limit";
    } catch (const Error& e) {
      EXPECT_NE(e.Description().find("the reader stopped: "), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find(" while reading the table '"), std::string::npos)
          << e.Description();
    }
  });
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(MdbReader, TimeLimitSettingReachesTheReader) {
  TempDir dir;
  const auto arguments = dir / "arguments.txt";
  const auto path =
      dir.Write("reader.sh", "#!/bin/sh\necho \"$@\" > '" + arguments.string() + "'\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  ScopedSetting reader(Setting::ReaderProgram, path.string());
  for (const char* limit : {"7", "", "none", "-3"}) {
    ScopedSetting given(Setting::ReaderTimeLimit, limit);
    OpenFailure(Testdata("mdb/nwind.mdb").string());
    EXPECT_EQ(ReadFile(arguments), *limit == '7' ? "--socket 3 --time-limit 7\n" : "--socket 3\n")
        << limit;
  }
  EXPECT_TRUE(NoChildLeft());
}

}  // namespace
}  // namespace zelvik::test
