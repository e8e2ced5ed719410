#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/access/MdbTestSupport.h"
#include "support/AsNobody.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace zelvik::test {
namespace {

std::string Prefix(const std::filesystem::path& file, size_t size) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

struct FailureCase {
  const char* name;
  std::string path;
  const char* reason;
  std::string testdata;  // what of the shared test files the case needs, if any
};

// A case on a file that is in the shared test files on purpose.
FailureCase Shared(const char* name, const std::string& relative, const char* reason) {
  return {name, Testdata(relative).string(), reason, relative};
}

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class MdbOpenFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MdbOpenFailure, SaysWhy) {
  const FailureCase& c = GetParam();
  if (!c.testdata.empty()) ZELVIK_SKIP_WITHOUT_TESTDATA(c.testdata);
  const std::string description = OpenFailure(c.path);
  EXPECT_NE(description.find("Microsoft.Jet.OLEDB.4.0"), std::string::npos) << description;
  EXPECT_NE(description.find(c.path), std::string::npos) << description;
  EXPECT_NE(description.find(c.reason), std::string::npos) << description;
}

// Files that exist on purpose in the test data.
INSTANTIATE_TEST_SUITE_P(
    Testdata, MdbOpenFailure,
    ::testing::Values(
        Shared("jet4_password", "mdb/V2000_with-password.mdb", "protected by a database password"),
        Shared("ace_password", "broken/V2010_with-password.accdb", "encrypted with a password"),
        Shared("ace_agile", "broken/office-agile-4.2.accdb", "encrypted with a password"),
        Shared("bitmap", "broken/TestFail_Binary.xls", "not an Access database"),
        Shared("text", "broken/too_small.xls", "not an Access database"),
        Shared("workbook", "xls/datasets.xls", "not an Access database"),
        FailureCase{"missing", Testdata("mdb/no-such-file.mdb").string(), "does not exist", ""},
        Shared("directory", "mdb", "is a directory"),
        FailureCase{"device", "/dev/zero", "it is not a regular file", ""}));

// The reader's own open must not wait for a writer either.
TEST(MdbOpenFailure, FifoIsRefusedWithoutWaiting) {
  TempDir dir;
  const auto fifo = dir / "source.mdb";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(OpenFailure(fifo.string()).find("it is not a regular file"), std::string::npos);
  EXPECT_TRUE(NoChildLeft());
}

TEST(MdbOpenFailure, MadeUpFiles) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  TempDir dir;
  const auto nwind = Testdata("mdb/nwind.mdb");
  struct Made {
    std::string name;
    std::string content;
    const char* reason;
  };
  const Made made[] = {
      {"empty.mdb", "", "the file is empty"},
      {"first-page.mdb", Prefix(nwind, 2048), "cut short"},
      {"cut.mdb", Prefix(nwind, 100000 + 7), "cut short"},
      {"future.mdb",
       [&] {
         std::string page = Prefix(nwind, size_t{3} * 2048);
         page[0x14] = 0x40;
         return page;
       }(),
       "format (64)"},
  };
  for (const Made& m : made) {
    const auto path = dir.Write(m.name, m.content);
    const std::string description = OpenFailure(path.string());
    EXPECT_NE(description.find(m.reason), std::string::npos) << m.name << ": " << description;
  }
}

TEST(MdbOpenFailure, UnreadableFile) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/empty.mdb");
  TempDir dir;
  const auto path = dir.Write("locked.mdb", Prefix(Testdata("mdb/empty.mdb"), 1 << 20));
  std::filesystem::permissions(path, std::filesystem::perms::none);
  const auto refused = [&] {
    return OpenFailure(path.string()).find("Permission denied") != std::string::npos;
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(refused());
    return;
  }
  // Root reads every file: the open runs in a child that drops to nobody.
  EXPECT_EQ(ExitStatusAsNobody([&] { return refused() ? 0 : 1; }), 0)
      << "1: the open did not say why; 100: nobody cannot be become";
}

TEST(MdbOpenFailure, FileLockedByAWriter) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testV2000.mdb");
  TempDir dir;
  const auto path = dir.Write("busy.mdb", ReadFile(Testdata("mdb/testV2000.mdb")));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const char answer = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  close(ready[1]);
  const std::string failure = answer == 'y' ? OpenFailure(path.string()) : "the writer got no lock";
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  EXPECT_NE(failure.find("locked by another program"), std::string::npos) << failure;
}

TEST(MdbOpenFailure, NoDataSource) {
  EXPECT_NE(OpenFailure("").find("names no database file"), std::string::npos);
}

}  // namespace
}  // namespace zelvik::test
