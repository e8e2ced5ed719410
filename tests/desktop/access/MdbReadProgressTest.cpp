#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/access/MdbTestSupport.h"
#include "platform/ado/providers/desktop/access/Protocol.h"
#include "platform/ado/providers/desktop/access/ReaderProcess.h"
#include "platform/ado/providers/desktop/access/ReaderProgram.h"
#include "platform/ado/providers/desktop/access/helper/ReadingNotice.h"
#include "platform/text/SqlText.h"
#include "support/Testdata.h"
#include "zelvik/CallSettings.h"
#include "zelvik/Error.h"
#include "zelvik/Settings.h"

namespace zelvik::test {
namespace {

// What the progress listener heard while it was set, and on which threads.
class Listening {
 public:
  Listening() {
    Settings::Process().SetProgressCallback([this](const Progress& step) {
      heard.push_back(step);
      threads.push_back(std::this_thread::get_id());
    });
  }
  ~Listening() { Settings::Process().SetProgressCallback(nullptr); }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;

  std::vector<Progress> heard;
  std::vector<std::thread::id> threads;
};

struct TableCase {
  const char* file;
  const char* table;
  int64_t rows;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.file << " " << c.table; }

// Every test here but the last reads files of the shared test data.
class MdbReadProgressListener : public ::testing::Test {
 protected:
  void SetUp() override { ZELVIK_SKIP_WITHOUT_TESTDATA("mdb"); }
};

class MdbReadProgress : public MdbReadProgressListener,
                        public ::testing::WithParamInterface<TableCase> {};

// A whole read of a table goes from 0 to all its pages, in steps the
// listener hears on the thread that asked, at most one per page.
TEST_P(MdbReadProgress, ListenerHearsATableReadFromStartToItsTotal) {
  const TableCase& c = GetParam();
  OnOwnThread([&] {
    auto session = OpenTestdataMdb(c.file);
    Listening listening;
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM " + text::BracketedName(c.table)), c.rows);
    const std::vector<Progress>& heard = listening.heard;
    ASSERT_GE(heard.size(), 2u);
    const int64_t total = heard.front().total;
    EXPECT_GT(total, 0);
    EXPECT_EQ(heard.front().done, 0);
    EXPECT_EQ(heard.back().done, total);
    EXPECT_LE(static_cast<int64_t>(heard.size()), total + 1);
    for (size_t i = 0; i < heard.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(heard[i].item, c.table);
      EXPECT_EQ(heard[i].total, total);
      EXPECT_EQ(heard[i].count, 0) << "a read names no n of m";
      EXPECT_TRUE(heard[i].text.empty());
      if (i > 0) {
        EXPECT_GT(heard[i].done, heard[i - 1].done);
      }
      EXPECT_EQ(listening.threads[i], std::this_thread::get_id());
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Testdata, MdbReadProgress,
                         ::testing::Values(TableCase{"mdb/nwind.mdb", "Order Details", 2155},
                                           TableCase{"mdb/nwind.mdb", "Orders", 830},
                                           TableCase{"mdb/testV2000.mdb", "Table1", 2},
                                           TableCase{"mdb/ASampleDatabase.accdb", "Asset Items",
                                                     65}));

// The reader reports only what the request asks for: a host with no
// listener is sent nothing.
TEST_F(MdbReadProgressListener, ReaderReportsOnlyWhenAsked) {
  ado::mdb::ReaderProcess reader(ado::mdb::ReaderProgramPath(), "");
  const auto limit = std::chrono::seconds(60);
  ado::mdb::MessageWriter open(ado::mdb::MessageKind::Open);
  open.PutText(Testdata("mdb/nwind.mdb").string());
  ASSERT_EQ(ado::mdb::MessageReader(reader.Exchange(open.Frame(), limit)).Kind(),
            ado::mdb::MessageKind::Opened);
  for (const int32_t asked : {0, 1, 0}) {
    SCOPED_TRACE(asked);
    ado::mdb::MessageWriter execute(ado::mdb::MessageKind::Execute);
    execute.PutText("SELECT COUNT(*) FROM [Orders]");
    execute.PutVariants({});
    execute.PutInt32(asked);
    std::vector<Progress> heard;
    ado::mdb::MessageReader reply(reader.Exchange(
        execute.Frame(), limit, [&](const Progress& step) { heard.push_back(step); }));
    EXPECT_EQ(reply.Kind(), ado::mdb::MessageKind::Result);
    EXPECT_EQ(heard.empty(), asked == 0) << heard.size() << " steps heard";
  }
}

// Listening never changes a read: a listener that throws is dropped and
// the connection goes on.
TEST_F(MdbReadProgressListener, ThrowingListenerChangesNothing) {
  OnOwnThread([] {
    auto session = OpenTestdataMdb("mdb/nwind.mdb");
    int calls = 0;
    Settings::Process().SetProgressCallback([&](const Progress&) {
      ++calls;
      throw std::runtime_error("listener failed");
    });
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Order Details]"), 2155);
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Orders] WHERE [ShipRegion] IS NULL"),
              507);
    Settings::Process().SetProgressCallback(nullptr);
    EXPECT_GT(calls, 2);
  });
  EXPECT_TRUE(NoChildLeft());
}

// A caller's listener that stops the check in the middle of a read ends the
// reader, whose answer is then half read: the session fails from then on
// instead of reading the rest as the next answer, and a new one reads whole.
TEST_F(MdbReadProgressListener, StoppingListenerEndsTheReaderMidRead) {
  OnOwnThread([] {
    auto session = OpenTestdataMdb("mdb/nwind.mdb");
    {
      CallSettings settings;
      settings.progress = [](const Progress& step) {
        if (step.done > 0) throw std::runtime_error("stop here");
      };
      const ThreadSettings layer(settings);
      EXPECT_THROW(QueryCount(*session, "SELECT COUNT(*) FROM [Order Details]"), CheckStopped);
    }
    EXPECT_THROW(QueryCount(*session, "SELECT COUNT(*) FROM [Orders]"), Error);
    session = OpenTestdataMdb("mdb/nwind.mdb");
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Order Details]"), 2155);
  });
  EXPECT_TRUE(NoChildLeft());
}

// The pace of the reports over a table far larger than the test files
// hold: about a hundred, from the start to the end, whatever the size.
TEST(MdbScanProgress, LargeTableIsReportedAboutAHundredTimes) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ado::mdb::SendReadingNoticesTo(pair[0]);
  const std::string table = "Big";
  for (const bool wanted : {true, false}) {
    ado::mdb::ForgetReading();
    ado::mdb::WantReadProgress(wanted);
    ado::mdb::ScanProgress progress;
    constexpr size_t kPages = 250000;
    progress.Start(table, kPages);
    for (size_t page = 1; page <= kPages; ++page) progress.Reached(page);
    progress.Reached(kPages);
  }
  ado::mdb::SendReadingNoticesTo(-1);
  close(pair[0]);

  std::vector<int64_t> done;
  std::string message;
  while (ado::mdb::ReceiveMessage(pair[1], message)) {
    ado::mdb::MessageReader notice(message);
    ASSERT_EQ(notice.Kind(), ado::mdb::MessageKind::ReadProgress);
    EXPECT_EQ(notice.GetText(), table);
    done.push_back(notice.GetInt32());
    EXPECT_EQ(notice.GetInt32(), 250000);
  }
  close(pair[1]);
  ASSERT_GE(done.size(), 90u);
  EXPECT_LE(done.size(), 102u) << "one report per page, or some from the scan not asked for";
  EXPECT_EQ(done.front(), 0);
  EXPECT_EQ(done.back(), 250000);
  for (size_t i = 1; i < done.size(); ++i) EXPECT_GT(done[i], done[i - 1]);
}

}  // namespace
}  // namespace zelvik::test
