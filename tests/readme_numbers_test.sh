#!/usr/bin/env bash
# The numbers the README and the manual quote from the program are what the
# program as built prints: a change that moves a figure must move the docs
# with it.
#
# Two kinds of quotes are checked. The README's examples: in each fenced
# block, a line "$ quorvel ..." (continued by lines after a trailing
# backslash) is run by bash with this build as quorvel, its standard error
# merged into its output, which must be the lines that follow it up to the
# next "$ " line or the block's end; a last line "..." stands for the rest.
# Examples that need a file the README made with other commands, or that
# never end (serve), are left out by their subcommand. Then the figures
# quoted in prose, one row of the table below each: the program's output
# for a command, put where the sentence quotes it, must be in the file
# (whitespace and line breaks compared as one space).
# Usage: readme_numbers_test.sh QUORVEL SOURCE_DIR
set -euo pipefail
quorvel=$(realpath "$1")
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$quorvel" "$work/bin/quorvel"
export PATH="$work/bin:$PATH"
failures=0

# Runs one example, `command` with its `expected` lines.
check_example() {
  local command=$1 expected=$2 printed
  case $command in
  "quorvel serve"* | "quorvel batch"*) return ;;
  esac
  printed=$(cd "$work" && bash -c "set -o pipefail; $command" 2>&1 || true)
  if [[ $expected == *$'\n...' || $expected == ... ]]; then
    expected=${expected%...}
    expected=${expected%$'\n'}
    printed=$(head -n "$(printf '%s\n' "$expected" | wc -l)" <<<"$printed")
  fi
  if [[ $printed != "$expected" ]]; then
    echo "README.md: '$command' prints otherwise:" >&2
    diff <(echo "$expected") <(echo "$printed") >&2 || true
    failures=$((failures + 1))
  fi
  examples=$((examples + 1))
}

examples=0
in_block=false
command=""
expected=""
continued=false
while IFS= read -r line; do
  if [[ $line == '```'* ]]; then
    if $in_block && [[ -n $command ]]; then
      check_example "$command" "$expected"
    fi
    [[ $in_block == true ]] && in_block=false || in_block=true
    command=""
    expected=""
    continued=false
    continue
  fi
  $in_block || continue
  if $continued; then
    command+=$'\n'$line
    [[ $line == *'\' ]] || continued=false
    continue
  fi
  if [[ $line == '$ '* ]]; then
    [[ -n $command ]] && check_example "$command" "$expected"
    command=""
    expected=""
    if [[ $line == '$ quorvel '* ]]; then
      command=${line#'$ '}
      [[ $line == *'\' ]] && continued=true
    fi
    continue
  fi
  if [[ -n $command ]]; then
    [[ -z $expected ]] && expected=$line || expected+=$'\n'$line
  fi
done <"$source_dir/README.md"
if ((examples < 8)); then
  echo "README.md: only $examples examples found; is the block format changed?" >&2
  exit 1
fi

# The quotes in prose: file, command, and the sentence with @ where the
# command's output (one value) stands.
claims=(
  "doc/quorvel.1.in"
  "quorvel estimate --horsepower 1 --weight 20000 --drag-coefficient 1.5 --grill-area 100 --windshield-area 100 --windshield-angle 90 --format csv --columns quarter_mile_time_s | tail -1"
  "passes the quarter mile in @ s."
)
for ((i = 0; i < ${#claims[@]}; i += 3)); do
  file=${claims[i]}
  value=$(bash -c "set -o pipefail; ${claims[i + 1]}")
  sentence=${claims[i + 2]/@/$value}
  text=$(tr -s ' \n' '  ' <"$source_dir/$file")
  if [[ $text != *"$sentence"* ]]; then
    echo "$file does not say '$sentence', which '${claims[i + 1]}' prints" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
