#include "XlrdReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"

namespace zelvik::ado::excel::test {

namespace {

using zelvik::test::Command;
using zelvik::test::RunCommand;
using zelvik::test::ShellQuoted;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.push_back(field);
      field.clear();
    } else if (c == '\\' && i + 1 < line.size()) {
      char next = line[++i];
      field.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    } else {
      field.push_back(c);
    }
  }
  fields.push_back(field);
  return fields;
}

}  // namespace

XlrdWorkbook ReadWithXlrd(const std::filesystem::path& path, const std::string& encoding) {
  std::string command =
      "/usr/bin/python3 " +
      ShellQuoted(std::string(ZELVIK_SOURCE_DIR) + "/tests/desktop/workbook/biff/xlrd_dump.py") +
      " " + ShellQuoted(path.string());
  if (!encoding.empty()) command += " " + ShellQuoted(encoding);
  XlrdWorkbook book;
  const Command run = RunCommand(command + " 2>/dev/null");
  if (run.status != 0) ADD_FAILURE() << command << " ended with status " << run.status;
  const std::string& output = run.out;

  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f[0] == "D") {
      book.date1904 = f[1] == "1";
    } else if (f[0] == "S") {
      book.sheets.push_back({f[1], std::stoi(f[2])});
    } else if (f[0] == "C") {
      XlrdWorkbook::Cell cell{
          std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), "", 0};
      if (cell.type == 1) {
        cell.text = f[5];
      } else {
        cell.number = std::strtod(f[5].c_str(), nullptr);
      }
      book.cells.push_back(cell);
    } else if (f[0] == "N") {
      book.names.push_back({f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]),
                            std::stoi(f[5]), std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8])});
    }
  }
  return book;
}

}  // namespace zelvik::ado::excel::test
