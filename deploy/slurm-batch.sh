#!/bin/bash
# One array task per mailbox: a Slurm job array over the job file that
#   tessaro-split --batch-plan /batch/jobs.jsonl --output-root /batch/out /batch/mailboxes --mode ...
# wrote on the shared file system (mounted at /batch on every node). Each task
# gets its line number in SLURM_ARRAY_TASK_ID, which tessaro-split
# --batch-run reads. Submit with the array sized to the job file, at most 4
# tasks at once:
#   sbatch --array=0-$(( $(wc -l < /batch/jobs.jsonl) - 1 ))%4 deploy/slurm-batch.sh
# Submitting again after a crash or failures redoes only the jobs that did not
# finish; tessaro-split --batch-report /batch/jobs.jsonl tells how each went.
#SBATCH --job-name=tessaro-batch
#SBATCH --array=0-19%4
#SBATCH --cpus-per-task=1
#SBATCH --mem=2G
#SBATCH --output=/batch/slurm-%A_%a.log
# A minute before the time limit the task gets SIGTERM (B: the batch script,
# which exec makes tessaro-split itself), as it does from scancel: the split
# then saves the document in hand and closes its database, and the job's
# report says it stopped. The next submission runs it again.
#SBATCH --signal=B:TERM@60
set -euo pipefail
exec tessaro-split --batch-run /batch/jobs.jsonl
