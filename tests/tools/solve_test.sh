#!/usr/bin/env bash
# kavelin-solve and the perfect players of kavelin-selfplay as a user runs
# them, on the two-column game: the table made, read back and asked about,
# every refusal a one-line complaint with status 2, and an interrupted
# solve that leaves no table behind.
set -uo pipefail
solve=$1
selfplay=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

field() { sed -E "s/.*\"$1\": ([0-9.]+).*/\1/" <<<"$2"; }
# The summary without what depends on the run: time and memory.
facts() { sed -E 's/, "seconds".*//' <<<"$1"; }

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
[[ -f "$dir/t2" && ! -e "$dir/t2.partial" ]] || fail "the table is not under its name alone"
[[ $(field reachable "$solved") -eq 2462774 ]] || fail "reachable positions: $solved"
[[ "$solved" == *'"human_first": {'*'"winner": "computer", "plies": 56}'* ]] || fail "human first: $solved"
loaded=$("$solve" --load "$dir/t2" --json) || fail "--load"
[[ "$(facts "$loaded")" == "$(facts "$solved")" ]] || fail "read back: $loaded"
[[ "$("$solve" --columns 2 --no-plies --json)" == *'"winner": "computer", "plies": null}'* ]] || fail "--no-plies"

# One position: the start of the two-column game, the human to move.
start=6,6,6,0,0,0,0,0,0/6,6,6,0,0,0,0,0,0
position=$("$solve" --load "$dir/t2" --position "$start/human") || fail "--position"
[[ "$position" == '{"to_move": "human", "winner": "computer", "plies": 56, "over": false, "passes": false, "moves": [{"row": 7, "column": 2, "cell": 16, "to_row": 6, "winner": "computer", "plies": 55}, {"row": 7, "column": 3, "cell": 25, "to_row": 6, "winner": "computer", "plies": 55}]}' ]] ||
  fail "--position: $position"
[[ $("$solve" --load "$dir/t2" --position "$start/computer") == *'"level2": true'* ]] || fail "level-2 candidates"

rated=$("$solve" --columns 2 --rate --games 20 --json) || fail "--rate"
[[ "$rated" == *'"rate": {"positions": 1298847,'* ]] || fail "--rate: $rated"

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
cp "$dir/t2" "$dir/v2" && printf '\x02' | dd of="$dir/v2" bs=1 seek=8 conv=notrunc status=none
refused "not a Kavelin solution table" "$solve" --load "$dir/other"
refused "truncated" "$solve" --load "$dir/short"
refused "truncated" "$solve" --load "$dir/cut"
refused "format version 2" "$solve" --load "$dir/v2"
refused "cannot open" "$solve" --load "$dir/none"
refused "not a Kavelin solution table" "$selfplay" --table "$dir/other" --human perfect
refused "cannot create" "$solve" --columns 1 --table "$dir/none/t"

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
CASES
refused "--computer" "$selfplay" --computer smart

# Interrupted while solving: neither the table nor its partial file stays.
"$solve" --no-plies --table "$dir/whole" >/dev/null 2>&1 &
solving=$!
sleep 2
kill -INT "$solving"
wait "$solving"
status=$?
[[ $status -eq 130 ]] || fail "status $status after an interrupt"
[[ ! -e "$dir/whole" && ! -e "$dir/whole.partial" ]] || fail "an interrupted solve left a file: $(ls "$dir")"

if [[ $failures -eq 0 ]]; then echo "solve: all checks passed"; fi
exit $((failures > 0))
