# Sourced by ./run and web/deps.sh. apt_waiting COMMAND...: runs an apt-get command line and, while
# another package install holds apt's or dpkg's lock, waits and runs it again, for up to
# APT_LOCK_WAIT_SECONDS (default 600) in steps of APT_LOCK_POLL_SECONDS (default 5).
apt_waiting() {
  local deadline=$((SECONDS + ${APT_LOCK_WAIT_SECONDS:-600})) step=${APT_LOCK_POLL_SECONDS:-5}
  local told="" status err
  err=$(mktemp)
  while :; do
    status=0
    "$@" 2>"$err" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q "Could not get lock" "$err"; then break; fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Another package install still holds the lock after ${APT_LOCK_WAIT_SECONDS:-600} s; run this again once it has finished." >>"$err"
      break
    fi
    [ -z "$told" ] && echo "Waiting for another package install to finish..." >&2
    told=1
    sleep "$step"
  done
  cat "$err" >&2
  rm -f "$err"
  return "$status"
}
