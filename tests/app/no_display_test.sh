#!/usr/bin/env bash
# Without a display the program says so in one line and exits with 1,
# instead of the toolkit's abort.
set -u
program=$1
expected="no display: set DISPLAY, or run under xvfb-run"
failures=0
for display in "" ":987"; do
  out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1)
  status=$?
  if [[ $status -ne 1 || "$out" != "$expected" ]]; then
    echo "FAIL with DISPLAY='$display': status $status, said: $out"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "no display: both cases refused cleanly"
exit $((failures > 0))
