#!/usr/bin/env bash
# The README's accuracy table is what scripts/road_tests.py prints for the
# program as built: a change to the model, the presets or the input rules
# that moves a figure must move the README with it.
# Usage: accuracy_table_test.sh QUORVEL SOURCE_DIR
set -euo pipefail
quorvel=$1
source_dir=$2
printed=$(python3 "$source_dir/scripts/road_tests.py" "$quorvel" \
  "$source_dir/data/road-tests.csv" table)
documented=$(sed -n '/^<!-- accuracy table: scripts\/road_tests.py -->$/,/^<!-- end of accuracy table -->$/p' \
  "$source_dir/README.md" | sed '1d;$d')
if [[ -z $documented ]]; then
  echo "README.md has no accuracy table between its markers" >&2
  exit 1
fi
if [[ $printed != "$documented" ]]; then
  echo "README.md's accuracy table differs from what the script prints:" >&2
  diff <(echo "$documented") <(echo "$printed") >&2 || true
  exit 1
fi
