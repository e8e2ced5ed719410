#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "zelvik/Describe.h"

namespace zelvik::python {

namespace py = pybind11;

// What zelvik.describe gives: the configuration's bytes in its encoding and
// what was written, left out or changed.
struct Description {
  py::bytes configuration;
  DescribeReport report;
};

Description Describe(const std::string& source, int type, const std::vector<std::string>& tables,
                     bool allowNulls, const std::string& encoding,
                     const std::optional<std::string>& update, bool keepMissing,
                     py::object progress);

}  // namespace zelvik::python
