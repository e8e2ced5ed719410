#include "platform/ado/providers/desktop/workbook/biff/GsfLibrary.h"

#include <string>

#include "platform/ado/providers/desktop/workbook/biff/GsfVersion.h"
#include "platform/library/OnDemandLibrary.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::biff {
namespace {

const library::OnDemandLibrary& Library() {
  static const library::OnDemandLibrary library(
      ZELVIK_GSF_LIBRARY, library::OnDemandLibrary::Binding::OwnFirst,
      "the library that reads .xls files", "Microsoft JET Database Engine");
  return library;
}

GsfLibrary Load() {
  const library::OnDemandLibrary& library = Library();
  // Searched in the library and in what it links, GLib included.
  GsfLibrary gsf{};
  library.Bind(gsf.inputStdioNew, "gsf_input_stdio_new");
  library.Bind(gsf.infileMsoleNew, "gsf_infile_msole_new");
  library.Bind(gsf.infileNumChildren, "gsf_infile_num_children");
  library.Bind(gsf.infileNameByIndex, "gsf_infile_name_by_index");
  library.Bind(gsf.infileChildByIndex, "gsf_infile_child_by_index");
  library.Bind(gsf.inputSize, "gsf_input_size");
  library.Bind(gsf.inputRead, "gsf_input_read");
  library.Bind(gsf.objectUnref, "g_object_unref");
  library.Bind(gsf.errorFree, "g_error_free");
  library.Bind(gsf.logSetHandler, "g_log_set_handler");
  library.Bind(gsf.logRemoveHandler, "g_log_remove_handler");
  return gsf;
}

}  // namespace

const GsfLibrary& Gsf() {
  static const GsfLibrary gsf = Load();
  return gsf;
}

std::string GsfVersion() {
  try {
    Gsf();
  } catch (const Error& error) {
    return error.Description();
  }
  const auto number = [](const char* name) {
    const auto* value = static_cast<const int*>(Library().Address(name));
    return value != nullptr ? std::to_string(*value) : std::string("?");
  };
  return number("libgsf_major_version") + "." + number("libgsf_minor_version") + "." +
         number("libgsf_micro_version");
}

}  // namespace zelvik::ado::excel::biff
