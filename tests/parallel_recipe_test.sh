#!/bin/bash
# The README's GNU parallel recipe, as written there, for a sweep of a
# million rows in 8 shards; the parts put together must be the whole sweep,
# byte for byte. Argument: the quorvel program.
set -euo pipefail
program=$(realpath "$1")

if ! parallel --version 2>/dev/null | grep -q '^GNU parallel'; then
  echo "GNU parallel is needed (Debian: parallel)" >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
ln -s "$program" "$scratch/bin/quorvel"
export PATH="$scratch/bin:$PATH"
# GNU parallel keeps its state in ~/.parallel: not in the real home.
export HOME=$scratch
cd "$scratch"

# 1 250 000 combinations, of which 1 000 000 fit (two quarter-mile shifts
# do not fit one available shift).
sweep=(--horsepower 125:624:1 --weight 1500:1999:1 --quarter-mile-shifts 2
       --available-shifts 1:5:1)
quorvel sweep "${sweep[@]}" --output whole.csv
parallel quorvel sweep "${sweep[@]}" --shard {}/8 --output part-{}.csv \
  ::: $(seq 8)
cat part-{1..8}.csv > joined.csv

rows=$(($(wc -l < whole.csv) - 1))
if ((rows != 1000000)); then
  echo "the whole sweep has $rows rows, not 1000000" >&2
  exit 1
fi
if ! cmp whole.csv joined.csv; then
  echo "the 8 parts differ from the whole sweep" >&2
  exit 1
fi
echo "GNU parallel: 8 shards of $rows rows give the whole sweep"
