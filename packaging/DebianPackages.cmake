# The Debian packages: one for each install component. Whatever is installed
# without a component lands in libzelvik1 (see the top CMakeLists.txt).
# packaging/README.md says what lintian still reports and why.
#
# A further package is one install component and one zelvik_deb_package()
# call, as python3-zelvik below. It gets the copyright and the changelog; its
# maintainer scripts and triggers are the files in packaging/debian/<name>/,
# and lintian-overrides there is installed as its lintian overrides. These
# go into the package only, not into a `cmake --install` tree.

set(debian_dir ${CMAKE_CURRENT_SOURCE_DIR}/debian)
set(ZELVIK_DEB_COMPONENTS "")

# The maintainer is the one the changelog's latest entry names, as dpkg has it.
file(STRINGS ${debian_dir}/changelog trailers REGEX "^ -- ")
list(GET trailers 0 latest)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" ZELVIK_MAINTAINER "${latest}")

# Debian's form of the changelog, compressed as policy asks (-n: no name or
# time stamp inside, so that the package builds the same again).
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
                   COMMAND gzip -9nc ${debian_dir}/changelog > ${changelog_gz}
                   DEPENDS ${debian_dir}/changelog VERBATIM)
add_custom_target(zelvik_changelog ALL DEPENDS ${changelog_gz})

# zelvik_deb_package(COMPONENT NAME pkg SECTION s SUMMARY text DESCRIPTION text
#                    [DEPENDS deps] [RECOMMENDS deps] [SHLIBDEPS])
macro(zelvik_deb_package component)
  cmake_parse_arguments(DEB "SHLIBDEPS" "NAME;SECTION;SUMMARY;DESCRIPTION;DEPENDS;RECOMMENDS" ""
                        ${ARGN})
  file(GLOB DEB_CONTROL ${debian_dir}/${DEB_NAME}/*)
  list(FILTER DEB_CONTROL EXCLUDE REGEX "/lintian-overrides$")
  string(TOUPPER ${component} DEB_UPPER)
  list(APPEND ZELVIK_DEB_COMPONENTS ${component})
  set(CPACK_DEBIAN_${DEB_UPPER}_PACKAGE_NAME ${DEB_NAME})
  set(CPACK_DEBIAN_${DEB_UPPER}_PACKAGE_SECTION ${DEB_SECTION})
  set(CPACK_COMPONENT_${DEB_UPPER}_DESCRIPTION "${DEB_SUMMARY}\n${DEB_DESCRIPTION}")
  set(CPACK_DEBIAN_${DEB_UPPER}_PACKAGE_DEPENDS "${DEB_DEPENDS}")
  set(CPACK_DEBIAN_${DEB_UPPER}_PACKAGE_RECOMMENDS "${DEB_RECOMMENDS}")
  set(CPACK_DEBIAN_${DEB_UPPER}_PACKAGE_SHLIBDEPS ${DEB_SHLIBDEPS})
  set(CPACK_DEBIAN_${DEB_UPPER}_PACKAGE_CONTROL_EXTRA "${DEB_CONTROL}")
  install(FILES ${debian_dir}/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${DEB_NAME}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(EXISTS ${debian_dir}/${DEB_NAME}/lintian-overrides)
    install(FILES ${debian_dir}/${DEB_NAME}/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${DEB_NAME}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endmacro()

set(library_description
    "A host calls it before an ETL run reads an outside source (a SQL Server\n\
database, a desktop database file or a workbook) to learn whether the source\n\
still matches the ETL configuration. Every problem becomes an error record in\n\
the host's result table, and the call returns True or False.")

# Opened when first needed rather than linked, so that no program names them
# for dpkg-shlibdeps: at least the versions built against.
get_property(on_demand_packages GLOBAL PROPERTY ZELVIK_ON_DEMAND_PACKAGES)
list(JOIN on_demand_packages ", " on_demand_depends)
zelvik_deb_package(library NAME libzelvik1 SECTION libs SHLIBDEPS
  SUMMARY "checks that an ETL source still matches its configuration (library)"
  DESCRIPTION "${library_description}\n\
\n\
This package holds the shared library, its modules, the Access file reader\n\
and the message catalogues."
  DEPENDS "${on_demand_depends}"
  # The registry that the library finds its components through is filled by
  # `zelvik register`; the ODBC drivers of SQL Server and PostgreSQL result
  # databases and a font for Chinese window texts are opened at run time.
  RECOMMENDS "zelvik, tdsodbc, odbc-postgresql, fonts-wqy-microhei")
zelvik_deb_package(development NAME libzelvik-dev SECTION libdevel
  SUMMARY "checks that an ETL source still matches its configuration (development files)"
  DESCRIPTION "${library_description}\n\
\n\
This package holds the C++20 headers, zelvik.pc and the CMake package\n\
zelvik (find_package(zelvik) gives the target zelvik::zelvik)."
  DEPENDS "libzelvik1 (= ${PROJECT_VERSION})")
zelvik_deb_package(command NAME zelvik SECTION utils SHLIBDEPS
  SUMMARY "checks that an ETL source still matches its configuration (command)"
  DESCRIPTION "${library_description}\n\
\n\
This package holds the command zelvik: check and validate a source from the\n\
shell or a CI job, and register the library's components (done after the\n\
install)."
  DEPENDS "libzelvik1 (= ${PROJECT_VERSION})")

if(TARGET zelvik_python)
  get_property(python_depends GLOBAL PROPERTY ZELVIK_PYTHON_DEPENDS)
  zelvik_deb_package(python NAME python3-zelvik SECTION python SHLIBDEPS
    SUMMARY "checks that an ETL source still matches its configuration (Python 3)"
    DESCRIPTION "${library_description}\n\
\n\
This package holds the Python module zelvik: a pipeline step calls\n\
zelvik.check() before a load, and zelvik.validate() for the checks alone."
    DEPENDS "libzelvik1 (= ${PROJECT_VERSION}), ${python_depends}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${ZELVIK_DEB_COMPONENTS})
set(CPACK_PACKAGE_NAME zelvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZELVIK_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The command's libraries are in libzelvik1, staged beside it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../library/usr/${CMAKE_INSTALL_LIBDIR})
# Stripped programs and libraries; their debug information goes into the
# -dbgsym package of each.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/RepairDebugPackages.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
