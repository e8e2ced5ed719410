#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/access/MdbTestSupport.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

// A connection that closes leaves its reader to the next connection of its
// thread to the same unchanged file. Each test runs on a thread of its own,
// whose end must end the spare too.
namespace zelvik::test {
namespace {

const std::string kNwind = Testdata("mdb/nwind.mdb").string();

pid_t OnlyReader() {
  const std::vector<pid_t> readers = Children();
  EXPECT_EQ(readers.size(), 1u);
  return readers.empty() ? -1 : readers[0];
}

int64_t TablesNamedOrders(const std::string& path) {
  auto session = OpenMdb(path);
  return QueryCount(*session, "SELECT COUNT(*) FROM msysobjects WHERE name = ? AND type = 1",
                    {Variant("Orders")});
}

TEST(MdbSpareReader, NextConnectionToTheSameFileTakesOverTheReader) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testV2000.mdb");
  OnOwnThread([] {
    pid_t reader = -1;
    {
      auto session = OpenMdb(kNwind);
      EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Orders]"), 830);
      reader = OnlyReader();
    }
    EXPECT_EQ(Children(), std::vector<pid_t>{reader});
    {
      auto session = OpenMdb(kNwind);
      EXPECT_EQ(Children(), std::vector<pid_t>{reader});
      EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Orders] WHERE [ShipRegion] IS NULL"),
                507);
      EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Customers] WHERE [Region] IS NULL"),
                60);
    }
    // Another file ends the spare, reaped, and gets a reader of its own.
    EXPECT_EQ(TablesNamedOrders(Testdata("mdb/testV2000.mdb").string()), 0);
    const pid_t other = OnlyReader();
    EXPECT_NE(other, reader);
  });
  EXPECT_TRUE(NoChildLeft());
}

TEST(MdbSpareReader, ChangedFileGetsANewReaderAndItsNewContent) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testV2000.mdb");
  OnOwnThread([] {
    TempDir dir;
    const auto path = dir / "source.mdb";
    std::filesystem::copy_file(Testdata("mdb/testV2000.mdb"), path);
    EXPECT_EQ(TablesNamedOrders(path.string()), 0);
    const pid_t first = OnlyReader();

    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
    EXPECT_EQ(TablesNamedOrders(path.string()), 0);
    const pid_t touched = OnlyReader();
    EXPECT_NE(touched, first);

    const auto replacement = dir / "replacement.mdb";
    std::filesystem::copy_file(kNwind, replacement);
    std::filesystem::rename(replacement, path);
    EXPECT_EQ(TablesNamedOrders(path.string()), 1);
    const pid_t replaced = OnlyReader();
    EXPECT_NE(replaced, touched);

    std::filesystem::remove(path);
    EXPECT_NE(OpenFailure(path.string()).find("does not exist"), std::string::npos);
    EXPECT_TRUE(NoChildLeft());
  });
}

TEST(MdbSpareReader, KilledSpareIsReplacedUnseen) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  OnOwnThread([] {
    EXPECT_EQ(TablesNamedOrders(kNwind), 1);
    const pid_t killed = OnlyReader();
    ASSERT_EQ(kill(killed, SIGKILL), 0);
    auto session = OpenMdb(kNwind);
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Shippers]"), 3);
    const pid_t replacement = OnlyReader();
    EXPECT_NE(replacement, killed);
  });
  EXPECT_TRUE(NoChildLeft());
}

// A spare that was stopped does not answer: it is ended and reaped, and
// the connection gets a reader of its own.
TEST(MdbSpareReader, StoppedSpareIsReplaced) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  OnOwnThread([] {
    EXPECT_EQ(TablesNamedOrders(kNwind), 1);
    const pid_t stopped = OnlyReader();
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    auto session = OpenMdb(kNwind);
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Shippers]"), 3);
    EXPECT_NE(OnlyReader(), stopped);
  });
  EXPECT_TRUE(NoChildLeft());
}

TEST(MdbSpareReader, TwoOpenConnectionsHaveAReaderEach) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  OnOwnThread([] {
    EXPECT_EQ(TablesNamedOrders(kNwind), 1);
    const pid_t spare = OnlyReader();
    auto first = OpenMdb(kNwind);
    auto second = OpenMdb(kNwind);
    const std::vector<pid_t> readers = Children();
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_NE(readers[0], readers[1]);
    EXPECT_TRUE(readers[0] == spare || readers[1] == spare);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(QueryCount(*first, "SELECT COUNT(*) FROM [Shippers]"), 3);
      EXPECT_EQ(QueryCount(*second, "SELECT COUNT(*) FROM [Orders]"), 830);
    }
  });
  EXPECT_TRUE(NoChildLeft());
}

// A connection's work follows the tables its statements name, not those the
// file holds: its query engine (whose own catalogue is sqlite_master) gets
// MSysObjects and the one table named, on a fresh reader and on a reused one.
TEST(MdbSpareReader, EachConnectionReadsOnlyTheTablesItNames) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testIndexCodesV1997.mdb");
  OnOwnThread([] {
    for (int connection = 0; connection < 2; ++connection) {
      auto session = OpenTestdataMdb("mdb/testIndexCodesV1997.mdb");
      EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM msysobjects WHERE Type = 1"), 38);
      EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Table13]"), 20);
      EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM sqlite_master"), 2) << connection;
    }
  });
  EXPECT_TRUE(NoChildLeft());
}

// What a statement sets in the reader (a transaction, a setting) belongs to
// its connection: the next one on the same reader starts as a new reader.
TEST(MdbSpareReader, WhatOneConnectionSetsDoesNotReachTheNext) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  OnOwnThread([] {
    const char* settings[] = {"BEGIN", "PRAGMA query_only = 1"};
    for (const char* setting : settings) {
      pid_t reader = -1;
      {
        auto session = OpenMdb(kNwind);
        reader = OnlyReader();
        try {
          session->Execute(setting, {});
        } catch (const Error&) {
        }
      }
      auto session = OpenMdb(kNwind);
      EXPECT_EQ(Children(), std::vector<pid_t>{reader}) << setting;
      try {
        session->Execute("BEGIN", {});
        EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Orders]"), 830) << setting;
      } catch (const Error& e) {
        ADD_FAILURE() << setting << ": " << e.Description();
      }
    }
  });
}

}  // namespace
}  // namespace zelvik::test
