// The extension behind `import zelvik`: the public C++ API and nothing else.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Calls.h"
#include "Describe.h"
#include "SettingsLayer.h"
#include "zelvik/Settings.h"
#include "zelvik/Version.h"

namespace py = pybind11;
using zelvik::python::Record;
using zelvik::python::Result;
using zelvik::python::Run;

namespace {

std::string RecordRepr(const Record& r) {
  return "Record(type=" + py::repr(py::str(r.type)).cast<std::string>() +
         ", table=" + py::repr(py::str(r.table)).cast<std::string>() +
         ", column=" + py::repr(py::str(r.column)).cast<std::string>() +
         ", text=" + py::repr(py::str(r.text)).cast<std::string>() + ")";
}

bool SameRecord(const Record& a, const Record& b) {
  return a.type == b.type && a.typeValue == b.typeValue && a.table == b.table &&
         a.column == b.column && a.text == b.text && a.detail == b.detail;
}

}  // namespace

PYBIND11_MODULE(_zelvik, m) {
  m.doc() = "The C++ library's calls; use them through the zelvik package.";

  py::class_<zelvik::Progress>(m, "Step", "One step of a check, as a progress listener hears it.")
      .def_readonly("text", &zelvik::Progress::text, "The progress window's text, or ''.")
      .def_readonly("item", &zelvik::Progress::item,
                    "The table or sheet being checked, or what is being read.")
      .def_readonly("index", &zelvik::Progress::index,
                    "Which table or sheet, from 1; 0 when the step names none.")
      .def_readonly("count", &zelvik::Progress::count, "Of how many tables or sheets.")
      .def_readonly("done", &zelvik::Progress::done, "How far a read has got, in units of total.")
      .def_readonly("total", &zelvik::Progress::total, "0 when the size of the read is unknown.")
      .def("__repr__", [](const zelvik::Progress& s) {
        return "Step(item=" + py::repr(py::str(s.item)).cast<std::string>() +
               ", index=" + std::to_string(s.index) + ", count=" + std::to_string(s.count) +
               ", done=" + std::to_string(s.done) + ", total=" + std::to_string(s.total) + ")";
      });

  py::class_<Record>(m, "Record", "One problem a check found.")
      .def_readonly("type", &Record::type,
                    "'P' provider missing, 'S' setting, file or connection, 'T' table or sheet "
                    "missing, 'C' column missing or not as configured.")
      .def_readonly("type_value", &Record::typeValue,
                    "For 'S': 'para', 'file' or 'conn'; for 'P': the source type.")
      .def_readonly("table", &Record::table, "The table or sheet as configured, or ''.")
      .def_readonly("column", &Record::column, "The column as configured, or ''.")
      .def_readonly("text", &Record::text, "The message, as stored in the result table.")
      .def_readonly("detail", &Record::detail,
                    "What was found, or why it failed; never stored, never a password.")
      .def("__repr__", &RecordRepr)
      .def("__eq__", &SameRecord);

  py::class_<Result>(m, "Result", "What zelvik.validate() found.")
      .def_readonly("verdict", &Result::verdict, "True when the source matches its configuration.")
      .def_readonly("records", &Result::records, "The records in the order they were found.");

  py::class_<Run>(m, "Run", "What zelvik.check() found and stored.")
      .def_readonly("verdict", &Run::verdict,
                    "True only when the source matches and the records were stored.")
      .def_readonly("records", &Run::records, "This run's records in the order they were found.")
      .def_readonly("write_failure", &Run::writeFailure,
                    "Why the records could not be stored, or None.")
      .def_readonly("exit_status", &Run::exitStatus,
                    "As the command would exit: 0 matches, 1 differs from its configuration, "
                    "3 could not be completed or stored.");

  py::class_<zelvik::LeftOut>(m, "LeftOut", "A table, sheet or column describe() did not write.")
      .def_readonly("table", &zelvik::LeftOut::table)
      .def_readonly("column", &zelvik::LeftOut::column, "'' for a whole table or sheet.")
      .def_readonly("reason", &zelvik::LeftOut::reason)
      .def("__repr__", [](const zelvik::LeftOut& l) {
        return "LeftOut(table=" + py::repr(py::str(l.table)).cast<std::string>() +
               ", column=" + py::repr(py::str(l.column)).cast<std::string>() + ")";
      });
  py::class_<zelvik::ConfigurationChange>(m, "Change", "One change an update made.")
      .def_readonly("fact", &zelvik::ConfigurationChange::fact, "The fact's OuterSourcetable.")
      .def_readonly("field", &zelvik::ConfigurationChange::field,
                    "The field's outersource; '' for the fact itself.")
      .def_readonly("what", &zelvik::ConfigurationChange::what,
                    "'fact removed', 'field removed', 'field added' or the attribute's name.")
      .def_readonly("old", &zelvik::ConfigurationChange::from)
      .def_readonly("new", &zelvik::ConfigurationChange::to);
  py::class_<zelvik::python::Description>(m, "Description", "What zelvik.describe() wrote.")
      .def_readonly("configuration", &zelvik::python::Description::configuration,
                    "The configuration file's bytes, in its encoding.")
      .def_property_readonly(
          "tables", [](const zelvik::python::Description& d) { return d.report.tables; },
          "Facts written, or kept by an update.")
      .def_property_readonly(
          "columns", [](const zelvik::python::Description& d) { return d.report.columns; },
          "Fields written, or kept by an update.")
      .def_property_readonly(
          "left_out", [](const zelvik::python::Description& d) { return d.report.leftOut; },
          "What was not written, and why.")
      .def_property_readonly(
          "changes", [](const zelvik::python::Description& d) { return d.report.changes; },
          "What an update changed.")
      .def_property_readonly(
          "complete", [](const zelvik::python::Description& d) { return d.report.complete; },
          "False when a table or sheet could not be read.");

  py::class_<zelvik::python::SettingsLayer>(m, "_SettingsLayer")
      .def(py::init<const std::optional<std::string>&, const std::optional<std::string>&,
                    const std::optional<std::string>&>())
      .def("close", &zelvik::python::SettingsLayer::Close);

  m.def("_check", &zelvik::python::Check, py::arg("result"), py::arg("source"), py::arg("type"),
        py::arg("language"), py::arg("show"), py::arg("progress"));
  m.def("_validate", &zelvik::python::Validate, py::arg("source"), py::arg("type"),
        py::arg("config_file"), py::arg("config_text"), py::arg("system_dir"), py::arg("progress"));
  m.def("_describe", &zelvik::python::Describe, py::arg("source"), py::arg("type"),
        py::arg("tables"), py::arg("allow_nulls"), py::arg("encoding"), py::arg("update"),
        py::arg("keep_missing"), py::arg("progress"));
  m.def("_setting", [](const std::string& name) {
    static const std::pair<const char*, zelvik::Setting> kNames[] = {
        {"registry_dir", zelvik::Setting::RegistryDirectory},
        {"system_dir", zelvik::Setting::SystemDirectory},
        {"language", zelvik::Setting::MessageLanguage},
    };
    for (const auto& [known, setting] : kNames) {
      if (name == known) return zelvik::Settings::Process().Get(setting);
    }
    throw py::key_error(name);
  });
  m.attr("version") = zelvik::Version();
}
