#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelvik::ado::excel::test {

// What python3-xlrd reads from a workbook, as xlrd_dump.py prints it.
struct XlrdWorkbook {
  struct Sheet {
    std::string name;
    int visibility = 0;
  };
  struct Cell {
    int sheet, row, column, type;  // type: xlrd's ctype (1 text, 2 number, 3 date, 4 bool, 5 error)
    std::string text;
    double number = 0;
  };
  struct Name {
    std::string name;
    int scope = -1, builtIn = 0, sheet = -1, firstRow = 0, lastRow = 0, firstColumn = 0,
        lastColumn = 0;
  };
  bool date1904 = false;
  std::vector<Sheet> sheets;
  std::vector<Cell> cells;
  std::vector<Name> names;
};

// Runs xlrd on the file (Debian's /usr/bin/python3); fails the test when it cannot.
XlrdWorkbook ReadWithXlrd(const std::filesystem::path& path, const std::string& encoding = "");

}  // namespace zelvik::ado::excel::test
