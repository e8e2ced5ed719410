#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "zelvik/ResultDocument.h"

namespace zelvik::python {

namespace py = pybind11;

// One record as Python sees it.
struct Record {
  std::string type;
  std::string typeValue;
  std::string table;
  std::string column;
  std::string text;
  std::string detail;
};

// What zelvik.validate gives.
struct Result {
  bool verdict = false;
  std::vector<Record> records;
};

// What zelvik.check gives: the verdict, this run's records, why they were
// not stored (or nothing) and the exit status the command would give.
struct Run {
  bool verdict = false;
  std::vector<Record> records;
  std::optional<std::string> writeFailure;
  int exitStatus = 0;
};

Run Check(const std::string& result, const std::string& source, int type,
          const std::string& language, bool show, py::object progress);

Result Validate(const std::string& source, int type, const std::string& configFile,
                const std::string& configText, const std::string& systemDir, py::object progress);

}  // namespace zelvik::python
