#include "platform/ado/providers/jet_excel/biff/GsfLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/ado/providers/jet_excel/biff/BiffError.h"
#include "platform/ado/providers/jet_excel/biff/GsfVersion.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::biff {
namespace {

// Opened once, and kept for the process's life, as a linked library would be.
void* Library() {
  static void* const library = dlopen(ZELVIK_GSF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  return library;
}

GsfLibrary Load() {
  void* library = Library();
  if (library == nullptr) {
    const char* why = dlerror();
    ThrowUnreadable(std::string("the library that reads .xls files (" ZELVIK_GSF_LIBRARY
                                ") cannot be loaded: ") +
                    (why != nullptr ? why : "unknown error"));
  }
  // Searched in the library and in what it links, GLib included.
  const auto find = [&]<typename Function>(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
      ThrowUnreadable(
          std::string("the library that reads .xls files (" ZELVIK_GSF_LIBRARY ") lacks ") + name);
    }
  };
  GsfLibrary gsf{};
  find(gsf.inputStdioNew, "gsf_input_stdio_new");
  find(gsf.infileMsoleNew, "gsf_infile_msole_new");
  find(gsf.infileNumChildren, "gsf_infile_num_children");
  find(gsf.infileNameByIndex, "gsf_infile_name_by_index");
  find(gsf.infileChildByIndex, "gsf_infile_child_by_index");
  find(gsf.inputSize, "gsf_input_size");
  find(gsf.inputRead, "gsf_input_read");
  find(gsf.objectUnref, "g_object_unref");
  find(gsf.errorFree, "g_error_free");
  find(gsf.logSetHandler, "g_log_set_handler");
  find(gsf.logRemoveHandler, "g_log_remove_handler");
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
    const auto* value = static_cast<const int*>(dlsym(Library(), name));
    return value != nullptr ? std::to_string(*value) : std::string("?");
  };
  return number("libgsf_major_version") + "." + number("libgsf_minor_version") + "." +
         number("libgsf_micro_version");
}

}  // namespace zelvik::ado::excel::biff
