# What the tests need beyond the compiler, checked when the build is
# configured: a missing one stops configure at once, naming the Debian
# package that brings it, instead of a compiler error half-way through the
# build or a test that fails for want of a program.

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

# Programs the whole-program tests run, with the package of each.
foreach(program_package IN ITEMS xmllint:libxml2-utils
                                 rsvg-convert:librsvg2-bin
                                 prlimit:util-linux
                                 parallel:parallel
                                 python3:python3
                                 chromium:chromium
                                 chromedriver:chromium-driver)
  string(REPLACE ":" ";" pair ${program_package})
  list(GET pair 0 program)
  list(GET pair 1 package)
  find_program(QUORVEL_PROGRAM_${program} ${program})
  if(NOT QUORVEL_PROGRAM_${program})
    list(APPEND quorvel_missing_packages ${package})
  endif()
endforeach()

# The browser test's driver: Debian's Python with its Selenium (a Python
# of another installation would not see the Debian module).
find_program(QUORVEL_SELENIUM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(QUORVEL_SELENIUM_PYTHON)
  execute_process(COMMAND ${QUORVEL_SELENIUM_PYTHON} -c "import selenium"
                  RESULT_VARIABLE quorvel_selenium_missing
                  OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT QUORVEL_SELENIUM_PYTHON OR quorvel_selenium_missing)
  list(APPEND quorvel_missing_packages python3-selenium)
endif()

if(quorvel_missing_packages)
  list(JOIN quorvel_missing_packages " " packages)
  message(FATAL_ERROR
    "The tests need Debian packages that are not installed: ${packages}\n"
    "Install them (apt-get install ${packages}), or run scripts/run-tests, "
    "which does; or configure with -DQUORVEL_TESTS=OFF (the preset "
    "'program') to build the program alone.")
endif()
