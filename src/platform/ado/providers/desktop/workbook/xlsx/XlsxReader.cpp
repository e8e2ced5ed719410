#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"

#include "platform/ado/providers/desktop/workbook/xlsx/DefinedNameRange.h"
#include "platform/ado/providers/desktop/workbook/xlsx/Relationships.h"
#include "platform/ado/providers/desktop/workbook/xlsx/SharedStrings.h"
#include "platform/ado/providers/desktop/workbook/xlsx/Styles.h"
#include "platform/ado/providers/desktop/workbook/xlsx/WorkbookPart.h"
#include "platform/ado/providers/desktop/workbook/xlsx/WorksheetPart.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

using xlsx::Relationship;

[[noreturn]] void Fail(const std::string& why) { throw Error(errc::DataAccess, why, "Workbook"); }

constexpr std::string_view kBuiltInPrefix = "_xlnm.";

SheetInfo::Kind KindOf(const Relationship& relationship) {
  if (xlsx::IsOfType(relationship, "worksheet")) return SheetInfo::Kind::Worksheet;
  if (xlsx::IsOfType(relationship, "chartsheet")) return SheetInfo::Kind::Chart;
  if (xlsx::IsOfType(relationship, "xlMacrosheet") ||
      xlsx::IsOfType(relationship, "xlIntlMacrosheet")) {
    return SheetInfo::Kind::Macro;
  }
  return SheetInfo::Kind::Other;
}

std::string WorkbookPartName(const xlsx::ZipPackage& package, const WorkbookLimits& limits) {
  for (const Relationship& relationship : xlsx::ReadRelationships(package, "", limits)) {
    if (xlsx::IsOfType(relationship, "officeDocument") && !relationship.external) {
      return relationship.target;
    }
  }
  return "xl/workbook.xml";
}

const Relationship* FindById(const std::vector<Relationship>& relationships,
                             const std::string& id) {
  for (const Relationship& relationship : relationships) {
    if (relationship.id == id) return &relationship;
  }
  return nullptr;
}

const Relationship* FindByType(const std::vector<Relationship>& relationships,
                               std::string_view type) {
  for (const Relationship& relationship : relationships) {
    if (xlsx::IsOfType(relationship, type) && !relationship.external) return &relationship;
  }
  return nullptr;
}

void ReadPackage(const std::string& path, WorkbookSink& sink, const WorkbookLimits& limits,
                 SheetParser parser) {
  const xlsx::ZipPackage package(path);
  const std::string workbookName = WorkbookPartName(package, limits);
  if (!package.Has(workbookName)) Fail("it holds no workbook part ('" + workbookName + "')");
  const xlsx::WorkbookPart workbook = xlsx::ReadWorkbookPart(package, workbookName, limits);
  const std::string relationshipsName = xlsx::RelationshipsPart(workbookName);
  if (!package.Has(relationshipsName)) {
    Fail("the workbook's relationships part '" + relationshipsName + "' is missing");
  }
  const std::vector<Relationship> relationships =
      xlsx::ReadRelationships(package, workbookName, limits);

  struct Part {
    SheetInfo::Kind kind;
    std::string name;
  };
  std::vector<Part> parts;
  std::vector<std::string> sheetNames;
  for (const xlsx::WorkbookPart::Sheet& sheet : workbook.sheets) {
    const Relationship* relationship = FindById(relationships, sheet.relationshipId);
    if (relationship == nullptr) {
      Fail("the sheet '" + sheet.name + "' has no part (relationship '" + sheet.relationshipId +
           "' is missing)");
    }
    const SheetInfo::Kind kind = KindOf(*relationship);
    const bool hasCells = kind == SheetInfo::Kind::Worksheet || kind == SheetInfo::Kind::Macro;
    if (hasCells && !package.Has(relationship->target)) {
      Fail("the part '" + relationship->target + "' of the sheet '" + sheet.name + "' is missing");
    }
    parts.push_back({kind, hasCells ? relationship->target : std::string()});
    sheetNames.push_back(sheet.name);
  }
  if (parts.empty()) Fail("the workbook lists no sheets");

  xlsx::SharedStrings strings;
  if (const Relationship* shared = FindByType(relationships, "sharedStrings")) {
    if (package.Has(shared->target)) {
      strings = xlsx::ReadSharedStrings(package, shared->target, limits);
    }
  }
  std::vector<CellValue::Format> formats;
  if (const Relationship* styles = FindByType(relationships, "styles")) {
    if (package.Has(styles->target)) {
      formats = xlsx::ReadCellFormats(package, styles->target, limits);
    }
  }

  for (size_t i = 0; i < parts.size(); ++i) {
    sink.AddSheet({workbook.sheets[i].name, parts[i].kind, workbook.sheets[i].visible});
  }
  for (const xlsx::WorkbookPart::Name& defined : workbook.names) {
    DefinedName name;
    name.name = defined.name;
    if (name.name.starts_with(kBuiltInPrefix)) {
      name.name.erase(0, kBuiltInPrefix.size());
      name.builtIn = true;
    }
    if (defined.localSheet) {
      if (*defined.localSheet < 0 || static_cast<size_t>(*defined.localSheet) >= parts.size()) {
        continue;  // local to a sheet that does not exist
      }
      name.sheet = *defined.localSheet;
    }
    if (xlsx::ReadNameRange(defined.formula, sheetNames, name)) sink.AddDefinedName(name);
  }

  const xlsx::CellContext context{&strings, &formats, workbook.date1904, limits.textLength, parser};
  for (size_t i = 0; i < parts.size(); ++i) {
    sink.BeginSheetCells(static_cast<int>(i));
    if (!parts[i].name.empty()) xlsx::ReadWorksheetPart(package, parts[i].name, context, sink);
    sink.EndSheetCells();
  }
}

}  // namespace

void ReadXlsxWorkbook(const std::string& path, WorkbookSink& sink, const WorkbookLimits& limits,
                      SheetParser parser) {
  try {
    ReadPackage(path, sink, limits, parser);
  } catch (const Error& error) {
    const std::string prefix = "cannot read the workbook '" + path + "'";
    if (error.Description().starts_with(prefix)) throw;
    throw Error(error.Number(), prefix + ": " + error.Description(), error.Source());
  }
}

}  // namespace zelvik::ado::excel
