#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# With no display it can reach, X11 or Wayland, the program says so in the
# words of a desktop user, in Japanese and English, then gives the toolkit's
# own reasons, and exits with 1 instead of the toolkit's abort. A display
# plugin that cannot be loaded is told as that, with the toolkit's reason.
set -u
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 0700 "$runtime"
expected="Kavelin: ウィンドウを開ける画面が見つかりません。デスクトップ（Wayland または X11）から起動してください。
Kavelin: found no screen to open its window on. Start it from a desktop session (Wayland or X11)."
no_plugin="Kavelin: 画面に表示するためのプラグインを読み込めません。
Kavelin: cannot load the toolkit's plugin for the display."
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
  if [[ $status -ne 1 || "$(head -n 2 <<<"$out")" != "$expected" ||
        ! $(tail -n +3 <<<"$out") =~ ^(Kavelin:\ Qt:\ [^$'\n']+$'\n'?)+$ ]]; then
    echo "FAIL with '${case:-nothing set}': status $status, said: $out"
    failures=$((failures + 1))
  fi
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=kavelin-nonsense "$program" 2>&1)
status=$?
if [[ $status -ne 1 || "$out" != "$no_plugin"$'\n''Kavelin: Qt: Could not find the Qt platform plugin "kavelin-nonsense"'* ]]; then
  echo "FAIL with a plugin that is not there: status $status, said: $out"
  failures=$((failures + 1))
fi
[[ $failures -eq 0 ]] && echo "no display: all $((${#cases[@]} + 1)) cases refused cleanly"
exit $((failures > 0))
