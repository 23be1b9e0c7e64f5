# Shared by batch-demo.sh and batch-bench.sh (sourced, not run).

# Sets `bin` to an absolute folder of built programs: the one given, or the
# default preset's, built first.
batch_find_bin() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ -z "$bin" ]; then
    bash "$root/scripts/build.sh" default
    bin=$root/build/default/bin
  fi
  bin=$(cd "$bin" && pwd)
}

# batch_make_mailboxes COUNT MAILS MB: demo mailboxes mailboxes/userNN/mail.nsf
# in the current folder; one already there is kept.
batch_make_mailboxes() {
  local i
  for i in $(seq -w 1 "$1"); do
    mkdir -p "mailboxes/user$i"
    [ -f "mailboxes/user$i/mail.nsf" ] ||
      "$bin/tessaro-store" demo "mailboxes/user$i/mail.nsf" --mails "$2" --seed "$((10#$i))" --target-mb "$3" >/dev/null
  done
}
