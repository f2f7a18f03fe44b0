#!/bin/bash
# The bash completion as a user meets it: bash-completion and the generated
# script loaded, each case's line completed with the cursor at its end, and
# the candidates compared with the ones expected.
# Usage: shell_completion_test.sh BASH_COMPLETION_SCRIPT
set -u
script=$(realpath "$1")

source /usr/share/bash-completion/bash_completion
source "$script"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch cars.csv notes.txt
mkdir runs

# The candidates for LINE, sorted, on one line.
candidates() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  # compopt speaks only inside a real completion: its complaint is no result.
  _quorvel quorvel "${COMP_WORDS[COMP_CWORD]}" \
    "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
while IFS='|' read -r line expected; do
  [[ -z $line || $line == '#'* ]] && continue
  got=$(candidates "$line")
  if [[ $got == "$expected" ]]; then
    echo "ok    '$line' -> $got"
  else
    echo "FAIL  '$line': expected '$expected', got '$got'"
    failures=$((failures + 1))
  fi
done <<'CASES'
# line|candidates, sorted
quorvel est|estimate
quorvel help u|units
quorvel help e|estimate exit-statuses
quorvel estimate --gearb|--gearbox
quorvel estimate --gea|--gearbox --gears
quorvel sweep --gea|
quorvel estimate --gearbox |automatic dual-clutch manual single-speed
quorvel estimate --gearbox d|dual-clutch
quorvel batch --format |csv json
quorvel estimate --format |csv json report
quorvel match --target qu|quarter_mile_speed_kmh= quarter_mile_speed_mph= quarter_mile_time_s=
quorvel match --solve horsepower,sh|horsepower,shift_time_s
quorvel sweep --y top_speed_mph,0-1|top_speed_mph,0-100kmh
quorvel sweep --y top_speed_mph,0-|top_speed_mph,0-100kmh top_speed_mph,0-60mph
quorvel serve --|--allow-host --help --listen --max-answer-memory --open --request-timeout
quorvel batch --h|--help --humidity
quorvel serve --listen |
quorvel estimate --weight |
quorvel estimate --output |cars.csv notes.txt runs
quorvel plot -o n|notes.txt
quorvel batch |cars.csv notes.txt runs
CASES

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
