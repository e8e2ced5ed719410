// Streams a workbook once through our reader into a sink that only counts,
// and prints what the peer prints: the first sheet's data rows, then per
// header column the cells that are empty or hold the empty text.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"
#include "platform/ado/providers/desktop/workbook/biff/BiffReader.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"
#include "zelvik/Error.h"

namespace {

using zelvik::ado::excel::CellValue;
using zelvik::ado::excel::DefinedName;
using zelvik::ado::excel::SheetInfo;

class CountingSink : public zelvik::ado::excel::WorkbookSink {
 public:
  void AddSheet(const SheetInfo&) override {}
  void AddDefinedName(const DefinedName&) override {}
  void BeginSheetCells(int sheet) override { counting_ = sheet == 0; }
  void SetMostCells(uint64_t) override {}
  void SetDimension(uint32_t, uint16_t) override {}
  void AddCell(uint32_t row, uint16_t column, const CellValue& value) override {
    if (!counting_) return;
    if (row == 0) {
      if (column >= filled_.size()) filled_.resize(column + 1, 0);
      return;
    }
    if (row > lastRow_) lastRow_ = row;
    if (column < filled_.size() && !(value.kind == CellValue::Kind::Text && value.text.empty())) {
      ++filled_[column];
    }
  }
  void EndSheetCells() override { counting_ = false; }
  void DiscardSheetCells() override {
    if (!counting_) return;
    lastRow_ = 0;
    filled_.clear();
  }

  void Print() const {
    std::printf("%u", lastRow_);
    for (uint64_t filled : filled_) std::printf(" %llu", (unsigned long long)(lastRow_ - filled));
    std::printf("\n");
  }

 private:
  bool counting_ = false;
  uint32_t lastRow_ = 0;
  std::vector<uint64_t> filled_;  // by header column: data cells with a value
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WORKBOOK.xlsx|WORKBOOK.xls\n", argv[0]);
    return 64;
  }
  const std::string path = argv[1];
  CountingSink sink;
  try {
    if (path.ends_with(".xlsx")) {
      zelvik::ado::excel::ReadXlsxWorkbook(path, sink);
    } else {
      zelvik::ado::excel::ReadBiffWorkbook(path, sink);
    }
  } catch (const zelvik::Error& error) {
    std::fprintf(stderr, "%s\n", error.Description().c_str());
    return 2;
  }
  sink.Print();
  return 0;
}
