#!/bin/bash
# The Slurm array job script (doc/slurm_sweep.sh) run task by task as Slurm
# would run it, with the variables Slurm sets for each task of an array of
# N; its parts put together must be the whole sweep, byte for byte.
# Arguments: the quorvel program, the script.
set -euo pipefail
program=$(realpath "$1")
script=$(realpath "$2")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
ln -s "$program" "$scratch/bin/quorvel"
export PATH="$scratch/bin:$PATH"
cd "$scratch"

# 20 020 combinations, half of whose shift pairs do not fit.
sweep=(--quarter-mile-shifts 1:4:1 --weight 1500:2500:1 --available-shifts 1:5:1)
quorvel sweep "${sweep[@]}" --output whole.csv

for count in 3 8; do
  rm -f part-*.csv
  for id in $(seq "$count"); do
    SLURM_ARRAY_TASK_ID=$id SLURM_ARRAY_TASK_COUNT=$count \
      SLURM_CPUS_PER_TASK=2 "$script" "${sweep[@]}"
  done
  cat $(seq -f 'part-%g.csv' "$count") > joined.csv
  if ! cmp whole.csv joined.csv; then
    echo "the $count parts differ from the whole sweep" >&2
    exit 1
  fi
done
echo "slurm_sweep.sh: 3 and 8 tasks give the whole sweep"
