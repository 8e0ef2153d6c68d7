#!/usr/bin/env bash
# apt_waiting against a stand-in apt-get: a held lock is waited out (within the bound), any other
# failure is reported at once, and a lock held too long gives up with a clear line.
set -uo pipefail
source "$(dirname "$0")/../../tools/packages/apt.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export APT_LOCK_POLL_SECONDS=0.1

# stand-in LOCKED_RUNS FAILURE: fails with the lock message LOCKED_RUNS times, then FAILURE (or succeeds).
cat >"$dir/apt-get" <<'FAKE'
#!/usr/bin/env bash
n=$(( $(cat "$CALLS" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$CALLS"
if [ "$n" -le "$LOCKED_RUNS" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
[ -n "$FAILURE" ] && { echo "E: $FAILURE" >&2; exit 100; }
echo "installed $*"
FAKE
chmod +x "$dir/apt-get"
export PATH="$dir:$PATH"

failed=0
check() {  # check NAME LOCKED_RUNS FAILURE WAIT_LIMIT WANT_STATUS WANT_CALLS(empty: any) WANT_LINE
  export CALLS="$dir/$1.calls" LOCKED_RUNS=$2 FAILURE=$3 APT_LOCK_WAIT_SECONDS=$4
  local out status=0
  out=$(apt_waiting env DEBIAN_FRONTEND=noninteractive apt-get install -y pkg 2>&1) || status=$?
  local calls
  calls=$(cat "$CALLS")
  if [ "$status" -ne "$5" ] || { [ -n "$6" ] && [ "$calls" -ne "$6" ]; } || ! grep -qF "$7" <<<"$out"; then
    echo "FAIL $1: status $status (want $5), $calls runs (want $6), output:"
    echo "$out"
    failed=1
  fi
}
check waits-out-the-lock 3 "" 600 0 4 "installed install -y pkg"
check other-failure-at-once 0 "Unable to locate package pkg" 600 100 1 "Unable to locate package pkg"
check gives-up-when-bounded 1000000 "" 1 100 "" "still holds the lock after 1 s"
exit $failed
