// Corrupted copies of real workbooks, from a fixed set of seeds: each read
// must end either with the workbook read or with a zelvik::Error; a crash,
// a hang or another exception fails the test.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "RecordingSink.h"
#include "XlsBuilder.h"
#include "platform/ado/providers/desktop/workbook/biff/BiffReader.h"
#include "platform/ado/providers/desktop/workbook/biff/CompoundFile.h"
#include "support/TempDir.h"
#include "support/Testdata.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::Testdata;

const char* const kSamples[] = {
    "xls/formula_stress_test.xls",
    "xls/namesdemo.xls",
    "xls/defined_names_unicode.biff5.xls",
    "xls/StringContinuationAfterCharacterData.xls",
    "xls/as3xls_BIFF5.xls",
    "xls/Test_num_double_date_bool_string.xls",
    "xls/AutoFilter.xls",
};
constexpr unsigned kSeeds = 100;

// Damage of three kinds: scattered bytes, a 16-bit field set to its maximum
// (record lengths, counts, indexes), or a cut. Nothing to damage in no bytes.
std::vector<uint8_t> Corrupt(std::vector<uint8_t> bytes, std::mt19937& random) {
  if (bytes.empty()) return bytes;
  std::uniform_int_distribution<size_t> position(0, bytes.size() - 1);
  switch (random() % 3) {
    case 0:
      for (unsigned i = 0, count = 1 + random() % 16; i < count; ++i) {
        bytes[position(random)] = static_cast<uint8_t>(random());
      }
      break;
    case 1:
      for (unsigned i = 0, count = 1 + random() % 4; i < count; ++i) {
        size_t at = position(random) & ~size_t{1};
        bytes[at] = 0xFF;
        if (at + 1 < bytes.size()) bytes[at + 1] = 0xFF;
      }
      break;
    default:
      bytes.resize(position(random));
  }
  return bytes;
}

struct Outcomes {
  int read = 0, refused = 0;
};

void ExpectReadOrRefused(const std::string& path, Outcomes& outcomes) {
  RecordingSink sink;
  try {
    ReadBiffWorkbook(path, sink);
    ++outcomes.read;
    EXPECT_TRUE(sink.faults.empty()) << path << ": " << sink.faults.front();
  } catch (const Error& error) {
    ++outcomes.refused;
    EXPECT_FALSE(error.Description().empty());
  }
}

TEST(BiffReaderDamage, CorruptedWorkbookStreamsNeverCrash) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  zelvik::test::TempDir temp;
  Outcomes outcomes;
  for (const char* sample : kSamples) {
    SCOPED_TRACE(sample);
    std::vector<uint8_t> stream = biff::ReadWorkbookStream(Testdata(sample).string());
    bool biff5 = std::string(sample).find("biff5") != std::string::npos ||
                 std::string(sample).find("BIFF5") != std::string::npos;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
      std::mt19937 random(seed);
      std::filesystem::path path = temp / ("stream" + std::to_string(seed) + ".xls");
      WriteCompoundFile(path, {{biff5 ? "Book" : "Workbook", Corrupt(stream, random)}});
      ExpectReadOrRefused(path.string(), outcomes);
    }
  }
  RecordProperty("read", outcomes.read);
  RecordProperty("refused", outcomes.refused);
}

TEST(BiffReaderDamage, CorruptedFilesNeverCrash) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  zelvik::test::TempDir temp;
  Outcomes outcomes;
  for (const char* sample : kSamples) {
    SCOPED_TRACE(sample);
    std::ifstream in(Testdata(sample), std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(file.empty()) << "cannot read " << sample;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
      std::mt19937 random(1000 + seed);
      std::vector<uint8_t> corrupted = Corrupt(file, random);
      std::filesystem::path path = temp / ("file" + std::to_string(seed) + ".xls");
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(corrupted.data()),
                 static_cast<std::streamsize>(corrupted.size()));
      ExpectReadOrRefused(path.string(), outcomes);
    }
  }
  RecordProperty("read", outcomes.read);
  RecordProperty("refused", outcomes.refused);
}

}  // namespace
}  // namespace zelvik::ado::excel::test
