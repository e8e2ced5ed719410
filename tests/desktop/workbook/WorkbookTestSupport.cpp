#include "WorkbookTestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/desktop/workbook/WorkbookSession.h"

namespace zelvik::ado::excel::test {

std::unique_ptr<ProviderSession> OpenWorkbook(const std::filesystem::path& path) {
  return OpenWorkbookSession(
      ConnectionString::Parse("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() +
                              ";Extended Properties=Excel 8.0;"),
      progress::SettingsListener());
}

namespace {

size_t ColumnIndex(const ResultSet& result, const std::string& name) {
  for (size_t i = 0; i < result.columns.size(); ++i) {
    if (result.columns[i].name == name) return i;
  }
  throw std::runtime_error("no column " + name);
}

}  // namespace

std::vector<std::string> TableNames(ProviderSession& session) {
  const ResultSet tables = session.OpenSchema(adSchemaTables, {});
  const size_t column = ColumnIndex(tables, "TABLE_NAME");
  std::vector<std::string> names;
  for (const auto& row : tables.rows) names.push_back(row[column].ToText());
  return names;
}

std::vector<ColumnRow> ColumnsOf(ProviderSession& session, const std::string& table) {
  const ResultSet columns =
      session.OpenSchema(adSchemaColumns, {Variant(), Variant(), Variant(table), Variant()});
  const size_t name = ColumnIndex(columns, "COLUMN_NAME");
  const size_t type = ColumnIndex(columns, "DATA_TYPE");
  const size_t flags = ColumnIndex(columns, "COLUMN_FLAGS");
  const size_t ordinal = ColumnIndex(columns, "ORDINAL_POSITION");
  std::vector<std::pair<int64_t, ColumnRow>> rows;
  for (const auto& row : columns.rows) {
    rows.push_back(
        {row[ordinal].ToInt64(), {row[name].ToText(), row[type].ToInt32(), row[flags].ToInt64()}});
  }
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ColumnRow> ordered;
  ordered.reserve(rows.size());
  for (auto& [position, row] : rows) ordered.push_back(std::move(row));
  return ordered;
}

int64_t Count(ProviderSession& session, const std::string& sql) {
  const ResultSet result = session.Execute(sql, {});
  if (result.rows.empty() || result.rows[0].empty()) throw std::runtime_error("no count: " + sql);
  return result.rows[0][0].ToInt64();
}

std::filesystem::path MakeWithOpenpyxl(const zelvik::test::TempDir& dir, const std::string& name,
                                       const std::string& body) {
  std::filesystem::path out = dir / name;
  const std::filesystem::path script = dir.Write(
      name + ".py", "import datetime, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n" + body +
                        "\nwb.save(r'''" + out.string() + "''')\n");
  const std::string command = "/usr/bin/python3 '" + script.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openpyxl failed: " + name);
  return out;
}

std::filesystem::path WritePackage(const zelvik::test::TempDir& dir, const std::string& name,
                                   const std::map<std::string, std::string>& parts,
                                   std::optional<int32_t> method) {
  std::filesystem::path out = dir / name;
  int error = 0;
  zip_t* zip = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("cannot create " + out.string());
  for (const auto& [part, content] : parts) {
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(zip, part.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0 || (method && zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                                         *method, 0) != 0)) {
      if (index < 0) zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + part);
    }
  }
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + out.string());
  return out;
}

std::map<std::string, std::string> OneSheetPackage(const std::string& sheetData,
                                                   const std::string& sharedItems,
                                                   const std::string& styles,
                                                   const std::string& workbookPr) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::map<std::string, std::string> parts;
  parts["_rels/.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel +
      "/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>";
  parts["xl/workbook.xml"] = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">" +
                             workbookPr +
                             "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                             "</workbook>";
  std::string relationships =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  if (!sharedItems.empty()) {
    relationships += "<Relationship Id=\"rId2\" Type=\"" + rel +
                     "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + main + "\">" + sharedItems + "</sst>";
  }
  if (!styles.empty()) {
    relationships +=
        "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    parts["xl/styles.xml"] = "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>";
  }
  parts["xl/_rels/workbook.xml.rels"] = relationships + "</Relationships>";
  parts["xl/worksheets/sheet1.xml"] =
      "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</sheetData></worksheet>";
  return parts;
}

}  // namespace zelvik::ado::excel::test
