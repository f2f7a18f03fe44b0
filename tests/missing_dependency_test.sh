#!/usr/bin/env bash
# Configuring with the test programs out of reach stops at once and names
# the Debian packages to install: CMake is told to ignore the folders they
# live in (the compiler and make are given by path, so they are still
# found).
# Usage: missing_dependency_test.sh SOURCE_DIR CXX_COMPILER MAKE_PROGRAM
set -uo pipefail
source_dir=$1 compiler=$2 make_program=$3
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

output=$(cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_MAKE_PROGRAM="$make_program" \
  "-DCMAKE_IGNORE_PATH=/usr/bin;/bin;/usr/local/bin;/usr/sbin;/sbin" 2>&1)
status=$?
if ((status == 0)); then
  echo "configure succeeded without the test programs"
  exit 1
fi
for package in libxml2-utils librsvg2-bin util-linux parallel chromium \
    chromium-driver python3-selenium; do
  grep -q -- "$package" <<<"$output" || {
    echo "configure's error does not name $package:"
    echo "$output"
    exit 1
  }
done
if grep -q "Generating done" <<<"$output"; then
  echo "configure went on to generate the build"
  exit 1
fi
echo "configure stopped, naming the packages"
