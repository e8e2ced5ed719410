#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/Provider.h"
#include "support/TempDir.h"

namespace zelvik::ado::excel::test {

// A session whose reads the settings' listener hears.
std::unique_ptr<ProviderSession> OpenWorkbook(const std::filesystem::path& path);

// TABLE_NAME of every row of the tables schema rowset, in rowset order.
std::vector<std::string> TableNames(ProviderSession& session);

struct ColumnRow {
  std::string name;
  int32_t dataType = 0;
  int64_t flags = 0;
};
// The columns schema rowset restricted to one table, in ordinal order.
std::vector<ColumnRow> ColumnsOf(ProviderSession& session, const std::string& table);

// The first field of the first row, as a number.
int64_t Count(ProviderSession& session, const std::string& sql);

// Runs `body` in Python with openpyxl, where `wb` is a new workbook and `ws`
// its first sheet, and saves the result as `name` in `dir`.
std::filesystem::path MakeWithOpenpyxl(const zelvik::test::TempDir& dir, const std::string& name,
                                       const std::string& body);

// Writes a ZIP package of the given parts, as an .xlsx writer would; every
// part with libzip's compression `method` when one is given (ZIP_CM_STORE).
std::filesystem::path WritePackage(const zelvik::test::TempDir& dir, const std::string& name,
                                   const std::map<std::string, std::string>& parts,
                                   std::optional<int32_t> method = std::nullopt);

// The parts of a minimal one-sheet package with the given sheetData content
// and, when not empty, shared strings (the <si> items) and styles.
std::map<std::string, std::string> OneSheetPackage(const std::string& sheetData,
                                                   const std::string& sharedItems = {},
                                                   const std::string& styles = {},
                                                   const std::string& workbookPr = {});

}  // namespace zelvik::ado::excel::test
