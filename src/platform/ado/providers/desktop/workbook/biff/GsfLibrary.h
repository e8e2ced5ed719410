#pragma once

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

namespace zelvik::ado::excel::biff {

// The functions of libgsf (and of the GLib it stands on) that the .xls
// reader calls. The library is loaded on the first .xls read, not with
// ours: most checks never open one, and loading it and the dozen libraries
// it needs is a third of the dynamic loader's work at every start.
struct GsfLibrary {
  decltype(&gsf_input_stdio_new) inputStdioNew;
  decltype(&gsf_infile_msole_new) infileMsoleNew;
  decltype(&gsf_infile_num_children) infileNumChildren;
  decltype(&gsf_infile_name_by_index) infileNameByIndex;
  decltype(&gsf_infile_child_by_index) infileChildByIndex;
  decltype(&gsf_input_size) inputSize;
  decltype(&gsf_input_read) inputRead;
  decltype(&g_object_unref) objectUnref;
  decltype(&g_error_free) errorFree;
  decltype(&g_log_set_handler) logSetHandler;
  decltype(&g_log_remove_handler) logRemoveHandler;
};

// Loaded once per process; fails with an Error when it cannot be.
const GsfLibrary& Gsf();

}  // namespace zelvik::ado::excel::biff
