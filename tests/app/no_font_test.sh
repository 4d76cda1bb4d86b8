#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Without a Japanese face the game still starts, and says on standard error,
# in Japanese and English, that the font is missing and which package brings
# it; with the face it says nothing of fonts. The offscreen display's note
# that it cannot pass on size hints comes as the window is shown, after the
# fonts were looked at.
set -u
program=$1
dir=$(mktemp -d)
game=
trap '[[ -n "$game" ]] && kill "$game" 2>/dev/null; wait; rm -rf "$dir"' EXIT
cat >"$dir/dejavu-only.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$dir/cache</cachedir></fontconfig>
CONF
[[ -d /usr/share/fonts/truetype/dejavu ]] || { echo "FAIL: no DejaVu faces to stand alone (fonts-dejavu-core)"; exit 1; }
failures=0
missing="Kavelin: 日本語のフォントが見つからないため、文字が表示されません。fonts-ipafont-gothic パッケージを入れてください。
Kavelin: no Japanese font found, so the texts cannot be shown. Install the package fonts-ipafont-gothic."

# Starts the game with the environment given, waits until its window is
# shown, and leaves what it said in $said.
start() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$dir" "$@" "$program" 2>"$dir/said" &
  game=$!
  for ((tenths = 0; tenths < 300; ++tenths)); do
    grep -q 'propagateSizeHints' "$dir/said" && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  said=$(cat "$dir/said")
  kill -0 "$game" 2>/dev/null || { echo "FAIL: the game ended: $said"; failures=$((failures + 1)); }
  grep -q 'propagateSizeHints' <<<"$said" || { echo "FAIL: no window in 30 s: $said"; failures=$((failures + 1)); }
  kill "$game"
  wait "$game" 2>/dev/null
  game=
}

start FONTCONFIG_FILE="$dir/dejavu-only.conf"
[[ "$said" == *"$missing"* ]] || { echo "FAIL: without a Japanese face it said: $said"; failures=$((failures + 1)); }
start
[[ "$said" != *"Kavelin:"* ]] || { echo "FAIL: with the Japanese face it said: $said"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "no font: told, and the game started"
exit $((failures > 0))
