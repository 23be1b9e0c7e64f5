#!/usr/bin/env bash
# The deployment files name one entry command, and that entry, run here with
# each engine's index variable set, runs the job of that index and no other.
#   batch_deploy_test.sh BINDIR SOURCEDIR WORKDIR
set -euo pipefail
bin=$1 deploy=$2/deploy work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The words of a JSON-style array such as ["tessaro-split", "--batch-run", "/x"].
words() { sed -e 's/^[^[]*\[//' -e 's/\][[:space:]]*$//' -e 's/"//g' -e 's/,[[:space:]]*/ /g'; }
container=$(grep '^ENTRYPOINT ' "$deploy/Containerfile" | words)
kubernetes=$(grep '^ *command: ' "$deploy/kubernetes-job.yaml" | words)
slurm=$(grep '^exec ' "$deploy/slurm-batch.sh" | sed 's/^exec //')
entry="tessaro-split --batch-run /batch/jobs.jsonl"
for named in "Containerfile:$container" "kubernetes-job.yaml:$kubernetes" "slurm-batch.sh:$slurm"; do
  [ "${named#*:}" = "$entry" ] || fail "${named%%:*} names '${named#*:}', not '$entry'"
done

# What each engine needs to give every job its own index.
grep -q '^FROM debian:' "$deploy/Containerfile" || fail "the image is not Debian-based"
grep -q 'apt-get install .*/tmp/tessaro_\*\.deb' "$deploy/Containerfile" || fail "the image does not install the package"
for key in 'completionMode: Indexed' 'completions: ' 'parallelism: ' 'backoffLimitPerIndex: ' 'mountPath: /batch'; do
  grep -q "^ *$key" "$deploy/kubernetes-job.yaml" || fail "kubernetes-job.yaml lacks $key"
done
grep -q '^#SBATCH --array=0-' "$deploy/slurm-batch.sh" || fail "the Slurm array does not start at job 0"

cd "$work"
for name in a b c; do
  "$bin/tessaro-store" demo "$name.nsf" --mails 50 --seed 7 --target-mb 1 >/dev/null
done
"$bin/tessaro-split" --batch-plan jobs.jsonl --output-root out a.nsf b.nsf c.nsf --mode folders 2>/dev/null
reports() { (cd out && ls -d */tessaro-job.json 2>/dev/null | tr '\n' ' '); }

# The entry as the container and the pod run it, with the index Kubernetes sets.
read -r -a command <<<"${entry//\/batch\/jobs.jsonl/$work/jobs.jsonl}"
status=0
PATH=$bin:$PATH JOB_COMPLETION_INDEX=1 "${command[@]}" 2>/dev/null || status=$?
[ "$status" -eq 9 ] || fail "the entry with JOB_COMPLETION_INDEX=1 ended with $status"   # demo mailboxes hold damage
[ "$(reports)" = "b/tessaro-job.json " ] || fail "JOB_COMPLETION_INDEX=1 ran: $(reports)"

# The Slurm script itself, with the index Slurm sets.
sed "s|/batch/jobs.jsonl|$work/jobs.jsonl|" "$deploy/slurm-batch.sh" >slurm-batch.sh
status=0
PATH=$bin:$PATH SLURM_ARRAY_TASK_ID=2 bash slurm-batch.sh 2>/dev/null || status=$?
[ "$status" -eq 9 ] || fail "the Slurm script with SLURM_ARRAY_TASK_ID=2 ended with $status"
[ "$(reports)" = "b/tessaro-job.json c/tessaro-job.json " ] || fail "SLURM_ARRAY_TASK_ID=2 ran: $(reports)"

# Without an engine's variable the entry refuses rather than guess a job.
status=0
env -u JOB_COMPLETION_INDEX -u SLURM_ARRAY_TASK_ID "$bin/tessaro-split" --batch-run jobs.jsonl 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "the entry without an index ended with $status"
echo "deploy files and entry: ok"
