#!/usr/bin/env bash
# With no display it can reach, X11 or Wayland, the program says so in the
# words of a desktop user, in Japanese and English, and exits with 1 instead
# of the toolkit's abort.
set -u
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 0700 "$runtime"
expected="Kavelin: ウィンドウを開ける画面が見つかりません。デスクトップ（Wayland または X11）から起動してください。
Kavelin: found no screen to open its window on. Start it from a desktop session (Wayland or X11)."
failures=0
# Each case: the display variables it sets; the others are unset.
cases=(
  ""
  "DISPLAY=:987"
  "WAYLAND_DISPLAY=kavelin-nowhere"
  "XDG_SESSION_TYPE=wayland"
  "DISPLAY=:987 WAYLAND_DISPLAY=kavelin-nowhere"
  "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kavelin-nowhere DISPLAY=:987"
)
for case in "${cases[@]}"; do
  # shellcheck disable=SC2086
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
            XDG_RUNTIME_DIR="$runtime" $case "$program" 2>&1)
  status=$?
  if [[ $status -ne 1 || "$out" != "$expected" ]]; then
    echo "FAIL with '${case:-nothing set}': status $status, said: $out"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "no display: all ${#cases[@]} cases refused cleanly"
exit $((failures > 0))
