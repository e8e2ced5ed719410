#include "platform/ado/providers/desktop/workbook/WorkbookSession.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <unordered_map>

#include "platform/ado/jet_engine/JetDatabase.h"
#include "platform/ado/jet_engine/JetSchema.h"
#include "platform/ado/providers/desktop/workbook/SheetReadProgress.h"
#include "platform/ado/providers/desktop/workbook/SheetTable.h"
#include "platform/ado/providers/desktop/workbook/TableNames.h"
#include "platform/ado/providers/desktop/workbook/WorkbookBuilder.h"
#include "platform/ado/providers/desktop/workbook/biff/BiffReader.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"
#include "platform/ado/sqlite/SourceStatementLimits.h"
#include "platform/file/FileIdentity.h"
#include "platform/text/LetterCase.h"
#include "platform/text/Unicode.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

enum class FileFormat { Zip, Compound, Other };

FileFormat FormatOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw Error(errc::DataAccess,
                std::string(kProvider) + ": the workbook '" + path +
                    "' cannot be opened: " + "the file does not exist or cannot be read",
                kProvider);
  }
  std::array<unsigned char, 8> head{};
  file.read(reinterpret_cast<char*>(head.data()), head.size());
  const auto got = static_cast<size_t>(file.gcount());
  static constexpr std::array<unsigned char, 8> kCompound = {0xD0, 0xCF, 0x11, 0xE0,
                                                             0xA1, 0xB1, 0x1A, 0xE1};
  if (got == head.size() && head == kCompound) return FileFormat::Compound;
  // A local file header, or the end record of an archive with no entries.
  if (got >= 4 && head[0] == 'P' && head[1] == 'K' &&
      ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6))) {
    return FileFormat::Zip;
  }
  return FileFormat::Other;
}

std::shared_ptr<WorkbookModel> ReadModel(const std::string& path, ValuesHeld values,
                                         progress::ProgressSink& progress) {
  auto model = std::make_shared<WorkbookModel>();
  const WorkbookLimits limits;
  WorkbookBuilder builder(*model, limits, values);
  SheetReadProgress reporting(builder, progress);
  WorkbookSink& sink = progress.Listening() ? static_cast<WorkbookSink&>(reporting)
                                            : static_cast<WorkbookSink&>(builder);
  try {
    switch (FormatOf(path)) {
      case FileFormat::Zip:
        ReadXlsxWorkbook(path, sink, limits);
        break;
      case FileFormat::Compound:
        ReadBiffWorkbook(path, sink);
        break;
      case FileFormat::Other:
        throw Error(errc::DataAccess,
                    "cannot read the workbook '" + path +
                        "': it is neither an .xlsx package nor an .xls file",
                    kProvider);
    }
  } catch (const Error& error) {
    if (error.Description().starts_with(kProvider)) throw;
    throw Error(error.Number(), std::string(kProvider) + ": " + error.Description(), kProvider);
  }
  return model;
}

// The checks read the kinds of a sheet's cells and the values of a few
// rows; any other statement has the file read again, with every value,
// and finds it as it was.
std::shared_ptr<const WorkbookModel> ReadModelOfKinds(const std::string& path,
                                                      progress::ProgressSink& progress) {
  const std::optional<file::FileIdentity> identity = file::IdentityOf(path);
  std::shared_ptr<WorkbookModel> model = ReadModel(path, ValuesHeld::Deciding, progress);
  model->everyValue = std::make_shared<EveryValue>([path, identity] {
    std::shared_ptr<const WorkbookModel> again =
        ReadModel(path, ValuesHeld::All, progress::NoProgress());
    if (!identity || file::IdentityOf(path) != identity) {
      throw Error(
          errc::DataAccess,
          std::string(kProvider) + ": the workbook '" + path + "' changed while it was read",
          kProvider);
    }
    return again;
  });
  return model;
}

// A check opens the same workbook twice in a row (the connection test, then
// the sheet checks): the last model read on this thread is kept and serves
// the next connection to the same, unchanged file instead of a second parse.
std::shared_ptr<const WorkbookModel> CachedModel(const std::string& path,
                                                 progress::ProgressSink& progress) {
  thread_local std::string lastPath;
  thread_local std::optional<file::FileIdentity> lastIdentity;
  thread_local std::shared_ptr<const WorkbookModel> lastModel;
  const std::optional<file::FileIdentity> identity = file::IdentityOf(path);
  if (identity && lastModel && lastPath == path && lastIdentity == identity) return lastModel;
  lastModel.reset();  // before the next read, so that two models never coexist
  lastIdentity.reset();
  std::shared_ptr<const WorkbookModel> model = ReadModelOfKinds(path, progress);
  if (identity && file::IdentityOf(path) == identity) {
    lastPath = path;
    lastIdentity = identity;
    lastModel = model;
  }
  return model;
}

class WorkbookSession : public ProviderSession {
 public:
  WorkbookSession(const std::shared_ptr<const WorkbookModel>& model, int64_t fileBytes)
      : database_(kProvider), fileBytes_(fileBytes) {
    SetCommandTimeout(30);
    for (size_t i = 0; i < model->sheets.size(); ++i) {
      const SheetData& sheet = model->sheets[i];
      if (sheet.info.kind != SheetInfo::Kind::Worksheet) continue;
      const std::string name = SheetTableName(sheet.info.name);
      List(std::make_shared<SheetTable>(model, name, SheetRange(*model, static_cast<int>(i))),
           ListedTableName(sheet.info.name, name));
    }
    for (const DefinedName& defined : model->names) {
      const std::optional<TableRange> range = NameRange(*model, defined);
      if (!range) continue;
      const bool local =
          defined.sheet >= 0 && static_cast<size_t>(defined.sheet) < model->sheets.size();
      const std::string& sheet = local ? model->sheets[defined.sheet].info.name : std::string();
      const std::string name = local ? LocalNameTableName(sheet, defined.name) : defined.name;
      List(std::make_shared<SheetTable>(model, name, *range),
           local ? ListedTableName(sheet, name) : name);
    }
    database_.FindMissingTablesWith(
        [this](jet::JetDatabase&, const std::string& name) { return AddNamed(name); });
  }

  void SetCommandTimeout(int32_t seconds) override {
    database_.SetStatementLimits(sqlite::SourceStatementLimits(seconds, fileBytes_));
  }

  ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters) override {
    return database_.Execute(sql, parameters);
  }

  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) override {
    // The columns of one table are asked for once per sheet checked: found
    // by its name, not by going through every table.
    constexpr size_t kTableName = 2;
    if (schema == adSchemaColumns && restrictions.size() > kTableName &&
        restrictions[kTableName].Kind() == VariantKind::Text) {
      std::vector<std::shared_ptr<const jet::Table>> named;
      const auto [first, last] =
          byFoldedName_.equal_range(text::UnicodeLower(restrictions[kTableName].ToText()));
      for (auto it = first; it != last; ++it) {
        const auto& listed = entries_[it->second].listed;
        if (std::ranges::find(named, listed) == named.end()) named.push_back(listed);
      }
      return jet::SchemaRowset(named, schema, restrictions, kProvider);
    }
    return jet::SchemaRowset(listed_, schema, restrictions, kProvider);
  }

 private:
  // A listed table, reached by queries under both its names once one of
  // them is used: the engine's work per table would otherwise make a
  // workbook of many sheets cost the square of their number.
  struct Entry {
    std::shared_ptr<const jet::Table> listed;
    std::shared_ptr<const jet::Table> table;  // when its own name is reachable too
    bool added = false;
  };

  void List(const std::shared_ptr<const jet::Table>& table, const std::string& listedName) {
    if (!Claim(listedName)) return;  // a second name of the same text (a damaged file)
    Entry entry;
    entry.listed =
        listedName == table->Name() ? table : std::make_shared<TableAlias>(table, listedName);
    listed_.push_back(entry.listed);
    const size_t index = entries_.size();
    byFoldedName_.emplace(text::UnicodeLower(listedName), index);
    if (entry.listed != table && Claim(table->Name())) {
      entry.table = table;
      byFoldedName_.emplace(text::UnicodeLower(table->Name()), index);
    }
    entries_.push_back(std::move(entry));
  }

  // Adds every table a name may mean, as Jet finds names without regard to
  // the case of letters of any script; the engine then picks among them.
  bool AddNamed(const std::string& name) {
    bool added = false;
    const auto [first, last] = byFoldedName_.equal_range(text::UnicodeLower(name));
    for (auto it = first; it != last; ++it) {
      Entry& entry = entries_[it->second];
      if (entry.added) continue;
      entry.added = true;
      database_.AddTable(entry.listed);
      if (entry.table) database_.AddTable(entry.table);
      added = true;
    }
    return added;
  }

  bool Claim(const std::string& name) { return claimed_.insert(text::Lowered(name)).second; }

  jet::JetDatabase database_;
  int64_t fileBytes_;
  std::vector<std::shared_ptr<const jet::Table>> listed_;
  std::vector<Entry> entries_;
  std::unordered_multimap<std::string, size_t> byFoldedName_;
  std::set<std::string> claimed_;
};

}  // namespace

std::unique_ptr<ProviderSession> OpenWorkbookSession(const ConnectionString& connection,
                                                     progress::ProgressSink& progress) {
  const std::string path = connection.Get("Data Source");
  if (path.empty()) {
    throw Error(errc::DataAccess,
                std::string(kProvider) + ": the connection string names no workbook (Data Source)",
                kProvider);
  }
  std::error_code unknown;
  const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(path, unknown));
  return std::make_unique<WorkbookSession>(CachedModel(path, progress), fileBytes);
}

}  // namespace zelvik::ado::excel
