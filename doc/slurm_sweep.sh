#!/bin/bash
# A quorvel sweep as a Slurm array job: task K of N computes shard K/N and
# writes it to part-K.csv in the folder the job was submitted from. The
# sweep's options are the script's arguments; the array must run from 1:
#
#   sbatch --array=1-8 slurm_sweep.sh --horsepower 125:1000:1 --weight 1500:4500:1
#
# and when every task has ended, the parts in order are the whole sweep:
#
#   cat part-{1..8}.csv > sweep.csv
#
#SBATCH --job-name=quorvel-sweep
#SBATCH --cpus-per-task=4
#SBATCH --output=quorvel-sweep-%a.log
set -euo pipefail

exec quorvel sweep "$@" \
  --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
  --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --output "part-$SLURM_ARRAY_TASK_ID.csv"
