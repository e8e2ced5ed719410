# The layer map: every unit of the tree (a component of the library, a
# module, a program, the public headers), the folders it owns and the units
# whose headers it may include. tests/architecture reads every #include "…"
# against it; docs/architecture.md says how to extend it.

# zelvik_uses(unit [KIND component|binary|headers] [FOLDERS dir...] [USES unit...])
# declares `unit`. A target's folders are those of its sources; FOLDERS adds
# folders (relative to the top directory) for a unit of headers only.
# Where a component and a binary both have sources in one folder, the
# component owns it.
function(zelvik_uses unit)
  cmake_parse_arguments(ARG "" "KIND" "FOLDERS;USES" ${ARGN})
  if(NOT ARG_KIND)
    set(ARG_KIND binary)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZELVIK_UNITS ${unit})
  set_property(GLOBAL PROPERTY ZELVIK_UNIT_KIND_${unit} ${ARG_KIND})
  set_property(GLOBAL PROPERTY ZELVIK_UNIT_FOLDERS_${unit} ${ARG_FOLDERS})
  set_property(GLOBAL PROPERTY ZELVIK_UNIT_USES_${unit} ${ARG_USES})
endfunction()

# Writes the map to `file`, one unit a line: kind name folder... : unit...
function(zelvik_write_layer_map file)
  get_property(units GLOBAL PROPERTY ZELVIK_UNITS)
  set(lines "")
  foreach(unit IN LISTS units)
    get_property(kind GLOBAL PROPERTY ZELVIK_UNIT_KIND_${unit})
    get_property(folders GLOBAL PROPERTY ZELVIK_UNIT_FOLDERS_${unit})
    get_property(uses GLOBAL PROPERTY ZELVIK_UNIT_USES_${unit})
    if(TARGET ${unit})
      get_target_property(sources ${unit} SOURCES)
      get_target_property(source_dir ${unit} SOURCE_DIR)
      foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
        cmake_path(GET source PARENT_PATH folder)
        cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
        list(APPEND folders ${folder})
      endforeach()
    endif()
    list(REMOVE_DUPLICATES folders)
    list(JOIN folders " " folder_text)
    list(JOIN uses " " use_text)
    string(APPEND lines "${kind} ${unit} ${folder_text} : ${use_text}\n")
  endforeach()
  file(WRITE ${file}.new "${lines}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
