#!/usr/bin/env bash
# Configuring with the tests' optional tools out of reach (CMake is told to
# ignore the folders they live in; the compilers and make are given by path,
# so they are still found) leaves out the tests that need them, naming the
# packages that bring them, and still generates the build with the other
# tests; with QUORVEL_ALL_TESTS on, the same stops configure.
# Usage: missing_dependency_test.sh SOURCE_DIR CXX_COMPILER MAKE_PROGRAM
set -uo pipefail
source_dir=$1 compiler=$2 make_program=$3
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

# The benchmarks' C program needs a C compiler, given by path too. The PATH
# is cut to the folders ignored, so that no tool is found elsewhere.
c_compiler=$(command -v cc)
cmake=$(command -v cmake)
configure() {
  PATH=/usr/bin:/bin "$cmake" -S "$source_dir" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_MAKE_PROGRAM="$make_program" \
    "-DCMAKE_IGNORE_PATH=/usr/bin;/bin;/usr/local/bin;/usr/sbin;/sbin" "$@" 2>&1
}

names_every_package() {
  for package in libxml2-utils librsvg2-bin util-linux parallel python3 \
      chromium chromium-driver python3-selenium nodejs npm; do
    grep -q -- "(Debian: $package)" <<<"$1" || {
      echo "configure's message does not name $package:"
      echo "$1"
      exit 1
    }
  done
}

output=$(configure -DQUORVEL_ALL_TESTS=OFF)
if (($? != 0)); then
  echo "configure failed without the optional test programs:"
  echo "$output"
  exit 1
fi
names_every_package "$output"
for test in page_in_browser parallel_recipe accuracy_table_in_readme \
    api_schema chart_cli_test svg_writer_test cli_test; do
  grep -q -- "^  $test (needs " <<<"$output" || {
    echo "configure's message does not list $test as left out:"
    echo "$output"
    exit 1
  }
done
# The tests left out are not registered; the others are.
registered=$(cd "$build" && ctest -N)
for test in page_in_browser parallel_recipe accuracy_table_in_readme \
    api_schema; do
  if grep -q -- " $test\$" <<<"$registered"; then
    echo "$test is registered although its tools are missing"
    exit 1
  fi
done
grep -q -- " layering\$" <<<"$registered" || {
  echo "the test layering, which needs no tool, is not registered:"
  echo "$registered"
  exit 1
}
# The test programs' cases are found after the build: each program
# registered includes its list of cases from the tests' folder's test file.
testfile=$(cat "$build/tests/CTestTestfile.cmake")
grep -q "session_test" <<<"$testfile" || {
  echo "session_test, which needs no tool, is not registered"
  exit 1
}
if grep -q "chart_cli_test" <<<"$testfile"; then
  echo "chart_cli_test is registered although xmllint is missing"
  exit 1
fi

output=$(configure -DQUORVEL_ALL_TESTS=ON)
if (($? == 0)); then
  echo "configure succeeded with QUORVEL_ALL_TESTS on and tests left out"
  exit 1
fi
names_every_package "$output"
grep -q "QUORVEL_ALL_TESTS is on" <<<"$output" || {
  echo "configure's error does not say why it stopped:"
  echo "$output"
  exit 1
}
if grep -q "Generating done" <<<"$output"; then
  echo "configure went on to generate the build"
  exit 1
fi
echo "configure left out the tests whose tools are missing, naming the" \
  "packages, and stopped when every test must run"
