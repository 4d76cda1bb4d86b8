#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# kavelin-solve and the perfect players of kavelin-selfplay as a user runs
# them, on the two-column game: the table made, read back and asked about,
# every refusal a one-line complaint with status 2, a table written only
# where it may be and only when the disk has room, and a solve ended by any
# signal that leaves no file behind.
set -uo pipefail
solve=$1
selfplay=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

here=$(dirname "$0")
field() { python3 "$here/json_field.py" "$1" "$2"; }
# The summary without what depends on the run: time and memory.
facts() { python3 "$here/json_field.py" --drop seconds,peak_rss_bytes "$1"; }

# One line on standard error and status 2; $1 is a piece of the message.
refused() {
  local expected=$1
  shift
  local err status
  err=$("$@" 2>&1 >/dev/null)
  status=$?
  [[ $status -eq 2 ]] || fail "status $status for '$*'"
  [[ $(wc -l <<<"$err") -eq 1 && "$err" == *"$expected"* ]] || fail "message for '$*': $err"
}

solved=$("$solve" --columns 2 --json --table "$dir/t2") || fail "solving the two-column game"
[[ -f "$dir/t2" && $(ls -A "$dir") == t2 ]] || fail "the table is not under its name alone: $(ls -A "$dir")"
[[ $(field human_first.reachable "$solved") -eq 2462774 ]] || fail "reachable positions: $solved"
[[ $(field human_first.winner "$solved") == computer && $(field human_first.plies "$solved") -eq 56 ]] ||
  fail "human first: $solved"
loaded=$("$solve" --load "$dir/t2" --json) || fail "--load"
[[ "$(facts "$loaded")" == "$(facts "$solved")" ]] || fail "read back: $loaded"
[[ $(field computer_first.plies "$("$solve" --columns 2 --no-plies --json)") == null ]] || fail "--no-plies"

# One position: the start of the two-column game, the human to move.
start=6,6,6,0,0,0,0,0,0/6,6,6,0,0,0,0,0,0
position=$("$solve" --load "$dir/t2" --position "$start/human") || fail "--position"
[[ "$position" == '{"to_move": "human", "winner": "computer", "plies": 56, "over": false, "passes": false, "moves": [{"row": 7, "column": 2, "cell": 16, "to_row": 6, "winner": "computer", "plies": 55}, {"row": 7, "column": 3, "cell": 25, "to_row": 6, "winner": "computer", "plies": 55}]}' ]] ||
  fail "--position: $position"
[[ $(python3 -c 'import json, sys; print(any(m["level2"] for m in json.loads(sys.argv[1])["moves"]))' \
   "$("$solve" --load "$dir/t2" --position "$start/computer")") == True ]] || fail "level-2 candidates"

rated=$("$solve" --columns 2 --rate --games 20 --json) || fail "--rate"
[[ $(field rate.positions "$rated") -eq 1298847 ]] || fail "--rate: $rated"

# Perfect players by the same table: the game lasts as solved.
perfect=$("$selfplay" --table "$dir/t2" --human perfect --computer perfect --games 3 --json)
[[ $(field computer_wins "$perfect") -eq 3 ]] || fail "perfect games: $perfect"
[[ $(($(field plies "$perfect") + $(field human_passes "$perfect") + $(field computer_passes "$perfect"))) -eq 168 ]] ||
  fail "three perfect games of 56 plies: $perfect"
[[ $(field computer_giveaways "$perfect") -eq 0 ]] || fail "a perfect computer gave a win away: $perfect"

# Damaged tables, made from the good one.
printf 'not a table' >"$dir/other"
head -c 100 "$dir/t2" >"$dir/short"
head -c -1 "$dir/t2" >"$dir/cut"
# Damaged in place: a byte at the version's place, a body byte flipped.
damaged() { cp "$dir/t2" "$dir/$1" && printf "$3" | dd of="$dir/$1" bs=1 seek="$2" conv=notrunc status=none; }
damaged v1 8 '\x01'
damaged flipped 1000000 "\\x$(printf %02x $(($(od -An -tu1 -j1000000 -N1 "$dir/t2") ^ 4)))"
refused "not a Kavelin solution table" "$solve" --load "$dir/other"
refused "truncated" "$solve" --load "$dir/short"
refused "truncated" "$solve" --load "$dir/cut"
refused "make a new table with kavelin-solve --table" "$solve" --load "$dir/v1"
refused "damaged" "$solve" --load "$dir/flipped"
refused "damaged" "$selfplay" --table "$dir/flipped" --human perfect
# A FIFO with no writer is refused at once, not waited on.
mkfifo "$dir/fifo"
refused "not a regular file" timeout 10 "$solve" --load "$dir/fifo"
refused "not a regular file" timeout 10 "$selfplay" --table "$dir/fifo" --human perfect
refused "cannot open" "$solve" --load "$dir/none"
refused "not a Kavelin solution table" "$selfplay" --table "$dir/other" --human perfect
refused "cannot create" "$solve" --columns 1 --table "$dir/none/t"

# Only a regular file or a free name becomes a table: a FIFO, a folder and a
# symbolic link are left as they are. (No device here: a tool that got it
# wrong, run by root, would replace it for the whole system.)
mkdir "$dir/folder"
printf kept >"$dir/kept"
ln -s "$dir/kept" "$dir/link"
for target in "$dir/fifo" "$dir/folder" "$dir/link"; do
  refused "not a regular file" timeout 10 "$solve" --columns 1 --table "$target"
done
[[ -p "$dir/fifo" && -d "$dir/folder" && -L "$dir/link" && $(cat "$dir/kept") == kept ]] ||
  fail "a refused target was changed"
# A name as long as a folder allows is written as it is.
long="$dir/$(printf 'a%.0s' {1..250})"
"$solve" --columns 1 --table "$long" >/dev/null || fail "a table of a 250-character name"
[[ -f "$long" ]] && "$solve" --load "$long" >/dev/null || fail "the table of a 250-character name"
rm -f "$long"

# A disk without room for the table is told at once, in the system's words,
# and keeps nothing: here a 1 MiB file system in a mount namespace of this
# test's own, gone with it. As root the namespace needs no user namespace,
# which a chroot would refuse.
if [[ $(id -u) -eq 0 ]]; then namespace=(unshare --mount); else namespace=(unshare --mount --map-root-user); fi
full=$("${namespace[@]}" bash -c '
  mount -t tmpfs -o size=1m kavelin-test "$1" || exit 99
  started=$SECONDS
  "$2" --columns 2 --table "$1/t" 2>&1 >/dev/null
  echo "status $? after $((SECONDS - started)) s, left: $(ls -A "$1")"' - "$dir/folder" "$solve")
[[ $(head -n 1 <<<"$full") == *"No space left on device"* && $(tail -n 1 <<<"$full") =~ ^status\ 2\ after\ [01]\ s,\ left:\ $ ]] ||
  fail "a full disk: $full"

# The human completed its goal with its last move: never to move again.
refused "--position: no game" "$solve" --load "$dir/t2" --position 6,6,6,6,6,6,6,6,6/6,6,6,3,3,3,3,3,3/human
refused "--position: no such position" "$solve" --load "$dir/t2" --position 6,6,6,0,0,0,0,0,0/6,6,6,4,0,0,0,0,0/human
refused "--position: no such position" "$solve" --load "$dir/t2" --position 0,0,0,0,0,0,0,0,0/0,0,0,0,0,0,0,0,0/human
refused "--position: expected" "$solve" --load "$dir/t2" --position 0,0,0/0,0,0/human

while IFS='|' read -r expected args; do
  # shellcheck disable=SC2086
  refused "$expected" "$solve" $args
done <<'CASES'
--threads|--threads 0
--threads|--threads many
--columns|--columns 4
--games|--games 5
--games|--rate --games 0
--position|--position 0,0,0,0,0,0,0,0,0/0,0,0,0,0,0,0,0,7/human
--position|--position 0,0,0,0,0,0,0,0,0/0,0,0,0,0,0,0,0,0/left
--table and --load|--table a --load b
--load|--load a --columns 2
--load|--load a --no-plies
--position and --rate|--rate --position 0,0,0,0,0,0,0,0,0/0,0,0,0,0,0,0,0,0/human
--table|--table
unknown option '--fast'|--fast
--threads|--threads=0
--columns: missing value|--columns
--rate: takes no value|--rate=1
CASES
[[ "$(facts "$("$solve" --columns=1 --json)")" == "$(facts "$("$solve" --columns 1 --json)")" ]] || fail "--option=value"
for asked in -h --help; do
  [[ "$("$solve" "$asked")" == usage:*"about 6 GiB"* ]] || fail "$asked"
done
[[ "$("$solve" --version)" =~ ^kavelin-solve\ [0-9]+\.[0-9]+ ]] || fail "--version: $("$solve" --version)"
refused "--computer" "$selfplay" --computer smart

# Ended by any signal that ends a process by default, in the middle of the
# whole game's solve: no file stays behind. The first progress line shows
# that the solve is under way; the partial file seen before the signal and
# gone after it shows that the tool's own handler removed it.

# Starts the whole game's solve into the folder $1 with the signals given
# (nohup, env) before it, and waits until it reports progress: false if it
# ended first or said nothing for 120 s.
start_solve() {
  local folder=$1
  shift
  # The last solve's progress goes first, or it would be read as this one's.
  rm -rf "$folder" "$folder.progress" && mkdir "$folder"
  "$@" "$solve" --no-plies --table "$folder/whole" >/dev/null 2>"$folder.progress" &
  solving=$!
  for ((tenths = 0; tenths < 1200; ++tenths)); do
    grep -q 'after [0-9]* s' "$folder.progress" && return 0
    kill -0 "$solving" 2>/dev/null || break
    sleep 0.1
  done
  fail "no progress from the solve: $(cat "$folder.progress"), in the folder: $(ls -A "$folder")"
  return 1
}
for signal in INT TERM HUP QUIT PIPE USR1 USR2 ALRM; do
  # A job of a script has SIGINT and SIGQUIT ignored unless told otherwise.
  start_solve "$dir/signals" env --default-signal=INT,QUIT || continue
  partial=$(ls -A "$dir/signals")
  kill -"$signal" "$solving"
  wait "$solving"
  status=$?
  [[ $status -gt 128 ]] || fail "status $status after SIG$signal"
  [[ "$partial" == .kavelin-table-* ]] || fail "SIG$signal: no partial file while solving: $partial"
  [[ -z "$(ls -A "$dir/signals")" ]] || fail "SIG$signal left a file: $(ls -A "$dir/signals")"
done
# A signal ignored from the start, as under nohup, is left ignored: the
# SIGTERM after it (delivered after it, being of a higher number) ends the
# solve.
if start_solve "$dir/nohup" nohup; then
  kill -HUP "$solving"
  kill -TERM "$solving"
  wait "$solving"
  status=$?
  [[ $status -eq 143 ]] || fail "status $status after SIGHUP and SIGTERM under nohup"
  [[ -z "$(ls -A "$dir/nohup")" ]] || fail "a solve under nohup left a file: $(ls -A "$dir/nohup")"
fi

if [[ $failures -eq 0 ]]; then echo "solve: all checks passed"; fi
exit $((failures > 0))
