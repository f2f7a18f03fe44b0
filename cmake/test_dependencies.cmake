# What the tests need beyond the compiler, checked when the build is
# configured.
#
# GoogleTest and nlohmann/json, which the tests are built with, are
# required: a missing one stops configure at once, naming the Debian package
# that brings it, instead of a compiler error half-way through the build.
#
# The programs and files that some tests run or read are optional, so that a
# contributor without, say, a browser still builds and runs the rest: a test
# whose tool is missing is not registered (a test program is still built),
# and configure says which tests it left out and which packages would bring
# them back. With QUORVEL_ALL_TESTS on, a test left out stops configure
# instead: scripts/run-tests, which installs every package, turns it on, so
# CI never passes by running less.
#
# Sets QUORVEL_TESTS_LEFT_OUT, the names of the tests (test programs, or
# add_test names) that are not to be registered, and QUORVEL_TOOL_<tool>,
# the path of each tool found.

option(QUORVEL_ALL_TESTS
       "Stop configure when a test would be left out for want of a tool" OFF)

set(quorvel_missing_packages)

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  list(APPEND quorvel_missing_packages libgtest-dev libgmock-dev)
endif()

include(CheckIncludeFileCXX)
check_include_file_cxx(nlohmann/json.hpp QUORVEL_HAVE_NLOHMANN_JSON)
if(NOT QUORVEL_HAVE_NLOHMANN_JSON)
  list(APPEND quorvel_missing_packages nlohmann-json3-dev)
endif()

if(quorvel_missing_packages)
  list(JOIN quorvel_missing_packages " " packages)
  message(FATAL_ERROR
    "The tests need Debian packages that are not installed: ${packages}\n"
    "Install them (apt-get install ${packages}), or run scripts/run-tests, "
    "which does; or configure with -DQUORVEL_TESTS=OFF (the preset "
    "'program') to build the program alone.")
endif()

set(QUORVEL_TESTS_LEFT_OUT)
set(quorvel_tools_missing)
set(quorvel_optional_packages)

# quorvel_test_tool(TOOL PACKAGE HOW WHAT TESTS test...)
# Finds TOOL, which the Debian package PACKAGE brings, into the cache
# variable QUORVEL_TOOL_<TOOL>; set to nothing or to a path that does not
# exist, it counts as missing (a way to see configure without it). The
# tests run the tools as the table finds them, by name or by path. HOW and
# WHAT:
#   PROGRAM name           a program on the PATH
#   PROGRAM /path/name     a program the tests run by that path
#   FILE /path/name        a file the tests read
#   PYTHON_MODULE module   Debian's Python (/usr/bin/python3) with a module
#                          of Debian's (a Python of another installation
#                          would not see it); the variable is that Python
# When it is missing, the TESTS are left out.
function(quorvel_test_tool tool package how what)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" TESTS)
  set(variable QUORVEL_TOOL_${tool})
  get_filename_component(name "${what}" NAME)
  get_filename_component(folder "${what}" DIRECTORY)
  if(how STREQUAL "PROGRAM" AND NOT IS_ABSOLUTE "${what}")
    find_program(${variable} ${what})
  elseif(how STREQUAL "PROGRAM")
    find_program(${variable} ${name} PATHS ${folder} NO_DEFAULT_PATH)
  elseif(how STREQUAL "FILE")
    find_file(${variable} ${name} PATHS ${folder} NO_DEFAULT_PATH)
  elseif(how STREQUAL "PYTHON_MODULE")
    find_program(${variable} python3 PATHS /usr/bin NO_DEFAULT_PATH)
  else()
    message(FATAL_ERROR "quorvel_test_tool(${tool}): no way of finding '${how}'")
  endif()

  set(path "${${variable}}")
  set(found FALSE)
  if(path AND EXISTS "${path}")
    set(found TRUE)
    if(how STREQUAL "PYTHON_MODULE")
      execute_process(COMMAND ${path} -c "import ${what}"
                      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
      if(NOT status EQUAL 0)
        set(found FALSE)
      endif()
    endif()
  endif()
  if(found OR NOT arg_TESTS)
    return()
  endif()

  list(APPEND quorvel_tools_missing "${tool} (Debian: ${package})")
  set(quorvel_tools_missing ${quorvel_tools_missing} PARENT_SCOPE)
  list(APPEND quorvel_optional_packages ${package})
  list(REMOVE_DUPLICATES quorvel_optional_packages)
  set(quorvel_optional_packages ${quorvel_optional_packages} PARENT_SCOPE)
  foreach(test IN LISTS arg_TESTS)
    list(APPEND quorvel_tool_missing_for_${test} ${tool})
    set(quorvel_tool_missing_for_${test} ${quorvel_tool_missing_for_${test}}
        PARENT_SCOPE)
    list(APPEND QUORVEL_TESTS_LEFT_OUT ${test})
  endforeach()
  list(REMOVE_DUPLICATES QUORVEL_TESTS_LEFT_OUT)
  set(QUORVEL_TESTS_LEFT_OUT ${QUORVEL_TESTS_LEFT_OUT} PARENT_SCOPE)
endfunction()

# The tests that check the SVG documents they make with xmllint and
# rsvg-convert (src/io/testing/svg_tools.h).
set(quorvel_svg_tests line_chart_test run_chart_test sweep_chart_test
                      svg_writer_test chart_cli_test)

# The optional tools, one line each: the tool, its Debian package, how it is
# found, and the tests that need it. Node.js with npm check the API's
# description and answers against its schemas, and bring axe-core for the
# page's accessibility checks.
#                 tool            package          found as
quorvel_test_tool(xmllint         libxml2-utils    PROGRAM xmllint            TESTS ${quorvel_svg_tests})
quorvel_test_tool(rsvg-convert    librsvg2-bin     PROGRAM rsvg-convert       TESTS ${quorvel_svg_tests})
quorvel_test_tool(prlimit         util-linux       PROGRAM /usr/bin/prlimit   TESTS cli_test serve_cli_test)
quorvel_test_tool(parallel        parallel         PROGRAM parallel           TESTS parallel_recipe)
quorvel_test_tool(python3         python3          PROGRAM python3            TESTS accuracy_table_in_readme)
quorvel_test_tool(chromium        chromium         PROGRAM /usr/bin/chromium  TESTS page_in_browser)
quorvel_test_tool(chromedriver    chromium-driver  PROGRAM /usr/bin/chromedriver TESTS page_in_browser)
quorvel_test_tool(selenium        python3-selenium PYTHON_MODULE selenium     TESTS page_in_browser)
quorvel_test_tool(node            nodejs           PROGRAM node               TESTS api_schema page_in_browser)
quorvel_test_tool(npm             npm              PROGRAM npm                TESTS api_schema page_in_browser)
quorvel_test_tool(bash-completion bash-completion  FILE /usr/share/bash-completion/bash_completion TESTS bash_completion_cases)
quorvel_test_tool(zsh             zsh              PROGRAM zsh                TESTS zsh_completion_loads)
quorvel_test_tool(groff           groff-base       PROGRAM groff              TESTS manual_sets_without_warnings)

if(QUORVEL_TESTS_LEFT_OUT)
  set(text "Tests left out, for want of tools that are not installed:")
  foreach(test IN LISTS QUORVEL_TESTS_LEFT_OUT)
    list(JOIN quorvel_tool_missing_for_${test} ", " tools)
    string(APPEND text "\n  ${test} (needs ${tools})")
  endforeach()
  list(JOIN quorvel_tools_missing "\n  " tools)
  list(JOIN quorvel_optional_packages " " packages)
  string(APPEND text "\nThe missing tools and their Debian packages:\n  ${tools}\n"
         "To run those tests too: apt-get install ${packages} and configure "
         "again (scripts/run-tests installs every package and runs every test).")
  if(QUORVEL_ALL_TESTS)
    message(FATAL_ERROR "${text}\nQUORVEL_ALL_TESTS is on: every test must run.")
  endif()
  # Said last, where it is not lost among the rest of configure's output.
  set(quorvel_tests_left_out_note "${text}")
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}
                 CALL message NOTICE "${quorvel_tests_left_out_note}")
endif()
