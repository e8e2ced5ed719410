#include "platform/ado/providers/desktop/workbook/biff/BiffReader.h"

#include <span>
#include <vector>

#include "platform/ado/providers/desktop/workbook/biff/CompoundFile.h"
#include "platform/ado/providers/desktop/workbook/biff/SheetCells.h"
#include "platform/ado/providers/desktop/workbook/biff/WorkbookGlobals.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel {

namespace {

bool HasCells(SheetInfo::Kind kind) {
  return kind == SheetInfo::Kind::Worksheet || kind == SheetInfo::Kind::Macro;
}

void ReadWorkbook(const std::string& path, WorkbookSink& sink) {
  std::vector<uint8_t> bytes = biff::ReadWorkbookStream(path);
  std::span<const uint8_t> stream(bytes);
  biff::WorkbookGlobals globals;
  biff::ReadWorkbookGlobals(stream, globals);

  std::vector<biff::SheetSurvey> surveys;
  surveys.reserve(globals.sheets.size());
  for (biff::SheetEntry& sheet : globals.sheets) {
    surveys.push_back(HasCells(sheet.info.kind)
                          ? biff::SurveySheet(stream, sheet.offset, globals.biff)
                          : biff::SheetSurvey{});
    if (surveys.back().dialog) sheet.info.kind = SheetInfo::Kind::Other;
  }

  for (const biff::SheetEntry& sheet : globals.sheets) sink.AddSheet(sheet.info);
  for (const DefinedName& name : globals.names) sink.AddDefinedName(name);
  for (size_t i = 0; i < globals.sheets.size(); ++i) {
    const biff::SheetEntry& sheet = globals.sheets[i];
    const biff::SheetSurvey& survey = surveys[i];
    sink.BeginSheetCells(static_cast<int>(i));
    if (HasCells(sheet.info.kind)) {
      sink.SetMostCells(survey.cells);
      if (survey.hasRange) sink.SetDimension(survey.lastRow, survey.lastColumn);
      biff::ReadSheetCells(globals, stream, sheet.offset, survey, sink);
    }
    sink.EndSheetCells();
  }
}

}  // namespace

void ReadBiffWorkbook(const std::string& path, WorkbookSink& sink) {
  try {
    ReadWorkbook(path, sink);
  } catch (const Error& error) {
    throw Error(error.Number(), "cannot read the workbook '" + path + "': " + error.Description(),
                error.Source());
  }
}

}  // namespace zelvik::ado::excel
